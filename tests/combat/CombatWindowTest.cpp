// The combat window's message log (two lines in view, the hold that keeps status texts away
// from new lines, scrolling), its bars, and the chat: the entry line's bound and a received
// line's sender and length. The window's pictures and fonts are the generator's own.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "AdventureWindowArt.h"
#include "CombatBarArt.h"
#include "CombatArtKit.h"
#include "CombatPopupArt.h"
#include "DataSet.h"
#include "LodWriter.h"
#include "ResourceTestArchive.h"
#include "SpritesAndFonts.h"
#include "combat/TCombatWindow.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TTextOnBitmap.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"

namespace {

// Turns a name-to-bytes map into archive entries, deriving each entry's type from its name. The
// bytes are copied, so the entries stay usable after the DataSet is gone.
std::vector<LodWriterEntry> Entries(const std::map<std::string, std::vector<uint8_t>>& from) {
  std::vector<LodWriterEntry> entries;
  for (const auto& [name, bytes] : from) entries.push_back({name, bytes, LodEntryTypeFor(name), false});
  return entries;
}

// Puts a combat window on top of the battle harness. The generated entries are made once for the
// suite, while each test opens its own archive, clock and window. Time moves when a test advances
// the clock, which makes the log's hold exact to the millisecond.
class CombatWindowTest : public BattleTest {
 protected:
  static void SetUpTestSuite() {
    DataSet data;
    AddGameFonts(data);
    AddInterfaceSprites(data);
    AddCombatBarArt(data);
    AddCombatPopupArt(data);
    AddDialogAndQuickViewArt(data);
    datagen::combatart::AddSpellPictures(data);  // the spell icons
    // The data set is local to this function; these heap copies outlive it and are freed in
    // TearDownTestSuite.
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
    // The log takes no lines while the battle is not displayed, so the tests start with it shown.
    manager->displayed = 1;
    manager->logActive = 1;
  }
  void TearDown() override {
    // The window goes first, while the archive, the clock and the battle behind it still exist.
    // The clock source is then detached before the fixture's clock is destroyed.
    window.reset();
    platform::SetClockSource(nullptr);
    archive.reset();
    BattleTest::TearDown();
  }
  // The new window is built before the assignment destroys the old one. Tests that open several
  // therefore call window.reset() in between, so that two never exist at once.
  TCombatWindow& Open(bool placement = false) {
    window = std::make_unique<TCombatWindow>(placement);
    return *window;
  }
  // Adds a lasting log line. With the second argument false the text is a passing status text, and
  // the third then forces it past the hold.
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
  // Three lines with two in view put the first visible one at 3 - 2 = 1.
  EXPECT_EQ(w.firstVisible, 1);

  // One millisecond short of the hold, counted from the last line added.
  clock.Advance(2999);
  w.AddLogText("Move the archers here", false, false);
  EXPECT_EQ(w.LogAreaText(), "The goblins charge.\nA new round begins.") << "held within 3000 ms";
  w.AddLogText("Attack the goblins", false, true);
  EXPECT_EQ(w.LogAreaText(), "Attack the goblins") << "a forced status text replaces them";

