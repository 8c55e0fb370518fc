// The edit box's keys, focus and limits, and the slider's positions by arrows, bar clicks,
// dragging and keys, including a slider with no room for its thumb, and the panel.
#include "engine/ui/TEditBox.h"

#include "ToolkitFixture.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSlider.h"

namespace {

using EditBoxTest = ToolkitTest;

class EditWindow : public ControlWindow {
 public:
  TEditBox* AddBox(int id, int maximumLength) {
    return Add(new TEditBox(10, 10, 200, 24, maximumLength, "", "smalfont.fnt", 1, 0, nullptr, id, 0, 0, 0));
  }
};

int Key(TWidget& w, int scanCode, bool shift = false) {
  InputEvent e{EVENT_KEY_DOWN, scanCode, 0, shift ? MOD_SHIFT : 0, 0, 0, 0, nullptr};
  int answer = w.HandleEvent(e);
  if (answer == 2) {
    EXPECT_EQ(e.subtype, CMD_PRESSED);
  }
  return answer;
}

// Scan codes: a-z on the middle and top rows, as the key table has them.
constexpr int A = 30, S = 31, H = 35, Q = 16, HOME = 71, LEFT = 75, RIGHT = 77, END = 79, DELETE = 83, BACK = 14,
              ENTER = 28, TAB = 15, ESC = 1;

TEST_F(EditBoxTest, KeysEditTheTextWithinItsLimit) {
  EditWindow window;
  TEditBox* box = window.AddBox(1, 10);
  EXPECT_EQ(Key(*box, A), 0);  // not focused
  window.SetFocus(1);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Key(*box, i % 2 ? A : S), 2);
  EXPECT_EQ(box->Text(), "sasasasas");  // nine: the limit less one

  struct Step {
    int key;
    bool shift;
    const char* text;
    int caret;
  } steps[] = {{HOME, false, "sasasasas", 0}, {BACK, false, "sasasasas", 0},  // Backspace at the start
               {DELETE, false, "asasasas", 0},  {RIGHT, false, "asasasas", 1},
               {BACK, false, "sasasas", 0},     {END, false, "sasasas", 7},
               {DELETE, false, "sasasas", 7},   // Delete at the end
               {LEFT, false, "sasasas", 6},     {H, true, "sasasaHs", 7},
               {Q, false, "sasasaHqs", 8},      {A, false, "sasasaHqs", 8}};  // full again
  for (const Step& s : steps) {
    EXPECT_EQ(Key(*box, s.key, s.shift), 2) << s.key;
    EXPECT_EQ(box->Text(), s.text) << s.key;
    EXPECT_EQ(box->caret, s.caret) << s.key;
  }
  // Enter, Tab and Esc are the screen's.
  for (int key : {ENTER, TAB, ESC}) EXPECT_EQ(Key(*box, key), 0);

  // The limit never passes 600, and a text set from outside is cut to it.
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_MAX_LENGTH, 1, 5000), 1);
  EXPECT_EQ(box->maximumLength, 600);
  std::string huge(2000, 'x');
  window.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, 1, reinterpret_cast<intptr_t>(huge.c_str()));
  EXPECT_EQ(box->Text().size(), 599u);
  InputEvent get{EVENT_COMMAND, CMD_GET_TEXT, 1, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(window.DispatchEvent(get), 1);
  EXPECT_EQ(reinterpret_cast<const char*>(get.value), box->Text());
}

TEST_F(EditBoxTest, OneLineRefusesACharacterThatWouldWrap) {
  EditWindow window;
  TEditBox* box = window.Add(new TEditBox(0, 0, 30, 24, 100, "", "smalfont.fnt", 1, 0, nullptr, 1, 0, 0, 0));
  box->SetFocus(true);
  for (int i = 0; i < 40; ++i) Key(*box, i % 5 == 4 ? 57 : A);  // words and spaces
  Font* font = ResourceManager::GetFont("smalfont.fnt");
  EXPECT_EQ(font->CountLines(box->Text(), box->areaWidth), 1);
  EXPECT_GT(box->Text().size(), 1u);
  ResourceManager::Release(font);
}

TEST_F(EditBoxTest, ClicksAndTheFocusCommandMoveTheFocus) {
  EditWindow window;
  TEditBox* first = window.AddBox(1, 20);
  TEditBox* second = window.Add(new TEditBox(10, 50, 200, 24, 20, "", "smalfont.fnt", 1, 0, nullptr, 2, 0, 0, 0));
  window.SetFocus(1);
  EXPECT_TRUE(first->focused);
  InputEvent press{EVENT_LEFT_PRESS, 100 + 20, 50 + 55, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(window.DispatchEvent(press), 2);
  EXPECT_EQ(press.subtype, CMD_PRESSED);
  EXPECT_EQ(press.item, 2);
  EXPECT_FALSE(first->focused);  // lost its focus first
  EXPECT_TRUE(second->focused);
  EXPECT_EQ(window.focusedId, 2);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_FOCUS, 1, 0), 0);  // every box sees it
  EXPECT_TRUE(first->focused);
  EXPECT_FALSE(second->focused);
  // Keypad digits come through their scan code.
  InputEvent keypad{EVENT_KEY_DOWN, 73 << 8, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(TEditBox::MapKeypadKey(keypad), '9');
  keypad.subtype = '}';
  EXPECT_EQ(TEditBox::MapKeypadKey(keypad), 0);
}

using SliderTest = ToolkitTest;

// A horizontal slider at screen (110, 60): arrows of 16 pixels, 196 wide.
class SliderWindow : public ControlWindow {
 public:
  TSlider* AddSlider(int count, int pageStep, int width = 196) {
    return Add(new TSlider(10, 10, width, 16, 5, count, [this](int p, TWindow*) { reports.push_back(p); }, true,
                           pageStep, true));
  }
  std::vector<int> reports;
};

