#pragma once

#include <functional>
#include <string>
#include <string_view>

// How long the program stays idle before a figure is taken as a user meets it after minutes of
// work: long enough for the memory the system had kept warm to have gone back (a couple of
// seconds on some machines).
constexpr unsigned PauseMs = 3000;

// The time in ms of `f`, run in a fresh process after `prepare` and an idle pause of `pauseMs`;
// NAN when that process failed.
double ApresUnePause(const std::function<void()>& prepare, const std::function<void()>& f,
                     unsigned pauseMs = PauseMs);

// The floor of every safe save: the bytes written to a temporary file beside `nom`, fsync,
// rename over `nom` and the folder's fsync.
void EcritureSure(const std::string& nom, std::string_view octets);
