// The chat log keeps its lines in a fixed ring; a line's clock starts when a screen first shows
// it, not when it arrives, so a line that comes in while a battle screen is being built still
// stays its full 20 seconds. Expiry drops the oldest line once its time is up; chat lines that
// are due at the same moment get 10 more seconds each time one of them leaves, so they leave one
// by one and the player can still read the last ones.
#include "net/ChatLog.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/FormatString.h"
#include "engine/core/Manager.h"
#include "engine/gfx/Font.h"
#include "engine/loop/Executive.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TTextWidget.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "world/Game.h"

// Keeps the on-screen message log of a network game and sends the local player's chat and pings.
// Lines enter through the Add functions, which format them, store them in the ring and play a
// sound; a screen then calls Show repeatedly, which stamps, expires and writes the text to its
// widget when something changed. Line index 0 is the oldest line, and a shown index of -1 means
// the view follows the newest. Pings share a small table of sent stamps, so that a reply can be
// matched and timed.
ChatLog chatLog;

namespace {

constexpr int FORMAT_BUFFER = 1024;
// Passed on unchanged to SendNetMsg, so it must equal NET_ALL_PLAYERS for a line to reach
// everyone.
constexpr int ALL_PLAYERS = 127;
constexpr int SYSTEM_PREFIX_TEXT = 54;
constexpr int PING_COMMAND_TEXT = 73;
constexpr int PING_ONE_TEXT = 74;
constexpr int PING_ALL_TEXT = 75;
constexpr int PRIVATE_PREFIX_TEXT = 474;
constexpr int PRIVATE_ECHO_TEXT = 475;

// Indexed by SoundKind: LoadSounds fills samples_ in this order and PlayLogSound looks a sample up
// by kind, so the order must follow the enum.
const char* const kSampleNames[ChatLog::SOUND_KINDS] = {"chat.wav", "playexit.wav", "sysmsg.wav", "timeover.wav",
                                                        "playcome.wav"};

// The clock as a line's stamp: 0 means "not yet shown", so a clock at 0 stamps 1.
uint32_t Now() {
  uint32_t now = platform::TimeGetTime();
  return now ? now : 1;
}

// The signed difference survives the 32-bit clock's wrap: a stamp of 0xFFFFFF00 and a clock of
// 0x100 give 512 ms. A line not yet shown never counts as expired.
bool ShownLongerThan(uint32_t timeShown, uint32_t now, uint32_t ms) {
  return timeShown != 0 && static_cast<int32_t>(now - timeShown) > static_cast<int32_t>(ms);
}

const char* PlayerName(int index) {
  if (!game || index < 0 || index >= MAX_PLAYERS) return "";
  return game->GetPlayerName(index);
}

// A timer warning with less than this left may wait for the player to come back.
constexpr int64_t TIMER_LINE_QUIET_MS = 59000;

// The adventure screen stands suspended under another screen run in its place.
bool AdventureScreenSuspended() {
  if (!executive) return false;
  for (const Manager* m = executive->head; m; m = m->next)
    if (m->kind == MANAGER_ADVENTURE && m->state == MANAGER_SUSPENDED) return true;
  return false;
}

// Whether a timer warning goes into the log now.
bool TimerLineWanted() {
  // A clock that is disabled, stopped or paused does not hold the warning back; the checks below
  // matter while it is counting.
  if (!turnTimer.IsEnabled() || !turnTimer.IsRunning() || turnTimer.IsPaused()) return true;
  if (turnTimer.Remaining() >= TIMER_LINE_QUIET_MS) return true;
  return !AdventureScreenSuspended() && !ListenerHoldsMessage();
}

}  // namespace

ChatLog::ChatLog() { Allocate(CAPACITY); }

// Empties the log as well as sizing it. The capacity is at least 1 because the ring index is taken
// modulo it.
void ChatLog::Allocate(int capacity) {
  capacity_ = std::max(1, capacity);
  lines_.assign(static_cast<size_t>(capacity_), LineRecord{});
  for (LineRecord& line : lines_) line.text.reserve(LINE_LENGTH);
  displayText_.clear();
  displayText_.reserve(static_cast<size_t>(capacity_) * (LINE_LENGTH + 1));
  first_ = 0;
  count_ = 0;
  shownIndex_ = -1;
  dirty_ = true;
}

// Needs at least one line. The text stays in its slot until a new line overwrites it; with a
// capacity of 4, first_ goes from 3 back to 0.
void ChatLog::DropOldest() {
  Line(0).timeShown = 0;
  first_ = (first_ + 1) % capacity_;
  --count_;
  dirty_ = true;
}

