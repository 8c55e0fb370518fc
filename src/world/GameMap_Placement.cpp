// Entering objects into the cells they cover. Each cell keeps the objects drawn over it in
// layer order, lowest first; among objects of one layer the one that must be drawn in front
// (its own layer is not below the other's in any cell both cover) comes later. The cell's
// main object, the one its class, subtype and data describe, is chosen from that list: the
// topmost entrance, else the topmost flaggable object that blocks the cell, else the topmost
// blocker, else a hole.
#include <algorithm>

#include "engine/gfx/Sprite.h"
#include "world/Game.h"
#include "world/GameMap.h"

namespace {

// Bits run from 47 at the anchor (i = 0, j = 0) down to 0 at i = 7, j = 5; i = 2, j = 1 reads bit
// 47 - 8 - 2 = 37. A larger j would make the shift negative, so callers must stay within the 8 x 6
// footprint.
bool MaskBitSet(uint64_t mask, int i, int j) { return (mask >> ObjectTemplate::MaskBit(i, j)) & 1; }

}  // namespace

bool IsFlaggedObjectClass(int objectClass) {
  switch (objectClass) {
    case 17: case 20: case 33: case 42: case 53: case 77: case 87: case 98: return true;
    default: return false;
  }
}


// Works column by column from the anchor leftwards, and upwards within a column, adding one to the
// layer per row. A column that is blocked, passable, passable gets 1, 2, 3. The results lie
// between 0 and 6, so the signed comparisons in InsertDrawEntry do not change them.
void GameMap::ComputeObjectLayers(const ObjectTemplate& t, uint8_t layers[48]) {
  std::fill(layers, layers + 48, 0);
  // Overlay objects stay at layer 0 in every cell and so sort beneath the footprint cells of other
  // templates, which get at least 1.
  if (t.overlay) return;
  const uint64_t pass = t.masks[1];
  for (int i = 0; i < t.width && i < 8; ++i) {
    int k = 1;
    for (int j = 0; j < t.height && j < 6; ++j) {
      bool passable = MaskBitSet(pass, i, j);
      // A blocked cell above a passable one starts a new base, so the count begins again at 1.
      if (j > 0 && !passable && MaskBitSet(pass, i, j - 1)) k = 1;
      // A passable cell beside a blocked one on its right takes that cell's layer, and the count
      // goes on upwards from there. Column i - 1 must already be filled, which is why i runs
      // outwards from the anchor.
      if (i > 0 && passable && !MaskBitSet(pass, i - 1, j)) k = layers[(i - 1) * 6 + j];
      layers[i * 6 + j] = static_cast<uint8_t>(k);
      ++k;
    }
  }
}

// Searches from the topmost entry down for the first one the new object belongs in front of, and
// inserts just above it. It changes only the draw list; the cell's main object is stale until
// RecomputeCellObject runs.
void GameMap::InsertDrawEntry(MapCell& cell, const DrawEntry& entry) const {
  const MapObject& newObject = objects[entry.objectIndex];
  const ObjectTemplate& newTemplate = templates[newObject.templateIndex];
  uint8_t newLayers[48];
  ComputeObjectLayers(newTemplate, newLayers);
  auto& list = cell.drawEntries;
  for (size_t k = list.size(); k-- > 0;) {
    const DrawEntry& e = list[k];
    int8_t newLayer = static_cast<int8_t>(entry.layer), oldLayer = static_cast<int8_t>(e.layer);
    if (newLayer > oldLayer) {
      list.insert(list.begin() + static_cast<long>(k) + 1, entry);
      return;
    }
    if (newLayer < oldLayer) continue;
    // Equal layers: the existing object stays in front when its layer is greater in any cell
    // that both footprints cover.
    const MapObject& old = objects[e.objectIndex];
    const ObjectTemplate& oldTemplate = templates[old.templateIndex];
    uint8_t oldLayers[48];
    ComputeObjectLayers(oldTemplate, oldLayers);
    // The overlap of both footprints, clipped to the map. A new object at x = 10 with width 3
    // covers 8 to 10, an old one at x = 9 with width 2 covers 8 to 9, so left is 8 and right is 9.
    int left = std::max({newObject.x - newTemplate.width + 1, old.x - oldTemplate.width + 1, 0});
    int right = std::min({int{newObject.x}, int{old.x}, size - 1});
    int top = std::max({newObject.y - newTemplate.height + 1, old.y - oldTemplate.height + 1, 0});
    int bottom = std::min({int{newObject.y}, int{old.y}, size - 1});
    bool oldInFront = false;
    for (int x = left; x <= right && !oldInFront; ++x)
      for (int y = top; y <= bottom && !oldInFront; ++y) {
        // The same map cell has a different offset from each anchor: in that example x = 8 is
        // column 1 of the old object and column 2 of the new one.
        int oi = old.x - x, oj = old.y - y, ni = newObject.x - x, nj = newObject.y - y;
        if (static_cast<int8_t>(oldLayers[oi * 6 + oj]) > static_cast<int8_t>(newLayers[ni * 6 + nj])) oldInFront = true;
      }
    if (oldInFront) continue;
    list.insert(list.begin() + static_cast<long>(k) + 1, entry);
    return;
  }
  // Reached when the list is empty or every entry must be drawn in front of the new object.
  list.insert(list.begin(), entry);
}

