// The combat results window on the generated data: the outcome texts and music by viewer and
// winner, the casualty rows (types summed in order of appearance, at most seven shown, all 21
// stack slots counted), the names of sides without a hero, and the auto-close.
#include <gtest/gtest.h>

#include <memory>

#include "DataSet.h"
#include "StatusPanelArt.h"
#include "combat/CombatManager.h"
#include "combat/TCombatResultsWindow.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/ui/TSpriteWidget.h"
#include "platform/Clock.h"
#include "world/Hero.h"

namespace {

// Builds small battles by hand and compares the results window, and the free functions behind it,
// with texts, pictures and music worked out in the tests. The fixture renames the first twelve
// creatures in the global creature table and puts the old table back afterwards. Stacks have to be
// filled before the window is made, because its constructor already lays out the names and
// casualty rows that are checked.
void AddResultsArt(DataSet& data) { AddStatusPanelArt(data); }

class ResultsWindowTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    // The local static is built at the first call and kept until the program ends, so later tests
    // reuse the same folder.
    static toolkit_test::GameFolder folder(AddResultsArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    // The table is global, so the copy has to be taken before the loop below overwrites it.
    savedCreatures = creatureTraits;
    battle = std::make_unique<CombatManager>();
    for (int k = 0; k < 12; ++k) {
      creatureTraits[k].nameSingular = "Beast" + std::to_string(k);
      creatureTraits[k].namePlural = "Beasts" + std::to_string(k);
      // The value rises with the creature number, which settles who names a side without a hero:
      // creature 6 at 16 beats creature 5 at 15.
      creatureTraits[k].aiValue = static_cast<int16_t>(10 + k);
    }
    hero.id = 3;
    std::snprintf(hero.name, sizeof hero.name, "Orla");
  }
  void TearDown() override {
    battle.reset();
    creatureTraits = savedCreatures;
    ToolkitTest::TearDown();
  }
  // Start minus left is what the stack lost; equal counts make a stack that took part without
  // losses.
  void Stack(int side, int slot, int creature, int start, int left) {
    CombatStack& s = battle->stacks[side][slot];
    s.creatureId = creature;
    s.startCount = start;
    s.count = left;
  }

  std::unique_ptr<CombatManager> battle;
  std::array<CreatureTraits, NUM_CREATURES> savedCreatures;
  Hero hero;
};

TEST_F(ResultsWindowTest, OutcomeTextAndMusicByViewerAndWinner) {
  Hero defender = hero;
  const std::string won = GeneralText(305) + std::string(" ") + FormatText(GeneralText(306), "Orla", 250);
  struct Case {
    int viewer, winner;
    const Hero* viewerHero;
    bool defends, town, surrendered, retreated;
    std::string text;
    int music;
  } cases[] = {
      {0, 0, &hero, false, false, false, false, won, RESULTS_MUSIC_WIN},
      {1, 1, &defender, true, true, false, false,
       GeneralText(305) + std::string(" ") + FormatText(GeneralText(306), "Orla", 250), RESULTS_MUSIC_DEFEND_CASTLE},
      {0, 0, nullptr, false, false, true, true, GeneralText(303), RESULTS_MUSIC_WIN},  // surrender named first
      {1, 0, &defender, true, true, false, false, FormatText(GeneralText(309), "Orla"), RESULTS_MUSIC_LOSE_CASTLE},
      {0, 1, &hero, false, true, false, true, FormatText(GeneralText(308), "Orla"), RESULTS_MUSIC_RETREAT},
      {0, 1, &hero, false, false, true, false, FormatText(GeneralText(307), "Orla"), RESULTS_MUSIC_SURRENDER},
      {1, 0, nullptr, false, true, false, false, GeneralText(312), RESULTS_MUSIC_LOSE_CASTLE},
      {1, 0, nullptr, false, false, false, true, GeneralText(311), RESULTS_MUSIC_RETREAT},
      {2, -1, nullptr, false, false, false, false, GeneralText(312), RESULTS_MUSIC_LOSE},  // both sides died
  };
  // Viewer equal to winner means a win. Among the defeats, flight outranks the town: the fifth
  // case has both town and retreated set and gets the retreat music, not the one for a lost
  // castle.
  for (const Case& c : cases) {
    const CombatResultsOutcome out = ChooseCombatResultsOutcome(c.viewer, c.winner, c.viewerHero, c.defends, c.town,
                                                                c.surrendered, c.retreated, 250);
    EXPECT_EQ(out.text, c.text) << c.viewer << " " << c.winner;
    EXPECT_EQ(out.music, c.music) << c.viewer << " " << c.winner;
    // Both texts come from the same table, so they would also match if it held nothing; this
    // demands at least one character that is not a space.
    EXPECT_NE(out.text.find_first_not_of(' '), std::string::npos);
  }
  EXPECT_STREQ(COMBAT_RESULTS_TRACKS[RESULTS_MUSIC_LOSE_CASTLE], "losecastle");
}

