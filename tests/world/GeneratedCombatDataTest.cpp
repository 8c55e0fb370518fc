// The battle's generated data reads with the engine's readers and has what the battle asks
// for: every background and battlefield picture; a sprite for each creature, named as the
// creature table names it, with the animation groups the battle plays (the shot groups for
// shooters), drawn round the hex reference and told apart from every other creature; missiles
// with their angle frames; the effect animations; the heroes and player-coloured banners; the
// creature portraits, artifact and resource pictures; every creature and battle sample; and the
// log texts with the specifiers the battle passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "CombatArt.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "TextTables.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/Sample.h"
#include "engine/res/TextLines.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The battle's data, generated once, its sprites decoded; entries are found without regard to
// case (as the archives find them).
struct CombatData {
  DataSet data;
  OwnedFrameStore frames;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  std::map<std::string, std::vector<uint8_t>> samples;

  CombatData() {
    AddCombatArt(data);
    std::string error;
    EXPECT_TRUE(AddTextTables(TextTableSourceDir(), data, error)) << error;
    for (const auto& [name, bytes] : data.spriteArchive) {
      std::string why;
      auto sprite = Sprite::Decode(name, bytes, frames, &why);
      EXPECT_TRUE(sprite) << why;
      if (sprite) sprites[Lower(name)] = std::move(sprite);
    }
    for (auto& [name, bytes] : SynthesiseCombatSamples()) {
      EXPECT_FALSE(samples.count(Lower(name))) << name << " is made twice";
      samples[Lower(name)] = std::move(bytes);
    }
  }
  Sprite* Get(const std::string& name) {
    auto it = sprites.find(Lower(name));
    return it == sprites.end() ? nullptr : it->second.get();
  }
  const DataSet::Bytes* Bitmap(const std::string& name) {
    for (const auto& [n, bytes] : data.bitmapArchive)
      if (Lower(n) == Lower(name)) return &bytes;
    return nullptr;
  }
};

CombatData& Data() {
  static CombatData data;
  return data;
}

// Draws the part of a frame from (left, top) into a buffer of 16-bit colours, as the
// battlefield draws stacks.
std::vector<uint16_t> Render(const Sprite& s, int group, int frame, int width, int height, bool shadows = true,
                             int left = 0, int top = 0) {
  std::vector<uint16_t> px(static_cast<size_t>(width) * height, 0x0841);
  PixelTarget target{px.data(), width, height, width * 2};
  if (shadows) s.DrawFrameWithShadow(group, frame, left, top, width, height, target, 0, 0, false, 0);
  else s.DrawFrame(group, frame, left, top, width, height, target, 0, 0, false, true);
  return px;
}

TEST(GeneratedCombatData, BattlefieldPicturesReadWithTheirSizes) {
  const std::vector<std::string> backgrounds = {
      "SgCsBack.pcx", "SgRmBack.pcx", "SgTwBack.pcx", "SgInBack.pcx", "SgNcBack.pcx", "SgDnBack.pcx", "SgStBack.pcx",
      "SgFrBack.pcx", "CmBkMag.pcx",  "CmBkCur.pcx",  "CmBkBoat.pcx", "CmBkDeck.pcx", "CmBkBch.pcx",  "CmBkDrDd.pcx",
      "CmBkDrMt.pcx", "CmBkDrTr.pcx", "CmBkDes.pcx",  "CmBkGrTr.pcx", "CmBkGrMt.pcx", "CmBkSnTr.pcx", "CmBkSnMt.pcx",
      "CmBkSwmp.pcx", "CmBkRgh.pcx",  "CmBkSub.pcx",  "CmBkLava.pcx"};
  std::set<std::vector<uint8_t>> distinct;
  for (const std::string& name : backgrounds) {
    SCOPED_TRACE(name);
    const DataSet::Bytes* bytes = Data().Bitmap(name);
    ASSERT_TRUE(bytes);
    std::string error;
    auto picture = Bitmap8::FromEntry(name.c_str(), *bytes, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 556);
    distinct.insert(picture->pixels);
  }
  EXPECT_EQ(distinct.size(), backgrounds.size());

  // The hex pictures: clear at the corners, drawn in the middle (the shade) or on the rim (the
  // grid); and the count box.
  struct Small {
    const char* name;
    int width, height;
  };
  for (const Small& s : {Small{"ccellgrd.pcx", 45, 52}, Small{"ccellshd.pcx", 45, 52}, Small{"CmNumWin.pcx", 30, 11}}) {
    SCOPED_TRACE(s.name);
    const DataSet::Bytes* bytes = Data().Bitmap(s.name);
    ASSERT_TRUE(bytes);
    std::string error;
    auto picture = Bitmap8::FromEntry(s.name, *bytes, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, s.width);
    EXPECT_EQ(picture->height, s.height);
    if (s.height != 52) continue;
    auto at = [&](int x, int y) { return picture->pixels[y * picture->width + x]; };
    for (auto [x, y] : {std::pair{0, 0}, {44, 0}, {0, 51}, {44, 51}}) EXPECT_EQ(at(x, y), 0) << x << "," << y;
    EXPECT_NE(at(22, 0), 0);
    EXPECT_NE(at(0, 26), 0);
    bool grid = std::string(s.name) == "ccellgrd.pcx";
    EXPECT_EQ(at(22, 26) != 0, !grid) << "the grid is an outline, the shade fills the hex";
  }
}

