// The altar's window, the controls both screens share, and the artifact screen.
#include "screens/TAltarDialog.h"

#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/THeroScreen.h"
#include "screens/TSpellBookDialog.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int ALIGN_CENTRE = 1;
constexpr int HELP_SECTION = 15;  // the altar's "Help.txt" rows
// Callers pass row numbers as the enum has them, from HELP_OK (499) up, and this base goes along
// with them to HelpRow.
constexpr int SECTION_FIRST_ROW = 499;
constexpr int SPECIAL_GROUND_CLASS = 46;
constexpr int LAST_OFFERED_WORN_SLOT = 15;  // offer-all leaves the catapult and the spell book

// General text lines.
enum : int {
  TEXT_BACKPACK_FULL = 153,
  TEXT_NEEDED = 476,
  TEXT_OFFERED = 477,
  TEXT_ALTAR_HEADING = 478,
  TEXT_IN_HAND = 479,
  TEXT_CATAPULT = 483,
};

// Left and top in the window, indexed by body slot, so the order must stay that of the hero's worn
// array.
constexpr int WORN_POSITIONS[18][2] = {{143, 18},  {202, 230}, {143, 68},  {17, 57},   {196, 172}, {143, 119},
                                       {65, 57},   {244, 172}, {149, 283}, {17, 131},  {33, 181},  {49, 232},
                                       {65, 283},  {198, 18},  {244, 18},  {244, 64},  {244, 110}, {244, 299}};

// Offers 0-19 in four rows of five, then two below.
std::pair<int, int> OfferPosition(int k) {
  // Offer 7 has column 7 % 5 = 2 and row 7 / 5 = 1, which puts it at (422, 120).
  if (k < 20) return {314 + 54 * (k % 5), 50 + 70 * (k / 5)};
  return {395 + 54 * (k - 20), 330};
}

// An id outside the table gives an empty name instead of an out-of-range read.
const char* ArtifactName(int artifact) {
  return artifact >= 0 && artifact < NUM_ARTIFACTS ? artifactTraits[static_cast<size_t>(artifact)].name.c_str() : "";
}


// An artifact's picture on a control, its name the status text; none hides the control.
void ShowArtifactInSlot(TSpriteWidget* control, int artifact) {
  // A negative id means no artifact. The text is cleared too, or the name of the last artifact
  // would stay behind.
  if (artifact < 0) {
    SetWidgetVisible(control, false);
    control->SetTexts("", nullptr, true);
    return;
  }
  control->SetFrame(artifact);
  SetWidgetVisible(control, true);
  control->SetTexts(ArtifactName(artifact), nullptr, true);
}

void OkBox(const std::string& text) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
}

const char* HelpCaption(int row) { return HelpRow(HELP_SECTION, SECTION_FIRST_ROW, row).caption; }

}  // namespace

// --- The slots ---

TAltarArtifactSlot::TAltarArtifactSlot(int left, int top, int newId, int newIndex, TAltarDialog& dialog, Press press)
    : TSpriteWidget(left, top, 44, 44, newId, "artifact.def", 0, 0, false, 0, SPRITE_PLACE_CORNER),
      index(newIndex),
      dialog_(dialog),
      press_(press) {}

// Acts on the press and leaves the release alone, so one click runs the handler once. The
// subclasses differ just in the handler they pass as press_, and index tells it which place was
// hit.
bool TAltarArtifactSlot::OnPress(bool down, bool right) {
  if (!down) return false;
  (dialog_.*press_)(index, right);
  return true;
}

TAltarWornSlot::TAltarWornSlot(int left, int top, int newId, int slot, TAltarDialog& dialog)
    : TAltarArtifactSlot(left, top, newId, slot, dialog, &TAltarDialog::PressWornSlot) {}

TAltarBackpackSlot::TAltarBackpackSlot(int left, int top, int newId, int place, TAltarDialog& dialog)
    : TAltarArtifactSlot(left, top, newId, place, dialog, &TAltarDialog::PressBackpackSlot) {}

