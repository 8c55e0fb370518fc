// SettingsStore: the settings file that stands in for the registry key. It holds named values,
// each a 32-bit integer or a string, one "Name=value" line each; the game's settings decide
// which names exist, their kinds, defaults and checks. Values the game does not know are kept
// and written back untouched.
//
// The file is read whole by Open and rewritten whole by Commit, through a temporary file and a
// rename, so a failed write leaves the old file as it was. A damaged line or a value of the
// wrong kind reads as missing; nothing in the file can make a read fail or overrun a buffer.
// Values are looked up by name through an index, so reading a long file takes time in
// proportion to its length; a file larger than MAX_FILE_BYTES is not read at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class SettingsStore {
 public:
  // The file's place: "$TARNHOLT_CONFIG_DIR/tarnholt.ini" when that variable is set, else
  // "$XDG_CONFIG_HOME/tarnholt/tarnholt.ini", else "$HOME/.config/tarnholt/tarnholt.ini".
  static std::string DefaultPath();

  // Far above any settings file the game writes (a few hundred bytes).
  static constexpr uintmax_t MAX_FILE_BYTES = 1u << 20;

  explicit SettingsStore(std::string path) : path_(std::move(path)) {}

  // "Opens the key": makes the folder and reads the file. A missing file is an empty store.
  // False when the folder cannot be made or the file exists but cannot be read or is larger
  // than MAX_FILE_BYTES; the store is then empty and Error() says why.
  bool Open();
  // Writes every value to the file. False (with Error()) when it could not be written.
  bool Commit();

  // False when the value is missing or not a decimal 32-bit integer.
  bool GetInt(const std::string& name, int32_t& value) const;
  // Copies the string into out, cut to fit `capacity` bytes with its terminating zero.
  // False when the value is missing (out is then left alone).
  bool GetString(const std::string& name, char* out, size_t capacity) const;
  void SetInt(const std::string& name, int32_t value);
  void SetString(const std::string& name, const std::string& value);

  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  const std::string* Find(const std::string& name) const;
  void Set(const std::string& name, std::string text);

  std::string path_;
  std::vector<std::pair<std::string, std::string>> values_;  // name, text as in the file (decoded)
  std::unordered_map<std::string, size_t> index_;             // name, its place in values_
  std::string error_;
};

}  // namespace platform
