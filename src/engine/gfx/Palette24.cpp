/*
 * Copies colours into one 768-byte array from triples, or from quads by dropping every fourth
 * byte; a ".pal" entry is length-checked, then takes the quad path.
 */
#include "engine/gfx/Palette24.h"

#include "engine/core/BinaryReader.h"

Palette24 Palette24::FromTriples(std::span<const uint8_t, 768> triples) {
  Palette24 p;
  std::copy(triples.begin(), triples.end(), p.rgb.begin());
  return p;
}

Palette24 Palette24::FromQuads(std::span<const uint8_t, 1024> quads) {
  Palette24 p;
  for (int i = 0; i < COLOURS; ++i) {
    p.rgb[i * 3] = quads[i * 4];
    p.rgb[i * 3 + 1] = quads[i * 4 + 1];
    p.rgb[i * 3 + 2] = quads[i * 4 + 2];
  }
  return p;
}

std::unique_ptr<Palette24> Palette24::FromEntry(const char*, std::span<const uint8_t> entry, std::string& error) {
  BinaryReader reader(entry);
  reader.SetRecord("palette entry");
  reader.Skip(PAL_HEADER_SIZE);
  std::span<const uint8_t> quads = reader.View(1024);
  // Must precede first<1024>(), which is undefined on a shorter span.
  if (!reader.Ok()) {
    error = reader.Error();
    return nullptr;
  }
  return std::make_unique<Palette24>(FromQuads(quads.first<1024>()));
}
