// The battle's sounds, synthesised: for every creature's sample prefix the sounds of moving,
// attacking, being hit, dying and defending (and shooting, and the two extra sounds of the
// creatures that vanish and reappear), pitched by the creature's size and coloured by its kind
// (living voices, growling beasts, hollow undead, grinding stone, creaking war machines); the
// battle openings "battle00"-"battle07", the lucky strike, the effects the battle rules play
// and the sounds of the spells cast in battle. Stored at 11025 Hz in 8 bits:
// short effects, many of them, kept small.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CombatArt.h"
#include "MediaData.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int RATE = 11025;
constexpr double TWO_PI = 6.283185307179586;

using Buffer = std::vector<double>;

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// A seeded noise source.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed | 1) {}
  double Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 9) & 0x7FFF) / 16384.0 - 1.0;
  }
};

int At(double seconds) { return static_cast<int>(seconds * RATE); }

void Grow(Buffer& b, int end) {
  if (static_cast<int>(b.size()) < end) b.resize(end, 0.0);
}

// A tone from `start` for `length` seconds gliding from f0 to f1 Hz; `harmonics` adds the
// second and third partials (a voice or a horn), `vibrato` wobbles the pitch.
void Tone(Buffer& b, double start, double length, double f0, double f1, double gain, double harmonics = 0,
          double vibrato = 0, double attack = 0.01) {
  int s = At(start), n = At(length);
  Grow(b, s + n);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = i / double(n), sec = i / double(RATE);
    double f = f0 + (f1 - f0) * t;
    f *= 1 + vibrato * std::sin(TWO_PI * 6 * sec);
    phase += TWO_PI * f / RATE;
    double env = std::min(1.0, sec / attack) * std::pow(1 - t, 1.5);
    double v = std::sin(phase) + harmonics * (0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase));
    b[s + i] += gain * env * v / (1 + harmonics * 0.8);
  }
}

// Noise through a low-pass filter whose cutoff glides from c0 to c1 Hz.
void Hiss(Buffer& b, double start, double length, double c0, double c1, double gain, uint32_t seed, double attack = 0.005,
          bool swell = false) {
  int s = At(start), n = At(length);
  Grow(b, s + n);
  Noise noise(seed);
  double low = 0, low2 = 0;
  for (int i = 0; i < n; ++i) {
    double t = i / double(n), sec = i / double(RATE);
    double cutoff = c0 + (c1 - c0) * t;
    double k = 1 - std::exp(-TWO_PI * cutoff / RATE);
    low += k * (noise.Next() - low);
    low2 += k * (low - low2);
    double env = swell ? std::sin(t * 3.14159265) : std::min(1.0, sec / attack) * std::pow(1 - t, 2);
    b[s + i] += gain * env * low2 * 2.5;
  }
}

// A low thump: a sine dropping fast in pitch (a step, a blow, a fall).
void Thump(Buffer& b, double start, double freq, double gain, double length = 0.12) {
  Tone(b, start, length, freq * 1.8, freq * 0.6, gain, 0, 0, 0.002);
}

// A metal clank: inharmonic partials ringing down.
void Clank(Buffer& b, double start, double freq, double gain, double length = 0.22) {
  for (double ratio : {1.0, 2.76, 5.4, 8.9}) Tone(b, start, length / std::sqrt(ratio), freq * ratio, freq * ratio, gain / ratio, 0, 0, 0.001);
}

// A plucked string (a bow string), by the Karplus-Strong method.
void Pluck(Buffer& b, double start, double freq, double gain, uint32_t seed, double length = 0.3) {
  int s = At(start), n = At(length), period = std::max(2, static_cast<int>(RATE / freq));
  Grow(b, s + n);
  Noise noise(seed);
  std::vector<double> ring(period);
  for (double& v : ring) v = noise.Next();
  for (int i = 0; i < n; ++i) {
    double v = ring[i % period];
    ring[i % period] = 0.497 * (v + ring[(i + 1) % period]);
    b[s + i] += gain * v;
  }
}

