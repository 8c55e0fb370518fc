// The spells' generated art reads with the engine's sprite reader and has what the battle asks
// for: every entry of the effect table has its sprite with frames enough to play and sized for
// its placement, the spells' obstacles are drawn over their cells, the two flight sets point
// along their flight, and the wall explosion lasts past the frame that deals the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "CombatArt.h"
#include "DataSet.h"
#include "ObstacleArt.h"
#include "SpellEffectArt.h"
#include "combat/CombatEffectTable.h"
#include "combat/ObstacleTables.h"
#include "engine/gfx/Sprite.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The battle's sprites as the game folder gets them (the spells' art drawn last), decoded and
// found without regard to case.
struct SpellArt {
  DataSet data;
  OwnedFrameStore frames;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;

  SpellArt() {
    AddCombatArt(data);
    AddObstacleArt(data);
    AddSpellEffectArt(data);
    for (const auto& [name, bytes] : data.spriteArchive) {
      std::string why;
      auto sprite = Sprite::Decode(name, bytes, frames, &why);
      EXPECT_TRUE(sprite) << name << ": " << why;
      if (sprite) sprites[Lower(name)] = std::move(sprite);
    }
  }
  Sprite* Get(const std::string& name) {
    auto it = sprites.find(Lower(name));
    return it == sprites.end() ? nullptr : it->second.get();
  }
};

SpellArt& Art() {
  static SpellArt art;
  return art;
}

// Frames with something drawn in them.
int DrawnFrames(const Sprite& s) {
  int drawn = 0;
  for (int f = 0; f < s.FrameCount(0); ++f) drawn += s.Frame(0, f) && s.Frame(0, f)->StoredWidth() > 0;
  return drawn;
}

TEST(SpellArt, EveryEffectOfTheTableHasFramesSizedForItsPlacement) {
  for (int effect = 0; effect < NUM_COMBAT_EFFECT_ANIMATIONS; ++effect) {
    const CombatEffectAnimation* entry = GetCombatEffectAnimation(effect);
    SCOPED_TRACE(std::to_string(effect) + " " + entry->sprite);
    Sprite* s = Art().Get(entry->sprite);
    ASSERT_TRUE(s);
    // Over a stack the first frames play beside the caster's own casting frames: a few more
    // must follow them.
    EXPECT_GE(s->FrameCount(0), 6);
    EXPECT_GE(DrawnFrames(*s), s->FrameCount(0) / 2);
    const SpriteFrame* first = s->Frame(0, 0);
    switch (entry->placement & EFFECT_PLACEMENT_MASK) {
      case 0xF:  // the whole field from its corner
        EXPECT_EQ(first->FullWidth(), 800);
        EXPECT_EQ(first->FullHeight(), 556);
        break;
      case 4:  // from a hex's left edge: at least the hex
        EXPECT_GE(first->FullWidth(), 44);
        EXPECT_GE(first->FullHeight(), 52);
        break;
      default:  // on or about a stack: about a creature's size, never the field's
        EXPECT_GE(first->FullWidth(), 44);
        EXPECT_LT(first->FullWidth(), 400);
        break;
    }
  }
}

TEST(SpellArt, SpellObstaclesCoverTheirCells) {
  for (const ObstacleKind* kind : {&QUICKSAND_KIND, &MOAT_MINE_KIND, &FORCE_FIELD_KINDS[0], &FORCE_FIELD_KINDS[1],
                                   &FIRE_WALL_KIND}) {
    SCOPED_TRACE(kind->sprite);
    Sprite* s = Art().Get(kind->sprite);
    ASSERT_TRUE(s);
    ASSERT_GE(s->FrameCount(0), 1);
    const SpriteFrame* f = s->Frame(0, 0);
    EXPECT_EQ(f->FullWidth(), OBSTACLE_FRAME_WIDTH);
    EXPECT_EQ(f->FullHeight(), OBSTACLE_FRAME_HEIGHT);
    // Drawn about the anchor hex (its reference point is the obstacle's origin), and up to the
    // row of its last cell.
    EXPECT_LT(f->Left(), OBSTACLE_ORIGIN_X);
    EXPECT_GT(f->Left() + f->StoredWidth(), OBSTACLE_ORIGIN_X);
    EXPECT_LT(f->Top(), OBSTACLE_ORIGIN_Y - 16 - 42 * (kind->cellCount - 1));
  }
  EXPECT_LT(Art().Get(FORCE_FIELD_KINDS[1].sprite)->Frame(0, 0)->Top(),
            Art().Get(FORCE_FIELD_KINDS[0].sprite)->Frame(0, 0)->Top());
}

TEST(SpellArt, FlightsRiseFallAndLieLevelAsTheirAnglesSay) {
  for (const char* const* set : {ARCANE_BOLT_PICTURES, FROST_LANCE_PICTURES})
    for (int k = 0; k < SPELL_PROJECTILE_PICTURES; ++k) {
      SCOPED_TRACE(set[k]);
      Sprite* s = Art().Get(set[k]);
      ASSERT_TRUE(s);
      ASSERT_GE(s->FrameCount(0), 2);
      const SpriteFrame* f = s->Frame(0, 0);
      const double angle = SPELL_PROJECTILE_ANGLES[k];
      if (angle == 90 || angle == -90) {
        EXPECT_GT(f->StoredHeight(), f->StoredWidth());
      } else if (angle == 0) {
        EXPECT_GT(f->StoredWidth(), f->StoredHeight());
      }
    }
  // A rising flight trails below its head, a falling one above it.
  const SpriteFrame* up = Art().Get(ARCANE_BOLT_PICTURES[0])->Frame(0, 0);
  const SpriteFrame* down = Art().Get(ARCANE_BOLT_PICTURES[SPELL_PROJECTILE_PICTURES - 1])->Frame(0, 0);
  EXPECT_GT(up->Top() + up->StoredHeight(), down->Top() + down->StoredHeight());
  EXPECT_LT(down->Top(), up->Top());
}

TEST(SpellArt, TheWallExplosionOutlastsItsDamageFrame) {
  Sprite* s = Art().Get("SGEXPL.DEF");
  ASSERT_TRUE(s);
  EXPECT_GE(s->FrameCount(0), 6);
}

}  // namespace