TAltarOfferSlot::TAltarOfferSlot(int left, int top, int newId, int offer, TAltarDialog& dialog)
    : TAltarArtifactSlot(left, top, newId, offer, dialog, &TAltarDialog::PressOfferSlot) {}

// --- The window ---

TAltarDialog::TAltarDialog(Hero& hero)
    : TStatusLineDialog(100, 2, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW),
      hero_(hero),
      allowed_(AltarScreensFor(hero)) {
  // The controls take their ids from 100 upwards in the order they are made here, so moving a
  // build step renumbers those after it. They are attached once all of them exist.
  BuildArtifactScreen();
  BuildCreatureScreen();
  BuildSharedControls();
  AttachAllWidgets();
}

TAltarDialog::~TAltarDialog() {
  // Should the dialog end by any other way than its own close, nothing on the altar is lost.
  ReturnEverything();
  DeleteWidgets();
}

// Button routines start with this and return its answer when it is 0 or more; -1 is the one value
// that lets them go on to act.
int TAltarDialog::ButtonEvent(const InputEvent& event, int helpRow) {
  if (IsHelpClick(event)) {
    PopUpHelp(HELP_SECTION, SECTION_FIRST_ROW, helpRow);
    return EVENT_USED;
  }
  return IsLeftRelease(event) ? -1 : EVENT_UNUSED;
}

TCallbackButton* TAltarDialog::AddButton(std::vector<TWidget*>* page, int left, int top, int w, int h,
                                        const char* sprite, int helpRow, int (TAltarDialog::*routine)(InputEvent&)) {
  auto* button = Own(new TCallbackButton(left, top, w, h, NextId(), sprite,
                                         [this, routine](InputEvent& e) { return (this->*routine)(e); }, 0, 1));
  // ShowPage works on these lists, so a button made without a page stays in place when the screens
  // change.
  if (page) page->push_back(button);
  button->SetTexts(HelpCaption(helpRow), nullptr, true);
  return button;
}

void TAltarDialog::BuildArtifactScreen() {
  const char* font = "smalfont.fnt";
  RecolourForLocalPlayer(
      Add(artifactPage_, new TPicture(0, 0, WIDTH, HEIGHT, NextId(), "AltarArt.pcx", PICTURE_TYPE)));
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) {
    const auto [x, y] = WORN_POSITIONS[s];
    WornSlot& w = worn_[static_cast<size_t>(s)];
    // Two controls share each worn place. Normally `slot` shows the artifact and `under` is
    // hidden; while a fitting artifact is in the hand, `under` takes over the picture and `slot`
    // shows the mark.
    w.under = Add(artifactPage_, new TSpriteWidget(x, y, 44, 44, NextId(), "artifact.def", 0, 0, false, 0,
                                                   SPRITE_PLACE_CORNER));
    w.slot = Add(artifactPage_, new TAltarWornSlot(x, y, NextId(), s, *this));
  }
  // Five places of 44 pixels from 43 end at 263, just short of the right arrow at 264.
  for (int i = 0; i < BACKPACK_PLACES; ++i)
    backpack_[static_cast<size_t>(i)] = Add(artifactPage_, new TAltarBackpackSlot(43 + 44 * i, 352, NextId(), i, *this));
  leftArrow_ = AddButton(&artifactPage_, 20, 352, 22, 46, "hsbtns3.def", HELP_LEFT_ARROW,
                         &TAltarDialog::AltarBackpackLeftCallback);
  rightArrow_ = AddButton(&artifactPage_, 264, 352, 22, 46, "hsbtns5.def", HELP_RIGHT_ARROW,
                          &TAltarDialog::AltarBackpackRightCallback);
  for (int k = 0; k < ALTAR_OFFER_SLOTS; ++k) {
    const auto [x, y] = OfferPosition(k);
    OfferPlace& place = offerPlaces_[static_cast<size_t>(k)];
    // The value is 4 pixels wider than the 44-pixel picture and starts 2 to its left, which keeps
    // the number centred below it.
    place.value = Add(artifactPage_, new TTextWidget(x - 2, y + 47, 48, 16, "", font, 1, NextId(), ALIGN_CENTRE, 0));
    place.slot = Add(artifactPage_, new TAltarOfferSlot(x, y, NextId(), k, *this));
  }
  heldPlace_.value = Add(artifactPage_, new TTextWidget(269, 492, 66, 16, "0", font, 1, NextId(), ALIGN_CENTRE, 0));
  // A plain sprite, not an altar slot: pressing it does nothing to the hand. The held artifact is
  // put down by pressing a worn, backpack or altar place.
  heldPlace_.slot = Add(artifactPage_, new TSpriteWidget(279, 440, 44, 44, NextId(), "artifact.def", 0, 0, false, 0,
                                                         SPRITE_PLACE_CORNER));
  offerBackpack_ = AddButton(&artifactPage_, 146, 520, 64, 32, "AltEmBk.def", HELP_OFFER_BACKPACK,
                             &TAltarDialog::AltarOfferBackpackCallback);
  offerAllArtifacts_ = AddButton(&artifactPage_, 392, 520, 64, 32, "AltFill.def", HELP_OFFER_ALL,
                                 &TAltarDialog::AltarOfferAllArtifactsCallback);
  toCreatures_ = AddButton(&artifactPage_, 515, 421, 64, 32, "AltSacC.def", HELP_TO_CREATURES,
                           &TAltarDialog::AltarToCreaturesCallback);
  Add(artifactPage_, new TTextWidget(317, 23, 256, 18, GeneralText(TEXT_ALTAR_HEADING), font, 7, NextId(), ALIGN_CENTRE, 0));
  Add(artifactPage_, new TTextWidget(159, 415, 283, 18, GeneralText(TEXT_IN_HAND), font, 7, NextId(), ALIGN_CENTRE, 0));
}

