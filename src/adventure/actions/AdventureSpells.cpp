/*
 * Casts adventure map spells for the current player's selected hero. CastAdventureSpell finds the
 * hero's level in the spell on the ground it stands on, then either applies the effect there or
 * hands over to one of four functions for the boat and teleport spells. Targets come from
 * SpellTargets, which a caller can replace through a global pointer. For the boat spells, a
 * refusal before the random roll is free, while a failed roll still costs spell points. Boat
 * changes go to the action log and to the other machines as well as to the map.
 */
#include "adventure/actions/AdventureSpells.h"

#include <algorithm>
#include <cstring>

#include "adventure/actions/MapTownDialogs.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TMapTargetWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"
#include "world/Player.h"
#include "world/WorldHooks.h"
#include "world/tables/SpellTraits.h"

AdventureSpellTargets* adventureSpellTargets = nullptr;

AdventureSpellTargets& SpellTargets() {
  static AdventureSpellTargets standard;
  // A set pointer takes over the target choices; otherwise the standard object opens the game's
  // own pickers.
  return adventureSpellTargets ? *adventureSpellTargets : standard;
}

bool AdventureSpellTargets::PickCell(uint32_t& point) { return PickMapTarget(false, point); }
bool AdventureSpellTargets::PickBoat(uint32_t& point) { return PickMapTarget(true, point); }
int AdventureSpellTargets::ChooseTown(const std::vector<int>& towns) { return TownDialogs().ChooseTownForSpell(towns); }

