// The town screen's dialogs that map objects open: the shipyard's purchase window, the tavern's
// hiring and the thieves' guild's ranking. The town layer provides them (installed by app/);
// without it the shipyard asks with a question box and the other two show nothing.
#pragma once

#include <cstdint>
#include <vector>

struct MapCell;

class MapTownDialogs {
 public:
  virtual ~MapTownDialogs() = default;
  // The shipyard's offer of a boat: true when the player buys.
  virtual bool OfferBoat();
  // The tavern at the packed point: its heroes for hire; the hired hero steps out there.
  virtual void VisitTavern(uint32_t point) { (void)point; }
  // The ranking of the players, with everything shown.
  virtual void ShowRanking() {}
  // The town chooser of the town teleport spell over the towns (ids) listed: the chosen town's
  // id, or -1 for Cancel.
  virtual int ChooseTownForSpell(const std::vector<int>& towns) {
    (void)towns;
    return -1;
  }
};

extern MapTownDialogs* mapTownDialogs;
// The installed dialogs, or the silent ones.
MapTownDialogs& TownDialogs();

// True when a boat or a hero stands on the cell where a shipyard launches its boats.
bool BoatSpotTaken(const MapCell& spot);
