/*
 * Builds the campaigns as game data: campaign files with their maps, the map-screen pictures,
 * bonus pictures and a saved campaign start. A campaign number c and scenario number s index the
 * parallel tables of texts and lands, so their rows must stay in step. For a map, the places its
 * starting bonuses point at are gathered first, a land plan is laid round them, and only then are
 * main towns and their heroes set from the gates the layout returns. The campaign file wraps those
 * maps behind a header, and AddCampaignData stores files and pictures in the data set.
 * WriteCampaignSave runs the first map through the game's own start-up, using global game state
 * that it resets before returning.
 */
#include "CampaignData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "CampaignMapArt.h"
#include "DataSet.h"
#include "GameMapsKit.h"
#include "GameMapsLand.h"
#include "IconArtKit.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"
#include "engine/core/BinaryReader.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "engine/core/Random.h"
#include "engine/media/VideoTable.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/ScenarioSetup.h"
#include "world/tables/CreatureTraits.h"

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

namespace {

constexpr uint32_t CAMPAIGN_FILE_VERSION = 1;
// Maps a campaign number to its entry in campaignLayouts. The value is also written into the
// campaign file, and it decides how many scenario slots that file has.
constexpr int CAMPAIGN_LAYOUT[CAMPAIGN_COUNT] = {1, 2, 6, 3, 4, 5, 7};
// How many leading slots of a campaign have a map. Each number must equal the length of the
// campaign's row in SCENARIOS and in Lands(), since both are indexed without a bounds check; slots
// past it are written empty.
constexpr int REAL_SCENARIOS[CAMPAIGN_COUNT] = {3, 4, 3, 3, 3, 4, 3};

struct CampaignText {
  const char* name;
  const char* description;
};

const CampaignText CAMPAIGNS[CAMPAIGN_COUNT] = {
    {"The Oath of Highmoor",
     "The old king lies dead and his heirs quarrel. Lord Aldric swore to keep the marches whole; now he must ride "
     "to keep that oath."},
    {"Embers of the South",
     "Fire-priests have woken the southern hills. Carry the banner of the dawn through four lands to put the "
     "embers out."},
    {"The Neutral Crown",
     "Neither good nor wicked, the Fen Council wants only to be left alone. To be left alone, it must first be "
     "feared."},
    {"The Long Winter",
     "Snow has lain on the north for three years. Somewhere past the ice a sorcerer keeps the spring locked away."},
    {"The Warlock's Ledger",
     "Every debt is written down, and the warlock Morvane means to collect them all, one kingdom at a time."},
    {"Ashes of the Old Kings",
     "The old kings were buried with their crowns. Dig them up, and their armies answer to whoever wears them."},
    {"The Hidden Vale",
     "A valley that is on no map, a people who never left it, and a road that opens only once a generation."},
};

// Name and description of each real scenario, campaign by campaign.
const std::vector<std::vector<CampaignText>> SCENARIOS = {
    {{"Riders at the Ford", "Cross the Ford of Anwen and take the village back from the raiders."},
     {"The Burned Mill", "Cross the river and drive the last raiders from the farmland round Millbrook."},
     {"Highmoor Keeps Its Word", "March on the usurper's hold and end the quarrel for good."}},
    {{"Smoke on the Hills", "Find the first of the fire-priests' temples and raze it."},
     {"The Ash Road", "Cross the scorched road while the priests gather their followers."},
     {"Glass Desert", "Sand turned to glass hides the second temple. Take the oasis towns."},
     {"The Last Ember", "The high priest waits in the mountain. Bring every soldier you have."}},
    {{"Council of Reeds", "The fen towns must choose a champion. Make sure they choose you."},
     {"Toll of the Marsh", "Traders pay to cross the fen. Those who refuse learn why they should."},
     {"A Crown of Two Colours", "Two factions claim the Council. Your first choice decides which one you lead."}},
    {{"Frozen Harbour", "Cross the frozen river and take the harbour town of Caldmere from the sorcerer's men."},
     {"The Pass of Bells", "Bells ring in the pass when the sorcerer's creatures come. Silence them."},
     {"Spring Unlocked", "The sorcerer's tower stands on the glacier. Tear it down."}},
    {{"Debts Called In", "The first kingdom owes Morvane gold. Collect it with an army."},
     {"The Ledger Below", "The ledger is kept under the capital. Come up from the caves and take it."},
     {"Paid in Full", "With the ledger in hand, every lord must now pay or fall."}},
    {{"The Barrow Fields", "The first crown lies under the barrows of the plain."},
     {"Ghost Crossing", "The dead guard the bridge. Make them yours."},
     {"The Iron Tomb", "The third crown rests in a tomb of iron in the hills."},
     {"Crown of Ash", "With three crowns, march on the last living king."}},
    {{"The Road Opens", "The road into the vale is open for one season. Get through it."},
     {"Keepers of the Vale", "The vale's keepers do not welcome strangers. Win them over or win the vale."},
     {"What the Vale Hides", "At the heart of the vale lies the reason it was hidden."}},
};

// The first hero the maps' bonus heroes are (none the campaigns reserve for themselves).
constexpr int FIRST_CAMPAIGN_HERO = 20;

// The rival's hero: one of twelve from here on, by the rival's town type (none a bonus hero nor
// one the campaigns hold back).
constexpr int RIVAL_HERO_BASE = 24;

// The town type a campaign's own towns are built in.
constexpr int CAMPAIGN_TOWN_TYPE[CAMPAIGN_COUNT] = {0, 1, 2, 0, 4, 5, 7};

// A tile where a bonus expects to find a town or a hero of the human player, with what must stand
// in its army.
struct Place {
  bool town;
  int x, y, level;
  std::set<int> creatures;  // creature types the bonuses add to
};

// Goes through the three bonuses of a scenario and collects the distinct places their gifts aim
// at. Gifts to the player as a whole need nothing on the map and are skipped. Two gifts for the
// same hero tile share one Place, while a town and a hero on the same tile stay apart because the
// town flag is compared too.
std::vector<Place> Targets(int c, int s) {
  std::vector<Place> places;
  for (int b = 0; b < 3; ++b)
    for (const campaign::BonusGift& g : campaign::StartingBonusGifts(c, s, b)) {
      if (g.target == campaign::BonusGift::Target::Player) continue;
      const bool town = g.target == campaign::BonusGift::Target::Town;
      auto it = std::find_if(places.begin(), places.end(), [&](const Place& p) {
        return p.x == g.x && p.y == g.y && p.level == g.level && p.town == town;
      });
      if (it == places.end()) {
        places.push_back({town, g.x, g.y, g.level, {}});
        // push_back may move the vector's storage, so the iterator is taken afresh before it is
        // used below.
        it = places.end() - 1;
      }
      // A set, so a creature type offered by two bonuses still gives one stack in the army.
      if (g.kind == campaign::BonusGift::Kind::Creatures) it->creatures.insert(g.what);
    }
  return places;
}

// Picks the smallest map side that leaves a margin beyond the farthest place. A place at x 31
// gives 35 and fits 36; one at x 32 gives 36, which is not below 36, so the map becomes 72.
// Without places the starting value 20 yields 36.
int MapSizeFor(const std::vector<Place>& places) {
  int far = 20;
  for (const Place& p : places) far = std::max({far, p.x + 4, p.y + 4});
  for (int size : {36, 72, 108, 144})
    if (far < size) return size;
  return 144;
}

// Gives five of each wanted creature type, so a creature bonus finds a stack of its type already
// there; when none is wanted, ten of the basic creature keep the army from being empty.
ArmyDef ArmyWith(const std::set<int>& creatures, int basic) {
  ArmyDef army;
  for (int type : creatures) army.push_back({type, 5});
  if (army.empty()) army.push_back({basic, 10});
  return army;
}

}  // namespace

