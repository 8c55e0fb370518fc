/*
 * Lays out the right-click pop-ups from text, sprite and picture controls and shows them through
 * one replaceable runner. A Setup method builds the frame first and then adds controls on top of
 * it; fixed offsets place the texts, while AddCentred computes the horizontal place of most
 * pictures from their width. The Show functions choose the texts and frames for a game value, fill
 * a local window and pass it to ShowInfoPopup. The window is destroyed when they return, so a
 * runner must not keep a reference to it.
 */
#include "frontend/InfoPopups.h"

#include <cstdio>

#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr const char* MEDIUM_FONT = "medfont.fnt";
constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr const char* TINY_FONT = "tiny.fnt";
constexpr const char* FLAG_SPRITE = "itgflags.def";
constexpr const char* CREATURE_SPRITE = "cprsmall.def";
constexpr int TEXT_COLOUR = 1;
constexpr int FLAG_WIDTH = 15;
constexpr int FLAG_HEIGHT = 20;
// A flag's 15 pixels plus a gap of 3.
constexpr int FLAG_STEP = 18;
constexpr int CREATURE_SIZE = 32;
constexpr int CREATURE_NAME_WIDTH = 52;
constexpr int CREATURE_FRAME_OFFSET = 2;
constexpr const char* BONUS_SPRITE = "ScnrStar.def";
constexpr int TEXT_BONUS_TITLE = 84;  // 84 artifact, 85 gold, 86 resource, 87 random
constexpr int TEXT_GOLD_NAME = 88;
constexpr int TEXT_OTHER_RESOURCE_NAME = 90;
constexpr int TEXT_ARTIFACT_BODY = 91;
constexpr int TEXT_GOLD_BODY = 93;
constexpr int TEXT_OTHER_RESOURCE_BODY = 94;
constexpr int TEXT_RANDOM_BONUS_BODY = 95;
constexpr int TEXT_RESOURCE_BODY_FIRST = 689;  // 689..692 for town types 1, 2, 3, 5
constexpr int TEXT_RESOURCE_NAME_FIRST = 693;  // 693..696
constexpr int FRAME_ARTIFACT = 9;
constexpr int FRAME_GOLD = 8;
constexpr int FRAME_RANDOM_BONUS = 10;

// The resource texts of a town type: its rare resource's name line and body, by the four town
// types that have their own; every other town type shares one.
int ResourceTextIndex(int townType) {
  // The town types with their own texts are not consecutive but the text numbers are, so type 5
  // maps to 3. The callers take -1 as the sign to use the shared text.
  switch (townType) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return -1;
  }
}

}  // namespace

TPopupSpriteFrame::TPopupSpriteFrame(int left, int top, int w, int h, const char* spriteName, int shownFrame)
    : TSpriteWidget(left, top, w, h, -1, spriteName, 0, 0, false, 0, SPRITE_PLACE_CORNER) {
  // A zero width replaces the height as well, whatever was passed. The size has to be known here
  // because AddCentred reads the width right after construction; without a sprite it stays as
  // given.
  if (w == 0 && sprite) {
    width = static_cast<int16_t>(sprite->Width());
    height = static_cast<int16_t>(sprite->Height());
  }
  SetFrame(shownFrame);
}

TPopupPicture::TPopupPicture(int left, int top, const char* pictureName) : TPicture(left, top, 0, 0, -1, pictureName, 0) {
  // The base is built with size 0 and takes the picture's size now, which AddCentred needs to work
  // out the left edge.
  width = static_cast<int16_t>(GetWidth());
  height = static_cast<int16_t>(GetHeight());
}

