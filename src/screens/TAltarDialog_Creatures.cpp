// The altar's creature screen: the army on the left, what lies on the altar on the right, the
// chosen stack below with the slider that says how many of it go on the altar.
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TAltarDialog.h"
#include "screens/TCreatureInfoDialog.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int ALIGN_CENTRE = 1;
constexpr int HELP_SECTION = 15;
constexpr int SECTION_FIRST_ROW = 499;
constexpr int INFO_X = 119, INFO_Y = 32;

// General text lines.
enum : int {
  TEXT_EXPERIENCE = 123,
  TEXT_ARMY_HEADING = 273,
  TEXT_ALTAR_HEADING = 480,
  TEXT_ALTAR_HINT = 481,
  TEXT_CHOOSE = 482,
  TEXT_NO_STACK = 484,
  TEXT_HOW_MANY = 485,
};

const char* HelpCaption(int row) { return HelpRow(HELP_SECTION, SECTION_FIRST_ROW, row).caption; }

// An out-of-range type, such as the -1 of an empty slot, gives an empty text and never indexes the
// table. The pointer belongs to the table's own string, so don't keep it past a change to that
// row.
const char* PluralName(int type) {
  return type >= 0 && type < NUM_CREATURES ? creatureTraits[static_cast<size_t>(type)].namePlural.c_str() : "";
}


}  // namespace

// The index goes back to PressCreatureSlot unchanged: 0 and up names an army slot, a negative one
// stands for whichever stack is chosen when the press comes.
TAltarCreatureSlot::TAltarCreatureSlot(int left, int top, int newId, int newFrame, int newIndex, bool army,
                                       TAltarDialog& dialog)
    : TSpriteWidget(left, top, 58, 64, newId, "twcrport.def", newFrame, 0, false, 0, SPRITE_PLACE_CORNER),
      index(newIndex),
      armySide(army),
      dialog_(dialog) {}

// Acts on the press and leaves the release unhandled, so one click reaches PressCreatureSlot once.
bool TAltarCreatureSlot::OnPress(bool down, bool right) {
  if (!down) return false;
  dialog_.PressCreatureSlot(index, right, armySide);
  return true;
}

