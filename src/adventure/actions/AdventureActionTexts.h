// The map actions' start-up texts (the seer huts' lines and names are in world/SeerHut.h): the
// visit messages ("advevent.txt"), the texts of artifacts picked up ("artevent.txt", by
// artifact id) and of signs without a message of their own ("randsign.txt"). Loaded once at
// start-up and kept for the whole run.
#pragma once

#include <array>
#include <string>

#include "world/SeerHut.h"  // the seer huts' texts

constexpr int ADVENTURE_EVENT_TEXT_COUNT = 187;
constexpr int ARTIFACT_EVENT_TEXT_COUNT = 127;
constexpr int RANDOM_SIGN_TEXT_COUNT = 25;


extern std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> adventureEventTexts;
extern std::array<std::string, ARTIFACT_EVENT_TEXT_COUNT> artifactEventTexts;
extern std::array<std::string, RANDOM_SIGN_TEXT_COUNT> randomSignTexts;

// advevent.txt's line, or "" for a line outside the table.
const std::string& AdventureEventText(int line);
// artevent.txt's line of an artifact, or "" for an id outside the table.
const std::string& ArtifactEventText(int artifact);
// A resource's name as the visits' texts use it: restypes.txt's name with its first letter
// made lower case ("" outside 0-6).
std::string ResourceNameInText(int resource);

// Each returns false (and keeps nothing) when its text resource is missing or short.
bool LoadAdventureEventTexts();
bool LoadArtifactEventTexts();
bool LoadRandomSignTexts();
