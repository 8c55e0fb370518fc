#include "platform/ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace platform {

namespace {

// How far one pump moves the clock while a `wait` runs: small enough that the game's own
// timers (the shortest is a few tens of milliseconds) see every step.
constexpr uint32_t kWaitStepMs = 10;
// The longest single wait a script may ask for: one day of game time.
constexpr long kMaxWaitMs = 24L * 60 * 60 * 1000;

// The longest `await players` may wait, in real time.
constexpr long kMaxAwaitMs = 10L * 60 * 1000;
// While `await turn LIMIT_MS answering` runs, the script answers at most this often (script
// time), so that the game has seen one answer before the next is sent.
constexpr uint32_t kAnswerGapMs = 500;

enum class Command { Wait, Await, Move, Click, RightClick, Down, Up, RightDown, RightUp, Key, Text, Shot, Pick, Quit };

struct ScriptLine {
  Command command = Command::Quit;
  long number = 0;       // wait: milliseconds; await: the number of players
  long limit = 0;        // await: real milliseconds before it gives up
  std::string condition; // await: "players", "turn", "order", "box" or "screen NAME"
  bool answering = false; // await turn: answers battles and boxes meanwhile
  int x = 0;             // move, click, rclick
  int y = 0;
  int scanCode = 0;      // key
  bool ctrl = false;     // key: held with Ctrl ("key Ctrl+Up"); the mouse commands take
  bool shift = false;    // Shift, Ctrl and Alt the same way before the x ("click Shift+10 20")
  bool alt = false;
  std::string text;      // text: what to type; shot: the file; pick: the file name to select
};

struct ScriptState {
  std::vector<ScriptLine> lines;
  size_t next = 0;          // the line to run at the next pump
  uint32_t waitLeft = 0;    // milliseconds of the running wait still to pass
  bool awaiting = false;    // an `await` line runs
  long awaitPlayers = 0;
  std::string awaitCondition;  // "players", "turn" or "screen NAME"
  bool awaitAnswering = false;
  uint32_t lastAnswer = 0;     // the script time of the last answer sent
  std::chrono::steady_clock::time_point awaitDeadline;
  size_t textDone = 0;      // characters of the running `text` line already typed
  bool running = false;
  bool endDelivered = false;
  ManualClock clock{1000};
};

ScriptState& State() {
  static ScriptState state;
  return state;
}

ScreenCaptureHook& CaptureHook() {
  static ScreenCaptureHook hook;
  return hook;
}

SessionPlayersHook& PlayersHook() {
  static SessionPlayersHook hook;
  return hook;
}

ScriptConditionHook& ConditionHook() {
  static ScriptConditionHook hook;
  return hook;
}

bool ConditionHolds(const std::string& condition) { return ConditionHook() && ConditionHook()(condition); }

ScriptPickHook& PickHook() {
  static ScriptPickHook hook;
  return hook;
}

// The players of the network session, or -1 when none runs.
int SessionPlayers() { return PlayersHook() ? PlayersHook()() : -1; }

// Lets `ms` pass on the script's clock and, while a network session runs, in real time too:
// the other machines do not run on this clock.
void PassTime(ScriptState& s, uint32_t ms) {
  s.clock.Advance(ms);
  if (SessionPlayers() >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool ParseNumber(const std::string& word, long low, long high, long& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Parses one line that is not blank or a comment. On failure returns a message without the
// line number.
bool ParseLine(const std::string& raw, ScriptLine& line, std::string& error) {
  size_t start = raw.find_first_not_of(" \t");
  size_t nameEnd = raw.find_first_of(" \t", start);
  std::string name = raw.substr(start, nameEnd == std::string::npos ? std::string::npos : nameEnd - start);
  std::string rest = nameEnd == std::string::npos ? "" : raw.substr(nameEnd + 1);

  // `text` types the rest of its line as it stands (a '#' in it is typed too).
  if (name == "text") {
    line.command = Command::Text;
    line.text = rest;
    if (line.text.empty()) {
      error = "text needs something to type";
      return false;
    }
    for (char c : line.text) {
      int code;
      bool shift;
      if (!ScanCodeForCharacter(c, code, shift)) {
        error = std::string("text cannot type the character '") + c + "'";
        return false;
      }
    }
    return true;
  }

  size_t hash = rest.find('#');
  if (hash != std::string::npos) rest.erase(hash);
  std::vector<std::string> args = Words(rest);
  auto arity = [&](size_t n) {
    if (args.size() == n) return true;
    error = name + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
    return false;
  };

  if (name == "wait") {
    line.command = Command::Wait;
    if (!arity(1)) return false;
    if (!ParseNumber(args[0], 0, kMaxWaitMs, line.number)) {
      error = "wait needs milliseconds from 0 to " + std::to_string(kMaxWaitMs);
      return false;
    }
    return true;
  }
  if (name == "await") {
    line.command = Command::Await;
    const std::string usage = "await needs \"players N LIMIT_MS\" (N from 0 to 8), \"turn LIMIT_MS\" (with \"answering\" "
                              "after it), \"order LIMIT_MS\", \"box LIMIT_MS\" or \"screen NAME LIMIT_MS\", with LIMIT_MS from 1 to " +
                              std::to_string(kMaxAwaitMs);
    const std::vector<std::string>& screens = ScriptScreenNames();
    bool ok = false;
    if (!args.empty() && args[0] == "players" && args.size() == 3) {
      ok = ParseNumber(args[1], 0, 8, line.number) && ParseNumber(args[2], 1, kMaxAwaitMs, line.limit);
      line.condition = "players";
    } else if (!args.empty() && args[0] == "turn" && (args.size() == 2 || (args.size() == 3 && args[2] == "answering"))) {
      ok = ParseNumber(args[1], 1, kMaxAwaitMs, line.limit);
      line.condition = "turn";
      line.answering = args.size() == 3;
    } else if (!args.empty() && (args[0] == "order" || args[0] == "box") && args.size() == 2) {
      ok = ParseNumber(args[1], 1, kMaxAwaitMs, line.limit);
      line.condition = args[0];
    } else if (!args.empty() && args[0] == "screen" && args.size() == 3) {
      ok = std::find(screens.begin(), screens.end(), args[1]) != screens.end() &&
           ParseNumber(args[2], 1, kMaxAwaitMs, line.limit);
      line.condition = "screen " + args[1];
      if (!ok && std::find(screens.begin(), screens.end(), args[1]) == screens.end()) {
        error = "await screen knows no screen \"" + args[1] + "\"";
        return false;
      }
    }
    if (!ok) error = usage;
    return ok;
  }
  static const std::pair<const char*, Command> MOUSE_COMMANDS[] = {
      {"move", Command::Move}, {"click", Command::Click},         {"rclick", Command::RightClick},
      {"down", Command::Down}, {"up", Command::Up},               {"rdown", Command::RightDown},
      {"rup", Command::RightUp}};
  for (const auto& [mouseName, command] : MOUSE_COMMANDS) {
    if (name != mouseName) continue;
    line.command = command;
    if (!arity(2)) return false;
    std::string xWord = args[0];
    static const std::pair<std::string, bool ScriptLine::*> MODIFIERS[] = {
        {"Shift+", &ScriptLine::shift}, {"Ctrl+", &ScriptLine::ctrl}, {"Alt+", &ScriptLine::alt}};
    for (bool found = true; found;) {
      found = false;
      for (const auto& [prefix, member] : MODIFIERS)
        if (xWord.compare(0, prefix.size(), prefix) == 0) {
          line.*member = true;
          xWord.erase(0, prefix.size());
          found = true;
        }
    }
    long x, y;
    if (!ParseNumber(xWord, 0, SCREEN_WIDTH - 1, x) || !ParseNumber(args[1], 0, SCREEN_HEIGHT - 1, y)) {
      error = name + " needs a point of the 800x600 screen (x 0-799, y 0-599), with Shift+, Ctrl+ or Alt+ before x";
      return false;
    }
    line.x = static_cast<int>(x);
    line.y = static_cast<int>(y);
    return true;
  }
  if (name == "key") {
    line.command = Command::Key;
    if (!arity(1)) return false;
    std::string keyName = args[0];
    static const std::string CTRL_PREFIX = "Ctrl+";
    if (keyName.size() > CTRL_PREFIX.size() && keyName.compare(0, CTRL_PREFIX.size(), CTRL_PREFIX) == 0) {
      line.ctrl = true;
      keyName.erase(0, CTRL_PREFIX.size());
    }
    line.scanCode = ScanCodeFromKeyName(keyName.c_str());
    if (line.scanCode == 0) {
      error = "unknown key \"" + args[0] + "\"";
      return false;
    }
    return true;
  }
  if (name == "shot") {
    line.command = Command::Shot;
    if (!arity(1)) return false;
    line.text = args[0];
    return true;
  }
  if (name == "pick") {
    line.command = Command::Pick;
    if (!arity(1)) return false;
    line.text = args[0];
    return true;
  }
  if (name == "quit") {
    line.command = Command::Quit;
    return arity(0);
  }
  error = "unknown command \"" + name + "\"";
  return false;
}

void SendMouse(MessageKind kind, const ScriptLine& line) {
  WindowMessage m;
  m.kind = kind;
  m.x = line.x;
  m.y = line.y;
  m.shift = line.shift;
  m.ctrl = line.ctrl;
  m.alt = line.alt;
  DeliverMessage(m);
}

void SendKey(int scanCode, bool shift, bool ctrl = false) {
  WindowMessage m;
  m.scanCode = scanCode;
  m.shift = shift;
  m.ctrl = ctrl;
  m.kind = MessageKind::KeyDown;
  DeliverMessage(m);
  m.kind = MessageKind::KeyUp;
  DeliverMessage(m);
}

// While the turn is elsewhere, what the game asks of this machine's player: auto combat when a
// stack of the player's has the turn in a battle, the first skill when a hero of the player's
// rises a level, Enter when a box or window waits (the results of a battle, a notice). One answer at a time, with a pause between them.
void AnswerForThePlayer(ScriptState& s) {
  if (s.clock.Now() - s.lastAnswer < kAnswerGapMs) return;
  const char* key = ConditionHolds("answer battle") ? "a"
                    : ConditionHolds("answer choice") ? "1"
                    : ConditionHolds("answer box")    ? "Return"
                                                      : nullptr;
  if (!key) return;
  s.lastAnswer = s.clock.Now();
  std::fprintf(stderr, "script: answered with %s\n", key);
  SendKey(ScanCodeFromKeyName(key), false);
}

}  // namespace

bool LoadScriptText(const std::string& text, const std::string& name, std::string& error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  long number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    ScriptLine line;
    std::string why;
    if (!ParseLine(raw, line, why)) {
      error = name + ", line " + std::to_string(number) + ": " + why;
      return false;
    }
    lines.push_back(std::move(line));
  }
  ScriptState& s = State();
  s.lines = std::move(lines);
  s.next = 0;
  s.waitLeft = 0;
  s.awaiting = false;
  s.textDone = 0;
  s.running = true;
  s.endDelivered = false;
  SetClockSource(&s.clock);
  return true;
}

bool LoadScript(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = "cannot read the script " + path;
    return false;
  }
  return LoadScriptText(std::string(bytes.begin(), bytes.end()), path, error);
}

void UnloadScript() {
  ScriptState& s = State();
  s.lines.clear();
  s.running = false;
  SetClockSource(nullptr);
}

bool ScriptRunning() { return State().running; }

void StepScript() {
  ScriptState& s = State();
  if (!s.running) return;
  if (s.waitLeft > 0) {
    uint32_t step = s.waitLeft < kWaitStepMs ? s.waitLeft : kWaitStepMs;
    PassTime(s, step);
    s.waitLeft -= step;
    return;
  }
  if (s.awaiting && s.awaitCondition != "players") {
    if (ConditionHolds(s.awaitCondition)) {
      std::fprintf(stderr, "script: %s\n", s.awaitCondition.c_str());
      s.awaiting = false;
    } else if (std::chrono::steady_clock::now() >= s.awaitDeadline) {
      std::fprintf(stderr, "script: await %s gave up\n", s.awaitCondition.c_str());
      s.awaiting = false;
    } else {
      if (s.awaitAnswering) AnswerForThePlayer(s);
      PassTime(s, kWaitStepMs);
    }
    return;
  }
  if (s.awaiting) {
    const int players = SessionPlayers();
    if (players == s.awaitPlayers) {
      std::fprintf(stderr, "script: players %d\n", players);
      s.awaiting = false;
    } else if (std::chrono::steady_clock::now() >= s.awaitDeadline) {
      std::fprintf(stderr, "script: await players %ld gave up with %d\n", s.awaitPlayers, players);
      s.awaiting = false;
    } else {
      PassTime(s, kWaitStepMs);
    }
    return;
  }
  if (s.next >= s.lines.size()) {
    if (!s.endDelivered) {
      s.endDelivered = true;
      WindowMessage end;
      end.kind = MessageKind::ScriptEnd;
      DeliverMessage(end);
    }
    return;
  }
  // The line is counted as done before its input goes out: the game may pump again while it
  // handles that input, and must then see the following line.
  const ScriptLine line = s.lines[s.next];
  switch (line.command) {
    case Command::Wait:
      ++s.next;
      s.waitLeft = static_cast<uint32_t>(line.number);
      break;
    case Command::Await:
      ++s.next;
      s.awaiting = true;
      s.awaitPlayers = line.number;
      s.awaitCondition = line.condition;
      s.awaitAnswering = line.answering;
      s.lastAnswer = s.clock.Now();
      s.awaitDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(line.limit);
      break;
    case Command::Move:
      ++s.next;
      SendMouse(MessageKind::MouseMove, line);
      break;
    case Command::Click:
    case Command::RightClick: {
      ++s.next;
      bool left = line.command == Command::Click;
      SendMouse(MessageKind::MouseMove, line);
      SendMouse(left ? MessageKind::LeftDown : MessageKind::RightDown, line);
      SendMouse(left ? MessageKind::LeftUp : MessageKind::RightUp, line);
      break;
    }
    // A button held down until its own `up` line: what the game shows meanwhile (a pop-up
    // that stays while the right button is held) can be shot.
    case Command::Down:
    case Command::Up:
    case Command::RightDown:
    case Command::RightUp: {
      ++s.next;
      static const MessageKind KINDS[] = {MessageKind::LeftDown, MessageKind::LeftUp, MessageKind::RightDown,
                                          MessageKind::RightUp};
      SendMouse(MessageKind::MouseMove, line);
      SendMouse(KINDS[static_cast<int>(line.command) - static_cast<int>(Command::Down)], line);
      break;
    }
    case Command::Key:
      ++s.next;
      SendKey(line.scanCode, false, line.ctrl);
      break;
    case Command::Text: {
      // One character per pump, so that a long text never overflows the game's input queue.
      char c = line.text[s.textDone++];
      if (s.textDone >= line.text.size()) {
        s.textDone = 0;
        ++s.next;
      }
      int code = 0;
      bool shift = false;
      ScanCodeForCharacter(c, code, shift);
      SendKey(code, shift);
      break;
    }
    case Command::Shot:
      ++s.next;
      if (!WriteScreenShot(line.text)) std::fprintf(stderr, "script: cannot write the screenshot %s\n", line.text.c_str());
      break;
    case Command::Pick:
      ++s.next;
      if (PickHook() && PickHook()(line.text))
        std::fprintf(stderr, "script: picked %s\n", line.text.c_str());
      else
        std::fprintf(stderr, "script: pick %s found nothing\n", line.text.c_str());
      break;
    case Command::Quit: {
      ++s.next;
      WindowMessage close;
      close.kind = MessageKind::Close;
      DeliverMessage(close);
      break;
    }
  }
}

void SetScreenCaptureHook(ScreenCaptureHook hook) { CaptureHook() = std::move(hook); }

void SetSessionPlayersHook(SessionPlayersHook hook) { PlayersHook() = std::move(hook); }
bool SessionPlayersHookSet() { return static_cast<bool>(PlayersHook()); }

void SetScriptConditionHook(ScriptConditionHook hook) { ConditionHook() = std::move(hook); }
bool ScriptConditionHookSet() { return static_cast<bool>(ConditionHook()); }

void SetScriptPickHook(ScriptPickHook hook) { PickHook() = std::move(hook); }

const std::vector<std::string>& ScriptScreenNames() {
  static const std::vector<std::string> names{"menu", "selection", "wait", "adventure", "town", "battle"};
  return names;
}

bool WriteScreenShot(const std::string& path) {
  constexpr int w = SCREEN_WIDTH;
  constexpr int h = SCREEN_HEIGHT;
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
  if (CaptureHook()) CaptureHook()(pixels.data());

  constexpr uint32_t rowBytes = w * 3;  // 2400: already a multiple of 4
  constexpr uint32_t imageBytes = rowBytes * h;
  constexpr uint32_t fileBytes = 54 + imageBytes;
  std::vector<uint8_t> out;
  out.reserve(fileBytes);
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(fileBytes);
  u32(0);
  u32(54);         // offset of the pixels
  u32(40);         // BITMAPINFOHEADER
  u32(w);
  u32(h);          // positive: rows bottom to top
  u16(1);          // planes
  u16(24);         // bits per pixel
  u32(0);          // no compression
  u32(imageBytes);
  u32(2835);       // 72 dpi
  u32(2835);
  u32(0);
  u32(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint16_t p = pixels[static_cast<size_t>(y) * w + x];
      uint8_t r = static_cast<uint8_t>((p >> 11) & 0x1F);
      uint8_t g = static_cast<uint8_t>((p >> 5) & 0x3F);
      uint8_t b = static_cast<uint8_t>(p & 0x1F);
      out.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
      out.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
      out.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
    }
  }
  return WriteFileAtomically(path, out.data(), out.size());
}

}  // namespace platform
