// The combat AI's decisions, one by one, over many whole hidden battles fought by the battle's own
// turn loop with the generator's creature and spell tables: seven stacks a side drawn from every
// town's creatures (two-hex, shooters, flyers, casters), heroes with spell books, every combat
// spell, mana and war machines, obstacles on the field, and sieges of castles (walls, towers,
// moat, gate) held by a garrison alone or by a hero with it. The difficulty and which side a human
// owns (the computer fighting for him, as under auto combat) change from battle to battle.
//
// First one pass times every decision (a computer stack's choice: the hero's spell, leaving the
// battle, and the stack's move, attack, shot, ability, wait or defence; the towers' target apart)
// in the thread's CPU time and prints the distribution (median, 99th percentile, maximum), the
// slowest decisions with what they decided, and a checksum of every decision and every battle's
// end: a change that only makes the decisions faster leaves it as it was.
//
// Then Google Benchmark times the whole run of battles beside its baseline of the same run, the
// same battles fought with the battle's own least choice (no combat AI, but the same turn loop,
// battlefield search and strikes), and prints the ratio.
//
// Run it pinned to two cores for comparable figures: taskset -c 0,1 ./combat_ai_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DemoFolder.h"
#include "TextTables.h"
#include "RatioReporter.h"
#include "ai/BattleSim.h"
#include "ai/CombatAI.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "combat/HiddenBattleFinisher.h"
#include "combat/SiegeWalls.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TableRows.h"

