/*
 * Carries out a hero's visit to a map object. VisitObject, for the current player's selected hero,
 * adds sound, messages and redraws; VisitObjectQuietly takes a given hero and shows no messages.
 * Both go through DispatchVisit, which turns the cell's object class into a family and calls
 * RunOwnVisit or a method of Handlers(), and both end with the victory test. Text boxes go through
 * Dialogs(), which like Handlers() can be replaced by setting a global pointer. The remaining
 * functions are steps that visits share: taking objects and heroes off the map, the vanish fade,
 * and the meeting of two heroes.
 */
#include "adventure/actions/Visits.h"
#include "world/ComputerPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/Captures.h"
#include "adventure/actions/CreatureBanks.h"
#include "adventure/actions/LearningSites.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/Pickups.h"
#include "adventure/actions/RewardRecords.h"
#include "adventure/actions/SeerHutVisit.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/SpellTraits.h"

// While these are null, Dialogs() and Handlers() return their own static objects. The pointers are
// only borrowed: nothing here deletes what they point to, so it must outlive its use.
VisitDialogs* visitDialogs = nullptr;
VisitHandlers* visitHandlers = nullptr;

// The pairs after the position are kind and value of pictured components, as AskWithComponent
// fills the first one; -1 as the kind means no picture.
void VisitDialogs::Tell(const std::string& text, int x, int y) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, x, y, -1, 0, -1, 0, -1, 0, -1, 0);
}

bool VisitDialogs::Ask(const std::string& text) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_YES_NO, -1, -1, -1, 0, -1, 0, -1, 0, -1, 0);
  // The box leaves its answer in the window manager's resultId. Without a window manager the
  // answer counts as No.
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

bool VisitDialogs::Confirm(const std::string& text) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK_CANCEL, -1, -1, -1, 0, -1, 0, -1, 0, -1, 0);
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_OK;
}

bool VisitDialogs::AskWithComponent(const std::string& text, int kind, int value) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_YES_NO, -1, -1, kind, value, -1, 0, -1, 0, -1, 0);
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

void VisitDialogs::TellWithComponents(const std::string& text, const std::vector<std::pair<int, int>>& components) {
  ShowMessageBoxList(text.c_str(), components, -1, -1, 0);
}

// Returns the raw result id, so the caller has to compare it with the buttons of the style it
// passed. The footer flag travels in the kind of the third component pair.
int VisitDialogs::Choose(const std::string& text, int style, int kind1, int value1, int kind2, int value2,
                         bool footer) {
  ShowMessageBox(text.c_str(), style, -1, -1, kind1, value1, kind2, value2, footer ? 1 : 0, 0, -1, 0);
  // Without a window manager the caller sees a cancel, so no choice is made by accident.
  return heroWindowManager ? heroWindowManager->resultId : MESSAGE_BOX_CANCEL;
}

VisitDialogs& Dialogs() {
  static VisitDialogs boxes;
  return visitDialogs ? *visitDialogs : boxes;
}

// The default handlers mostly just forward to the function of their visit. This one takes the cell
// before the hero, unlike the ones below.
void VisitHandlers::EncounterMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  EncounterGuardingMonster(cell, hero, point, withMessages);
}

void VisitHandlers::Capture(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  CaptureObject(hero, cell, point, withMessages);
}

void VisitHandlers::PickUp(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  PickUpObject(hero, cell, point, withMessages);
}

void VisitHandlers::OpenRewardBox(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  VisitRewardBox(hero, cell, point, withMessages);
}

void VisitHandlers::VisitLearningSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  VisitLearningSiteObject(hero, cell, point, withMessages);
}

void VisitHandlers::RaidCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  VisitGuardedSite(hero, cell, point, withMessages);
}