// Finds a scenario's clip in two steps: the campaign's firstClip plus the scenario number selects
// the videoTable entry, whose clip name becomes the key. Only scenarios with a map are entered.
ClipSizes CampaignScenarioClipSizes() {
  ClipSizes sizes;
  for (int c = 0; c < CAMPAIGN_COUNT; ++c)
    for (int s = 0; s < REAL_SCENARIOS[c]; ++s) {
      const ScenarioClipArea area = ScenarioClipAreaOf(c, s);
      sizes[videoTable[campaignCatalogue[static_cast<size_t>(c)].firstClip + s].clip] = {area.width, area.height};
    }
  return sizes;
}

// Counts the slots of the campaign's layout, which can be more than REAL_SCENARIOS has; loops that
// build maps must use the latter.
int CampaignScenarioCount(int campaignNumber) { return campaignLayouts[static_cast<size_t>(CAMPAIGN_LAYOUT[campaignNumber])].scenarioCount; }

namespace {

// Each scenario's land, in a few words: its ground and the patches of other terrain on it, its
// river (none, or its kind, how often and how it is crossed), the rival's seat and whether the
// scenario is won by taking it (else by defeating every rival), the neutral towns to win over,
// how strongly the land is guarded, and what the sign by the first crossing says.
struct ScenarioLand {
  uint8_t ground;
  std::vector<std::pair<uint8_t, int>> patches;  // terrain, how many patches of it
  uint8_t river;     // 0 none, 1 clear, 2 icy, 3 muddy; ROCK a ridge crossed at its passes
  int crossings;     // how many times the river is crossed
  bool bridges;      // crossed by bridges (else by fords)
  const char* seat;  // the rival's town
  bool takeSeat;     // won by taking the seat
  // MakeCampaignMap places the first two at most; a third name would be ignored.
  std::vector<const char*> neutrals;
  int guardLevel;
  const char* sign;  // "" none
  // Creature type to guard the crossings, handed to the land plan as it is; -1 when the row names
  // none. The Ghost Crossing sets 4 * 14 + 2 = 58, the third creature of town type 4 at fourteen
  // types to a town.
  int crossingGuard = -1;
};

// Indexed [campaign][scenario] in the same order as SCENARIOS. The table is a function static, so
// it is built on the first call and the reference stays valid afterwards.
const std::vector<std::vector<ScenarioLand>>& Lands() {
  static const std::vector<std::vector<ScenarioLand>> lands = {
      {{GRASS, {{DIRT, 2}, {SWAMP, 1}}, 1, 1, false, "Anwen", true, {}, 0,
        "The Ford of Anwen. The raiders hold the village on the far bank."},
       {GRASS, {{DIRT, 4}}, 1, 2, true, "Millbrook", false, {"Oakfield"}, 1,
        "Millbrook: the mill burned, the granaries empty. The raiders camp beyond the river."},
       {GRASS, {{ROUGH, 2}, {DIRT, 1}}, 1, 2, true, "Highmoor", true, {}, 2,
        "The usurper's banners fly over Highmoor, across the river."}},
      {{ROUGH, {{DIRT, 2}, {LAVA, 1}}, 3, 1, false, "Emberfane", true, {}, 0,
        "Smoke rises beyond the ford. The temple of Emberfane lies that way."},
       {DIRT, {{ROUGH, 2}, {LAVA, 2}}, 3, 2, true, "Cinderwick", false, {}, 1,
        "The Ash Road. Burned villages to the end of it."},
       {SAND, {{DIRT, 2}, {ROUGH, 1}}, 0, 0, false, "Glassmere", false, {"Palm Well", "Sweetwater"}, 1, ""},
       {ROUGH, {{LAVA, 3}, {DIRT, 1}}, 3, 1, true, "Embermount", true, {}, 2,
        "The Ember Mountain. The high priest waits inside."}},
      {{SWAMP, {{GRASS, 3}}, 3, 2, false, "Dryhold", false, {"Reedholm", "Marrowfen"}, 0,
        "The Council of Reeds meets at Reedholm. The dry lands lie over the river."},
       {SWAMP, {{GRASS, 2}, {DIRT, 1}}, 3, 2, true, "Tollgate", false, {}, 1,
        "The old causeway. Pay the toll at Tollgate."},
       {SWAMP, {{GRASS, 2}, {SAND, 1}}, 3, 2, false, "Westwater", false, {"Eastreed"}, 2,
        "East lie the old families of the reeds, west the captains of the waters."}},
      {{SNOW, {{ROUGH, 1}, {GRASS, 1}}, 2, 1, false, "Caldmere", true, {}, 0,
        "Caldmere harbour, held by the sorcerer's men. Its fleet lies idle."},
       {SNOW, {{ROUGH, 3}}, ROCK, 1, false, "Bellhold", false, {}, 2,
        "The Pass of Bells. When the bells ring, the sorcerer's creatures are crossing."},
       {SNOW, {{ROUGH, 1}}, 2, 1, true, "Rimespire", true, {}, 3,
        "The sorcerer's tower stands on the glacier, beyond the bridge."}},
      {{GRASS, {{DIRT, 2}, {SWAMP, 1}}, 1, 1, true, "Goldhaven", true, {}, 1,
        "Goldhaven: the first name in the ledger."},
       {DIRT, {{ROUGH, 1}}, 0, 0, false, "Ledgerhall", false, {}, 1, ""},
       {DIRT, {{GRASS, 2}, {ROUGH, 1}}, 3, 2, false, "Lordsrest", false, {"Payne", "Oldcoin"}, 2,
        "Every lord past this river owes the ledger."}},
      {{DIRT, {{GRASS, 2}, {SWAMP, 1}}, 0, 0, false, "Barrowgate", false, {}, 1, ""},
       {DIRT, {{SWAMP, 2}}, 1, 1, true, "Ghostford", false, {}, 1,
        "The Ghost Crossing. The dead keep the bridge.", 4 * 14 + 2},
       {ROUGH, {{DIRT, 2}}, 0, 0, false, "Iron Tomb", true, {}, 2, ""},
       {GRASS, {{DIRT, 1}, {ROUGH, 1}}, 1, 2, true, "Kingsrest", true, {"Ashby"}, 3,
        "The last living king keeps Kingsrest, over the river."}},
      {{SNOW, {{GRASS, 3}}, 2, 1, false, "Valegate", false, {}, 1,
        "The mountain road. Open for one season."},
       {GRASS, {{SWAMP, 1}, {DIRT, 1}}, 1, 2, false, "Keepershold", false, {"Hollowmere", "Stillwater"}, 2,
        "The keepers of the vale watch this river."},
       {GRASS, {{ROUGH, 1}, {SNOW, 1}}, 0, 0, false, "Heartvale", true, {}, 2, ""}},
  };
  return lands;
}

}  // namespace

