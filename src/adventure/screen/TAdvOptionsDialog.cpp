/*
 * Builds a panel of five picture buttons and an OK button, and turns a click into a result id for
 * the code that ran it. The constructor creates and attaches the widgets, hands out their help
 * texts, and dims replay and dig by the two static tests. OnButtonClick then leaves the chosen id
 * in the window manager's resultId and raises the close flag. Events that the base class leaves
 * unused only drive the idle tick.
 */
#include "adventure/screen/TAdvOptionsDialog.h"

#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "world/CampaignState.h"
#include "world/Game.h"

namespace {

constexpr int HELP_SECTION = 6;      // the dialog's (status caption, right-click help) pairs
constexpr int HELP_OF_OK = 6;        // entries 0-4 belong to ids 1-5, entry 5 is not used
constexpr int PICTURE_TYPE = 0x800;

bool LocalHumanTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

}  // namespace

// LocalHumanTurn comes first because it also checks currentPlayer for null before the right-hand
// side reads it. A selectedHero of MAX_HEROES or more counts as no selection.
bool TAdvOptionsDialog::DigEnabled() {
  return LocalHumanTurn() && currentPlayer->selectedHero < MAX_HEROES;
}

bool TAdvOptionsDialog::ReplayEnabled() { return LocalHumanTurn() && game && game->ActionLogHasOtherPlayers(); }

TAdvOptionsDialog::TAdvOptionsDialog() : TStandardDialog(255, 106, 289, 387, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  auto* picture = Own(new TPicture(0, 0, 289, 387, BACKGROUND, "AdvOpts.pcx", PICTURE_TYPE));
  if (game) picture->SetPlayerColour(game->GetLocalPlayer().colour);
  struct Button {
    int id, y;
    const char* sprite;
    int hotKey;  // V P D I R
  };
  // Dig lies above the scenario information on the screen.
  const Button buttons[] = {{VIEW_WORLD, 24, "AdvView.def", 47},
                            {PUZZLE_MAP, 82, "AdvPuz.def", 25},
                            {DIG, 140, "AdvDig.def", 32},
                            {SCENARIO_INFO, 198, "AdvInfo.def", 23},
                            {REPLAY, 256, "AdvTurn.def", 19}};
  for (const Button& b : buttons) Own(new TButton(25, b.y, 49, 51, b.id, b.sprite, 0, 1, false, b.hotKey, 0));
  auto* ok = Own(new TButton(203, 313, 64, 32, OK, "iOk6432.def", 0, 1, true, SCAN_ENTER, 0));
  ok->AddHotKey(SCAN_ESCAPE);
  statusText = Own(new TTextWidget(6, 360, 275, 20, "", "smalfont.fnt", 1, STATUS_TEXT, 5, 0));
  AttachAllWidgets();

  if (const HelpTextPair* help = helpTexts[HELP_SECTION]) {
    // Entries 0-4 belong to ids 1-5.
    for (int id = VIEW_WORLD; id <= REPLAY; ++id)
      if (TWidget* button = FindWidget(id)) button->SetTexts(help[id - 1].caption, help[id - 1].help, false);
    ok->SetTexts(help[HELP_OF_OK].caption, help[HELP_OF_OK].help, false);
  }
  // A fresh dialog remembers no hovered control, so the first hover always writes its text.
  hoveredId = -1;
  if (!ReplayEnabled()) SetWidgetFlags(REPLAY, WIDGET_DIMMED);
  if (!DigEnabled()) SetWidgetFlags(DIG, WIDGET_DIMMED);
}

TAdvOptionsDialog::~TAdvOptionsDialog() { DeleteWidgets(); }

int TAdvOptionsDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  IdleTick();
  return EVENT_USED;
}

int TAdvOptionsDialog::OnButtonClick(int id, bool* close) {
  // An id outside the six buttons returns before close is touched, so the dialog stays open.
  if (id != VIEW_WORLD && id != PUZZLE_MAP && id != SCENARIO_INFO && id != DIG && id != REPLAY && id != OK) return 0;
  int result = id;
  // In a campaign the scenario information runs while this dialog is still up, and only a
  // RESTART_ASKED answer (111) replaces the id. With any other answer, outside a campaign or
  // without the callback, the result stays SCENARIO_INFO (3).
  if (id == SCENARIO_INFO && campaignGameFlag && showScenarioInfo && showScenarioInfo() == RESTART_ASKED)
    result = RESTART_ASKED;
  if (heroWindowManager) heroWindowManager->resultId = result;
  *close = true;
  return 0;
}
