// Recruitment: the one screen through which creatures are bought, wherever they are offered: a
// town's dwellings and its extra creature slot, a creature dwelling on the adventure map, and
// the map's war-machine seller. The opener builds a RecruitManager for up to four creature
// types, each with the counter of creatures still available, runs it with Executive::RunModal
// and deletes it afterwards, then redraws what its own screen shows (resource bar, strips).
//
// The manager charges the current player gold plus at most one other resource per creature
// (the first resource 0-5 the creature costs), takes the bought creatures off the counter and
// adds them to the destination army; war machines become artifacts of the buying hero. Every
// purchase is checked again when it is made (resources, counter, room), not only by the
// dimmed buttons. Also here: the right-click popup with a creature's availability and cost,
// the creature of each town dwelling and the creature a war-machine artifact stands for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Manager.h"
#include "engine/ui/TWindow.h"

struct Army;
struct Hero;
struct Town;
class TButton;
class TSlider;
class TSpriteWidget;
class TRecruitDialog;

constexpr int RECRUIT_SLOTS = 4;

// The creature of dwelling n (0-13: levels 1-7, then their upgrades) of each town type.
extern const std::array<std::array<int32_t, 14>, 8> townDwellingCreatures;
// The creature that stands for a war-machine artifact (3 -> 118, 4 -> 119, 5 -> 121,
// 6 -> 120), -1 for any other artifact.
int GetOfferedCreatureType(int artifact);
// The artifact a war-machine creature is bought as (118 -> 3, 119 -> 4, 120 -> 6, 121 -> 5),
// -1 for any other creature.
int GetWarMachineArtifact(int creatureType);

// The price of one creature: gold, and the first of resources 0-5 it costs (-1 and 0 when it
// costs gold only; a later resource is ignored).
struct RecruitPrice {
  int32_t gold = 0;
  int32_t otherResource = -1;
  int32_t otherCost = 0;
};
RecruitPrice GetRecruitPrice(int type);
// The most creatures the resources buy, at most `counter` (never below 0). A creature that
// costs no gold is bounded by its other resource and the counter only.
int MaxAffordable(const RecruitPrice& price, const std::array<int32_t, 7>& resources, int counter);

class RecruitManager : public Manager {
 public:
  // The army form: creatures go to `destination`; `isGarrison` chooses the refusal text when
  // it has no room. Slots without a type pass -1 and a null counter, after the used ones.
  RecruitManager(Army* destination, bool isGarrison, int type0, int16_t* available0, int type1 = -1,
                 int16_t* available1 = nullptr, int type2 = -1, int16_t* available2 = nullptr, int type3 = -1,
                 int16_t* available3 = nullptr);
  // The war-machine form: the hero gets one artifact per creature bought.
  static RecruitManager* RecruitManagerForHero(Hero* hero, int type0, int16_t* available0, int type1 = -1,
                                               int16_t* available1 = nullptr, int type2 = -1,
                                               int16_t* available2 = nullptr, int type3 = -1,
                                               int16_t* available3 = nullptr);
  // The dwelling form: one town dwelling (0-13), its creature and the town's available count,
  // into the town's defending army; nothing can be bought in another player's town.
  static RecruitManager* RecruitManagerForDwelling(Town* town, int dwelling);
  ~RecruitManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;

  // Recomputes everything shown for currentType (set with currentSlot by the caller); slot
  // -1 means currentSlot.
  void SelectCreature(bool resetSlider, int slot);
  // Buys `amount` creatures of the selected slot after checking resources, counter and room
  // again. Answers like Main: 2 when the purchase closes the screen.
  int Buy(InputEvent& event);
  // The count of offered types (1-4).
  int TypeCount() const;

  std::array<int32_t, RECRUIT_SLOTS> types{-1, -1, -1, -1};
  std::array<int16_t*, RECRUIT_SLOTS> available{};
  int32_t currentSlot = 0;
  int32_t currentType = -1;
  int16_t* currentAvailable = nullptr;
  Army* destination = nullptr;
  Hero* hero = nullptr;
  bool isGarrison = false;
  bool viewOnly = false;
  int32_t goldCost = 0;
  int32_t otherResource = -1;
  int32_t otherCost = 0;
  int32_t maxAmount = 0;
  int32_t amount = 0;
  int32_t totalGold = 0;
  int32_t totalOther = 0;