  w.CheckLogTimeout();
  // The forced text replaced what is shown but did not end the hold. The count is 2 although three
  // lines were logged: it covers the lines in view.
  EXPECT_EQ(w.recentCount, 2) << "the hold lasts 3000 ms";
  // The clock now stands exactly 3000 ms after the last line, and that is enough: the limit itself
  // already ends the hold. The area is emptied too, the forced text included.
  clock.Advance(1);
  w.CheckLogTimeout();
  EXPECT_EQ(w.recentCount, 0);
  EXPECT_EQ(w.LogAreaText(), "");
  // The same unforced text that was refused above is accepted now that no recent line is held.
  w.AddLogText("Move the archers here", false, false);
  EXPECT_EQ(w.LogAreaText(), "Move the archers here");
}

TEST_F(CombatWindowTest, ScrollingStaysWithinTheLog) {
  TCombatWindow& w = Open();
  Log("One.");
  w.ScrollLog(1);
  EXPECT_EQ(w.firstVisible, 0) << "fewer than two lines";
  for (const char* line : {"Two.", "Three.", "Four."}) Log(line);
  // Four lines allow first positions 0 to 2, and each new line moves the view to the end. From
  // there -5 stops at 0, +1 gives 1, and +9 stops at 2 again.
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
  // Whether a text fits is a matter of its drawn width, so the log control needs its font for this
  // test to mean anything.
  ASSERT_TRUE(w.bar->LogControl()->font);
  // The two parts fit side by side, so the newline becomes a space and one entry is stored.
  Log("The archers shoot.\nTwo goblins perish.");
  ASSERT_EQ(w.logLines.size(), 1u);
  EXPECT_EQ(w.logLines[0], "The archers shoot. Two goblins perish.");
  // Sixty wide letters leave no room for the rest, so the text is split at its newline into two
  // entries, which makes three with the joined one before.
  const std::string longFirst(60, 'w');
  Log(longFirst + "\nthe rest");
  ASSERT_EQ(w.logLines.size(), 3u);
  EXPECT_EQ(w.logLines[1], longFirst);
  EXPECT_EQ(w.logLines[2], "the rest");
  EXPECT_EQ(w.LogAreaText(), longFirst + "\nthe rest");
}

TEST_F(CombatWindowTest, NoLogWhileHiddenOverOrOnThePlacementBar) {
  TCombatWindow& w = Open(true);
  // The placement bar has no log line, and a text logged during placement is dropped, not saved
  // up: it is still absent after the control bar has come.
  EXPECT_EQ(w.bar->LogControl(), nullptr);
  Log("Lost.");
  EXPECT_TRUE(w.logLines.empty());
  for (int id : {COMBAT_CAST, COMBAT_WAIT, COMBAT_DEFEND})
    EXPECT_TRUE(w.bar->Control(id)->flags & WIDGET_DIMMED) << id;
  ASSERT_TRUE(w.bar->Control(COMBAT_PLACEMENT_DONE));
  // Replaces the placement bar by the control bar in the same window. Controls are looked up
  // afresh afterwards, since the old bar's ones are gone.
  w.RebuildControlBar();
  ASSERT_TRUE(w.bar->LogControl());
  EXPECT_EQ(w.bar->Control(COMBAT_PLACEMENT_DONE), nullptr);
  Log("Kept.");
  manager->displayed = 0;
  Log("Hidden.");
  // Shown again, so that the next line is refused for the battle being over and not for being
  // hidden.
  manager->displayed = 1;
  manager->battleOver = 1;
  Log("Over.");
  EXPECT_EQ(w.logLines, std::vector<std::string>{"Kept."});
}

TEST_F(CombatWindowTest, TheChatLineOpensWithTabAndTakesAtMost127Characters) {
  TCombatWindow& w = Open();
  TCombatChatInput& line = *w.chatInput;
  // Until it is opened the entry line reports keys as unused, which leaves them to the rest of the
  // window.
  InputEvent key{EVENT_KEY_DOWN, 'a'};
  EXPECT_EQ(line.HandleKey(key), EVENT_UNUSED) << "closed, it lets other keys by";
  InputEvent tab{EVENT_KEY_DOWN, SCAN_TAB};
  EXPECT_EQ(line.HandleKey(tab), EVENT_USED);
  EXPECT_TRUE(line.active);
  EXPECT_FALSE(w.bar->LogControl()->flags & WIDGET_VISIBLE) << "the line covers the log";
  // Far more keys than the bound. The checks ask for some text and at most 127 characters, not for
  // an exact length.
  for (int i = 0; i < 200; ++i) {
    InputEvent c{EVENT_KEY_DOWN, 'i'};
    line.HandleKey(c);
  }
  EXPECT_GT(line.Text().size(), 0u);
  EXPECT_LE(line.Text().size(), 127u);
  // Escape closes the line, throws the typed text away and makes the log visible again.
  InputEvent escape{EVENT_KEY_DOWN, SCAN_ESCAPE};
  line.HandleKey(escape);
  EXPECT_FALSE(line.active);
  EXPECT_EQ(line.Text(), "");
  EXPECT_TRUE(w.bar->LogControl()->flags & WIDGET_VISIBLE);
}

TEST_F(CombatWindowTest, AReceivedChatLineIsBoundedAndNamesTheTransportsSender) {
  Open();
  // The chat log is global and outlives the window, so it is emptied before the count is checked
  // and again at the end.
  chatLog.Clear();
  std::string error;
  const std::string text = "Hold the line!";
  std::vector<uint8_t> body(text.begin(), text.end());
  // The text ends at the first NUL. The bytes behind it must not reach the log, although they are
  // part of the received body.
  body.push_back(0);
  for (char c : std::string("after the end")) body.push_back(static_cast<uint8_t>(c));
  EXPECT_TRUE(TCombatWindow::AcceptChatMessage(1, body, error)) << error;
  ASSERT_EQ(chatLog.Count(), 1);
  EXPECT_NE(chatLog.LineText(0).find("Hold the line!"), std::string::npos);
  EXPECT_EQ(chatLog.LineText(0).find("after"), std::string::npos);

  const std::vector<uint8_t> unending(300, 'x');  // no NUL anywhere
  EXPECT_TRUE(TCombatWindow::AcceptChatMessage(2, unending, error));
  // A body without a terminator is accepted but cut: no run of 128 letters survives, so at most
  // 127 of the 300 are shown.
  EXPECT_EQ(chatLog.LineText(1).find(std::string(128, 'x')), std::string::npos);
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(8, body, error)) << "a sender outside 0-7";
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(-1, body, error));
  EXPECT_FALSE(TCombatWindow::AcceptChatMessage(0, std::vector<uint8_t>{0}, error)) << "an empty line";
  // The refused messages added nothing; the count is still that of the two accepted ones.
  EXPECT_EQ(chatLog.Count(), 2);
  chatLog.Clear();
}

