// The front end's information pop-ups: small framed windows that explain a picture of the
// scenario selection window, the scenario information dialog or the campaign window while the
// right mouse button is held: a sprite frame or picture with a text (TInfoPopup), a starting
// hero (TNewGameHeroPopup), a town type with its seven creatures (TTownInfoPopup) and the
// scenario's teams (TTeamsPopup). Each is built by its caller, laid out by its Setup, run
// with RunModal (ShowInfoPopup does all three steps) and deleted; it closes when the right
// button comes up. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/TFrameWindow.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"

class Game;
class TTextWidget;

// General texts of the pop-ups.
constexpr int TEXT_HERO_POPUP_TITLE = 78;
constexpr int TEXT_HERO_POPUP_SPECIALTY = 79;
constexpr int TEXT_TOWN_POPUP_CREATURES = 80;
constexpr int TEXT_TOWN_POPUP_TITLE = 81;
constexpr int TEXT_TEAM_NUMBER = 657;  // "%d"
constexpr int TEXT_TEAMS_TITLE = 658;

// One frame of a sprite's first group (the frame number modulo the group's frame count), drawn
// at the control's place; it takes no input. A width of 0 takes the sprite's size.
class TPopupSpriteFrame : public TSpriteWidget {
 public:
  TPopupSpriteFrame(int x, int y, int width, int height, const char* spriteName, int frame);
  int HandleEvent(InputEvent& event) override { return HandleBaseEvent(event); }
};

// An 8-bit picture drawn at the control's place, as large as the picture; it takes no input.
class TPopupPicture : public TPicture {
 public:
  TPopupPicture(int x, int y, const char* pictureName);
  int HandleEvent(InputEvent& event) override { return HandleBaseEvent(event); }
};

// The frame window every pop-up is: saved background and shadow; a right-button release sets
// the window manager's result to the event's item and closes it, anything else is ignored.
class TPopupWindow : public TFrameWindow {
 public:
  static constexpr int32_t FLAGS = WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW;

  TPopupWindow() : TFrameWindow(FLAGS) {}
  int OnEvent(InputEvent& event) override;

 protected:
  // Owns the control and puts it on top of what the window shows (the frame is built first).
  template <class T>
  T* Add(T* widget) {
    Own(widget);
    AddWidget(widget, -1);
    return widget;
  }
  // Adds a text in colour 1, centred, id -1.
  TTextWidget* AddText(int x, int y, int width, int height, const char* text, const char* fontName);
  // Adds the control centred across the window's width.
  template <class T>
  T* AddCentred(T* widget, int windowWidth) {
    widget->x = static_cast<int16_t>((windowWidth - widget->width) / 2);
    return Add(widget);
  }
};

class TInfoPopup : public TPopupWindow {
 public:
  static constexpr int X = 300;
  static constexpr int Y = 225;
  static constexpr int WIDTH = 200;
  static constexpr int HEIGHT = 150;

  // The frame (modulo the frame count of the sprite's first group) centred under the title.
  void SetupSprite(const char* title, const char* spriteName, int frame, const char* nameLine, const char* body);
  void SetupPicture(const char* title, const char* pictureName, const char* nameLine, const char* body);

 private:
  void SetupTexts(const char* title, const char* nameLine, const char* body);
};

class TNewGameHeroPopup : public TPopupWindow {
 public:
  static constexpr int X = 250;
  static constexpr int Y = 172;
  static constexpr int WIDTH = 300;
  static constexpr int HEIGHT = 256;

  void Setup(const char* portraitName, const char* heroName, const char* specialtySpriteName, int heroId,
             const char* specialtyText, const char* className);
};

class TTownInfoPopup : public TPopupWindow {
 public:
  static constexpr int X = 272;
  static constexpr int Y = 140;
  static constexpr int WIDTH = 256;
  static constexpr int HEIGHT = 320;

  // The town's picture is the given frame of the town sprite; its seven dwellings' creatures
  // follow in two rows.
  void Setup(const char* townSpriteName, int frame, int townType);
};

// A colour takes part in the game when the set-up seats it and the scenario lets a human or the
// computer play it. A game started without the selection window (the demo) keeps blank seats
// for the colours that nobody plays; they get no row, flag or team.
bool ColourTakesPart(const Game& game, int colour);

class TTeamsPopup : public TPopupWindow {
 public:
  static constexpr int X = 272;
  static constexpr int WIDTH = 256;

  explicit TTeamsPopup(const Game& game) { ComputeTeams(game); }

  // Groups the colours that take part (ColourTakesPart) by their team byte in the scenario
  // header, each team in colour order.
  void ComputeTeams(const Game& game);
  void Setup();
  // The pop-up's height for a number of teams: a multiple of 64.
  static int HeightFor(int teamCount);

  std::array<int32_t, 8> teamMasks{};  // bit i: colour i
  int32_t teamCount = 0;
};

// Shows a laid-out pop-up until the right button comes up, then takes it off the screen
// (through infoPopupRunner: RunModal, or a test's recorder).
void ShowInfoPopup(TPopupWindow& popup);
extern void (*infoPopupRunner)(TPopupWindow& popup);

// The pop-ups of a new game's choices, built, shown and destroyed:
// a starting bonus (0 artifact, 1 gold, 2 the rare resource of the town type, 3 random; any
// other kind shows as random);
void ShowStartingBonusPopup(int bonus, int townType);
// a starting hero (id 0-127) with the portrait picture, the name, its class and specialty;
// nothing for any other id;
void ShowStartingHeroPopup(int hero, const char* portraitName, const char* heroName);
// a town type (0-7) with its seven creatures; nothing for any other type.
void ShowTownTypePopup(int townType);

// The general texts of a resource bonus for a town type: its name line and its body.
int ResourceBonusNameText(int townType);
int ResourceBonusBodyText(int townType);
