// Fuzz entries of the short texts: numbers, points and point lists as project files keep them,
// and the acoustic value texts (level sets, octave arrays, coefficient sets, piece absorbers, the
// places cited in a data source).
//
// A reader of a text form is lossy on purpose (numbers rounded to the written decimals or to 15
// significant digits, unread fields as 0), so the check is that the written text settles: from
// the second writing on, what a project keeps does not drift from save to save. (A number just
// below 1E18 is written in full, rounded up to 1E18, and from then on in the exponent form.)

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "core/NumberText.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"
#include "project/XMLData.h"

namespace fuzzing {

namespace {

// The text written from what was read settles (ExpectSettled).
template <typename Read, typename Write>
void ExpectStableForm(const std::string& text, Read read, Write write, std::string_view what) {
  ExpectSettled(text, [&](const std::string& t) { return write(read(t)); }, what);
}

void ScalarNumbers(const std::string& text) {
  double value = 0;
  int integer = 0;
  TryStrToFloat(text, value);
  TryStrToInt(text, integer);
  SafeStrToInt(text);
  SafeStrToBool(text);
  try {
    CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    // the one conversion that reports a text that is no number
  }
  ExpectStableForm(text, SafeStrToFloat, FloatToStr, "FloatToStr of SafeStrToFloat");
  ExpectStableForm(
      text, SafeStrToFloat, [](double v) { return FormatFloat("0.###", v); }, "FormatFloat of SafeStrToFloat");
  ExpectStableForm(
      text, SafeStrToFloat, [](double v) { return FormatFixed(v, 3); }, "FormatFixed of SafeStrToFloat");
}

void ListsAndFlags(const std::string& text) {
  CompareVersions(text, "3.3.10");
  CompareStrings(text, "Point1");
  ParseBracketList(text);
  SplitByCharKeepEmpty(text, ":");
  ExpectStableForm(text, StrToFlags, FlagsToStr, "flags");
  TColor colour = 0;
  if (TryTextToColor(text, colour)) {
    TColor again = 0;
    ExpectTrue(TryTextToColor(ColorToHexText(colour), again) && again == colour, "colour text");
  }
}

void PointTexts(const std::string& text) {
  ExpectStableForm(text, TXMLReader::StrToXYZ, TXMLReader::XYZToStr, "point");
  ExpectStableForm(text, TXMLReader::StrToAXYZ, TXMLReader::AXYZToStr, "point list");
  ExpectStableForm(
      text, TXMLReader::StrToPoints, [](const TArrXYZ& a) { return TXMLReader::PointsToStr(a.Arr); },
      "point array");
  ExpectStableForm(
      text, TXMLReader::StrToRealXY, [](const TRealXYArray& a) { return TXMLReader::RealXYToStr(a.XY); },
      "plane point list");
  ExpectStableForm(
      text, TXMLReader::StrToIntArr, [](const TIntArray& a) { return TXMLReader::IntArrToStr(a.Arr); },
      "integer list");
  TXMLReader::StrToXY(text);
  TXMLReader::StrToRealArr(text);
  TXMLReader::KdLToSoundVals(TXMLReader::StrToKdL(text));
}

}  // namespace

void RunNumberTexts(std::string_view input) {
  const std::string text(input);
  ScalarNumbers(text);
  ListsAndFlags(text);
  PointTexts(text);
}

namespace {

TSoundVals LevelSet(const std::string& text, std::uint8_t bands) {
  TSoundVals v;
  v.RestoreFromStr(text, bands);
  return v;
}

void LevelTexts(const std::string& text) {
  const auto write = [](const TSoundVals& v) { return v.ToStr(); };
  ExpectStableForm(text, [](const std::string& t) { return LevelSet(t, 9); }, write, "level set");
  // An older eight-band text is written back with nine bands and read as such.
  const std::string nine = LevelSet(text, 8).ToStr();
  ExpectSame(nine, LevelSet(nine, 9).ToStr(), "eight-band level set");
  ExpectStableForm(
      text, [](const std::string& t) { return StrToOktavArray(t, 9); }, OktavArrayToStr, "octave array");
}

void CoefficientTexts(const std::string& text) {
  ExpectStableForm(
      text,
      [](const std::string& t) {
        TSoundKoef k;
        k.RestoreFromPropsString(t);
        return k;
      },
      [](const TSoundKoef& k) { return k.MakePropsString(); }, "coefficient set");
  ExpectStableForm(
      text,
      [](const std::string& t) {
        TRoomSoundProps room;
        room.RestoreAbsorbersFromString(t);
        return room.MakeAbsorbersString();
      },
      [](const std::string& written) { return written; }, "piece absorbers");
  // A text without a separator gives no places and writes the empty text, which reads as the
  // one empty place: the text settles at the second writing.
  ExpectSettled(
      text,
      [](const std::string& t) {
        TSourceObj source;
        source.MakeSubSourcesFromString(t);
        return source.GenSubSourcesString();
      },
      "places of a data source");
}

}  // namespace

void RunAcousticTexts(std::string_view input) {
  const std::string text(input);
  LevelTexts(text);
  CoefficientTexts(text);
}

}  // namespace fuzzing
