/*
 * Resolves battles as arithmetic on two BattleSimSide objects, then carries the result to the
 * armies and heroes. A side is built from an army and an optional hero; Fight runs the exchanges
 * and ends in FinishBattle, and the army keeps its old counts until WriteBack. A side holds its
 * strength twice, as its own total and in its stacks, so damage goes through TakeDamage or Wipe,
 * which lower both. The entry points differ in what follows the fight: SimulateBattle applies
 * every consequence, the finisher only counts and spell points, and EstimateBattleGain works on
 * copies and returns a worth.
 */
#include "ai/BattleSim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "adventure/actions/Visits.h"
#include "ai/HeroValue.h"
#include "engine/core/Random.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SPELL_BOOK = 0;
constexpr int HOLY_GRAIL = 2;
// Worn by either hero it silences both sides, since each side checks its own hero and the enemy's.
constexpr int ORB_OF_INHIBITION = 126;
constexpr int SPELL_IGNORES_WALLS = 14;  // in the book, the hero's troops pass the fort
constexpr int RAISED_CREATURE = 56;
constexpr int CREATURE_FLYER = 0x2;
// A shooter with this flag keeps the default melee factor 0.2 and final weight 1.0; BuildStacks
// lowers them for the others.
constexpr int CREATURE_SHOOTS_WELL = 0x1000;
constexpr int BALLISTA_CREATURE_EXCEPTION = 35;  // shoots over walls without loss

// Brings a 64-bit product back into 32 bits: 50000 x 100000 becomes 2147483647, and a negative
// value becomes 0.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

bool ValidCreature(int k) { return k >= 0 && k < NUM_CREATURES; }

// A fraction of 0.1 against 50 enemies raises 0.12 x 50 = 6. At least one creature is raised, so
// callers must first check that the hero has the skill.
int RaisedByNecromancy(const Hero& hero, int enemyCount) {
  double f = static_cast<double>(hero.GetNecromancyFraction(true)) + 0.02;
  return std::max(1, TruncateWorth(f * enemyCount));
}

}  // namespace

// With unit strength 50 and a total of 500, a loss of 120 leaves 380, which is 7.6 creatures and
// counts as 8. The wounded creature stays until its last strength is gone.
int32_t BattleSimStack::TakeLoss(int32_t amount) {
  if (amount <= 0) return 0;  // a gain is never a loss: totals only fall
  if (totalStrength < amount) {
    int32_t old = totalStrength;
    totalStrength = count = 0;
    return old;
  }
  totalStrength -= amount;
  int64_t unit = std::max(1, unitStrength);
  count = static_cast<int32_t>((totalStrength + unit - 1) / unit);
  return amount;
}

// Integer division: speed 5 gives 19 / 5 = round 3, and a tactics advantage of 3 makes it 13 / 5 =
// round 2.
int FirstMeleeRound(int speed, int tacticsAdvantage) {
  if (speed <= 0) return 4;  // a creature that cannot walk reaches melee last
  return std::clamp((speed + 14 - 2 * tacticsAdvantage) / speed, 1, 4);
}

BattleSimSide::BattleSimSide(Hero* h, Army& a, double randomFactor, const Hero* enemy, const Town* town,
                             const MapCell* cell)
    : hero(h), army(&a), enemyHero(enemy) {
  // Must come before BuildStacks, which reads siege and siegeRound for the first rounds and the
  // shooting penalty.
  if (town) SetSiege(*town);
  spellPoints = hero ? hero->spellPoints : 0;
  canCast = hero && hero->HasArtifact(SPELL_BOOK) && !hero->HasArtifact(ORB_OF_INHIBITION);
  int ground = cell && game ? GetSpecialGroundClass(*game, *cell) : 0;
  // Both sides are built with the same cell, so ground 21 or 33 stops the casting of both.
  if (ground == 21 || ground == 33 || (enemyHero && enemyHero->HasArtifact(ORB_OF_INHIBITION))) canCast = false;
  expertMagic = ground == 46;
  BuildStacks(randomFactor);
}

