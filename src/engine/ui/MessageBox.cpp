// A box is built, run and deleted inside one call. The box's own controls (text, buttons,
// components, footer) are kept in a list of their own and deleted after the window, which
// deletes only its frame pieces. The deadline, open time, style and selected choice belong to
// the running box; a box opened from inside another saves them and gives them back.
#include "engine/ui/MessageBox.h"

#include <memory>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/SessionLink.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TFrameWindow.h"
#include "engine/ui/TMessageBoxChoice.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"

bool autoPlayFlag = false;
MessageBoxHooks messageBoxHooks;

namespace {

constexpr uint32_t NETWORK_GRACE_MS = 15000;  // how long a box may stay when the network needs the screen
constexpr uint32_t AUTO_PLAY_MS = 2000;
// Exclusive limit: a requested time-out of 20000 ms or more counts as no time-out, as does one of
// 1 or less.
constexpr int MAX_TIME_OUT = 20000;
constexpr int CHOICE_OUTLINE_COLOUR = 45;     // of "game.pal"
constexpr int BUTTON_TYPE = 2;
constexpr int FRAME_TYPE = 2048;

// The running box.
struct BoxState {
  // Borrowed from RunMessageBox, which owns the window; null while no box runs.
  TFrameWindow* window = nullptr;
  int32_t style = 0;
  // Holds the control id of the clicked component (MESSAGE_BOX_CHOICE + index), not its index; -1
  // until a click.
  int32_t selectedChoice = -1;
  uint32_t openTime = 0;
  // Meaningful only while hasDeadline is true, because 0 is also a possible clock value.
  uint32_t deadline = 0;
  bool hasDeadline = false;
};
BoxState box;

uint32_t Now() { return platform::TimeGetTime(); }

bool Asks(const std::function<bool()>& hook) { return hook && hook(); }

// Stores the answer in the window manager and turns the event into a close command, keeping its
// window. Dropping the deadline keeps a later event from replacing the answer with
// MESSAGE_BOX_TIMED_OUT.
int Close(InputEvent& event, int32_t result) {
  if (heroWindowManager) heroWindowManager->resultId = result;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, event.window};
  box.hasDeadline = false;
  return EVENT_REWRITTEN;
}

// The answer a box gives by itself when the network needs the screen.
int AnswerByStyle(InputEvent& event) {
  switch (box.style) {
    case MESSAGE_BOX_STYLE_OK:
    case MESSAGE_BOX_STYLE_OK_ONLY:
      return Close(event, MESSAGE_BOX_OK);
    case MESSAGE_BOX_STYLE_YES_NO:
      return Close(event, MESSAGE_BOX_NO);
    case MESSAGE_BOX_STYLE_CHOOSE:
    case MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL:
      // A choice made on this machine alone: it must not move the shared sequence.
      return Close(event, LocalRandomInRange(0, RANDOM_MAX) % 2 == 0 ? MESSAGE_BOX_CHOICE : MESSAGE_BOX_CHOICE + 1);
    // Styles 3, 8 and 9 arrive here: they run with MessageBoxNetworkCallback and have no case of
    // their own.
    default:
      return Close(event, MESSAGE_BOX_CANCEL);
  }
}

// Gives the box a deadline the network's grace time after it opened; true when that has
// already passed (the box must answer now).
bool GraceOver() {
  // The unsigned difference survives a wrap of the millisecond clock: opened at 0xFFFFFF00 and
  // asked at 0x100, the box is 0x200 = 512 ms old. Once the deadline below is set, the callers
  // stop asking, so the box then ends as timed out and not by its style.
  if (static_cast<int32_t>(Now() - box.openTime) >= static_cast<int32_t>(NETWORK_GRACE_MS)) return true;
  box.deadline = box.openTime + NETWORK_GRACE_MS;
  box.hasDeadline = true;
  return false;
}

struct Button {
  int32_t id;
  const char* sprite;
  int hotKey;
};
const Button OK_BUTTON{MESSAGE_BOX_OK, "iOkay.def", SCAN_ENTER};
// Yes and No share the pictures and keys of OK and Cancel; the id alone tells the answers apart.
const Button YES_BUTTON{MESSAGE_BOX_YES, "iOkay.def", SCAN_ENTER};
const Button NO_BUTTON{MESSAGE_BOX_NO, "iCancel.def", SCAN_ESCAPE};
const Button CANCEL_BUTTON{MESSAGE_BOX_CANCEL, "iCancel.def", SCAN_ESCAPE};

