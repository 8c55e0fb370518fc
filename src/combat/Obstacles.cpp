// The battlefield's obstacles: placed when a battle opens (the wall line and the moat's mines
// in a siege, the rails between two ships, else scattered kinds of the battlefield's terrain and
// now and then one large layout), stamped into the hexes they cover, removed again by spells,
// and drawn: the layout and the flat kinds into the ground, the standing kinds row by row.
//
// Every draw of the placement comes from the shared generator, whether the battle is shown or
// not, so that both machines of a network battle and a replay lay out the same field.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/ObstacleTables.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/PixelTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "world/Hero.h"
#include "world/MoveCost.h"
#include "world/Town.h"
#include "world/tables/SpellTraits.h"

namespace {

// Hex 18 is row 1, column 1, and hex 168 is row 9, column 15 (9 x 17 + 15), so a scattered
// obstacle is never anchored in the first row.
constexpr int FIRST_ANCHOR = 18, LAST_ANCHOR = 168;
// These columns limit the covered cells and not the anchor, which keeps scattered obstacles off
// the outer columns on both sides.
constexpr int FIRST_FREE_COLUMN = 3, LAST_FREE_COLUMN = 13;
constexpr int LAST_ANCHOR_COLUMN_REACH = 15;
constexpr int LAYOUT_CHANCE = 40;
constexpr int TOWN_WITHOUT_MOAT_MINES = 2;   // its moat is laid with mines instead of water
constexpr int TOWN_WITH_FIELD_OBSTACLES = 6; // its sieges keep the field's obstacles
constexpr int GATE_ROW = 5;
constexpr int GATE_ROW_WALL = 93;            // the gate row's wall hex for the anchor rule
constexpr int SPELL_MINE_DAMAGE = 11;        // the moat mines strike with this spell's damage
constexpr int SPELL_MOAT_MINE = 59;
constexpr int MOAT_MINE_OWNER = 1;
constexpr int DEFAULT_MINE_POWER = 3;

int Row(int hex) { return hex / COMBAT_COLUMNS; }
int Column(int hex) { return hex % COMBAT_COLUMNS; }

bool IsAboard(const Hero* hero) { return hero && (hero->heroFlags & HERO_ABOARD); }

}  // namespace

// Exactly one ground decides: beach, magic or cursed ground hides the terrain beneath, so its
// kinds must carry the special bit themselves. A mask of 0 matches no kind and no layout.
uint32_t CombatManager::BattlefieldMask() const {
  if (onBeach) return OBSTACLE_MASK_BEACH;
  if (magicGround) return OBSTACLE_MASK_MAGIC;
  if (cursedGround) return OBSTACLE_MASK_CURSED;
  // A ship's deck keeps clear; rock is fought on dirt.
  if (terrain == TERRAIN_ROCK) return 1u << 0;
  // The range test also keeps the shift below from getting a negative count.
  if (terrain < 0 || terrain >= TERRAIN_WATER) return 0;
  return 1u << terrain;
}

bool CombatManager::IsFieldObstacleSiege() const {
  return siegeLevel >= 2 && town && town->townType == TOWN_WITH_FIELD_OBSTACLES;
}

// Sets up the field in a fixed order: old obstacles go first, then the siege or ship cases, which
// may end the work, then one layout and the scatter. It only adds flags to the hexes, and
// ReleaseObstacles clears none, so the hexes must be reset before this runs.
void CombatManager::PlaceObstacles() {
  effectFrame = 0;
  obstacleLayout = -1;
  obstacleCounter = 0;
  ReleaseObstacles();
  if (surrounded || openField) return;

  if (siegeLevel > 0) {
    for (int h : WALL_LINE) hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
    if (siegeLevel >= 2 && town && town->townType == TOWN_WITHOUT_MOAT_MINES) LayMoatMines();
    // Other sieges stop here, before any of the random draws below.
    if (!IsFieldObstacleSiege()) return;
  }

  // With only one hero aboard the battle goes on to the scatter.
  if (terrain == TERRAIN_WATER && IsAboard(heroes[0]) && IsAboard(heroes[1])) {
    for (int h : SHIP_TO_SHIP_HEXES) hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
    return;
  }

  // The amount counts covered hexes, not obstacles.
  int amount = IsFieldObstacleSiege() ? RandomInRange(10, 16) : RandomInRange(5, 12);
  const uint32_t mask = BattlefieldMask();
  // A layout uses up half its hexes from the amount: 9 with a layout of 10 hexes leaves 4. The
  // result may fall below zero (5 with 25 hexes gives -7), and then nothing is scattered. A siege
  // skips the chance roll as well, because the first test fails.
  if (!IsFieldObstacleSiege() && RandomInRange(1, 100) <= LAYOUT_CHANCE) amount -= PlaceFixedLayout(mask) / 2;
  PlaceRandomObstacles(amount, mask);
}

