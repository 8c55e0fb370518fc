/*
 * Runs the tavern and carries out the hire in two separate stages. RunTavernDialog builds the
 * window, selects the first hero and reports only whether the hire button closed it;
 * HireTavernHero then tests everything again and moves the hero. The stages share mapTavernFlag,
 * which picks the pair of heroes on offer, and tavernSelectedHero, which Select sets. The flag
 * must therefore be right before the dialog is built and stay unchanged until the hire is done.
 * TavernHireRefusal is the one rule behind the button's state, its status text and the final test.
 */
#include "town/TTavernDialog.h"

#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/CaptionTexts.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "town/TThievesGuildDialog.h"
#include "town/TownDialogCommon.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/HeroTraits.h"

bool mapTavernFlag = false;
// Read after the dialog has been deleted, so it is a global and not a member. It points to a hero
// of the game and is not owned here.
Hero* tavernSelectedHero = nullptr;
// Set while the dialog built by RunTavernDialog exists; the destructor clears it.
TTavernDialog* tavernDialog = nullptr;

namespace {

constexpr int TEXT_DESCRIPTION = 216, TEXT_RUMOUR = 217;
constexpr int CAPTIONS = 22;
constexpr int PICTURE_TYPE = 0x800;
constexpr int LINE_GOLD = 0, LINE_HERO_LIMIT = 1, LINE_VISITOR = 2, LINE_HIRE = 3, LINE_PORTRAIT = 4,
              LINE_THIEVES_GUILD = 5, LINE_COST = 6, LINE_LEAVE = 7;

// A line out of range or missing gives an empty string, so callers can pass the result on without
// a null test.
const char* TavernText(int line) {
  return line >= 0 && line < TAVERN_INFO_TEXT_COUNT && tavernInfoText[line] ? tavernInfoText[line] : "";
}

const char* ClassName(const Hero& hero) {
  return hero.heroClass >= 0 && hero.heroClass < NUM_HERO_CLASSES
             ? heroClassTraits[static_cast<size_t>(hero.heroClass)].name.c_str()
             : "";
}

// Null stands for no picture: an empty slot, a portrait number outside the table or an empty name.
const char* LargePortrait(const Hero* hero) {
  if (!hero || hero->portrait >= NUM_HEROES) return nullptr;
  const std::string& name = heroTraits[hero->portrait].largePortrait;
  return name.empty() ? nullptr : name.c_str();
}

Hero* OfferedHero(int slot) {
  if (!game || slot < 0 || slot > 1) return nullptr;
  return game->GetHero(OfferedTavernPair()[static_cast<size_t>(slot)]);
}

}  // namespace

// The first failing test decides the answer: a player short of gold who also has the full number
// of heroes is told about the gold. Gold equal to the cost is enough.
TavernRefusal TavernHireRefusal(const Player& player, const Town* town, const Hero* hero) {
  if (!hero) return TavernRefusal::NoHero;
  if (player.resources[RESOURCE_GOLD] < heroHireCost) return TavernRefusal::Gold;
  if (player.heroCount >= MAX_PLAYER_HEROES) return TavernRefusal::HeroLimit;
  if (town && town->visitingHero != -1) return TavernRefusal::Visitor;
  return TavernRefusal::None;
}

std::string TavernHeroDescription(const Hero& hero) {
  const int artifacts = hero.CountBackpackArtifacts(false) + hero.CountEquippedArtifacts(false);
  std::string text = FormatText(GeneralText(TEXT_DESCRIPTION), hero.name, hero.heroLevel, ClassName(hero), artifacts);
  // The text ends in the plural ("artifacts."): one artifact takes the singular.
  if (artifacts == 1 && text.size() >= 2) text.replace(text.size() - 2, 2, ".");
  return text;
}

