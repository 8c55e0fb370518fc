/*
 * Resolves what happens when the current player's hero enters a town, mine, lighthouse, dwelling,
 * garrison or prison. CaptureObject picks the handler by the cell's object class. For objects that
 * can be owned, the handler tests whether the owner is on the current player's team; if not, it
 * fights the defenders, if there are any, and changes the owner on a battle result of 0. The
 * withMessages flag separates a visit with questions and screens from one decided by the computer
 * player's code. Mines, dwellings and garrisons are looked up again by index after a battle, so no
 * record pointer is carried across it.
 */
#include "adventure/actions/Captures.h"

#include <algorithm>
#include <new>
#include <array>
#include <vector>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "engine/core/FormatString.h"
#include "engine/loop/Executive.h"
#include "engine/loop/ExitPath.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBoxLayout.h"
#include "screens/GarrisonDialogs.h"
#include "screens/Recruitment.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int DWELLING_1_CLASS = 17, DWELLING_4_CLASS = 20, GARRISON_CLASS = 33, HERO_CLASS = 34,
              LIGHTHOUSE_CLASS = 42, MINE_CLASS = 53, CAPTIVE_CLASS = 62, TOWN_CLASS = 98;
constexpr int TEXT_DWELLING_ONE = 35, TEXT_DWELLING_FOUR = 36, TEXT_LIGHTHOUSE = 69, TEXT_MINE_GUARDED = 84,
              TEXT_MINE_CLEARED = 85, TEXT_CAPTIVE_FREED = 102, TEXT_CAPTIVE_TOO_MANY = 103, TEXT_PRISON_EMPTY = 104;
constexpr int GENERAL_DWELLING_GUARDED = 422, GENERAL_NONE_WAITING = 423, GENERAL_JOINED = 424, GENERAL_NO_ROOM = 426;
// Compared with a plain greater-than: a player with 7 heroes may still free a captive and end with
// 8, while one who already has 8 is refused.
constexpr int MAX_HEROES_BEFORE_CAPTIVE = 7;
constexpr int PICKUP_EFFECT = 1;
// What a mine of each resource brings in a day.
constexpr std::array<int, 7> kMineProduction = {2, 1, 2, 1, 1, 1, 1000};

// The line is not range-checked, so callers must pass an index that the loaded event texts
// contain.
const std::string& EventText(int line) { return adventureEventTexts[static_cast<size_t>(line)]; }

int CurrentIndex() { return currentPlayerIndex; }

bool OnCurrentTeam(int owner) { return SameTeam(*game, owner, CurrentIndex()); }

void RedrawMapLists() {
  if (AdvManager* adv = advManager) {
    adv->DrawRadar(true);
    adv->RedrawWindowControls();
  }
}

// The status panel shows its default at once, under a question about a battle.
void ShowDefaultStatusPanel() {
  if (AdvManager* adv = advManager) {
    adv->SetStatusPanelMode(AdvManager::STATUS_DEFAULT, -1);
    adv->UpdateStatusPanel(true, true, true);
  }
}

// The victory tests of the creatures and resources a visit may have gathered.
void TestGatheredVictory() {
  if (game->victoryCondition.CheckCreatures(*game)) CheckGameOver(GAME_OVER_EVALUATE);
  if (game->victoryCondition.CheckResources(*game)) CheckGameOver(GAME_OVER_EVALUATE);
}

// The town screen of the town the visitor stands in, on the adventure screen's own way in
// (as a press on a visited town opens it: the hero is on the map, in the town's gate). The
// town is the one entered, whatever town the player had selected before (none after a load).
void OpenTownScreen(const Town& town) {
  if (!advManager) return;
  advManager->PutSelectedHeroOnMap(false, false);
  advManager->OpenTownScreen(town.townId);
}

// The two branches are alternatives: with messages the player acts in the town screen, without
// them the computer player's code handles the visit.
void EnterOwnTown(Hero& hero, Town& town, bool withMessages) {
  if (withMessages)
    OpenTownScreen(town);
  else
    Computer().VisitOwnTown(hero, town);
}