// ---- The bars' states ----

TEST_F(CombatWindowTest, TheLogArrowsStartDimmedAndAutoCombatIsDeafBetweenTwoHumans) {
  {
    TCombatWindow& w = Open();
    // An empty log has nowhere to scroll, so both arrows begin dimmed.
    for (int id : {COMBAT_LOG_UP, COMBAT_LOG_DOWN}) EXPECT_TRUE(w.bar->Control(id)->flags & WIDGET_DIMMED) << id;
    EXPECT_FALSE(w.bar->Control(COMBAT_AUTO)->flags & WIDGET_NO_HIT);
    window.reset();
  }
  // Set before the windows are opened, because nothing afterwards asks the bar to look at the
  // sides again.
  manager->sideIsHuman = {1, 1};
  for (bool placement : {false, true}) {
    TCombatWindow& w = Open(placement);
    TWidget* automatic = w.bar->Control(COMBAT_AUTO);
    ASSERT_TRUE(automatic);
    EXPECT_TRUE(automatic->flags & WIDGET_NO_HIT) << "no press reaches it";
    // The point lies inside the button, so the hit test can fail for no reason but the flag.
    InputEvent press{EVENT_LEFT_PRESS, automatic->ScreenX() + 5, automatic->ScreenY() + 5};
    EXPECT_FALSE(automatic->HitTest(press));
    window.reset();
  }
  // A bar whose buttons are all dimmed (the other side's turn) keeps its log line.
  TCombatWindow& w = Open();
  w.bar->DisableButtons();
  for (int id : {COMBAT_SURRENDER, COMBAT_RETREAT, COMBAT_OPTIONS, COMBAT_AUTO, COMBAT_CAST, COMBAT_WAIT, COMBAT_DEFEND})
    EXPECT_TRUE(w.bar->Control(id)->flags & WIDGET_DIMMED) << id;
  EXPECT_FALSE(w.bar->LogControl()->flags & WIDGET_DIMMED);
}

