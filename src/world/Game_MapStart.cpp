// Map objects at the start of a game: random objects become concrete ones, each object gets
// its starting state in the data word of its entrance cell, the record lists of objects are
// filled, recorded owners are applied, and the teleporter and gate lists are built and linked.
// Every cell is visited level by level, row by row, column by column, and every draw comes
// from the shared generator in that order, so the same seed builds the same objects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Random.h"
#include "engine/res/ResourceManager.h"
#include "platform/SystemMessageBox.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MapSpriteNames.h"
#include "world/tables/SpellTraits.h"

namespace {

// Replaces count bits of the word, starting at bit first, and leaves the rest. SetBits(data, 6, 4,
// 5) clears mask 0x3C0 and writes 0x140. A value too large for the field loses its high bits, and
// -1 becomes all ones, 127 in seven bits. A count of 32 has its own mask because shifting a 32-bit
// value by 32 is undefined.
void SetBits(int32_t& word, int first, int count, uint32_t value) {
  uint32_t mask = ((count >= 32) ? 0xFFFFFFFFu : ((1u << count) - 1u)) << first;
  word = static_cast<int32_t>((static_cast<uint32_t>(word) & ~mask) | ((value << first) & mask));
}

// Reads a field without a sign, so bit 31 comes out as 1, not -1. The count must stay below 32,
// since there is no mask for a full word here.
int32_t Bits(int32_t word, int first, int count) {
  return static_cast<int32_t>((static_cast<uint32_t>(word) >> first) & ((1u << count) - 1u));
}

// Visits every entrance cell in map order.
template <class Fn>
void ForEachEntrance(GameMap& map, Fn fn) {
  // The flag is tested when the loop reaches a cell, so what fn changes in cells further on still
  // counts.
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        MapCell& c = map.Cell(x, y, level);
        if (c.flags & CELL_ENTRANCE) fn(c, x, y, level);
      }
}

}  // namespace

// Has to run before InitMapObjects, which has cases for the concrete classes 5, 54 and 79 but none
// for the random ones. The entrance cell's class and subtype are set first, and the object's
// template is then rebuilt from them.
void Game::ResolveRandomObjects() {
  ForEachEntrance(map, [&](MapCell& c, int, int, int) {
    int cls = c.objectClass, newClass = 0, subtype = -1;
    static constexpr int ARTIFACT_BITS[5] = {14, 2, 4, 8, 16};
    if (cls >= 65 && cls <= 69) {
      newClass = 5;
      // The argument is a mask of artifact classes: 65 gives 14 = 2 + 4 + 8, a choice among three
      // classes, while 66 to 69 give a single class each.
      subtype = PickRandomArtifact(ARTIFACT_BITS[cls - 65]);
    } else if (cls == 71) {
      newClass = 54;
      subtype = PickRandomCreature(0, 6);
    } else if (cls >= 72 && cls <= 75) {
      newClass = 54;
      subtype = PickRandomCreature(cls - 72, cls - 72);
    } else if (cls >= 162 && cls <= 164) {
      newClass = 54;
      // Creature levels count from 0 and the class numbers have a gap: 72 to 75 give levels 0 to
      // 3, and 162 to 164 give 4 to 6, as in 163 - 158 = 5.
      subtype = PickRandomCreature(cls - 158, cls - 158);
    } else if (cls == 76) {
      newClass = 79;
      subtype = RandomInRange(0, 6);
    } else {
      return;
    }
    // No artifact of the classes is left (or no creature of the level): the object goes.
    if (subtype < 0 || (newClass == 54 && subtype >= NUM_CREATURE_MAP_SPRITES)) {
      RemoveMapObject(c.objectIndex);
      return;
    }
    c.objectClass = newClass;
    c.subtype = static_cast<int16_t>(subtype);
    RefreshObjectTemplate(c);
  });
}

