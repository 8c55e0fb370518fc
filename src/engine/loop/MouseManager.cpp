// The cursor lives in the front buffer only. A move puts the save-under back where the cursor
// was, saves what lies under the new place, draws the image with its colour key and presents
// the union of the two places in one go when they overlap (so the cursor never flickers), or
// each place when they are apart. The graphics layer's screen update copies the back buffer
// over whatever part of the front buffer it shows; where that covers the cursor it asks this
// manager to take the fresh pixels as its save-under and to draw the cursor over them again.
#include "engine/loop/MouseManager.h"

#include <algorithm>
#include <array>

#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

MouseManager* mouseManager = nullptr;

namespace {

using HotSpotTable = std::array<std::array<CursorHotSpot, MouseManager::HOT_SPOTS_PER_SET>, MouseManager::CURSOR_SETS>;

HotSpotTable BuildHotSpots() {
  HotSpotTable t{};
  t[0][2] = {10, 12};

  auto& adv = t[1];
  adv[1] = {10, 12};
  adv[2] = {12, 10};
  adv[3] = {12, 12};
  const CursorHotSpot repeat[6] = {{15, 13}, {13, 13}, {20, 22}, {13, 16}, {8, 9}, {14, 14}};
  for (int f = 4; f <= 27; ++f) adv[f] = repeat[(f - 4) % 6];
  for (int f = 28; f <= 31; ++f) adv[f] = {20, 22};
  const CursorHotSpot edges[8] = {{6, 0}, {17, 1}, {22, 6}, {17, 17}, {6, 22}, {0, 17}, {0, 5}, {0, 1}};
  for (int f = 32; f <= 39; ++f) adv[f] = edges[f - 32];
  adv[41] = {12, 14};
  adv[42] = {20, 26};

  const std::pair<int, CursorHotSpot> combat[] = {
      {0, {9, 9}},   {1, {10, 11}}, {2, {13, 10}}, {3, {12, 12}},  {4, {12, 10}},  {5, {7, 9}},
      {7, {21, 0}},  {8, {31, 6}},  {9, {21, 21}}, {10, {0, 21}},  {11, {0, 6}},   {13, {6, 0}},
      {14, {6, 31}}, {15, {14, 0}}, {16, {12, 12}}, {17, {12, 10}}, {18, {12, 12}}, {19, {12, 12}}};
  for (const auto& [frame, spot] : combat) t[2][frame] = spot;

  for (int f = 0; f <= 19; ++f) t[3][f] = {18, 27};
  for (auto& spot : t[4]) spot = {22, 22};
  return t;
}

const HotSpotTable HOT_SPOTS = BuildHotSpots();

const ScreenRect SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

bool Empty(const ScreenRect& r) { return r.right <= r.left || r.bottom <= r.top; }

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The later of two clock values, allowing for wrap-around.
uint32_t Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) >= 0 ? a : b; }

}  // namespace

MouseManager::MouseManager() : mainThread_(std::this_thread::get_id()) { SetName("mouseManager"); }

MouseManager::~MouseManager() {
  SetCursorLayer(nullptr);
  if (cursorSprite) ResourceManager::ReleaseSprite(cursorSprite);
}

const char* MouseManager::CursorSpriteName(int set) {
  static const char* const NAMES[CURSOR_SETS] = {"crdeflt.DEF", "cradvntr.DEF", "crcombat.DEF", "crspell.DEF",
                                                 "artifact.DEF"};
  return set >= 0 && set < CURSOR_SETS ? NAMES[set] : nullptr;
}

CursorHotSpot MouseManager::HotSpot(int set, int frame) {
  if (set < 0 || set >= CURSOR_SETS || frame < 0 || frame >= HOT_SPOTS_PER_SET) return {0, 0};
  return HOT_SPOTS[set][frame];
}

int MouseManager::Open(int newPriority) {
  std::lock_guard guard(lock_);
  cursorLocked = 0;
  drawnRect = {0, 0, 0, 0};
  drawnX = drawnY = 0;
  mouseX = mouseY = 0;
  platform::ShowSystemCursor(false);
  systemCursorShown = false;
  pollStarted_ = false;
  priority = newPriority;
  kind = MANAGER_MOUSE;
  state = MANAGER_OPEN;
  SetCursorLayer(this);
  return 0;
}

