/*
 * Runs a hero's meeting with a wandering monster and builds the guard armies for battles.
 * EncounterMonster weighs strength, kin and Diplomacy against the threshold in the cell's data and
 * picks an outcome; a refused or unaffordable offer falls through to a fight or to the monster's
 * flight. The cell carries the state between steps: a battle writes the survivors back to it, and
 * rewards are looked up through it, so they are given before the monster is removed. SplitGuards
 * reseeds the shared random generator from the map point, so equal points and equal armies give
 * equal splits.
 */
#include "adventure/actions/MonsterEncounters.h"

#include <algorithm>
#include <string>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/ui/MessageBoxLayout.h"
#include "screens/GarrisonDialogs.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int SKILL_DIPLOMACY = 4;
// Twelve bits, so a cell holds at most 4095 creatures.
constexpr int COUNT_MASK = 0xFFF;
constexpr int TEXT_BACKPACK_FULL = 2;
constexpr int TEXT_JOIN_FREE = 86, TEXT_OFFER_REFUSED = 87, TEXT_JOIN_ONE_FOR_GOLD = 88, TEXT_JOIN_FOR_GOLD = 89,
              TEXT_JOIN_FOR_GOLD_PRICE = 90, TEXT_FLEES = 91;

// The slots of the guard army when a second or third creature stands with the main one: new
// slot i takes old slot kGuardSlotOrder[n - 1][t][i], n the main creature's stacks (1-6) and t
// the third creature's (0-2). Six stacks of the main creature leave no room for two of a third.
constexpr int kGuardSlotOrder[6][3][ARMY_SLOTS] = {
    {{1, 2, 3, 0, 4, 5, 6}, {1, 2, 0, 3, 6, 4, 5}, {1, 5, 2, 0, 3, 6, 4}},
    {{2, 3, 0, 4, 1, 5, 6}, {2, 0, 3, 6, 4, 1, 5}, {2, 0, 5, 3, 6, 1, 4}},
    {{3, 0, 4, 1, 5, 2, 6}, {0, 3, 1, 6, 4, 2, 5}, {0, 3, 5, 1, 6, 4, 2}},
    {{0, 4, 1, 5, 2, 6, 3}, {0, 4, 1, 6, 2, 5, 3}, {0, 5, 1, 4, 2, 6, 3}},
    {{0, 1, 5, 2, 6, 3, 4}, {0, 1, 5, 2, 6, 3, 4}, {0, 1, 5, 2, 6, 3, 4}},
    {{0, 1, 2, 6, 3, 4, 5}, {0, 1, 2, 6, 3, 4, 5}, {-1, 0, 0, 0, 0, 0, 0}},
};

// Guards the index into creatureTraits; the -1 of an absent second or third creature fails it too.
bool ValidCreature(int type) { return type >= 0 && type < NUM_CREATURES; }

const std::string& EventText(int line) { return adventureEventTexts[static_cast<size_t>(line)]; }

// The monster was beaten, joined or fled: a scenario won by defeating it may end here.
void TestMonsterDefeated(const Hero& hero, uint32_t point) {
  // Works from the point and not the cell, because after a join or a flight the monster has
  // already been removed.
  if (game->victoryCondition.CheckMonsterDefeated(*game, hero, point)) CheckGameOver(GAME_OVER_EVALUATE);
}


// The split of a count over `stacks` slots from `first`: each the count / stacks, the first
// (count mod stacks) one more.
void SplitOver(Army& army, int first, int stacks, int type, int count) {
  // 10 creatures over 3 stacks become 4, 3 and 3. The caller keeps first + stacks within the
  // army's slots and stacks no higher than count, so no stack is empty.
  for (int i = 0; i < stacks; ++i) {
    army.types[first + i] = type;
    army.counts[first + i] = count / stacks + (i < count % stacks ? 1 : 0);
  }
}

// The flag travels with the army so that FightGuards knows to count the survivors of the upgraded
// form as well.
struct GuardSplit {
  Army army;
  bool upgraded = false;  // one stack of the main creature was raised to its upgraded form
};

