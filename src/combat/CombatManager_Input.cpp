// The turn loop of a shown battle: Main takes one event at a time (the animation clock, auto
// combat and its interruption, the siege towers and the war machines that act by themselves,
// the end of the battle, the other machine's messages, then the acting side's input) and runs
// the action chosen in that same call.
//
// The player's input: the mouse over the battlefield gives a hex, a cursor kind and a status
// text; over an enemy that the stack can reach, the twelve sectors around it say where the
// strike comes from. Presses, the bottom bar's controls and keys fill the current action or
// change what is shown.
//
// Messages from the other machine are taken only as a peer may send them: an action or the end
// of the placement only from the machine of the side that controls the acting stack and only
// with values a stack could choose (the surrender's price is worked out again by ExecuteAction);
// a player's departure only when this machine's own session queued it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsg.h"
#include "platform/Clock.h"
#include "screens/TCreatureInfoDialog.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"

namespace {

// These three creature ids get cursor rules of their own in GetHexCursorKind: 118 aims at a wall
// even where a stack stands on the hex, 119 shows the shooting cursor where others show a melee
// one, and 120 heals wounded friends.
constexpr int CATAPULT = 118;
constexpr int BALLISTA = 119;
constexpr int FIRST_AID_TENT = 120;
constexpr int32_t STACK_SHOOTS_WALLS = 0x20;  // creature flag: may shoot at the town's walls
constexpr int ARTIFACT_SPELL_BOOK = 0;
constexpr int ESCAPE_TUNNEL_TOWN = 6;     // a town of this type with building 17 lets its defender retreat
constexpr int ESCAPE_TUNNEL = 17;

// The battlefield takes x 0 to 799 and y 0 to 555, the bottom row included; the control bar
// redrawn by UpdateControlBar starts at 556 and is 44 pixels high.
constexpr int FIELD_WIDTH = 800;
constexpr int FIELD_BOTTOM = 555;
// This period is stretched or shortened by CombatSpeedFactor, while the idle step below keeps its
// length at any combat speed.
constexpr int ANIMATION_PERIOD_MS = 100;
constexpr int IDLE_STEP_MS = 100;
constexpr uint32_t DEPARTURE_BOX_MS = 15000;

// General texts.
constexpr int TEXT_RETREAT = 29;
constexpr int TEXT_SURRENDER_GOLD = 30;
constexpr int TEXT_SURRENDER = 33;
constexpr int TEXT_NO_HERO_TO_CAST = 128;
constexpr int TEXT_HERO_HAS_CAST = 129;
constexpr int TEXT_TOWER_DESTROYED = 155;
constexpr int TEXT_TOWER = 156;

// The bar's buttons that a local stack's turn enables or dims.
constexpr int BAR_CONTROLS[] = {COMBAT_SURRENDER, COMBAT_RETREAT,  COMBAT_OPTIONS, COMBAT_AUTO,
                                COMBAT_LOG_UP,    COMBAT_LOG_DOWN, COMBAT_CAST,    COMBAT_WAIT,
                                COMBAT_DEFEND,    COMBAT_NEXT_STACK, COMBAT_PLACEMENT_DONE};

// The towers the information box names, by wall segment: the keep, then the two towers.
constexpr int KEEP_SEGMENT = 14;
// These numbers index both wallHitPoints and the town's row of siegeWallTable, so the two tables
// must keep the same segment order.
constexpr int LOWER_TOWER_SEGMENT = 13;
constexpr int UPPER_TOWER_SEGMENT = 5;

// Accepts a press both as the raw button event and as the command a window made of it. Releases
// and mouse moves don't count, so moving the mouse does not stop auto combat.
bool IsKeyOrButton(const InputEvent& e) {
  return e.type == EVENT_KEY_DOWN || e.type == EVENT_LEFT_PRESS || e.type == EVENT_RIGHT_PRESS ||
         (e.type == EVENT_COMMAND && (e.subtype == CMD_PRESSED || e.subtype == CMD_RIGHT_CLICK));
}

bool InputWaiting() { return inputManager && inputManager->readIndex != inputManager->writeIndex; }

// Looks at the next event without taking it out of the ring. HandleInput uses it to skip a move
// that a newer one is about to replace.
bool NextInputIsMouseMove() {
  return InputWaiting() && inputManager->ring[inputManager->readIndex].type == EVENT_MOUSE_MOVE;
}

bool OnBattlefield(int x, int y) { return x >= 0 && x < FIELD_WIDTH && y >= 0 && y <= FIELD_BOTTOM; }

// A press that no window turned into a command (the combat window's click area covers the
// battlefield with control 0) is read as one on the battlefield all the same.
void ReadAsFieldCommand(InputEvent& e) {
  if ((e.type != EVENT_LEFT_PRESS && e.type != EVENT_RIGHT_PRESS) || !OnBattlefield(e.x, e.y)) return;
  // The subtype is derived from the raw type, so it must be set before the type is overwritten on
  // the next line.
  e.subtype = e.type == EVENT_LEFT_PRESS ? CMD_PRESSED : CMD_RIGHT_CLICK;
  e.type = EVENT_COMMAND;
  e.item = 0;
}

// Yes or No; No while there is no window manager to ask with.
bool Ask(const std::string& text, int kind, int value) {
  if (!heroWindowManager) return false;
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_YES_NO, -1, -1, kind, value, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE,
                 0);
  // The box leaves its answer in the window manager, so it has to be read before another box is
  // opened.
  return heroWindowManager->resultId == MESSAGE_BOX_YES;
}

