/*
 * Draws a full-screen table of scores with an animated creature beside each row, and handles its
 * buttons and keys inside a modal loop. ShowHighScores builds the window, draws it once and hands
 * HighScoreWindowCallback to the loop; the callback finds the window through the global
 * highScoreWindow, which the constructor sets and the destructor clears. Texts and creature
 * pictures both come from highScoreManager, but texts are read again at each Draw while the
 * sprites keep their picture until RefreshCreatures. Both tables' sprites exist all the time, and
 * flags decide which set is seen.
 */
#include "frontend/THighScoreWindow.h"

#include <string>

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSpriteWidget.h"
#include "frontend/FrontEndHooks.h"
#include "platform/Clock.h"
#include "world/tables/MapSpriteNames.h"

THighScoreWindow* highScoreWindow = nullptr;

namespace {

constexpr const char* FONT = "medfont.fnt";
constexpr int TEXT_COLOUR = 1;
constexpr int ALIGNMENT = TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE;
constexpr int HEADING_Y = 11;
// Row n has its text at 53 + 50 * n and its sprite at 26 + 50 * n, so row 2 has text at 153 and a
// sprite at 126. The 64-pixel sprites are taller than the step, so neighbouring sprite boxes
// overlap by 14 pixels.
constexpr int ROW_Y = 53;
constexpr int ROW_STEP = 50;
constexpr int TEXT_HEIGHT = 26;
constexpr int SPRITE_X = 649;
constexpr int SPRITE_Y = 26;
constexpr int SPRITE_SIZE = 64;

// The columns of a table: x and width of rank, name, title, then the numbers.
struct Column {
  int x, width;
};
constexpr Column RANK_COLUMN{88, 58};
constexpr Column NAME_COLUMN{163, 122};
constexpr Column TITLE_COLUMN{303, 210};
constexpr Column STANDARD_NUMBER_COLUMNS[2] = {{531, 52}, {601, 52}};  // second value, score
// Spans both standard number columns: 531 + 122 ends at 653, just as 601 + 52 does.
constexpr Column CAMPAIGN_SCORE_COLUMN{531, 122};

// The id ranges of the two tables must not overlap: standard row 2 is 1006, campaign row 2 is
// 1017.
int RowSpriteId(int table, int row) {
  return (table == HIGH_SCORE_STANDARD ? HIGH_SCORE_STANDARD_ROW : HIGH_SCORE_CAMPAIGN_ROW) + row;
}

// Needs a live highScoreManager. A creature number outside the name table falls back to
// "default.def", so the array is never indexed out of range.
const char* CreatureSprite(int table, int row) {
  const HighScoreEntry& entry = highScoreManager->tables[static_cast<size_t>(table)][static_cast<size_t>(row)];
  const int creature = ScoreRankCreature(table, entry.score);
  return creature >= 0 && creature < NUM_CREATURE_MAP_SPRITES ? creatureMapSprites[creature] : "default.def";
}

// Stores the result and turns the event into a close command for the loop. The new event is built
// in full before the assignment, so event.window still holds the incoming window.
int CloseWith(InputEvent& event, int32_t result) {
  heroWindowManager->resultId = result;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, event.window};
  return EVENT_REWRITTEN;
}

}  // namespace

// Row 0 gets rank "1". A campaign row leaves the fifth text empty, so its score is at index 3,
// where a standard row has its second value.
std::array<std::string, 5> HighScoreRowTexts(int table, int row) {
  const HighScoreEntry& entry = highScoreManager->tables[static_cast<size_t>(table)][static_cast<size_t>(row)];
  std::array<std::string, 5> texts{std::to_string(row + 1), entry.name.data(), entry.title.data(), "", ""};
  if (table == HIGH_SCORE_STANDARD) {
    texts[3] = std::to_string(entry.secondValue);
    texts[4] = std::to_string(entry.score);
  } else {
    texts[3] = std::to_string(entry.score);
  }
  return texts;
}

