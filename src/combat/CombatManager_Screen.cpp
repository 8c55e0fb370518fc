// What the turn loop asks of the battle's window: the log's scrolling and time-out, the side
// popups of the hovered hex, and the options dialog.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/TCombatOptionsDialog.h"
#include "combat/TCombatWindow.h"
#include "engine/core/Settings.h"

void CombatManager::ScrollLog(int delta) {
  if (combatWindow) combatWindow->ScrollLog(delta);
}

void CombatManager::CheckLogTimeout() {
  if (combatWindow) combatWindow->CheckLogTimeout();
}

void CombatManager::ShowPopups(int hex) {
  if (IsHidden() || IsDrawingSuspended() || !combatWindow) return;
  if (hex == HEX_ZONE_LEFT_HERO || hex == HEX_ZONE_RIGHT_HERO) {
    const int side = hex == HEX_ZONE_LEFT_HERO ? 0 : 1;
    if (const Hero* hero = heroes[static_cast<size_t>(side)])
      combatWindow->ShowHeroPopup(side, *hero, heroes[static_cast<size_t>(1 - side)], cursedGround != 0);
    return;
  }
  const int layout = settings.combatArmyInfoLevel;
  const CombatStack* stack = GetStackOnHex(hex);
  if (!stack || layout < 1 || layout > 2 || stack->creatureId < 0) return;
  const int side = stack->side == 1 ? 1 : 0;
  combatWindow->ShowCreaturePopup(side, layout, *stack, heroes[static_cast<size_t>(side)]);
}

void CombatManager::HidePopups() {
  if (combatWindow) combatWindow->HidePopups();
}

void CombatManager::OpenCombatOptions() {
  if (IsHidden()) return;
  HidePopups();
  {
    TCombatOptionsDialog dialog(TCombatWindow::BarColour());
    dialog.Run();
  }
  // The grid, the shading and the hex marker as the dialog left them; the background is drawn
  // again with them.
  SetDisplayOptions(settings.showCombatGrid != 0, settings.showCombatMouseHex != 0, settings.combatShadeLevel != 0,
                    true);
}

void CombatManager::ShowControlBar() {
  if (IsHidden() || !combatWindow || !dynamic_cast<TCombatPlacementBar*>(combatWindow->bar.get())) return;
  combatWindow->RebuildControlBar();
}

std::pair<int, int> CombatManager::StackInfoPlace(int x, int y) {
  constexpr int RIGHTMOST = 502, LOWEST = 275;
  return {std::clamp(x - 149, 0, RIGHTMOST), std::clamp(y - 140, 0, LOWEST)};
}
