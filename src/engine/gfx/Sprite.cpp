// Loading ".def" entries and drawing by group and frame.
//
// Loading is done in two passes so that a damaged entry changes nothing: the first reads and
// checks the header, every group block and every frame (each frame fully checked by
// SpriteFrame::Create); only when all of it is sound does the second pass share or adopt the
// frames and fill the groups.
#include "engine/gfx/Sprite.h"

#include <algorithm>

#include "engine/core/BinaryReader.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/PixelFormat.h"

// Sizes a sprite's slot table. Decode also uses the 0 as its test for "not a sprite type", so a
// new type needs a case here before it can load.
int SpriteGroupCount(int type) {
  switch (type) {
    case SPRITE_TYPE_SPRITE: return 1;
    case SPRITE_TYPE_CREATURE: return 22;
    case SPRITE_TYPE_ADVOBJ: return 1;
    case SPRITE_TYPE_HERO: return 18;
    case SPRITE_TYPE_TILESET: return 1;
    case SPRITE_TYPE_POINTER: return 1;
    case SPRITE_TYPE_INTERFACE: return 1;
    case SPRITE_TYPE_COMBAT_HERO: return 5;
    default: return 0;
  }
}

const char* SpriteTypeName(int type) {
  switch (type) {
    case SPRITE_TYPE_SPRITE: return "sprite";
    case SPRITE_TYPE_CREATURE: return "creature";
    case SPRITE_TYPE_ADVOBJ: return "advobj";
    case SPRITE_TYPE_HERO: return "hero";
    case SPRITE_TYPE_TILESET: return "tileset";
    case SPRITE_TYPE_POINTER: return "pointer";
    case SPRITE_TYPE_INTERFACE: return "interface";
    case SPRITE_TYPE_COMBAT_HERO: return "combat hero";
    default: return "";
  }
}

// count_ is both the next free slot and the answer: the first frame goes to slot 0 and answers 1,
// which leaves 0 free to mean full.
int SpriteGroup::Add(SpriteFrame* frame) {
  if (count_ >= Capacity()) return 0;
  frames_[count_++] = frame;
  return count_;
}

// A type without groups gives empty tables, so every group lookup on such a sprite answers null.
Sprite::Sprite(const std::string& name, int type, int width, int height)
    : Resource(name.c_str(), type),
      groups_(static_cast<size_t>(SpriteGroupCount(type))),
      present_(static_cast<size_t>(SpriteGroupCount(type)), 0),
      width_(width),
      height_(height) {}