THighScoreWindow::THighScoreWindow() : TWindow(0, 0, 800, 600, 0) {
  highScoreWindow = this;
  backgrounds[HIGH_SCORE_CAMPAIGN] = ResourceManager::GetBitmap16("hiscore2.pcx");
  backgrounds[HIGH_SCORE_STANDARD] = ResourceManager::GetBitmap16("hiscore.pcx");
  auto* exit = Own(new TButton(726, 346, 41, 199, HIGH_SCORE_EXIT, "HiScExt.def", 0, 1, false, SCAN_ENTER, 0));
  exit->AddHotKey(SCAN_ESCAPE);
  Own(new TButton(726, 114, 41, 199, HIGH_SCORE_RESET, "HiScRes.def", 0, 1, false, 0, 0));
  Own(new TButton(31, 114, 41, 199, HIGH_SCORE_SHOW_CAMPAIGN, "HiScCam.def", 0, 1, false, SCAN_C, 0));
  Own(new TButton(31, 346, 41, 199, HIGH_SCORE_SHOW_STANDARD, "HiScSta.def", 0, 1, false, SCAN_S, 0));
  // Must be settled before the sprites are built, because the loop below makes only the sprites of
  // shownTable visible.
  shownTable = highScoreManager && highScoreManager->firstShown == HIGH_SCORE_CAMPAIGN ? HIGH_SCORE_CAMPAIGN
                                                                                       : HIGH_SCORE_STANDARD;
  for (int table : {HIGH_SCORE_STANDARD, HIGH_SCORE_CAMPAIGN})
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
      auto* sprite = Own(new TSpriteWidget(SPRITE_X, SPRITE_Y + ROW_STEP * row, SPRITE_SIZE, SPRITE_SIZE,
                                           RowSpriteId(table, row), CreatureSprite(table, row), 0, 0, false, 0,
                                           SPRITE_PLACE_CORNER));
      // Both flags are taken from every sprite first and given back only to the shown table;
      // otherwise two creatures would be drawn at the same place.
      sprite->flags &= static_cast<uint16_t>(~(WIDGET_ACTIVE | WIDGET_VISIBLE));
      if (table == shownTable) sprite->flags |= WIDGET_ACTIVE | WIDGET_VISIBLE;
      rowSprites[static_cast<size_t>(table)][static_cast<size_t>(row)] = sprite;
    }
  AttachAllWidgets();
  lastStep = platform::TimeGetTime();
}

THighScoreWindow::~THighScoreWindow() {
  // The constructor fetched the backgrounds from the resource manager, so each is released there
  // rather than deleted.
  for (Bitmap16*& picture : backgrounds) {
    if (picture) ResourceManager::Release(picture);
    picture = nullptr;
  }
  DeleteWidgets();
  highScoreWindow = nullptr;
}

// Paints the background first and the texts over it. The row sprites are not painted here;
// DrawAndShow adds them with Redraw. The button highlight is set before the screen check, so it is
// right even when there is nothing to draw on. Without a font, the background stays without texts.
void THighScoreWindow::Draw() {
  ClearWidgetFlags(HIGH_SCORE_SHOW_CAMPAIGN, WIDGET_HIGHLIGHTED);
  ClearWidgetFlags(HIGH_SCORE_SHOW_STANDARD, WIDGET_HIGHLIGHTED);
  SetWidgetFlags(shownTable == HIGH_SCORE_STANDARD ? HIGH_SCORE_SHOW_STANDARD : HIGH_SCORE_SHOW_CAMPAIGN,
                 WIDGET_HIGHLIGHTED);
  Bitmap16* screen = heroWindowManager && heroWindowManager->screen ? heroWindowManager->screen.get() : nullptr;
  if (!screen) return;
  if (Bitmap16* background = backgrounds[static_cast<size_t>(shownTable)])
    background->BlitToBitmap(0, 0, 800, 600, *screen, 0, 0, 0);
  Font* font = ResourceManager::GetFont(FONT);
  if (!font) return;
  auto text = [&](const std::string& s, Column c, int y) {
    font->DrawText(s, *screen, c.x, y, c.width, TEXT_HEIGHT, TEXT_COLOUR, ALIGNMENT, -1);
  };
  const bool standard = shownTable == HIGH_SCORE_STANDARD;
  text(GeneralText(TEXT_HIGH_SCORE_RANK), RANK_COLUMN, HEADING_Y);
  text(GeneralText(TEXT_HIGH_SCORE_NAME), NAME_COLUMN, HEADING_Y);
  if (standard) {
    text(GeneralText(TEXT_HIGH_SCORE_SCENARIO), TITLE_COLUMN, HEADING_Y);
    text(GeneralText(TEXT_HIGH_SCORE_DAYS), STANDARD_NUMBER_COLUMNS[0], HEADING_Y);
    text(GeneralText(TEXT_HIGH_SCORE_SCORE), STANDARD_NUMBER_COLUMNS[1], HEADING_Y);
  } else {
    text(GeneralText(TEXT_HIGH_SCORE_CAMPAIGN), TITLE_COLUMN, HEADING_Y);
    text(GeneralText(TEXT_HIGH_SCORE_SCORE), CAMPAIGN_SCORE_COLUMN, HEADING_Y);
  }
  for (int row = 0; row < HIGH_SCORE_ROWS && highScoreManager; ++row) {
    const std::array<std::string, 5> texts = HighScoreRowTexts(shownTable, row);
    const int y = ROW_Y + ROW_STEP * row;
    text(texts[0], RANK_COLUMN, y);
    text(texts[1], NAME_COLUMN, y);
    text(texts[2], TITLE_COLUMN, y);
    if (standard) {
      text(texts[3], STANDARD_NUMBER_COLUMNS[0], y);
      text(texts[4], STANDARD_NUMBER_COLUMNS[1], y);
    } else {
      text(texts[3], CAMPAIGN_SCORE_COLUMN, y);
    }
  }
  ResourceManager::Release(font);
}

