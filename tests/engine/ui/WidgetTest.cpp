// The control base and the window's draw list: flag commands, hover, event order, redraw
// ranges, moves, hit tests and texts.
#include "engine/ui/TWidget.h"

#include "ToolkitFixture.h"
#include "engine/res/CaptionTexts.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWindow.h"

namespace {

// A control that records what happens to it and answers events as told.
class Probe : public TWidget {
 public:
  Probe(int x, int y, int w, int h, int id, std::vector<std::string>* log = nullptr)
      : TWidget(x, y, w, h, id, 0), log_(log) {}
  int HandleEvent(InputEvent& event) override {
    if (log_ && event.type != EVENT_COMMAND) log_->push_back(std::to_string(id));
    if (event.type != EVENT_COMMAND && answer >= 0) return answer;
    return HandleBaseEvent(event);
  }
  void Draw() override { ++draws; }
  void DrawShade() override { ++shades; }
  void NotifyHover() override {
    ++hovers;
    TWidget::NotifyHover();
  }
  int answer = -1;  // -1: the base handling
  int draws = 0, shades = 0, hovers = 0;

 private:
  std::vector<std::string>* log_;
};

class TestWindow : public ControlWindow {
 public:
  TestWindow(int x = 100, int y = 100, int w = 300, int h = 200) : ControlWindow(x, y, w, h) {}
  void OnWidgetHover(TWidget* w) override { hovered.push_back(w->id); }
  std::vector<int> hovered;
};

using WidgetTest = ToolkitTest;

TEST_F(WidgetTest, FlagCommandsDrawShadeAndUpdateAsAsked) {
  TestWindow window;
  Probe* p = window.Add(new Probe(10, 10, 40, 20, 7));
  // Before its window is on the screen a control takes the flags without drawing.
  p->flags = 0x6;
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, 7, WIDGET_DIMMED), 1);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, 7, WIDGET_DIMMED), 1);
  EXPECT_EQ(p->draws, 0);
  EXPECT_EQ(p->flags, 0x6);
  window.shown = 1;
  struct Case {
    int command;
    uint16_t value;
    uint16_t flagsBefore;
    int answer, draws, shades, updates;
    uint16_t flagsAfter;
  } cases[] = {
      {CMD_SET_FLAGS, WIDGET_DISABLED, 0x6, 1, 0, 0, 0, 0x26},      // nothing drawn
      {CMD_SET_FLAGS, WIDGET_NO_HIT, 0x6, 1, 0, 0, 0, 0xE},         // dims without drawing
      {CMD_SET_FLAGS, 0x4008, 0x6, 1, 1, 1, 1, 0xE},                // drawn dimmed, shown, one-shot cleared
      {CMD_CLEAR_FLAGS, WIDGET_NO_HIT, 0xE, 1, 0, 0, 0, 0x6},       // undims without drawing
      {CMD_CLEAR_FLAGS, WIDGET_DIMMED, 0xE, 1, 1, 0, 0, 0x6},       // redrawn undimmed
      {CMD_CLEAR_FLAGS, WIDGET_DISABLED, 0x2026, 0, 0, 0, 0, 0x2026},  // inert: refused
      {CMD_CLEAR_FLAGS, 0x2020, 0x2026, 1, 0, 0, 0, 0x6},           // waking it is allowed
      {CMD_SET_FLAGS, WIDGET_DISABLED, 0x2006, 0, 0, 0, 0, 0x2006},  // inert: refused
  };
  uint16_t colour = 0x100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.value);
    p->flags = c.flagsBefore;
    p->draws = p->shades = 0;
    // A new picture, so that an update has something to present.
    heroWindowManager->screen->FillRect(0, 0, 800, 600, ++colour);
    display->frames.clear();
    EXPECT_EQ(window.SendEvent(EVENT_COMMAND, c.command, 7, c.value), c.answer);
    EXPECT_EQ(p->draws, c.draws);
    EXPECT_EQ(p->shades, c.shades);
    EXPECT_EQ(display->frames.size(), size_t(c.updates));
    EXPECT_EQ(p->flags, c.flagsAfter);
  }
  // A command for another id leaves the control alone; geometry commands take 16-bit values.
  p->flags = TWidget::INITIAL_FLAGS;
  EXPECT_EQ(window.SetWidgetFlags(8, WIDGET_DISABLED), 0);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_X, 7, 0x1FFFF), 1);
  EXPECT_EQ(p->x, -1);
  // The redraw reaches every control, also after one that drew: a dimmed one is then shaded.
  Probe* q = window.Add(new Probe(0, 0, 5, 5, 9));
  q->flags |= WIDGET_DIMMED;
  p->flags = WIDGET_ACTIVE;  // invisible: not drawn
  p->draws = 0;
  window.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  EXPECT_EQ(p->draws, 0);
  EXPECT_EQ(q->draws, 1);
  EXPECT_EQ(q->shades, 1);
}

