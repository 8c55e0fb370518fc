// ShowCredits: the credits scrolling over the main menu's backdrop, in the box (460, 10) of
// 328 x 580, one step of 2 pixels for every new frame of the backdrop clip, until the clip
// ends, the credits have scrolled out, or the player presses a mouse button or a key (F4
// toggles full screen without ending them). Main thread only.
#pragma once

constexpr int CREDITS_X = 460;
constexpr int CREDITS_Y = 10;
constexpr int CREDITS_WIDTH = 328;
constexpr int CREDITS_HEIGHT = 580;

void ShowCredits();

// The scroll's position: the text enters from the bottom of the box, scrolls, then leaves at
// the top. The text picture is at least as high as the box, so that no phase reads past it.
struct CreditsScroll {
  int textHeight;     // lines x line height of the scrolling text
  int pictureHeight;  // rows of the text picture
  int phase = 0;      // 0 entering, 1 scrolling, 2 leaving, 3 done
  int entering = CREDITS_HEIGHT - 2;  // rows below the text's top while entering
  int offset = 0;     // first row of the picture drawn at the box's top
  int leaving = CREDITS_HEIGHT - 2;   // rows still shown while leaving
};

// One step of the scroll: `rows` rows of the text picture from `sourceY` go to the box at
// `targetY` (screen rows); with closingText the closing line is drawn at the box's bottom;
// `last` ends the credits after this step.
struct CreditsStep {
  int sourceY;
  int rows;
  int targetY;
  bool closingText;
  bool last;
};
CreditsStep NextCreditsStep(CreditsScroll& scroll);

// The height of the text picture for a text of that height: room for one more line, and
// never lower than the box.
int CreditsPictureHeight(int textHeight, int lineHeight);