std::vector<int16_t> Finish(Buffer b, double level = 0.85) {
  if (b.size() & 1) b.push_back(0);
  double peak = 1e-9;
  for (double v : b) peak = std::max(peak, std::abs(v));
  std::vector<int16_t> pcm(b.size());
  int fade = std::min<int>(At(0.01), static_cast<int>(b.size()) / 2);
  for (size_t i = 0; i < b.size(); ++i) {
    double v = b[i] / peak * level;
    if (static_cast<int>(b.size() - i) <= fade) v *= (b.size() - i) / double(fade);
    pcm[i] = static_cast<int16_t>(std::clamp(v * 32767, -32767.0, 32767.0));
  }
  return pcm;
}

// ---- Creatures ----

enum Kind { LIVING, BEAST, UNDEAD, CONSTRUCT, MACHINE };

struct Voice {
  Kind kind;
  double size;   // 0.6 (smallest) .. 1.5 (largest)
  double pitch;  // voice pitch in Hz
  bool flies, shoots;
  uint32_t seed;
};

Voice VoiceOf(int id) {
  const CreatureTraits& c = creatureTraits[id];
  Voice v;
  uint32_t h = Hash(c.soundPrefix);
  v.seed = h;
  v.size = 0.6 + 0.13 * c.level + (id < NUM_TOWN_CREATURES && id % 2 ? 0.05 : 0);
  v.pitch = (260 + (h % 90)) / v.size;
  v.flies = (c.flags & 0x2) != 0;
  v.shoots = (c.flags & CREATURE_RANGED) != 0;
  if (IsWarMachine(id)) v.kind = MACHINE;
  else if (c.flags & CREATURE_UNDEAD) v.kind = UNDEAD;
  else if (c.flags & CREATURE_NOT_ALIVE) v.kind = CONSTRUCT;
  else if (c.flags & 0x1) v.kind = BEAST;  // most two-hex creatures are beasts, mounts and wyrms
  else v.kind = LIVING;
  return v;
}

// The creature's cry: a voice, a growl, a hollow moan, grinding stone or creaking wood.
void Cry(Buffer& b, const Voice& v, double start, double length, double from, double to, double gain) {
  switch (v.kind) {
    case LIVING: Tone(b, start, length, v.pitch * from, v.pitch * to, gain, 0.9, 0.03, 0.02); break;
    case BEAST:
      Tone(b, start, length, v.pitch * 0.45 * from, v.pitch * 0.45 * to, gain, 1.6, 0.08, 0.03);
      Hiss(b, start, length, 400, 250, gain * 0.4, v.seed + 3);
      break;
    case UNDEAD:
      Tone(b, start, length * 1.2, v.pitch * 0.7 * from, v.pitch * 0.7 * to, gain * 0.6, 0.2, 0.12, 0.06);
      Hiss(b, start, length * 1.2, 1500, 600, gain * 0.6, v.seed + 4, 0.05, true);
      break;
    case CONSTRUCT:
      Hiss(b, start, length, 900 / v.size, 300 / v.size, gain, v.seed + 5);
      Thump(b, start, 80 / v.size, gain * 0.7, length);
      break;
    case MACHINE:
      for (int k = 0; k < 4; ++k) Clank(b, start + k * length / 5, 180 + 40 * k, gain * 0.4, 0.08);
      Hiss(b, start, length, 500, 200, gain * 0.5, v.seed + 6);
      break;
  }
}

std::vector<int16_t> Move(const Voice& v) {
  Buffer b;
  const double loop = 0.5;
  if (v.flies) {
    for (int k = 0; k < 2; ++k) Hiss(b, k * loop / 2 + 0.02, loop / 2 - 0.04, 700 / v.size, 250 / v.size, 1.0, v.seed + k, 0.02, true);
  } else {
    int steps = v.kind == BEAST ? 4 : 2;
    for (int k = 0; k < steps; ++k) {
      double t = k * loop / steps + 0.01;
      Thump(b, t, 70 / v.size, 1.0, 0.09);
      Hiss(b, t, 0.06, 2500, 800, 0.35, v.seed + k);
      if (v.kind == CONSTRUCT || v.kind == UNDEAD) Clank(b, t + 0.01, v.kind == UNDEAD ? 900 : 300, 0.15, 0.06);
    }
  }
  Grow(b, At(loop));
  b.resize(At(loop));
  return Finish(b, 0.6);
}

std::vector<int16_t> Attack(const Voice& v) {
  Buffer b;
  Hiss(b, 0, 0.2, 600, 3500, 0.7, v.seed + 10, 0.08, true);  // the swing
  Thump(b, 0.18, 90 / v.size, 1.0);
  if (v.kind != CONSTRUCT) Cry(b, v, 0.02, 0.18, 1.0, 1.15, 0.5);
  return Finish(b);
}