namespace {

constexpr int BATTLES = 60;
constexpr int MAX_MAIN_CALLS = 20000;  // a battle that runs longer is cut off (and reported)
constexpr int SPELL_BOOK_SLOT = 17;
constexpr int ARTIFACT_BALLISTA = 4, ARTIFACT_AMMO_CART = 5, ARTIFACT_FIRST_AID_TENT = 6;
constexpr int FLAG_COMBAT_SPELL = 0x1;
constexpr int HERO_SPELLS = 70;

enum class BattleKind { Field, Neutrals, SiegeWithHero, SiegeGarrison };

// One battle as the run fights it: both sides, the town and the settings around it.
struct BattlePlan {
  BattleKind kind = BattleKind::Field;
  Hero attacker, defender;
  Army attackerArmy, defenderArmy;
  Town town;
  int difficulty = 2;
  int humanSide = -1;  // the side a human owns, fought for him by the computer
  int seedX = 0, seedY = 0;
};

int Pick(std::mt19937& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

void FillArmy(std::mt19937& r, Army& army) {
  army.Clear();
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    army.types[slot] = Pick(r, 0, NUM_MAP_CREATURES - 1);
    const int level = creatureTraits[army.types[slot]].level;
    army.counts[slot] = Pick(r, 2, 40) * (7 - std::clamp(level, 0, 6)) / 2 + 1;
  }
}

void MakeHero(std::mt19937& r, Hero& h, int owner) {
  h = Hero();
  h.owner = static_cast<int8_t>(owner);
  h.heroClass = Pick(r, 0, NUM_HERO_CLASSES - 1);
  h.primary = {static_cast<int8_t>(Pick(r, 0, 12)), static_cast<int8_t>(Pick(r, 0, 12)),
               static_cast<int8_t>(Pick(r, 1, 12)), static_cast<int8_t>(Pick(r, 1, 12))};
  h.spellPoints = static_cast<int16_t>(10 * h.primary[3]);
  h.worn[SPELL_BOOK_SLOT] = Artifact{0, -1};
  // Every combat spell in the book: the choice weighs them all.
  for (int spell = 0; spell < HERO_SPELLS; ++spell)
    if (spellTraits[spell].flags & FLAG_COMBAT_SPELL) h.inBook[spell] = 1;
  for (int skill : {SKILL_WISDOM, SKILL_FIRE_MAGIC, SKILL_AIR_MAGIC, SKILL_WATER_MAGIC, SKILL_EARTH_MAGIC,
                    SKILL_ARCHERY, SKILL_OFFENSE, SKILL_ARMORER, SKILL_SORCERY, SKILL_ARTILLERY, SKILL_TACTICS})
    h.skillLevel[skill] = static_cast<uint8_t>(std::max(0, Pick(r, -2, 3)));
  int slot = 0;
  for (int artifact : {ARTIFACT_BALLISTA, ARTIFACT_AMMO_CART, ARTIFACT_FIRST_AID_TENT})
    if (Pick(r, 0, 2) > 0) h.worn[slot++].id = artifact;
}

std::vector<BattlePlan> MakePlans() {
  std::vector<BattlePlan> plans(BATTLES);
  std::mt19937 r(20261218);
  for (int i = 0; i < BATTLES; ++i) {
    BattlePlan& p = plans[i];
    p.kind = static_cast<BattleKind>(i % 4);
    MakeHero(r, p.attacker, 0);
    MakeHero(r, p.defender, 1);
    FillArmy(r, p.attackerArmy);
    FillArmy(r, p.defenderArmy);
    if (p.kind == BattleKind::SiegeWithHero || p.kind == BattleKind::SiegeGarrison) {
      // A castle with its three fortifications and a few more buildings: walls, towers, moat, gate.
      constexpr uint64_t CASTLE_AND_MORE = 1ull << 9 | 1ull << 0 | 1ull << 1 | 1ull << 2;
      p.town.townType = static_cast<int8_t>(Pick(r, 0, NUM_TOWN_TYPES - 1));
      p.town.allowed = ~0ull;
      p.town.built = p.town.builtOrImplied = CASTLE_AND_MORE;
    }
    p.difficulty = Pick(r, 0, 4);
    p.humanSide = Pick(r, 0, 5) == 0 ? Pick(r, 0, 1) : -1;
    p.seedX = Pick(r, 0, 143);
    p.seedY = Pick(r, 0, 143);
  }
  return plans;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timed decision and what came of it.
struct Decision {
  double seconds = 0;
  int battle = 0, round = 0, side = 0, slot = 0, creature = -1;
  CombatAction action{};
  bool tower = false;
};

// The combat AI with a stopwatch round each decision: a decision starts with the hero's spell
// and ends with the stack's action (or with the wish to leave, or the spell cast).
class TimedController : public CombatSideController {
 public:
  void PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction& action) override {
    combatAIController.PlanMoveToAttack(stack, target, action);
  }
  bool TryHeroSpell(CombatManager& cm) override {
    Start(cm);
    const bool cast = combatAIController.TryHeroSpell(cm);
    lastEnd = ThreadSeconds();
    if (cast) End(cm);
    return cast;
  }
  bool ShouldRetreat(CombatManager& cm) override {
    const bool leave = combatAIController.ShouldRetreat(cm);
    lastEnd = ThreadSeconds();
    if (leave && open) {
      End(cm);
      decisions.back().action = {ACTION_RETREAT, 0, 0, 0};
    }
    return leave;
  }
  bool ChooseStackAction(CombatManager& cm) override {
    if (!open) Start(cm);
    const bool chosen = combatAIController.ChooseStackAction(cm);
    lastEnd = ThreadSeconds();
    End(cm);
    return chosen;
  }
  int ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage) override {
    const double start = ThreadSeconds();
    const int slot = combatAIController.ChooseTowerTarget(cm, targetSide, attack, damage);
    Decision d;
    d.seconds = ThreadSeconds() - start;
    d.battle = battle;
    d.round = cm.round;
    d.side = 1;
    d.slot = slot;
    d.tower = true;
    decisions.push_back(d);
    return slot;
  }
  void BeginDecision() override { combatAIController.BeginDecision(); }
  void EndDecision() override { combatAIController.EndDecision(); }
  // A decision the battle finished without the stack's action (a catapult's, a berserk's, ...).
  void Flush(CombatManager& cm) {
    if (!open) return;
    End(cm);
    decisions.back().action = {};
  }

  std::vector<Decision> decisions;
  int battle = 0;

 private:
  void Start(CombatManager& cm) {
    open = true;
    start = lastEnd = ThreadSeconds();
    current = Decision{};
    current.battle = battle;
    current.round = cm.round;
    current.side = cm.actingStackSide;
    current.slot = cm.actingStackSlot;
    if (const CombatStack* s = cm.GetStack(cm.actingStackSide, cm.actingStackSlot)) current.creature = s->creatureId;
  }
  void End(CombatManager& cm) {
    if (!open) return;
    open = false;
    current.seconds = lastEnd - start;
    current.action = cm.currentAction;
    decisions.push_back(current);
  }

