// The guarded sites: each bank kind's raid (its question, the surrounded battle against the
// record's own guards from the cell's seed, the reward list naming the strongest guard, the
// reward handed over and the site emptied) and its emptied visit; gold pictured as a large
// heap only beside artifacts; a lost raid; the once-per-battle penalties of the ruins, the
// vault and the graveyard, also for a computer player's hero; the vault's fresh guards, its
// Wisdom limit and its spell kept apart from the visited bits.
#include <string>
#include <vector>

#include "SiteVisitFixture.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/CreatureBanks.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

constexpr int GOLD = 6, WOOD = 0, WISDOM = 7, SPELL_BOOK_SLOT = 17;
constexpr int BANK = 16, DRAGON = 25, RUIN_A = 24, RUIN_B = 84, RUIN_C = 85, VAULT = 63, GRAVEYARD = 108;

// Records each battle the screen is asked to fight and reports the chosen winner.
class RecordingBattleScreen : public BattleScreen {
 public:
  BattleOutcome Fight(const BattleRequest& request) override {
    requests.push_back(request);
    armies.push_back(*request.defenderArmy);
    return {true, winner, 0, -1, false, false};
  }
  std::vector<BattleRequest> requests;
  std::vector<Army> armies;
  int winner = 0;
};

// The computer player's fights, with the guards it was set against.
class GuardRecordingComputer : public ScriptedComputer {
 public:
  std::vector<Army> guards;
  bool SimulateBattle(Hero& h, Hero* d, Army& defenders, Town* t, const MapCell* c) override {
    guards.push_back(defenders);
    return ScriptedComputer::SimulateBattle(h, d, defenders, t, c);
  }
};

class CreatureBanksTest : public SiteVisitFixture {
 protected:
  void SetUp() override {
    SiteVisitFixture::SetUp();
    battleScreen = &screen;
    computerPlayer = &recorder;
    adventureEventTexts[32] = "e32 %s";
    adventureEventTexts[33] = "e33 %s";
    adventureEventTexts[34] = "e34 %s: %s";
    adventureEventTexts[45] = "the %s";
    adventureEventTexts[106] = "e106 ";
    adventureEventTexts[162] = "e162 %s";
    weak = 0;
    strong = 1;
    while (creatureTraits[static_cast<size_t>(strong)].aiValue <= creatureTraits[0].aiValue) ++strong;
  }
  void TearDown() override {
    battleScreen = nullptr;
    SiteVisitFixture::TearDown();
  }

  // A site of `cls` at (x, 5) with a new bank record.
  MapCell& Site(int cls, int x, const CreatureBank& bank, int subtype = 0) {
    const int index = static_cast<int>(game->creatureBanks.size());
    game->creatureBanks.push_back(bank);
    return Object(cls, x, 5, index << 13, subtype);
  }
  // Five weak guards and two strong ones; three creatures of type 2, an artifact, wood and gold.
  CreatureBank RichBank(bool withArtifact = true) const {
    CreatureBank b;
    b.guards.AddCreatures(weak, 5, 0);
    b.guards.AddCreatures(strong, 2, 3);
    b.rewardCreature = 2;
    b.rewardCreatureCount = 3;
    if (withArtifact) b.rewardArtifacts = {ARTIFACT};
    b.rewardResources[WOOD] = 5;
    b.rewardResources[GOLD] = 1000;
    return b;
  }
  static bool Emptied(const MapCell& c) { return ObjectDataBits(c.data, 25, 1) != 0; }
  static const std::string& Plural(int type) { return creatureTraits[static_cast<size_t>(type)].namePlural; }

  static constexpr int ARTIFACT = 10;
  int weak = 0, strong = 1;
  RecordingBattleScreen screen;
  GuardRecordingComputer recorder;
};

