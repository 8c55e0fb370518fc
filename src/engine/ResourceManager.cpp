// The resource cache. One ordered map from a 12-character, case-folded key to the object;
// every operation on it holds the re-entrant cache lock. Getters build objects through the
// decoder of their ResourceKind, so the cache itself knows no file format but the archive's.
#include "engine/ResourceManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/LodArchive.h"
#include "engine/StartupTexts.h"
#include "engine/TextLines.h"
#include "engine/TextTable.h"
#include "platform/Paths.h"

namespace {

// The state behind the static ResourceManager methods. The map owns its objects: they are deleted
// by Release when the last reference goes, or by ReleaseAll.
struct CacheState {
  // Re-entrant because locked methods call each other: Get holds it while Lookup and Insert take
  // it again.
  std::recursive_mutex lock;
  std::map<std::string, Resource*> cache;  // key: CacheKey(name)
  std::string dataPath;
  LodArchive bitmapArchive;
  LodArchive spriteArchive;
  // Set by OpenArchives and cleared by ReleaseAll; Build reads an archive only while its flag is
  // set.
  bool bitmapArchiveOpened = false;
  bool spriteArchiveOpened = false;
  int strict = -1;  // -1: not yet read from the environment
};

CacheState& State() {
  static CacheState* state = new CacheState;  // lives until the process ends
  return *state;
}

void DefaultMessageHook(const char* title, const char* text) { std::fprintf(stderr, "[%s] %s\n", title, text); }

[[noreturn]] void DefaultStrictFailure(const std::string& text) {
  std::fprintf(stderr, "Missing resource with TARNHOLT_STRICT_RESOURCES=1: %s\n", text.c_str());
  std::exit(3);
}

ResourceManager::MessageHook messageHook = DefaultMessageHook;
ResourceManager::StrictFailureHook strictFailureHook = DefaultStrictFailure;

}  // namespace

// --- Kinds ------------------------------------------------------------------------------

static const ResourceKind TEXT_LINES_KIND{"GetResource", ResourceArchive::Bitmap, RESOURCE_TEXT, nullptr, true,
                                          &DecodeResource<TextLines>};
// No default name, so a missing table gives null instead of a substitute. The text flag makes
// Build refuse entries of another type.
static const ResourceKind TEXT_TABLE_KIND{"GetResource", ResourceArchive::Bitmap, RESOURCE_TEXT, nullptr, true,
                                          &DecodeResource<TextTable>};

// --- Set-up and shutdown ----------------------------------------------------------------

void ResourceManager::SetDataPath(const std::string& directory) {
  std::error_code ec;
  // The error_code form reports failure without throwing; the next line then falls back to the
  // path without making it absolute.
  std::filesystem::path resolved = std::filesystem::absolute(platform::ResolveGamePath(directory), ec);
  std::string path = ec ? platform::ResolveGamePath(directory) : resolved.lexically_normal().string();
  // File names are appended directly to this path, both to open archives and in the
  // missing-resource text, so it must end in a slash.
  if (path.empty() || path.back() != '/') path += '/';
  std::lock_guard guard(CacheLock());
  State().dataPath = path;
}

const std::string& ResourceManager::DataPath() { return State().dataPath; }