void Tell(const std::string& text, bool rightClick) {
  if (!heroWindowManager) return;
  ShowMessageBox(text.c_str(), rightClick ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

int Column(int hex) { return hex % COMBAT_COLUMNS; }

}  // namespace

// --- Main ---------------------------------------------------------------------------------------

int CombatManager::Main(InputEvent& event) {
  // The animation clock runs before anything that can return, so the field keeps moving even in
  // calls that end early.
  RunAnimationTicks();
  const bool shown = !IsHidden();

  // Auto combat runs until a key or a mouse button: the player takes the stack over at once.
  if (shown && IsActingSideLocal() && (autoCombat || autoPlayFlag) && IsAutoControlled()) {
    while (!IsKeyOrButton(event) && InputWaiting()) event = inputManager->GetEvent();
    // Events queued before the key or button have been dropped by the loop above. When only
    // autoPlayFlag drives the stack, autoCombat is 0 and the press interrupts nothing.
    if (IsKeyOrButton(event) && autoCombat) {
      // Input still queued was meant for the time of auto combat; left in the ring, it would act
      // on the stack that the player takes over now.
      if (inputManager) inputManager->Flush();
      // Remembers the bar control that was pressed so that HandleInput can swallow its release.
      // Without this, stopping auto combat with the auto button would switch it on again when the
      // button comes up.
      takeoverControl = event.type == EVENT_COMMAND && event.item >= COMBAT_BAR_BACKGROUND ? event.item : -1;
      autoCombat = 0;
      // The interrupting press has done its work; blanking the event keeps HandleInput from also
      // reading it as a click on the field or a key command later in this call.
      event = InputEvent{};
      BeginStackInput();
    }
  }

  // Set when the catapult has chosen its own action. No message is then taken in this call, so a
  // message cannot replace that action before it runs.
  bool catapultChose = false;
  if (!tacticsPhase) {
    RunTowerShots();
    // The first aid tent is tried first, and the catapult only when the tent did not act. Both are
    // skipped if an action is already waiting or the other machine controls the stack.
    if (!tacticsPhase && currentAction.kind == ACTION_NONE && IsActingSideLocal() && !AutoFirstAidTent())
      catapultChose = AutoCatapult();
  }
  // A machine that a message of this battle could not reach has left it.
  if (unreachableSide >= 0) {
    const int side = unreachableSide;
    // Cleared before LeaveWithSide, so the departure is handled once even if the battle goes on.
    unreachableSide = -1;
    if (LeaveWithSide(side, event)) return EVENT_REWRITTEN;
  }
  // Tower shots or a departure may have decided the battle. The test comes before any choice is
  // made, so no action runs in a finished battle; EVENT_REWRITTEN tells the caller that the event
  // is now the exit request.
  if (CheckBattleEnd(event)) return EVENT_REWRITTEN;

  // The other machine's choices arrive whether the battle is shown or fought hidden: in a hidden
  // battle of two humans each machine's computer chooses for its own side alone.
  bool chosen = currentAction.kind != ACTION_NONE;
  if (!catapultChose) {
    // At most one message is taken in each call; others wait for the next one, after the action
    // this message may bring has run.
    if (NetMsgPtr msg = BattleLink().Receive()) {
      int result = EVENT_USED;
      // The call stands on the left of the or, because with chosen first a true value would skip
      // it and the received message would be lost.
      chosen = HandleNetMessage(*msg, event, result) || chosen;
      if (result == EVENT_REWRITTEN) return result;
    }
  }
  // While the other machine chooses, a shown battle still answers the mouse; a hidden one waits.
  if (!chosen && !IsActingSideLocal()) return shown ? HandleInput(event) : EVENT_USED;

  // A stack out of its side's control (berserk) chooses for itself.
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  if (!chosen && acting && acting->IsAlive() && acting->HasEffect(EFFECT_BERSERK)) {
    // Berserk comes before auto control and the player's input, so neither gets to choose for such
    // a stack.
    acting->ChooseBerserkAction();
    if (CheckBattleEnd(event)) return EVENT_REWRITTEN;
  }

  // Runs an action that came from a message, the catapult or a berserk stack. Input and the
  // computer's choice are passed over in this call.
  if (currentAction.kind != ACTION_NONE) return ExecuteAction(event);
  if (IsAutoControlled()) {
    AiChooseAction();
    return currentAction.kind != ACTION_NONE ? ExecuteAction(event) : EVENT_USED;
  }
  // HandleInput only fills currentAction; the action runs here, and its result then replaces the
  // one from the input.
  const int result = HandleInput(event);
  if (currentAction.kind != ACTION_NONE) return ExecuteAction(event);
  return result;
}

void CombatManager::RunAnimationTicks() {
  if (IsHidden()) return;
  // One reading of the clock serves both timers below, which keep separate deadlines.
  const uint32_t now = platform::TimeGetTime();
  if (platform::TimeReached(now, nextAnimationTick)) {
    IdleTick();
    // A late tick is not caught up: the next one is measured from this one.
    const uint32_t period = static_cast<uint32_t>(std::lround(ANIMATION_PERIOD_MS * CombatSpeedFactor()));
    // With a speed factor of 0.5 the next tick is due 50 ms after this one, however late this one
    // came.
    nextAnimationTick = now + period;
  }
  if (platform::TimeReached(now, nextIdleAnimation)) {
    RunIdleAnimationStep();
    nextIdleAnimation = now + IDLE_STEP_MS;
  }
}

// --- Network messages ---------------------------------------------------------------------------

bool CombatManager::HandleNetMessage(const NetMsg& msg, InputEvent& event, int& result) {
  // Returns true only when an action message was accepted, which Main takes as a choice made.
  // Other messages return false even when handled, and result changes only when a departure ended
  // the battle.
  std::string error;
  switch (msg.Type()) {
    case MSG_CHAT: {
      ChatMsg chat;
      if (DecodeNetMsg(msg, chat, &error)) {
        ShowChatLine(chat.text.c_str(), msg.SenderIndex());
        if (combatWindow) combatWindow->RefreshChatOverlay(true);
      }
      break;
    }
    case MSG_COMBAT_ACTION:
      if (AcceptActionMessage(msg.SenderIndex(), msg.block, error)) return true;
      break;
    case MSG_TACTICS_PHASE_END: {
      // Read before the message is processed, so that a notice arriving when no placement is
      // running leaves the bar and the towers alone.
      const bool running = tacticsPhase != 0;
      if (AcceptTacticsEndMessage(msg.SenderIndex(), msg.block, error) && running) {
        UpdateControlBar();
        RunTowerShots();
      }
      break;
    }
    case MSG_PLAYER_DROPPED: {
      PlayerDroppedMsg dropped;
      // Only this machine's session says that a player left; from the wire it is a forgery.
      if (msg.SenderIndex() != -1) {
        error = "a departure notice that did not come from this machine";
      } else if (DecodeNetMsg(msg, dropped, &error) && HandlePlayerDropped(dropped.value, event)) {
        result = EVENT_REWRITTEN;
      }
      break;
    }
    default:
      break;
  }
  // Only a refusal that gave a reason is reported; a message of a type this switch does not list
  // is dropped silently.
  if (!error.empty()) std::fprintf(stderr, "Network: battle refused a message of type %d: %s\n", msg.Type(), error.c_str());
  return false;
}

bool CombatManager::HandlePlayerDropped(int32_t networkId, InputEvent& event) {
  // An id of 0 is turned away before the search, since it would match the first player whose
  // networkId is 0.
  if (!game || networkId == 0) return false;
  int player = -1;
  // The loop's own condition stops it at the first match, so player keeps the lowest index with
  // that id.
  for (int p = 0; p < MAX_PLAYERS && player < 0; ++p)
    if (static_cast<int32_t>(game->players[p].networkId) == networkId) player = p;
  if (player < 0) return false;
  // A player without a side here is the session's business, not the battle's.
  const int side = owners[0] == player ? 0 : owners[1] == player ? 1 : -1;
  if (side < 0) return false;
  return LeaveWithSide(side, event);
}

// Returns true only when the event has become the exit request. A leaving attacker ends the battle
// right here with side 1 as the winner and without EndBattle; a leaving defender counts as
// retreated, and CheckBattleEnd decides and runs EndBattle.
bool CombatManager::LeaveWithSide(int side, InputEvent& event) {
  if (side < 0 || side >= COMBAT_SIDES) return false;
  const Hero* hero = heroes[side];
  const std::string text =
      FormatText(GeneralText(side == 0 ? TEXT_ATTACKER_LEFT : TEXT_DEFENDER_LEFT), hero ? hero->name : "");
  if (heroWindowManager && !IsHidden())
    ShowTimedMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, DEPARTURE_BOX_MS, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE,
                        0, -1, COMPONENT_NONE, 0);
  if (side == 0) {
    battleOver = 1;
    battleResult = 1;
    // The old event is wiped first so that none of its coordinates or item number travel with the
    // exit request.
    event = InputEvent{};
    event.type = EVENT_EXIT_REQUEST;
    event.subtype = EXIT_END_LOOP;
    return true;
  }
  retreated[1] = 1;
  ResetStackAnimations();
  RandomizeIdleAnimations();
  return CheckBattleEnd(event) != 0;
}