TEST(GeneratedCombatData, EveryCreatureHasItsGroupsDrawnRoundTheHexReference) {
  const std::vector<int> allGroups = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 20, 21};
  for (int id = 0; id < NUM_CREATURES; ++id) {
    const CreatureTraits& c = creatureTraits[id];
    SCOPED_TRACE(c.combatSprite);
    Sprite* s = Data().Get(c.combatSprite);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Type(), SPRITE_TYPE_CREATURE);
    for (int g : allGroups) EXPECT_GE(s->FrameCount(g), 1) << "group " << g;
    // Walking, dying and attacking are animated; turning has frames both ways.
    EXPECT_GE(s->FrameCount(0), 4);
    EXPECT_GE(s->FrameCount(5), 3);
    for (int g : {11, 12, 13}) EXPECT_GE(s->FrameCount(g), 2) << g;
    const bool shooter = (c.flags & CREATURE_RANGED) != 0;
    for (int g : {14, 15, 16}) EXPECT_EQ(s->FrameCount(g) >= 2, shooter) << "shot group " << g;
    // The standing frame: the creature's feet on the hex reference (x 196, or 22 further
    // toward the front hex for a two-hex creature; y 267), its body above it.
    const SpriteFrame* f = s->Frame(2, 0);
    ASSERT_TRUE(f);
    const int x = 196 + ((c.flags & 0x1) ? 22 : 0);
    EXPECT_GT(f->FullWidth(), x);
    EXPECT_GT(f->FullHeight(), 267);
    EXPECT_LE(f->Left(), x);
    EXPECT_GE(f->Left() + f->StoredWidth(), x);
    EXPECT_LE(f->Top(), 267 - 30) << "at least 30 pixels tall";
    EXPECT_GE(f->Top() + f->StoredHeight(), 262) << "standing on the reference";
    EXPECT_LE(f->Top() + f->StoredHeight(), 267 + 12) << "not hanging below it";
  }
}

TEST(GeneratedCombatData, CreaturesAreToldApart) {
  // Every creature's standing picture differs from every other's, and an upgraded creature
  // differs from its base form in a good part of its picture, not in a few pixels.
  constexpr int LEFT = 80, TOP = 130, W = 260, H = 155;  // round the hex reference
  std::vector<std::vector<uint16_t>> standing(NUM_CREATURES);
  std::set<std::vector<uint16_t>> distinct;
  for (int id = 0; id < NUM_CREATURES; ++id) {
    Sprite* s = Data().Get(creatureTraits[id].combatSprite);
    ASSERT_TRUE(s);
    standing[id] = Render(*s, 2, 0, W, H, true, LEFT, TOP);
    distinct.insert(standing[id]);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(NUM_CREATURES));
  for (int base = 0; base < NUM_TOWN_CREATURES; base += 2) {
    int drawn = 0, differ = 0;
    for (size_t i = 0; i < standing[base].size(); ++i) {
      bool a = standing[base][i] != 0x0841, b = standing[base + 1][i] != 0x0841;
      drawn += a || b;
      differ += standing[base][i] != standing[base + 1][i];
    }
    EXPECT_GT(differ * 4, drawn) << creatureTraits[base].combatSprite << " and its upgrade";
  }
}

