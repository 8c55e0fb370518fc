// The worth of a map object by its class. Each class has one rule (several classes share one);
// the rules are built from a few shared measures: what a level of experience is worth to the
// hero, his army scaled by his primary skills (for morale and luck), the owner's resource
// weights, the battle estimate against guards, and the average worth of an artifact.
//
// Worths are summed in 64 bits and held within int32 at the end, so objective worths that add
// up never wrap round. Towns, dwellings and mines are in ObjectWorth_Towns.cpp.
#include "ai/ObjectWorth.h"

#include <algorithm>
#include <cmath>

#include "adventure/actions/RewardRecords.h"
#include "ai/AdventureAI.h"
#include "ai/ArmyExchange.h"
#include "ai/ArtifactValue.h"
#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "ai/ObjectWorthMeasures.h"
#include "ai/PlayerPlan.h"
#include "ai/SkillWorth.h"
#include "ai/VisitAnswers.h"
#include "screens/MarketRates.h"
#include "world/CampaignState.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/ObjectDataBits.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int FULL_BACKPACK = 64;
constexpr int MAX_OBJECT_CLASS = 113, MIN_OBJECT_CLASS = 4;
constexpr int GRAIL = 2, SCROLL = 1;
constexpr int STABLE_CREATURE = 10, STABLE_UPGRADE = 11;
constexpr int VAULT_GUARD_A = 116, VAULT_GUARD_B = 117;

uint32_t Bits(int32_t data, int first, int count) { return ObjectDataBits(data, first, count); }
int SignedBits(int32_t data, int first, int count) { return SignedObjectDataBits(data, first, count); }

bool ValidArtifactId(int a) { return a >= 0 && a < static_cast<int>(artifactValueTable.size()); }

// What a paid artifact is worth: nothing when the owner cannot pay, else its worth less the
// price weighed.
int64_t PaidWorth(const AiMeasures& m, int64_t v, int gold, int units, int resource) {
  // The resource index may come straight from map data, where four bits can exceed the last
  // resource, so it is checked before any array is read.
  if (resource < 0 || resource >= NUM_RESOURCES) return 0;
  const Player& p = *m.ownerPlayer;
  if (p.resources[RESOURCE_GOLD] < gold || p.resources[static_cast<size_t>(resource)] < units) return 0;
  // The result is not held at zero. A value of 5000 less 2500 gold at weight 1 and 3 units at
  // weight 250 leaves 1750, while a dear price can make it negative.
  return static_cast<int64_t>(static_cast<double>(v) - gold * m.w[RESOURCE_GOLD] - units * m.w[static_cast<size_t>(resource)]);
}

int64_t ArtifactOnMap(const AiMeasures& m, const MapCell& cell) {
  if (m.BackpackFull()) return 0;
  const int artifact = cell.subtype & 0x7f;
  if (!ValidArtifactId(artifact)) return 0;
  const int64_t v = std::max<int64_t>(10, ValueOfArtifactForPlayer(Artifact{artifact, -1}, m.owner));
  // The top bit means a guard record, and it is tested first so that the low four bits are read as
  // a condition only when it is clear.
  if (static_cast<uint32_t>(cell.data) & 0x80000000u) return v + m.GuardBattle(cell);
  const int resource = static_cast<int>(Bits(cell.data, 12, 4));
  switch (Bits(cell.data, 0, 4)) {
    case 0: return v;
    // Gold only: with 0 units the resource index 0 merely has to pass the range test.
    case 1: return PaidWorth(m, v, 2000, 0, 0);
    case 2: return m.hero.skillLevel[SKILL_WISDOM] > 0 ? v : 0;
    case 3: return m.hero.skillLevel[SKILL_LEADERSHIP] > 0 ? v : 0;
    case 4: return PaidWorth(m, v, 2500, 3, resource);
    case 5: return PaidWorth(m, v, 3000, 5, resource);
    // The guards' type is signed in bits 4 to 11 and their count is in bits 16 to 30, just below
    // the guard-record bit. An invalid type such as -1 leaves the artifact unguarded.
    case 6: {
      const int type = SignedBits(cell.data, 4, 8);
      const int count = static_cast<int>(Bits(cell.data, 16, 15));
      if (type < 0 || type >= NUM_CREATURES) return v;
      Army guards;
      guards.InitEvenly(type, count);
      return v + m.Battle(guards, cell);
    }
    default: return 0;
  }
}

int64_t RewardBox(const AiMeasures& m, const MapCell& cell) {
  const RewardRecord* r = GetRewardRecord(cell);
  if (!r) return 0;
  const Hero& hero = m.hero;
  // The battle estimate starts the sum, so the rewards below are weighed against the cost of the
  // fight.
  int64_t v = r->hasGuards && HasGuardStack(r->guards) ? m.Battle(r->guards, cell) : 0;
  if (r->experience > 0) v += TruncateWorth(r->experience * static_cast<double>(hero.aiExperienceWeight));
  v += m.ownerPlayer->ValueOfResources(r->resources);
  for (uint8_t points : r->primary)
    if (points > 0) v += int64_t{points} * m.levelWorth;
  for (const auto& [skill, level] : r->skills) {
    if (skill < 0 || skill >= NUM_SECONDARY_SKILLS) continue;
    // A new skill counts all its levels, but only when a skill slot is free. A known one counts
    // just the difference: offered level 3 at level 1 adds two levels' worth, and an equal or
    // lower offer adds nothing.
    const int current = hero.skillLevel[static_cast<size_t>(skill)];
    if (current == 0)
      v += hero.skillCount < MAX_HERO_SKILLS ? int64_t{level} * m.levelWorth : 0;
    else if (level > current)
      v += int64_t{level - current} * m.levelWorth;
  }
  // Artifacts are priced by number times the current player's average, whatever they are.
  v += TruncateWorth(static_cast<double>(r->artifacts.size()) * m.art);
  if (hero.HasArtifact(0))
    for (int spell : r->spells) v += SpellWorthForHero(hero, spell);
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = r->creatures.types[s], count = r->creatures.counts[s];
    // Creatures count only when the hero's army, as it stands now, can accept their type.
    if (type < 0 || type >= NUM_CREATURES || count <= 0 || !hero.army.CanAcceptType(type)) continue;
    v += int64_t{creatureTraits[static_cast<size_t>(type)].aiValue} * count;
  }
  return v;
}