TEST_F(CombatWindowTest, TheEndOfThePlacementBringsTheControlBar) {
  TCombatWindow& w = Open(true);
  // Put takes side, slot, creature, count and hex: here five of creature 2 for each side, so that
  // there is a battle to go on with.
  Put(0, 0, 2, 5, 35);
  Put(1, 0, 2, 5, 49);
  manager->tacticsPhase = 1;
  // Ending the phase swaps the bar inside the open window, so the reference to the window stays
  // good while the bar behind it is a new one.
  manager->EndTacticsPhase();
  EXPECT_EQ(manager->tacticsPhase, 0);
  ASSERT_TRUE(w.bar);
  EXPECT_EQ(w.bar->Control(COMBAT_PLACEMENT_DONE), nullptr);
  EXPECT_NE(w.bar->LogControl(), nullptr) << "the control bar, with its log line";
}

// The bar on the screen follows what its buttons do: when a new round gives the spell book back
// (or a cast takes it away), the bar is drawn again instead of keeping its old look.
TEST_F(CombatWindowTest, TheBarIsDrawnAgainWhenItsButtonsChange) {
  // A window manager with its own screen stands in for the global one, so the test can read the
  // pixels that were drawn. The old pointer is put back at the end, before this local goes out of
  // scope.
  HeroWindowManager windows;
  windows.screen = std::make_unique<Bitmap16>(800, 600);
  HeroWindowManager* savedWindows = heroWindowManager;
  heroWindowManager = &windows;
  TCombatWindow& w = Open();
  windows.AddWindow(&w, -1, false);
  manager->sideIsHuman = {1, 0};
  manager->sideIsLocalHuman = {1, 0};
  Hero& hero = GiveHero(0);
  // Without a book the Cast button would be dimmed in both passes and the loop would show no
  // difference.
  hero.worn[17].id = 0;  // a spell book
  Acting(Put(0, 0, 2, 5, 35));
  Put(1, 0, 2, 5, 49);
  TWidget* cast = w.bar->Control(COMBAT_CAST);
  ASSERT_TRUE(cast);
  const int cx = cast->ScreenX() + cast->width / 2, cy = cast->ScreenY() + cast->height / 2;
  w.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  // The inverted colour differs from the drawn one in every bit, so it cannot be mistaken for the
  // button's first look.
  const uint16_t drawn = windows.screen->Pixel(cx, cy), stale = static_cast<uint16_t>(drawn ^ 0xFFFF);
  // First the cast is spent and the button is dimmed, then it is given back and the button is
  // live. The second pass thus changes the state in the other direction.
  for (bool hasCast : {true, false}) {
    manager->heroHasCast[0] = hasCast;
    // The whole bar is painted over before the update. If the centre of the button still has this
    // colour afterwards, the button was not redrawn.
    windows.screen->FillRect(0, TCombatBar::TOP, 800, TCombatBar::HEIGHT, stale);
    manager->UpdateControlBar();
    EXPECT_EQ(static_cast<bool>(cast->flags & WIDGET_DIMMED), hasCast);
    EXPECT_NE(windows.screen->Pixel(cx, cy), stale) << "the button is drawn as it now is, cast " << hasCast;
  }
  // The fixture's window outlives this local manager, so it is taken off the manager's list first.
  windows.RemoveWindow(&w);
  heroWindowManager = savedWindows;
}

