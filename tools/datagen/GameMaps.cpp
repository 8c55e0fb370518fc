// The maps and the map-object sprites: the object footprints and sprite names the builder
// (GameMapsKit.h) and the sprites share, every map by file name, and the sprites and masks of
// every object the maps name. The demo map is in GameMaps_Demo.cpp, the small test maps in
// GameMaps_TestMaps.cpp; everything is fixed, so the maps are the same bytes on every run.
#include "GameMaps.h"

#include <cstdio>
#include <functional>

#include "DataSet.h"
#include "GameMapsKit.h"
#include "GameMapsLand.h"
#include "MapCreatureArt.h"
#include "MapObjectArt.h"
#include "SpriteWriter.h"
#include "world/tables/MapSpriteNames.h"

namespace datagen {

namespace gamemaps {

Shape ShapeOf(int cls) {
  Shape s;
  switch (cls) {
    case 77: case 98:  // towns: 4 x 3, the top row open, the gate one left of the anchor
      s.width = 4;
      s.height = 3;
      s.passability = MaskCell(0, 2) | MaskCell(1, 2) | MaskCell(2, 2) | MaskCell(3, 2);
      s.action = MaskCell(1, 0);
      break;
    case 16: case 17: case 20: case 24: case 25: case 84: case 85: case 53: case 42:
      s.width = 2;
      s.height = 2;
      s.passability = MaskCell(0, 1) | MaskCell(1, 1);
      break;
    case 111: case 33:
      s.width = 2;
      break;
    case 26:  // an event: an open cell that acts
      s.passability = MaskCell(0, 0);
      break;
    case 118:  // a tree
      s.action = 0;
      break;
    case 119:  // a mountain
      s.width = 3;
      s.height = 2;
      s.action = 0;
      break;
    case 124:  // a hole: open
      s.passability = MaskCell(0, 0);
      s.action = 0;
      break;
    default:
      break;
  }
  return s;
}

std::string SpriteFor(int cls, int sub) {
  if (cls == 5) return ArtifactMapSprite(sub);
  if (cls == 54) return creatureMapSprites[sub];
  if (cls == 79) return resourceMapSprites[sub];
  if (cls == 77 || cls == 98) return townMapSprites[2][sub & 7];
  char name[16];
  std::snprintf(name, sizeof name, "avo%03d%c.def", cls, 'a' + sub % 26);
  return name;
}

}  // namespace gamemaps

using namespace gamemaps;

std::map<std::string, MapBytes> MakeGameMaps() {
  std::map<std::string, MapBytes> maps;
  maps["y7demo.y7m"] = WriteMapFile(MakeDemoMap());
  maps["t-objects.y7m"] = WriteMapFile(MakeObjectsTestMap());
  maps["t-under.y7m"] = WriteMapFile(MakeUndergroundTestMap());
  maps["t-routes.y7m"] = WriteMapFile(MakeRoutesTestMap());
  maps["t-open.y7m"] = WriteMapFile(MakeOpenTestMap());
  maps["t-battles.y7m"] = WriteMapFile(MakeBattlesTestMap());
  maps["t-visits.y7m"] = WriteMapFile(MakeVisitsTestMap());
  maps["t-towns.y7m"] = WriteMapFile(MakeTownsTestMap());
  maps["t-net3.y7m"] = WriteMapFile(MakeNetworkTestMap());
  maps["t-meet.y7m"] = WriteMapFile(MakeMeetingTestMap());
  maps["test.y7m"] = maps["t-under.y7m"];
  for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    char name[16];
    std::snprintf(name, sizeof name, "t-vc%02d.y7m", t);
    maps[name] = WriteMapFile(MakeVictoryTestMap(t));
  }
  for (int t : {0, 1, 2}) {
    char name[16];
    std::snprintf(name, sizeof name, "t-lc%02d.y7m", t);
    maps[name] = WriteMapFile(MakeLossTestMap(t));
  }
  return maps;
}

// --- Sprites and masks -----------------------------------------------------------------------