void VisitHandlers::VisitSeerHut(Hero& hero, MapCell& cell, uint32_t /*point*/, bool withMessages) {
  // A quiet visit leaves the hut untouched: no quest is taken and no reward is paid.
  if (!withMessages || !game) return;
  // cell.data is the index into map.seerHuts; the negative test comes first because the cast would
  // turn -1 into a huge number.
  if (cell.data < 0 || static_cast<size_t>(cell.data) >= game->map.seerHuts.size()) return;
  VisitSeerHutRecord(game->map.seerHuts[static_cast<size_t>(cell.data)], hero, withMessages);
}

void VisitHandlers::FightHero(Hero& visitor, Hero& other) {
  // The battle takes place on the met hero's cell, packed here from its placement because only the
  // two heroes are passed in.
  const uint32_t point = mappoint::Pack(other.placement.x, other.placement.y, other.placement.level);
  StartBattle(point, &visitor, &visitor.army, other.owner, nullptr, &other, &other.army, -1, true, false);
}

VisitHandlers& Handlers() {
  static VisitHandlers silent;
  return visitHandlers ? *visitHandlers : silent;
}

namespace {

constexpr int HERO_CLASS = 34;
constexpr int MINE_CLASS = 53;
// This and WISDOM are indexes into a hero's skillLevel.
constexpr int SCHOLAR = 18;
constexpr int WISDOM = 7;
constexpr int TOWER_REVEAL_RADIUS = 20;
constexpr int ADV_TEXT_VIEWPOINT = 48;
constexpr int ADV_TEXT_WATCHTOWER = 98;
constexpr int ADV_TEXT_BEACON = 99;
constexpr int ADV_TEXT_SAFE_HAVEN = 114;
constexpr int ADV_TEXT_THIEVES_DEN = 142;
// The square that the vanish fade saves and blends, in screen pixels: from (192, 160) up to but
// not including (416, 384), over 65 ms.
constexpr int VANISH_LEFT = 192, VANISH_TOP = 160, VANISH_SIZE = 224, VANISH_FADE_MS = 65;

// DispatchVisit has one case for each value, so a new family needs a case there as well as its
// classes in FamilyOf.
enum class Family {
  None,
  Own,  // built here, or with the boats
  Monster,
  Capture,
  Pickup,
  RewardBox,
  LearningSite,
  CreatureBank,
  KnowledgeSite,
  SeerHut,
};

// The families of the classes 2-113 (None: no visit).
Family FamilyOf(int cls) {
  // A class belongs to one family only; listing it twice does not compile. A class in no list,
  // such as 26, falls to None and the visit has no effect of its own.
  switch (cls) {
    // RunOwnVisit switches on these same classes. One added here without a case there would
    // silently do nothing.
    case 3: case 8: case 27: case 34: case 43: case 44: case 45: case 58: case 60: case 80: case 87: case 97:
    case 103: case 111:
      return Family::Own;
    case 54:
      return Family::Monster;
    case 17: case 20: case 33: case 42: case 53: case 62: case 98:
      return Family::Capture;
    case 5: case 12: case 22: case 29: case 39: case 55: case 79: case 81: case 82: case 86: case 93: case 101:
    case 105: case 109: case 112:
      return Family::Pickup;
    case 6:
      return Family::RewardBox;
    case 4: case 11: case 14: case 23: case 28: case 30: case 31: case 32: case 38: case 41: case 47: case 48:
    case 49: case 51: case 52: case 56: case 61: case 64: case 88: case 89: case 90: case 92: case 94: case 96:
    case 100: case 102: case 107: case 110: case 113:
      return Family::LearningSite;
    case 16: case 24: case 25: case 63: case 84: case 85: case 108:
      return Family::CreatureBank;
    case 2: case 7: case 9: case 10: case 13: case 15: case 35: case 37: case 57: case 59: case 78: case 91: case 95:
    case 99: case 104: case 106:
      return Family::KnowledgeSite;
    case 83:
      return Family::SeerHut;
    default:
      return Family::None;
  }
}

// The visit samples by class.
struct VisitSound {
  // The list does not own its numbers. The rows below are initialized in place, which keeps their
  // arrays alive as long as the table; a row filled later from a temporary list would be left
  // dangling.
  const char* sample;
  std::initializer_list<int> classes;
};
// A class not listed here is visited without a sound, except the mine (53), which VisitSoundFor
// handles before it looks here.
const VisitSound kVisitSounds[] = {
    {"Mystery.wav", {2, 6, 7, 22, 57, 63, 97}},
    {"Nomad.wav", {4, 23, 51}},
    {"Treasure.wav", {5, 86}},
    {"Cavehead.wav", {9, 10, 103}},
    {"Morale.wav", {11, 31, 56, 64, 110}},
    {"Expernce.wav", {12, 38, 55}},
    {"Lighthouse.wav", {13, 15, 27, 37, 42, 58, 60}},
    {"Luck.wav", {14, 28, 30, 52}},
    {"Rogue.wav", {16, 24, 62, 85}},
    {"Military.wav", {17, 20, 33, 35, 78, 107}},
    {"Dragon.wav", {25}},
    {"Genie.wav", {29, 39, 105, 109, 112}},
    {"GetProtection.wav", {32, 80}},
    {"Gazebo.wav", {41, 61, 81, 100, 102, 104, 113}},
    {"Faerie.wav", {47, 48, 49}},
    {"Store.wav", {59, 87, 91, 94, 95, 99, 106}},
    {"Chest.wav", {82, 101}},
    {"Quest.wav", {83}},
    {"Graveyard.wav", {84, 108}},
    {"Temple.wav", {88, 89, 90, 96}},
    {"Danger.wav", {92, 111}},
};

AdvManager* Adv() { return advManager; }

bool IsLocalHumanTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

// A watchtower or beacon: radius 20 around the object explored for the current player's team,
// told to the other machines.
void RevealFromTower(uint32_t point, bool withMessages) {
  const int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
  // The message carries the same point, player and radius that RevealCircle gets below; keep the
  // two in step, or the machines will disagree on what is explored.
  worldHooks.broadcast(WorldMessage::TeleportReveal,
                       {static_cast<int32_t>(point), currentPlayerIndex, TOWER_REVEAL_RADIUS});
  game->RevealCircle(x, y, level, currentPlayerIndex, TOWER_REVEAL_RADIUS);
  if (withMessages && Adv()) Adv()->DrawMapView(false);
}

// In a quiet visit the classes that only show text (27, 44, 80) and class 97 do nothing, while
// boats, teleporters, gates, vortices and towers still take effect.
void RunOwnVisit(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  switch (cell.objectClass) {
    case 3:
      LandFromBoat(hero, cell, point);
      break;
    case 8:
      BoardBoat(hero, cell);
      break;
    case 27:
      ShowAdventureEventText(ADV_TEXT_VIEWPOINT, withMessages);
      break;
    case HERO_CLASS:
      VisitHero(hero, &cell, point, withMessages);
      break;
    case 43:
      EnterOneWayTeleport(hero, cell, point, withMessages);
      break;
    case 44:
      ShowAdventureEventText(ONE_WAY_EXIT_TEXT, withMessages);
      break;
    case 45:
      EnterTwoWayTeleport(hero, cell, point, withMessages);
      break;
    case 58:
    case 60:
      ShowAdventureEventText(cell.objectClass == 58 ? ADV_TEXT_WATCHTOWER : ADV_TEXT_BEACON, withMessages);
      // Explored after the text was closed, with or without messages; only the redraw depends on
      // them.
      RevealFromTower(point, withMessages);
      break;
    case 80:
      ShowAdventureEventText(ADV_TEXT_SAFE_HAVEN, withMessages);
      break;
    case 87:
      VisitShipyard(cell, point, withMessages);
      break;
    case 97:
      // The text, then the ranking screen of the sites of map knowledge.
      ShowAdventureEventText(ADV_TEXT_THIEVES_DEN, withMessages);
      if (withMessages) Handlers().VisitKnowledgeSite(hero, cell, point, withMessages);
      break;
    case 103:
      EnterGate(hero, cell, withMessages);
      break;
    case 111:
      EnterVortex(hero, cell, withMessages);
      break;
    default:
      break;
  }
}

std::string JoinSpellNames(const std::vector<int>& spells) {
  std::vector<std::string> names;
  // The ids are not range-checked: they come from the loop in ExchangeScholarSpells, which stays
  // below NUM_CASTABLE_SPELLS.
  for (int s : spells) names.push_back(spellTraits[s].name);
  return JoinWithAnd(names);
}

}  // namespace