TEST(GeneratedCombatData, PortraitsShowEveryCreatureLargeAndSmall) {
  // Frame n + 2 is creature n: a picture filling its slot (58 of the 64 columns of the large
  // set), different for every creature; frame 1 of the large set is a mark, clear inside.
  struct Set {
    const char* name;
    int width, height, inner;
  };
  for (const Set& set : {Set{"twcrport.def", 64, 64, 58}, Set{"cprsmall.def", 32, 32, 32}}) {
    SCOPED_TRACE(set.name);
    Sprite* s = Data().Get(set.name);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->FrameCount(0), NUM_CREATURES + 2);
    std::set<std::vector<uint16_t>> distinct;
    for (int f = 0; f < NUM_CREATURES + 2; ++f) {
      ASSERT_EQ(s->Frame(0, f)->FullWidth(), set.width);
      ASSERT_EQ(s->Frame(0, f)->FullHeight(), set.height);
      std::vector<uint16_t> px = Render(*s, 0, f, set.width, set.height, false);
      if (f < 2) continue;
      int clear = 0;
      for (int y = 0; y < set.height; ++y)
        for (int x = 0; x < set.inner; ++x) clear += px[static_cast<size_t>(y) * set.width + x] == 0x0841;
      EXPECT_EQ(clear, 0) << "frame " << f;
      distinct.insert(px);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(NUM_CREATURES));
  }
  std::vector<uint16_t> mark = Render(*Data().Get("twcrport.def"), 0, 1, 64, 64, false);
  EXPECT_NE(mark[0], 0x0841);
  EXPECT_EQ(mark[32 * 64 + 29], 0x0841);
}

TEST(GeneratedCombatData, ArtifactPicturesDifferAndKeepTheSlotMark) {
  // Frame n is artifact n, drawn on a clear ground and unlike its neighbours; frame 127 is the
  // worn-slot mark, a ring clear inside.
  Sprite* s = Data().Get("artifact.def");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->FrameCount(0), NUM_ARTIFACTS + 2);
  std::vector<uint16_t> previous;
  for (int f = 0; f < NUM_ARTIFACTS; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(s->Frame(0, f)->FullWidth(), 44);
    std::vector<uint16_t> px = Render(*s, 0, f, 44, 44, false);
    int drawn = static_cast<int>(std::count_if(px.begin(), px.end(), [](uint16_t v) { return v != 0x0841; }));
    EXPECT_GT(drawn, 200);
    EXPECT_LT(drawn, 44 * 44 - 100);
    EXPECT_NE(px, previous);
    previous = px;
  }
  std::vector<uint16_t> mark = Render(*s, 0, NUM_ARTIFACTS, 44, 44, false);
  EXPECT_NE(mark[0], 0x0841);
  EXPECT_EQ(mark[22 * 44 + 22], 0x0841);
}

TEST(GeneratedCombatData, ResourcePicturesInEverySize) {
  // Each size shows the seven resources on a clear ground, each unlike the others.
  struct Set {
    const char* name;
    int frames, width, height;
  };
  for (const Set& set : {Set{"resour82.def", 20, 82, 93}, Set{"resource.def", 7, 32, 32}, Set{"smalres.def", 7, 20, 18}}) {
    SCOPED_TRACE(set.name);
    Sprite* s = Data().Get(set.name);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->FrameCount(0), set.frames);
    std::set<std::vector<uint16_t>> distinct;
    for (int f = 0; f < 7; ++f) {
      ASSERT_EQ(s->Frame(0, f)->FullWidth(), set.width);
      ASSERT_EQ(s->Frame(0, f)->FullHeight(), set.height);
      std::vector<uint16_t> px = Render(*s, 0, f, set.width, set.height, false);
      EXPECT_EQ(px[0], 0x0841) << "frame " << f;
      EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint16_t v) { return v != 0x0841; }), set.width * set.height / 8);
      distinct.insert(px);
    }
    EXPECT_EQ(distinct.size(), 7u);
  }
}

