// ToolkitTest: the interface toolkit on the generated data set. The game folder (both archives
// from the generator, plus a few test sprites) is written once per test program; each test opens
// it, runs the input, mouse and window managers over a recording display on a manual clock, and
// releases everything at the end. A resource the data lacks fails the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "LodWriter.h"
#include "RecordingDisplay.h"
#include "ScreenFixture.h"
#include "SelectionWindowArt.h"
#include "SpriteWriter.h"
#include "SpritesAndFonts.h"
#include "StatusPanelArt.h"
#include "TempDir.h"
#include "TextTables.h"
#include "ToolkitPictures.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TWindow.h"
#include "platform/Paths.h"
#include "platform/ScriptDriver.h"

namespace toolkit_test {

// A creature-like sprite "testcre.def": groups 0 (2 frames), 2 (1), 3 (4) and 21 (1), each frame
// 20x275 with the index of its row's tens (so rows can be told apart) and a key pixel column.
inline std::vector<uint8_t> TestCreatureSprite() {
  datagen::SpriteDef def;
  def.type = 66;  // a creature: 22 groups
  def.width = 20;
  def.height = 275;
  for (int i = 0; i < 256; ++i) def.palette[3 * i] = def.palette[3 * i + 1] = def.palette[3 * i + 2] = uint8_t(i);
  const std::pair<int, int> groups[] = {{0, 2}, {2, 1}, {3, 4}, {21, 1}};
  for (auto [index, frames] : groups) {
    datagen::SpriteGroupDef g;
    g.index = index;
    for (int f = 0; f < frames; ++f) {
      datagen::FramePicture p(20, 275);
      for (int y = 0; y < 275; ++y)
        for (int x = 0; x < 20; ++x) p.At(x, y) = uint16_t(10 + y / 10);
      g.frames.push_back({"testc" + std::to_string(index) + "_" + std::to_string(f), p, 0});
    }
    def.groups.push_back(std::move(g));
  }
  return datagen::WriteSprite(def);
}

class GameFolder {
 public:
  static const GameFolder& Get() {
    static GameFolder folder;
    return folder;
  }
  const std::string& Path() const { return dir_.path(); }

  // The toolkit's data and, with `more`, what it adds (for the tests of one screen's art).
  explicit GameFolder(void (*more)(DataSet&) = nullptr) {
    DataSet data;
    AddDisplayPictures(data);
    AddSpritesAndFonts(data);
    AddToolkitPictures(data);
    AddSelectionWindowArt(data);
    AddPlayerFlagIcons(data);
    if (more) more(data);
    std::string error;
    EXPECT_TRUE(AddTextTables(TextTableSourceDir(), data, error)) << error;
    data.AddSpriteEntry("testcre.def", TestCreatureSprite());
    platform::MakeDirectories(dir_.path() + "/DATA");
    Write("/DATA/y7bitmap.lod", data.bitmapArchive);
    Write("/DATA/y7sprite.lod", data.spriteArchive);
  }

 private:
  void Write(const std::string& file, const std::map<std::string, DataSet::Bytes>& entries) {
    std::vector<LodWriterEntry> list;
    for (const auto& [name, bytes] : entries) list.push_back({name, bytes, LodEntryTypeFor(name), false});
    std::vector<uint8_t> archive;
    std::string error;
    EXPECT_TRUE(BuildLodArchive(std::move(list), archive, error)) << error;
    EXPECT_TRUE(platform::WriteFileAtomically(dir_.path() + file, archive.data(), archive.size()));
  }
  TempDir dir_;
};

}  // namespace toolkit_test

// A plain window at (100, 50) that owns and attaches the controls given to it.
class ControlWindow : public TWindow {
 public:
  ControlWindow(int x = 100, int y = 50, int w = 400, int h = 400) : TWindow(x, y, w, h, 0) {}
  ~ControlWindow() override { DeleteWidgets(); }
  template <class T>
  T* Add(T* widget, int order = -1) {
    Own(widget);
    AddWidget(widget, order);
    return widget;
  }
};

class ToolkitTest : public ScreenTest {
 protected:
  // The game folder the test opens; a fixture with more data gives its own.
  virtual const std::string& FolderPath() { return toolkit_test::GameFolder::Get().Path(); }

  void SetUp() override {
    platform::SetGameDirectory(FolderPath());
    ResourceManager::SetDataPath(".\\DATA\\");
    ResourceManager::SetStrict(true);
    oldStrictHook_ = ResourceManager::SetStrictFailureHook([](const std::string& text) { ADD_FAILURE() << text; });
    ASSERT_TRUE(ResourceManager::OpenArchives(true, true));
    ASSERT_TRUE(LoadGeneralTexts());
    OpenScreen(true);
  }
  void TearDown() override {
    CloseScreen();
    ResourceManager::ReleaseAll();
    ResourceManager::SetStrictFailureHook(oldStrictHook_);
    ResourceManager::SetStrict(false);
  }

  // Queues mouse input as the window would deliver it.
  void Mouse(MouseMessage message, int x, int y) { input.OnMouseMessage(message, x, y, 0); }
  uint16_t Front(int x, int y) const { return FrontBufferPixels()[y * SCREEN_WIDTH + x]; }
  uint16_t Back(int x, int y) const { return BackBufferPixels()[y * SCREEN_WIDTH + x]; }

 private:
  ResourceManager::StrictFailureHook oldStrictHook_ = nullptr;
};
