// DataSet: what the generator collects before writing the game folder. Each part of the
// generator adds its entries here (pictures, palettes, fonts and text tables to the bitmap
// archive; sprites and masks to the sprite archive; loose files by their path in the game
// folder); main writes it all at the end. Entries are kept sorted by name, so the output is
// the same bytes on every run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DataSet {
  using Bytes = std::vector<uint8_t>;

  std::map<std::string, Bytes> bitmapArchive;  // entries of DATA/y7bitmap.lod
  std::map<std::string, Bytes> spriteArchive;  // entries of DATA/y7sprite.lod
  std::map<std::string, Bytes> files;          // other files, by path below the game folder

  void AddBitmapEntry(const std::string& name, Bytes bytes) { bitmapArchive[name] = std::move(bytes); }
  void AddSpriteEntry(const std::string& name, Bytes bytes) { spriteArchive[name] = std::move(bytes); }
  void AddFile(const std::string& path, Bytes bytes) { files[path] = std::move(bytes); }
  void AddText(const std::string& name, const std::string& text) {
    bitmapArchive[name] = Bytes(text.begin(), text.end());
  }
};