// All the mines share one damage, worked out once from the defender's spell power and school
// level. Without a defending hero the power is 3 and the level 0.
void CombatManager::LayMoatMines() {
  const Hero* defender = heroes[1];
  const int power = defender ? heroSpellPower[1] : DEFAULT_MINE_POWER;
  const int level = defender ? std::clamp(defender->GetSpellSchoolLevel(SPELL_MINE_DAMAGE, false), 0, 3) : 0;
  const SpellTraits& spell = spellTraits[SPELL_MINE_DAMAGE];
  const int damage = power * spell.power + spell.effect[static_cast<size_t>(level)];
  for (int row = 0; row < COMBAT_ROWS; ++row) {
    if (row == GATE_ROW) continue;  // the drawbridge lands there
    Obstacle mine;
    mine.sprite = IsHidden() ? nullptr : ResourceManager::GetSprite(MOAT_MINE_KIND.sprite);
    mine.kind = &MOAT_MINE_KIND;
    mine.anchor = static_cast<uint8_t>(MOAT_COLUMN[static_cast<size_t>(row)]);
    mine.owner = MOAT_MINE_OWNER;
    // IsShownObstacle passes over the mine as long as this is 0.
    mine.visible = 0;
    mine.damage = damage;
    mine.spell = SPELL_MOAT_MINE;
    obstacles.push_back(mine);
    // The mine gets a spell mark instead of HEX_BLOCKED. It is stored first, because its index in
    // the list is what the hexes remember.
    MarkObstacleHexes(obstacles.back(), static_cast<int>(obstacles.size()) - 1, mine.anchor, HEX_SPELL_MARK_8);
  }
}

// Works through the kinds in random order until enough hexes are covered or the bag gives a
// negative number. The last obstacle may overshoot: with 4 of 5 hexes placed, a kind of 3 cells
// ends at 7. A kind that finds no room adds nothing.
int CombatManager::PlaceRandomObstacles(int amount, uint32_t mask) {
  int placed = 0;
  RandomBag kinds(0, NUM_OBSTACLE_KINDS - 1);
  while (placed < amount) {
    const int kind = kinds.Draw();
    if (kind < 0) break;
    // Kinds of other terrains are dropped before PlaceObstacle, so they use up no anchor draws.
    if (!(OBSTACLE_KINDS[static_cast<size_t>(kind)].terrainMask & mask)) continue;
    if (PlaceObstacle(kind)) placed += OBSTACLE_KINDS[static_cast<size_t>(kind)].cellCount;
  }
  return placed;
}

