// The per-level isoline styles and their JSON form.

#include <gtest/gtest.h>

#include "core/Delone.h"

// Covers the style list of one field: the lookup compares level values exactly, and adding uses
// the value as the key, so the list holds one entry per level.
TEST(DeloneIsolineStyles, LookupIsExactAndAddingUpdatesOrAppends) {
  TDelone f;
  TIsoline iso;
  iso.val = 45;
  iso.color = 0x0000FF;
  iso.width = 3;
  iso.style = 2;
  iso.visible = false;
  f.AddIsolinesVisualStyle(iso);
  EXPECT_EQ(f.IsolinesVisualStyleByVal(45).Color, 0x0000FF);
  // A difference of 0.0000001 already misses the stored 45. The lookup then answers with the
  // default green 0x008000 instead of failing or taking the nearest style.
  EXPECT_EQ(f.IsolinesVisualStyleByVal(45.0000001).Color, 0x008000);
  iso.color = 0x00FF00;
  // The value is still 45, so this call overwrites the colour of the existing entry and the size
  // stays 1. Changing the value to 50 below is what makes the list grow.
  f.AddIsolinesVisualStyle(iso);
  ASSERT_EQ(f.IsolineVisualStyles.size(), 1u);
  EXPECT_EQ(f.IsolineVisualStyles[0].Color, 0x00FF00);
  iso.val = 50;
  f.AddIsolinesVisualStyle(iso);
  EXPECT_EQ(f.IsolineVisualStyles.size(), 2u);
}

TEST(DeloneIsolineStyles, JsonFormAndRoundTrip) {
  // The default style pins the exact text: key order, a real number written as 0.0, the colour by
  // name, and visibility as the quoted text "-1" for true.
  EXPECT_EQ(TDelone().DefaultIsolineVisualStyle.ToJSONString(),
            R"({"Value":0.0,"Color":"clGreen","Width":1,"Visible":"-1","Style":0})");
  TDelone f;
  EXPECT_EQ(f.IsolineVisualStylesToJSONString(), R"({"IsolineVisualStyles":[]})");
  // The three colours take both written forms: 0x0000FF has a name, clRed, while 0x123456 has none
  // and becomes the text $00123456. The value -3.3 has no exact binary form, so the exact
  // comparison after reading back also checks that enough digits are written.
  f.IsolineVisualStyles = {
      {45, 0x0000FF, 2, false, 1}, {47.125, 0x123456, 1, true, 0}, {-3.3, 0xFFFFFF, 4, true, 3}};
  const std::string text = f.IsolineVisualStylesToJSONString();
  EXPECT_NE(text.find(R"("Color":"$00123456")"), std::string::npos);
  EXPECT_NE(text.find(R"("Color":"clRed")"), std::string::npos);
  TDelone g;
  g.IsolineVisualStylesFromJSONString(text);
  ASSERT_EQ(g.IsolineVisualStyles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g.IsolineVisualStyles[i].val, f.IsolineVisualStyles[i].val);
    EXPECT_EQ(g.IsolineVisualStyles[i].Color, f.IsolineVisualStyles[i].Color);
    EXPECT_EQ(g.IsolineVisualStyles[i].width, f.IsolineVisualStyles[i].width);
    EXPECT_EQ(g.IsolineVisualStyles[i].visible, f.IsolineVisualStyles[i].visible);
    EXPECT_EQ(g.IsolineVisualStyles[i].style, f.IsolineVisualStyles[i].style);
  }
  // An empty text is not an error, unlike the broken ones below. It leaves the three styles
  // already read in place rather than clearing them.
  g.IsolineVisualStylesFromJSONString("");
  EXPECT_EQ(g.IsolineVisualStyles.size(), 3u);
}

TEST(DeloneIsolineStyles, TextsOfOtherWritersAreReadAsText) {
  TIsolineVisualStyle s;
  // Numbers given as quoted text are converted, and a colour of plain digits is decimal: "255"
  // becomes 0x0000FF.
  s.FromJSONString(R"({"Value":"52.5","Color":"255","Width":"2","Visible":"True","Style":"1"})");
  EXPECT_EQ(s.val, 52.5);
  EXPECT_EQ(s.Color, 255);
  EXPECT_EQ(s.width, 2);
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.style, 1);
  // Colour names are matched regardless of case. Blue sits in the high byte, so clblue gives
  // 0xFF0000.
  s.FromJSONString(R"({"Value":1,"Color":"clblue","Width":1,"Visible":"0","Style":0})");
  EXPECT_EQ(s.Color, 0xFF0000);
  EXPECT_FALSE(s.visible);
}

TEST(DeloneIsolineStyles, BrokenTextsRaiseAndKeepWhatWasRead) {
  // The first three texts fail as a whole. The other three start with a good entry and break in
  // the second: no Style, an unknown colour name, a Value that is not a number.
  const std::vector<std::string> broken = {
      "not json",
      R"([1, 2])",
      R"({"Other":[]})",
      R"({"IsolineVisualStyles":[{"Value":1,"Color":"clRed","Width":1,"Visible":"-1","Style":0},)"
      R"({"Value":2,"Color":"clRed","Width":1,"Visible":"-1"}]})",
      R"({"IsolineVisualStyles":[{"Value":1,"Color":"clRed","Width":1,"Visible":"-1","Style":0},)"
      R"({"Value":2,"Color":"no colour","Width":1,"Visible":"-1","Style":0}]})",
      R"({"IsolineVisualStyles":[{"Value":1,"Color":"clRed","Width":1,"Visible":"-1","Style":0},)"
      R"({"Value":"x","Color":"clRed","Width":1,"Visible":"-1","Style":0}]})",
  };
  for (const std::string& text : broken) {
    TDelone f;
    EXPECT_ANY_THROW(f.IsolineVisualStylesFromJSONString(text)) << text;
    // Reading fills the list entry by entry, so a list of two means the first entry was complete
    // before the throw and must hold clRed as 0x0000FF.
    if (f.IsolineVisualStyles.size() == 2) {
      EXPECT_EQ(f.IsolineVisualStyles[0].Color, 0x0000FF) << text;  // read before the broken one
    }
  }
}