class SliderTestBase : public ToolkitTest {
 protected:
  // A left press at screen x (y in the middle of the slider), what follows it, then the release.
  int Click(TSlider& s, int x, std::vector<std::pair<int, int>> moves = {}) {
    for (auto [mx, my] : moves) Mouse(MouseMessage::Move, mx, my);
    Mouse(MouseMessage::LeftUp, moves.empty() ? x : moves.back().first, 68);
    InputEvent e{EVENT_LEFT_PRESS, x, 68, 0, x, 68, 0, nullptr};
    return s.HandleEvent(e);
  }
};
using SliderPositions = SliderTestBase;

TEST_F(SliderPositions, ArrowsBarClicksAndKeysMoveTheThumb) {
  SliderWindow window;
  TSlider* s = window.AddSlider(20, 5);
  EXPECT_EQ(s->buttonSize, 16);
  EXPECT_EQ(s->travel, 196 - 48);
  // The left arrow at position 0 does nothing; at 3 it steps back once, reported on release.
  EXPECT_EQ(Click(*s, 112), 2);
  EXPECT_EQ(s->position, 0);
  s->SetPosition(3);
  s->reportedPosition = 3;
  EXPECT_EQ(Click(*s, 112), 2);
  EXPECT_EQ(s->position, 2);
  EXPECT_EQ(window.reports, std::vector<int>{2});
  // Page step 5 from 12 of 20: left of the thumb 7, right of it 17, again 19.
  s->SetPosition(12);
  const int thumbX = 110 + s->thumbOffset;
  Click(*s, thumbX - 5);
  EXPECT_EQ(s->position, 7);
  s->SetPosition(12);
  Click(*s, 110 + s->thumbOffset + 20);
  EXPECT_EQ(s->position, 17);
  Click(*s, 110 + s->thumbOffset + 20);
  EXPECT_EQ(s->position, 19);
  // Dragging follows the pointer up to 39 pixels off the slider; at 40 it stops following.
  s->SetPosition(0);
  Click(*s, 110 + s->thumbOffset + 2, {{200, 68 - 8 - 39}, {250, 68 - 8 - 40}});
  const int dragged = s->position;
  EXPECT_GT(dragged, 0);
  s->SetPosition(0);
  Click(*s, 110 + s->thumbOffset + 2, {{200, 68 - 8 - 39}});
  EXPECT_EQ(s->position, dragged);
  // Keys: Left and Right step, Page Down pages; the key still reaches the screen.
  s->SetPosition(10);
  InputEvent key{EVENT_KEY_UP, 77, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(s->HandleEvent(key), 0);
  EXPECT_EQ(s->position, 11);
  key.subtype = 75;
  s->HandleEvent(key);
  EXPECT_EQ(s->position, 10);
  key.subtype = 81;
  s->HandleEvent(key);
  EXPECT_EQ(s->position, 15);
  // A disabled slider ignores presses and keys but answers a right press.
  s->SetEnabled(false);
  key.subtype = 77;
  s->HandleEvent(key);
  EXPECT_EQ(s->position, 15);
  EXPECT_EQ(Click(*s, 112), 0);
  InputEvent right{EVENT_RIGHT_PRESS, 150, 68, 0, 150, 68, 0, nullptr};
  EXPECT_EQ(s->HandleEvent(right), 2);
  EXPECT_EQ(right.subtype, CMD_RIGHT_CLICK);
  input.Flush();
}

TEST_F(SliderPositions, CountsPageStepZeroAndNoRoomToTravel) {
  SliderWindow window;
  TSlider* one = window.AddSlider(1, 5);
  Click(*one, 200);
  EXPECT_EQ(one->position, 0);
  EXPECT_EQ(one->thumbOffset, one->buttonSize);

  TSlider* jump = window.AddSlider(11, 0);
  // With page step 0 a bar click jumps to the nearest position under the point.
  Click(*jump, 110 + 16 + 8 + jump->travel / 2);
  EXPECT_EQ(jump->position, 5);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_COUNT, 5, 30), 1);  // the count puts it back to 0
  EXPECT_EQ(jump->position, 0);
  jump->SetPosition(20);
  jump->SetCount(25);  // still fits: kept
  EXPECT_EQ(jump->position, 20);
  jump->SetCount(10);
  EXPECT_EQ(jump->position, 9);

  // 40 pixels hold the two arrows and no room for the thumb to travel: the bar gives 0.
  TSlider* tight = window.AddSlider(10, 0, 40);
  EXPECT_LE(tight->travel, 0);
  Click(*tight, 110 + 20);
  EXPECT_EQ(tight->position, 0);
  window.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

TEST_F(SliderPositions, PanelPlacesItsControlsAndRedrawsOnlyThem) {
  ControlWindow window;
  TPanel empty(0, 0, 100, 100, &window);
  empty.Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);  // nothing to draw
  TPanel panel(30, 40, 200, 100, &window);
  TSlider* s = new TSlider(5, 5, 100, 16, 9, 4, nullptr, true, 1, false);
  window.Own(s);
  panel.AddWidget(s, -1);
  EXPECT_EQ(s->x, 35);
  EXPECT_EQ(s->y, 45);
  EXPECT_EQ(panel.lowestId, 9);
  EXPECT_EQ(panel.highestId, 9);
  wm.screen->FillRect(0, 0, 800, 600, 0);
  panel.SaveBackground();
  panel.Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  EXPECT_NE(wm.screen->Pixel(100 + 35 + 1, 50 + 45 + 8), 0);
  panel.RestoreBackground();
  EXPECT_EQ(wm.screen->Pixel(100 + 35 + 1, 50 + 45 + 8), 0);
}

}  // namespace
