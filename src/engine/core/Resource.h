// Resource: the common base of everything the program loads by name from its archives
// (bitmaps, palettes, fonts, sprites and their frames, samples, text tables). The resource
// cache (ResourceManager) shares one object per name between all its users and counts the
// references; callers never delete a resource they got from the cache, they give it back with
// ResourceManager::Release.
//
// A resource built without a name (a screen-sized work bitmap, a working palette) has type 0
// and reference count -1; it never enters the cache and its owner deletes it.
#pragma once

#include <cstdint>

// Resource type codes. The missing-resource message prints them by name
// (ResourceTypeName); codes without a class are known to that message only.
enum ResourceType : int32_t {
  RESOURCE_NULL = 0,            // unnamed resource
  RESOURCE_DATA = 1,            // (no class)
  RESOURCE_TEXT = 2,            // TextLines and TextTable; also the directory type of text entries
  RESOURCE_BITMAP8 = 16,        // Bitmap8
  RESOURCE_BITMAP24 = 17,       // Bitmap24
  RESOURCE_BITMAP16 = 18,       // Bitmap16 loaded by name
  RESOURCE_BITMAP565 = 19,      // (no class)
  RESOURCE_BITMAP555 = 20,      // (no class)
  RESOURCE_BITMAP1555 = 21,     // (no class)
  RESOURCE_SAMPLE = 32,         // Sample ("sfx" in the sample getter's message)
  RESOURCE_MIDI = 48,           // (no class)
  RESOURCE_SPRITE = 64,         // SpriteFrame, and a Sprite whose .def type is 64
  RESOURCE_SPRITEDEF = 65,      // .def type 65
  RESOURCE_CREATURE = 66,       // Sprite of .def type 66
  RESOURCE_ADVOBJ = 67,         // Sprite of .def type 67
  RESOURCE_HERO = 68,           // Sprite of .def type 68
  RESOURCE_TILESET = 69,        // Sprite of .def type 69
  RESOURCE_POINTER = 70,        // Sprite of .def type 70 (cursors)
  RESOURCE_INTERFACE = 71,      // Sprite of .def type 71
  RESOURCE_SPRITE_FRAME = 72,   // .def type 72
  RESOURCE_COMBAT_HERO = 73,    // Sprite of .def type 73
  RESOURCE_ADVMASK = 79,        // .def type 79
  RESOURCE_FONT = 80,           // Font
  RESOURCE_PALETTE = 96,        // Palette loaded by name
};

// Which message form names a type: the bitmap form knows the codes of the bitmap archive's
// kinds, the sprite form those of the sprite archive. Any other code is printed as "0x" and
// lower-case hexadecimal digits.
enum class ResourceMessageForm { Bitmap, Sprite };
// The type's name as the missing-resource message prints it ("bitmap24", "sprite", "0x22").
const char* ResourceTypeName(int32_t type, ResourceMessageForm form, char (&hexBuffer)[16]);

class Resource {
 public:
  static constexpr int NAME_LENGTH = 12;  // significant characters of a resource name

  // With a name: keeps its first 12 characters, the given type and a count of 0. With a null
  // name: an unnamed resource of type 0 and count -1, whatever type was passed.
  Resource(const char* name, int32_t type);
  // An unnamed resource; the cache names a decoded object with ResourceManager::NameResource.
  Resource() : Resource(nullptr, RESOURCE_NULL) {}
  virtual ~Resource();

  // A copy is a new, unnamed resource (a working palette copied from a cached one never enters
  // the cache); assigning copies the contents of the derived class and keeps this one's name
  // and count.
  Resource(const Resource&) : Resource() {}
  Resource& operator=(const Resource&) { return *this; }

  const char* Name() const { return name_; }
  int32_t Type() const { return type_; }
  int32_t References() const { return references_; }

 private:
  friend class ResourceManager;  // the cache alone changes reference counts

  char name_[NAME_LENGTH + 1];  // first 12 characters of the name, NUL-terminated; "" if unnamed
  int32_t type_;                // ResourceType code
  int32_t references_;          // 0 when freshly built and named, -1 when unnamed
};
