/*
 * Draws a stepwise progress display into the window manager's screen bitmap and pushes it out at
 * once. The two pictures and the step count are shared by all the functions, so ShowLoadingBar
 * comes first and HideLoadingBar ends the run. Without a screen bitmap nothing is drawn, though
 * steps are still counted.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/res/ResourceManager.h"

namespace {

Bitmap16* backdrop = nullptr;  // "loadbar.pcx" while held
Sprite* progress = nullptr;    // "loadprog.def" while held
int steps = 0;

Bitmap16* Screen() { return heroWindowManager ? heroWindowManager->screen.get() : nullptr; }

}  // namespace

void ShowLoadingBar() {
  // While the backdrop is held, another call redraws everything and keeps the count.
  if (!backdrop) {
    steps = 0;
    backdrop = ResourceManager::GetBitmap16("loadbar.pcx");
    progress = ResourceManager::GetSprite("loadprog.def");
  }
  Bitmap16* screen = Screen();
  if (!screen) return;
  if (backdrop) backdrop->BlitToBitmap(0, 0, 800, 600, *screen, 0, 0, 0);
  DrawLoadingBarSteps();
  heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  // The loading goes on without looking at messages: each step is shown at once.
  PresentHeld();
}

void AdvanceLoadingBar(bool refresh) {
  steps = std::min(steps + 1, LOADING_BAR_STEPS);
  DrawLoadingBarSteps();
  if (refresh && heroWindowManager) {
    heroWindowManager->UpdateScreenRect(LOADING_BAR_X, LOADING_BAR_Y, LOADING_BAR_WIDTH, LOADING_BAR_HEIGHT);
    PresentHeld();
  }
}

void DrawLoadingBarSteps() {
  Bitmap16* screen = Screen();
  if (!screen || !progress) return;
  // Redraws from step 0, as a fresh backdrop covers earlier steps; step 3 lands at x = 333 + 18 *
  // 3 = 387.
  for (int i = 0; i < steps; ++i)
    progress->DrawFrameToBitmap(0, i, 0, 0, progress->Width(), progress->Height(), *screen,
                                LOADING_BAR_X + LOADING_BAR_STEP_WIDTH * i, LOADING_BAR_Y, false, true);
}

void HideLoadingBar() {
  if (backdrop) ResourceManager::Release(backdrop);
  if (progress) ResourceManager::ReleaseSprite(progress);
  backdrop = nullptr;
  progress = nullptr;
  steps = 0;
}

int LoadingBarSteps() { return steps; }
