// Making frames and the display's shadow masks. Every row table entry and every run of a frame
// is walked once here, so that the blitters can trust the data: a row's runs must cover exactly
// the stored width (format 3: every 32-pixel segment exactly 32 pixels) and every byte they name
// must lie inside the frame's data.
#include "engine/gfx/SpriteFrame.h"

#include <bit>

#include "engine/core/BinaryReader.h"

namespace {

// 5-6-5 until the display says otherwise.
uint16_t halfMask = 0x7BEF;
uint16_t quarterMask = 0x39E7;

// Gives the mask that cleans up a packed pixel after a right shift by `shiftDown`, when low bits
// of one channel have slid into the top of the next. For red 0xF800 and a shift of 1, low is 11,
// bits is 0x1F, and 0x0F << 11 gives 0x7800. With green 0x03E0 and blue 0x000F that makes the
// 0x7BEF above.
uint16_t ChannelMask(uint32_t mask, int shiftDown) {
  // The channel's own bits less its top `shiftDown` bits, where the channel sits.
  mask &= 0xFFFF;
  // A zero mask has no lowest bit: countr_zero would return 32, and shifting a 32-bit value by 32
  // is undefined.
  if (mask == 0) return 0;
  int low = std::countr_zero(mask);
  uint32_t bits = mask >> low;
  return static_cast<uint16_t>((bits >> shiftDown) << low);
}

// Walks one run sequence of `pixels` pixels from `offset`; false when it leaves the data or does
// not end exactly after `pixels` pixels.
bool CheckRuns(std::span<const uint8_t> data, size_t offset, int pixels, bool byteCodes) {
  // Both codings store the length less one, so a run has at least one pixel and the loop must
  // advance.
  int pos = 0;
  size_t p = offset;
  while (pos < pixels) {
    int length;
    bool literal;
    if (byteCodes) {
      if (p + 2 > data.size()) return false;
      literal = data[p] == 0xFF;
      length = data[p + 1] + 1;
      p += 2;
    } else {
      if (p + 1 > data.size()) return false;
      literal = (data[p] >> 5) == 7;
      length = (data[p] & 0x1F) + 1;
      p += 1;
    }
    if (literal) {
      // The checks above keep p within the data, so this subtraction cannot wrap.
      if (static_cast<size_t>(length) > data.size() - p) return false;
      p += length;
    }
    pos += length;
  }
  // A last run may overshoot: with 10 pixels wanted, runs of 8 and 4 end at 12 and are refused.
  return pos == pixels;
}

// The table is read in order from the start of the data, and the offsets in it count from that
// same start, table included. A stored width of 0 passes with whatever offsets, since there are no
// runs to walk.
bool CheckEncoding(int format, int storedWidth, int storedHeight, std::span<const uint8_t> data,
                   std::string* why) {
  BinaryReader table(data);
  switch (format) {
    case 0:
      if (data.size() < static_cast<size_t>(storedWidth) * storedHeight) {
        *why = "raw data is shorter than the stored rectangle";
        return false;
      }
      return true;
    case 1:
    case 2:
      for (int row = 0; row < storedHeight; ++row) {
        uint32_t offset = format == 1 ? table.U32() : table.U16();
        if (!table.Ok()) {
          *why = "row table is cut short";
          return false;
        }
        if (!CheckRuns(data, offset, storedWidth, format == 1)) {
          *why = "runs of row " + std::to_string(row) + " do not cover the stored width inside the data";
          return false;
        }
      }
      return true;
    case 3: {
      // BlitRow finds a row's table entries by dividing the stored width by 32, so a remainder
      // would leave columns without a segment.
      if (storedWidth % SpriteFrame::kSegment != 0) {
        *why = "stored width " + std::to_string(storedWidth) + " is not a multiple of 32";
        return false;
      }
      // Entries lie row after row: at 96 pixels wide there are 3 per row, so row 2, segment 1 is
      // entry 7, at byte 14.
      int segments = storedWidth / SpriteFrame::kSegment;
      for (int row = 0; row < storedHeight; ++row) {
        for (int s = 0; s < segments; ++s) {
          uint32_t offset = table.U16();
          if (!table.Ok()) {
            *why = "segment table is cut short";
            return false;
          }
          // No run may cross into the next segment, because a clipped row starts decoding at the
          // segment holding its first visible column.
          if (!CheckRuns(data, offset, SpriteFrame::kSegment, false)) {
            *why = "runs of row " + std::to_string(row) + " segment " + std::to_string(s) +
                   " do not cover 32 pixels inside the data";
            return false;
          }
        }
      }
      return true;
    }
    default:
      *why = "unknown format " + std::to_string(format);
      return false;
  }
}

}  // namespace

