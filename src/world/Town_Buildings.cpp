// Town buildings and creature growth: building and buying with requirements and costs, the
// buildings a town starts with, the shipyard's boat cell, hordes and dwelling upgrades, the
// weekly growth, and the town events of the map.
//
// `built` keeps each chain only by its highest member (a fort upgrade replaces the fort, a
// horde replaces its dwelling); `builtOrImplied` adds everything the built buildings include,
// and is what requirements and growth test.
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapDefinitions.h"
#include "world/Town.h"
#include "world/WorldHooks.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"

namespace {

constexpr int HORDE_BUILDINGS[4] = {18, 19, 24, 25};
constexpr uint64_t FORT_CHAIN = BuildingBit(7) | BuildingBit(8) | BuildingBit(9);
constexpr int WATER = 8;
constexpr int BOAT_CLASS = 8;
constexpr int HERO_CLASS = 34;
constexpr int REPORT_GROUP = 8;

int TypeIndex(int townType) { return std::clamp(townType, 0, 7); }

// The horde of a horde building and the dwelling level (slot) it adds growth to: 18 and 24
// the basic level, 19 and 25 the upgraded one; -1 when the type has no such horde.
int HordeLevel(int townType, int hordeBuilding) {
  const HordeInfo& h = buildingTables.hordes[TypeIndex(townType)][hordeBuilding >= 24 ? 1 : 0];
  if (h.creature < 0 || h.level < 0) return -1;
  return hordeBuilding == 19 || hordeBuilding == 25 ? h.upgradedLevel : h.level;
}

// Joins names with ", " and the "and" word before the last.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // With three names this gives "A, B and C", with two "A and B"; no comma stands before the
    // last name.
    if (i > 0) text += i + 1 == names.size() ? std::string(" ") + GeneralText(142) + " " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

bool Town::IsAllowed(int building) const { return (allowed & BuildingBit(building)) != 0; }

// The loop tests mask, not the growing result, so what an added building includes is not followed
// further. Each table entry must therefore list its whole chain.
uint64_t Town::WithIncluded(uint64_t mask) const {
  uint64_t result = mask;
  for (int b = 0; b < NUM_BUILDINGS; ++b)
    if (mask & BuildingBit(b)) result |= buildingTables.included[TypeIndex(townType)][b];
  return result;
}

// Adds one building to `built` and returns the number to report, or -1 for an invalid one.
// `builtOrImplied` is not touched here; Build and UpdateBoatBuilding recompute it afterwards. The
// result differs from b when a basic horde and an upgraded dwelling meet, since both are then
// folded into the upgraded horde.
int Town::SetBuilt(int b) {
  if (b < 0 || b >= NUM_BUILDINGS) return -1;
  const int type = TypeIndex(townType);
  int reported = b;
  built |= BuildingBit(b);
  built &= ~buildingTables.included[type][b];
  for (int h : HORDE_BUILDINGS) {
    int level = HordeLevel(type, h);
    if (level < 0) continue;
    int next = h == 18 ? 19 : h == 24 ? 25 : -1;
    // A horde clears its dwelling's bit. If that dwelling is already upgraded, the horde moves up
    // too: with level 2, building 18 while 39 stands clears 32, 18 and 39, sets 19 and reports 19.
    if (b == h) {
      built &= ~BuildingBit(30 + level);
      if (level < 7 && next >= 0 && (built & BuildingBit(37 + level))) {
        built &= ~(BuildingBit(b) | BuildingBit(37 + level));
        built |= BuildingBit(next);
        reported = next;
      }
    } else if ((built & BuildingBit(h)) && b == 37 + level && next >= 0) {
      // Upgrading the dwelling of a built horde: the horde becomes the upgraded horde.
      built &= ~(BuildingBit(b) | BuildingBit(h));
      built |= BuildingBit(next);
      reported = next;
    }
  }
  // A new dwelling opens with one week's base growth, without horde or fort, and overwrites what
  // the slot held.
  if (b >= 30 && b <= 36) {
    int creature = GetTownSlotCreature(type, b - 30);
    available[b - 30] = static_cast<int16_t>(creature >= 0 ? creatureTraits[creature].growth : 0);
  } else if (b >= 37 && b <= 43) {
    // An upgrade moves the waiting creatures instead: 39 adds available[2] to available[9], capped
    // to fit int16_t, and empties slot 2.
    available[b - 30] = static_cast<int16_t>(std::min(32767, available[b - 30] + available[b - 37]));
    available[b - 37] = 0;
  }
  // For types 1 and 4 each of 10 to 13 brings a second building, from 10 with 23 to 13 with 29.
  // The companions lie outside 10 to 13, so the recursion ends after one step.
  if ((type == 1 || type == 4) && b >= 10 && b <= 13) {
    static constexpr int COMPANION[4] = {23, 27, 28, 29};
    SetBuilt(COMPANION[b - 10]);
  }
  return reported;
}

// Puts up b and runs what depends on it, without testing requirements or cost; BuyBuilding does
// that first. markToday uses up the town's build for the day, and bonus gives the heroes here
// their visit bonuses at once.
int Town::Build(int b, bool markToday, bool bonus) {
  if (b < 0 || b >= NUM_BUILDINGS) return -1;
  // Both states are read before SetBuilt, so the picture hook below runs only when a first fort or
  // a capitol appears; going from 7 to 8 does not run it.
  bool hadFort = (built & FORT_CHAIN) != 0;
  bool hadCapitol = TestBuildingBit(13, false);
  const int reported = SetBuilt(b);
  if (markToday && b != 20) {
    builtToday = 1;
    // At difficulty 0 or 1 a team without a human gets 2 instead of 1. CanBuild refuses while the
    // value is not zero, so such a town waits a day longer.
    if (game && game->setup.difficulty <= 1) {
      int team = townOwner >= 0 && townOwner < MAX_PLAYERS ? game->scenarioHeader.team[townOwner] : -1;
      if (!game->TeamHasHumanPlayer(team)) builtToday = 2;  // the new day counts it down
    }
  }
  builtOrImplied = WithIncluded(built);
  // Buildings 0 to 4 stand for guild levels 1 to 5, so b = 2 gives level 3. The level must be set
  // before the spells are counted, and the counts before TeachSpells reads them.
  if (b <= 4) {
    guildLevel = static_cast<uint8_t>(b + 1);
    CountGuildSpells();
  } else if (townType == 2 && b == 22) {
    CountGuildSpells();
  }
  TeachSpells(nullptr);
  if ((!hadCapitol && TestBuildingBit(13, false)) || (!hadFort && (built & FORT_CHAIN)))
    worldHooks.townPictureChanged(townId);
  TestVictory(VictoryTest::TownUpgraded, townId);
  if (game && townType == 2 && townOwner >= 0) {
    if (b == 21) game->RevealCircle(townX, townY, townLevel, townOwner, 20);
    if (b == 26) game->RevealWholeMap(townOwner);
  }
  if (bonus && game) {
    for (int id : {int{garrisonHero}, int{visitingHero}})
      if (id >= 0 && id < MAX_HEROES) GrantVisitBonuses(game->heroes[id]);
  }
  return reported;
}

bool Town::OwnerHasCapitol() const {
  if (!game || townOwner < 0) return false;
  return std::any_of(game->towns.begin(), game->towns.end(),
                     [this](const Town& t) { return t.townOwner == townOwner && t.TestBuildingBit(13, false); });
}

// The town this is called on loses its capitol and the owner's other town keeps one, so the order
// of calls decides which remains. Building 12 is put back because `built` held only the top of the
// chain.
void Town::EnforceSingleCapitol() {
  if (!game || !TestBuildingBit(13, false) || townOwner < 0) return;
  for (const Town& other : game->towns) {
    if (&other == this || other.townOwner != townOwner || !other.TestBuildingBit(13, false)) continue;
    built = (built & ~BuildingBit(13)) | BuildingBit(12);
    builtOrImplied &= ~BuildingBit(13);
    worldHooks.townPictureChanged(townId);
    return;
  }
}

void Town::UpdateBoatBuilding() {
  if (!TestBuildingBit(6, true)) return;
  bool boatThere = false;
  if (game && HasBoatSpot() && game->map.IsOnMap(boatX, boatY, townLevel)) {
    const MapCell& cell = game->map.Cell(boatX, boatY, townLevel);
    boatThere = (cell.flags & CELL_ENTRANCE) && (cell.objectClass == BOAT_CLASS || cell.objectClass == HERO_CLASS);
  }
  if (boatThere) {
    if (!TestBuildingBit(20, false)) SetBuilt(20);
  } else {
    built &= ~BuildingBit(20);
  }
  builtOrImplied = WithIncluded(built);
}

// Every required bit must be present, so a building without requirements passes. The cost is left
// to BuyBuilding and CanAffordBuilding.
bool Town::CanBuild(int b) const {
  if (b < 0 || b >= NUM_BUILDINGS || builtToday || !IsAllowed(b) || TestBuildingBit(b, true)) return false;
  if (b == 6 && !HasBoatSpot()) return false;
  if (b == 13 && OwnerHasCapitol()) return false;
  uint64_t required = buildingTables.requirements[TypeIndex(townType)][b];
  return (required & builtOrImplied) == required;
}

// Ignores what stands and what was built today, so it is also true for a building already there.
// Requirements are tested one step deep against `allowed`, and for 6 and 13 not at all.
bool Town::CanEverBuild(int b) const {
  if (b < 0 || b >= NUM_BUILDINGS || !IsAllowed(b)) return false;
  if (b == 6) return HasBoatSpot();
  if (b == 13) return !OwnerHasCapitol();
  uint64_t required = buildingTables.requirements[TypeIndex(townType)][b];
  return (required & allowed) == required;
}

// Follows CanBuild's rules except for builtToday, so the mask stays filled after the day's build
// is used up.
uint64_t Town::GetBuildableMask() const {
  uint64_t mask = 0;
  for (int b = 0; b < NUM_BUILDINGS; ++b) {
    uint64_t required = buildingTables.requirements[TypeIndex(townType)][b];
    if (!TestBuildingBit(b, true) && (required & builtOrImplied) == required) mask |= BuildingBit(b);
  }
  mask &= allowed;
  if (!HasBoatSpot()) mask &= ~BuildingBit(6);
  if (OwnerHasCapitol()) mask &= ~BuildingBit(13);
  return mask;
}

const std::array<int32_t, 7>& Town::GetBuildingCost(int b) const {
  static const std::array<int32_t, 7> none{};
  if (b < 0 || b >= NUM_BUILDINGS) return none;
  return buildingTables.costs[TypeIndex(townType)][b];
}

int Town::ListBuildingCostItems(int b, int* resources, int* amounts) const {
  const auto& cost = GetBuildingCost(b);
  int n = 0;
  for (int r = 0; r < 7; ++r)
    if (cost[r] > 0) {
      resources[n] = r;
      amounts[n++] = cost[r];
    }
  return n;
}

bool Town::BuyBuilding(int b) {
  if (!game || townOwner < 0 || townOwner >= MAX_PLAYERS || !CanBuild(b)) return false;
  auto& stock = game->players[townOwner].resources;
  const auto& cost = GetBuildingCost(b);
  // Every resource is compared before one is taken, so a refused purchase leaves the stock
  // untouched.
  for (int r = 0; r < 7; ++r)
    if (stock[r] < cost[r]) return false;
  for (int r = 0; r < 7; ++r) stock[r] -= cost[r];
  Build(b, true, true);
  return true;
}

// Looks at the current player's stock, whereas BuyBuilding charges the town's owner; the answer
// fits a purchase only when they are the same player.
bool Town::CanAffordBuilding(int b) const {
  if (!game || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return false;
  const auto& stock = game->players[static_cast<size_t>(currentPlayerIndex)].resources;
  const auto& cost = GetBuildingCost(b);
  for (int r = 0; r < 7; ++r)
    if (stock[static_cast<size_t>(r)] < cost[static_cast<size_t>(r)]) return false;
  return true;
}

const HordeInfo* Town::GetHordeInfo(int b) const {
  if (b != 18 && b != 19 && b != 24 && b != 25) return nullptr;
  const HordeInfo& h = buildingTables.hordes[TypeIndex(townType)][b >= 24 ? 1 : 0];
  return h.creature >= 0 ? &h : nullptr;
}

void Town::CountBuiltBuildings(int& count, int& second) const {
  count = 4 + std::popcount(allowed & built);
  second = 10;
}

int Town::GetFortGrowthBonus(int creature) const {
  if (creature < 0 || creature >= NUM_CREATURES) return 0;
  int growth = creatureTraits[creature].growth;
  if (TestBuildingBit(9, false)) return growth;
  if (TestBuildingBit(8, false)) return growth / 2;
  return 0;
}

int Town::GetHordeBuilding(int slot) const {
  if (!TestBuildingBit(30 + slot, true)) return NO_BUILDING;
  for (int h : HORDE_BUILDINGS)
    if (TestBuildingBit(h, true) && HordeLevel(townType, h) == slot) return h;
  return NO_BUILDING;
}

int Town::GetHordeGrowth(int slot) const {
  if (!TestBuildingBit(30 + slot, true)) return 0;
  int growth = 0;
  for (int h : HORDE_BUILDINGS)
    if (TestBuildingBit(h, true) && HordeLevel(townType, h) == slot)
      growth = buildingTables.hordes[TypeIndex(townType)][h >= 24 ? 1 : 0].growth;
  return growth;
}

// Basic and upgraded slots share an entry: slot 9 gives k = 2, artifact 118 and 5 more creatures
// for each hero here who owns it, so 10 when both do.
int Town::GetArtifactGrowthBonus(int slot) const {
  static constexpr int ARTIFACT[7] = {-1, -1, 118, 119, 120, 121, 122};
  static constexpr int PER_HERO[7] = {0, 0, 5, 4, 3, 2, 5};
  int k = ((slot % 7) + 7) % 7;
  if (!game || ARTIFACT[k] < 0) return 0;
  int visitor = visitingHero;
  if (visitor < 0) visitor = game->FindHeroAt(mappoint::Pack(townX, townY, townLevel));
  int bonus = 0;
  for (int id : {visitor, int{garrisonHero}})
    if (id >= 0 && id < MAX_HEROES && game->heroes[id].OwnsArtifact(ARTIFACT[k])) bonus += PER_HERO[k];
  return bonus;
}

int Town::GetWeeklyGrowth(int slot) const {
  if (slot < 0 || slot >= TOWN_CREATURE_SLOTS || !TestBuildingBit(30 + slot, true)) return 0;
  // Once the dwelling is upgraded, its growth goes to slot + 7 and the basic slot gets none.
  if (slot < 7 && TestBuildingBit(37 + slot, true)) return 0;
  int g = GetHordeGrowth(slot) + extraGrowth[slot];
  if (townOwner >= 0) g += GetArtifactGrowthBonus(slot);
  int creature = GetTownSlotCreature(TypeIndex(townType), slot);
  int k = creature >= 0 ? creatureTraits[creature].growth : 0;
  // The fort adds k again or half of it, and building 26 then raises the whole sum, horde and
  // artifacts included. With k = 8, building 8 and 3 from a horde the sum is 15, and building 26
  // makes it 22.
  g += k + (TestBuildingBit(9, false) ? k : TestBuildingBit(8, false) ? k / 2 : 0);
  if (TestBuildingBit(26, true)) g += g / 2;
  return g;
}

// The bonus comes in after building 26 has been applied but before the halving: growth 9 and bonus
// 5 give 14, or 7 in an unowned town. Slots without growth are skipped and get no bonus.
void Town::ApplyWeeklyGrowth(int creatureA, int creatureB, int bonus) {
  for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot) {
    int g = GetWeeklyGrowth(slot);
    if (g <= 0) continue;
    int creature = GetTownSlotCreature(TypeIndex(townType), slot);
    if (creature == creatureA || creature == creatureB) g += bonus;
    if (townOwner < 0) g /= 2;  // an unowned town grows half
    available[slot] = static_cast<int16_t>(std::clamp(available[slot] + g, 0, 32767));
  }
}

// Accepts unblocked water that is free or holds a boat. The coordinates are written only on
// success, so after a failed try they keep their earlier values.
bool Town::FindBoatCell(int x, int y) {
  if (!game || !game->map.IsOnMap(x, y, townLevel)) return false;
  const MapCell& cell = game->map.Cell(x, y, townLevel);
  if (cell.terrain != WATER || (cell.flags & CELL_BLOCKED)) return false;
  if ((cell.flags & CELL_ENTRANCE) && cell.objectClass != BOAT_CLASS) return false;
  boatX = static_cast<uint8_t>(x);
  boatY = static_cast<uint8_t>(y);
  return true;
}

// Works out what is forbidden first, then `allowed`, because the map's own building list is
// filtered through it. The buildings go in through SetBuilt and not Build, so no hero is taught
// and no hook runs.
void Town::SetUpBuildings(const MapTownDefinition& d) {
  const int type = TypeIndex(townType);
  available.fill(0);
  built = builtOrImplied = allowed = 0;
  SetBuilt(10);
  uint64_t forbidden = 0;
  if (game) {
    const VictoryCondition& v = game->victoryCondition;
    bool anyTown = v.townX == 255;
    if (v.type == 4 && !anyTown && (v.townX != townX || v.townY != townY || v.townLevel != townLevel))
      forbidden |= BuildingBit(26);
  }
  boatX = boatY = 255;
  if (!(buildingTables.typeBuildings[type] & BuildingBit(6)) ||
      (!FindBoatCell(townX - 1, townY + 2) && !FindBoatCell(townX + 1, townY + 2)))
    forbidden |= BuildingBit(6);
  auto mapBits = [](const std::array<uint8_t, 6>& bytes) {
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
    return bits;
  };
  if (!d.hasCustomBuildings) {
    allowed = buildingTables.typeBuildings[type] & ~forbidden;
    if (d.hasFort) SetBuilt(7);
    bool owned = d.owner < MAX_PLAYERS;
    if (!owned) {
      SetBuilt(30);
      SetBuilt(31);
    } else {
      SetBuilt(5);
      if (d.hasFort) {
        SetBuilt(30);
        if (RandomInRange(1, 100) <= 30) SetBuilt(31);
      }
    }
    return;
  }
  forbidden |= MapBuildingsToMask(type, mapBits(d.disabledBuildings));
  allowed = buildingTables.typeBuildings[type] & ~forbidden;
  uint64_t wanted = WithIncluded(MapBuildingsToMask(type, mapBits(d.builtBuildings))) & allowed;
  // Ascending order matters: 32 must fill available[2] before 39 moves that stock to available[9].
  // The other way round, the basic creatures would be left in slot 2.
  for (int b = 0; b < NUM_BUILDINGS; ++b)
    if (wanted & BuildingBit(b)) SetBuilt(b);
}

// An event's buildings cost nothing, skip the requirements and do not use up the day's build. Its
// creatures join only where their dwelling stands.
void Town::ApplyEvent(const TownEvent& event) {
  const int type = TypeIndex(townType);
  uint64_t mapBits = 0;
  for (int i = 0; i < 6; ++i) mapBits |= uint64_t{event.buildings[i]} << (8 * i);
  uint64_t wanted = MapBuildingsToMask(type, mapBits);
  uint64_t all = (uint64_t{1} << NUM_BUILDINGS) - 1;
  uint64_t have = builtOrImplied | (all & ~buildingTables.typeBuildings[type]);
  // What another wanted building includes counts as present, so of a wanted chain only the highest
  // member is built and reported.
  for (int b = 0; b < NUM_BUILDINGS; ++b)
    if (wanted & BuildingBit(b)) have |= buildingTables.included[type][b];
  if (!HasBoatSpot()) have |= BuildingBit(6);
  bool shown = game && game->IsLocalHumanPlayer(currentPlayerIndex) && townOwner == currentPlayerIndex;
  auto report = [&](int text, std::vector<std::string>& names, int count) {
    if (names.empty()) return;
    if (shown) {
      std::string list = JoinNames(names);
      worldHooks.showMessage(text == 587 ? FormatText(GeneralText(587), townName, list.c_str())
                                         : FormatText(GeneralText(588), count, list.c_str(), townName));
    }
    names.clear();
  };
  std::vector<std::string> names;
  for (int b = 0; b < NUM_BUILDINGS; ++b) {
    if (!(wanted & BuildingBit(b)) || (have & BuildingBit(b))) continue;
    Build(b, false, true);
    names.emplace_back(GetBuildingName(type, b));
    if (names.size() == REPORT_GROUP) report(587, names, 0);
  }
  report(587, names, 0);

  int firstCount = 0;
  for (int level = 0; level < 7; ++level) {
    int count = event.creatures[level];
    if (count <= 0) continue;
    // Creatures go to the upgraded slot when there is one: level 2 uses slot 9 if 39 stands, else
    // slot 2 if 32 does, else they are dropped.
    int slot = TestBuildingBit(37 + level, true) ? level + 7 : TestBuildingBit(30 + level, true) ? level : -1;
    if (slot < 0) continue;
    available[slot] = static_cast<int16_t>(std::min(32767, available[slot] + count));
    int creature = GetTownSlotCreature(type, slot);
    const char* name = creature < 0 ? ""
                       : count == 1 ? creatureTraits[creature].nameSingular.c_str()
                                    : creatureTraits[creature].namePlural.c_str();
    // The text's own number is the first creature's count; later ones carry theirs.
    if (names.empty()) {
      firstCount = count;
      names.emplace_back(name);
    } else {
      names.push_back(FormatString("%d ", count) + name);
    }
    if (names.size() == REPORT_GROUP) report(588, names, firstCount);
  }
  report(588, names, firstCount);
}
