/*
 * Keeps named text values in memory between a text file that is parsed whole and one that is
 * rewritten whole. Open fills the store line by line through Decode and Set, the getters read it
 * through Find, and Commit passes every value through Encode. The values sit in a vector that
 * keeps their order, with a hash index from name to position, and the two must change together.
 * Open clears the store first, so values set before it are lost, and a set value reaches the disk
 * only through Commit.
 */
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Paths.h"

namespace platform {

namespace {

const char* const FILE_NAME = "tarnholt.ini";
const char* const HEADER = "# Tarnholt settings. One value per line: Name=value.\n";

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Strings are written with "\\" for a backslash and "\xHH" for a control character, so that
// every value stays on its line.
std::string Encode(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: bytes from 0x80 up, as in UTF-8 text, would be negative in a signed
  // char and pass for control characters. Byte 0x1F becomes \x1F, from hex[1] and hex[15].
  for (unsigned char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of Encode; an escape it does not know is kept as written.
std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The doubled backslash is tested first and both characters are consumed, so an escaped
    // backslash followed by x41 stays text and does not turn into the letter A.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && HexDigit(s[i + 2]) >= 0 &&
               HexDigit(s[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string SettingsStore::DefaultPath() {
  // A variable that is set but empty counts as unset here and below; without HOME the path starts
  // at the current folder.
  const char* dir = std::getenv("TARNHOLT_CONFIG_DIR");
  if (dir && *dir) return std::string(dir) + "/" + FILE_NAME;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/tarnholt/" + FILE_NAME;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/tarnholt/" + FILE_NAME;
}

bool SettingsStore::Open() {
  values_.clear();
  index_.clear();
  error_.clear();
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty() && !MakeDirectories(folder.string())) {
    error_ = "cannot make the folder " + folder.string();
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return true;
  const uintmax_t size = std::filesystem::file_size(path_, ec);
  if (!ec && size > MAX_FILE_BYTES) {
    error_ = "the settings file " + path_ + " is " + std::to_string(size) + " bytes long, more than the " +
             std::to_string(MAX_FILE_BYTES) + " a settings file may have; it is left as it is and the defaults are used";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path_, bytes)) {
    error_ = "cannot read " + path_ + ": " + std::strerror(errno);
    return false;
  }
  std::string text(bytes.begin(), bytes.end());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline ends at the text's end; pos then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Drops the CR of a CRLF line ending. A CR that belongs to a value is safe, since Encode
    // writes it as \x0D.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;  // a damaged line: its value reads as missing
    std::string name = Trim(line.substr(0, eq));
    if (name.empty()) continue;
    // Only the name is trimmed, so spaces around a string value survive. The split is at the first
    // equals sign: a=b=c gives the value b=c. When a name repeats, the last line wins.
    Set(name, Decode(line.substr(eq + 1)));
  }
  return true;
}

bool SettingsStore::Commit() {
  std::string text = HEADER;
  // Only stored values are written, in the order their names were first set; comments and section
  // lines from the old file are not kept.
  for (const auto& [name, value] : values_) text += name + "=" + Encode(value) + "\n";
  if (!WriteFileAtomically(path_, text.data(), text.size())) {
    error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The pointer leads into values_, so it holds only until the next Set or Open.
const std::string* SettingsStore::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &values_[it->second].second;
}

void SettingsStore::Set(const std::string& name, std::string text) {
  // The size before the append is the new entry's position. Entries are never removed singly, so
  // stored positions stay right.
  auto [it, added] = index_.try_emplace(name, values_.size());
  if (!added) {
    values_[it->second].second = std::move(text);
    return;
  }
  values_.emplace_back(name, std::move(text));
}

bool SettingsStore::GetInt(const std::string& name, int32_t& value) const {
  const std::string* text = Find(name);
  if (!text) return false;
  std::string t = Trim(*text);
  if (t.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // Trailing text such as 12abc fails, and so does 2147483648, which fits a long long but not 32
  // bits. The caller's value is then unchanged, so a default placed there beforehand survives.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool SettingsStore::GetString(const std::string& name, char* out, size_t capacity) const {
  const std::string* text = Find(name);
  if (!text || capacity == 0) return false;
  // One byte is reserved for the zero: with capacity 4, "abcdef" is cut to "abc".
  size_t n = std::min(std::strlen(text->c_str()), capacity - 1);  // stops at an embedded zero
  std::memcpy(out, text->data(), n);
  out[n] = '\0';
  return true;
}

void SettingsStore::SetInt(const std::string& name, int32_t value) { Set(name, std::to_string(value)); }
void SettingsStore::SetString(const std::string& name, const std::string& value) { Set(name, value); }

}  // namespace platform
