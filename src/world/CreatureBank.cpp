/*
 * Turns table rows into guard and reward settings for each bank kind, then sets up, saves and
 * restores single banks. LoadCreatureBanks fetches the rows and ParseCreatureBanks joins their
 * numbers with the creature types in BUILT_IN to fill the shared creatureBankTraits. InitFromKind
 * copies one level of those traits into a bank, so the table has to be loaded first; it also draws
 * from the random generator, so the order of its steps matters. Write and Read share one field
 * order and must change together.
 */
#include "world/CreatureBank.h"

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

struct BuiltInBank {
  std::array<int32_t, 4> guardTypes;  // slots 0-3, -1 none
  int32_t rewardCreature;
};

constexpr BuiltInBank BUILT_IN[NUM_BANK_KINDS] = {
    {{94, -1, -1, -1}, -1}, {{16, -1, -1, -1}, -1}, {{4, -1, -1, -1}, 12},  {{42, -1, -1, -1}, -1},
    {{76, -1, -1, -1}, -1}, {{38, -1, -1, -1}, -1}, {{105, -1, -1, -1}, 108}, {{60, -1, -1, -1}, -1},
    {{115, -1, -1, -1}, -1}, {{56, 58, 60, 62}, -1}, {{26, 82, 27, 83}, -1},
};

// The range is tested before the value is narrowed, so 256 is refused instead of wrapping to 0. On
// failure `out` keeps its old value.
bool ByteField(const TableRow& row, size_t column, int max, uint8_t& out) {
  int v = table::Int(row, column);
  if (v < 0 || v > max) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

// Moves count(from) / divisor creatures into the first empty slot at or after `start`.
void MoveShare(Army& a, int from, int divisor, int start) {
  int to = -1;
  for (int i = start; i < ARMY_SLOTS; ++i)
    if (a.types[i] == -1) {
      to = i;
      break;
    }
  if (to < 0) return;
  int moved = a.counts[from] / divisor;
  a.AddCreatures(a.types[from], moved, to);
  a.counts[from] -= moved;
}

}  // namespace

std::array<CreatureBankTraits, NUM_BANK_KINDS> creatureBankTraits;

bool ParseCreatureBanks(const TableRows& rows) {
  if (rows.size() < BANK_TABLE_MIN_ROWS) return false;
  // The rows are parsed into a copy, so a bad value in a late row leaves the shared table as it
  // was.
  auto scratch = creatureBankTraits;
  for (int k = 0; k < NUM_BANK_KINDS; ++k) {
    scratch[k].name = table::Text(rows[2 + 4 * k], 0);
    for (int l = 0; l < NUM_BANK_LEVELS; ++l) {
      const TableRow& row = rows[2 + 4 * k + l];
      CreatureBankLevel& lv = scratch[k].levels[l];
      lv.guards.Clear();
      for (int s = 0; s < 4; ++s)
        if (BUILT_IN[k].guardTypes[s] >= 0) lv.guards.types[s] = BUILT_IN[k].guardTypes[s];
      lv.rewardCreature = BUILT_IN[k].rewardCreature;
      if (!ByteField(row, 2, 100, lv.levelChance) || !ByteField(row, 5, 100, lv.upgradeChance)) return false;
      static constexpr int COUNT_COLUMNS[4] = {3, 6, 8, 10};
      for (int s = 0; s < 4; ++s) {
        int n = table::Int(row, COUNT_COLUMNS[s]);
        if (n < 0) return false;
        if (n == 0) {
          lv.guards.ClearSlot(s);
        } else {
          if (lv.guards.types[s] == -1) return false;  // a count for a slot without a creature
          lv.guards.counts[s] = n;
        }
      }
      for (int r = 0; r < 7; ++r) {
        lv.rewardResources[r] = table::Int(row, 13 + r);
        if (lv.rewardResources[r] < 0) return false;
      }
      if (!ByteField(row, 20, 255, lv.rewardCreatureCount)) return false;
      if (lv.rewardCreatureCount == 0) lv.rewardCreature = -1;
      if (!ByteField(row, 22, 255, lv.treasureArtifacts) || !ByteField(row, 23, 255, lv.minorArtifacts) ||
          !ByteField(row, 24, 255, lv.majorArtifacts) || !ByteField(row, 25, 255, lv.relicArtifacts))
        return false;
    }
  }
  creatureBankTraits = std::move(scratch);
  return true;
}

