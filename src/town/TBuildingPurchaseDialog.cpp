/*
 * Shows one building with its price and what stands in the way of it, and explains the button
 * under the pointer. The constructor attaches the fixed controls and then fills the requirements
 * text; AddCostItems is a separate call for afterwards and uses the building number stored by the
 * constructor. Missing buildings pass as a bit mask from MissingRequirements to RequirementsList,
 * which turns them into wrapped names. No purchase is made here: beyond what the base dialog does,
 * HandleEvent keeps the status line current.
 */
#include "town/TBuildingPurchaseDialog.h"

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TownDialogs.h"
#include "world/BuildingDescription.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int TEXT_WHITE = 1, TEXT_TITLE = 7;
constexpr int TEXT_REQUIRES = 53, TEXT_NOTHING_MISSING = 220, TEXT_BUY = 596, TEXT_CANCEL = 597;
constexpr int COST_TEXT_WIDTH = 68, COST_TEXT_HEIGHT = 20, COST_ICON_OFFSET = 18, COST_ICON_SIZE = 32;
constexpr const char* SEPARATOR = ",  ";

}  // namespace

// Gives each item a cell 68 pixels wide, 80 pixels from the next, and centres the row on the
// dialog: a single item at 164 has its middle at 164 + 34 = 198 of 395. From five items on there
// are two rows 74 pixels apart, which leaves room for the amount that ends 60 pixels below the
// row's top.
std::vector<std::pair<int, int>> PurchaseCostPlaces(int n) {
  auto row = [](std::initializer_list<int> xs, int y, std::vector<std::pair<int, int>>& out) {
    for (int x : xs) out.emplace_back(x, y);
  };
  std::vector<std::pair<int, int>> places;
  switch (n) {
    case 1:
      row({164}, 340, places);
      break;
    case 2:
      row({124, 204}, 340, places);
      break;
    case 3:
      row({84, 164, 244}, 340, places);
      break;
    case 4:
      row({44, 124, 204, 284}, 340, places);
      break;
    case 5:
      row({84, 164, 244}, 303, places);
      row({124, 204}, 377, places);
      break;
    case 6:
      row({84, 164, 244}, 303, places);
      row({84, 164, 244}, 377, places);
      break;
    case 7:
      row({44, 124, 204, 284}, 303, places);
      row({84, 164, 244}, 377, places);
      break;
    default:
      break;
  }
  return places;
}

uint64_t MissingRequirements(const Town& town, int b) {
  if (b < 0 || b >= NUM_BUILDINGS) return 0;
  const int type = town.townType >= 0 && town.townType < 8 ? town.townType : 0;
  // Starts from what the building needs and the town lacks, then strikes out whatever a building
  // still in the mask requires itself. If A and B are missing and B requires A, B stays and A
  // goes, as B implies it. The mask shrinks as the loop runs, so a building struck out earlier no
  // longer strikes out others.
  uint64_t missing = buildingTables.requirements[type][b] & ~town.builtOrImplied;
  for (int k = 0; k < NUM_BUILDINGS; ++k)
    if ((missing & BuildingBit(k)) && k != 18 && k != 24) missing &= ~buildingTables.requirements[type][k];
  return missing;
}

std::string RequirementsList(const Town& town, uint64_t missing, const Font& font, int width) {
  if (!missing) return "";
  std::string text = std::string(GeneralText(TEXT_REQUIRES)) + "\n";
  size_t lineStart = text.size(), lastName = lineStart;
  // The line breaks before the last name added when the line has grown too wide (a name that
  // starts its line stays where it is, however wide).
  auto wrap = [&] {
    // Runs after each separator and after each name. After a separator lastName still marks the
    // previous name, so a comma that no longer fits takes its name down with it.
    if (font.GetStringWidth(std::string_view(text).substr(lineStart)) > width && lastName > lineStart) {
      // The character before a name is the second space of the separator; replacing it keeps the
      // text's length and offsets unchanged.
      text[lastName - 1] = '\n';
      lineStart = lastName;
    }
  };
  bool first = true;
  for (int k = 0; k < NUM_BUILDINGS; ++k) {
    if (!(missing & BuildingBit(k))) continue;
    if (!first) {
      text += SEPARATOR;
      wrap();
    }
    first = false;
    lastName = text.size();
    const char* name = GetBuildingName(town.townType, k);
    text += name ? name : "";
    wrap();
  }
  return text;
}

