// The spell target pickers: modal loops over the battlefield in which the mouse looks for a
// hex the chosen spell may be aimed at. Each hex under the pointer is examined once: accepted,
// it shows the spell's cursor, the status line and the stack (or the area) the spell would
// take; refused, the plain cursor and the reason. A left press on an accepted hex fills the
// action and ends the pick; Esc or a right press abandons the spell.
#include <algorithm>

#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"
#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TWindow.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SPELL_CHAIN = 19;
constexpr int SPELL_FIRE_WALL = 13;
constexpr int SPELL_MADNESS = 59;
constexpr int32_t SPELL_FLAG_AREA = 0x80 | 0x200;  // both: an area damage spell

// Cursor frames of the pickers' later steps.
constexpr int CURSOR_SACRIFICE_TARGET = 41;  // spell set
constexpr int CURSOR_SACRIFICE_VICTIM = 18;  // combat set
constexpr int CURSOR_TELEPORT_STACK = 64;    // spell set
constexpr int CURSOR_TELEPORT_HERE = 19;     // combat set

// General texts.
constexpr int TEXT_NOT_A_TARGET = 24;
constexpr int TEXT_CANNOT_TELEPORT_HERE = 25;
constexpr int TEXT_NOTHING_TO_RAISE = 543;
constexpr int TEXT_NOTHING_TO_SACRIFICE = 544;

// A later mouse move waits in the queue: only the latest position counts.
bool MouseMoveQueued() {
  return inputManager && inputManager->readIndex != inputManager->writeIndex &&
         inputManager->ring[inputManager->readIndex].type == EVENT_MOUSE_MOVE;
}

bool PreviewsArea(int spell) {
  return spell == SPELL_MADNESS ||
         (spell >= 0 && spell < NUM_SPELLS && (spellTraits[spell].flags & SPELL_FLAG_AREA) == SPELL_FLAG_AREA);
}

void SetPickCursor(CombatManager& cm, int frame, int set) {
  cm.cursorFrame = frame;
  cm.cursorSet = set;
  if (mouseManager) mouseManager->SetCursor(frame, set);
}

// A new frame of the battlefield would paint over the mouse-hex marks without their knowing:
// they are taken off first, so the marks drawn next keep what the new frame shows under them.
void RedrawUnderMouseMarks(CombatManager& cm) {
  cm.ClearMouseHexMarker();
  cm.DrawBattlefield(true);
}

int ClosePick(InputEvent& event) {
  event.type = EVENT_COMMAND;
  event.subtype = CMD_CLOSE;
  event.item = 0;
  return EVENT_REWRITTEN;
}

}  // namespace

bool CombatManager::RunSpellPicker(int mode, int spell, int level) {
  if (currentAction.kind == ACTION_NONE) return false;
  spellPick = SpellPick{mode, spell, level, -1, -1, static_cast<uint8_t>(mode == PICK_TELEPORT_DESTINATION)};
  // Areas and walls show their hexes with the mouse-hex marker: the reach shading would hide them.
  const bool laysHexes = mode == PICK_WALL || (mode == PICK_GENERAL && PreviewsArea(spell));
  const bool shadeOff = laysHexes && settings.showCombatMouseHex && settings.combatShadeLevel;
  if (shadeOff) SetDisplayOptions(settings.showCombatGrid, true, false, true);
  if (spellPickLoop) {
    spellPickLoop(*this);
  } else if (heroWindowManager) {
    heroWindowManager->RunModal(nullptr, [this](InputEvent& event) { return HandleSpellPickEvent(event); }, false);
  } else {
    currentAction.kind = ACTION_NONE;  // nobody to aim with
  }
  const bool cleared = ClearSpellPreviewMarks();
  SetHoverStack(-1);
  ClearMouseHexMarker();
  if (shadeOff) SetDisplayOptions(settings.showCombatGrid, true, true, true);
  else if (cleared) DrawBattlefield(true);
  spellPick = SpellPick{};
  return currentAction.kind != ACTION_NONE;
}

int CombatManager::HandleSpellPickEvent(InputEvent& event) {
  const int mode = spellPick.mode;
  // Stacks keep moving while the player aims.
  if (mode == PICK_GENERAL || mode == PICK_WALL) RunAnimationTicks();
  if ((event.type == EVENT_KEY_DOWN && event.subtype == SCAN_ESCAPE) || event.type == EVENT_RIGHT_PRESS) {
    currentAction.kind = ACTION_NONE;
    return ClosePick(event);
  }
  if (event.type == EVENT_MOUSE_MOVE) {
    if (mode == PICK_GENERAL && MouseMoveQueued()) return EVENT_USED;
    const int hex = HexAtPoint(event.x, event.y);
    if (hex == spellPick.lastHex) return EVENT_USED;
    spellPick.lastHex = hex;
    ExamineSpellPickHex(hex);
    return EVENT_USED;
  }
  if (event.type == EVENT_LEFT_PRESS) {
    if (spellPick.acceptedHex < 0) return EVENT_USED;
    const bool secondHex = mode == PICK_SACRIFICE_VICTIM || mode == PICK_TELEPORT_DESTINATION;
    (secondHex ? currentAction.param3 : currentAction.param2) = spellPick.acceptedHex;
    return ClosePick(event);
  }
  return EVENT_UNUSED;
}

