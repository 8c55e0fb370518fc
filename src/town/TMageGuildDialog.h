// TMageGuildDialog: the spells a town's mage guild offers, one scroll per spell on the guild's
// shelves, with empty places for the spells that further guild levels would add. It only
// shows; the town teaches its spells to its heroes when it closes. Before it opens, a hero in
// the town without a spell book is offered one (TownManager::OpenMageGuild).
#pragma once

#include "engine/ui/TStandardDialog.h"

struct Town;

enum : int {
  GUILD_BACKGROUND = 0,
  GUILD_PICTURE = 1,
  GUILD_STATUS_PICTURE = 2,
  GUILD_STATUS = 3,
  GUILD_SHELF = 10,   // + 6 x level + place
  GUILD_SCROLL = 40,  // the same
};
constexpr int GUILD_LEVELS = 5;
constexpr int GUILD_PLACES = 6;
constexpr int SPELL_BOOK_PRICE = 500;

// The places a guild level (0-4) has in the town: 5, 4, 3, 2, 1, one more in a town of the
// third type with its library (building 22), none for a level the town may never build.
int GuildPlaces(const Town& town, int level);
// The spell on place `place` of level `level`, -1 for none.
int GuildSpellAt(const Town& town, int level, int place);

class TMageGuildDialog : public TStandardDialog {
 public:
  explicit TMageGuildDialog(const Town& town);
  ~TMageGuildDialog() override;

  int HandleEvent(InputEvent& event) override;
  void UpdateStatusText(int id);
  // The spell of a shelf place's or scroll's control, -1 for none.
  int SpellOfControl(int id) const;

  const Town& town;
  int lastHoverId = -1;
};
