// The resource cache. One ordered map from a 12-character, case-folded key to the object;
// every operation on it holds the re-entrant cache lock. Getters build objects through the
// decoder of their ResourceKind, so the cache itself knows no file format but the archive's.
#include "engine/res/ResourceManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/ThreadStops.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"
#include "engine/gfx/PixelFormat.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/res/LodArchive.h"
#include "engine/res/StartupTexts.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"
#include "platform/Paths.h"

namespace {

// The state shared by the functions below. The opened flags are separate from the archives' own
// IsOpen: ReleaseAll clears the flags without closing the files, and ReadKindEntry goes by the
// flags.
struct CacheState {
  std::recursive_mutex lock;
  // The map owns its objects through plain pointers: taking an entry out does not delete the
  // object, so Release and ReleaseAll do both.
  std::map<std::string, Resource*> cache;  // key: CacheKey(name)
  std::string dataPath;
  LodArchive bitmapArchive;
  LodArchive spriteArchive;
  bool bitmapArchiveOpened = false;
  bool spriteArchiveOpened = false;
  std::string openError;  // the first archive that did not open: its path and why
  int strict = -1;  // -1: not yet read from the environment
};

// Built on first use, so it is ready whatever the order of static initialisation. As it is not
// destroyed at exit, a late Release still finds a valid lock and map.
CacheState& State() {
  static CacheState* state = new CacheState;  // lives until the process ends
  return *state;
}

void DefaultMessageHook(const char* title, const char* text) { std::fprintf(stderr, "[%s] %s\n", title, text); }

// Only this default is sure not to return. A replacement hook may, so BuildWithFallback still has
// a return after the call.
[[noreturn]] void DefaultStrictFailure(const std::string& text) {
  std::fprintf(stderr, "Missing resource with TARNHOLT_STRICT_RESOURCES=1: %s\n", text.c_str());
  ExitProcess(3);
}

// Neither hook is ever null, since the setters put the default in place of null. Callers therefore
// call them unchecked.
ResourceManager::MessageHook messageHook = DefaultMessageHook;
ResourceManager::StrictFailureHook strictFailureHook = DefaultStrictFailure;

}  // namespace

// --- Kinds ------------------------------------------------------------------------------

static const ResourceKind BITMAP8_KIND{"GetBitmap8", ResourceArchive::Bitmap, RESOURCE_BITMAP8, "default.pcx", false,
                                       &DecodeResource<Bitmap8>};
// The message type here is only printed. ReloadAll goes by the object's own Type(), for which it
// has a RESOURCE_BITMAP16 case.
static const ResourceKind BITMAP16_KIND{"GetBitmap16", ResourceArchive::Bitmap, RESOURCE_BITMAP24, "dfault24.pcx",
                                        false, &DecodeResource<Bitmap16>};
static const ResourceKind PALETTE_KIND{"GetPalette", ResourceArchive::Bitmap, RESOURCE_PALETTE, "default.pal", false,
                                       &DecodeResource<Palette>};

// The two text kinds share the cache keys and the getter name in messages. A name cached as lines
// and then asked for as a table is refused by GetAs, not decoded a second time.
static const ResourceKind TEXT_LINES_KIND{"GetResource", ResourceArchive::Bitmap, RESOURCE_TEXT, nullptr, true,
                                          &DecodeResource<TextLines>};
static const ResourceKind TEXT_TABLE_KIND{"GetResource", ResourceArchive::Bitmap, RESOURCE_TEXT, nullptr, true,
                                          &DecodeResource<TextTable>};

// --- Set-up and shutdown ----------------------------------------------------------------

void ResourceManager::SetDataPath(const std::string& directory) {
  std::error_code ec;
  // Uses the error_code form, which reports a failure in ec instead of throwing; the path is then
  // stored as resolved, without being made absolute.
  std::filesystem::path resolved = std::filesystem::absolute(platform::ResolveGamePath(directory), ec);
  std::string path = ec ? platform::ResolveGamePath(directory) : resolved.lexically_normal().string();
  // File names are appended directly, so "/games/DATA" has to become "/games/DATA/" to give
  // "/games/DATA/y7bitmap.lod".
  if (path.empty() || path.back() != '/') path += '/';
  std::lock_guard guard(CacheLock());
  State().dataPath = path;
}

// Returns a reference to the stored string without taking the lock, so a later SetDataPath changes
// what the holder sees.
const std::string& ResourceManager::DataPath() { return State().dataPath; }