namespace {

enum AdventureSpell : int {
  SUMMON_BOAT = 0,
  SCUTTLE_BOAT = 1,
  VISIONS = 2,
  VIEW_EARTH = 3,
  DISGUISE = 4,
  VIEW_AIR = 5,
  FLY = 6,
  WATER_WALK = 7,
  TELEPORT = 8,
  TOWN_PORTAL = 9,
};

constexpr int WATER = 8;
constexpr int BOAT_CLASS = 8;
constexpr int WINGS_ARTIFACT = 72;
constexpr int WATER_BOOTS_ARTIFACT = 90;
constexpr int VISIONS_TEXT = 66;
constexpr int WRONG_SHORE_TEXT = 71;
constexpr int TOWN_OCCUPIED_TEXT = 124;
constexpr int NO_TEAM_TOWN_TEXT = 125;
constexpr int NO_MOVEMENT_TEXT = 126;
constexpr int PORTAL_FROM_BOAT_TEXT = 136;
constexpr int FLY_FROM_BOAT_TEXT = 193;
constexpr int ALREADY_AFLOAT_TEXT = 334;
constexpr int NO_WATER_NEAR_TEXT = 335;
constexpr int NO_BOAT_TEXT = 336;
constexpr int SUMMON_FAILED_TEXT = 337;
constexpr int SCUTTLE_FAILED_TEXT = 338;
constexpr int TELEPORTS_USED_TEXT = 339;

// The level depends on the ground under the hero, so it has to be asked for again once the hero
// has moved.
int GroundLevel(const Hero& hero, int spell) {
  return hero.GetSpellSchoolLevel(spell, hero.GetSpecialGround() == EXPERT_GROUND);
}

// Only a local human reads the reasons; computer players fail silently.
void Tell(const Hero& hero, const std::string& text) {
  if (game && game->IsLocalHumanPlayer(hero.owner)) Dialogs().Tell(text);
}
void TellText(const Hero& hero, int line) { Tell(hero, GeneralText(line)); }
void TellNamed(const Hero& hero, int line) { Tell(hero, FormatText(GeneralText(line), hero.name)); }

void Pay(Hero& hero, int spell) { hero.SpendSpellPoints(GetSpellCostHere(hero, spell)); }

// The table has one value for each level from 0 to 3, and the clamp keeps a level of -1 or 4
// inside it. What the value means depends on the spell: a percentage for the boat spells, a number
// of casts for the teleport.
int SpellValue(int spell, int level) { return spellTraits[spell].effect[std::clamp(level, 0, 3)]; }

SoundPlay StartSound(int spell) {
  const char* name = spellTraits[spell].sound;
  // A spell without a sound gives an empty play, which WaitSound passes over.
  return name ? PlaySound(name) : SoundPlay{};
}
void WaitSound(SoundPlay& play) {
  if (play.sample) WaitForSoundAndRelease(-1, play.sample, play.handle);
  // Emptying the play makes a second wait on it harmless, since the sample has been released.
  play = {};
}

bool IsWater(const MapCell* cell) { return cell && cell->terrain == WATER; }
bool InBoat(const Hero& hero) { return (hero.heroFlags & HERO_ABOARD) != 0; }

// Cross-fades the cell's neighbourhood from the picture now on screen to the redrawn map.
void FadeCell(int x, int y, int level) {
  AdvManager* adv = advManager;
  if (!adv || !heroWindowManager || !heroWindowManager->screen || level != adv->viewLevel) return;
  const int dx = x - adv->viewX, dy = y - adv->viewY;
  // A cell outside the visible part of the map needs no fade, so nothing is saved or drawn.
  if (dx < 0 || dy < 0 || dx >= AdvManager::VIEW_COLUMNS || dy >= AdvManager::VIEW_ROWS) return;
  const FadeRect r = BoatFadeRectangle(dx, dy);
  // The old picture must be saved before DrawMapView, or the fade would have nothing to start
  // from. Callers change the map before calling, because the fade ends in what is drawn here.
  heroWindowManager->SaveRegion(r.x, r.y, r.width, r.height);
  adv->DrawMapView(false);
  heroWindowManager->CrossFadeRegion(r.x, r.y, r.width, r.height, -1);
}

void Refresh() {
  // Routes worked out earlier may no longer hold once a boat, the hero's position or its way of
  // travelling has changed.
  if (advManager) advManager->InvalidateRouteSearch();
}

void RedrawHeroRow() {
  if (advManager && advManager->window) advManager->window->RedrawHeroRow(-1, true, true);
}

void RedrawRadar() {
  if (advManager) advManager->DrawRadar(true);
}

int MovementCost(int level) { return level == 3 ? 200 : 300; }

// Stops at zero: with 250 points left, a cost of 300 leaves 0.
void SpendMovement(Hero& hero, int cost) { hero.movementLeft = std::max(0, hero.movementLeft - cost); }

bool OnTeam(const Hero& hero, const Town& town) {
  // A negative owner means nobody, and is ruled out before the team comparison.
  return hero.owner >= 0 && town.townOwner >= 0 && SameTeam(*game, hero.owner, town.townOwner);
}

}  // namespace

int GetSpellCostHere(const Hero& hero, int spell) {
  return hero.GetSpellCost(spell, nullptr, hero.GetSpecialGround() == EXPERT_GROUND);
}

bool HasWaterWalk(const Hero& hero) {
  // A level of -1 means the spell is not active, so level 0 still counts as walking on water.
  // Aboard a boat the answer is no, even with the boots.
  return !InBoat(hero) && (hero.waterWalkLevel != -1 || hero.HasArtifact(WATER_BOOTS_ARTIFACT));
}

FadeRect BoatFadeRectangle(int dx, int dy) {
  // The area runs from one cell left of and above the given cell to the pixel line at dx + 3 and
  // dy + 2, in 32-pixel cells. Unclipped, cell (5, 4) gives left 128, right 256, top 96 and bottom
  // 192, so 129 by 97 pixels. At dx 0 the left edge is clamped from -32 to 0.
  const int left = std::clamp(32 * (dx - 1), 0, AdvManager::VIEW_WIDTH - 1);
  const int top = std::clamp(32 * (dy - 1), 0, AdvManager::VIEW_HEIGHT - 1);
  const int right = std::clamp(32 * (dx + 3), 0, AdvManager::VIEW_WIDTH - 1);
  const int bottom = std::clamp(32 * (dy + 2), 0, AdvManager::VIEW_HEIGHT - 1);
  return {AdvManager::VIEW_LEFT + left, AdvManager::VIEW_TOP + top, right - left + 1, bottom - top + 1};
}