void BattleSimSide::SetSiege(const Town& town) {
  // Buildings 7, 8 and 9 give rounds 4, 5 and 6; the last one present wins.
  for (int building : {7, 8, 9})
    if (town.TestBuildingBit(building, false)) siegeRound = static_cast<int16_t>(building - 3);
  siege = siegeRound > 0;
  if (hero) {
    if (hero->inBook[SPELL_IGNORES_WALLS]) {
      siege = false;
      siegeRound = 0;
    } else if (siegeRound > 0) {
      // The skill is taken off before the cap of 4 below. From round 6, level 1 gives 5 and still
      // ends at 4, while level 3 gives 3. Walls that are not ignored hold walkers until round 2 at
      // least.
      siegeRound = static_cast<int16_t>(std::max(2, siegeRound - hero->GetSkillLevel(SKILL_BALLISTICS)));
    }
  }
  // No stack may start later than round 4: the exchanges ask for round 4 when they mean every
  // stack.
  siegeRound = std::min<int16_t>(siegeRound, 4);
}

void BattleSimSide::BuildStacks(double randomFactor) {
  // Only the side with the higher skill gets an advantage; the other has 0, not a negative number.
  tacticsAdvantage = std::max(0, (hero ? hero->GetSkillLevel(SKILL_TACTICS) : 0) -
                                     (enemyHero ? enemyHero->GetSkillLevel(SKILL_TACTICS) : 0));
  double factor = randomFactor;
  double rangedBase = 0.2;
  int hpBonus = 0, speedBonus = 0;
  if (hero) {
    int a = hero->GetPrimary(0), d = hero->GetPrimary(1);
    if (enemyHero) {
      // Each skill counts only as far as it exceeds the enemy's opposing one. Attack 10 against
      // defence 6 leaves 4, and with no defence left over the factor is the root of 1.2, about
      // 1.095.
      a = std::max(0, a - enemyHero->GetPrimary(1));
      d = std::max(0, d - enemyHero->GetPrimary(0));
    }
    factor = std::sqrt(1.0 + 0.05 * d) * std::sqrt(1.0 + 0.05 * a) * randomFactor;
    rangedBase = 0.2 * (1.0 + hero->GetArcheryBonus());
    hpBonus = hero->GetHealthBonus();
    speedBonus = hero->GetSpeedBonus();
  }
  totalStrength = 0;
  for (int slot = 0; slot < 7; ++slot) {
    int k = army->types[slot];
    if (!ValidCreature(k)) continue;
    const CreatureTraits& c = creatureTraits[k];
    int hp = std::max(1, static_cast<int>(c.hitPoints));
    // Extra hit points raise strength by the root of their ratio: 25 hit points with a bonus of 11
    // give 36 / 25, a factor of 1.2.
    int hpAdjusted = std::max(1, hp + hpBonus);
    BattleSimStack s;
    s.slot = slot;
    s.creature = k;
    s.count = s.startCount = std::max(0, army->counts[slot]);
    s.speed = c.speed + speedBonus;
    // At least 1: a weak creature or a low factor never makes a stack without strength.
    s.unitStrength = std::max(1, TruncateWorth(std::sqrt(static_cast<double>(hpAdjusted) / hp) * c.fightValue * factor));
    s.totalStrength = Clamp32(static_cast<int64_t>(s.unitStrength) * s.count);
    if (c.flags & CREATURE_RANGED) {
      s.firstRound = 0;
    } else {
      s.firstRound = FirstMeleeRound(s.speed, tacticsAdvantage);
      // The walls can only delay a walker, never speed him up; flyers keep the round their speed
      // gives.
      if (siegeRound > s.firstRound && !(c.flags & CREATURE_FLYER)) s.firstRound = siegeRound;
    }
    // FirstMeleeRound returns at least 1, so only shooters have round 0 here.
    if (s.firstRound == 0) {
      if (!(c.flags & CREATURE_SHOOTS_WELL)) {
        s.meleeFactor = 0.1;
        s.finalWeight = 0.7;
      }
      s.rangedFactor = rangedBase;
      if (c.flags & CREATURE_DOUBLE_RANGED_ESTIMATE) s.rangedFactor *= 2.0;
      // Only the attacker is built with a town, so the walls halve his shooting and never the
      // defender's.
      if (siege && k != BALLISTA_CREATURE_EXCEPTION) s.rangedFactor *= 0.5;
    }
    s.strengthPerHitPoint = static_cast<double>(s.unitStrength) / hpAdjusted;
    stacks.push_back(s);
    totalStrength = Clamp32(static_cast<int64_t>(totalStrength) + s.totalStrength);
  }
  // Losses are shared out from the weakest unit up and round damage is summed from the strongest
  // down. The stable sort keeps equal units in slot order, so results are repeatable.
  std::stable_sort(stacks.begin(), stacks.end(),
                   [](const BattleSimStack& a, const BattleSimStack& b) { return a.unitStrength < b.unitStrength; });
}