std::unique_ptr<Sprite> Sprite::Decode(const std::string& name, std::span<const uint8_t> entry,
                                       SpriteFrameStore& frames, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Sprite> {
    if (error) *error = "sprite \"" + name + "\": " + why;
    return nullptr;
  };

  BinaryReader r(entry);
  r.SetRecord("header");
  uint32_t type = r.U32();
  uint32_t width = r.U32();
  uint32_t height = r.U32();
  uint32_t blockCount = r.U32();
  std::span<const uint8_t> palette = r.View(768);
  // One check covers all the reads above, 4 x 4 + 768 = 784 bytes; the header values mean nothing
  // until it passes.
  if (!r.Ok()) return fail(r.Error());
  // The range test comes before the cast, so a huge unsigned type cannot turn into a negative int.
  int groupCount = type <= 0xFF ? SpriteGroupCount(static_cast<int>(type)) : 0;
  if (groupCount == 0) return fail("type " + std::to_string(type) + " is not a sprite type");
  if (width > SpriteFrame::kMaxSide || height > SpriteFrame::kMaxSide) {
    return fail("size " + std::to_string(width) + "x" + std::to_string(height) + " is too large");
  }
  // Each block takes its own slot, so there cannot be more blocks than slots.
  if (blockCount > static_cast<uint32_t>(groupCount)) {
    return fail(std::to_string(blockCount) + " group blocks for a type with " + std::to_string(groupCount) +
                " groups");
  }

  // Decoded frames wait here under unique_ptr, so any return through fail frees them while the
  // store is still untouched.
  struct PendingFrame {
    std::string name;
    std::unique_ptr<SpriteFrame> frame;
  };
  struct PendingGroup {
    int index;
    std::vector<PendingFrame> frames;
  };
  std::vector<PendingGroup> groups;
  std::vector<bool> seen(static_cast<size_t>(groupCount), false);

  for (uint32_t b = 0; b < blockCount; ++b) {
    r.SetRecord("group block " + std::to_string(b));
    uint32_t index = r.U32();
    // Every frame needs at least its name and offset in the block.
    uint32_t count = r.Count32(static_cast<uint32_t>(r.Remaining() / (kFrameNameSize + 4)), "frame");
    r.Skip(8);
    // The limit given for count was worked out before the count and the 8 skipped bytes were read,
    // so it is slightly generous: 170 bytes left allow 10 frames of 17 bytes. A count that just
    // slips through is caught by the check after each offset.
    if (!r.Ok()) return fail(r.Error());
    if (index >= static_cast<uint32_t>(groupCount)) {
      return fail("group index " + std::to_string(index) + " is outside the " + std::to_string(groupCount) +
                  " groups of its type");
    }
    // Without this, the second block would replace the first one's group in CreateGroup.
    if (seen[index]) return fail("group " + std::to_string(index) + " appears twice");
    seen[index] = true;

    PendingGroup group{static_cast<int>(index), std::vector<PendingFrame>(count)};
    // The block stores all its names first and then all its offsets, so two loops in the same
    // order pair the i-th name with the i-th offset.
    for (auto& f : group.frames) {
      f.name = r.FixedString(kFrameNameSize);
      // The cut name is the key under which frames are shared, so names that differ only in the
      // 13th character count as the same frame.
      if (f.name.size() > kFrameNameLength) f.name.resize(kFrameNameLength);
    }
    for (auto& f : group.frames) {
      uint32_t offset = r.U32();
      // Also covers the name loop above, which does no checking of its own.
      if (!r.Ok()) return fail(r.Error());
      // A second reader over the whole entry: offsets count from the entry's start, and r must
      // keep its place in the offset list.
      BinaryReader h(entry);
      h.SetRecord("frame \"" + f.name + "\" header");
      h.Seek(offset);
      // Braces guarantee left-to-right evaluation, so the eight reads fill the header in stored
      // order; as ordinary function arguments their order would be unspecified.
      SpriteFrame::Header header{h.U32(), h.U32(), h.U32(), h.U32(), h.U32(), h.U32(), h.U32(), h.U32()};
      if (!h.Ok()) return fail(h.Error());
      std::string why;
      // The frame's data starts right after its header, and the span runs to the end of the entry,
      // not to the next frame. The Ok check above keeps subspan within range.
      f.frame = SpriteFrame::Create(f.name, header, entry.subspan(h.Position()), &why);
      if (!f.frame) return fail(why);
    }
    groups.push_back(std::move(group));
  }

  // Nothing is refused from here on, which is why the store may now be changed.
  auto sprite = std::make_unique<Sprite>(name, static_cast<int>(type), static_cast<int>(width),
                                         static_cast<int>(height));
  for (auto& g : groups) {
    // Capacity equals the number of frames, so AddFrame below cannot find the group full.
    sprite->CreateGroup(g.index, static_cast<int>(g.frames.size()));
    for (auto& f : g.frames) {
      // A stored frame wins over the one just decoded, which is then freed with groups. Asking
      // again for each frame, after earlier ones were adopted, also lets a name repeated within
      // this entry share one frame.
      SpriteFrame* frame = frames.FindFrame(f.name);
      if (!frame) frame = frames.AdoptFrame(std::move(f.frame));
      sprite->AddFrame(g.index, frame);
    }
  }
  // palette is a view into the entry's bytes; FromTriples copies them, so the sprite does not
  // depend on the entry afterwards.
  sprite->SetSourcePalette(Palette24::FromTriples(palette.first<768>()));
  return sprite;
}

// Null has two causes: an index outside the table, or a slot inside it for which no group was
// created.
SpriteGroup* Sprite::Group(int group) const {
  if (group < 0 || group >= GroupCount()) return nullptr;
  return groups_[group].get();
}

int Sprite::FrameCount(int group) const {
  SpriteGroup* g = Group(group);
  return g ? g->Count() : 0;
}

SpriteFrame* Sprite::Frame(int group, int index) const {
  SpriteGroup* g = Group(group);
  return g ? g->Frame(index) : nullptr;
}

