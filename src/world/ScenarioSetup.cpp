// Scenario set-up and the condition texts of the scenario information.
#include "world/ScenarioSetup.h"

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapFile.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

// How many human players take part; ApplyScenarioHeader hands out seats up to this number.
int32_t humanPlayerCount = 1;

int CountBitsInByte(int mask) {
  int n = 0;
  for (int b = 0; b < 8; ++b) n += (mask >> b) & 1;
  return n;
}

// Picks the k-th set bit counted from the lowest, with k drawn at random, or 1 when first is set.
// For mask 22 (bits 1, 2 and 4) and k = 2 the result is 2. An empty mask gives 0, which cannot be
// told from bit 0.
int PickRandomSetBit(int mask, bool first) {
  int count = CountBitsInByte(mask);
  if (count == 0) return 0;
  int k = first ? 1 : RandomInRange(1, count);
  for (int b = 0; b < 8; ++b)
    if (((mask >> b) & 1) && --k == 0) return b;
  return 0;
}

// Looks upward from n and wraps after bit 7. With mask 9 and n = 3 it passes bits 4 to 7 and
// returns 0. The eighth step comes back to n itself, so a single set bit finds itself again, and
// an empty mask returns n.
int NextSetBitCyclic(int mask, int n) {
  for (int step = 1; step <= 8; ++step) {
    int b = (n + step) & 7;
    if ((mask >> b) & 1) return b;
  }
  return n;
}

int PrevSetBitCyclic(int mask, int n) {
  for (int step = 1; step <= 8; ++step) {
    // Adding 8 keeps the value from going negative for n from 0 to 7. With mask 9 and n = 0 the
    // search passes bits 7 to 4 and returns 3.
    int b = (n - step + 8) & 7;
    if ((mask >> b) & 1) return b;
  }
  return n;
}

// Takes the given header, or reads one from the map file named in the set-up when header is null,
// and derives the default set-up for each player. defaultsPrepared is 0 from the start and becomes
// 1 only at the end, so it stays 0 after a false return.
bool Game::ApplyScenarioHeader(const ScenarioHeader* header) {
  setup.defaultsPrepared = 0;
  setup.headerApplied = 255;
  setup.humanCount = static_cast<uint8_t>(humanPlayerCount);
  if (header) {
    scenarioHeader = *header;
  } else {
    MapHeaderInfo info;
    std::string name(setup.mapFileName.data());
    if (ReadMapHeaderFromFile(name, info) != 0) return false;
    scenarioHeader = info.header;
  }
  // The header has already been stored in the game at this point, so a wrong version leaves it
  // replaced.
  if (scenarioHeader.version != MAP_FILE_VERSION) return false;
  SetMapDimensions(scenarioHeader.size, scenarioHeader.size);
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    setup.playerOrder[i] = static_cast<uint8_t>(i);
    const ScenarioPlayer& p = scenarioHeader.players[i];
    // A colour that nobody may play gets handicap 255 and town type -1, and keeps 255 as its seat
    // and choosable value through the later passes.
    if (!p.human && !p.computer) {
      setup.handicap[i] = 255;
      setup.townType[i] = -1;
    } else {
      setup.handicap[i] = 0;
      setup.townType[i] = PickRandomSetBit(p.allowedTownTypes, false);
    }
    setup.seat[i] = 255;
    setup.choosable[i] = 255;
  }
  // Colours with no choice are seated first, then those open to both. With two humans, colour 0
  // open to both, 1 human-only, 2 open to both and 3 computer-only, the seats become 1, 0, 10 and
  // 10: seat 10 marks a computer.
  int seat = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    const ScenarioPlayer& p = scenarioHeader.players[i];
    if (p.human && !p.computer) {
      setup.choosable[i] = 0;
      setup.seat[i] = static_cast<uint8_t>(seat++);
    } else if (p.computer && !p.human) {
      setup.choosable[i] = 0;
      setup.seat[i] = 10;
    } else if (p.human && p.computer) {
      setup.choosable[i] = 1;
    }
  }
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    // 255 still means undecided here, so seats given in the pass above are kept.
    if (setup.seat[i] != 255) continue;
    const ScenarioPlayer& p = scenarioHeader.players[i];
    if (seat < humanPlayerCount && p.human) setup.seat[i] = static_cast<uint8_t>(seat++);
    else if (p.computer) setup.seat[i] = 10;
  }
  setup.difficulty = 1;
  setup.defaultsPrepared = 1;
  return true;
}