// --- A stack's turn -----------------------------------------------------------------------------

void CombatManager::BeginStackInput() {
  // Forgetting the hovered hex and the shown status makes the next mouse move over a hex count as
  // a change, so the cursor is worked out for the new stack even if the mouse stays where it was.
  hoveredHex = -1;
  shownStatusKind = -99;
  const bool shown = !IsHidden();
  // Input made before this turn must not act on the new stack. Under automatic play the queue is
  // kept, because Main searches it for the key or button that interrupts auto combat.
  if (shown && !autoCombat && !autoPlayFlag && inputManager) inputManager->Flush();
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  // The outline is redrawn only when it is off or belongs to another hex, so calling this again
  // for the same stack does not repaint the field.
  if (shown && acting && !(actingOutline && actingOutlineHex == acting->hex)) {
    DrawGridAndShading(false, true);
    SetActingOutline(true);
    actingOutlineHex = acting->hex;
    if (!acting->IsDead() && acting->animGroup != ANIM_GROUP_STANDING) {
      acting->animGroup = ANIM_GROUP_STANDING;
      acting->animFrame = 0;
    }
    DrawBattlefield(true);
  }
  UpdateControlBar();
  RestoreBattleCursor();
  // Main runs whatever kind it finds here, so the turn has to begin with an empty action.
  currentAction = CombatAction{};
}

void CombatManager::RestoreBattleCursor() {
  if (IsHidden()) return;
  if (IsActingSideLocal() && sideIsLocalHuman[actingSide & 1]) {
    // With the hovered hex forgotten, the mouse move posted below makes HandleInput work out the
    // cursor again at the mouse's place. A side not played here just gets the plain pointer.
    hoveredHex = -1;
    CheckLogTimeout();
    if (inputManager) inputManager->PostMouseMove();
  } else {
    cursorFrame = CURSOR_POINTER;
    cursorSet = CURSOR_SET_COMBAT;
    if (mouseManager) mouseManager->SetCursor(CURSOR_POINTER, CURSOR_SET_COMBAT);
  }
}

// Gives the bar's controls as pairs of id and enabled. UpdateControlBar applies them in order, so
// a later entry for the same id overrides an earlier one.
std::vector<std::pair<int, bool>> CombatManager::ControlBarStates() const {
  std::vector<std::pair<int, bool>> states;
  const int side = actingSide & 1;
  const bool automatic = (autoCombat || autoPlayFlag) && IsAutoControlled();
  auto all = [&](bool on) {
    for (int id : BAR_CONTROLS) states.push_back({id, on});
  };
  if (automatic) {
    all(false);
    // This entry follows the ones that dimmed everything, so the auto button alone stays live and
    // the player can still press it.
    if (autoCombat && sideIsHuman[side]) states.push_back({COMBAT_AUTO, true});
    return states;
  }
  if (!IsActingSideLocal() || !sideIsLocalHuman[side]) {
    all(false);
    return states;
  }
  const Hero* own = heroes[side];
  // A side defending a town can't surrender, and it can retreat only through the tunnel. In the
  // open field a hero may always retreat but can surrender only to another hero.
  const bool townDefender = side == 1 && town;
  const bool tunnel = townDefender && town->townType == ESCAPE_TUNNEL_TOWN && town->TestBuildingBit(ESCAPE_TUNNEL, false);
  states.push_back({COMBAT_SURRENDER, own && heroes[1 - side] && !townDefender});
  states.push_back({COMBAT_RETREAT, (own && !townDefender) || tunnel});
  states.push_back({COMBAT_OPTIONS, true});
  // Two human sides may not hand their stacks to the computer; against a computer side the button
  // is live.
  states.push_back({COMBAT_AUTO, !(sideIsHuman[0] && sideIsHuman[1])});
  // Placement and battle share the bar: the next-stack and done buttons are live only while
  // placing, the log, cast, wait and defend buttons only afterwards.
  const bool placing = tacticsPhase != 0;
  states.push_back({COMBAT_NEXT_STACK, placing});
  states.push_back({COMBAT_PLACEMENT_DONE, placing});
  states.push_back({COMBAT_LOG_UP, !placing});
  states.push_back({COMBAT_LOG_DOWN, !placing});
  states.push_back({COMBAT_CAST, !placing && own && !heroHasCast[side] && own->HasArtifact(ARTIFACT_SPELL_BOOK)});
  states.push_back({COMBAT_WAIT, !placing && !waitingPass});
  states.push_back({COMBAT_DEFEND, !placing});
  return states;
}

