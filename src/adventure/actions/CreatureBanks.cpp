// The guarded sites in the order a visit meets them: the question (a human's answer, or the
// computer player's worth of the site), the site marked visited for the visitor's team, then
// the raid or, at an emptied site, its text and the penalty.
//
// A raid is seeded from its cell, so that the same bank always gives the same battle, and is
// fought with the hero surrounded by the guards. The guards are the bank record's own army:
// a lost battle leaves the site full with what survived of them. The spell vault instead
// fights a fresh guard of fixed size each time.
#include "adventure/actions/CreatureBanks.h"

#include <algorithm>
#include <string>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/ComputerPlayer.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/ObjectDataBits.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// These line numbers go through EventText, while GENERAL_DRAGON_BANK_EMPTIED below indexes the
// separate table read by GeneralText.
constexpr int TEXT_BANK_QUESTION = 32, TEXT_BANK_EMPTIED = 33, TEXT_BANK_REWARD = 34, TEXT_BANK_ARTIFACT = 45,
              TEXT_DRAGON_QUESTION = 47, TEXT_RUIN_A_QUESTION = 41, TEXT_RUIN_A_EMPTIED = 42,
              TEXT_RUIN_B_QUESTION = 119, TEXT_RUIN_B_EMPTIED = 120, TEXT_RUIN_C_QUESTION = 122,
              TEXT_RUIN_C_EMPTIED = 123, TEXT_VAULT_QUESTION = 105, TEXT_VAULT_SPELL = 106, TEXT_VAULT_EMPTIED = 107,
              TEXT_VAULT_UNWISE = 108, TEXT_VAULT_NO_BOOK = 109, TEXT_GRAVEYARD_QUESTION = 161,
              TEXT_GRAVEYARD_FOUND = 162, TEXT_GRAVEYARD_EMPTY = 163;
constexpr int GENERAL_DRAGON_BANK_EMPTIED = 425;
constexpr int SPELL_BOOK = 0, WISDOM = 7, BACKPACK_LIMIT = 64;
// The two state bits have opposite senses: a bank or ruin is spent once bit 25 is set, a vault or
// graveyard once bit 0 is clear. Bit 25 lies directly above the record index (13 + 12 = 25), so a
// wider index would run into it.
constexpr int EMPTIED_BIT = 25, FULL_BIT = 0, CONTENT_FIRST_BIT = 13, CONTENT_BITS = 8;
constexpr int BANK_INDEX_BITS = 12;
constexpr int COMPONENT_BAD_LUCK = COMPONENT_LUCK + 2, COMPONENT_BAD_MORALE = COMPONENT_MORALE + 2;

using Components = std::vector<std::pair<int, int>>;

bool ValidCreature(int type) { return type >= 0 && type < NUM_CREATURES; }
bool ValidArtifact(int a) { return a >= 0 && a < NUM_ARTIFACTS; }

// The mask is applied to unsigned values and the other bits are kept, since the same word also
// holds the visited players and the record index or content.
void SetDataBit(MapCell& cell, int bit, bool on) {
  const uint32_t mask = 1u << bit;
  cell.data = static_cast<int32_t>(on ? static_cast<uint32_t>(cell.data) | mask : static_cast<uint32_t>(cell.data) & ~mask);
}
bool DataBit(const MapCell& cell, int bit) { return ObjectDataBits(cell.data, bit, 1) != 0; }

// Whether the visitor goes on: a human's answer to the question, or a worth above nothing.
bool WantsToEnter(Hero& hero, uint32_t point, bool withMessages, const std::string& question) {
  // The question text plays no part here; a worth of exactly 0 keeps the computer player out.
  if (!withMessages) return Computer().ValueOfObjectAt(hero, point) > 0;
  ShowDefaultStatusPanel(true);
  return Dialogs().Ask(question);
}

void MarkVisited(Hero& hero, MapCell& cell) {
  if (game) MarkVisitedByTeam(*game, cell, hero.owner);
}

