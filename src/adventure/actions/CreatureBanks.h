// CreatureBanks: the sites that hold a reward behind a battle and stay on the map once emptied:
// the creature banks, the dragon bank, the three guarded ruins, the spell vault and the
// graveyard. A raid fights the site's guards with the hero's army surrounded by them; the
// winner takes the creatures, artifacts and resources of the site's bank record. An emptied
// ruin, an emptied vault and the graveyard weigh on the hero: morale or luck falls once until
// his next battle, which clears the hero flags below with the temporary morale and luck.
//
// Object data of the banks and ruins: bits 5-12 the players whose team has visited, 13-24
// the index of the bank record (Game::creatureBanks), 25 emptied. The spell vault: bit 0
// full, 5-12 visited, 13-20 the spell. The graveyard: bit 0 the artifact still buried, 5-12
// visited, 13-20 the artifact (signed).
//
// A visit without messages (a computer player's) asks the computer player's worth of the site
// where a human would answer the question. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CreatureBank;
struct Hero;
struct MapCell;

// The hero flags of the once-per-battle penalties.
enum GuardedSiteFlag : uint32_t {
  SITE_RUIN_C = 0x200,
  SITE_RUIN_B = 0x400,
  SITE_RUIN_A = 0x800,
  SITE_SPELL_VAULT = 0x1000,
  SITE_GRAVEYARD = 0x200000,
};

// The object classes of the family.
enum GuardedSiteClass {
  CREATURE_BANK_CLASS = 16,
  GUARDED_RUIN_A_CLASS = 24,
  DRAGON_BANK_CLASS = 25,
  SPELL_VAULT_CLASS = 63,
  GUARDED_RUIN_B_CLASS = 84,
  GUARDED_RUIN_C_CLASS = 85,
  GRAVEYARD_CLASS = 108,
};

// The spell vault's guards: its main creature in the stacks the guard split gives, and its
// second creature in two stacks. A lost battle leaves them whole for the next visitor.
constexpr int VAULT_GUARD = 116, VAULT_GUARD_COUNT = 40;
constexpr int VAULT_SECOND_GUARD = 117, VAULT_SECOND_GUARD_COUNT = 20, VAULT_SECOND_GUARD_STACKS = 2;

// The visit of a site of the family by the cell's class (16, 24, 25, 63, 84, 85, 108).
void VisitGuardedSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The creature bank (16) and the dragon bank (25): the question, then the raid.
void VisitCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitDragonBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// A guarded ruin: its question and emptied lines (advevent.txt) and its hero flag.
void VisitGuardedRuin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, int questionLine,
                      int emptiedLine, uint32_t flag);
void VisitSpellVault(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitGraveyard(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The battle against the bank record's guards and the reward: 1 when the hero won and took
// the reward (the site is then emptied), 0 when the battle was not won or the site has no
// record.
int RaidCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The bank record of a site's cell, or null (an index past the list).
CreatureBank* BankOfCell(const MapCell& cell);
// The seed of a raid at the packed point.
int BankBattleSeed(uint32_t point);
// The reward list of a won raid: the pictured components and the message (the strongest
// guard's name, singular when `guardCount` is 1, and the names of what the bank gives).
std::pair<std::string, std::vector<std::pair<int, int>>> DescribeBankReward(const CreatureBank& bank,
                                                                            int strongestGuard, int guardCount);
// The guard creature with the highest value (the first on a tie), or -1 for no guards.
int StrongestGuard(const CreatureBank& bank);
