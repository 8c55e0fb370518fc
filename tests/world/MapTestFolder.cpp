/*
 * Builds a temporary game folder once and points the process-wide platform and resource settings
 * at it. The constructor writes the two archives and the maps through full paths, then loads the
 * generated world tables. Get sets the game directory before it opens the archives, since their
 * data path is relative, and it repeats this on each call so that a test starts from the same
 * global state whatever ran before it.
 */
#include "MapTestFolder.h"

#include <gtest/gtest.h>

#include "LodWriter.h"
#include "WorldTablesFixture.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"
#include "platform/SystemMessageBox.h"

std::vector<std::string>& MapTestFolder::Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

MapTestFolder::MapTestFolder() {
  path_ = dir_.path();
  platform::MakeDirectories(path_ + "/DATA");
  platform::MakeDirectories(path_ + "/MAPS");
  std::vector<LodWriterEntry> entries;
  for (auto& [name, bytes] : datagen::MakeMapObjectEntries()) entries.push_back({name, bytes, 0, true});
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(BuildLodArchive(std::move(entries), archive, error)) << error;
  EXPECT_TRUE(platform::WriteFileAtomically(path_ + "/DATA/y7sprite.lod", archive.data(), archive.size()));
  // The bitmap archive is opened too; an empty one does.
  std::vector<uint8_t> empty;
  EXPECT_TRUE(BuildLodArchive({}, empty, error)) << error;
  EXPECT_TRUE(platform::WriteFileAtomically(path_ + "/DATA/y7bitmap.lod", empty.data(), empty.size()));
  for (const auto& [name, bytes] : datagen::MakeGameMaps()) WriteMap(name, bytes);
  EXPECT_TRUE(LoadGeneratedWorldTables());
}

MapTestFolder& MapTestFolder::Get() {
  static MapTestFolder folder;
  platform::SetGameDirectory(folder.path_);
  ResourceManager::SetStrict(false);
  ResourceManager::SetDataPath(".\\DATA\\");
  ResourceManager::OpenArchives(true, true);
  platform::SetSystemMessageBoxHook([](const std::string& title, const std::string& text) {
    Boxes().push_back(title + ": " + text);
  });
  // Every call to Get empties the list, so a test must read Boxes() before it calls Get again.
  Boxes().clear();
  return folder;
}

void MapTestFolder::WriteMap(const std::string& name, const std::vector<uint8_t>& bytes) {
  platform::WriteFileAtomically(path_ + "/MAPS/" + name, bytes.data(), bytes.size());
}
