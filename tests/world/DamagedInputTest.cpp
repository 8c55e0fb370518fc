// Damaged copies of every kind of file the game reads, made by a seeded generator: cut short,
// bytes flipped, boundary values (0, 1, -1, the limits of a byte, a short and an int) written
// over fields, and compressed streams that inflate to more or less than the file states. Each
// copy is read as the game reads it: it is refused with a message, or what was read is used
// (drawn, looked up, started and played for a day) without a fault. Run under the sanitizers,
// a fault is a report and the test fails.
//
// CI reads DEFAULT_COPIES copies of each kind; a developer asks for more with
// --damaged-copies=N (or TARNHOLT_DAMAGED_COPIES=N) and another generator seed with
// --damaged-seed=N.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "DamagedCopies.h"
#include "DemoGame.h"
#include "GameMaps.h"
#include "LodWriter.h"
#include "MapTestFolder.h"
#include "TempDir.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/MediaArchive.h"
#include "engine/media/Sample.h"
#include "engine/res/LodArchive.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"
#include "platform/Paths.h"
#include "platform/ScriptDriver.h"
#include "world/Game.h"
#include "world/SavedGame.h"

namespace {

using namespace damaged;

// The generated game data, when the test run has it (CI and ctest set TARNHOLT_TEST_GAME_DIR).
std::string GeneratedData(const std::string& file) {
  const char* dir = std::getenv("TARNHOLT_TEST_GAME_DIR");
  return dir ? std::string(dir) + "/DATA/" + file : std::string();
}

Bytes FileBytes(const std::string& path) {
  Bytes bytes;
  if (!path.empty()) platform::ReadWholeFile(path, bytes);
  return bytes;
}

// The entries of a resource archive whose names end in `extension`, smallest first.
std::vector<std::string> EntriesOf(LodArchive& archive, const Bytes& file, const std::string& extension) {
  std::vector<std::pair<uint32_t, std::string>> found;
  BinaryReader r(file);
  r.Seek(8);
  const uint32_t count = r.U32();
  for (uint32_t i = 0; i < count && r.Ok(); ++i) {
    r.Seek(LodArchive::HEADER_SIZE + i * LodEntry::SIZE);
    std::string name = r.FixedString(LodEntry::NAME_SIZE);
    r.Skip(4);
    const uint32_t size = r.U32();
    if (name.size() > extension.size() &&
        strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0 && archive.FindEntry(name.c_str()))
      found.emplace_back(size, name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(f.second);
  return names;
}

class DamagedInputTest : public DamagedCopiesTest {
 protected:

  // An entry of a generated archive, or empty (and the test skipped) without the data.
  Bytes GeneratedEntry(const std::string& archiveFile, const std::string& extension, size_t pick = 0) {
    const std::string path = GeneratedData(archiveFile);
    Bytes file = FileBytes(path);
    if (file.empty()) return {};
    LodArchive archive;
    if (archive.Open(path) != LodArchive::OPEN_OK) return {};
    std::vector<std::string> names = EntriesOf(archive, file, extension);
    Bytes entry;
    if (names.empty() || !archive.ReadEntry(names[std::min(pick, names.size() - 1)].c_str(), entry)) return {};
    return entry;
  }

  TempDir dir;
};

#define NEED_GENERATED_DATA(bytes) \
  if ((bytes).empty()) GTEST_SKIP() << "TARNHOLT_TEST_GAME_DIR holds no generated data"

TEST_F(DamagedInputTest, ResourceArchives) {
  Bytes archive;
  std::string error;
  ASSERT_TRUE(BuildLodArchive({{"alpha.pcx", Bytes(300, 1), 0, false},
                               {"beta.txt", Bytes(2000, 'b'), LodEntry::TYPE_TEXT, true},
                               {"gamma.def", Bytes(900, 7), 0, true}},
                              archive, error))
      << error;
  const std::string path = dir.path() + "/damaged.lod";
  ReadDamaged("archives", archive, false, [&](const Bytes& bytes, std::string& why) {
    platform::WriteFileAtomically(path, bytes.data(), bytes.size());
    LodArchive lod;
    if (lod.Open(path) != LodArchive::OPEN_OK) {
      why = lod.Error();
      return false;
    }
    Bytes entry;
    for (const char* name : {"alpha.pcx", "beta.txt", "gamma.def"})
      if (lod.FindEntry(name) && !lod.ReadEntry(name, entry)) why = lod.Error();
    return true;
  });
}

TEST_F(DamagedInputTest, Pictures) {
  Bytes picture = GeneratedEntry("y7bitmap.lod", ".pcx");
  NEED_GENERATED_DATA(picture);
  Bitmap16 screen(64, 64);
  ReadDamaged("pictures", picture, false, [&](const Bytes& bytes, std::string& why) {
    if (auto b8 = Bitmap8::FromEntry("damaged.pcx", bytes, why)) {
      b8->BlitTo(0, 0, b8->width, b8->height, screen, 0, 0, false);
      return true;
    }
    std::string other;
    if (auto b16 = Bitmap16::FromEntry("damaged.pcx", bytes, other)) return true;
    return false;
  });
}

TEST_F(DamagedInputTest, Palettes) {
  Bytes palette = GeneratedEntry("y7bitmap.lod", ".pal");
  NEED_GENERATED_DATA(palette);
  ReadDamaged("palettes", palette, false, [&](const Bytes& bytes, std::string& why) {
    auto colours = Palette::FromEntry("damaged.pal", bytes, why);
    std::string other;
    auto source = Palette24::FromEntry("damaged.pal", bytes, other);
    if (!colours || !source) return false;
    uint32_t sum = 0;
    for (uint16_t c : colours->colours) sum += c;
    (void)sum;
    return true;
  });
}

TEST_F(DamagedInputTest, Sprites) {
  Bytes sprite = GeneratedEntry("y7sprite.lod", ".def");
  NEED_GENERATED_DATA(sprite);
  ReadDamaged("sprites", sprite, false, [&](const Bytes& bytes, std::string& why) {
    auto s = Sprite::FromEntry("damaged.def", bytes, why);
    if (!s) return false;
    for (int g = 0; g < s->GroupCount(); ++g)
      for (int f = 0; f < s->FrameCount(g); ++f) EXPECT_NE(s->Frame(g, f), nullptr);
    return true;
  });
}

TEST_F(DamagedInputTest, Fonts) {
  Bytes font = GeneratedEntry("y7bitmap.lod", ".fnt");
  NEED_GENERATED_DATA(font);
  Bitmap16 screen(200, 40);
  ReadDamaged("fonts", font, false, [&](const Bytes& bytes, std::string& why) {
    auto f = Font::FromEntry("damaged.fnt", bytes, why);
    if (!f) return false;
    f->DrawText("Tarnholt 1234 \xe9\xff", screen, 0, 0, 200, 40, 0, 0, -1);
    return true;
  });
}

TEST_F(DamagedInputTest, TextTables) {
  Bytes table = GeneratedEntry("y7bitmap.lod", ".txt", 3);
  NEED_GENERATED_DATA(table);
  ReadDamaged("text tables", table, false, [&](const Bytes& bytes, std::string& why) {
    auto lines = TextLines::FromEntry("damaged.txt", bytes, why);
    auto rows = TextTable::FromEntry("damaged.txt", bytes, why);
    if (!lines || !rows) return false;
    size_t characters = 0;
    for (const auto& row : rows->Rows())
      for (const char* field : row) characters += std::strlen(field);
    (void)characters;
    return true;
  });
}

TEST_F(DamagedInputTest, VideoAndSoundArchives) {
  for (const auto& [file, kind, sizes] : {std::tuple{"Video.vid", "video archives", false},
                                          std::tuple{"tarnholt.snd", "sound archives", true}}) {
    Bytes whole = FileBytes(GeneratedData(file));
    NEED_GENERATED_DATA(whole);
    // The directory and the first entries: what is checked against the file before use.
    const uint64_t fileSize = whole.size();
    Bytes head(whole.begin(), whole.begin() + std::min<size_t>(whole.size(), 64 << 10));
    const bool sizesStored = sizes;
    ReadDamaged(kind, head, false, [&](const Bytes& bytes, std::string& why) {
      std::vector<MediaArchiveEntry> entries;
      if (!MediaArchive::ParseDirectory(bytes, fileSize, sizesStored, entries, &why)) return false;
      for (const MediaArchiveEntry& e : entries) EXPECT_LE(uint64_t{e.offset} + e.size, fileSize) << e.name;
      return true;
    });
  }
  // A sound of the sound archive.
  MediaArchive sounds(true);
  std::string error;
  if (!sounds.Open(GeneratedData("tarnholt.snd"), &error) || sounds.Entries().empty()) GTEST_SKIP() << error;
  Bytes sample;
  ASSERT_TRUE(sounds.Read(sounds.Entries()[0], sample));
  ReadDamaged("sounds", sample, false, [&](const Bytes& bytes, std::string& why) {
    return Sample::FromEntry("damaged.wav", bytes, why) != nullptr;
  });
}

TEST_F(DamagedInputTest, SettingsFile) {
  const std::string text =
      "Music Volume=5\nSound Volume=7\nWalk Speed=2\nUnique System ID=ABCDEF12345\nMain Game Full Screen=1\n"
      "Main Game X=10\nMain Game Y=20\nScreen Size=800\nNetwork Default Name=Ayla\n";
  const std::string path = dir.path() + "/tarnholt.ini";
  ReadDamaged("settings files", Bytes(text.begin(), text.end()), false, [&](const Bytes& bytes, std::string&) {
    platform::WriteFileAtomically(path, bytes.data(), bytes.size());
    Settings s;
    s.SetFilePath(path);
    s.SetDesktopSize(1024, 768);
    s.Load();  // every value is checked on its own: a bad one takes its default
    return true;
  });
}

TEST_F(DamagedInputTest, Scripts) {
  const std::string text = "wait 100\nclick 320 240\nmove 799 599\nkey Ctrl+Up\ntext Ayla 12\nshot out.bmp\nquit\n";
  ReadDamaged("scripts", Bytes(text.begin(), text.end()), false, [&](const Bytes& bytes, std::string& why) {
    const bool ok = platform::LoadScriptText(std::string(bytes.begin(), bytes.end()), "s.txt", why);
    platform::UnloadScript();
    return ok;
  });
}

// Maps and saved games: a copy that is read is started (or taken over) and played for a day.
class DamagedGameTest : public DamagedInputTest {
 protected:
  void SetUp() override { MapTestFolder::Get(); }
  void TearDown() override { game = nullptr; }
};

TEST_F(DamagedGameTest, Maps) {
  const Bytes map = datagen::MakeGameMaps().at("t-objects.y7m");
  ReadDamaged("maps", map, true, [&](const Bytes& bytes, std::string& why) {
    MapTestFolder::Get().WriteMap("damaged.y7m", bytes);
    auto g = std::make_unique<Game>();
    if (!StartMapGame(*g, "damaged.y7m", 5, &why)) return false;
    g->NewDay();
    return true;
  });
}

TEST_F(DamagedGameTest, SavedGames) {
  auto start = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*start, "t-objects.y7m", 5, &error)) << error;
  BinaryWriter w;
  ASSERT_EQ(start->WriteSavedGame(w, &error), 0) << error;
  Bytes saved;
  ASSERT_TRUE(GzipCompress(w.Data(), 6, saved));
  const std::string folder = MapTestFolder::Get().Path() + "/GAMES";
  ASSERT_TRUE(platform::MakeDirectories(folder));
  ReadDamaged("saved games", saved, true, [&](const Bytes& bytes, std::string& why) {
    platform::WriteFileAtomically(folder + "/damaged.GM1", bytes.data(), bytes.size());
    auto g = std::make_unique<Game>();
    game = g.get();
    g->players[0].isHuman = g->players[0].isLocal = 1;
    if (!g->LoadGame("damaged.GM1", false, &why)) return false;
    g->NewDay();
    return true;
  });
}

// Campaign progress: a saved game with the campaign magic and the campaign's state block.
TEST_F(DamagedGameTest, CampaignProgress) {
  auto start = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*start, "t-objects.y7m", 5, &error)) << error;
  start->campaignState.assign(CAMPAIGN_STATE_SIZE, 0);
  campaignGameFlag = true;
  BinaryWriter w;
  ASSERT_EQ(start->WriteSavedGame(w, &error), 0) << error;
  campaignGameFlag = false;
  Bytes saved;
  ASSERT_TRUE(GzipCompress(w.Data(), 6, saved));
  const std::string folder = MapTestFolder::Get().Path() + "/GAMES";
  ASSERT_TRUE(platform::MakeDirectories(folder));
  ReadDamaged("campaign progress", saved, true, [&](const Bytes& bytes, std::string& why) {
    platform::WriteFileAtomically(folder + "/damaged.CGM", bytes.data(), bytes.size());
    auto g = std::make_unique<Game>();
    game = g.get();
    g->players[0].isHuman = g->players[0].isLocal = 1;
    const bool loaded = g->LoadGame("damaged.CGM", false, &why);
    if (loaded) g->NewDay();
    campaignGameFlag = false;
    return loaded;
  });
}

}  // namespace