std::string JoinWithAnd(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Text 142 is the joining word before the last name, and commas separate the earlier ones.
    // Three names give "A, B word C", two give "A word B", one stands alone and none gives an
    // empty string.
    if (i > 0) out += i + 1 == names.size() ? std::string(" ") + GeneralText(142) + " " : ", ";
    out += names[i];
  }
  return out;
}

void VisitHandlers::ComputerHeroesMeet(Hero& visitor, Hero& other) { Computer().HeroesMeet(visitor, other); }

void VisitObject(MapCell* cell, uint32_t point) {
  // A selectedHero of MAX_HEROES or more means that no hero is selected; it must not be used as an
  // index.
  if (!game || !cell || !currentPlayer || currentPlayer->selectedHero >= MAX_HEROES) return;
  Hero& hero = game->heroes[currentPlayer->selectedHero];
  if (Adv()) Adv()->InvalidateRouteSearch();
  // Played before the visit, because the choice reads cell->data and the visit may remove the
  // object and set that to -1.
  PlayVisitSound(cell->objectClass, cell->data);
  DispatchVisit(hero, cell, point, true);
  if (AdvManager* adv = Adv()) {
    adv->DrawRadar(false);
    adv->RedrawWindowControls();
    adv->UpdateStatusPanel(true, true, false);
  }
  // A visit can leave the music stopped; it is started again only then, so a running tune is not
  // interrupted.
  if (soundManager && !soundManager->IsMusicPlaying()) soundManager->ReplayCurrentMusic();
  TestVisitVictory();
}