namespace {

// Turns a missing text into an empty one, because the callers build strings from the result.
const char* Text(int n) {
  const char* t = GeneralText(n);
  return t ? t : "";
}

// The name of the town at a condition's position; a placeholder when no town stands there.
const char* TownName(const Game& g, uint8_t x, uint8_t y, uint8_t level) {
  int t = g.FindTownAt(x, y, level);
  return t >= 0 ? g.towns[t].townName : "?";
}

const char* HeroName(const Game& g, int index) { return index >= 0 && index < MAX_HEROES ? g.heroes[index].name : "?"; }

const char* ArtifactName(int id) { return id >= 0 && id < NUM_ARTIFACTS ? artifactTraits[id].name.c_str() : "?"; }

// The word for a town: text 318 for a fortified town, else text 49.
const char* TownWord(const Game& g, uint8_t x, uint8_t y, uint8_t level) {
  int t = g.FindTownAt(x, y, level);
  // Any one of building bits 7, 8 and 9 makes the town count as fortified; with no town at the
  // position the plain word is used.
  bool fort = t >= 0 && (g.towns[t].TestBuildingBit(7, false) || g.towns[t].TestBuildingBit(8, false) ||
                         g.towns[t].TestBuildingBit(9, false));
  return Text(fort ? 318 : 49);
}

}  // namespace

std::string Game::DescribeVictoryCondition() const {
  const VictoryCondition& v = victoryCondition;
  std::string s;
  switch (v.type) {
    case -1: return Text(235);
    // Artifact 2 has a complete text of its own, without a place for a name.
    case 0: s = v.artifact == 2 ? Text(231) : FormatText(Text(232), ArtifactName(v.artifact)); break;
    case 1:
      s = FormatText(Text(323), v.creatureCount,
                       v.creature >= 0 && v.creature < NUM_CREATURES ? creatureTraits[v.creature].namePlural.c_str() : "");
      break;
    case 2:
      s = FormatText(Text(233), v.amount,
                       v.resource >= 0 && v.resource < 7 && resourceNames[v.resource] ? resourceNames[v.resource] : "");
      break;
    case 3: s = FormatText(Text(319), TownName(*this, v.townX, v.townY, v.townLevel)); break;
    case 4:
      // A position of 255 in all three fields names no particular town, so the text used takes no
      // town name.
      s = (v.townX == 255 && v.townY == 255 && v.townLevel == 255)
              ? std::string(Text(321))
              : FormatText(Text(320), TownName(*this, v.townX, v.townY, v.townLevel));
      break;
    case 5: s = FormatText(Text(230), HeroName(*this, v.heroIndex)); break;
    case 6:
      s = FormatText(Text(229), TownWord(*this, v.townX, v.townY, v.townLevel),
                       TownName(*this, v.townX, v.townY, v.townLevel));
      break;
    case 7: {
      // The location word reads the monster's column only: west, east or the middle.
      const char* const* words = arrayTexts[11];
      double size = scenarioHeader.size;
      // On a map of size 72 the limits are 23.76 and 47.52: columns up to 23 give word 7, 24 to 47
      // word 8, and 48 onward word 3.
      int word = v.monsterX < 0.33 * size ? 7 : v.monsterX > 0.66 * size ? 3 : 8;
      const char* where = words && words[word] ? words[word] : "";
      const char* creature =
          v.creature >= 0 && v.creature < NUM_CREATURES ? creatureTraits[v.creature].namePlural.c_str() : "";
      s = FormatText(Text(v.monsterLevel == 1 ? 669 : 322), creature, where);
      break;
    }
    case 8: s = Text(324); break;
    case 9: s = Text(325); break;
    case 10:
      s = FormatText(Text(326), ArtifactName(v.artifact), TownName(*this, v.townX, v.townY, v.townLevel));
      break;
    default: return Text(235);
  }
  // Type -1 and unknown types have returned already, so this sentence is added only to a special
  // condition.
  if (v.standardEndingWins) s += Text(234);
  return s;
}

std::string Game::DescribeLossCondition() const {
  const LossCondition& l = lossCondition;
  switch (l.type) {
    case 0:
      return FormatText(Text(225), TownWord(*this, l.townX, l.townY, l.townLevel),
                          TownName(*this, l.townX, l.townY, l.townLevel));
    case 1: return FormatText(Text(226), HeroName(*this, l.heroIndex));
    case 2: {
      // The limit counts days from 1, so 1 is subtracted before splitting it into months of 28
      // days and weeks of 7. Day 40 gives 39, hence month 2, week 2, day 5.
      int d = l.dayLimit;
      return FormatText(Text(227), (d - 1) / 28 + 1, ((d - 1) % 28) / 7 + 1, (d - 1) % 7 + 1);
    }
    default: return Text(228);
  }
}