void TAltarDialog::BuildCreatureScreen() {
  const char* font = "smalfont.fnt";
  RecolourForLocalPlayer(
      Add(creaturePage_, new TPicture(0, 0, WIDTH, HEIGHT, NextId(), "AltarMon.pcx", PICTURE_TYPE)));
  Add(creaturePage_, new TTextWidget(28, 21, 256, 18, FormatText(GeneralText(TEXT_ARMY_HEADING), hero_.name).c_str(),
                                     font, 7, NextId(), ALIGN_CENTRE, 0));
  infoText_ = Add(creaturePage_, new TTextWidget(29, 56, 256, 42, "", "medfont.fnt", 7, NextId(), ALIGN_CENTRE, 0));
  Add(creaturePage_, new TTextWidget(317, 21, 256, 18, GeneralText(TEXT_ALTAR_HEADING), font, 7, NextId(), ALIGN_CENTRE, 0));
  Add(creaturePage_, new TTextWidget(318, 56, 256, 42, GeneralText(TEXT_ALTAR_HINT), font, 7, NextId(), ALIGN_CENTRE, 0));
  // Each 3 by 2 grid holds slots 0 to 5 and the single cell after it holds slot 6, set where the
  // middle of a third row would fall: 45 + 83 = 128 across, 109 + 2 * 98 = 305 down.
  BuildCreatureGrid(45, 109, 3, 2, 0, true);
  BuildCreatureGrid(128, 305, 1, 1, 6, true);
  BuildCreatureGrid(334, 109, 3, 2, 0, false);
  BuildCreatureGrid(417, 305, 1, 1, 6, false);

  // The chosen entry gets texts and portraits but no highlights, which is why RefreshCreatureEntry
  // tests the highlight pointers before using them.
  AltarCreatureEntry& chosen = entries_[CHOSEN_ENTRY];
  chosen.armyText = Add(creaturePage_, new TTextWidget(145, 493, 66, 16, "", font, 1, NextId(), ALIGN_CENTRE, 0));
  chosen.armyText->SetTexts(HelpCaption(HELP_CHOSEN_ARMY_TEXT), nullptr, true);
  // Index -1 here and -2 on the altar side are both negative, so a press on either asks about the
  // chosen stack and never changes the choice. The side flag is what tells the two portraits
  // apart.
  chosen.armyPortrait = Add(creaturePage_, new TAltarCreatureSlot(149, 421, NextId(), 0, -1, true, *this));
  chosen.armyPortrait->SetTexts(HelpCaption(HELP_CHOSEN_ARMY_PORTRAIT), nullptr, true);
  chosen.offerText = Add(creaturePage_, new TTextWidget(391, 493, 66, 16, "", font, 1, NextId(), ALIGN_CENTRE, 0));
  chosen.offerText->SetTexts(HelpCaption(HELP_CHOSEN_OFFER_TEXT), nullptr, true);
  chosen.offerPortrait = Add(creaturePage_, new TAltarCreatureSlot(395, 421, NextId(), 0, -2, false, *this));
  chosen.offerPortrait->SetTexts(HelpCaption(HELP_CHOSEN_OFFER_PORTRAIT), nullptr, true);

  // The callback captures this dialog's pointer, so the slider must not call it once the dialog is
  // gone.
  slider_ = Add(creaturePage_, new TSlider(230, 479, 138, 16, NextId(), 1,
                                           [this](int position, TWindow*) { AltarSliderCallback(position); }, true, 0,
                                           false));
  slider_->SetTexts(HelpCaption(HELP_SLIDER), nullptr, true);
  max_ = AddButton(&creaturePage_, 146, 520, 64, 32, "IrcBtns.def", HELP_MAX, &TAltarDialog::AltarMaxCallback);
  offerArmy_ = AddButton(&creaturePage_, 392, 520, 64, 32, "AltArmy.def", HELP_OFFER_ARMY,
                         &TAltarDialog::AltarOfferAllCreaturesCallback);
  toArtifacts_ = AddButton(&creaturePage_, 515, 421, 54, 32, "AltArt.def", HELP_TO_ARTIFACTS,
                           &TAltarDialog::AltarToArtifactsCallback);
}

// Fills one side of each entry; the army call and the altar call for the same slots complete it.
// Both must have run before RefreshCreatureEntry, which uses the controls of both sides without
// testing them. Slots run row by row: from slot 0 with three columns, row 1 column 2 is slot 5, at
// x0 + 166, y0 + 98.
void TAltarDialog::BuildCreatureGrid(int x0, int y0, int columns, int rows, int firstSlot, bool armySide) {
  int slot = firstSlot;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column, ++slot) {
      const int x = x0 + 83 * column, y = y0 + 98 * row;
      AltarCreatureEntry& entry = entries_[static_cast<size_t>(slot)];
      auto* count = Add(creaturePage_, new TTextWidget(x - 4, y + 68, 66, 16, "", "smalfont.fnt", 1, NextId(),
                                                       ALIGN_CENTRE, 0));
      count->SetTexts(HelpCaption(HELP_COUNT), nullptr, true);
      auto* portrait = Add(creaturePage_, new TAltarCreatureSlot(x, y, NextId(), 0, slot, armySide, *this));
      // The highlight covers the same spot with the same slot and side as the portrait, so a press
      // has the same effect whichever of the two takes it.
      auto* highlight = Add(creaturePage_, new TAltarCreatureSlot(x, y, NextId(), 1, slot, armySide, *this));
      (armySide ? entry.armyText : entry.offerText) = count;
      (armySide ? entry.armyPortrait : entry.offerPortrait) = portrait;
      (armySide ? entry.armyHighlight : entry.offerHighlight) = highlight;
    }
}

