// The heroes' painted portraits read with the engine's picture reader: every hero has both,
// at the sizes the screens draw them, each a painting rather than a flat plate, and no two
// heroes share a face.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataSet.h"
#include "PortraitArt.h"
#include "engine/gfx/Bitmap8.h"
#include "world/tables/HeroTraits.h"

namespace {

TEST(GeneratedHeroPortraits, EveryHeroHasTwoSizesOfItsOwnFace) {
  DataSet data;
  datagen::combatart::AddHeroPortraits(data);
  struct Size {
    std::string HeroTraits::*name;
    int width, height;
  };
  for (const Size& size : {Size{&HeroTraits::smallPortrait, 48, 32}, Size{&HeroTraits::largePortrait, 58, 64}}) {
    std::set<std::vector<uint8_t>> faces;
    for (int hero = 0; hero < NUM_HEROES; ++hero) {
      const std::string& name = heroTraits[hero].*size.name;
      SCOPED_TRACE(name);
      ASSERT_TRUE(data.bitmapArchive.count(name));
      std::string error;
      auto picture = Bitmap8::FromEntry(name.c_str(), data.bitmapArchive[name], error);
      ASSERT_TRUE(picture) << error;
      ASSERT_EQ(picture->width, size.width);
      ASSERT_EQ(picture->height, size.height);
      // Shaded: many colours, and none drawn with the see-through index.
      std::set<uint8_t> used(picture->pixels.begin(), picture->pixels.end());
      EXPECT_GE(used.size(), 64u);
      EXPECT_FALSE(used.count(0));
      // The palette is part of the face: two heroes may share indices but not colours.
      std::vector<uint8_t> face;
      const auto& rgb = picture->sourcePalette.rgb;
      for (uint8_t i : picture->pixels) face.insert(face.end(), {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
      faces.insert(face);
    }
    EXPECT_EQ(faces.size(), static_cast<size_t>(NUM_HEROES));
  }
}

}  // namespace
