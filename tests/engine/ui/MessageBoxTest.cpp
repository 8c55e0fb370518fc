// The message box: frame sizes, layout within the screen for every style (also without
// components), rows of components, captions, paging, the answers of each style by key and by
// click, time-outs on the virtual clock, the quit question and the file error box.
#include "engine/ui/MessageBox.h"

#include <optional>

#include "ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/core/Manager.h"
#include "engine/gfx/Font.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/SessionLink.h"
#include "engine/ui/TFrameWindow.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextFrameWindow.h"
#include "engine/ui/TTextWidget.h"

namespace {

// The network session as the box sees it: whether a network game runs, and whether a message
// is held for the screen below.
class SessionRecorder : public SessionLink {
 public:
  bool NetworkGame() override { return networkGame; }
  bool PollHeldMessage() override { return held && held(); }
  bool networkGame = false;
  std::function<bool()> held;
};

// A game screen (the adventure, battle or town screen) as the window's close sees it.
class GameScreen : public Manager {
 public:
  int Open(int) override { return 0; }
  void Close() override {}
  int Main(InputEvent&) override { return EVENT_UNUSED; }
  bool IsGameScreen() const override { return true; }
};

class MessageBoxTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadPrimarySkillNames() && LoadSkillLevelNames() && LoadPlayerColorNames() && LoadArrayTexts());
    sessionLink = &session;
  }
  void TearDown() override {
    sessionLink = nullptr;
    autoPlayFlag = false;
    messageBoxHooks = MessageBoxHooks{};
    messageBoxItemTexts = MessageBoxItemTexts{};
    ToolkitTest::TearDown();
  }
  SessionRecorder session;
  int TextWidth(const std::string& text) {
    Font* font = ResourceManager::GetFont("medfont.fnt");
    int w = font->GetLongestLineWidth(text);
    lineHeight = font->LineHeight();
    ResourceManager::Release(font);
    return w;
  }
  // Runs a box on script input and answers the result id.
  int Answer(const std::string& input, int style, int kind1 = -1, int value1 = 0, int kind2 = -1, int value2 = 0,
             int timeOut = 0) {
    Play(input);
    ShowMessageBox("Question?", style, -1, -1, kind1, value1, kind2, value2, -1, timeOut, -1, 0);
    platform::UnloadScript();
    return wm.resultId;
  }
  int lineHeight = 0;
};

TEST_F(MessageBoxTest, FramesRoundUpTo64AndTileTheirBackground) {
  TFrameWindow wide(10, 20, 300, 130, 0);
  EXPECT_EQ(wide.width, 320);
  EXPECT_EQ(wide.height, 192);
  std::vector<std::vector<int>> tiles;
  int border = 0;
  for (TWidget* w : wide.controls) {
    if (w->id < wide.firstBorderId)
      tiles.push_back({w->x, w->y, w->width, w->height});
    else
      ++border;
  }
  EXPECT_EQ(tiles, (std::vector<std::vector<int>>{{0, 0, 256, 192}, {256, 0, 64, 192}}));
  EXPECT_EQ(border, 4 + 3 + 3 + 1 + 1);
  EXPECT_EQ(wide.lastFrameId, wide.firstBorderId + border - 1);
  EXPECT_EQ(wide.firstBorderId, TFrameWindow::FIRST_TILE_ID + 2);

  TFrameWindow small(0, 0, 128, 128, 0);
  ASSERT_EQ(small.controls.size(), 5u);
  EXPECT_EQ(small.controls[0]->width, 128);
  EXPECT_EQ(small.controls[0]->height, 128);

  for (const std::string& text :
       {std::string("Hi"), std::string("Waiting for the other players to join the game"), std::string(60, 'W')}) {
    TTextFrameWindow window(0);
    window.LayoutText(text.c_str(), "medfont.fnt");
    int w = TextWidth(text);
    int measured = (std::min(w, TTextFrameWindow::WRAP_WIDTH) + 63) / 64 * 64 + 40;
    if (w <= TTextFrameWindow::WRAP_WIDTH) {
      EXPECT_EQ(window.width, (measured + 63) / 64 * 64) << text;
      EXPECT_EQ(window.textWidget->width, measured - 40) << text;
    }
    EXPECT_LE(window.width, 448) << text;  // never wider than the wrap width plus rounding
    EXPECT_EQ(window.textWidget->x, 20);
  }
}