// Returns the live pair, not a copy. Without a game it falls back to a static pair of -1, so there
// is something to refer to.
std::array<int32_t, 2>& OfferedTavernPair() {
  static std::array<int32_t, 2> none{-1, -1};
  if (!game) return none;
  return mapTavernFlag ? game->tavernHeroes : game->GetLocalPlayer().tavernHeroIds;
}

TTavernDialog::TTavernDialog(int left, int top)
    : TStandardDialog(left, top, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "TPTavern.pcx", PICTURE_TYPE));
  Own(new TPicture(29, 372, 234, 36, DESCRIPTION_BACK, "TPTavDes.pcx", PICTURE_TYPE));
  Own(new TPicture(7, 478, 381, 19, STATUS_BACK, "TPTavRol.pcx", PICTURE_TYPE));
  Own(new TPicture(70, 297, 62, 68, FRAME_0, "TPTavSel.pcx", PICTURE_TYPE));
  Own(new TPicture(160, 297, 62, 68, FRAME_1, "TPTavSel.pcx", PICTURE_TYPE));
  Own(new TTextWidget(0, 20, WIDTH, 30, "", "bigfont.fnt", 7, TITLE, 1, 0));
  Own(new TTextWidget(35, 188, 326, 80, "", "smalfont.fnt", 1, RUMOUR, 1, 0));
  Own(new TTextWidget(29, 271, 233, 30, "", "bigfont.fnt", 7, CAPTION, 1, 0));
  Own(new TTextWidget(273, 320, 94, 20, "", "smalfont.fnt", 1, COST, 1, 0));
  Own(new TTextWidget(29, 372, 234, 40, "", "smalfont.fnt", 1, DESCRIPTION, 1, 0));
  Own(new TTextWidget(7, 478, 381, 20, "", "smalfont.fnt", 1, STATUS_LINE, 1, 0));
  // The portraits are looked up during construction, so mapTavernFlag must already say which pair
  // is meant.
  Own(new TPicture(72, 299, 58, 64, PORTRAIT_0, LargePortrait(OfferedHero(0)), PICTURE_TYPE));
  Own(new TPicture(162, 299, 58, 64, PORTRAIT_1, LargePortrait(OfferedHero(1)), PICTURE_TYPE));
  Own(new TClickArea(272, 285, 96, 54, COST_AREA, 0));
  Own(new TButton(272, 355, 96, 54, HIRE, "TPTav01.def", 0, 1, false, SCAN_ENTER, 0));
  Own(new TButton(22, 428, 64, 30, THIEVES_GUILD, "TPTav02.def", 0, 1, false, SCAN_T, 0));
  Own(new TButton(310, 428, 64, 30, LEAVE, "iCancel.def", 0, 1, false, SCAN_ESCAPE, 0));
  AttachAllWidgets();
}

TTavernDialog::~TTavernDialog() {
  if (tavernDialog == this) tavernDialog = nullptr;
  DeleteWidgets();
}

int TTavernDialog::Show(int newOrder, bool update) {
  // The clip is opened before the window is shown. If the base class answers with a nonzero value,
  // the clip is closed again, but only when it did open.
  const bool clip = VideoPlayer::Open(CLIP_ROW, CLIP_X, CLIP_Y, -1, -1, true, true, true);
  const int answer = TStandardDialog::Show(newOrder, update);
  if (answer != 0 && clip) VideoPlayer::Close();
  return answer;
}

void TTavernDialog::Hide(bool update) {
  VideoPlayer::Close();
  TStandardDialog::Hide(update);
}

const Town* TTavernDialog::ShownTown() const {
  // Null for a tavern on the map, which makes TavernHireRefusal skip the visiting hero test.
  return !mapTavernFlag && townManager ? townManager->town : nullptr;
}