// The town changes hands: its former owner may lose the scenario with it. False when the game
// is over.
bool TakeTown(Town& town, int formerOwner) {
  // The new owner is written before the loss test, so the former owner can no longer be read from
  // the town; callers must save it before they start the capture and pass it in.
  game->SetTownOwner(town.townId, CurrentIndex(), false, true);
  town.EnforceSingleCapitol();
  if (game->lossCondition.CheckTownLost(formerOwner, town)) CheckGameOver(GAME_OVER_EVALUATE);
  return !gameOver;
}

// The end of every town visit that did not stop on the way.
void FinishTownVisit(Hero& visitor, Town& town) {
  town.TeachSpells(nullptr);
  visitor.CheckLevelUp();
  TestGatheredVictory();
  CheckGameOver(GAME_OVER_EVALUATE);
}

// A subtype at or beyond the name table's count gives an empty name instead of reading past the
// table.
std::string DwellingName(const Dwelling& d) {
  if (d.objectClass == DWELLING_4_CLASS)
    return d.subtype < FOUR_CREATURE_DWELLING_COUNT ? fourCreatureDwellingNames[d.subtype] : std::string();
  return d.subtype < ONE_CREATURE_DWELLING_COUNT ? oneCreatureDwellingNames[d.subtype] : std::string();
}

// Guards the lookups in creatureTraits; a slot holding -1 fails here and is skipped by the loops
// that use it.
bool ValidCreature(int type) { return type >= 0 && type < NUM_CREATURES; }

// Returns a reference, so the empty string for an invalid type is static and outlives the call.
const std::string& Plural(int type) {
  static const std::string none;
  return ValidCreature(type) ? creatureTraits[type].namePlural : none;
}

// Joins sentences with one space, with none in front of the first, so an empty message still means
// there is nothing to tell.
void AddLine(std::string& message, const std::string& line) {
  if (!message.empty()) message += ' ';
  message += line;
}

// The pointer leads into the game's dwellings list and is good only while that list stays in
// place. VisitDwelling therefore turns it into an index before a battle.
Dwelling* DwellingAt(uint32_t point) {
  const int index = game->FindDwellingAt(mappoint::X(point), mappoint::Y(point), mappoint::Level(point));
  return index >= 0 ? &game->dwellings[static_cast<size_t>(index)] : nullptr;
}

// The dwelling's owner serves the current player as his own (a dwelling of no player as well:
// its creatures are for whoever comes).
bool OwnOrFree(const Dwelling& d) { return d.owner == CurrentIndex() || d.owner < 0; }

// Turns an index stored in a map cell into a record, or null when it is negative or past the end,
// so a cell with a bad index ends the visit quietly.
template <typename Record>
Record* RecordAt(std::vector<Record>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// Town and hero cells share one handler because a hero may be standing in a town's gate. VisitTown
// looks the town up by position and does nothing when there is none, so a hero cell away from a
// town has no effect here.
void CaptureObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  if (!game) return;
  switch (cell.objectClass) {
    case TOWN_CLASS:
    case HERO_CLASS: VisitTown(cell, point, withMessages); break;
    case MINE_CLASS: VisitMine(cell, hero, point, withMessages); break;
    case LIGHTHOUSE_CLASS: VisitLighthouse(cell, point, withMessages); break;
    case DWELLING_1_CLASS:
    case DWELLING_4_CLASS: VisitDwelling(hero, cell, point, withMessages); break;
    case GARRISON_CLASS: VisitGarrison(hero, cell, point, withMessages); break;
    case CAPTIVE_CLASS: VisitCaptiveHero(hero, cell, point, withMessages); break;
    default: break;
  }
}