TEST_F(CreatureBanksTest, EachBankKindRaidsSurroundedAndListsItsReward) {
  struct Row {
    int cls;
    std::string question, emptied;
  };
  const Row rows[] = {
      {BANK, "? e32 " + creatureBankTraits[3].name, "e33 " + creatureBankTraits[3].name},
      {DRAGON, "? e47", "g425"},
      {RUIN_A, "? e41", "e42 [16 -1]"},
      {RUIN_B, "? e119", "e120 [16 -1]"},
      {RUIN_C, "? e122", "e123 [16 -1]"},
  };
  game->players[0].isHuman = 1;  // fought on the (recording) battle screen
  Hero& hero = Visitor();
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cls);
    while (hero.RemoveArtifact(ARTIFACT)) {
    }
    hero.army.Clear();
    hero.army.AddCreatures(0, 10, -1);
    hero.tempMorale = 0;
    hero.heroFlags = 0;
    Resource(GOLD) = Resource(WOOD) = 0;
    dialogs.shown.clear();
    screen.requests.clear();
    MapCell& cell = Site(r.cls, x, RichBank(), 3);
    const uint32_t point = P(x++, 5);
    CreatureBank& bank = game->creatureBanks.back();
    Visit(hero, cell, true);

    ASSERT_EQ(screen.requests.size(), 1u);
    EXPECT_TRUE(screen.requests[0].surrounded);
    EXPECT_EQ(screen.requests[0].seed, BankBattleSeed(point));
    EXPECT_EQ(screen.requests[0].defenderArmy, &bank.guards) << "the record's own guards";
    EXPECT_EQ(screen.requests[0].defenderOwner, -1);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0], r.question);
    EXPECT_EQ(dialogs.shown[1], "e34 " + Plural(strong) + ": 3 " + Plural(2) + ", the " +
                                    artifactTraits[ARTIFACT].name + ", 5 wood and 1000 gold [21 2] [8 10] [0 5] [35 1000]");
    EXPECT_EQ(hero.army.CountOfType(2), 3);
    EXPECT_TRUE(hero.OwnsArtifact(ARTIFACT));
    EXPECT_EQ(Resource(GOLD), 1000);
    EXPECT_EQ(Resource(WOOD), 5);
    EXPECT_TRUE(Emptied(cell));
    EXPECT_NE(ObjectDataBits(cell.data, 5, 1), 0u) << "visited by player 0's team";

    // Emptied: its text, no battle, no reward; a ruin's morale penalty only once.
    Visit(hero, cell, true);
    EXPECT_EQ(dialogs.Last(), r.emptied);
    Visit(hero, cell, true);
    EXPECT_EQ(screen.requests.size(), 1u);
    EXPECT_EQ(Resource(GOLD), 1000);
    EXPECT_EQ(hero.tempMorale, r.cls == BANK || r.cls == DRAGON ? 0 : -1);
  }
}

TEST_F(CreatureBanksTest, GoldIsALargeHeapOnlyBesideArtifactsAndALostRaidKeepsTheBankFull) {
  Hero& hero = Visitor();
  CreatureBank b = RichBank(false);
  b.rewardCreatureCount = 0;
  MapCell& cell = Site(BANK, 8, b);
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "e34 " + Plural(strong) + ": 5 wood and 1000 gold [0 5] [6 1000]");

  // A single guard is named in the singular.
  CreatureBank one;
  one.guards.AddCreatures(strong, 1, 0);
  one.rewardResources[GOLD] = 200;
  Visit(hero, Site(BANK, 9, one), true);
  EXPECT_EQ(dialogs.Last(), "e34 " + creatureTraits[static_cast<size_t>(strong)].nameSingular + ": 200 gold [6 200]");

  // A raid not won: no reward, the bank stays full, and its guards are those that survived.
  recorder.attackerWins = false;
  MapCell& full = Site(BANK, 10, RichBank());
  Resource(GOLD) = 0;
  dialogs.shown.clear();
  Visit(hero, full, true);
  EXPECT_FALSE(Emptied(full));
  EXPECT_EQ(Resource(GOLD), 0);
  EXPECT_FALSE(hero.OwnsArtifact(ARTIFACT));
  EXPECT_EQ(dialogs.shown.size(), 1u) << "the question alone";
  EXPECT_EQ(game->creatureBanks.back().guards.GetTotalCount(), 7);

  // Declining the question: no battle.
  recorder.attackerWins = true;
  dialogs.answers = {false};
  recorder.guards.clear();
  Visit(hero, full, true);
  EXPECT_TRUE(recorder.guards.empty());
  EXPECT_FALSE(Emptied(full));

  // A map's bank whose record index lies past the list: nothing happens.
  dialogs.shown.clear();
  MapCell& stray = Object(BANK, 11, 5, 4000 << 13);
  Visit(hero, stray, true);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(stray.data, 4000 << 13);
}

