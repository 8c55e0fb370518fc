// Samples, music and the two media archives.
//
// Samples are synthesised at 22050 Hz, 16-bit mono: each name gets its own kind of sound (a
// tone, a noise burst or a chord), pitch and length from a hash of the name, so no two sound
// alike. Music tracks are short looping melodies encoded to MP3 with LAME at a constant bit
// rate and without a VBR header, so the bytes are the same on every run.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MediaData.h"
#include "engine/core/BinaryReader.h"

namespace {

// Every sample the code plays by name (without ".wav"). Add a name here when code starts to
// play a new one.
const char* const kSampleNames[] = {
    "button",   // every button's click
    "default",  // stands in for a missing sample
    "newday",   // the start of a game and of every day
    // the chat log: chat lines, a player leaving, system notices, the turn timer, a player joining
    "chat", "playexit", "sysmsg", "timeover", "playcome",
    // the ambient loops of map objects near the adventure view's centre
    "LoopAnim", "LoopArch", "LoopAren", "LoopBehe", "LoopBird", "LoopBuoy", "LoopCamp", "LoopCave",
    "LoopDead", "LoopDevl", "LoopDog", "LoopDrag", "LoopFact", "LoopFall", "LoopFire", "LoopFlag",
    "LoopFoun", "LoopGemP", "LoopGrem", "LoopGrif", "LoopHarp", "LoopHors", "LoopHydr", "LoopLear",
    "LoopLumb", "LoopMagi", "LoopMark", "LoopMerc", "LoopMill", "LoopMine", "LoopMon1", "LoopMon2",
    "LoopMonk", "LoopMons", "LoopOrc", "LoopPega", "LoopPike", "LoopSanc", "LoopShrin", "LoopStar",
    "LoopSulf", "LoopSwar", "LoopSwor", "LoopTita", "LoopUnic", "LoopVolc", "Loopair", "loopcrys",
    "loopcurs", "loopden", "loopdwar", "loopeart", "loopelf", "loopfaer", "loopgard", "loopgate",
    "loopgobl", "looplepr", "loopmant", "loopmedu", "loopnaga", "loopogre", "loopsire", "loopskel",
    "looptav", "loopvent", "loopwind", "loopwhir", "loopwolf", "loopocea",
    // the walk: hoof beats by the terrain under the hero (0-9), wing beats for a flying hero (10)
    "horse00", "horse01", "horse02", "horse03", "horse04", "horse05", "horse06", "horse07", "horse08",
    "horse09", "horse10",
    // the visits of map objects by their kind ("Mystery" also serves a guarded mine)
    "Mystery", "Nomad", "Treasure", "Cavehead", "Morale", "Expernce", "Lighthouse", "Luck", "Rogue", "Military",
    "Dragon", "Genie", "GetProtection", "Gazebo", "Faerie", "flagmine", "Store", "Chest", "Quest", "Graveyard",
    "Temple", "Danger",
    // an object vanishing from the map, things picked up, a hero leaving through a teleporter
    "killfade", "pickup01", "pickup02", "pickup03", "pickup04", "pickup05", "pickup06", "pickup07", "telptout",
    // the adventure spells: boats called and sunk, visions, disguise, flight, water walking, the views
    "SummBoat", "ScutBoat", "Visions", "Disguise", "FlySpell", "WatrWalk", "view",
    // a building rising in a town, a hero hired in its tavern
    "buildtwn",
    // the puzzle map, the spade, the grail unearthed
    "Obelisk", "DIGSOUND", "UltimateArtifact",
    // the campaign scenarios' narrations
    "g1a", "g1b", "g1c", "g2a", "g2b", "g2c", "g2d", "n1a", "n1b", "n1c_d", "g3a", "g3b",
    "g3c", "e1a", "e1b", "e1c", "e2a", "e2b", "e2c", "e2d", "s1a", "s1b", "s1c", "e2Ae",
};
// The narrations are spoken for a few seconds, not a short sound.
constexpr int kNarrationMs = 2600;
bool IsNarration(const std::string& name) {
  for (size_t i = 0; i < std::size(kSampleNames); ++i)
    if (name == kSampleNames[i]) return i + 24 >= std::size(kSampleNames);
  return false;
}

// Every track the code asks for (without ".mp3").
const char* const kTrackNames[] = {
    "combat01", "combat02", "combat03", "combat04",  // battles
    "Water", "Dirt",                                 // the adventure map's terrains
    "aitheme0",                                      // computer players' turns
    "StrongHold",                                    // towns
    "win battle", "losecombat", "defend castle",     // the end of a battle
    "retreat battle", "surrender battle", "losecastle",
    // the campaign window's themes and the narrations' music
    "GoodTheme", "NeutralTheme", "EvilTheme", "SecretTheme", "CampainMusic01", "CampainMusic02", "CampainMusic03",
    "CampainMusic04", "CampainMusic05", "CampainMusic06", "CampainMusic07", "CampainMusic08", "CampainMusic09",
};

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

std::vector<uint8_t> Wav(const std::vector<int16_t>& pcm) { return WavImage(pcm, kRate, 16); }

// A walk loop of 600 ms: four hoof beats, each a short thump whose pitch and grit follow the
// terrain (soft and low on sand and snow, sharp on rock), or for a flying hero two slow wing
// beats of rushing air. The loop starts and ends quiet, so it repeats without a click.
std::vector<int16_t> SynthesiseWalk(int terrain) {
  const size_t count = static_cast<size_t>(kRate) * 600 / 1000;
  std::vector<int16_t> pcm(count);
  uint32_t noise = 0x9E3779B9u + static_cast<uint32_t>(terrain) * 7919u;
  const bool flying = terrain == 10;
  const double pitch = 70.0 + 14.0 * terrain;
  const double grit = flying ? 1.0 : 0.15 + 0.07 * terrain;
  const double beat = flying ? 0.3 : 0.15;  // seconds between beats
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double since = std::fmod(flying ? t : t + beat / 2, beat);  // hoof beats fall mid-loop
    noise = noise * 1103515245u + 12345u;
    double n = static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0;
    double v;
    if (flying) {
      double swell = std::sin(3.14159265358979 * since / beat);
      v = n * swell * swell * 0.8;
    } else {
      double envelope = std::exp(-since * 60.0);
      v = (std::sin(kTwoPi * pitch * since) * (1.0 - grit) + n * grit) * envelope;
    }
    pcm[i] = static_cast<int16_t>(std::clamp(v * 14000.0, -32000.0, 32000.0));
  }
  return pcm;
}

