// ResourceManager: the one cache through which the program gets its images, palettes, fonts,
// sprites, samples and text tables. Each getter takes a name and returns the shared object of
// that name with one more reference, building it from an archive entry on first use. The
// caller owns nothing it gets: it gives each reference back with Release (ReleaseSprite for
// sprites). Cached objects are shared by name, so a palette set on one user changes them all.
//
// Keys are the first 12 characters of the name, compared without regard to case: "Default.PCX"
// and "default.pcx" are one entry. A missing name shows the "ResourceManager" message and is
// replaced once by the kind's default asset, cached under the requested name; text tables have
// no default. With TARNHOLT_STRICT_RESOURCES=1 in the environment a missing resource is an
// error instead (the end-to-end runs use it so that the generated data stays complete).
//
// The cache lock is re-entrant and held by every operation that looks up, inserts, removes or
// changes a count, because the sound manager's workers release samples from their threads.
//
// Each resource class plugs in through a decoder, a ResourceDecoder that builds the object
// under `name` from the whole bytes of its archive entry (null with a reason when the bytes are
// not a valid entry of that kind). A class with a static
//     std::unique_ptr<T> T::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error)
// uses DecodeResource<T>; a class whose decoder takes no name is wrapped in a small function
// that decodes and then calls NameResource. A ResourceKind says which archive, default and
// message belong to the kind; the typed getters are thin wrappers over GetAs (see GetResource).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

class Bitmap8;
class Bitmap16;
class Font;
class LodArchive;
class Palette;
class Palette24;
class Sprite;
class TextLines;
class TextTable;

enum class ResourceArchive { Bitmap, Sprite };

using ResourceDecoder = std::unique_ptr<Resource> (*)(const char* name, std::span<const uint8_t> entry,
                                                      std::string& error);

template <class T>
std::unique_ptr<Resource> DecodeResource(const char* name, std::span<const uint8_t> entry, std::string& error) {
  return T::FromEntry(name, entry, error);
}

// What the cache needs to know about one kind of resource.
struct ResourceKind {
  const char* getter;        // getter name in the missing-resource message ("GetBitmap16")
  ResourceArchive archive;   // the archive that holds its entries
  int32_t messageType;       // ResourceType printed in the message (17 "bitmap24" for GetBitmap16)
  const char* defaultName;   // entry used when the name is missing; null: no default
  bool textEntry;            // the entry must have directory type LodEntry::TYPE_TEXT
  ResourceDecoder decode;    // builds the object from the entry's bytes
};

class ResourceManager {
 public:
  static constexpr const char* BITMAP_ARCHIVE_NAME = "y7bitmap.lod";
  static constexpr const char* SPRITE_ARCHIVE_NAME = "y7sprite.lod";
  static constexpr const char* MESSAGE_TITLE = "ResourceManager";

  // --- Set-up and shutdown ---------------------------------------------------------------
  // Stores the absolute form of a game path (".\DATA\") as the data path, ending in '/'.
  static void SetDataPath(const std::string& directory);
  static const std::string& DataPath();
  // Opens the requested archives (read-only) from the data path. True when every requested
  // archive is open; a damaged archive is refused with its reason on standard error.
  static bool OpenArchives(bool openSprites, bool openBitmaps);
  // Why the last OpenArchives failed: the first archive that did not open, its path and the
  // reason; empty when every archive opened.
  static std::string OpenError();
  // Deletes every cached object whatever its count, empties the cache and clears the opened
  // flags. The start-up text arrays, which point into cached tables, are cleared too.
  static void ReleaseAll();
  // Rebuilds cached objects whose pixels or colours depend on the display's pixel format, in
  // place, so that the pointers callers hold stay valid.
  static void ReloadAll();
  // The graphics layer reports the display's channel masks here: they go to the sprite frame
  // blitters and to the display's pixel format (which derives the shifts and widths).
  static void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

  // --- Cached getters --------------------------------------------------------------------
  // Text entries (directory type 2) as lines or as a table; null, after the message, when the
  // entry is missing or is not a text entry. Each .txt name is read through one of the two only.
  static TextLines* GetResource(const char* name);
  static TextTable* GetResourceTable(const char* name);

  // Pictures and palettes, with their defaults "default.pcx", "dfault24.pcx" and "default.pal".
  // The uncached forms return a new object with count 0 that the caller deletes.
  static Bitmap8* GetBitmap8(const char* name);
  static Bitmap16* GetBitmap16(const char* name, bool uncached = false);
  static Palette* GetPalette(const char* name, bool uncached = false);
  // A new, uncached Palette24 from a palette entry (with GetPalette's fallback), or null.
  static std::unique_ptr<Palette24> LoadPalette24(const char* name);
  // Draws the whole 8-bit picture into the target at (0, 0) without transparency. When no
  // picture can be had the target stays as it was, after the "GetBackdrop" message.
  static void GetBackdrop(const char* name, Bitmap16& target);
  // Fonts (default "default.fnt"), coloured from "game.pal". Sprites (default "default.def"),
  // whose frames are shared by name through Lookup and Insert; ReleaseSprite gives back the
  // sprite's frames and then the sprite (ResourceManager_Sprites.cpp).
  static Font* GetFont(const char* name);
  static Sprite* GetSprite(const char* name);
  static int ReleaseSprite(Sprite* sprite);
  // Samples: GetSample is added with the Sample class and the sound archive; its message is
  // ReportMissingSampleResource.