// The buttons of a style: one centred, or a pair; none for the popup and the waiting boxes.
std::vector<Button> ButtonsOf(int style) {
  switch (style) {
    case MESSAGE_BOX_STYLE_OK:
    case MESSAGE_BOX_STYLE_OK_ONLY:
    case MESSAGE_BOX_STYLE_CHOOSE:
      return {OK_BUTTON};
    case MESSAGE_BOX_STYLE_YES_NO:
      return {YES_BUTTON, NO_BUTTON};
    case MESSAGE_BOX_STYLE_OK_CANCEL:
    case MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL:
      return {OK_BUTTON, CANCEL_BUTTON};
    case MESSAGE_BOX_STYLE_CANCEL_ONLY:
      return {CANCEL_BUTTON};
    default:
      return {};
  }
}

bool IsChoiceStyle(int style) {
  return style == MESSAGE_BOX_STYLE_CHOOSE || style == MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL;
}

// Holds the font just long enough to measure it; a font that can't be had gives height 0.
int LineHeight(const char* fontName) {
  Font* font = ResourceManager::GetFont(fontName);
  int height = font ? font->LineHeight() : 0;
  ResourceManager::Release(font);
  return height;
}

// The box's own controls, in creation order.
std::vector<std::unique_ptr<TWidget>> BuildControls(const MessageBoxLayout& layout) {
  std::vector<std::unique_ptr<TWidget>> controls;
  controls.push_back(std::make_unique<TTextWidget>(layout.textX, layout.textY, layout.textWidth, layout.textHeight,
                                                   layout.text.c_str(), "medfont.fnt", 1, MESSAGE_BOX_TEXT_ID,
                                                   TEXT_ALIGN_CENTRE, 0));
  std::vector<Button> buttons = ButtonsOf(layout.style);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // A width of 320 puts a single button at 127 and a pair at 86 and 168. The limits keep a pair
    // inside a narrow box: at width 140 they move from -4 to 1 and from 78 to 74.
    int bx = buttons.size() == 1 ? (layout.width - 66) / 2
             : i == 0            ? std::max(1, layout.width / 2 - 74)
                                 : std::min(layout.width / 2 + 8, layout.width - 66);
    controls.push_back(std::make_unique<TPicture>(bx, layout.height - 62, 66, 32,
                                                  buttons[i].id + MESSAGE_BOX_FRAME_OFFSET, "Box64x30.pcx",
                                                  FRAME_TYPE));
    auto button = std::make_unique<TButton>(bx + 1, layout.height - 61, 64, 30, buttons[i].id, buttons[i].sprite, 0,
                                            1, false, buttons[i].hotKey, BUTTON_TYPE);
    // OK stays disabled until a component is picked, since its answer would otherwise be the unset
    // choice -1. ResolveMessageBoxButton enables it.
    if (IsChoiceStyle(layout.style) && buttons[i].id == MESSAGE_BOX_OK) button->SetEnabled(false);
    controls.push_back(std::move(button));
  }
  const uint16_t outline = GamePaletteColour(CHOICE_OUTLINE_COLOUR);
  const MessageBoxComponent* first = nullptr;
  for (int i = 0; i < MessageBoxLayout::MAX_COMPONENTS; ++i) {
    const MessageBoxComponent& c = layout.components[i];
    if (!c.Present()) continue;
    if (!first) first = &c;
    controls.push_back(std::make_unique<TSpriteWidget>(c.pictureX, c.pictureY, c.pictureWidth, c.pictureHeight, -1,
                                                       c.spriteName.c_str(), c.frame, 0, false, 0,
                                                       SPRITE_PLACE_CORNER));
    if (!c.caption.empty())
      controls.push_back(std::make_unique<TTextWidget>(c.captionX, c.captionY, c.captionWidth, c.captionHeight,
                                                       c.caption.c_str(), "smalfont.fnt", 1, -1, TEXT_ALIGN_CENTRE,
                                                       0));
    // The outline is one pixel larger than the picture on each side. Its id follows the
    // component's slot, not the number of components present, so slot 1 is MESSAGE_BOX_CHOICE + 1
    // even when slot 0 is empty.
    auto choice = std::make_unique<TMessageBoxChoice>(c.pictureX - 1, c.pictureY - 1, c.pictureWidth + 2,
                                                      c.pictureHeight + 2, MESSAGE_BOX_CHOICE + i, outline, c);
    // Starts hidden; ResolveMessageBoxButton shows the outline of the chosen component and hides
    // the others.
    choice->SendCommand(CMD_CLEAR_FLAGS, WIDGET_VISIBLE);
    controls.push_back(std::move(choice));
  }
  // Just the value 1 adds the line; callers here pass -1 for none.
  if (layout.footer == 1) {
    const int line = LineHeight("medfont.fnt");
    // Above the first component's caption; without components, above the bottom margin.
    const int top = first ? first->captionY - line : layout.textY + layout.textHeight;
    controls.push_back(std::make_unique<TTextWidget>((layout.width - layout.textWidth) / 2, top, layout.textWidth,
                                                     line, GeneralText(5), "medfont.fnt", 1, -1, TEXT_ALIGN_CENTRE,
                                                     0));
  }
  return controls;
}

}  // namespace

