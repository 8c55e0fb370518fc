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
  // One spell of the hero in a round. Spells are not simulated yet: nothing is cast.
  void CastSpell(BattleSimSide& /*enemy*/, int /*round*/) {}
  // The counts into the army; a wiped side clears it (and with removeHero takes its hero off
  // the map).
  void WriteBack(bool removeHero);
  // The winner's consequences of the battle, then both write-backs.
  void ApplyOutcome(BattleSimSide& loser, Town* town);

 private:
  void SetSiege(const Town& town);
  void BuildStacks(double randomFactor);
};

// The first melee round of a non-shooter: (speed + 14 - 2 x tactics advantage) / speed, from
// 1 to 4; a creature of speed 0 walks in round 4.
int FirstMeleeRound(int speed, int tacticsAdvantage);

bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell);
void SimulateBattleForCombat(Hero& attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
                             const MapCell* cell);
int32_t EstimateBattleGain(const Hero& hero, const Hero* enemyHero, const Army& enemyArmy, const Town* town,
                           const MapCell* cell);
