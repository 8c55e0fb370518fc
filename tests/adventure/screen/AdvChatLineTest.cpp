// The adventure screen's chat line: closed it lets every key but Tab pass; open it edits and
// sends; "gosolo" alone hands the local player to the computer, with settings changed for this
// run only and never written to the settings file.
#include "adventure/screen/TAdvChatLine.h"

#include <memory>
#include <string>

#include "TempDir.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/Settings.h"
#include "engine/ui/TTextOnBitmap.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"

namespace {

constexpr int ESC = 1, TAB = 15, ENTER = 28, F3 = 61, A = 30, H = 35, I = 23;

class AdvChatLineTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    savedSettings_ = settings;
    settings.SetFilePath(dir.path() + "/tarnholt.ini");
    settings.SetDefaults();
    ASSERT_TRUE(settings.Save());
    chatLog.Clear();
    window = std::make_unique<ControlWindow>(0, 0, 800, 600);
    window->Add(new TTextOnBitmap(8, 556, 592, 18, "", "smalfont.fnt", "AdRollvr.pcx", 1, TAdvChatLine::STATUS_LINE_ID,
                                 1));
    line = window->Add(new TAdvChatLine(window.get()));
  }
  void TearDown() override {
    soloPlay = false;
    soloPlayer = -1;
    viewerMask = 1;
    networkGameFlag = false;
    chatLog.Clear();
    settings = savedSettings_;
    window.reset();  // its controls give their pictures back to the cache
    ToolkitTest::TearDown();
  }
  int Key(int scanCode) {
    InputEvent e{EVENT_KEY_DOWN, scanCode, 0, 0, 0, 0, 0, nullptr};
    return window->DispatchEvent(e);
  }
  // What the settings file holds, read by a fresh reader.
  Settings Stored() {
    Settings stored;
    stored.SetFilePath(dir.path() + "/tarnholt.ini");
    stored.ReadRegistry();
    return stored;
  }

  TempDir dir;
  std::unique_ptr<ControlWindow> window;
  TAdvChatLine* line = nullptr;

 private:
  Settings savedSettings_;
};

TEST_F(AdvChatLineTest, ClosedLineLetsKeysPassAndTabOpensIt) {
  for (int key : {A, ENTER, ESC, F3}) EXPECT_EQ(Key(key), 0) << key;
  EXPECT_FALSE(line->active);
  EXPECT_TRUE(line->Text().empty());
  EXPECT_EQ(Key(TAB), 1);
  EXPECT_TRUE(line->active);
  EXPECT_TRUE(line->IsActive());
  EXPECT_EQ(window->focusedId, TAdvChatLine::ID);
  EXPECT_EQ(Key(H), 2);
  EXPECT_EQ(Key(I), 2);
  EXPECT_EQ(line->Text(), "hi");
  // Tab while open is an edit key like any other: the line stays open.
  EXPECT_EQ(Key(TAB), 2);
  EXPECT_TRUE(line->active);
}

TEST_F(AdvChatLineTest, EnterSendsANonEmptyLineAndClosesEscEmptiesAndCloses) {
  Key(TAB);
  EXPECT_EQ(Key(ENTER), 1);  // empty: nothing sent, still open
  EXPECT_TRUE(line->active);
  EXPECT_EQ(chatLog.Count(), 0);
  Key(H);
  Key(I);
  EXPECT_EQ(Key(ENTER), 1);
  EXPECT_FALSE(line->active);
  EXPECT_EQ(window->focusedId, -1);
  EXPECT_TRUE(line->Text().empty());
  ASSERT_EQ(chatLog.Count(), 1);
  EXPECT_EQ(chatLog.LineText(0), ": hi");

  Key(TAB);
  Key(A);
  EXPECT_EQ(Key(F3), 1);  // to player 2
  ASSERT_EQ(chatLog.Count(), 2);
  EXPECT_NE(chatLog.LineText(1).find(") a"), std::string::npos);
  EXPECT_FALSE(line->active);

  Key(TAB);
  Key(A);
  EXPECT_EQ(Key(ESC), 1);
  EXPECT_FALSE(line->active);
  EXPECT_TRUE(line->Text().empty());
  EXPECT_EQ(chatLog.Count(), 2);
  EXPECT_EQ(Key(A), 0);  // closed again
}

TEST_F(AdvChatLineTest, OnlyTheExactSoloCommandHandsTheLocalPlayerToTheComputer) {
  struct Case {
    const char* text;
    bool network;
    bool solo;
  } cases[] = {{"GoSolo", false, false}, {"gosolo ", false, false}, {"gosolo", true, false}, {"gosolo", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.network ? " in a network game" : ""));
    networkGameFlag = c.network;
    chatLog.Clear();
    Key(TAB);
    line->SetText(c.text);
    Key(ENTER);
    EXPECT_FALSE(line->active);
    ASSERT_EQ(chatLog.Count(), 1);  // seen as a chat line in every case
    EXPECT_EQ(chatLog.LineText(0), std::string(": ") + c.text);
    EXPECT_EQ(soloPlay, c.solo);
    EXPECT_EQ(viewerMask, c.solo ? 0xFF : 1);
    EXPECT_EQ(settings.combatSpeed, c.solo ? 2 : 0);
  }
  EXPECT_EQ(soloPlayer, 0);
  EXPECT_EQ(settings.walkSpeed, 4);
  EXPECT_EQ(settings.computerWalkSpeed, 4);
  EXPECT_EQ(settings.combatAutoCreatures + settings.combatAutoSpells + settings.combatCatapult +
                settings.combatBallista + settings.combatFirstAidTent,
            5);
}

TEST_F(AdvChatLineTest, SoloSettingsStayInMemoryWhenOtherSettingsAreSaved) {
  settings.combatAutoSpells = 0;
  settings.Save();
  Key(TAB);
  line->SetText("gosolo");
  Key(ENTER);
  settings.musicVolume = 3;  // another screen changes a setting and saves
  ASSERT_TRUE(settings.Save());
  Settings stored = Stored();
  EXPECT_EQ(stored.musicVolume, 3);
  EXPECT_EQ(stored.walkSpeed, 2);
  EXPECT_EQ(stored.computerWalkSpeed, 3);
  EXPECT_EQ(stored.combatSpeed, 0);
  EXPECT_EQ(stored.combatAutoSpells, 0);
  EXPECT_EQ(settings.walkSpeed, 4);  // still in force for this run
  // A value the player chooses afterwards is saved as usual.
  settings.walkSpeed = 3;
  ASSERT_TRUE(settings.Save());
  EXPECT_EQ(Stored().walkSpeed, 3);
  EXPECT_EQ(Stored().combatSpeed, 0);
}

}  // namespace
