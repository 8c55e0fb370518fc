// TCombatResultsWindow: the window that tells a local player how a battle ended: both sides
// with their names and portraits, who won and how (a plain victory or defeat, a retreat, a
// surrender), the winner's experience, each side's casualties by creature type, a short clip
// and the music chosen for the outcome. The end of the battle builds it, starts its music,
// runs it modally and deletes it; it closes with its OK button, or by itself once its
// auto-close time has passed.
//
// While one exists, `combatResultsWindow` points to it. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/TWindow.h"

class CombatManager;
class CombatStack;
class TTextWidget;
struct Hero;

// Control ids.
enum CombatResultsControl : int {
  RESULTS_DECOR = 200,          // the frame, headings, labels, casualty rows and OK box
  RESULTS_NAME_LEFT = 201,      // side 0's name
  RESULTS_PORTRAIT_LEFT = 202,  // side 0's hero, or its leading creature
  RESULTS_NOTE_LEFT = 203,      // an empty line under side 0's portrait
  RESULTS_NAME_RIGHT = 204,     // side 1's name
  RESULTS_PORTRAIT_RIGHT = 205, // side 1's hero, or its leading creature (mirrored)
  RESULTS_NOTE_RIGHT = 206,     // an empty line beside side 1's name
  RESULTS_OUTCOME = 207,        // who won and how, with the experience
  RESULTS_OK = 30722,           // closes the window
};

// The music that plays while the window is open, by index.
enum CombatResultsMusic : int {
  RESULTS_MUSIC_WIN = 0,
  RESULTS_MUSIC_LOSE = 1,
  RESULTS_MUSIC_DEFEND_CASTLE = 2,
  RESULTS_MUSIC_RETREAT = 3,
  RESULTS_MUSIC_SURRENDER = 4,
  RESULTS_MUSIC_LOSE_CASTLE = 5,
};
extern const char* const COMBAT_RESULTS_TRACKS[6];

// The general texts of the window: headings, the two sides' labels, an empty casualty row.
constexpr int TEXT_RESULTS_NO_LOSSES = 32;
constexpr int TEXT_RESULTS_BATTLEFIELD = 408;
constexpr int TEXT_RESULTS_ATTACKER_LOSSES = 409;
constexpr int TEXT_RESULTS_DEFENDER_LOSSES = 410;
constexpr int TEXT_RESULTS_VICTORIOUS = 411;
constexpr int TEXT_RESULTS_DEFEATED = 412;

// How the battle ended, as the viewing side reads it.
struct CombatResultsOutcome {
  std::string text;
  int music = RESULTS_MUSIC_WIN;
};

// The outcome text and music for viewing side `viewer` (0, 1, or 2 after a draw) and winner
// `winner` (0, 1, -1): `viewerHero` is that side's hero (null without one), `viewerDefends`
// whether it is side 1's hero, `townFoughtFor` a siege; a surrender names the outcome before
// a retreat.
CombatResultsOutcome ChooseCombatResultsOutcome(int viewer, int winner, const Hero* viewerHero, bool viewerDefends,
                                                bool townFoughtFor, bool surrendered, bool retreated, int experience);

// One casualty of a side: a creature type and how many of it fell.
struct CombatCasualty {
  int creature = -1;
  int lost = 0;
};
// The side's losses summed per creature type, types in the order they first appear among the
// side's stacks (every stack slot, 21 of them).
std::vector<CombatCasualty> CountCasualties(std::span<const CombatStack> side);
// The x of the first of n casualty pictures (n at most 7) in a row centred in the window.
int CasualtyRowStartX(int n);
// The most valuable creature among the side's stacks (the first on ties), -1 when none, and
// how many stacks the side brought.
int LeadingCreature(std::span<const CombatStack> side, int& stackCount);

class TCombatResultsWindow : public TWindow {
 public:
  static constexpr int X = 165;
  static constexpr int Y = 19;
  static constexpr int WIDTH = 470;
  static constexpr int HEIGHT = 561;
  static constexpr int CLIP_X = 272;
  static constexpr int CLIP_Y = 89;
  static constexpr int MAX_CASUALTY_TYPES = 7;
  static constexpr int CASUALTY_STEP = 42;
  static constexpr int CASUALTY_ROW_Y[2] = {343, 440};

  // The window for `battle`'s sides: their heroes (either may be null), the viewing side, the
  // winner, whether a town was fought for and the experience the viewing side's hero gained.
  // Chooses the text and the music and opens the clip (0 for the winner, 5 for the loser).
  TCombatResultsWindow(Hero* hero0, Hero* hero1, int viewingSide, int winner, bool townFoughtFor, int experience,
                       const CombatManager& battle);
  ~TCombatResultsWindow() override;

  // Shows the window with the clip's current frame.
  int Show(int newOrder, bool update) override;
  // Closes the clip and hides the window.
  void Hide(bool update) override;
  // Runs the window modally until OK or the auto-close time; answers RESULTS_OK.
  int Run();
  // The modal loop's handler: the idle tick; OK's release or the auto-close time closes the
  // window (the time is then cleared). 2 when it closed, else 1.
  int HandleEvent(InputEvent& event);

  // The side's name: its hero's, else its leading creature's (singular for one stack).
  std::string SideName(int side) const;
  // The texts the controls show, for the tests.
  std::string TextOf(int id) const;

  int32_t musicIndex = RESULTS_MUSIC_WIN;  // CombatResultsMusic
  uint32_t autoCloseTime = 0;               // clock ms; 0 waits for OK
  std::vector<CombatCasualty> casualties[2];
  int32_t clipRow = 0;                      // the video table's row

 private:
  void AddSide(int side, const Hero* hero, const CombatManager& battle);
  void AddCasualtyRow(int side);

  std::string sideNames_[2];
};

extern TCombatResultsWindow* combatResultsWindow;