// Works on the hero it is given, not on the selected one, and plays no visit sound. The dispatch
// can still end in a battle or remove the hero.
void VisitObjectQuietly(Hero& hero, MapCell* cell, uint32_t point) {
  if (!game || !cell) return;
  // A hero who has reached its destination must not keep heading for it. Only x and y are cleared;
  // the level keeps its value.
  if (hero.destX == mappoint::X(point) && hero.destY == mappoint::Y(point) && hero.destLevel == mappoint::Level(point))
    hero.destX = hero.destY = -1;
  // The visit costs one movement point and never goes below zero: 5 becomes 4, 0 stays 0.
  hero.movementLeft = std::max(0, hero.movementLeft - 1);
  DispatchVisit(hero, cell, point, false);
  // The visit may have cost the hero its owner, for example in a lost battle; such a hero gets no
  // level check.
  if (hero.owner >= 0) hero.CheckLevelUp();
  TestVisitVictory();
}

void DispatchVisit(Hero& hero, MapCell* cell, uint32_t point, bool withMessages) {
  if (!game || !cell) return;
  if (Adv()) Adv()->EnsureSelection(true, false, withMessages);
  // A garrison's or a town's visit may open a screen or a battle: the map's cursor first, with
  // or without messages (the shipyard's visit sets it itself).
  if (cell->objectClass == 33 || cell->objectClass == 98) ShowAdventureCursor();
  VisitHandlers& h = Handlers();
  // The family is chosen before the visit runs, so it does not matter that the visit may remove
  // the object or move the hero off the cell.
  switch (FamilyOf(cell->objectClass)) {
    case Family::None: break;
    case Family::Own: RunOwnVisit(hero, *cell, point, withMessages); break;
    case Family::Monster: h.EncounterMonster(hero, *cell, point, withMessages); break;
    case Family::Capture: h.Capture(hero, *cell, point, withMessages); break;
    case Family::Pickup: h.PickUp(hero, *cell, point, withMessages); break;
    case Family::RewardBox: h.OpenRewardBox(hero, *cell, point, withMessages); break;
    case Family::LearningSite: h.VisitLearningSite(hero, *cell, point, withMessages); break;
    case Family::CreatureBank: h.RaidCreatureBank(hero, *cell, point, withMessages); break;
    case Family::KnowledgeSite: h.VisitKnowledgeSite(hero, *cell, point, withMessages); break;
    case Family::SeerHut: h.VisitSeerHut(hero, *cell, point, withMessages); break;
  }
}