  bool open = false;
  double start = 0, lastEnd = 0;
  Decision current;
};

// The generator's text tables, for the siege walls' table (the world tables come with the folder).
std::optional<std::string> GeneratedText(const std::string& name) {
  static const DataSet data = [] {
    DataSet d;
    std::string error;
    if (!AddTextTables(TextTableSourceDir(), d, error)) std::fprintf(stderr, "text tables: %s\n", error.c_str());
    return d;
  }();
  const auto it = data.bitmapArchive.find(name);
  if (it == data.bitmapArchive.end()) return std::nullopt;
  return std::string(it->second.begin(), it->second.end());
}

uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v);
  return h * 1099511628211ull;
}

// The battles' world: a game of no map, the creature and spell tables of the generator.
struct Run {
  std::unique_ptr<Game> ownGame = std::make_unique<Game>();
  std::unique_ptr<CombatManager> manager = std::make_unique<CombatManager>();
  std::vector<BattlePlan> plans;

  Run() {
    Folder();
    SetTableTextSource(GeneratedText);
    if (!LoadSiegeWallTable()) std::fprintf(stderr, "the siege walls' table did not load\n");
    SetTableTextSource(nullptr);
    game = ownGame.get();
    combatManager = manager.get();
    settings.quickCombat = 1;
    hiddenBattleFinisher = &simulatedBattleFinisher;
    plans = MakePlans();
  }
};

Run& Shared() {
  static Run run;
  return run;
}

struct Totals {
  uint64_t checksum = 14695981039346656037ull;
  int64_t mainCalls = 0;
  int cutOff = 0;
  int wins[3] = {};
};

// Fights every battle of the run once with the installed controller.
Totals FightAll(TimedController* timed) {
  Run& run = Shared();
  Totals totals;
  for (int i = 0; i < BATTLES; ++i) {
    // Each battle starts from its plan: heroes and armies as they marched out.
    BattlePlan p = run.plans[i];
    Game& g = *run.ownGame;
    g.setup.difficulty = static_cast<uint8_t>(p.difficulty);
    for (int player = 0; player < 2; ++player) g.players[player].isHuman = p.humanSide == player;
    const bool siege = p.kind == BattleKind::SiegeWithHero || p.kind == BattleKind::SiegeGarrison;
    Hero* defender = p.kind == BattleKind::Field || p.kind == BattleKind::SiegeWithHero ? &p.defender : nullptr;
    const int defenderOwner = p.kind == BattleKind::Neutrals ? -1 : 1;
    CombatManager& cm = *run.manager;
    if (timed) timed->battle = i;
    cm.Init(mappoint::INVALID, &p.attacker, &p.attackerArmy, defenderOwner, siege ? &p.town : nullptr, defender,
            &p.defenderArmy, p.seedX, p.seedY, false);
    cm.Open(1);
    InputEvent event;
    int calls = 0;
    while (event.type != EVENT_EXIT_REQUEST && calls < MAX_MAIN_CALLS) {
      event = InputEvent{};
      cm.Main(event);
      if (timed) timed->Flush(cm);
      ++calls;
    }
    totals.mainCalls += calls;
    totals.cutOff += calls >= MAX_MAIN_CALLS;
    totals.wins[cm.battleResult == 0 ? 0 : cm.battleResult == 1 ? 1 : 2]++;
    totals.checksum = Mix(totals.checksum, cm.battleResult);
    totals.checksum = Mix(totals.checksum, cm.round);
    totals.checksum = Mix(totals.checksum, SharedRandomState());
    for (const Army* a : {&p.attackerArmy, &p.defenderArmy})
      for (int slot = 0; slot < ARMY_SLOTS; ++slot) totals.checksum = Mix(totals.checksum, a->counts[slot]);
    cm.Close();
  }
  return totals;
}

const char* KindName(int kind) {
  static const char* const NAMES[NUM_ACTION_KINDS] = {"none",   "spell", "move",    "defend", "retreat",
                                                      "surrender", "move+attack", "shoot", "wait", "wall shot",
                                                      "ability",   "heal",  "skip"};
  return kind >= 0 && kind < NUM_ACTION_KINDS ? NAMES[kind] : "?";
}