TEST_F(CreatureBanksTest, AComputerHeroWeighsTheSiteAndLosesMoraleOnceAtAnEmptiedRuin) {
  Hero& hero = Visitor();
  MapCell& ruin = Site(RUIN_A, 8, RichBank());
  ruin.data |= 1 << 25;
  // Not worth the visit: nothing at all.
  recorder.objectValue = 0;
  Visit(hero, ruin, false);
  EXPECT_EQ(hero.tempMorale, 0);
  EXPECT_EQ(ObjectDataBits(ruin.data, 5, 8), 0u);
  // Worth it: the penalty, once until the next battle, and no box although the hero's owner
  // is a human whose turn the computer plays.
  game->players[0].isHuman = 1;
  recorder.objectValue = 5;
  Visit(hero, ruin, false);
  Visit(hero, ruin, false);
  EXPECT_EQ(hero.tempMorale, -1);
  EXPECT_TRUE(hero.heroFlags & SITE_RUIN_A);
  EXPECT_TRUE(dialogs.shown.empty());
  hero.ClearBattleBonuses();
  Visit(hero, ruin, false);
  EXPECT_EQ(hero.tempMorale, -1);

  // A full bank raided quietly: creatures without room go to the computer player.
  hero.army.Clear();
  for (int s = 0; s < ARMY_SLOTS; ++s) hero.army.AddCreatures(20 + s, 1, s);
  game->players[0].isHuman = 0;
  MapCell& bank = Site(BANK, 9, RichBank());
  Visit(hero, bank, false);
  EXPECT_TRUE(Emptied(bank));
  EXPECT_EQ(recorder.calls.back(), "join 2 x3");
  EXPECT_TRUE(hero.OwnsArtifact(ARTIFACT));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CreatureBanksTest, TheVaultIsRefoughtAtFullGuardsAndTeachesWithinTheWisdomLimit) {
  int level3 = 0;
  while (spellTraits[static_cast<size_t>(level3)].level != 3) ++level3;
  const std::string learned = "e106 '" + spellTraits[static_cast<size_t>(level3)].name + "'.";
  auto vault = [&](int x) -> MapCell& { return Object(VAULT, x, 5, 1 | (level3 << 13)); };
  Hero& hero = Visitor();

  // Lost twice: both battles against 40 and 20 in two stacks; the vault stays full.
  recorder.attackerWins = false;
  MapCell& cell = vault(8);
  Visit(hero, cell, true);
  Visit(hero, cell, true);
  ASSERT_EQ(recorder.guards.size(), 2u);
  for (const Army& g : recorder.guards) {
    EXPECT_EQ(g.GetTotalCount(), VAULT_GUARD_COUNT + VAULT_SECOND_GUARD_COUNT);
    EXPECT_EQ(g.CountOfType(VAULT_SECOND_GUARD), VAULT_SECOND_GUARD_COUNT);
    int secondStacks = 0;
    for (int s = 0; s < ARMY_SLOTS; ++s) secondStacks += g.types[static_cast<size_t>(s)] == VAULT_SECOND_GUARD;
    EXPECT_EQ(secondStacks, VAULT_SECOND_GUARD_STACKS);
  }
  EXPECT_NE(ObjectDataBits(cell.data, 0, 1), 0u);

  // Won: the spell by the hero's book and Wisdom.
  recorder.attackerWins = true;
  struct Row {
    bool book;
    int wisdom;
    bool learns;
    std::string text;
  };
  const Row rows[] = {
      {true, 1, true, learned + " [9 " + std::to_string(level3) + "]"},
      {true, 0, false, learned + " e108"},
      {false, 3, false, learned + " e109"},
  };
  int x = 9;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wisdom);
    Hero& h = Visitor();
    h.learned.fill(0);
    h.skillLevel[WISDOM] = static_cast<uint8_t>(r.wisdom);
    h.worn[SPELL_BOOK_SLOT] = r.book ? Artifact{0, -1} : Artifact{};
    MapCell& v = vault(x++);
    Visit(h, v, true);
    EXPECT_EQ(h.learned[static_cast<size_t>(level3)] != 0, r.learns);
    EXPECT_EQ(dialogs.Last(), r.text);
    EXPECT_EQ(ObjectDataBits(v.data, 0, 1), 0u) << "emptied";
    // Emptied: its text with two bad-luck pictures; luck -2 once.
    h.tempLuck = 0;
    h.heroFlags = 0;
    Visit(h, v, true);
    Visit(h, v, true);
    EXPECT_EQ(dialogs.Last(), "e107 [13 -2] [13 -2]");
    EXPECT_EQ(h.tempLuck, -2);
  }

  // Player 7 in the visitor's team: its visited bit leaves the spell as it was.
  game->scenarioHeader.team[7] = game->scenarioHeader.team[0];
  Hero& h = Visitor();
  h.worn[SPELL_BOOK_SLOT] = Artifact{0, -1};
  h.skillLevel[WISDOM] = 3;
  h.learned.fill(0);
  MapCell& v = vault(x);
  Visit(h, v, true);
  EXPECT_NE(ObjectDataBits(v.data, 12, 1), 0u);
  EXPECT_EQ(static_cast<int>(ObjectDataBits(v.data, 13, 8)), level3);
  EXPECT_TRUE(h.learned[static_cast<size_t>(level3)]);
}

