// Ambient sounds: up to four looping samples of the map objects nearest the view centre, each
// at a volume by its distance in square rings (0 the centre cell, at most 3). Updating makes two
// passes over the rings: the first only brings the loops already playing to their nearest
// source, the second gives free or out-of-range channels to new sources, nearest first, so a
// nearer source is never displaced by a farther one. The looping samples stay cached between
// updates and are trimmed before anything big is loaded.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundManager.h"
#include "world/Game.h"

namespace {

// Rings 0 to 3 make a square of 7 by 7 cells round the centre, so each pass looks at 49 cells.
constexpr int MAX_RING = 3;
// A playing channel holds either a ring from 0 to 3 or IDLE_DISTANCE once the scan is over, so
// this limit only has to lie between the two.
constexpr int LOST_DISTANCE = 5;  // a channel farther than this found no source
constexpr int IDLE_DISTANCE = 127;
constexpr int AMBIENT_GROUP = 3;
constexpr int NARROW_MAP_SIZE = 144;
constexpr int COAST_SPRITE_LIMIT = 21;  // water frames below this are coast pieces
constexpr int COAST_SOUND = 69;

// Indexed by ring. The scan ends at ring 3, so it uses the first four values.
constexpr int kVolumeByDistance[8] = {32, 28, 20, 10, 3, 2, 1, 0};

// The position here is the sound number the functions below return and also the index into
// ambientCache, so an entry cannot move alone. Sound 69, for example, is loopocea.wav.
const char* const kAmbientNames[AdvManager::AMBIENT_SOUNDS] = {
    "LoopAnim.wav", "LoopArch.wav", "LoopAren.wav", "LoopBehe.wav", "LoopBird.wav", "LoopBuoy.wav",
    "LoopCamp.wav", "LoopCave.wav", "LoopDead.wav", "LoopDevl.wav", "LoopDog.wav",  "LoopDrag.wav",
    "LoopFact.wav", "LoopFall.wav", "LoopFire.wav", "LoopFlag.wav", "LoopFoun.wav", "LoopGemP.wav",
    "LoopGrem.wav", "LoopGrif.wav", "LoopHarp.wav", "LoopHors.wav", "LoopHydr.wav", "LoopLear.wav",
    "LoopLumb.wav", "LoopMagi.wav", "LoopMark.wav", "LoopMerc.wav", "LoopMill.wav", "LoopMine.wav",
    "LoopMon1.wav", "LoopMon2.wav", "LoopMonk.wav", "LoopMons.wav", "LoopOrc.wav",  "LoopPega.wav",
    "LoopPike.wav", "LoopSanc.wav", "LoopShrin.wav", "LoopStar.wav", "LoopSulf.wav", "LoopSwar.wav",
    "LoopSwor.wav", "LoopTita.wav", "LoopUnic.wav", "LoopVolc.wav", "Loopair.wav",  "loopcrys.wav",
    "loopcurs.wav", "loopden.wav",  "loopdwar.wav", "loopeart.wav", "loopelf.wav",  "loopfaer.wav",
    "loopgard.wav", "loopgate.wav", "loopgobl.wav", "looplepr.wav", "loopmant.wav", "loopmedu.wav",
    "loopnaga.wav", "loopogre.wav", "loopsire.wav", "loopskel.wav", "looptav.wav",  "loopvent.wav",
    "loopwind.wav", "loopwhir.wav", "loopwolf.wav", "loopocea.wav",
};

// The loop of a one-creature dwelling by the creature it offers; -1 none.
int DwellingSound(int creature) {
  struct Entry {
    int creature, sound;
  };
  // Several creatures may share a loop: 48, 70, 74 and 94 all give sound 7, LoopCave.wav. A
  // creature without an entry makes its dwelling silent.
  static constexpr Entry kTable[] = {
      {0, 36},   {2, 1},    {100, 1},  {4, 19},   {30, 19},  {6, 42},   {8, 32},   {10, 21},  {14, 21},
      {12, 37},  {16, 50},  {18, 52},  {20, 35},  {22, 54},  {24, 44},  {26, 11},  {68, 11},  {82, 11},
      {28, 18},  {34, 25},  {36, 25},  {38, 60},  {40, 43},  {42, 14},  {50, 14},  {114, 14}, {44, 65},
      {52, 65},  {46, 10},  {48, 7},   {70, 7},   {74, 7},   {94, 7},   {54, 9},   {56, 63},  {58, 8},
      {60, 8},   {62, 8},   {64, 8},   {66, 8},   {72, 20},  {76, 59},  {78, 0},   {102, 0},  {80, 58},
      {84, 56},  {86, 68},  {88, 34},  {98, 34},  {90, 61},  {92, 4},   {96, 3},   {104, 23}, {106, 33},
      {108, 33}, {110, 22}, {112, 46}, {113, 51}, {115, 16},
  };
  for (const Entry& e : kTable)
    if (e.creature == creature) return e.sound;
  return -1;
}

// A guarded mine sounds like a cave whatever it yields; otherwise the kind picks the loop, and
// kinds 2 and 3 share sound 40. A kind of 7 or more has none.
int MineSound(const Mine& mine) {
  if (mine.guarded) return 7;
  static constexpr int kByResource[7] = {24, 39, 40, 40, 47, 17, 29};
  return mine.kind < 7 ? kByResource[mine.kind] : -1;
}

// What subtype and data mean depends on the object class: some classes choose the loop by subtype,
// and classes 17 and 53 use data as an index into the game's dwellings or mines. An index outside
// the list gives -1, no sound.
int EntranceSound(const Game& game, const MapCell& cell) {
  switch (cell.objectClass) {
    case 4: return 2;
    case 7: case 99: return 26;
    case 11: return 5;
    case 12: return 6;
    case 16: {
      static constexpr int kBySubtype[7] = {7, 50, 19, 14, 59, 60, 23};
      return cell.subtype >= 0 && cell.subtype < 7 ? kBySubtype[cell.subtype] : -1;
    }
    case 17: {
      if (cell.data < 0 || static_cast<size_t>(cell.data) >= game.dwellings.size()) return -1;
      // Only the first creature slot decides the loop, even if the dwelling offers more.
      return DwellingSound(game.dwellings[static_cast<size_t>(cell.data)].creatures[0]);
    }
    case 20: return cell.subtype == 0 ? 43 : cell.subtype == 1 ? 12 : -1;
    case 23: case 35: case 107: return 41;
    case 25: return 11;
    case 28: return 53;
    case 30: case 48: return 16;
    case 31: return 13;
    case 32: return 54;
    case 33: return cell.subtype == 0 ? 41 : cell.subtype == 1 ? 25 : -1;
    case 43: case 44: return 30;
    case 45: return 31;
    case 47: return 25;
    case 51: case 78: return 27;
    case 53: {
      if (cell.data < 0 || static_cast<size_t>(cell.data) >= game.mines.size()) return -1;
      return MineSound(game.mines[static_cast<size_t>(cell.data)]);
    }
    case 55: return 57;
    case 60: return 14;
    case 61: return 39;
    case 64: return 15;
    case 80: case 96: return 37;
    case 84: return 8;
    case 87: return 24;
    case 88: case 89: case 90: return 38;
    case 92: return 62;
    case 94: return 21;
    case 95: return 64;
    case 97: return 49;
    case 100: return 23;
    case 103: return 55;
    case 106: return 12;
    case 109: return 28;
    case 111: return 67;
    case 112: return 66;
    default: return -1;
  }
}

}  // namespace

