// WorldHooks: the places where the hero, town and ownership rules tell the rest of the game
// what happened: the action log of the adventure map, the messages to the other machines of a
// network game, the victory tests and the game-over check, the adventure screen's lists, the
// message box and a new map size. Each hook does nothing until its subsystem installs itself; tests install
// recorders. Only the main thread calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Boat;
struct Hero;

// Messages that the world rules send to every other machine; the network code gives them their
// numbers and headers. Every field is an int32.
enum class WorldMessage {
  DwellingOwner,       // dwelling index, new owner
  GarrisonOwner,       // garrison index, new owner
  FlaggedObjectOwner,  // packed position, new owner
  HeroToGarrison,      // hero id
  HeroGiven,           // hero id, packed position, new owner
  HeroRemove,          // hero id, packed position
  HeroTeleport,        // hero id, packed destination
  ObjectPickup,        // packed position of the cell whose object was taken off the map
  TeleportReveal,      // packed position, player, radius: the area explored around a teleport's exit
  MineOwner,           // mine index, new owner
  TownOwner,           // town index, new owner
  BoatAdd,             // packed position, current player
  ObjectReveal,        // packed position, player, radius: the shroud an object cast over other teams
};

// The victory tests that a change made here may complete.
enum class VictoryTest {
  TownCaptured,      // argument: town index
  MinesFlagged,      // argument: -1
  DwellingsFlagged,  // argument: -1
  ArtifactFound,     // argument: hero id
  TownUpgraded,      // argument: town index (hall and fort levels)
  GrailBuilt,        // argument: town index
};

struct WorldHooks {
  // Action log.
  std::function<void(int town, int newOwner)> recordTownOwner = [](int, int) {};
  std::function<void(int mine, int newOwner)> recordMineOwner = [](int, int) {};
  std::function<void(const Hero& hero, int player, uint32_t position, bool aboard)> recordHeroPlaced =
      [](const Hero&, int, uint32_t, bool) {};
  std::function<void(const Hero& hero, int owner)> recordHeroRemoved = [](const Hero&, int) {};
  std::function<void(const Hero& hero, int direction, uint32_t target)> recordHeroStep = [](const Hero&, int, uint32_t) {};
  std::function<void(const Boat& boat, uint32_t position)> recordBoatMoved = [](const Boat&, uint32_t) {};
  std::function<void(const Boat& boat)> recordBoatRemoved = [](const Boat&) {};
  std::function<void(const Hero& hero, uint32_t destination)> recordHeroTeleport = [](const Hero&, uint32_t) {};
  // An object taken off the map: the packed cell, the object index, the cell's data and
  // subtype before the removal.
  std::function<void(uint32_t position, int objectIndex, int32_t oldData, int oldSubtype)> recordObjectRemoved =
      [](uint32_t, int, int32_t, int) {};
  // Network play: sends only while a network game runs.
  std::function<void(WorldMessage kind, const std::vector<int32_t>& fields)> broadcast =
      [](WorldMessage, const std::vector<int32_t>&) {};
  // True when the test finds the scenario's victory condition met; the caller then runs
  // checkGameOver.
  std::function<bool(VictoryTest test, int argument)> victoryTest = [](VictoryTest, int) { return false; };
  std::function<void()> checkGameOver = [] {};
  // Adventure screen: a hero left a player (hero list and selection), a town left its owner
  // (town list), a town's map picture changed (hall or fort).
  std::function<void(int heroId)> heroLeftPlayer = [](int) {};
  std::function<void()> townListChanged = [] {};
  std::function<void(int town)> townPictureChanged = [](int) {};
  // A message box with an OK button for the local human player.
  std::function<void(const std::string& text)> showMessage = [](const std::string&) {};
  // SetMapDimensions stored a new size: buffers sized by the map (the route search's) are
  // made again.
  std::function<void()> mapResized = [] {};
  // A scenario is about to start: the screens forget what they kept of the last game (the
  // spell book's remembered page).
  std::function<void()> scenarioReset = [] {};
};

extern WorldHooks worldHooks;

// Runs the victory test and, when it reports the condition met, the game-over check.
void TestVictory(VictoryTest test, int argument);

// Installs the game's own victory tests (the scenario's victory condition) and game-over
// check (CheckGameOver with mode 0). Start-up calls it once; the other hooks belong to their
// subsystems.
void InstallGameRuleHooks();

// Installs the action log's record operations as the record hooks: each appends an entry for
// the current player to the game's log, unless the log is being replayed.
void InstallActionLogHooks();
