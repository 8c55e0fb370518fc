// HiddenBattleFinisher: settles a hidden battle that is still running after round 30, without
// the battlefield. The battle hands it the two armies as its stacks stand and takes back the
// surviving counts. The computer players' battle simulation answers once it is installed
// through `hiddenBattleFinisher`; until then (and in tests that install their own) the calls
// reach a plain one that lets the stronger army keep its counts and clears the other.
//
// Only the main thread calls it, during a battle.
#pragma once

struct Army;
struct Hero;
struct MapCell;
struct Town;

class HiddenBattleFinisher {
 public:
  virtual ~HiddenBattleFinisher() = default;

  // Writes the survivors into the two armies (a count never rises) and the heroes' spell
  // points. `attacker` and `defender` may be null; `town` is the besieged town, `cell` the
  // battle's map cell (each null when there is none). The plain answer measures each army by
  // hit points times damage and clears the weaker one; the defender holds on a tie.
  virtual void Finish(Hero* attacker, Hero* defender, Army& attackerArmy, Army& defenderArmy, Town* town,
                      const MapCell* cell);
};

// The installed finisher, or null for the plain one.
extern HiddenBattleFinisher* hiddenBattleFinisher;
// The installed finisher, or the plain one.
HiddenBattleFinisher& Finisher();