int64_t ArtifactMerchant(const AiMeasures& m, const MapCell& cell) {
  // cell.data is an index into the merchant stocks, so a negative value is refused before the
  // unsigned cast.
  if (m.BackpackFull() || cell.data < 0 || static_cast<size_t>(cell.data) >= game->merchantStocks.size()) return 0;
  int64_t v = 0;
  for (int offer : game->merchantStocks[static_cast<size_t>(cell.data)]) v += AiArtifactPurchaseWorth(offer, 5);
  return v;
}

// Banks: 16, 24, 25 weigh their resources with the owner's weights as one sum and their
// artifacts with the owner's average artifact; 84 and 85 truncate each resource and take the
// current player's average.
int64_t CreatureBankWorth(const AiMeasures& m, const MapCell& cell, bool perResource) {
  // Bit 25 makes the bank worth nothing; the 12 bits just below it, from bit 13, hold its index.
  if (static_cast<uint32_t>(cell.data) & 0x2000000u) return 0;
  const uint32_t index = Bits(cell.data, 13, 12);
  if (index >= game->creatureBanks.size()) return 0;
  const CreatureBank& bank = game->creatureBanks[index];
  const int64_t g = m.Battle(bank.guards, cell);
  // A forbidden fight returns as it is. Adding the rewards first could lift it above the threshold
  // and make it look acceptable.
  if (g <= FORBIDDEN_WORTH) return g;
  int64_t v = g;
  if (perResource) {
    // Truncation happens for each resource, so two that come to 10.6 each add 20, not 21.
    for (int r = 0; r < NUM_RESOURCES; ++r) v += TruncateWorth(bank.rewardResources[static_cast<size_t>(r)] * m.w[static_cast<size_t>(r)]);
  } else {
    v += m.ownerPlayer->ValueOfResources(bank.rewardResources);
  }
  if (bank.rewardCreature >= 0 && bank.rewardCreature < NUM_CREATURES && bank.rewardCreatureCount > 0)
    v += int64_t{creatureTraits[static_cast<size_t>(bank.rewardCreature)].aiValue} * bank.rewardCreatureCount;
  v += TruncateWorth(static_cast<double>(bank.rewardArtifacts.size()) * (perResource ? m.art : m.ownerArt));
  return v;
}

// Springs, wells and the like that give movement: reached early they carry the rest of the
// walk; the route cost counts only what is left after them.
int64_t MovementRule(const AiMeasures& m, int32_t& routeCost, uint32_t flag, int amount) {
  // The flag marks a bonus the hero already has. Otherwise routeCost is changed for the caller:
  // with an amount of 400, a cost of 250 becomes 0 and earns 10000, while 900 becomes 500 and
  // earns the morale worth.
  if (m.hero.heroFlags & flag) return 0;
  if (routeCost < amount) {
    routeCost = 0;
    return 10000;
  }
  routeCost -= amount;
  return m.Morale(1);
}

int64_t HeroOnMap(const AiMeasures& m, const MapCell& cell, int32_t routeCost) {
  const Hero* other = game->GetHero(cell.data);
  // The id must match the cell's data, and the hero himself is excluded, so the code below deals
  // with a different hero.
  if (!other || other->id != cell.data || other == &m.hero) return 0;
  const Hero& hero = m.hero;
  if (other->owner != hero.owner) {
    if (SameTeam(*game, other->owner, hero.owner)) return 0;
    const int64_t g = EstimateBattleGain(hero, other, other->army, nullptr, &cell);
    int64_t v = g;
    // Only an enemy within this turn's movement gets the aggression term. With factor 0.5, threat
    // 6000 and battle gain 1000 the worth is 0.5 * 16000 + 1000 = 9000; a negative factor lowers
    // it instead.
    if (routeCost <= hero.movementLeft)
      v = TruncateWorth(AggressionFactor(other->owner) * (static_cast<double>(other->aiThreatValue) + 10000) +
                        static_cast<double>(g));
    // An enemy standing in a town blocks it, so the town's capture worth is added to that of the
    // fight.
    const int t = game->FindTownAt(other->placement.x, other->placement.y, other->placement.level);
    if (t < 0) return v;
    // A forbidden fight normally ends the matter. A player without any town gets a large fixed
    // penalty in its place, which a valuable enough town can still outweigh.
    if (v <= FORBIDDEN_WORTH) {
      if (m.ownerPlayer->townCount > 0) return v;
      v = -1250000;
    }
    return v + TownCaptureWorth(hero, game->towns[static_cast<size_t>(t)], routeCost, cell);
  }
  if (game->setup.difficulty == 0) return 0;
  const int mine = hero.GetPrimarySkillTotal(), theirs = other->GetPrimarySkillTotal();
  // Between heroes of one owner, troops flow to the one with the higher primary skill total.
  // Taking them from a weaker hero counts half.
  if (theirs < mine) {
    int32_t added = 0;
    const int64_t x = AiArmyExchangeWorth(hero, other->army, other, &added) / 2;
    // When the walk needs a full day's movement or more, the troops gained must be worth at least
    // the hero's present army.
    if (routeCost >= hero.GetMaxMovementPoints() && added < hero.army.GetTotalValue()) return 0;
    return x;
  }
  // The roles are swapped here: the worth is what the stronger hero would gain from this hero's
  // army. Equal totals give 0, so neither seeks out the other.
  if (theirs > mine) return AiArmyExchangeWorth(*other, hero.army, &hero);
  return 0;
}