void VisitTown(MapCell& /*cell*/, uint32_t point, bool withMessages) {
  // The visitor is the player's selected hero, not the hero given to CaptureObject. A selection
  // outside the hero table ends the visit before it is used as an index.
  if (!game || !currentPlayer || currentPlayer->selectedHero >= MAX_HEROES) return;
  const int index = game->FindTownAt(mappoint::X(point), mappoint::Y(point), mappoint::Level(point));
  if (index < 0) return;
  Town& town = game->towns[static_cast<size_t>(index)];
  Hero& visitor = game->heroes[currentPlayer->selectedHero];
  // Saved now because TakeTown needs it after the town has changed hands.
  const int formerOwner = town.townOwner;
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);

  if (OnCurrentTeam(town.townOwner)) {
    // Bringing the artifact counts in the player's own town, not in an ally's, though both take
    // this branch. When the condition is met the visit ends without opening the town.
    if (town.townOwner == CurrentIndex() &&
        game->victoryCondition.CheckArtifactTransported(*game, visitor, point)) {
      CheckGameOver(GAME_OVER_EVALUATE);
      return;
    }
    EnterOwnTown(visitor, town, withMessages);
    FinishTownVisit(visitor, town);
    return;
  }

  Hero* visiting = town.visitingHero >= 0 ? game->GetHero(town.visitingHero) : nullptr;
  // The visitor may already be recorded as the town's visiting hero. He must not count as a
  // defender, or he would be sent to fight himself.
  if (visiting == &visitor) visiting = nullptr;
  if (!town.GetGarrisonArmy().HasAnyCreature() && !visiting) {
    // Nobody defends it: a garrison hero without an army leaves the game, the town is taken.
    if (Hero* guard = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr) {
      if (advManager) advManager->DrawMapView(false);
      // Read before the hero is removed from the game, because it names the loser afterwards if
      // losing this hero decides the scenario.
      const int guardOwner = guard->owner;
      guard->RemoveFromGame(true, false);
      RedrawMapLists();
      if (game->lossCondition.CheckHeroLost(*game, *guard)) {
        game->lossCondition.loser = static_cast<int8_t>(guardOwner);
        CheckGameOver(GAME_OVER_EVALUATE);
      }
    }
    town.garrisonHero = -1;
    if (!TakeTown(town, formerOwner)) return;
    // TakeTown evaluates the end of the game only when losing this town meets the loss condition;
    // this call does so in any case, and the visit stops if the game is over.
    CheckGameOver(GAME_OVER_EVALUATE);
    if (gameOver) return;
    RedrawMapLists();
    if (game->victoryCondition.CheckArtifactTransported(*game, visitor, point)) {
      CheckGameOver(GAME_OVER_EVALUATE);
      return;
    }
    EnterOwnTown(visitor, town, withMessages);
    FinishTownVisit(visitor, town);
    return;
  }

  Hero* defender = nullptr;
  Army* defenders = nullptr;
  if (visiting) {
    // The town is passed as null, so this is a field battle and not a siege. The result is not
    // used: even after a win the town keeps its owner and its garrison hero, and taking it needs
    // another visit.
    if (town.garrisonHero >= 0) {
      // Two heroes hold the town: the one visiting it meets the attacker outside the walls.
      StartBattle(point, &visitor, &visitor.army, visiting->owner, nullptr, visiting, &visiting->army, -1, true, false);
      visitor.CheckLevelUp();
      CheckGameOver(GAME_OVER_EVALUATE);
      return;
    }
    // StartBattle takes a single defending army, so the visiting hero draws troops from the
    // garrison first and then defends the town with his own army.
    visiting->army.AbsorbStrongestFrom(town.garrison);
    defender = visiting;
    defenders = &visiting->army;
  } else {
    defender = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
    defenders = &town.GetGarrisonArmy();
  }
  const int result =
      StartBattle(point, &visitor, &visitor.army, town.townOwner, &town, defender, defenders, -1, true, false);
  // Both a defender's win (1) and a battle nobody won (-1) leave the town with its owner.
  if (result != 0) return;
  // Cleared before the owner changes, so the new owner does not find the beaten side's hero still
  // entered as the garrison.
  town.garrisonHero = -1;
  if (!TakeTown(town, formerOwner)) return;
  RedrawMapLists();
  // Unlike the capture of an undefended town, a won siege goes straight to the closing steps: no
  // town screen opens and the computer player's town visit is not run.
  FinishTownVisit(visitor, town);
}