TEST_F(MessageBoxTest, LayoutKeepsEveryStyleOnTheScreenAndCentresAsAsked) {
  const std::string longText =
      "This is a long text that the box has to widen for, because wrapped at the smallest width it would be taller "
      "than two hundred pixels, and a box should not be much taller than it is wide. " +
      std::string("More words follow here to make it long enough. ") + "More words follow here to make it long. " +
      "And still more words, so that it keeps widening. And more.";
  for (int style = 1; style <= 10; ++style) {
    for (const std::string& text : {std::string(), std::string("Short"), longText}) {
      for (int components : {0, 1, 3, 5, 8}) {
        SCOPED_TRACE(testing::Message() << "style " << style << ", " << components << " components, " << text.size());
        MessageBoxLayout box;
        box.text = text;
        box.style = style;
        for (int i = 0; i < components; ++i) box.components[i].Init(i % 7, 100 * i);
        box.Arrange();
        EXPECT_EQ(box.width % 64, 0);
        EXPECT_EQ(box.height % 64, 0);
        EXPECT_GE(box.width, style == 4 ? 128 : 256);
        EXPECT_GE(box.height, 128);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, 800);
        EXPECT_LE(box.y + box.height, 600);
        EXPECT_EQ(box.textWidth, box.width - 40);
        for (int i = 0; i < components; ++i) {
          const MessageBoxComponent& c = box.components[i];
          EXPECT_GE(c.pictureX, 0);
          EXPECT_LE(c.captionX + c.captionWidth, box.width);
          EXPECT_GE(c.pictureY, box.textY + box.textHeight);
        }
      }
    }
  }
  // A short text: the text's width plus 50, in 64-pixel steps, at least 256 (128 for the popup).
  MessageBoxLayout one;
  one.text = "Short";
  one.Arrange();
  const int w = TextWidth("Short");
  EXPECT_EQ(one.width, std::max(256, (w + 50 + 63) / 64 * 64));
  EXPECT_EQ(one.height, std::max(128, (lineHeight + 110 + 63) / 64 * 64));
  int popupWidth = 0, popupHeight = 0;
  MeasureMessageBox("Short", &popupWidth, &popupHeight);
  EXPECT_EQ(popupWidth, std::max(128, (w + 50 + 63) / 64 * 64));
  // The long text widens past the smallest width but never past 718.
  MessageBoxLayout wide;
  wide.text = longText;
  wide.Arrange();
  EXPECT_GT(wide.width, 320);
  EXPECT_LE(wide.width, 768);
  // Asked where it would leave the screen, a box is centred instead.
  MessageBoxLayout moved;
  moved.text = "Short";
  moved.x = 700;
  moved.y = 10;
  moved.Arrange();
  EXPECT_EQ(moved.x, (800 - moved.width) / 2);
  EXPECT_EQ(moved.y, 10);
}

TEST_F(MessageBoxTest, ComponentsFormOneOrTwoRows) {
  const std::pair<int, std::vector<int>> cases[] = {{1, {1}}, {4, {4}}, {5, {3, 2}}, {7, {4, 3}}, {8, {4, 4}}};
  for (const auto& [count, rows] : cases) {
    MessageBoxLayout box;
    box.text = "Rows";
    for (int i = 0; i < count; ++i) box.components[i].Init(i % 7, i + 1);
    box.Arrange();
    std::vector<int> perRow;
    for (int i = 0; i < count; ++i) {
      if (i == 0 || box.components[i].captionY != box.components[i - 1].captionY) perRow.push_back(0);
      ++perRow.back();
      if (i > 0 && box.components[i].captionY == box.components[i - 1].captionY) {
        EXPECT_GT(box.components[i].pictureX, box.components[i - 1].pictureX + box.components[i - 1].pictureWidth);
      }
    }
    EXPECT_EQ(perRow, rows) << count;
  }
}