// An object's position is the cell of its footprint with the highest x and y, so the loops count
// down from it: width 3 at x = 10 covers 10, 9 and 8. The entry in map.objects stays, which keeps
// the indices of the other objects valid.
void Game::RemoveMapObject(int objectIndex) {
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= map.objects.size()) return;
  const MapObject& o = map.objects[objectIndex];
  const ObjectTemplate& t = map.templates[o.templateIndex];
  for (int i = 0; i < t.width; ++i)
    for (int j = 0; j < t.height; ++j) {
      if (!map.IsOnMap(o.x - i, o.y - j, o.level)) continue;
      MapCell& cell = map.Cell(o.x - i, o.y - j, o.level);
      auto& list = cell.drawEntries;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const DrawEntry& e) { return e.objectIndex == objectIndex; }),
                 list.end());
      // Cleared before the refresh, so that the refresh does not find the removed object in the
      // cell.
      if (cell.objectIndex == objectIndex) cell.objectIndex = -1;
      map.RefreshCellObject(*this, cell, false);
    }
}

// Gives the object a template whose sprite fits the present class and subtype, or the buildings of
// a town. Other classes, bad indices and subtypes out of range leave everything as it was.
void Game::RefreshObjectTemplate(MapCell& cell) {
  if (cell.objectIndex < 0 || static_cast<size_t>(cell.objectIndex) >= map.objects.size()) return;
  MapObject& object = map.objects[cell.objectIndex];
  const int cls = GetBaseObjectClass(*this, cell);
  const int subtype = cell.subtype;
  std::string sprite;
  int newClass = cls;
  if (cls == 5 && subtype >= 0 && subtype < NUM_ARTIFACTS) {
    sprite = ArtifactMapSprite(subtype);
  } else if ((cls == 54 || cls == 71) && subtype >= 0 && subtype < NUM_CREATURE_MAP_SPRITES) {
    sprite = creatureMapSprites[subtype];
    newClass = 54;
    // The cell can show another class than its base object, as when a hero stands there; its own
    // class is then left alone.
    if (cell.objectClass == cls) cell.objectClass = 54;
  } else if (cls == 77 || cls == 98) {
    int32_t data = GetBaseObjectData(*this, cell);
    if (data < 0 || static_cast<size_t>(data) >= towns.size()) return;
    const Town& t = towns[data];
    int type = std::clamp<int>(t.townType, 0, 7);
    // Bit 13 decides first, then any of bits 7 to 9; a town with none of these gets look 2.
    int look = t.TestBuildingBit(13, false) ? 0
               : (t.TestBuildingBit(7, false) || t.TestBuildingBit(8, false) || t.TestBuildingBit(9, false)) ? 1
                                                                                                               : 2;
    sprite = townMapSprites[look][type];
  } else if (cls == 79 && subtype >= 0 && subtype < 7) {
    sprite = resourceMapSprites[subtype];
  } else {
    return;
  }
  const uint16_t oldIndex = object.templateIndex;
  // Templates are shared between objects, so a changed copy is added and this object is pointed at
  // it. Editing the old one in place would alter every object that uses it.
  ObjectTemplate copy = map.templates[oldIndex];
  const int oldClass = copy.objectClass;
  copy.spriteName = sprite;
  copy.objectClass = newClass;
  copy.subclass = subtype;
  const int index = map.AddSharedTemplate(copy);
  if (index < 0) return;
  // The size is looked up again by index, so no reference has to outlive the call that may have
  // added a template.
  const int w = map.templates[oldIndex].width, h = map.templates[oldIndex].height;
  const int objectIndex = cell.objectIndex;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      if (!map.IsOnMap(object.x - i, object.y - j, object.level)) continue;
      MapCell& c = map.Cell(object.x - i, object.y - j, object.level);
      bool holds = std::any_of(c.drawEntries.begin(), c.drawEntries.end(),
                               [&](const DrawEntry& e) { return e.objectIndex == objectIndex; });
      // The template index is switched only if at least one cell of the footprint still draws the
      // object.
      if (!holds) continue;
      object.templateIndex = static_cast<uint16_t>(index);
      if (c.objectClass == oldClass && !(c.flags & CELL_ENTRANCE)) c.objectClass = newClass;
    }
  // A second pass, so that each cell is refreshed after the template and the classes of the whole
  // footprint are in place.
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j)
      if (map.IsOnMap(object.x - i, object.y - j, object.level))
        map.RefreshCellObject(*this, map.Cell(object.x - i, object.y - j, object.level), true);
}