GuardSplit SplitGuards(int heroValue, int main, int mainCount, uint32_t point, int second, int secondCount,
                       int secondStacks, int third, int thirdCount, int thirdStacks) {
  GuardSplit split;
  if (!ValidCreature(main) || mainCount <= 0) return split;  // no guard: nothing to divide
  // An absent or empty creature is reduced to -1 with no stacks, so the steps below need to test
  // only the sign.
  if (!ValidCreature(second) || secondCount <= 0) second = -1, secondStacks = 0;
  if (!ValidCreature(third) || thirdCount <= 0) third = -1, thirdStacks = 0;
  // Seeding must come before both draws below, the stack count first and the upgrade second.
  // Another draw in between would change the guards at every point.
  SeedRandom(GuardBattleSeed(point));
  float guardValue = static_cast<float>(creatureTraits[main].aiValue) * static_cast<float>(mainCount);
  if (second >= 0) guardValue += static_cast<float>(creatureTraits[second].aiValue) * static_cast<float>(secondCount);
  if (third >= 0) guardValue += static_cast<float>(creatureTraits[third].aiValue) * static_cast<float>(thirdCount);
  const float q = static_cast<float>(heroValue) / guardValue;
  // The stronger the hero against the guard, the fewer the stacks. An army worth 3000 against 20
  // creatures worth 100 each gives q = 1.5, which is no longer below 1.5 and so starts at 3
  // stacks.
  int n = q < 0.5f ? 7 : q < 0.67f ? 6 : q < 1.0f ? 5 : q < 1.5f ? 4 : q < 2.0f ? 3 : 2;
  const int x = RandomInRange(1, 100);
  // 1 to 20 takes a stack away and 80 to 100 adds one, up to 7. With the 3 stacks above, a draw of
  // 85 makes 4 stacks of 5 creatures.
  if (x <= 20)
    --n;
  else if (x >= 80 && n < 7)
    ++n;
  if (second >= 0) n -= secondStacks;
  if (third >= 0) n -= thirdStacks;
  // The main creature keeps at least one stack and gets no more stacks than it has creatures: 3
  // creatures with n = 5 stand as 3 stacks of one.
  n = std::min(std::max(n, 1), mainCount);
  // The other creatures keep to the slots left (and to a stack per creature at most).
  int room = ARMY_SLOTS - n;
  // A creature that is present asks for at least one stack, even when the caller passed 0. If the
  // main creature fills all slots, room is 0 and it drops out of the army.
  secondStacks = second >= 0 ? std::min({std::max(secondStacks, 1), secondCount, room}) : 0;
  if (secondStacks == 0) second = -1;
  room -= secondStacks;
  // Served after the second creature, from the slots that one left over.
  thirdStacks = third >= 0 ? std::min({std::max(thirdStacks, 1), thirdCount, room}) : 0;
  if (thirdStacks == 0) third = -1;
  Army& army = split.army;
  SplitOver(army, 0, n, main, mainCount);
  // Only a guard of a single kind can have an upgraded stack, and the chance is drawn only when
  // the other conditions hold. The stack near the middle changes its type and keeps its count:
  // slot 1 of 3, slot 2 of 4.
  if (IsUpgradableCreature(main) && n > 1 && second < 0 && third < 0 && RandomInRange(1, 100) <= 50) {
    army.types[n / 2] = GetUpgradedCreature(main);
    split.upgraded = true;
  }
  if (second >= 0) SplitOver(army, n, secondStacks, second, secondCount);
  if (third >= 0) SplitOver(army, n + secondStacks, thirdStacks, third, thirdCount);
  // The limits on n and thirdStacks keep the lookup inside the table, and a row starting with -1
  // is skipped. With n = 6 and one stack of a second creature, new slot 3 takes old slot 6, so
  // that stack stands in the middle of the main ones.
  if ((second >= 0 || third >= 0) && n <= 6 && thirdStacks <= 2 && kGuardSlotOrder[n - 1][thirdStacks][0] >= 0) {
    // The slots are read from a copy, since writing in place would overwrite stacks that later
    // slots still need.
    const Army old = army;
    for (int i = 0; i < ARMY_SLOTS; ++i) {
      const int from = kGuardSlotOrder[n - 1][thirdStacks][i];
      army.types[i] = old.types[from];
      army.counts[i] = old.counts[from];
    }
  }
  return split;
}

}  // namespace