bool CompareSpellsByLevelAndName(int a, int b) {
  const SpellTraits& sa = spellTraits[a];
  const SpellTraits& sb = spellTraits[b];
  // Higher levels come first. Two spells equal in level and name compare as false both ways, which
  // a sort needs.
  if (sa.level != sb.level) return sa.level > sb.level;
  return std::lexicographical_compare(sa.name.begin(), sa.name.end(), sb.name.begin(), sb.name.end(),
                                      [](char x, char y) {
                                        // Compared as unsigned, letters above 127 sort after the
                                        // plain ones whether or not char is signed.
                                        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                      });
}

void CastAdventureSpell(int spell) {
  if (!game || !currentPlayer || spell < 0 || spell >= NUM_ADVENTURE_SPELLS) return;
  // A player without a selected hero has an id outside the table, so this check must come before
  // the lookup.
  if (currentPlayer->selectedHero >= MAX_HEROES) return;
  Hero& hero = game->heroes[currentPlayer->selectedHero];
  const int level = GroundLevel(hero, spell);
  switch (spell) {
    case SUMMON_BOAT: CastSummonBoat(hero, level); break;
    case SCUTTLE_BOAT: CastScuttleBoat(hero, level); break;
    case VISIONS: {
      SoundPlay play = StartSound(spell);
      hero.visionsLevel = level;
      WaitSound(play);
      TellText(hero, VISIONS_TEXT);
      Pay(hero, spell);
      break;
    }
    case VIEW_EARTH:
    case VIEW_AIR:
      PlaySoundAndForget("view.wav", -1, 2);
      if (advManager) advManager->ShowWorldView(spell, level);
      Pay(hero, spell);
      break;
    case DISGUISE: {
      SoundPlay play = StartSound(spell);
      hero.spell4Level = level;
      WaitSound(play);
      Pay(hero, spell);
      break;
    }
    case FLY: {
      if (InBoat(hero)) {
        TellText(hero, FLY_FROM_BOAT_TEXT);
        break;
      }
      // A hero that can already fly, by the spell or by the wings, gets no second cast, and
      // neither the sound nor the effect starts.
      if (hero.flyLevel != -1 || hero.HasArtifact(WINGS_ARTIFACT)) break;
      SoundPlay play = StartSound(spell);
      hero.CastFly(level);
      WaitSound(play);
      Refresh();
      break;
    }
    case WATER_WALK: {
      if (HasWaterWalk(hero)) break;
      SoundPlay play = StartSound(spell);
      hero.SetWaterWalk(level);
      WaitSound(play);
      Refresh();
      Pay(hero, spell);
      break;
    }
    case TELEPORT: CastTeleportToCell(hero, level); break;
    case TOWN_PORTAL: CastTeleportToTown(hero, level); break;
    default: break;
  }
}