// Draws four different skills out of 28 without redrawing: k counts only skills not yet taken. If
// the first draw gives k = 3, skill 2 is taken; a second k = 3 then passes 0 and 1, skips 2 and
// takes 3. The range shrinks from 28 to 25 to match the skills left.
void Game::AddUniversityOffer(int32_t& data) {
  UniversitySkills u;
  bool drawn[28] = {};
  for (int n = 28, s = 0; n >= 25; --n, ++s) {
    int k = RandomInRange(1, n);
    for (int skill = 0; skill < 28; ++skill)
      if (!drawn[skill] && --k == 0) {
        drawn[skill] = true;
        u.skills[s] = skill;
        break;
      }
  }
  SetBits(data, 5, 8, 0);
  // The index is the list size before the push, so it names the entry added on the next line.
  SetBits(data, 13, 12, static_cast<uint32_t>(universities.size()));
  universities.push_back(u);
}

// The data word has its own layout for each class: a running number, an index into a record list,
// or packed fields. Several classes keep visited marks in bits 5 to 12 and start with them clear.
// Adding, dropping or moving a draw changes every later random result for the same seed.
void Game::InitMapObjects() {
  std::map<int, int> next;  // running index per class
  auto index = [&](int cls) { return next[cls]++; };
  ForEachEntrance(map, [&](MapCell& c, int x, int y, int level) {
    int32_t& data = c.data;
    const uint32_t here = mappoint::Pack(x, y, level);
    switch (c.objectClass) {
      case 4: case 23: case 32: case 41: case 47: case 51: case 61: case 100: case 107:
        data = index(c.objectClass);
        break;
      case 5: {
        // Bit 31 marks a word that is already settled; it is kept and nothing is drawn.
        if (Bits(data, 31, 1)) break;
        int artifact = c.subtype;
        if (artifact < 0 || artifact >= NUM_ARTIFACTS) break;
        const ArtifactTraits& a = artifactTraits[artifact];
        // Of 100 results, 48 give kind 0, 6 give kind 2, 6 give kind 3, 20 give a kind that
        // depends on the artifact's class, and 20 give kind 6 with a creature and its count.
        int r = RandomInRange(0, 99);
        if (r < 48) {
          SetBits(data, 0, 4, 0);
        } else if (r < 54) {
          SetBits(data, 0, 4, 2);
        } else if (r < 60) {
          SetBits(data, 0, 4, 3);
        } else if (r < 80) {
          SetBits(data, 0, 4, (a.artifactClass & 2) ? 1 : (a.artifactClass & 4) ? 4 : 5);
          SetBits(data, 12, 4, static_cast<uint32_t>(RandomInRange(0, 5)));
        } else {
          std::vector<int> affordable;
          // The lower bound keeps the division below from dividing by zero; the upper one makes
          // the count at least 1.
          for (int cr = 0; cr < NUM_MAP_CREATURES; ++cr)
            if (creatureTraits[cr].aiValue > 0 && creatureTraits[cr].aiValue <= a.cost) affordable.push_back(cr);
          if (affordable.empty()) {
            SetBits(data, 0, 4, 0);
          } else {
            int cr = affordable[RandomInRange(1, static_cast<int>(affordable.size())) - 1];
            int value = creatureTraits[cr].aiValue;
            SetBits(data, 4, 8, static_cast<uint32_t>(cr));
            // Rounds to the nearest whole count: cost 2000 and value 300 give (2000 + 150) / 300 =
            // 7.
            SetBits(data, 16, 15, static_cast<uint32_t>((a.cost + value / 2) / value));
            SetBits(data, 0, 4, 6);
          }
        }
        break;
      }
      case 6: {
        int16_t low = static_cast<int16_t>(data & 0xFFFF);
        static constexpr int BITS[5] = {14, 2, 4, 8, 16};
        // Values -1 to -5 in the low half ask for a random artifact: -1 draws from mask 14 and -3
        // from class 4. Any other value is an artifact already chosen and stays.
        if (low <= -1 && low >= -5) data = PickRandomArtifact(BITS[-low - 1]);
        break;
      }
      case 7: {
        std::array<int32_t, 7> stock{};
        static constexpr int BITS[7] = {2, 2, 2, 4, 4, 4, 8};
        // The seven places have fixed classes: three of class 2, three of class 4 and one of class
        // 8.
        for (int i = 0; i < 7; ++i) stock[i] = PickRandomArtifact(BITS[i]);
        data = static_cast<int32_t>(merchantStocks.size());
        merchantStocks.push_back(stock);
        break;
      }
      case 12: {
        // The two draws are separate statements because C++ does not fix the order of operands
        // within one expression. The word holds b in its low four bits and a above them: a = 5 and
        // b = 3 give 83.
        int a = RandomInRange(4, 6);
        int b = RandomInRange(0, 5);
        data = a * 16 + b;
        break;
      }
      case 16: case 24: case 25: case 84: case 85: {
        // Only class 16 takes its kind from the subtype; the other four classes stand for one
        // fixed kind each.
        int kind = c.objectClass == 16 ? c.subtype : c.objectClass == 24 ? 8 : c.objectClass == 25 ? 10
                                                   : c.objectClass == 84 ? 9 : 7;
        SetBits(data, 5, 8, 0);
        SetBits(data, 25, 1, 0);
        SetBits(data, 13, 12, static_cast<uint32_t>(creatureBanks.size()));
        CreatureBank bank;
        bank.InitFromKind(kind, *this);
        creatureBanks.push_back(std::move(bank));
        break;
      }
      case 17: case 20: {
        int d = FindDwellingAt(x, y, level);
        if (d < 0) break;
        int owner = dwellings[d].owner;
        // SetDwellingOwner adjusts growth only when the owner changes. Clearing the recorded owner
        // first makes this a real change, so the owner's towns get their bonus.
        dwellings[d].owner = -1;
        SetDwellingOwner(d, owner);
        break;
      }
      // These two classes get no starting state: the message names the position and the walk goes
      // on.
      case 18: case 19: {
        char text[256];
        std::snprintf(text, sizeof text,
                      "%s found at X:%03d - Y: %03d - Z: %03d\nPlease replace it with the appropriate single generator.",
                      c.objectClass == 18 ? "CREATURE_GENERATOR_2" : "CREATURE_GENERATOR_3", x, y, level);
        platform::ShowSystemMessageBox("Invalid Generator", text, platform::BoxIcon::Error);
        break;
      }
      case 22: {
        int i = index(22);
        // In 80 of 100 cases there is no artifact; otherwise bits 6 to 12 hold it and bit 13 says
        // that it is there.
        if (RandomInRange(0, 99) > 19) {
          SetBits(data, 0, 5, static_cast<uint32_t>(i));
          SetBits(data, 6, 8, 0);
        } else {
          SetBits(data, 0, 5, static_cast<uint32_t>(i));
          SetBits(data, 6, 7, static_cast<uint32_t>(PickRandomArtifact(6)));
          SetBits(data, 13, 1, 1);
        }
        break;
      }
      case 29: data = RandomInRange(0, 3); break;
      case 30: {
        int v = RandomInRange(0, 3);
        // A draw of 0 is stored as 15, so the field starts as 1, 2, 3 or 15 and never as 0.
        SetBits(data, 13, 4, static_cast<uint32_t>(v == 0 ? 15 : v));
        SetBits(data, 5, 8, 0);
        break;
      }
      case 33: {
        if (data < 0 || static_cast<size_t>(data) >= garrisons.size()) break;
        // The record already holds its owner, so only the message and the reveal of
        // SetGarrisonOwner are repeated here.
        int owner = garrisons[data].owner;
        worldHooks.broadcast(WorldMessage::GarrisonOwner, {data, owner});
        if (owner >= 0 && owner < MAX_PLAYERS) RevealCircle(x, y, level, owner, 3);
        break;
      }
      case 39: {
        int a = RandomInRange(0, 5);
        int b = RandomInRange(1, 5);
        SetBits(data, 10, 4, static_cast<uint32_t>(a));
        SetBits(data, 6, 4, static_cast<uint32_t>(b));
        SetBits(data, 0, 5, static_cast<uint32_t>(index(39)));
        break;
      }
      case 42: {
        // Stays -1 when no mine record lies at this position.
        data = -1;
        for (size_t m = 0; m < mines.size(); ++m)
          if (mines[m].x == x && mines[m].y == y && mines[m].level == level) data = static_cast<int32_t>(m);
        break;
      }
      case 44: case 45: {
        // Class 45 fills lists 0 to 2 and class 44 lists 3 to 5, by subtype. The data word is the
        // cell's place in its list, which the exit search uses to tell cells apart.
        int list = (c.objectClass == 44 ? 3 : 0) + std::clamp<int>(c.subtype, 0, 2);
        data = static_cast<int32_t>(teleporterLists[list].size());
        teleporterLists[list].push_back(static_cast<int32_t>(here));
        break;
      }
      case 48: {
        const MapCell* left = map.IsOnMap(x - 1, y, level) ? &map.Cell(x - 1, y, level) : nullptr;
        // An object of this class directly to the left was visited just before, so its word is
        // final and both cells share one number. This relies on the column order of the walk.
        if (left && left->objectClass == 48 && (left->flags & CELL_ENTRANCE)) {
          data = left->data;
        } else {
          SetBits(data, 0, 5, static_cast<uint32_t>(index(48)));
          SetBits(data, 6, 1, 1);
        }
        break;
      }
      case 53: {
        for (size_t m = 0; m < mines.size(); ++m) {
          Mine& mine = mines[m];
          if (mine.x != x || mine.y != y || mine.level != level) continue;
          if (mine.guarded) {
            mine.guardType = 70;
            // The upper end of 200 still fits the one-byte count.
            mine.guardCount = static_cast<uint8_t>(RandomInRange(100, 200));
          }
          int owner = mine.owner;
          mine.owner = -1;
          // Mode 0 reveals the surroundings but neither logs the change nor tests for victory.
          if (owner >= 0) SetMineOwner(static_cast<int>(m), owner, 0);
          break;
        }
        break;
      }
      case 54:
        // A count of 0 asks for a random one within the creature's own range; a recorded count is
        // kept and uses no draw.
        if (Bits(data, 0, 12) == 0 && c.subtype >= 0 && c.subtype < NUM_CREATURES) {
          const CreatureTraits& t = creatureTraits[c.subtype];
          SetBits(data, 0, 12, static_cast<uint32_t>(RandomInRange(t.monsterCountMin, t.monsterCountMax)));
        }
        break;
      case 55:
        SetBits(data, 0, 5, static_cast<uint32_t>(index(55)));
        SetBits(data, 10, 1, 1);
        SetBits(data, 6, 4, RandomInRange(0, 1) == 1 ? 6u : 5u);
        break;
      case 57:
        // Numbers run from obeliskCount; once MAX_OBELISKS is reached, the word keeps what it
        // held.
        if (obeliskCount < MAX_OBELISKS) data = obeliskCount++;
        break;
      case 63: {
        // Spells of level 5 or of no school; the list is never empty with the game's tables.
        bool any = false;
        for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) any = any || spellTraits[s].level == 5 || spellTraits[s].schools == 0;
        if (!any) break;
        int spell;
        do spell = RandomInRange(0, 69);
        while (!(spellTraits[spell].level == 5 || spellTraits[spell].schools == 0));
        // The spell lies above the eight visited bits, so that no player's mark changes it.
        SetBits(data, 0, 1, 1);
        SetBits(data, 5, 8, 0);
        SetBits(data, 13, 8, static_cast<uint32_t>(spell));
        break;
      }
      case 78: {
        int creature = RandomInRange(0, NUM_MAP_CREATURES - 1);
        // The creature is kept in the cell's subtype, so the data word is free for its growth.
        c.subtype = static_cast<int16_t>(creature);
        data = creatureTraits[creature].growth;
        break;
      }
      case 79:
        // An amount of 0 asks for a random one: 5 to 10 for subtypes 0, 2 and 6, and 3 to 6 for
        // the others.
        if (Bits(data, 0, 19) == 0)
          SetBits(data, 0, 19,
                  static_cast<uint32_t>(c.subtype == 0 || c.subtype == 2 || c.subtype == 6 ? RandomInRange(5, 10)
                                                                                          : RandomInRange(3, 6)));
        break;
      case 81:
        if (Bits(data, 0, 3) != 0) SetBits(data, 3, 3, static_cast<uint32_t>(RandomInRange(0, 3)));
        break;
      case 82: {
        // The split is 20, 70 and 10 of 100; only the last kind carries an artifact, in bits 3 to
        // 10.
        int r = RandomInRange(0, 99);
        if (r < 20) {
          SetBits(data, 0, 3, 0);
        } else if (r < 90) {
          SetBits(data, 0, 3, 1);
        } else {
          SetBits(data, 0, 3, 2);
          SetBits(data, 3, 8, static_cast<uint32_t>(PickRandomArtifact(2)));
        }
        break;
      }
      case 86: {
        int r = RandomInRange(0, 99);
        // Classes 2, 4, 8 and 16 come up in 55, 20, 20 and 5 of 100 cases.
        data = PickRandomArtifact(r < 55 ? 2 : r < 75 ? 4 : r < 95 ? 8 : 16);
        break;
      }
      case 87: {
        int owner = Bits(data, 0, 8);
        if (owner == 255) break;
        // SetFlaggedObjectOwner does nothing when the owner is unchanged. With 255, which it reads
        // as -1, the recorded owner counts as new: the object enters that player's list and its
        // surroundings are revealed.
        SetBits(data, 0, 8, 255);
        SetFlaggedObjectOwner(here, owner);
        break;
      }
      case 88: case 89: case 90:
        // All ten bits set means that the spell is to be drawn; classes 88, 89 and 90 then pass 1,
        // 2 and 3.
        if (Bits(data, 13, 10) == 0x3FF)
          SetBits(data, 13, 10, static_cast<uint32_t>(PickRandomSpell(c.objectClass - 87)));
        SetBits(data, 5, 8, 0);
        break;
      case 101: {
        // Results 0 to 31 store 2, 32 to 63 store 3 and 64 to 94 store 4. The last five give an
        // artifact instead, and bit 8 tells the two layouts apart.
        int r = RandomInRange(0, 99);
        SetBits(data, 8, 1, 0);
        if (r <= 31) {
          SetBits(data, 9, 4, 2);
        } else if (r <= 63) {
          SetBits(data, 9, 4, 3);
        } else if (r >= 95) {
          SetBits(data, 0, 8, static_cast<uint32_t>(PickRandomArtifact(2)));
          SetBits(data, 8, 1, 1);
        } else {
          SetBits(data, 9, 4, 4);
        }
        break;
      }
      case 102:
        SetBits(data, 0, 5, static_cast<uint32_t>(index(102)));
        SetBits(data, 5, 8, 0);
        SetBits(data, 13, 3, static_cast<uint32_t>(RandomInRange(0, 2)));
        break;
      case 103:
        data = static_cast<int32_t>(teleporterLists[7].size());
        teleporterLists[7].push_back(static_cast<int32_t>(here));
        // Keeps lists 7 and 8 the same length, since the data word indexes both; LinkTwoLevelGates
        // fills in the partner.
        teleporterLists[8].push_back(-1);
        break;
      case 104:
        AddUniversityOffer(data);
        break;
      case 105: {
        int r = RandomInRange(0, 99);
        SetBits(data, 0, 5, static_cast<uint32_t>(RandomInRange(2, 5)));
        SetBits(data, 23, 4, static_cast<uint32_t>(RandomInRange(0, 5)));
        SetBits(data, 13, 1, 1);
        SetBits(data, 5, 8, 0);
        SetBits(data, 14, 1, 0);
        // Bit 13 was set above as the usual case. Ten of 100 clear it, 40 set bits 13 and 14
        // together with an artifact in bits 15 to 22, and the other 50 keep bit 13 alone.
        if (r < 10) {
          SetBits(data, 13, 1, 0);
        } else if (r < 50) {
          SetBits(data, 15, 8, static_cast<uint32_t>(PickRandomArtifact(6)));
          SetBits(data, 13, 2, 3);
        }
        break;
      }
      case 108: {
        int r = RandomInRange(0, 99);
        int bits = r < 30 ? 2 : r < 80 ? 4 : r < 95 ? 8 : 16;
        SetBits(data, 13, 8, static_cast<uint32_t>(PickRandomArtifact(bits)));
        SetBits(data, 5, 8, 0);
        SetBits(data, 0, 1, 1);
        break;
      }
      case 109:
        SetBits(data, 1, 12, 0);
        SetBits(data, 0, 1, 1);
        break;
      case 111: {
        const ObjectTemplate* t = c.objectIndex >= 0 ? &map.templates[map.objects[c.objectIndex].templateIndex] : nullptr;
        int w = t ? t->width : 1, h = t ? t->height : 1;
        int sx = x + w - 2, sy = y + h - 1;
        // The partner cell of a wider gate; a cell off the map takes a new index instead.
        if ((w == 2 && h == 1) || !map.IsOnMap(sx, sy, level)) data = index(111);
        else data = map.Cell(sx, sy, level).data;
        // Each gate cell is listed, and cells that share a number are left out as exits for one
        // another by PickTollTeleportExit.
        teleporterLists[6].push_back(static_cast<int32_t>(here));
        break;
      }
      case 112: {
        int a = RandomInRange(3, 6);
        int b = RandomInRange(1, 5);
        SetBits(data, 13, 4, static_cast<uint32_t>(a));
        SetBits(data, 0, 4, static_cast<uint32_t>(b));
        SetBits(data, 5, 8, 0);
        break;
      }
      case 113: {
        int skill;
        // Skills 6 and 12 are never given; drawing again leaves the other 26 equally likely.
        do skill = RandomInRange(0, 27);
        while (skill == 6 || skill == 12);
        // Clears bits 5 to 19, the visited marks and the skill field together, before the skill is
        // written.
        SetBits(data, 5, 15, 0);
        SetBits(data, 13, 7, static_cast<uint32_t>(skill));
        break;
      }
      default:
        break;
    }
  });
}