namespace {

struct SpriteSpec {
  int width = 1, height = 1;
  uint64_t passability = 0;
  uint64_t action = 0;
  int frames = 1;
  std::function<FramePicture(int frame)> draw;  // the picture of each frame
};

// A map object sprite: one group of its frames, on the object palette.
MapBytes DrawObjectSprite(const std::string& name, const SpriteSpec& s) {
  SpriteDef def;
  def.type = 67;
  def.width = s.width * 32;
  def.height = s.height * 32;
  def.palette = ObjectPalette();
  SpriteGroupDef group;
  std::string base = name.substr(0, name.find('.'));
  for (int f = 0; f < s.frames; ++f)
    group.frames.push_back(SpriteFrameDef{"m" + base.substr(0, 10) + std::to_string(f), s.draw(f), OBJECT_FRAME_FORMAT});
  def.groups.push_back(group);
  return WriteSprite(def);
}

void AddSprite(std::map<std::string, SpriteSpec>& specs, const std::string& name, const SpriteSpec& s) {
  specs.emplace(name, s);
}

}  // namespace

std::map<std::string, MapBytes> MakeMapObjectEntries() {
  std::map<std::string, SpriteSpec> specs;
  for (int c = 0; c < NUM_CREATURE_MAP_SPRITES; ++c)
    AddSprite(specs, creatureMapSprites[c], SpriteSpec{1, 1, 0, MaskCell(0, 0), 2, [c](int f) { return MapCreaturePicture(c, f); }});
  for (int a = 0; a < 127; ++a)
    AddSprite(specs, ArtifactMapSprite(a), SpriteSpec{1, 1, 0, MaskCell(0, 0), 1, [a](int) { return MapArtifactPicture(a); }});
  for (int r = 0; r < 7; ++r)
    AddSprite(specs, resourceMapSprites[r], SpriteSpec{1, 1, 0, MaskCell(0, 0), 1, [r](int) { return ResourcePicture(r); }});
  Shape hole = ShapeOf(124);
  for (int t = 0; t < 8; ++t)
    AddSprite(specs, holeMapSprites[t], SpriteSpec{1, 1, hole.passability, hole.action, 1,
                                                   [t](int f) { return ObjectPicture(124, t, 1, 1, f); }});
  Shape town = ShapeOf(98);
  for (int k = 0; k < 3; ++k)
    for (int t = 0; t < 8; ++t)
      AddSprite(specs, townMapSprites[k][t],
                SpriteSpec{town.width, town.height, town.passability, town.action, 2,
                           [k, t](int f) { return TownPicture(k, t, f); }});
  std::vector<MapFileDef> maps = {MakeDemoMap(), MakeObjectsTestMap(), MakeUndergroundTestMap(), MakeRoutesTestMap(),
                                  MakeOpenTestMap(), MakeBattlesTestMap(), MakeVisitsTestMap(), MakeTownsTestMap()};
  for (int t = 0; t <= 10; ++t) maps.push_back(MakeVictoryTestMap(t));
  for (int t = 0; t <= 2; ++t) maps.push_back(MakeLossTestMap(t));
  for (const MapFileDef& m : maps)
    for (const MapTemplateDef& t : m.templates) {
      Shape s = ShapeOf(t.objectClass);
      AddSprite(specs, t.sprite,
                SpriteSpec{s.width, s.height, t.passability, t.action, 1,
                           [t, s](int f) { return ObjectPicture(t.objectClass, t.subclass, s.width, s.height, f); }});
    }
  // Whatever the land kit may lay on the network and campaign maps.
  for (const auto& [cls, sub] : LandObjectKinds()) {
    Shape s = ShapeOf(cls);
    AddSprite(specs, SpriteFor(cls, sub),
              SpriteSpec{s.width, s.height, s.passability, s.action, 1,
                         [cls, sub, s](int f) { return ObjectPicture(cls, sub, s.width, s.height, f); }});
  }
  std::map<std::string, MapBytes> entries;
  for (const auto& [name, s] : specs) {
    entries[name] = DrawObjectSprite(name, s);
    uint64_t cells = FootprintMask(s.width, s.height);
    entries[name.substr(0, name.size() - 3) + "msk"] = MaskEntry(s.width, s.height, cells, cells & ~s.passability);
  }
  entries["default.msk"] = MaskEntry(1, 1, MaskCell(0, 0), MaskCell(0, 0));
  return entries;
}

void AddGameMaps(DataSet& data) {
  for (auto& [name, bytes] : MakeMapObjectEntries()) data.AddSpriteEntry(name, std::move(bytes));
  for (auto& [name, bytes] : MakeGameMaps()) data.AddFile("MAPS/" + name, std::move(bytes));
}

}  // namespace datagen
