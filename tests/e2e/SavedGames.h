// Saved games in scripted runs: the script lines that save the game from the adventure screen
// under a name, and the saved game loaded back in the test's own process to look at its state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapTestFolder.h"
#include "TempDir.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace e2e {

// The save command's window: the proposed name erased, `name` typed and saved, the message
// closed.
inline std::string SaveAs(const std::string& name) {
  std::string erase;
  for (int i = 0; i < 8; ++i) erase += "key Backspace\n";
  return "key s\nwait 1000\n" + erase + "text " + name + "\nkey Return\nwait 1000\nkey Return\nwait 500\n";
}

// The saved game `name` in the folder's GAMES, loaded in this process; null (with a failure)
// when it does not load.
inline std::unique_ptr<Game> LoadSaved(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();  // the world tables
  auto saved = std::make_unique<Game>();
  Game* shared = game;
  game = saved.get();
  platform::SetGameDirectory(dir.path());
  std::string error;
  const bool loaded = saved->LoadGame(name, false, &error);
  MapTestFolder::Get();
  game = shared;
  EXPECT_TRUE(loaded) << name << ": " << error;
  return loaded ? std::move(saved) : nullptr;
}

}  // namespace e2e