// The order of the tests sets the priority: a coast cell sounds as coast even if an object has its
// entrance there. Objects otherwise sound from their entrance cell, except class 158, which also
// sounds from its other cells. The map check comes first because the rings run past the map's
// edge.
int AmbientSoundForCell(int x, int y, int level) {
  if (!game || !game->map.IsOnMap(x, y, level)) return -1;
  const MapCell& cell = game->map.Cell(x, y, level);
  if (cell.terrain == 8 && cell.terrainSprite < COAST_SPRITE_LIMIT) return COAST_SOUND;
  if (cell.flags & CELL_ENTRANCE) return EntranceSound(*game, cell);
  if (cell.objectClass == 0) {
    int ground = GetSpecialGroundClass(*game, cell);
    return ground == 21 ? 48 : ground == 46 ? 25 : -1;
  }
  return cell.objectClass == 158 ? 45 : -1;
}

void AdvManager::UpdateAmbientSoundsAtViewCentre(bool restart) {
  UpdateAmbientSounds(viewX + CENTRE_COLUMN, viewY + CENTRE_ROW, viewLevel, restart);
}

// The first loop runs even when x is negative or the volume is zero, so a restart with such
// arguments stops every loop and starts none. Without restart those early returns leave playing
// samples as they are.
void AdvManager::UpdateAmbientSounds(int x, int y, int level, bool restart) {
  if (!soundManager || !soundManager->CanPlay()) return;
  for (AmbientChannel& channel : ambientChannels) {
    if (channel.sound < 0) continue;
    if (restart) {
      soundManager->StopSample(channel.handle);
      channel.sound = -1;
      channel.handle = {};
    }
    // Marks the channel as not yet claimed in this update. Unless a cell brings the distance down
    // again, the last loop below stops it.
    channel.distance = IDLE_DISTANCE;
  }
  if (x < 0 || settings.soundVolume == 0) return;
  for (AmbientChannel& channel : ambientChannels) channel.volumeDue = false;
  for (int pass = 1; pass <= 2; ++pass) {
    ConsiderAmbientCell(x, y, level, 0, pass);
    for (int d = 1; d <= MAX_RING; ++d) {
      // Each side takes 2d cells and leaves its last corner to the next side, so no cell of a ring
      // is visited twice. Ring 1 has i = -1 and 0, which gives 4 sides of 2 cells, 8 in all.
      for (int i = -d; i < d; ++i) {
        ConsiderAmbientCell(x + i, y - d, level, d, pass);  // top, left to right
        ConsiderAmbientCell(x + d, y + i, level, d, pass);  // right, top to bottom
        ConsiderAmbientCell(x - i, y + d, level, d, pass);  // bottom, right to left
        ConsiderAmbientCell(x - d, y - i, level, d, pass);  // left, bottom to top
      }
    }
  }
  for (AmbientChannel& channel : ambientChannels) {
    if (channel.distance > LOST_DISTANCE) {
      if (channel.sound >= 0) soundManager->StopSample(channel.handle);
      channel.sound = -1;
      channel.handle = {};
    } else if (channel.volumeDue) {
      // Volumes are set once here, after both passes, and only for channels whose distance was
      // renewed. A loop started in the second pass already has its volume from the sample.
      soundManager->SetSampleState(channel.handle, 100, kVolumeByDistance[channel.distance]);
      channel.volumeDue = false;
    }
  }
}