void ChatLog::AddFormatted(const char* text, bool system, SoundKind sound) {
  // Taken before the ring changes, since both count_ and shownIndex_ may move below.
  bool showingNewest = shownIndex_ < 0 || shownIndex_ >= count_ - 1;
  if (count_ == capacity_) {
    DropOldest();
    // A view scrolled back keeps the same lines in sight.
    if (!showingNewest && shownIndex_ > 0) --shownIndex_;
  }
  LineRecord& line = Line(count_);
  line.text.assign(text, std::min<size_t>(std::strlen(text), LINE_LENGTH));
  line.timeShown = 0;
  line.system = system;
  ++count_;
  if (showingNewest && shownIndex_ >= 0) shownIndex_ = count_ - 1;
  dirty_ = true;
  if (lineAdded) lineAdded(line.text);
  PlayLogSound(sound);
}

// Text typed by a player must be passed as an argument, not as the format, or a percent sign in it
// would be interpreted. Output is cut to the buffer, then to LINE_LENGTH.
void ChatLog::Add(const char* format, ...) {
  char buffer[FORMAT_BUFFER];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  AddFormatted(buffer, false, SOUND_CHAT);
}

void ChatLog::AddSystemFormatted(SoundKind sound, const char* format, va_list args) {
  char body[FORMAT_BUFFER];
  std::vsnprintf(body, sizeof body, format, args);
  char buffer[FORMAT_BUFFER];
  std::snprintf(buffer, sizeof buffer, "%s%s", GeneralText(SYSTEM_PREFIX_TEXT), body);
  AddFormatted(buffer, true, sound);
}

void ChatLog::AddSystemLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AddSystemFormatted(SOUND_SYSTEM, format, args);
  va_end(args);
}

void ChatLog::AddPlayerLeftLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AddSystemFormatted(SOUND_PLAYER_LEFT, format, args);
  va_end(args);
}

void ChatLog::AddPlayerJoinedLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AddSystemFormatted(SOUND_PLAYER_JOINED, format, args);
  va_end(args);
}

void ChatLog::AddTimerLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (TimerLineWanted()) {
    AddSystemFormatted(SOUND_TIMER, format, args);
  } else {
    // The warning is still heard even though its text is left out of the log.
    PlayLogSound(SOUND_TIMER);
  }
  va_end(args);
}

// While the log is paused no line is stamped or expired, but changed text is still written. A
// different control gets the text even when the log itself has not changed.
void ChatLog::Show(TTextWidget* control, bool expire, int maximumLines) {
  if (!pausedTime_) {
    uint32_t now = Now();
    for (int i = 0; i < count_; ++i)
      if (Line(i).timeShown == 0) Line(i).timeShown = now;
    if (expire) ExpireLines();
  }
  if (control && (dirty_ || control != lastControl_)) {
    displayText_ = BuildText(maximumLines, control);
    control->SetText(displayText_.c_str());
    lastControl_ = control;
    dirty_ = false;
  }
}

void ChatLog::SetTextControl(TTextWidget* control) {
  textControl_ = control;
  // A later widget may be created at the old one's address; forgetting the pointer makes Show fill
  // it.
  if (!control) lastControl_ = nullptr;
}

bool ChatLog::TopLineExpired() const { return count_ > 0 && ShownLongerThan(Line(0).timeShown, Now(), EXPIRY_MS); }

void ChatLog::ExpireLines() {
  expired_ = false;
  if (count_ == 0) return;
  uint32_t now = Now();
  // At most one line leaves per pass. Three chat lines stamped 1000 with the clock at 21001: the
  // first goes and the others are restamped 11000, so the next leaves just after 31000 and the
  // last just after 41000.
  if (ShownLongerThan(Line(0).timeShown, now, EXPIRY_MS)) {
    DropOldest();
    expired_ = true;
    for (int i = 0; i < count_; ++i) {
      LineRecord& line = Line(i);
      if (!ShownLongerThan(line.timeShown, now, EXPIRY_MS)) break;
      // Expired system lines stay due and leave one per pass.
      if (!line.system) line.timeShown += STAGGER_MS;
    }
  }
  shownIndex_ = -1;
}

std::string ChatLog::BuildText(int maximumLines, const TTextWidget* control) const {
  std::string text;
  if (count_ == 0) return text;
  int shown = shownIndex_ < 0 || shownIndex_ >= count_ ? count_ - 1 : shownIndex_;
  int first = std::max(0, shown - maximumLines + 1);
  auto height = [control](const std::string& line) {
    if (!control || !control->font) return 1;
    // An empty line still takes a row, because the lines are joined with line breaks.
    return std::max(1, control->font->CountLines(line, control->width));
  };
  int total = 0;
  for (int i = first; i <= shown; ++i) total += height(Line(i).text);
  while (first <= shown && total > maximumLines) total -= height(Line(first++).text);
  for (int i = first; i <= shown; ++i) {
    if (i > first) text += '\n';
    text += Line(i).text;
  }
  return text;
}

void ChatLog::Pause() {
  if (!pausedTime_) pausedTime_ = Now();
}

// Moves the stamps forward by the length of the pause, so a line keeps its remaining time: shown
// at 1000, paused at 5000 and resumed at 65000, it is restamped 61000 and has still used 4
// seconds.
void ChatLog::Resume() {
  if (!pausedTime_) return;
  uint32_t paused = Now() - pausedTime_;
  for (int i = 0; i < count_; ++i)
    if (Line(i).timeShown != 0) Line(i).timeShown += paused;
  pausedTime_ = 0;
}