// `count` boxes of the penalty's component; the text with them, with messages.
void TellPenalty(const std::string& text, int kind, int count, bool withMessages) {
  if (!withMessages) return;
  // Each box carries the whole penalty, not a share of it: a count of 3 gives three boxes of -3.
  Components components(static_cast<size_t>(count), {kind, -count});
  Dialogs().TellWithComponents(text, components);
}

// The once-per-battle fall of morale or luck: only while the hero's flag is clear.
void LowerOnce(Hero& hero, uint32_t flag, int8_t& value, int by) {
  // Each site kind passes its own flag, so a repeated visit to one kind costs nothing more while
  // different kinds add up: ruin A and then the graveyard lower morale by 1 + 3 = 4.
  if (hero.heroFlags & flag) return;
  hero.heroFlags |= flag;
  // The subtraction is done in int and clamped before narrowing: -127 - 3 gives -130, stored as
  // -128 instead of wrapping to a positive value.
  value = static_cast<int8_t>(std::max(-128, value - by));
}

std::string EventText(int line) { return AdventureEventText(line); }

// A subtype outside the traits table gives an empty name, which keeps the lookup in range; the
// texts are then formatted without a name.
std::string BankName(const MapCell& cell) {
  return cell.subtype >= 0 && cell.subtype < NUM_BANK_KINDS ? creatureBankTraits[static_cast<size_t>(cell.subtype)].name
                                                            : std::string();
}

// The question and the raid of a bank of either kind.
void VisitBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, const std::string& question,
               const std::string& emptied) {
  // Marking comes before the question, so a bank counts as visited even when the hero declines.
  // The ruins and the vault mark only after the answer.
  MarkVisited(hero, cell);
  if (DataBit(cell, EMPTIED_BIT)) {
    if (withMessages) Dialogs().Tell(emptied);
    return;
  }
  if (!WantsToEnter(hero, point, withMessages, question)) return;
  RaidCreatureBank(hero, cell, point, withMessages);
}

}  // namespace

CreatureBank* BankOfCell(const MapCell& cell) {
  if (!game) return nullptr;
  // Twelve bits can hold an index up to 4095, more than the list may have, hence the size check.
  // Data of 24576 (3 << 13) selects record 3. The pointer refers into the game's own list, so
  // changes made through it persist, and it must not be kept across a change to that list.
  const size_t index = ObjectDataBits(cell.data, CONTENT_FIRST_BIT, BANK_INDEX_BITS);
  return index < game->creatureBanks.size() ? &game->creatureBanks[index] : nullptr;
}

int BankBattleSeed(uint32_t point) {
  // Only the position enters the seed. Level 0, Y 2, X 3 gives 446504 + 510303 + 82037 = 1038844.
  return 250037 * mappoint::Level(point) + 223252 * mappoint::Y(point) + 170101 * mappoint::X(point) + 82037;
}

int StrongestGuard(const CreatureBank& bank) {
  int best = -1;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = bank.guards.types[static_cast<size_t>(s)];
    if (!ValidCreature(type) || bank.guards.counts[static_cast<size_t>(s)] <= 0) continue;
    // The value of a single creature is compared, not that of its stack: one creature worth 500
    // outranks a hundred worth 400 each.
    if (best < 0 || creatureTraits[static_cast<size_t>(type)].aiValue > creatureTraits[static_cast<size_t>(best)].aiValue)
      best = type;
  }
  return best;
}