void CombatManager::ExamineSpellPickHex(int hex) {
  const int spell = spellPick.spell, level = spellPick.level, side = actingSide & 1, mode = spellPick.mode;
  const bool onField = IsFieldHex(hex) && !IsInEdgeColumn(hex);
  if (mode == PICK_TELEPORT_DESTINATION) {
    const CombatStack* moving = GetStackOnHex(currentAction.param2);
    if (!moving) return;
    MarkMouseHex(hex, false);
    const bool ok = IsValidTeleportTarget(*moving, hex);
    spellPick.acceptedHex = ok ? hex : -1;
    SetPickCursor(*this, ok ? CURSOR_TELEPORT_HERE : CURSOR_NONE, CURSOR_SET_COMBAT);
    if (ok)
      ShowSpellTargetStatus(spell, hex, false);
    else if (!IsHidden() && combatWindow)
      combatWindow->AddLogText(GeneralText(TEXT_CANNOT_TELEPORT_HERE), false, false);
    return;
  }
  // What the step accepts, and what it shows for an accepted or refused hex.
  struct Look {
    bool ok = false;
    int refusal = TEXT_NOT_A_TARGET;
    int frame = 0;
    int set = CURSOR_SET_SPELL;
    bool firstStep = true;
  } look;
  const CombatStack* there = GetStackOnHex(hex);
  switch (mode) {
    case PICK_GENERAL:
      look.ok = !(spell == SPELL_CHAIN && there && there->side == side) && IsValidSpellTarget(spell, level, hex, side, true);
      look.frame = spell + 1;
      break;
    case PICK_WALL:
      look.ok = IsValidSpellTarget(spell, level, hex, side, true);
      look.frame = spell + 1;
      break;
    case PICK_SACRIFICE_TARGET:
      look = {IsValidSpellTarget(spell, level, hex, side, true), TEXT_NOTHING_TO_RAISE, CURSOR_SACRIFICE_TARGET,
              CURSOR_SET_SPELL, true};
      break;
    case PICK_SACRIFICE_VICTIM:
      look = {IsValidSpellTarget(spell, level, hex, side, false) && there != GetStackOnHex(currentAction.param2),
              TEXT_NOTHING_TO_SACRIFICE, CURSOR_SACRIFICE_VICTIM, CURSOR_SET_COMBAT, false};
      break;
    case PICK_TELEPORT_STACK:
      look.ok = IsValidSpellTarget(spell, level, hex, side, true);
      look.frame = CURSOR_TELEPORT_STACK;
      break;
    default:
      return;
  }
  if (!onField || !look.ok) {
    spellPick.acceptedHex = -1;
    SetPickCursor(*this, CURSOR_NONE, CURSOR_SET_COMBAT);
    ShowSpellRefusalText(spell, hex, look.refusal);
    if (ClearSpellPreviewMarks()) RedrawUnderMouseMarks(*this);
    SetHoverStack(-1);
    ClearTargetHighlight(true);
    MarkMouseHex(hex, false);
    return;
  }
  spellPick.acceptedHex = hex;
  SetPickCursor(*this, look.frame, look.set);
  ShowSpellTargetStatus(spell, hex, look.firstStep);
  if (mode == PICK_GENERAL && PreviewsArea(spell)) {
    ShowSpellAreaPreview(spell, level, hex);
  } else if (mode == PICK_WALL && spell == SPELL_FIRE_WALL) {
    DrawMouseHexMarker(hex, SpellWallHexes(spell, level, hex, side));
  } else {
    MarkMouseHex(hex, false);
    if (mode != PICK_WALL) SetHoverStack(hex);
  }
}

// --- The area preview --------------------------------------------------------------------------

void CombatManager::ShowSpellAreaPreview(int spell, int level, int hex) {
  bool changed = ClearSpellPreviewMarks();
  std::vector<CombatStack*> hit;
  CollectStacksHitBySpell(spell, hex, level, hit);
  const int side = actingSide & 1;
  for (CombatStack* s : hit) {
    if (!s->IsAlive() || !CanSpellAffect(spell, side, s, true)) continue;
    previewMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)] = 1;
    redrawMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)] = 1;
    changed = true;
  }
  if (changed) RedrawUnderMouseMarks(*this);
  if (settings.showCombatMouseHex) {
    // The area's hexes, but for those under a stack the spell leaves alone.
    std::vector<int> marks;
    for (int h : SpellAreaHexes(spell, hex, level)) {
      const CombatStack* s = GetStackOnHex(h);
      if (!s || previewMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)]) marks.push_back(h);
    }
    DrawMouseHexMarker(hex, marks);
  }
}

bool CombatManager::ClearSpellPreviewMarks() {
  bool any = false;
  for (size_t side = 0; side < previewMarks.size(); ++side)
    for (size_t slot = 0; slot < previewMarks[side].size(); ++slot)
      if (previewMarks[side][slot]) {
        previewMarks[side][slot] = 0;
        redrawMarks[side][slot] = 1;
        any = true;
      }
  return any;
}