// Pairs gates of different levels greedily in list order: each free gate takes the nearest free
// one, and the link is written both ways. Looking only forward is enough, since an earlier gate
// still free would already have taken this one. A gate without a partner keeps -1. Needs list 7
// complete, so it belongs after InitMapObjects.
void Game::LinkTwoLevelGates() {
  std::vector<int32_t>& gates = teleporterLists[7];
  std::vector<int32_t>& links = teleporterLists[8];
  links.assign(gates.size(), -1);
  // Written as i + 1 < size because size - 1 would wrap around for an empty list.
  for (size_t i = 0; i + 1 < gates.size(); ++i) {
    if (links[i] != -1) continue;
    uint32_t a = static_cast<uint32_t>(gates[i]);
    int best = -1, bestDistance = 0;
    for (size_t j = i + 1; j < gates.size(); ++j) {
      uint32_t b = static_cast<uint32_t>(gates[j]);
      if (links[j] != -1 || mappoint::Level(a) == mappoint::Level(b)) continue;
      int dx = mappoint::X(a) - mappoint::X(b), dy = mappoint::Y(a) - mappoint::Y(b);
      // The distance is cut to a whole number, so offsets (3, 4) and (4, 4) both count as 5. The
      // strict comparison below then keeps the gate found first.
      int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (best < 0 || distance < bestDistance) {
        best = static_cast<int>(j);
        bestDistance = distance;
      }
    }
    if (best >= 0) {
      links[i] = best;
      links[best] = static_cast<int32_t>(i);
    }
  }
}