TEST_F(WidgetTest, MouseMovesReportTheHoverOncePerControl) {
  TestWindow window;
  Probe* a = window.Add(new Probe(0, 0, 50, 50, 1));
  Probe* b = window.Add(new Probe(60, 0, 50, 50, 2));
  auto move = [&](int x, int y) {
    InputEvent e{EVENT_MOUSE_MOVE, 100 + x, 100 + y, 0, 100 + x, 100 + y, 0, nullptr};
    int answer = window.DispatchEvent(e);
    return std::make_pair(answer, e.item);
  };
  hoveredWidget = nullptr;
  EXPECT_EQ(move(10, 10), std::make_pair(2, 1));
  EXPECT_EQ(move(20, 10), std::make_pair(2, 1));
  EXPECT_EQ(move(70, 10), std::make_pair(2, 2));
  EXPECT_EQ(move(10, 10), std::make_pair(2, 1));
  EXPECT_EQ(window.hovered, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(move(55, 10).first, 0);  // between them

  b->flags = WIDGET_ACTIVE;  // invisible but active: still reported
  EXPECT_EQ(move(70, 10), std::make_pair(2, 2));
  for (uint16_t f : {uint16_t(WIDGET_VISIBLE), uint16_t(WIDGET_ACTIVE | WIDGET_INERT)}) {
    a->flags = f;  // inactive or inert: not reported, the item stays
    EXPECT_EQ(move(10, 10), std::make_pair(0, 110));
  }
  // Deleting the hovered control forgets it: the next control entered is reported.
  a->flags = TWidget::INITIAL_FLAGS;
  move(10, 10);
  window.RemoveWidget(a);
  window.controls.erase(window.controls.begin());
  delete a;
  EXPECT_EQ(hoveredWidget, nullptr);
  move(70, 10);
  EXPECT_EQ(window.hovered.back(), 2);
}

TEST_F(WidgetTest, DrawOrderAndEventOrderFocusedFirstThenFromTheTop) {
  std::vector<std::string> log;
  TestWindow window;
  Probe* fiveA = window.Add(new Probe(0, 0, 1, 1, 51, &log), 5);
  Probe* three = window.Add(new Probe(0, 0, 1, 1, 30, &log), 3);
  Probe* fiveB = window.Add(new Probe(0, 0, 1, 1, 52, &log), 5);
  Probe* below = window.Add(new Probe(0, 0, 1, 1, 10, &log), 1);
  std::vector<TWidget*> drawn;
  for (TWidget* w = window.bottomWidget; w; w = w->up) drawn.push_back(w);
  EXPECT_EQ(drawn, (std::vector<TWidget*>{below, three, fiveA, fiveB}));
  EXPECT_EQ(window.topWidget, fiveB);

  InputEvent key{EVENT_KEY_DOWN, 30, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(window.DispatchEvent(key), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"52", "51", "30", "10"}));

  // The focused control sees an event first, and again in the pass from the top.
  log.clear();
  window.SetFocus(30);
  window.DispatchEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"30", "52", "51", "30", "10"}));
  // The first that answers ends the delivery.
  log.clear();
  fiveA->answer = 1;
  EXPECT_EQ(window.DispatchEvent(key), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"30", "52", "51"}));

  window.RemoveWidget(below);  // removing the bottom control leaves the rest linked
  EXPECT_EQ(window.bottomWidget, three);
  EXPECT_EQ(three->down, nullptr);
  EXPECT_EQ(window.FindWidget(52), fiveB);
  EXPECT_EQ(window.FindWidget(10), nullptr);
}

TEST_F(WidgetTest, RedrawRangeDrawsThoseIdsButShowsTheWholeWindow) {
  TestWindow window(50, 60, 300, 200);
  std::vector<Probe*> probes;
  for (int id = 9; id <= 13; ++id) probes.push_back(window.Add(new Probe(0, 0, 5, 5, id)));
  heroWindowManager->screen->FillRect(0, 0, 800, 600, 0x1234);  // all of it new to the player
  display->frames.clear();
  window.Redraw(true, 10, 12);
  std::vector<int> draws;
  for (Probe* p : probes) draws.push_back(p->draws);
  EXPECT_EQ(draws, (std::vector<int>{0, 1, 1, 1, 0}));
  ASSERT_EQ(display->frames.size(), 1u);
  const auto& f = display->frames.back();
  EXPECT_EQ(std::vector<int>({f.x, f.y, f.width, f.height}), std::vector<int>({50, 60, 300, 200}));
}