// Builds the map of scenario s of campaign c; s must be below REAL_SCENARIOS[c]. Bonus heroes go
// on the map before the land is laid and are listed in the plan's keep, while towns are only
// planned. LayOutLand then settles the gates, from which the main towns, the victory condition and
// the remaining heroes follow.
MapFileDef MakeCampaignMap(int c, int s) {
  const std::vector<Place> places = Targets(c, s);
  // One place below the surface is enough to give the map its second level, and later the gates
  // that lead there.
  const bool underground = std::any_of(places.begin(), places.end(), [](const Place& p) { return p.level > 0; });
  MapBuilder b(MapSizeFor(places), underground);
  MapFileDef& m = b.map;
  const int n = m.size;
  m.name = SCENARIOS[static_cast<size_t>(c)][static_cast<size_t>(s)].name;
  m.description = SCENARIOS[static_cast<size_t>(c)][static_cast<size_t>(s)].description;
  const ScenarioLand& land = Lands()[static_cast<size_t>(c)][static_cast<size_t>(s)];
  const campaign::ScenarioSettings settings = campaign::BuiltInSettingsOf(c, s);
  // The mask keeps the number within 0 to 7 so that it can index the player array.
  const int human = settings.human[0] & 7;
  const int townType = CAMPAIGN_TOWN_TYPE[c];
  const int basic = townType * 14;  // the first creature of the town type
  // When both settings name the same player the set holds one entry, and that player is set up
  // once.
  std::set<int> humans{human, settings.human[1] & 7};
  // The rival takes the lowest number no human may play: with humans 0 and 1 it is player 2.
  int rival = 0;
  while (humans.count(rival)) ++rival;
  for (int p : humans) {
    MapPlayerDef& pl = m.players[static_cast<size_t>(p)];
    pl.human = pl.computer = 1;
    // One bit per town type, so type 5 gives 32 and the side may be nothing else. The rival's 0xFF
    // below allows all eight.
    pl.townTypes = static_cast<uint8_t>(1 << townType);
  }
  MapPlayerDef& enemy = m.players[static_cast<size_t>(rival)];
  enemy.computer = 1;
  enemy.townTypes = 0xFF;
  enemy.aiBehaviour = 1;

  // The bonuses' heroes stand where the bonuses look for them; the land is laid round them.
  LandPlan plan;
  plan.ground = land.ground;
  plan.guardLevel = land.guardLevel;
  plan.crossingGuard = land.crossingGuard;
  // Unique to the scenario as long as s stays below 16: campaign 2, scenario 1 gives 34. The
  // patches further down are scattered from the same number.
  plan.seed = static_cast<uint32_t>(1 + 16 * c + s);
  // The amounts grow with the map's side: 36 gives 3 riches, 6 sights and 18 woods, 144 gives 8,
  // 15 and 72.
  plan.riches = 2 + n / 24;
  plan.sights = 3 + n / 12;
  plan.woods = n / 2;
  bool anyHero = false;
  // Shared by the bonus heroes here and the home hero placed at the end, so no two get the same
  // id. Ids 20 to 23 lie below RIVAL_HERO_BASE, which leaves room for four.
  int nextHero = FIRST_CAMPAIGN_HERO;
  // Summed over towns and heroes alike; their mean becomes the player's home. With no places the
  // centre of the map is used, which also avoids dividing by zero.
  int sumX = 0, sumY = 0;
  for (const Place& p : places) {
    sumX += p.x;
    sumY += p.y;
    if (p.town) continue;
    HeroDef hero;
    hero.owner = static_cast<uint8_t>(human);
    // Named heroes: a random one needs a free hero of the town type, which a map cannot count on.
    hero.heroId = static_cast<uint8_t>(nextHero++);
    hero.army = ArmyWith(p.creatures, basic);
    b.Put(34, 0, p.x, p.y, p.level, Hero(hero));
    // Tells the planner about the tile, since the hero already stands there when the land is laid.
    plan.keep.push_back(Point{p.x, p.y, p.level});
    anyHero = true;
  }
  // The human player's side of the map, and the rival's seat in the corner farthest from it.
  const Point home = places.empty() ? Point{n / 2, n / 2, 0}
                                    : Point{sumX / static_cast<int>(places.size()), sumY / static_cast<int>(places.size()), 0};
  // Distances are in steps along x plus steps along y, and a corner wins only when strictly
  // farther, so a tie keeps the earlier one. On a 36 map with home at (18, 18) every corner is 22
  // away and the seat stays at (8, 6).
  Point seat{8, 6, 0};
  for (const Point& corner : {Point{n - 8, 6, 0}, Point{8, n - 6, 0}, Point{n - 8, n - 6, 0}})
    if (std::abs(corner.x - home.x) + std::abs(corner.y - home.y) > std::abs(seat.x - home.x) + std::abs(seat.y - home.y))
      seat = corner;
  if (land.river) {
    River river;
    river.ridge = land.river == ROCK;
    river.kind = river.ridge ? 0 : land.river;
    // The river runs across the longer of the two distances between home and seat, so that it
    // separates them. With home at x 60 and the seat at x 8 it flows north to south at x 34,
    // halfway.
    river.northSouth = std::abs(seat.x - home.x) >= std::abs(seat.y - home.y);
    const int across = river.northSouth ? (home.x + seat.x) / 2 : (home.y + seat.y) / 2;
    // Keeps the river off the map's edge, even when home and seat lie close to the same side.
    river.at = std::clamp(across, 4, n - 6);
    for (int k = 0; k < land.crossings; ++k) {
      // A single crossing sits halfway between home and seat along the river; several are spread
      // evenly over the map, so two on a 72 map fall at 24 and 48.
      const int along = land.crossings == 1 ? (river.northSouth ? (home.y + seat.y) / 2 : (home.x + seat.x) / 2)
                                            : n * (k + 1) / (land.crossings + 1);
      river.crossings.push_back(Crossing{std::clamp(along, 3, n - 4), land.bridges});
    }
    plan.rivers.push_back(river);
  }
  for (size_t k = 0; k < land.patches.size(); ++k)
    for (int j = 0; j < land.patches[k].second; ++j) {
      // Mixes seed, terrain entry and patch number into one value, from which both coordinates are
      // taken. Overflow simply wraps, and keeping the low 32 bits makes the result the same
      // whatever the width of size_t.
      const uint32_t h = static_cast<uint32_t>(plan.seed * 7919u + k * 131u + static_cast<uint32_t>(j) * 977u);
      plan.patches.push_back(Patch{land.patches[k].first, static_cast<int>(h % static_cast<uint32_t>(n)),
                                   static_cast<int>((h / 97u) % static_cast<uint32_t>(n)), 2 + n / 12});
    }
  if (std::strlen(land.sign) > 0) plan.signs.push_back(land.sign);

  // The human player's towns: the bonuses' own, else a home town on the player's side.
  for (const Place& p : places) {
    if (!p.town) continue;
    LandTown town;
    town.owner = human;
    town.type = townType;
    // The bonuses look the town up by these coordinates, so exact is left at its default here,
    // whereas the towns invented below set it to false.
    town.gate = Point{p.x, p.y, p.level};
    town.garrison = ArmyWith(p.creatures, basic);
    plan.towns.push_back(town);
  }
  // Only a surface town counts. A campaign whose bonus town lies in the caves still gets a home
  // town above, because a main town must be on level 0.
  const bool ownTown = std::any_of(places.begin(), places.end(), [](const Place& p) { return p.town && p.level == 0; });
  if (!ownTown) {
    LandTown town;
    town.owner = human;
    town.type = townType;
    // Slightly up and left of home, so home (18, 18) gives a gate at (15, 15); the clamp keeps
    // room for the town near an edge.
    town.gate = Point{std::clamp(home.x - 3, 4, n - 5), std::clamp(home.y - 3, 4, n - 3), 0};
    town.exact = false;
    plan.towns.push_back(town);
  }
  // Three types on, wrapping at eight: the player's type 0 meets type 3, and type 5 meets type 0.
  // The two sides never share a type, and the offsets 5 and 6 of the neutral towns differ from
  // both.
  const int rivalType = (townType + 3) % 8;
  LandTown theirs;
  theirs.owner = rival;
  theirs.type = rivalType;
  theirs.gate = seat;
  theirs.exact = false;
  theirs.name = std::string(land.seat);
  // First and third creature of the rival's town type, in numbers that rise with the guard level:
  // level 2 gives 24 and 10.
  theirs.garrison = ArmyDef{{rivalType * 14, 12 + 6 * land.guardLevel}, {rivalType * 14 + 2, 4 + 3 * land.guardLevel}};
  plan.towns.push_back(theirs);
  // The other two corners of the rectangle spanned by home and seat, which the loop then pulls
  // halfway to the map's centre. With n 36, home (18, 18) and seat (8, 6), the first spot (8, 18)
  // becomes (13, 18).
  const Point neutralSpots[2] = {{seat.x, home.y, 0}, {home.x, seat.y, 0}};
  for (size_t k = 0; k < land.neutrals.size() && k < 2; ++k) {
    LandTown town;
    town.type = (townType + 5 + static_cast<int>(k)) % 8;
    town.gate = Point{std::clamp((neutralSpots[k].x + n / 2) / 2, 5, n - 6), std::clamp((neutralSpots[k].y + n / 2) / 2, 5, n - 4), 0};
    town.exact = false;
    town.name = std::string(land.neutrals[k]);
    town.garrison = ArmyDef{{town.type * 14 + 2, 10 + 4 * land.guardLevel}};
    plan.towns.push_back(town);
  }
  if (underground) {
    // A gate down from the home town, and one up beside the town in the caves.
    for (const Place& p : places)
      if (p.level > 0) plan.gates.push_back(Point{std::clamp(p.x + 4, 3, n - 4), std::clamp(p.y + 3, 3, n - 4), p.level});
    // One gate on the surface beside home, in addition to one for each underground place, whether
    // that place is a town or a hero.
    plan.gates.push_back(Point{std::clamp(home.x + 3, 3, n - 4), std::clamp(home.y + 4, 3, n - 4), 0});
  }
  // The plan must be complete by now. The gates come back in the order of plan.towns, and the loop
  // below relies on that.
  const LandLaid laid = LayOutLand(b, plan);

  // Each side's main town, and a named hero before its gate where the side has none: the game
  // cannot count on a free hero of the town's type for a campaign's side.
  size_t k = 0;
  bool mainSet = false;
  for (const LandTown& t : plan.towns) {
    // The counter advances before any continue, otherwise a skipped town would shift every later
    // gate onto the wrong town.
    const Point gate = laid.gates[k++];
    // Passes over neutral towns (owner 255), towns in the caves, and the human player's towns
    // after the first, which alone becomes the main town.
    if (t.owner == 255 || gate.level != 0 || (t.owner == human && mainSet)) continue;
    MapPlayerDef& pl = m.players[static_cast<size_t>(t.owner)];
    pl.hasMainTown = 1;
    pl.townX = static_cast<uint8_t>(gate.x);
    pl.townY = static_cast<uint8_t>(gate.y);
    if (t.owner == human) mainSet = true;
    // Uses the gate as laid, not the planned seat, because the seat was not marked exact. Without
    // takeSeat the map's default victory condition stands.
    if (t.owner == rival && land.takeSeat) m.victory = Victory(6, true, false, Position(gate.x, gate.y, 0));
    // A bonus hero already serves the human side; the rival has none on the map and so goes on to
    // receive one.
    if (t.owner == human && anyHero) continue;
    HeroDef hero;
    hero.owner = static_cast<uint8_t>(t.owner);
    // The rival's id depends on its town type: type 3 gives 24 + 36 = 60.
    hero.heroId = static_cast<uint8_t>(t.owner == human ? nextHero++ : RIVAL_HERO_BASE + 12 * rivalType);
    hero.army = t.owner == human ? ArmyWith({}, basic)
                                 : ArmyDef{{rivalType * 14, 10 + 5 * land.guardLevel}, {rivalType * 14 + 2, 3 + 2 * land.guardLevel}};
    // One tile below the gate, which is known only after the land is laid; for that reason these
    // heroes come later than the bonus heroes.
    b.Put(34, 0, gate.x, gate.y + 1, 0, Hero(hero));
  }
  return m;
}