std::vector<int16_t> Wince(const Voice& v) {
  Buffer b;
  Cry(b, v, 0, 0.22, 1.2, 0.8, 1.0);
  Thump(b, 0, 110 / v.size, 0.5, 0.08);
  return Finish(b);
}

std::vector<int16_t> Kill(const Voice& v) {
  Buffer b;
  Cry(b, v, 0, 0.35, 1.0, 0.55, 1.0);
  Thump(b, 0.32, 60 / v.size, 0.9, 0.15);
  Hiss(b, 0.32, 0.12, 1200, 300, 0.4, v.seed + 20);
  return Finish(b);
}

std::vector<int16_t> Defend(const Voice& v) {
  Buffer b;
  if (v.kind == LIVING || v.kind == UNDEAD) Clank(b, 0, 420 + (v.seed % 200), 0.9);
  else Thump(b, 0, 90 / v.size, 1.0, 0.15);
  Hiss(b, 0, 0.08, 3000, 1000, 0.3, v.seed + 30);
  return Finish(b);
}

// Shots: a bow's twang, a spell's rising shimmer, or a throw's rush of air.
enum ShotKind { STRING, SPELL, THROW };

ShotKind ShotOf(int id) {
  switch (id) {
    case 2: case 3: case 18: case 19: case 76: case 77: case 100: case 101: case 119: return STRING;
    case 29: case 88: case 89: case 94: case 95: case 118: return THROW;
    default: return SPELL;
  }
}

std::vector<int16_t> Shot(int id, const Voice& v) {
  Buffer b;
  switch (ShotOf(id)) {
    case STRING:
      Pluck(b, 0, id == 119 ? 110 : 220 + (v.seed % 80), 1.0, v.seed, 0.3);
      Hiss(b, 0.02, 0.15, 4000, 1500, 0.3, v.seed + 40);
      break;
    case THROW:
      Cry(b, v, 0, 0.12, 1.0, 1.1, 0.4);
      Hiss(b, 0.05, 0.25, 400, 2000, 0.9, v.seed + 41, 0.05, true);
      break;
    case SPELL:
      Tone(b, 0, 0.3, 400 + (v.seed % 200), 1200 + (v.seed % 300), 0.6, 0.3, 0.02, 0.03);
      Tone(b, 0.04, 0.28, 600 + (v.seed % 150), 1800, 0.35, 0, 0.05, 0.03);
      Hiss(b, 0, 0.3, 3000, 5000, 0.2, v.seed + 42, 0.02, true);
      break;
  }
  return Finish(b);
}

// The extra sounds at the start and the end of a vanishing move.
std::vector<int16_t> Vanish(const Voice& v, bool out) {
  Buffer b;
  Tone(b, 0, 0.4, out ? 300 : 1400, out ? 1400 : 300, 0.6, 0.4, 0.04, 0.02);
  Hiss(b, 0, 0.4, out ? 500 : 4000, out ? 4000 : 500, 0.5, v.seed + (out ? 50 : 51), 0.02, true);
  return Finish(b);
}

// ---- The battle's own samples ----

// An opening: a drum roll under a horn chord, different for each number.
void Opening(Buffer& b, int n) {
  static const double roots[8] = {98, 110, 87.3, 130.8, 116.5, 92.5, 123.5, 103.8};
  const double root = roots[n % 8];
  const bool minor = n % 2 == 1;
  for (int k = 0; k < 10; ++k) Thump(b, k * 0.06, 80 + 10 * (k % 2), 0.5 + 0.05 * k, 0.1);
  for (double ratio : {1.0, minor ? 1.189 : 1.26, 1.5, 2.0}) Tone(b, 0.55, 0.9, root * 2 * ratio, root * 2 * ratio, 0.35, 1.2, 0.01, 0.05);
  Thump(b, 0.55, 60, 1.0, 0.3);
  Hiss(b, 0.55, 0.5, 6000, 2000, 0.25, 900 + n);
}

void Arpeggio(Buffer& b, double root, const std::vector<double>& ratios, double step, double gain = 0.6) {
  for (size_t k = 0; k < ratios.size(); ++k) Tone(b, k * step, 0.35, root * ratios[k], root * ratios[k], gain, 0.5, 0.01, 0.01);
}