void CombatManager::UpdateControlBar() {
  // The bar's commands go to the battle's own window alone: the adventure screen below it (or
  // alone, before the battle's window opens) has controls of the same ids in its status panel.
  TCombatWindow* window = combatWindow;
  if (IsHidden() || !heroWindowManager || !window) return;
  const int side = actingSide & 1;
  if (sideIsLocalHuman[side] && IsActingSideLocal() && owners[side] >= 0)
    window->SendEvent(EVENT_COMMAND, CMD_RELEASED, COMBAT_BAR_BACKGROUND, owners[side]);
  // Enabling clears, disabling sets the bar control's no-hit flag.
  for (const auto& [id, on] : ControlBarStates())
    window->SendEvent(EVENT_COMMAND, on ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, id, WIDGET_NO_HIT);
  // Those flags change no picture by themselves: the bar is drawn again so that a button that came
  // back (the spell book in a new round) no longer looks dimmed, nor a dimmed one live.
  if (window->bar) window->bar->RedrawBar(false);
  heroWindowManager->UpdateScreenRect(0, FIELD_BOTTOM + 1, FIELD_WIDTH, 44);
}

// Main calls this in each pass outside placement, and towersFired lets only the first call shoot
// until the flag is cleared again.
void CombatManager::RunTowerShots() {
  if (siegeLevel < 2 || towersFired) return;
  ClearTargetHighlight(false);
  // Set before the shots, so that a call made while they are running would return at once.
  towersFired = 1;
  FireTowers();
  RestoreBattleCursor();
  const CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  // The shots may have killed the very stack whose turn it is; the turn then passes on instead of
  // waiting for a dead stack's action.
  if (acting && acting->IsDead()) SelectNextStack(true);
}

void CombatManager::EndTacticsPhase() {
  // A second call does nothing, so the round is not started twice and the other machine is not
  // told twice.
  if (!tacticsPhase) return;
  tacticsPhase = 0;
  ShowControlBar();
  hoveredHex = -1;
  // The other machine is told only when both sides are human.
  if (networkGameFlag && sideIsHuman[0] && sideIsHuman[1]) SendToPeer(EncodeTacticsPhaseEndMsg());
  // The side and the round number are set before StartNewRound, and the first stack is selected
  // last, from the round that has just begun.
  actingSide = 1;
  round = 0;
  StartNewRound();
  DrawBattlefield(true);
  SelectNextStack(true);
}

// tacticsDifference carries the side in its sign. At 2, side 0 may use columns up to 5; at -2,
// side 1 may use columns from 11. With the sign of the other side the bound lies beyond the field
// or its first column, so every hex is outside.
bool CombatManager::IsOutsideTacticsZone(int side, int hex) const {
  const int column = Column(hex);
  const int w = tacticsDifference;
  return side == 0 ? column > 2 * w + 1 : column < 2 * w + 15;
}

// --- The mouse over the battlefield -------------------------------------------------------------

namespace {

// The frame and set are recorded even without a mouse manager, so the battle's own idea of the
// cursor stays current.
void SetBattleCursor(CombatManager& cm, int frame, int set) {
  cm.cursorFrame = frame;
  cm.cursorSet = set;
  if (mouseManager) mouseManager->SetCursor(frame, set);
}

// A kind doubles as its frame number in the combat set, with the exceptions named here. Enemy
// heroes and towers share the information picture but remain separate kinds, as their status texts
// and clicks differ.
void ShowCursorKind(CombatManager& cm, int kind) {
  if (kind == CURSOR_ABILITY)
    SetBattleCursor(cm, 0, CURSOR_SET_SPELL);
  else if (kind == CURSOR_ENEMY_HERO || kind == CURSOR_TOWER_INFO)
    SetBattleCursor(cm, CURSOR_INFO, CURSOR_SET_COMBAT);
  else
    SetBattleCursor(cm, kind, CURSOR_SET_COMBAT);
}

}  // namespace

// Turns one event into a cursor, a shown window or a filled currentAction; Main runs the action
// afterwards. The target of a click is the one stored by the last mouse move, so the move has to
// be handled before the press.
int CombatManager::HandleInput(InputEvent& event) {
  ReadAsFieldCommand(event);
  const bool local = IsActingSideLocal();
  switch (event.type) {
    case EVENT_MOUSE_MOVE: {
      if ((autoCombat || autoPlayFlag) && IsAutoControlled()) return EVENT_USED;
      // Of a run of queued moves only the last is worked out, which spares a reach search for
      // every hex the mouse crossed.
      if (NextInputIsMouseMove()) return EVENT_USED;
      const int x = event.x, y = event.y;
      const int hex = HexAtPoint(x, y);
      MarkMouseHex(hex, false);
      if (!OnBattlefield(x, y)) {
        SetHoverStack(-1);
        HidePopups();
        // Outside the field the move belongs to the windows, such as the bar. The state is reset
        // below so that coming back to the same hex counts as a change.
        if (heroWindowManager) heroWindowManager->DispatchEvent(event);
        SetBattleCursor(*this, CURSOR_POINTER, CURSOR_SET_COMBAT);
        hoveredHex = -1;
        shownStatusKind = -99;
        return EVENT_USED;
      }
      const bool changed = hex != hoveredHex;
      if (changed) {
        HidePopups();
        if (settings.combatArmyInfoLevel != 0) ShowPopups(hex);
        SetHoverStack(hex);
        hoveredHex = hex;
        // This call also stores the target in the acting stack, and HandleBattlefieldClick reads
        // it from there.
        hoveredCursorKind = GetHexCursorKind(hex);
        // UpdateAttackDirection sets a cursor only when it differs from the remembered one.
        // Resetting that to the pointer makes a new target show its strike cursor even if the last
        // target had the same one.
        sectorCursor = CURSOR_POINTER;
        if (hoveredCursorKind == CURSOR_MELEE) {
          // The sectors depend only on the hex, so they are built once on entering it; moving
          // within the hex just picks another of the twelve.
          ComputeAttackSectors(hex);
          UpdateAttackDirection(x, y, hex);
        } else {
          ShowCursorKind(*this, hoveredCursorKind);
        }
      } else if (hoveredCursorKind == CURSOR_MELEE) {
        UpdateAttackDirection(x, y, hex);
      }
      // Another stack under the same kind of cursor names another target.
      if (hoveredCursorKind != shownStatusKind || changed) {
        shownStatusKind = hoveredCursorKind;
        ShowStatusText(hoveredCursorKind, hex);
      }
      return EVENT_USED;
    }
    case EVENT_COMMAND: {
      // These two items stand for the field itself. A command at 0, 0 is taken as one without a
      // position: it skips the bounds test and acts on the hex hovered last.
      if (event.item == 0 || event.item == 1) {
        if (!OnBattlefield(event.x, event.y) && (event.x != 0 || event.y != 0)) return EVENT_UNUSED;
        // A press where the last mouse move was not yet seen: the cursor of the pressed hex counts.
        if ((event.x != 0 || event.y != 0) && HexAtPoint(event.x, event.y) != hoveredHex) {
          // A made-up move at the press's place brings the hovered hex, the cursor kind and the
          // target up to date. The nested call goes no deeper, as it handles a mouse move.
          InputEvent move{EVENT_MOUSE_MOVE, event.x, event.y, 0, event.x, event.y, 0, nullptr};
          if (!NextInputIsMouseMove()) HandleInput(move);
        }
        if (event.subtype == CMD_PRESSED && local) {
          HidePopups();
          DrawBattlefield(true);
          HandleBattlefieldClick(hoveredCursorKind);
          return EVENT_USED;
        }
        // Right clicks need no local turn, so stacks can be looked at while the other machine
        // chooses.
        if (event.subtype == CMD_RIGHT_CLICK) {
          HandleRightClick(hoveredHex);
          return EVENT_USED;
        }
        return EVENT_UNUSED;
      }
      // Bar controls act when released, not when pressed, which is why a press that stopped auto
      // combat still has a release to swallow here.
      if (event.subtype == CMD_RELEASED && local) {
        if (event.item == takeoverControl) {
          takeoverControl = -1;
          return EVENT_USED;
        }
        HandleControl(event.item);
        return EVENT_USED;
      }
      return EVENT_UNUSED;
    }
    case EVENT_KEY_DOWN:
      HandleKey(event.subtype);
      return EVENT_USED;
    default:
      return EVENT_UNUSED;
  }
}

