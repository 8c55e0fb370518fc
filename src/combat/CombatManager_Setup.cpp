// A battle recorded and its stacks placed: Init takes the two sides, the town and the map cell
// from the battle start; ResetForBattle and PlaceStacks rebuild everything per battle when the
// battle opens; WriteBackArmy and RestoreDefenderSkills hand the survivors and the defending
// hero's skills back when it ends.
//
// The shared generator is seeded from the battle's map cell alone, so both machines of a
// network battle (and any battle fought again at the same cell) draw the same numbers as long
// as they make the same draws. Nothing here draws from it afterwards.
#include <algorithm>

#include "combat/CombatManager.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/Hero.h"
#include "world/MapRecords.h"
#include "world/Town.h"
#include "world/TurnNetwork.h"
#include "world/tables/HeroTraits.h"  // NUM_TOWN_TYPES

namespace {

constexpr uint32_t SEED_X_FACTOR = 110291;
constexpr uint32_t SEED_Y_FACTOR = 167801;
constexpr uint32_t SEED_OFFSET = 81569;

// Town buildings: the three fortification stages, and the ones that strengthen a defending hero.
constexpr int BUILDING_FORT = 7;
constexpr int BUILDING_CITADEL = 8;
constexpr int BUILDING_CASTLE = 9;
using siege::GATE_CLOSED;

// Map object classes and cell bits the terrain choice reads.
constexpr int CLASS_SHIP_A = 85;
constexpr int CLASS_SHIP_B = 24;
constexpr int CLASS_MINE = 53;
constexpr uint16_t CELL_OBJECT_HERE = 0x10;  // the object's own entrance, not a hero over it
constexpr uint16_t CELL_COAST = 0x02;
constexpr int UNDERGROUND_LEVEL = 1;
constexpr int TERRAIN_DIRT = 0;
constexpr int TERRAIN_SAND = 1;
constexpr int TERRAIN_SUBTERRANEAN = 6;
constexpr int TERRAIN_WATER = 8;
constexpr int GROUND_MAGIC = 46;
constexpr int GROUND_CURSED = 21;
constexpr int GROUND_NO_SPELLS = 33;

// The battle's terrains that have backgrounds of their own: dirt to lava.
constexpr int BACKGROUND_TERRAINS = 8;
constexpr const char* TERRAIN_BACKGROUNDS[BACKGROUND_TERRAINS][3] = {
    {"CmBkDrDd.pcx", "CmBkDrMt.pcx", "CmBkDrTr.pcx"}, {"CmBkDes.pcx", "CmBkDes.pcx", "CmBkDes.pcx"},
    {"CmBkGrTr.pcx", "CmBkGrMt.pcx", "CmBkGrTr.pcx"}, {"CmBkSnTr.pcx", "CmBkSnMt.pcx", "CmBkSnTr.pcx"},
    {"CmBkSwmp.pcx", "CmBkSwmp.pcx", "CmBkSwmp.pcx"}, {"CmBkRgh.pcx", "CmBkRgh.pcx", "CmBkRgh.pcx"},
    {"CmBkSub.pcx", "CmBkSub.pcx", "CmBkSub.pcx"},    {"CmBkLava.pcx", "CmBkLava.pcx", "CmBkLava.pcx"},
};
constexpr const char* SIEGE_BACKGROUNDS[NUM_TOWN_TYPES] = {
    "SgCsBack.pcx", "SgRmBack.pcx", "SgTwBack.pcx", "SgInBack.pcx",
    "SgNcBack.pcx", "SgDnBack.pcx", "SgStBack.pcx", "SgFrBack.pcx",
};

// Where a side's stacks stand: seven formation places, and the layout of a surrounded battle
// (the k-th stack placed).
constexpr int FORMATION_HEXES[COMBAT_SIDES][ARMY_SLOTS] = {
    {1, 35, 69, 86, 103, 137, 171},
    {15, 49, 83, 100, 117, 151, 185},
};
constexpr int SURROUNDED_HEXES[COMBAT_SIDES][ARMY_SLOTS] = {
    {57, 61, 90, 93, 96, 125, 129},
    {15, 185, 172, 2, 100, 87, 8},
};
// Formation place of the k-th of n stacks (row n - 1): open, tight.
constexpr int FORMATION_PLACES[2][ARMY_SLOTS][ARMY_SLOTS] = {
    {{3}, {1, 5}, {1, 3, 5}, {0, 2, 4, 6}, {0, 1, 3, 5, 6}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
    {{3}, {2, 4}, {2, 3, 4}, {1, 2, 4, 5}, {1, 2, 3, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
};

// War machines a hero brings, in the order they are added: the artifact (or, for the siege
// machine, none), the creature, its hex per side, and whether side 0 and side 1 may have it.
struct WarMachine {
  int artifact;           // -1: the siege machine, which the attacker has in every siege
  int creature;
  int hex[COMBAT_SIDES];  // -1: the side never has it
  bool notForBesieged;    // the town's defender goes without it
};
constexpr WarMachine WAR_MACHINES[] = {
    {-1, 118, {119, -1}, false},
    {4, 119, {51, 67}, true},
    {6, 120, {153, 169}, false},
    {5, 121, {18, 32}, false},
};

// The hero record's byte 68 is the battle formation byte: bit 0 tight formation, bit 1 the
// tactics phase wanted. Heroes start with 2: open formation, tactics on.
constexpr uint8_t FORMATION_TIGHT = 0x1;

bool HasWarMachine(const WarMachine& m, int side, const Hero& hero, bool siege) {
  if (m.hex[side] < 0 || (m.notForBesieged && side == 1 && siege)) return false;
  return m.artifact < 0 ? siege : hero.HasArtifact(m.artifact);
}

bool IsFilledSlot(const Army& army, int slot) {
  const int type = army.types[slot];
  return type >= 0 && type < NUM_CREATURES && army.counts[slot] > 0;
}

// A mine whose battles are fought under ground: gold and crystal are dug there, and so is an
// abandoned mine.
bool IsUndergroundMine(const Game& g, const MapCell& cell) {
  if (GetBaseObjectClass(g, cell) != CLASS_MINE || !(cell.flags & CELL_OBJECT_HERE)) return false;
  const int32_t index = GetBaseObjectData(g, cell);
  if (index < 0 || index >= static_cast<int32_t>(g.mines.size())) return false;
  const Mine& mine = g.mines[index];
  return mine.kind == 6 || mine.kind == 4 || mine.guarded != 0;
}

int8_t AddToSkill(int8_t value, int bonus) { return static_cast<int8_t>(std::clamp(value + bonus, -128, 127)); }

bool IsAboard(const Hero* hero) { return hero && (hero->heroFlags & HERO_ABOARD); }

// The town's bonuses for its defending hero: some by a building built, some also by one that a
// better building includes.
void ApplyTownBonuses(const Town& town, Hero& hero) {
  auto built = [&town](int building) { return town.TestBuildingBit(building, false); };
  auto builtOrIncluded = [&town](int building) { return town.TestBuildingBit(building, true); };
  int attack = 0, defence = 0, power = 0, spellPoints = 0;
  switch (town.townType) {
    case 2: spellPoints = built(26) ? 150 : 0; break;
    case 3: power = builtOrIncluded(21) ? 2 : 0; break;
    case 5: power = built(26) ? 12 : 0; break;
    case 6: attack = built(26) ? 20 : 0; break;
    case 7:
      attack = (builtOrIncluded(21) ? 2 : 0) + (builtOrIncluded(26) ? 10 : 0);
      defence = (builtOrIncluded(22) ? 2 : 0) + (builtOrIncluded(26) ? 10 : 0);
      break;
    default: break;
  }
  hero.primary[0] = AddToSkill(hero.primary[0], attack);
  hero.primary[1] = AddToSkill(hero.primary[1], defence);
  hero.primary[2] = AddToSkill(hero.primary[2], power);
  hero.spellPoints = static_cast<int16_t>(std::min(hero.spellPoints + spellPoints, 32767));
}

}  // namespace

void CombatManager::Init(uint32_t position, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* besieged,
                         Hero* defender, Army* defenderArmy, int seedX, int seedY, bool surroundedBattle) {
  // Worked in unsigned numbers: any cell numbers give a seed, never an overflow.
  SeedRandom(static_cast<int>(static_cast<uint32_t>(seedX) * SEED_X_FACTOR + static_cast<uint32_t>(seedY) * SEED_Y_FACTOR +
                              SEED_OFFSET));
  mapPosition = position;
  mapCell = game ? game->GetCell(position) : nullptr;
  retreatOffer = 1;

  auto validOwner = [](int owner) { return owner >= 0 && owner < MAX_PLAYERS ? owner : -1; };
  owners = {attacker ? validOwner(attacker->owner) : -1, validOwner(defenderOwner)};
  heroes = {attacker, defender};
  armies = {attackerArmy, defenderArmy};
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    const bool player = owners[side] >= 0 && game;
    sideIsHuman[side] = player && game->IsHumanPlayer(owners[side]);
    sideIsLocalHuman[side] = player && game->IsLocalHumanPlayer(owners[side]);
    heroHasCast[side] = 0;
  }

  town = besieged;
  siegeLevel = 0;
  hasMoat = doubleMoat = 0;
  if (town) {
    const bool moat = town->townType != 2 && town->townType != 6;
    if (town->TestBuildingBit(BUILDING_FORT, false)) {
      siegeLevel = 1;
    } else if (town->TestBuildingBit(BUILDING_CITADEL, false) || town->TestBuildingBit(BUILDING_CASTLE, false)) {
      siegeLevel = town->TestBuildingBit(BUILDING_CITADEL, false) ? 2 : 3;
      hasMoat = moat;
      doubleMoat = town->townType == 7;
    }
    gateState = GATE_CLOSED;
  }

  ChooseTerrain();
  surrounded = surroundedBattle;
  openField = 0;
  backgroundName = ChooseBackground();
  displayed = !DecideHidden();
}

void CombatManager::ChooseTerrain() {
  magicGround = cursedGround = spellsBlocked = onShip = onBeach = 0;
  const MapCell* cell = mapCell;
  const int baseClass = cell && game ? GetBaseObjectClass(*game, *cell) : 0;
  const bool objectHere = cell && (cell->flags & CELL_OBJECT_HERE);

  if (town) {
    terrain = town->GetNativeTerrain();
  } else if (IsAboard(heroes[0]) || IsAboard(heroes[1]) ||
             (objectHere && (baseClass == CLASS_SHIP_A || baseClass == CLASS_SHIP_B))) {
    terrain = TERRAIN_WATER;
    onShip = 1;
  } else if (mappoint::Level(mapPosition) == UNDERGROUND_LEVEL) {
    terrain = TERRAIN_SUBTERRANEAN;
  } else if (cell && game && IsUndergroundMine(*game, *cell)) {
    terrain = TERRAIN_SUBTERRANEAN;
  } else if (cell && (cell->flags & CELL_COAST)) {
    terrain = TERRAIN_SAND;
    onBeach = 1;
  } else {
    terrain = cell ? cell->terrain : TERRAIN_DIRT;
  }

  if (!cell || !game) return;
  switch (GetSpecialGroundClass(*game, *cell)) {
    case GROUND_MAGIC: magicGround = 1; break;
    case GROUND_CURSED: cursedGround = 1; break;
    case GROUND_NO_SPELLS: spellsBlocked = 1; break;
    default: break;
  }
}

const char* CombatManager::ChooseBackground() {
  paletteScreenKind = 1;
  backgroundState = -1;
  if (siegeLevel > 0 && town) return SIEGE_BACKGROUNDS[std::clamp<int>(town->townType, 0, NUM_TOWN_TYPES - 1)];
  if (magicGround) return "CmBkMag.pcx";
  if (cursedGround) return "CmBkCur.pcx";
  if (IsAboard(heroes[0]) && IsAboard(heroes[1])) return "CmBkBoat.pcx";
  // Water is always a ship's deck, with or without the ship flag.
  if (onShip || terrain == TERRAIN_WATER) return "CmBkDeck.pcx";
  if (onBeach) return "CmBkBch.pcx";
  // Rock (and any terrain past lava) is fought on dirt.
  const int t = terrain >= 0 && terrain < BACKGROUND_TERRAINS ? terrain : TERRAIN_DIRT;
  const int variant = game ? GetBattlefieldTerrain(game->map, mapPosition) : 2;
  return TERRAIN_BACKGROUNDS[t][std::clamp(variant, 0, 2)];
}

bool CombatManager::DecideHidden() const {
  if (game && game->showEveryBattle) return false;
  if (networkGameFlag && game && sideIsHuman[0] && sideIsHuman[1] && owners[0] >= 0 && owners[1] >= 0)
    return game->players[owners[0]].quickCombat != 0 && game->players[owners[1]].quickCombat != 0;
  return settings.quickCombat != 0;
}

void CombatManager::ResetForBattle() {
  autoCombat = battleOver = 0;
  actionRan = towersFired = 0;
  idleGuard = finishedBySimulation = 0;
  raisedCount = experienceGained = 0;
  raisedCreature = -1;
  capturedArtifacts.clear();

  savedDefender = SavedHeroSkills{};
  if (Hero* defender = heroes[1]) {
    savedDefender = {defender->primary[0], defender->primary[1], defender->primary[2], defender->spellPoints};
    if (town) ApplyTownBonuses(*town, *defender);
  }
  for (int side = 0; side < COMBAT_SIDES; ++side)
    heroSpellPower[side] = heroes[side] ? heroes[side]->GetPrimary(2) : 0;

  flagFrames = {0, 3};
  for (auto& marks : heroReactionMarks) marks.fill(0);
  for (auto& spells : spellsToLearn) spells.clear();
  summonedKind = {-1, -1};
  pendingHex = -1;
  actingOutlineHex = -1;
  currentAction = CombatAction{};
  unreachableSide = -1;
  battleResult = 3;
  actingOutline = 1;

  ClearBattleState();  // also the acting stack and side 1, the retreat and surrender flags
  targetHighlighted = 0;
  targetOutlineHex = -1;
  BuildNeighbourTable();
  LayOutHexes();
  SetUpSiegeWalls();
  SetUpTowers();
  PlaceStacks(surrounded != 0);
  for (int side = 0; side < COMBAT_SIDES; ++side)
    nativeTerrain[side] = std::any_of(stacks[side].begin(), stacks[side].end(),
                                      [](const CombatStack& s) { return s.creatureId >= 0 && s.native; });
}

void CombatManager::PlaceStacks(bool surroundedLayout) {
  // Both sides are emptied first, so that no stack of the last battle is linked to a new one.
  for (int side = 0; side < COMBAT_SIDES; ++side) ClearSide(side);
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    const Hero* hero = heroes[side];
    const bool tight = hero && (hero->battleOptions & FORMATION_TIGHT) && sideIsHuman[side];
    int placed = 0;
    if (const Army* army = armies[side]) {
      int n = 0;
      for (int slot = 0; slot < ARMY_SLOTS; ++slot) n += IsFilledSlot(*army, slot);
      for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
        if (!IsFilledSlot(*army, slot)) continue;
        const int hex = surroundedLayout ? SURROUNDED_HEXES[side][placed]
                                         : FORMATION_HEXES[side][FORMATION_PLACES[tight][n - 1][placed]];
        CombatStack& s = stacks[side][placed];
        s.Place(army->types[slot], army->counts[slot], hero, side, placed, hex, slot);
        s.LoadResources();
        ++placed;
      }
    }

    if (hero && !surroundedLayout) {
      for (const WarMachine& m : WAR_MACHINES) {
        if (!HasWarMachine(m, side, *hero, siegeLevel > 0) || placed >= MAX_STACKS_PER_SIDE) continue;
        CombatStack& s = stacks[side][placed];
        s.Place(m.creature, 1, hero, side, placed, m.hex[side], -1);
        s.LoadResources();
        ++placed;
      }
    }
    stackCounts[side] = placed;
  }
}

void CombatManager::WriteBackArmy(int side) {
  if (side < 0 || side >= COMBAT_SIDES || !armies[side]) return;
  Army& army = *armies[side];
  army.types.fill(-1);
  army.counts.fill(0);
  const bool owned = owners[side] >= 0;
  for (const CombatStack& s : stacks[side]) {
    if (s.count <= 0 || s.IsDead() || s.IsWarMachine() || s.HasFlag(STACK_COPY)) continue;
    if (owned && s.HasFlag(STACK_TEMPORARY)) continue;
    if (s.armySlot < 0 || s.armySlot >= ARMY_SLOTS) continue;
    army.types[s.armySlot] = s.creatureId;
    army.counts[s.armySlot] = s.count;
  }
}

void CombatManager::RestoreDefenderSkills() {
  Hero* defender = heroes[1];
  if (!defender) return;
  defender->primary[0] = static_cast<int8_t>(savedDefender.attack);
  defender->primary[1] = static_cast<int8_t>(savedDefender.defence);
  defender->primary[2] = static_cast<int8_t>(savedDefender.power);
  if (town && defender->spellPoints > savedDefender.spellPoints)
    defender->spellPoints = static_cast<int16_t>(savedDefender.spellPoints);
}