// The masks are shared by all frames and read for each shaded or blended pixel, so a change
// affects later drawing without touching frame data. Clearing the strayed bits also keeps the sum
// of two halves in Blend from carrying into a neighbouring channel.
void SetShadowMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  halfMask = ChannelMask(redMask, 1) | ChannelMask(greenMask, 1) | ChannelMask(blueMask, 1);
  quarterMask = ChannelMask(redMask, 2) | ChannelMask(greenMask, 2) | ChannelMask(blueMask, 2);
}

uint16_t ShadowHalfMask() { return halfMask; }
uint16_t ShadowQuarterMask() { return quarterMask; }

std::unique_ptr<SpriteFrame> SpriteFrame::Create(const std::string& name, const Header& h,
                                                 std::span<const uint8_t> data, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SpriteFrame> {
    if (error) *error = "frame \"" + name + "\": " + why;
    return nullptr;
  };
  // This comes first because the later arithmetic relies on it: two sides of at most 32767 cannot
  // wrap when added, and their product, at most 1073676289, still fits an int.
  for (uint32_t v : {h.fullWidth, h.fullHeight, h.storedWidth, h.storedHeight, h.left, h.top}) {
    if (v > static_cast<uint32_t>(kMaxSide)) return fail("size or position " + std::to_string(v) + " is too large");
  }
  if (h.left + h.storedWidth > h.fullWidth || h.top + h.storedHeight > h.fullHeight) {
    return fail("stored rectangle lies outside the full frame");
  }
  if (h.format > 3) return fail("unknown format " + std::to_string(h.format));
  uint64_t pixels = static_cast<uint64_t>(h.storedWidth) * h.storedHeight;
  uint64_t size = h.dataSize != 0 ? h.dataSize : pixels;
  // Surplus bytes are accepted and ignored, so the span may run on past this frame.
  if (size > data.size()) {
    return fail("data size " + std::to_string(size) + " is more than the " + std::to_string(data.size()) +
                " bytes that follow the header");
  }
  // The runs are checked against the frame's own bytes, not the whole input. Otherwise a run could
  // pass by reaching into following bytes that are not copied into the frame.
  std::span<const uint8_t> own = data.first(static_cast<size_t>(size));
  std::string why;
  if (!CheckEncoding(static_cast<int>(h.format), static_cast<int>(h.storedWidth),
                     static_cast<int>(h.storedHeight), own, &why)) {
    return fail(why);
  }

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<SpriteFrame> frame(new SpriteFrame(name));
  frame->dataSize_ = static_cast<int>(size);
  frame->pixelCount_ = static_cast<int>(pixels);
  frame->format_ = static_cast<int>(h.format);
  frame->fullWidth_ = static_cast<int>(h.fullWidth);
  frame->fullHeight_ = static_cast<int>(h.fullHeight);
  frame->storedWidth_ = static_cast<int>(h.storedWidth);
  frame->storedHeight_ = static_cast<int>(h.storedHeight);
  frame->left_ = static_cast<int>(h.left);
  frame->top_ = static_cast<int>(h.top);
  frame->rowStride_ = frame->storedWidth_;
  // Offsets count from the start of the data, so they hold in the copy unchanged.
  frame->data_.assign(own.begin(), own.end());
  return frame;
}

std::unique_ptr<SpriteFrame> SpriteFrame::CreateUntrimmed(const std::string& name, int width, int height,
                                                          int format, std::span<const uint8_t> data,
                                                          std::string* error) {
  // Negatives are caught before the casts below, which would turn -1 into 4294967295.
  if (width < 0 || height < 0 || format < 0) {
    if (error) *error = "frame \"" + name + "\": negative size or format";
    return nullptr;
  }
  // Empty data gives a data size of 0, which Create reads as width x height: an 8 x 8 frame then
  // needs 64 bytes and is refused.
  Header h{static_cast<uint32_t>(data.size()),
           static_cast<uint32_t>(format),
           static_cast<uint32_t>(width),
           static_cast<uint32_t>(height),
           static_cast<uint32_t>(width),
           static_cast<uint32_t>(height),
           0,
           0};
  return Create(name, h, data, error);
}
