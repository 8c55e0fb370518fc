// The map actions' start-up texts: the seer huts' lines and seer names ("seerhut.txt"), the
// visit messages ("advevent.txt"), the texts of artifacts picked up ("artevent.txt", by
// artifact id) and of signs without a message of their own ("randsign.txt"). Loaded once at
// start-up and kept for the whole run.
#pragma once

#include <array>
#include <string>

#include "world/SeerHut.h"  // SEER_NAME_COUNT

constexpr int SEER_TEXT_VARIANTS = 3;
constexpr int ADVENTURE_EVENT_TEXT_COUNT = 187;
constexpr int ARTIFACT_EVENT_TEXT_COUNT = 127;
constexpr int RANDOM_SIGN_TEXT_COUNT = 25;

// The seer hut's lines by text variant (the hut's subclass, 0-2).
struct SeerHutTexts {
  std::array<std::string, SEER_TEXT_VARIANTS> done;             // quest done (seer name)
  std::array<std::string, SEER_TEXT_VARIANTS> rewardOffer;      // the reward offered
  std::array<std::string, SEER_TEXT_VARIANTS> returnedWithout;  // back without the artifact
  std::array<std::string, SEER_TEXT_VARIANTS> afterAccepting;   // right after accepting
  std::array<std::string, SEER_TEXT_VARIANTS> question;         // the quest asked
  std::array<std::string, SEER_TEXT_VARIANTS> stillLacking;     // accepted, artifact lacking
  std::array<std::string, SEER_TEXT_VARIANTS> declined;         // quest declined
  std::array<std::string, SEER_NAME_COUNT> names;               // seer names 0-47
};

extern SeerHutTexts seerHutTexts;
extern std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> adventureEventTexts;
extern std::array<std::string, ARTIFACT_EVENT_TEXT_COUNT> artifactEventTexts;
extern std::array<std::string, RANDOM_SIGN_TEXT_COUNT> randomSignTexts;

// Each returns false (and keeps nothing) when its text resource is missing or short.
bool LoadSeerHutTexts();
bool LoadAdventureEventTexts();
bool LoadArtifactEventTexts();
bool LoadRandomSignTexts();
