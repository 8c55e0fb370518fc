#include "world/Conditions.h"

#include "engine/BinaryReader.h"

void VictoryCondition::Write(BinaryWriter& w) const {
  w.I8(type);
  w.U8(standardEndingWins);
  w.U8(appliesToComputer);
  w.I8(artifact);
  w.I8(creature);
  w.Zeros(3);
  w.I32(creatureCount);
  w.I32(resource);
  w.I32(amount);
  for (uint8_t b : {townX, townY, townLevel, hallLevel, fortLevel, heroX, heroY, heroLevel}) w.U8(b);
  w.I8(heroIndex);
  for (uint8_t b : {monsterX, monsterY, monsterLevel, achieved}) w.U8(b);
  w.I8(winner);
  w.Zeros(2);
}

bool VictoryCondition::Read(BinaryReader& r) {
  VictoryCondition v;
  v.type = r.I8();
  v.standardEndingWins = r.U8();
  v.appliesToComputer = r.U8();
  v.artifact = r.I8();
  v.creature = r.I8();
  r.Skip(3);
  v.creatureCount = r.I32();
  v.resource = r.I32();
  v.amount = r.I32();
  for (uint8_t* b : {&v.townX, &v.townY, &v.townLevel, &v.hallLevel, &v.fortLevel, &v.heroX, &v.heroY, &v.heroLevel})
    *b = r.U8();
  v.heroIndex = r.I8();
  for (uint8_t* b : {&v.monsterX, &v.monsterY, &v.monsterLevel, &v.achieved}) *b = r.U8();
  v.winner = r.I8();
  r.Skip(2);
  if (r.Ok() && (v.type < -1 || v.type > 10 || v.winner < -1 || v.winner > 7)) r.Fail("victory condition out of range");
  if (!r.Ok()) return false;
  *this = v;
  return true;
}

void LossCondition::Write(BinaryWriter& w) const {
  w.I8(type);
  for (uint8_t b : {townX, townY, townLevel, heroX, heroY, heroLevel}) w.U8(b);
  w.I8(heroIndex);
  w.I16(dayLimit);
  w.U8(achieved);
  w.I8(loser);
}

bool LossCondition::Read(BinaryReader& r) {
  LossCondition l;
  l.type = r.I8();
  for (uint8_t* b : {&l.townX, &l.townY, &l.townLevel, &l.heroX, &l.heroY, &l.heroLevel}) *b = r.U8();
  l.heroIndex = r.I8();
  l.dayLimit = r.I16();
  l.achieved = r.U8();
  l.loser = r.I8();
  if (r.Ok() && (l.type < -1 || l.type > 2 || l.loser < -1 || l.loser > 7)) r.Fail("loss condition out of range");
  if (!r.Ok()) return false;
  *this = l;
  return true;
}
