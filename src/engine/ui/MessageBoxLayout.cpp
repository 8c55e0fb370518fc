// The arrangement follows the box's own rules: captions grow in steps of one half until they
// are at most one third wider than high or reach 110 pixels; the text widens from 256 pixels in
// steps of one half until it fits on its lines, is no taller than 200 pixels and no taller than
// two thirds of its width, or reaches 718; the box grows in 64-pixel steps and the rows of
// components are placed from the bottom up. A box without components has no rows at all.
#include "engine/ui/MessageBoxLayout.h"

#include <algorithm>
#include <sstream>

#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"

// Init copies these answers into the caption when it runs, so a component set up before the tables
// are installed keeps an empty name.
MessageBoxItemTexts messageBoxItemTexts;

namespace {

constexpr const char* TEXT_FONT = "medfont.fnt";
constexpr const char* CAPTION_FONT = "smalfont.fnt";
constexpr int CREATURE_COUNT = 122;
constexpr int PLAYER_COLOURS = 8;

// Indexed by kind - COMPONENT_BUILDING, so the order must match kinds 22 to 29.
const char* const HALL_SPRITES[8] = {"HALLCSTL.def", "HALLRAMP.def", "HALLtowr.def", "HALLINFR.def",
                                     "HALLNECR.def", "HALLDUNG.def", "HALLSTRN.def", "HALLFORT.def"};

std::string Text(const char* s) { return s ? s : ""; }

// Resources and gold: the amount, nothing for 0; below -100000 the amount plus 100000; other
// negative amounts through general text 4.
std::string AmountCaption(int value) {
  if (value > 0) return FormatString("%d", value);
  if (value == 0) return "";
  // Takes the offset of -100000 off again: -100500 shows as "-500". Exactly -100000 is not below
  // the limit and goes to the text with 100000.
  if (value < -100000) return FormatString("%d", value + 100000);
  return FormatText(GeneralText(4), -value);
}

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// A font from the cache for the length of a measurement.
class FontUse {
 public:
  explicit FontUse(const char* name) : font_(ResourceManager::GetFont(name)) {}
  ~FontUse() { ResourceManager::Release(font_); }
  FontUse(const FontUse&) = delete;
  FontUse& operator=(const FontUse&) = delete;
  const Font* operator->() const { return font_; }
  explicit operator bool() const { return font_ != nullptr; }

 private:
  Font* font_;
};

// Steps 3 to 5 of the arrangement for the text: its width and height and the box's size.
struct TextBox {
  int textWidth = 0;
  int textHeight = 0;
};

TextBox MeasureText(const std::string& text) {
  TextBox box;
  FontUse font(TEXT_FONT);
  if (!font) return box;
  // Starting at the longest word means that no word is wider than the line being tried. From 256
  // the next widths are 384, 576 and then 718 instead of 864.
  int w = std::max(font->GetLongestWordWidth(text), MessageBoxLayout::MIN_TEXT_WIDTH);
  const int longest = font->GetLongestLineWidth(text);
  for (;;) {
    box.textHeight = font->CountLines(text, w) * font->LineHeight();
    if (longest <= w) {
      box.textWidth = longest;
      break;
    }
    // At 256 the two-thirds rule decides and allows a height of 170 (510 <= 512); at 384 it would
    // allow 256, so the limit of 200 decides. Without the test for the widest width a very long
    // text would loop forever.
    if (w >= MessageBoxLayout::MAX_TEXT_WIDTH || (box.textHeight <= 200 && 3 * box.textHeight <= 2 * w)) {
      box.textWidth = font->GetWrappedWidth(text, w);
      break;
    }
    w = std::min(w * 3 / 2, int(MessageBoxLayout::MAX_TEXT_WIDTH));
  }
  return box;
}

}  // namespace