TEST_F(ResultsWindowTest, CasualtyRowsSumTypesShowSevenAndCountSlotTwenty) {
  // Side 0 (the hero's) lost nine stacks of eight types; a stack in slot 20 counts too.
  for (int slot = 0; slot < 8; ++slot) Stack(0, slot, slot, 10, 10 - (slot + 1));
  Stack(0, 20, 2, 5, 0);
  Stack(0, 9, 11, 4, 4);  // no losses: no entry
  const std::vector<CombatCasualty> rows = CountCasualties(battle->stacks[0]);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[2].creature, 2);
  EXPECT_EQ(rows[2].lost, 3 + 5) << "slot 20's losses join their type";
  // The row is centred: each picture fewer moves its start right by 21, half the step of 42, so
  // one picture starts at 98 + 6 * 21 = 224.
  EXPECT_EQ(CasualtyRowStartX(7), 98);
  EXPECT_EQ(CasualtyRowStartX(1), 224);

  // Side 1 has no hero, one stack of creature 4, and lost nothing: named in the singular.
  Stack(1, 0, 4, 6, 6);
  TCombatResultsWindow window(&hero, nullptr, 0, 0, false, 77, *battle);
  EXPECT_EQ(combatResultsWindow, &window);
  EXPECT_EQ(window.SideName(0), "Orla");
  EXPECT_EQ(window.SideName(1), "Beast4");
  EXPECT_EQ(window.TextOf(RESULTS_NAME_RIGHT), "Beast4");
  EXPECT_EQ(window.TextOf(RESULTS_OUTCOME), GeneralText(305) + std::string(" ") +
                                               FormatText(GeneralText(306), "Orla", 77));
  EXPECT_EQ(window.musicIndex, RESULTS_MUSIC_WIN);
  EXPECT_EQ(window.clipRow, 0);
  // Side 0's row: seven pictures and counts from x 98 in steps of 42; side 1's: text 32.
  int pictures = 0;
  std::vector<int> xs;
  // Text controls share this id, so the cast keeps just the sprites, and y 343 picks side 0's row.
  for (TWidget* w : window.controls)
    if (dynamic_cast<TSpriteWidget*>(w) && w->id == RESULTS_DECOR && w->y == 343) xs.push_back(w->x);
  pictures = static_cast<int>(xs.size());
  EXPECT_EQ(pictures, 7);
  EXPECT_EQ(xs.front(), 98);
  EXPECT_EQ(xs.back(), 98 + 6 * 42);
  const std::string decor = window.TextOf(RESULTS_DECOR);
  EXPECT_NE(decor.find(GeneralText(32)), std::string::npos) << "the defender lost nothing";
  // Creature 7 lost 8 as well, but it is the eighth type and falls outside the seven shown, so
  // this 8 is creature 2's 3 + 5.
  EXPECT_NE(decor.find("|8|"), std::string::npos) << "creature 2's count";
  EXPECT_NE(decor.find(GeneralText(411)), std::string::npos);
  EXPECT_NE(decor.find(GeneralText(412)), std::string::npos);
}

TEST_F(ResultsWindowTest, ADrawShowsBothDefeatedAndTheWindowClosesByItself) {
  Stack(0, 0, 3, 4, 0);
  Stack(1, 0, 5, 2, 0);
  Stack(1, 1, 6, 2, 0);
  TCombatResultsWindow window(nullptr, nullptr, 2, -1, false, 0, *battle);
  EXPECT_EQ(window.SideName(1), "Beasts6") << "two stacks: the plural of the most valuable";
  EXPECT_EQ(window.clipRow, 5);
  const std::string decor = window.TextOf(RESULTS_DECOR);
  EXPECT_EQ(decor.find(GeneralText(411)), std::string::npos);
  EXPECT_EQ(window.TextOf(RESULTS_OUTCOME), GeneralText(312));

  InputEvent event;
  event.type = EVENT_MOUSE_MOVE;
  EXPECT_EQ(window.HandleEvent(event), EVENT_USED) << "no auto-close time: waits for OK";
  // A time equal to now is already due, so the next event of whatever kind, here a mouse move, is
  // turned into the close command.
  window.autoCloseTime = platform::TimeGetTime();
  EXPECT_EQ(window.HandleEvent(event), EVENT_REWRITTEN);
  EXPECT_EQ(event.subtype, CMD_CLOSE);
  // Zero means no auto-close, so the next event is not turned into a second close.
  EXPECT_EQ(window.autoCloseTime, 0u);
}

}  // namespace