int64_t UpgradePost(const AiMeasures& m, int32_t routeCost) {
  // AiUpgradeArmy spends from the wallet and rewrites the army it is given, so the estimate works
  // on copies of both.
  std::array<int32_t, 7> wallet = m.currentPlayer->resources;
  Army army = m.hero.army;
  const int64_t sum = AiUpgradeArmy(army, wallet);
  // A walk over 500 must gain at least a third of the army's value: an army worth 9000 needs
  // upgrades worth 3000.
  if (routeCost > 500 && 3 * sum < m.hero.army.GetTotalValue()) return 0;
  return sum;
}

int64_t Monster(const AiMeasures& m, const MapCell& cell, uint32_t point) {
  if (cell.subtype < 0 || cell.subtype >= NUM_CREATURES) return 0;
  Army army;
  // The low 12 bits hold the number of creatures and the cell's subtype is their kind.
  army.InitEvenly(cell.subtype, static_cast<int>(Bits(cell.data, 0, 12)));
  const int64_t g = m.Battle(army, cell);
  const VictoryCondition& vc = game->victoryCondition;
  // The objective bonus goes only to the monster at the exact place named by the victory
  // condition, and only when the fight is not forbidden; otherwise the bonus would hide that mark.
  if (g > FORBIDDEN_WORTH && vc.type == 7 &&
      mappoint::Equals(point, mappoint::Pack(vc.monsterX, vc.monsterY, vc.monsterLevel)))
    return g + OBJECTIVE_WORTH;
  return g;
}

int64_t Obelisk(const AiMeasures& m, const MapCell& cell) {
  // The zero count is refused here because the last line divides by it.
  if (cell.data < 0 || cell.data >= MAX_OBELISKS || game->obeliskCount == 0) return 0;
  // Each obelisk keeps one bit per player, so a second visit by the same owner adds nothing.
  if ((game->obeliskVisitedBy[static_cast<size_t>(cell.data)] >> m.owner) & 1) return 0;
  if (game->grailX < 0 || game->grailY < 0 || !game->grailPresent) return 0;
  // When the player's estimate already is the true spot, another obelisk has nothing to tell.
  if (mappoint::Equals(m.ownerPlayer->grailEstimate, mappoint::Pack(game->grailX, game->grailY, game->grailLevel)))
    return 0;
  // Each obelisk gets an equal share of the Grail's worth: 48000 over 24 obelisks is 2000 each.
  return ValueOfArtifactForPlayer(Artifact{GRAIL, -1}, m.owner) / game->obeliskCount;
}

int64_t SpellVault(const AiMeasures& m, const MapCell& cell) {
  // After a visit by the owner, the vault keeps its worth only while bit 0 is set.
  if (ObjectVisitedByPlayer(cell, m.owner) && !(cell.data & 1)) return 0;
  const Hero& hero = m.hero;
  int64_t s = 0;
  if (hero.skillLevel[SKILL_WISDOM] >= 3) {
    int level5 = 0;
    for (int spell = 0; spell < NUM_CASTABLE_SPELLS; ++spell) {
      if (spellTraits[static_cast<size_t>(spell)].level != 5) continue;
      // Every level 5 spell is counted, including those that add nothing, so s becomes an average
      // over the whole set: two unknown spells worth 3000 each out of four give 1500.
      ++level5;
      if (!hero.inBook[static_cast<size_t>(spell)] && !hero.learned[static_cast<size_t>(spell)] && hero.HasArtifact(0))
        s += HeroSpellGain(hero, spell);
    }
    if (level5 > 0) s /= level5;
  }
  Army guards;
  guards.types[0] = VAULT_GUARD_A;
  guards.counts[0] = 40;
  guards.types[1] = VAULT_GUARD_B;
  guards.counts[1] = 20;
  return s + m.Battle(guards, cell);
}

int64_t CreaturesForHire(const AiMeasures& m, const MapCell& cell) {
  if (cell.subtype < 0 || cell.subtype >= NUM_CREATURES) return 0;
  // The 16-bit field is capped before narrowing: 40000 becomes 32767 rather than a negative count.
  int16_t count = static_cast<int16_t>(std::min<uint32_t>(Bits(cell.data, 0, 16), INT16_MAX));
  AiArmyExchange seller;
  seller.InitWithOffer(m.current, cell.subtype, &count, false);
  return AiRecruitPlan(seller, m.hero.army, m.hero.GetMoraleBonus(false, false), nullptr, m.currentPlayer->resources);
}