// Tests the anchor and then each cell without changing anything, so PlaceObstacle can try anchor
// after anchor.
bool CombatManager::ObstacleFits(const ObstacleKind& kind, int anchor) const {
  if (!IsFieldHex(anchor)) return false;
  const int row = Row(anchor), column = Column(anchor);
  // A kind of width 3 can be anchored no further right than column 12.
  if (row < kind.minimumRow || column == 0 || column + kind.width > LAST_ANCHOR_COLUMN_REACH) return false;
  // The anchor must be free even if no cell covers it, since MarkObstacleHexes writes the
  // obstacle's index there too.
  if (hexes[static_cast<size_t>(anchor)].flags & HEX_TAKEN_MASK) return false;
  for (int i = 0; i < kind.cellCount && i < OBSTACLE_MAX_CELLS; ++i) {
    // For example, anchor 94 in odd row 5 with offset -16 gives 78 in even row 4, which is moved
    // to 77.
    const int h = ObstacleCellHex(anchor, kind.offsets[static_cast<size_t>(i)]);
    if (!IsFieldHex(h) || Column(h) < FIRST_FREE_COLUMN || Column(h) > LAST_FREE_COLUMN) return false;
    if (hexes[static_cast<size_t>(h)].flags & HEX_TAKEN_MASK) return false;
  }
  if (IsFieldObstacleSiege()) {
    const int wall = row == GATE_ROW ? GATE_ROW_WALL : WALL_LINE[static_cast<size_t>(row)];
    // Both numbers belong to the same row, so this compares columns. In the gate row the wall
    // counts as 93, and anchor plus width may reach 90 at most.
    if (anchor + kind.width >= wall - 2) return false;
  }
  return true;
}

// Takes the first anchor in random order at which the kind fits, and returns false when the draws
// run out.
bool CombatManager::PlaceObstacle(int kindIndex) {
  if (kindIndex < 0 || kindIndex >= NUM_OBSTACLE_KINDS) return false;
  const ObstacleKind& kind = OBSTACLE_KINDS[static_cast<size_t>(kindIndex)];
  RandomBag anchors(FIRST_ANCHOR, LAST_ANCHOR);
  for (int anchor = anchors.Draw(); anchor >= FIRST_ANCHOR; anchor = anchors.Draw()) {
    if (!ObstacleFits(kind, anchor)) continue;
    Obstacle obstacle;
    // Only the sprite depends on whether the battle is hidden; the draws and the marked hexes must
    // stay the same in both cases.
    obstacle.sprite = IsHidden() ? nullptr : ResourceManager::GetSprite(kind.sprite);
    obstacle.kind = &kind;
    obstacle.anchor = static_cast<uint8_t>(anchor);
    obstacles.push_back(obstacle);
    MarkObstacleHexes(obstacles.back(), static_cast<int>(obstacles.size()) - 1, anchor, HEX_BLOCKED);
    return true;
  }
  return false;
}

// Picks the first drawn layout that suits the ground and returns its number of blocked hexes, or 0
// with obstacleLayout left at -1. A layout is no entry in obstacles, so RemoveObstacle cannot take
// it away.
int CombatManager::PlaceFixedLayout(uint32_t mask) {
  RandomBag layouts(0, NUM_OBSTACLE_LAYOUTS - 1);
  for (int i = layouts.Draw(); i >= 0; i = layouts.Draw()) {
    const ObstacleLayout& layout = OBSTACLE_LAYOUTS[static_cast<size_t>(i)];
    if (!(layout.terrainMask & mask)) continue;
    const auto blocked = LayoutHexes(layout);
    for (int h : blocked) hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
    obstacleLayout = i;
    return static_cast<int>(blocked.size());
  }
  return 0;
}

// Adds the given bits to each covered hex on the field and notes there which obstacle lies on it.
// The index is kept in one byte.
void CombatManager::MarkObstacleHexes(const CombatManager::Obstacle& obstacle, int index, int anchor, int32_t bits) {
  if (!obstacle.kind || !IsFieldHex(anchor)) return;
  const auto mark = static_cast<uint8_t>(index);
  for (int i = 0; i < obstacle.kind->cellCount && i < OBSTACLE_MAX_CELLS; ++i) {
    const int h = ObstacleCellHex(anchor, obstacle.kind->offsets[static_cast<size_t>(i)]);
    if (!IsFieldHex(h)) continue;
    hexes[static_cast<size_t>(h)].flags |= bits;
    hexes[static_cast<size_t>(h)].obstacle = mark;
  }
  // The anchor is marked apart from the cells, as it need not be one of them; it then gets the
  // anchor flag but not the bits.
  hexes[static_cast<size_t>(anchor)].flags |= HEX_OBSTACLE_ANCHOR;
  hexes[static_cast<size_t>(anchor)].obstacle = mark;
}