TBuildingPurchaseDialog::TBuildingPurchaseDialog(int x, int y, const Town& town, int b)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), building(b) {
  const char* name = GetBuildingName(town.townType, b);
  buildingName = name ? name : "";
  const std::string title = FormatText(GeneralText(TEXT_BUY), buildingName.c_str());
  const std::string description = GetBuildingDescription(town, b, false, false);
  Own(new TPicture(0, 0, WIDTH, HEIGHT, PURCHASE_BACKGROUND, "TPuBuild.pcx", 0));
  Own(new TSpriteWidget(124, 49, 150, 70, PURCHASE_PICTURE, HallPictureName(town.townType).c_str(), b, 0, false, 0,
                        SPRITE_PLACE_CORNER));
  Own(new TTextWidget(0, 20, WIDTH, 30, title.c_str(), "bigfont.fnt", TEXT_TITLE, PURCHASE_TITLE, TEXT_ALIGN_CENTRE,
                      0));
  Own(new TTextWidget(32, 134, 332, 70, description.c_str(), "medfont.fnt", TEXT_WHITE, PURCHASE_DESCRIPTION,
                      TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  Own(new TTextWidget(32, 215, REQUIREMENTS_WIDTH, 70, "", "smalfont.fnt", TEXT_WHITE, PURCHASE_REQUIREMENTS,
                      TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
  Own(new TPicture(7, 494, 381, 19, PURCHASE_STATUS_PICTURE, "StatBar.pcx", 0));
  Own(new TTextWidget(7, 494, 381, 19, "", "smalfont.fnt", TEXT_WHITE, PURCHASE_STATUS, TEXT_ALIGN_CENTRE, 0));
  Own(new TPicture(44, 445, 66, 32, PURCHASE_BUY_BOX, "Box64x30.pcx", 0));
  TButton* buy = Own(new TButton(45, 446, 64, 30, PURCHASE_BUY, "iBUY30.def", 0, 1, true, SCAN_ENTER, 0));
  Own(new TPicture(289, 445, 66, 32, PURCHASE_CANCEL_BOX, "Box64x30.pcx", 0));
  Own(new TButton(290, 446, 64, 30, PURCHASE_CANCEL, "iCancel.def", 0, 1, true, SCAN_ESCAPE, 0));
  AttachAllWidgets();
  // Outside a network game only the town's owner matters. In one, the current player must also be
  // a human at this machine, and a missing game object counts as a remote turn.
  const bool remoteTurn = networkGameFlag && !(game && game->IsLocalHumanPlayer(currentPlayerIndex));
  if (remoteTurn || town.townOwner != currentPlayerIndex) buy->SetEnabled(false);
  SetRequirementsText(town, b);
}

TBuildingPurchaseDialog::~TBuildingPurchaseDialog() { DeleteWidgets(); }

void TBuildingPurchaseDialog::SetRequirementsText(const Town& town, int b) {
  std::string text;
  // A refusal takes precedence and hides any missing buildings. The list is measured with the
  // control's own font; if the control or its font is absent, the text stays empty.
  if (const int refusal = HallInfoRefusal(town, b); refusal >= 0) {
    text = HallInfo(refusal);
  } else if (const uint64_t missing = MissingRequirements(town, b); missing) {
    auto* control = dynamic_cast<TTextWidget*>(FindWidget(PURCHASE_REQUIREMENTS));
    if (control && control->font) text = RequirementsList(town, missing, *control->font, REQUIREMENTS_WIDTH);
  } else {
    text = GeneralText(TEXT_NOTHING_MISSING);
  }
  // The message carries a pointer into a local string, which is valid only until this method
  // returns.
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, PURCHASE_REQUIREMENTS, reinterpret_cast<intptr_t>(text.c_str()));
}

void TBuildingPurchaseDialog::AddCostItems(const Town& town) {
  int resources[7], amounts[7];
  const int n = town.ListBuildingCostItems(building, resources, amounts);
  const auto places = PurchaseCostPlaces(n);
  // The second bound covers a count that PurchaseCostPlaces has no layout for: the list is then
  // empty and no item is added.
  for (int i = 0; i < n && i < static_cast<int>(places.size()); ++i) {
    const auto [x, y] = places[static_cast<size_t>(i)];
    const std::string amount = FormatString("%d", amounts[i]);
    // The constructor has already attached its widgets in one go, so these later ones are attached
    // singly. The icon is centred over its amount: 18 + 32 + 18 = 68.
    AddWidget(Own(new TTextWidget(x, y + 40, COST_TEXT_WIDTH, COST_TEXT_HEIGHT, amount.c_str(), "smalfont.fnt",
                                  TEXT_WHITE, -1, TEXT_ALIGN_CENTRE, 0)),
              -1);
    auto* icon = Own(new TSpriteWidget(x + COST_ICON_OFFSET, y, COST_ICON_SIZE, COST_ICON_SIZE, -1, "Resource.def",
                                       resources[i], 0, false, 0, SPRITE_PLACE_CORNER));
    icon->width = icon->GetWidth();
    AddWidget(icon, -1);
  }
}

int TBuildingPurchaseDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type != EVENT_MOUSE_MOVE) return EVENT_USED;
  const int id = ControlUnderPointer(*this, event);
  // The text is set and redrawn only when the pointer reaches another control. Anything but the
  // two buttons gives an empty text, which clears the line.
  if (id == lastHoverId) return EVENT_USED;
  lastHoverId = id;
  std::string text;
  if (id == PURCHASE_CANCEL)
    text = FormatText(GeneralText(TEXT_CANCEL), buildingName.c_str());
  else if (id == PURCHASE_BUY)
    text = FormatText(GeneralText(TEXT_BUY), buildingName.c_str());
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, PURCHASE_STATUS, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(true, PURCHASE_STATUS_PICTURE, PURCHASE_STATUS);
  return EVENT_USED;
}