int64_t ResourcePile(const AiMeasures& m, const MapCell& cell) {
  const int kind = cell.subtype;
  if (kind < 0 || kind >= NUM_RESOURCES) return 0;
  int64_t n = cell.data, b = 0;
  // With a guard record the amount shares the data with other bits and takes only the low 19;
  // without one the whole value is the amount.
  if (static_cast<uint32_t>(cell.data) & 0x80000000u) {
    n = Bits(cell.data, 0, 19);
    b = m.GuardBattle(cell);
  }
  // Gold is stored in hundreds, so 7 stands for 700 gold; other resources are stored as units.
  const double amount = kind == RESOURCE_GOLD ? 100.0 * static_cast<double>(n) : static_cast<double>(n);
  return TruncateWorth(m.w[static_cast<size_t>(kind)] * amount + static_cast<double>(b));
}

int64_t TroopsForExperience(const AiMeasures& m) {
  const Hero& hero = m.hero;
  Army after = hero.army;
  const int32_t experience = AiLoseThirtyPercent(hero, after);
  // The lost troops are scaled by primary skills: a loss of 3000 with a skill total of 20 costs 60
  // * 3000 / 40 = 4500.
  const int64_t d = int64_t{hero.GetPrimarySkillTotal() + 40} * (hero.army.GetTotalValue() - after.GetTotalValue()) / 40;
  if (hero.aiExperienceWeight == 0.0f) return -d;
  const double next = static_cast<double>(std::max<int64_t>(1, ExperienceToNextLevel(hero.heroLevel)));
  // Same formula as ExperienceWeight, but on the army left after the loss, because that is the
  // army that will use the experience.
  return TruncateWorth((after.GetTotalValue() + 2500.0) / (40.0 * next) * experience) - d;
}

int64_t SpellScroll(const AiMeasures& m, const MapCell& cell) {
  if (m.BackpackFull()) return 0;
  int64_t b = 10;
  int spell = cell.data;
  if (static_cast<uint32_t>(cell.data) & 0x80000000u) {
    // In the guarded layout the spell is in the low 8 bits; otherwise the whole data is the spell.
    spell = static_cast<int>(Bits(cell.data, 0, 8));
    const int64_t g = m.GuardBattle(cell);
    if (g != 0) b = g + 10;
  }
  if (spell < 0 || spell >= NUM_CASTABLE_SPELLS) return 0;
  // A spell already in the book still leaves the base of 10 and the guard battle.
  if (m.hero.inBook[static_cast<size_t>(spell)]) return b;
  return b + ArtifactGainForHero(m.hero, false, Artifact{SCROLL, spell});
}

int64_t Stables(const AiMeasures& m, int32_t& routeCost) {
  const Hero& hero = m.hero;
  int64_t t = 0;
  if (!(hero.heroFlags & HERO_STABLES)) {
    // The bonus runs through the rest of the week, counted at half: on day 3 with a bonus of 400
    // it is 5 * 400 / 2 = 1000. The clamp keeps at least one day.
    const int d = (8 - std::clamp<int>(game->day, 1, 7)) * movementTable.stablesBonus / 2;
    if (routeCost < d) {
      routeCost = 0;
      t = 10000;
    } else {
      routeCost -= d;
      t = 50;
    }
  }
  // This part is outside the flag test, so a hero who already has the movement bonus may still
  // come for the upgrade.
  int stacks = 0;
  bool upgraded = false;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (hero.army.counts[s] <= 0) continue;
    if (hero.army.types[s] == STABLE_CREATURE) ++stacks;
    if (hero.army.types[s] == STABLE_UPGRADE) upgraded = true;
  }
  if (stacks > 0) {
    int64_t gain = int64_t{stacks} *
                   (creatureTraits[STABLE_UPGRADE].aiValue - creatureTraits[STABLE_CREATURE].aiValue);
    if (upgraded) gain = static_cast<int64_t>(static_cast<double>(gain) * 1.2);
    t += gain;
  }
  return t;
}

int64_t LevelShrine(const AiMeasures& m, const MapCell& cell) {
  if (m.hero.HasUsedObject(102, cell.data)) return 0;
  const Player& p = *m.currentPlayer;
  const int64_t l = m.levelWorth;
  // Once the owner has visited, the price in bits 13 to 15 is used: 2000 gold, 10 of resource 5,
  // or nothing. A price the current player cannot pay makes the shrine worth 0.
  if (ObjectVisitedByPlayer(cell, m.owner)) {
    switch (Bits(cell.data, 13, 3)) {
      case 1: return p.resources[RESOURCE_GOLD] >= 2000 ? TruncateWorth(static_cast<double>(l) - 2000 * m.w[6]) : 0;
      case 2: return p.resources[5] > 9 ? TruncateWorth(static_cast<double>(l) - 10 * m.w[5]) : 0;
      default: return l;
    }
  }
  // Before the first visit the three possible prices are averaged: at weights 1 for gold and 100
  // for resource 5, 3000 / 3 = 1000. The deduction stops at two thirds of the level's worth, so a
  // level worth 900 still keeps 300.
  return l - std::min<int64_t>(2 * l / 3, TruncateWorth((2000 * m.w[6] + 10 * m.w[5]) / 3));
}

