// HeroWindowManager: owns the picture of the whole screen and the windows on it. Its 800x600
// screen bitmap borrows the graphics layer's back buffer; every window and control draws into
// it, and only the rectangles given to UpdateScreenRect reach the display. Shown windows form
// a stack ordered by their order number, offered input events from the top down; dialogs and
// popups run in modal loops (which nest) that end with the id of the control that closed them;
// fades go to and from black and cross-fades blend two pictures of a screen area.
//
// A manager in the executive's chain from start to end; created once at start-up and reached
// through `heroWindowManager`. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Manager.h"
#include "engine/gfx/Bitmap16.h"

class TWindow;

// The whole screen {left, top, right, bottom}, inclusive, and the empty start of a union of
// changed areas.
struct InclusiveRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
constexpr InclusiveRect WHOLE_SCREEN_RECT{0, 0, 799, 599};
constexpr InclusiveRect EMPTY_UNION_RECT{799, 599, 0, 0};

// Set by the adventure screen when a local player's turn begins; cross-fades run only then.
extern bool crossFadesAllowed;

// A modal loop's callback (and refresh routine): answers like Manager::Main.
using ModalCallback = std::function<int(InputEvent&)>;

class HeroWindowManager : public Manager {
 public:
  static constexpr int FADE_STEP_MS = 50;
  static constexpr int CROSS_FADE_STEPS = 8;
  static constexpr int CROSS_FADE_STEP_MS = 33;  // when the caller gives -1

  HeroWindowManager();
  ~HeroWindowManager() override;

  // Makes the screen bitmap over the back buffer, clears it to black and shows it.
  int Open(int priority) override;
  // Removes every window from the top down and lets the screen bitmap go.
  void Close() override;
  // Offers the event to the windows from the top; stops at the first that answers 1 or 2.
  int Main(InputEvent& event) override;
  int DispatchEvent(InputEvent& event) { return Main(event); }
  int SendEvent(int32_t type, int32_t subtype, int32_t item, intptr_t value);

  // Shows the window and links it into the stack. Order -1: above the top window; a base
  // window always goes to order 0. The first window of an empty stack must have order 0.
  void AddWindow(TWindow* window, int order, bool update);
  // Hides the window with a screen update and unlinks it.
  void RemoveWindow(TWindow* window);

  // The modal loop: runs until the window's control closes it ({512, 10}: resultId becomes
  // its id) or the callback answers the close command. Returns 0.
  int RunModal(TWindow* window, const ModalCallback& callback, bool fadeIn);
  // The same, with a refresh routine run once at the start and whenever the callback answers
  // {512, 32}; the callback sees every event.
  int RunModalWithRefresh(TWindow* window, const ModalCallback& callback, const ModalCallback& refresh, bool fadeIn);
  // Shows the window, with the cursor hidden, until a left press or a release of either button.
  void WaitForClick(TWindow* window);

  // Copies a rectangle of the screen bitmap to the display, cut at the screen's edges.
  // Nothing while holdDark is set.
  void UpdateScreenRect(int x, int y, int width, int height);

  // Direction 1 fades out (with hold the display stays dark until the next fade in); any
  // other direction fades in.
  void Fade(int direction, bool hold);
  void FadeOut(bool keepPicture);
  void FadeIn();

  // Keeps a copy of a screen rectangle, for a cross-fade to what is drawn there next.
  void SaveRegion(int x, int y, int width, int height);
  // Blends from the saved picture to the current one in 8 steps of stepTime ms (-1: 33 ms).
  void CrossFadeRegion(int x, int y, int width, int height, int stepTime);
  void DropSavedRegion() { savedRegion.reset(); }

  int32_t resultId = -1;   // id of the control that closed the last modal window; -1 for none
  int32_t hoverId = -1;    // the game screens' last hovered control; -1 at each loop's start
  std::unique_ptr<Bitmap16> screen;       // borrows the back buffer while open
  bool holdDark = false;                  // a fade-out left the display dark
  std::unique_ptr<Bitmap16> savedRegion;  // the old picture for a cross-fade
  TWindow* bottom = nullptr;   // lowest window of the stack
  TWindow* top = nullptr;      // highest window
  TWindow* current = nullptr;  // the window added last
  TWindow* previous = nullptr; // the window that was current before it
  int32_t modalDepth = 0;      // modal loops running (nested)

 private:
  // Shows the whole screen as the copy's pixels with every channel shifted right by `shift`.
  void ShowDimmed(const Bitmap16& picture, int shift);
  void EndModal(TWindow* window);
};

extern HeroWindowManager* heroWindowManager;
