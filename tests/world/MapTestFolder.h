// A game folder for the map tests: the generated map-object sprites and masks in
// DATA/y7sprite.lod, every generated map in MAPS/, the generated world tables loaded, and a
// hook that records the system message boxes. Built once per test program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameMaps.h"
#include "TempDir.h"

class MapTestFolder {
 public:
  // Sets the folder up on first use; later calls make it current again.
  static MapTestFolder& Get();

  // Writes a map file into MAPS/ (for damaged and changed maps).
  void WriteMap(const std::string& name, const std::vector<uint8_t>& bytes);
  const std::string& Path() const { return path_; }

  // The system message boxes shown since the last Clear: "title: text".
  static std::vector<std::string>& Boxes();

 private:
  MapTestFolder();
  TempDir dir_;
  std::string path_;
};
