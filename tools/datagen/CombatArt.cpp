#include "CombatArt.h"

#include "CombatArtKit.h"

void AddCombatArt(DataSet& data) {
  using namespace datagen::combatart;
  AddCreatureSprites(data);
}
