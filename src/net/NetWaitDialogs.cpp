/*
 * Runs the loops in which a machine waits for others during network play. Each wait builds a
 * dialog and then repeats a step function that takes at most one message from the session's queue
 * and answers true when the wait is over. Without a window manager the same step runs in a plain
 * loop that pumps the network and sleeps 10 ms. The ready wait and the battle waits hold a blocker
 * for their whole length, so that polls by dialogs do not take messages meant for the step.
 */
#include "net/NetWaitDialogs.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/gfx/Font.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TSpriteWidget.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsgHook.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int WAIT_CREATURES = 112;
constexpr int SPRITE_ID = 150;
constexpr const char* WAIT_FONT = "bigfont.fnt";
constexpr const char* START_WAIT_FONT = "medfont.fnt";
constexpr int BATTLE_SETUP_GROUP = 12;

// The session is lost: the box, then the end of the program.
void EndOnSessionLost() {
  ShowMessageBox(GeneralText(TEXT_WAIT_SESSION_LOST), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, -1, 0, -1, 0);
  ShutdownAndExit(nullptr);
}

const char* CreatureSprite(int creature) {
  // The index drawn for a wait is bounded by WAIT_CREATURES, not by the table's size, so the
  // table's own bound is checked here.
  if (creature < 0 || creature >= static_cast<int>(creatureTraits.size())) return "";
  return creatureTraits[static_cast<size_t>(creature)].combatSprite;
}

}  // namespace

int PickWaitCreature(bool any) {
  // A refused 54 or 55 is drawn again rather than moved to a neighbour, so 53 and 56 gain no extra
  // weight.
  int creature = LocalRandomInRange(0, WAIT_CREATURES - 1);
  while (!any && (creature == 54 || creature == 55)) creature = LocalRandomInRange(0, WAIT_CREATURES - 1);
  return creature;
}

bool AddChatLineOf(const NetMsg& msg) {
  ChatMsg chat;
  const int sender = msg.SenderIndex();
  if (!game || sender < 0 || sender >= MAX_PLAYERS || !DecodeNetMsg(msg, chat)) return false;
  // The text goes in as an argument, so a percent sign typed by a player is shown as it stands and
  // not read as a format.
  chatLog.Add("%s: %s", game->players[static_cast<size_t>(sender)].name, chat.text.c_str());
  return true;
}

// ---- The dialog --------------------------------------------------------------------------------

namespace {
int openWaitDialogs = 0;
}  // namespace

TNetWaitDialog::TNetWaitDialog() : TTextFrameWindow(WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) { ++openWaitDialogs; }

TNetWaitDialog::~TNetWaitDialog() { --openWaitDialogs; }

int TNetWaitDialog::OpenCount() { return openWaitDialogs; }

void TNetWaitDialog::Setup(const char* text, const char* fontName, const char* spriteName, int spriteGroup) {
  group = spriteGroup;
  int x = 0, y = 0, w = 0, h = 0;
  if (Font* font = ResourceManager::GetFont(fontName)) {
    MeasureText(text, *font, x, y, w, h);
    ResourceManager::Release(font);
  }
  // Taken before h grows to make room for the creature. The clamp keeps it from going negative
  // when the font does not load and h stays 0.
  const int textHeight = std::max(h - MARGIN, 0);
  // The bounding box of every frame of the group, relative to the group's first frame.
  int sw = 0, sh = 0, top = 0, leftMost = 0;
  if (Sprite* sprite = ResourceManager::GetSprite(spriteName)) {
    int left = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    top = INT_MAX;
    for (int i = 0; i < sprite->FrameCount(group); ++i) {
      const SpriteFrame* f = sprite->Frame(group, i);
      if (!f) continue;
      left = std::min(left, f->Left());
      right = std::max(right, f->Left() + f->StoredWidth());
      top = std::min(top, f->Top());
      bottom = std::max(bottom, f->Top() + f->StoredHeight());
    }
    if (left <= right && top <= bottom) {
      sw = right - left;
      sh = bottom - top;
      leftMost = left;
    } else {
      // With no frame in the group top is still INT_MAX, which would throw the sprite's position
      // far off the window. sw, sh and leftMost are still 0.
      top = 0;
    }
    ResourceManager::ReleaseSprite(sprite);
  }
  // Only a text narrower than the creature widens the box, leaving 20 pixels on either side: with
  // sw 150, a w of 149 becomes 190 while 150 stays.
  if (w < sw) w = sw + 40;
  h += 20;
  // The frames are drawn whole: their leftmost and topmost pixels land on the box's corner.
  const int spriteX = (w - sw) / 2 - leftMost;
  // For example, frames spanning 90 to 160 across and 120 to 200 down give sw 70 and sh 80. With w
  // 300 and h 100 the sprite goes to x 115 - 90 = 25 and y 100 - 120 = -20, so its first visible
  // pixels land at 115 and 100. The window's height becomes 200, which leaves 20 pixels below.
  const int spriteY = h - top;
  h += sh + 20;  // the lowest pixel of every frame lies inside
  BuildFrame((800 - w) / 2, (600 - h) / 2, w, h);
  textWidget = Own(new TTextWidget(MARGIN / 2, MARGIN / 2, width - MARGIN, textHeight, text, fontName, 1, -1,
                                   TEXT_ALIGN_CENTRE, 0));
  AddWidget(textWidget, -1);
  // The widget's size counts from the frames' origin, so the empty space left of and above the
  // pixels is added to sw and sh. It is at least 1 by 1 even when no frame was found.
  creature = Own(new TSpriteWidget(spriteX, spriteY, std::max(sw + leftMost, 1), std::max(sh + top, 1), SPRITE_ID, spriteName, 0,
                                   group, false, 0, SPRITE_PLACE_CORNER));
  AddWidget(creature, -1);
}

