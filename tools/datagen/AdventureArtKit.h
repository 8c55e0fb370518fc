// The pieces the adventure map's art writers share (AdventureArt.cpp and its AdventureArt_*.cpp
// parts): the sprite types, the noise the drawings are textured with, the sprite and frame
// group writers, and the art each part adds. Private to the generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "MapArtKit.h"
#include "SpriteWriter.h"

namespace datagen::advart {

constexpr int TYPE_HERO = 68, TYPE_TILESET = 69, TYPE_INTERFACE = 71;

using mapart::Hash;
using mapart::Noise;

inline std::string FrameName(const std::string& stem, int i) { return stem + "_" + std::to_string(i); }

inline void AddSprite(DataSet& data, const std::string& name, int type, int width, int height, const mapart::Palette& palette,
               std::vector<SpriteGroupDef> groups) {
  SpriteDef def;
  def.type = type;
  def.width = width;
  def.height = height;
  def.palette = palette;
  def.groups = std::move(groups);
  data.AddSpriteEntry(name, WriteSprite(def));
}

// One group of frames named stem_0, stem_1, ...
inline SpriteGroupDef Group(int index, const std::string& stem, int first, const std::vector<FramePicture>& pictures,
                     int format) {
  SpriteGroupDef g{index, {}};
  for (size_t i = 0; i < pictures.size(); ++i)
    g.frames.push_back({FrameName(stem, first + static_cast<int>(i)), pictures[i], format});
  return g;
}

// AdventureArt_Terrain.cpp: terrain tiles, rivers, roads and the shroud (from its edge table).
void AddTerrain(DataSet& data);
void AddRivers(DataSet& data);
void AddRoads(DataSet& data);
void AddShroud(DataSet& data, const std::array<uint8_t, 256>& table);

// AdventureArt_Figures.cpp: heroes, boats, their flags and the attacked-monster marker.
void AddFigures(DataSet& data);
void AddAttackMarker(DataSet& data);

}  // namespace datagen::advart