TEST_F(MessageBoxTest, CaptionsFollowTheKindAndStayWithinTheirWidth) {
  messageBoxItemTexts.creatureName = [](int creature, bool plural) -> const char* {
    if (creature == 3) return plural ? "Extraordinarilyunpronounceablecreatures" : "Extraordinarilyunpronounceable";
    return plural ? "Pikemen" : "Pikeman";
  };
  const std::string perDay = FormatText(GeneralText(4), 7);
  struct Case {
    int kind, value;
    std::string caption;
  } cases[] = {
      {0, -100007, "-7"},
      {0, -7, perDay},
      {0, 0, ""},
      {6, 2500, "2500"},
      {17, -1, GeneralText(443)},
      {21, (1 << 16) | 5, "1 Pikeman"},
      {21, (4 << 16) | 5, "4 Pikemen"},
      {21, 5, "Pikemen"},
      {21, 122, ""},
      {30, (1 << 16) | 3, std::string("3 ") + primarySkillNames[0]},
      {31, 2, std::string("+2 ") + primarySkillNames[1]},
      {34, 12, "12 " + std::string(GeneralText(388))},
      {10, 2, playerColorNames[2]},
      {20, 3 * (4 + 1) + 2 - 1, std::string(SkillLevelName(2)) + " "},
  };
  for (const Case& c : cases) {
    MessageBoxComponent item;
    item.Init(c.kind, c.value);
    EXPECT_EQ(item.caption, c.caption) << c.kind << "/" << c.value;
  }
  MessageBoxComponent gold;
  gold.Init(COMPONENT_GOLD, 5);  // a one-word caption under a 34-pixel picture
  EXPECT_EQ(gold.pictureWidth, 34);
  EXPECT_EQ(gold.captionWidth, 50);
  MessageBoxComponent longName;
  longName.Init(COMPONENT_CREATURE, (2 << 16) | 3);  // a word wider than 110 pixels
  EXPECT_EQ(longName.captionWidth, 110);
  EXPECT_GT(longName.captionHeight, 0);
  // Descriptions: resources have one, creatures none.
  EXPECT_EQ(gold.Description(), GeneralText(243));
  EXPECT_EQ(longName.Description(), "");
}

TEST_F(MessageBoxTest, ListsShowEightComponentsToABox) {
  std::vector<std::pair<int, int>> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({i % 7, i + 1});
  auto pages = PageMessageBoxList("Found:", ten, -1, -1, 0);
  ASSERT_EQ(pages.size(), 2u);
  auto present = [](const MessageBoxLayout& l) {
    int n = 0;
    for (const auto& c : l.components) n += c.Present();
    return n;
  };
  EXPECT_EQ(present(pages[0]), 8);
  EXPECT_EQ(present(pages[1]), 2);
  EXPECT_EQ(pages[0].text, "Found:");
  EXPECT_EQ(pages[1].text, "");
  EXPECT_EQ(pages[1].components[0].value, 9);
  auto none = PageMessageBoxList("Nothing", {}, -1, -1, 0);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(present(none[0]), 0);
}

TEST_F(MessageBoxTest, EachStyleAnswersByKey) {
  struct Case {
    const char* input;
    int style, answer;
  } cases[] = {{"key Return", 1, MESSAGE_BOX_OK},          {"key Return", 2, MESSAGE_BOX_YES},
               {"key Escape", 2, MESSAGE_BOX_NO},          {"key Return", 3, MESSAGE_BOX_OK},
               {"key Escape", 3, MESSAGE_BOX_CANCEL},      {"key Return", 5, MESSAGE_BOX_CANCEL},
               {"key Escape", 6, MESSAGE_BOX_CANCEL},      {"key Escape", 10, MESSAGE_BOX_CANCEL},
               {"key a\nkey Return", 1, MESSAGE_BOX_OK}};
  for (const Case& c : cases) EXPECT_EQ(Answer(c.input, c.style), c.answer) << c.input << " / " << c.style;
}

