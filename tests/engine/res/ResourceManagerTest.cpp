/*
 * Tests the resource cache over temporary bitmap and sprite archives, with messages collected in a
 * list instead of being judged by eye. A request goes from the cache to the archive, then through
 * the decoder of its ResourceKind, and on failure to the default entry of that kind; the tests
 * follow reference counts and message counts along this path. The cache, strict mode and failure
 * hook are static state shared by all tests, so a test that changes a mode has to put it back. The
 * final tests check type names and the base class without an archive.
 */
#include "engine/res/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestArchive.h"
#include "engine/res/LodArchive.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"

namespace {

// A kind with a default, as the picture and font getters have, built on TextLines so that the
// cache's fallback can be tested without the picture classes.
const ResourceKind LINES_WITH_DEFAULT{"GetBitmap16", ResourceArchive::Bitmap, RESOURCE_BITMAP24, "default.txt", false,
                                      &DecodeResource<TextLines>};

// A decoder that refuses entries whose first byte is '!', as a picture reader refuses a
// damaged picture.
std::unique_ptr<Resource> PickyDecode(const char* name, std::span<const uint8_t> entry, std::string& error) {
  // The emptiness test must come first, since entry[0] does not exist in an empty span. Returning
  // null makes the cache treat the entry as missing.
  if (!entry.empty() && entry[0] == '!') {
    error = "damaged";
    return nullptr;
  }
  return TextLines::FromEntry(name, entry, error);
}
// The same decoder also reads the default, which begins with 'd' and so passes.
const ResourceKind PICKY_KIND{"GetFont", ResourceArchive::Bitmap, RESOURCE_FONT, "default.txt", false, &PickyDecode};
const ResourceKind SPRITE_KIND{"GetSprite", ResourceArchive::Sprite, RESOURCE_SPRITE, "default.def", false,
                               &DecodeResource<TextLines>};

std::vector<std::string>& Messages() { return ResourceTestArchive::Messages(); }

std::string FirstLine(Resource* r) {
  auto* lines = dynamic_cast<TextLines*>(r);
  return lines && lines->LineCount() ? lines->Line(0) : "<none>";
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  // The first list fills the bitmap archive and the second the sprite archive. The defaults have
  // different first lines, "def" and "s", which tells the tests where a fallback came from.
  ResourceTestArchive data_{{
      ResourceTestArchive::Text("genrltxt.txt", "general\r\n"),
      ResourceTestArchive::Text("table.txt", "a\tb\r\n", true),
      ResourceTestArchive::Text("abcdefghijk.txt", "long\r\n"),
      {"picture.pcx", {'p', '\r', '\n'}, 0, false},
      {"damaged.fnt", {'!', '\r', '\n'}, 0, false},
      {"default.txt", {'d', 'e', 'f', '\r', '\n'}, 0, false},
  }, {
      {"default.def", {'s', '\r', '\n'}, 0, false},
  }};
};

}  // namespace

TEST_F(ResourceManagerTest, SharesOneObjectPerNameAndCountsReferences) {
  ASSERT_TRUE(data_.Opened());
  TextLines* a = ResourceManager::GetResource("genrltxt.txt");
  TextLines* b = ResourceManager::GetResource("GENRLTXT.TXT");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->References(), 2);
  EXPECT_STREQ(a->Line(0), "general");
  // Names that agree in their first 12 characters are one cache entry.
  TextLines* longName = ResourceManager::GetResource("abcdefghijk.txt");
  // The first 12 characters, "abcdefghijk.", are equal without regard to case. No entry has the
  // longer name, so only the cached object can answer.
  EXPECT_EQ(ResourceManager::GetResource("ABCDEFGHIJK.other"), longName);
  EXPECT_EQ(longName->References(), 2);

  // Release returns the references that remain. The count goes from 2 to 1 to 0, and after the
  // second call neither a nor b may be used.
  EXPECT_EQ(ResourceManager::Release(a), 1);
  EXPECT_EQ(ResourceManager::CachedCount(), 2u);
  EXPECT_EQ(ResourceManager::Release(b), 0);  // deleted, its key gone
  EXPECT_EQ(ResourceManager::CachedCount(), 1u);
  TextLines* again = ResourceManager::GetResource("genrltxt.txt");
  ASSERT_NE(again, nullptr);
  // The earlier object is gone, so this is a new load that starts again at one reference.
  EXPECT_EQ(again->References(), 1);
  EXPECT_EQ(ResourceManager::Release(nullptr), 0);
  EXPECT_TRUE(Messages().empty());

  // References are still held on both cached names here. ReleaseAll removes the objects
  // regardless, so pointers obtained earlier must not be used after it.
  ResourceManager::ReleaseAll();
  EXPECT_EQ(ResourceManager::CachedCount(), 0u);
  EXPECT_EQ(ResourceManager::GetResource("genrltxt.txt"), nullptr) << "ReleaseAll leaves the archives unopened";
}