void TAltarDialog::BuildSharedControls() {
  const char* font = "smalfont.fnt";
  Own(new TTextWidget(24, 414, 104, 50, GeneralText(TEXT_NEEDED), font, 7, NextId(), ALIGN_CENTRE, 0));
  neededText_ = Own(new TTextWidget(44, 468, 66, 16, "0", font, 1, NextId(), ALIGN_CENTRE, 0));
  Own(new TTextWidget(24, 492, 104, 42, GeneralText(TEXT_OFFERED), font, 7, NextId(), ALIGN_CENTRE, 0));
  offeredText_ = Own(new TTextWidget(41, 536, 66, 16, "0", font, 1, NextId(), ALIGN_CENTRE, 0));
  sacrifice_ = AddButton(nullptr, 269, 520, 64, 32, "AltSacr.def", HELP_SACRIFICE_ARTIFACTS,
                         &TAltarDialog::AltarSacrificeCallback);
  auto* ok = AddButton(nullptr, 515, 520, 64, 30, "iOkay.def", HELP_OK, &TAltarDialog::AltarOkCallback);
  // Both keys stand for OK, which gives everything back, so neither can sacrifice anything by
  // accident.
  ok->AddHotKey(SCAN_ESCAPE);
  ok->AddHotKey(SCAN_ENTER);
  statusLine = Own(new TTextWidget(8, 567, 584, 18, "", font, 1, NextId(), ALIGN_CENTRE, 0));
}

int TAltarDialog::Run(bool fadeIn) {
  // The first page is filled while open_ is still false, so the RedrawAll calls on the way do
  // nothing. Artifacts come first when the hero may use both screens.
  if (allowed_.artifacts)
    ShowArtifactScreen();
  else
    ShowCreatureScreen();
  // Drawn from now on: the modal loop keeps what lies under the window before it first draws.
  open_ = true;
  return RunModal(fadeIn);
}