double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

void TimeEveryDecision() {
  TimedController timed;
  combatSideController = &timed;
  const double start = ThreadSeconds();
  const Totals totals = FightAll(&timed);
  const double total = ThreadSeconds() - start;
  combatSideController = nullptr;

  std::vector<double> stackTimes, towerTimes;
  uint64_t checksum = totals.checksum;
  for (const Decision& d : timed.decisions) {
    (d.tower ? towerTimes : stackTimes).push_back(d.seconds);
    checksum = Mix(checksum, d.action.kind);
    checksum = Mix(checksum, d.action.param1);
    checksum = Mix(checksum, d.action.param2);
    checksum = Mix(checksum, d.action.param3);
    checksum = Mix(checksum, d.tower ? d.slot : 0);
  }
  std::sort(stackTimes.begin(), stackTimes.end());
  std::sort(towerTimes.begin(), towerTimes.end());
  double sum = 0;
  for (double t : stackTimes) sum += t;

  std::printf("%d battles (field, neutrals, siege with hero, siege of a garrison): attacker won %d, defender %d, "
              "other %d, cut off %d\n",
              BATTLES, totals.wins[0], totals.wins[1], totals.wins[2], totals.cutOff);
  std::printf("whole run %.1f ms CPU, of it %.1f ms in %zu stack decisions; %zu tower targets\n", total * 1e3,
              sum * 1e3, stackTimes.size(), towerTimes.size());
  std::printf("stack decision: median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us (max / median %.1f)\n",
              Quantile(stackTimes, 0.5) * 1e6, Quantile(stackTimes, 0.9) * 1e6, Quantile(stackTimes, 0.99) * 1e6,
              stackTimes.empty() ? 0 : stackTimes.back() * 1e6,
              stackTimes.empty() ? 0 : stackTimes.back() / std::max(1e-9, Quantile(stackTimes, 0.5)));
  std::printf("tower target: median %.1f us, max %.1f us\n", Quantile(towerTimes, 0.5) * 1e6,
              towerTimes.empty() ? 0 : towerTimes.back() * 1e6);
  std::printf("decision checksum %016llx\n", static_cast<unsigned long long>(checksum));

  std::vector<Decision> slowest;
  for (const Decision& d : timed.decisions)
    if (!d.tower) slowest.push_back(d);
  const size_t shown = std::min<size_t>(15, slowest.size());
  std::partial_sort(slowest.begin(), slowest.begin() + static_cast<long>(shown), slowest.end(),
                    [](const Decision& a, const Decision& b) { return a.seconds > b.seconds; });
  std::printf("slowest decisions:\n");
  for (size_t k = 0; k < shown; ++k) {
    const Decision& d = slowest[k];
    const BattlePlan& p = Shared().plans[d.battle];
    static const char* const KINDS[] = {"field", "neutrals", "siege+hero", "siege"};
    std::printf("  %8.1f us  battle %3d (%s) round %2d  stack %d.%d creature %3d  %s %d %d %d\n", d.seconds * 1e6,
                d.battle, KINDS[static_cast<int>(p.kind)], d.round, d.side, d.slot, d.creature,
                KindName(d.action.kind), d.action.param1, d.action.param2, d.action.param3);
  }
}

void BM_BattlesByTheCombatAI(benchmark::State& state) {
  combatSideController = &combatAIController;
  int64_t calls = 0;
  for (auto _ : state) calls += FightAll(nullptr).mainCalls;
  combatSideController = nullptr;
  state.counters["actions"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattlesByTheCombatAI)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The baseline: the same battles with the battle's own least choice for every stack.
void BM_BattlesByTheLeastChoice(benchmark::State& state) {
  combatSideController = nullptr;
  int64_t calls = 0;
  for (auto _ : state) calls += FightAll(nullptr).mainCalls;
  state.counters["actions"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattlesByTheLeastChoice)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeEveryDecision();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  const auto ai = t.find("BM_BattlesByTheCombatAI"), least = t.find("BM_BattlesByTheLeastChoice");
  if (ai != t.end() && least != t.end() && least->second > 0)
    std::printf("the run by the combat AI: %.2f times the baseline of the least choice\n", ai->second / least->second);
  benchmark::Shutdown();
  return 0;
}