void CastSummonBoat(Hero& hero, int level) {
  const int x = hero.placement.x, y = hero.placement.y, z = hero.placement.level;
  if (IsWater(game->GetCell(mappoint::Pack(x, y, z)))) {
    TellNamed(hero, ALREADY_AFLOAT_TEXT);
    return;
  }
  int tx = -1, ty = -1;
  for (const auto& [ox, oy] : DirectionOffsets) {
    const int nx = x + ox, ny = y + oy;
    // Coordinates are checked before packing, as a value such as -1 would not survive it as
    // itself. Cells past the edge of a smaller map come back null and are skipped below.
    if (nx < 0 || ny < 0 || nx > 255 || ny > 255) continue;
    const MapCell* cell = game->GetCell(mappoint::Pack(nx, ny, z));
    // The first water cell without an object wins, in the order of DirectionOffsets.
    if (cell && cell->objectClass == 0 && IsWater(cell)) {
      tx = nx, ty = ny;
      break;
    }
  }
  if (tx < 0) {
    TellText(hero, NO_WATER_NEAR_TEXT);
    return;
  }
  // The spell's value is its chance in percent: with 75, rolls from 1 to 75 succeed and 76 to 100
  // fail. A value of 100 cannot fail.
  if (RandomInRange(1, 100) > SpellValue(SUMMON_BOAT, level)) {
    TellNamed(hero, SUMMON_FAILED_TEXT);
    Pay(hero, SUMMON_BOAT);
    return;
  }
  const uint32_t target = mappoint::Pack(tx, ty, z);
  if (Boat* boat = hero.FindBoatToSummon()) {
    // The old position is kept because the placement is overwritten below, while the fade and the
    // message to the other machines still need it.
    const int ox = boat->placement.x, oy = boat->placement.y, oz = boat->placement.level;
    // Recorded while the boat still stands on its old cell, so that the entry can tell where it
    // came from.
    game->RecordBoatMoved(*boat, target);
    game->RemoveFromMap(boat->placement);
    if (showMoves) FadeCell(ox, oy, oz);
    boat->placement.x = static_cast<int16_t>(tx);
    boat->placement.y = static_cast<int16_t>(ty);
    boat->placement.level = static_cast<int16_t>(z);
    game->PlaceOnMap(boat->placement, BOAT_CLASS, boat->index);
    // The other machines take the boat off its old cell and put one on the new.
    worldHooks.broadcast(WorldMessage::ObjectPickup, {static_cast<int32_t>(mappoint::Pack(ox, oy, oz))});
    worldHooks.broadcast(WorldMessage::BoatAdd, {static_cast<int32_t>(target), currentPlayerIndex});
  } else {
    // With no boat to summon, a new one needs level 2 or more and room under the boat limit. When
    // that fails, the function returns before anything is paid.
    const int added = level < 2 || game->CountBoats() >= MAX_BOATS_ON_MAP
                          ? -1
                          : game->AddBoat(tx, ty, z, hero.owner, false, 0);  // announced to the others
    if (added < 0) {
      TellText(hero, NO_BOAT_TEXT);
      return;
    }
    // Logged as a boat that comes to its own cell: undone it leaves the map, redone it is back.
    game->RecordBoatMoved(game->boats[static_cast<size_t>(added)], target);
  }
  // The sound starts before the fade and is waited for after it, so the two run together.
  SoundPlay play = StartSound(SUMMON_BOAT);
  FadeCell(tx, ty, z);
  if (advManager) advManager->UpdateMapViewOnScreen();
  Refresh();
  WaitSound(play);
  Pay(hero, SUMMON_BOAT);
}

void CastScuttleBoat(Hero& hero, int level) {
  uint32_t point = 0;
  // Closing the picker without a choice costs nothing, since the roll and the payment come later.
  if (!SpellTargets().PickBoat(point)) return;
  if (RandomInRange(1, 100) > SpellValue(SCUTTLE_BOAT, level)) {
    TellNamed(hero, SCUTTLE_FAILED_TEXT);
    Pay(hero, SCUTTLE_BOAT);
    return;
  }
  const MapCell* cell = game->GetCell(point);
  // The picker offers only boats without a hero; a target that changed meanwhile is no boat.
  if (!cell || cell->objectClass != BOAT_CLASS || cell->data < 0 ||
      static_cast<size_t>(cell->data) >= game->boats.size())
    return;
  Boat& boat = game->boats[static_cast<size_t>(cell->data)];
  // The record is made before the boat leaves the map and before its present mark is cleared.
  game->RecordBoatRemoved(boat);
  game->RemoveFromMap(boat.placement);
  worldHooks.broadcast(WorldMessage::ObjectPickup, {static_cast<int32_t>(point)});
  SoundPlay play = StartSound(SCUTTLE_BOAT);
  FadeCell(mappoint::X(point), mappoint::Y(point), mappoint::Level(point));
  // The boat keeps its slot and is only marked as gone. Erasing it would shift the later boats,
  // whose indices are stored in the map cells.
  boat.present = 0;
  Refresh();
  WaitSound(play);
  Pay(hero, SCUTTLE_BOAT);
}