std::string VisitSoundFor(int objectClass, int32_t data) {
  // A mine's sound depends on its guards: data is an index into game->mines, and only a mine with
  // a guard count above 0 and a valid guard type sounds guarded. A bad index such as -1 counts as
  // unguarded.
  if (objectClass == MINE_CLASS) {
    const bool guarded = game && data >= 0 && static_cast<size_t>(data) < game->mines.size() &&
                         game->mines[data].guardCount > 0 && game->mines[data].guardType >= 0;
    return guarded ? "mystery.wav" : "flagmine.wav";
  }
  // The first row that lists the class wins. An empty result means no sound, which PlayVisitSound
  // tests for.
  for (const VisitSound& s : kVisitSounds)
    if (std::find(s.classes.begin(), s.classes.end(), objectClass) != s.classes.end()) return s.sample;
  return "";
}

void PlayVisitSound(int objectClass, int32_t data) {
  const std::string sample = VisitSoundFor(objectClass, data);
  if (!sample.empty()) PlaySoundAndForget(sample.c_str(), -1, 2);
}

void TestVisitVictory() {
  if (!game) return;
  // Only the creature and resource conditions are tested here. Each one that holds calls the
  // game-over check itself.
  if (game->victoryCondition.CheckCreatures(*game)) worldHooks.checkGameOver();
  if (game->victoryCondition.CheckResources(*game)) worldHooks.checkGameOver();
}

void ShowDefaultStatusPanel(bool withMessages) {
  AdvManager* adv = Adv();
  if (!withMessages || !adv) return;
  adv->SetStatusPanelMode(AdvManager::STATUS_DEFAULT, -1);
  adv->UpdateStatusPanel(true, true, true);
}

// For visits that changed the hero list or the player's resources. The map view itself is not
// redrawn here.
void RedrawAfterVisitChange(bool withMessages) {
  AdvManager* adv = Adv();
  if (!withMessages || !adv) return;
  if (adv->window) {
    adv->window->RedrawHeroList(-1, true, true);
    adv->window->UpdateResourceBar(true, true);
  }
  adv->UpdateStatusPanel(true, true, true);
}

void ShowAdventureCursor() {
  if (!mouseManager) return;
  mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
  mouseManager->Show(false);
}

void ShowAdventureEventText(int line, bool withMessages) {
  // A line number outside the table shows nothing instead of reading past its end.
  if (withMessages && line >= 0 && line < ADVENTURE_EVENT_TEXT_COUNT) Dialogs().Tell(adventureEventTexts[line]);
}