// Everything is reset first, position included, so a component can be reused and a negative kind
// leaves it not present. The sizes come last because they depend on the sprite name and caption
// chosen by kind.
void MessageBoxComponent::Init(int newKind, int newValue) {
  *this = MessageBoxComponent{};
  if (newKind < 0) return;
  kind = newKind;
  value = newValue;
  // Some kinds pack two numbers into the value: 0x00050003 is 3 in low and 5 in high.
  const int low = value & 0xFFFF, high = (value >> 16) & 0xFFFF;
  spriteName = "resour82.def";
  frame = kind;
  if (kind <= 6) {
    caption = AmountCaption(value);
  } else if (kind == COMPONENT_ARTIFACT) {
    spriteName = "artifact.def";
    frame = low;
    caption = Text(messageBoxItemTexts.artifactName(low));
  } else if (kind == COMPONENT_SPELL) {
    spriteName = "spellScr.def";
    frame = value;
    caption = Text(messageBoxItemTexts.spellName(value));
  } else if (kind == COMPONENT_PLAYER_FLAG) {
    spriteName = "crest58.def";
    frame = value;
    if (value >= 0 && value < PLAYER_COLOURS) caption = Text(playerColorNames[value]);
  } else if (kind >= COMPONENT_LUCK && kind < COMPONENT_LUCK + 3) {
    spriteName = "ilck82.def";
    // The frames run against the kinds: 11 gives frame 4, 12 gives 3 and 13 gives 2.
    frame = 4 - (kind - COMPONENT_LUCK);
  } else if (kind >= COMPONENT_MORALE && kind < COMPONENT_MORALE + 3) {
    spriteName = "imrl82.def";
    frame = 4 - (kind - COMPONENT_MORALE);
  } else if (kind == COMPONENT_EXPERIENCE) {
    spriteName = "pskill.def";
    frame = 4;
    caption = value == -1 ? Text(GeneralText(443)) : value ? FormatString("%d", value) : "";
  } else if (kind == COMPONENT_SECONDARY_SKILL) {
    spriteName = "secsk82.def";
    frame = value;
    // Undoes 3 x (skill + 1) + level - 1: value 11 gives skill 11 / 3 - 1 = 2 and level 11 % 3 + 1
    // = 3.
    int skill = value / 3 - 1, level = value % 3 + 1;
    caption = Text(SkillLevelName(level)) + " " + Text(messageBoxItemTexts.secondarySkillName(skill));
  } else if (kind == COMPONENT_CREATURE) {
    spriteName = "twcrport.def";
    frame = low + 2;
    std::string name;
    if (low < CREATURE_COUNT) name = Text(messageBoxItemTexts.creatureName(low, high != 1));
    caption = high == 0 ? name : FormatString("%d %s", high, name.c_str());
  } else if (kind >= COMPONENT_BUILDING && kind < COMPONENT_BUILDING + 8) {
    spriteName = HALL_SPRITES[kind - COMPONENT_BUILDING];
    frame = value;
    caption = Text(messageBoxItemTexts.buildingName(kind - COMPONENT_BUILDING, value));
  } else if (kind >= COMPONENT_PRIMARY_SKILL && kind < COMPONENT_PRIMARY_SKILL + 4) {
    spriteName = "pskill.def";
    frame = kind - COMPONENT_PRIMARY_SKILL;
    const char* name = primarySkillNames[frame] ? primarySkillNames[frame] : "";
    // A 1 in the high half asks for the plain amount: 0x10005 shows "5" before the name where 5
    // alone shows "+5".
    if (value != 0) caption = high == 1 ? FormatString("%d %s", low, name) : FormatString("+%d %s", value, name);
  } else if (kind == COMPONENT_SPELL_POINTS) {
    spriteName = "pskill.def";
    frame = 5;
    caption = FormatString("%d %s", value, GeneralText(388));
  } else if (kind == COMPONENT_GOLD) {
    spriteName = "resource.def";
    frame = 6;
    caption = AmountCaption(value);
  }

  // Sizes: the picture is the sprite's size plus a pixel all round.
  if (Sprite* sprite = ResourceManager::GetSprite(spriteName.c_str())) {
    pictureWidth = sprite->Width() + 2;
    pictureHeight = sprite->Height() + 2;
    ResourceManager::ReleaseSprite(sprite);
  }
  if (caption.empty()) return;
  FontUse font(CAPTION_FONT);
  if (!font) return;
  captionWidth = std::max(CAPTION_MIN_WIDTH, pictureWidth);
  std::istringstream words(caption);
  std::string word;
  while (words >> word) {
    int w = 2;
    for (unsigned char c : word) w += font->GetCharWidth(c);
    captionWidth = std::max(captionWidth, w);
  }
  captionWidth = std::min(captionWidth, CAPTION_MAX_WIDTH);
  int lines = font->CountLines(caption, captionWidth);
  captionHeight = lines * font->LineHeight();
  // Widens while a caption of several lines is higher than two thirds of its width. At 60 pixels,
  // three lines of 15 are 45 high against 40, so it goes to 90; two lines there are 30 against 60
  // and the loop ends.
  while (lines > 1 && (2 * captionWidth) / 3 < captionHeight) {
    captionWidth = std::min(captionWidth * 3 / 2, CAPTION_MAX_WIDTH);
    lines = font->CountLines(caption, captionWidth);
    captionHeight = lines * font->LineHeight();
    // A caption still too high at 110 would otherwise repeat the same pass forever.
    if (captionWidth == CAPTION_MAX_WIDTH) break;
  }
}

