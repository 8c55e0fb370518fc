// SeerHut: the quest of one seer's hut on the map, filled by the map reader and kept in the
// map's list; the visit reads and changes it. The saved form is the fixed 22-byte record.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader;
class BinaryWriter;

constexpr size_t SEER_HUT_SAVED_SIZE = 22;
constexpr int SEER_NAME_COUNT = 48;
constexpr int SEER_TEXT_VARIANTS = 3;
constexpr int SEER_REWARD_KINDS = 10;  // kinds 1-10

struct SeerHut {
  int32_t wantedArtifact = -1;  // artifact the seer asks for, -1 none
  int32_t rewardKind = -1;      // -1 none
  int32_t rewardValue1 = 0;     // first value of the reward
  int32_t rewardValue2 = 0;     // second value of the reward
  uint8_t done = 0;             // 1 once the quest is over (or when there never was one)
  uint8_t completedBy = 255;    // the player who completed the quest, 255 nobody
  uint8_t visitedBy = 0;        // player bits
  uint8_t questGivenTo = 0;     // player bits
  uint8_t textVariant = 0;      // the template's subclass
  uint8_t seerName = 0;         // 0-47

  // Gives the hut the next name of a shuffled sequence of the 48 seer names (drawn from the
  // shared generator; the sequence starts afresh with every map read).
  static void AssignSeerName(SeerHut& hut);
  static void ResetSeerNames();

  void Write(BinaryWriter& w) const;
  // False (unchanged) on a short read or a field out of its range: the seer name 0-47, the
  // text variant 0-2, the reward kind -1 or 1-10, the wanted artifact -1 or an artifact id.
  bool Read(BinaryReader& r);
};

// The one rule for a seer hut's text variant, for the map reader (the template's subclass) and
// the saved-game reader alike: 0-2, else the reader fails.
void CheckSeerTextVariant(BinaryReader& r, int variant);

// The map's seer huts: a uint16 count, then the records. 0 on success, -1 on a short read.
int WriteSeerHuts(BinaryWriter& w, const std::vector<SeerHut>& huts);
int ReadSeerHuts(BinaryReader& r, std::vector<SeerHut>& huts);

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
  std::string cannotPay;  // the reward cannot be taken now (seer name, artifact name)
};

// Loaded once at start-up from "seerhut.txt": seven blocks of five lines whose lines 1-3 are
// the variants, from line 1; the seer names from line 36; after them, line 84, what a seer
// says to a hero who brings the artifact but could not take the reward. The map actions speak the lines, the
// adventure screen names the seers.
extern SeerHutTexts seerHutTexts;
// False (and keeps nothing) when the text resource is missing or short.
bool LoadSeerHutTexts();