// A failure of the sprite archive does not stop the bitmap archive from being tried. An archive
// that was not requested keeps its state and flag.
bool ResourceManager::OpenArchives(bool openSprites, bool openBitmaps) {
  std::lock_guard guard(CacheLock());
  CacheState& s = State();
  auto open = [&](LodArchive& archive, const char* fileName, bool& opened) {
    const std::string path = platform::ResolveGamePath(s.dataPath + fileName);
    const LodArchive::OpenResult result = archive.Open(path);
    opened = result == LodArchive::OPEN_OK;
    if (result == LodArchive::OPEN_DAMAGED) std::fprintf(stderr, "Damaged archive: %s\n", archive.Error().c_str());
    // Keeps the first reason only: when both archives fail, the sprite archive's is reported, as
    // it is opened first.
    if (!opened && s.openError.empty()) s.openError = archive.Error();
  };
  s.openError.clear();
  bool ok = true;
  if (openSprites) {
    open(s.spriteArchive, SPRITE_ARCHIVE_NAME, s.spriteArchiveOpened);
    ok = ok && s.spriteArchiveOpened;
  }
  if (openBitmaps) {
    open(s.bitmapArchive, BITMAP_ARCHIVE_NAME, s.bitmapArchiveOpened);
    ok = ok && s.bitmapArchiveOpened;
  }
  return ok;
}

// Returns a copy, which stays valid after the lock is given up.
std::string ResourceManager::OpenError() {
  std::lock_guard guard(CacheLock());
  return State().openError;
}

bool OpenResourceArchives() {
  // Has to come first, because OpenArchives builds both file names from the data path.
  ResourceManager::SetDataPath(".\\DATA\\");
  return ResourceManager::OpenArchives(true, true);
}

void ResourceManager::ReleaseAll() {
  std::lock_guard guard(CacheLock());
  CacheState& s = State();
  // The start-up text arrays point into cached tables: forget them before the tables go.
  ClearStartupTexts();
  // The shared map is emptied before the first delete, so a lookup made during the deletions could
  // not find an object that is already gone.
  std::map<std::string, Resource*> cache;
  cache.swap(s.cache);
  for (auto& [key, resource] : cache) delete resource;
  // From here the getters treat entries as missing until OpenArchives runs again. The raw entry
  // functions do not look at these flags.
  s.bitmapArchiveOpened = false;
  s.spriteArchiveOpened = false;
}

void ResourceManager::ReloadAll() {
  std::lock_guard guard(CacheLock());
  for (auto& [key, resource] : State().cache) {
    switch (resource->Type()) {
      case RESOURCE_BITMAP8:
        // Its display colours again from its own Palette24.
        if (auto* bitmap = dynamic_cast<Bitmap8*>(resource)) bitmap->RebuildPalette();
        break;
      case RESOURCE_BITMAP16:
        // Re-read and re-converted, then copied over the cached pixels.
        if (auto* bitmap = dynamic_cast<Bitmap16*>(resource)) {
          // Must be uncached: a cached get would return this same bitmap with one more reference.
          // An uncached get also inserts nothing, so the map does not change during the loop.
          std::unique_ptr<Bitmap16> fresh(GetBitmap16(bitmap->Name(), true));
          if (fresh) fresh->BlitToBitmap(0, 0, fresh->width, fresh->height, *bitmap, 0, 0, 0);
        }
        break;
      case RESOURCE_PALETTE:
        if (auto* palette = dynamic_cast<Palette*>(resource)) {
          std::unique_ptr<Palette> fresh(GetPalette(palette->Name(), true));
          // Copies only the colours, so name, count and address of the shared palette stay the
          // same.
          if (fresh) palette->colours = fresh->colours;
        }
        break;
      // Sprites (66 to 71, 73): the sprite's Palette from its Palette24; fonts (80): an uncached
      // "game.pal" as the font's palette. Frames, samples, text, 24-bit bitmaps and sprites of
      // .def type 64 keep what they have.
      case RESOURCE_CREATURE: case RESOURCE_ADVOBJ: case RESOURCE_HERO: case RESOURCE_TILESET:
      case RESOURCE_POINTER: case RESOURCE_INTERFACE: case RESOURCE_COMBAT_HERO:
      case RESOURCE_FONT:
        ReloadSpriteOrFontColours(*resource);
        break;
      default:
        break;
    }
  }
}

// Changes the masks only. Objects already in the cache keep their old colours until ReloadAll is
// called, which has to come afterwards.
void ResourceManager::SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  SetDisplayPixelFormat(redMask, greenMask, blueMask);
  SetShadowMasks(redMask, greenMask, blueMask);
}