// The sum of share, threat and diplomacy is the hero's standing: with 1, 3 and 1, a threshold of 5
// is met exactly. EncounterMonster then turns a refused or missing offer into a fight.
MonsterDecision DecideMonsterEncounter(int share, int threat, int diplomacy, int threshold) {
  // The quick view tells the same attitude: 1 fights, 2 joins, 3 joins for gold, 0 no offer.
  switch (AdvManager::MonsterReactionCode(threshold, diplomacy, share, threat, 0)) {
    case 1: return {MonsterOffer::Fight, false};
    case 2: return {MonsterOffer::FreeJoin, threshold == share + threat + diplomacy};
    case 3: return {MonsterOffer::PaidJoin, threshold == share + threat + diplomacy};
    default: return {MonsterOffer::None, threshold == share + threat + diplomacy};
  }
}

int MonsterCount(const MapCell& cell) { return cell.data & COUNT_MASK; }

// Shifting left by 15 brings bit 16 to the sign position, and shifting back by 27 spreads it,
// giving -16 to 15. Data 0x1F00A holds a count of 10 and a threshold of -1.
int MonsterThreshold(const MapCell& cell) { return static_cast<int32_t>(static_cast<uint32_t>(cell.data) << 15) >> 27; }

bool MonsterNeverFlees(const MapCell& cell) { return (cell.data >> 17) & 1; }

int MonsterRecordIndex(const MapCell& cell) {
  // Bit 31 tells a record with index 0 from no record at all.
  if (!(static_cast<uint32_t>(cell.data) & 0x80000000u)) return -1;
  return (cell.data >> 19) & 0xFFF;
}

namespace {

const MonsterMessage* MonsterRecord(const MapCell& cell) {
  const int index = MonsterRecordIndex(cell);
  // An index beyond the loaded records is treated as no record, so callers test only for null.
  if (!game || index < 0 || static_cast<size_t>(index) >= game->map.monsterMessages.size()) return nullptr;
  return &game->map.monsterMessages[static_cast<size_t>(index)];
}

void RemoveMonster(MapCell& cell, uint32_t point) { RemoveObjectWithEffect(&cell, point, 0); }

}  // namespace

void EncounterMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // The offers index creatureTraits by the subtype without testing it again, so a bad one must
  // stop here.
  if (!game || !ValidCreature(cell.subtype)) return;
  const int type = cell.subtype;
  const int count = MonsterCount(cell);
  if (const MonsterMessage* record = MonsterRecord(cell); record && withMessages && !record->message.empty())
    Dialogs().Tell(record->message);
  // FightMonster treats an empty guard as beaten: the reward is still given and the monster
  // removed. Leaving here also keeps a zero count out of the division below.
  if (count <= 0) {
    // Nobody is left of it: no battle, no offer.
    FightMonster(hero, cell, point, withMessages);
    return;
  }
  const float heroStrength = static_cast<float>(GetHeroArmyStrength(hero));
  const float monsterStrength = static_cast<float>(count) * static_cast<float>(creatureTraits[type].aiValue);
  const int share = hero.GetCreatureShare(type);
  const int threat = RatioToThreatLevel(heroStrength / monsterStrength);
  int diplomacy = hero.GetSkillLevel(SKILL_DIPLOMACY);
  // On difficulty 0 a hero with messages counts as one Diplomacy level better, up to 3.
  if (game->setup.difficulty == 0 && withMessages) diplomacy = std::min(diplomacy + 1, 3);
  const MonsterDecision decision = DecideMonsterEncounter(share, threat, diplomacy, MonsterThreshold(cell));
  if (decision.offer == MonsterOffer::Fight) {
    FightMonster(hero, cell, point, withMessages);
    return;
  }
  bool joined = false;
  if (decision.offer == MonsterOffer::FreeJoin)
    joined = OfferFreeJoin(hero, cell, point, withMessages, decision.exact);
  else if (decision.offer == MonsterOffer::PaidJoin)
    joined = OfferPaidJoin(hero, cell, point, withMessages, decision.exact);
  // The offer has already handed over the creatures and the reward and removed the monster; only
  // the victory test is left.
  if (joined) {
    TestMonsterDefeated(hero, point);
    return;
  }
  // Reached when no offer was made, or when it was refused or could not be paid.
  if (decision.exact || MonsterNeverFlees(cell))
    FightMonster(hero, cell, point, withMessages);
  else
    OfferMonsterFlight(hero, cell, point, withMessages);
}