// A sound holds at most one channel: a cell whose sound is already playing can only shorten that
// channel's distance, and the return keeps it from taking a second one.
void AdvManager::ConsiderAmbientCell(int x, int y, int level, int distance, int pass) {
  int sound = AmbientSoundForCell(x, y, level);
  if (sound < 0 || sound >= AMBIENT_SOUNDS) return;
  for (AmbientChannel& channel : ambientChannels) {
    if (channel.sound != sound) continue;
    if (distance < channel.distance) {
      channel.distance = distance;
      channel.volumeDue = true;
    }
    return;
  }
  if (pass == 1) return;
  // Only a channel strictly farther than the new source qualifies, and the first one wins a tie.
  // With distances 1, 3, 127 and 2, a source in ring 2 takes the channel at 127.
  AmbientChannel* farthest = nullptr;
  for (AmbientChannel& channel : ambientChannels)
    if (channel.distance > distance && (!farthest || channel.distance > farthest->distance)) farthest = &channel;
  if (!farthest) return;
  // The old loop must stop before its handle is overwritten and before the trim below, which may
  // release its sample now that no channel names it.
  if (farthest->sound >= 0) soundManager->StopSample(farthest->handle);
  farthest->sound = sound;
  farthest->distance = distance;
  farthest->handle = {};
  farthest->volumeDue = false;
  if (!ambientCache[sound]) {
    TrimAmbientSounds(4);
    ambientCache[sound] = soundManager->Samples().Get(kAmbientNames[sound]);
  }
  Sample* sample = ambientCache[sound];
  // The channel stays assigned to the sound even if no sample was loaded, so later updates match
  // it in the first pass and do not try the load again while a source is in range.
  if (!sample) return;
  sample->volume = kVolumeByDistance[distance];
  sample->loops = 0;
  sample->group = AMBIENT_GROUP;
  farthest->handle = soundManager->PlaySample(sample);
}

// Computes how many cached samples may stay: with extraSlots 4, a budget of 1000 and a map of size
// 72 it is 4 + 10 + 1 = 15. Samples named by a channel stay even beyond that number.
void AdvManager::TrimAmbientSounds(int extraSlots) {
  int slots = extraSlots + (memoryBudget > 0 ? memoryBudget / 100 : 0);
  if (!game || game->map.size != NARROW_MAP_SIZE) ++slots;
  if (slots >= AMBIENT_SOUNDS) return;
  std::array<bool, AMBIENT_SOUNDS> keep{};
  int kept = 0;
  for (const AmbientChannel& channel : ambientChannels) {
    if (channel.sound >= 0 && channel.sound < AMBIENT_SOUNDS && !keep[channel.sound]) {
      keep[channel.sound] = true;
      if (ambientCache[channel.sound]) ++kept;
    }
  }
  // The slots left over go to the lowest sound numbers, not to the loops used last.
  for (int s = 0; s < AMBIENT_SOUNDS && kept < slots; ++s) {
    if (ambientCache[s] && !keep[s]) {
      keep[s] = true;
      ++kept;
    }
  }
  for (int s = 0; s < AMBIENT_SOUNDS; ++s) {
    if (keep[s] || !ambientCache[s]) continue;
    if (soundManager) soundManager->Samples().Release(ambientCache[s]);
    ambientCache[s] = nullptr;
  }
}

// Channels are stopped before the cache is released, so no sample is given back while it still
// plays.
void AdvManager::ReleaseAmbientSounds() {
  for (AmbientChannel& channel : ambientChannels) {
    if (channel.sound >= 0 && soundManager) soundManager->StopSample(channel.handle);
    channel = AmbientChannel{};
  }
  for (Sample*& sample : ambientCache) {
    if (sample && soundManager) soundManager->Samples().Release(sample);
    sample = nullptr;
  }
}
