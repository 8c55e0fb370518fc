// The quest log window: the open quests of one player, as the map's seer huts record them.
#include <algorithm>
#include <utility>

#include "adventure/screen/QuestLog.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/SeerHut.h"
#include "world/tables/ArtifactTraits.h"

// Points at the window on ShowQuestLog's stack while it runs and is null otherwise. The slider's
// callback captures nothing and finds the window through it.
TQuestLogWindow* questLogWindow = nullptr;

namespace {

constexpr int TEXT_QUEST_LINE = 465;
constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int ALIGN_CENTRE = 1;
constexpr int ROW_X = 45, ROW_Y = 122, ROW_WIDTH = 285, ROW_HEIGHT = 20;
constexpr int INITIAL_SLIDER_COUNT = 10;

}  // namespace

// Gives indices into huts, in hut order, not copies, so they hold only while that vector keeps its
// order. A player number out of range gets an empty list, which also keeps the shift below in
// range. Player 2 tests bit value 4, so a questGivenTo of 6 lists the hut for players 1 and 2.
std::vector<int32_t> OpenQuestsOf(const std::vector<SeerHut>& huts, int player) {
  std::vector<int32_t> open;
  if (player < 0 || player >= MAX_PLAYERS) return open;
  for (size_t i = 0; i < huts.size(); ++i)
    if ((huts[i].questGivenTo & (1u << player)) && !huts[i].done) open.push_back(static_cast<int32_t>(i));
  return open;
}

// An artifact or seer number outside its table becomes an empty name, so the line is still
// formatted.
std::string QuestLine(const SeerHut& hut) {
  const char* artifact =
      hut.wantedArtifact >= 0 && hut.wantedArtifact < NUM_ARTIFACTS ? artifactTraits[hut.wantedArtifact].name.c_str() : "";
  const char* seer = hut.seerName < SEER_NAME_COUNT ? seerHutTexts.names[hut.seerName].c_str() : "";
  return FormatText(GeneralText(TEXT_QUEST_LINE), artifact, seer);
}

TQuestLogWindow::TQuestLogWindow(std::vector<int32_t> list)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND), quests(std::move(list)) {
  Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "QuestLog.pcx", PICTURE_TYPE));
  for (int row = 0; row < ROWS; ++row)
    Own(new TTextWidget(ROW_X, ROW_Y + ROW_HEIGHT * row, ROW_WIDTH, ROW_HEIGHT, "", "smalfont.fnt", 1, FIRST_ROW + row,
                        ALIGN_CENTRE, 0));
  // The count given here is provisional: ShowQuestLog replaces it with SliderPositions before the
  // window runs.
  Own(new TSlider(335, 112, 16, 343, SLIDER, INITIAL_SLIDER_COUNT,
                  [](int position, TWindow*) {
                    if (questLogWindow) questLogWindow->OnScroll(position);
                  },
                  false, ROWS, false));
  Own(new TButton(324, 470, 32, 32, EXIT, "QLexit.def", 0, 1, true, SCAN_ENTER, BUTTON_TYPE));
  AttachAllWidgets();
}

TQuestLogWindow::~TQuestLogWindow() { DeleteWidgets(); }

// One position for each place the first shown row can take: ROWS + 2 quests give 3 positions (0, 1
// and 2), and the last one puts the final quest in the bottom row.
int TQuestLogWindow::SliderPositions() const {
  // Never fewer than one position, however short the list.
  return std::max(1, static_cast<int>(quests.size()) - (ROWS - 1));
}

void TQuestLogWindow::FillRows() {
  const auto* huts = game ? &game->map.seerHuts : nullptr;
  for (int row = 0; row < ROWS; ++row) {
    const size_t index = static_cast<size_t>(firstShown + row);
    // Rows past the end keep their text. With a list shorter than ROWS they are still blank from
    // the constructor, and with a longer one the slider's last position fills every row.
    if (index >= quests.size()) continue;
    const int32_t hut = quests[index];
    std::string line;
    // A hut index that no longer fits the map's list leaves the line empty instead of reading past
    // the end.
    if (huts && hut >= 0 && static_cast<size_t>(hut) < huts->size()) line = QuestLine((*huts)[static_cast<size_t>(hut)]);
    SendEvent(EVENT_COMMAND, CMD_SET_TEXT, FIRST_ROW + row, reinterpret_cast<intptr_t>(line.c_str()));
  }
}

void TQuestLogWindow::OnScroll(int position) {
  firstShown = std::max(0, position);
  // The new texts must be in the rows before the redraw, or it would show the old ones.
  FillRows();
  Redraw(true, -ALL_IDS, ALL_IDS);
}

int TQuestLogWindow::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  return HandleStandardDialogButton(event);
}

void ShowQuestLog(int player) {
  if (!game) return;
  if (mouseManager) mouseManager->SetCursor(0, 0);
  TQuestLogWindow window(OpenQuestsOf(game->map.seerHuts, player));
  // Set before the window runs so that scrolling reaches it, and cleared after RunModal because
  // the window dies when this function returns.
  questLogWindow = &window;
  window.SendEvent(EVENT_COMMAND, CMD_SET_COUNT, TQuestLogWindow::SLIDER, window.SliderPositions());
  window.FillRows();
  window.RunModal(false);
  questLogWindow = nullptr;
}