// Writes version, layout, name and description, then a record for each slot, and finally the map
// bytes in slot order. Texts carry their length in front and no terminator. A slot without a
// scenario gets an empty name, map size 0 and an empty mask.
std::vector<uint8_t> MakeCampaignFile(int c) {
  const int layout = CAMPAIGN_LAYOUT[c];
  const int count = CampaignScenarioCount(c);
  // One bit per slot, rounded up to whole bytes: 8 slots take 1 byte, 9 take 2.
  const int maskBytes = (count + 7) / 8;
  BinaryWriter w;
  w.U32(CAMPAIGN_FILE_VERSION);
  w.I8(static_cast<int8_t>(layout));
  const std::string name = CAMPAIGNS[c].name, description = CAMPAIGNS[c].description;
  w.U32(static_cast<uint32_t>(name.size()));
  w.Bytes(name.data(), name.size());
  w.U32(static_cast<uint32_t>(description.size()));
  w.Bytes(description.data(), description.size());
  // The maps are held back because the records, which state their sizes, come before the first
  // map's bytes.
  std::vector<MapBytes> maps;
  for (int s = 0; s < count; ++s) {
    const bool real = s < REAL_SCENARIOS[c];
    const std::string mapName = real ? std::string(SCENARIOS[static_cast<size_t>(c)][static_cast<size_t>(s)].name) : "";
    maps.push_back(real ? WriteMapFile(MakeCampaignMap(c, s)) : MapBytes{});
    w.U32(static_cast<uint32_t>(mapName.size()));
    w.Bytes(mapName.data(), mapName.size());
    w.U32(static_cast<uint32_t>(maps.back().size()));
    // Each scenario needs the one before it won.
    std::vector<uint8_t> mask(static_cast<size_t>(maskBytes), 0);
    // Sets the bit of the preceding scenario: s = 3 sets bit 2, value 4. The first scenario keeps
    // an all-zero mask and is open from the start.
    if (real && s > 0) mask[static_cast<size_t>((s - 1) / 8)] |= static_cast<uint8_t>(1 << ((s - 1) % 8));
    w.Bytes(mask.data(), mask.size());
  }
  for (const MapBytes& map : maps) w.Bytes(map.data(), map.size());
  return w.Take();
}

