// The combat window's message log (two lines in view, the hold that keeps status texts away
// from new lines, scrolling), its bars, and the chat: the entry line's bound and a received
// line's sender and length. The window's pictures and fonts are the generator's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleHarness.h"
#include "CombatBarArt.h"
#include "DataSet.h"
#include "LodWriter.h"
#include "ResourceTestArchive.h"
#include "SpritesAndFonts.h"
#include "combat/TCombatWindow.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TTextOnBitmap.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"

namespace {

std::vector<LodWriterEntry> Entries(const std::map<std::string, std::vector<uint8_t>>& from) {
  std::vector<LodWriterEntry> entries;
  for (const auto& [name, bytes] : from) entries.push_back({name, bytes, LodEntryTypeFor(name), false});
  return entries;
}

class CombatWindowTest : public BattleTest {
 protected:
  static void SetUpTestSuite() {
    DataSet data;
    AddGameFonts(data);
    AddInterfaceSprites(data);
    AddCombatBarArt(data);
    bitmaps = new std::vector<LodWriterEntry>(Entries(data.bitmapArchive));
    sprites = new std::vector<LodWriterEntry>(Entries(data.spriteArchive));
  }
  static void TearDownTestSuite() {
    delete bitmaps;
    delete sprites;
  }
  void SetUp() override {
    BattleTest::SetUp();
    archive = std::make_unique<ResourceTestArchive>(*bitmaps, *sprites);
    ASSERT_TRUE(archive->Opened());
    platform::SetClockSource(&clock);
    manager->displayed = 1;
    manager->logActive = 1;
  }
  void TearDown() override {
    window.reset();
    platform::SetClockSource(nullptr);
    archive.reset();
    BattleTest::TearDown();
  }
  TCombatWindow& Open(bool placement = false) {
    window = std::make_unique<TCombatWindow>(placement);
    return *window;
  }
  void Log(const std::string& text) { window->AddLogText(text, true, false); }