int EncounterGuardingMonster(MapCell& cell, Hero& hero, uint32_t point, bool withMessages) {
  AdvManager* adv = advManager;
  if (adv) {
    adv->attackedObject = cell.objectIndex;
    adv->attackedCreature = cell.subtype;
    // Side 1 means the hero stands to the left of the monster. These fields are set before the
    // redraw, which shows them, and cleared after the encounter.
    adv->attackedSide = hero.placement.x < mappoint::X(point) ? 1 : 0;
    adv->DrawMapView(false);
  }
  EncounterMonster(hero, cell, point, withMessages);
  if (adv) adv->attackedObject = adv->attackedCreature = -1;
  return -1;
}

void FightMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  if (!game) return;
  int count = MonsterCount(cell);
  // FightGuards replaces count with the survivors.
  const int result = FightGuards(hero, cell.subtype, count, cell, point);
  count = std::clamp(count, 0, COUNT_MASK);
  // Written back after a lost battle too, so the next hero meets only the survivors; threshold,
  // flags and record index keep their bits.
  cell.data = (cell.data & ~COUNT_MASK) | count;
  if (result == 0) {
    GiveMonsterReward(hero, cell, withMessages);
    TestMonsterDefeated(hero, point);
  }
  // Survivors keep the monster on the map. With none left it goes, even if the result was not 0
  // and no reward was given.
  if (count > 0) return;
  RemoveMonster(cell, point);
}

bool OfferFreeJoin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool exact) {
  const int type = cell.subtype;
  // Without messages nobody is asked and the creatures join at once.
  if (withMessages && !Dialogs().Ask(FormatText(EventText(TEXT_JOIN_FREE).c_str(), creatureTraits[type].namePlural))) {
    if (exact) Dialogs().Tell(EventText(TEXT_OFFER_REFUSED));
    return false;
  }
  JoinCreaturesToHero(hero, type, MonsterCount(cell), withMessages);
  GiveMonsterReward(hero, cell, withMessages);
  if (withMessages && advManager) advManager->UpdateStatusPanel(true, true, true);
  RemoveMonster(cell, point);
  return true;
}

bool OfferPaidJoin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool exact) {
  const int type = cell.subtype;
  const int count = MonsterCount(cell);
  Player* owner = hero.GetOwner();
  if (!owner) return false;
  // Multiplied and compared in 64 bits before narrowing, so a large group cannot wrap round to a
  // small price. 12 creatures at 150 gold cost 1800.
  const int64_t price = static_cast<int64_t>(creatureTraits[type].cost[RESOURCE_GOLD]) * count;
  if (owner->resources[RESOURCE_GOLD] < price) return false;
  const int cost = static_cast<int>(price);
  if (!withMessages) {
    if (!Computer().PrefersNotToFight(hero, cell, type, count, cost)) return false;
  } else {
    const std::string question =
        count == 1 ? FormatText(EventText(TEXT_JOIN_ONE_FOR_GOLD).c_str(), creatureTraits[type].nameSingular, cost)
                   : EventText(TEXT_JOIN_FOR_GOLD) + FormatText(EventText(TEXT_JOIN_FOR_GOLD_PRICE).c_str(), count,
                                                                creatureTraits[type].namePlural, cost);
    if (!Dialogs().AskWithComponent(question, COMPONENT_RESOURCE + RESOURCE_GOLD, cost)) {
      if (exact) Dialogs().Tell(EventText(TEXT_OFFER_REFUSED));
      return false;
    }
  }
  // Gold is taken only once every refusal is behind, so a false return leaves the purse untouched.
  owner->resources[RESOURCE_GOLD] -= cost;
  JoinCreaturesToHero(hero, type, count, withMessages);
  GiveMonsterReward(hero, cell, withMessages);
  if (withMessages && advManager) {
    if (advManager->window) advManager->window->UpdateResourceBar(true, true);
    advManager->UpdateStatusPanel(true, true, true);
  }
  RemoveMonster(cell, point);
  return true;
}