int64_t University(const AiMeasures& m, const MapCell& cell) {
  const Hero& hero = m.hero;
  // Without a free skill slot or 2000 gold nothing can be learned, so the list is not even looked
  // up.
  if (hero.skillCount >= MAX_HERO_SKILLS || m.currentPlayer->resources[RESOURCE_GOLD] < 2000) return 0;
  const uint32_t index = Bits(cell.data, 13, 12);
  if (index >= game->universities.size()) return 0;
  int64_t v = 0;
  for (int skill : game->universities[index].skills)
    if (AiMayLearnAtUniversity(hero, skill)) v += SkillWorthForHero(hero, skill, true);
  return v;
}

int64_t SkillHut(const AiMeasures& m, const MapCell& cell) {
  // Until the owner has visited, the skill is treated as unknown and priced as one level;
  // afterwards bits 13 to 19 name it and it is priced for this hero.
  if (!ObjectVisitedByPlayer(cell, m.owner)) return m.levelWorth;
  const Hero& hero = m.hero;
  const int skill = static_cast<int>(Bits(cell.data, 13, 7));
  if (skill >= NUM_SECONDARY_SKILLS || hero.skillCount >= MAX_HERO_SKILLS || hero.skillLevel[static_cast<size_t>(skill)] > 0)
    return 0;
  return SkillCanBeLearned(hero, skill, true) ? SkillWorthForHero(hero, skill, true) : 0;
}

