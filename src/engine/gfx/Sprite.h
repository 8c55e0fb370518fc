// Sprite: the in-memory form of a ".def" entry: numbered groups (animations or variants), each
// an ordered list of frames, and one palette shared by every frame. The frames are resources of
// their own, shared by name between sprites; a sprite lists them but does not own them: they
// live in a SpriteFrameStore (the resource cache in the game), which releases them.
//
// Drawing by group and frame only picks the frame and passes the sprite's palette on; a group
// or frame the sprite does not have draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"
#include "engine/gfx/PixelTarget.h"
#include "engine/gfx/SpriteFrame.h"

class Bitmap16;

// Sprite types (the resource type of a sprite) and their names in messages.
enum SpriteType : int {
  SPRITE_TYPE_SPRITE = 64,
  SPRITE_TYPE_CREATURE = 66,
  SPRITE_TYPE_ADVOBJ = 67,
  SPRITE_TYPE_HERO = 68,
  SPRITE_TYPE_TILESET = 69,
  SPRITE_TYPE_POINTER = 70,
  SPRITE_TYPE_INTERFACE = 71,
  SPRITE_TYPE_COMBAT_HERO = 73
};

// Number of group slots a sprite of this type has; 0 for a type that cannot be loaded.
int SpriteGroupCount(int type);
// "sprite", "creature", ... or "" for an unknown type.
const char* SpriteTypeName(int type);

// Where frames are looked up by name and kept. FindFrame answers the stored frame with one more
// reference taken, or null; AdoptFrame stores a new frame with one reference.
class SpriteFrameStore {
 public:
  virtual ~SpriteFrameStore() = default;
  virtual SpriteFrame* FindFrame(const std::string& name) = 0;
  virtual SpriteFrame* AdoptFrame(std::unique_ptr<SpriteFrame> frame) = 0;
};

// A fixed-capacity list of frames. It does not own them.
class SpriteGroup {
 public:
  explicit SpriteGroup(int capacity) : frames_(static_cast<size_t>(capacity), nullptr) {}

  // Appends a frame; answers the new count, or 0 when the group is full (the frame is dropped).
  int Add(SpriteFrame* frame);
  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(frames_.size()); }
  SpriteFrame* Frame(int index) const { return index >= 0 && index < count_ ? frames_[index] : nullptr; }

 private:
  int count_ = 0;
  std::vector<SpriteFrame*> frames_;
};

class Sprite : public Resource {
 public:
  static constexpr size_t kHeaderSize = 784;      // type, width, height, group count, palette
  static constexpr size_t kFrameNameSize = 13;    // 12 significant characters and a NUL
  static constexpr size_t kFrameNameLength = 12;