void TAltarDialog::RedrawAll() {
  if (open_ && TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
}

void TAltarDialog::UpdateExperienceTexts() {
  // If the next level starts at 2000 and the hero has 1200, this shows 800. The experience on
  // offer is shown apart and not subtracted.
  const int64_t needed = ExperienceForLevel(hero_.heroLevel + 1) - hero_.experience;
  neededText_->SetText(FormatWithThousands(needed).c_str());
  offeredText_->SetText(FormatWithThousands(experienceOnOffer_).c_str());
  sacrifice_->SetEnabled(experienceOnOffer_ > 0);
}

void TAltarDialog::GiveExperience() {
  // The total is kept in 64 bits but GainExperience is handed an int, so a larger sum is capped at
  // INT32_MAX instead of wrapping to a wrong or negative amount.
  const int amount = static_cast<int>(std::min<int64_t>(experienceOnOffer_, INT32_MAX));
  hero_.GainExperience(amount, true, true);
  // Must be zero before the texts are updated: that update then disables Sacrifice, and the same
  // offer can't be paid twice.
  experienceOnOffer_ = 0;
  UpdateExperienceTexts();
  RedrawAll();
}

int TAltarDialog::AltarSacrificeCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, artifactMode_ ? HELP_SACRIFICE_ARTIFACTS : HELP_SACRIFICE_CREATURES);
  if (answer >= 0) return answer;
  if (artifactMode_) {
    // The artifacts on the altar and the one in the hand are gone.
    offers_.fill(AltarOffer{});
    held_ = AltarOffer{};
    // The artifacts left the hero when they were picked up or offered, so emptying the places is
    // all it takes to destroy them. The experience total is left as it is here, because
    // GiveExperience still has to pay it.
    ShowArtifactsChanged();
  } else {
    SacrificeCreatures();
  }
  GiveExperience();
  return EVENT_USED;
}

// Undoes the whole offer. Artifacts go back to the hero, while creatures never left the army and
// just lose their marks. Apart from the cursor nothing on screen is changed, so a caller that
// keeps the window open must refresh the controls afterwards.
void TAltarDialog::ReturnEverything() {
  for (AltarOffer& offer : offers_) ReturnAltarOffer(hero_, offer);
  if (!held_.Empty()) {
    ReturnAltarOffer(hero_, held_);
    if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  }
  for (AltarCreatureEntry& entry : entries_) entry.offered = 0;
  experienceOnOffer_ = 0;
}

int TAltarDialog::AltarOkCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_OK);
  if (answer >= 0) return answer;
  ReturnEverything();
  return CloseWith(event, 0);
}

int TAltarDialog::ForceClose(InputEvent& event) {
  // There is no ButtonEvent test as in the OK routine: the close must go through whatever the
  // event is.
  ReturnEverything();
  return CloseWith(event, 0);
}

// --- The artifact screen ---

void TAltarDialog::ShowArtifactScreen() {
  // Whatever the altar held goes back first (the callers have given it back already).
  ReturnEverything();
  ShowPage(creaturePage_, false);
  ShowPage(artifactPage_, true);
  artifactMode_ = true;
  sacrifice_->SetTexts(HelpCaption(HELP_SACRIFICE_ARTIFACTS), nullptr, true);
  // The button stays disabled for a hero who may not sacrifice creatures, so he can't leave this
  // screen for the other.
  toCreatures_->SetEnabled(allowed_.creatures);
  ShowArtifactsChanged();
}

void TAltarDialog::ShowOffer(const OfferPlace& place, const AltarOffer& offer, int emptyHelpRow) {
  ShowArtifactInSlot(place.slot, offer.artifact.id);
  if (offer.Empty()) {
    // Replaces the blank text that ShowArtifactInSlot has just set. The caller chooses the row
    // because an empty altar place and an empty hand have different help.
    place.slot->SetTexts(HelpCaption(emptyHelpRow), nullptr, true);
    SetWidgetVisible(place.value, false);
    return;
  }
  place.value->SetText(FormatWithThousands(offer.experience).c_str());
  place.value->SetTexts(HelpCaption(HELP_FILLED_OFFER), nullptr, true);
  SetWidgetVisible(place.value, true);
}