// The bar's colour and buttons are the battle window's own business: the window below the battle
// (the adventure screen, whose status panel uses the same ids) keeps its pictures' colours and its
// controls undimmed, also while the battle's window is not open yet.
TEST_F(CombatWindowTest, TheBarsCommandsStayOnTheBattleWindow) {
  HeroWindowManager windows;
  windows.screen = std::make_unique<Bitmap16>(800, 600);
  HeroWindowManager* savedWindows = heroWindowManager;
  heroWindowManager = &windows;
  TWindow below(0, 0, 800, 600, WINDOW_BASE);
  // The text carries the same id as the bar's Cast button. A dimming command sent by id to the
  // wrong window would therefore mark this text.
  auto* panelText = below.Own(new TTextWidget(0, 50, 40, 20, "8", "smalfont.fnt", 1, COMBAT_CAST, 0, 0));
  below.AttachAllWidgets();
  windows.AddWindow(&below, -1, false);
  manager->sideIsHuman = {1, 0};
  manager->sideIsLocalHuman = {1, 0};
  manager->owners = {1, -1};
  Acting(Put(0, 0, 2, 5, 35));  // no spell book: the bar's Cast is dimmed
  Put(1, 0, 2, 5, 49);
  // With no battle window open, the window below is the one on the list, and the update must still
  // leave it alone.
  manager->UpdateControlBar();  // the first stack is chosen before the battle's window opens
  EXPECT_FALSE(panelText->flags & WIDGET_DIMMED);
  TCombatWindow& w = Open();
  windows.AddWindow(&w, -1, false);
  // Now both windows hold a control with the id of Cast. The bar's own is dimmed, Wait stays live,
  // and the text below keeps its flags.
  manager->UpdateControlBar();
  EXPECT_TRUE(w.bar->Control(COMBAT_CAST)->flags & WIDGET_DIMMED);
  EXPECT_FALSE(w.bar->Control(COMBAT_WAIT)->flags & WIDGET_DIMMED);
  EXPECT_FALSE(panelText->flags & WIDGET_DIMMED);
  windows.RemoveWindow(&w);
  windows.RemoveWindow(&below);
  // The widgets are deleted after the window has left the manager, which then no longer refers to
  // them.
  below.DeleteWidgets();
  heroWindowManager = savedWindows;
}

// ---- The popups ----

int FrameOf(const TCombatPopup& popup, int id) {
  for (TWidget* w : popup.controls)
    if (w->id == id)
      if (auto* sprite = dynamic_cast<TSpriteWidget*>(w)) return sprite->frame;
  return -99;
}

// The text counterpart of FrameOf. A missing control gives "(none)", which keeps it apart from a
// control whose text is empty.
std::string TextOf(const TCombatPopup& popup, int id) {
  for (TWidget* w : popup.controls)
    if (w->id == id)
      if (auto* text = dynamic_cast<TTextWidget*>(w)) return text->Text();
  return "(none)";
}

TEST_F(CombatWindowTest, AStacksPopupShowsItsLastThreeEffectsOldestFirstOrTheNoEffectText) {
  TCombatWindow& w = Open();
  SetCreature(2, {.hitPoints = 12, .attack = 6, .defence = 3, .damageMin = 2, .damageMax = 4});
  CombatStack& stack = Put(0, 0, 2, 17, 35);
  for (int layout : {1, 2}) {
    // The first index is the layout less one, the second the side.
    TCombatCreaturePopup& popup = *w.creaturePopups[layout - 1][0];
    // The stack is shared by both layouts, so the effects left by the first must go before the
    // empty popup is checked again.
    stack.effectOrder.clear();
    popup.SetStack(stack, nullptr);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(FrameOf(popup, CREATURE_POPUP_FIRST_SPELL + j), 0) << layout;
    EXPECT_EQ(TextOf(popup, CREATURE_POPUP_NO_SPELLS), GeneralText(TEXT_POPUP_NO_SPELLS));
    // Two effects: both, in the order they took hold; five: the last three.
    struct Case {
      std::vector<int> order;
      std::array<int, 3> frames;
    };
    // An effect's frame is its number plus one, which leaves frame 0 for an empty place. Effects 7
    // and 20 give 8, 21 and 0; of 1 to 5 the last three, 3, 4 and 5, give 4, 5 and 6.
    for (const Case& c : {Case{{7, 20}, {8, 21, 0}}, Case{{1, 2, 3, 4, 5}, {4, 5, 6}}}) {
      stack.effectOrder.assign(c.order.begin(), c.order.end());
      popup.SetStack(stack, nullptr);
      for (int j = 0; j < 3; ++j) EXPECT_EQ(FrameOf(popup, CREATURE_POPUP_FIRST_SPELL + j), c.frames[j]) << j;
      EXPECT_EQ(TextOf(popup, CREATURE_POPUP_NO_SPELLS), "");
    }
  }
  // The statistics: base and current attack and defence, the damage range, the count.
  stack.traits.attack = 9;
  TCombatCreaturePopup& statistics = *w.creaturePopups[0][0];
  statistics.SetStack(stack, nullptr);
  EXPECT_EQ(TextOf(statistics, CREATURE_POPUP_FIRST_ROW + 1), "6(9)");
  EXPECT_EQ(TextOf(statistics, CREATURE_POPUP_FIRST_ROW + 3), "3(3)");
  EXPECT_EQ(TextOf(statistics, CREATURE_POPUP_FIRST_ROW + 5), "2-4");
  EXPECT_EQ(TextOf(statistics, CREATURE_POPUP_FIRST_ROW + 7), "12");
  EXPECT_EQ(TextOf(statistics, CREATURE_POPUP_COUNT), "17");
  EXPECT_EQ(FrameOf(statistics, CREATURE_POPUP_PORTRAIT), 4);
}

