/*
 * Stores the new-game choices as a fixed run of bytes and reads them back. Write and Read go
 * through the fields in the same order, so a change in one needs the same change in the other.
 * Read works on a local copy and assigns it only after every check has passed.
 */
#include "world/GameSetup.h"

#include "engine/core/BinaryReader.h"

void GameSetup::Write(BinaryWriter& w) const {
  w.Bytes(playerOrder.data(), 8);
  w.Bytes(handicap.data(), 8);
  for (int32_t t : townType) w.I32(t);
  w.Bytes(seat.data(), 8);
  w.U8(difficulty);
  w.Bytes(mapFileName.data(), mapFileName.size());
  w.Bytes(frontEndChoice.data(), 8);
  w.Bytes(frontEndData.data(), frontEndData.size());
  w.Bytes(choosable.data(), 8);
  w.U8(headerApplied);
  w.U8(defaultsPrepared);
  w.U8(humanCount);
  w.U8(frontEndSetting);
  w.Bytes(chosenHero.data(), 8);
  w.Bytes(startingBonus.data(), 8);
}

bool GameSetup::Read(BinaryReader& r) {
  GameSetup s;
  r.Bytes(s.playerOrder.data(), 8);
  r.Bytes(s.handicap.data(), 8);
  for (int32_t& t : s.townType) t = r.I32();
  r.Bytes(s.seat.data(), 8);
  s.difficulty = r.U8();
  r.Bytes(s.mapFileName.data(), s.mapFileName.size());
  // The name read may fill the whole array, so its last byte is forced to zero.
  s.mapFileName.back() = '\0';
  r.Bytes(s.frontEndChoice.data(), 8);
  r.Bytes(s.frontEndData.data(), s.frontEndData.size());
  r.Bytes(s.choosable.data(), 8);
  s.headerApplied = r.U8();
  s.defaultsPrepared = r.U8();
  s.humanCount = r.U8();
  s.frontEndSetting = r.U8();
  r.Bytes(s.chosenHero.data(), 8);
  r.Bytes(s.startingBonus.data(), 8);
  bool ok = s.difficulty <= 4 && s.humanCount <= 8;
  for (int i = 0; i < 8; ++i)
    ok = ok && s.townType[i] >= -1 && s.townType[i] <= 7 && (s.chosenHero[i] < 128 || s.chosenHero[i] == 255) &&
         s.startingBonus[i] <= 3 && (s.handicap[i] <= 2 || s.handicap[i] == 255) && s.playerOrder[i] < 8;
  // A short read keeps its own error; the range message is for data that arrived complete.
  if (r.Ok() && !ok) r.Fail("game set-up out of range");
  if (!r.Ok()) return false;
  *this = s;
  return true;
}