int CombatManager::RemoveObstacle(int index) {
  if (index < 0 || obstacles.empty() || index >= static_cast<int>(obstacles.size())) return 0;
  Obstacle& obstacle = obstacles[static_cast<size_t>(index)];
  if (obstacle.kind) {
    for (int i = 0; i < obstacle.kind->cellCount && i < OBSTACLE_MAX_CELLS; ++i) {
      const int h = ObstacleCellHex(obstacle.anchor, obstacle.kind->offsets[static_cast<size_t>(i)]);
      if (!IsFieldHex(h)) continue;
      // Nothing records which bits the obstacle was laid with, so the whole mask is cleared.
      hexes[static_cast<size_t>(h)].flags &= ~HEX_TAKEN_MASK;
      hexes[static_cast<size_t>(h)].obstacle = HEX_NONE;
    }
    CombatHex& anchor = hexes[obstacle.anchor];
    anchor.flags &= ~HEX_OBSTACLE_ANCHOR;
    anchor.obstacle = HEX_NONE;
  }
  if (obstacle.sprite) ResourceManager::ReleaseSprite(obstacle.sprite);
  // Cleared so that ReleaseObstacles does not release the sprite a second time.
  obstacle.sprite = nullptr;
  // The entry stays in the list, because erasing it would shift the indices that other hexes hold.
  obstacle.removed = 1;
  // A flat obstacle lies in the ground picture: it is composed again without it.
  backgroundDrawn = 0;
  return 1;
}

void CombatManager::ReleaseObstacles() {
  for (Obstacle& obstacle : obstacles)
    if (obstacle.sprite) ResourceManager::ReleaseSprite(obstacle.sprite);
  obstacles.clear();
}

// --- Drawing ----------------------------------------------------------------------------------------

namespace {

bool IsShownObstacle(const CombatManager::Obstacle& o, uint8_t drawing) {
  // The frame count is tested here because both drawing methods divide by it.
  return o.sprite && !o.removed && o.visible && o.kind && o.kind->drawing == drawing && o.sprite->FrameCount(0) > 0;
}

}  // namespace

// The layout goes down first and the flat kinds over it. The layout's picture is fetched and
// released on each call.
void CombatManager::DrawGroundObstacles(Bitmap16& ground) {
  if (IsHidden()) return;
  if (obstacleLayout >= 0 && obstacleLayout < NUM_OBSTACLE_LAYOUTS) {
    const ObstacleLayout& layout = OBSTACLE_LAYOUTS[static_cast<size_t>(obstacleLayout)];
    if (Bitmap8* picture = ResourceManager::GetBitmap8(layout.picture)) {
      picture->BlitTo(0, 0, picture->width, picture->height, ground, layout.x, layout.y, true);
      ResourceManager::Release(picture);
    }
  }
  const PixelTarget target = PixelTarget::Of(ground);
  for (const Obstacle& o : obstacles) {
    if (!IsShownObstacle(o, OBSTACLE_DRAW_FLAT)) continue;
    const CombatHex& anchor = hexes[o.anchor];
    // Each sprite loops at its own length: at counter 13, one with 8 frames shows frame 5.
    const int frame = obstacleCounter % o.sprite->FrameCount(0);
    const SpriteFrame* f = o.sprite->Frame(0, frame);
    if (!f) continue;
    // An anchor at 300, 400 puts the frame's corner at 220, 130.
    o.sprite->DrawFrame(0, frame, 0, 0, f->FullWidth(), f->FullHeight(), target, anchor.x - OBSTACLE_ORIGIN_X,
                        anchor.y - OBSTACLE_ORIGIN_Y, false, true);
  }
}

// An obstacle is drawn whole with its anchor's row, even when its cells reach into other rows.
void CombatManager::DrawStandingObstacles(int row) {
  for (const Obstacle& o : obstacles) {
    if (!IsShownObstacle(o, OBSTACLE_DRAW_STANDING) || Row(o.anchor) != row) continue;
    const CombatHex& anchor = hexes[o.anchor];
    DrawSpriteClipped(o.sprite, 0, obstacleCounter % o.sprite->FrameCount(0), anchor.x - OBSTACLE_ORIGIN_X,
                      anchor.y - OBSTACLE_ORIGIN_Y, false);
  }
}
