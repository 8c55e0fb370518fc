// The besieged town's works on the battlefield: each piece shows the picture of its state (its
// hit points, or for the drawbridge the gate's state), drawn behind the field, with the row of
// its hex or in front of the field as SiegeLayout.h places it; the arrow towers' shooters stand
// between their tower and its cover; a wall shot's explosion goes over everything.
#include <algorithm>

#include "combat/CombatManager.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "world/Town.h"

namespace {

constexpr int REFERENCE_X = 196;  // a creature frame's feet, from its top left corner
constexpr int REFERENCE_Y = 267;
// The pieces behind the field, in the order they are drawn: water first, the bridge over it.
constexpr int BEHIND_ORDER[] = {siege::PIECE_MOAT, siege::PIECE_MOAT_BANK, siege::PIECE_TOP_WALL,
                                siege::PIECE_DRAWBRIDGE, siege::PIECE_DRAWBRIDGE_COVER};
constexpr int TOWER_KEEP = 0, TOWER_LOWER = 1, TOWER_UPPER = 2;

// The lowest siege level at which a piece stands.
int PieceLevel(int piece) {
  switch (piece) {
    case siege::PIECE_MOAT:
    case siege::PIECE_MOAT_BANK:
    case siege::PIECE_KEEP:
    case siege::PIECE_KEEP_COVER: return 2;
    case siege::PIECE_UPPER_TOWER:
    case siege::PIECE_UPPER_TOWER_COVER:
    case siege::PIECE_LOWER_TOWER:
    case siege::PIECE_LOWER_TOWER_COVER: return 3;
    default: return 1;
  }
}

}  // namespace

int CombatManager::SiegePieceSlot(int piece) const {
  if (siegeLevel <= 0 || !town || surrounded || piece < 0 || piece >= siege::PIECES) return -1;
  if (siegeLevel < PieceLevel(piece) || (piece == siege::PIECE_MOAT && !hasMoat)) return -1;
  int slot = 0;
  if (piece == siege::PIECE_DRAWBRIDGE)
    slot = gateState == siege::GATE_CLOSED ? -1 : std::clamp<int>(gateState, 0, siege::GATE_OPENING);
  else if (piece == siege::PIECE_DRAWBRIDGE_COVER)
    slot = gateState == siege::GATE_CLOSED ? 1 : -1;
  else
    slot = std::clamp<int>(wallHitPoints[piece], 0, siege::SLOTS - 1);
  if (slot < 0 || siege::PictureName(town->townType, piece, slot)[0] == 0) return -1;
  return slot;
}

void CombatManager::LoadSiegeImages() {
  ReleaseSiegeImages();
  if (IsHidden() || siegeLevel <= 0 || !town) return;
  for (int p = 0; p < siege::PIECES; ++p)
    for (int s = 0; s < siege::SLOTS; ++s) {
      const auto name = siege::PictureName(town->townType, p, s);
      if (name[0]) siegePictures[p][s] = ResourceManager::GetBitmap8(name.data());
    }
}

void CombatManager::ReleaseSiegeImages() {
  for (auto& slots : siegePictures)
    for (Bitmap8*& picture : slots) {
      if (picture) ResourceManager::Release(picture);
      picture = nullptr;
    }
  for (SiegeTower& t : towers) {
    if (t.sprite) ResourceManager::ReleaseSprite(t.sprite);
    if (t.missile) ResourceManager::ReleaseSprite(t.missile);
    t.sprite = t.missile = nullptr;
  }
}

void CombatManager::DrawSiegePieces(int hex) {
  if (siegeLevel <= 0 || !town) return;
  auto piece = [&](int p) {
    const int slot = SiegePieceSlot(p);
    if (slot < 0) return;
    const siege::PieceLayout at = siege::PieceAt(town->townType, p);
    DrawBitmapClipped(siegePictures[p][slot], at.x, at.y);
  };
  // A tower: its picture, the shooter on it while it stands, the cover in front of him.
  auto tower = [&](int t) {
    piece(siege::TOWER_PIECES[t]);
    const SiegeTower& shooter = towers[t];
    if (shooter.creature >= 0 && shooter.sprite && wallHitPoints[siege::TOWER_PIECES[t]] > 0) {
      const SpriteFrame* f = shooter.sprite->Frame(shooter.group, shooter.frame);
      if (f) DrawSpriteClipped(shooter.sprite, shooter.group, shooter.frame, shooter.x + REFERENCE_X - f->FullWidth(),
                               shooter.y - REFERENCE_Y, true);
    }
    piece(siege::TOWER_COVERS[t]);
  };

  if (hex == siege::HEX_BEHIND) {
    for (int p : BEHIND_ORDER) piece(p);
    tower(TOWER_UPPER);
    return;
  }
  if (hex == siege::HEX_LOWER_TOWER) {
    tower(TOWER_LOWER);
    if (wallExplosion && wallExplosion->FrameCount(0) > 0) {
      const SpriteFrame* f = wallExplosion->Frame(0, wallExplosionFrame);
      if (f)
        DrawSpriteClipped(wallExplosion, 0, wallExplosionFrame, wallExplosionX - f->FullWidth() / 2,
                          wallExplosionY - f->FullHeight() / 2, false);
    }
    return;
  }
  if (!IsFieldHex(hex)) return;
  for (int p = 0; p < siege::PIECES; ++p) {
    if (siege::PIECES_OF_CASTLE[p].hex != hex || p == siege::PIECE_KEEP_COVER) continue;
    if (p == siege::PIECE_KEEP)
      tower(TOWER_KEEP);
    else
      piece(p);
  }
}

void CombatManager::SaveFlightBackground() {
  Bitmap16* surface = DrawSurface();
  if (IsHidden() || !surface || !battlefieldBuffer || !DrawBattlefield(false)) return;
  surface->BlitToBitmap(0, 0, std::min(surface->width, battlefieldBuffer->width),
                        std::min(surface->height, battlefieldBuffer->height), *battlefieldBuffer, 0, 0, 0);
}
