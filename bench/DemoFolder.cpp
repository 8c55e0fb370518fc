/*
 * Fills a temporary game folder and points the engine at it, once, when Folder() is first called.
 * The constructor writes both archives and the maps before it sets the game directory and opens
 * the archives, and loads the world tables last.
 */
#include "DemoFolder.h"

#include <cstdio>
#include <string>
#include <vector>

#include "GameMaps.h"
#include "LodWriter.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"
#include "world/WorldTablesFixture.h"

DemoFolder::DemoFolder() {
  platform::MakeDirectories(dir.path() + "/DATA");
  platform::MakeDirectories(dir.path() + "/MAPS");
  std::vector<LodWriterEntry> entries;
  for (auto& [name, bytes] : datagen::MakeMapObjectEntries()) entries.push_back({name, bytes, 0, true});
  std::vector<uint8_t> archive, empty;
  std::string error;
  BuildLodArchive(std::move(entries), archive, error);
  // y7bitmap.lod is written without entries; the map-object entries all go into y7sprite.lod.
  BuildLodArchive({}, empty, error);
  platform::WriteFileAtomically(dir.path() + "/DATA/y7sprite.lod", archive.data(), archive.size());
  platform::WriteFileAtomically(dir.path() + "/DATA/y7bitmap.lod", empty.data(), empty.size());
  for (const auto& [name, bytes] : datagen::MakeGameMaps())
    platform::WriteFileAtomically(dir.path() + "/MAPS/" + name, bytes.data(), bytes.size());
  platform::SetGameDirectory(dir.path());
  ResourceManager::SetDataPath(".\\DATA\\");
  ResourceManager::OpenArchives(true, true);
  // A failure here is only reported; the folder is still handed out.
  if (!LoadGeneratedWorldTables()) std::fprintf(stderr, "world tables did not load\n");
}

DemoFolder& Folder() {
  static DemoFolder folder;
  return folder;
}