// The rule of each class; 0 for the classes without one.
int64_t WorthByClass(const AiMeasures& m, const MapCell& cell, uint32_t point, int32_t& routeCost) {
  const Hero& hero = m.hero;
  const int32_t data = cell.data;
  const auto& w = m.w;
  switch (cell.objectClass) {
    case 4: return hero.HasVisitedObject(data) ? 0 : TruncateWorth(2.0 * m.rawLevelWorth);
    case 5: return ArtifactOnMap(m, cell);
    case 6: return RewardBox(m, cell);
    case 7: return ArtifactMerchant(m, cell);
    case 10:
      if (cell.subtype < 0 || cell.subtype >= static_cast<int>(game->keymasterVisitedBy.size())) return 0;
      return (game->keymasterVisitedBy[static_cast<size_t>(cell.subtype)] >> m.current) & 1 ? 0 : 5000;
    // The pattern of several cases below: a hero flag rules out a repeat, and the object must be
    // within the movement left today. Both tests come before any worth is computed.
    case 11: return (hero.heroFlags & 0x4) || !m.Reachable(routeCost) ? 0 : m.Morale(1);
    case 12: {
      const int kind = static_cast<int>(Bits(data, 0, 4));
      if (kind >= NUM_RESOURCES) return 0;
      const double amount = SignedBits(data, 4, 16);
      // One amount serves for both gifts: 5 means 500 gold and 5 units of the resource.
      return TruncateWorth(amount * 100 * w[6] + amount * w[static_cast<size_t>(kind)]);
    }
    case 14:
      // Since the visit uses up the remaining movement, it counts only when at most 200 points
      // would be left: with 1500 movement a cost of 1000 gives 0, with 1200 it counts.
      if ((hero.heroFlags & 0x8) || !m.Reachable(routeCost) || int64_t{routeCost} + 200 < hero.movementLeft) return 0;
      routeCost = hero.movementLeft;  // the pool ends the day's moves
      return m.Luck(2);
    case 16: case 24: case 25: return CreatureBankWorth(m, cell, false);
    case 17: case 20: return DwellingWorth(hero, point, cell, routeCost);
    case 22:
      if (m.currentPlayer->HasTakenFrom(22, data)) return 0;
      return m.BackpackFull() ? TruncateWorth(200 * w[6]) : TruncateWorth(0.2 * m.ownerArt);
    case 23: case 51: return hero.HasUsedObject(cell.objectClass, data) ? 0 : m.levelWorth;
    case 28: return (hero.heroFlags & 0x2000) || !m.Reachable(routeCost) ? 0 : m.Luck(1);
    case 29: return TruncateWorth(175 * w[6] + 5 * w[0]);
    case 31:
      if (hero.heroFlags & 0x4000) return 0;
      // The same split as MovementRule with an amount of 200: a shorter walk becomes free and
      // earns the flat 10000.
      if (routeCost >= 200) {
        routeCost -= 200;
        return m.Morale(1);
      }
      routeCost = 0;
      return 10000;
    case 32: return hero.HasUsedObject(32, data) ? 0 : hero.aiKnowledgeWorth;
    case 33: {
      if (data < 0 || static_cast<size_t>(data) >= game->garrisons.size()) return 0;
      const Garrison& g = game->garrisons[static_cast<size_t>(data)];
      // The owner's own garrison is a source of troops, except in campaign games, where it is
      // worth 0; an ally's is left alone and an enemy's is a battle.
      if (g.owner == hero.owner) return campaignGameFlag ? 0 : AiArmyExchangeWorth(hero, g.army, nullptr);
      if (SameTeam(*game, g.owner, hero.owner)) return 0;
      return m.Battle(g.army, cell);
    }
    case 34: return HeroOnMap(m, cell, routeCost);
    case 35: return UpgradePost(m, routeCost);
    // AiMeasures has already replaced an invalid owner by 0, so the index needs no check here.
    case 37: return aiPlayerPlans[static_cast<size_t>(m.owner)].scoutingValue;
    case 39: return m.ownerPlayer->HasTakenFrom(39, data) ? 0 : 3 * int64_t{m.ownerPlayer->aiAverageWeight};
    case 41:
      // Diplomacy lowers the level needed: level 6 with Diplomacy 2 gives 10 and passes, level 9
      // without it does not.
      if (hero.HasUsedObject(41, data) || hero.heroLevel + 2 * hero.skillLevel[SKILL_DIPLOMACY] < 10) return 0;
      // A tenth of the army's value plus twice the power and knowledge worths; an army of 20000
      // contributes 2000.
      return 4 * int64_t{hero.army.GetTotalValue()} / 40 + 2 * (int64_t{hero.aiPowerWorth} + hero.aiKnowledgeWorth);
    case 42: {
      if (data < 0 || static_cast<size_t>(data) >= game->mines.size()) return 0;
      return SameTeam(*game, game->mines[static_cast<size_t>(data)].owner, m.current) ? 0 : 1000;
    }
    case 47:
      if (hero.HasUsedObject(47, data) || m.ownerPlayer->resources[RESOURCE_GOLD] < 1000) return 0;
      return TruncateWorth(std::max(hero.aiPowerWorth, hero.aiKnowledgeWorth) - 1000 * w[6]);
    case 48: return (data & 0x40) ? hero.aiDoubleManaWorth : 0;
    case 49: return (hero.heroFlags & 0x1) ? 0 : hero.aiRestoreManaWorth;
    case 52: return (hero.heroFlags & 0x8000) || !m.Reachable(routeCost) ? 0 : m.Luck(1);
    case 53: return MineWorth(hero, cell);
    case 54: return Monster(m, cell, point);
    case 55: return (data & (1 << 10)) ? TruncateWorth(0.5 * (500 * w[6] + 5 * w[5])) : 0;
    case 56: return MovementRule(m, routeCost, 0x80, 400);
    case 57: return Obelisk(m, cell);
    case 58: case 60: return AiUnexploredValueAround(m.owner, 20, point);
    case 61: return hero.HasUsedObject(61, data) ? 0 : hero.aiPowerWorth;
    case 62: {
      if (m.currentPlayer->heroCount > 7) return 0;
      // The low byte names the captive. If no such hero is found, only the 2500 gold is counted.
      const Hero* captive = game->GetHero(static_cast<int>(data & 0xff));
      return TruncateWorth(2500 * w[6] + (captive ? captive->army.GetTotalValue() : 0));
    }
    case 63: return SpellVault(m, cell);
    case 64: {
      if (!m.Reachable(routeCost) || (hero.heroFlags & 0x10000)) return 0;
      double b;
      if (routeCost < 200) {
        routeCost = 0;
        b = 10000;
      } else {
        routeCost -= 200;
        b = static_cast<double>(m.Morale(1));
      }
      return TruncateWorth(b + MoraleChangeValue(m.morale, 1) + LuckChangeValue(m.luck, 1));
    }
    case 78: return CreaturesForHire(m, cell);
    case 79: return ResourcePile(m, cell);
    case 81: return m.levelWorth;
    case 82: return m.BackpackFull() ? TruncateWorth(1200 * w[6]) : TruncateWorth(0.1 * m.ownerArt + 1200 * w[6]);
    case 84: case 85: return CreatureBankWorth(m, cell, true);
    case 86: return m.BackpackFull() ? 0 : TruncateWorth(m.art);
    case 87: return SameTeam(*game, SignedBits(data, 0, 8), m.current) ? 0 : 1000;
    case 88: case 89: case 90: return SpellWorthForHero(hero, SignedBits(data, 13, 10));
    case 92: return TroopsForExperience(m);
    case 93: return SpellScroll(m, cell);
    case 94: return Stables(m, routeCost);
    // Either of the two bits in the mask rules out the visit.
    case 96: return (hero.heroFlags & 0x4000100) || !m.Reachable(routeCost) ? 0 : m.Morale(2);
    case 98: return TownWorth(hero, point, routeCost);
    case 100: return hero.HasUsedObject(100, data) ? 0 : TruncateWorth(1000.0 * hero.aiExperienceWeight);
    case 101: {
      const double e = hero.aiExperienceWeight;
      auto t = [](double v) { return static_cast<double>(TruncateWorth(v)); };
      // Each of the three tiers takes the better of gold and experience, truncated before
      // comparing. With a gold weight of 1 and e at 3 they give 480, 960 and 1395, together 2835,
      // before the artifact share is added.
      return TruncateWorth(std::max(t(320 * w[6]), t(160 * e)) + std::max(t(480 * w[6]), t(320 * e)) +
                           std::max(t(620 * w[6]), t(465 * e)) + 0.05 * m.art);
    }
    case 102: return LevelShrine(m, cell);
    case 104: return University(m, cell);
    case 105:
      if (ObjectVisitedByPlayer(cell, m.owner)) return 0;
      return TruncateWorth(m.ownerPlayer->aiAverageWeight * 7 / 4 + 0.4 * m.art);
    case 106: {
      int64_t v = 0;
      for (int machine : {6, 5, 4}) v += AiValueOfWarMachinePurchase(hero, machine, routeCost);
      return v;
    }
    case 107:
      if (hero.HasUsedObject(107, data) || m.ownerPlayer->resources[RESOURCE_GOLD] <= 999) return 0;
      return TruncateWorth(m.rawLevelWorth - 1000 * w[6]);
    case 108: return ObjectVisitedByPlayer(cell, m.current) || m.BackpackFull() ? 0 : TruncateWorth(m.art);
    case 109:
      // After a visit the low five bits give the gold in units of 500, so 3 means 1500; before it
      // a flat 1000 is assumed.
      return ObjectVisitedByPlayer(cell, m.current) ? TruncateWorth(500.0 * (data & 31) * w[6]) : TruncateWorth(1000 * w[6]);
    case 110: return MovementRule(m, routeCost, 0x40, 200);
    case 112:
      // A visited object with zero in bits 13 to 16 has nothing left to give; any other state
      // keeps the full estimate.
      if (ObjectVisitedByPlayer(cell, m.current) && Bits(data, 13, 4) == 0) return 0;
      return int64_t{m.currentPlayer->aiAverageWeight} * 9 / 2;
    case 113: return SkillHut(m, cell);
    default: return 0;  // 30 and 38 among them: their luck and morale come to less than a point
  }
}

}  // namespace