TEST_F(CombatWindowTest, AHeroWithoutKnowledgeShowsOneAndTenSpellPointsAKnowledgePoint) {
  TCombatWindow& w = Open();
  // Attack 120 and defence -4 lie outside the range the popup shows, so both bounds are met with
  // one hero.
  Hero& hero = GiveHero(0, 120, -4);
  // The last two skills are 0 but are shown as 1, unlike defence, which may be shown as 0.
  hero.primary[2] = 0;
  hero.primary[3] = 0;
  hero.spellPoints = 3;
  TCombatHeroPopup& popup = *w.heroPopups[0];
  popup.SetHero(hero, nullptr, false);
  EXPECT_EQ(TextOf(popup, HERO_POPUP_FIRST_ROW + 1), "99") << "attack at most 99";
  EXPECT_EQ(TextOf(popup, HERO_POPUP_FIRST_ROW + 3), "0") << "defence at least 0";
  EXPECT_EQ(TextOf(popup, HERO_POPUP_FIRST_ROW + 5), "1");
  EXPECT_EQ(TextOf(popup, HERO_POPUP_FIRST_ROW + 7), "1");
  // The maximum follows from the knowledge as shown: 1 point times 10 times the intelligence
  // factor, cut to a whole number. With a factor of 1 the line ends in "3/10".
  const int most = static_cast<int>(10.0f * hero.GetIntelligenceFactor());
  EXPECT_GE(most, 10);
  EXPECT_EQ(TextOf(popup, HERO_POPUP_SPELL_POINTS),
            std::string(GeneralText(TEXT_POPUP_SPELL_POINTS)) + "\n3/" + std::to_string(most));
  EXPECT_EQ(FrameOf(popup, HERO_POPUP_MORALE), 3);
  EXPECT_EQ(FrameOf(popup, HERO_POPUP_LUCK), 3);
}