void MouseManager::Close() {
  std::lock_guard guard(lock_);
  if (state != MANAGER_OPEN) return;
  state = MANAGER_CLOSED;
  if (!systemCursorShown) {
    platform::ShowSystemCursor(true);
    systemCursorShown = true;
  }
  SetCursorLayer(nullptr);
  if (cursorSprite) ResourceManager::ReleaseSprite(cursorSprite);
  cursorSprite = nullptr;
  cursorSet = cursorFrame = -1;
}

int MouseManager::Main(InputEvent&) { return EVENT_UNUSED; }

void MouseManager::SetCursor(int frame, int set) {
  std::lock_guard guard(lock_);
  if (state != MANAGER_OPEN || cursorLocked || settingCursor_) return;
  settingCursor_ = true;
  ++busy;
  if (set != -1 && set != cursorSet && CursorSpriteName(set)) {
    if (cursorSprite) ResourceManager::ReleaseSprite(cursorSprite);
    cursorSprite = ResourceManager::GetSprite(CursorSpriteName(set));
    cursorSet = set;
    cursorFrame = -1;
    // A new set asked for without a frame shows its first frame rather than nothing.
    if (frame < 0) frame = 0;
  }
  if (frame >= 0 && frame != cursorFrame && cursorSet >= 0) {
    RenderCursorFrame(cursorSet == CURSOR_SET_SPELL ? 0 : frame);
    DrawCursor(true);
  }
  --busy;
  settingCursor_ = false;
}

void MouseManager::RenderCursorFrame(int frame) {
  std::lock_guard guard(lock_);
  cursorImage_.FillRect(0, 0, CURSOR_SIZE, CURSOR_SIZE, COLOUR_KEY);
  if (cursorSprite) cursorSprite->DrawWholeFrame(frame, PixelTarget::Of(cursorImage_), 0, 0, false, true);
  cursorFrame = frame;
}

void MouseManager::GetPosition(int& x, int& y) const { platform::GetMousePosition(x, y); }

void MouseManager::RestoreSaveUnder(Bitmap16& display) {
  if (Empty(drawnRect)) return;
  saveUnder_.BlitToBitmap(0, 0, drawnRect.right - drawnRect.left, drawnRect.bottom - drawnRect.top, display,
                          drawnRect.left, drawnRect.top, 0);
}

void MouseManager::DrawImage(Bitmap16& display, const ScreenRect& clip) const {
  ScreenRect r = Intersection(clip, Intersection(drawnRect, SCREEN));
  for (int y = r.top; y < r.bottom; ++y) {
    const uint16_t* from = cursorImage_.PixelAddress(0, y - drawnY);
    uint16_t* to = display.PixelAddress(0, y);
    for (int x = r.left; x < r.right; ++x)
      if (from[x - drawnX] != COLOUR_KEY) to[x] = from[x - drawnX];
  }
}

void MouseManager::DrawCursor(bool force) {
  std::lock_guard guard(lock_);
  if (drawing_) return;
  if (!force) GetPosition(mouseX, mouseY);
  if (!force && hiddenCount > 0) return;
  // Nothing is drawn before a set and frame are chosen.
  if (!cursorSprite || cursorFrame < 0) return;
  drawing_ = true;
  ++busy;
  CursorHotSpot hot = HotSpot(cursorSet, cursorFrame);
  int x = mouseX - hot.x, y = mouseY - hot.y;
  if (force || x != drawnX || y != drawnY) {
    drawnX = x;
    drawnY = y;
    int w = std::min(cursorSprite->Width(), CURSOR_SIZE), h = std::min(cursorSprite->Height(), CURSOR_SIZE);
    ScreenRect next = Intersection({x, y, x + w, y + h}, SCREEN);
    if (Empty(next)) next = {0, 0, 0, 0};
    ScreenRect old = drawnRect;
    Bitmap16& display = FrontBufferBitmap();
    RestoreSaveUnder(display);
    if (!Empty(next))
      display.BlitToBitmap(next.left, next.top, next.right - next.left, next.bottom - next.top, saveUnder_, 0, 0, 0);
    drawnRect = next;
    if (hiddenCount <= 0) DrawImage(display, next);
    if (!Empty(old) && !Empty(next) && !Empty(Intersection(old, next))) {
      PresentFrontRect(Union(old, next));
    } else {
      // The old place and the new go to the player together.
      const ScreenRect places[2] = {old, next};
      PresentFrontRects(places, 2);
    }
  }
  --busy;
  drawing_ = false;
}

