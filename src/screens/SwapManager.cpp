// The hero trade manager: opening and closing, the order in which an event is handled, the
// presses and releases, and the messages to the other machine. What the screen shows is in
// SwapManager_Display.cpp.
#include "screens/SwapManager.h"

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/QuestLog.h"
#include "adventure/screen/TAdvChatLine.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextWidget.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/HeroTradeMessages.h"
#include "net/NetMsgCatalogue.h"
#include "net/TurnTimer.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/MoraleLuckExplanation.h"
#include "screens/SwapNetMsgHook.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/THeroScreen.h"
#include "screens/TSplitStackDialog.h"
#include "screens/TSwapWindow.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"

// The constructor sets this and the destructor clears it only while it still points at the dying
// manager, so a manager built later keeps its place.
SwapManager* currentSwapManager = nullptr;

namespace {

constexpr int CREATURE_INFO_X = 119, CREATURE_INFO_Y = 20;

void Box(const std::string& text, bool popup) {
  ShowMessageBox(text.c_str(), popup ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

// The range is half-open: with first 10 and count 4, ids 10 to 13 match and 14 does not.
bool InRange(int id, int first, int count) { return id >= first && id < first + count; }

// Overwrites the caller's event in place, so nothing of the original event can be read after this
// call. Main returns the result as its own answer.
int RequestExit(InputEvent& event) {
  event = InputEvent{EVENT_EXIT_REQUEST, EXIT_END_WITH_VALUE, 0, 0, 0, 0, 0, nullptr};
  return EVENT_REWRITTEN;
}

void ShowCarriedCursor() {
  if (!mouseManager) return;
  // The artifact's id doubles as the cursor frame; a negative id means nothing is carried.
  if (heldArtifact.id >= 0)
    mouseManager->SetCursor(heldArtifact.id, CURSOR_SET_ARTIFACT);
  else
    mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
}

}  // namespace

// The rules take the game by reference, so the global game must exist before a manager is built.
SwapManager::SwapManager(Hero& left, Hero& right) : SwapRules(*game, left, right) { currentSwapManager = this; }

SwapManager::~SwapManager() {
  // Deleting a manager that is still open closes it first, so the window, the frame picture and
  // the session's hook are given back.
  if (state == MANAGER_OPEN) Close();
  if (currentSwapManager == this) currentSwapManager = nullptr;
}

// --- Opening and closing --------------------------------------------------------------------

int SwapManager::Open(int newPriority) {
  // Starts with an empty hand and an unfinished trade. Close takes any id from 0 up as a carried
  // artifact, and a finished_ left set would turn Finish into a no-op.
  heldArtifact = Artifact{};
  heldFrom = nullptr;
  finished_ = false;
  const bool network = networkGameFlag && networkTrade;
  const bool oneArrow = !networkTrade && game && game->GetLocalPlayerIndex() != rightHero->owner;
  window = new TSwapWindow(network, oneArrow);
  // The window has to exist by now: the calls below send their values to its controls, and
  // FillOpeningValues returns at once without it.
  ResetSelection();
  ShowSelection();
  FillOpeningValues();
  if (network) window->UpdateTurnArrows(hasControl, LocalOwnsLeft());
  // The chat log writes to one text control at a time. The former one is remembered so that Close
  // can put it back before this window is deleted.
  previousChatControl_ = chatLog.TextControl();
  chatLog.SetTextControl(window->chatHistory);
  chatLog.Show(window->chatHistory, true, ChatLog::SHOWN_LINES);
  // Taken after Show, so that Main redraws for the chat only once the text differs from what the
  // opening displays.
  shownChat_ = chatLog.DisplayText();
  if (heroWindowManager) heroWindowManager->AddWindow(window, -1, true);
  SetMainMenuBar(MENU_BAR_MAIN);
  selectionFrame_ = ResourceManager::GetBitmap8("TradeSel.pcx");
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  priority = newPriority;
  kind = MANAGER_HERO_TRADE;
  state = MANAGER_OPEN;
  SetName("swapManager");
  if (networkSession) {
    // The hook found here is remembered and put back by Close. ownListener_ owns the new one;
    // listener is only a plain pointer to it.
    previousListener = networkSession->GetMessageHook();
    ownListener_ = std::make_unique<SwapNetMsgHook>();
    listener = ownListener_.get();
    networkSession->SetMessageHook(listener);
  }
  return 0;
}

void SwapManager::Close() {
  // An artifact still carried means the trade was not ended through Finish. It goes back now, and
  // a network trade gets a last update but no end message.
  if (heldArtifact.id >= 0) Finish(false);
  if (selectionFrame_) {
    ResourceManager::Release(selectionFrame_);
    selectionFrame_ = nullptr;
  }
  if (window) {
    // The control is handed back only if the log still uses this window's, and before the delete,
    // so the log never keeps a pointer to a deleted control.
    if (chatLog.TextControl() == window->chatHistory) chatLog.SetTextControl(previousChatControl_);
    if (heroWindowManager && window->shown) heroWindowManager->RemoveWindow(window);
    delete window;
    window = nullptr;
  }
  state = MANAGER_CLOSED;
  if (listener) {
    // The hook is taken out only while this listener is still the session's current one. The
    // listener is destroyed after that, since the session would otherwise hold a dangling pointer.
    if (networkSession && networkSession->GetMessageHook() == listener) {
      // The previous head takes back whatever the trade's listener holds.
      if (previousListener)
        networkSession->SetMessageHook(previousListener);
      else
        networkSession->UnlinkMessageHook();
    }
    ownListener_.reset();
    listener = nullptr;
  }
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  // A closed adventure manager stays closed. In any other state it is set back to open and its
  // route search is dropped, as the trade may have changed the heroes.
  if (advManager && advManager->state != MANAGER_CLOSED) {
    advManager->state = MANAGER_OPEN;
    advManager->InvalidateRouteSearch();
  }
}

void SwapManager::Finish(bool sendDone) {
  // The timer, the close command, the OK release, the other side's end and Close can all lead
  // here. Only the first call acts, so the artifact is returned once and at most one end message
  // goes out.
  if (finished_) return;
  finished_ = true;
  // A carried artifact goes back to the hero and place it came from.
  if (heldArtifact.id >= 0) {
    ReturnHeld();
    ShowCarriedCursor();
    // Checked after the return, because the hero who gets the artifact back may thereby meet an
    // artifact victory condition.
    if (game && game->victoryCondition.CheckArtifact(*game)) CheckGameOver(GAME_OVER_EVALUATE);
  }
  if (!networkGameFlag || !networkTrade) return;
  // Both machines leave with the same heroes: the last state goes out before the end.
  SendUpdateNow();
  if (!sendDone) return;
  NetMsg done;
  done.block = EncodeHeroTradeSignal(MSG_HERO_TRADE_DONE);
  SendNetMsg(done, GetOtherHero().owner, false, true);
}

// --- The network ----------------------------------------------------------------------------

void SwapManager::SendUpdate() {
  if (!networkGameFlag || !networkTrade) return;
  // While a message is held, changes only set the flag. Several of them collapse into one later
  // update, which loses nothing because an update carries both heroes whole.
  if (listener && listener->GetHeldMsg()) {
    dirty = true;  // goes out as soon as the listener holds nothing back
    return;
  }
  SendUpdateNow();
}

// Does not test for a network trade itself, so each caller must have done so. Clearing dirty is
// right on every path, as the records sent include any change still waiting.
void SwapManager::SendUpdateNow() {
  NetMsg update;
  update.block = EncodeHeroTradeUpdate(*leftHero, *rightHero);
  SendNetMsg(update, GetOtherHero().owner, true, true);
  dirty = false;
}

void SwapManager::ApplyUpdate(const Hero& left, const Hero& right, bool redraw) {
  *leftHero = left;
  *rightHero = right;
  // The heroes are replaced even when nothing may be drawn, so the next refresh shows the new
  // state. Backpacks are refreshed separately because RefreshAll leaves them out.
  if (!redraw || !window) return;
  RefreshBackpack(0);
  RefreshBackpack(1);
  RefreshAll();
  RedrawWindow();
}

void SwapManager::PassControl() {
  // Without the right to act there is nothing to pass on, so a second press of the button sends no
  // second message.
  if (!networkGameFlag || !networkTrade || !hasControl) return;
  hasControl = false;
  ResetSelection();
  ShowSelection();
  if (window) window->UpdateTurnArrows(hasControl, LocalOwnsLeft());
  RedrawWindow();
  // The other machine takes over from the heroes as they stand here.
  if (dirty) SendUpdateNow();
  NetMsg control;
  control.block = EncodeHeroTradeSignal(MSG_HERO_TRADE_CONTROL);
  SendNetMsg(control, GetOtherHero().owner, false, true);
}

void SwapManager::TakeControl() {
  // The right is taken even without a window; only the arrows depend on one.
  hasControl = true;
  if (!window) return;
  window->UpdateTurnArrows(hasControl, LocalOwnsLeft());
  RedrawWindow();
}

// --- Events ---------------------------------------------------------------------------------

int SwapManager::Main(InputEvent& event) {
  const bool rightClick = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  const bool shift = (event.modifiers & (MOD_SHIFT | MOD_SHIFT_ALT)) != 0;
  if (!window) return EVENT_USED;
  // Tested before any input: once the turn time is up, the event at hand is dropped and the trade
  // ends on both machines.
  if (turnTimer.IsExpired()) {
    Finish(true);
    return RequestExit(event);
  }
  if (networkGameFlag && listener) {
    bool got = false;
    // Polling comes before the input, so an end from the other machine wins over a press arriving
    // in the same call.
    listener->Poll(false, got);
    if (listener->otherSideDone) {
      // The machine of the left hero's owner answers the end; the other just leaves.
      Finish(LocalOwnsLeft());
      return RequestExit(event);
    }
    // A change that had to wait is tried again on every call of Main until the listener holds
    // nothing.
    if (dirty && !listener->GetHeldMsg()) SendUpdate();
  }
  bool exit = false;
  if (event.type == EVENT_MOUSE_MOVE) {
    // The window gets a copy, because dispatching may rewrite the event. If no control is reported
    // the id is -1, for which the status text is empty.
    InputEvent probe = event;
    const int id = window->DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
    // Moving within the same control changes nothing, so the status line is not redrawn for every
    // mouse step.
    if (heroWindowManager && id == heroWindowManager->hoverId) return EVENT_USED;
    if (heroWindowManager) heroWindowManager->hoverId = id;
    UpdateStatusLine(id);
  } else if (event.type == EVENT_RIGHT_PRESS) {
    // A right press drops the selection. The full redraw also wipes the old selection frame, which
    // is painted on the screen and not part of the window.
    ResetSelection();
    ShowSelection();
    RefreshAll();
    RedrawWindow();
  } else if (event.type == EVENT_COMMAND) {
    if (event.subtype == CMD_CLOSE) {
      Finish(true);
      exit = true;
    } else if (event.subtype == CMD_RELEASED && !rightClick) {
      OnButtonReleased(event.item, exit);
    } else if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) {
      OnPress(event.item, rightClick || event.subtype == CMD_RIGHT_CLICK, shift);
      // After a left press everything is refreshed, and the frame is drawn last because
      // RedrawWindow paints over it. Right clicks and the chat line skip this.
      if (!rightClick && event.subtype != CMD_RIGHT_CLICK && event.item != SWAP_CHAT_LINE && window) {
        RefreshAll();
        RedrawWindow();
        DrawSelection();
      }
    }
  }
  // The chat column follows the log: new lines, and lines that expired.
  if (window) {
    chatLog.Show(window->chatHistory, true, ChatLog::SHOWN_LINES);
    if (chatLog.DisplayText() != shownChat_) {
      shownChat_ = chatLog.DisplayText();
      RefreshAll();
      RedrawWindow();
      DrawSelection();
    }
  }
  return exit ? RequestExit(event) : EVENT_USED;
}

void SwapManager::OnButtonReleased(int id, bool& exit) {
  const int side = id & 1 ? 0 : 1;  // the left hero's buttons have odd ids
  switch (id) {
    case SWAP_QUEST_LOG:
    case SWAP_QUEST_LOG + 1:
      // The log opens only from the side of a hero owned by the local player.
      if (game && HeroOf(id - SWAP_QUEST_LOG).owner == game->GetLocalPlayerIndex()) ShowQuestLog(currentPlayerIndex);
      return;
    case SWAP_BACKPACK_BACK:
    case SWAP_BACKPACK_BACK + 1:
    case SWAP_BACKPACK_ON:
    case SWAP_BACKPACK_ON + 1:
      // Both "back" ids lie below the "on" ids, so one comparison tells them apart. The hero's own
      // backpack is rotated, with no scroll offset kept: with A to F, "on" puts A behind F and
      // shows B to F. That is why the new order is sent too.
      if (id < SWAP_BACKPACK_ON)
        HeroOf(side).MoveLastBackpackItemToFront();
      else
        HeroOf(side).MoveFirstBackpackItemToBack();
      RefreshBackpack(side);
      RedrawWindow();
      SendUpdate();
      return;
    case SWAP_SPLIT:
    case SWAP_SPLIT + 1:
      // Nothing is split yet. The mode changes how the next army press is taken, and DrawSelection
      // now frames the possible targets instead of the selected stack.
      splitMode = true;
      RefreshAll();
      RedrawWindow();
      DrawSelection();
      return;
    case SWAP_HAND_OVER:
      PassControl();
      return;
    case SWAP_OK:
      // The OK button closes through its close command; a release that reaches here ends too.
      Finish(true);
      exit = true;
      return;
    default:
      return;
  }
}

void SwapManager::ShowArtifactMove(const TradePressResult& result) {
  switch (result.what) {
    case TradePress::SPELL_BOOK_POPUP: Box(GeneralText(TEXT_TRADE_SLOT_LOCKED), true); return;
    case TradePress::SLOT_LOCKED: Box(GeneralText(TEXT_TRADE_SLOT_LOCKED), false); return;
    case TradePress::BACKPACK_REFUSED:
      // A negative side is no valid index, so it is read as the left hero.
      Box(HeroOf(result.side < 0 ? 0 : result.side).GetBackpackAddText(result.artifact.id), false);
      return;
    case TradePress::PICKED_UP:
    case TradePress::PUT_DOWN:
    case TradePress::EXCHANGED:
      // Both backpacks are refreshed, since a carried artifact can come from one hero and end up
      // with the other.
      RefreshBackpack(0);
      RefreshBackpack(1);
      RefreshAll();
      ShowCarriedCursor();
      // Needed for the morale and luck icons, which artifacts can change and RefreshAll does not
      // touch.
      ShowSelection();
      SendUpdate();
      return;
    default: return;
  }
}

void SwapManager::OnPress(int id, bool rightClick, bool shift) {
  const bool held = heldArtifact.id >= 0;
  const int style = rightClick ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK;
  // One range covers both heroes, so the right hero's worn ids must follow directly on the left's.
  // The slot is the id less the first id of its side.
  if (InRange(id, SWAP_LEFT_WORN, 2 * NUM_BODY_SLOTS)) {
    const int side = id < SWAP_RIGHT_WORN ? 0 : 1;
    const TradePressResult result = OnWornSlot(side, id - (side ? SWAP_RIGHT_WORN : SWAP_LEFT_WORN), rightClick);
    if (result.what == TradePress::ARTIFACT_INFO) ShowArtifactInfo(result.artifact, rightClick);
    // Called for every result: an info result matches none of its cases and falls through to the
    // default.
    ShowArtifactMove(result);
    return;
  }
  // Ten ids are five visible places for each hero. The place is also the index into the backpack,
  // whose first five entries are the ones shown.
  if (InRange(id, SWAP_LEFT_BACKPACK, 10)) {
    const int side = id < SWAP_RIGHT_BACKPACK ? 0 : 1;
    TradePressResult result = OnBackpackSlot(side, id - (side ? SWAP_RIGHT_BACKPACK : SWAP_LEFT_BACKPACK), rightClick);
    // Set here because the refusal text is asked of the hero on this side.
    result.side = side;
    if (result.what == TradePress::ARTIFACT_INFO) ShowArtifactInfo(result.artifact, rightClick);
    ShowArtifactMove(result);
    return;
  }
  if (id == SWAP_SPLIT || id == SWAP_SPLIT + 1) {
    // A left press does nothing here; split mode starts with the release, in OnButtonReleased.
    if (rightClick) {
      Box(HeroScreenLine(hero_screen_text::LINE_SPLIT_HELP), true);
    }
    return;
  }
  // While an artifact is carried, the controls from here on do not react.
  if (held) return;
  int armySide = -1, armySlot = -1;
  // A stack's picture and its count have separate ids but lead to the same slot: SWAP_LEFT_ARMY +
  // 3 and SWAP_LEFT_COUNT + 3 both give slot 3.
  if (InRange(id, SWAP_LEFT_ARMY, ARMY_SLOTS) || InRange(id, SWAP_LEFT_COUNT, ARMY_SLOTS)) {
    armySide = 0;
    armySlot = id < SWAP_LEFT_COUNT ? id - SWAP_LEFT_ARMY : id - SWAP_LEFT_COUNT;
  } else if (InRange(id, SWAP_RIGHT_ARMY, ARMY_SLOTS) || InRange(id, SWAP_RIGHT_COUNT, ARMY_SLOTS)) {
    armySide = 1;
    armySlot = id < SWAP_RIGHT_COUNT ? id - SWAP_RIGHT_ARMY : id - SWAP_RIGHT_COUNT;
  }
  if (armySide >= 0) {
    const TradePressResult r = OnArmySlot(armySide, armySlot, rightClick, shift);
    switch (r.what) {
      case TradePress::CREATURE_INFO_POPUP:
      case TradePress::CREATURE_INFO: {
        Hero& hero = HeroOf(r.side);
        const bool popup = r.what == TradePress::CREATURE_INFO_POPUP;
        OpenCreatureInfo(hero.army, r.slot, &hero, nullptr, CREATURE_INFO_X, CREATURE_INFO_Y, r.dismissable, popup);
        break;
      }
      case TradePress::SPLIT_DIALOG:
        OpenSplitDialog(HeroOf(r.side).army, r.slot, HeroOf(r.targetSide).army, r.targetSlot, true, true);
        break;
      default: break;
    }
    ShowSelection();
    // Sent after each left press, even one that only selects a stack, as nothing here tests
    // whether the armies changed.
    if (!rightClick) SendUpdate();
    return;
  }
  if (id == SWAP_PORTRAIT || id == SWAP_PORTRAIT + 1) {
    Hero& hero = HeroOf(id - SWAP_PORTRAIT);
    if (!game || hero.owner != game->GetLocalPlayerIndex()) return;
    ShowHeroScreen(hero.id, true, false, false);
    // The hero screen may have changed the hero, so all values are filled again, and the selection
    // is reset because its slot may now hold another stack.
    FillOpeningValues();
    RedrawWindow();
    ResetSelection();
    ShowSelection();
    SendUpdate();
    return;
  }
  if (InRange(id, SWAP_LEFT_PRIMARY, 4)) return ShowPrimarySkillInfo(*leftHero, id - SWAP_LEFT_PRIMARY, rightClick);
  if (InRange(id, SWAP_RIGHT_PRIMARY, 4)) return ShowPrimarySkillInfo(*rightHero, id - SWAP_RIGHT_PRIMARY, rightClick);
  if (InRange(id, SWAP_PRIMARY_ICON, 4)) return ShowPrimarySkillInfo(*rightHero, id - SWAP_PRIMARY_ICON, rightClick);
  if (InRange(id, SWAP_SKILL, 16)) {
    // Eight ids per hero: SWAP_SKILL + 11 is the right hero's skill at position 3.
    const int side = id < SWAP_SKILL + 8 ? 0 : 1;
    return ShowSecondarySkillInfo(HeroOf(side), (id - SWAP_SKILL) % 8, rightClick);
  }
  switch (id) {
    case SWAP_SPECIALTY:
    case SWAP_SPECIALTY + 1: ShowSpecialtyInfo(HeroOf(id - SWAP_SPECIALTY), rightClick); break;
    case SWAP_MORALE:
    case SWAP_MORALE + 1: ShowMoraleExplanation(HeroOf(id - SWAP_MORALE), style); break;
    case SWAP_LUCK:
    case SWAP_LUCK + 1: ShowLuckExplanation(HeroOf(id - SWAP_LUCK), style); break;
    case SWAP_EXPERIENCE_ICON:
    case SWAP_EXPERIENCE_ICON + 1: ShowExperienceInfo(HeroOf(id - SWAP_EXPERIENCE_ICON), rightClick); break;
    case SWAP_SPELL_POINTS_ICON:
    case SWAP_SPELL_POINTS_ICON + 1: ShowSpellPointsInfo(HeroOf(id - SWAP_SPELL_POINTS_ICON), rightClick); break;
    default: break;
  }
}