// Leaves out the chosen entry, whose offer is a copy of a slot's and would count that stack twice.
std::array<int32_t, ARMY_SLOTS> TAltarDialog::OfferedCounts() const {
  std::array<int32_t, ARMY_SLOTS> offered{};
  for (size_t i = 0; i < ARMY_SLOTS; ++i) offered[i] = entries_[i].offered;
  return offered;
}

// The answer depends on what the other slots offer at this moment, so ask again after an offer
// changes instead of keeping an old value.
int32_t TAltarDialog::AllowedMaximum(int slot) const { return AltarCreatureMaximum(hero_.army, OfferedCounts(), slot); }

// Slot -1 is accepted and ignored, so callers can pass the chosen slot without checking that there
// is one.
void TAltarDialog::ShowHighlights(int slot, bool show) {
  if (slot < 0 || slot >= ARMY_SLOTS) return;
  const AltarCreatureEntry& entry = entries_[static_cast<size_t>(slot)];
  SetWidgetVisible(entry.armyHighlight, show);
  SetWidgetVisible(entry.offerHighlight, show);
}

// The highlights go first, while the chosen entry still names its slot. With the slot at -1 the
// refresh also zeroes the copied offer and hides the four controls. One slider position leaves
// only 0.
void TAltarDialog::ClearChoice() {
  ShowHighlights(entries_[CHOSEN_ENTRY].slot, false);
  entries_[CHOSEN_ENTRY].slot = -1;
  RefreshCreatureEntry(CHOSEN_ENTRY);
  SetWidgetVisible(infoText_, false);
  slider_->Reset(1);
  slider_->SetEnabled(false);
  max_->SetEnabled(false);
}

void TAltarDialog::ShowCreatureScreen() {
  // Artifacts on the altar go back before its creatures are shown.
  ReturnEverything();
  ShowPage(artifactPage_, false);
  ShowPage(creaturePage_, true);
  // Runs after the page is shown, so that empty slots, altar portraits without an offer and the
  // highlights end up hidden. Each entry is tied to the slot of its own number here; the chosen
  // entry alone changes its slot later.
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    AltarCreatureEntry& entry = entries_[static_cast<size_t>(i)];
    entry.offered = 0;
    entry.slot = i;
    RefreshCreatureEntry(i);
    ShowHighlights(i, false);
  }
  artifactMode_ = false;
  ClearChoice();
  sacrifice_->SetTexts(HelpCaption(HELP_SACRIFICE_CREATURES), nullptr, true);
  // With a total of one there is nothing to offer, because one creature has to stay with the hero.
  offerArmy_->SetEnabled(hero_.army.GetTotalCount() > 1);
  toArtifacts_->SetEnabled(allowed_.artifacts);
  UpdateExperienceTexts();
}

// Redraws one entry from the army and the entry's own slot and offer. It serves the seven slots
// and the chosen entry alike, since the stack is looked up through entry.slot and not through e.
void TAltarDialog::RefreshCreatureEntry(int e) {
  if (e < 0 || e > CHOSEN_ENTRY) return;
  AltarCreatureEntry& entry = entries_[static_cast<size_t>(e)];
  const Army& army = hero_.army;
  // Turns the -1 of no choice into a usable index; the range test in the next statement still
  // decides whether the entry holds a stack.
  const size_t slot = static_cast<size_t>(std::max(entry.slot, 0));
  const bool holds = entry.slot >= 0 && entry.slot < ARMY_SLOTS && army.types[slot] != -1 && army.counts[slot] > 0;
  if (!holds) {
    if (entry.slot < 0) entry.offered = 0;
    for (TWidget* w : {static_cast<TWidget*>(entry.armyPortrait), static_cast<TWidget*>(entry.armyText),
                       static_cast<TWidget*>(entry.offerPortrait), static_cast<TWidget*>(entry.offerText)})
      SetWidgetVisible(w, false);
    for (TAltarCreatureSlot* highlight : {entry.armyHighlight, entry.offerHighlight})
      if (highlight) highlight->SetTexts("", nullptr, true);
    return;
  }
  const int type = army.types[slot];
  const int32_t offered = entry.offered;
  // The first two frames are not creatures (the highlights use frame 1), so creature type 0 is
  // frame 2.
  entry.armyPortrait->SetFrame(type + 2);
  SetWidgetVisible(entry.armyPortrait, true);
  // A slot shows its whole stack even while part of it is offered; the chosen entry shows the
  // offer. With 5 of 20 on the altar, the slot reads 20 and the chosen entry 5.
  entry.armyText->SetText(FormatWithThousands(e == CHOSEN_ENTRY ? offered : army.counts[slot]).c_str());
  SetWidgetVisible(entry.armyText, true);
  entry.offerPortrait->SetFrame(type + 2);
  SetWidgetVisible(entry.offerPortrait, offered > 0);
  const int32_t experience = CreatureSacrificeExperience(type, offered, hero_.GetLearningFactor());
  entry.offerText->SetText(FormatText(GeneralText(TEXT_EXPERIENCE), FormatWithThousands(experience)).c_str());
  SetWidgetVisible(entry.offerText, offered > 0);
  const std::string choose = FormatText(GeneralText(TEXT_CHOOSE), PluralName(type));
  for (TAltarCreatureSlot* highlight : {entry.armyHighlight, entry.offerHighlight})
    if (highlight) highlight->SetTexts(choose.c_str(), nullptr, true);
}

