// ChatLog: the one log of recent chat and system lines. Players' chat lines and the network's
// notices (joins, departures, host changes, timer warnings, ping results) are added here; each
// screen shows the log in a text control, where a line disappears 20 seconds after it was first
// shown. Chat lines that expire together leave one at a time, 10 seconds apart; system lines
// leave one per expiry pass.
//
// One instance, `chatLog`, for the whole run; main thread only. The ring of lines and the text
// are allocated once (20 lines unless Allocate says otherwise): adding a line allocates nothing
// new. Its samples are loaded at start-up and released at shutdown.
//
// SendChatText is what an entry line does with a typed line: it echoes it here and sends it to
// the other players of a network game as a ChatMsg, or, for the ping command, sends a PingMsg.
#pragma once

#include <array>
#include <cstdarg>
#include <functional>
#include <vector>
#include <cstdint>
#include <string>

#include "engine/media/Sample.h"

class TTextWidget;

class ChatLog {
 public:
  static constexpr int CAPACITY = 20;            // lines held, unless Allocate says otherwise
  static constexpr int LINE_LENGTH = 127;        // characters a line keeps
  static constexpr uint32_t EXPIRY_MS = 20000;   // a line goes this long after it was first shown
  static constexpr uint32_t STAGGER_MS = 10000;  // chat lines expiring together leave this far apart
  static constexpr int SHOWN_LINES = 20;         // text lines the screens show at most

  // The log's one-shot sounds, by the kind of line.
  enum SoundKind : int { SOUND_CHAT = 0, SOUND_PLAYER_LEFT, SOUND_SYSTEM, SOUND_TIMER, SOUND_PLAYER_JOINED, SOUND_KINDS };

  ChatLog();

  // Told every line as it is added (the game traces them; null: nobody).
  std::function<void(const std::string& line)> lineAdded;

  // A chat line, printf-style; plays the chat sound.
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // System lines: prefixed with general text 54 and played with their own sound.
  void AddSystemLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AddPlayerLeftLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AddPlayerJoinedLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A turn timer warning. In the last minute of a running turn it is left out while the
  // adventure screen stands suspended under another screen or the session holds a message for
  // the screen (the player could not act on it); its sound plays in every case.
  void AddTimerLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Stamps the lines not yet shown, expires old ones (with expire), and, when the text changed
  // or the control is another one, builds the text of at most maximumLines text lines and sets
  // it into the control (null: only stamps and expires).
  void Show(TTextWidget* control, bool expire, int maximumLines);
  // The control the screen shows the log in (null: none); Refresh shows the log there.
  void SetTextControl(TTextWidget* control);
  TTextWidget* TextControl() const { return textControl_; }
  void Refresh() { Show(textControl_, true, SHOWN_LINES); }

  bool TopLineExpired() const;
  void ExpireLines();
  // The text of the lines up to the shown one whose wrapped height in the control's font and
  // width fits in maximumLines (every line counts one without a control or font).
  std::string BuildText(int maximumLines, const TTextWidget* control) const;

  // Suspend and resume expiry: the time in between is not counted against the lines.
  void Pause();
  void Resume();
  void Clear();
  // Shows the lines up to index (0 the oldest); a negative index shows the newest.
  void ScrollTo(int index);
  // Room for `capacity` lines (at least 1); the lines held are dropped.
  void Allocate(int capacity);
  int Capacity() const { return capacity_; }

  void LoadSounds();
  void ReleaseSounds();

  // State for the screens and tests.
  int Count() const { return count_; }
  // Line i, 0 the oldest.
  const std::string& LineText(int i) const { return Line(i).text; }
  uint32_t LineTime(int i) const { return Line(i).timeShown; }
  bool LineIsSystem(int i) const { return Line(i).system; }
  int ShownIndex() const { return shownIndex_; }
  bool Expired() const { return expired_; }
  bool Paused() const { return pausedTime_ != 0; }
  const std::string& DisplayText() const { return displayText_; }

 private:
  struct LineRecord {
    std::string text;         // at most LINE_LENGTH characters
    uint32_t timeShown = 0;   // clock time it was first shown; 0 while not yet shown
    bool system = false;      // a system line
  };

  LineRecord& Line(int i) { return lines_[static_cast<size_t>((first_ + i) % capacity_)]; }
  const LineRecord& Line(int i) const { return lines_[static_cast<size_t>((first_ + i) % capacity_)]; }
  void AddFormatted(const char* text, bool system, SoundKind sound);
  void AddSystemFormatted(SoundKind sound, const char* format, va_list args);
  void DropOldest();
  void PlayLogSound(SoundKind kind);

  std::vector<LineRecord> lines_;  // the ring
  int capacity_ = 0;            // lines the ring holds
  int first_ = 0;               // ring index of the oldest line
  int count_ = 0;               // lines held
  std::string displayText_;     // the text last built for the control
  uint32_t pausedTime_ = 0;     // clock time expiry was paused; 0 while running
  bool dirty_ = true;           // the display text must be rebuilt
  const TTextWidget* lastControl_ = nullptr;  // the control the text was last given to
  TTextWidget* textControl_ = nullptr;        // the screen's chat history control
  int shownIndex_ = -1;         // newest line to show (0 the oldest); -1 the newest
  bool expired_ = false;        // a line expired at the last expiry pass
  SoundHandle playing_;         // the one-shot sound the log last started
  std::array<Sample*, SOUND_KINDS> samples_{};
};

extern ChatLog chatLog;

// A typed line: player 127 to all, 0-7 to that player. The ping command (general text 73, any
// letter case) sends a PingMsg with this machine's clock instead; any other line is echoed in
// the log and sent in a network game as a ChatMsg of at most 127 characters. Both go plain and
// not guaranteed, to a player only when that player has a network id.
void SendChatText(const std::string& text, int playerIndex);
// A chat line received from a player: "name: text". A sender outside 0-7 is not shown.
void ShowChatLine(const char* text, int senderIndex);

// The pings this machine sent, so that only their answers are shown: NotePingSent keeps the
// clock value a ping carries (the last few, for a while); PingAnswerTime answers whether
// `stamp` is one of them and, when it is, how long ago it was sent (never negative).
void NotePingSent(uint32_t stamp);
bool PingAnswerTime(uint32_t stamp, uint32_t now, int32_t& elapsedMs);