void TTavernDialog::Select(int slot) {
  // Any number is accepted: -1 selects slot 0 and 5 selects slot 1.
  selectedHero_ = std::clamp(slot, 0, 1);
  tavernSelectedHero = OfferedHero(selectedHero_);
  // This slot hides the parameter, so the loop compares with selectedHero_. Exactly one of the two
  // frames ends up visible.
  for (int slot = 0; slot < 2; ++slot)
    if (TWidget* frame = FindWidget(FRAME_0 + slot))
      frame->flags = static_cast<uint16_t>(slot == selectedHero_ ? frame->flags | WIDGET_VISIBLE
                                                                 : frame->flags & ~WIDGET_VISIBLE);
  const std::string description = tavernSelectedHero ? TavernHeroDescription(*tavernSelectedHero) : std::string();
  // The event carries a bare pointer to the characters, so the string is kept in a local until the
  // call returns.
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, DESCRIPTION, reinterpret_cast<intptr_t>(description.c_str()));
  // An empty slot, like a hire the player cannot make, leaves the button dimmed.
  const bool open = game && TavernHireRefusal(game->GetLocalPlayer(), ShownTown(), tavernSelectedHero) == TavernRefusal::None;
  // Only the no-hit flag changes here; RunTavernDialog disables the button separately.
  SendEvent(EVENT_COMMAND, open ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, HIRE, WIDGET_NO_HIT);
}

std::string TTavernDialog::StatusText(int id) const {
  switch (id) {
    case PORTRAIT_0:
    case PORTRAIT_1:
      if (const Hero* hero = OfferedHero(id - PORTRAIT_0)) return FormatText(TavernText(LINE_PORTRAIT), hero->name);
      return "";
    case THIEVES_GUILD: return TavernText(LINE_THIEVES_GUILD);
    case HIRE: {
      // The current player is dereferenced below, so both pointers are tested first.
      // UpdateStatusBar lets this case through only on the turn of a human at this machine.
      if (!game || !currentPlayer) return "";
      switch (TavernHireRefusal(*currentPlayer, ShownTown(), tavernSelectedHero)) {
        case TavernRefusal::NoHero: return "";
        case TavernRefusal::Gold: return TavernText(LINE_GOLD);
        case TavernRefusal::HeroLimit: return FormatText(TavernText(LINE_HERO_LIMIT), MAX_PLAYER_HEROES);
        case TavernRefusal::Visitor: return TavernText(LINE_VISITOR);
        case TavernRefusal::None:
          // None is returned only for a hero that is not null, so the dereference holds.
          return FormatText(TavernText(LINE_HIRE), tavernSelectedHero->name, ClassName(*tavernSelectedHero));
      }
      return "";
    }
    case COST_AREA: return TavernText(LINE_COST);
    case LEAVE: return TavernText(LINE_LEAVE);
    default: return "";
  }
}

void TTavernDialog::UpdateStatusBar(int id) {
  // Another player's turn leaves the hire button's text as it was.
  if (id == HIRE && !CurrentPlayerIsLocalHuman()) return;
  const std::string text = StatusText(id);
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, STATUS_LINE, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(false, STATUS_BACK, STATUS_LINE);
  // The rectangle is in screen coordinates, hence the window's own x and y are added to the status
  // line's position.
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + 7, y + 478, 381, 20);
}

void TTavernDialog::RunThievesGuild() {
  TThievesGuildDialog guild(-1);
  // The clip plays beside the tavern, so it is paused for as long as the guild's window runs on
  // top.
  VideoPlayer::Pause();
  guild.RunModal(false);
  VideoPlayer::Resume();
}

int TTavernDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    if (hover_.Changed(*this, event)) UpdateStatusBar(hover_.id);
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  if (event.subtype == CMD_RELEASED) {
    if (event.item == HIRE || event.item == LEAVE) {
      // The result is stored before the close command goes out, because RunTavernDialog reads it
      // once the modal loop has ended.
      if (heroWindowManager) heroWindowManager->resultId = event.item;
      // The release is replaced by a close command, and the answer tells the caller that the event
      // has changed.
      event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
      return EVENT_REWRITTEN;
    }
    if (event.item == THIEVES_GUILD) RunThievesGuild();
    return EVENT_USED;
  }
  const bool press = event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK;
  if (press && (event.item == PORTRAIT_0 || event.item == PORTRAIT_1)) {
    // A right press selects as well, so the popup below shows the hero just chosen and the frame
    // matches it.
    Select(event.item - PORTRAIT_0);
    if ((event.modifiers & MOD_RIGHT_BUTTON) && tavernSelectedHero) {
      VideoPlayer::Pause();
      ShowHeroPopup(*tavernSelectedHero);
      VideoPlayer::Resume();
      // If the clip is no longer running after the popup, Resume has not brought it back, so it is
      // opened afresh with the same arguments as in Show.
      if (!VideoPlayer::IsRunning()) VideoPlayer::Open(CLIP_ROW, CLIP_X, CLIP_Y, -1, -1, true, true, true);
    }
    Redraw(true, -ALL_IDS, ALL_IDS);
  }
  return EVENT_USED;
}

bool RunTavernDialog() {
  townDialogActive = 1;
  auto* dialog = new TTavernDialog(TTavernDialog::X, TTavernDialog::Y);
  tavernDialog = dialog;
  ShowCaptionTexts(dialog, CAPTIONS);
  ColourForLocalPlayer(*dialog);
  // The rumour is filled in only on the turn of a human at this machine; otherwise its text is
  // left as it was.
  if (CurrentPlayerIsLocalHuman() && game) {
    const std::string rumour = FormatText(GeneralText(TEXT_RUMOUR), game->currentRumour.data());
    dialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TTavernDialog::RUMOUR, reinterpret_cast<intptr_t>(rumour.c_str()));
  }
  const std::string cost = FormatString("%d", heroHireCost);
  dialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TTavernDialog::COST, reinterpret_cast<intptr_t>(cost.c_str()));
  // Select sends events to the finished controls and also sets tavernSelectedHero, so a hire
  // without any click on a portrait takes the hero of slot 0.
  dialog->Select(0);
  // Select may clear the no-hit flag when the player could afford the hero, so on another player's
  // turn the button is disabled as well.
  if (!CurrentPlayerIsLocalHuman())
    if (TWidget* hire = dialog->FindWidget(TTavernDialog::HIRE)) hire->SetEnabled(false);
  // The result is reset first, so a value left by an earlier dialog cannot be read as a hire.
  if (heroWindowManager) heroWindowManager->resultId = TStandardDialog::DEFAULT_RESULT;
  dialog->RunModal(false);
  const int result = heroWindowManager ? heroWindowManager->resultId : TStandardDialog::DEFAULT_RESULT;
  delete dialog;
  townDialogActive = 0;
  return result == TTavernDialog::HIRE;
}

// Works on the current player, and the position matters only when there is no town. It has to be
// called before the flag or the selection changes.
bool HireTavernHero(Town* town, uint32_t position) {
  if (!game || !tavernSelectedHero || !CurrentPlayerIsLocalHuman()) return false;
  Player& player = game->players[static_cast<size_t>(currentPlayerIndex)];
  if (TavernHireRefusal(player, town, tavernSelectedHero) != TavernRefusal::None) return false;
  if (town && town->townOwner != currentPlayerIndex) return false;
  const std::array<int32_t, 2>& pair = OfferedTavernPair();
  // The hero must still be one of the offered pair; the comparison is by id, so a changed offer
  // refuses the hire.
  if (std::find(pair.begin(), pair.end(), tavernSelectedHero->id) == pair.end()) return false;
  if (town) return town->HireHero(tavernSelectedHero->id, currentPlayerIndex);
  return tavernSelectedHero->HireFromTavern(currentPlayerIndex, position);
}

void OpenMapTavern(uint32_t position) {
  // The flag is set before the dialog is built, since the constructor already reads the pair, and
  // it stays set so that the hire looks at the same pair.
  mapTavernFlag = true;
  if (RunTavernDialog()) HireTavernHero(nullptr, position);
}