TEST_F(MessageBoxTest, ChoicesEnableOkAndTheLastClickedIsTheAnswer) {
  MessageBoxLayout box;
  box.text = "Question?";
  box.style = MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL;
  box.components[0].Init(COMPONENT_GOLD, 500);
  box.components[1].Init(COMPONENT_RESOURCE, 10);
  box.Arrange();
  auto click = [&](int i) {
    const MessageBoxComponent& c = box.components[i];
    return "click " + std::to_string(box.x + c.pictureX + 5) + " " + std::to_string(box.y + c.pictureY + 5) + "\n";
  };
  // OK does nothing before a choice; the last component clicked is the answer.
  EXPECT_EQ(Answer("key Return\nwait 100\n" + click(0) + click(1) + "key Return",
                   MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL, COMPONENT_GOLD, 500, COMPONENT_RESOURCE, 10),
            MESSAGE_BOX_CHOICE + 1);
  EXPECT_EQ(Answer(click(1) + click(0) + "key Return", MESSAGE_BOX_STYLE_CHOOSE, COMPONENT_GOLD, 500,
                   COMPONENT_RESOURCE, 10),
            MESSAGE_BOX_CHOICE);
  // And by mouse on the buttons: OK left of the middle, Cancel right of it.
  const int buttonY = box.y + box.height - 61 + 10;
  EXPECT_EQ(Answer(click(0) + "click " + std::to_string(box.x + box.width / 2 - 40) + " " + std::to_string(buttonY),
                   MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL, COMPONENT_GOLD, 500, COMPONENT_RESOURCE, 10),
            MESSAGE_BOX_CHOICE);
  EXPECT_EQ(Answer("click " + std::to_string(box.x + box.width / 2 + 30) + " " + std::to_string(buttonY),
                   MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL, COMPONENT_GOLD, 500, COMPONENT_RESOURCE, 10),
            MESSAGE_BOX_CANCEL);
}

TEST_F(MessageBoxTest, DeadlinesOnlyWhereTheGameMustGoOn) {
  // A local game without a turn timer never times out.
  EXPECT_EQ(Answer("wait 30000\nkey Return", 1, -1, 0, -1, 0, 5000), MESSAGE_BOX_OK);
  // In a network game the box answers 9999 once its time-out has passed, not before.
  session.networkGame = true;
  EXPECT_EQ(Answer("wait 4900\nkey Return", 1, -1, 0, -1, 0, 5000), MESSAGE_BOX_OK);
  EXPECT_EQ(Answer("wait 5100\nkey Return", 1, -1, 0, -1, 0, 5000), MESSAGE_BOX_TIMED_OUT);
  // A message held for the screen below gives 15 seconds.
  session.held = [] { return true; };
  EXPECT_EQ(Answer("wait 14900\nkey Return", 1), MESSAGE_BOX_OK);
  EXPECT_EQ(Answer("wait 15100\nkey Return", 1), MESSAGE_BOX_TIMED_OUT);
  // A message that arrives after the box has been open 20 seconds makes it answer by its style.
  std::optional<uint32_t> opened;
  session.held = [&opened] {
    uint32_t now = platform::TimeGetTime();
    if (!opened) opened = now;
    return now - *opened >= 20000;
  };
  EXPECT_EQ(Answer("wait 30000\nkey Return", MESSAGE_BOX_STYLE_YES_NO), MESSAGE_BOX_NO);
  session.networkGame = false;
  session.held = nullptr;
  // Automatic play answers after two seconds whatever the time-out.
  autoPlayFlag = true;
  EXPECT_EQ(Answer("wait 2100\nkey Return", 1, -1, 0, -1, 0, 0), MESSAGE_BOX_TIMED_OUT);
}

TEST_F(MessageBoxTest, TheQuitQuestionKeepsTheGameOnCancel) {
  GameScreen adventure;
  adventure.state = MANAGER_OPEN;
  closeRequestHooks.confirmClose = ConfirmCloseDuringGame;
  Play("key Escape");
  platform::WindowMessage close;
  close.kind = platform::MessageKind::Close;
  MainWindowProc(close);  // answered Cancel: the program goes on
  EXPECT_EQ(wm.resultId, MESSAGE_BOX_NO);
  platform::UnloadScript();
  closeRequestHooks = CloseRequestHooks{};
  adventure.state = MANAGER_CLOSED;

  Play("key Return");
  ShowFileError("GAMES/save.GM1");
  EXPECT_EQ(wm.resultId, MESSAGE_BOX_OK);
}

}  // namespace
