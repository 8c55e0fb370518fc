// datagen OUTDIR: writes the whole game folder (archives, clips, samples, music, maps) from
// the game's own material. The output is the same bytes on every run.
#include <cstdio>
#include <map>
#include <string>

#include "AdventureArt.h"
#include "AdventureWindowArt.h"
#include "CampaignData.h"
#include "CombatArt.h"
#include "CombatBarArt.h"
#include "CombatPopupArt.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "GameMaps.h"
#include "HeroScreenArt.h"
#include "InterfacePictures.h"
#include "LodWriter.h"
#include "MainMenuArt.h"
#include "MultiplayerArt.h"
#include "MediaData.h"
#include "ObstacleArt.h"
#include "OverviewArt.h"
#include "SelectionWindowArt.h"
#include "SystemScreensArt.h"
#include "SpritesAndFonts.h"
#include "StatusPanelArt.h"
#include "TextTables.h"
#include "ToolkitPictures.h"
#include "MarketArt.h"
#include "ObjectScreensArt.h"
#include "RecruitArt.h"
#include "SavedGames.h"
#include "SpellBookArt.h"
#include "SpellEffectArt.h"
#include "TownArt.h"
#include "TownDialogArt.h"
#include "TownShopArt.h"
#include "WorldTables.h"
#include "WorldViewArt.h"
#include "platform/Paths.h"

namespace {

bool WriteLooseFiles(const std::string& out, const DataSet& data) {
  for (const auto& [path, bytes] : data.files) {
    std::string full = out + "/" + path;
    std::string dir = full.substr(0, full.find_last_of('/'));
    if (!platform::MakeDirectories(dir) || !platform::WriteFileAtomically(full, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "datagen: cannot write %s\n", full.c_str());
      return false;
    }
  }
  return true;
}

// Writes one archive of the data set. Text tables get their directory type; entries are
// compressed where that makes them smaller.
bool WriteArchive(const std::string& path, const std::map<std::string, DataSet::Bytes>& entries) {
  std::vector<LodWriterEntry> list;
  for (const auto& [name, bytes] : entries) list.push_back({name, bytes, LodEntryTypeFor(name), true});
  std::vector<uint8_t> archive;
  std::string error;
  if (!BuildLodArchive(std::move(list), archive, error)) {
    std::fprintf(stderr, "datagen: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  if (!platform::WriteFileAtomically(path, archive.data(), archive.size())) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  for (const char* sub : {"DATA", "MAPS", "GAMES", "mp3"}) {
    if (!platform::MakeDirectories(out + "/" + sub)) {
      std::fprintf(stderr, "datagen: cannot create %s/%s\n", out.c_str(), sub);
      return 1;
    }
  }

  DataSet data;
  // Each part of the generator adds its entries here.
  AddDialogAndQuickViewArt(data);
  AddDisplayPictures(data);
  AddMedia(data, SynthesiseCombatSamples(), datagen::CampaignScenarioClipSizes());
  AddSpritesAndFonts(data);
  AddToolkitPictures(data);
  AddMainMenuArt(data);
  AddSelectionWindowArt(data);
  AddSystemScreensArt(data);
  AddMultiplayerArt(data);
  std::string error;
  if (!AddTextTables(TextTableSourceDir(), data, error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  AddWorldTables(data);
  datagen::AddGameMaps(data);
  datagen::AddCampaignData(data);
  // The adventure screen's art comes after the maps, so its drawings of the map objects take
  // the place of the maps' simple ones.
  AddAdventureArt(data);
  AddAdventureWindowArt(data);
  AddStatusPanelArt(data);
  AddTownArt(data);
  AddTownDialogArt(data);
  AddRecruitArt(data);
  AddMarketArt(data);
  AddObjectScreensArt(data);
  AddTownShopArt(data);
  AddHeroScreenArt(data);
  AddSpellBookArt(data);
  AddOverviewArt(data);
  datagen::combatart::AddHoldingIcons(data);
  AddCombatArt(data);
  AddObstacleArt(data);
  AddSpellEffectArt(data);
  AddCombatBarArt(data);
  AddCombatPopupArt(data);
  AddWorldViewArt(data);
  AddPuzzleArt(data);
  // The painted town pictures, crests, command buttons, scenario pictures and week banners take the place of
  // the interface's plain plates of the same names.
  datagen::combatart::AddTownPictures(data);
  datagen::combatart::AddCommandButtons(data);
  datagen::combatart::AddScenarioPictures(data);
  datagen::combatart::AddWeekBanners(data);

  if (!WriteArchive(out + "/DATA/y7bitmap.lod", data.bitmapArchive)) return 1;
  if (!WriteArchive(out + "/DATA/y7sprite.lod", data.spriteArchive)) return 1;
  if (!WriteLooseFiles(out, data)) return 1;
  // The saved games are made by the game from the maps and archives just written.
  if (!datagen::WriteSavedGames(out, error) || !datagen::WriteCampaignSave(out, error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
