// ComputerPlayer: what the game rules ask of the computer players: to study the map once a game
// is started or loaded, to pick a secondary skill at a level-up (for a computer's hero, a
// hero being set up, or a level-up dialog that timed out), the worth of visiting an object
// (the route search weighs guards and targets by it), and to fight out a battle in which no
// human takes part. The computer players install
// theirs through `computerPlayer`; until they do (and in tests that install a recording one)
// the calls reach one that studies nothing and takes the first offer.
//
// Only the main thread calls it.
#pragma once

#include <cstdint>

struct Army;
struct Hero;
struct MapCell;
struct Town;

// A worth at or below this forbids what it is the worth of.
constexpr int32_t FORBIDDEN_WORTH = -500000000;

class ComputerPlayer {
 public:
  virtual ~ComputerPlayer() = default;

  // The game's map is new (a game started or loaded).
  virtual void AnalyseMap() {}
  // The pick between two secondary skills offered at a level-up: skillA or skillB (-1 none).
  // The default takes skillA whenever there is one.
  virtual int ChooseLevelUpSkill(const Hero& hero, int skillA, int skillB, bool firstFlag, bool secondFlag);
  // The worth for the hero of visiting the object at a packed position: negative for costs
  // such as guards, FORBIDDEN_WORTH or less for never. The default weighs nothing: 0.
  virtual int ValueOfObjectAt(const Hero& hero, uint32_t position);
  // A battle of the attacker's army against `defenderArmy` (led by `defender` when not null,
  // besieging `town` when not null, at `cell` when not null) resolved without a screen, with
  // every consequence written back; true when the attacker won. The default changes nothing
  // and lets the army with the greater strength figure win (the defender on a tie).
  virtual bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell);
  // Before a battle on the screen: the computer orders the hero's army against the enemy's
  // (`enemy` may be null). The default leaves it as it stands.
  virtual void ArrangeArmyForBattle(Hero& hero, const Hero* enemy, const Army& enemyArmy) {
    (void)hero;
    (void)enemy;
    (void)enemyArmy;
  }
};

// The installed computer players, or null for the silent one.
extern ComputerPlayer* computerPlayer;
// The installed computer players, or the silent one.
ComputerPlayer& Computer();