  // Gives one reference back: returns the remaining count (0 for null). At 0 the object is
  // removed from the cache and deleted, but only when it is the very object cached under its
  // name; an uncached copy of a cached name (an uncached palette) is left to its owner.
  static int Release(Resource* resource);

  // --- Raw entry access, for readers of their own formats --------------------------------
  static bool SeekBitmapEntry(const char* name);
  static int ReadBitmapEntry(void* destination, uint32_t length);
  static bool SeekSpriteEntry(const char* name);
  static int ReadSpriteEntry(void* destination, uint32_t length);
  // The entry's size from the bitmap archive's directory, or -1 when there is no such entry.
  static int64_t GetBitmapEntrySize(const char* name);

  // --- Missing-resource messages ---------------------------------------------------------
  static void ReportMissingBitmapResource(const char* getter, int32_t type, const char* name);
  static void ReportMissingSpriteResource(const char* getter, int32_t type, const char* name);
  static void ReportMissingSampleResource(const char* name);
  // The text of the bitmap or sprite form of the message.
  static std::string MissingResourceText(ResourceArchive archive, const char* getter, int32_t type, const char* name);

  // Shows a message box titled MESSAGE_TITLE. Until the toolkit's message box exists the hook
  // writes it to standard error; tests replace it to count the messages.
  using MessageHook = void (*)(const char* title, const char* text);
  static MessageHook SetMessageHook(MessageHook hook);  // null restores the default; returns the old

  // Strict mode (TARNHOLT_STRICT_RESOURCES=1): a missing resource calls the strict failure
  // hook (by default: the reason on standard error and exit code 3) instead of the fallback.
  static bool IsStrict();
  static void SetStrict(bool strict);
  using StrictFailureHook = void (*)(const std::string& text);
  static StrictFailureHook SetStrictFailureHook(StrictFailureHook hook);  // null restores the default

  // --- For the resource classes' own getters ---------------------------------------------
  // The common getter: cached lookup, archive read, decode, the message and the single
  // fallback to the kind's default. Uncached: a new object with count 0 that the caller owns.
  static Resource* Get(const ResourceKind& kind, const char* name, bool uncached = false);
  // Get, checked against the class the caller expects (a name asked for through the wrong
  // getter gives null rather than an object of another class).
  template <class T>
  static T* GetAs(const ResourceKind& kind, const char* name, bool uncached = false) {
    Resource* r = Get(kind, name, uncached);
    T* typed = dynamic_cast<T*>(r);
    if (r && !typed) RefuseWrongKind(kind, r, uncached);
    return typed;
  }
  // The cached object of that name with one more reference, or null (no archive access).
  static Resource* Lookup(const char* name);
  // Caches a freshly built named object with count 1. When the name is already cached the
  // new object is dropped and the cached one is returned with one more reference.
  static Resource* Insert(std::unique_ptr<Resource> resource);
  // Gives a freshly decoded, unnamed object its name (first 12 characters), type and count 0.
  static void NameResource(Resource& resource, const char* name, int32_t type);
  // The cache key of a name: its first 12 characters, A-Z folded to lower case.
  static std::string CacheKey(const char* name);
  static std::recursive_mutex& CacheLock();
  static LodArchive& BitmapArchive();
  static LodArchive& SpriteArchive();
  // The number of cached objects (for tests and diagnostics).
  static size_t CachedCount();

 private:
  // After a display-format change: a sprite rebuilds its colours, a font takes "game.pal" again.
  static void ReloadSpriteOrFontColours(Resource& resource);
  static void RefuseWrongKind(const ResourceKind& kind, Resource* resource, bool uncached);
  static std::unique_ptr<Resource> Build(const ResourceKind& kind, const char* entryName, const char* name);
  // The whole entry of a kind's archive (a text kind's entry must be a text entry).
  static bool ReadKindEntry(const ResourceKind& kind, const char* entryName, std::vector<uint8_t>& bytes);
  // build(entry name) for the name; when that gives nothing: the message, then (unless strict)
  // build(default name), and the message once more when that gives nothing either.
  template <class T, class BuildFn>
  static std::unique_ptr<T> BuildWithFallback(const ResourceKind& kind, const char* name, BuildFn build);
  static void ReportMissing(const ResourceKind& kind, const char* name);
  static void SetReferences(Resource& r, int32_t count) { r.references_ = count; }
};

// The archive step of start-up: the data path ".\DATA\" and both archives. False when either
// archive cannot be opened; start-up then ends with "Unable to initialize resources - possible
// disk problem.".
bool OpenResourceArchives();
