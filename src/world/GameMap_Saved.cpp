// The map section of a saved game. Loading rebuilds the map from this section alone: no map
// file or mask file is opened and no object is placed again, since the cells come with their
// draw entries, flags, classes and main objects. The objects' data words are not part of the
// section (they read back as -1); the cells keep the data that matters. The templates'
// sprites come from the resource cache, as when the map file was read.
#include <string>

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "engine/res/ResourceManager.h"
#include "world/GameMap.h"
#include "world/SavedGame.h"

namespace {

constexpr uint32_t MAX_SAVED_TEMPLATES = 65535;  // template indexes are kept in 16 bits
constexpr uint32_t MAX_SAVED_OBJECTS = 32767;    // cells keep object indexes in 16 signed bits
constexpr uint32_t MAX_SAVED_EVENTS = 65535;

template <typename T>
bool ReadList(BinaryReader& r, std::vector<T>& list, uint32_t count) {
  list.assign(count, T{});
  for (uint32_t i = 0; i < count && r.Ok(); ++i)
    if (!list[i].Read(r)) return false;
  return r.Ok();
}

}  // namespace

int GameMap::WriteToSave(BinaryWriter& w) const {
  for (const MapCell& c : cells) c.Write(w);
  w.I32(static_cast<int32_t>(templates.size()));
  for (const ObjectTemplate& t : templates) t.Write(w);
  w.I32(static_cast<int32_t>(objects.size()));
  for (const MapObject& o : objects) o.Write(w);
  w.I16(static_cast<int16_t>(rewardRecords.size()));
  for (const RewardRecord& rr : rewardRecords) rr.Write(w);
  w.I16(static_cast<int16_t>(guardRecords.size()));
  for (const GuardRecord& g : guardRecords) g.Write(w);
  w.I16(static_cast<int16_t>(monsterMessages.size()));
  for (const MonsterMessage& m : monsterMessages) m.Write(w);
  WriteSeerHuts(w, seerHuts);
  w.I32(static_cast<int32_t>(timedEvents.size()));
  for (const TimedEvent& e : timedEvents) e.Write(w);
  w.I32(static_cast<int32_t>(townEvents.size()));
  for (const TownEvent& e : townEvents) e.Write(w);
  return 0;
}

int GameMap::ReadFromSave(BinaryReader& r, int newSize, bool withUnderground) {
  if (!Allocate(newSize, withUnderground)) {
    r.Fail("map size " + std::to_string(newSize) + " out of range");
    return -1;
  }
  r.SetRecord("map cell");
  for (MapCell& c : cells)
    if (!c.Read(r)) return -1;
  templates.clear();
  objects.clear();
  guardRecords.clear();
  monsterMessages.clear();
  rewardRecords.clear();
  timedEvents.clear();
  townEvents.clear();
  seerHuts.clear();
  sprites.clear();

  r.SetRecord("object template");
  if (!ReadList(r, templates, r.Count32(MAX_SAVED_TEMPLATES, "template"))) return -1;
  sprites.reserve(templates.size());
  for (const ObjectTemplate& t : templates) sprites.emplace_back(ResourceManager::GetSprite(t.spriteName.c_str()));
  r.SetRecord("map object");
  if (!ReadList(r, objects, r.Count32(MAX_SAVED_OBJECTS, "object"))) return -1;
  r.SetRecord("reward record");
  if (!ReadList(r, rewardRecords, r.Count16(MAX_SHORT_LIST, "reward record"))) return -1;
  r.SetRecord("guard record");
  if (!ReadList(r, guardRecords, r.Count16(MAX_SHORT_LIST, "guard record"))) return -1;
  r.SetRecord("monster message");
  if (!ReadList(r, monsterMessages, r.Count16(MAX_SHORT_LIST, "monster message"))) return -1;
  r.SetRecord("seer hut");
  if (ReadSeerHuts(r, seerHuts) < 0) return -1;
  r.SetRecord("timed event");
  if (!ReadList(r, timedEvents, r.Count32(MAX_SAVED_EVENTS, "timed event"))) return -1;
  r.SetRecord("town event");
  if (!ReadList(r, townEvents, r.Count32(MAX_SAVED_EVENTS, "town event"))) return -1;
  if (!r.Ok()) return -1;

  // The objects' state lives in their cells; the object records get it back from a cell
  // recomputation with write-back.
  for (MapObject& o : objects) {
    o.data = -1;
    o.randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  }
  return 0;
}
