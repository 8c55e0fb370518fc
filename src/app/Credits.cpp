/*
 * Scrolls the credits text over a saved copy of the screen behind its box until a key, a mouse
 * press, the last step or the end of the video stops it. ShowCredits renders the whole text once
 * into a tall picture, then takes one step from NextCreditsStep per ready video frame and blits
 * the rows it names. NextCreditsStep draws nothing and keeps its place in the CreditsScroll passed
 * in, so one object must serve the whole run.
 */
#include "app/Credits.h"

#include <algorithm>
#include <memory>

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"

namespace {

constexpr int TRANSPARENT_KEY = 1;      // the text picture's background, not drawn
constexpr int CREDITS_COLOUR = 284;
constexpr int CLOSING_COLOUR = 13;
constexpr int CENTRED_BOTH_WAYS = 5;
constexpr int AT_THE_BOTTOM = 8;
constexpr int CLOSING_TEXT_BELOW = 435;  // rows left when the closing line appears
constexpr int STEP = 2;

bool EndsCredits(const InputEvent& event) {
  return event.type == EVENT_LEFT_PRESS || event.type == EVENT_RIGHT_PRESS ||
         (event.type == EVENT_KEY_DOWN && event.subtype != SCAN_F4);
}

}  // namespace

int CreditsPictureHeight(int textHeight, int lineHeight) {
  return std::max(textHeight + lineHeight, CREDITS_HEIGHT);
}

// Fills the step from the current position, then advances it. The first call gives 580 - 578 = 2
// rows at y 10 + 578 = 588; the 290th fills the box at y 10 and ends the entering phase.
CreditsStep NextCreditsStep(CreditsScroll& s) {
  CreditsStep step{0, 0, CREDITS_Y, false, false};
  if (s.phase == 0) {
    step.rows = CREDITS_HEIGHT - s.entering;
    step.targetY = CREDITS_Y + s.entering;
    s.entering -= STEP;
    if (s.entering < 0) s.phase = 1;
  } else {
    // A text no taller than the box fails this test at once and starts leaving; one of 1000 rows
    // scrolls until offset is 420.
    if (s.phase == 1 && s.offset < s.textHeight - CREDITS_HEIGHT) {
      s.offset += STEP;
      step.rows = CREDITS_HEIGHT;
    } else {
      // Offset grows as rows shrink, so the last row read stays put (422 + 578 = 1000) while the
      // text moves up.
      s.phase = 2;
      s.offset += STEP;
      step.rows = s.leaving;
      step.closingText = s.leaving < CLOSING_TEXT_BELOW;
      s.leaving -= STEP;
      if (s.leaving < 0) {
        s.phase = 3;
        step.last = true;
      }
    }
    step.sourceY = s.offset;
  }
  // Never more rows than the picture holds below the first one drawn.
  step.rows = std::clamp(step.rows, 0, std::max(0, s.pictureHeight - step.sourceY));
  return step;
}

void ShowCredits() {
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  if (!screen) return;
  Font* font = ResourceManager::GetFont("Credits.fnt");
  if (!font) return;
  const char* text = creditsText[0] ? creditsText[0] : "";
  const int lineHeight = font->LineHeight();
  const int textHeight = font->CountLines(text, CREDITS_WIDTH) * lineHeight;

  // The backdrop behind the box, and the whole text on the transparent key.
  Bitmap16 behind(CREDITS_WIDTH, CREDITS_HEIGHT);
  behind.CopyFromBuffer(screen->pixels, CREDITS_X, CREDITS_Y, screen->width, screen->height, screen->pitch);
  Bitmap16 picture(CREDITS_WIDTH, CreditsPictureHeight(textHeight, lineHeight));
  picture.FillRect(0, 0, picture.width, picture.height, TRANSPARENT_KEY);
  font->DrawText(text, picture, 0, 0, CREDITS_WIDTH, textHeight + lineHeight, CREDITS_COLOUR, CENTRED_BOTH_WAYS, -1);

  // Drops input queued before the scroll, which could otherwise end it at once.
  if (inputManager) inputManager->Flush();
  if (VideoPlayer::IsFrameReady()) VideoPlayer::ShowFrame();

  CreditsScroll scroll{textHeight, picture.height};
  bool done = false;
  while (!done && VideoPlayer::IsRunning()) {
    IdleTick();
    PumpMessages();
    InputEvent event = inputManager ? inputManager->GetEvent() : InputEvent{};
    if (EndsCredits(event)) break;
    // Input is still polled between frames, but the text moves only with a new one.
    if (!VideoPlayer::IsFrameReady()) continue;
    CreditsStep step = NextCreditsStep(scroll);
    // The keyed blit leaves background pixels untouched, so the previous step's text must be
    // covered first.
    behind.BlitToBitmap(0, 0, CREDITS_WIDTH, CREDITS_HEIGHT, *screen, CREDITS_X, CREDITS_Y, 0);
    picture.BlitToBitmap(0, step.sourceY, CREDITS_WIDTH, step.rows, *screen, CREDITS_X, step.targetY, TRANSPARENT_KEY);
    if (step.closingText) {
      if (Font* small = ResourceManager::GetFont("smalfont.fnt")) {
        small->DrawText(creditsText[1] ? creditsText[1] : "", *screen, CREDITS_X, CREDITS_Y, CREDITS_WIDTH,
                        CREDITS_HEIGHT, CLOSING_COLOUR, AT_THE_BOTTOM, -1);
        ResourceManager::Release(small);
      }
    }
    heroWindowManager->UpdateScreenRect(CREDITS_X, CREDITS_Y, CREDITS_WIDTH, CREDITS_HEIGHT);
    VideoPlayer::ShowFrame();
    done = step.last;
  }
  ResourceManager::Release(font);
}