void CastTeleportToCell(Hero& hero, int level) {
  // Some movement is enough here, even less than the cost, because SpendMovement stops at zero.
  if (hero.movementLeft <= 0) {
    TellText(hero, NO_MOVEMENT_TEXT);
    return;
  }
  // For this spell the value is a limit on casts: with a value of 2, the third cast is refused.
  if (hero.teleportCasts >= SpellValue(TELEPORT, GroundLevel(hero, TELEPORT))) {
    TellNamed(hero, TELEPORTS_USED_TEXT);
    return;
  }
  uint32_t point = 0;
  const bool picked = SpellTargets().PickCell(point);
  const MapCell* cell = picked ? game->GetCell(point) : nullptr;
  if (!cell) {
    RedrawRadar();
    return;
  }
  // A hero aboard must land on water and a hero on foot on land. Both branches go on to the costs
  // below, so a pick on the wrong side uses up movement, spell points and a cast too.
  if (InBoat(hero) != IsWater(cell)) {
    TellText(hero, WRONG_SHORE_TEXT);
    RedrawRadar();
  } else {
    TeleportHero(hero, point, spellTraits[TELEPORT].sound, false, true, false);
  }
  SpendMovement(hero, MovementCost(level));
  Pay(hero, TELEPORT);
  RedrawHeroRow();
  Refresh();
  ++hero.teleportCasts;
}

void CastTeleportToTown(Hero& hero, int level) {
  const int cost = MovementCost(level);
  // Unlike the teleport to a cell, this needs the whole cost at hand: 300 movement points, or 200
  // at level 3.
  if (hero.movementLeft < cost) {
    TellText(hero, NO_MOVEMENT_TEXT);
    return;
  }
  std::vector<int> teamTowns;
  // The ids collected here are used below as positions in game->towns, so a town's id has to equal
  // its place in that list.
  for (const Town& town : game->towns)
    if (OnTeam(hero, town)) teamTowns.push_back(town.townId);
  if (teamTowns.empty()) {
    TellText(hero, NO_TEAM_TOWN_TEXT);
    return;
  }
  if (InBoat(hero)) {
    TellText(hero, PORTAL_FROM_BOAT_TEXT);
    return;
  }
  int chosen = -1;
  // From level 2 the player chooses among the team's towns without a visiting hero, on either map
  // level. Below that, the nearest town on the hero's own level is taken.
  if (level >= 2) {
    std::vector<int> free;
    for (int id : teamTowns)
      if (game->towns[static_cast<size_t>(id)].visitingHero < 0) free.push_back(id);
    const int answer = SpellTargets().ChooseTown(free);
    // Anything but a listed town (Cancel, a forced close) casts nothing.
    if (std::find(free.begin(), free.end(), answer) != free.end()) chosen = answer;
  } else {
    long best = 0;
    for (int id : teamTowns) {
      const Town& town = game->towns[static_cast<size_t>(id)];
      if (town.townLevel != hero.placement.level) continue;
      const long dx = town.townX - hero.placement.x, dy = town.townY - hero.placement.y;
      const long d = dx * dx + dy * dy;
      // Squared distances are enough for comparing: an offset of (3, 4) gives 25 and beats (0, 6)
      // with 36. Of two towns equally far away, the earlier one stays.
      if (chosen < 0 || d < best) chosen = id, best = d;
    }
  }
  if (chosen < 0) return;
  Town& town = game->towns[static_cast<size_t>(chosen)];
  // Only the nearest-town search can lead here with an occupied town, as the list offered for
  // choosing leaves those out. The search does not move on to the next nearest, and the refusal is
  // free.
  if (town.visitingHero >= 0) {
    TellText(hero, TOWN_OCCUPIED_TEXT);
    return;
  }
  TeleportHero(hero, mappoint::Pack(town.townX, town.townY, town.townLevel), spellTraits[TOWN_PORTAL].sound, false,
               true, false);
  town.TeachSpells(nullptr);
  SpendMovement(hero, cost);
  Pay(hero, TOWN_PORTAL);
  RedrawHeroRow();
}