TEST(GeneratedCombatData, SkillMoraleLuckAndSpellPicturesKeepTheirFramesAndDiffer) {
  // The frames the screens and message boxes pick by skill, level or value: each of the size
  // the screens place it at, something drawn in each, and no two frames of a sprite alike (the
  // hero screen, the trade screen, the kingdom overview, the level-up offers, the creature
  // window and the spell book show them side by side: every spell has a picture of its own).
  struct Set {
    const char* name;
    int frames, width, height;
  };
  for (const Set& set : {Set{"pskill.def", 6, 82, 93}, Set{"pskil42.def", 6, 42, 42}, Set{"imrl82.def", 5, 82, 93},
                         Set{"ilck82.def", 5, 82, 93}, Set{"imrl42.def", 7, 42, 38}, Set{"ilck42.def", 7, 42, 38},
                         Set{"imrlb.def", 7, 42, 38}, Set{"ilckb.def", 7, 42, 38}, Set{"secsk82.def", 87, 82, 93},
                         Set{"secskill.def", 87, 44, 44}, Set{"secsk32.def", 87, 32, 32}, Set{"pskil32.def", 6, 32, 32},
                         Set{"imrl30.def", 7, 30, 20}, Set{"ilck30.def", 7, 30, 20},
                         Set{"spellint.def", NUM_SPELLS + 1, 48, 36}, Set{"spells.def", NUM_SPELLS, 78, 65}}) {
    SCOPED_TRACE(set.name);
    Sprite* s = Data().Get(set.name);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->FrameCount(0), set.frames);
    std::set<std::vector<uint16_t>> distinct;
    for (int f = 0; f < set.frames; ++f) {
      ASSERT_EQ(s->Frame(0, f)->FullWidth(), set.width) << "frame " << f;
      ASSERT_EQ(s->Frame(0, f)->FullHeight(), set.height) << "frame " << f;
      std::vector<uint16_t> px = Render(*s, 0, f, set.width, set.height, false);
      EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint16_t v) { return v != 0x0841; }), set.width * set.height / 16)
          << "frame " << f;
      distinct.insert(px);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(set.frames));
  }
}

TEST(GeneratedCombatData, SmallSkillPicturesKeepTheFramesOfTheLargeOnes) {
  // The trade screen and the kingdom overview pick "secsk32.def" frames by the same rule as the
  // hero screen's "secskill.def": three empty borders, then each skill at its three levels. A
  // frame shows the same level's rim in both, and only the first three are empty.
  Sprite* small = Data().Get("secsk32.def");
  Sprite* large = Data().Get("secskill.def");
  ASSERT_TRUE(small && large);
  ASSERT_EQ(small->FrameCount(0), large->FrameCount(0));
  auto middle = [&](int f) {
    const std::vector<uint16_t> px = Render(*small, 0, f, 32, 32, false);
    std::vector<uint16_t> block;
    for (int y = 10; y < 22; ++y) block.insert(block.end(), px.begin() + y * 32 + 10, px.begin() + y * 32 + 22);
    return block;
  };
  for (int f = 0; f < small->FrameCount(0); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Render(*small, 0, f, 32, 32, false)[1 * 32 + 1], Render(*large, 0, f, 44, 44, false)[1 * 44 + 1]);
    if (f < 3) EXPECT_EQ(middle(f), middle(0));
    else EXPECT_NE(middle(f), middle(0));
  }
}