TEST_F(ResourceManagerTest, TextGettersRefuseMissingAndNonTextEntriesWithOneMessage) {
  EXPECT_EQ(ResourceManager::GetResource("missing.txt"), nullptr);
  EXPECT_EQ(ResourceManager::GetResourceTable("picture.pcx"), nullptr);
  ASSERT_EQ(Messages().size(), 2u);
  const std::string dataPath = ResourceManager::DataPath();
  // The message gives the getter, the type, the requested name and the full path of the archive
  // that was searched.
  EXPECT_EQ(Messages()[0], "ResourceManager::GetResource could not find the 'text' resource 'missing.txt' in the file '" +
                               dataPath + "y7bitmap.lod'.");
  EXPECT_TRUE(std::filesystem::path(dataPath).is_absolute());
  TextTable* table = ResourceManager::GetResourceTable("table.txt");  // a compressed entry
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->Field(0, 1), "b");
}

TEST_F(ResourceManagerTest, MissingResourceFallsBackOnceToTheDefault) {
  // The name is in neither archive, so the entry "default.txt" is decoded in its place.
  Resource* first = ResourceManager::Get(LINES_WITH_DEFAULT, "missing.pcx");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FirstLine(first), "def");
  EXPECT_STREQ(first->Name(), "missing.pcx") << "cached under the requested name";
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("GetBitmap16 could not find the 'bitmap24' resource 'missing.pcx'"), std::string::npos);
  // The second request finds the default's copy under the requested name, silently.
  EXPECT_EQ(ResourceManager::Get(LINES_WITH_DEFAULT, "missing.pcx"), first);
  EXPECT_EQ(first->References(), 2);
  EXPECT_EQ(Messages().size(), 1u);
  // A damaged entry counts as missing.
  EXPECT_EQ(FirstLine(ResourceManager::Get(PICKY_KIND, "damaged.fnt")), "def");
  EXPECT_EQ(Messages().size(), 2u);
  // The sprite form names the sprite archive.
  EXPECT_EQ(FirstLine(ResourceManager::Get(SPRITE_KIND, "nosuch.def")), "s");
  EXPECT_NE(Messages().back().find("'sprite' resource 'nosuch.def' in the file"), std::string::npos);
  EXPECT_NE(Messages().back().find("y7sprite.lod'."), std::string::npos);
}

TEST_F(ResourceManagerTest, UncachedCopiesBelongToTheCallerAndNeverTakeTheSharedEntry) {
  Resource* shared = ResourceManager::Get(LINES_WITH_DEFAULT, "picture.pcx");
  // The third argument asks for a copy outside the cache.
  Resource* copy = ResourceManager::Get(LINES_WITH_DEFAULT, "picture.pcx", true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shared);
  EXPECT_EQ(copy->References(), 0);
  // Releasing the uncached copy leaves the cached object and its entry alone.
  EXPECT_EQ(ResourceManager::Release(copy), 0);
  EXPECT_EQ(ResourceManager::Get(LINES_WITH_DEFAULT, "picture.pcx"), shared);
  // The two references come from the first and the latest cached request; the copy added none.
  EXPECT_EQ(shared->References(), 2);
  delete copy;
  // A name asked for through a getter of another class gives null, not the wrong object.
  EXPECT_EQ(ResourceManager::GetResourceTable("picture.pcx"), nullptr);
  EXPECT_EQ(shared->References(), 2);
}

TEST(ResourceManagerDefaults, MissingDefaultGivesTwoMessagesAndNull) {
  ResourceTestArchive data({ResourceTestArchive::Text("only.txt", "x\r\n")});
  EXPECT_EQ(ResourceManager::Get(LINES_WITH_DEFAULT, "missing.pcx"), nullptr);
  ASSERT_EQ(Messages().size(), 2u);
  // One message is for the requested name and one for the failed default. Both carry the same
  // text, so the second also names the requested resource.
  EXPECT_EQ(Messages()[0], Messages()[1]);
  EXPECT_EQ(ResourceManager::CachedCount(), 0u);
}