namespace {

// --- Pictures ----------------------------------------------------------------------------------

PaletteColours RegionPalette(int hue) {
  // Entry 0 stays black as the ground outside a shape, 1 to 16 are the region's shades, 20 to 23
  // have fixed roles, and the colour cube fills 30 to 209. Drawing code here uses these numbers
  // directly, so moving an entry means changing it there as well.
  PaletteColours p{};
  for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = {0, 0, 0};
  // The hue's four shades repeat four times, each step lifted by 6 more, up to 90 at the last; the
  // sum is capped at 255 so that it cannot wrap to a dark value.
  for (int i = 0; i < 16; ++i) {
    const Rgb base = InterfaceHueColour(hue, i % 4);
    const int lift = i * 6;
    p[static_cast<size_t>(1 + i)] = {static_cast<uint8_t>(std::min(255, base.red + lift)),
                                     static_cast<uint8_t>(std::min(255, base.green + lift)),
                                     static_cast<uint8_t>(std::min(255, base.blue + lift))};
  }
  p[20] = {250, 240, 200};  // the label
  p[21] = {40, 30, 20};     // the outline
  p[22] = {120, 120, 120};  // a won region's grey
  p[23] = {255, 215, 60};   // the selected region's rim
  // A colour cube (six reds, six greens, five blues) for the painted pictures on the plates.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 5; ++b)
        p[static_cast<size_t>(30 + 30 * r + 5 * g + b)] = {static_cast<uint8_t>(51 * r), static_cast<uint8_t>(51 * g),
                                                           static_cast<uint8_t>(255 * b / 4)};
  return p;
}

// A drawing shrunk into the w x h box at (x, y) of a plate, outlined, in the plate's colours.
void PaintDrawing(IndexedCanvas& c, const combatart::LargeDrawing& d, int x, int y, int w, int h) {
  // Shrinking comes first so that the outline is drawn at the final size and not reduced along
  // with the picture.
  FramePicture f = combatart::Shrink(&d, {w, h, w, 1, false, 1}, nullptr);
  combatart::OutlinePicture(f);
  combatart::PaintIntoPanel(c, f, x, y);
}

// What a starting bonus gives, drawn: its first gift (a chest of treasure for several
// resources); a bonus that chooses a side for the player, a champion's helm, or for the
// council's choice (the third) a four-leaf clover of fortune.
combatart::LargeDrawing GiftDrawing(const std::vector<campaign::BonusGift>& gifts, int bonus) {
  using Kind = campaign::BonusGift::Kind;
  constexpr int HEAD_SLOT = 0, CLOVER = 9, CHEST = 7;
  // No gifts means the bonus is a choice: the first two show the helm, the third the clover.
  if (gifts.empty())
    return bonus < 2 ? combatart::DrawArtifactPicture(combatart::ArtifactWornOn(HEAD_SLOT)) : combatart::DrawMotifLarge(CLOVER);
  // Only the first gift is drawn. The single exception is a list that starts with a resource and
  // has more entries, which shows the chest.
  const campaign::BonusGift& g = gifts[0];
  switch (g.kind) {
    case Kind::Artifact: return combatart::DrawArtifactPicture(g.what);
    case Kind::Creatures: return combatart::DrawFigure(std::clamp(g.what, 0, NUM_CREATURES - 1));
    case Kind::Scroll: return combatart::DrawSpellEmblem(g.what);
    case Kind::Skill: return combatart::DrawMotifLarge(std::clamp(g.what, 0, 27));
    case Kind::Building: return combatart::DrawHallPicture(1);
    case Kind::Resource: return combatart::DrawResource(gifts.size() > 1 ? CHEST : std::clamp(g.what, 0, 6));
  }
  return combatart::DrawResource(CHEST);
}

// A region: an irregular blob (its click shape) with a stronghold of the land on it.
void AddRegionPictures(DataSet& data, const CampaignRegion& region, int hue, const combatart::LargeDrawing& stronghold) {
  // Paints the same shape three times: kind 0 in the land's shades, kind 1 with the bright rim of
  // a selected region, kind 2 filled with the grey of a won one. The outline depends only on the
  // angle and region.x, so the three pictures cover each other exactly.
  constexpr int W = 96, H = 72;
  for (int kind = 0; kind < 3; ++kind) {
    IndexedCanvas c(W, H, 0);
    c.palette = RegionPalette(hue);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double dx = (x - W / 2.0) / (W / 2.0 - 2), dy = (y - H / 2.0) / (H / 2.0 - 2);
        // Five waves round the edge, with region.x shifting their phase so that regions differ.
        // The limit below then lies between 0.73 and 0.97 of the half size, which keeps the blob
        // inside the picture.
        const double wobble = 0.12 * std::sin(std::atan2(dy, dx) * 5 + region.x * 0.1);
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r > 1.0 + wobble - 0.15) continue;
        const bool rim = r > 0.92 + wobble - 0.15;
        // Brightest in the middle, where r = 0 gives entry 15, and falling towards the edge: r =
        // 0.75 gives entry 4. The rim, tested last, overrides both this and the grey.
        uint8_t index = static_cast<uint8_t>(1 + std::clamp(static_cast<int>((1.0 - r) * 14), 0, 15));
        if (kind == 2) index = 22;
        if (rim) index = kind == 1 ? 23 : 21;
        c.Put(x, y, index);
      }
    PaintDrawing(c, stronghold, W / 2 - 20, H / 2 - 19, 40, 36);
    data.AddBitmapEntry(CampaignRegionPicture(region, kind), WritePicture8(c));
  }
}

