/*
 * Feeds in-memory table text to the world loaders through a replaceable source function. The
 * source is swapped in only while the loaders run.
 */
#include "WorldTablesFixture.h"

#include "WorldTables.h"
#include "world/CreatureBank.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureAnimTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TableRows.h"
#include "world/tables/TavernRumours.h"

const std::map<std::string, std::string>& GeneratedTables() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::map<std::string, std::string> tables = MakeWorldTables();
  return tables;
}

namespace {

std::optional<std::string> FromGenerated(const std::string& name) {
  auto it = GeneratedTables().find(name);
  // An unknown name gives nullopt, distinct from a table with empty text.
  if (it == GeneratedTables().end()) return std::nullopt;
  return it->second;
}

}  // namespace

bool LoadGeneratedWorldTables() {
  SetTableTextSource(FromGenerated);
  bool ok = RunWorldLoaders();
  // Restored on failure too, which is why the result is held in ok.
  SetTableTextSource(nullptr);
  return ok;
}

bool RunWorldLoaders() {
  // The first loader to fail stops the chain, leaving the later ones uncalled.
  return LoadTavernRumours() && LoadCreatureBanks() && LoadCreatureTraits() && LoadArtifactTraits() &&
            LoadSpellTraits() && LoadHeroTraits() && LoadHeroClassTraits() && LoadBallistaAndMovementTables() &&
            LoadSecondarySkillTraits() && LoadBuildingCosts() && LoadCreatureAnimTraits() && LoadHeroSpecialties();
}