void OfferMonsterFlight(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Yes means pursuit and a battle. No lets the monster go: it leaves the map without a reward but
  // still counts as defeated for the victory condition.
  const bool hunt =
      withMessages
          ? Dialogs().Ask(FormatText(EventText(TEXT_FLEES).c_str(), creatureTraits[cell.subtype].namePlural))
          : Computer().ValueOfObjectAt(hero, point) > 0;
  if (hunt) {
    FightMonster(hero, cell, point, withMessages);
    return;
  }
  RemoveMonster(cell, point);
  TestMonsterDefeated(hero, point);
}

void GiveMonsterReward(Hero& hero, const MapCell& cell, bool withMessages) {
  const MonsterMessage* found = MonsterRecord(cell);
  if (!found) return;
  const MonsterMessage record = *found;  // the boxes below may run the game's loop
  if (record.artifact >= 0 && record.artifact < NUM_ARTIFACTS) {
    // The space is tested before the box appears, so the player is not shown an artifact he cannot
    // receive.
    if (hero.CountBackpackArtifacts(false) < BACKPACK_SIZE) {
      if (withMessages) Dialogs().TellWithComponents("", {{COMPONENT_ARTIFACT, record.artifact}});
      hero.GiveArtifact(Artifact{record.artifact, -1}, false);
      if (!withMessages) Computer().EquipFromBackpack(hero);
    } else if (withMessages) {
      Dialogs().Tell(EventText(TEXT_BACKPACK_FULL));
    }
  }
  for (int resource = 0; resource < NUM_RESOURCES; ++resource) {
    const int amount = record.resources[static_cast<size_t>(resource)];
    if (amount == 0) continue;
    if (withMessages) Dialogs().TellWithComponents("", {{COMPONENT_RESOURCE + resource, amount}});
    hero.AddOwnerResource(resource, amount);
    // The player sees what he was given.
    if (withMessages && advManager && advManager->window) advManager->window->UpdateResourceBar(true, true);
  }
}

int GuardBattleSeed(uint32_t point) {
  // Level 0, x 1, y 2 gives 248071 + 553178 + 155303 = 956552.
  return 310111 * mappoint::Level(point) + 248071 * mappoint::X(point) + 276589 * mappoint::Y(point) + 155303;
}

Army BuildGuardArmy(int heroValue, int main, int mainCount, uint32_t point, int second, int secondCount,
                    int secondStacks, int third, int thirdCount, int thirdStacks) {
  return SplitGuards(heroValue, main, mainCount, point, second, secondCount, secondStacks, third, thirdCount,
                     thirdStacks)
      .army;
}

int FightGuards(Hero& hero, int main, int& mainCount, MapCell& /*cell*/, uint32_t point, int second, int secondCount,
                int secondStacks, int third, int thirdCount, int thirdStacks) {
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
  // The 0 returned here is the same result as a won battle, so callers go on to reward and
  // removal.
  if (!ValidCreature(main) || mainCount <= 0) {
    // A guard of no creatures is no battle.
    mainCount = 0;
    return 0;
  }
  const int seed = GuardBattleSeed(point);
  GuardSplit split = SplitGuards(hero.army.GetTotalValue(), main, mainCount, point, second, secondCount, secondStacks,
                                 third, thirdCount, thirdStacks);
  // The battle gets the split army itself, and the survivors are counted from it afterwards.
  const int result = StartBattle(point, &hero, &hero.army, -1, nullptr, nullptr, &split.army, seed, true, false);
  // The upgraded stack's survivors stay with the monster as its own kind.
  mainCount = split.army.CountOfType(main) + (split.upgraded ? split.army.CountOfType(GetUpgradedCreature(main)) : 0);
  if (advManager) advManager->EnsureSelection(false, false, true);
  return result;
}

void JoinCreaturesToHero(Hero& hero, int type, int count, bool withMessages) {
  // Only when the army cannot take the whole group does someone have to choose.
  if (hero.army.AddCreatures(type, count, -1)) return;
  if (withMessages)
    OfferCreaturesToHero(&hero, type, count);
  else
    Computer().AcceptJoiningCreatures(hero, type, count);
}