// --- Getters ----------------------------------------------------------------------------

TextLines* ResourceManager::GetResource(const char* name) { return GetAs<TextLines>(TEXT_LINES_KIND, name); }

TextTable* ResourceManager::GetResourceTable(const char* name) { return GetAs<TextTable>(TEXT_TABLE_KIND, name); }

Bitmap8* ResourceManager::GetBitmap8(const char* name) { return GetAs<Bitmap8>(BITMAP8_KIND, name); }

Bitmap16* ResourceManager::GetBitmap16(const char* name, bool uncached) {
  return GetAs<Bitmap16>(BITMAP16_KIND, name, uncached);
}

Palette* ResourceManager::GetPalette(const char* name, bool uncached) {
  return GetAs<Palette>(PALETTE_KIND, name, uncached);
}

// Goes around Get, since a Palette24 is neither looked up nor inserted, but shares its message,
// strict mode and default through BuildWithFallback.
std::unique_ptr<Palette24> ResourceManager::LoadPalette24(const char* name) {
  if (!name) return nullptr;
  std::lock_guard guard(CacheLock());
  return BuildWithFallback<Palette24>(PALETTE_KIND, name, [&](const char* entry) -> std::unique_ptr<Palette24> {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadKindEntry(PALETTE_KIND, entry, bytes)) return nullptr;
    std::unique_ptr<Palette24> palette = Palette24::FromEntry(nullptr, bytes, error);
    if (!palette) std::fprintf(stderr, "ResourceManager: '%s' is damaged: %s\n", entry, error.c_str());
    return palette;
  });
}

void ResourceManager::GetBackdrop(const char* name, Bitmap16& target) {
  Bitmap8* picture = GetBitmap8(name);
  // When the entry and its default both fail, this message is the third, after two from
  // BuildWithFallback. For a null name it is the only one, because Get returns without a message.
  if (!picture) {
    ReportMissingBitmapResource("GetBackdrop", RESOURCE_BITMAP8, name);
    return;
  }
  picture->BlitTo(0, 0, picture->width, picture->height, target, 0, 0, false);
  // If nobody else holds the picture this drops the count from 1 to 0 and deletes it, so the next
  // call decodes it again.
  Release(picture);
}

// Takes no lock itself: the caller must hold the cache lock. An absent entry fails silently here
// because BuildWithFallback reports it, while a wrong type or a failed read is explained on
// standard error.
bool ResourceManager::ReadKindEntry(const ResourceKind& kind, const char* entryName, std::vector<uint8_t>& bytes) {
  CacheState& s = State();
  const bool bitmaps = kind.archive == ResourceArchive::Bitmap;
  if (!(bitmaps ? s.bitmapArchiveOpened : s.spriteArchiveOpened)) return false;
  LodArchive& archive = bitmaps ? s.bitmapArchive : s.spriteArchive;
  const LodEntry* entry = archive.FindEntry(entryName);
  if (!entry) return false;
  // Checked on the directory entry, before any data is read or inflated.
  if (kind.textEntry && entry->type != LodEntry::TYPE_TEXT) {
    std::fprintf(stderr, "ResourceManager: '%s' is not a text entry (type %u)\n", entryName, entry->type);
    return false;
  }
  if (!archive.ReadEntry(entryName, bytes)) {
    std::fprintf(stderr, "ResourceManager: %s\n", archive.Error().c_str());
    return false;
  }
  return true;
}

// entryName says where the bytes come from and name what the object is called. For a missing
// "hero.pcx" they are "default.pcx" and "hero.pcx", so the next request finds the substitute in
// the cache.
std::unique_ptr<Resource> ResourceManager::Build(const ResourceKind& kind, const char* entryName, const char* name) {
  std::vector<uint8_t> bytes;
  if (!ReadKindEntry(kind, entryName, bytes)) return nullptr;
  std::string error;
  std::unique_ptr<Resource> built = kind.decode(name, bytes, error);
  if (!built) std::fprintf(stderr, "ResourceManager: '%s' is damaged: %s\n", entryName, error.c_str());
  return built;
}