std::vector<int16_t> Synthesise(const std::string& name) {
  if (name.size() == 7 && name.compare(0, 5, "horse") == 0) return SynthesiseWalk(std::stoi(name.substr(5)));
  uint32_t h = Hash(name);
  int kind = static_cast<int>(h % 3);
  int ms = 120 + static_cast<int>((h >> 4) % 280);
  if (name == "button") {
    kind = 0;
    ms = 60;
  }
  if (IsNarration(name)) ms = kNarrationMs;
  // Ambient loops repeat without end: two seconds at an even level, with short fades so the
  // seam does not click.
  const bool loop = name.size() > 4 && (name[0] == 'l' || name[0] == 'L') && name.compare(1, 3, "oop") == 0;
  if (loop) ms = 2000;
  double pitch = 200.0 + static_cast<double>((h >> 12) % 700);
  size_t count = static_cast<size_t>(kRate) * ms / 1000;
  std::vector<int16_t> pcm(count);
  uint32_t noise = h | 1;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double envelope = loop ? std::min({1.0, t * 50.0, static_cast<double>(count - i) / kRate * 50.0}) * 0.5
                           : std::min(1.0, t * 200.0) * (1.0 - static_cast<double>(i) / count);
    double v;
    if (kind == 0) {
      v = std::sin(kTwoPi * pitch * t) + 0.3 * std::sin(kTwoPi * pitch * 2 * t);
    } else if (kind == 1) {
      noise = noise * 1103515245u + 12345u;
      v = (static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0) * (0.6 + 0.4 * std::sin(kTwoPi * 30 * t));
    } else {
      v = (std::sin(kTwoPi * pitch * t) + std::sin(kTwoPi * pitch * 1.26 * t) + std::sin(kTwoPi * pitch * 1.5 * t)) / 2;
    }
    pcm[i] = static_cast<int16_t>(std::clamp(v * envelope * 12000.0, -32000.0, 32000.0));
  }
  return pcm;
}

