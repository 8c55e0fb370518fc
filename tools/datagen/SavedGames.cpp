#include "SavedGames.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "WorldTables.h"
#include "engine/core/Random.h"
#include "engine/res/ResourceManager.h"
#include "frontend/PlayerSetup.h"
#include "platform/Paths.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/ScenarioSetup.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureAnimTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TableRows.h"
#include "world/tables/TavernRumours.h"

namespace datagen {

namespace {

const std::map<std::string, std::string>& Tables() {
  static const std::map<std::string, std::string> tables = MakeWorldTables();
  return tables;
}

std::optional<std::string> FromTables(const std::string& name) {
  auto it = Tables().find(name);
  if (it == Tables().end()) return std::nullopt;
  return it->second;
}

bool LoadWorldTables() {
  SetTableTextSource(FromTables);
  bool ok = LoadTavernRumours() && LoadCreatureBanks() && LoadCreatureTraits() && LoadArtifactTraits() &&
            LoadSpellTraits() && LoadHeroTraits() && LoadHeroClassTraits() && LoadBallistaAndMovementTables() &&
            LoadSecondarySkillTraits() && LoadBuildingCosts() && LoadCreatureAnimTraits() && LoadHeroSpecialties();
  SetTableTextSource(nullptr);
  return ok;
}

// A new game on `map` as the game starts one: the first player human at this machine.
bool StartGame(Game& g, const std::string& map, int difficulty, std::string& error) {
  game = &g;
  for (int id = 0; id < MAX_HEROES; ++id) g.heroes[id].InitFromTraits(id);
  g.day = g.week = g.month = 1;
  std::snprintf(g.setup.mapFileName.data(), g.setup.mapFileName.size(), "%s", map.c_str());
  humanPlayerCount = 1;
  SeedRandom(1);
  if (!g.ApplyScenarioHeader(nullptr)) {
    error = map + " has no scenario header";
    return false;
  }
  g.setup.difficulty = static_cast<uint8_t>(difficulty);
  // Turns without a time limit, as a new game chosen in the selection window starts with: the
  // player takes as long as he likes in the saved games' towns and screens.
  g.setup.frontEndSetting = TURN_DURATION_NO_LIMIT;
  g.setup.chosenHero.fill(255);
  g.setup.startingBonus.fill(1);
  g.players[0].isHuman = g.players[0].isLocal = 1;
  SetInitialCurrentPlayer(g);
  return g.StartNewGame(map, nullptr, &error);
}

// "hotseat.GM3": the demo map on its first day as three players at one machine play it; its
// third colour, a computer's on the map, is one a human may play here.
bool WriteHotSeatGame(std::string& error) {
  auto g = std::make_unique<Game>();
  if (!StartGame(*g, "y7demo.y7m", 1, error)) return false;
  g->scenarioHeader.players[2].human = 1;
  g->scenarioHeader.CountPlayers();
  for (int p = 0; p < 3; ++p) g->players[static_cast<size_t>(p)].isHuman = 1;
  if (g->SaveGame("hotseat.GM3", false, true, true, false)) return true;
  error = "cannot write GAMES/hotseat.GM3";
  return false;
}

}  // namespace

bool WriteSavedGames(const std::string& out, std::string& error) {
  platform::SetGameDirectory(out);
  ResourceManager::SetDataPath(".\\DATA\\");
  if (!ResourceManager::OpenArchives(true, true)) {
    error = "cannot open the archives in " + out;
    return false;
  }
  if (!LoadWorldTables()) {
    error = "cannot load the world tables";
    return false;
  }
  auto g = std::make_unique<Game>();
  bool ok = StartGame(*g, "t-towns.y7m", 0, error);
  if (ok) {
    // Enough of everything to buy in every screen more than once, and a week's creatures in
    // every dwelling of the player's towns.
    g->players[0].resources = {60, 30, 60, 30, 30, 30, 90000};
    for (Town& t : g->towns)
      if (t.townOwner == 0)
        for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot)
          t.available[static_cast<size_t>(slot)] =
              static_cast<int16_t>(std::max<int>(t.available[static_cast<size_t>(slot)], t.GetWeeklyGrowth(slot)));
    ok = g->SaveGame("t-towns.GM1", false, true, true, false);
    if (!ok) error = "cannot write GAMES/t-towns.GM1";
  }
  if (ok) ok = WriteHotSeatGame(error);
  game = nullptr;
  return ok;
}

}  // namespace datagen