// build is called at most twice, with the requested name and then the default. The default is not
// sent through this function again, so a missing default cannot cause endless recursion.
template <class T, class BuildFn>
std::unique_ptr<T> ResourceManager::BuildWithFallback(const ResourceKind& kind, const char* name, BuildFn build) {
  // A missing entry, and one that cannot be read or decoded, both count as missing.
  std::unique_ptr<T> built = build(name);
  if (built) return built;
  ReportMissing(kind, name);
  if (IsStrict()) {
    strictFailureHook(MissingResourceText(kind.archive, kind.getter, kind.messageType, name));
    return nullptr;
  }
  if (!kind.defaultName) return nullptr;
  built = build(kind.defaultName);
  // Reports the requested name again, not the default's.
  if (!built) ReportMissing(kind, name);
  return built;
}

// The lock is held from the lookup to the insertion, so two threads that ask for the same new name
// cannot both build it. The caller gets one reference either way: a cached object goes up by one
// and a new one starts at 1.
Resource* ResourceManager::Get(const ResourceKind& kind, const char* name, bool uncached) {
  if (!name) return nullptr;
  std::lock_guard guard(CacheLock());
  if (!uncached) {
    if (Resource* cached = Lookup(name)) return cached;
  }
  // The object is built under the requested name even when its bytes come from the default.
  std::unique_ptr<Resource> built =
      BuildWithFallback<Resource>(kind, name, [&](const char* entry) { return Build(kind, entry, name); });
  if (!built) return nullptr;
  if (uncached) return built.release();  // count 0, owned by the caller
  return Insert(std::move(built));
}

// Undoes what Get did. A bitmap with count 1 that is asked for as a palette goes to 2 in Lookup
// and back to 1 here; an uncached object has no other owner and is deleted.
void ResourceManager::RefuseWrongKind(const ResourceKind& kind, Resource* resource, bool uncached) {
  std::fprintf(stderr, "ResourceManager::%s: '%s' is cached as another kind of resource (type %d)\n", kind.getter,
               resource->Name(), resource->Type());
  if (uncached)
    delete resource;
  else
    Release(resource);
}

Resource* ResourceManager::Lookup(const char* name) {
  if (!name) return nullptr;
  // Get and Insert call this while they hold the lock already, which works because the mutex is
  // recursive.
  std::lock_guard guard(CacheLock());
  auto& cache = State().cache;
  auto it = cache.find(CacheKey(name));
  if (it == cache.end()) return nullptr;
  SetReferences(*it->second, it->second->References() + 1);
  return it->second;
}

Resource* ResourceManager::Insert(std::unique_ptr<Resource> resource) {
  if (!resource) return nullptr;
  std::lock_guard guard(CacheLock());
  // On this return the parameter still owns the new object and destroys it, so the caller must use
  // the returned pointer and not one kept from before.
  if (Resource* cached = Lookup(resource->Name())) return cached;
  Resource* r = resource.release();
  SetReferences(*r, 1);
  // Cannot meet an existing key, since Lookup has just found none under the same lock.
  State().cache.emplace(CacheKey(r->Name()), r);
  return r;
}

int ResourceManager::Release(Resource* resource) {
  if (!resource) return 0;
  std::lock_guard guard(CacheLock());
  // The test keeps a count of 0, as an uncached object has, from going negative.
  if (resource->References() > 0) SetReferences(*resource, resource->References() - 1);
  if (resource->References() > 0) return resource->References();
  auto& cache = State().cache;
  auto it = cache.find(CacheKey(resource->Name()));
  // Only the very object cached under the name leaves the cache: an uncached copy of the same
  // name must not take the shared object's entry with it.
  if (it != cache.end() && it->second == resource) {
    // Both steps happen under the lock, so no other thread can look up the object between them.
    cache.erase(it);
    delete resource;
  }
  return 0;
}

void ResourceManager::NameResource(Resource& resource, const char* name, int32_t type) {
  // The temporary lets the Resource constructor apply its own naming rules; the finished fields
  // are then copied over.
  Resource named(name, type);
  std::memcpy(resource.name_, named.name_, sizeof resource.name_);
  resource.type_ = named.type_;
  resource.references_ = named.references_;
}