// A 4-second melody of eight notes from a scale, chosen by the track's name.
std::vector<uint8_t> EncodeTrack(const std::string& name) {
  static const double scale[8] = {261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9, 523.3};
  uint32_t h = Hash(name);
  const size_t noteLength = kRate / 2;
  std::vector<int16_t> pcm;
  for (int note = 0; note < 8; ++note) {
    double pitch = scale[(h >> (note * 3)) % 8] / (name.rfind("combat", 0) == 0 ? 2 : 1);
    for (size_t i = 0; i < noteLength; ++i) {
      double t = static_cast<double>(i) / kRate;
      double envelope = std::min(1.0, t * 50.0) * (1.0 - 0.7 * static_cast<double>(i) / noteLength);
      double v = std::sin(kTwoPi * pitch * t) + 0.4 * std::sin(kTwoPi * pitch * 1.5 * t);
      pcm.push_back(static_cast<int16_t>(v * envelope * 9000.0));
    }
  }
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, 32);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 0);
  std::vector<uint8_t> mp3;
  if (lame_init_params(lame) == 0) {
    std::vector<uint8_t> buffer(pcm.size() * 5 / 4 + 7200);
    int made = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buffer.data(),
                                  static_cast<int>(buffer.size()));
    if (made > 0) mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + made);
    made = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (made > 0) mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + made);
  }
  lame_close(lame);
  if (mp3.empty()) std::fprintf(stderr, "datagen: LAME could not encode %s\n", name.c_str());
  return mp3;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> SynthesiseSamples() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> samples;
  for (const char* name : kSampleNames) samples.emplace_back(name, Wav(Synthesise(name)));
  return samples;
}

std::vector<uint8_t> WavImage(const std::vector<int16_t>& pcm, int rate, int bits) {
  BinaryWriter out;
  const uint32_t bytes = bits == 8 ? 1 : 2;
  uint32_t dataSize = static_cast<uint32_t>(pcm.size() * bytes), pad = dataSize & 1;  // chunks have even sizes
  out.Bytes("RIFF", 4);
  out.U32(36 + dataSize + pad);
  out.Bytes("WAVEfmt ", 8);
  out.U32(16);
  out.U16(1);  // PCM
  out.U16(1);  // mono
  out.U32(static_cast<uint32_t>(rate));
  out.U32(static_cast<uint32_t>(rate) * bytes);
  out.U16(static_cast<uint16_t>(bytes));
  out.U16(static_cast<uint16_t>(bits == 8 ? 8 : 16));
  out.Bytes("data", 4);
  out.U32(dataSize);
  for (int16_t s : pcm) {
    if (bytes == 1)
      out.U8(static_cast<uint8_t>(std::min(255, (s + 32768 + 128) >> 8)));  // 8-bit samples are unsigned
    else
      out.I16(s);
  }
  if (pad) out.U8(0);
  return out.Take();
}

std::vector<uint8_t> WriteMediaArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                                       bool withSizes) {
  BinaryWriter out;
  out.U32(static_cast<uint32_t>(entries.size()));
  size_t offset = 4 + entries.size() * (40 + (withSizes ? 8 : 4));
  for (const auto& [name, bytes] : entries) {
    out.FixedString(name, 40);
    out.U32(static_cast<uint32_t>(offset));
    if (withSizes) out.U32(static_cast<uint32_t>(bytes.size()));
    offset += bytes.size();
  }
  for (const auto& entry : entries) out.Bytes(entry.second.data(), entry.second.size());
  return out.Take();
}

void AddMedia(DataSet& data, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& moreSamples,
              const ClipSizes& clipSizes) {
  auto samples = SynthesiseSamples();
  samples.insert(samples.end(), moreSamples.begin(), moreSamples.end());
  data.AddFile("DATA/tarnholt.snd", WriteMediaArchive(samples, true));
  std::vector<std::pair<std::string, std::vector<uint8_t>>> clips;
  for (const GeneratedClip& c : DrawClips(clipSizes)) clips.emplace_back(c.fileName, WriteSmacker(c.clip));
  data.AddFile("DATA/Video.vid", WriteMediaArchive(clips, false));
  for (const char* track : kTrackNames) data.AddFile(std::string("mp3/") + track + ".mp3", EncodeTrack(track));
}