// Decides what a click on the hex would do and returns it as a cursor kind. It is no pure query:
// it writes the acting stack's target fields, so asking about another hex replaces the target of
// the one before.
int CombatManager::GetHexCursorKind(int hex) {
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  if (hex < 0 || !acting || !acting->IsAlive()) return CURSOR_NONE;
  const int side = actingSide & 1;
  // While the other machine chooses, a stack can only be looked at, so no target is set.
  if (networkGameFlag && !IsActingSideLocal()) return IsFieldHex(hex) && GetStackOnHex(hex) ? CURSOR_INFO : CURSOR_POINTER;
  if (hex == HEX_ZONE_LEFT_HERO || hex == HEX_ZONE_RIGHT_HERO) {
    const int heroSide = hex == HEX_ZONE_LEFT_HERO ? 0 : 1;
    if (!heroes[heroSide]) return CURSOR_NONE;
    return side == heroSide ? CURSOR_OWN_HERO : CURSOR_ENEMY_HERO;
  }
  if (hex == HEX_ZONE_KEEP || hex == HEX_ZONE_UPPER_TOWER) {
    // The keep exists from siege level 2, the upper tower only from level 3. A standing one is a
    // target for an attacker that shoots walls while it has hit points; otherwise its zone gives
    // information.
    const bool stands = hex == HEX_ZONE_UPPER_TOWER ? siegeLevel > 2 : siegeLevel >= 2;
    if (!stands) return CURSOR_NONE;
    const int segment = hex == HEX_ZONE_UPPER_TOWER ? UPPER_TOWER_SEGMENT : KEEP_SEGMENT;
    if (acting->HasFlag(STACK_SHOOTS_WALLS) && side == 0 && wallHitPoints[segment] > 0) {
      acting->targetHex = hex;
      return CURSOR_WALL_SHOT;
    }
    return CURSOR_TOWER_INFO;
  }
  if (!IsFieldHex(hex) || Column(hex) == 0 || Column(hex) == COMBAT_COLUMNS - 1) return CURSOR_NONE;
  // The stack's old target is dropped before the new hex is judged, so a kind that needs no target
  // doesn't keep the last one.
  acting->targetSide = acting->targetSlot = -1;

  CombatStack* there = GetStackOnHex(hex);
  // The catapult treats an occupied hex like an empty one, so a stack standing in front of a wall
  // does not hide the wall from it.
  if (!there || acting->creatureId == CATAPULT) {
    if (acting->HasFlag(STACK_SHOOTS_WALLS) && siegeLevel > 0 && side == 0) {
      const int target = WallTargetAtHex(hex);
      if (target >= 0 && IsWallTargetStanding(target)) {
        acting->targetHex = hex;
        return CURSOR_WALL_SHOT;
      }
    }
    if (!tacticsPhase && CanUseAbilityOn(*acting, hex)) return CURSOR_ABILITY;
    if (!there && (!tacticsPhase || !IsOutsideTacticsZone(side, hex))) {
      BattlefieldPaths& paths = BattlePaths();
      // The search fills the tables that the two questions below read, so it has to run for this
      // stack right before them. During placement it is told so by its fourth argument.
      paths.MarkCombatReachable(*acting, acting->GetControllingSide(), -1, tacticsPhase != 0, -1);
      if (paths.IsReachable(hex) || paths.IsReachableBySecondHex(hex))
        return acting->HasFlag(STACK_FLIES) ? CURSOR_FLY : CURSOR_WALK;
    }
    // Hex 183 is column 13 of row 10, as 10 x 17 + 13 = 183. With all towers present it answers
    // for the lower one when nothing else applies.
    return hex == 183 && siegeLevel == 3 ? CURSOR_TOWER_INFO : CURSOR_NONE;
  }

  if (tacticsPhase || there == acting) return CURSOR_INFO;
  if (!acting->IsEnemyOf(there)) {
    if (CanUseAbilityOn(*acting, hex)) return CURSOR_ABILITY;
    // The tent heals only living troops that have lost hit points: a stack with damageTaken 0 or
    // another war machine gives information instead.
    if (acting->creatureId == FIRST_AID_TENT && there->damageTaken > 0 && !there->IsWarMachine()) {
      acting->targetHex = hex;
      return CURSOR_FIRST_AID;
    }
    return CURSOR_INFO;
  }
  acting->targetSide = there->side;
  acting->targetSlot = there->slot;
  acting->targetHex = hex;
  // Shooting is tried before melee, so a stack that can shoot the target gets no strike cursor for
  // it. A wall in the way or a long distance each suffices for the weak shot.
  if (acting->CanShoot(there))
    return IsShotThroughWall(side, acting->hex, hex) || IsLongShot(side, acting->hex, hex) ? CURSOR_WEAK_SHOT
                                                                                          : CURSOR_SHOOT;
  if (acting->CanReachToAttack(hex)) return acting->creatureId == BALLISTA ? CURSOR_SHOOT : CURSOR_MELEE;
  // The enemy can be neither shot nor reached, so the target set above is taken back.
  acting->targetSide = acting->targetSlot = acting->targetHex = -1;
  return CURSOR_NONE;
}