// ---- The shared measures ----

AiMeasures::AiMeasures(const Hero& h)
    : hero(h),
      owner(h.owner >= 0 && h.owner < MAX_PLAYERS ? h.owner : 0),
      current(currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS ? currentPlayerIndex : owner),
      ownerPlayer(&game->players[static_cast<size_t>(owner)]),
      currentPlayer(&game->players[static_cast<size_t>(current)]),
      w(ownerPlayer->aiResourceWeight),
      art(currentPlayer->aiAverageArtifactWorth),
      ownerArt(ownerPlayer->aiAverageArtifactWorth),
      morale(h.GetMoraleBonus(false, true)),
      luck(h.GetLuckBonus(nullptr, false, true)) {
  // The untruncated product is kept beside the integer one for rules that scale or subtract before
  // rounding. 1000 points to the next level at a weight of 2.5 make 2500.
  rawLevelWorth = static_cast<double>(ExperienceToNextLevel(h.heroLevel)) * static_cast<double>(h.aiExperienceWeight);
  levelWorth = TruncateWorth(rawLevelWorth);
  // Widened before multiplying so that a large army cannot overflow. A primary skill total of 20
  // scales the army by 60 / 40, one and a half times.
  armyFactor = int64_t{h.army.GetTotalValue()} * (h.GetPrimarySkillTotal() + 40) / 40;
}

int64_t AiMeasures::Morale(int n) const {
  // An army of undead alone gets no worth from morale. Otherwise a step from 0 to +1 with an army
  // factor of 10000 gives about 173.
  if (hero.army.HasOnlyUndead()) return 0;
  return TruncateWorth(MoraleChangeValue(morale, n) * static_cast<double>(armyFactor));
}

int64_t AiMeasures::Luck(int n) const { return TruncateWorth(LuckChangeValue(luck, n) * static_cast<double>(armyFactor)); }

bool AiMeasures::Reachable(int32_t routeCost) const { return routeCost <= hero.movementLeft; }

bool AiMeasures::BackpackFull() const { return hero.CountBackpackArtifacts(true) >= FULL_BACKPACK; }

int64_t AiMeasures::Battle(const Army& army, const MapCell& cell) const {
  return EstimateBattleGain(hero, nullptr, army, nullptr, &cell);
}

int64_t AiMeasures::GuardBattle(const MapCell& cell) const {
  const GuardRecord* guard = GetGuardRecord(cell);
  // Returns 0 both for a cell without a guard record and for a record without stacks, so callers
  // can add the result directly.
  return guard && HasGuardStack(guard->guards) ? Battle(guard->guards, cell) : 0;
}

// ---- The entry ----

int32_t AiValueOfMapObject(const Hero& hero, int32_t& routeCost, uint32_t point) {
  if (!game) return 0;
  const MapCell* cell = game->GetCell(point);
  // Only the entrance cell of an object has a worth; its other cells give 0, so an object is not
  // counted several times.
  if (!cell || !(cell->flags & CELL_ENTRANCE)) return 0;
  if (cell->objectClass < MIN_OBJECT_CLASS || cell->objectClass > MAX_OBJECT_CLASS) return 0;
  // Built only after the null test above, since the constructor reads the players through game.
  const AiMeasures m(hero);
  return ClampWorth(WorthByClass(m, *cell, point, routeCost));
}

int32_t AdventureAI::ValueOfMapObject(const Hero& hero, int32_t& routeCost, uint32_t point) {
  return AiValueOfMapObject(hero, routeCost, point);
}

int AdventureAI::ValueOfObjectAt(const Hero& hero, uint32_t position) {
  // The kept worths and the direct call below both start from a route cost of 0, so the answer
  // follows the same rule whether or not a search is running.
  if (AiSearchWorths* held = AiSearchWorths::HeldFor(hero)) return held->Of(position);
  int32_t routeCost = 0;
  return AiValueOfMapObject(hero, routeCost, position);
}

namespace {
// Top of a chain linked through outer_: the constructor pushes itself and the destructor restores
// the previous one. The objects must therefore end in the reverse order of their creation, as
// scoped locals do.
AiSearchWorths* innermostSearchWorths = nullptr;
}  // namespace

AiSearchWorths::AiSearchWorths(const Hero& hero) : hero_(hero), outer_(innermostSearchWorths) {
  innermostSearchWorths = this;
}

AiSearchWorths::~AiSearchWorths() { innermostSearchWorths = outer_; }

AiSearchWorths* AiSearchWorths::HeldFor(const Hero& hero) {
  for (AiSearchWorths* held = innermostSearchWorths; held; held = held->outer_)
    if (&held->hero_ == &hero) return held;
  return nullptr;
}

