/*
 * Sets a resource's identity when it is built and turns type codes into text for messages. A null
 * name overrides the type passed in and marks the object with count -1, while a named one starts
 * at 0 until the cache counts its users.
 */
#include "engine/core/Resource.h"

#include <cstdio>
#include <cstring>

Resource::Resource(const char* name, int32_t type) {
  std::memset(name_, 0, sizeof name_);
  if (!name) {
    type_ = RESOURCE_NULL;
    references_ = -1;
    return;
  }
  // strncpy adds no terminator when the name has 12 or more characters; the zero fill above
  // supplies it.
  std::strncpy(name_, name, NAME_LENGTH);
  type_ = type;
  references_ = 0;
}

Resource::~Resource() = default;

// The result is either a literal or hexBuffer itself, so the buffer must outlive its use. A code
// known only to the other form falls through to hexadecimal: RESOURCE_SPRITE in the bitmap form
// gives "0x40".
const char* ResourceTypeName(int32_t type, ResourceMessageForm form, char (&hexBuffer)[16]) {
  if (form == ResourceMessageForm::Bitmap) {
    switch (type) {
      case RESOURCE_NULL: return "null";
      case RESOURCE_DATA: return "data";
      case RESOURCE_TEXT: return "text";
      case RESOURCE_BITMAP8: return "bitmap8";
      case RESOURCE_BITMAP24: return "bitmap24";
      case RESOURCE_BITMAP16: return "bitmap16";
      case RESOURCE_BITMAP565: return "bitmap565";
      case RESOURCE_BITMAP555: return "bitmap555";
      case RESOURCE_BITMAP1555: return "bitmap1555";
      case RESOURCE_MIDI: return "midi";
      case RESOURCE_FONT: return "font";
      case RESOURCE_PALETTE: return "palette";
      default: break;
    }
  } else {
    switch (type) {
      case RESOURCE_SPRITE: return "sprite";
      case RESOURCE_SPRITEDEF: return "spritedef";
      case RESOURCE_CREATURE: return "creature";
      case RESOURCE_ADVOBJ: return "advobj";
      case RESOURCE_HERO: return "hero";
      case RESOURCE_TILESET: return "tileset";
      case RESOURCE_POINTER: return "pointer";
      case RESOURCE_INTERFACE: return "interface";
      case RESOURCE_SPRITE_FRAME: return "sprite frame";
      case RESOURCE_COMBAT_HERO: return "combat hero";
      case RESOURCE_ADVMASK: return "advmask";
      default: break;
    }
  }
  std::snprintf(hexBuffer, sizeof hexBuffer, "0x%x", static_cast<unsigned>(type));
  return hexBuffer;
}
