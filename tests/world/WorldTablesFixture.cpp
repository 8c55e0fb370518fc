#include "WorldTablesFixture.h"

#include "WorldTables.h"
#include "world/ArtifactTraits.h"
#include "world/BuildingTables.h"
#include "world/CreatureAnimTraits.h"
#include "world/CreatureBank.h"
#include "world/CreatureTraits.h"
#include "world/HeroTraits.h"
#include "world/MovementTable.h"
#include "world/SpellTraits.h"
#include "world/TableRows.h"
#include "world/TavernRumours.h"

const std::map<std::string, std::string>& GeneratedTables() {
  static const std::map<std::string, std::string> tables = MakeWorldTables();
  return tables;
}

namespace {

std::optional<std::string> FromGenerated(const std::string& name) {
  auto it = GeneratedTables().find(name);
  if (it == GeneratedTables().end()) return std::nullopt;
  return it->second;
}

}  // namespace

bool LoadGeneratedWorldTables() {
  SetTableTextSource(FromGenerated);
  bool ok = RunWorldLoaders();
  SetTableTextSource(nullptr);
  return ok;
}

bool RunWorldLoaders() {
  return LoadTavernRumours() && LoadCreatureBanks() && LoadCreatureTraits() && LoadArtifactTraits() &&
            LoadSpellTraits() && LoadHeroTraits() && LoadHeroClassTraits() && LoadBallistaAndMovementTables() &&
            LoadSecondarySkillTraits() && LoadBuildingCosts() && LoadCreatureAnimTraits() && LoadHeroSpecialties();
}