// The count is taken as given, so callers must limit it with AllowedMaximum first. The total in
// experienceOnOffer_ moves by the difference between the new and the old offer's worth, so the old
// offer must still be in the entry when that is worked out.
void TAltarDialog::SetOfferedCount(int slot, int count) {
  if (slot < 0 || slot >= ARMY_SLOTS) return;
  AltarCreatureEntry& entry = entries_[static_cast<size_t>(slot)];
  if (count == entry.offered) return;
  const int type = hero_.army.types[static_cast<size_t>(slot)];
  const float learning = hero_.GetLearningFactor();
  experienceOnOffer_ += int64_t{CreatureSacrificeExperience(type, count, learning)} -
                        CreatureSacrificeExperience(type, entry.offered, learning);
  entry.offered = count;
  RefreshCreatureEntry(slot);
  // The chosen entry keeps its own copy of the offer and has to follow, or the controls below
  // would show the old number.
  if (slot == entries_[CHOSEN_ENTRY].slot) {
    entries_[CHOSEN_ENTRY].offered = count;
    RefreshCreatureEntry(CHOSEN_ENTRY);
  }
}

// A left press on a slot not yet chosen chooses it. A right press, a left press on the slot
// already chosen, or a press on a chosen portrait opens creature information instead.
void TAltarDialog::PressCreatureSlot(int index, bool right, bool armySide) {
  const int chosen = entries_[CHOSEN_ENTRY].slot;
  const Army& army = hero_.army;
  if (!right && index >= 0 && index < ARMY_SLOTS && index != chosen) {
    // The old slot loses its highlights before the chosen entry is moved to the new one. An empty
    // slot can be chosen too, and then gets neither question nor highlights.
    ShowHighlights(chosen, false);
    AltarCreatureEntry& entry = entries_[static_cast<size_t>(index)];
    entries_[CHOSEN_ENTRY].slot = index;
    entries_[CHOSEN_ENTRY].offered = entry.offered;
    RefreshCreatureEntry(CHOSEN_ENTRY);
    RefreshCreatureEntry(index);
    const int type = army.types[static_cast<size_t>(index)];
    if (type != -1) {
      infoText_->SetText(FormatText(GeneralText(TEXT_HOW_MANY), PluralName(type)).c_str());
      SetWidgetVisible(infoText_, true);
      ShowHighlights(index, true);
    } else {
      SetWidgetVisible(infoText_, false);
    }
    const int32_t maximum = AllowedMaximum(index);
    // The slider counts positions, not creatures: a maximum of 20 needs 21 positions, 0 to 20. The
    // range is set before the position so that the present offer fits in it.
    slider_->Reset(maximum + 1);
    slider_->SetPosition(entries_[CHOSEN_ENTRY].offered);
    slider_->SetEnabled(maximum > 0);
    max_->SetEnabled(maximum > 0);
    RedrawAll();
    return;
  }
  const int target = index >= 0 ? index : chosen;
  if (target < 0 || target >= ARMY_SLOTS) {
    if (right)
      ShowMessageBox(GeneralText(TEXT_NO_STACK), MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0,
                     -1, 0, COMPONENT_NONE, 0);
    return;
  }
  const size_t t = static_cast<size_t>(target);
  const int offered = entries_[t].offered;
  // Each side answers only for creatures it holds. With all 20 of a stack offered, the army side
  // has 20 - 20 = 0 and opens nothing, while the altar side still does.
  const int shown = armySide ? army.counts[t] - offered : offered;
  if (army.types[t] != -1 && shown >= 1) ShowCreatureTypeInfo(army.types[t], INFO_X, INFO_Y, right);
}