void AddBackground(DataSet& data, int layout, const CampaignLayout& l) {
  RgbCanvas c(800, 600, {0, 0, 0});
  const Rgb tints[CAMPAIGN_LAYOUT_COUNT] = {{60, 80, 50},  {50, 90, 60},  {110, 80, 40}, {70, 90, 110},
                                            {90, 40, 50},  {60, 50, 70},  {60, 90, 80},  {80, 70, 100}};
  // The places of the scenarios the campaign plays here (the rest are empty slots).
  int scenarios = 0;
  // Takes the largest count among the campaigns that use this layout, then limits it to the
  // layout's slots, so the painter is never told of more places than exist.
  for (int campaignNumber = 0; campaignNumber < CAMPAIGN_COUNT; ++campaignNumber)
    if (CAMPAIGN_LAYOUT[campaignNumber] == layout) scenarios = std::max(scenarios, REAL_SCENARIOS[campaignNumber]);
  PaintCampaignMap(c, l, layout, std::min(scenarios, l.scenarioCount), tints[layout]);
  c.FrameRect(0, 0, 800, 600, {180, 150, 80}, 4);
  if (!l.title.empty()) c.Text(24, 560, 22, l.title, {240, 230, 200}, true);
  data.AddBitmapEntry(l.background, WritePicture24(c));
}