// A sample by name and the layers that make it.
struct Named {
  std::string name;
  std::function<void(Buffer&)> layers;
};

std::vector<Named> BattleSamples() {
  std::vector<Named> list = {
      {"goodluck", [](Buffer& b) { Arpeggio(b, 523.3, {1.0, 1.26, 1.5, 2.0, 2.52}, 0.07, 0.5); }},
      {"GoodMrle", [](Buffer& b) { Arpeggio(b, 392.0, {1.0, 1.26, 1.5, 2.0}, 0.12); }},
      {"BadMrle", [](Buffer& b) { Arpeggio(b, 311.1, {1.5, 1.19, 1.0, 0.75}, 0.15); }},
      {"Poison", [](Buffer& b) {
         for (int k = 0; k < 7; ++k) Tone(b, k * 0.07, 0.09, 300 + 90 * (k % 3), 600 + 90 * (k % 3), 0.6, 0, 0, 0.005);
       }},
      {"Regener", [](Buffer& b) {
         for (int k = 0; k < 4; ++k) Tone(b, k * 0.1, 0.5, 660 * (1 + 0.125 * k), 660 * (1 + 0.125 * k), 0.4, 0.2, 0.01, 0.05);
       }},
      {"Deathblo", [](Buffer& b) {
         Hiss(b, 0, 0.15, 1000, 6000, 0.8, 71, 0.05, true);
         Thump(b, 0.13, 55, 1.0, 0.3);
         Clank(b, 0.13, 300, 0.5);
       }},
      {"DrainLif", [](Buffer& b) {
         Tone(b, 0, 0.6, 900, 200, 0.6, 0.6, 0.15, 0.05);
         Hiss(b, 0, 0.6, 3000, 300, 0.4, 72, 0.05, true);
       }},
      {"LightBlt", [](Buffer& b) {
         Hiss(b, 0, 0.12, 8000, 3000, 1.0, 73, 0.001);
         Hiss(b, 0.05, 0.7, 300, 80, 0.9, 74, 0.02);
         Thump(b, 0.05, 45, 0.6, 0.5);
       }},
      {"ManaDrai", [](Buffer& b) {
         Tone(b, 0, 0.6, 1200, 150, 0.6, 0.3, 0.05, 0.05);
         Hiss(b, 0, 0.6, 5000, 200, 0.3, 75, 0.05, true);
       }},
      // A spell glancing off its target: a bright ring bent upward and a brief shimmer.
      {"MagicRes", [](Buffer& b) {
         Tone(b, 0, 0.35, 880, 1320, 0.5, 0.2, 0.02, 0.005);
         Clank(b, 0, 1500, 0.35, 0.3);
         Hiss(b, 0.02, 0.3, 6000, 3000, 0.25, 82, 0.01, true);
       }},
      // The lance of ice shattering on its target: a crack and tinkling splinters.
      {"IceRayEx", [](Buffer& b) {
         Hiss(b, 0, 0.15, 9000, 4000, 1.0, 83, 0.001);
         for (int k = 0; k < 6; ++k) Clank(b, 0.05 + k * 0.05, 1800 + 400 * (k % 3), 0.3, 0.15);
       }},
      // Spell power drawn away from the caster (a falling sigh) and gathering at the other
      // corner (a rising shimmer).
      {"MagChDrn", [](Buffer& b) {
         Tone(b, 0, 0.7, 900, 260, 0.5, 0.4, 0.06, 0.05);
         Hiss(b, 0, 0.7, 4000, 400, 0.35, 84, 0.1, true);
       }},
      {"MagChFil", [](Buffer& b) {
         Tone(b, 0, 0.7, 300, 1000, 0.5, 0.4, 0.04, 0.1);
         Tone(b, 0.1, 0.6, 450, 1500, 0.3, 0, 0.04, 0.1);
         Hiss(b, 0, 0.7, 600, 5000, 0.3, 85, 0.1, true);
       }},
      {"Resurect", [](Buffer& b) {
         for (double r : {1.0, 1.26, 1.5, 2.0}) Tone(b, 0, 1.0, 262 * r, 262 * r, 0.3, 0.8, 0.015, 0.3);
       }},
      {"WallHit", [](Buffer& b) {
         Thump(b, 0, 50, 1.0, 0.4);
         Hiss(b, 0, 0.6, 2500, 200, 1.0, 76, 0.002);
       }},
      {"WallMiss", [](Buffer& b) {
         Thump(b, 0, 70, 0.8, 0.2);
         Hiss(b, 0.02, 0.4, 900, 150, 0.6, 77, 0.01);
       }},
      {"drawbrg", [](Buffer& b) {
         for (int k = 0; k < 16; ++k) Clank(b, k * 0.07, 500 + 60 * (k % 3), 0.4, 0.06);
         Hiss(b, 0, 1.1, 300, 150, 0.3, 78, 0.1, true);
       }},
      {"landkill", [](Buffer& b) {
         Thump(b, 0, 40, 1.0, 0.5);
         Hiss(b, 0, 0.8, 3000, 150, 1.0, 79, 0.001);
       }},
      {"Quiksand", [](Buffer& b) {
         Hiss(b, 0, 0.9, 600, 120, 0.7, 80, 0.1, true);
         Tone(b, 0.1, 0.7, 180, 70, 0.3, 0.4, 0.1, 0.2);
       }},
      {"landmine", [](Buffer& b) {
         Clank(b, 0, 700, 0.5, 0.05);
         Thump(b, 0.08, 90, 0.4, 0.15);
         Hiss(b, 0.08, 0.3, 1500, 400, 0.3, 81, 0.02);
       }},
  };
  for (int n = 0; n < 8; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "battle%02d", n);
    list.push_back({name, [n](Buffer& b) { Opening(b, n); }});
  }
  return list;
}