// Takes the object's picture off each cell it covers, but leaves its entry in map.objects, so the
// indexes of all other objects stay valid.
void RemoveMapObject(MapCell* cell, uint32_t point, bool record) {
  if (!game || !cell) return;
  GameMap& map = game->map;
  // Copied before the loop, because this cell is refreshed there too and may then name another
  // object.
  const int index = cell->objectIndex;
  if (index < 0 || static_cast<size_t>(index) >= map.objects.size()) return;
  const MapObject& object = map.objects[index];
  if (object.templateIndex >= map.templates.size()) return;
  // Must come before the loop and the -1 below: it stores the cell's data and subtype as they
  // were. A bad object or template index has returned by now, so nothing is recorded for it.
  if (record) game->RecordObjectRemoved(point, index, cell->data, cell->subtype);
  const ObjectTemplate& t = map.templates[object.templateIndex];
  for (int row = 0; row < t.height; ++row)
    for (int column = 0; column < t.width; ++column) {
      // The object's position is the lower right corner of its template, which reaches left and
      // up. Width 3 and height 2 at (10, 7) cover x 8 to 10 and y 6 to 7; parts beyond the map's
      // edge are skipped.
      const int x = object.x - column, y = object.y - row;
      if (!map.IsOnMap(x, y, object.level)) continue;
      MapCell& c = map.Cell(x, y, object.level);
      auto& entries = c.drawEntries;
      auto first =
          std::find_if(entries.begin(), entries.end(), [index](const DrawEntry& e) { return e.objectIndex == index; });
      if (first != entries.end()) entries.erase(first);
      // With the entry gone, the cell is worked out again from what is left on it.
      map.RefreshCellObject(*game, c, false);
    }
  // Marks the cell as having no record, so code that uses data as an index, like VisitSeerHut,
  // stops at its negative test.
  cell->data = -1;
  // The object may have been a guarding monster, so the guarded cells are marked again once the
  // cells are up to date.
  game->MarkMonsterGuardedCells();
  // Sent in either case: `record` decides only about RecordObjectRemoved.
  worldHooks.broadcast(WorldMessage::ObjectPickup, {static_cast<int32_t>(point)});
  if (Adv()) Adv()->UpdateAmbientSoundsAtViewCentre(true);
}

// While a hero stands on a cell, the cell's class and data are the hero's. Lifting the hero
// uncovers the object below; a caller that gets a hero back must hand it to PutHeroBack.
Hero* LiftHeroFromCell(MapCell& cell, uint32_t point) {
  if (!game || cell.objectClass != HERO_CLASS) return nullptr;
  Hero* h = game->GetHero(cell.data);
  // The hero named by the cell must really be placed at this point, otherwise nothing is lifted
  // and the result is null.
  if (!h || !h->placement.placed ||
      !mappoint::Equals(mappoint::Pack(h->placement.x, h->placement.y, h->placement.level), point))
    return nullptr;
  game->RemoveFromMap(h->placement);
  return h;
}

void PutHeroBack(Hero* hero) {
  // Null is accepted, so the result of LiftHeroFromCell can be passed on without a test.
  if (hero && game) game->PlaceOnMap(hero->placement, HERO_CLASS, hero->id);
}

void RemoveMapObjectUnrecorded(MapCell* cell, uint32_t point) {
  if (!cell) return;
  // Without the lift, RemoveMapObject would set the cell's data to -1 over the id of the hero
  // standing there.
  Hero* lifted = LiftHeroFromCell(*cell, point);
  RemoveMapObject(cell, point, false);
  PutHeroBack(lifted);
}

void RemoveObjectWithEffect(MapCell* cell, uint32_t point, int effect, const std::function<void()>& afterRemoval) {
  AdvManager* adv = Adv();
  // Both flags are saved and put back as they were, not simply switched on, so a caller that had
  // already stopped the animation keeps it stopped.
  const bool cycling = paletteCyclingEnabled;
  const bool hold = adv ? adv->animationHold : false;
  paletteCyclingEnabled = false;
  if (adv) {
    // The picture is held still and drawn once more with the object on it; this is what the fade
    // starts from.
    adv->animationHold = true;
    adv->DrawMapView(false);
    adv->UpdateMapViewOnScreen();
  }
  RemoveMapObject(cell, point, true);
  // Runs between the removal and the fade, so whatever it changes on the map already appears in
  // the picture being faded in.
  if (afterRemoval) afterRemoval();
  PlayVanishEffect(effect);
  paletteCyclingEnabled = cycling;
  if (adv) adv->animationHold = hold;
}

