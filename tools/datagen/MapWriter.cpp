/*
 * Turns a map definition into the bytes of a map file. WriteMapBytes writes header, players,
 * rules, tiles, templates, objects and events in one fixed order. The functions in mapdata build
 * the variable parts beforehand: the class data of objects and the victory and loss blocks, which
 * WriteMapBytes copies without a length. Optional parts are preceded by a flag or count that tells
 * a reader whether they follow, so a field added, dropped or moved shifts everything behind it.
 * GzipDeterministic packs finished bytes so that equal input gives equal headers.
 */
#include "MapWriter.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/BinaryReader.h"

namespace datagen {

namespace {

// The length counts bytes, not characters, and no terminator follows; an empty string is just a
// zero length.
void LongString(BinaryWriter& w, const std::string& s) {
  w.I32(static_cast<int32_t>(s.size()));
  w.Bytes(s.data(), s.size());
}

// Writes the low 48 bits, lowest byte first; bits 48 and above are dropped.
void FileMask(BinaryWriter& w, uint64_t mask) {
  for (int b = 0; b < 6; ++b) w.U8(static_cast<uint8_t>(mask >> (8 * b)));
}

// Shared by the map's own events and by Town, which appends buildings and creatures to each one.
void WriteEvent(BinaryWriter& w, const MapEventDef& e) {
  LongString(w, e.name);
  LongString(w, e.message);
  for (int32_t v : e.resources) w.I32(v);
  w.U8(e.playerMask);
  w.U8(e.appliesToComputer);
  w.I16(e.firstDay);
  w.I16(e.repeatInterval);
  w.Zeros(16);
}

}  // namespace

void MapFileDef::FillTiles(uint8_t terrain, uint8_t sprite) {
  MapTile t;
  t.terrain = terrain;
  t.terrainSprite = sprite;
  // Needs size and underground to be set first: size 36 gives 1296 tiles, or 2592 with an
  // underground. The file holds no tile count, so a later change of either would leave the list
  // out of step with the header.
  tiles.assign(static_cast<size_t>(size) * size * (underground ? 2 : 1), t);
}

// Returns the index that objects store in templateIndex. An equal template is reused, and new ones
// are only appended, so indices handed out earlier stay valid.
int MapFileDef::AddTemplate(const MapTemplateDef& t) {
  for (size_t i = 0; i < templates.size(); ++i) {
    const MapTemplateDef& o = templates[i];
    if (o.sprite == t.sprite && o.passability == t.passability && o.action == t.action &&
        o.objectClass == t.objectClass && o.subclass == t.subclass && o.overlay == t.overlay)
      return static_cast<int>(i);
  }
  templates.push_back(t);
  return static_cast<int>(templates.size() - 1);
}

MapBytes WriteMapBytes(const MapFileDef& m) {
  BinaryWriter w;
  w.I32(m.version);
  // The flag byte says that the scenario has a description: the lists show it only then.
  w.U8(m.flag || !m.description.empty() ? 1 : 0);
  w.I32(m.size);
  w.U8(m.underground);
  LongString(w, m.name);
  LongString(w, m.description);
  w.U8(m.difficulty);
  for (const MapPlayerDef& p : m.players) {
    w.U8(p.human);
    w.U8(p.computer);
    w.I8(p.aiBehaviour);
    w.U8(p.townTypes);
    w.U8(p.randomTown);
    w.U8(p.hasMainTown);
    // The position is written only with a main town; the flag just before it tells a reader
    // whether these three bytes follow.
    if (p.hasMainTown) {
      w.U8(p.townX);
      w.U8(p.townY);
      w.U8(p.townLevel);
    }
    w.U8(p.heroAtMainTown);
    w.U8(p.mainHero);
    // 255 means no main hero, and portrait and name are then left out.
    if (p.mainHero != 255) {
      w.U8(p.mainHeroPortrait);
      LongString(w, p.mainHeroName);
    }
  }
  w.Bytes(m.victory.data(), m.victory.size());
  w.Bytes(m.loss.data(), m.loss.size());
  w.U8(m.teamCount);
  // A team count of 0 ends the section; otherwise eight entries follow, whatever the count.
  if (m.teamCount) w.Bytes(m.teams.data(), 8);
  w.Bytes(m.heroMask.data(), 16);
  w.Zeros(31);
  w.I32(static_cast<int32_t>(m.rumours.size()));
  for (const auto& [name, text] : m.rumours) {
    LongString(w, name);
    LongString(w, text);
  }
  for (const MapTile& t : m.tiles)
    for (uint8_t b : {t.terrain, t.terrainSprite, t.river, t.riverSprite, t.road, t.roadSprite, t.flags}) w.U8(b);
  w.I32(static_cast<int32_t>(m.templates.size()));
  for (const MapTemplateDef& t : m.templates) {
    LongString(w, t.sprite);
    FileMask(w, t.passability);
    FileMask(w, t.action);
    w.Zeros(4);
    w.I32(t.objectClass);
    w.I32(t.subclass);
    w.U8(0);
    w.U8(t.overlay);
    w.Zeros(16);
  }
  w.I32(static_cast<int32_t>(m.objects.size()));
  for (const MapObjectDef& o : m.objects) {
    w.U8(o.x);
    w.U8(o.y);
    w.U8(o.level);
    w.I32(o.templateIndex);
    w.Zeros(5);
    // No length precedes the class data, so it must have the layout that the class of the object's
    // template calls for.
    w.Bytes(o.classData.data(), o.classData.size());
  }
  w.I32(static_cast<int32_t>(m.events.size()));
  for (const MapEventDef& e : m.events) WriteEvent(w, e);
  return w.Take();
}

MapBytes GzipDeterministic(const MapBytes& bytes) {
  z_stream z{};
  // Window bits 15 + 16: a gzip stream. The header is set in full, so that it has no time stamp
  // and names the same system wherever the generator runs.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The zeroed header carries time 0, which in gzip means no time stamp, and 3 stands for Unix. It
  // has to be set after deflateInit2 and before the first deflate, and must stay alive until the
  // header is written.
  gz_header header{};
  header.os = 3;
  deflateSetHeader(&z, &header);
  // deflateBound is asked after the header is set, so its result covers the header. With that much
  // room a single deflate call with Z_FINISH can complete the stream, and total_out then gives the
  // real size.
  MapBytes out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

MapBytes MaskEntry(int width, int height, uint64_t first, uint64_t second) {
  BinaryWriter w;
  w.U8(static_cast<uint8_t>(width));
  w.U8(static_cast<uint8_t>(height));
  FileMask(w, first);
  FileMask(w, second);
  return w.Take();
}

uint64_t FootprintMask(int width, int height) {
  uint64_t m = 0;
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j) m |= MaskCell(i, j);
  return m;
}

namespace mapdata {

namespace {

// Writes seven slots whatever the army's size, 21 bytes in all. A negative type leaves a gap in
// the line-up, and entries past the seventh are ignored.
void Army(BinaryWriter& w, const ArmyDef& army, bool) {
  for (size_t i = 0; i < 7; ++i) {
    if (i < army.size() && army[i].type >= 0) {
      w.U8(static_cast<uint8_t>(army[i].type));
      w.I16(static_cast<int16_t>(army[i].count));
    } else {
      w.U8(0xFF);  // none (read as -1 where types are signed)
      w.I16(0);
    }
  }
}

void GuardBlock(BinaryWriter& w, const GuardDef& g) {
  LongString(w, g.message);
  w.U8(g.guards ? 1 : 0);
  if (g.guards) Army(w, *g.guards, true);
  w.Zeros(4);
}

// Without a guard this is a single zero byte. With one, message and army follow, and the army has
// a flag of its own, so a message can stand without guards.
void GuardedHead(BinaryWriter& w, const std::optional<GuardDef>& guard) {
  w.U8(guard ? 1 : 0);
  if (guard) GuardBlock(w, *guard);
}

void RewardBlock(BinaryWriter& w, const RewardDef& r) {
  GuardedHead(w, r.message);
  w.I32(r.experience);
  w.I32(r.spellPoints);
  w.I8(r.morale);
  w.I8(r.luck);
  for (int32_t v : r.resources) w.I32(v);
  w.Bytes(r.primary.data(), 4);
  // The four lists from here on each have a one-byte count, so none may hold more than 255
  // entries.
  w.U8(static_cast<uint8_t>(r.skills.size()));
  for (auto [s, l] : r.skills) {
    w.U8(static_cast<uint8_t>(s));
    w.U8(static_cast<uint8_t>(l));
  }
  w.U8(static_cast<uint8_t>(r.artifacts.size()));
  for (int a : r.artifacts) w.U8(static_cast<uint8_t>(a));
  w.U8(static_cast<uint8_t>(r.spells.size()));
  for (int s : r.spells) w.U8(static_cast<uint8_t>(s));
  w.U8(static_cast<uint8_t>(r.creatures.size()));
  for (const Stack& s : r.creatures) {
    w.U8(static_cast<uint8_t>(s.type));
    w.I16(static_cast<int16_t>(s.count));
  }
  w.Zeros(8);
}

}  // namespace

MapBytes Guarded(const std::optional<GuardDef>& guard) {
  BinaryWriter w;
  GuardedHead(w, guard);
  return w.Take();
}

MapBytes Scholar(const std::optional<GuardDef>& guard, uint8_t value) {
  BinaryWriter w;
  GuardedHead(w, guard);
  w.U8(value);
  w.Zeros(3);
  return w.Take();
}

MapBytes Resource(const std::optional<GuardDef>& guard, int32_t amount) {
  BinaryWriter w;
  GuardedHead(w, guard);
  w.I32(amount);
  w.Zeros(4);
  return w.Take();
}

MapBytes Reward(const RewardDef& reward) {
  BinaryWriter w;
  RewardBlock(w, reward);
  return w.Take();
}

MapBytes Event(const RewardDef& reward, uint8_t players, bool computer, bool removeAfterVisit) {
  BinaryWriter w;
  RewardBlock(w, reward);
  w.U8(players);
  w.U8(computer ? 1 : 0);
  w.U8(removeAfterVisit ? 1 : 0);
  w.Zeros(4);
  return w.Take();
}

MapBytes Monster(int16_t count, uint8_t disposition, const std::optional<std::string>& message,
                 std::array<int32_t, 7> resources, uint8_t artifact, uint8_t first, uint8_t second) {
  BinaryWriter w;
  w.I16(count);
  w.U8(disposition);
  w.U8(message ? 1 : 0);
  // Resources and artifact belong to the message block: without a message they are not written,
  // even if the caller passes them.
  if (message) {
    LongString(w, *message);
    for (int32_t v : resources) w.I32(v);
    w.U8(artifact);
  }
  w.U8(first);
  w.U8(second);
  w.Zeros(2);
  return w.Take();
}

MapBytes Sign(const std::string& message) {
  BinaryWriter w;
  LongString(w, message);
  w.Zeros(4);
  return w.Take();
}

// One value padded to four bytes. AbandonedMine, SpellShrine and Grail use the same layout with a
// mask, a spell or a radius in the first byte.
MapBytes Owned(uint8_t owner) {
  BinaryWriter w;
  w.U8(owner);
  w.Zeros(3);
  return w.Take();
}

MapBytes Garrison(uint8_t owner, const ArmyDef& army) {
  BinaryWriter w;
  w.U8(owner);
  w.Zeros(3);
  Army(w, army, false);
  w.Zeros(8);
  return w.Take();
}

MapBytes AbandonedMine(uint8_t resourceMask) { return Owned(resourceMask); }

MapBytes MysteryShrine(uint8_t kind, uint8_t value) {
  BinaryWriter w;
  w.U8(kind);
  w.U8(value);
  w.Zeros(6);
  return w.Take();
}

MapBytes SeerHut(uint8_t wanted, uint8_t kind, int32_t v1, int32_t v2) {
  BinaryWriter w;
  w.U8(wanted);
  w.U8(kind);
  // The kind decides how many values follow and how wide they are: kind 5 writes v1 as one byte
  // and v2 as four, kind 10 writes v2 as two. A kind without a case adds nothing.
  switch (kind) {
    case 1: case 2: w.I32(v1); break;
    case 3: case 4: case 8: case 9: w.U8(static_cast<uint8_t>(v1)); break;
    case 5: w.U8(static_cast<uint8_t>(v1)); w.I32(v2); break;
    case 6: case 7: w.U8(static_cast<uint8_t>(v1)); w.U8(static_cast<uint8_t>(v2)); break;
    case 10: w.U8(static_cast<uint8_t>(v1)); w.I16(static_cast<int16_t>(v2)); break;
    default: break;
  }
  w.Zeros(2);
  return w.Take();
}

MapBytes SpellShrine(uint8_t spell) { return Owned(spell); }
MapBytes Grail(uint8_t radius) { return Owned(radius); }

MapBytes Hero(const HeroDef& h) {
  BinaryWriter w;
  w.U8(h.owner);
  w.U8(h.heroId);
  w.U8(h.name ? 1 : 0);
  if (h.name) LongString(w, *h.name);
  w.I32(h.experience);
  w.U8(h.portrait ? 1 : 0);
  if (h.portrait) w.U8(*h.portrait);
  w.U8(h.skills ? 1 : 0);
  if (h.skills) {
    // Here the skill count takes 32 bits, unlike the single byte in RewardBlock.
    w.I32(static_cast<int32_t>(h.skills->size()));
    for (auto [s, l] : *h.skills) {
      w.U8(static_cast<uint8_t>(s));
      w.U8(static_cast<uint8_t>(l));
    }
  }
  w.U8(h.army ? 1 : 0);
  if (h.army) Army(w, *h.army, false);
  w.U8(h.formation);
  w.U8(h.worn ? 1 : 0);
  // The backpack is written only together with the worn artifacts; if worn is empty, its contents
  // are left out.
  if (h.worn) {
    w.Bytes(h.worn->data(), 18);
    w.I16(static_cast<int16_t>(h.backpack.size()));
    w.Bytes(h.backpack.data(), h.backpack.size());
  }
  w.U8(h.patrolRadius);
  w.Zeros(16);
  return w.Take();
}

MapBytes Town(const TownDef& t) {
  BinaryWriter w;
  w.U8(t.owner);
  w.U8(t.name ? 1 : 0);
  if (t.name) LongString(w, *t.name);
  w.U8(t.garrison ? 1 : 0);
  if (t.garrison) Army(w, *t.garrison, false);
  w.U8(t.formation);
  w.U8(t.customBuildings ? 1 : 0);
  // A reader finds either two six-byte building masks or the single fort byte, as the flag before
  // them says.
  if (t.customBuildings) {
    w.Bytes(t.customBuildings->first.data(), 6);
    w.Bytes(t.customBuildings->second.data(), 6);
  } else {
    w.U8(t.hasFort);
  }
  uint8_t spells[9] = {};
  // One bit per spell, so numbers must lie in 0 to 71: spell 19 sets bit 3 of byte 2, as 19 / 8 =
  // 2 and 19 % 8 = 3.
  for (int s : t.spells) spells[s / 8] |= static_cast<uint8_t>(1 << (s % 8));
  w.Bytes(spells, 9);
  w.I32(static_cast<int32_t>(t.events.size()));
  for (const TownEventDef& e : t.events) {
    WriteEvent(w, e.event);
    w.Bytes(e.buildings.data(), 6);
    for (int16_t c : e.creatures) w.I16(c);
    w.Zeros(4);
  }
  w.Zeros(3);
  return w.Take();
}

MapBytes Victory(uint8_t type, bool standardEnding, bool computer, const MapBytes& parameters) {
  // The type comes first because it tells a reader how to take the parameters, which have no
  // length of their own. Loss follows the same rule without the two flags.
  MapBytes b{type, static_cast<uint8_t>(standardEnding), static_cast<uint8_t>(computer)};
  b.insert(b.end(), parameters.begin(), parameters.end());
  return b;
}

MapBytes Loss(uint8_t type, const MapBytes& parameters) {
  MapBytes b{type};
  b.insert(b.end(), parameters.begin(), parameters.end());
  return b;
}

}  // namespace mapdata
}  // namespace datagen