 private:
  RecruitManager() = default;
  void SetSlots(const int* slotTypes, int16_t* const* counters);
  void SetPrices();
  void SetAmount(int newAmount, bool setSlider);
  void ShowTitle();
  void EnableBuy(bool enable);
  void EnableControl(int id, bool enable);
  void Redraw();
  void UpdateStatusBar(int id);
  bool BuyingAllowedHere() const;
  int RequestExit(InputEvent& event);
  void OnPress(InputEvent& event);
  int savedMenuBar_ = 0;
};

// The dialog the recruitment shows while it runs (null otherwise): the slider's change
// routine reaches the manager through it.
extern TRecruitDialog* recruitDialog;
// The clock time at which screens with animated creatures next step them.
extern uint32_t nextAnimationTime;

// Control ids of the recruitment dialog.
enum : int {
  RECRUIT_BACKGROUND = 0,
  RECRUIT_COST_LABEL = 500,
  RECRUIT_GOLD_ICON = 504,
  RECRUIT_OTHER_ICON = 508,
  RECRUIT_GOLD_COST = 512,
  RECRUIT_OTHER_COST = 516,
  RECRUIT_AVAILABLE_LABEL = 520,
  RECRUIT_AVAILABLE = 521,
  RECRUIT_AMOUNT_LABEL = 525,
  RECRUIT_AMOUNT = 526,
  RECRUIT_TOTAL_LABEL = 527,
  RECRUIT_TOTAL_GOLD_ICON = 528,
  RECRUIT_TOTAL_OTHER_ICON = 529,
  RECRUIT_TOTAL_GOLD = 530,
  RECRUIT_TOTAL_OTHER = 531,
  RECRUIT_MAX = 532,
  RECRUIT_CREATURE = 534,  // + slot
  RECRUIT_OUTLINE = 538,   // + slot
  RECRUIT_CREATURE_BACKGROUND = 542,  // + slot
  RECRUIT_TITLE = 550,
  RECRUIT_STATUS_BAR_PICTURE = 560,
  RECRUIT_STATUS_BAR = 561,
  RECRUIT_SLIDER = 559,
  RECRUIT_CANCEL = 30721,
  RECRUIT_BUY = 30722,
};

class TRecruitDialog : public TWindow {
 public:
  static constexpr int X = 143, Y = 16, WIDTH = 485, HEIGHT = 395;
  // goldOnly shifts the gold icons and texts 24 pixels right (the other resource is hidden).
  TRecruitDialog(RecruitManager* manager, bool goldOnly);
  ~TRecruitDialog() override;
  // One creature panel for slot i of `count` offered: background, creature, outline.
  void AddCreaturePanel(int slot, int count, int type);
  // Gold moved 24 pixels right and the other resource hidden for a creature that costs gold
  // only; both shown in their places otherwise.
  void ShowPriceLayout(bool goldOnly);
  // Outlines in their plain colour, the selected creature's in the marking one.
  void MarkSelectedCreature(int slot);
  // Steps every creature one animation frame.
  void AnimateCreatures();

  RecruitManager* manager;
  TButton* buyButton = nullptr;
  TButton* maxButton = nullptr;
  TSlider* slider = nullptr;
  std::array<TSpriteWidget*, RECRUIT_SLOTS> creatures{};
};

// The slider's change routine.
void RecruitAmountChanged(int position);

// The picture of a creature's town behind it in recruitment panels ("CrBkgNeu.pcx" for a
// neutral creature).
const char* CreatureBackgroundPicture(int type);
// A creature's singular name for a count of 1, else its plural; "" for a type outside 0-121.
std::string CreatureCountName(int type, int count);

class TCreatureCostPopup : public TWindow {
 public:
  static constexpr int X = 356, Y = 16, WIDTH = 160, HEIGHT = 320;
  // A creature type (-1 or out of range shows no creature) and its available count.
  TCreatureCostPopup(int type, int available);
  ~TCreatureCostPopup() override;
};

// Shows a creature's availability and cost until a click.
void ShowCreatureInfoPopup(int type, const int16_t* available);
// The same for a town dwelling (0-13).
void ShowDwellingCreatureInfo(const Town& town, int dwelling);
