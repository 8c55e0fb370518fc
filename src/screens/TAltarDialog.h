// TAltarDialog: the altar of sacrifice of the adventure map, where a human player's visiting
// hero turns artifacts or creatures into experience. Two screens share the window, one for
// artifacts and one for creatures (which the hero's class allows: AltarScreensFor); both show
// the experience the hero lacks for his next level and what lies on the altar, with Sacrifice
// and OK.
//
// Artifacts: the hero takes artifacts off his worn slots and backpack into his hand and lays
// them on the 22 places of the altar (or all at once, from the backpack or from everywhere but
// the catapult's and the spell book's slots). Until Sacrifice destroys them they are off the
// hero; OK, the switch to creatures, a forced close and the destructor give every one back.
// Creatures: the hero chooses a stack and how many of it go on the altar (never his last
// creature); they stay in the army until Sacrifice takes them, and leaving forgets the marks.
//
// The visit builds it for one hero, runs it and deletes it (VisitAltar).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/TSpriteWidget.h"
#include "screens/AltarRules.h"
#include "screens/TStatusLineDialog.h"

class TAltarDialog;
class TCallbackButton;
class TSlider;
class TTextWidget;
struct Hero;

// A place of the artifact screen that hands its presses to the dialog: a worn slot, a backpack
// place or an offer on the altar.
class TAltarArtifactSlot : public TSpriteWidget {
 public:
  using Press = void (TAltarDialog::*)(int index, bool right);
  TAltarArtifactSlot(int x, int y, int id, int index, TAltarDialog& dialog, Press press);

  bool OnPress(bool down, bool right) override;

  int32_t index;

 private:
  TAltarDialog& dialog_;
  Press press_;
};

class TAltarWornSlot : public TAltarArtifactSlot {
 public:
  TAltarWornSlot(int x, int y, int id, int slot, TAltarDialog& dialog);
};
class TAltarBackpackSlot : public TAltarArtifactSlot {
 public:
  TAltarBackpackSlot(int x, int y, int id, int place, TAltarDialog& dialog);
};
class TAltarOfferSlot : public TAltarArtifactSlot {
 public:
  TAltarOfferSlot(int x, int y, int id, int offer, TAltarDialog& dialog);
};

// A creature portrait (or the highlight over it) of the creature screen: army slot `index`
// (-1 and -2 the chosen stack's two portraits) on the army side or the altar side.
class TAltarCreatureSlot : public TSpriteWidget {
 public:
  TAltarCreatureSlot(int x, int y, int id, int frame, int index, bool armySide, TAltarDialog& dialog);

  bool OnPress(bool down, bool right) override;

  int32_t index;
  bool armySide;

 private:
  TAltarDialog& dialog_;
};

// One army stack of the creature screen, or (entry 7) the chosen stack.
struct AltarCreatureEntry {
  TAltarCreatureSlot* armyPortrait = nullptr;
  TAltarCreatureSlot* armyHighlight = nullptr;  // none in entry 7
  TTextWidget* armyText = nullptr;              // the stack's count; entry 7: the count offered
  TAltarCreatureSlot* offerPortrait = nullptr;
  TAltarCreatureSlot* offerHighlight = nullptr;  // none in entry 7
  TTextWidget* offerText = nullptr;              // the experience of the count offered
  int32_t slot = -1;                             // the army slot; -1 for entry 7 with no choice
  int32_t offered = 0;
};

class TAltarDialog : public TStatusLineDialog {
 public:
  enum : int {
    WIDTH = 600,
    HEIGHT = 593,
    BACKPACK_PLACES = 5,
    CHOSEN_ENTRY = 7,
    // "Help.txt" rows of the controls.
    HELP_OK = 499,
    HELP_HELD = 500,
    HELP_OFFER_BACKPACK = 501,
    HELP_OFFER_ALL = 502,
    HELP_TO_CREATURES = 503,
    HELP_CHOSEN_ARMY_TEXT = 504,
    HELP_CHOSEN_ARMY_PORTRAIT = 505,
    HELP_CHOSEN_OFFER_TEXT = 506,
    HELP_CHOSEN_OFFER_PORTRAIT = 507,
    HELP_SLIDER = 508,
    HELP_MAX = 509,
    HELP_OFFER_ARMY = 510,
    HELP_TO_ARTIFACTS = 511,
    HELP_COUNT = 512,
    HELP_EMPTY_OFFER = 513,
    HELP_FILLED_OFFER = 514,
    HELP_SACRIFICE_ARTIFACTS = 515,
    HELP_SACRIFICE_CREATURES = 516,
    HELP_LEFT_ARROW = 517,
    HELP_RIGHT_ARROW = 518,
  };

  explicit TAltarDialog(Hero& hero);
  ~TAltarDialog() override;

  // Opens the artifact screen when the hero's class allows artifacts, else the creature screen,
  // and runs modally.
  int Run(bool fadeIn);

  // --- Both screens ---
  void UpdateExperienceTexts();
  int AltarSacrificeCallback(InputEvent& event);
  int AltarOkCallback(InputEvent& event);
  // Closed by the network layer or the turn timer: everything on the altar goes back first.
  int ForceClose(InputEvent& event) override;

  // --- The artifact screen (TAltarDialog.cpp) ---
  void ShowArtifactScreen();
  void RefreshWornSlot(int slot);
  void PressWornSlot(int slot, bool right);
  void PressBackpackSlot(int place, bool right);
  void PressOfferSlot(int offer, bool right);
  int AltarOfferBackpackCallback(InputEvent& event);
  int AltarOfferAllArtifactsCallback(InputEvent& event);
  int AltarToCreaturesCallback(InputEvent& event);
  int AltarBackpackLeftCallback(InputEvent& event);
  int AltarBackpackRightCallback(InputEvent& event);

