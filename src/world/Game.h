// Game: the one object that holds a running scenario: the header and new-game choices, the
// campaign progress, the conditions, the map, the 8 players, the towns, the 128 heroes with
// their pool states, the lists of map records, the date, the grail, obelisks, rumours and the
// per-kind visit marks. Created once at start-up and reached through `game`; reset before
// every new scenario or load; only the main thread touches it.
//
// Also here: the game-wide queries (players, local player, puzzle, boats, finds), the daily
// income and the random picks of creatures, artifacts, spells, heroes and starting armies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/ActionLog.h"
#include "world/Army.h"
#include "world/Conditions.h"
#include "world/CreatureBank.h"
#include "world/GameMap.h"
#include "world/GameSetup.h"
#include "world/Hero.h"
#include "world/MapDefinitions.h"
#include "world/MapRecords.h"
#include "world/Player.h"
#include "world/ScenarioHeader.h"
#include "world/SavedGame.h"
#include "world/Town.h"
#include "world/TurnNetwork.h"  // networkGameFlag

constexpr int MAX_HEROES = 128;
constexpr size_t CAMPAIGN_STATE_SIZE = 26281;
constexpr int MAX_OBELISKS = 48;
constexpr int RUMOUR_TEXT_SIZE = 301;
constexpr int LAST_SAVE_NAME_SIZE = 351;
constexpr int NUM_TELEPORTER_LISTS = 9;

// Hero pool states besides a player index 0-7.
constexpr uint8_t HERO_POOL_FREE = 255;
constexpr uint8_t HERO_POOL_RESERVED = 64;
constexpr uint8_t HERO_POOL_IN_OBJECT = 65;
constexpr int NO_FREE_HERO = 128;

