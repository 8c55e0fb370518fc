// The adventure screen's start-up texts: the names of creature dwellings ("crgen1.txt" for the
// one-creature dwellings, "crgen4.txt" for the four-creature ones, by subtype) and the extra
// information shown for visited object kinds ("xtrainfo.txt"). Loaded once at start-up and
// kept for the whole run.
#pragma once

#include <array>
#include <string>

constexpr int ONE_CREATURE_DWELLING_COUNT = 59;
constexpr int FOUR_CREATURE_DWELLING_COUNT = 2;
// One line per visited object kind 0-28 (the game keeps 29 kinds in its kind-visitor table).
constexpr int EXTRA_INFO_TEXT_COUNT = 29;

extern std::array<std::string, ONE_CREATURE_DWELLING_COUNT> oneCreatureDwellingNames;
extern std::array<std::string, FOUR_CREATURE_DWELLING_COUNT> fourCreatureDwellingNames;
extern std::array<std::string, EXTRA_INFO_TEXT_COUNT> extraInfoTexts;

// False when either text resource is missing or short.
bool LoadCreatureGeneratorTexts();
// False when "xtrainfo.txt" is missing or short.
bool LoadExtraInfoTexts();