// Pictures and names are collected side by side in the order creatures, artifacts, resources. The
// tests that skip invalid or empty entries match those in RaidCreatureBank, so the message lists
// what the raid then hands out; change both together.
std::pair<std::string, Components> DescribeBankReward(const CreatureBank& bank, int strongestGuard, int guardCount) {
  Components components;
  std::vector<std::string> names;
  if (bank.rewardCreatureCount > 0 && ValidCreature(bank.rewardCreature)) {
    const CreatureTraits& c = creatureTraits[static_cast<size_t>(bank.rewardCreature)];
    components.push_back({COMPONENT_CREATURE, bank.rewardCreature});
    names.push_back(FormatString("%d %s", bank.rewardCreatureCount,
                                 (bank.rewardCreatureCount == 1 ? c.nameSingular : c.namePlural).c_str()));
  }
  bool anyArtifact = false;
  for (int32_t a : bank.rewardArtifacts) {
    if (!ValidArtifact(a)) continue;
    anyArtifact = true;
    components.push_back({COMPONENT_ARTIFACT, a});
    names.push_back(FormatText(EventText(TEXT_BANK_ARTIFACT).c_str(), artifactTraits[static_cast<size_t>(a)].name));
  }
  for (int r = 0; r < static_cast<int>(bank.rewardResources.size()); ++r) {
    const int amount = bank.rewardResources[static_cast<size_t>(r)];
    if (amount <= 0) continue;
    // Gold takes its own component kind only when an artifact is among the rewards. The artifacts
    // must therefore be gone through before this loop.
    const int kind = r == RESOURCE_GOLD && anyArtifact ? COMPONENT_GOLD : COMPONENT_RESOURCE + r;
    components.push_back({kind, amount});
    names.push_back(FormatString("%d %s", amount, ResourceNameInText(r).c_str()));
  }
  std::string guard;
  if (ValidCreature(strongestGuard)) {
    const CreatureTraits& c = creatureTraits[static_cast<size_t>(strongestGuard)];
    // The count is that of all the guards together, so the singular appears only when the site had
    // one guard in total.
    guard = guardCount == 1 ? c.nameSingular : c.namePlural;
  }
  return {FormatText(EventText(TEXT_BANK_REWARD).c_str(), guard, JoinWithAnd(names)), components};
}

int RaidCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  CreatureBank* bank = BankOfCell(cell);
  if (!bank || !game) return 0;
  // The strongest guard and the count are read before the battle, because the battle is fought
  // with the record's own army and the message after a win still needs them.
  const int strongest = StrongestGuard(*bank);
  const int guardCount = bank->guards.GetTotalCount();

  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
  const int seed = BankBattleSeed(point);
  // The general random generator gets the same seed that StartBattle receives, so draws from
  // either start alike on each raid of this cell.
  SeedRandom(seed);
  // A record without guards skips the battle and goes straight to the reward.
  if (bank->guards.HasAnyCreature()) {
    // The record's own army: whatever survives a lost battle guards the bank from then on.
    const int result =
        StartBattle(point, &hero, &hero.army, -1, nullptr, nullptr, &bank->guards, seed, true, true);
    if (advManager) advManager->EnsureSelection(false, false, true);
    // The record is looked up again after the battle instead of relying on the earlier pointer.
    // Any result but 0 ends the raid here, with the reward untouched and the emptied bit still
    // clear.
    bank = BankOfCell(cell);
    if (result != 0 || !bank) return 0;
  }

  if (withMessages) {
    auto [text, components] = DescribeBankReward(*bank, strongest, guardCount);
    Dialogs().TellWithComponents(text, components);
  }
  if (bank->rewardCreatureCount > 0 && ValidCreature(bank->rewardCreature))
    JoinCreaturesToHero(hero, bank->rewardCreature, bank->rewardCreatureCount, withMessages);
  for (int32_t a : bank->rewardArtifacts)
    if (ValidArtifact(a)) hero.GiveArtifact(Artifact{a, -1}, true);
  for (int r = 0; r < static_cast<int>(bank->rewardResources.size()); ++r)
    if (bank->rewardResources[static_cast<size_t>(r)] > 0) hero.AddOwnerResource(r, bank->rewardResources[static_cast<size_t>(r)]);
  // The reward stays written in the record; this bit alone keeps it from being handed out twice.
  SetDataBit(cell, EMPTIED_BIT, true);
  hero.CheckLevelUp();
  RedrawAfterVisitChange(withMessages);
  return 1;
}

void VisitCreatureBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const std::string name = BankName(cell);
  VisitBank(hero, cell, point, withMessages, FormatText(EventText(TEXT_BANK_QUESTION).c_str(), name),
            FormatText(EventText(TEXT_BANK_EMPTIED).c_str(), name));
}

void VisitDragonBank(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  VisitBank(hero, cell, point, withMessages, EventText(TEXT_DRAGON_QUESTION), GeneralText(GENERAL_DRAGON_BANK_EMPTIED));
}

// Unlike a bank, the ruin asks before it looks at the emptied bit, so the hero learns that it is
// empty only by entering. A refusal leaves no visited mark and no penalty.
void VisitGuardedRuin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, int questionLine,
                      int emptiedLine, uint32_t flag) {
  // Only a visit with messages asks: a computer player's turn, even for a human's hero, weighs
  // the ruin instead.
  if (!WantsToEnter(hero, point, withMessages, EventText(questionLine))) return;
  MarkVisited(hero, cell);
  if (!DataBit(cell, EMPTIED_BIT)) {
    RaidCreatureBank(hero, cell, point, withMessages);
    return;
  }
  // The text is shown on each entry to an emptied ruin, even when the flag is already set and
  // LowerOnce changes nothing.
  TellPenalty(EventText(emptiedLine), COMPONENT_BAD_MORALE, 1, withMessages);
  LowerOnce(hero, flag, hero.tempMorale, 1);
  RedrawAfterVisitChange(withMessages);
}

void VisitSpellVault(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  if (!WantsToEnter(hero, point, withMessages, EventText(TEXT_VAULT_QUESTION))) return;
  MarkVisited(hero, cell);
  if (!DataBit(cell, FULL_BIT)) {
    TellPenalty(EventText(TEXT_VAULT_EMPTIED), COMPONENT_BAD_LUCK, 2, withMessages);
    LowerOnce(hero, SITE_SPELL_VAULT, hero.tempLuck, 2);
    RedrawAfterVisitChange(withMessages);
    return;
  }
  // A fresh guard each time: a lost battle leaves the vault as full as before.
  int guards = VAULT_GUARD_COUNT;
  // Any result but 0 leaves before the full bit is touched, so the spell remains for a later
  // visit.
  if (FightGuards(hero, VAULT_GUARD, guards, cell, point, VAULT_SECOND_GUARD, VAULT_SECOND_GUARD_COUNT,
                  VAULT_SECOND_GUARD_STACKS) != 0)
    return;
  // Level-ups are settled before the Wisdom test below, so a skill level gained here already
  // counts for learning the spell.
  hero.CheckLevelUp();
  // The vault is emptied before the spell is tested: a hero who lacks the book or the wisdom still
  // uses it up. Clearing bit 0 leaves the spell number in bits 13-20 readable.
  SetDataBit(cell, FULL_BIT, false);
  const int spell = static_cast<int>(ObjectDataBits(cell.data, CONTENT_FIRST_BIT, CONTENT_BITS));
  if (spell >= NUM_CASTABLE_SPELLS) return;  // a damaged map's spell: nothing to learn
  const SpellTraits& traits = spellTraits[static_cast<size_t>(spell)];
  std::string text = FormatString("%s'%s'.", EventText(TEXT_VAULT_SPELL).c_str(), traits.name.c_str());
  // The skill level plus 2 is the highest spell level allowed: 0 reaches level 2 and 3 reaches
  // level 5.
  if (hero.HasArtifact(SPELL_BOOK) && hero.GetSkillLevel(WISDOM) + 2 >= traits.level) {
    hero.LearnSpell(spell);
    if (withMessages) Dialogs().TellWithComponents(text, {{COMPONENT_SPELL, spell}});
  } else {
    // The missing book is named first: a hero lacking both book and wisdom is told only about the
    // book.
    text += " " + EventText(hero.HasArtifact(SPELL_BOOK) ? TEXT_VAULT_UNWISE : TEXT_VAULT_NO_BOOK);
    if (withMessages) Dialogs().Tell(text);
  }
  RedrawAfterVisitChange(withMessages);
}

