// The battle simulation: resolves a fight between two armies without the battlefield, in
// strength units. Each creature has a unit strength from its fight value, hit points and its
// hero's skills; a stack's total is unit strength x count, and losses are taken from the
// totals, the counts following (rounded up). A fight is at most three exchange rounds, each
// side first deciding by a look-ahead on copies whether to close to melee or stay back and
// shoot; a final resolution then wipes the weaker side.
//
// Entry points: SimulateBattle (a battle between computer sides, with every consequence),
// SimulateBattleForCombat (finishing a hidden battle into army copies), EstimateBattleGain
// (what beating an army is worth to a hero; changes nothing) and the strength figures.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/SpellCastCandidate.h"
#include "combat/HiddenBattleFinisher.h"

struct Army;
struct Hero;
struct MapCell;
struct Town;

struct BattleSimStack {
  int32_t slot = 0;
  int32_t creature = 0;
  int32_t count = 0;
  int32_t startCount = 0;
  int32_t speed = 0;
  double meleeFactor = 0.2;
  double finalWeight = 1.0;
  double rangedFactor = 0.0;
  double strengthPerHitPoint = 0.0;
  int32_t firstRound = 1;    // 0 for shooters, else 1-4
  int32_t unitStrength = 1;  // at least 1
  int32_t totalStrength = 0;

  // Takes up to `amount` off the total (never below 0); the count follows, rounded up. What
  // was taken.
  int32_t TakeLoss(int32_t amount);

  // What `base` hit points of the spell's damage take off the stack's total (at most all of
  // it), cast by `caster` against a side led by `targetHero`.
  int32_t DamageFromSpell(int spell, const Hero& caster, const Hero* targetHero, int32_t base) const;
  // The strength an effect spell adds to or takes from the stack.
  int32_t ValueOfEffect(const SpellCastCandidate& candidate, const Hero& caster, const Hero* targetHero) const;
  // The strength a raising spell gives back (never more than the stack lost).
  int32_t ValueOfRaise(const SpellCastCandidate& candidate, const Hero& hero) const;
  void ApplyRaise(int32_t value);
};

class BattleSimSide {
 public:
  // A side for the hero (may be null) and the army it writes back into; `randomFactor` scales
  // its strength; `town` makes it the attacker of a siege; `cell` is the battle's cell.
  BattleSimSide(Hero* hero, Army& army, double randomFactor, const Hero* enemyHero, const Town* town,
                const MapCell* cell);

  std::vector<BattleSimStack> stacks;  // by unit strength ascending, ties in slot order
  bool expertMagic = false;
  int32_t spellPoints = 0;
  bool canCast = false;
  int32_t totalStrength = 0;
  int32_t tacticsAdvantage = 0;
  Hero* hero = nullptr;
  Army* army = nullptr;
  const Hero* enemyHero = nullptr;
  bool siege = false;
  int16_t siegeRound = 0;

  // Spreads a loss over the stacks whose first round lies in lo..hi; the amount left over.
  int32_t DistributeLoss(int32_t amount, int lo, int hi);
  void TakeDamage(int32_t amount, int hi);
  void Wipe();
  int32_t GetRoundDamage(int round, bool melee) const;
  int32_t GetStrength() const;
  int32_t GetMaxSpeed() const;
  bool ShouldEngage(const BattleSimSide& enemy, int round) const;
  // The three exchange rounds and the final resolution, this side attacking.
  void Fight(BattleSimSide& defender);
  // The final resolution: the weaker side (the attacker on a tie) is wiped.
  void FinishBattle(BattleSimSide& defender);
  // The hero's one spell of the round, before the exchange: the most valuable spell he can
  // pay for (ties to the lower id), by its kind; nothing when none is worth anything.
  void CastSpell(BattleSimSide& enemy, int round);

  // The worth of a spell candidate against `enemy`; they fill its value and targets (stack
  // indexes: the target side's for damage, own or enemy for effects).
  void EvaluateDamageSpell(SpellCastCandidate& candidate, const BattleSimSide& enemy) const;
  int32_t ValueOfMassDamage(const SpellCastCandidate& candidate, const BattleSimSide& enemy) const;
  void EvaluateEffectSpell(SpellCastCandidate& candidate, const BattleSimSide& enemy) const;
  // The next stack a chain of lightning jumps to from stack `index`: the nearest below it in
  // the list, then above, not hit yet, standing and hurt by `base`; -1 for none.
  int FindNextChainTarget(const std::vector<bool>& hit, const BattleSimSide& enemy, int index, int32_t base) const;
  // The spell cast on the chosen targets.
  void ApplyDamageSpell(const SpellCastCandidate& candidate, BattleSimSide& enemy);
  void ApplyEffectSpell(const SpellCastCandidate& candidate, BattleSimSide& enemy);
  // An effect on `side`'s target stack (or on every standing stack when the spell needs no
  // target): its strength rises by the effect's value with `gain`, else falls (never below 0).
  static void ApplyEffect(BattleSimSide& side, const SpellCastCandidate& candidate, const Hero& caster, bool gain);
  // The counts into the army; a wiped side clears it (and with removeHero takes its hero off
  // the map).
  void WriteBack(bool removeHero);
  // The winner's consequences of the battle, then both write-backs.
  void ApplyOutcome(BattleSimSide& loser, Town* town);

 private:
  void SetSiege(const Town& town);
  void BuildStacks(double randomFactor);

  // One stack a damage spell hits and what it takes.
  struct SpellHit {
    int index;
    int32_t damage;
  };
  // Every stack of `enemy` the damage spell hits, the main target first; empty when it hurts
  // nobody.
  std::vector<SpellHit> PlanDamageSpell(const SpellCastCandidate& candidate, const BattleSimSide& enemy) const;
};

// The first melee round of a non-shooter: (speed + 14 - 2 x tactics advantage) / speed, from
// 1 to 4; a creature of speed 0 walks in round 4.
int FirstMeleeRound(int speed, int tacticsAdvantage);

bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell);
void SimulateBattleForCombat(Hero& attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
                             const MapCell* cell);

// The finish of a hidden battle past round 30 by the simulation; start-up installs it as the
// battle's finisher.
class SimulatedBattleFinisher : public HiddenBattleFinisher {
 public:
  void Finish(Hero* attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
              const MapCell* cell) override;
};
extern SimulatedBattleFinisher simulatedBattleFinisher;
int32_t EstimateBattleGain(const Hero& hero, const Hero* enemyHero, const Army& enemyArmy, const Town* town,
                           const MapCell* cell);