  static std::vector<LodWriterEntry>* bitmaps;
  static std::vector<LodWriterEntry>* sprites;
  std::unique_ptr<ResourceTestArchive> archive;
  std::unique_ptr<TCombatWindow> window;
  platform::ManualClock clock{5000};
};
std::vector<LodWriterEntry>* CombatWindowTest::bitmaps = nullptr;
std::vector<LodWriterEntry>* CombatWindowTest::sprites = nullptr;

TEST_F(CombatWindowTest, NewLinesComeIntoViewAndHoldOffStatusTexts) {
  TCombatWindow& w = Open();
  EXPECT_EQ(combatWindow, &w);
  Log("The archers shoot.");
  Log("The goblins charge.");
  EXPECT_EQ(w.LogAreaText(), "The archers shoot.\nThe goblins charge.");
  Log("A new round begins.");
  EXPECT_EQ(w.LogAreaText(), "The goblins charge.\nA new round begins.") << "the third scrolls by one";
  EXPECT_EQ(w.firstVisible, 1);

  clock.Advance(2999);
  w.AddLogText("Move the archers here", false, false);
  EXPECT_EQ(w.LogAreaText(), "The goblins charge.\nA new round begins.") << "held within 3000 ms";
  w.AddLogText("Attack the goblins", false, true);
  EXPECT_EQ(w.LogAreaText(), "Attack the goblins") << "a forced status text replaces them";

  w.CheckLogTimeout();
  EXPECT_EQ(w.recentCount, 2) << "the hold lasts 3000 ms";
  clock.Advance(1);
  w.CheckLogTimeout();
  EXPECT_EQ(w.recentCount, 0);
  EXPECT_EQ(w.LogAreaText(), "");
  w.AddLogText("Move the archers here", false, false);
  EXPECT_EQ(w.LogAreaText(), "Move the archers here");
}

TEST_F(CombatWindowTest, ScrollingStaysWithinTheLog) {
  TCombatWindow& w = Open();
  Log("One.");
  w.ScrollLog(1);
  EXPECT_EQ(w.firstVisible, 0) << "fewer than two lines";
  for (const char* line : {"Two.", "Three.", "Four."}) Log(line);
  EXPECT_EQ(w.firstVisible, 2);
  w.ScrollLog(-5);
  EXPECT_EQ(w.LogAreaText(), "One.\nTwo.");
  w.ScrollLog(1);
  EXPECT_EQ(w.LogAreaText(), "Two.\nThree.");
  w.ScrollLog(9);
  EXPECT_EQ(w.firstVisible, 2);
  // The arrows follow: at the end only the one that goes back is live.
  TWidget* up = w.bar->Control(COMBAT_LOG_UP);
  TWidget* down = w.bar->Control(COMBAT_LOG_DOWN);
  ASSERT_TRUE(up && down);
  EXPECT_FALSE(up->flags & WIDGET_DIMMED);
  EXPECT_TRUE(down->flags & WIDGET_DIMMED);
}

TEST_F(CombatWindowTest, ATextWithANewlineIsOneLineWhenItFits) {
  TCombatWindow& w = Open();
  ASSERT_TRUE(w.bar->LogControl()->font);
  Log("The archers shoot.\nTwo goblins perish.");
  ASSERT_EQ(w.logLines.size(), 1u);
  EXPECT_EQ(w.logLines[0], "The archers shoot. Two goblins perish.");
  const std::string longFirst(60, 'w');
  Log(longFirst + "\nthe rest");
  ASSERT_EQ(w.logLines.size(), 3u);
  EXPECT_EQ(w.logLines[1], longFirst);
  EXPECT_EQ(w.logLines[2], "the rest");
  EXPECT_EQ(w.LogAreaText(), longFirst + "\nthe rest");
}

TEST_F(CombatWindowTest, NoLogWhileHiddenOverOrOnThePlacementBar) {
  TCombatWindow& w = Open(true);
  EXPECT_EQ(w.bar->LogControl(), nullptr);
  Log("Lost.");
  EXPECT_TRUE(w.logLines.empty());
  for (int id : {COMBAT_CAST, COMBAT_WAIT, COMBAT_DEFEND})
    EXPECT_TRUE(w.bar->Control(id)->flags & WIDGET_DIMMED) << id;
  ASSERT_TRUE(w.bar->Control(COMBAT_PLACEMENT_DONE));
  w.RebuildControlBar();
  ASSERT_TRUE(w.bar->LogControl());
  EXPECT_EQ(w.bar->Control(COMBAT_PLACEMENT_DONE), nullptr);
  Log("Kept.");
  manager->displayed = 0;
  Log("Hidden.");
  manager->displayed = 1;
  manager->battleOver = 1;
  Log("Over.");
  EXPECT_EQ(w.logLines, std::vector<std::string>{"Kept."});
}

TEST_F(CombatWindowTest, TheChatLineOpensWithTabAndTakesAtMost127Characters) {
  TCombatWindow& w = Open();
  TCombatChatInput& line = *w.chatInput;
  InputEvent key{EVENT_KEY_DOWN, 'a'};
  EXPECT_EQ(line.HandleKey(key), EVENT_UNUSED) << "closed, it lets other keys by";
  InputEvent tab{EVENT_KEY_DOWN, SCAN_TAB};
  EXPECT_EQ(line.HandleKey(tab), EVENT_USED);
  EXPECT_TRUE(line.active);
  EXPECT_FALSE(w.bar->LogControl()->flags & WIDGET_VISIBLE) << "the line covers the log";
  for (int i = 0; i < 200; ++i) {
    InputEvent c{EVENT_KEY_DOWN, 'i'};
    line.HandleKey(c);
  }
  EXPECT_GT(line.Text().size(), 0u);
  EXPECT_LE(line.Text().size(), 127u);
  InputEvent escape{EVENT_KEY_DOWN, SCAN_ESCAPE};
  line.HandleKey(escape);
  EXPECT_FALSE(line.active);
  EXPECT_EQ(line.Text(), "");
  EXPECT_TRUE(w.bar->LogControl()->flags & WIDGET_VISIBLE);
}

TEST_F(CombatWindowTest, AReceivedChatLineIsBoundedAndNamesTheTransportsSender) {
  Open();
  chatLog.Clear();
  std::string error;
  const std::string text = "Hold the line!";
  std::vector<uint8_t> body(text.begin(), text.end());
  body.push_back(0);
  for (char c : std::string("after the end")) body.push_back(static_cast<uint8_t>(c));
  EXPECT_TRUE(TCombatWindow::AcceptChatMessage(1, body, error)) << error;
  ASSERT_EQ(chatLog.Count(), 1);
  EXPECT_NE(chatLog.LineText(0).find("Hold the line!"), std::string::npos);
  EXPECT_EQ(chatLog.LineText(0).find("after"), std::string::npos);

  const std::vector<uint8_t> unending(300, 'x');  // no NUL anywhere
  EXPECT_TRUE(TCombatWindow::AcceptChatMessage(2, unending, error));
  EXPECT_EQ(chatLog.LineText(1).find(std::string(128, 'x')), std::string::npos);
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(8, body, error)) << "a sender outside 0-7";
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(-1, body, error));
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(0, std::vector<uint8_t>{0}, error)) << "an empty line";
  EXPECT_EQ(chatLog.Count(), 2);
  chatLog.Clear();
}

}  // namespace
