// The tavern: two heroes for hire, the week's rumour, and the door to the thieves' guild. The
// same dialog serves a town's tavern (the player's own pair of heroes; the town then takes the
// hired hero in) and a tavern on the map (the game's pair; the hero steps out beside it). While
// it is shown the tavern clip plays beside it. RunTavernDialog only answers whether the player
// chose to hire; the caller hires `tavernSelectedHero`, after testing the hire once more.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/TStandardDialog.h"
#include "town/TownDialogCommon.h"

struct Hero;
struct Player;
struct Town;

// Chosen by the opener: false for a town's tavern, true for a tavern on the map.
extern bool mapTavernFlag;
// The hero shown as selected, the one a hire takes; null for an empty slot.
extern Hero* tavernSelectedHero;

// Why a hero cannot be hired (the tavern's status texts 0-2), in the order they are told.
enum class TavernRefusal { None, NoHero, Gold, HeroLimit, Visitor };
// Whether `player` may hire `hero` (null: an empty slot) at a town's tavern (`town`; null for
// a tavern on the map, where no visiting hero is in the way).
TavernRefusal TavernHireRefusal(const Player& player, const Town* town, const Hero* hero);
// "<name> is a level <n> <class> who carries <k> artifacts", the singular for one artifact.
std::string TavernHeroDescription(const Hero& hero);
// The pair of heroes a tavern offers: the local player's for a town, the game's for the map.
std::array<int32_t, 2>& OfferedTavernPair();

class TTavernDialog : public TStandardDialog {
 public:
  enum : int {
    X = 202,
    Y = 48,
    WIDTH = 395,
    HEIGHT = 504,
    BACKGROUND = 0,
    TITLE = 1,
    RUMOUR = 2,
    CAPTION = 3,
    COST = 4,
    PORTRAIT_0 = 5,
    PORTRAIT_1 = 6,
    DESCRIPTION = 7,
    FRAME_0 = 8,
    FRAME_1 = 9,
    DESCRIPTION_BACK = 10,
    THIEVES_GUILD = 11,
    HIRE = 12,
    STATUS_BACK = 13,
    STATUS_LINE = 14,
    COST_AREA = 15,
    LEAVE = 30720,
    CLIP_ROW = 6,
    CLIP_X = 272,
    CLIP_Y = 104,
  };

  TTavernDialog(int x, int y);
  ~TTavernDialog() override;

  int Show(int newOrder, bool update) override;
  void Hide(bool update) override;
  int HandleEvent(InputEvent& event) override;

  // Shows hero 0 or 1 of the pair as selected: frame, description, and the hire button
  // dimmed unless the hire is open.
  void Select(int slot);
  void UpdateStatusBar(int id);
  int SelectedSlot() const { return selectedHero_; }
  std::string StatusText(int id) const;

 private:
  const Town* ShownTown() const;
  void RunThievesGuild();

  int selectedHero_ = 0;
  StatusHover hover_;
};

extern TTavernDialog* tavernDialog;

// Builds and runs the tavern; true when it was closed by the hire button.
bool RunTavernDialog();
// The tavern on the map at the packed point: a hire puts the hero there for the current player.
void OpenMapTavern(uint32_t position);
// The hire the tavern's caller makes, tested once more (whose turn it is, the gold, the hero
// count, the room in the town, the hero still offered): true when `tavernSelectedHero` joined.
bool HireTavernHero(Town* town, uint32_t position);
