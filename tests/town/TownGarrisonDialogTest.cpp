// The adventure map's garrison dialog on the town screen's exchange rules, as the game installs
// them: the strips are described by the town's texts and a press moves the troops.
#include <string>

#include "screens/ScreensFixture.h"
#include "engine/ui/TTextWidget.h"
#include "screens/ArmyExchange.h"
#include "screens/GarrisonDialogs.h"
#include "town/TArmyStrip.h"
#include "town/TownManager.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

class TownGarrisonDialog : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Creature(4, {0, 0, 0, 0, 0, 0, 60}, "Pikeman", "Pikemen");
    Creature(30, {0, 0, 0, 0, 0, 0, 60}, "Gremlin", "Gremlins");
    hero_.id = 5;
    hero_.owner = 0;
    hero_.army.AddCreatures(30, 12, 0);
    InstallArmyExchange(&manager_);  // no town shown: the map's dialogs alone use it
  }
  void TearDown() override {
    InstallArmyExchange(nullptr);
    ScreensTest::TearDown();
  }
  static int MarkX(int slot) { return TGarrisonDialog::X + 92 + 62 * slot + 20; }
  static constexpr int UPPER_Y = TGarrisonDialog::Y + 126 + 20, LOWER_Y = TGarrisonDialog::Y + 222 + 20;
  void Move(TGarrisonDialog& d, int x, int y) {
    InputEvent e{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, &d};
    d.HandleEvent(e);
  }
  void Press(TGarrisonDialog& d, int id) {
    InputEvent e{EVENT_COMMAND, CMD_PRESSED, id, 0, 0, 0, 0, &d};
    d.HandleEvent(e);
  }
  std::string Status(TGarrisonDialog& d) {
    return dynamic_cast<TTextWidget*>(d.FindWidget(GARRISON_STATUS_BAR))->Text();
  }

  TownManager manager_;
  Hero hero_;
};

TEST_F(TownGarrisonDialog, APressMovesTheSelectedStackThroughTheTownsExchange) {
  Army garrison;
  garrison.AddCreatures(4, 7, 0);
  TMapGarrisonDialog d(&hero_, 0, &garrison);
  ArmyExchangeState& s = GetArmyExchange().State();
  ASSERT_EQ(&s, &manager_.exchangeState);

  Move(d, MarkX(0), UPPER_Y);
  EXPECT_EQ(Status(d), FormatTextWith(townCommandText[12], {"Pikemen"}));
  Press(d, 115);
  EXPECT_EQ(s.sourceStrip, &d.upperStrip);
  EXPECT_EQ(s.sourceSlot, 0);

  Move(d, MarkX(2), LOWER_Y);  // an empty slot of the hero's
  EXPECT_EQ(s.pendingAction, EXCHANGE_MOVE_OR_SWAP);
  EXPECT_EQ(Status(d), FormatTextWith(townCommandText[6], {"Pikemen"}));
  Press(d, 142);
  EXPECT_EQ(hero_.army.types[2], 4);
  EXPECT_EQ(hero_.army.counts[2], 7);
  EXPECT_FALSE(garrison.HasAnyCreature());
  EXPECT_EQ(s.sourceStrip, nullptr);  // the selection is over

  // The hero's last stack stays: moving it into the garrison is refused.
  hero_.army.ClearSlot(2);
  garrison.AddCreatures(4, 7, 0);
  Move(d, MarkX(0), LOWER_Y);
  Press(d, 140);
  Move(d, MarkX(3), UPPER_Y);
  EXPECT_EQ(s.pendingAction, -1);
  Press(d, 118);
  EXPECT_EQ(hero_.army.counts[0], 12);
}

}  // namespace