TEST(GeneratedCombatData, MissilesTurnFromUpThroughLevelToDown) {
  for (const char* name : {"plcbowx.def", "cprzeax.def", "pelfx.def", "cprgre.def", "pmagex.def", "cprgtix.def", "cprgogx.def",
                           "PLICH.def", "pmedusx.def", "porchx.def", "PCYCLBX.def", "pplizax.def", "SMCatx.def", "SMBalx.def"}) {
    SCOPED_TRACE(name);
    Sprite* s = Data().Get(name);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->FrameCount(0), 12);
    for (int k = 0; k < 12; ++k) EXPECT_GT(s->Frame(0, k)->StoredWidth(), 0) << k;
  }
  // A long missile (an arrow) stands upright in the first and the last frame and lies level
  // in the middle ones; up and down are mirror images across the level line.
  Sprite* arrow = Data().Get("plcbowx.def");
  const SpriteFrame* up = arrow->Frame(0, 0);
  const SpriteFrame* level = arrow->Frame(0, 6);
  const SpriteFrame* down = arrow->Frame(0, 11);
  EXPECT_GT(up->StoredHeight(), 2 * up->StoredWidth());
  EXPECT_GT(level->StoredWidth(), 2 * level->StoredHeight());
  EXPECT_GT(down->StoredHeight(), 2 * down->StoredWidth());
  // The head (light steel) is at the top going up and at the bottom going down.
  auto headRow = [&](int frame) {
    std::vector<uint16_t> px = Render(*arrow, 0, frame, 48, 48, false);
    int best = -1, bestSum = -1;
    for (int y = 0; y < 48; ++y) {
      int sum = 0;
      for (int x = 0; x < 48; ++x) sum += px[y * 48 + x] != 0x0841 ? ((px[y * 48 + x] >> 11) + (px[y * 48 + x] & 31)) : 0;
      if (sum > bestSum) bestSum = sum, best = y;
    }
    return best;
  };
  EXPECT_LT(headRow(0), 24);
  EXPECT_GT(headRow(11), 24);
}

TEST(GeneratedCombatData, EffectAnimationsHeroesAndBanners) {
  // The effect animations the battle plays: luck, morale, the creatures' abilities and the
  // spells those cast, poison, regeneration, the land mine.
  for (const char* name : {"C11spA0.def", "C02spF0.def", "C05spF0.def", "C09spA0.def", "C09spW0.def", "C14spE0.def",
                           "C05spW0.def", "C11spA1.def", "C13spF.def", "C17spW0.def", "C09spF3.def", "sp11_.def",
                           "sp02_.def", "sp05_.def", "sp10_.def", "sp01_.def", "sp04_.def", "sp03_.def", "sp06_.def",
                           "sp08_.def", "sp12_.def", "c07spe0.def"}) {
    Sprite* s = Data().Get(name);
    ASSERT_TRUE(s) << name;
    EXPECT_GE(s->FrameCount(0), 4) << name;
  }
  // The heroes' battle pictures: five groups of the combat hero type.
  for (int k = 0; k < 8; ++k) {
    std::string name = "CH0" + std::to_string(k) + ".def";
    Sprite* s = Data().Get(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->Type(), SPRITE_TYPE_COMBAT_HERO);
    for (int g = 0; g < 5; ++g) EXPECT_GE(s->FrameCount(g), 1) << name << " group " << g;
    // Drawn in the hero's corner: the picture reaches its clickable area (x 43-100 of the frame).
    const SpriteFrame* f = s->Frame(0, 0);
    EXPECT_LT(f->Left(), 100);
    EXPECT_GT(f->Left() + f->StoredWidth(), 43);
  }
  // The banners wave (frames 0 and 3 at least) in the owner's colour.
  const PaletteColours colours = PlayersPalette();
  const auto triples = std::span<const uint8_t, 768>(reinterpret_cast<const uint8_t*>(colours.data()), 768);
  Palette players = Palette::PaletteFromRgb(Palette24::FromTriples(triples));
  Palette24 players24 = Palette24::FromTriples(triples);
  playersPalette = &players;
  playersPalette24 = &players24;
  for (const char* name : {"CmFlagL.def", "CmFlagR.def"}) {
    SCOPED_TRACE(name);
    Sprite* s = Data().Get(name);
    ASSERT_TRUE(s);
    EXPECT_GE(s->FrameCount(0), 4);
    EXPECT_NE(Render(*s, 0, 0, 40, 64, false), Render(*s, 0, 3, 40, 64, false));
    s->SetPlayerColour(0);
    std::vector<uint16_t> first = Render(*s, 0, 0, 40, 64, false);
    s->SetPlayerColour(5);
    std::vector<uint16_t> other = Render(*s, 0, 0, 40, 64, false);
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i) changed += first[i] != other[i];
    EXPECT_GT(changed, 100) << "the cloth takes the player colour";
  }
  playersPalette = nullptr;
  playersPalette24 = nullptr;
}