void GameMap::RecomputeCellObject(MapCell& cell, bool writeBack) {
  // The cell holds the live data of its main object, so it is saved to that object before another
  // may be chosen. Without this, a later return of the old object would bring back an outdated
  // word.
  if (writeBack && cell.objectIndex >= 0 && static_cast<size_t>(cell.objectIndex) < objects.size())
    objects[cell.objectIndex].data = cell.data;
  cell.objectIndex = -1;
  cell.objectClass = 0;
  cell.flags = static_cast<uint16_t>((cell.flags & ~(CELL_ENTRANCE | CELL_BLOCKED)) | CELL_PASSABLE);
  // Only a default: any object chosen below replaces class 3.
  if ((cell.flags & CELL_MAP_BLOCKED) && cell.terrain != 8) cell.objectClass = 3;

  for (const DrawEntry& e : cell.drawEntries) {
    uint16_t t = objects[e.objectIndex].templateIndex;
    const Sprite* sprite = t < sprites.size() ? sprites[t].get() : nullptr;
    if (sprite && sprite->GroupCount() >= 1 && sprite->FrameCount(0) > 1) cell.flags |= CELL_ANIMATED;
  }

  auto choose = [&](const DrawEntry& e) {
    const MapObject& o = objects[e.objectIndex];
    const ObjectTemplate& t = templates[o.templateIndex];
    cell.objectIndex = static_cast<int16_t>(e.objectIndex);
    cell.objectClass = t.objectClass;
    cell.subtype = static_cast<int16_t>(t.subclass);
    if (writeBack) cell.data = o.data;
  };
  auto find = [&](auto test) -> const DrawEntry* {
    // Reverse order makes the topmost match win. Offsets 0x21 stand for column 1, row 2.
    for (auto it = cell.drawEntries.rbegin(); it != cell.drawEntries.rend(); ++it) {
      const ObjectTemplate& t = templates[objects[it->objectIndex].templateIndex];
      if (test(t, it->offsets & 15, it->offsets >> 4)) return &*it;
    }
    return nullptr;
  };
  // An entrance wins even over blockers drawn above it, and the cell keeps the passable flag set
  // above.
  if (const DrawEntry* e = find([](const ObjectTemplate& t, int i, int j) { return MaskBitSet(t.masks[3], i, j); })) {
    choose(*e);
    cell.flags |= CELL_ENTRANCE;
    return;
  }
  const DrawEntry* blocker = find([](const ObjectTemplate& t, int i, int j) {
    return IsFlaggedObjectClass(t.objectClass) && !MaskBitSet(t.masks[1], i, j);
  });
  // Other blockers count only when no flaggable one blocks the cell, so a flaggable object beats
  // scenery drawn over it.
  if (!blocker) blocker = find([](const ObjectTemplate& t, int i, int j) { return !MaskBitSet(t.masks[1], i, j); });
  if (blocker) {
    choose(*blocker);
    cell.flags = static_cast<uint16_t>((cell.flags & ~CELL_PASSABLE) | CELL_BLOCKED);
    return;
  }
  if (const DrawEntry* e = find([](const ObjectTemplate& t, int, int) { return t.objectClass == 124; })) choose(*e);
}

void GameMap::RefreshCellObject(Game& game, MapCell& cell, bool writeBack) {
  // Events have no draw entry, so a recomputation from the list would wipe the event from its
  // cell.
  if (GetBaseObjectClass(game, cell) == 26) return;
  MapPlacement* lifted = nullptr;
  int liftedClass = 0, liftedIndex = 0;
  if (cell.objectClass == 34 && cell.data >= 0 && cell.data < MAX_HEROES) {
    lifted = &game.heroes[cell.data].placement;
    liftedClass = 34;
  } else if (cell.objectClass == 8 && cell.data >= 0 && static_cast<size_t>(cell.data) < game.boats.size()) {
    lifted = &game.boats[cell.data].placement;
    liftedClass = 8;
  }
  if (lifted) {
    // The index is copied first because lifting the hero or boat gives the cell back its own data.
    liftedIndex = cell.data;
    game.RemoveFromMap(*lifted);
  }
  RecomputeCellObject(cell, writeBack);
  // Putting the hero or boat back after the recomputation makes its placement keep the newly
  // chosen object, not the former one.
  if (lifted) game.PlaceOnMap(*lifted, liftedClass, liftedIndex);
}

bool GameMap::PlaceObject(Game& game, int objectIndex, bool writeBack) {
  const MapObject& o = objects[objectIndex];
  const ObjectTemplate& t = templates[o.templateIndex];
  // Boats and heroes place themselves; the grail and random heroes have no cells.
  if (t.objectClass == 8 || t.objectClass == 34 || t.objectClass == 36 || t.objectClass == 70) return true;
  uint8_t layers[48];
  ComputeObjectLayers(t, layers);
  for (int i = 0; i < t.width; ++i) {
    int x = o.x - i;
    // Footprints may hang over the map edge; the cells outside are skipped and the rest are still
    // entered.
    if (x < 0 || x >= size) continue;
    for (int j = 0; j < t.height; ++j) {
      int y = o.y - j;
      if (y < 0 || y >= size) continue;
      MapCell& cell = Cell(x, y, o.level);
      // An event writes its class and data straight into the cells of its action mask and gets no
      // draw entry.
      if (t.objectClass == 26) {
        if (MaskBitSet(t.masks[3], i, j)) {
          cell.flags = static_cast<uint16_t>(cell.flags & ~(CELL_ENTRANCE | CELL_BLOCKED));
          cell.objectClass = 26;
          cell.data = o.data;
        }
        continue;
      }
      if (cell.drawEntries.size() >= MAX_DRAW_ENTRIES) return false;
      DrawEntry e;
      e.objectIndex = static_cast<uint16_t>(objectIndex);
      e.offsets = static_cast<uint8_t>((j << 4) | i);
      e.layer = layers[i * 6 + j];
      InsertDrawEntry(cell, e);
      // The refresh must follow the insertion, since it chooses the main object from the draw
      // list.
      RefreshCellObject(game, cell, writeBack);
    }
  }
  return true;
}