// A frame listed in two places appears twice here. That matches the one reference taken per
// listing in Decode, so removing duplicates would leave references unreleased.
std::vector<SpriteFrame*> Sprite::AllFrames() const {
  std::vector<SpriteFrame*> all;
  for (const auto& g : groups_) {
    if (!g) continue;
    for (int i = 0; i < g->Count(); ++i) {
      if (g->Frame(i)) all.push_back(g->Frame(i));
    }
  }
  return all;
}

bool Sprite::CreateGroup(int index, int capacity) {
  // A negative capacity would become an enormous size_t in the group's constructor.
  if (index < 0 || index >= GroupCount() || capacity < 0) return false;
  // Replacing a group discards its list of pointers and leaves the frames themselves in the store.
  groups_[index] = std::make_unique<SpriteGroup>(capacity);
  present_[index] = 1;
  return true;
}

int Sprite::AddFrame(int index, SpriteFrame* frame) {
  SpriteGroup* g = Group(index);
  return g ? g->Add(frame) : 0;
}

// colours must point to at least 256 values. source_ is left alone, so if there is one, a later
// RebuildPalette overwrites these colours.
void Sprite::SetPaletteColours(const uint16_t* colours) {
  palette_ = std::make_unique<Palette>(std::span<const uint16_t, 256>(colours, 256));
}

// Replaces both palettes, so a pointer obtained earlier from GetPaletteColours or SourcePalette no
// longer holds.
void Sprite::SetSourcePalette(const Palette24& source) {
  const PixelFormat& f = DisplayPixelFormat();
  source_ = std::make_unique<Palette24>(source);
  palette_ = std::make_unique<Palette>(
      Palette::PaletteFromRgb(source, f.redBits, f.redShift, f.greenBits, f.greenShift, f.blueBits, f.blueShift));
}

// Tints and rotations made in the display colours are lost, while player colours survive because
// SetPlayerColour writes them to the source too. Without a source the display colours stay as they
// are.
void Sprite::RebuildPalette() {
  if (source_) palette_ = std::make_unique<Palette>(Palette::PaletteForDisplay(*source_));
}

// Rotates the display colours but not the source, so a rebuild starts the cycle again from its
// original order.
void Sprite::RotatePaletteRange(int first, int last, int steps) {
  if (palette_) palette_->Rotate(first, last, steps);
}

const uint16_t* Sprite::Colours() const {
  // A sprite made without a palette draws through black until it gets one.
  static const std::array<uint16_t, 256> none{};
  // Points at the live palette, so colours edited through GetPaletteColours show in the next draw.
  return palette_ ? palette_->colours.data() : none.data();
}

// Drawing: pick the frame, hand it the palette. Absent groups and frames draw nothing.

void Sprite::DrawFrame(int group, int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                       int x, int y, bool mirror, bool transparent) const {
  if (const SpriteFrame* f = Frame(group, frame)) {
    f->Draw(srcX, srcY, width, height, target, x, y, Colours(), mirror, transparent);
  }
}

void Sprite::DrawFrameWithShadow(int group, int frame, int srcX, int srcY, int width, int height,
                                 const PixelTarget& target, int x, int y, bool mirror, uint16_t outline) const {
  if (const SpriteFrame* f = Frame(group, frame)) {
    f->DrawWithShadow(srcX, srcY, width, height, target, x, y, Colours(), mirror, outline);
  }
}

void Sprite::DrawObjectFrame(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                             int x, int y, bool mirror) const {
  // Group 0 is the fixed choice for the calls that take no group number.
  DrawObjectGroupFrame(0, frame, srcX, srcY, width, height, target, x, y, mirror);
}

void Sprite::DrawObjectFrameOutlined(int frame, int srcX, int srcY, int width, int height,
                                     const PixelTarget& target, int x, int y, uint16_t outline,
                                     bool mirror) const {
  if (const SpriteFrame* f = Frame(0, frame)) {
    f->DrawObject(srcX, srcY, width, height, target, x, y, Colours(), mirror, outline);
  }
}

void Sprite::DrawObjectShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                              int x, int y, bool mirror) const {
  DrawObjectGroupShadow(0, frame, srcX, srcY, width, height, target, x, y, mirror);
}