  // --- The creature screen (TAltarDialog_Creatures.cpp) ---
  void ShowCreatureScreen();
  void RefreshCreatureEntry(int entry);
  void SetOfferedCount(int slot, int count);
  void PressCreatureSlot(int index, bool right, bool armySide);
  // The most creatures of army slot `slot` that may lie on the altar now.
  int32_t AllowedMaximum(int slot) const;
  void AltarSliderCallback(int position);
  int AltarMaxCallback(InputEvent& event);
  int AltarOfferAllCreaturesCallback(InputEvent& event);
  int AltarToArtifactsCallback(InputEvent& event);

  // What tests and the scripted runs look at.
  Hero& VisitingHero() const { return hero_; }
  const AltarOffers& Offers() const { return offers_; }
  const AltarOffer& Held() const { return held_; }
  int64_t ExperienceOnOffer() const { return experienceOnOffer_; }
  bool ArtifactMode() const { return artifactMode_; }
  const AltarCreatureEntry& Entry(int entry) const { return entries_[static_cast<size_t>(entry)]; }
  TCallbackButton* SacrificeButton() const { return sacrifice_; }
  TCallbackButton* OfferAllArtifactsButton() const { return offerAllArtifacts_; }
  TCallbackButton* OfferBackpackButton() const { return offerBackpack_; }
  TCallbackButton* OfferArmyButton() const { return offerArmy_; }
  TCallbackButton* MaxButton() const { return max_; }
  TCallbackButton* BackpackArrow(bool right) const { return right ? rightArrow_ : leftArrow_; }
  TCallbackButton* ToCreaturesButton() const { return toCreatures_; }
  TCallbackButton* ToArtifactsButton() const { return toArtifacts_; }
  TSlider* Slider() const { return slider_; }
  TTextWidget* NeededText() const { return neededText_; }
  TTextWidget* OfferedText() const { return offeredText_; }
  TTextWidget* InfoText() const { return infoText_; }

 private:
  struct WornSlot {
    TSpriteWidget* under = nullptr;
    TAltarWornSlot* slot = nullptr;
  };
  struct OfferPlace {
    TTextWidget* value = nullptr;
    TSpriteWidget* slot = nullptr;
  };
  template <class T>
  T* Add(std::vector<TWidget*>& page, T* control) {
    page.push_back(Own(control));
    return control;
  }
  int NextId() { return nextId_++; }
  // A button routine's event: -1 to act (a left release), else the routine's answer (the
  // right-click's help shown, or an event left alone).
  int ButtonEvent(const InputEvent& event, int helpRow);
  // A button of a page (none: shared) whose routine is a member, with its status text.
  TCallbackButton* AddButton(std::vector<TWidget*>* page, int x, int y, int w, int h, const char* sprite, int helpRow,
                             int (TAltarDialog::*routine)(InputEvent&));
  void BuildArtifactScreen();
  void BuildCreatureScreen();
  void BuildCreatureGrid(int x0, int y0, int columns, int rows, int firstSlot, bool armySide);
  void BuildSharedControls();

  void ShowOffer(const OfferPlace& place, const AltarOffer& offer, int emptyHelpRow);
  void ShowBackpack();
  void UpdateArtifactButtons();
  // The held artifact, the worn slots, the texts and the cursor after a change; the window
  // drawn.
  void ShowArtifactsChanged();
  // Holds an artifact taken off the hero; its experience goes on offer.
  void Hold(const Artifact& artifact, int source);
  // Every backpack artifact onto the altar while there is room.
  void OfferBackpack();
  // The creatures marked taken from the army.
  void SacrificeCreatures();
  // Fills the first empty offer with an artifact off the hero; false when the altar is full.
  bool LayOnAltar(const Artifact& artifact, int source);
  // Every offered artifact and the held one back to the hero; nothing on offer afterwards.
  void ReturnEverything();
  // Sacrifice: the experience on offer given, the texts updated.
  void GiveExperience();
  // No stack chosen: entry 7 empty, the slider and max off.
  void ClearChoice();
  void ShowHighlights(int slot, bool show);
  std::array<int32_t, ARMY_SLOTS> OfferedCounts() const;
  void RedrawAll();

  Hero& hero_;
  AltarScreens allowed_;
  bool artifactMode_ = false;
  AltarOffer held_;
  int64_t experienceOnOffer_ = 0;
  AltarOffers offers_{};
  std::array<AltarCreatureEntry, 8> entries_{};

  std::vector<TWidget*> artifactPage_;
  std::vector<TWidget*> creaturePage_;
  std::array<WornSlot, 18> worn_{};
  std::array<TAltarBackpackSlot*, BACKPACK_PLACES> backpack_{};
  std::array<OfferPlace, ALTAR_OFFER_SLOTS> offerPlaces_{};
  OfferPlace heldPlace_;
  TTextWidget* neededText_ = nullptr;
  TTextWidget* offeredText_ = nullptr;
  TTextWidget* infoText_ = nullptr;
  TCallbackButton* sacrifice_ = nullptr;
  TCallbackButton* leftArrow_ = nullptr;
  TCallbackButton* rightArrow_ = nullptr;
  TCallbackButton* offerBackpack_ = nullptr;
  TCallbackButton* offerAllArtifacts_ = nullptr;
  TCallbackButton* toCreatures_ = nullptr;
  TCallbackButton* offerArmy_ = nullptr;
  TCallbackButton* max_ = nullptr;
  TCallbackButton* toArtifacts_ = nullptr;
  TSlider* slider_ = nullptr;
  int nextId_ = 100;
  bool open_ = false;  // true once the modal loop runs
};

// The visit of an altar by a human player's hero at this machine: the dialog centred, run and
// deleted. Nothing without a window manager.
void VisitAltar(Hero& hero);