void PlayVanishSampleAndFade(const char* sample) {
  PlaySoundAndForget(sample, -1, 2);
  // The cursor is hidden before the region is saved, so that it does not get into the blended
  // picture.
  if (mouseManager) mouseManager->Hide();
  if (heroWindowManager && heroWindowManager->screen)
    heroWindowManager->SaveRegion(VANISH_LEFT, VANISH_TOP, VANISH_SIZE, VANISH_SIZE);
  // Has to stand between the save and the cross-fade: the save keeps the old picture, and this
  // draws the new one to blend into.
  if (Adv()) Adv()->DrawMapView(false);
  if (heroWindowManager && heroWindowManager->screen)
    heroWindowManager->CrossFadeRegion(VANISH_LEFT, VANISH_TOP, VANISH_SIZE, VANISH_SIZE, VANISH_FADE_MS);
  if (mouseManager) mouseManager->Show(false);
}

void PlayVanishEffect(int effect) {
  // Effects other than 0 and 1 have no sound or fade, nor has any effect while moves are not
  // shown. The callers have removed the object or hero by then all the same.
  if ((effect != 0 && effect != 1) || !showMoves) return;
  // Both names have 12 characters plus the end mark, for example pickup07.82M, so 16 bytes are
  // enough.
  char name[16];
  if (effect == 0)
    std::snprintf(name, sizeof name, "killfade.82M");
  else
    std::snprintf(name, sizeof name, "pickup%02d.82M", LocalRandomInRange(1, 7));
  PlayVanishSampleAndFade(name);
}

void RemoveHeroWithEffect(Hero* hero, int effect) {
  if (!hero || !game) return;
  AdvManager* adv = Adv();
  // The map is drawn with the hero still on it, so that the fade has a picture to start from.
  if (adv) {
    adv->DrawMapView(false);
    adv->UpdateMapViewOnScreen();
  }
  // Kept from before the removal, which may clear it; the loss condition below needs the player
  // who lost the hero.
  const int owner = hero->owner;
  hero->RemoveFromGame(true, false);
  PlayVanishEffect(effect);
  if (adv) {
    adv->DrawRadar(true);
    adv->RedrawWindowControls();
  }
  if (game->lossCondition.CheckHeroLost(*game, *hero)) {
    // The loser must be set before the game-over check is called.
    game->lossCondition.loser = static_cast<int8_t>(owner);
    worldHooks.checkGameOver();
  }
}

// Three outcomes: heroes of one team trade, an enemy on open ground is fought, and an enemy in a
// town is left to the capture of that town.
void VisitHero(Hero& visitor, MapCell* cell, uint32_t point, bool withMessages) {
  if (!game || !cell) return;
  Hero* other = game->GetHero(cell->data);
  if (!other || other->id != cell->data || other == &visitor) return;  // no such hero: nothing happens
  if (AdvManager* adv = Adv()) adv->PutSelectedHeroOnMap(false, false);
  // The cursor is also set in a quiet visit if the hero met belongs to a human, since that player
  // may be drawn into the battle.
  if ((withMessages || game->IsHumanPlayer(other->owner)) && mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
    mouseManager->Show(false);
  }
  // The team is compared with the current player's, not the visitor's, so the visitor has to be
  // the current player's hero. A hero without an owner counts as an enemy.
  if (other->owner >= 0 && SameTeam(*game, other->owner, currentPlayerIndex)) {
    // Comes before the trade, so both heroes enter it with the spells they have just learned.
    // Quiet meetings exchange spells too.
    ExchangeScholarSpells(visitor, *other);
    if (withMessages)
      OpenHeroTrade(visitor, *other);
    else
      Handlers().ComputerHeroesMeet(visitor, *other);
  } else if (game->FindTownAt(mappoint::X(point), mappoint::Y(point), mappoint::Level(point)) < 0) {
    Handlers().FightHero(visitor, *other);
  } else {
    // The hero met stands where a town is, so the visit goes to the capture handler with the
    // town's cell instead of a plain hero battle.
    Handlers().Capture(visitor, *cell, point, withMessages);
  }
}