// The order matters: the background covers the full 800 by 600 area, so widgets redrawn before it
// would be lost, and the display copy must come last.
void THighScoreWindow::DrawAndShow() {
  Draw();
  Redraw(false, -ALL_IDS, ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void THighScoreWindow::ShowTable(int table) {
  for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
    // Both tables are cleared before the shown one is set, so the call also works when the
    // requested table is already on screen.
    for (int t : {HIGH_SCORE_CAMPAIGN, HIGH_SCORE_STANDARD})
      SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, RowSpriteId(t, row), WIDGET_ACTIVE | WIDGET_VISIBLE);
    // Commands reach active controls only: the shown sprite takes its flags directly.
    rowSprites[static_cast<size_t>(table)][static_cast<size_t>(row)]->flags |= WIDGET_ACTIVE | WIDGET_VISIBLE;
  }
  shownTable = table;
  DrawAndShow();
}

void THighScoreWindow::Animate(uint32_t now) {
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x000000D0 gives
  // 224, which is above 200, so a step is due. A difference of exactly 200 still waits.
  if (now - lastStep <= ANIMATION_STEP_MS) return;
  lastStep = now;
  for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
    TSpriteWidget* sprite = rowSprites[static_cast<size_t>(shownTable)][static_cast<size_t>(row)];
    int& frame = rowFrames[static_cast<size_t>(shownTable)][static_cast<size_t>(row)];
    const int count = sprite->sprite ? sprite->sprite->FrameCount(0) : 0;
    // With 8 frames, frame 7 goes back to 0. A missing sprite counts as 0 frames and stays at
    // frame 0. The hidden table keeps its frame numbers and goes on from them when shown again.
    frame = frame + 1 >= count ? 0 : frame + 1;
    sprite->SetFrame(frame);
  }
  DrawAndShow();
}

// Covers the hidden table too, since a reset changes both and ShowTable does not pick the
// creatures again. It draws nothing; the caller follows it with DrawAndShow.
void THighScoreWindow::RefreshCreatures() {
  for (int table : {HIGH_SCORE_CAMPAIGN, HIGH_SCORE_STANDARD})
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
      TSpriteWidget* sprite = rowSprites[static_cast<size_t>(table)][static_cast<size_t>(row)];
      sprite->SetSprite(CreatureSprite(table, row));
      sprite->SetFrame(0);
      rowFrames[static_cast<size_t>(table)][static_cast<size_t>(row)] = 0;
    }
}

bool ResetHighScores() {
  if (!highScoreManager || !frontEndHooks.askOkCancel(GeneralText(TEXT_HIGH_SCORE_RESET_QUESTION))) return false;
  highScoreManager->SetDefaults();
  // A failed save is reported but the answer is still true, because the tables in memory have
  // changed and the screen must follow them.
  if (!highScoreManager->Save()) ShowFileError("HiScore.dat");
  return true;
}

// Idle work runs on every call, even without a window. Key presses and button releases return
// early, so the animation advances only on the other events, at the pace that Animate sets.
int HighScoreWindowCallback(InputEvent& event) {
  IdleTick();
  THighScoreWindow* window = highScoreWindow;
  if (!window) return EVENT_UNUSED;
  if (event.type == EVENT_KEY_DOWN) {
    if (event.subtype == SCAN_ESCAPE || event.subtype == SCAN_ENTER) return CloseWith(event, HIGH_SCORE_EXIT);
    return EVENT_USED;
  }
  if (event.type == EVENT_COMMAND && event.subtype == CMD_RELEASED) {
    switch (event.item) {
      case HIGH_SCORE_SHOW_CAMPAIGN: window->ShowTable(HIGH_SCORE_CAMPAIGN); return EVENT_USED;
      case HIGH_SCORE_SHOW_STANDARD: window->ShowTable(HIGH_SCORE_STANDARD); return EVENT_USED;
      case HIGH_SCORE_RESET:
        if (ResetHighScores()) {
          window->RefreshCreatures();
          window->DrawAndShow();
        }
        return EVENT_USED;
      case HIGH_SCORE_EXIT: return CloseWith(event, HIGH_SCORE_EXIT);
      default: return EVENT_USED;
    }
  }
  window->Animate(platform::TimeGetTime());
  return EVENT_USED;
}

void ShowHighScores() {
  // The window's constructor reads scores through highScoreManager for each row, so this check has
  // to come before it is built.
  if (!heroWindowManager || !highScoreManager) return;
  THighScoreWindow window;
  window.Draw();
  heroWindowManager->RunModal(&window, HighScoreWindowCallback, false);
}
