// The loading bar shown while a game is being set up: the backdrop "loadbar.pcx" over the
// whole screen and up to 20 steps of "loadprog.def" (frame i of group 0 for step i) in a row
// at the bottom. Screens that build themselves during a game start advance it between their
// loads. Main thread only; HideLoadingBar gives the pictures back.
#pragma once

constexpr int LOADING_BAR_STEPS = 20;
constexpr int LOADING_BAR_X = 333;
constexpr int LOADING_BAR_Y = 527;
constexpr int LOADING_BAR_WIDTH = 358;
constexpr int LOADING_BAR_HEIGHT = 16;
constexpr int LOADING_BAR_STEP_WIDTH = 18;

// Loads the pictures when they are not held (the count starts at 0), draws the backdrop over
// the whole screen bitmap and the steps done, and updates the whole screen.
void ShowLoadingBar();
// One more step (never more than 20), drawn; with refresh the bar's rectangle goes to the
// display.
void AdvanceLoadingBar(bool refresh);
// Draws the steps done so far into the screen bitmap.
void DrawLoadingBarSteps();
// Releases the backdrop and the sprite and sets the count to 0.
void HideLoadingBar();
// Steps done, 0-20.
int LoadingBarSteps();