TEST_F(CreatureBanksTest, TheGraveyardWeighsOnMoraleAlsoWhenItsArtifactIsDugUp) {
  Hero& hero = Visitor();
  MapCell& grave = Object(GRAVEYARD, 8, 5, 1 | (ARTIFACT << 13));
  Visit(hero, grave, true);
  EXPECT_EQ(dialogs.shown[0], "? e161");
  EXPECT_EQ(dialogs.Last(), "e162 " + artifactTraits[ARTIFACT].name + " [8 10]");
  EXPECT_TRUE(hero.OwnsArtifact(ARTIFACT));
  EXPECT_EQ(hero.tempMorale, -3);
  EXPECT_EQ(ObjectDataBits(grave.data, 0, 1), 0u);
  Visit(hero, grave, true);
  EXPECT_EQ(dialogs.Last(), "e163 [16 -3] [16 -3] [16 -3]");
  EXPECT_EQ(hero.tempMorale, -3) << "once until the next battle";

  // Declined: nothing. A computer player's hero passes a graveyard its player has visited.
  hero.ClearBattleBonuses();
  dialogs.answers = {false};
  Visit(hero, grave, true);
  EXPECT_EQ(hero.tempMorale, 0);
  Visit(hero, grave, false);
  EXPECT_EQ(hero.tempMorale, 0);
  // A full backpack leaves the artifact buried, but not the penalty.
  for (int i = 0; i < 64; ++i) hero.AddToBackpack(Artifact{ARTIFACT + 1, -1}, -1);
  MapCell& second = Object(GRAVEYARD, 9, 5, 1 | (ARTIFACT << 13));
  Visit(hero, second, true);
  EXPECT_NE(ObjectDataBits(second.data, 0, 1), 0u);
  EXPECT_EQ(dialogs.Last(), "e163 [16 -3] [16 -3] [16 -3]");
  EXPECT_EQ(hero.tempMorale, -3);
}

}  // namespace
}  // namespace advtest