// Each point is valued once and then kept for as long as this object lives, so changes to the hero
// or the map after that are not seen. The adjusted route cost is dropped.
int32_t AiSearchWorths::Of(uint32_t point) {
  const auto found = worths_.find(point);
  if (found != worths_.end()) return found->second;
  int32_t routeCost = 0;
  const int32_t worth = AiValueOfMapObject(hero_, routeCost, point);
  worths_.emplace(point, worth);
  return worth;
}

// ---- Shared answers ----

bool ObjectVisitedByPlayer(const MapCell& cell, int player) {
  // Visits are stored one bit per player from bit 5 up, so player 2 is bit 7. The range test comes
  // first and keeps the shift within the word.
  return player >= 0 && player < MAX_PLAYERS && ((static_cast<uint32_t>(cell.data) >> (5 + player)) & 1);
}

int32_t ArtifactPriceForAi(int artifact, int markets, int& resource) {
  static constexpr double kRate[10] = {0, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6};
  resource = RESOURCE_GOLD;
  if (!game || artifact < 0 || artifact >= NUM_ARTIFACTS) return 0;
  // No market would divide by a rate of 0: the price is that of a single market then.
  const double rate = kRate[std::clamp(markets, 1, 9)];
  // More markets lower the price: a cost of 1000 is 5000 with one market and 2500 with five.
  const int32_t price = TruncateWorth(artifactTraits[static_cast<size_t>(artifact)].cost / rate);
  const int current = currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS ? currentPlayerIndex : 0;
  const Player& p = game->players[static_cast<size_t>(current)];
  // Gold is the starting choice and is not checked against the purse, so the returned price may be
  // more gold than the player holds.
  int32_t best = price;
  int32_t bestWorth = TruncateWorth(price * p.aiResourceWeight[RESOURCE_GOLD]);
  for (int r = 0; r < RESOURCE_GOLD; ++r) {
    const int value = std::max<int>(1, GetResourceValue(r));
    // The price in units of this resource: 5000 at a value of 250 gives 40. The product is formed
    // in 64 bits, since doubling a saturated price would overflow.
    const int32_t n = static_cast<int32_t>(2 * int64_t{price} / value);
    const int32_t worth = TruncateWorth(n * p.aiResourceWeight[static_cast<size_t>(r)]);
    // A resource must be affordable and weigh no more than the best so far. On a tie it replaces
    // the earlier choice, gold included.
    if (p.resources[static_cast<size_t>(r)] >= n && worth <= bestWorth) {
      best = n;
      bestWorth = worth;
      resource = r;
    }
  }
  return best;
}

int32_t SpellWorthForHero(const Hero& hero, int spell) {
  if (spell < 0 || spell >= NUM_CASTABLE_SPELLS) return 0;
  // Wisdom sets the highest spell level that counts: none allows level 2, and each step one more.
  if (spellTraits[static_cast<size_t>(spell)].level > hero.skillLevel[SKILL_WISDOM] + 2) return 0;
  if (hero.learned[static_cast<size_t>(spell)] || !hero.HasArtifact(0)) return 0;
  return HeroSpellGain(hero, spell);
}

// The comparison accepts equals, so the last of several equally skilled heroes is returned; a
// player without heroes gives null.
const Hero* StrongestHeroOfPlayer(int player) {
  const Hero* best = nullptr;
  for (const Hero* h : AiHeroesOf(player))
    if (!best || h->GetPrimarySkillTotal() >= best->GetPrimarySkillTotal()) best = h;
  return best;
}

double AiUpgradeGoldFactor(int level) {
  // Gold for upgrades is discounted at the low levels: nothing at level 0, half at level 2, the
  // full price from level 4 and for any level outside the table.
  static constexpr double kFactor[7] = {0, 0.25, 0.5, 0.75, 1, 1, 1};
  return level >= 0 && level < 7 ? kFactor[level] : 1.0;
}

// Works through the slots in order, changing both the army and the wallet. Earlier slots spend
// first, so a later stack may find too little left, and a stack is upgraded whole or not at all.
int32_t AiUpgradeArmy(Army& army, std::array<int32_t, 7>& wallet) {
  int64_t sum = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = army.types[s], count = army.counts[s];
    if (type < 0 || type >= NUM_CREATURES || count <= 0) continue;
    const int upgrade = GetUpgradedCreature(type);
    if (upgrade < 0 || upgrade >= NUM_CREATURES || upgrade == type) continue;
    std::array<int32_t, 7> cost{};
    GetCreatureUpgradeCost(type, count, cost);
    cost[RESOURCE_GOLD] = static_cast<int32_t>(cost[RESOURCE_GOLD] * AiUpgradeGoldFactor(creatureTraits[static_cast<size_t>(type)].level));
    bool covered = true;
    // Every resource is checked before any is taken, so an upgrade that cannot be fully paid
    // leaves the wallet untouched.
    for (int r = 0; r < NUM_RESOURCES; ++r) covered = covered && wallet[static_cast<size_t>(r)] >= cost[static_cast<size_t>(r)];
    if (!covered) continue;
    for (int r = 0; r < NUM_RESOURCES; ++r) wallet[static_cast<size_t>(r)] -= cost[static_cast<size_t>(r)];
    // Ten creatures going from value 100 to 150 add 500. The sum stays in 64 bits until the clamp
    // at the end.
    sum += int64_t{creatureTraits[static_cast<size_t>(upgrade)].aiValue - creatureTraits[static_cast<size_t>(type)].aiValue} * count;
    army.types[s] = upgrade;
  }
  return ClampWorth(sum);
}
