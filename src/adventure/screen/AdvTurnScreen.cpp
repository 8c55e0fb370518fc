// The adventure screen's side of the turn sequence. A computer player's turn dims the turn
// controls and shows the turn-wait panel; a local human's turn gets them back, with the
// hot-seat hand-over first when several humans share this machine.
#include "adventure/screen/AdvTurnScreen.h"

#include <array>
#include <utility>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/TurnSequence.h"

// Keeps no turn state of its own: its methods act on the global adventure manager and the shared
// drawing flags. Each method that uses the advManager pointer tests it first, so a call made while
// there is no manager does nothing.
AdvTurnScreen adventureTurnScreen;

namespace {

constexpr int TURN_CONTROLS[] = {ADV_SLEEP, ADV_MOVE, ADV_SPELL, ADV_END_TURN};

constexpr int NO_COMPONENT = -1;

// The box used when no showBox is installed. The message's own text wins; its textId is looked up
// only when that text is empty and the id is not negative. The box takes three pictures: unused
// places stay NO_COMPONENT and components past the third are dropped. A resource of subject 6 and
// value 500 goes in as the pair (6, 500), any other component as its kind and value.
int ShowThroughMessageBox(const ScreenMessage& m) {
  const std::string text = m.text.empty() && m.textId >= 0 ? GeneralText(m.textId) : m.text;
  std::array<std::pair<int, int>, 3> parts{{{NO_COMPONENT, 0}, {NO_COMPONENT, 0}, {NO_COMPONENT, 0}}};
  for (size_t i = 0; i < m.components.size() && i < parts.size(); ++i) {
    const MessageComponent& c = m.components[i];
    // A resource is shown by its own kind, 0-6.
    parts[i] = {c.kind == COMPONENT_RESOURCE ? c.subject : c.kind, c.value};
  }
  return AdvManager::ShowMessageBoxWith(text, m.style, m.timeoutMs, parts) ? MESSAGE_ANSWER_OK : MESSAGE_ANSWER_NO;
}

}  // namespace

int AdvTurnScreen::ShowMessage(const ScreenMessage& message) {
  return showBox ? showBox(message) : ShowThroughMessageBox(message);
}

// Without an installed dialog the base class answers, so a level-up gets its skill even when no
// hero screen can ask for it.
int AdvTurnScreen::ChooseLevelUpSkill(const Hero& hero, int primarySkill, int frameA, int frameB,
                                      const std::string& message) {
  return chooseLevelUp ? chooseLevelUp(hero, primarySkill, frameA, frameB, message)
                       : TurnScreen::ChooseLevelUpSkill(hero, primarySkill, frameA, frameB, message);
}

void AdvTurnScreen::PutSelectedHeroOnMap() {
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
}

void AdvTurnScreen::SetRolloverText(const std::string& text) {
  if (advManager && advManager->window) advManager->window->SetStatusLineText(text);
}

// The lifted flag is only cleared, without putting a hero back on the map, since it belongs to the
// game being replaced. The viewer mask is then worked out again for the new game's players.
void AdvTurnScreen::OnGameReset() {
  if (advManager) advManager->selectedHeroLifted = false;
  FollowViewingPlayer();
}

// Moves are drawn from the start only when a local human is to play; otherwise showMoves stays
// false until ShowLocalTurn sets it.
void AdvTurnScreen::OnGameLoaded(bool localHumanTurn) {
  OnGameReset();
  showMoves = localHumanTurn;
}

void AdvTurnScreen::ClearSelections() {
  if (!advManager) return;
  advManager->ClearHeroSelection(false);
  advManager->ClearTownSelection(false);
}

// Dimming also clears moveButtonEnabled, while enabling leaves that flag as it is, so a caller
// that needs the move button live must see to the flag separately.
void AdvTurnScreen::EnableTurnControls(bool enable) {
  if (!advManager || !advManager->window) return;
  advManager->window->SetControlsDimmed(TURN_CONTROLS, static_cast<int>(std::size(TURN_CONTROLS)), !enable);
  if (!enable) advManager->moveButtonEnabled = false;
}