void TNetWaitDialog::Animate(uint32_t now) {
  if (!creature || !platform::TimeReached(now, lastFrameTime + WAIT_FRAME_MS)) return;
  // Set to now and not moved on by 200 ms, so a stall costs one frame instead of a burst: with the
  // last frame at 1000 and the next call at 1730, one frame is drawn and the next is due at 1930.
  lastFrameTime = now;
  creature->SetFrame(++frame);
  creature->Draw();
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + creature->x, y + creature->y, creature->width,
                                                             creature->height);
}

void TNetWaitDialog::RunModal(const std::function<bool()>& step) {
  if (!heroWindowManager) return;
  const int player = game ? game->GetLocalPlayerIndex() : -1;
  if (player >= 0)
    for (int id = firstBorderId; id <= lastFrameId; ++id) SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, id, player);
  heroWindowManager->RunModal(
      this,
      [this, &step](InputEvent& event) -> int {
        Animate(platform::TimeGetTime());
        if (!step()) return EVENT_UNUSED;
        return CloseOnUnhandledEvent(event);
      },
      false);
}

// ---- The ready wait -------------------------------------------------------------------------

void ReadyWait::MarkReady(int player) {
  if (player >= 0 && player < MAX_PLAYERS) ready[static_cast<size_t>(player)] = true;
}

bool ReadyWait::AllReady() const {
  // Without a game there is nobody to wait for, so the wait ends instead of running on.
  if (!game) return true;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (game->players[static_cast<size_t>(i)].IsHuman() && !ready[static_cast<size_t>(i)]) return false;
  return true;
}

bool ReadyWait::Step(uint32_t now, bool host) {
  // The arguments are the other way round from the other time checks: negated, the test means that
  // now is past the last signal plus one second. This stands before the quiet time's return, so a
  // guest announces itself during those 3 seconds too.
  if (!host && (!readySent_ || !platform::TimeReached(lastReadySent_ + READY_REPEAT_MS, now))) {
    NetMsg msg = EncodeNetMsg(PlayerReadyMsg{});
    SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
    readySent_ = true;
    lastReadySent_ = now;
  }
  // Messages stay in the queue until then: opened at 10000, the wait reads its first one at 13000.
  if (!platform::TimeReached(now, openTime_ + READY_QUIET_MS)) return false;
  NetMsgPtr msg = networkSession ? networkSession->GetNextMsg() : nullptr;
  if (!msg) return false;
  switch (msg->Type()) {
    case MSG_CHAT:
      AddChatLineOf(*msg);
      return false;
    case MSG_PLAYER_READY:
      MarkReady(msg->SenderIndex());
      // A guest records who is ready but does not close on it, since it waits for the host's
      // signal.
      return host && AllReady();
    case MSG_ALL_PLAYERS_READY:
      return true;
    case MSG_PLAYER_DROPPED:
      // Players are matched by network id, and 0 means that a player has none. Readiness is asked
      // again afterwards because no ready message will come from the departed machine to trigger
      // the check.
      if (game)
        for (Player& p : game->players)
          if (p.networkId != 0 && static_cast<uint32_t>(p.networkId) == static_cast<uint32_t>(msg->SenderId()))
            p.ClearNetworkIdentity();
      return AllReady();
    case MSG_NEW_HOST:
      chatLog.AddSystemLine("%s", GeneralText(TEXT_WAIT_NEW_HOST));
      return false;
    case MSG_SESSION_LOST:
      EndOnSessionLost();
      return true;
    default:
      return false;
  }
}

void WaitForAllPlayersReady() {
  if (!networkGameFlag || !networkSession || !game) return;
  NetMsgBlocker blocker;
  ReadyWait wait(platform::TimeGetTime());
  wait.MarkReady(game->GetLocalPlayerIndex());
  // The local player is already marked, so a game with no other human returns here without opening
  // a dialog or sending anything.
  if (wait.AllReady()) return;
  {
    TNetWaitDialog dialog;
    dialog.Setup(GeneralText(TEXT_READY_WAIT), WAIT_FONT, CreatureSprite(PickWaitCreature(false)), 0);
    if (heroWindowManager) {
      dialog.RunModal([&] {
        IdleTick();
        return wait.Step(platform::TimeGetTime(), networkSession && networkSession->IsHost());
      });
    } else {
      while (networkSession && !wait.Step(platform::TimeGetTime(), networkSession->IsHost())) {
        PumpNetwork();
        platform::SleepMs(10);
      }
    }
  }
  // The host role is read again after the wait, so a machine that became host meanwhile is the one
  // that sends the signal.
  if (networkSession && networkSession->IsHost()) {
    NetMsg all = EncodeNetMsg(AllPlayersReadyMsg{});
    SendNetMsg(all, NET_ALL_PLAYERS, false, true);
  }
}

