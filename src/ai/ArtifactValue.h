// What artifacts are worth to the computer players' heroes, and the equipment routines built
// on those worths: equipping a hero from his backpack and passing artifacts between two heroes.
//
// Every ordinary artifact is valued as the sum of a few terms, each measuring one effect (a
// primary skill, morale, spell power, income, creature growth...) against the hero as he is.
// The terms come from a script compiled into the program and are built once at start-up; the
// spell scroll and three war machines have rules of their own.
//
// Valuing never changes a hero: the trials of the equipment routines run on copies, and only
// the chosen move is made on the real records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct Artifact;
struct Hero;

// One effect of an artifact, weighed for a hero. `worn`: the hero already wears it (its effect
// is in his stats); `nonCombatOnly`: count only what the army and spell estimates miss.
class ArtifactValueTerm {
 public:
  ArtifactValueTerm(int32_t weight, int32_t second) : weight(weight), second(second) {}
  virtual ~ArtifactValueTerm() = default;
  virtual int32_t Value(const Hero& hero, bool worn, bool nonCombatOnly) const = 0;
  // The term kind 0-17 of the script.
  virtual int Kind() const = 0;

  const int32_t weight;
  const int32_t second;  // the second parameter of the kinds that take two
};

constexpr int NUM_ARTIFACT_TERM_KINDS = 18;
// The parameters a term kind takes in the script (0, 1 or 2); -1 for an unknown kind.
int ArtifactTermParameterCount(int kind);
// A new term of a kind 0-17; null for an unknown kind.
std::unique_ptr<ArtifactValueTerm> MakeArtifactValueTerm(int kind, int32_t weight, int32_t second);

// The terms of every artifact 0-126 (empty until built).
extern std::array<std::vector<std::unique_ptr<ArtifactValueTerm>>, 127> artifactValueTable;
// The compiled-in script: entries of `artifact, {kind, parameters...}*, -1`, ending with a
// second -1.
extern const std::vector<int32_t> artifactValueScript;

// Builds the table from the script (and numbers the 8 player plans); at start-up.
void BuildArtifactValueTable();
// Deletes every term; at shutdown.
void FreeArtifactValueTable();

int32_t ValueOfArtifactForHero(const Hero& hero, bool worn, const Artifact& artifact, bool nonCombatOnly);
// What wearing the artifact adds (at least 0): against the artifact in the last slot it may
// take when every such slot is full.
int32_t ArtifactGainForHero(const Hero& hero, bool nonCombatOnly, const Artifact& artifact);
// The best gain over the player's heroes, at least 10 (0 for no artifact).
int32_t ValueOfArtifactForPlayer(const Artifact& artifact, int player);

// The worth of the hero as he is equipped now.
int32_t AiEquipmentWorth(const Hero& hero);
// Moves worn artifacts into the backpack where that raises the hero's worth; the final worth.
int32_t AiShedWorseArtifacts(Hero& hero);
// Puts `artifact` on `hero` in the slot that raises his worth (plus the giver's, when the
// artifact displaced goes back to the giver's free slot `giverSlot`) by more than
// `requiredGain`; the displaced artifact goes to the giver or the backpack. `worth` (and
// `giverWorth`) become the new worths. False (nothing changed) when no slot gains enough or
// the backpack is full.
bool AiTryEquip(Hero& hero, int32_t& worth, const Artifact& artifact, Hero* giver, int giverSlot,
                int32_t* giverWorth, int32_t requiredGain);
// Equips a computer hero from his backpack after he received artifacts.
void AiEquipFromBackpack(Hero& hero);
// Passes artifacts from `from` to `to` where that raises their combined worth.
void AiTradeArtifacts(Hero& from, Hero& to);