void AddBonusPicture(DataSet& data, int c, int s, int b) {
  IndexedCanvas p(58, 64, 1);
  p.palette = RegionPalette(3 + 2 * b);
  p.FillRect(2, 2, 54, 60, static_cast<uint8_t>(6 + 3 * b));
  p.FrameRect(0, 0, 58, 64, 21, 2);
  PaintDrawing(p, GiftDrawing(campaign::StartingBonusGifts(c, s, b), b), 4, 4, 50, 56);
  char name[32];
  // The name is built from the campaign's prefix, a letter for the scenario and a digit for the
  // bonus counted from 1: scenario 1, bonus 0 ends in "b1.pcx".
  std::snprintf(name, sizeof name, "cbon%s%c%1d.pcx", campaignCatalogue[static_cast<size_t>(c)].prefix, 'a' + s, b + 1);
  data.AddBitmapEntry(name, WritePicture8(p));
}

void AddBriefingPanel(DataSet& data) {
  IndexedCanvas c(330, 585, 2);
  c.palette = RegionPalette(1);
  c.FrameRect(0, 0, 330, 585, 23, 3);
  for (int y : {48, 200, 392, 420}) c.FillRect(16, y, 298, 2, 21);
  data.AddBitmapEntry("campbrf.pcx", WritePicture8(c));
}

}  // namespace

