/*
 * Gathers the battle's pictures by handing one shared data set to each art family's adder in turn,
 * backgrounds first and spells last.
 */
#include "CombatArt.h"

#include "CombatArtKit.h"

void AddCombatArt(DataSet& data) {
  using namespace datagen::combatart;
  AddBackgrounds(data);
  AddCreatureSprites(data);
  AddMissiles(data);
  AddEffectAnimations(data);
  AddCombatHeroes(data);
  AddBanners(data);
  AddSiegeArt(data);
  AddCreaturePortraits(data);
  AddArtifactPictures(data);
  AddResourcePictures(data);
  AddSkillPictures(data);
  AddSpellPictures(data);
}
