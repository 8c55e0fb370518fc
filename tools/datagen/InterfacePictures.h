// The interface's pictures drawn with the battle painter, which take the place of the plain
// plates of the same names in the game's data (data sets made of the interface alone keep the
// plates): the town icons, town portraits and the players' crests (IconArt_Towns.cpp), the
// command buttons with pictures on their faces (IconArt_Commands.cpp) and the scenario list's
// and options' pictures (IconArt_Scenario.cpp).
#pragma once

struct DataSet;

namespace datagen::combatart {
void AddTownPictures(DataSet& data);
void AddCommandButtons(DataSet& data);
void AddScenarioPictures(DataSet& data);
// The new week's and new month's banners of the adventure screen's status panel
// (IconArt_WeekBanners.cpp).
void AddWeekBanners(DataSet& data);
}  // namespace datagen::combatart