// ---- The battle waits -------------------------------------------------------------------------

bool PlayerMessageWait::Step() {
  NetMsgPtr msg = networkSession ? networkSession->GetNextMsg() : nullptr;
  if (!msg) return false;
  const uint32_t awaitedId =
      game && player_ >= 0 && player_ < MAX_PLAYERS ? static_cast<uint32_t>(game->players[static_cast<size_t>(player_)].networkId) : 0;
  switch (msg->Type()) {
    case MSG_CHAT:
      AddChatLineOf(*msg);
      return false;
    case MSG_PLAYER_DROPPED:
      // An awaited player without a network id gives 0, which must not match a drop. The awaited
      // player's own drop is put back as well, so the screens still learn of it.
      if (awaitedId != 0 && static_cast<uint32_t>(msg->SenderId()) == awaitedId) {
        dropped = true;
        putBack.push_back(*msg);
        return true;
      }
      putBack.push_back(*msg);
      return false;
    case MSG_NEW_HOST:
      chatLog.AddSystemLine("%s", GeneralText(TEXT_WAIT_NEW_HOST));
      putBack.push_back(*msg);
      return false;
    case MSG_SESSION_LOST:
      EndOnSessionLost();
      dropped = true;
      return true;
    default:
      // Type and sender must both match: the same type from another player is reported and
      // dropped.
      if (msg->Type() == type_ && msg->SenderIndex() == player_) {
        received = std::move(msg);
        return true;
      }
      std::fprintf(stderr, "Network: message %d from player %d dropped while waiting for player %d\n", msg->Type(),
                   msg->SenderIndex(), player_);
      return false;
  }
}

NetMsgPtr RunPlayerMessageWait(int type, int player) {
  if (!networkGameFlag || !networkSession || !game || player < 0 || player >= MAX_PLAYERS) return nullptr;
  NetMsgBlocker blocker;
  PlayerMessageWait wait(type, player);
  const bool setup = type == MSG_BATTLE_SETUP;
  if (heroWindowManager) {
    TNetWaitDialog dialog;
    dialog.Setup(GeneralText(setup ? TEXT_BATTLE_SETUP_WAIT : TEXT_HERO_SKILLS_WAIT), WAIT_FONT,
                 CreatureSprite(PickWaitCreature(setup)), setup ? BATTLE_SETUP_GROUP : 0);
    dialog.RunModal([&] {
      IdleTick();
      // The session is tested first, so a wait whose session has ended closes without reading the
      // queue.
      return !networkSession || !networkSession->InSession() || wait.Step();
    });
  } else {
    while (networkSession && networkSession->InSession() && !wait.Step()) {
      PumpNetwork();
      platform::SleepMs(10);
    }
  }
  // The drops and host changes seen meanwhile go back to the screens' listener.
  if (networkSession)
    for (NetMsg& m : wait.putBack) networkSession->QueueLocal(std::move(m));
  // The put-back messages were queued only after the loop, as the wait would otherwise have read
  // them again. The blocker goes on return, when they are already in the queue. A member is not
  // moved implicitly, hence the std::move; the result is null unless the awaited message came.
  return std::move(wait.received);
}

// ---- The set-up room's start wait --------------------------------------------------------------

NetMsgPtr RunStartWaitDialog(uint32_t hostId) {
  if (!networkSession) return nullptr;
  NetMsgPtr held;
  auto step = [&] {
    NetMsgPtr msg = networkSession ? networkSession->GetNextMsg() : nullptr;
    // An empty queue keeps the wait going, but a session that has gone ends it with nothing held.
    if (!msg) return !networkSession;
    if (!StartWaitTakes(*msg, hostId)) return false;
    held = std::move(msg);
    return true;
  };
  if (heroWindowManager) {
    TNetWaitDialog dialog;
    dialog.Setup(GeneralText(TEXT_START_WAIT), START_WAIT_FONT, CreatureSprite(PickWaitCreature(false)), 0);
    dialog.RunModal([&] {
      IdleTick();
      return step();
    });
  } else {
    while (!step()) {
      PumpNetwork();
      platform::SleepMs(10);
    }
  }
  return held;
}

bool StartWaitTakes(const NetMsg& msg, uint32_t hostId) {
  switch (msg.Type()) {
    case MSG_SESSION_LOST:
    case MSG_NEW_HOST:
      return true;
    case MSG_PLAYER_DROPPED:
      // A drop is matched by id alone, without the sender index test that ordinary messages must
      // pass. With hostId 7, a drop from 7 ends the wait and one from 9 is discarded.
      return static_cast<uint32_t>(msg.SenderId()) == hostId;
    default:
      return msg.SenderIndex() >= 0 && static_cast<uint32_t>(msg.SenderId()) == hostId;
  }
}