void TAltarDialog::RefreshWornSlot(int s) {
  const size_t slot = static_cast<size_t>(s);
  const int worn = hero_.worn[slot].id;
  WornSlot& w = worn_[slot];
  const char* slotName = bodySlotNames[slot].c_str();
  // The mark depends on the hand, so a change of held_ calls for a refresh of the worn slots even
  // where their artifacts stay the same.
  if (!held_.Empty() && ArtifactFitsSlot(held_.artifact.id, s)) {
    // A place for the artifact in the hand: the mark over what the slot holds.
    ShowArtifactInSlot(w.under, worn);
    w.slot->SetFrame(ARTIFACT_SLOT_MARK);
    SetWidgetVisible(w.slot, true);
    // The mark has no name of its own: the status text is that of the covered artifact, or the
    // body slot's name when nothing is worn there.
    w.slot->SetTexts(worn >= 0 ? w.under->Caption() : slotName, nullptr, true);
    return;
  }
  SetWidgetVisible(w.under, false);
  ShowArtifactInSlot(w.slot, worn);
  if (worn < 0) w.slot->SetTexts(slotName, nullptr, true);
}

void TAltarDialog::ShowBackpack() {
  for (int i = 0; i < BACKPACK_PLACES; ++i)
    ShowArtifactInSlot(backpack_[static_cast<size_t>(i)], hero_.backpack[static_cast<size_t>(i)].id);
  // The last index counts from 0: five artifacts end at 4 and all fit, so the arrows are off; a
  // sixth ends at 5 and turns them on.
  const bool more = hero_.GetLastBackpackIndex() >= BACKPACK_PLACES;
  leftArrow_->SetEnabled(more);
  rightArrow_->SetEnabled(more);
}

void TAltarDialog::UpdateArtifactButtons() {
  const bool backpack = hero_.CountBackpackArtifacts(true) > 0;
  bool worn = false;
  // Covers the same slots as the offer-all loop, so the button isn't enabled by a worn artifact
  // which that loop would skip.
  for (int s = 0; s <= LAST_OFFERED_WORN_SLOT; ++s) worn |= hero_.worn[static_cast<size_t>(s)].id >= 0;
  offerBackpack_->SetEnabled(backpack);
  // Offer-all takes the worn artifacts too, so they alone are enough to offer.
  offerAllArtifacts_->SetEnabled(backpack || worn);
}

// Rebuilds the artifact screen from offers_, held_ and the hero. Handlers change those first and
// call this last; calling it early would show a half-finished move.
void TAltarDialog::ShowArtifactsChanged() {
  for (int k = 0; k < ALTAR_OFFER_SLOTS; ++k)
    ShowOffer(offerPlaces_[static_cast<size_t>(k)], offers_[static_cast<size_t>(k)], HELP_EMPTY_OFFER);
  ShowOffer(heldPlace_, held_, HELP_HELD);
  // ShowOffer hides the value of an empty place, but the hand is to show 0 then, so the text is
  // set and made visible again afterwards.
  heldPlace_.value->SetText(FormatWithThousands(held_.Empty() ? 0 : held_.experience).c_str());
  SetWidgetVisible(heldPlace_.value, true);
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) RefreshWornSlot(s);
  ShowBackpack();
  UpdateArtifactButtons();
  UpdateExperienceTexts();
  if (mouseManager) {
    if (held_.Empty())
      mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
    else
      mouseManager->SetCursor(held_.artifact.id, CURSOR_SET_ARTIFACT);
  }
  RedrawAll();
}

// Overwrites held_ without giving anything back, so the hand must be empty and the artifact
// already off the hero. An artifact in the hand counts towards the experience on offer, just like
// one on the altar.
void TAltarDialog::Hold(const Artifact& artifact, int source) {
  held_ = AltarOffer{artifact, source, ArtifactSacrificeExperience(artifact.id, hero_.GetLearningFactor())};
  experienceOnOffer_ += held_.experience;
}