// Works in a fixed order: announce the texts, set up the box state, build the window and controls,
// run the modal loop, tear down, restore. It returns once the box is closed, with the answer in
// heroWindowManager->resultId, and needs an existing window manager to run.
void RunMessageBox(MessageBoxLayout& layout) {
  if (!layout.text.empty() && messageBoxHooks.shown) messageBoxHooks.shown(layout.text);
  for (const MessageBoxComponent& c : layout.components)
    if (c.Present() && !c.caption.empty() && messageBoxHooks.captionShown) messageBoxHooks.captionShown(c.caption);
  // A nested box runs entirely inside the outer box's loop, so this copy is enough to bring the
  // outer one back. Its deadline is an absolute time: if it passes meanwhile, the outer box times
  // out at its next callback.
  const BoxState outer = box;
  box = BoxState{};
  box.style = layout.style;
  const uint32_t now = Now();
  // In an ordinary local game without a turn timer or automatic play, the caller's time-out is
  // ignored.
  const bool timed = Session().NetworkGame() || Asks(messageBoxHooks.turnTimerEnabled) || autoPlayFlag;
  if (timed && layout.timeOut > 1 && layout.timeOut < MAX_TIME_OUT) {
    box.deadline = now + static_cast<uint32_t>(layout.timeOut);
    box.hasDeadline = true;
  }
  // A box without a time-out of its own gets the grace period from the start when the turn is
  // about to end or a network message is already waiting. The held message is polled only in a
  // network game.
  if (!box.hasDeadline &&
      ((messageBoxHooks.turnEndsWithin && messageBoxHooks.turnEndsWithin(NETWORK_GRACE_MS)) ||
       (Session().NetworkGame() && Session().PollHeldMessage()))) {
    box.deadline = now + NETWORK_GRACE_MS;
    box.hasDeadline = true;
  }
  // Once the game is over the box waits for the player; of the steps before the loop, only
  // automatic play below can still set a deadline.
  if (Asks(messageBoxHooks.gameOver)) box.hasDeadline = false;
  box.openTime = now;

  auto window = std::make_unique<TFrameWindow>(layout.x, layout.y, layout.width, layout.height,
                                               WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW);
  box.window = window.get();
  // Without a local player the frame keeps its own colours.
  const int player = messageBoxHooks.localPlayerColour ? messageBoxHooks.localPlayerColour() : -1;
  if (player >= 0)
    for (int id = window->firstBorderId; id <= window->lastFrameId; ++id)
      window->SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, id, player);
  std::vector<std::unique_ptr<TWidget>> controls = BuildControls(layout);
  // The window receives plain pointers; the list keeps ownership, so it must outlive the window.
  for (auto& control : controls) window->AddWidget(control.get(), -1);

  // Remembers the pointer's look, because the box switches to the default cursor; -1 marks that
  // there is nothing to restore.
  const int cursorSet = mouseManager ? mouseManager->cursorSet : -1;
  const int cursorFrame = mouseManager ? mouseManager->cursorFrame : -1;
  if (mouseManager) {
    mouseManager->Show(true);
    mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  }
  VideoPlayer::Pause();
  // Replaces any deadline set above and counts from a fresh clock reading, after the controls are
  // built, so a box asked to stay 10000 ms is due after 2000.
  if (autoPlayFlag) {
    box.deadline = Now() + AUTO_PLAY_MS;
    box.hasDeadline = true;
  }

  if (layout.style == MESSAGE_BOX_STYLE_OK_ONLY || layout.style == MESSAGE_BOX_STYLE_CANCEL_ONLY)
    heroWindowManager->RunModal(window.get(), MessageBoxStyle5Callback, false);
  else if (layout.style == MESSAGE_BOX_STYLE_POPUP)
    heroWindowManager->WaitForClick(window.get());
  else
    heroWindowManager->RunModal(window.get(), MessageBoxNetworkCallback, false);

  VideoPlayer::Resume();
  // The window goes first, while the controls it points to still exist.
  window.reset();
  controls.clear();
  if (mouseManager && cursorSet >= 0) mouseManager->SetCursor(cursorFrame, cursorSet);
  box = outer;
}

