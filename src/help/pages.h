#pragma once

#include <span>
#include <string_view>

// The pages of the user manual, in the order of its contents list. Each window names its page
// through its class name, so that the help key finds it without the window knowing of it.
struct PageAide
{
    std::string_view fichier; // in the manual's folder of the resources
    std::string_view titre;   // Windows-1252, as every text of the core
    std::string_view classes; // the window classes it documents, separated by spaces
};

std::span<const PageAide> PagesAide();
// The page of a window class, or nothing when the class has none.
const PageAide* PageDeClasse(std::string_view classe);

inline constexpr std::string_view PageSommaire = "index.html";