// Doesn't take the artifact off the hero: the caller does that, and only after true. On false
// nothing has changed, so the artifact simply stays where it was.
bool TAltarDialog::LayOnAltar(const Artifact& artifact, int source) {
  auto empty = std::find_if(offers_.begin(), offers_.end(), [](const AltarOffer& o) { return o.Empty(); });
  if (empty == offers_.end()) return false;
  *empty = AltarOffer{artifact, source, ArtifactSacrificeExperience(artifact.id, hero_.GetLearningFactor())};
  experienceOnOffer_ += empty->experience;
  return true;
}

void TAltarDialog::PressWornSlot(int s, bool right) {
  if (s < 0 || s >= NUM_BODY_SLOTS) return;
  // A copy, because unequipping empties the slot while the artifact is still needed for the hand.
  const Artifact worn = hero_.worn[static_cast<size_t>(s)];
  if (held_.Empty()) {
    if (worn.id < 0) return;
    if (right) return ShowArtifactInfo(worn, true);
    // Artifact 0 opens the spell book and the catapult gives a message; both return before Hold,
    // so neither can be picked up.
    if (worn.id == 0) {
      RunSpellBook(hero_, SPELL_BOOK_VIEW, nullptr, hero_.GetSpecialGround() == SPECIAL_GROUND_CLASS);
      return;
    }
    if (worn.id == CATAPULT_ARTIFACT) return OkBox(GeneralText(TEXT_CATAPULT));
    hero_.UnequipArtifact(s);
    Hold(worn, s);
    ShowArtifactsChanged();
    return;
  }
  if (right || !ArtifactFitsSlot(held_.artifact.id, s)) return;
  // Tried on a copy first: whatever comes off the slot, and everything on the altar, must keep
  // a way back to the hero.
  Hero after = hero_;
  AltarOffer takenOff;
  if (worn.id >= 0) {
    after.UnequipArtifact(s);
    // The experience is left at 0 because this entry serves just the test of the way back; Hold
    // works out the real value if the exchange goes through.
    takenOff = AltarOffer{worn, s, 0};
  }
  // Up to here only the copy was changed, so a refusal leaves the hero, the hand and the total as
  // they were.
  if (!after.EquipArtifact(held_.artifact, s)) return;
  if (!AltarOffersReturn(after, offers_, takenOff)) return OkBox(GeneralText(TEXT_BACKPACK_FULL));
  if (worn.id >= 0) hero_.UnequipArtifact(s);
  hero_.EquipArtifact(held_.artifact, s);
  // Subtract before held_ is cleared, since the amount is read from it. With 500 in the hand and a
  // worn artifact worth 200, a total of 500 drops to 0 and Hold raises it to 200.
  experienceOnOffer_ -= held_.experience;
  held_ = AltarOffer{};
  if (worn.id >= 0) Hold(worn, s);
  ShowArtifactsChanged();
}

void TAltarDialog::PressBackpackSlot(int place, bool right) {
  if (place < 0 || place >= BACKPACK_PLACES) return;
  if (!held_.Empty()) {
    if (right) return;
    // The backpack stays dense: a place past its last artifact means its end.
    Hero after = hero_;
    if (!after.AddToBackpack(held_.artifact, place)) return OkBox(hero_.GetBackpackAddText(held_.artifact.id));
    // Putting the held artifact down can use up room that the altar's artifacts need for their
    // return, so the move is refused if they would no longer fit. The empty offer says that
    // nothing else comes off the hero.
    if (!AltarOffersReturn(after, offers_, AltarOffer{})) return OkBox(GeneralText(TEXT_BACKPACK_FULL));
    hero_.AddToBackpack(held_.artifact, place);
    experienceOnOffer_ -= held_.experience;
    held_ = AltarOffer{};
    ShowArtifactsChanged();
    return;
  }
  const Artifact entry = hero_.backpack[static_cast<size_t>(place)];
  if (entry.id < 0) return;
  if (right) return ShowArtifactInfo(entry, true);
  hero_.RemoveBackpackItem(place);
  // The source is kept with the artifact wherever it is moved on the altar, so a later return
  // knows it came from the backpack and not from a body slot.
  Hold(entry, ALTAR_FROM_BACKPACK);
  ShowArtifactsChanged();
}