void ShowMessageBox(const char* text, int style, int x, int y, int kind1, int value1, int kind2, int value2,
                    int footer, int timeOut, int kind3, int value3) {
  MessageBoxLayout layout;
  // A null text is treated as empty, which also skips the shown hook.
  layout.text = text ? text : "";
  layout.style = style;
  layout.x = x;
  layout.y = y;
  layout.footer = footer;
  layout.timeOut = timeOut;
  layout.components[0].Init(kind1, value1);
  layout.components[1].Init(kind2, value2);
  layout.components[2].Init(kind3, value3);
  layout.Arrange();
  RunMessageBox(layout);
}

void ShowTimedMessageBox(const char* text, int style, int timeOut, int x, int y, int kind1, int value1, int kind2,
                         int value2, int footer, int kind3, int value3) {
  ShowMessageBox(text, style, x, y, kind1, value1, kind2, value2, footer, timeOut, kind3, value3);
}

std::vector<MessageBoxLayout> PageMessageBoxList(const char* text, const std::vector<std::pair<int, int>>& components,
                                                 int x, int y, int timeOut) {
  std::vector<MessageBoxLayout> pages;
  size_t next = 0;
  // The loop body runs before the test, so an empty component list still gives one page with the
  // text. 19 components give pages of 8, 8 and 3.
  do {
    // This reference is good for the current pass only, because adding the next page may move the
    // vector's elements.
    MessageBoxLayout& layout = pages.emplace_back();
    // Each page that has components takes at least one, so next is 0 on the first page alone.
    layout.text = next == 0 && text ? text : "";
    layout.x = x;
    layout.y = y;
    layout.timeOut = timeOut;
    for (int i = 0; i < MessageBoxLayout::MAX_COMPONENTS && next < components.size(); ++i, ++next)
      layout.components[i].Init(components[next].first, components[next].second);
    layout.Arrange();
  } while (next < components.size());
  return pages;
}

void ShowMessageBoxList(const char* text, const std::vector<std::pair<int, int>>& components, int x, int y,
                        int timeOut) {
  // All pages are arranged before the first one opens. Each answer overwrites resultId, so the
  // last page's answer is what remains.
  for (MessageBoxLayout& layout : PageMessageBoxList(text, components, x, y, timeOut)) RunMessageBox(layout);
}

