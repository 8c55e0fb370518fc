/*
 * Keeps one player's record: its start values, its saved form, its hero and town lists, the stores
 * it has taken from and the name shown for it. The lists are fixed arrays with a count, and
 * entries past the count hold a filler, -1 for heroes and 255 for towns. Reset sets those fillers,
 * RemoveHero restores them, and Read refuses a record whose hero list breaks the rule. Write and
 * Read must go through the same fields in the same order, since the stream carries no field tags.
 */
#include "world/Player.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/BinaryReader.h"
#include "engine/res/StartupTexts.h"
#include "world/MapPoint.h"

int PlayerObjectMaskIndex(int objectClass) {
  switch (objectClass) {
    case 55: return 0;
    case 48: return 1;
    case 22: return 2;
    case 39: return 3;
    default: return -1;
  }
}

bool Player::HasTakenFrom(int objectClass, int32_t objectData) const {
  int mask = PlayerObjectMaskIndex(objectClass);
  // The mask test comes first, so -1 never indexes the array. The low five data bits pick the bit:
  // data 37 gives 37 & 31 = 5.
  return mask >= 0 && ((static_cast<uint32_t>(visitedMarks[mask]) >> (static_cast<uint32_t>(objectData) & 31)) & 1);
}

void Player::MarkTakenFrom(int objectClass, int32_t objectData) {
  const int mask = PlayerObjectMaskIndex(objectClass);
  if (mask < 0) return;
  visitedMarks[mask] = static_cast<int32_t>(static_cast<uint32_t>(visitedMarks[mask]) |
                                            (1u << (static_cast<uint32_t>(objectData) & 31)));
}

// Colour and the computer player's weights also keep their values.
void Player::Reset() {
  heroCount = 0;
  selectedHero = 0;
  heroIds.fill(-1);
  tavernHeroIds.fill(-1);
  savedFlag = 0;
  personality = 0;
  bonusPuzzlePieces = 0;
  grailEstimate = mappoint::INVALID;
  townlessDaysLeft = -1;
  townCount = 0;
  selectedTown = 0;
  townIds.fill(255);
  showBattleHint = 1;
  flaggedObjects.clear();
  visitedMarks.fill(0);
  networkId = 0;
  std::memset(name, 0, sizeof name);
  std::strncpy(name, GeneralText(469), PLAYER_NAME_SIZE - 1);
  isLocal = 0;
  isHuman = 0;
  networkState = 0;
  quickCombat = 0;
  income.fill(0);
}

void Player::Write(BinaryWriter& w) const {
  w.U8(colour);
  w.I8(heroCount);
  w.U8(selectedHero);
  // Ids are stored as signed bytes, so 127 is the highest that survives; 200 would come back as
  // -56 and be refused by Read.
  for (int32_t id : heroIds) w.I8(static_cast<int8_t>(id));
  w.I8(static_cast<int8_t>(tavernHeroIds[0]));
  w.I8(static_cast<int8_t>(tavernHeroIds[1]));
  w.U8(savedFlag);
  w.I32(personality);
  w.U8(bonusPuzzlePieces);
  w.U32(grailEstimate);
  w.I8(townlessDaysLeft);
  w.I8(townCount);
  w.U8(selectedTown);
  w.Bytes(townIds.data(), townIds.size());
  for (int32_t v : resources) w.I32(v);
  for (int32_t v : visitedMarks) w.I32(v);
  w.U8(showBattleHint);
}