void AddSelectionBackdrops(DataSet& data) {
  const Rgb moods[2] = {{70, 90, 110}, {110, 80, 40}};
  for (int variant = 0; variant < 2; ++variant) {
    RgbCanvas c(800, 600, {0, 0, 0});
    // The numbers from CAMPAIGN_LAYOUT_COUNT on belong to no real layout, so these backdrops have
    // their own, and a count of 0 means no scenario places are played on them.
    PaintCampaignMap(c, campaignLayouts[0], CAMPAIGN_LAYOUT_COUNT + variant, 0, moods[variant]);
    // Dims the finished picture to three fifths, so 200 becomes 120.
    for (Rgb& p : c.pixels)
      p = {static_cast<uint8_t>(p.red * 3 / 5), static_cast<uint8_t>(p.green * 3 / 5), static_cast<uint8_t>(p.blue * 3 / 5)};
    data.AddBitmapEntry("gamselb" + std::to_string(variant) + ".pcx", WritePicture24(c));
  }
}

void AddCampaignData(DataSet& data) {
  for (int c = 0; c < CAMPAIGN_COUNT; ++c)
    data.AddBitmapEntry(campaignCatalogue[static_cast<size_t>(c)].file, MakeCampaignFile(c));
  // A set, so a layout shared by several campaigns would have its pictures written once.
  std::set<int> layouts(std::begin(CAMPAIGN_LAYOUT), std::end(CAMPAIGN_LAYOUT));
  for (int layout : layouts) {
    const CampaignLayout& l = campaignLayouts[static_cast<size_t>(layout)];
    // The background comes first, then region pictures for every slot of the layout, including
    // those no scenario uses; their hues cycle through 2 to 7.
    AddBackground(data, layout, l);
    // The regions' strongholds: a palisade, a citadel or a castle in turn.
    for (int r = 0; r < l.scenarioCount; ++r)
      AddRegionPictures(data, l.regions[static_cast<size_t>(r)], 2 + r % 6, combatart::DrawFortPicture(r % 3));
  }
  // Bonus pictures, unlike region pictures, are made only for scenarios that have a map.
  for (int c = 0; c < CAMPAIGN_COUNT; ++c)
    for (int s = 0; s < REAL_SCENARIOS[c]; ++s)
      for (int b = 0; b < CampaignBonusCount(c, s); ++b) AddBonusPicture(data, c, s, b);
  AddBriefingPanel(data);
  AddSelectionBackdrops(data);
  AddButtonSprite(data, "CBBEGIB.DEF", 146, 40, 5, "Begin");
  AddButtonSprite(data, "CBRESTB.DEF", 146, 40, 2, "Restart");
  AddButtonSprite(data, "CBCANCB.DEF", 146, 40, 0, "Cancel");
  AddButtonSprite(data, "CBVIDEB.DEF", 64, 30, 10, "Video");
}

// Starts the first campaign's first scenario and saves it. The map has to exist as a file because
// the game opens it by name, so it is written under MAPS for the time of the call. Returns false
// with a message in error when a step fails.
bool WriteCampaignSave(const std::string& out, std::string& error) {
  const MapBytes map = WriteMapFile(MakeCampaignMap(0, 0));
  const std::string path = out + "/MAPS/campaign.tmp";
  if (!platform::WriteFileAtomically(path, map.data(), map.size())) {
    error = "cannot write " + path;
    return false;
  }
  auto g = std::make_unique<Game>();
  // The global points at an object this function owns, so it must be set back to null before g
  // goes out of scope.
  game = g.get();
  for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
  g->day = g->week = g->month = 1;
  // The campaign state is filled in before the scenario settings are applied and the game is
  // started.
  campaign::SetCurrent(*g, 0, 0);
  campaign::SetFileName(*g, campaignCatalogue[0].file);
  campaign::SetScenarioCount(*g, CampaignScenarioCount(0));
  campaign::SetAvailable(*g, 0, true);
  campaign::SetChosenBonus(*g, 0);
  campaignGameFlag = true;
  humanPlayerCount = 1;
  // A fixed seed, so that the random draws of the start-up begin from the same point on each run.
  SeedRandom(1);
  // ApplyScenarioHeader is given no file name, so the setup must hold it beforehand.
  std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "campaign.tmp");
  bool ok = g->ApplyScenarioHeader(nullptr);
  if (ok) {
    campaign::ApplyScenarioSettings(*g);
    const int human = campaign::BuiltInSettingsOf(0, 0).human[0];
    g->players[human].isHuman = g->players[human].isLocal = 1;
    // The human and local player are settled before the current player is chosen and the game
    // starts.
    localPlayerIndex = human;
    SetInitialCurrentPlayer(*g);
    // The save is attempted only when the start succeeded. A message left by StartNewGame is kept;
    // the general one is used only if error is still empty.
    ok = g->StartNewGame("campaign.tmp", nullptr, &error) && g->SaveGame("Highmoor.CGM", false, true, true, false);
    if (!ok && error.empty()) error = "cannot write GAMES/Highmoor.CGM";
  } else {
    error = "the campaign's first map has no scenario header";
  }
  // Reached on success and on failure alike, so the globals are reset and the temporary map is
  // removed either way. The early return above happens before any of them is touched.
  campaignGameFlag = false;
  localPlayerIndex = 0;
  game = nullptr;
  std::remove(path.c_str());
  return ok;
}

}  // namespace datagen