TEST(ResourceManagerDefaults, StrictModeMakesAMissingResourceAnError) {
  ResourceTestArchive data({{"default.txt", {'d', '\r', '\n'}, 0, false}});
  // A static can be used by the lambda below without a capture. It outlives the test, so it is
  // cleared in case the test runs again in the same process.
  static std::vector<std::string> failures;
  failures.clear();
  ResourceManager::SetStrict(true);
  auto old = ResourceManager::SetStrictFailureHook([](const std::string& text) { failures.push_back(text); });
  // The default exists in the archive, so null shows that strict mode does not fall back to it.
  EXPECT_EQ(ResourceManager::Get(LINES_WITH_DEFAULT, "missing.pcx"), nullptr);
  // Hook and mode are restored before the ASSERT below, which would leave the function on failure
  // and let them affect later tests.
  ResourceManager::SetStrictFailureHook(old);
  ResourceManager::SetStrict(false);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("'missing.pcx'"), std::string::npos);
  EXPECT_EQ(ResourceManager::CachedCount(), 0u);
}

TEST(ResourceManagerDefaults, OpenArchivesFailsWhenAnArchiveIsMissingOrDamaged) {
  ResourceTestArchive data({ResourceTestArchive::Text("only.txt", "x\r\n")});
  ASSERT_TRUE(data.Opened());
  EXPECT_TRUE(OpenResourceArchives());
  std::filesystem::remove(data.Path() + "/DATA/y7sprite.lod");
  // With the sprite archive gone, the first argument decides the result: false tolerates the loss
  // and true makes it a failure.
  EXPECT_TRUE(ResourceManager::OpenArchives(false, true));
  EXPECT_FALSE(ResourceManager::OpenArchives(true, true));
  const uint8_t junk[10] = {};
  ASSERT_TRUE(platform::WriteFileAtomically(data.Path() + "/DATA/y7bitmap.lod", junk, sizeof junk));
  // Ten bytes are too few for an archive header, so the bitmap archive is damaged and the call
  // fails even though it tolerates a missing sprite archive.
  EXPECT_FALSE(ResourceManager::OpenArchives(false, true));
  EXPECT_EQ(ResourceManager::GetResource("only.txt"), nullptr);
}

// The same type can have a name in one message form and only a number in the other. Unknown types
// are written as hexadecimal into the caller's buffer: 34 is 2 * 16 + 2, so "0x22".
TEST(ResourceManagerMessages, NamesTypesAsTheirFormKnowsThem) {
  char hex[16];
  struct Case {
    int32_t type;
    ResourceMessageForm form;
    const char* name;
  };
  const Case cases[] = {
      {RESOURCE_BITMAP24, ResourceMessageForm::Bitmap, "bitmap24"}, {RESOURCE_PALETTE, ResourceMessageForm::Bitmap, "palette"},
      {RESOURCE_TEXT, ResourceMessageForm::Bitmap, "text"},         {RESOURCE_COMBAT_HERO, ResourceMessageForm::Sprite, "combat hero"},
      {34, ResourceMessageForm::Bitmap, "0x22"},                    {RESOURCE_FONT, ResourceMessageForm::Sprite, "0x50"},
      {RESOURCE_SPRITE, ResourceMessageForm::Bitmap, "0x40"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ResourceTypeName(c.type, c.form, hex), c.name) << c.type;
}

TEST(ResourceBase, UnnamedResourceHasTypeZeroAndNoCount) {
  TextLines named("a-very-long-name.txt", {});
  // Names are cut to 12 characters, the length by which the cache tells them apart.
  EXPECT_STREQ(named.Name(), "a-very-long-");
  EXPECT_EQ(named.References(), 0);
  TextLines unnamed(nullptr, {});
  EXPECT_STREQ(unnamed.Name(), "");
  EXPECT_EQ(unnamed.Type(), RESOURCE_NULL);
  EXPECT_EQ(unnamed.References(), -1);
  // A count of -1 marks an object without a name. Release must leave it alone, as it lives on the
  // stack.
  EXPECT_EQ(ResourceManager::Release(&unnamed), 0);
  // A decoder's unnamed object is named for the cache.
  ResourceManager::NameResource(unnamed, "Decoded-Picture.pcx", RESOURCE_BITMAP16);
  EXPECT_STREQ(unnamed.Name(), "Decoded-Pict");
  EXPECT_EQ(unnamed.Type(), RESOURCE_BITMAP16);
  EXPECT_EQ(unnamed.References(), 0);
}