void AdvTurnScreen::BeginComputerTurn() {
  if (!advManager) return;
  // The turn controls and the next-hero button go dim together, in one update.
  if (advManager->window) {
    const int controls[] = {ADV_SLEEP, ADV_MOVE, ADV_SPELL, ADV_END_TURN, ADV_NEXT_HERO};
    advManager->window->SetControlsDimmed(controls, static_cast<int>(std::size(controls)), true);
  }
  // Both flags are cleared even when there is no window, so the manager's state agrees with the
  // dimmed look.
  advManager->moveButtonEnabled = false;
  advManager->nextHeroButtonEnabled = false;
  advManager->SetStatusPanelMode(AdvManager::STATUS_TURN_WAIT, -1);
  advManager->UpdateStatusPanel(true, true, true);
}

void AdvTurnScreen::EndComputerTurnSetup() {
  if (advManager) advManager->SetStatusPanelMode(AdvManager::STATUS_DEFAULT, -1);
}

// Draws the screen twice around a box that waits for its answer: first hidden, then open. Both
// hiding flags must be set before the first drawing and stay set until ShowMessage returns, or the
// next player's map could show before that player has sat down.
void AdvTurnScreen::ShowHandOver(const std::string& text, int player) {
  if (!advManager) return;
  mapHidden = true;
  advManager->handOverMessageShown = true;
  if (heroWindowManager) heroWindowManager->holdDark = false;
  advManager->DrawScreen(false);
  if (advManager->window && advManager->window->ResourceBar()) advManager->window->ResourceBar()->ShowDateOnly();
  // The waiting panel is built anew for the player called: one left from a computer's turn
  // still shows that computer's crest.
  advManager->statusPanelKind = AdvManager::STATUS_DEFAULT;
  advManager->UpdateStatusPanel(true, true, false);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  ScreenMessage m;
  // The default box prints m.text when there is one, so this id matters to it only if the text is
  // empty; a function in showBox receives both.
  m.textId = TEXT_HOT_SEAT_TURN;
  m.text = text;
  m.components.push_back({COMPONENT_PLAYER_FLAG, 0, player});
  ShowMessage(m);
  // The box has been answered, so the hiding ends here. Everything drawn under the flags must be
  // drawn again: map, resource bar, status panel and then the whole 800 x 600 screen.
  mapHidden = false;
  advManager->handOverMessageShown = false;
  advManager->DrawScreen(false);
  if (advManager->window) advManager->window->UpdateResourceBar(true, false);
  advManager->UpdateStatusPanel(true, true, false);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

// The viewer mask has to change first, because the drawings that follow show the map through it.
// An empty text means no hand-over is wanted, and the turn controls then come back at once.
void AdvTurnScreen::BeginHumanTurn(const std::string& handOverText, int player) {
  if (!advManager) return;
  FollowViewingPlayer();
  if (!handOverText.empty()) ShowHandOver(handOverText, player);
  EnableTurnControls(true);
  advManager->DrawRadar(true);
}

// showMoves is set before the view is set up and drawn, as a computer's turn or a loaded game may
// have left it false.
void AdvTurnScreen::ShowLocalTurn() {
  if (!advManager || !game) return;
  showMoves = true;
  advManager->InitView();
  advManager->DrawScreen(true);
  advManager->SetStatusPanelMode(AdvManager::STATUS_NEW_DAY, -1);
  advManager->UpdateStatusPanel(true, true, true);
}

void AdvTurnScreen::SelectNextHeroOrTown() {
  if (advManager) advManager->EnsureSelection(false, false, true);
}

void AdvTurnScreen::RefreshMouseOver() {
  if (advManager) advManager->RefreshMouseOver();
}

// The pointer alone is not enough here: the map view is drawn only while the manager's state is
// open.
void AdvTurnScreen::RedrawMapView() {
  if (advManager && advManager->state == MANAGER_OPEN) advManager->DrawMapView(false);
}

void AdvTurnScreen::ResourcesChanged() {
  if (advManager && advManager->window) advManager->window->UpdateResourceBar(true, true);
}