TEST(GeneratedCombatData, EveryCreatureAndBattleSampleIsThere) {
  auto have = [](const std::string& name) {
    auto it = Data().samples.find(Lower(name));
    if (it == Data().samples.end()) return false;
    std::string error;
    auto sample = Sample::FromEntry(name.c_str(), it->second, error);
    EXPECT_TRUE(sample) << name << ": " << error;
    return sample != nullptr;
  };
  for (int id = 0; id < NUM_CREATURES; ++id) {
    const std::string p = creatureTraits[id].soundPrefix;
    const bool machine = IsWarMachine(id), shooter = (creatureTraits[id].flags & CREATURE_RANGED) != 0;
    // The eight sound slots of a stack, as the battle names them.
    std::vector<std::string> slots = {p + "wnce", p + "kill"};
    if (!machine) slots.insert(slots.end(), {p + "move", p + "attk", p + "dfnd"});
    if (shooter || id == 37 || id == 91 || id == 119) slots.push_back(p + "shot");
    if (id == 54 || id == 55 || id == 62 || id == 63) slots.insert(slots.end(), {p + "ext1", p + "ext2"});
    for (const std::string& s : slots) EXPECT_TRUE(have(s)) << s;
  }
  for (int n = 0; n < 8; ++n) EXPECT_TRUE(have("battle0" + std::to_string(n)));
  for (const char* name : {"goodluck", "Poison", "Regener", "Deathblo", "DrainLif", "LightBlt", "ManaDrai", "GoodMrle",
                           "BadMrle", "Resurect", "WallHit", "WallMiss", "drawbrg", "landkill", "MagicRes", "IceRayEx",
                           "MagChDrn", "MagChFil"})
    EXPECT_TRUE(have(name)) << name;
  // Every spell cast in battle, by heroes and by the creatures' abilities (a name longer than
  // the others or without its extension is stored under the name the cache looks for).
  for (int spell = 10; spell < NUM_SPELLS; ++spell) {
    if (!spellTraits[spell].sound) continue;
    std::string name = spellTraits[spell].sound;
    EXPECT_TRUE(have(name.substr(0, name.find('.')))) << name;
  }
}

TEST(GeneratedCombatData, LogTextsCarryTheSpecifiersTheBattlePasses) {
  const DataSet::Bytes* bytes = Data().Bitmap("genrltxt.txt");
  ASSERT_TRUE(bytes);
  std::string error;
  auto lines = TextLines::FromEntry("genrltxt.txt", *bytes, error);
  ASSERT_TRUE(lines) << error;
  // Line: the conversions in order (s a name, d a number).
  const std::map<int, std::string> wanted = {
      {43, ""},    {44, ""},    {119, "ss"}, {120, "dss"}, {362, "sds"}, {363, "sds"}, {364, ""}, {365, "d"},
      {368, "s"},  {373, ""},   {377, "sd"}, {378, "sd"},  {379, "s"},   {380, "ds"},  {668, "s"},
  };
  for (const auto& [line, specifiers] : wanted) {
    ASSERT_LT(static_cast<size_t>(line), lines->LineCount());
    std::string text = lines->Line(line), found;
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '%') found += text[++i];
    EXPECT_EQ(found, specifiers) << line << ": " << text;
    EXPECT_FALSE(text.empty()) << line;
    EXPECT_EQ(text.find("Text "), std::string::npos) << line << " is a placeholder";
  }
}

}  // namespace