TEST_F(CombatWindowTest, OnePopupShowsAtATimeAndRepeatedCallsChangeNothing) {
  TCombatWindow& w = Open();
  manager->heroes[0] = &GiveHero(0);
  manager->ShowPopups(HEX_ZONE_LEFT_HERO);
  EXPECT_TRUE(w.heroPopups[0]->shown);
  for (TWidget* c : w.heroPopups[0]->controls) EXPECT_TRUE(c->flags & WIDGET_VISIBLE);
  // The controls are visible but not active, so a popup lying over the field does not take its
  // clicks.
  for (TWidget* c : w.heroPopups[0]->controls) EXPECT_FALSE(c->flags & WIDGET_ACTIVE) << "presses reach the field";
  w.heroPopups[0]->Show();
  EXPECT_TRUE(w.heroPopups[0]->shown);
  // A stack at level 0 shows nothing; at level 2 its spells popup on its own side.
  CombatStack& stack = Put(1, 0, 2, 5, 49);
  // The level is read when a popup is asked for, so it can change while the window is open.
  settings.combatArmyInfoLevel = 0;
  manager->HidePopups();
  manager->ShowPopups(stack.hex);
  for (auto& layout : w.creaturePopups)
    for (auto& popup : layout) EXPECT_FALSE(popup->shown);
  settings.combatArmyInfoLevel = 2;
  manager->ShowPopups(stack.hex);
  // Level 2 picks the second layout, and the stack's side 1 picks the second popup in it.
  EXPECT_TRUE(w.creaturePopups[1][1]->shown);
  EXPECT_FALSE(w.heroPopups[0]->shown);
  manager->HidePopups();
  manager->HidePopups();
  EXPECT_FALSE(w.creaturePopups[1][1]->shown);
  for (TWidget* c : w.creaturePopups[1][1]->controls) EXPECT_FALSE(c->flags & WIDGET_VISIBLE);
  // The settings are global, so the level goes back to 0 for the tests that follow.
  settings.combatArmyInfoLevel = 0;
}

TEST(StackInfoPlace, TheCreatureWindowStaysOnTheScreen) {
  struct Case {
    int x, y, left, top;
  };
  // The window is placed 149 left of and 140 above the point, then kept within 0 to 502 across and
  // 0 to 275 down. So 400,300 gives 251,160; 790,550 would give 641,410 and is held at 502,275;
  // 149,415 lands exactly on 0,275.
  for (const Case& c : {Case{400, 300, 251, 160}, Case{20, 30, 0, 0}, Case{790, 550, 502, 275}, Case{149, 415, 0, 275}})
    EXPECT_EQ(CombatManager::StackInfoPlace(c.x, c.y), std::make_pair(c.left, c.top)) << c.x << "," << c.y;
}

TEST_F(CombatWindowTest, ASpellsDamageLineOnlyWhenItsTargetChangedIt) {
  std::array<const char*, 600> texts;
  // Every entry is a valid empty string, so a lookup of a text the test does not set finds no null
  // pointer.
  texts.fill("");
  texts[545] = "The %s takes %d less.";
  texts[546] = "The %s take %d less.";
  texts[547] = "The %s takes %d more.";
  texts[548] = "The %s take %d more.";
  const char* const* savedTexts = generalText;
  const int savedCount = generalTextCount;
  // The global pointer now refers to a local array, so it must be put back before the test
  // returns.
  generalText = texts.data();
  generalTextCount = static_cast<int>(texts.size());
  constexpr int PIKEMAN = 0, SAND_SPIRIT = 114, BOLT = 15, ICE = 16;
  SetCreature(PIKEMAN, {}, STACK_LIVING);
  SetCreature(SAND_SPIRIT, {}, 0);  // takes double from spell 16
  creatureTraits[PIKEMAN].nameSingular = "Pikeman";
  creatureTraits[PIKEMAN].namePlural = "Pikemen";
  creatureTraits[SAND_SPIRIT].nameSingular = "Sand Spirit";
  spellTraits[BOLT].schools = SCHOOL_AIR;
  TCombatWindow& w = Open();
  CombatStack& pikemen = Put(1, 0, PIKEMAN, 10, 70);
  CombatStack& spirit = Put(1, 1, SAND_SPIRIT, 1, 72);

  EXPECT_EQ(manager->GetModifiedSpellDamage(40, BOLT, nullptr, nullptr, &pikemen, true), 40);
  EXPECT_EQ(w.LogAreaText(), "") << "nothing changed";
  pikemen.effectRounds[30] = 2;
  // The air factor halves the damage of the air spell: 40 becomes 20. The log names the
  // difference, 40 - 20 = 20, not the damage that is left.
  pikemen.params.schoolFactor[0] = 0.5f;
  EXPECT_EQ(manager->GetModifiedSpellDamage(40, BOLT, nullptr, nullptr, &pikemen, false), 20);
  EXPECT_EQ(w.LogAreaText(), "") << "not asked to log";
  // Ten pikemen take the plural text. The single spirit below takes the singular one, and its
  // doubled damage of 80 is logged as 40 more.
  manager->GetModifiedSpellDamage(40, BOLT, nullptr, nullptr, &pikemen, true);
  EXPECT_EQ(w.LogAreaText(), "The Pikemen take 20 less.");
  manager->GetModifiedSpellDamage(40, ICE, nullptr, nullptr, &spirit, true);
  EXPECT_EQ(w.LogAreaText(), "The Pikemen take 20 less.\nThe Sand Spirit takes 40 more.");
  generalText = savedTexts;
  generalTextCount = savedCount;
}