// Follows the gate's data word to its partner in list 8 and from there to a position in list 7. A
// missing link, a bad index or a cell that no longer fits gives the point (255, 255, 15), which
// callers must test for.
uint32_t Game::GetLinkedGateExit(const MapCell& gate) const {
  const uint32_t none = mappoint::Pack(255, 255, 15);
  int index = gate.data;
  const auto& links = teleporterLists[8];
  if (index < 0 || static_cast<size_t>(index) >= links.size() || links[index] < 0 ||
      static_cast<size_t>(links[index]) >= teleporterLists[7].size())
    return none;
  uint32_t exit = static_cast<uint32_t>(teleporterLists[7][links[index]]);
  int x = mappoint::X(exit), y = mappoint::Y(exit), level = mappoint::Level(exit);
  if (!map.IsOnMap(x, y, level)) return none;
  const MapCell& c = map.Cell(x, y, level);
  // Class 34 is accepted because a hero standing on the exit hides the gate's own class.
  return c.objectClass == 34 || c.objectClass == 103 ? exit : none;
}

// Collects the usable cells of the list and draws one of them evenly. Returns false without a
// draw, and with out unchanged, when there is none.
bool Game::PickRandomTeleportTarget(const std::vector<int32_t>& list, uint32_t& out, int objectClass, int32_t excluded) {
  std::vector<uint32_t> targets;
  int team = currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS ? scenarioHeader.team[currentPlayerIndex] : -1;
  for (int32_t p : list) {
    uint32_t point = static_cast<uint32_t>(p);
    int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
    if (!map.IsOnMap(x, y, level)) continue;
    const MapCell& c = map.Cell(x, y, level);
    bool enemyHero = false;
    if (c.objectClass == 34 && c.data >= 0 && c.data < MAX_HEROES) {
      int owner = heroes[c.data].owner;
      // A hero of another team, or of no player, does not block the exit. A hero of the current
      // player's team does, because the cell then shows class 34 instead of objectClass; this also
      // rules out an entrance on which the traveller stands.
      enemyHero = owner < 0 || owner >= MAX_PLAYERS || scenarioHeader.team[owner] != team;
    }
    if (enemyHero || (c.objectClass == objectClass && c.data != excluded && (c.flags & CELL_ENTRANCE)))
      targets.push_back(point);
  }
  if (targets.empty()) return false;
  out = targets[RandomInRange(1, static_cast<int>(targets.size())) - 1];
  return true;
}

bool Game::PickOneWayTeleportExit(int subtype, uint32_t& out) {
  if (subtype < 0 || subtype > 2) return false;
  // The word of a class 44 cell is a list index and so never negative; -1 therefore excludes
  // nothing.
  return PickRandomTeleportTarget(teleporterLists[3 + subtype], out, 44, -1);
}

bool Game::PickTwoWayTeleportExit(int subtype, int32_t entranceData, uint32_t& out) {
  if (subtype < 0 || subtype > 2) return false;
  // The entrance's own word is excluded, so the journey cannot end where it began.
  return PickRandomTeleportTarget(teleporterLists[subtype], out, 45, entranceData);
}

bool Game::PickTollTeleportExit(int32_t entranceData, uint32_t& out) {
  return PickRandomTeleportTarget(teleporterLists[6], out, 111, entranceData);
}

// Entries with present 0 stay out of the count, so the result can be smaller than the size of the
// list.
int Game::CountBoats() const {
  return static_cast<int>(std::count_if(boats.begin(), boats.end(), [](const Boat& b) { return b.present != 0; }));
}