// Takes a mine that is not on the current player's team, after a fight if it is guarded. Declining
// the question, or a value of 0 or less for the computer player, leaves the mine and its guards as
// they were.
void VisitMine(MapCell& cell, Hero& hero, uint32_t point, bool withMessages) {
  Mine* mine = game ? RecordAt(game->mines, cell.data) : nullptr;
  if (!mine || OnCurrentTeam(mine->owner)) return;
  const int mineIndex = cell.data;
  if (mine->guardType >= 0 && mine->guardCount > 0) {
    if (withMessages) {
      ShowDefaultStatusPanel();
      if (!Dialogs().Ask(EventText(TEXT_MINE_GUARDED))) return;
    } else if (Computer().ValueOfObjectAt(hero, point) <= 0) {
      return;
    }
    int survivors = mine->guardCount;
    const int result = FightGuards(hero, mine->guardType, survivors, cell, point);
    // The battle may change the game's lists, so the record is fetched again by index instead of
    // trusting the old pointer.
    mine = &game->mines[static_cast<size_t>(mineIndex)];
    if (result != 0) {
      // The count is stored in one byte, so it is held to 0-255; without the clamp 300 would be
      // stored as 44.
      mine->guardCount = static_cast<uint8_t>(std::clamp(survivors, 0, 255));
      return;
    }
    hero.CheckLevelUp();
    if (withMessages) Dialogs().Tell(EventText(TEXT_MINE_CLEARED));
  }
  // A guard of no creatures is gone as well.
  mine->guardType = -1;
  mine->guardCount = 0;
  // The kind indexes both tables, so one outside the seven resources skips the message but the
  // mine is still taken. The amount is passed negated: kind 0 gives -2 and kind 6 gives -1000.
  if (withMessages && mine->kind < kMineProduction.size()) {
    const int resource = mine->kind;
    Dialogs().TellWithComponents(mineEventText[resource] ? mineEventText[resource] : "",
                                 {{COMPONENT_RESOURCE + resource, -kMineProduction[resource]}});
  }
  game->SetMineOwner(mineIndex, CurrentIndex(), 1);
}

// Lighthouses are kept in the same list as the mines, so the cell's index and SetMineOwner serve
// them too; there is no guard to fight.
void VisitLighthouse(MapCell& cell, uint32_t /*point*/, bool withMessages) {
  const Mine* lighthouse = game ? RecordAt(game->mines, cell.data) : nullptr;
  if (!lighthouse || OnCurrentTeam(lighthouse->owner)) return;
  if (withMessages) Dialogs().Tell(EventText(TEXT_LIGHTHOUSE));
  game->SetMineOwner(cell.data, CurrentIndex(), 1);
}

// Lets the dwelling's lowest-level creatures join the hero with no payment taken here, and
// collects what there is to tell in message. Answers true when the dwelling also offers a creature
// of a higher level, which has to be bought on the recruitment screen.
bool JoinFirstLevelCreatures(Hero& hero, Dwelling& d, bool tellJoins, std::string& message) {
  bool recruitmentNeeded = false;
  for (size_t slot = 0; slot < d.creatures.size(); ++slot) {
    const int type = d.creatures[slot];
    if (!ValidCreature(type)) continue;
    // Levels count from 0, so 1 and above are the creatures that do not join by themselves.
    if (creatureTraits[type].level >= 1) {
      recruitmentNeeded = true;
      continue;
    }
    const int count = d.available[slot];
    if (count <= 0) {
      AddLine(message, FormatText(GeneralText(GENERAL_NONE_WAITING), Plural(type)));
    } else if (hero.army.AddCreatures(type, count, -1)) {
      if (tellJoins)
        AddLine(message, FormatText(GeneralText(GENERAL_JOINED), count,
                                    count == 1 ? creatureTraits[type].nameSingular : Plural(type)));
      // Emptied once they have joined, so the same creatures cannot join again on the next visit.
      // When the army has no room the stock stays as it is.
      d.available[slot] = 0;
    } else {
      AddLine(message, FormatText(GeneralText(GENERAL_NO_ROOM), Plural(type)));
    }
  }
  return recruitmentNeeded;
}

