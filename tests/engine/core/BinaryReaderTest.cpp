/*
 * Checks that the reader takes back fields in the order the writer put them, and that a failed
 * read, count, index or seek leaves it in an error state that Ok() reports.
 */
#include "engine/core/BinaryReader.h"

#include <gtest/gtest.h>

TEST(BinaryReader, ReadsLittleEndianFieldsAndRoundTripsWithWriter) {
  BinaryWriter w;
  w.U8(0xAB);
  w.I16(-2);
  w.U32(0x01020304);
  w.FixedString("abc", 6);
  w.I32(-7);
  BinaryReader r(w.Data());
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U32(), 0x01020304u);
  EXPECT_EQ(r.FixedString(6), "abc");
  EXPECT_EQ(r.I32(), -7);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryReader, ShortReadIsStickyAndNamesTheRecord) {
  const uint8_t bytes[] = {1, 2, 3};
  BinaryReader r(bytes, sizeof bytes);
  r.SetRecord("header");
  EXPECT_EQ(r.U16(), 0x0201);
  // One of the three bytes is left, too few for four, so the value is 0 and the error is set.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.U8(), 0);  // nothing more is read after the error, even what remains
  EXPECT_NE(r.Error().find("header"), std::string::npos);
}

TEST(BinaryReader, CountsAndIndexesAreCheckedAgainstTheirLimits) {
  BinaryWriter w;
  w.U32(65);
  w.U32(64);
  BinaryReader r(w.Data());
  EXPECT_EQ(r.Count32(64, "entry"), 0u);
  EXPECT_FALSE(r.Ok());

  BinaryReader r2(w.Data());
  r2.Skip(4);
  EXPECT_EQ(r2.Count32(64, "entry"), 64u);
  EXPECT_TRUE(r2.CheckIndex(7, 8, "player"));
  EXPECT_FALSE(r2.CheckIndex(8, 8, "player"));
  EXPECT_FALSE(r2.Ok());

  BinaryReader r3(w.Data());
  // The data is 8 bytes long, so position 9 lies past its end.
  r3.Seek(9);
  EXPECT_FALSE(r3.Ok());
}