// A breath strikes the target and the stack behind it. Behind it a stack of the target's own
// kind: the log names the target with its own damage and losses. Another kind: the line sums
// both blows and names no creature.
TEST_F(CombatWindowTest, ABreathLogsTheTargetsOwnLossesOrTheSumOfTwoKinds) {
  constexpr int PLAIN = 0, OTHER = 1, DRAGON = 26;
  GeneralTextsForTest lines;
  lines.texts[43] = "creature";
  lines.texts[44] = "creatures";
  lines.texts[377] = "The %s does %d damage.";
  lines.texts[378] = "The %s do %d damage.";
  // This text and the next begin with a space because they are appended to the damage sentence on
  // the same line.
  lines.texts[379] = " One %s perishes.";
  lines.texts[380] = " %d %s perish.";
  SetCreature(PLAIN, {.hitPoints = 10, .damageMin = 1, .damageMax = 1}, STACK_LIVING);
  SetCreature(OTHER, {.hitPoints = 10, .damageMin = 1, .damageMax = 1}, STACK_LIVING);
  // The lowest and highest damage are equal, so the result does not depend on chance: ten dragons
  // at 3 each strike for 30.
  SetCreature(DRAGON, {.hitPoints = 100, .damageMin = 3, .damageMax = 3}, STACK_TWO_HEX | STACK_BREATH | STACK_LIVING);
  creatureTraits[PLAIN].nameSingular = "Pikeman";
  creatureTraits[PLAIN].namePlural = "Pikemen";
  creatureTraits[OTHER].nameSingular = "Archer";
  creatureTraits[OTHER].namePlural = "Archers";
  creatureTraits[DRAGON].nameSingular = "Dragon";
  creatureTraits[DRAGON].namePlural = "Dragons";
  Bitmap16 screen(800, 600);
  // The attack is played with a real bitmap to draw on. The pointer refers to a local, so it is
  // cleared at the end of the test.
  manager->drawTarget = &screen;
  manager->battlefieldBuffer = std::make_unique<Bitmap16>(800, 600);
  struct Case {
    int behind;
    const char* line;
  } cases[] = {
      {PLAIN, "The Dragons do 30 damage. 3 Pikemen perish."},
      {OTHER, "The Dragons do 60 damage. 6 creatures perish."},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared battle, as the first one leaves wounded stacks on the same
    // hexes.
    manager->ClearBattleState();
    TCombatWindow& w = Open();
    CombatStack& dragons = Put(0, 0, DRAGON, 10, 69);  // 69 and 70
    // The target stands next to the dragons' front hex 70, and the other stack right behind it on
    // 72, in the line of the breath.
    CombatStack& target = Put(1, 0, PLAIN, 10, 71);
    Put(1, 1, c.behind, 10, 72);
    // Without a retaliation the target does not strike back, so no second blow can add its own
    // line to the log.
    target.retaliations = 0;
    dragons.AttackAt(71, false);
    const std::string log = w.LogAreaText();
    // A search and not an exact match, so other text in view does not matter.
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    window.reset();
  }
  manager->drawTarget = nullptr;
}

}  // namespace