// Each stack takes its share of what is still left, so rounding never loses any of the loss.
// Totals 100, 200 and 301 with a loss of 100 take 16, then 200 x 84 / 501 = 33, then the remaining
// 51. If the loss exceeds the range's total, its stacks are emptied and the rest is returned.
int32_t BattleSimSide::DistributeLoss(int32_t amount, int lo, int hi) {
  auto inRange = [lo, hi](const BattleSimStack& s) { return s.firstRound >= lo && s.firstRound <= hi; };
  int64_t pool = 0;
  for (const BattleSimStack& s : stacks)
    if (inRange(s)) pool += s.totalStrength;
  for (BattleSimStack& s : stacks) {
    if (amount <= 0 || pool <= 0) break;
    if (!inRange(s) || s.totalStrength <= 0) continue;
    // In 64 bits: a total times a loss easily passes the 32-bit range.
    int64_t share = static_cast<int64_t>(s.totalStrength) * amount / pool;
    pool -= s.totalStrength;
    amount -= s.TakeLoss(Clamp32(share));
  }
  return amount;
}

void BattleSimSide::Wipe() {
  totalStrength = 0;
  for (BattleSimStack& s : stacks) s.count = s.totalStrength = 0;
}

// With `hi` above 0 the stacks that have closed in, rounds 1 to `hi`, take the loss first, and
// only the excess reaches the shooters and those still walking. With 0 it is spread over all
// stacks at once.
void BattleSimSide::TakeDamage(int32_t amount, int hi) {
  if (amount <= 0) return;
  totalStrength -= std::min(amount, totalStrength);
  if (totalStrength <= 0) {
    Wipe();
    return;
  }
  if (hi > 0) amount = DistributeLoss(amount, 1, hi);
  DistributeLoss(amount, 0, 4);
}

// Round 0 without melee counts the shooters alone; round 4 with melee counts every stack at its
// melee factor. Damage comes from the count, not the total, so a wounded creature still strikes in
// full.
int32_t BattleSimSide::GetRoundDamage(int round, bool melee) const {
  int32_t sum = 0;
  for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
    if (it->firstRound > round) continue;
    double f = it->firstRound == 0 && !melee ? it->rangedFactor : it->meleeFactor;
    sum = TruncateWorth(static_cast<double>(it->count) * it->unitStrength * f + sum);
  }
  return sum;
}

// Weighted for the final resolution: shooters without the special flag count 0.7 of their total,
// so this can be lower than totalStrength.
int32_t BattleSimSide::GetStrength() const {
  int32_t sum = 0;
  for (const BattleSimStack& s : stacks) sum = TruncateWorth(s.totalStrength * s.finalWeight + sum);
  return sum;
}

int32_t BattleSimSide::GetMaxSpeed() const {
  int32_t best = 0;
  for (const BattleSimStack& s : stacks)
    if (s.count > 0) best = std::max(best, s.speed);
  return best;
}

namespace {

void CastSpells(BattleSimSide& a, BattleSimSide& b, int round) {
  // The faster side casts first, before the enemy's spell can touch it. A tie goes to the first
  // argument: the attacker in Fight, the planning side in ShouldEngage.
  if (a.GetMaxSpeed() >= b.GetMaxSpeed()) {
    a.CastSpell(b, round);
    b.CastSpell(a, round);
  } else {
    b.CastSpell(a, round);
    a.CastSpell(b, round);
  }
}

bool BothStand(const BattleSimSide& a, const BattleSimSide& b) { return a.totalStrength > 0 && b.totalStrength > 0; }

}  // namespace

