// A game folder for the resource tests: DATA/y7bitmap.lod (and, when given, y7sprite.lod)
// written from the entries given, the data path set and the archives opened, and a message
// hook that records the "ResourceManager" messages. Everything is released again at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LodWriter.h"
#include "TempDir.h"
#include "TextTables.h"
#include "engine/res/LodArchive.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"

class ResourceTestArchive {
 public:
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

  explicit ResourceTestArchive(std::vector<LodWriterEntry> bitmapEntries, std::vector<LodWriterEntry> spriteEntries = {}) {
    platform::MakeDirectories(dir_.path() + "/DATA");
    Write("/DATA/y7bitmap.lod", std::move(bitmapEntries));
    Write("/DATA/y7sprite.lod", std::move(spriteEntries));
    platform::SetGameDirectory(dir_.path());
    ResourceManager::SetDataPath(".\\DATA\\");
    Messages().clear();
    oldHook_ = ResourceManager::SetMessageHook([](const char* title, const char* text) {
      EXPECT_STREQ(title, "ResourceManager");
      Messages().push_back(text);
    });
    ResourceManager::SetStrict(false);
    opened_ = ResourceManager::OpenArchives(true, true);
  }
  ~ResourceTestArchive() {
    ResourceManager::ReleaseAll();
    ResourceManager::SetMessageHook(oldHook_);
  }
  bool Opened() const { return opened_; }
  const std::string& Path() const { return dir_.path(); }

  // A text entry (directory type 2) in the game's .txt form.
  static LodWriterEntry Text(const std::string& name, const std::string& text, bool compress = false) {
    return {name, std::vector<uint8_t>(text.begin(), text.end()), LodEntry::TYPE_TEXT, compress};
  }

 private:
  void Write(const std::string& file, std::vector<LodWriterEntry> entries) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildLodArchive(std::move(entries), bytes, error)) << error;
    EXPECT_TRUE(platform::WriteFileAtomically(dir_.path() + file, bytes.data(), bytes.size()));
  }

  TempDir dir_;
  ResourceManager::MessageHook oldHook_ = nullptr;
  bool opened_ = false;
};

// The entries of the bitmap archive as the generator writes them: every table source of
// tools/datagen/tables.
inline std::vector<LodWriterEntry> GeneratedTextTableEntries() {
  DataSet data;
  std::string error;
  EXPECT_TRUE(AddTextTables(TextTableSourceDir(), data, error)) << error;
  std::vector<LodWriterEntry> entries;
  for (const auto& [name, bytes] : data.bitmapArchive) entries.push_back({name, bytes, LodEntryTypeFor(name), true});
  return entries;
}
