// The cache's getters for sprites and fonts. A sprite's frames are resources of their own,
// shared by name through Lookup and Insert while the sprite is decoded, so releasing a sprite
// gives back each of its frames first; a frame listed by two sprites lives until both are gone.
// Fonts are coloured from "game.pal", read uncached.
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"

namespace {

const ResourceKind FONT_KIND{"GetFont", ResourceArchive::Bitmap, RESOURCE_FONT, "default.fnt", false,
                             &DecodeResource<Font>};
const ResourceKind SPRITE_KIND{"GetSprite", ResourceArchive::Sprite, RESOURCE_SPRITE, "default.def", false,
                               &DecodeResource<Sprite>};

// The colours of "game.pal", uncached (with the palette getter's fallback and message).
Palette GamePalette() {
  std::unique_ptr<Palette> palette(ResourceManager::GetPalette("game.pal", true));
  return palette ? *palette : Palette();
}

}  // namespace

Font* ResourceManager::GetFont(const char* name) {
  std::lock_guard guard(CacheLock());
  Font* font = GetAs<Font>(FONT_KIND, name);
  if (font && !font->HasPalette()) font->SetPalette(GamePalette());
  return font;
}

Sprite* ResourceManager::GetSprite(const char* name) { return GetAs<Sprite>(SPRITE_KIND, name); }

int ResourceManager::ReleaseSprite(Sprite* sprite) {
  if (!sprite) return 0;
  std::lock_guard guard(CacheLock());
  // The frames are given back only with the sprite's last reference, as they were taken once
  // when it was built.
  if (sprite->References() <= 1) {
    for (SpriteFrame* frame : sprite->AllFrames()) Release(frame);
  }
  return Release(sprite);
}

void ResourceManager::ReloadSpriteOrFontColours(Resource& resource) {
  if (auto* sprite = dynamic_cast<Sprite*>(&resource)) sprite->RebuildPalette();
  else if (auto* font = dynamic_cast<Font*>(&resource)) font->SetPalette(GamePalette());
}

namespace {

// The resource cache as a frame store: frames are shared by name with every other sprite.
class CacheFrameStore : public SpriteFrameStore {
 public:
  SpriteFrame* FindFrame(const std::string& name) override { return Frame(ResourceManager::Lookup(name.c_str())); }
  SpriteFrame* AdoptFrame(std::unique_ptr<SpriteFrame> frame) override {
    return Frame(ResourceManager::Insert(std::move(frame)));
  }

 private:
  // A name cached for something that is not a frame gives no frame (the sprite draws nothing
  // there) and its reference goes back.
  static SpriteFrame* Frame(Resource* r) {
    auto* frame = dynamic_cast<SpriteFrame*>(r);
    if (r && !frame) ResourceManager::Release(r);
    return frame;
  }
};

}  // namespace

std::unique_ptr<Sprite> Sprite::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
  CacheFrameStore store;
  return Decode(name, entry, store, &error);
}