// Tries every round in which this side could close in and says whether the present one is best.
// The answer holds for this round only; Fight asks again in the next, with the losses taken since.
bool BattleSimSide::ShouldEngage(const BattleSimSide& enemy, int r) const {
  bool canEngage = std::any_of(stacks.begin(), stacks.end(), [r](const BattleSimStack& s) {
    return s.count > 0 && s.firstRound >= 1 && s.firstRound <= r;
  });
  if (!canEngage) return false;
  int bestPlan = 4;
  int64_t best = 0;
  // Plan p shoots until round p - 1 and fights in melee from round p to 3; plan 4 never closes in.
  // Each plan starts from fresh copies, so no losses carry over to the next.
  for (int plan = 4; plan >= r; --plan) {
    BattleSimSide q = *this, e = enemy;
    for (int i = r; i < plan && BothStand(q, e); ++i) {
      CastSpells(q, e, i);
      int32_t dq = q.GetRoundDamage(0, false), de = e.GetRoundDamage(0, false);
      q.TakeDamage(de, 0);
      e.TakeDamage(dq, 0);
    }
    for (int i = plan; i <= 3 && BothStand(q, e); ++i) {
      CastSpells(q, e, i);
      // Those who have arrived strike while the own shooters keep shooting; the whole enemy army
      // answers at melee strength.
      int32_t dq = q.GetRoundDamage(i, false), de = e.GetRoundDamage(4, true);
      q.TakeDamage(de, i);
      e.TakeDamage(dq, 0);
    }
    q.FinishBattle(e);
    // A win scores the strength left, a defeat minus the enemy's, so among lost plans the one that
    // costs the enemy most is preferred.
    int64_t outcome = q.totalStrength > 0 ? q.totalStrength : -static_cast<int64_t>(e.totalStrength);
    // Plans run from late to early and only a better outcome replaces the best, so on a tie the
    // side waits.
    if (plan == 4 || outcome > best) {
      best = outcome;
      bestPlan = plan;
    }
  }
  return bestPlan == r;
}

void BattleSimSide::Fight(BattleSimSide& b) {
  for (int r = 1; r <= 3 && BothStand(*this, b); ++r) {
    // Both sides decide on the same state, before any spell of the round is cast.
    bool engageA = ShouldEngage(b, r);
    bool engageB = b.ShouldEngage(*this, r);
    CastSpells(*this, b, r);
    if (engageB) {
      // Both damages are taken before either loss is applied, so the blows are simultaneous. When
      // the defender closes in, everyone fights at melee strength, the attacker's shooters too,
      // whatever the attacker chose.
      int32_t da = GetRoundDamage(4, true), db = b.GetRoundDamage(4, true);
      TakeDamage(db, 0);
      b.TakeDamage(da, 0);
    } else if (engageA) {
      int32_t da = GetRoundDamage(r, false), db = b.GetRoundDamage(4, true);
      TakeDamage(db, r);
      b.TakeDamage(da, 0);
    } else {
      int32_t da = GetRoundDamage(0, false), db = b.GetRoundDamage(0, false);
      TakeDamage(db, 0);
      b.TakeDamage(da, 0);
    }
  }
  FinishBattle(b);
}

// The winner pays (weaker / stronger + 0.05) x weaker: 1000 against 500 costs 0.55 x 500 = 275.
// Near equality the price can exceed what he has: 1000 against 980 costs about 1009, and both
// sides end up wiped.
void BattleSimSide::FinishBattle(BattleSimSide& b) {
  float sA = static_cast<float>(GetStrength());
  float sB = static_cast<float>(b.GetStrength());
  // A side without strength needs no resolution, and two of them would divide zero by zero.
  if (sA == 0.0f || sB == 0.0f) return;
  if (sA > sB) {
    b.Wipe();
    TakeDamage(TruncateWorth((sB / sA + 0.05f) * sB), 0);
  } else {
    Wipe();
    b.TakeDamage(TruncateWorth((sA / sB + 0.05f) * sA), 0);
  }
}

// A wiped side clears all seven slots, while a standing one writes only the slots it built stacks
// from.
void BattleSimSide::WriteBack(bool removeHero) {
  if (totalStrength <= 0) {
    for (int slot = 0; slot < 7; ++slot) army->ClearSlot(slot);
    if (removeHero && hero) RemoveHeroWithEffect(hero, 0);
    return;
  }
  for (const BattleSimStack& s : stacks) {
    if (s.count > 0)
      army->counts[s.slot] = s.count;
    else
      army->ClearSlot(s.slot);
  }
}