void VisitGraveyard(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  (void)point;
  const bool roomInBackpack = hero.CountBackpackArtifacts(true) < BACKPACK_LIMIT;
  if (!withMessages) {
    const int p = hero.owner;
    // The computer player does not weigh the site's worth here. It enters only when its own
    // visited bit is clear (player 2 has bit 5 + 2 = 7) and the backpack has room; the owner range
    // check keeps the shift within the visited bits.
    if (p < 0 || p >= MAX_PLAYERS || ObjectDataBits(cell.data, 5 + p, 1) || !roomInBackpack) return;
  } else if (!Dialogs().Ask(EventText(TEXT_GRAVEYARD_QUESTION))) {
    return;
  }
  // The eight bits are read as signed, so a stored 255 becomes -1 and fails ValidArtifact.
  const int artifact = SignedObjectDataBits(cell.data, CONTENT_FIRST_BIT, CONTENT_BITS);
  if (DataBit(cell, FULL_BIT) && ValidArtifact(artifact) && roomInBackpack) {
    if (withMessages)
      Dialogs().TellWithComponents(
          FormatText(EventText(TEXT_GRAVEYARD_FOUND).c_str(), artifactTraits[static_cast<size_t>(artifact)].name),
          {{COMPONENT_ARTIFACT, artifact}});
    hero.GiveArtifact(Artifact{artifact, -1}, true);
    if (!withMessages) Computer().EquipFromBackpack(hero);
    // The bit is cleared only when the artifact has been handed over, so one that could not be
    // taken stays buried.
    SetDataBit(cell, FULL_BIT, false);
  } else {
    TellPenalty(EventText(TEXT_GRAVEYARD_EMPTY), COMPONENT_BAD_MORALE, 3, withMessages);
  }
  MarkVisited(hero, cell);
  // Opening the grave lowers morale in both branches, with or without an artifact found; only a
  // visit that returned early escapes it.
  LowerOnce(hero, SITE_GRAVEYARD, hero.tempMorale, 3);
  RedrawAfterVisitChange(withMessages);
}

void VisitGuardedSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const bool banked = cell.objectClass != SPELL_VAULT_CLASS && cell.objectClass != GRAVEYARD_CLASS;
  // This check comes before any handler runs, so a bank or ruin without a record neither asks its
  // question nor gets marked as visited. The vault and graveyard keep their content in the cell
  // and need no record.
  if (banked && !BankOfCell(cell)) return;  // a map's site without its record: nothing happens
  switch (cell.objectClass) {
    case CREATURE_BANK_CLASS: VisitCreatureBank(hero, cell, point, withMessages); break;
    case DRAGON_BANK_CLASS: VisitDragonBank(hero, cell, point, withMessages); break;
    case GUARDED_RUIN_A_CLASS:
      VisitGuardedRuin(hero, cell, point, withMessages, TEXT_RUIN_A_QUESTION, TEXT_RUIN_A_EMPTIED, SITE_RUIN_A);
      break;
    case GUARDED_RUIN_B_CLASS:
      VisitGuardedRuin(hero, cell, point, withMessages, TEXT_RUIN_B_QUESTION, TEXT_RUIN_B_EMPTIED, SITE_RUIN_B);
      break;
    case GUARDED_RUIN_C_CLASS:
      VisitGuardedRuin(hero, cell, point, withMessages, TEXT_RUIN_C_QUESTION, TEXT_RUIN_C_EMPTIED, SITE_RUIN_C);
      break;
    case SPELL_VAULT_CLASS: VisitSpellVault(hero, cell, point, withMessages); break;
    case GRAVEYARD_CLASS: VisitGraveyard(hero, cell, point, withMessages); break;
    default: break;
  }
}