void CombatManager::ComputeAttackSectors(int hex) {
  // Starts with no hex in any sector, so a target nobody can stand beside leaves no place from an
  // earlier one.
  attackSectors.fill(AttackSector{});
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  CombatStack* target = GetStackOnHex(hex);
  if (!acting || !target) return;

  // The reach as if the target were not there, so that its own hexes do not block.
  BattlefieldPaths& paths = BattlePaths();
  std::vector<std::pair<int, CombatHex>> lifted;
  for (int held : {target->hex, target->GetSecondHex()}) {
    if (!IsFieldHex(held) || std::any_of(lifted.begin(), lifted.end(), [&](auto& l) { return l.first == held; })) continue;
    // The whole cell is saved before it is emptied. The test above skips a repeated hex: a second
    // copy would already be empty and, put back last, would wipe the target off the field.
    lifted.push_back({held, hexes[held]});
    hexes[held].occupantSide = hexes[held].occupantSlot = hexes[held].occupantPart = HEX_NONE;
  }
  paths.MarkCombatReachable(*acting, acting->GetControllingSide(), -1, tacticsPhase != 0, -1);
  // The cells go back right after the search, before valid is asked, so CanStandAt sees the target
  // in its place and the stack can't be put on top of it.
  for (auto& [h, saved] : lifted) hexes[h] = saved;

  auto valid = [&](int h) { return IsFieldHex(h) && paths.IsReachable(h) && acting->CanStandAt(h, false, nullptr); };
  for (int s = 0; s < ATTACK_SECTORS; ++s) {
    // Two sectors share each of the six directions: sectors 0 and 1 look at the up-right
    // neighbour, 2 and 3 at the right one, and so on clockwise.
    const int d = s / 2;
    const int n = neighbours[hex][d];
    // The strike points from the attacker to the target, so its frame uses the opposite direction.
    // Standing up-right (0) gives 7 + 3 = 10, standing down-left (3) gives 7.
    const int plain = 7 + (d + 3) % 6;
    const bool outer = valid(n);
    if (!acting->IsTwoHex()) {
      if (outer) attackSectors[s] = {n, plain};
      continue;
    }
    // A two-hex stack may also stand one hex further along its row, still touching the target.
    const int m = n < 0 ? -1 : acting->facing == 0 ? n + 1 : n - 1;
    // Facing 0, the stack's second hex lies at its left, so standing on n + 1 puts that second hex
    // on n, next to the target. The other facing mirrors this.
    const bool shifted = valid(m);
    // These four sectors lie nearest to straight up and straight down. Where both places are free
    // they keep the neighbour itself, and the sector beside them takes the shifted place.
    const bool upright = s == 0 || s == 5 || s == 6 || s == 11;
    const int outerCursor = d == 1 || d == 4 ? plain : d < 2 || d > 3 ? CURSOR_STRIKE_DOWN : CURSOR_STRIKE_UP;
    // For a target on hex 77 and facing 0, n is 61 and m is 62. If both are free, sector 0 stands
    // on 61 and strikes down, while sector 1 stands on 62 with the plain frame 10.
    if (outer && shifted && d != 1 && d != 4 && !upright)
      attackSectors[s] = {m, plain};
    else if (outer)
      attackSectors[s] = {n, outerCursor};
    else if (shifted)
      attackSectors[s] = {m, plain};
  }
  FillEmptySectors(attackSectors);
}

// Gives each empty sector the place of the nearest filled one, so every mouse position over a
// reachable target offers a strike. Sectors filled earlier in the pass count as sources too. If
// none was filled, all stay at -1 and a click does nothing.
void CombatManager::FillEmptySectors(AttackSectors& sectors) {
  for (int i = 0; i < ATTACK_SECTORS; ++i) {
    if (sectors[i].hex >= 0) continue;
    int best = -1, bestDistance = ATTACK_SECTORS;
    for (int j = 0; j < ATTACK_SECTORS; ++j) {
      if (sectors[j].hex < 0) continue;
      // The distance runs around the circle: sectors 0 and 11 are 1 apart, not 11. On a tie the
      // lower index wins, as only a smaller distance replaces the best.
      const int distance = std::min(std::abs(i - j), ATTACK_SECTORS - std::abs(i - j));
      if (distance < bestDistance) {
        best = j;
        bestDistance = distance;
      }
    }
    if (best >= 0) sectors[i] = sectors[best];
  }
}

int CombatManager::PickAttackSector(int x, int y, int hex) {
  const int row = hex / COMBAT_COLUMNS;
  const int column = Column(hex);
  // The centre is that of the hex as LayOutHexes places it: even rows start at x 36, odd ones at
  // 14, plus half the width of 44; vertically, the top at 86 plus half of 52 gives 112.
  const double dx = x - (44 * column + (row % 2 ? 14 : 36)) - 22;
  const double dy = y - (42 * row + 112);
  // A point level with the centre would divide by zero; 100 stands for flat and falls beyond both
  // limits.
  const double r = dy == 0 ? 100.0 : std::abs(dx) / std::abs(dy);
  // These are about the tangents of 30 and 60 degrees, so each quarter splits into three equal
  // sectors, numbered clockwise from the top. A point 30 right and 20 above has a ratio of 1.5 and
  // gives sector 1.
  constexpr double STEEP = 0.58, FLAT = 1.73;
  if (dx >= 0 && dy < 0) return r <= STEEP ? 0 : r <= FLAT ? 1 : 2;
  if (dx >= 0) return r >= FLAT ? 3 : r >= STEEP ? 4 : 5;
  if (dy >= 0) return r <= STEEP ? 6 : r <= FLAT ? 7 : 8;
  return r >= FLAT ? 9 : r >= STEEP ? 10 : 11;
}

void CombatManager::UpdateAttackDirection(int x, int y, int hex) {
  if (!IsFieldHex(hex)) return;
  const AttackSector& sector = attackSectors[PickAttackSector(x, y, hex)];
  // Stored on each move, even when the cursor stays the same: two sectors can share a picture and
  // still start the strike from different hexes.
  attackFromHex = sector.hex;
  if (sector.cursor != sectorCursor) {
    sectorCursor = sector.cursor;
    SetBattleCursor(*this, sectorCursor, CURSOR_SET_COMBAT);
  }
}

void CombatManager::SetHoverStack(int hex) {
  CombatStack* now = GetStackOnHex(hex);
  CombatStack* before = GetStack(hoveredSide, hoveredSlot);
  // Moving between the two hexes of one stack, or between empty hexes, changes nothing and costs
  // no redraw.
  if (now == before) return;
  if (before) {
    before->SetHovered(false);
    // Both the stack left and the stack entered are marked, so the single draw at the end removes
    // one highlight and adds the other.
    redrawMarks[before->side][before->slot] = 1;
  }
  hoveredSide = now ? now->side : -1;
  hoveredSlot = now ? now->slot : -1;
  if (now) {
    now->SetHovered(true);
    redrawMarks[now->side][now->slot] = 1;
  }
  DrawBattlefield(true);
}