void BattleSimSide::ApplyOutcome(BattleSimSide& loser, Town* town) {
  // Taken before the write-backs, which empty a beaten army; necromancy needs the number that went
  // into battle.
  const int loserCount = loser.army->GetTotalCount();
  if (hero) hero->spellPoints = static_cast<int16_t>(std::clamp(spellPoints, 0, 32767));
  if (loser.hero) loser.hero->spellPoints = static_cast<int16_t>(std::clamp(loser.spellPoints, 0, 32767));
  // A wiped hero loses the grail, on either side (both may be wiped).
  for (BattleSimSide* side : {this, &loser})
    if (side->totalStrength <= 0 && side->hero) side->hero->RemoveArtifact(HOLY_GRAIL);
  const bool won = totalStrength > 0 && hero;
  if (won) {
    // An escaped hero adds nothing to the experience and keeps his artifacts from the winner, but
    // WriteBack still takes him off the map.
    bool escaped = loser.hero && RandomInRange(0, 100) < 60;
    int value = game ? game->GetArmyValue(*loser.army, escaped ? nullptr : loser.hero) : 0;
    hero->GainExperience(TruncateWorth(static_cast<double>(hero->GetLearningFactor()) * value), true, true);
    if (loser.hero) {
      loser.hero->RemoveArtifact(HOLY_GRAIL);
      if (!escaped) hero->TakeArtifactsFrom(*loser.hero);
    }
    if (town && game) game->SetTownOwner(town->townId, hero->owner, false, true);
  }
  // The experience above needed the loser's army intact, and the raised creatures below must come
  // after: a later write-back would overwrite the counts of the slots they joined.
  WriteBack(true);
  loser.WriteBack(true);
  if (won) {
    if (hero->GetSkillLevel(SKILL_NECROMANCY) > 0)
      army->AddCreatures(RAISED_CREATURE, RaisedByNecromancy(*hero, loserCount), -1);
    int eagle = hero->GetSkillLevel(SKILL_EAGLE_EYE);
    if (eagle > 0 && loser.hero && hero->HasArtifact(SPELL_BOOK)) {
      int wisdom = hero->GetSkillLevel(SKILL_WISDOM);
      // At most one spell is learned, the lowest id that qualifies. With eagle eye 1 and no wisdom
      // both limits allow levels up to 2.
      for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
        const SpellTraits& t = spellTraits[s];
        if (!loser.hero->inBook[s] || hero->learned[s] || !(t.flags & 1)) continue;
        if (t.level > eagle + 1 || t.level > wisdom + 2) continue;
        hero->LearnSpell(s);
        break;
      }
    }
  }
  if (hero) hero->ClearBattleBonuses();
  if (loser.hero) loser.hero->ClearBattleBonuses();
}

namespace {

// Scales a side's strength by 0.75 to 1.25.
double RandomSideFactor() { return static_cast<float>(RandomInRange(75, 125) * 0.01); }

}  // namespace

bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell) {
  double fA = RandomSideFactor();
  double fB = RandomSideFactor();
  BattleSimSide a(&attacker, attacker.army, fA, defender, town, cell);
  BattleSimSide b(defender, defenderArmy, fB, &attacker, nullptr, cell);
  a.Fight(b);
  if (a.totalStrength > 0) {
    a.ApplyOutcome(b, town);
    return true;
  }
  // Also reached when both sides are wiped; ApplyOutcome then finds no winner and only clears up.
  // The town is left out because a successful defence does not change its owner.
  b.ApplyOutcome(a, nullptr);
  return false;
}

namespace {

// The counts of both armies after the fight, and the heroes' spell points; the attacker may be
// missing when a hidden battle is finished.
void SimulateIntoArmies(Hero* attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
                        const MapCell* cell) {
  double fA = RandomSideFactor();
  double fB = RandomSideFactor();
  BattleSimSide a(attacker, attackerArmy, fA, defender, town, cell);
  BattleSimSide b(defender, defenderArmy, fB, attacker, nullptr, cell);
  a.Fight(b);
  // False keeps a beaten hero on the map; only his army is cleared.
  a.WriteBack(false);
  b.WriteBack(false);
  if (attacker) attacker->spellPoints = static_cast<int16_t>(std::clamp(a.spellPoints, 0, 32767));
  if (defender) defender->spellPoints = static_cast<int16_t>(std::clamp(b.spellPoints, 0, 32767));
}

}  // namespace