void TAltarDialog::PressOfferSlot(int k, bool right) {
  if (k < 0 || k >= ALTAR_OFFER_SLOTS) return;
  AltarOffer& offer = offers_[static_cast<size_t>(k)];
  // With an empty hand a press picks the offer up, or on the right button describes it. With a
  // full hand just the left button acts, on empty and filled places alike.
  if (held_.Empty()) {
    if (offer.Empty()) return;
    if (right) return ShowArtifactInfo(offer.artifact, true);
  } else if (right) {
    return;
  }
  // Into the hand, or onto the altar in exchange for what lay there: the experience on offer
  // stays as it was.
  std::swap(held_, offer);
  ShowArtifactsChanged();
}

int TAltarDialog::AltarBackpackLeftCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_LEFT_ARROW);
  if (answer >= 0) return answer;
  // The arrows turn the hero's own backpack rather than scroll a view: A B C D E F becomes F A B C
  // D E, with the first five shown. The new order remains after the dialog closes.
  hero_.MoveLastBackpackItemToFront();
  ShowBackpack();
  RedrawAll();
  return EVENT_USED;
}

int TAltarDialog::AltarBackpackRightCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_RIGHT_ARROW);
  if (answer >= 0) return answer;
  hero_.MoveFirstBackpackItemToBack();
  ShowBackpack();
  RedrawAll();
  return EVENT_USED;
}

void TAltarDialog::OfferBackpack() {
  // Takes the first filled place again and again, until nothing is left to count or the altar is
  // full. With 25 artifacts and an empty altar, 22 go and 3 stay.
  while (hero_.CountBackpackArtifacts(true) > 0) {
    const int first = static_cast<int>(std::find_if(hero_.backpack.begin(), hero_.backpack.end(),
                                                    [](const Artifact& a) { return a.id >= 0; }) -
                                       hero_.backpack.begin());
    if (first >= BACKPACK_SIZE || !LayOnAltar(hero_.backpack[static_cast<size_t>(first)], ALTAR_FROM_BACKPACK)) return;
    // Removed only after the altar has accepted its copy; the other way round, a full altar would
    // lose the artifact.
    hero_.RemoveBackpackItem(first);
  }
}

int TAltarDialog::AltarOfferBackpackCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_OFFER_BACKPACK);
  if (answer >= 0) return answer;
  OfferBackpack();
  ShowArtifactsChanged();
  return EVENT_USED;
}

int TAltarDialog::AltarOfferAllArtifactsCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_OFFER_ALL);
  if (answer >= 0) return answer;
  bool room = true;
  // Worn artifacts go first and the backpack gets what room remains: with an empty altar, 10 worn
  // ones leave 12 places. The first refusal ends the loop, and that artifact stays on. One in the
  // hand is not touched and takes up no altar place.
  for (int s = 0; s <= LAST_OFFERED_WORN_SLOT && room; ++s) {
    const Artifact worn = hero_.worn[static_cast<size_t>(s)];
    if (worn.id < 0) continue;
    room = LayOnAltar(worn, s);
    if (room) hero_.UnequipArtifact(s);
  }
  if (room) OfferBackpack();
  ShowArtifactsChanged();
  return EVENT_USED;
}

int TAltarDialog::AltarToCreaturesCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_TO_CREATURES);
  if (answer >= 0) return answer;
  ShowCreatureScreen();
  RedrawAll();
  return EVENT_USED;
}

void VisitAltar(Hero& hero) {
  if (!heroWindowManager) return;
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
    mouseManager->Show(true);
  }
  // The dialog keeps a reference to the hero, who must outlive it. As a local it is destroyed when
  // Run returns, and its destructor gives back whatever is still on the altar.
  TAltarDialog dialog(hero);
  dialog.MoveTo(-1, -1);
  dialog.Run(false);
}