void TAltarDialog::AltarSliderCallback(int position) {
  const int chosen = entries_[CHOSEN_ENTRY].slot;
  if (chosen < 0) return;
  SetOfferedCount(chosen, std::clamp(position, 0, AllowedMaximum(chosen)));
  UpdateExperienceTexts();
  RedrawAll();
}

int TAltarDialog::AltarMaxCallback(InputEvent& event) {
  // An answer of 0 or more is already the event's result and is passed on; only a negative one
  // lets the button's action run. The other button callbacks here follow the same pattern.
  const int answer = ButtonEvent(event, HELP_MAX);
  if (answer >= 0) return answer;
  const int chosen = entries_[CHOSEN_ENTRY].slot;
  if (chosen < 0) return EVENT_USED;
  // The last position is one less than the slider's count; the clamp holds it to what the other
  // offers allow now.
  const int last = std::clamp(slider_->count - 1, 0, AllowedMaximum(chosen));
  slider_->SetPosition(last);
  SetOfferedCount(chosen, last);
  UpdateExperienceTexts();
  RedrawAll();
  return EVENT_USED;
}

int TAltarDialog::AltarOfferAllCreaturesCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_OFFER_ARMY);
  if (answer >= 0) return answer;
  // From the last slot down: every stack above the lowest one is offered whole by the time
  // that one is reached, so it alone keeps a creature.
  for (int slot = ARMY_SLOTS - 1; slot >= 0; --slot) SetOfferedCount(slot, AllowedMaximum(slot));
  // SetOfferedCount does not touch the slider, and the other slots' new offers may have changed
  // the chosen stack's limit, so range and position are both set again.
  const int chosen = entries_[CHOSEN_ENTRY].slot;
  if (chosen >= 0) {
    const int32_t maximum = AllowedMaximum(chosen);
    slider_->Reset(maximum + 1);
    slider_->SetPosition(maximum);
  }
  UpdateExperienceTexts();
  RedrawAll();
  return EVENT_USED;
}

// Takes the offered creatures out of the army and empties the altar. It neither reads nor changes
// experienceOnOffer_.
void TAltarDialog::SacrificeCreatures() {
  Army& army = hero_.army;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    const size_t s = static_cast<size_t>(slot);
    AltarCreatureEntry& entry = entries_[s];
    if (army.types[s] != -1 && entry.offered > 0) {
      army.counts[s] -= entry.offered;
      // An emptied slot is cleared before the refresh below, which then hides its controls.
      // Offering 5 of 20 leaves 15 and the slot stays.
      if (army.counts[s] < 1) army.ClearSlot(slot);
    }
    entry.offered = 0;
    RefreshCreatureEntry(slot);
    ShowHighlights(slot, false);
  }
  ClearChoice();
  offerArmy_->SetEnabled(army.GetTotalCount() > 1);
  RedrawAll();
}

int TAltarDialog::AltarToArtifactsCallback(InputEvent& event) {
  const int answer = ButtonEvent(event, HELP_TO_ARTIFACTS);
  if (answer >= 0) return answer;
  ShowArtifactScreen();
  return EVENT_USED;
}