void SimulateBattleForCombat(Hero& attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
                             const MapCell* cell) {
  SimulateIntoArmies(&attacker, defender, attackerArmy, defenderArmy, town, cell);
}

SimulatedBattleFinisher simulatedBattleFinisher;

void SimulatedBattleFinisher::Finish(Hero* attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy,
                                     Town* town, const MapCell* cell) {
  SimulateIntoArmies(attacker, defender, attackerArmy, defenderArmy, town, cell);
}

int32_t EstimateBattleGain(const Hero& hero, const Hero* enemyHero, const Army& enemyArmy, const Town* town,
                           const MapCell* cell) {
  if (!game) return 0;
  // Everything runs on copies: the estimate changes nothing.
  Hero own = hero;
  Army enemyCopy = enemyArmy;
  std::optional<Hero> enemy;
  if (enemyHero) enemy = *enemyHero;
  const VictoryCondition& victory = game->victoryCondition;
  double factorA = own.aiAggression;
  // Halving his own strength makes a hero named by this victory condition accept only clearly
  // better odds.
  if (victory.type == 5 && victory.heroIndex == hero.id) factorA *= 0.5;
  // Fixed factors instead of random ones, so the same position always starts from the same
  // strengths. Without a human involved the enemy counts as a quarter stronger than he is.
  double factorB = 1.25;
  bool human = hero.IsOwnedByHuman() || (enemyHero && enemyHero->IsOwnedByHuman()) ||
               (town && town->townOwner >= 0 && game->IsHumanPlayer(town->townOwner));
  if (human) {
    static constexpr double kByDifficulty[5] = {0.5, 0.5, 1.0, 1.25, 1.25};
    factorB = kByDifficulty[std::clamp<int>(game->setup.difficulty, 0, 4)];
  }
  BattleSimSide a(&own, own.army, factorA, enemy ? &*enemy : nullptr, town, cell);
  BattleSimSide b(enemy ? &*enemy : nullptr, enemyCopy, factorB, &own, nullptr, cell);
  a.Fight(b);
  if (a.totalStrength <= 0) return -1000000000;
  // Needed before the loss is measured: own.army has its old counts until now.
  a.WriteBack(false);
  int x = TruncateWorth(static_cast<double>(hero.GetLearningFactor()) * game->GetArmyValue(enemyArmy, nullptr));
  int64_t result = TruncateWorth(ExperienceWeight(hero, own.army) * x);
  // Raised creatures join the copy before its value is taken, so they offset the loss and can even
  // turn it into a gain.
  if (hero.GetSkillLevel(SKILL_NECROMANCY) > 0)
    own.army.AddCreatures(RAISED_CREATURE, RaisedByNecromancy(hero, enemyArmy.GetTotalCount()), -1);
  int64_t realValue = hero.army.GetTotalValue();
  int64_t loss = realValue - own.army.GetTotalValue();
  result -= loss;
  // A poor result is forgiven when less than a quarter of the army is lost. With an army worth
  // 10000 and experience worth 500, a loss of 2000 gives 0 instead of -1500, but a loss of 3000
  // stays at -2500.
  if (result < 0 && 4 * loss < realValue) result = 0;
  if (enemyHero || town) {
    int owner = town ? town->townOwner : enemyHero->owner;
    result = TruncateWorth(AggressionFactor(owner) * enemyArmy.GetTotalValue() + static_cast<double>(result));
  }
  if (enemyHero) {
    // Large enough to outweigh ordinary gains; if the enemy hero is named by both conditions, the
    // two bonuses add up.
    if (victory.type == 5 && victory.heroIndex == enemyHero->id && victory.AllowsPlayer(*game, currentPlayerIndex))
      result += 5000000;
    if (game->lossCondition.type == 1 && game->lossCondition.heroIndex == enemyHero->id) result += 5000000;
  }
  return TruncateWorth(static_cast<double>(result));
}


