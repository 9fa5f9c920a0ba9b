#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh folder, removed with its content. Its path holds no ".", so that the data files'
// names derive from the base path as they would in the program's own folder.
class DossierTemporaire
{
public:
    DossierTemporaire()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "varnel_tables_XXXXXX").string();
        if (!::mkdtemp(modele.data()))
            throw std::runtime_error("mkdtemp");
        chemin_ = modele;
    }
    ~DossierTemporaire() { std::filesystem::remove_all(chemin_); }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }
    std::string Base() const { return (chemin_ / "Budget.bgt").string(); }

    std::string Lit(const std::string& nom) const
    {
        std::ifstream f(chemin_ / nom, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    void Ecrit(const std::string& nom, const std::string& octets) const
    {
        std::ofstream(chemin_ / nom, std::ios::binary) << octets;
    }

private:
    std::filesystem::path chemin_;
};
