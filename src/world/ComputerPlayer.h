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

#include <array>
#include <cstdint>

struct Army;
struct Dwelling;
struct Garrison;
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

  // The choices of a computer player's visit where a human would answer a question.
  // Creatures that join a hero whose army has no free slot: which stay. The default keeps the
  // army as it is.
  virtual void AcceptJoiningCreatures(Hero&, int /*type*/, int /*count*/) {}
  // Whether to pay `cost` gold for a monster of `count` creatures of `type` on `cell` to join
  // rather than fight it. The default never pays.
  virtual bool PrefersNotToFight(Hero&, const MapCell&, int /*type*/, int /*count*/, int /*cost*/) { return false; }
  // A hero in his own side's town, a dwelling to recruit from, a garrison to take from: the
  // defaults do nothing.
  virtual void VisitOwnTown(Hero&, Town&) {}
  virtual void RecruitAtDwelling(Hero&, Dwelling&) {}
  virtual void TakeFromGarrison(Hero&, Garrison&) {}
  // Whether paying `cost` of `resource` outweighs a gain of `gain` experience (a chest's gold
  // against its experience, a tutor's or a shrine's price against the level it brings). The
  // default weighs a unit of any resource as a point of experience.
  virtual bool CostExceedsGain(const Hero&, int /*resource*/, int cost, int gain) { return cost > gain; }
  // Which of power (2) and knowledge (3) a tutor raises. The default takes the lower one,
  // power when they are equal.
  virtual int ChooseBetweenTwo(const Hero& hero);
  // Wears what the hero carries in his backpack where it serves him best. The default leaves
  // the backpack alone.
  virtual void EquipFromBackpack(Hero&) {}
  // An artifact merchant's seven offers (-1 none; a bought offer becomes -1), a war machine
  // factory, an upgrade post, creatures for hire (`count` on offer goes down by those hired),
  // a university's skills, two heroes of one player meeting. The defaults buy, hire, learn and
  // exchange nothing.
  virtual void BuyAtArtifactMerchant(Hero&, std::array<int32_t, 7>& /*offers*/) {}
  virtual void BuyWarMachines(Hero&) {}
  virtual void BuyUpgrades(Hero&) {}
  virtual void AcceptCreatureOffer(Hero&, int /*type*/, int16_t& /*count*/) {}
  virtual void LearnSkills(const MapCell&, Hero&) {}
  virtual void HeroesMeet(Hero&, Hero&) {}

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
