/*
 * Converts a scenario header to and from its saved form, together with the victory and loss
 * conditions, which are stored between the player blocks and the teams. Optional parts have no
 * length of their own: a flag, a hero id or a condition type written earlier tells the reader
 * whether they follow and how long they are. The writing and reading functions must therefore
 * change together, field by field. Reading works on local copies, checks ranges, recounts the
 * players and only then replaces the caller's values.
 */
#include "world/ScenarioHeader.h"

#include <cstring>

#include "engine/core/BinaryReader.h"
#include "world/Conditions.h"
#include "world/SavedStrings.h"

// A block open to both kinds counts as playable and human-capable, but not as human-only. Two
// human-only blocks, one open to both and five for computers give 8 playable, 3 human-capable and
// 2 human-only.
void ScenarioHeader::CountPlayers() {
  playableCount = humanOnlyCount = humanCapableCount = 0;
  for (const ScenarioPlayer& p : players) {
    if (p.human) {
      ++humanCapableCount;
      if (!p.computer) ++humanOnlyCount;
    }
    if (p.human || p.computer) ++playableCount;
  }
  // The count never stays at 0, so a scenario without a human-only block still reports one.
  if (humanOnlyCount == 0) humanOnlyCount = 1;
}

namespace {

// Only the fields that the type uses are written. Types 8 and 9 have none beyond the two leading
// flags.
void WriteVictoryParameters(BinaryWriter& w, const VictoryCondition& v) {
  w.U8(v.standardEndingWins);
  w.U8(v.appliesToComputer);
  switch (v.type) {
    case 0: w.I8(v.artifact); break;
    case 1: w.I8(v.creature); w.I32(v.creatureCount); break;
    case 2: w.U8(static_cast<uint8_t>(v.resource)); w.I32(v.amount); break;
    case 3: for (uint8_t b : {v.townX, v.townY, v.townLevel, v.hallLevel, v.fortLevel}) w.U8(b); break;
    case 4: case 6: for (uint8_t b : {v.townX, v.townY, v.townLevel}) w.U8(b); break;
    case 5: w.I8(v.heroIndex); break;
    case 7: for (uint8_t b : {v.monsterX, v.monsterY, v.monsterLevel}) w.U8(b); break;
    case 10: w.I8(v.artifact); for (uint8_t b : {v.townX, v.townY, v.townLevel}) w.U8(b); break;
    default: break;
  }
}

// v.type must be set before the call, as it selects which fields follow. Fields of other types
// keep the defaults they had.
void ReadVictoryParameters(BinaryReader& r, VictoryCondition& v) {
  v.standardEndingWins = r.U8();
  v.appliesToComputer = r.U8();
  switch (v.type) {
    case 0: v.artifact = r.I8(); break;
    case 1: v.creature = r.I8(); v.creatureCount = r.I32(); break;
    case 2: v.resource = r.U8(); v.amount = r.I32(); break;
    case 3: for (uint8_t* b : {&v.townX, &v.townY, &v.townLevel, &v.hallLevel, &v.fortLevel}) *b = r.U8(); break;
    case 4: case 6: for (uint8_t* b : {&v.townX, &v.townY, &v.townLevel}) *b = r.U8(); break;
    case 5: v.heroIndex = r.I8(); break;
    case 7: for (uint8_t* b : {&v.monsterX, &v.monsterY, &v.monsterLevel}) *b = r.U8(); break;
    case 10: v.artifact = r.I8(); for (uint8_t* b : {&v.townX, &v.townY, &v.townLevel}) *b = r.U8(); break;
    default: break;
  }
}

}  // namespace

