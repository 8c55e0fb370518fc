// TScenarioInfoDialog: the running scenario shown read-only (key I on the adventure screen,
// outside a campaign): its name, description, difficulty and rating, victory and loss
// conditions, map size, the local player's allies and enemies, and one row per colour taking
// part (TPlayerInfoRow: flag, name, kind, handicap, town, hero, starting bonus) with the turn
// duration and the chosen difficulty. It repeats the selection window's right-hand and options
// panels with the same pictures and texts, but nothing can be changed; a right-click on a
// picture opens its information pop-up. Back (Esc) closes it. The caller builds it, runs it
// with RunModal and destroys it (ShowScenarioInfoDialog). Values a saved game gives that lie
// outside their tables show as random or none. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"
#include "engine/ui/TWidget.h"

class Bitmap8;
class Font;
class Game;
class Sprite;

// The control ids of the dialog (the rest share the selection window's ids, so that they
// take the same texts of "Help.txt").
enum : int32_t {
  SCENARIO_INFO_ALLY_FLAG = 110,     // 110..117
  SCENARIO_INFO_ENEMY_FLAG = 118,    // 118..125
  SCENARIO_INFO_BACK = 185,          // hot key Esc
  SCENARIO_INFO_SIZE_ICON = 186,
  SCENARIO_INFO_TURN_SLIDER = 277,
  SCENARIO_INFO_HERO_AREA = 300,     // 300..307 by colour
  SCENARIO_INFO_TOWN_AREA = 308,     // 308..315
  SCENARIO_INFO_BONUS_AREA = 316,    // 316..323
  SCENARIO_INFO_TEAMS_AREA = 325,
  SCENARIO_INFO_PLAYER_ROW = 327,    // 327..334 by colour
  SCENARIO_INFO_DIFFICULTY = 105,    // 105..109
};

// What the row of a colour shows, checked against the tables.
struct ScenarioInfoRow {
  int colour = 0;
  int row = 0;           // 0 for the first colour taking part
  int y = 0;             // dialog coordinates: 124 + 50 row
  std::string name;
  int kindLine = 203;    // "Arraytxt.txt" line: 201 human or computer, 202 human, 203 computer
  int handicap = -1;     // 0-2, -1 when the set-up holds none
  int town = -1;         // town type 0-7, -1 random or unknown
  int hero = -1;         // hero id, -1 none
  std::string heroName;  // general text 524 when none
  std::string portrait;  // the hero's small portrait, "hpsrand6.pcx" when none
  int bonus = 3;         // 0 artifact, 1 gold, 2 resource, 3 random
};

// The rows of the colours taking part (a non-negative participation byte), in colour order.
std::vector<ScenarioInfoRow> ScenarioInfoRows(Game& game);
// The icon frames of the conditions: the type, or 11 (victory) and 3 (loss) for none.
int VictoryIconFrame(int type);
int LossIconFrame(int type);

// The pictures the rows draw, held for the dialog's lifetime.
struct ScenarioInfoArt {
  Font* small = nullptr;                // "smalfont.fnt"
  Font* tiny = nullptr;                 // "tiny.fnt"
  Sprite* towns = nullptr;              // "itpa.def"
  Sprite* bonuses = nullptr;            // "ScnrStar.def"
  std::array<Bitmap8*, 8> panels{};     // "adop%cpnl.pcx"
  std::array<Bitmap8*, 8> flags{};      // "adopflg%c.pcx"
  std::array<Bitmap8*, 8> portraits{};  // by colour
};

// One player row, drawn by itself; it takes no input.
class TPlayerInfoRow : public TWidget {
 public:
  TPlayerInfoRow(const ScenarioInfoRow& row, const ScenarioInfoArt& art, bool multiplayer);
  int HandleEvent(InputEvent& event) override { return HandleBaseEvent(event); }
  void Draw() override;

  ScenarioInfoRow info;

 private:
  const ScenarioInfoArt& art_;
  bool multiplayer_;
};

class TScenarioInfoDialog : public TStandardDialog {
 public:
  explicit TScenarioInfoDialog(Game& game);
  ~TScenarioInfoDialog() override;

  bool ShowHelpPopup(int id) override;
  int OnButtonClick(int id, bool* close) override;
  // Shows the flags of the local player's team (allies) and of the others (enemies).
  void ShowAlliesAndEnemies();
  // The row of a colour, or null when the colour takes no part.
  const ScenarioInfoRow* RowOfColour(int colour) const;

  Game& game;
  std::vector<ScenarioInfoRow> rows;

 private:
  ScenarioInfoArt art_;
};

// Builds, runs and destroys the dialog for the running game.
void ShowScenarioInfoDialog();