struct MapRumour {
  std::string text;
  uint8_t told = 0;
};

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  // A loaded game replaces the running one whole (SavedGame.cpp).
  Game& operator=(Game&&) = default;

  // Members in the order of the game object.
  std::array<uint8_t, 70> spellInPlay{};          // spells handed out by random picks
  uint8_t grailNoticeShown = 0;                   // the town screen told once that the grail cannot be built
  std::vector<MapTownDefinition> mapTownDefinitions;  // towns as the map defines them
  std::vector<MapHeroSettings> mapHeroSettings;   // 128, by hero id
  int16_t resetMarker = 0;                        // saved, unused
  std::vector<uint8_t> campaignState;             // the 26,281-byte campaign progress block
  uint8_t savedByte1 = 0;                         // saved, unused
  std::array<char, LAST_SAVE_NAME_SIZE> lastSaveName{};  // zero-terminated
  uint8_t rankingSize = 0;                        // places of the thieves' guild ranking
  uint8_t savedByte2 = 0;                         // saved, unused
  std::array<uint8_t, MAX_PLAYERS> playerDefeated{};
  // A cheat was used in this game: the adventure screen says so once per run when a network
  // turn comes to this machine. Not saved; no rule of this edition sets it.
  bool cheatUsed = false;
  int16_t day = 0, week = 0, month = 0;           // day 1-7, week 1-4, month from 1
  std::array<std::array<uint8_t, 4>, MAX_PLAYERS> reservedTexts{};  // saved, unused
  std::array<int32_t, 7> townMerchantStock{};     // artifacts of the town artifact merchants
  std::vector<std::array<int32_t, 7>> merchantStocks;  // per artifact-merchant object
  int16_t grailX = -1, grailY = -1;               // -1 none
  uint8_t grailLevel = 255;
  uint8_t grailRadius = 127;                      // radius for a random grail placement
  uint8_t grailPresent = 0;                       // 1 while the grail lies buried
  uint8_t savedByte3 = 0;                         // saved, unused
  uint8_t pendingTurnNotice = 0;
  // The alternative-files flag: a tutorial game is set up or played (not saved; nothing in
  // this edition starts one).
  uint8_t alternativeFiles = 0;
  GameSetup setup;
  ScenarioHeader scenarioHeader;
  VictoryCondition victoryCondition;
  LossCondition lossCondition;
  GameMap map;
  std::array<Player, MAX_PLAYERS> players;
  std::array<int32_t, 2> tavernHeroes{-1, -1};    // heroes offered by the taverns of no player
  std::vector<Town> towns;                        // by town id
  std::vector<Hero> heroes;                       // 128, by hero id
  std::array<uint8_t, MAX_HEROES> heroPool{};     // 255 free, 0-7 owner, 64 reserved, 65 in an object
  std::array<uint8_t, 127> artifactInPlay{};      // may not be picked at random
  std::array<uint8_t, 127> artifactBanned{};      // needed by the scenario, never picked
  std::array<uint8_t, 32> kindVisitedBy{};        // per object kind, player bits
  std::array<uint8_t, 8> keymasterVisitedBy{};    // per key colour, player bits
  std::array<int16_t, 3> cartographerTerrainMask{256, 191, 64};
  std::array<uint8_t, 3> cartographerBoughtBy{};
  std::vector<MapSign> signs;
  std::vector<Mine> mines;
  std::vector<Dwelling> dwellings;
  std::vector<Garrison> garrisons;
  std::vector<Boat> boats;                        // at most 64
  std::vector<UniversitySkills> universities;
  std::vector<CreatureBank> creatureBanks;
  uint8_t obeliskCount = 0;                       // at most 48
  std::array<uint8_t, MAX_OBELISKS> obeliskVisitedBy{};
  std::array<char, RUMOUR_TEXT_SIZE> currentRumour{};
  std::array<uint8_t, 256> rumourUsed{};
  std::vector<MapRumour> rumours;
  std::array<std::vector<int32_t>, NUM_TELEPORTER_LISTS> teleporterLists;
  uint64_t puzzleRevealed = 0;                    // the revealed puzzle pieces (48 bits; not saved)
  uint8_t showEveryBattle = 0;                    // no battle is hidden (a main-menu start sets it; not saved)
  ActionLog actionLog;                            // the map changes since the players' previous turns

  // Prepares the game for a new scenario: players reset, the prepared-defaults mark
  // cleared, keymaster marks cleared.
  void ResetForScenario();

  // The display name of a player (an index outside 0-7 reads player 0); see
  // Player::GetDisplayName.
  const char* GetPlayerName(int index);
  bool IsHumanPlayer(int index) const;       // an index outside 0-7 reads player 0
  bool IsLocalHumanPlayer(int index) const;  // false outside 0-7
  int GetLocalPlayerIndex() const;
  Player& GetLocalPlayer();
  // Whether the action log holds an action of a player other than the current one (what a
  // replay would show; the adventure options offer it then).
  bool ActionLogHasOtherPlayers() const;
  int FindPlayerByNetworkId(int32_t id) const;
  bool NoHumanPlayerAfter(int index) const;
  bool IsMultiplayer() const;
  bool TeamHasHumanPlayer(int team) const;
  // The cell the puzzle map is drawn around (its random step leaves the shared generator alone).
  uint32_t GetPuzzleMapOrigin() const;
  // The cell of a packed position; none when it is off the map.
  MapCell* GetCell(uint32_t point);
  Hero* GetHero(int id);
  Boat* GetBoat(int index);  // none past the list
  Boat* FindBoat(int heroId, uint8_t occupied);
  GameMap* GetMap() { return &map; }

  int CountObelisksVisited(int playerIndex) const;
  // Revealed puzzle pieces 0-48; unless countOnly, also the revealed set (the same pieces on
  // every machine, from a sequence seeded by the player that leaves the shared generator alone).
  int UpdatePuzzle(int playerIndex, bool countOnly);
  // Stores the player's estimate of the grail's cell (EstimateGrailPosition, GrailEstimate.h).
  void UpdatePlayerGrailEstimate(int playerIndex);
  int CountMinesOfKind(int owner, int kind) const;
  int AllocateBoat();
  // A new boat on the map; the boat index, or -1 when 64 boats exist.
  int AddBoat(int x, int y, int level, int owner, bool quiet, int kind);
  int FindTownAt(int x, int y, int level) const;
  int FindHeroAt(uint32_t point) const;
  int FindDwellingAt(int x, int y, int level) const;
  // A free hero of the two classes of the town type; -1 when there is none.
  int PickHeroForTownType(int townType, int playerIndex, int carriedSlot);
  // A free hero for a tavern, weighted by class; NO_FREE_HERO when none is free.
  int PickRandomFreeHero(int townType, int avoidClass, bool ownTownOnly);

  // Tavern heroes (Game_Tavern.cpp): a pair of slots is a player's tavernHeroIds or the
  // game's tavernHeroes. Heroes that wait after a retreat (HERO_IN_TAVERN) stay.
  void ReleaseTavernHeroes(std::array<int32_t, 2>& pair);
  // Fills each empty slot with a free hero (equipping its wearable backpack artifacts); a
  // slot stays -1 when no hero is free.
  void RefillTavern(std::array<int32_t, 2>& pair, int townType);
  void RefillTavernSlot(std::array<int32_t, 2>& pair, int slot, int townType);

  // Ownership changes (Game_Ownership.cpp); owners are 0-7 or -1 for none.
  void SetTownOwner(int town, int newOwner, bool quiet, bool testVictory);
  void SetMineOwner(int mine, int newOwner, int logMode);
  void SetDwellingOwner(int dwelling, int newOwner);
  void SetGarrisonOwner(int garrison, int newOwner);
  void SetFlaggedObjectOwner(uint32_t position, int newOwner);
  // Marks the cells within the radius (+ 0.5) explored for the player's whole team. The
  // changed cells go to the action log as one entry, unless doNotLog is set, nothing changed
  // or the log is being replayed.
  void RevealCircle(int x, int y, int level, int player, int radius, bool doNotLog = false);
  void RevealWholeMap(int player);
  // Clears the explored marks of every player outside the player's team (of every player
  // for an index outside 0-7) within the radius (+ 0.5); the changed cells are logged unless
  // doNotLog is set (another machine's change repeated here).
  void ShroudCircle(int x, int y, int level, int player, int radius, bool doNotLog = false);
  // The shrouds that some towns cast each day; true when any town cast one.
  bool ApplyTownShrouds();
  // Reveals around everything owned (heroes, towns, mines, dwellings, garrisons, shipyards)
  // for the owner's team; logged like RevealCircle.
  void RevealOwnedAreas(bool doNotLog = false);

  // The records of the action log (told to worldHooks, where the action log takes them): a
  // step towards a packed target, a teleport, a hero taken off the map or put on it (aboard a
  // boat or not), a boat moved to a packed position or taken away, the object of a cell
  // removed. A mine's or town's new owner is first sent to the other machines.
  void RecordHeroStep(const Hero& hero, int direction, uint32_t target);
  void RecordMineOwner(int mine, int newOwner);
  void RecordTownOwner(int town, int newOwner);
  void RecordHeroRemoved(const Hero& hero, int owner);
  void RecordHeroPlaced(const Hero& hero, int owner, uint32_t position, bool aboard);
  void RecordBoatMoved(const Boat& boat, uint32_t position);
  void RecordBoatRemoved(const Boat& boat);
  // A hero moved at once from where it stands to a packed destination (teleporters, gates,
  // spells), and an object taken off the packed cell (its data and subtype as they were).
  void RecordHeroTeleport(const Hero& hero, uint32_t destination);
  void RecordObjectRemoved(uint32_t position, int objectIndex, int32_t oldData, int oldSubtype);

  // Puts a placement on its cell as class `objectClass` with `index` as the cell's data.
  void PlaceOnMap(MapPlacement& placement, int objectClass, int index);
  void RemoveFromMap(MapPlacement& placement);

  // Recomputes every player's daily income.
  void UpdatePlayerIncome();
  int GetPlayerGoldIncome(int playerIndex, bool withSilo) const;
  int GetEstatesGold(const Hero& hero) const;

  // Random picks through the shared generator.
  int PickRandomCreature(int lowLevel, int highLevel);
  // An artifact of the class bits in `mask`, marked in play; -1 when the classes have none.
  int PickRandomArtifact(int mask);
  int PickRandomSpell(int level);
  void InitHeroArmy(int heroId);

  int GetArmyValue(const Army& army, const Hero* hero) const;
  int CountThievesGuildTowns(int playerIndex) const;
  void RevealTerrainForTeam(int playerIndex, uint16_t terrainMask);
  // (month x 4 + week - 5) x 7 + day: 1 on the first day.
  int DayNumber() const { return (month * 4 + week - 5) * 7 + day; }

  // --- Map files, conditions and the new game (MapFile.cpp, Conditions.cpp, NewGame.cpp) ---
  // Reads the named map of the MAPS folder whole: 0, or -1 with the reason in *error and the
  // game unchanged.
  int LoadMapFile(const std::string& name, std::string* error = nullptr);
  int LoadMapFromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string* error = nullptr);
  // Settles the victory condition's standard-ending byte; with resolve, finds the hero, town
  // and monster the conditions name and drops the conditions that cannot apply.
  void PrepareVictoryCondition(bool resolve);
  // Takes the header over (or reads it from the map named in the set-up) and prepares the
  // default new-game choices from it; false when there is no header of version 14.
  bool ApplyScenarioHeader(const ScenarioHeader* header);
  // The texts of the scenario information window.
  std::string DescribeVictoryCondition() const;
  std::string DescribeLossCondition() const;

  // --- Saved games (SavedGame.cpp, SavedGame_Sections.cpp) ---
  // Writes the game as `name` in GAMES (or DATA); false, after a message naming the file,
  // when the name is not a plain file name or the file cannot be written (the previous file
  // is then kept). Unless keepHeroLifted, the selected hero is first put back on the map.
  bool SaveGame(const std::string& name, bool addExtension, bool keepHeroLifted, bool compress, bool dataFolder);
  // The extension of this game's saves, the same for the autosave and the save command:
  // ".CGM" in a campaign, else ".GM" and the number of human players not yet defeated.
  std::string SavedGameExtension() const;
  // Replaces the running game by the saved game `name` of GAMES (DATA for "RMT" names).
  // False, with the reason in *error, when it cannot be read or is refused; the running game
  // is then unchanged. With resetOnly the state is only reset (and the answer is false).
  // `problem`, when given, says why in the player's terms (SavedGameProblemText).
  bool LoadGame(const std::string& name, bool resetOnly, std::string* error = nullptr,
                platform::FileProblem* problem = nullptr);
  // The same for the bytes of an inflated saved game.
  bool LoadGameFromBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // The inflated saved game: header and the 36 sections. 0, or -1 when a list is longer than
  // its count can hold (nothing is cut off; the save fails).
  int WriteSavedGame(BinaryWriter& w, std::string* error = nullptr);
  // Reads a whole saved game into this (scratch) game and checks it: 0, or -1 with the
  // reason in the reader. Sets no global; Game::LoadGameFromBytes does that on success.
  int ReadSavedGame(BinaryReader& r, SavedGameHeader& header);
  // Reads only the header of the saved game named by the setup's map file name in GAMES,
  // for the load list; never changes the game. 0 or -1.
  int ReadSaveHeader(SavedGameHeader& header) const;
  // Clears the state before a new game or a load.
  void ResetState();
  // Each player's list of owned flagged objects (shipyards) from the map cells.
  void RebuildFlaggedObjectLists();
  int WriteRumours(BinaryWriter& w) const;  // 1
  int ReadRumours(BinaryReader& r);         // 1, or -1

  // --- Turn sequence, new day, week and month (TurnSequence.cpp, NewDay.cpp) ---
  // Ends the current player's turn and opens the next player's; after the last computer
  // player of a day a new day begins. Does nothing once the game is over.
  void EndTurn();
  // At the end of a local human's turn, when the "Autosave" setting is on.
  void Autosave();
  // Sets visibility bit 8 of every cell with a wandering monster in its 3x3 neighbourhood.
  void MarkMonsterGuardedCells();
  // The week and month themes back to ordinary (kind 0, argument 0).
  static void ResetThemes();
  void NewDay();
  void NewWeek();
  void NewMonth();
  // A new object on the map: a wandering monster (class 54 or 71, the creature as subtype) or
  // a hole (class 124). The object's index, or -1 when it cannot be placed (another class,
  // off the map, a hole on water or rock, the object or template list full).
  int SpawnMapObject(int x, int y, int level, int objectClass, int subtype, int32_t data);
  // A creature's month: new wandering monsters of the creature on open ground.
  void SpawnMonthlyMonsters(int creature);
  // The weekly change of every map object's state (entrance cells), and of one cell.
  void RenewMapObjects();
  void RenewMapObject(MapCell& cell);
  // The start of a local human's turn: condition tests, the day's events, the townless
  // warning and, on the first day of a week, the week or month announcement.
  void BeginLocalTurn();
  std::string WeekAnnouncement() const;
  // The map events due today for the current player.
  void RunTimedEvents();
  void RunTownEvents();
  void ApplyTimedEvent(const TimedEvent& event);
  // The weekly growth of an unowned town's garrison.
  void GrowNeutralTownGarrison(int townIndex);
  void PickGeneralRumour();
  void PickMapRumour();
  void PickWeeklyRumour();
  void SetCurrentRumour(const std::string& text);

  // Builds the whole starting state from the named map; `chosenHeroes` (by player, -1 none)
  // are the heroes the players chose. False, with the reason, when the map cannot be read:
  // the game is then as it was.
  bool StartNewGame(const std::string& mapName, std::array<int32_t, MAX_PLAYERS>* chosenHeroes = nullptr,
                    std::string* error = nullptr);
  // Steps of the new game, in this order.
  void ResetArtifactAvailability();
  void ResolveRandomObjects();
  void InitMapObjects();
  void LinkTwoLevelGates();
  void PlaceGrail();
  void InitTowns();
  void PlaceMapHeroes();
  void PlaceMainTownHeroes();
  // MarkMonsterGuardedCells and the rumour picks (the rumour table, the map's own, or about
  // the grail) are declared with the turn sequence above.
  // Map objects (Game_MapStart.cpp).
  void AddUniversityOffer(int32_t& data);
  // Gives the object of an entrance cell the template and sprite of its class and subtype.
  void RefreshObjectTemplate(MapCell& cell);
  // Takes an object out of the cells it covers.
  void RemoveMapObject(int objectIndex);
  bool PickRandomTeleportTarget(const std::vector<int32_t>& list, uint32_t& out, int objectClass, int32_t excluded);
  bool PickOneWayTeleportExit(int subtype, uint32_t& out);
  bool PickTwoWayTeleportExit(int subtype, int32_t entranceData, uint32_t& out);
  bool PickTollTeleportExit(int32_t entranceData, uint32_t& out);
  // The linked gate's position, or the invalid point (x 255, y 255, level 15).
  uint32_t GetLinkedGateExit(const MapCell& gate) const;
  int CountBoats() const;
};

// Whether players a and b (0-7) are on one team of the scenario.
bool SameTeam(const Game& game, int a, int b);

// Makes the first human player current.
void SetInitialCurrentPlayer(Game& game);
// A hero's starting values from the map's settings for it.
void InitHeroFromMapSettings(Game& game, Hero& hero, const MapHeroSettings& settings);
// The map of the running game.
extern std::string currentMapName;

// The per-player heroes chosen for a new game (-1 none); random heroes of the map take them
// first.
extern std::array<int32_t, MAX_PLAYERS> playerHeroChoices;

// Adds to a 7-slot type/count array: slot -1 joins the slot of the type or takes the first
// empty one (type -1); nothing happens when there is neither.
void AddToArmySlots(int32_t* types, int type, int count, int slot);

extern Game* game;
extern int32_t currentPlayerIndex;
extern uint8_t currentPlayerBit;
extern Player* currentPlayer;
extern int32_t localPlayerIndex;
extern int32_t gameType;  // 3: hot seat
extern bool startingNewGame;  // set while a new game is being set up
constexpr int32_t GAME_TYPE_HOT_SEAT = 3;