int TPopupWindow::OnEvent(InputEvent& event) {
  if (event.type != EVENT_RIGHT_RELEASE) return EVENT_UNUSED;
  // The item is saved before the next line overwrites the whole event with the close command.
  if (heroWindowManager) heroWindowManager->resultId = event.item;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

TTextWidget* TPopupWindow::AddText(int left, int top, int w, int h, const char* text, const char* fontName) {
  return Add(new TTextWidget(left, top, w, h, text, fontName, TEXT_COLOUR, -1, TEXT_ALIGN_CENTRE, 0));
}

void TInfoPopup::SetupTexts(const char* title, const char* nameLine, const char* body) {
  AddText(10, 26, WIDTH - 20, 36, title, MEDIUM_FONT);
  AddText(10, 95, WIDTH - 20, 18, nameLine, SMALL_FONT);
  // The body takes what is left below its top edge: 170 by 30 pixels in the 200 by 150 window.
  AddText(15, 120, WIDTH - 30, HEIGHT - 120, body, SMALL_FONT);
}

void TInfoPopup::SetupSprite(const char* title, const char* spriteName, int frame, const char* nameLine,
                             const char* body) {
  BuildFrame(X, Y, WIDTH, HEIGHT);
  SetupTexts(title, nameLine, body);
  // The left edge of 0 is a placeholder that AddCentred replaces.
  AddCentred(new TPopupSpriteFrame(0, 60, 0, 0, spriteName, frame), WIDTH);
}

void TInfoPopup::SetupPicture(const char* title, const char* pictureName, const char* nameLine, const char* body) {
  BuildFrame(X, Y, WIDTH, HEIGHT);
  SetupTexts(title, nameLine, body);
  AddCentred(new TPopupPicture(0, 60, pictureName), WIDTH);
}

void TNewGameHeroPopup::Setup(const char* portraitName, const char* heroName, const char* specialtySpriteName,
                              int heroId, const char* specialtyText, const char* className) {
  BuildFrame(X, Y, WIDTH, HEIGHT);
  AddText(30, 26, WIDTH - 60, 36, GeneralText(TEXT_HERO_POPUP_TITLE), MEDIUM_FONT);
  AddCentred(new TPopupPicture(0, 56, portraitName), WIDTH);
  AddText(30, 91, WIDTH - 60, 18, FormatString("%s - %s", heroName, className).c_str(), SMALL_FONT);
  AddText(30, 122, WIDTH - 60, 36, GeneralText(TEXT_HERO_POPUP_SPECIALTY), MEDIUM_FONT);
  auto* specialty = AddCentred(new TPopupSpriteFrame(0, 149, 0, 0, specialtySpriteName, heroId), WIDTH);
  // The sprite starts at 149, so the text begins 2 pixels below its bottom edge: a sprite 44 high
  // puts it at 195.
  AddText(30, 151 + specialty->height, WIDTH - 60, 36, specialtyText, SMALL_FONT);
}

void TTownInfoPopup::Setup(const char* townSpriteName, int frame, int townType) {
  BuildFrame(X, Y, WIDTH, HEIGHT);
  AddText(10, 26, WIDTH - 20, 36, GeneralText(TEXT_TOWN_POPUP_TITLE), MEDIUM_FONT);
  AddCentred(new TPopupSpriteFrame(0, 60, 0, 0, townSpriteName, frame), WIDTH);
  AddText(10, 95, WIDTH - 20, 18, ArrayText(19, townType), SMALL_FONT);
  AddText(10, 127, WIDTH - 20, 36, GeneralText(TEXT_TOWN_POPUP_CREATURES), MEDIUM_FONT);
  // Levels 0-2 fill the first row and 3-6 the second, with i restarting at 0. Sprites start at x
  // 60 and 40 and step by 52; names start 10 pixels further left, which centres a 32-pixel sprite
  // over its 52-pixel name.
  for (int level = 0; level < 7; ++level) {
    const int type = GetTownCreatureType(townType, level);
    const bool firstRow = level < 3;
    const int i = firstRow ? level : level - 3;
    const int spriteX = WIDTH / 2 - (firstRow ? 68 : 88) + CREATURE_NAME_WIDTH * i;
    const int nameX = WIDTH / 2 - (firstRow ? 78 : 98) + CREATURE_NAME_WIDTH * i;
    const int spriteY = firstRow ? 159 : 235;
    const int nameY = firstRow ? 193 : 267;
    Add(new TSpriteWidget(spriteX, spriteY, CREATURE_SIZE, CREATURE_SIZE, -1, CREATURE_SPRITE,
                          type + CREATURE_FRAME_OFFSET, 0, false, 0, SPRITE_PLACE_CORNER));
    // The range check keeps the table lookup in bounds; a type outside it gets an empty name.
    const char* name = type >= 0 && type < NUM_CREATURES ? creatureTraits[type].nameSingular.c_str() : "";
    Add(new TTextWidget(nameX, nameY, CREATURE_NAME_WIDTH, CREATURE_SIZE, name, TINY_FONT, TEXT_COLOUR, -1,
                        TEXT_ALIGN_CENTRE, 0));
  }
}

bool ColourTakesPart(const Game& game, int colour) {
  if (colour < 0 || colour >= 8) return false;
  const size_t c = static_cast<size_t>(colour);
  const ScenarioPlayer& block = game.scenarioHeader.players[c];
  // The seat is read as a signed byte, so 255 counts as -1 and leaves the colour out.
  return static_cast<int8_t>(game.setup.seat[c]) >= 0 && (block.human || block.computer);
}

void TTeamsPopup::ComputeTeams(const Game& game) {
  teamMasks.fill(0);
  teamCount = 0;
  auto takesPart = [&](int colour) { return ColourTakesPart(game, colour); };
  // Bits of the colours already given to a team, so a team is listed once, at its lowest colour.
  // With colours 0 and 2 on one team and 1 on another, the masks become 5 and 2. Each mask claims
  // at least one new colour, so eight slots are enough.
  int32_t placed = 0;
  for (int i = 0; i < 8; ++i) {
    if (!takesPart(i) || (placed & (1 << i))) continue;
    int32_t mask = 1 << i;
    // Starting after i is enough: an earlier colour of the same team would already have claimed i.
    for (int j = i + 1; j < 8; ++j)
      if (takesPart(j) && game.scenarioHeader.team[j] == game.scenarioHeader.team[i]) mask |= 1 << j;
    placed |= mask;
    teamMasks[teamCount++] = mask;
  }
}

// The division rounds down and the added 1 goes to the next step, so the height always exceeds 56
// + 50 per team: one team gives 106 and 128, two give 156 and 192.
int TTeamsPopup::HeightFor(int count) { return ((count * 50 + 56) / 64 + 1) * 64; }

void TTeamsPopup::Setup() {
  const int height = HeightFor(teamCount);
  // Centres the window in a height of 600; two teams give a height of 192 and a top edge of 204.
  BuildFrame(X, (600 - height) / 2, WIDTH, height);
  AddText(10, 20, WIDTH - 20, 36, GeneralText(TEXT_TEAMS_TITLE), MEDIUM_FONT);
  for (int k = 0; k < teamCount; ++k) {
    AddText(10, 56 + 50 * k, WIDTH - 20, 18, FormatText(GeneralText(TEXT_TEAM_NUMBER), k + 1).c_str(), SMALL_FONT);
    int members = 0;
    for (int colour = 0; colour < 8; ++colour) members += (teamMasks[k] >> colour) & 1;
    // The last flag has no gap after it, hence the 3 added back. Two members give (256 - 36 + 3) /
    // 2 = 111, with flags at 111 and 129.
    int flagX = (WIDTH - FLAG_STEP * members + 3) / 2;
    for (int colour = 0; colour < 8; ++colour) {
      if (!((teamMasks[k] >> colour) & 1)) continue;
      Add(new TPopupSpriteFrame(flagX, 76 + 50 * k, FLAG_WIDTH, FLAG_HEIGHT, FLAG_SPRITE, colour));
      flagX += FLAG_STEP;
    }
  }
}

namespace {

void RunPopupModally(TPopupWindow& popup) { popup.RunModal(false); }

}  // namespace

void (*infoPopupRunner)(TPopupWindow& popup) = RunPopupModally;

void ShowInfoPopup(TPopupWindow& popup) {
  // With a null runner nothing is shown and the caller carries on.
  if (infoPopupRunner) infoPopupRunner(popup);
}

int ResourceBonusNameText(int townType) {
  const int i = ResourceTextIndex(townType);
  // Town type 5 gives 693 + 3 = 696, while type 0 has no text of its own and gives 90.
  return i < 0 ? TEXT_OTHER_RESOURCE_NAME : TEXT_RESOURCE_NAME_FIRST + i;
}

int ResourceBonusBodyText(int townType) {
  const int i = ResourceTextIndex(townType);
  return i < 0 ? TEXT_OTHER_RESOURCE_BODY : TEXT_RESOURCE_BODY_FIRST + i;
}

void ShowStartingBonusPopup(int bonus, int townType) {
  TInfoPopup info;
  switch (bonus) {
    case 0:
      info.SetupSprite(GeneralText(TEXT_BONUS_TITLE), BONUS_SPRITE, FRAME_ARTIFACT, "", GeneralText(TEXT_ARTIFACT_BODY));
      break;
    case 1:
      info.SetupSprite(GeneralText(TEXT_BONUS_TITLE + 1), BONUS_SPRITE, FRAME_GOLD, GeneralText(TEXT_GOLD_NAME),
                       GeneralText(TEXT_GOLD_BODY));
      break;
    case 2:
      // The town type doubles as the frame number. A negative type shows frame 0 with the shared
      // resource texts.
      info.SetupSprite(GeneralText(TEXT_BONUS_TITLE + 2), BONUS_SPRITE, townType < 0 ? 0 : townType,
                       GeneralText(ResourceBonusNameText(townType)), GeneralText(ResourceBonusBodyText(townType)));
      break;
    default:
      info.SetupSprite(GeneralText(TEXT_BONUS_TITLE + 3), BONUS_SPRITE, FRAME_RANDOM_BONUS, "",
                       GeneralText(TEXT_RANDOM_BONUS_BODY));
      break;
  }
  ShowInfoPopup(info);
}

void ShowStartingHeroPopup(int hero, const char* portraitName, const char* heroName) {
  // The id indexes both the trait and specialty tables below, so it is checked first.
  if (hero < 0 || hero >= NUM_HEROES) return;
  const HeroTraits& traits = heroTraits[static_cast<size_t>(hero)];
  const int heroClass = traits.heroClass;
  const char* className =
      heroClass >= 0 && heroClass < NUM_HERO_CLASSES ? heroClassTraits[static_cast<size_t>(heroClass)].name.c_str() : "";
  TNewGameHeroPopup popup;
  popup.Setup(portraitName, heroName, "un44.def", hero, heroSpecialties[static_cast<size_t>(hero)].texts[0].c_str(),
              className);
  ShowInfoPopup(popup);
}

void ShowTownTypePopup(int townType) {
  if (townType < 0 || townType >= 8) return;
  TTownInfoPopup popup;
  // The frame goes up by two per town type: type 0 shows frame 2 and type 7 frame 16.
  popup.Setup("itpa.def", 2 * townType + 2, townType);
  ShowInfoPopup(popup);
}