void VisitDwelling(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  Dwelling* d = game ? DwellingAt(point) : nullptr;
  if (!d) return;
  // Kept as an index so that the record can be found again after the battle.
  const int index = static_cast<int>(d - game->dwellings.data());
  if (!OnCurrentTeam(d->owner) && d->guards.HasAnyCreature()) {
    if (withMessages) {
      // The question names the creature in the first occupied guard slot but gives the size of the
      // whole guard.
      int first = -1;
      for (int slot = 0; slot < ARMY_SLOTS && first < 0; ++slot)
        if (d->guards.counts[slot] > 0) first = d->guards.types[slot];
      ShowDefaultStatusPanel();
      const std::string question = FormatText(GeneralText(GENERAL_DWELLING_GUARDED), DwellingName(*d),
                                              GetArmySizeText(d->guards.GetTotalCount(), 2), Plural(first));
      if (!Dialogs().Ask(question)) return;
    } else if (Computer().ValueOfObjectAt(hero, point) < 1) {
      return;
    }
    // The guards fight as neutrals (-1) without a hero, even when the dwelling belongs to another
    // player.
    const int result = StartBattle(point, &hero, &hero.army, -1, nullptr, nullptr, &d->guards, -1, true, false);
    d = &game->dwellings[static_cast<size_t>(index)];
    if (result != 0) return;
  }
  // Ownership changes before the recruitment question, so a player who declines to recruit still
  // keeps the dwelling.
  if (!OnCurrentTeam(d->owner)) game->SetDwellingOwner(index, CurrentIndex());
  if (!withMessages) {
    // After the capture above, what fails this test is an ally's dwelling, where the computer
    // player recruits nothing.
    if (OwnOrFree(*d)) Computer().RecruitAtDwelling(hero, *d);
    return;
  }
  const std::string question =
      d->objectClass == DWELLING_4_CLASS
          ? FormatText(EventText(TEXT_DWELLING_FOUR).c_str(), DwellingName(*d), Plural(d->creatures[0]),
                       Plural(d->creatures[1]), Plural(d->creatures[2]), Plural(d->creatures[3]))
          : FormatText(EventText(TEXT_DWELLING_ONE).c_str(), DwellingName(*d), Plural(d->creatures[0]));
  if (!Dialogs().Ask(question)) return;
  if (OwnOrFree(*d)) {
    std::string message;
    const bool recruitmentNeeded = JoinFirstLevelCreatures(hero, *d, true, message);
    if (!message.empty()) Dialogs().Tell(message);
    // The screen opens only if something is left to buy; a dwelling with nothing but lowest-level
    // creatures is finished once they have joined or been reported.
    if (recruitmentNeeded) RecruitAtDwelling(hero, cell, point);
  } else {
    // An ally's dwelling: nothing joins, and the recruitment screen opens for viewing only.
    RecruitAtDwelling(hero, cell, point);
  }
  // What joined or was bought changed the hero's army and the treasury: the hero panel, the
  // hero list and the resource bar must not keep the old amounts.
  RedrawAfterVisitChange(withMessages);
}

// Finds the dwelling by position itself. In a dwelling that is the player's own or nobody's, the
// lowest-level creatures join first without being announced, though empty stocks and a full army
// are still reported.
void RecruitAtDwelling(Hero& hero, MapCell& /*cell*/, uint32_t point) {
  Dwelling* d = game ? DwellingAt(point) : nullptr;
  if (!d) return;
  if (OwnOrFree(*d)) {
    std::string message;
    const bool recruitmentNeeded = JoinFirstLevelCreatures(hero, *d, false, message);
    if (!message.empty()) Dialogs().Tell(message);
    if (!recruitmentNeeded) return;
  }
  if (!executive) return;
  RecruitManager* recruitment = NewDwellingRecruitment(hero, *d);
  if (!recruitment) return;
  // The modal run returns when the screen is closed, and the screen object belongs to this
  // function, which then deletes it.
  executive->RunModal(recruitment);
  delete recruitment;
}