void MouseManager::Hide() {
  std::lock_guard guard(lock_);
  if (++hiddenCount == 1 && !platform::IsMainWindowMinimized()) DrawCursor(true);
}

void MouseManager::Show(bool force) {
  std::lock_guard guard(lock_);
  if (force) hiddenCount = 1;
  if (hiddenCount <= 0) return;
  if (--hiddenCount == 0) {
    GetPosition(mouseX, mouseY);
    if (!platform::IsMainWindowMinimized()) {
      ++busy;
      DrawCursor(true);
      --busy;
    }
  }
}

void MouseManager::Poll() {
  std::lock_guard guard(lock_);
  if (state != MANAGER_OPEN) return;
  uint32_t now = platform::TimeGetTime();
  if (!pollStarted_) {
    pollStarted_ = true;
    redrawDeadline_ = now + REDRAW_MS;
    animationDeadline_ = now + ANIMATION_MS;
  }
  if (platform::IsMainWindowMinimized()) return;
  bool mainThread = OnMainThread();

  if (platform::TimeReached(now, redrawDeadline_) && busy == 0) {
    redrawDeadline_ = Later(redrawDeadline_ + REDRAW_MS, now);
    if (mainThread) {
      if (frameChangedOffThread_) {
        frameChangedOffThread_ = false;
        DrawCursor(true);
      }
      DrawCursor(false);
      bool inside = mouseX >= 0 && mouseX < SCREEN_WIDTH && mouseY >= 0 && mouseY < SCREEN_HEIGHT;
      if (inside && systemCursorShown) {
        Show(false);
        platform::ShowSystemCursor(false);
        systemCursorShown = false;
      } else if (!inside && !systemCursorShown) {
        platform::ShowSystemCursor(true);
        Hide();
        systemCursorShown = true;
      }
    }
  }

  // A move not drawn yet (or a frame left by another thread) is drawn at the next redraw: the
  // pump's rest ends in time for it.
  if (mainThread && (frameChangedOffThread_ || CursorMoved())) platform::WakeBy(redrawDeadline_);
  // The spell cursor animates: the pump's rest ends in time for its next frame.
  if (cursorSet == CURSOR_SET_SPELL) platform::WakeBy(animationDeadline_);
  if (platform::TimeReached(now, animationDeadline_) && busy == 0) {
    animationDeadline_ = Later(animationDeadline_ + ANIMATION_MS, now);
    int frames = cursorSprite ? cursorSprite->FrameCount(0) : 0;
    if (cursorSet == CURSOR_SET_SPELL && frames > 0) {
      RenderCursorFrame((cursorFrame + 1) % frames);
      // Only the main thread touches the display; another thread leaves the frame for it.
      if (mainThread)
        DrawCursor(true);
      else
        frameChangedOffThread_ = true;
    }
  }
}

bool MouseManager::CursorMoved() const {
  int x = 0, y = 0;
  GetPosition(x, y);
  return x != mouseX || y != mouseY;
}

void MouseManager::UseSystemCursor(bool useSystem) {
  std::lock_guard guard(lock_);
  if (useSystem) {
    platform::ShowSystemCursor(true);
    Hide();
  } else {
    Show(false);
    platform::ShowSystemCursor(false);
  }
}

void MouseManager::ResetCursorState() {
  std::lock_guard guard(lock_);
  drawnRect = {0, 0, 0, 0};
  drawnX = drawnY = 0;
  mouseX = mouseY = 0;
}

bool MouseManager::DrawnRect(ScreenRect& rect) {
  std::lock_guard guard(lock_);
  if (Empty(drawnRect)) return false;
  rect = drawnRect;
  return true;
}

void MouseManager::DrawClipped(Bitmap16& frame, const ScreenRect& clip) {
  std::lock_guard guard(lock_);
  // The update has just put the back buffer's pixels there: they are what lies under the cursor.
  ScreenRect r = Intersection(clip, drawnRect);
  if (Empty(r)) return;
  frame.BlitToBitmap(r.left, r.top, r.right - r.left, r.bottom - r.top, saveUnder_, r.left - drawnRect.left,
                     r.top - drawnRect.top, 0);
  if (hiddenCount <= 0) DrawImage(frame, r);
}