// The sounds of every spell cast in battle, by heroes and by the creatures' abilities.
constexpr int FIRST_BATTLE_SPELL = 10;

// One spell's sound: two gliding tones over a hiss, coloured by the name.
std::vector<int16_t> SpellSound(const std::string& name) {
  uint32_t h = Hash(name);
  Buffer b;
  double base = 200 + h % 400;
  Tone(b, 0, 0.5, base, base * (h & 1 ? 2.2 : 0.5), 0.5, 0.5, 0.03, 0.03);
  Tone(b, 0.05, 0.45, base * 1.5, base * 1.5 * (h & 2 ? 1.6 : 0.7), 0.3, 0.2, 0.05, 0.03);
  Hiss(b, 0, 0.5, 800 + h % 3000, 300 + (h >> 8) % 5000, 0.5, h, 0.02, true);
  return Finish(b);
}

std::string Bare(const char* name) {
  std::string s(name);
  return s.substr(0, s.find('.'));
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> SynthesiseCombatSamples() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  auto add = [&](const std::string& name, const std::vector<int16_t>& pcm) { out.emplace_back(name, WavImage(pcm, RATE, 8)); };
  for (int id = 0; id < NUM_CREATURES; ++id) {
    const std::string prefix = creatureTraits[id].soundPrefix;
    Voice v = VoiceOf(id);
    const bool machine = IsWarMachine(id);
    if (!machine) {
      add(prefix + "move", Move(v));
      add(prefix + "attk", Attack(v));
      add(prefix + "dfnd", Defend(v));
    }
    add(prefix + "wnce", Wince(v));
    add(prefix + "kill", Kill(v));
    if (v.shoots || id == 37 || id == 91) add(prefix + "shot", Shot(id, v));
    if (id == 54 || id == 55 || id == 62 || id == 63) {
      add(prefix + "ext1", Vanish(v, true));
      add(prefix + "ext2", Vanish(v, false));
    }
  }
  for (const Named& n : BattleSamples()) {
    Buffer b;
    n.layers(b);
    add(n.name, Finish(b));
  }
  std::vector<std::string> spells;
  for (int id = FIRST_BATTLE_SPELL; id < NUM_SPELLS; ++id) {
    if (!spellTraits[id].sound) continue;
    std::string name = Bare(spellTraits[id].sound);
    bool known = false;
    for (const auto& [have, bytes] : out) known |= have.size() == name.size() &&
                                                   std::equal(have.begin(), have.end(), name.begin(), [](char a, char b) {
                                                     return std::tolower(static_cast<unsigned char>(a)) ==
                                                            std::tolower(static_cast<unsigned char>(b));
                                                   });
    if (!known) add(name, SpellSound(name));
  }
  return out;
}