void ScenarioHeader::WriteSaved(BinaryWriter& w, const VictoryCondition& victory, const LossCondition& loss) const {
  w.I32(version);
  w.U8(flag);
  w.I32(size);
  w.U8(underground);
  WriteShortString(w, name);
  WriteShortString(w, description);
  w.U8(difficulty);
  for (const ScenarioPlayer& p : players) {
    w.U8(p.human);
    w.U8(p.computer);
    w.I8(static_cast<int8_t>(p.aiBehaviour));
    w.U8(p.allowedTownTypes);
    w.U8(p.randomTown);
    w.U8(p.hasMainTown);
    // The position takes three bytes only when there is a main town, so the flag has to be written
    // first.
    if (p.hasMainTown) {
      w.U8(static_cast<uint8_t>(mappoint::X(p.mainTown)));
      w.U8(static_cast<uint8_t>(mappoint::Y(p.mainTown)));
      w.U8(static_cast<uint8_t>(mappoint::Level(p.mainTown)));
    }
    w.I8(p.mainHero);
    if (p.mainHero != -1) {
      w.U8(p.mainHeroPortrait);
      // At most 13 characters are written, which is also the limit on reading; a longer name would
      // make the load fail.
      WriteShortString(w, std::string(p.mainHeroName, strnlen(p.mainHeroName, MAIN_HERO_NAME_SIZE - 1)));
    }
  }
  // A type of -1 is stored as byte 255 and becomes -1 again when read as a signed byte.
  w.U8(static_cast<uint8_t>(victory.type));
  if (victory.type != -1) WriteVictoryParameters(w, victory);
  w.U8(static_cast<uint8_t>(loss.type));
  switch (loss.type) {
    case 0: for (uint8_t b : {loss.townX, loss.townY, loss.townLevel}) w.U8(b); break;
    case 1: for (uint8_t b : {loss.heroX, loss.heroY, loss.heroLevel}) w.U8(b); break;
    case 2: w.I16(loss.dayLimit); break;
    default: break;
  }
  w.U8(teamCount);
  if (teamCount) w.Bytes(team.data(), team.size());
}

bool ScenarioHeader::ReadSaved(BinaryReader& r, VictoryCondition& victory, LossCondition& loss) {
  ScenarioHeader h;
  h.version = r.I32();
  h.flag = r.U8() ? 1 : 0;
  h.size = r.I32();
  h.underground = r.U8() ? 1 : 0;
  h.name = ReadShortString(r, MAX_SCENARIO_TEXT);
  h.description = ReadShortString(r, MAX_SCENARIO_TEXT);
  h.difficulty = r.U8();
  for (ScenarioPlayer& p : h.players) {
    p.human = r.U8() ? 1 : 0;
    p.computer = r.U8() ? 1 : 0;
    p.aiBehaviour = r.I8();
    p.allowedTownTypes = r.U8();
    p.randomTown = r.U8() ? 1 : 0;
    p.hasMainTown = r.U8() ? 1 : 0;
    if (p.hasMainTown) {
      // Three separate declarators are read strictly from left to right. As arguments of Pack, the
      // calls could run in any order and mix up the coordinates.
      int x = r.U8(), y = r.U8(), level = r.U8();
      p.mainTown = mappoint::Pack(x, y, level);
    }
    p.mainHero = r.I8();
    if (p.mainHero != -1) {
      p.mainHeroPortrait = r.U8();
      // The limit leaves the last byte of the zero-filled name array untouched, so the copied name
      // stays terminated.
      std::string heroName = ReadShortString(r, MAIN_HERO_NAME_SIZE - 1);
      std::memcpy(p.mainHeroName, heroName.data(), heroName.size());
    }
  }
  VictoryCondition v;
  v.type = r.I8();
  if (v.type != -1) ReadVictoryParameters(r, v);
  LossCondition l;
  l.type = r.I8();
  switch (l.type) {
    case 0: for (uint8_t* b : {&l.townX, &l.townY, &l.townLevel}) *b = r.U8(); break;
    case 1: for (uint8_t* b : {&l.heroX, &l.heroY, &l.heroLevel}) *b = r.U8(); break;
    case 2: l.dayLimit = r.I16(); break;
    default: break;
  }
  h.teamCount = r.U8();
  if (h.teamCount) r.Bytes(h.team.data(), h.team.size());
  // Type -1 means no special condition. The bounds keep unknown types out, since the switches
  // above would read no fields for them and go on.
  bool ok = h.size >= 1 && h.size <= 255 && v.type >= -1 && v.type <= 10 && l.type >= -1 && l.type <= 2;
  for (const ScenarioPlayer& p : h.players) ok = ok && p.mainHero >= -1;
  // Checked even without teams, when the array still holds its defaults 0 to 7 and passes.
  for (uint8_t t : h.team) ok = ok && t < 8;
  if (r.Ok() && !ok) r.Fail("scenario header out of range");
  if (!r.Ok()) return false;
  // The three counts are not part of the saved form, so they are worked out anew from the blocks.
  h.CountPlayers();
  *this = std::move(h);
  // Not achieved by anyone, as after reading a map.
  victory = v;
  loss = l;
  return true;
}