bool Player::Read(BinaryReader& r) {
  // Working on a copy leaves the record untouched on failure, and lets the unsaved fields, such as
  // name and network id, keep their present values on success.
  Player p = *this;
  p.colour = r.U8();
  p.heroCount = r.I8();
  p.selectedHero = r.U8();
  for (int32_t& id : p.heroIds) id = r.I8();
  p.tavernHeroIds[0] = r.I8();
  p.tavernHeroIds[1] = r.I8();
  p.savedFlag = r.U8();
  p.personality = r.I32();
  p.bonusPuzzlePieces = r.U8();
  p.grailEstimate = r.U32();
  p.townlessDaysLeft = r.I8();
  p.townCount = r.I8();
  p.selectedTown = r.U8();
  r.Bytes(p.townIds.data(), p.townIds.size());
  for (int32_t& v : p.resources) v = r.I32();
  for (int32_t& v : p.visitedMarks) v = r.I32();
  p.showBattleHint = r.U8() ? 1 : 0;
  bool ok = p.colour < MAX_PLAYERS && p.heroCount >= 0 && p.heroCount <= MAX_PLAYER_HEROES && p.townCount >= 0 &&
            p.townCount <= MAX_PLAYER_TOWNS;
  // With a count of 2, entries 0 and 1 must be ids and entries 2 to 7 exactly -1.
  for (int i = 0; ok && i < MAX_PLAYER_HEROES; ++i) ok = i < p.heroCount ? p.heroIds[i] >= 0 : p.heroIds[i] == -1;
  for (int32_t t : p.tavernHeroIds) ok = ok && t >= -1;
  for (int32_t v : p.resources) ok = ok && v >= 0;
  // An earlier reader error, such as a short read, is kept as the reason.
  if (r.Ok() && !ok) r.Fail("player record out of range");
  if (!r.Ok()) return false;
  *this = std::move(p);
  return true;
}

int Player::FindHero(int heroId) const {
  if (heroId < 0) return -1;
  for (int i = 0; i < heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (heroIds[i] == heroId) return i;
  return -1;
}

int Player::FindTown(int townId) const {
  if (townId < 0) return -1;
  for (int i = 0; i < townCount && i < MAX_PLAYER_TOWNS; ++i)
    if (townIds[i] == townId) return i;
  return -1;
}

int Player::GetNextTown() const {
  if (townCount <= 0) return -1;
  if (selectedTown == 255) return townIds[0];
  int pos = FindTown(selectedTown);
  if (pos < 0) return -1;
  // With three towns, position 2 gives (2 + 1) % 3 = 0; a single town follows itself.
  return townIds[(pos + 1) % townCount];
}

bool Player::AddHero(int heroId) {
  if (heroCount < 0 || heroCount >= MAX_PLAYER_HEROES) return false;
  heroIds[heroCount++] = heroId;
  return true;
}

void Player::RemoveHero(int heroId) {
  int pos = FindHero(heroId);
  if (pos < 0) return;
  // Removing 9 from 4, 9, 2 leaves 4, 2, 2, and the next line clears the last slot. The selected
  // hero is not changed here.
  for (int i = pos; i + 1 < heroCount; ++i) heroIds[i] = heroIds[i + 1];
  heroIds[--heroCount] = -1;
}

const char* Player::GetDisplayName() {
  bool defaultName = isHuman ? strcasecmp(name, "Player") == 0 : strcasecmp(name, GeneralText(469)) == 0;
  if (defaultName && colour < PLAYER_COLOR_NAME_COUNT && playerColorNames[colour]) {
    std::memset(name, 0, sizeof name);
    std::strncpy(name, playerColorNames[colour], PLAYER_NAME_SIZE - 1);
  }
  // The cast matters because toupper is undefined for negative char values other than EOF.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

int Player::ValueOfResources(const std::array<int32_t, NUM_RESOURCES>& amounts) const {
  // Clamped to the int32 range before each truncation: a huge amount or weight saturates.
  int32_t v = 0;
  // Fractions are lost at each step: two amounts of 3 at weight 0.5 give 1, then 2.5 cut to 2, not
  // 3.
  for (int r = 0; r < NUM_RESOURCES; ++r)
    v = static_cast<int32_t>(std::clamp(amounts[r] * aiResourceWeight[r] + v, -2147483648.0, 2147483647.0));
  return v;
}

void Player::SetNetworkIdentity(const std::string& personName, int32_t id) {
  // Names longer than 20 bytes are cut, always leaving a terminating zero.
  std::snprintf(name, sizeof name, "%s", personName.c_str());
  networkId = id;
  isHuman = 1;
}

void Player::ClearNetworkIdentity() {
  std::snprintf(name, sizeof name, "%s", GeneralText(469));
  networkId = 0;
  isHuman = 0;
  isLocal = 0;
}