// Names that differ after the 12th character share a key: "longfilename1.pcx" and
// "longfilename2.pcx" both give "longfilename". A null name gives an empty key.
std::string ResourceManager::CacheKey(const char* name) {
  std::string key;
  for (size_t i = 0; name && name[i] && i < static_cast<size_t>(Resource::NAME_LENGTH); ++i) {
    char c = name[i];
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return key;
}

std::recursive_mutex& ResourceManager::CacheLock() { return State().lock; }
// These two return the archives without locking, so callers should hold CacheLock while they use
// them.
LodArchive& ResourceManager::BitmapArchive() { return State().bitmapArchive; }
LodArchive& ResourceManager::SpriteArchive() { return State().spriteArchive; }

size_t ResourceManager::CachedCount() {
  std::lock_guard guard(CacheLock());
  return State().cache.size();
}

// --- Raw entry access -------------------------------------------------------------------

bool ResourceManager::SeekBitmapEntry(const char* name) {
  // The lock covers this call alone. A getter that loads from the same archive moves the current
  // entry, so a caller that needs a seek and its reads to stay together holds CacheLock across
  // them.
  std::lock_guard guard(CacheLock());
  return State().bitmapArchive.SeekEntry(name);
}

int ResourceManager::ReadBitmapEntry(void* destination, uint32_t length) {
  std::lock_guard guard(CacheLock());
  return State().bitmapArchive.Read(destination, length);
}

bool ResourceManager::SeekSpriteEntry(const char* name) {
  std::lock_guard guard(CacheLock());
  return State().spriteArchive.SeekEntry(name);
}

int ResourceManager::ReadSpriteEntry(void* destination, uint32_t length) {
  std::lock_guard guard(CacheLock());
  return State().spriteArchive.Read(destination, length);
}

int64_t ResourceManager::GetBitmapEntrySize(const char* name) {
  std::lock_guard guard(CacheLock());
  const LodEntry* entry = State().bitmapArchive.FindEntry(name);
  // This is the size after inflation. The wider signed type keeps -1 apart from every 32-bit size.
  return entry ? static_cast<int64_t>(entry->size) : -1;
}

// --- Messages ---------------------------------------------------------------------------

std::string ResourceManager::MissingResourceText(ResourceArchive archive, const char* getter, int32_t type,
                                                 const char* name) {
  const bool bitmaps = archive == ResourceArchive::Bitmap;
  char hex[16];
  const char* typeName =
      ResourceTypeName(type, bitmaps ? ResourceMessageForm::Bitmap : ResourceMessageForm::Sprite, hex);
  // A null name is printed as empty, because building a std::string from a null pointer is
  // undefined.
  return std::string("ResourceManager::") + getter + " could not find the '" + typeName + "' resource '" +
         (name ? name : "") + "' in the file '" + DataPath() + (bitmaps ? BITMAP_ARCHIVE_NAME : SPRITE_ARCHIVE_NAME) +
         "'.";
}

void ResourceManager::ReportMissing(const ResourceKind& kind, const char* name) {
  // The text is a temporary that ends with this statement, so a hook that wants to keep it must
  // copy it.
  messageHook(MESSAGE_TITLE, MissingResourceText(kind.archive, kind.getter, kind.messageType, name).c_str());
}

void ResourceManager::ReportMissingBitmapResource(const char* getter, int32_t type, const char* name) {
  messageHook(MESSAGE_TITLE, MissingResourceText(ResourceArchive::Bitmap, getter, type, name).c_str());
}

void ResourceManager::ReportMissingSpriteResource(const char* getter, int32_t type, const char* name) {
  messageHook(MESSAGE_TITLE, MissingResourceText(ResourceArchive::Sprite, getter, type, name).c_str());
}

void ResourceManager::ReportMissingSampleResource(const char* name) {
  // Names no archive or data path, unlike MissingResourceText.
  const std::string text = std::string("ResourceManager::GetSample could not find the 'sfx' resource '") +
                           (name ? name : "") + "'";
  messageHook(MESSAGE_TITLE, text.c_str());
}

// The returned hook can be passed back to restore the earlier state, also when it is the default.
ResourceManager::MessageHook ResourceManager::SetMessageHook(MessageHook hook) {
  MessageHook old = messageHook;
  messageHook = hook ? hook : DefaultMessageHook;
  return old;
}

// Reads the environment once and keeps the answer, so later changes to the variable have no
// effect. Only the exact value "1" turns strict mode on.
bool ResourceManager::IsStrict() {
  CacheState& s = State();
  if (s.strict < 0) {
    const char* value = std::getenv("TARNHOLT_STRICT_RESOURCES");
    s.strict = (value && std::string(value) == "1") ? 1 : 0;
  }
  return s.strict == 1;
}

// Overrides the environment, which is not consulted once strict holds 0 or 1.
void ResourceManager::SetStrict(bool strict) { State().strict = strict ? 1 : 0; }

ResourceManager::StrictFailureHook ResourceManager::SetStrictFailureHook(StrictFailureHook hook) {
  StrictFailureHook old = strictFailureHook;
  strictFailureHook = hook ? hook : DefaultStrictFailure;
  return old;
}