  // Builds a sprite from a ".def" entry. Frames already in the store are shared (and gain a
  // reference); new ones are made and adopted by it. A damaged entry (an unknown type, a group
  // index outside the type's table, an offset or run outside the entry) is refused: null, with
  // *error saying why, and nothing added to the store. The palette is converted for the current
  // display format.
  static std::unique_ptr<Sprite> Decode(const std::string& name, std::span<const uint8_t> entry,
                                        SpriteFrameStore& frames, std::string* error);
  // Decode with the resource cache as the frame store (ResourceManager::GetSprite).
  static std::unique_ptr<Sprite> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  Sprite(const std::string& name, int type, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  bool HasGroup(int group) const { return Group(group) != nullptr; }
  // The group at this index, or null when absent or out of range.
  SpriteGroup* Group(int group) const;
  // Frames in a group (0 when it is absent).
  int FrameCount(int group) const;
  // The frame, or null when the group or frame does not exist.
  SpriteFrame* Frame(int group, int index) const;
  // Every frame of every group, for the cache to release.
  std::vector<SpriteFrame*> AllFrames() const;

  // Makes (or replaces) the group at index with the given capacity; false when index is outside
  // the group table.
  bool CreateGroup(int index, int capacity);
  // SpriteGroup::Add on the group; 0 when the group is absent or full.
  int AddFrame(int index, SpriteFrame* frame);

  // Palette: 256 display colours used for every frame, and the RGB source it is built from.
  void SetPaletteColours(const uint16_t* colours);
  // The 256 colours; callers write player colours or tints into them and put them back. Null
  // before the sprite has a palette.
  uint16_t* GetPaletteColours() { return palette_ ? palette_->colours.data() : nullptr; }
  const Palette24* SourcePalette() const { return source_.get(); }
  // Keeps the RGB source and builds the display colours from it (bit counts and shifts of the
  // current display format).
  void SetSourcePalette(const Palette24& source);
  // Rebuilds the display colours from the RGB source for a new display format.
  void RebuildPalette();
  // Puts a player colour's 32 colours into entries 224-255 of both palettes.
  void SetPlayerColour(int playerColour);
  // Colour cycling: steps > 0 moves entries first+1..last down and first to last, steps < 0 the
  // other way.
  void RotatePaletteRange(int first, int last, int steps);

  // Drawing calls. (srcX, srcY, width, height) is in the frame's full-size coordinates.
  void DrawFrame(int group, int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                 int x, int y, bool mirror, bool transparent) const;
  void DrawFrameWithShadow(int group, int frame, int srcX, int srcY, int width, int height,
                           const PixelTarget& target, int x, int y, bool mirror, uint16_t outline) const;
  void DrawObjectFrame(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                       int y, bool mirror) const;
  void DrawObjectFrameOutlined(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                               int x, int y, uint16_t outline, bool mirror) const;
  void DrawObjectShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                        int y, bool mirror) const;
  // The whole full-size frame with its top-left corner at (x, y).
  void DrawWholeFrame(int frame, const PixelTarget& target, int x, int y, bool mirror, bool transparent) const;
  void DrawFrameTransparent(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                            int x, int y, bool mirror, bool transparent) const;
  void DrawTile(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                bool mirror, bool flip) const;
  void DrawTileShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                      int y, bool mirror, bool flip) const;
  void DrawTileWithShadow(int frame, int srcX, int srcY, int width, int height, const PixelTarget& target,
                          int x, int y, bool mirror, bool flip) const;
  void DrawObjectGroupFrame(int group, int frame, int srcX, int srcY, int width, int height,
                            const PixelTarget& target, int x, int y, bool mirror) const;
  void DrawObjectGroupShadow(int group, int frame, int srcX, int srcY, int width, int height,
                             const PixelTarget& target, int x, int y, bool mirror) const;
  void DrawObjectGroupFrameTranslucent(int group, int frame, int srcX, int srcY, int width, int height,
                                       const PixelTarget& target, int x, int y, bool mirror) const;
  void DrawFrameTranslucent(int group, int frame, int srcX, int srcY, int width, int height,
                            const PixelTarget& target, int x, int y, bool mirror, bool translucent) const;
  // DrawFrame into a bitmap's pixels.
  void DrawFrameToBitmap(int group, int frame, int srcX, int srcY, int width, int height, Bitmap16& target, int x,
                         int y, bool mirror, bool transparent) const;

 private:
  std::vector<std::unique_ptr<SpriteGroup>> groups_;  // one slot per group of the type
  std::vector<int32_t> present_;                      // 1 where a group was created
  const uint16_t* Colours() const;
  std::unique_ptr<Palette> palette_;                  // display colours used for every frame
  std::unique_ptr<Palette24> source_;                 // the entry's RGB colours
  int width_;
  int height_;
};

// A store that simply owns its frames, for tools and tests that use sprites without the cache.
class OwnedFrameStore : public SpriteFrameStore {
 public:
  SpriteFrame* FindFrame(const std::string& name) override;
  SpriteFrame* AdoptFrame(std::unique_ptr<SpriteFrame> frame) override;
  size_t Size() const { return frames_.size(); }

 private:
  std::vector<std::unique_ptr<SpriteFrame>> frames_;
};