bool LoadCreatureBanks() {
  auto rows = FetchTable("crbanks.txt");
  return rows && ParseCreatureBanks(*rows);
}

void CreatureBank::InitFromKind(int kind, Game& g) {
  if (kind < 0 || kind >= NUM_BANK_KINDS) return;
  const CreatureBankTraits& traits = creatureBankTraits[kind];
  int r = RandomInRange(1, 100);
  int level = 0;
  // Takes the chances off the roll one by one until it is zero or less. With chances 30, 30, 30,
  // 10 a roll of 65 goes to 35, 5, -25 and stops at level 2. The last level takes what is left, so
  // its own chance is not read here.
  while (level < NUM_BANK_LEVELS - 1) {
    r -= traits.levels[level].levelChance;
    if (r <= 0) break;
    ++level;
  }
  const CreatureBankLevel& lv = traits.levels[level];
  guards = lv.guards;
  rewardResources = lv.rewardResources;
  rewardCreature = lv.rewardCreature;
  rewardCreatureCount = lv.rewardCreatureCount;
  rewardArtifacts.clear();
  const std::pair<int, int> artifactCounts[] = {{lv.relicArtifacts, ARTIFACT_RELIC},
                                                {lv.majorArtifacts, ARTIFACT_MAJOR},
                                                {lv.minorArtifacts, ARTIFACT_MINOR},
                                                {lv.treasureArtifacts, ARTIFACT_TREASURE}};
  for (auto [count, cls] : artifactCounts)
    for (int i = 0; i < count; ++i) {
      // The pick marks the artifact as in play. A result of -1 is skipped, so a bank can hold
      // fewer artifacts than its level asks for.
      int a = g.PickRandomArtifact(cls);
      if (a >= 0) rewardArtifacts.push_back(a);
    }

  int candidate = 0;
  switch (guards.CountStacks()) {
    case 1:
      // Dividing by 5, 4, 3 and 2 in turn gives equal shares: 100 creatures in slot 0 shrink to
      // 80, 60, 40, 20 while four other slots get 20 each.
      for (int d : {5, 4, 3, 2}) MoveShare(guards, 0, d, 0);
      candidate = 2;
      break;
    case 2:
      // With guards in slots 0 and 1, stack 1 is halved into slot 2 first; stack 0 then splits
      // three ways into slots 3 and 4, so candidate 3 is a share of stack 0.
      MoveShare(guards, 1, 2, 1);
      for (int d : {3, 2}) MoveShare(guards, 0, d, 0);
      candidate = 3;
      break;
    case 3:
      MoveShare(guards, 1, 2, 1);
      MoveShare(guards, 0, 2, 0);
      candidate = 0;
      break;
    default:
      break;
  }
  // The roll stands first in the test, so it is drawn even when the creature has no upgrade. The
  // upgraded form is the next creature id.
  if (RandomInRange(1, 100) <= lv.upgradeChance && IsUpgradableCreature(guards.types[candidate]))
    guards.types[candidate] += 1;
}

void CreatureBank::Write(BinaryWriter& w) const {
  guards.Write(w);
  for (int32_t v : rewardResources) w.I32(v);
  w.I32(rewardCreature);
  w.U8(rewardCreatureCount);
  w.I16(static_cast<int16_t>(rewardArtifacts.size()));
  for (int32_t a : rewardArtifacts) w.I32(a);
}

// Reads into a scratch bank and replaces this one only when the reader is still good at the end,
// so a refused record changes nothing here.
bool CreatureBank::Read(BinaryReader& r) {
  CreatureBank b;
  if (!b.guards.Read(r)) return false;
  for (int32_t& v : b.rewardResources) v = r.I32();
  b.rewardCreature = r.I32();
  b.rewardCreatureCount = r.U8();
  int16_t m = r.I16();
  if (r.Ok() && (m < 0 || m > MAX_BANK_REWARD_ARTIFACTS)) r.Fail("creature bank artifact count " + std::to_string(m));
  for (int i = 0; r.Ok() && i < m; ++i) {
    int32_t a = r.I32();
    if (r.Ok() && (a < 0 || a >= NUM_ARTIFACTS)) r.Fail("creature bank artifact " + std::to_string(a));
    b.rewardArtifacts.push_back(a);
  }
  if (!r.Ok()) return false;
  *this = std::move(b);
  return true;
}
