// The network wait dialogs: where a machine must wait for the others it shows a framed text
// with an animated creature (a frame every 200 ms), reads the incoming queue itself with a
// blocker pushed over the screens' listeners, keeps the chat and the drop handling alive, and
// closes when its message arrives.
//
// - The ready wait at the start of every network game (WaitForAllPlayersReady): guests say
//   they are ready every second; the queue is left unread for the first 3 s; the host closes
//   when every human is ready and then tells all (AllPlayersReadyMsg); a guest waits for that.
// - The waits of a network battle for the other side's hero skills or battle set-up
//   (RunPlayerMessageWait): they end on the awaited message or the awaited player's departure.
// - The guests' wait at the start of the game in the set-up room (RunStartWaitDialog): the
//   host's next message ends it, as do the host's departure, a change of host and the loss of
//   the session; messages of other machines are dropped.
//
// What each wait does with a message is in a class of its own that runs without a window
// (ReadyWait, PlayerMessageWait), so the rules are tested apart from the drawing. The creature
// is a visual choice and comes from the local generator, which leaves the shared sequence of
// the network game alone. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/TTextFrameWindow.h"
#include "net/NetMsg.h"

class TSpriteWidget;

constexpr uint32_t WAIT_FRAME_MS = 200;
constexpr uint32_t READY_REPEAT_MS = 1000;
constexpr uint32_t READY_QUIET_MS = 3000;
constexpr int TEXT_READY_WAIT = 328;
constexpr int TEXT_HERO_SKILLS_WAIT = 472;
constexpr int TEXT_BATTLE_SETUP_WAIT = 473;
constexpr int TEXT_START_WAIT = 534;
constexpr int TEXT_WAIT_NEW_HOST = 471;
constexpr int TEXT_WAIT_SESSION_LOST = 329;

// A creature for a wait: 0..111, without 54 and 55 unless `any`.
int PickWaitCreature(bool any);

class TNetWaitDialog : public TTextFrameWindow {
 public:
  TNetWaitDialog();
  ~TNetWaitDialog() override;

  // The text, its font, the creature's battle sprite and group; lays the window out around
  // both and centres it.
  void Setup(const char* text, const char* fontName, const char* spriteName, int group);
  // The next frame when 200 ms have passed since the last.
  void Animate(uint32_t now);
  // Runs the window modally; `step` is asked on every event after the animation and closes the
  // window when it answers true.
  void RunModal(const std::function<bool()>& step);

  // The wait dialogs open now (the script driver's `await screen wait`).
  static int OpenCount();

  TSpriteWidget* creature = nullptr;
  int group = 0;
  int frame = 0;
  uint32_t lastFrameTime = 0;
};

// The ready wait's rules.
class ReadyWait {
 public:
  explicit ReadyWait(uint32_t openTime) : openTime_(openTime) {}
  // Marks a player ready (indexes outside 0-7 are ignored).
  void MarkReady(int player);
  // Every human player is ready.
  bool AllReady() const;
  // One event of the dialog: the guest's ready signal, then (after the quiet time) at most one
  // message. True when the dialog must close.
  bool Step(uint32_t now, bool host);

  std::array<bool, 8> ready{};

 private:
  uint32_t openTime_;
  uint32_t lastReadySent_ = 0;
  bool readySent_ = false;
};

// The battle waits' rules: `type` from `player`.
class PlayerMessageWait {
 public:
  PlayerMessageWait(int type, int player) : type_(type), player_(player) {}
  // At most one message; true when the wait is over (its message in `received`, or `dropped`).
  bool Step();

  NetMsgPtr received;
  bool dropped = false;
  // A drop of another player seen meanwhile, handed back to the queue when the wait ends.
  std::vector<NetMsg> putBack;

 private:
  int type_;
  int player_;
};

// The chat line of a ChatMsg, "%s: %s" with the sender's name; false when the sender is no
// player.
bool AddChatLineOf(const NetMsg& msg);

// The start of every network game: returns when every player is ready.
void WaitForAllPlayersReady();
// Waits for `type` (HeroSkillsMsg or BattleSetupMsg) from `player`: the message, or null when
// the player left or the session ended.
NetMsgPtr RunPlayerMessageWait(int type, int player);
// The set-up room's start wait for the host `hostId`: the message that ended it, or null.
NetMsgPtr RunStartWaitDialog(uint32_t hostId);
// The start wait's choice for a message: true when it ends the wait (and is held for the room),
// false when it is dropped. The host's next message ends it, and so do the loss of the session,
// the host's departure and a change of host.
bool StartWaitTakes(const NetMsg& msg, uint32_t hostId);