TEST_F(WidgetTest, MovesAreCentredAndKeptOnTheScreen) {
  struct Case {
    int askX, askY, x, y;
  } cases[] = {{-1, -1, 250, 200}, {700, 500, 500, 400}, {-5, 10, 0, 10}, {20, 30, 20, 30}};
  for (const Case& c : cases) {
    TestWindow window(0, 0, 300, 200);
    window.MoveTo(c.askX, c.askY);
    EXPECT_EQ(window.x, c.x);
    EXPECT_EQ(window.y, c.y);
  }
  // With a saved background the picture under the window follows it.
  wm.screen->FillRect(0, 0, 800, 600, 0x0101);
  TestWindow shown(10, 10, 100, 100);
  shown.flags = WINDOW_SAVE_BACKGROUND;
  wm.AddWindow(&shown, -1, true);
  wm.screen->FillRect(10, 10, 100, 100, 0xF00F);  // the window's own picture
  shown.MoveTo(300, 300);
  EXPECT_EQ(wm.screen->Pixel(20, 20), 0x0101);
  wm.RemoveWindow(&shown);
  EXPECT_EQ(wm.screen->Pixel(320, 320), 0x0101);
}

TEST_F(WidgetTest, PointHitTestTakesTheLastAddedLiveControl) {
  TestWindow window(100, 100);
  Probe* low = window.Add(new Probe(0, 0, 100, 100, 1));
  Probe* high = window.Add(new Probe(0, 0, 50, 50, 2));
  EXPECT_EQ(window.WidgetIdAt(110, 110), 2);
  EXPECT_EQ(window.WidgetIdAt(170, 170), 1);
  EXPECT_EQ(window.WidgetIdAt(250, 110), -1);
  for (uint16_t f : {uint16_t(WIDGET_ACTIVE | WIDGET_VISIBLE | WIDGET_DIMMED), uint16_t(WIDGET_VISIBLE),
                     uint16_t(WIDGET_ACTIVE | WIDGET_NO_HIT)}) {
    high->flags = f;
    EXPECT_EQ(window.WidgetAt(110, 110), low) << f;
  }
  high->flags = WIDGET_ACTIVE;  // visibility is not tested
  EXPECT_EQ(window.WidgetAt(110, 110), high);
}

TEST_F(WidgetTest, TextsAreCopiedOrBorrowedAsAsked) {
  Probe p(0, 0, 1, 1, 1);
  char caption[] = "Caption";
  p.SetTexts(caption, nullptr, false);
  EXPECT_EQ(p.Caption(), caption);
  p.SetTexts(caption, "Help", true);
  EXPECT_NE(p.Caption(), caption);
  caption[0] = 'X';
  EXPECT_STREQ(p.Caption(), "Caption");
  EXPECT_STREQ(p.Help(), "Help");
  TestWindow window;
  window.Add(new Probe(0, 0, 1, 1, 20));
  window.Add(new Probe(0, 0, 1, 1, 22));
  const std::pair<const char*, const char*> texts[] = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
  window.SetWidgetTexts(texts, 20, 23, false);
  EXPECT_STREQ(window.FindWidget(22)->Help(), "C");
}

TEST_F(WidgetTest, CaptionTextsGoToTheirScreensControls) {
  ASSERT_TRUE(LoadCaptionTexts());
  ControlWindow window;
  TTextWidget* first = window.Add(new TTextWidget(0, 0, 50, 20, "", "smalfont.fnt", 1, 1, 0, 0));
  TTextWidget* third = window.Add(new TTextWidget(0, 0, 50, 20, "", "smalfont.fnt", 1, 3, 0, 0));
  ShowCaptionTexts(&window, 22);  // the shipyard: ids 1 and 3, lines 37 and 38
  for (const CaptionText& c : captionTexts) {
    if (c.category != 22) continue;
    EXPECT_EQ((c.controlId == 1 ? first : third)->Text(), c.text);
  }
  EXPECT_FALSE(first->Text().empty());
  EXPECT_NE(first->Text(), third->Text());
}

}  // namespace