void ChatLog::Clear() {
  for (LineRecord& line : lines_) line.timeShown = 0;
  count_ = 0;
  shownIndex_ = -1;
  dirty_ = true;
}

void ChatLog::ScrollTo(int index) {
  // In an empty log the clamp gives -1, which again means following the newest line.
  shownIndex_ = index < 0 ? -1 : std::min(index, count_ - 1);
  dirty_ = true;
}

void ChatLog::LoadSounds() {
  // Releasing first keeps a repeated load from holding the samples twice.
  ReleaseSounds();
  if (!soundManager) return;
  for (int kind = 0; kind < SOUND_KINDS; ++kind) samples_[kind] = soundManager->Samples().Get(kSampleNames[kind]);
}

void ChatLog::ReleaseSounds() {
  for (Sample*& sample : samples_) {
    if (sample && soundManager) {
      soundManager->StopSample(sample->handle);
      soundManager->Samples().Release(sample);
    }
    sample = nullptr;
  }
  playing_ = {};
}

void ChatLog::PlayLogSound(SoundKind kind) {
  // One log sound plays at a time; a request made meanwhile is dropped, not queued.
  if (!soundManager || (playing_ && soundManager->IsPlaying(playing_))) return;
  Sample* sample = samples_[kind] ? samples_[kind] : samples_[SOUND_CHAT];
  if (!sample) return;
  sample->group = 2;
  playing_ = soundManager->PlaySample(sample);
}

void SendChatText(const std::string& text, int playerIndex) {
  const bool toAll = playerIndex == ALL_PLAYERS;
  if (!toAll && (playerIndex < 0 || playerIndex >= MAX_PLAYERS)) return;
  if (strcasecmp(text.c_str(), GeneralText(PING_COMMAND_TEXT)) == 0) {
    if (toAll)
      chatLog.AddSystemLine("%s", GeneralText(PING_ALL_TEXT));
    else
      chatLog.AddSystemLine("%s", FormatText(GeneralText(PING_ONE_TEXT), PlayerName(playerIndex)).c_str());
    const uint32_t stamp = platform::TimeGetTime();
    // Noted before sending, so that the stamp is already in the table when a reply comes back.
    NotePingSent(stamp);
    NetMsg ping = EncodeNetMsg(PingMsg{static_cast<int32_t>(stamp)});
    SendNetMsg(ping, playerIndex, false, false);
    return;
  }
  const char* localName = game ? PlayerName(game->GetLocalPlayerIndex()) : "";
  ChatMsg chat;
  if (toAll) {
    // The broadcast goes to the other players, so the sender's own copy is added here.
    chatLog.Add("%s: %s", localName, text.c_str());
    chat.text = text;
  } else {
    const char* target = game && game->IsHumanPlayer(playerIndex) ? PlayerName(playerIndex) : "???";
    chatLog.Add("%s: (%s:%s) %s", localName, GeneralText(PRIVATE_ECHO_TEXT), target, text.c_str());
    chat.text = std::string("(") + GeneralText(PRIVATE_PREFIX_TEXT) + ") " + text;
  }
  NetMsg msg = EncodeNetMsg(chat);
  SendNetMsg(msg, playerIndex, false, false);
}

void ShowChatLine(const char* text, int senderIndex) {
  if (!text || senderIndex < 0 || senderIndex >= MAX_PLAYERS) return;
  chatLog.Add("%s: %s", PlayerName(senderIndex), text);
}

namespace {

// A ping to everyone has an answer from each machine, so a stamp is kept after its first
// answer: the last few, each for a minute.
constexpr size_t PINGS_KEPT = 8;
constexpr uint32_t PING_ANSWER_WINDOW_MS = 60000;
std::array<uint32_t, PINGS_KEPT> pingsSent{};
// A separate flag marks a used slot, since 0 can be a genuine clock stamp.
std::array<bool, PINGS_KEPT> pingKept{};
size_t nextPing = 0;

}  // namespace

void NotePingSent(uint32_t stamp) {
  pingsSent[nextPing] = stamp;
  pingKept[nextPing] = true;
  nextPing = (nextPing + 1) % PINGS_KEPT;
}

// Returns false for an unknown or outdated stamp and leaves elapsedMs untouched. A ping stamped
// 5000 and answered at 5120 gives 120; the unsigned difference also turns a stamp later than the
// clock into a huge value, which is refused.
bool PingAnswerTime(uint32_t stamp, uint32_t now, int32_t& elapsedMs) {
  for (size_t i = 0; i < PINGS_KEPT; ++i) {
    if (!pingKept[i] || pingsSent[i] != stamp) continue;
    const uint32_t elapsed = now - stamp;
    if (elapsed > PING_ANSWER_WINDOW_MS) {
      pingKept[i] = false;
      return false;
    }
    elapsedMs = static_cast<int32_t>(elapsed);
    return true;
  }
  return false;
}
