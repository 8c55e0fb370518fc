// The graphics layer keeps two buffers of its own instead of display surfaces: the back buffer
// that everything draws into and the front buffer that holds what the player sees. A screen
// update is a copy from one to the other with the cursor drawn into the copy, so the back
// buffer never holds the cursor and nothing has to be saved under it or restored; the display
// then presents the front buffer. There are no lost surfaces or display modes to recover and
// no pixel-format switch: the format is 5-6-5 for the whole run.
#include "engine/loop/Vuvidovi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/ScriptDriver.h"

Bitmap16 backBufferBitmap(0, 0);

namespace {

constexpr const char* SOURCE_FILE = "Vuvidovi.cpp";

std::vector<uint16_t> backBuffer(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
std::vector<uint16_t> frontBuffer(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
// The back buffer as it was last copied to the front buffer: the front buffer is this with the
// cursor drawn over it. An update compares against it to show only what changed.
std::vector<uint16_t> shownBuffer(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
bool wholePending = true;  // a new display has shown nothing yet: its first present is whole
Bitmap16 frontBitmap(0, 0);  // borrows the front buffer, for the cursor's drawing

std::unique_ptr<platform::Display> display;
CursorLayer* cursorLayer = nullptr;
// The presents of the run and the pixels they carried, for the trace at the end.
int64_t presentCount = 0;
int64_t presentedPixels = 0;

// The side of the cells an update is cut into, and the most parts one present carries (past
// that the changed rectangle goes whole).
constexpr int CELL = 32;
constexpr int MOST_PARTS = 64;

// The holders of HeldPresents, and the parts they hold back since the clock read `heldSince`.
int holders = 0;
std::vector<platform::DisplayRect> held;
uint32_t heldSince = 0;

void Present(const platform::DisplayRect* rects, int count) {
  ++presentCount;
  for (int i = 0; i < count; ++i) presentedPixels += int64_t{rects[i].width} * rects[i].height;
  display->PresentRects(frontBuffer.data(), rects, count);
}

// Presents `rects` now, or holds them for the next idle point while presents are held. A
// held list that grows past MOST_PARTS becomes its bounding rectangle.
void Show(const platform::DisplayRect* rects, int count) {
  if (holders == 0) {
    Present(rects, count);
    return;
  }
  if (held.empty()) heldSince = platform::TimeGetTime();
  held.insert(held.end(), rects, rects + count);
  if (held.size() > MOST_PARTS) held.assign(1, platform::BoundingRect(held.data(), static_cast<int>(held.size())));
  PresentHeldIfOverdue();
}

void Show(const ScreenRect& r) {
  const platform::DisplayRect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  Show(&rect, 1);
}
bool switching = false;         // a display-mode switch runs
bool errorBoxPending = false;   // the error box is being prepared
int desktopWidth = SCREEN_WIDTH;
int desktopHeight = SCREEN_HEIGHT;

// Borrowed once, at program start: the buffers never move.
struct AttachAtStart {
  AttachAtStart() {
    backBufferBitmap.AttachPixels(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_PITCH, backBuffer.data());
    frontBitmap.AttachPixels(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_PITCH, frontBuffer.data());
  }
} attachAtStart;

struct ErrorName {
  const char* name;
  int32_t code;
};

constexpr int32_t DirectDrawCode(int n) { return static_cast<int32_t>(0x88760000u | static_cast<uint32_t>(n)); }

// The display errors by name. The first four are the general failures that share their codes
// with every other interface; the rest are the display's own, 0x8876xxxx.
const ErrorName ERROR_NAMES[] = {
    {"DDERR_UNSUPPORTED", static_cast<int32_t>(0x80004001u)},
    {"DDERR_GENERIC", static_cast<int32_t>(0x80004005u)},
    {"DDERR_OUTOFMEMORY", static_cast<int32_t>(0x8007000Eu)},
    {"DDERR_INVALIDPARAMS", static_cast<int32_t>(0x80070057u)},
    {"DDERR_ALREADYINITIALIZED", DirectDrawCode(5)},
    {"DDERR_CANNOTATTACHSURFACE", DirectDrawCode(10)},
    {"DDERR_CANNOTDETACHSURFACE", DirectDrawCode(20)},
    {"DDERR_CURRENTLYNOTAVAIL", DirectDrawCode(40)},
    {"DDERR_EXCEPTION", DirectDrawCode(55)},
    {"DDERR_HEIGHTALIGN", DirectDrawCode(90)},
    {"DDERR_INCOMPATIBLEPRIMARY", DirectDrawCode(95)},
    {"DDERR_INVALIDCAPS", DirectDrawCode(100)},
    {"DDERR_INVALIDCLIPLIST", DirectDrawCode(110)},
    {"DDERR_INVALIDMODE", DirectDrawCode(120)},
    {"DDERR_INVALIDOBJECT", DirectDrawCode(130)},
    {"DDERR_INVALIDPIXELFORMAT", DirectDrawCode(145)},
    {"DDERR_INVALIDRECT", DirectDrawCode(150)},
    {"DDERR_LOCKEDSURFACES", DirectDrawCode(160)},
    {"DDERR_NO3D", DirectDrawCode(170)},
    {"DDERR_NOALPHAHW", DirectDrawCode(180)},
    {"DDERR_NOCLIPLIST", DirectDrawCode(205)},
    {"DDERR_NOCOLORCONVHW", DirectDrawCode(210)},
    {"DDERR_NOCOOPERATIVELEVELSET", DirectDrawCode(212)},
    {"DDERR_NOCOLORKEY", DirectDrawCode(215)},
    {"DDERR_NOCOLORKEYHW", DirectDrawCode(220)},
    {"DDERR_NODIRECTDRAWSUPPORT", DirectDrawCode(222)},
    {"DDERR_NOEXCLUSIVEMODE", DirectDrawCode(225)},
    {"DDERR_NOFLIPHW", DirectDrawCode(230)},
    {"DDERR_NOGDI", DirectDrawCode(240)},
    {"DDERR_NOMIRRORHW", DirectDrawCode(250)},
    {"DDERR_NOTFOUND", DirectDrawCode(255)},
    {"DDERR_NOOVERLAYHW", DirectDrawCode(260)},
    {"DDERR_OVERLAPPINGRECTS", DirectDrawCode(270)},
    {"DDERR_NORASTEROPHW", DirectDrawCode(280)},
    {"DDERR_NOROTATIONHW", DirectDrawCode(290)},
    {"DDERR_NOSTRETCHHW", DirectDrawCode(310)},
    {"DDERR_NOT4BITCOLOR", DirectDrawCode(316)},
    {"DDERR_NOT4BITCOLORINDEX", DirectDrawCode(317)},
    {"DDERR_NOT8BITCOLOR", DirectDrawCode(320)},
    {"DDERR_NOTEXTUREHW", DirectDrawCode(330)},
    {"DDERR_NOVSYNCHW", DirectDrawCode(335)},
    {"DDERR_NOZBUFFERHW", DirectDrawCode(340)},
    {"DDERR_NOZOVERLAYHW", DirectDrawCode(350)},
    {"DDERR_OUTOFCAPS", DirectDrawCode(360)},
    {"DDERR_OUTOFVIDEOMEMORY", DirectDrawCode(380)},
    {"DDERR_OVERLAYCANTCLIP", DirectDrawCode(382)},
    {"DDERR_OVERLAYCOLORKEYONLYONEACTIVE", DirectDrawCode(384)},
    {"DDERR_PALETTEBUSY", DirectDrawCode(387)},
    {"DDERR_COLORKEYNOTSET", DirectDrawCode(400)},
    {"DDERR_SURFACEALREADYATTACHED", DirectDrawCode(410)},
    {"DDERR_SURFACEALREADYDEPENDENT", DirectDrawCode(420)},
    {"DDERR_SURFACEBUSY", DirectDrawCode(430)},
    {"DDERR_CANTLOCKSURFACE", DirectDrawCode(435)},
    {"DDERR_SURFACEISOBSCURED", DirectDrawCode(440)},
    {"DDERR_SURFACELOST", DirectDrawCode(450)},
    {"DDERR_SURFACENOTATTACHED", DirectDrawCode(460)},
    {"DDERR_TOOBIGHEIGHT", DirectDrawCode(470)},
    {"DDERR_TOOBIGSIZE", DirectDrawCode(480)},
    {"DDERR_TOOBIGWIDTH", DirectDrawCode(490)},
    {"DDERR_UNSUPPORTEDFORMAT", DirectDrawCode(510)},
    {"DDERR_UNSUPPORTEDMASK", DirectDrawCode(520)},
    {"DDERR_INVALIDSTREAM", DirectDrawCode(521)},
    {"DDERR_VERTICALBLANKINPROGRESS", DirectDrawCode(537)},
    {"DDERR_WASSTILLDRAWING", DirectDrawCode(540)},
    {"DDERR_XALIGN", DirectDrawCode(560)},
    {"DDERR_INVALIDDIRECTDRAWGUID", DirectDrawCode(561)},
    {"DDERR_DIRECTDRAWALREADYCREATED", DirectDrawCode(562)},
    {"DDERR_NODIRECTDRAWHW", DirectDrawCode(563)},
    {"DDERR_PRIMARYSURFACEALREADYEXISTS", DirectDrawCode(564)},
    {"DDERR_NOEMULATION", DirectDrawCode(565)},
    {"DDERR_REGIONTOOSMALL", DirectDrawCode(566)},
    {"DDERR_CLIPPERISUSINGHWND", DirectDrawCode(567)},
    {"DDERR_NOCLIPPERATTACHED", DirectDrawCode(568)},
    {"DDERR_NOHWND", DirectDrawCode(569)},
    {"DDERR_HWNDSUBCLASSED", DirectDrawCode(570)},
    {"DDERR_HWNDALREADYSET", DirectDrawCode(571)},
    {"DDERR_NOPALETTEATTACHED", DirectDrawCode(572)},
    {"DDERR_NOPALETTEHW", DirectDrawCode(573)},
    {"DDERR_BLTFASTCANTCLIP", DirectDrawCode(574)},
    {"DDERR_NOBLTHW", DirectDrawCode(575)},
    {"DDERR_NODDROPSHW", DirectDrawCode(576)},
    {"DDERR_OVERLAYNOTVISIBLE", DirectDrawCode(577)},
    {"DDERR_NOOVERLAYDEST", DirectDrawCode(578)},
    {"DDERR_INVALIDPOSITION", DirectDrawCode(579)},
    {"DDERR_NOTAOVERLAYSURFACE", DirectDrawCode(580)},
    {"DDERR_EXCLUSIVEMODEALREADYSET", DirectDrawCode(581)},
    {"DDERR_NOTFLIPPABLE", DirectDrawCode(582)},
    {"DDERR_CANTDUPLICATE", DirectDrawCode(583)},
    {"DDERR_NOTLOCKED", DirectDrawCode(584)},
    {"DDERR_CANTCREATEDC", DirectDrawCode(585)},
    {"DDERR_NODC", DirectDrawCode(586)},
    {"DDERR_WRONGMODE", DirectDrawCode(587)},
    {"DDERR_IMPLICITLYCREATED", DirectDrawCode(588)},
    {"DDERR_NOTPALETTIZED", DirectDrawCode(589)},
    {"DDERR_UNSUPPORTEDMODE", DirectDrawCode(590)},
    {"DDERR_NOMIPMAPHW", DirectDrawCode(591)},
    {"DDERR_INVALIDSURFACETYPE", DirectDrawCode(592)},
    {"DDERR_NOOPTIMIZEHW", DirectDrawCode(600)},
    {"DDERR_NOTLOADED", DirectDrawCode(601)},
    {"DDERR_NOFOCUSWINDOW", DirectDrawCode(602)},
    {"DDERR_DCALREADYCREATED", DirectDrawCode(620)},
    {"DDERR_NONONLOCALVIDMEM", DirectDrawCode(630)},
    {"DDERR_CANTPAGELOCK", DirectDrawCode(640)},
    {"DDERR_CANTPAGEUNLOCK", DirectDrawCode(660)},
    {"DDERR_NOTPAGELOCKED", DirectDrawCode(680)},
    {"DDERR_MOREDATA", DirectDrawCode(690)},
    {"DDERR_EXPIRED", DirectDrawCode(691)},
    {"DDERR_VIDEONOTACTIVE", DirectDrawCode(695)},
    {"DDERR_DEVICEDOESNTOWNSURFACE", DirectDrawCode(699)},
};
static_assert(std::size(ERROR_NAMES) == 109);

const char* ErrorNameOf(int32_t code) {
  for (const ErrorName& e : ERROR_NAMES)
    if (e.code == code) return e.name;
  return "Error type unknown";
}

bool Intersect(const ScreenRect& a, const ScreenRect& b, ScreenRect& out) {
  out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out.right > out.left && out.bottom > out.top;
}

void InstallScreenCapture() {
  platform::SetScreenCaptureHook([](uint16_t* pixels) {
    std::memcpy(pixels, frontBuffer.data(), frontBuffer.size() * sizeof(uint16_t));
  });
}

}  // namespace

void InstallDisplayHooks() {
  displayHooks.toggleFullScreen = [] { return SetFullScreen(settings.mainGameFullScreen == 0); };
  displayHooks.leaveFullScreen = [] {
    if (display && settings.mainGameFullScreen) display->SetFullScreen(false);
  };
  displayHooks.hasScreen = [] { return heroWindowManager && heroWindowManager->screen != nullptr; };
  displayHooks.paint = [] { PaintWindow(); };
  displayHooks.shutdown = [] { ShutdownGraphics(); };
}

void SetCursorLayer(CursorLayer* layer) { cursorLayer = layer; }

bool IsDesktop16Bit() {
  platform::GetDesktopSize(desktopWidth, desktopHeight);
  return true;
}

int GetDesktopWidth() { return desktopWidth; }
int GetDesktopHeight() { return desktopHeight; }

void InitGraphics(std::unique_ptr<platform::Display> newDisplay) {
  if (switching) return;
  display = newDisplay ? std::move(newDisplay) : platform::CreateWindowDisplay();
  ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
  std::fill(backBuffer.begin(), backBuffer.end(), 0);
  std::fill(frontBuffer.begin(), frontBuffer.end(), 0);
  std::fill(shownBuffer.begin(), shownBuffer.end(), 0);
  wholePending = true;
  held.clear();
  if (settings.mainGameFullScreen) display->SetFullScreen(true);
  InstallScreenCapture();
}

void ShutdownGraphics() {
  if (!display) return;
  if (std::getenv("TARNHOLT_TRACE"))
    std::fprintf(stderr, "Graphics: %lld presents carrying %lld pixels\n", static_cast<long long>(presentCount),
                 static_cast<long long>(presentedPixels));
  if (settings.mainGameFullScreen) display->SetFullScreen(false);
  display.reset();
  held.clear();
  platform::SetScreenCaptureHook(nullptr);
}

bool GraphicsOpen() { return display != nullptr; }

uint16_t* BackBufferPixels() { return backBuffer.data(); }
const uint16_t* FrontBufferPixels() { return frontBuffer.data(); }

Bitmap16& FrontBufferBitmap() { return frontBitmap; }

void PresentFrontRect(const ScreenRect& requested) { PresentFrontRects(&requested, 1); }

void PresentFrontRects(const ScreenRect* requested, int count) {
  if (!display || display->IsMinimized()) return;
  platform::DisplayRect parts[4];
  int n = 0;
  for (int i = 0; i < count && n < 4; ++i) {
    ScreenRect r;
    if (Intersect(requested[i], {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, r))
      parts[n++] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  if (n == 0) return;
  if (wholePending) {
    parts[0] = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    n = 1;
  }
  wholePending = false;
  Show(parts, n);
}

HeldPresents::HeldPresents() { ++holders; }

HeldPresents::~HeldPresents() {
  if (--holders == 0) PresentHeld();
}

void PresentHeld() {
  if (held.empty()) return;
  // A minimised window shows nothing; it is painted whole when it comes back.
  if (display && !display->IsMinimized()) Present(held.data(), static_cast<int>(held.size()));
  held.clear();
}

void PresentHeldIfOverdue() {
  if (!held.empty() && static_cast<int32_t>(platform::TimeGetTime() - heldSince) >= static_cast<int32_t>(HELD_PRESENT_MOST_MS))
    PresentHeld();
}

namespace {

// Cuts `r` down to the smallest rectangle that holds every pixel of the back buffer that
// differs from what was last shown; false when nothing in it differs.
bool NarrowToChanges(ScreenRect& r) {
  int top = -1, bottom = -1, left = r.right, right = r.left;
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * 2;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint16_t* back = &backBuffer[y * SCREEN_WIDTH];
    const uint16_t* shown = &shownBuffer[y * SCREEN_WIDTH];
    if (std::memcmp(back + r.left, shown + r.left, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y + 1;
    // The row differs somewhere: only columns outside what is already known need looking at.
    for (int x = r.left; x < left; ++x)
      if (back[x] != shown[x]) {
        left = x;
        break;
      }
    for (int x = r.right; x > right; --x)
      if (back[x - 1] != shown[x - 1]) {
        right = x;
        break;
      }
  }
  if (top < 0) return false;
  r = {left, top, right, bottom};
  return true;
}

// The parts of `r` that hold a change, as runs of changed 32x32 cells (cut at `r`'s edges);
// a run that continues one of the row of cells above with the same columns joins it. Called
// before the changes are copied.
void ChangedCells(const ScreenRect& r, std::vector<platform::DisplayRect>& parts) {
  parts.clear();
  size_t open = 0;  // the parts from here on reach the top of the current row and may grow
  for (int bandTop = r.top - r.top % CELL; bandTop < r.bottom; bandTop += CELL) {
    const int top = std::max(bandTop, r.top), bottom = std::min(bandTop + CELL, r.bottom);
    const size_t aboveEnd = parts.size();
    auto addRun = [&](int left, int right) {
      for (size_t i = open; i < aboveEnd; ++i) {
        platform::DisplayRect& above = parts[i];
        if (above.x == left && above.width == right - left) {
          above.height = bottom - above.y;
          return;
        }
      }
      parts.push_back({left, top, right - left, bottom - top});
    };
    int runLeft = -1;
    for (int cellLeft = r.left - r.left % CELL; cellLeft < r.right; cellLeft += CELL) {
      const int left = std::max(cellLeft, r.left), right = std::min(cellLeft + CELL, r.right);
      const size_t bytes = static_cast<size_t>(right - left) * 2;
      bool changed = false;
      for (int y = top; y < bottom && !changed; ++y) {
        const size_t at = static_cast<size_t>(y) * SCREEN_WIDTH + left;
        changed = std::memcmp(&backBuffer[at], &shownBuffer[at], bytes) != 0;
      }
      if (changed && runLeft < 0) runLeft = left;
      if (!changed && runLeft >= 0) {
        addRun(runLeft, left);
        runLeft = -1;
      }
    }
    if (runLeft >= 0) addRun(runLeft, r.right);
    // What reaches this row's bottom stays open for the next row; the rest is finished.
    auto firstOpen = std::stable_partition(parts.begin() + static_cast<std::ptrdiff_t>(open), parts.end(),
                                           [bottom](const platform::DisplayRect& p) { return p.y + p.height != bottom; });
    open = static_cast<size_t>(firstOpen - parts.begin());
  }
}

// Copies what changed inside `requested` from the back buffer to the front buffer and draws
// the cursor into the copy; `r` becomes the changed rectangle and `parts` the changed cells
// in it. False when nothing changed.
bool CopyChanges(const ScreenRect& requested, ScreenRect& r, std::vector<platform::DisplayRect>& parts) {
  if (!Intersect(requested, {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, r)) return false;
  if (!NarrowToChanges(r)) return false;
  ChangedCells(r, parts);
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * 2;
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * SCREEN_WIDTH + r.left;
    std::memcpy(&frontBuffer[at], &backBuffer[at], rowBytes);
    std::memcpy(&shownBuffer[at], &backBuffer[at], rowBytes);
  }
  ScreenRect cursor, overlap;
  if (cursorLayer && cursorLayer->DrawnRect(cursor) && Intersect(cursor, r, overlap))
    cursorLayer->DrawClipped(frontBitmap, overlap);
  return true;
}

}  // namespace

void UpdateScreenRect(const ScreenRect& requested) {
  if (!display || display->IsMinimized()) return;
  static std::vector<platform::DisplayRect> parts;
  ScreenRect r;
  const bool changed = CopyChanges(requested, r, parts);
  if (wholePending) {
    wholePending = false;
    r = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  } else if (!changed) {
    return;  // the player already sees it: nothing to present
  } else if (parts.size() <= MOST_PARTS) {
    Show(parts.data(), static_cast<int>(parts.size()));
    return;
  }
  Show(r);
}

int PaintWindow() {
  if (!display || display->IsMinimized()) return 1;
  static std::vector<platform::DisplayRect> parts;
  ScreenRect r;
  CopyChanges({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, r, parts);
  // The window itself needs painting again: all of it, changed or not.
  wholePending = false;
  held.clear();  // the whole screen goes now
  const platform::DisplayRect whole{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  Present(&whole, 1);
  return 1;
}

bool SetFullScreen(bool fullScreen) {
  if ((settings.mainGameFullScreen != 0) == fullScreen) return true;
  bool switched = SwitchDisplayMode(fullScreen);
  // The window changed: it gets the whole picture again.
  if (heroWindowManager && !heroWindowManager->holdDark) PaintWindow();
  else PresentFrontRect({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  settings.Save();
  return switched;
}

bool SwitchDisplayMode(bool fullScreen) {
  if ((settings.mainGameFullScreen != 0) == fullScreen) return true;
  if (switching || !display) return false;
  switching = true;
  // The buffers are ours and the format does not change, so the picture survives the switch
  // as it is; only the window changes.
  bool done = display->SetFullScreen(fullScreen);
  if (done) settings.mainGameFullScreen = fullScreen ? 1 : 0;
  switching = false;
  return done;
}

std::string FormatDirectDrawError(int32_t code, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "DirectDraw Error (%d):\n\n  '%s'\n\n  File: '%s'\n  Line: %d",
                static_cast<int>(static_cast<uint32_t>(code) & 0xFFFF), ErrorNameOf(code), file, line);
  return text;
}

int32_t DirectDrawErrorCode(const char* name) {
  for (const ErrorName& e : ERROR_NAMES)
    if (std::strcmp(e.name, name) == 0) return e.code;
  return 0;
}

void ReportDirectDrawError(int32_t code, const char* file, int line) {
  if (code == 0 || errorBoxPending) return;
  errorBoxPending = true;
  // The box is shown on the desktop, not over a full-screen game.
  if (display && settings.mainGameFullScreen) display->SetFullScreen(false);
  ShutdownAndExit(FormatDirectDrawError(code, file ? file : SOURCE_FILE, line).c_str());
}