void ExchangeScholarSpells(Hero& first, Hero& second) {
  // The hero with the higher skill teaches; on a tie it is the first. Spells still pass both ways,
  // so the teacher can learn as well.
  const bool firstTeaches = first.skillLevel[SCHOLAR] >= second.skillLevel[SCHOLAR];
  Hero& a = firstTeaches ? first : second;
  Hero& b = firstTeaches ? second : first;
  const int teacher = a.skillLevel[SCHOLAR];
  // Both heroes need artifact 0, not just the teacher.
  if (teacher < 1 || !a.HasArtifact(0) || !b.HasArtifact(0)) return;
  // The highest spell level a hero can learn here is limited by its own wisdom and by the
  // teacher's skill. Wisdom 0 with teacher 3 gives min(2, 4) = 2; wisdom 3 with teacher 1 gives
  // min(5, 2) = 2.
  const int limitA = std::min(a.skillLevel[WISDOM] + 2, teacher + 1);
  const int limitB = std::min(b.skillLevel[WISDOM] + 2, teacher + 1);
  // Spells are learned on any player's turn, but they are listed only on a local human's. For
  // others both lists stay empty and the function returns before the box.
  const bool listed = IsLocalHumanTurn();
  std::vector<int> learnedByA, learnedByB;
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
    const int level = spellTraits[s].level;
    // A spell passes only when exactly one of the two knows it, and it is the learner's limit that
    // counts.
    if (!a.learned[s] && b.learned[s] && level <= limitA) {
      a.LearnSpell(s);
      if (listed) learnedByA.push_back(s);
    } else if (a.learned[s] && !b.learned[s] && level <= limitB) {
      b.LearnSpell(s);
      if (listed) learnedByB.push_back(s);
    }
  }
  if (learnedByA.empty() && learnedByB.empty()) return;
  std::string text = FormatText(GeneralText(140), a.name);
  // There are three pictures per skill, one for each level, after a first group of three. With
  // skill 18 that makes 57, 58 and 59 for teacher levels 1, 2 and 3.
  std::vector<std::pair<int, int>> components{{COMPONENT_SECONDARY_SKILL, 3 * (SCHOLAR + 1) + teacher - 1}};
  if (!learnedByA.empty()) {
    text += GeneralText(141);
    text += JoinSpellNames(learnedByA);
    text += FormatText(GeneralText(143), b.name);
  }
  if (!learnedByB.empty()) {
    // The comma and the joining word are needed only when the first half of the sentence was
    // written too.
    if (!learnedByA.empty()) text += std::string(",") + " " + GeneralText(142);
    text += GeneralText(148);
    text += JoinSpellNames(learnedByB);
    text += FormatText(GeneralText(149), b.name);
  }
  text += ".";
  const int shownA = std::min<int>(4, 7 - static_cast<int>(learnedByB.size()));
  const int shownB = std::max<int>(3, 7 - static_cast<int>(learnedByA.size()));
  for (int i = 0; i < static_cast<int>(learnedByA.size()) && i < shownA; ++i)
    components.push_back({COMPONENT_SPELL, learnedByA[i]});
  for (int i = 0; i < static_cast<int>(learnedByB.size()) && i < shownB; ++i)
    components.push_back({COMPONENT_SPELL, learnedByB[i]});
  Dialogs().TellWithComponents(text, components);
}

// The caller must have made sure that `game` exists; VisitHero does so.
void OpenHeroTrade(Hero& visitor, Hero& other) {
  // Sent before the trade opens, so the message holds both heroes as they were before anything
  // changed hands. It is needed only when the other hero belongs to a different human player in a
  // network game.
  if (networkGameFlag && IsLocalHumanTurn() && game->IsHumanPlayer(other.owner) && other.owner != visitor.owner)
    SendHeroMeetingMsg(visitor, other);
  Handlers().RunHeroTrade(visitor, other);
  if (AdvManager* adv = Adv()) {
    // The trade moved troops and artifacts: the hero panel is built anew from the armies
    // before the whole screen is drawn.
    adv->UpdateStatusPanel(true, false, false);
    adv->DrawScreen(true);
  }
}
