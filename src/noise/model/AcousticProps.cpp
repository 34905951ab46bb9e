/*
 * Compares coefficient sets and turns them, and a room's piece absorbers, into delimited text and
 * back. The writers end every field with a separator; the readers split on the same separators and
 * check the field count before they change the record. Both directions rely on one field order, so
 * a change to a writer needs the matching change in its reader and field count.
 */
#include "noise/model/AcousticProps.h"

#include "core/NumberText.h"
#include "core/TextTokens.h"

namespace {

// Coefficients are written with at most three decimals, absorber areas with at most two.
const FloatPattern& CoefficientFormat() {
  static const FloatPattern pattern("0.###");
  return pattern;
}
const FloatPattern& AreaFormat() {
  static const FloatPattern pattern("0.##");
  return pattern;
}
constexpr const char* kFieldSeparators = ":;";
// Fields of a coefficient set: nine bands, the equivalent value and the band flag.
constexpr std::size_t kKoefFieldCount = kOktavCount + 2;
// Fields of one absorber: name, count and nine band areas.
constexpr std::size_t kAbsorberFieldCount = kOktavCount + 2;

}  // namespace

// ---- TSoundKoef --------------------------------------------------------------------------------

void TSoundKoef::Assign(const TSoundKoef& Other) {
  *this = Other;
}

// The bands count even when isOktav is false: two sets with EqVal 0.5 differ if their bands
// differ, until SetEqVal fills both with 0.5.
bool TSoundKoef::Equals(const TSoundKoef& Other) const {
  if (isOktav != Other.isOktav || EqVal != Other.EqVal) return false;
  for (int i = 0; i < kOktavCount; ++i) {
    if (OktavVals[i] != Other.OktavVals[i]) return false;
  }
  return true;
}

void TSoundKoef::SetEqVal() {
  if (!isOktav) OktavVals.fill(EqVal);
}

std::string TSoundKoef::MakePropsString() const {
  std::string text;
  for (double band : OktavVals) {
    CoefficientFormat().AppendTo(text, band);
    text += ":";
  }
  CoefficientFormat().AppendTo(text, EqVal);
  text += ":";
  text += isOktav ? "-1;" : "0;";
  return text;
}

void TSoundKoef::RestoreFromPropsString(const std::string& str) {
  const auto tokens = SplitTerminatedTokens(str, kFieldSeparators);
  // Nine bands, EqVal and the flag make 11 fields; checking before the first write keeps the
  // record whole and the indexes up to 10 valid.
  if (tokens.size() != kKoefFieldCount) return;
  for (int i = 0; i < kOktavCount; ++i) OktavVals[i] = SafeStrToFloat(tokens[i]);
  EqVal = SafeStrToFloat(tokens[kOktavCount]);
  isOktav = SafeStrToBool(tokens[kOktavCount + 1]);
}

// ---- Construction and surface records ----------------------------------------------------------

void TSoundWallAbsorption::Assign(const TSoundWallAbsorption& other) {
  *this = other;
}

void TSoundWallIsolation::Assign(const TSoundWallIsolation& Other) {
  *this = Other;
}

void TSoundWallReflection::Assign(const TSoundWallReflection& other) {
  *this = other;
}

void TSurfaceSoundProps::Assign(const TSurfaceSoundProps& other) {
  *this = other;
}

void TSoundAbsorber::Assign(const TSoundAbsorber& other) {
  *this = other;
}

// ---- TRoomSoundProps ---------------------------------------------------------------------------

std::string TRoomSoundProps::MakeAbsorbersString() const {
  std::string text;
  for (const TSoundAbsorber& absorber : Absorbers) {
    text += absorber.Name + ";" + std::to_string(absorber.Count) + ";";
    for (double area : absorber.ASurface) {
      AreaFormat().AppendTo(text, area);
      text += ";";
    }
  }
  return text;
}

void TRoomSoundProps::RestoreAbsorbersFromString(const std::string& str) {
  const auto tokens = SplitTerminatedTokens(str, kFieldSeparators);
  // 22 fields give two absorbers and 12 are refused; zero fields pass and empty the list.
  if (tokens.size() % kAbsorberFieldCount != 0) return;
  // Absorbers already in the list keep their Source, which the text does not carry.
  Absorbers.resize(tokens.size() / kAbsorberFieldCount);
  auto field = tokens.begin();
  for (TSoundAbsorber& absorber : Absorbers) {
    absorber.Name = *field++;
    int count = 0;
    // Parsed into a local so that a failure leaves this Count as it was; the absorbers before it
    // stay filled.
    if (!TryStrToInt(*field++, count)) return;
    absorber.Count = count;
    for (double& area : absorber.ASurface) {
      double value = 0;
      if (!TryStrToFloat(*field++, value)) return;
      area = value;
    }
  }
}
