// The settings live in a file of named values (platform::SettingsStore). The table below is
// the one place that says, for each value, its name, kind, default and valid range; reading,
// checking and writing all walk it, in the order in which the values are written.
//
// A value that is missing from the file or cannot be read as its kind takes its default, so
// an old or hand-edited file loses only what is wrong in it. A file with no "Music Volume"
// means a first start: every default is taken and the whole table written.
#include "engine/core/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Random.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

Settings settings;

namespace {

enum class Kind {
  Int,   // 32-bit integer, checked against [lo, hi] when lo <= hi
  Flag,  // reduced to its lowest bit
  Id,    // "Unique System ID"
  Name,  // "Network Default Name"
};

struct Value {
  const char* name;            // name in the settings file
  Kind kind;                   //
  int32_t Settings::*field;    // the member (Int and Flag)
  int32_t defaultValue;        // the default, and the value an out-of-range one is reset to
  int32_t lo;                  // valid range; lo > hi: not checked
  int32_t hi;                  //
};

constexpr int32_t ANY_LO = 1;  // lo > hi: any value is kept
constexpr int32_t ANY_HI = 0;

const char* const DEFAULT_NETWORK_NAME = "Player";
const char* const ID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint32_t ID_ALPHABET_SIZE = 36;
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;

using S = Settings;

// Every value that WriteRegistry writes, in its order ("Show Intro" and "AppPath" are kept
// apart: the game writes them only on their own occasions).
const Value values[] = {
    {"Music Volume", Kind::Int, &S::musicVolume, 5, 0, 9},
    {"Sound Volume", Kind::Int, &S::soundVolume, 5, 0, 9},
    {"Last Music Volume", Kind::Int, &S::lastMusicVolume, 5, ANY_LO, ANY_HI},
    {"Last Sound Volume", Kind::Int, &S::lastSoundVolume, 5, ANY_LO, ANY_HI},
    {"Walk Speed", Kind::Int, &S::walkSpeed, 2, 1, 4},
    {"Computer Walk Speed", Kind::Int, &S::computerWalkSpeed, 3, 2, 5},
    {"Show Route", Kind::Flag, &S::showRoute, 1, ANY_LO, ANY_HI},
    {"Move Reminder", Kind::Flag, &S::moveReminder, 1, ANY_LO, ANY_HI},
    {"Quick Combat", Kind::Flag, &S::quickCombat, 0, ANY_LO, ANY_HI},
    {"Video Subtitles", Kind::Flag, &S::videoSubtitles, 1, ANY_LO, ANY_HI},
    {"Town Outlines", Kind::Flag, &S::townOutlines, 1, ANY_LO, ANY_HI},
    {"Animate SpellBook", Kind::Flag, &S::animateSpellBook, 1, ANY_LO, ANY_HI},
    {"Window Scroll Speed", Kind::Int, &S::windowScrollSpeed, 1, 0, 2},
    {"Bink Video", Kind::Int, &S::binkVideo, 0, ANY_LO, ANY_HI},
    {"Blackout Computer", Kind::Flag, &S::blackoutComputer, 0, ANY_LO, ANY_HI},
    {"First Time", Kind::Flag, &S::firstTime, 1, ANY_LO, ANY_HI},
    {"Test Decomp", Kind::Int, &S::testDecomp, 0, ANY_LO, ANY_HI},
    {"Test Read", Kind::Int, &S::testRead, 0, ANY_LO, ANY_HI},
    {"Test Blit", Kind::Int, &S::testBlit, 0, ANY_LO, ANY_HI},
    {"Unique System ID", Kind::Id, nullptr, 0, ANY_LO, ANY_HI},
    {"Network Default Name", Kind::Name, nullptr, 0, ANY_LO, ANY_HI},
    {"Autosave", Kind::Flag, &S::autosave, 1, ANY_LO, ANY_HI},
    {"Show Combat Grid", Kind::Flag, &S::showCombatGrid, 0, ANY_LO, ANY_HI},
    {"Show Combat Mouse Hex", Kind::Flag, &S::showCombatMouseHex, 0, ANY_LO, ANY_HI},
    {"Combat Shade Level", Kind::Flag, &S::combatShadeLevel, 0, ANY_LO, ANY_HI},
    {"Combat Army Info Level", Kind::Int, &S::combatArmyInfoLevel, 0, 0, 2},
    {"Combat Auto Creatures", Kind::Flag, &S::combatAutoCreatures, 1, ANY_LO, ANY_HI},
    {"Combat Auto Spells", Kind::Flag, &S::combatAutoSpells, 1, ANY_LO, ANY_HI},
    {"Combat Catapult", Kind::Flag, &S::combatCatapult, 1, ANY_LO, ANY_HI},
    {"Combat Ballista", Kind::Flag, &S::combatBallista, 1, ANY_LO, ANY_HI},
    {"Combat First Aid Tent", Kind::Flag, &S::combatFirstAidTent, 1, ANY_LO, ANY_HI},
    {"Combat Speed", Kind::Int, &S::combatSpeed, 0, 0, 2},
    {"Main Game Show Menu", Kind::Flag, &S::mainGameShowMenu, 1, ANY_LO, ANY_HI},
    // The window position is kept on the desktop by ReadRegistry, not by its range here.
    {"Main Game X", Kind::Int, &S::mainGameX, 10, ANY_LO, ANY_HI},
    {"Main Game Y", Kind::Int, &S::mainGameY, 10, ANY_LO, ANY_HI},
    {"Main Game Full Screen", Kind::Flag, &S::mainGameFullScreen, 1, ANY_LO, ANY_HI},
    {"Network Timeout", Kind::Int, &S::networkTimeout, 10000, 1000, 60000},
};

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

void CopyBounded(char* out, size_t capacity, const std::string& text) {
  size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The text of a fixed-size field, up to its terminating zero or its end.
std::string FieldText(const char* field, size_t size) {
  const void* end = std::memchr(field, '\0', size);
  return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

// The id names this machine's network copies, so it must be three characters of the
// alphabet: anything else (a hand-edited "../") could point a file name out of its folder.
bool IsValidUniqueId(const char* id) {
  for (int i = 0; i < UNIQUE_ID_SIZE - 1; ++i)
    if (id[i] == '\0' || !std::strchr(ID_ALPHABET, id[i])) return false;
  return true;
}

uint32_t IdDraw() { return platform::TimeGetTime() + static_cast<uint32_t>(RandomValue() % 999999) + 1; }

}  // namespace

std::string Settings::FilePath() const {
  return filePath_.empty() ? platform::SettingsStore::DefaultPath() : filePath_;
}

void Settings::SetDesktopSize(int width, int height) {
  desktopWidth_ = width;
  desktopHeight_ = height;
}

std::string Settings::CurrentAppPath() {
  std::error_code ec;
  std::string path = std::filesystem::absolute(platform::GameDirectory(), ec).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

void Settings::Load() {
  ClearNetworkBlock();
  ReadRegistry();
  FormNetworkCopyNames();
  WriteRegistry();
}

void Settings::ClearNetworkBlock() {
  // The values from "Computer Walk Speed" to "Network Default Name".
  for (int32_t S::*field : {&S::computerWalkSpeed, &S::showRoute, &S::moveReminder, &S::quickCombat,
                            &S::videoSubtitles, &S::townOutlines, &S::animateSpellBook,
                            &S::windowScrollSpeed, &S::blackoutComputer, &S::firstTime, &S::testDecomp,
                            &S::testRead, &S::testBlit, &S::binkVideo})
    this->*field = 0;
  std::memset(uniqueSystemId, 0, sizeof uniqueSystemId);
  std::memset(networkDefaultName, 0, sizeof networkDefaultName);
}

void Settings::ReadRegistry() {
  runOverrides_.clear();
  platform::SettingsStore store(FilePath());
  if (!store.Open()) {
    // The file cannot be used: play with the defaults (WriteRegistry reports the failure).
    ClearNetworkBlock();
    SetDefaults();
    Validate();
    return;
  }

  bool changed = false;
  if (!store.GetInt("Show Intro", showIntro)) {
    showIntro = 1;
    store.SetInt("Show Intro", 1);
    changed = true;
  }

  int32_t music;
  if (!store.GetInt("Music Volume", music)) {
    // A first start: the defaults need no checking.
    if (changed && !store.Commit()) ReportWriteFailure(store.Error());
    ClearNetworkBlock();
    SetDefaults();
    WriteRegistry();
    return;
  }

  for (const Value& v : values) {
    switch (v.kind) {
      case Kind::Int:
      case Kind::Flag:
        if (!store.GetInt(v.name, this->*v.field)) this->*v.field = v.defaultValue;
        break;
      case Kind::Id:
        if (!store.GetString(v.name, uniqueSystemId, sizeof uniqueSystemId)) uniqueSystemId[0] = '\0';
        uniqueSystemId[UNIQUE_ID_SIZE - 1] = '\0';
        break;
      case Kind::Name:
        if (!store.GetString(v.name, networkDefaultName, sizeof networkDefaultName))
          CopyBounded(networkDefaultName, sizeof networkDefaultName, DEFAULT_NETWORK_NAME);
        break;
    }
  }

  std::string current = CurrentAppPath();
  char stored[APP_PATH_SIZE];
  CopyBounded(appPath, sizeof appPath, current);
  if (!store.GetString("AppPath", stored, sizeof stored) || !SameIgnoringCase(stored, appPath)) {
    store.SetString("AppPath", appPath);
    changed = true;
  }
  if (changed && !store.Commit()) ReportWriteFailure(store.Error());

  // Keep the whole window on the desktop.
  mainGameX = std::max(std::min(mainGameX, desktopWidth_ - WINDOW_WIDTH), 0);
  mainGameY = std::max(std::min(mainGameY, desktopHeight_ - WINDOW_HEIGHT), 0);

  Validate();
}

bool Settings::WriteRegistry() {
  platform::SettingsStore store(FilePath());
  if (!store.Open()) {
    ReportWriteFailure(store.Error());
    return false;
  }
  for (const Value& v : values) {
    switch (v.kind) {
      case Kind::Int:
      case Kind::Flag:
        store.SetInt(v.name, StoredValue(v.field));
        break;
      case Kind::Id:
        store.SetString(v.name, FieldText(uniqueSystemId, sizeof uniqueSystemId));
        break;
      case Kind::Name:
        store.SetString(v.name, FieldText(networkDefaultName, sizeof networkDefaultName));
        break;
    }
  }
  if (!store.Commit()) {
    ReportWriteFailure(store.Error());
    return false;
  }
  return true;
}

void Settings::SetForThisRun(int32_t Settings::*field, int32_t value) {
  auto it = std::find_if(runOverrides_.begin(), runOverrides_.end(),
                         [field](const RunOverride& o) { return o.field == field; });
  if (it == runOverrides_.end()) {
    runOverrides_.push_back({field, value, this->*field});
  } else {
    it->runValue = value;
  }
  this->*field = value;
}

int32_t Settings::StoredValue(int32_t Settings::*field) {
  auto it = std::find_if(runOverrides_.begin(), runOverrides_.end(),
                         [field](const RunOverride& o) { return o.field == field; });
  if (it == runOverrides_.end()) return this->*field;
  if (this->*field == it->runValue) return it->storedValue;
  // The player chose a value since: that one is kept from now on.
  runOverrides_.erase(it);
  return this->*field;
}

void Settings::SetDefaults() {
  showIntro = 1;
  for (const Value& v : values) {
    if (v.field) this->*v.field = v.defaultValue;
  }
  CopyBounded(networkDefaultName, sizeof networkDefaultName, DEFAULT_NETWORK_NAME);
  NewUniqueId();
  WriteAppPath();
}

void Settings::WriteAppPath() {
  CopyBounded(appPath, sizeof appPath, CurrentAppPath());
  platform::SettingsStore store(FilePath());
  if (!store.Open()) {
    ReportWriteFailure(store.Error());
    return;
  }
  store.SetString("AppPath", appPath);
  if (!store.Commit()) ReportWriteFailure(store.Error());
}

void Settings::Validate() {
  for (const Value& v : values) {
    if (v.kind == Kind::Flag) {
      this->*v.field &= 1;
    } else if (v.kind == Kind::Int && v.lo <= v.hi) {
      int32_t& x = this->*v.field;
      if (x < v.lo || x > v.hi) x = v.defaultValue;
    }
  }
  lastMusicVolume = musicVolume;
  lastSoundVolume = soundVolume;
  if (!IsValidUniqueId(uniqueSystemId)) NewUniqueId();
}

void Settings::NewUniqueId() {
  // Three draws of the shared generator mixed with the clock. The sums are taken modulo 2^32,
  // so a clock that has run for weeks still gives an index inside the alphabet.
  uint32_t s = IdDraw();
  uniqueSystemId[2] = ID_ALPHABET[s % ID_ALPHABET_SIZE];
  s = s + IdDraw();
  uniqueSystemId[1] = ID_ALPHABET[s % ID_ALPHABET_SIZE];
  uniqueSystemId[0] = static_cast<char>('A' + (IdDraw() + s) % 26);
  uniqueSystemId[3] = '\0';
}

void Settings::FormNetworkCopyNames() {
  std::snprintf(networkReceivedCopyName, sizeof networkReceivedCopyName, "RMT%sRC.BIN", uniqueSystemId);
  std::snprintf(networkSecondCopyName, sizeof networkSecondCopyName, "RMT%sRD.BIN", uniqueSystemId);
  std::snprintf(networkSentCopyName, sizeof networkSentCopyName, "RMT%sSC.BIN", uniqueSystemId);
}

void Settings::ResetCombatOptions() {
  animateSpellBook = combatAutoCreatures = combatAutoSpells = 1;
  combatCatapult = combatBallista = combatFirstAidTent = 1;
  showCombatGrid = showCombatMouseHex = combatShadeLevel = combatArmyInfoLevel = combatSpeed = 0;
}

void Settings::ReportWriteFailure(const std::string& why) {
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  std::fprintf(stderr, "Tarnholt: the settings cannot be saved (%s); the game goes on without saving them.\n",
               why.c_str());
}