void Sprite::DrawWholeFrame(int frame, const PixelTarget& target, int x, int y, bool mirror,
                            bool transparent) const {
  if (const SpriteFrame* f = Frame(0, frame)) {
    // The source rectangle is the frame's own full size, not the sprite's width_ and height_.
    f->Draw(0, 0, f->FullWidth(), f->FullHeight(), target, x, y, Colours(), mirror, transparent);
  }
}

void Sprite::DrawFrameTransparent(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                                  int x, int y, bool mirror, bool transparent) const {
  DrawFrame(0, frame, srcX, srcY, width, height, target, x, y, mirror, transparent);
}

void Sprite::DrawTile(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                      int y, bool mirror, bool flip) const {
  if (const SpriteFrame* f = Frame(0, frame)) {
    f->DrawTile(srcX, srcY, width, height, target, x, y, Colours(), mirror, flip);
  }
}

void Sprite::DrawTileShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                            int x, int y, bool mirror, bool flip) const {
  if (const SpriteFrame* f = Frame(0, frame)) {
    // The shadow calls pass no palette, unlike the other drawing calls.
    f->DrawTileShadow(srcX, srcY, width, height, target, x, y, mirror, flip);
  }
}

void Sprite::DrawTileWithShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                                int x, int y, bool mirror, bool flip) const {
  // The tile goes first so that the shadow is laid over what it drew; both get the same rectangle,
  // mirror and flip so that they line up.
  DrawTile(frame, srcX, srcY, width, height, target, x, y, mirror, flip);
  DrawTileShadow(frame, srcX, srcY, width, height, target, x, y, mirror, flip);
}

void Sprite::DrawObjectGroupFrame(int group, int frame, int srcX, int srcY, int width, int height,
                                  const PixelTarget& target, int x, int y, bool mirror) const {
  if (const SpriteFrame* f = Frame(group, frame)) {
    // The outline value is fixed at 0 here; DrawObjectFrameOutlined lets the caller choose it, for
    // group 0.
    f->DrawObject(srcX, srcY, width, height, target, x, y, Colours(), mirror, 0);
  }
}

void Sprite::DrawObjectGroupShadow(int group, int frame, int srcX, int srcY, int width, int height,
                                   const PixelTarget& target, int x, int y, bool mirror) const {
  if (const SpriteFrame* f = Frame(group, frame)) f->DrawObjectShadow(srcX, srcY, width, height, target, x, y, mirror);
}

void Sprite::DrawObjectGroupFrameTranslucent(int group, int frame, int srcX, int srcY, int width, int height,
                                             const PixelTarget& target, int x, int y, bool mirror) const {
  if (const SpriteFrame* f = Frame(group, frame)) {
    f->DrawObjectTranslucent(srcX, srcY, width, height, target, x, y, Colours(), mirror, 0);
  }
}

void Sprite::DrawFrameTranslucent(int group, int frame, int srcX, int srcY, int width, int height,
                                  const PixelTarget& target, int x, int y, bool mirror, bool translucent) const {
  if (const SpriteFrame* f = Frame(group, frame)) {
    f->DrawTranslucent(srcX, srcY, width, height, target, x, y, Colours(), mirror, translucent);
  }
}

void Sprite::DrawFrameToBitmap(int group, int frame, int srcX, int srcY, int width, int height, Bitmap16& target,
                               int x, int y, bool mirror, bool transparent) const {
  // The bitmap's full width and height become the clipping area.
  DrawFrame(group, frame, srcX, srcY, width, height, PixelTarget::Of(target), x, y, mirror, transparent);
}

// Linear search by exact name. No references are counted: this store keeps each frame until it is
// itself destroyed.
SpriteFrame* OwnedFrameStore::FindFrame(const std::string& name) {
  for (auto& f : frames_) {
    if (name == f->Name()) return f.get();
  }
  return nullptr;
}

SpriteFrame* OwnedFrameStore::AdoptFrame(std::unique_ptr<SpriteFrame> frame) {
  frames_.push_back(std::move(frame));
  // The pointer stays good as the vector grows, because growth moves the unique_ptrs and not the
  // frames.
  return frames_.back().get();
}

// Changes the palettes present at the time of the call; the colour number is not kept, so a
// palette set later needs the call again.
void Sprite::SetPlayerColour(int playerColour) {
  if (palette_) ApplyPlayerColours(palette_->colours, playerColour);
  if (source_) ApplyPlayerColours24(*source_, playerColour);
}