// --- Clicks, controls and keys ------------------------------------------------------------------

void CombatManager::HandleBattlefieldClick(int kind) {
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  if (!acting) return;
  const int hex = hoveredHex;
  switch (kind) {
    case CURSOR_WALK:
    case CURSOR_FLY: {
      int destination = hex;
      if (acting->IsTwoHex()) {
        BattlefieldPaths& paths = BattlePaths();
        paths.MarkCombatReachable(*acting, acting->GetControllingSide(), -1, tacticsPhase != 0, -1);
        // Where only the second hex can come to lie on the clicked hex, the stack itself goes one
        // further. Facing 0, a click on hex 60 becomes a move to 61, with the second hex on 60.
        if (!paths.IsReachable(hex) && paths.IsReachableBySecondHex(hex))
          destination = acting->facing == 0 ? hex + 1 : hex - 1;
      }
      currentAction = {ACTION_MOVE, -1, destination, 0};
      break;
    }
    case CURSOR_SHOOT:
    case CURSOR_WEAK_SHOT:
      currentAction = {ACTION_ATTACK, -1, acting->targetHex >= 0 ? acting->targetHex : hex, 0};
      break;
    case CURSOR_OWN_HERO: {
      // The book opens to be read as well; a hero who has cast this round casts no more.
      if (!tacticsPhase) {
        const int spell = OpenCombatSpellBook();
        // The test comes after the book has closed, so the book can be read at any time outside
        // placement, but a spell picked in it is refused once the hero has cast.
        if (spell >= 0 && heroHasCast[actingSide & 1]) {
          if (!IsHidden()) Tell(GeneralText(TEXT_HERO_HAS_CAST), false);
        } else if (spell >= 0) {
          HidePopups();
          SelectSpell(spell);
        }
      }
      RestoreBattleCursor();
      break;
    }
    case CURSOR_INFO:
      if (const CombatStack* s = GetStackOnHex(hex)) ShowStackInfo(*s, false);
      RestoreBattleCursor();
      break;
    case CURSOR_MELEE:
      // Without a place to strike from, the click is ignored and the turn goes on.
      if (attackFromHex >= 0) currentAction = {ACTION_MOVE_AND_ATTACK, attackFromHex, acting->targetHex, 0};
      break;
    case CURSOR_WALL_SHOT:
      currentAction = {ACTION_WALL_SHOT, -1, hex, 0};
      break;
    case CURSOR_FIRST_AID:
      currentAction = {ACTION_HEAL, -1, hex, 0};
      break;
    case CURSOR_ABILITY:
      currentAction = {ACTION_CREATURE_ABILITY, -1, hex, 0};
      break;
    case CURSOR_TOWER_INFO:
      ShowTowerInfo(false);
      RestoreBattleCursor();
      break;
    default:
      break;
  }
}

void CombatManager::HandleRightClick(int hex) {
  if (hex == HEX_ZONE_LEFT_HERO || hex == HEX_ZONE_RIGHT_HERO) {
    ShowPopups(hex);
    // The popup stays until the click is over. It is hidden afterwards only at info level 0,
    // because at the other levels popups follow the mouse anyway.
    if (heroWindowManager) heroWindowManager->WaitForClick(nullptr);
    if (settings.combatArmyInfoLevel == 0) HidePopups();
    return;
  }
  if (const CombatStack* s = GetStackOnHex(hex)) {
    ShowStackInfo(*s, true);
    return;
  }
  if (hex == HEX_ZONE_KEEP || ((hex == HEX_ZONE_UPPER_TOWER || hex == 183) && siegeLevel == 3)) ShowTowerInfo(true);
}

void CombatManager::HandleControl(int id) {
  const int side = actingSide & 1;
  switch (id) {
    case COMBAT_SURRENDER: {
      const int cost = GetSurrenderCost();
      const Hero* enemy = heroes[1 - side];
      const std::string question = FormatText(GeneralText(TEXT_SURRENDER), enemy ? enemy->name : "", cost);
      if (Ask(question, COMPONENT_RESOURCE + RESOURCE_GOLD, cost)) {
        const int owner = owners[side];
        // A side without a player of its own counts as having no gold, so any price above 0 is
        // refused.
        const int gold = game && owner >= 0 && owner < MAX_PLAYERS ? game->players[owner].resources[RESOURCE_GOLD] : 0;
        if (gold < cost)
          Tell(GeneralText(TEXT_SURRENDER_GOLD), false);
        else
          currentAction = {ACTION_SURRENDER, cost, 0, 0};
      }
      RestoreBattleCursor();
      break;
    }
    case COMBAT_RETREAT:
      if (Ask(GeneralText(TEXT_RETREAT), COMPONENT_NONE, 0)) currentAction = {ACTION_RETREAT, 0, 0, 0};
      RestoreBattleCursor();
      break;
    case COMBAT_OPTIONS:
      OpenCombatOptions();
      RestoreBattleCursor();
      break;
    case COMBAT_AUTO:
      // Switching on begins the turn anew, which clears the hover state and any action. The switch
      // comes first, as BeginStackInput keeps the input queue when autoCombat is set.
      autoCombat = !autoCombat;
      if (autoCombat) BeginStackInput();
      break;
    case COMBAT_CAST:
      if (!heroes[side])
        Tell(GeneralText(TEXT_NO_HERO_TO_CAST), false);
      else if (heroHasCast[side])
        Tell(GeneralText(TEXT_HERO_HAS_CAST), false);
      else if (const int spell = OpenCombatSpellBook(); spell >= 0) {
        HidePopups();
        SelectSpell(spell);
      }
      RestoreBattleCursor();
      break;
    case COMBAT_LOG_UP:
    case COMBAT_LOG_DOWN:
      ScrollLog(id == COMBAT_LOG_UP ? -1 : 1);
      break;
    case COMBAT_WAIT:
    case COMBAT_NEXT_STACK:
      // During placement the next-stack button sends the same action as waiting does in battle.
      currentAction = {ACTION_WAIT, 0, 0, 0};
      break;
    case COMBAT_DEFEND:
      currentAction = {ACTION_DEFEND, 0, 0, 0};
      break;
    case COMBAT_PLACEMENT_DONE:
      EndTacticsPhase();
      break;
    default:
      break;
  }
}