// Returns a screen the caller must delete, or null when the dwelling offers no valid creature.
RecruitManager* NewDwellingRecruitment(Hero& hero, Dwelling& d) {
  // The recruitment screen for the hero's army, the offered types first.
  std::array<int, RECRUIT_SLOTS> types{-1, -1, -1, -1};
  std::array<int16_t*, RECRUIT_SLOTS> counts{};
  int offered = 0;
  // Packs the valid types to the front and keeps each one paired with its own stock: creatures -1,
  // 5, -1, 9 become types 5, 9, -1, -1, with the first count pointing at available[1]. The counts
  // are pointers into the dwelling, so its record must stay in place while the screen exists.
  for (size_t slot = 0; slot < d.creatures.size() && offered < RECRUIT_SLOTS; ++slot)
    if (ValidCreature(d.creatures[slot])) {
      types[static_cast<size_t>(offered)] = d.creatures[slot];
      counts[static_cast<size_t>(offered++)] = &d.available[slot];
    }
  if (offered == 0) return nullptr;
  auto* recruitment = new (std::nothrow) RecruitManager(&hero.army, false, types[0], counts[0], types[1], counts[1],
                                                        types[2], counts[2], types[3], counts[3]);
  if (!recruitment) FatalOutOfMemory();
  // Another player's dwelling (an ally's: an enemy's is taken before) shows its creatures but
  // sells none of them.
  recruitment->viewOnly = d.owner >= 0 && d.owner != CurrentIndex();
  return recruitment;
}

// A garrison off the player's team is attacked at once, without a question. One without creatures
// changes hands without a battle, and an ally's is opened without changing its owner.
void VisitGarrison(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  Garrison* garrison = game ? RecordAt(game->garrisons, cell.data) : nullptr;
  if (!garrison) return;
  const int index = cell.data;
  if (!OnCurrentTeam(garrison->owner)) {
    if (garrison->army.HasAnyCreature()) {
      const int result = StartBattle(point, &hero, &hero.army, garrison->owner, nullptr, nullptr, &garrison->army, -1,
                                     true, false);
      garrison = &game->garrisons[static_cast<size_t>(index)];
      if (result != 0) return;
    }
    game->SetGarrisonOwner(index, CurrentIndex());
    hero.CheckLevelUp();
  }
  if (withMessages)
    OpenMapGarrison(&hero, garrison);
  else
    Computer().TakeFromGarrison(hero, *garrison);
}

void VisitCaptiveHero(Hero& /*hero*/, MapCell& cell, uint32_t point, bool withMessages) {
  if (!game || !currentPlayer) return;
  const int id = cell.data;
  Hero* captive = id >= 0 && id < MAX_HEROES ? game->GetHero(id) : nullptr;
  // The cell must name a hero who is still held in a map object; otherwise the prison is reported
  // empty and removed.
  if (!captive || game->heroPool[static_cast<size_t>(id)] != HERO_POOL_IN_OBJECT) {
    ShowAdventureEventText(TEXT_PRISON_EMPTY, withMessages);
    RemoveObjectWithEffect(&cell, point, PICKUP_EFFECT);
    return;
  }
  // Refused before anything is changed, so the prison stays on the map and can be visited again
  // later.
  if (currentPlayer->heroCount > MAX_HEROES_BEFORE_CAPTIVE) {
    ShowAdventureEventText(TEXT_CAPTIVE_TOO_MANY, withMessages);
    return;
  }
  ShowAdventureEventText(TEXT_CAPTIVE_FREED, withMessages);
  // The prison goes as a pickup does, and the freed hero stands where it stood.
  RemoveObjectWithEffect(&cell, point, PICKUP_EFFECT, [&] {
    // The cell stops being an entrance and loses its object class before the hero is placed on the
    // same point, so he does not arrive on a cell still marked as a prison.
    cell.flags &= static_cast<uint16_t>(~CELL_ENTRANCE);
    cell.objectClass = 0;
    // The movement points are filled to the hero's maximum only if he was really handed over, so
    // he can move at once.
    if (captive->GiveToPlayer(CurrentIndex(), point, true))
      captive->maxMovement = captive->movementLeft = captive->GetMaxMovementPoints();
  });
  if (advManager) advManager->RedrawWindowControls();
}