// Player flags, creatures and buildings match no branch and end at the empty text.
std::string MessageBoxComponent::Description() const {
  const int low = value & 0xFFFF;
  if ((kind >= 0 && kind <= 6) || kind == COMPONENT_GOLD) return Text(GeneralText(243));
  if (kind == COMPONENT_ARTIFACT) return Text(messageBoxItemTexts.artifactDescription(low));
  if (kind == COMPONENT_SPELL) return Text(messageBoxItemTexts.spellDescription(value));
  if (kind >= COMPONENT_LUCK && kind < COMPONENT_LUCK + 3) return ArrayText(6, kind - COMPONENT_LUCK);
  if (kind >= COMPONENT_MORALE && kind < COMPONENT_MORALE + 3) return ArrayText(7, kind - COMPONENT_MORALE);
  if (kind == COMPONENT_EXPERIENCE) return Text(GeneralText(242));
  if (kind == COMPONENT_SECONDARY_SKILL)
    return Text(messageBoxItemTexts.secondarySkillDescription(value / 3 - 1, value % 3 + 1));
  if (kind >= COMPONENT_PRIMARY_SKILL && kind < COMPONENT_PRIMARY_SKILL + 4)
    return ArrayText(0, kind - COMPONENT_PRIMARY_SKILL);
  if (kind == COMPONENT_SPELL_POINTS) return Text(GeneralText(150));
  return "";
}