void ShowComponentDescription(int kind, int value) {
  MessageBoxComponent item;
  item.Init(kind, value);
  const std::string text = item.Description();
  if (text.empty()) return;
  // A scroll's value packs two numbers: the artifact in the low 16 bits and the spell in the high
  // 16. SPELL_SCROLL + 5 * 65536 shows spell 5. The mask after the shift removes sign bits from a
  // negative value.
  const bool scroll = kind == COMPONENT_ARTIFACT && (value & 0xFFFF) == MessageBoxComponent::SPELL_SCROLL;
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, -1, -1, scroll ? COMPONENT_SPELL : COMPONENT_NONE,
                 scroll ? (value >> 16) & 0xFFFF : 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

// An expired turn or a held network message matters only while no deadline is set. Either one goes
// through GraceOver: an old box answers by its style at once, while a younger one gets a deadline
// and carries on as usual.
int MessageBoxNetworkCallback(InputEvent& event) {
  if (messageBoxHooks.animateAdventureScreen) messageBoxHooks.animateAdventureScreen();
  if (!box.hasDeadline && Asks(messageBoxHooks.turnExpired) && GraceOver()) return AnswerByStyle(event);
  if (Session().NetworkGame() && !box.hasDeadline && Session().PollHeldMessage() && GraceOver())
    return AnswerByStyle(event);
  return ResolveMessageBoxButton(event);
}

int ResolveMessageBoxButton(InputEvent& event) {
  // Checked before the event is looked at, so even an event unrelated to the box can time it out,
  // and a button released after the deadline loses to the time-out.
  if (box.hasDeadline && platform::TimeReached(Now(), box.deadline)) return Close(event, MESSAGE_BOX_TIMED_OUT);
  if (event.type != EVENT_COMMAND || event.subtype != CMD_RELEASED) return EVENT_USED;
  switch (event.item) {
    case MESSAGE_BOX_CLOSE:
    case MESSAGE_BOX_CANCEL:
    case MESSAGE_BOX_YES:
    case MESSAGE_BOX_NO:
      return Close(event, event.item);
    case MESSAGE_BOX_OK:
      // In the choice styles OK reports the component picked: with the second one selected the
      // answer is 30730, not MESSAGE_BOX_OK.
      return Close(event, IsChoiceStyle(box.style) ? box.selectedChoice : MESSAGE_BOX_OK);
    case MESSAGE_BOX_CHOICE:
    case MESSAGE_BOX_CHOICE + 1:
      if (IsChoiceStyle(box.style) && box.window) {
        // Hides every other outline, so a new pick replaces the earlier one; slots without a
        // component are passed over by id as well.
        for (int id = MESSAGE_BOX_CHOICE; id < MESSAGE_BOX_CHOICE + MessageBoxLayout::MAX_COMPONENTS; ++id)
          if (id != event.item) box.window->ClearWidgetFlags(id, WIDGET_VISIBLE);
        box.window->SetWidgetFlags(event.item, WIDGET_VISIBLE);
        if (TWidget* ok = box.window->FindWidget(MESSAGE_BOX_OK)) ok->SetEnabled(true);
        box.selectedChoice = event.item;
        box.window->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
      }
      return EVENT_USED;
    default:
      return EVENT_USED;
  }
}

// When no box is running the state has its default style 0, so OK answers MESSAGE_BOX_OK and a
// choice id changes nothing.
int HandleStandardDialogButton(InputEvent& event) { return ResolveMessageBoxButton(event); }

// Does not consult the deadline or the network, so a box using it answers here only through a
// released button. OK and Close are reported as Cancel too, which leaves callers a single answer.
int MessageBoxStyle5Callback(InputEvent& event) {
  IdleTick();
  if (event.type == EVENT_COMMAND && event.subtype == CMD_RELEASED &&
      (event.item == MESSAGE_BOX_CLOSE || event.item == MESSAGE_BOX_CANCEL || event.item == MESSAGE_BOX_OK))
    return Close(event, MESSAGE_BOX_CANCEL);
  return EVENT_USED;
}

void ShowFileError(const char* fileName) {
  constexpr size_t MAX_TEXT = 499;
  std::string text = FormatText(GeneralText(11), fileName);
  // Limits the message to 499 bytes; a very long file name loses whatever lies beyond that.
  if (text.size() > MAX_TEXT) text.resize(MAX_TEXT);
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
}

bool ConfirmCloseDuringGame() {
  // The video pauses while the question is open.
  VideoPlayer::Pause();
  ShowMessageBox(GeneralText(70), MESSAGE_BOX_STYLE_YES_NO, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
  VideoPlayer::Resume();
  // Anything but Yes, including No and a time-out, means the game goes on, as does a missing
  // window manager.
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

uint16_t GamePaletteColour(int index) {
  uint16_t colour = 0;
  if (Palette* game = ResourceManager::GetPalette("game.pal")) {
    // The mask keeps the index within 0-255, so 256 reads entry 0. The colour is copied out before
    // the palette is released.
    colour = game->colours[index & 0xFF];
    ResourceManager::Release(game);
  }
  return colour;
}
