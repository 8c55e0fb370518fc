// Status panel modes: which panel the status area shows and for how long. A mode asks for a
// panel (or the default one, or locks the panel as it is); timed modes lapse back to the
// default panel when their time is up.
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/StatusModePanels.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "platform/Clock.h"
#include "world/Game.h"

namespace {

// How long a mode lasts when set without a duration; 0 for modes without an end.
int DefaultDuration(int mode) {
  switch (mode) {
    case AdvManager::STATUS_NEW_DAY:
    case AdvManager::STATUS_GAME:
    case AdvManager::STATUS_HERO:
    case AdvManager::STATUS_TOWN: return 3000;
    case AdvManager::STATUS_RESOURCE_MESSAGE:
    case AdvManager::STATUS_TEXT_MESSAGE: return 5000;
    default: return 0;  // the turn-wait request ends at once
  }
}

}  // namespace

void AdvManager::SetStatusPanelMode(int mode, int durationMs) {
  statusMode = mode;
  if (mode == STATUS_DEFAULT || mode == STATUS_LOCKED) return;
  statusModeEnd = platform::TimeGetTime() + static_cast<uint32_t>(durationMs < 0 ? DefaultDuration(mode) : durationMs);
}

bool AdvManager::UpdateStatusPanel(bool force, bool redraw, bool updateDisplay) {
  if (statusMode == STATUS_LOCKED) return false;
  if (statusMode != STATUS_DEFAULT && static_cast<int32_t>(platform::TimeGetTime() - statusModeEnd) >= 0)
    statusMode = STATUS_DEFAULT;
  int kind = statusMode;
  if (kind == STATUS_DEFAULT) {
    if (currentPlayer && currentPlayer->IsLocalHuman() && !handOverMessageShown)
      kind = currentPlayer->selectedHero < MAX_HEROES ? STATUS_HERO
             : currentPlayer->selectedTown != 255     ? STATUS_TOWN
                                                      : STATUS_NEW_DAY;
    else
      kind = STATUS_TURN_WAIT;
  } else if (kind == STATUS_TURN_WAIT || kind < 0 || kind > STATUS_TEXT_MESSAGE) {
    return false;
  }
  bool rebuild = kind != statusPanelKind || (force && kind != STATUS_TURN_WAIT);
  if (!rebuild) {
    if (kind == STATUS_NEW_DAY) AnimateStatusPanel();
    return false;
  }
  statusPanelKind = kind;
  BuildStatusPanel(kind);
  if (redraw) RedrawStatusPanel(updateDisplay);
  return true;
}

void AdvManager::ShowResourceMessage(const std::string& text, int resource, int amount) {
  statusText = text;
  statusResource = resource;
  statusAmount = amount;
  SetStatusPanelMode(STATUS_RESOURCE_MESSAGE, 5000);
  UpdateStatusPanel(true, true, true);
  // What gave the resource changed the treasury: the bar must not show the old amounts.
  if (window) window->UpdateResourceBar(true, true);
}

void AdvManager::ShowStatusText(const std::string& text) {
  statusText = text;
  SetStatusPanelMode(STATUS_TEXT_MESSAGE, -1);
  UpdateStatusPanel(true, true, true);
}

// The panels live in the adventure window.
void AdvManager::BuildStatusPanel(int kind) {
  if (!window) return;
  TStatusPanel* panel = nullptr;
  switch (kind) {
    case STATUS_NEW_DAY: panel = new TNewDayPanel(window); break;
    case STATUS_GAME: panel = new TGameStatusPanel(window); break;
    case STATUS_HERO: panel = new THeroStatusPanel(window); break;
    case STATUS_TOWN: panel = new TTownStatusPanel(window); break;
    case STATUS_TURN_WAIT: panel = new TTurnWaitPanel(window); break;
    case STATUS_RESOURCE_MESSAGE: panel = new TResourceMessagePanel(window, statusResource, statusAmount, statusText); break;
    case STATUS_TEXT_MESSAGE: panel = new TTextMessagePanel(window, statusText); break;
    default: break;
  }
  window->SetStatusPanel(panel);
  // The new-day and game-status panels show the kingdom's state: the bar follows.
  if (kind == STATUS_NEW_DAY || kind == STATUS_GAME) window->UpdateResourceBar(true, true);
}

void AdvManager::AnimateStatusPanel() {
  if (window) window->AnimateStatusPanel(false);
}

void AdvManager::RedrawStatusPanel(bool updateDisplay) {
  if (window) window->RedrawStatusPanel(updateDisplay);
}