void CombatManager::SetDisplayOptions(bool grid, bool mouseHex, bool shade, bool redraw) {
  settings.showCombatGrid = grid;
  settings.showCombatMouseHex = mouseHex;
  settings.combatShadeLevel = shade;
  // The hex highlight and the background were drawn under the old settings, so both are reset
  // before the field is drawn again.
  MarkMouseHex(-1, true);
  backgroundDrawn = 0;
  if (shade) DrawGridAndShading(false, true);
  if (redraw) DrawBattlefield(true);
}

void CombatManager::HandleKey(int scanCode) {
  switch (scanCode) {
    case SCAN_T:
      if (tacticsPhase) return;
      if (const CombatStack* s = GetStack(actingStackSide, actingStackSlot)) ShowStackInfo(*s, false);
      RestoreBattleCursor();
      return;
    case SCAN_F5:
      // Goes through the levels 0, 1, 2 and back to 0; at 0 the popups stay hidden.
      settings.combatArmyInfoLevel = (settings.combatArmyInfoLevel + 1) % 3;
      HidePopups();
      if (settings.combatArmyInfoLevel != 0) ShowPopups(hoveredHex);
      DrawBattlefield(true);
      settings.Save();
      return;
    case SCAN_F6:
    case SCAN_F7:
    case SCAN_F8:
      // Each option is compared with whether its own key was pressed, which flips that one and
      // leaves the other two as they are: with F6 an active grid becomes true != true, so false.
      SetDisplayOptions(settings.showCombatGrid != (scanCode == SCAN_F6),
                        settings.showCombatMouseHex != (scanCode == SCAN_F7),
                        settings.combatShadeLevel != (scanCode == SCAN_F8), true);
      RestoreBattleCursor();
      settings.Save();
      return;
    case SCAN_UP:
    case SCAN_DOWN:
      ScrollLog(scanCode == SCAN_UP ? -1 : 1);
      return;
    default:
      return;
  }
}

// --- Information boxes --------------------------------------------------------------------------

std::string CombatManager::FormatTowerInfo() const {
  // Without a town or below siege level 2 there is no tower to describe, and the text stays empty.
  if (!town || siegeLevel < 2) return {};
  int n = 0, m = 0;
  town->CountBuiltBuildings(n, m);
  std::string text;
  auto add = [&](int segment, int count) {
    // The town type is held within the table's range before it serves as an index.
    const std::string& name = siegeWallTable[std::clamp<int>(town->townType, 0, SIEGE_TOWN_TYPES - 1)][segment].spriteName;
    if (!text.empty()) text += "\n\n";
    if (wallHitPoints[segment] > 0)
      text += FormatText(GeneralText(TEXT_TOWER), name, m, 2 * count, 3 * count);
    else
      text += FormatText(GeneralText(TEXT_TOWER_DESTROYED), name);
  };
  // The keep counts with n, the two towers with half of it rounded up. With n = 5 the keep's text
  // shows 10 and 15, each tower's 3 x 2 = 6 and 3 x 3 = 9.
  add(KEEP_SEGMENT, n);
  if (siegeLevel == 3) {
    add(UPPER_TOWER_SEGMENT, (n + 1) / 2);
    add(LOWER_TOWER_SEGMENT, (n + 1) / 2);
  }
  return text;
}

void CombatManager::ShowTowerInfo(bool rightClick) {
  if (IsHidden() || siegeLevel < 2) return;
  Tell(FormatTowerInfo(), rightClick);
}

CreatureInfoValues CombatManager::StackInfoValues(const CombatStack& stack) const {
  // Starts from the plain values of the creature type and overwrites the current ones, so the
  // window can show both. An id outside the creature table returns before any battle value is
  // read.
  CreatureInfoValues v = TypeInfoValues(stack.creatureId);
  if (stack.creatureId < 0 || stack.creatureId >= NUM_CREATURES) return v;
  v.battle = true;
  v.showMoraleAndLuck = true;
  v.count = stack.count;
  const int melee = stack.GetAttack(nullptr, false);
  // A stack able to shoot shows the better of its melee and ranged attack.
  v.attack.current = stack.CanShoot(nullptr) ? std::max(melee, stack.GetAttack(nullptr, true)) : melee;
  v.defence.current = stack.GetDefence(nullptr, true);
  v.shots.current = stack.traits.shots;
  std::tie(v.damageMin, v.damageMax) =
      CreatureDamageRange(stack.creatureId, stack.traits.damageMin, stack.traits.damageMax, stack.GetControllingHero());
  v.hitPoints.current = stack.traits.hitPoints;
  // damageTaken belongs to the wounded creature of the stack: with 10 hit points and 3 taken, 7
  // are left.
  v.hitPointsLeft = stack.traits.hitPoints - stack.damageTaken;
  v.speed.current = stack.GetSpeed();
  v.morale = stack.morale;
  v.luck = stack.luck;
  // Morale and luck are described from the controlling side's army, which need not be the side the
  // stack belongs to; the hero passed along is asked for separately with GetSideHero.
  const int own = stack.GetControllingSide() == 1 ? 1 : 0, other = 1 - own;
  const Town* besieged = own == 1 ? town : nullptr;
  if (const Army* army = armies[static_cast<size_t>(own)]) {
    const Army* enemy = armies[static_cast<size_t>(other)];
    v.moraleText = army->DescribeMorale(stack.creatureId, stack.morale, stack.GetSideHero(), besieged, enemy,
                                        cursedGround != 0);
    v.luckText = army->DescribeLuck(stack.luck, stack.GetSideHero(), besieged, heroes[static_cast<size_t>(other)],
                                    enemy, cursedGround != 0);
  }
  std::vector<std::pair<int, int>> effects;
  // Goes through the effects in their stored order and leaves out those no longer active; the
  // order matters because only the last three are shown.
  for (int32_t id : stack.effectOrder)
    if (stack.HasEffect(id)) effects.emplace_back(id, stack.effectRounds[static_cast<size_t>(id)]);
  ShowLastThreeEffects(effects, v);
  return v;
}

void CombatManager::ShowStackInfo(const CombatStack& stack, bool rightClick) {
  if (IsHidden() || stack.creatureId < 0 || stack.creatureId >= NUM_CREATURES || !heroWindowManager) return;
  const Hero* hero = stack.GetControllingHero();
  // A stack without a place on the field gets the middle of an 800 by 600 screen instead of an
  // index outside the hex table.
  const CombatHex* at = stack.hex >= 0 && stack.hex < NUM_COMBAT_HEXES ? &hexes[static_cast<size_t>(stack.hex)] : nullptr;
  const auto [x, y] = StackInfoPlace(at ? at->x : 400, at ? at->y : 300);
  ShowCombatStackInfo(StackInfoValues(stack), hero ? hero->owner : -1, rightClick, x, y);
}