void MessageBoxLayout::Arrange() {
  // 1. Rows of components: up to four to a row.
  MessageBoxComponent* present[MAX_COMPONENTS];
  int count = 0;
  for (MessageBoxComponent& c : components)
    if (c.Present()) present[count++] = &c;
  int rows = 0, perRow = 0, cell = 0, overhang = 0;
  int rowPicture[2] = {0, 0}, rowCaption[2] = {0, 0};
  if (count > 0) {
    // Rows are filled evenly: 5 components need (5 + 3) / 4 = 2 rows of up to (5 + 1) / 2 = 3, so
    // 3 and 2. With at most 8 components there are never more than two rows.
    rows = (count + PER_ROW - 1) / PER_ROW;
    perRow = (count + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
      const MessageBoxComponent& c = *present[i];
      cell = std::max({cell, c.pictureWidth, c.captionWidth});
      // The most by which a caption is wider than its picture, never below 0; it widens the space
      // reserved between components.
      overhang = std::max(overhang, c.captionWidth - c.pictureWidth);
      int row = i / perRow;
      rowPicture[row] = std::max(rowPicture[row], c.pictureHeight);
      rowCaption[row] = std::max(rowCaption[row], c.captionHeight);
    }
  }
  // 2. to 5. The width of the components, of the text and of the box; the box's height.
  const int componentsWidth = count > 0 ? perRow * cell + (perRow - 1) * (overhang + 40) + 40 : 40;
  const TextBox measured = MeasureText(text);
  const bool popup = style == POPUP_STYLE;
  // Three components with a cell of 80 and an overhang of 10 ask for 3 * 80 + 2 * 50 + 40 = 380, a
  // 300-pixel text for 350; the larger rounds up to 384. Adding 50 here and taking off 40 below
  // leaves textWidth at least 10 pixels above the measured width.
  width = std::max(RoundUp(std::max(componentsWidth, measured.textWidth + 50), STEP), popup ? 128 : 256);
  textWidth = width - 40;
  textHeight = measured.textHeight;
  // A text 32 high over one row with a picture of 66, a caption of 15 and the buttons needs 32 +
  // 60 + 20 + 81 + 50 = 243, so the height becomes 256.
  int needed = textHeight + 60;
  if (count > 0) {
    needed += 20 + 20 * (rows - 1);
    for (int r = 0; r < rows; ++r) needed += rowCaption[r] + rowPicture[r];
  }
  if (!popup) needed += BUTTON_ROW;
  height = std::max(RoundUp(needed, STEP), 128);
  // Half of the rounding slack goes above the text, here (256 - 243) / 2 = 6. It is added to
  // textY, so Arrange counts on textY still holding its starting value.
  textY += (height - needed) / 2;

  // 6. Position.
  if (x == -1 || x + width > 798) x = (800 - width) / 2;
  // A box higher than 600 gets a negative y and sticks out equally above and below.
  if (y == -1 || y + height > 598) y = (600 - height) / 2;
  // With rows at 0 the two-row branch below would be taken.
  if (count == 0) return;

  // 7. Rows from the bottom, 8. and 9. the components of each row.
  const int margin = 30 + (popup ? 0 : BUTTON_ROW);
  int baseline[2];
  if (rows == 1) {
    baseline[0] = height - margin - rowCaption[0];
  } else {
    // A baseline is where a row's pictures end and its captions begin. Height 384, margin 80,
    // captions of 15 and pictures of 66 give 188 for the upper row and 289 for the lower, which is
    // 384 - 80 - 15.
    baseline[0] = height - margin - rowCaption[0] - 20 - rowCaption[1] - rowPicture[1];
    baseline[1] = baseline[0] + rowCaption[0] + 20 + rowPicture[1];
  }
  for (int r = 0; r < rows; ++r) {
    MessageBoxComponent** row = present + r * perRow;
    const int n = std::min(perRow, count - r * perRow);
    int px[PER_ROW] = {0, 0, 0, 0};
    // An even row keeps overhang + 40 pixels free around the middle of the box, an odd row centres
    // its middle picture, and outer pictures stand 40 pixels from their inner neighbour. Two
    // pictures of 60 in a width of 256 with an overhang of 10 start at 103 - 60 = 43 and at 153.
    switch (n) {
      case 1:
        px[0] = (width - row[0]->pictureWidth) / 2;
        break;
      case 2:
        px[0] = (width - overhang - 40) / 2 - row[0]->pictureWidth;
        px[1] = (width + overhang + 40) / 2;
        break;
      case 3:
        px[1] = (width - row[1]->pictureWidth) / 2;
        px[0] = px[1] - row[0]->pictureWidth - 40;
        px[2] = px[1] + row[1]->pictureWidth + 40;
        break;
      default:
        px[1] = (width - overhang - 40) / 2 - row[1]->pictureWidth;
        px[0] = px[1] - row[0]->pictureWidth - 40;
        px[2] = (width + overhang + 40) / 2;
        px[3] = px[2] + row[2]->pictureWidth + 40;
        break;
    }
    for (int i = 0; i < n; ++i) {
      MessageBoxComponent& c = *row[i];
      c.pictureX = px[i];
      c.pictureY = baseline[r] - c.pictureHeight;
      c.captionY = baseline[r];
      // A caption wider than its picture hangs over on both sides: 80 under 60 starts 10 pixels
      // further left.
      c.captionX = c.pictureX + (c.pictureWidth - c.captionWidth) / 2;
    }
  }
}

// Runs the real arrangement on a throwaway layout, so the answer matches what such a popup gets.
// Either pointer may be null, and null text counts as empty.
void MeasureMessageBox(const char* text, int* width, int* height) {
  MessageBoxLayout layout;
  layout.text = text ? text : "";
  layout.style = MessageBoxLayout::POPUP_STYLE;
  layout.Arrange();
  if (width) *width = layout.width;
  if (height) *height = layout.height;
}