// Opens the requested archives and returns true only if each of them opened. A failure of the
// first does not stop the attempt on the second, and an archive not asked for keeps its state.
bool ResourceManager::OpenArchives(bool openSprites, bool openBitmaps) {
  std::lock_guard guard(CacheLock());
  CacheState& s = State();
  auto open = [&](LodArchive& archive, const char* fileName, bool& opened) {
    const std::string path = platform::ResolveGamePath(s.dataPath + fileName);
    const LodArchive::OpenResult result = archive.Open(path);
    opened = result == LodArchive::OPEN_OK;
    // Only damage is printed; any other failure shows just in the flag and the result.
    if (result == LodArchive::OPEN_DAMAGED) std::fprintf(stderr, "Damaged archive: %s\n", archive.Error().c_str());
  };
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

bool OpenResourceArchives() {
  ResourceManager::SetDataPath(".\\DATA\\");
  return ResourceManager::OpenArchives(true, true);
}

// Deletes every cached object whatever its reference count, so pointers handed out earlier must
// not be used afterwards.
void ResourceManager::ReleaseAll() {
  std::lock_guard guard(CacheLock());
  CacheState& s = State();
  // The start-up text arrays point into cached tables: forget them before the tables go.
  ClearStartupTexts();
  std::map<std::string, Resource*> cache;
  // Emptying the shared map before the deletes means that a destructor which looks into the cache
  // finds it empty, not holding deleted objects.
  cache.swap(s.cache);
  for (auto& [key, resource] : cache) delete resource;
  // From here Build finds nothing until OpenArchives runs again.
  s.bitmapArchiveOpened = false;
  s.spriteArchiveOpened = false;
}

void ResourceManager::ReloadAll() {
  std::lock_guard guard(CacheLock());
  for (auto& [key, resource] : State().cache) {
    switch (resource->Type()) {
      // Bitmap8 (16): rebuild its Palette from its own Palette24 in the new format.
      // Bitmap16 (18): re-read an uncached copy and copy its pixels over the cached one.
      // Sprites (66 to 71, 73): rebuild the sprite's Palette from its Palette24.
      // Font (80): set an uncached "game.pal" as the font's palette.
      // Palette (96): copy the 256 colours of an uncached re-read over the cached one.
      // These branches come with their classes. Frames, samples, text, 24-bit bitmaps and
      // sprites of .def type 64 keep what they have.
      default:
        break;
    }
  }
}

void ResourceManager::SetPixelFormat(uint32_t, uint32_t, uint32_t) {
  // The sprite frame blitters and the display's pixel format take the masks once they exist.
}

// --- Getters ----------------------------------------------------------------------------

TextLines* ResourceManager::GetResource(const char* name) { return GetAs<TextLines>(TEXT_LINES_KIND, name); }

// Shares its key space with GetResource: a name already cached as TextLines is found here too, as
// an object of the wrong kind.
TextTable* ResourceManager::GetResourceTable(const char* name) { return GetAs<TextTable>(TEXT_TABLE_KIND, name); }

// Reads `entryName` but decodes it under `name`. The two differ when Get loads a default, which is
// then cached under the name that was asked for. Null covers a closed archive, a missing entry, a
// wrong entry type, a failed read and a failed decode.
std::unique_ptr<Resource> ResourceManager::Build(const ResourceKind& kind, const char* entryName, const char* name) {
  CacheState& s = State();
  const bool bitmaps = kind.archive == ResourceArchive::Bitmap;
  if (!(bitmaps ? s.bitmapArchiveOpened : s.spriteArchiveOpened)) return nullptr;
  LodArchive& archive = bitmaps ? s.bitmapArchive : s.spriteArchive;
  const LodEntry* entry = archive.FindEntry(entryName);
  if (!entry) return nullptr;
  if (kind.textEntry && entry->type != LodEntry::TYPE_TEXT) {
    std::fprintf(stderr, "ResourceManager: '%s' is not a text entry (type %u)\n", entryName, entry->type);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!archive.ReadEntry(entryName, bytes)) {
    std::fprintf(stderr, "ResourceManager: %s\n", archive.Error().c_str());
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Resource> built = kind.decode(name, bytes, error);
  // The exact cause goes to stderr here, because Get reports each failure as a missing resource.
  if (!built) std::fprintf(stderr, "ResourceManager: '%s' is damaged: %s\n", entryName, error.c_str());
  return built;
}

// Returns the cached object with one more reference, or builds and inserts it with a count of 1.
// When building fails it reports the name, then either calls the strict hook or tries the kind's
// default. An uncached request skips both the lookup and the insertion.
Resource* ResourceManager::Get(const ResourceKind& kind, const char* name, bool uncached) {
  if (!name) return nullptr;
  std::lock_guard guard(CacheLock());
  if (!uncached) {
    if (Resource* cached = Lookup(name)) return cached;
  }
  // A missing entry, and one that cannot be read or decoded, both count as missing.
  std::unique_ptr<Resource> built = Build(kind, name, name);
  if (!built) {
    ReportMissing(kind, name);
    if (IsStrict()) {
      strictFailureHook(MissingResourceText(kind.archive, kind.getter, kind.messageType, name));
      // Reached only with a hook that returns, since the default one exits the process. Strict
      // mode does not try the default resource.
      return nullptr;
    }
    if (!kind.defaultName) return nullptr;
    built = Build(kind, kind.defaultName, name);
    if (!built) {
      // A second report for the same request: the default could not be built either.
      ReportMissing(kind, name);
      return nullptr;
    }
  }
  if (uncached) return built.release();  // count 0, owned by the caller
  return Insert(std::move(built));
}

// Gives back an object of a kind the getter did not ask for. An uncached one belongs to the caller
// and is deleted; a cached one only loses the reference that Get added, so its other users keep
// it.
void ResourceManager::RefuseWrongKind(const ResourceKind& kind, Resource* resource, bool uncached) {
  std::fprintf(stderr, "ResourceManager::%s: '%s' is cached as another kind of resource (type %d)\n", kind.getter,
               resource->Name(), resource->Type());
  if (uncached)
    delete resource;
  else
    Release(resource);
}

// A hit counts as a new reference, so each successful call needs its own Release. A miss gives
// null and reports nothing.
Resource* ResourceManager::Lookup(const char* name) {
  if (!name) return nullptr;
  std::lock_guard guard(CacheLock());
  auto& cache = State().cache;
  auto it = cache.find(CacheKey(name));
  if (it == cache.end()) return nullptr;
  SetReferences(*it->second, it->second->References() + 1);
  return it->second;
}

// Takes ownership. If the name is already cached, the existing object comes back with one more
// reference and the new one is deleted on return, so callers must go on with the returned pointer.
Resource* ResourceManager::Insert(std::unique_ptr<Resource> resource) {
  if (!resource) return nullptr;
  std::lock_guard guard(CacheLock());
  if (Resource* cached = Lookup(resource->Name())) return cached;
  Resource* r = resource.release();
  SetReferences(*r, 1);
  // The key comes from the object's own name, the same source Release uses to find the entry
  // again.
  State().cache.emplace(CacheKey(r->Name()), r);
  return r;
}

// Drops one reference and returns how many are left. With a count of 2 the first call returns 1;
// the second returns 0, removes the entry and deletes the object. An uncached copy also gives 0
// but is not deleted, as its owner must do that.
int ResourceManager::Release(Resource* resource) {
  if (!resource) return 0;
  std::lock_guard guard(CacheLock());
  // The count stops at 0, so an uncached copy, which starts there, does not go negative.
  if (resource->References() > 0) SetReferences(*resource, resource->References() - 1);
  if (resource->References() > 0) return resource->References();
  auto& cache = State().cache;
  auto it = cache.find(CacheKey(resource->Name()));
  // Only the very object cached under the name leaves the cache: an uncached copy of the same
  // name must not take the shared object's entry with it.
  if (it != cache.end() && it->second == resource) {
    cache.erase(it);
    delete resource;
  }
  return 0;
}

// The temporary lets the Resource constructor set the name and the starting count, which are then
// copied over. The rest of `resource` stays untouched.
void ResourceManager::NameResource(Resource& resource, const char* name, int32_t type) {
  Resource named(name, type);
  std::memcpy(resource.name_, named.name_, sizeof resource.name_);
  resource.type_ = named.type_;
  resource.references_ = named.references_;
}

// Folds A to Z to lower case and stops after NAME_LENGTH characters, so names that differ only in
// case or beyond that length share one entry. "GenrlTxt.TXT" becomes "genrltxt.txt"; null gives an
// empty key.
std::string ResourceManager::CacheKey(const char* name) {
  std::string key;
  for (size_t i = 0; name && name[i] && i < static_cast<size_t>(Resource::NAME_LENGTH); ++i) {
    char c = name[i];
    // The explicit range test keeps keys independent of the locale: 'A' is 65 and becomes 97, 'a',
    // while bytes outside the range pass unchanged.
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return key;
}

// Lets a caller hold the lock across several calls, such as a seek and the reads that follow; the
// methods below lock only for their own duration.
std::recursive_mutex& ResourceManager::CacheLock() { return State().lock; }
LodArchive& ResourceManager::BitmapArchive() { return State().bitmapArchive; }
LodArchive& ResourceManager::SpriteArchive() { return State().spriteArchive; }

size_t ResourceManager::CachedCount() {
  std::lock_guard guard(CacheLock());
  return State().cache.size();
}

// --- Raw entry access -------------------------------------------------------------------

bool ResourceManager::SeekBitmapEntry(const char* name) {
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
  // -1 marks a missing entry, while an empty one gives 0.
  return entry ? static_cast<int64_t>(entry->size) : -1;
}

// --- Messages ---------------------------------------------------------------------------

std::string ResourceManager::MissingResourceText(ResourceArchive archive, const char* getter, int32_t type,
                                                 const char* name) {
  const bool bitmaps = archive == ResourceArchive::Bitmap;
  // Scratch space for the type name, which may point into it, so it has to live until the text is
  // built.
  char hex[16];
  const char* typeName =
      ResourceTypeName(type, bitmaps ? ResourceMessageForm::Bitmap : ResourceMessageForm::Sprite, hex);
  return std::string("ResourceManager::") + getter + " could not find the '" + typeName + "' resource '" +
         (name ? name : "") + "' in the file '" + DataPath() + (bitmaps ? BITMAP_ARCHIVE_NAME : SPRITE_ARCHIVE_NAME) +
         "'.";
}

void ResourceManager::ReportMissing(const ResourceKind& kind, const char* name) {
  // The text is a temporary that dies after this call, so a hook that wants to keep it must copy
  // it.
  messageHook(MESSAGE_TITLE, MissingResourceText(kind.archive, kind.getter, kind.messageType, name).c_str());
}

void ResourceManager::ReportMissingBitmapResource(const char* getter, int32_t type, const char* name) {
  messageHook(MESSAGE_TITLE, MissingResourceText(ResourceArchive::Bitmap, getter, type, name).c_str());
}

void ResourceManager::ReportMissingSpriteResource(const char* getter, int32_t type, const char* name) {
  messageHook(MESSAGE_TITLE, MissingResourceText(ResourceArchive::Sprite, getter, type, name).c_str());
}

// Unlike the other reports, this one names no archive file.
void ResourceManager::ReportMissingSampleResource(const char* name) {
  const std::string text = std::string("ResourceManager::GetSample could not find the 'sfx' resource '") +
                           (name ? name : "") + "'";
  messageHook(MESSAGE_TITLE, text.c_str());
}

// Returns the previous hook so that the caller can put it back later; null restores the stderr
// default.
ResourceManager::MessageHook ResourceManager::SetMessageHook(MessageHook hook) {
  MessageHook old = messageHook;
  messageHook = hook ? hook : DefaultMessageHook;
  return old;
}

// Reads the environment on the first call and keeps the answer, so later changes to the variable
// have no effect. Only the exact value "1" turns strict mode on.
bool ResourceManager::IsStrict() {
  CacheState& s = State();
  if (s.strict < 0) {
    const char* value = std::getenv("TARNHOLT_STRICT_RESOURCES");
    s.strict = (value && std::string(value) == "1") ? 1 : 0;
  }
  return s.strict == 1;
}

// Overwrites the -1 marker too, so after this call IsStrict no longer consults the environment.
void ResourceManager::SetStrict(bool strict) { State().strict = strict ? 1 : 0; }

// Works as SetMessageHook does; null restores the hook that ends the process with exit code 3.
ResourceManager::StrictFailureHook ResourceManager::SetStrictFailureHook(StrictFailureHook hook) {
  StrictFailureHook old = strictFailureHook;
  strictFailureHook = hook ? hook : DefaultStrictFailure;
  return old;
}
