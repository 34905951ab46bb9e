/*
 * Computes the electric field and power flux density that antennas give at points, using
 * attenuation patterns of one value per degree. A pattern file is decoded, split into lines and
 * read block by block into a copy, which replaces the pattern only when both blocks were read. For
 * a point, the antenna first asks its manager about shielding, then finds two angles from its main
 * lobe, and GetE scales the unobstructed field by both pattern factors. Calculation points add the
 * squares of the fields, not the fields themselves. The manager owns antennas and points, while
 * points keep plain pointers to antennas, so an antenna must outlive every use of such a link.
 */
#include "factors/EMILib.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "core/Angles.h"
#include "core/ObjectLists.h"
#include "core/VectorMath.h"
#include "factors/FactorProperties.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "world/queries/WorldQueries.h"

namespace {

constexpr char kValueSeparator = ';';
// The value of a pattern line whose number cannot be read: practically no field.
constexpr double kUnreadableAttenuation = 999;
// E^2 / PPE: the wave impedance of free space over the unit change to uW/cm2.
constexpr double kImpedanceFactor = 3.77;
// One tolerance serves two scales: world coordinates in SetPosition and components of a unit
// vector in SetDirection.
constexpr double kSameTolerance = 1e-4;

// Counts pieces as it stores them, and goes on counting after the array is full so that the caller
// can tell how long the text was. A closing separator adds one empty piece: "1;2;" counts 3 and
// sets the third value to 0.
void FillValues(std::string_view text, std::array<double, kAntDiagrammValueCount>& values, std::size_t& pieces) {
  pieces = 0;
  if (text.empty()) return;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(kValueSeparator, begin);
    const std::string_view piece = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    if (pieces < values.size()) values[pieces] = SafeStrToFloat(piece);
    ++pieces;
    if (end == std::string_view::npos) return;
    begin = end + 1;
  }
}

// The separator after the last value makes 361 pieces when FillValues reads the text back, and
// FillHorVals relies on that count to recognise a complete pattern. Digits past the third decimal
// do not survive the round trip.
std::string ValuesText(const std::array<double, kAntDiagrammValueCount>& values) {
  std::string text;
  for (double value : values) {
    text += FormatFixed(value, 3);
    text += kValueSeparator;
  }
  return text;
}

// Interpolates the attenuation in dB first and converts the result to a field factor afterwards.
// For -0.5 degrees a becomes 359.5, so the neighbours are values 359 and 0; with 2 dB and 4 dB
// there, v is 3 and the factor 10^(-0.15), about 0.708.
double PatternFactor(const TAntDiagramm& pattern, const std::array<double, kAntDiagrammValueCount>& values,
                     double angle) {
  if (pattern.isEmpty || !std::isfinite(angle)) return 0;
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360;
  // A tiny negative remainder plus 360 can round to exactly 360, which would index one past the
  // last value.
  if (a >= 360) a = 0;
  const auto i0 = static_cast<std::size_t>(std::floor(a));
  // The remainder joins degree 359 to degree 0. At a whole degree both indexes are equal and the
  // stored value is used as it is.
  const auto i1 = static_cast<std::size_t>(std::ceil(a)) % kAntDiagrammValueCount;
  const double v = values[i0] + (values[i1] - values[i0]) * (a - static_cast<double>(i0));
  const double factor = std::pow(10.0, -v / 20);
  // A very large negative attenuation overflows the power to infinity, and a NaN value stays NaN;
  // both give no field instead of spoiling the sums.
  return std::isfinite(factor) ? factor : 0;
}

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, and bytes of non-ASCII UTF-8 text are
  // negative where char is signed, hence the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Blank lines inside the text are kept, because ReadBlock counts lines by position. A final line
// end adds no extra line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    begin = end + 1;
  }
  return lines;
}

// The rest of the first line that begins with the key, trimmed; empty without one.
std::string HeaderValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    if (line.starts_with(key)) return Trimmed(std::string_view(line).substr(key.size()));
  }
  return {};
}

// Reads the 360 lines after the block's header into values; false with the reason when the
// header or a line is missing.
bool ReadBlock(const std::vector<std::string>& lines, const std::string& header,
               std::array<double, kAntDiagrammValueCount>& values, std::string& error) {
  // Only the file's line is uppercased, so the header passed in must already be in upper case. The
  // whole line has to match, not just its beginning.
  const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return Upper(l) == header; });
  if (at == lines.end()) {
    error = "В файле диаграммы нет строки \"" + header + "\"";
    return false;
  }
  const auto first = static_cast<std::size_t>(std::distance(lines.begin(), at)) + 1;
  // Checked before the first write, so the loop below can index lines freely. With the header at
  // index 10, first is 11 and at least 371 lines are needed.
  if (lines.size() < first + kAntDiagrammValueCount) {
    error = "После строки \"" + header + "\" меньше 360 строк значений";
    return false;
  }
  // The position in the block decides the degree; the angle written on the line is skipped, so the
  // lines must run in order from degree 0.
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i) {
    const std::string line = Trimmed(lines[first + i]);
    // Cuts after the first space, or after the first tab when the line has no space. Trimming the
    // rest removes further padding, so "0   1.5" gives 1.5.
    std::size_t split = line.find(' ');
    if (split == std::string::npos) split = line.find('\t');
    if (split == std::string::npos) continue;  // an angle alone keeps the value
    double value = 0;
    // The 999 dB stand for a factor of about 1e-50. Interpolation spreads this to the neighbouring
    // directions: halfway to a value of 0 dB the attenuation is still 499.5 dB.
    values[i] = TryStrToFloat(Trimmed(std::string_view(line).substr(split + 1)), value) ? value : kUnreadableAttenuation;
  }
  return true;
}

// Shared by AddSource and AddCalcPoint. If the list already holds the object, two owners exist for
// it; releasing the incoming one keeps it from deleting an object the list still uses.
template <typename T>
T* TakeOnce(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, TEmiManager* manager) {
  if (item == nullptr) return nullptr;
  if (Owns(list, item.get())) return item.release();  // the list already owns it
  item->Manager = manager;
  list.push_back(std::move(item));
  return list.back().get();
}

bool SameWithin(const TXYZ& a, const TXYZ& b) {
  return std::abs(a.x - b.x) <= kSameTolerance && std::abs(a.y - b.y) <= kSameTolerance &&
         std::abs(a.z - b.z) <= kSameTolerance;
}

double Degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

}  // namespace

// ---- Pattern -----------------------------------------------------------------------------------

void TAntDiagramm::ClearDiagramm() {
  VertVals.fill(0);
  HorVals.fill(0);
  FREQUENCY = 0;
  TILT = 0;
  GAIN = 0;
  isEmpty = true;
}

bool TAntDiagramm::LoadFromMSIFile(const std::string& fileName, std::string& error) {
  // Binary mode hands the bytes to the decoder unchanged, without any translation of line ends.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    error = "Не удалось открыть файл диаграммы " + fileName;
    return false;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = "Не удалось прочитать файл диаграммы " + fileName;
    return false;
  }
  std::string text;
  std::string encodingError;
  if (!platform::TextFileToUtf8(bytes, text, encodingError)) {
    error = "Файл диаграммы " + fileName + " не прочитан: " + encodingError;
    return false;
  }
  const std::vector<std::string> lines = SplitLines(text);
  // Starts from a copy so that a refused block leaves this pattern untouched. What the file does
  // not supply, such as TILT or the value of a line holding only an angle, therefore keeps its
  // earlier value.
  TAntDiagramm loaded = *this;
  loaded.antFileName = fileName;
  loaded.NAME = HeaderValue(lines, "NAME");
  loaded.FREQUENCY = SafeStrToFloat(HeaderValue(lines, "FREQUENCY"));
  const std::string gain = HeaderValue(lines, "GAIN");
  // Takes the number before the first space, so a unit may follow it: "17.5 dB" gives 17.5.
  // Without a space find returns npos and the whole text is read.
  loaded.GAIN = SafeStrToFloat(std::string_view(gain).substr(0, gain.find(' ')));
  if (!ReadBlock(lines, "HORIZONTAL 360", loaded.HorVals, error)) return false;
  if (!ReadBlock(lines, "VERTICAL 360", loaded.VertVals, error)) return false;
  loaded.isEmpty = false;
  *this = loaded;
  return true;
}

double TAntDiagramm::GetHorVal(double angle) const {
  return PatternFactor(*this, HorVals, angle);
}

double TAntDiagramm::GetVertVal(double angle) const {
  return PatternFactor(*this, VertVals, angle);
}

// Leaves isEmpty alone: vertical values by themselves do not make a pattern usable, so GetVertVal
// still gives 0 until the horizontal text or a file marks it loaded.
void TAntDiagramm::FillVertVals(std::string_view valsstr) {
  std::size_t pieces = 0;
  FillValues(valsstr, VertVals, pieces);
}

void TAntDiagramm::FillHorVals(std::string_view valsstr) {
  std::size_t pieces = 0;
  FillValues(valsstr, HorVals, pieces);
  if (pieces > kAntDiagrammValueCount) isEmpty = false;
}

std::string TAntDiagramm::GenVertValString() const {
  return ValuesText(VertVals);
}

std::string TAntDiagramm::GenHorValString() const {
  return ValuesText(HorVals);
}

// ---- Antennas ----------------------------------------------------------------------------------

TCustomAntenna::TCustomAntenna() {
  Visible = true;
  IndexInGroup = -1;
}

// Ga is a power ratio, so the factor is 10 and not the 20 used for field attenuation: a Ga of 100
// is 20 dB. The test also keeps log10 away from zero and negative values.
double TCustomAntenna::GainDB() const {
  return Ga > 0 ? 10 * std::log10(Ga) : 0;
}

void TCustomAntenna::SetGainDB(double value) {
  if (value >= 0) Ga = std::pow(10.0, value / 10);
}

// With EMPower 100, the other factors 1 and 0 dB in both planes, the field at 10 m is sqrt(3000) /
// 10, about 5.48 V/m. R is tested before it is raised, so a distance of 0 gives 0 while 0.5 m
// counts as 1 m.
double TCustomAntenna::GetE(double R, double horAngle, double vertAngle) const {
  if (AntDiagram.isEmpty || R <= 0) return 0;
  R = std::max(R, 1.0);
  return std::sqrt(30 * EMPower * Na * Ga) / R * AntDiagram.GetHorVal(horAngle) * AntDiagram.GetVertVal(vertAngle) * Kf;
}

double TCustomAntenna::GetDistanceByPPE(double ppe, double horAngle, double vertAngle) const {
  const double Ed = std::sqrt(kImpedanceFactor * ppe);
  if (Ed == 0 || !std::isfinite(Ed)) return 0;
  // Kf scales the field, so it scales the contour where the field reaches the level too.
  return std::sqrt(30 * EMPower * Na * Ga) * AntDiagram.GetHorVal(horAngle) * AntDiagram.GetVertVal(vertAngle) * Kf / Ed;
}

TPointAntenna::TPointAntenna(const TXYZ& p) : Position(p) {}

// The comparison is with the stored position, so several moves that are each below the tolerance
// do not add up.
void TPointAntenna::SetPosition(const TXYZ& value) {
  if (!SameWithin(value, Position)) Position = value;
}

void TPointAntenna::SetDirection(const TXYZ& value) {
  const double length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
  // A vector without a finite, nonzero length has no direction, and dividing by it would store NaN
  // or infinite components.
  if (length == 0 || !std::isfinite(length)) return;
  const TXYZ unit{value.x / length, value.y / length, value.z / length};
  if (!SameWithin(unit, Direction)) Direction = unit;
}

void TPointAntenna::SetPosX(double value) {
  SetPosition({value, Position.y, Position.z});
}

void TPointAntenna::SetPosY(double value) {
  SetPosition({Position.x, value, Position.z});
}

void TPointAntenna::SetPosZ(double value) {
  SetPosition({Position.x, Position.y, value});
}

// The gain is set only after the pattern was accepted, so a refused file changes neither.
// SetGainDB converts the file's dB into the factor Ga that GetE uses.
bool TPointAntenna::LoadPatternFile(const std::string& fileName, std::string& error) {
  if (!AntDiagram.LoadFromMSIFile(fileName, error)) return false;
  SetGainDB(AntDiagram.GAIN);
  return true;
}

// atan2 gives -180..180, and the negative half is moved up by a full turn. The initial direction
// along y reads as 90, and one along -y as 270.
double TPointAntenna::DirectionHorizAngle() const {
  double a = Degrees(std::atan2(Direction.y, Direction.x));
  if (a < 0) a += 360;
  return a;
}

double TPointAntenna::DirectionVertAngle() const {
  const double plan = std::hypot(Direction.x, Direction.y);
  return Degrees(std::atan2(Direction.z, plan));
}

// The exact comparison skips writing back an angle just read, which would otherwise pass through
// sines and cosines. SetDirection then drops changes within its tolerance: a turn of 0.005 degrees
// moves each component by less than 0.0001.
void TPointAntenna::SetDirectionHorizAngle(double value) {
  if (value == DirectionHorizAngle()) return;
  const double e = Radians(DirectionVertAngle());
  const double a = Radians(value);
  SetDirection({std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)});
}

void TPointAntenna::SetDirectionVertAngle(double value) {
  if (value == DirectionVertAngle()) return;
  const double e = Radians(value);
  const double a = Radians(DirectionHorizAngle());
  SetDirection({std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)});
}

// D lies on the main lobe as far from the antenna as the point, so both angles compare the point
// with the lobe's axis. Each angle is then reversed to run the other way round, 90 becoming 270,
// while 0 stays 0 instead of turning into 360.
TAntennaAngles TPointAntenna::AnglesTo(const TXYZ& point) const {
  const double R = Distance3D(Position, point);
  const TXYZ D{Position.x + R * Direction.x, Position.y + R * Direction.y, Position.z + R * Direction.z};
  const auto mirrored = [](double angle) { return angle != 0 ? 360 - angle : 0.0; };
  return {mirrored(AngleInLocalPlane2(Position, D, point)), mirrored(AngleInLocalPlane(Position, D, point))};
}

// Shielding is all or nothing and is tested first, which spares the angle work for a hidden point.
// An antenna without a manager is never shielded.
double TPointAntenna::CalcEAtPoint(const TXYZ& point) const {
  if (Manager != nullptr && Manager->IsShielded(Position, point)) return 0;
  const TAntennaAngles angles = AnglesTo(point);
  return GetE(Distance3D(Position, point), angles.Horizontal, angles.Vertical);
}

double TPointAntenna::CalcPPEAtPoint(const TXYZ& point) const {
  const double e = CalcEAtPoint(point);
  return e * e / kImpedanceFactor;
}

// ---- Points ------------------------------------------------------------------------------------

TCustomEmiCalcPoint::TCustomEmiCalcPoint() {
  Visible = true;
  IndexInGroup = -1;
}

// The search keeps links unique; a second link to the same antenna would count its field twice in
// PPE.
void TEmiCalcPoint::AddSource(TPointAntenna* antenna) {
  if (antenna == nullptr || std::find(sources_.begin(), sources_.end(), antenna) != sources_.end()) return;
  sources_.push_back(antenna);
}

// Only adds links: antennas linked by hand stay, even when the manager does not hold them. Calling
// it again is harmless because AddSource skips duplicates.
void TEmiCalcPoint::AddSourcesFromManager() {
  if (Manager == nullptr) return;
  for (const auto& antenna : Manager->Sources()) AddSource(antenna.get());
}

TPointAntenna* TEmiCalcPoint::Sources(int index) const {
  if (index < 0 || index >= SourcesCount()) return nullptr;
  return sources_[static_cast<std::size_t>(index)];
}

// Turns the summed flux density back into a field, which equals the root of the summed squares:
// fields of 3 and 4 V/m give 5, not 7.
double TEmiCalcPoint::E() {
  return std::sqrt(PPE() * kImpedanceFactor);
}

// Changes the link list before summing, so it must not run on one point from several threads;
// MassGetEmiVals is the variant for that. Invisible antennas stay linked but add nothing.
double TEmiCalcPoint::PPE() {
  AddSourcesFromManager();
  double sum = 0;
  for (const TPointAntenna* antenna : sources_) {
    if (antenna->Visible) sum += antenna->CalcPPEAtPoint(Position);
  }
  return sum;
}

// Walks the manager's list and not sources_, so antennas linked by hand but not held by the
// manager are left out here, unlike in PPE. The parameters hide the methods E and PPE inside the
// body.
void TEmiCalcPoint::MassGetEmiVals(double& E, double& PPE) const {
  double squares = 0;
  if (Manager != nullptr) {
    for (const auto& antenna : Manager->Sources()) {
      if (!antenna->Visible) continue;
      const double e = antenna->CalcEAtPoint(Position);
      squares += e * e;
    }
  }
  E = std::sqrt(squares);
  PPE = squares / kImpedanceFactor;
}

double TEmiCalcPoint::DistFromSrc(int index) const {
  const TPointAntenna* antenna = Sources(index);
  return antenna == nullptr ? -1 : Distance3D(antenna->Position, Position);
}

double TEmiCalcPoint::HorAngFromSrc(int index) const {
  const TPointAntenna* antenna = Sources(index);
  if (antenna == nullptr) return -1;
  const double angle = antenna->AnglesTo(Position).Horizontal;
  // The angle helpers may give a value that is not finite, and it is reported with the same -1 as
  // a missing antenna.
  return std::isfinite(angle) ? angle : -1;
}

double TEmiCalcPoint::VertAngFromSrc(int index) const {
  const TPointAntenna* antenna = Sources(index);
  if (antenna == nullptr) return -1;
  const double angle = antenna->AnglesTo(Position).Vertical;
  return std::isfinite(angle) ? angle : -1;
}

// Throws where the distance and angle queries return -1, so a missing antenna cannot be mistaken
// for a field value.
double TEmiCalcPoint::SrcE(int index) const {
  const TPointAntenna* antenna = Sources(index);
  if (antenna == nullptr) throw std::out_of_range("Нет антенны с номером " + std::to_string(index));
  return antenna->CalcEAtPoint(Position);
}

double TEmiCalcPoint::SrcPPE(int index) const {
  const double e = SrcE(index);
  return e * e / kImpedanceFactor;
}

// Hands over the link list itself, because these are plain pointers to antennas the point does not
// own.
void TEmiCalcPoint::WalkReferences(TReferenceWalk& walk) {
  walk.List(sources_);
}

// ---- Manager -----------------------------------------------------------------------------------

TEmiManager::TEmiManager() {
  Visible = true;
  IndexInGroup = -1;
}

// Antennas go before points, so for a while the points hold links to destroyed antennas;
// destroying a point must therefore not follow its links.
TEmiManager::~TEmiManager() {
  while (!sources_.empty()) sources_.pop_back();  // last first
  while (!calcPoints_.empty()) calcPoints_.pop_back();
}

TPointAntenna* TEmiManager::AddSource(std::unique_ptr<TPointAntenna> Src) {
  return TakeOnce(sources_, std::move(Src), this);
}

TEmiCalcPoint* TEmiManager::AddCalcPoint(std::unique_ptr<TEmiCalcPoint> Cp) {
  return TakeOnce(calcPoints_, std::move(Cp), this);
}

TPointAntenna* TEmiManager::PlaceAntenna(const TXYZ& at) {
  auto antenna = std::make_unique<TPointAntenna>(at);
  antenna->Name = "Антенна #" + std::to_string(SourcesCount() + 1);
  return AddSource(std::move(antenna));
}

// The number comes from the current count, so the name is no unique key: after one of two points
// is deleted, the next is again called "Точка #2".
TEmiCalcPoint* TEmiManager::PlaceCalcPoint(const TXYZ& at) {
  auto point = std::make_unique<TEmiCalcPoint>();
  point->Position = at;
  point->Name = "Точка #" + std::to_string(CalcPointsCount() + 1);
  return AddCalcPoint(std::move(point));
}

// Ownership passes to the caller; ignoring the result destroys the point at once.
std::unique_ptr<TEmiCalcPoint> TEmiManager::DeleteCalcPoint(TEmiCalcPoint* Cp) {
  return TakeOutOf(calcPoints_, Cp);
}

TPointAntenna* TEmiManager::Source(int index) const {
  return OwnedAt(sources_, index);
}

TEmiCalcPoint* TEmiManager::CalcPoint(int index) const {
  return OwnedAt(calcPoints_, index);
}

// The order sets the priority: the switch overrules everything, a set BodyBetweenQuery replaces
// the world, and without a world nothing shields. Only the answer of the world query is used, the
// crossing and what was hit are dropped.
bool TEmiManager::IsShielded(const TXYZ& antenna, const TXYZ& point) const {
  if (!UseShielding) return false;
  if (BodyBetweenQuery) return BodyBetweenQuery(antenna, point);
  if (Owner == nullptr) return false;
  TXYZ crossing;
  TBody* body = nullptr;
  TFace* face = nullptr;
  bool isFront = false;
  return TWorldQueries(*Owner).CheckBackFrontBodyOnLine(antenna, point, crossing, body, face, isFront);
}

// ---- Property tables ---------------------------------------------------------------------------

const TClassInfo& TPointAntenna::StaticClassInfo() {
  // Built once, on the first call, and shared by all antennas. Plain fields are listed directly,
  // while values with rules go through getters and setters so that an edit by name keeps those
  // rules.
  static const TClassInfo info = [] {
    using A = TPointAntenna;
    using factorprops::FieldProperty;
    TClassInfo c("TPointAntenna", &Reflectable::StaticClassInfo());
    c.Add(FieldProperty("Name", &TCustomAntenna::Name));
    c.Add(FieldProperty("EMPower", &TCustomAntenna::EMPower));
    c.Add(FieldProperty("Ga", &TCustomAntenna::Ga));
    // Second view of the field Ga: writing 20 here makes the Ga entry read 100.
    c.Prop("GainDB", TPropKind::Real, &TCustomAntenna::GainDB, &TCustomAntenna::SetGainDB);
    c.Add(FieldProperty("Na", &TCustomAntenna::Na));
    c.Add(FieldProperty("Kf", &TCustomAntenna::Kf));
    c.Prop("PosX", TPropKind::Real, &A::PosX, &A::SetPosX);
    c.Prop("PosY", TPropKind::Real, &A::PosY, &A::SetPosY);
    c.Prop("PosZ", TPropKind::Real, &A::PosZ, &A::SetPosZ);
    // Neither angle is stored; both are worked out from Direction, which stays of unit length
    // whichever one is written.
    c.Prop("DirectionHorizAngle", TPropKind::Real, &A::DirectionHorizAngle, &A::SetDirectionHorizAngle);
    c.Prop("DirectionVertAngle", TPropKind::Real, &A::DirectionVertAngle, &A::SetDirectionVertAngle);
    c.Add(FieldProperty("PDU", &A::PDU));
    c.Add(FieldProperty("ShowPDU", &A::ShowPDU));
    c.Add(FieldProperty("ShowDiagramm", &A::ShowDiagramm));
    return c;
  }();
  return info;
}

namespace {

// A total of the point over the manager's visible antennas, read without touching its links.
TPropInfo EmiTotalProperty(std::string name, bool fieldStrength) {
  TPropInfo entry;
  entry.Name = std::move(name);
  entry.Kind = TPropKind::Real;
  // The cast is unchecked, so this entry may only be put in the table of TEmiCalcPoint or a class
  // derived from it. Every read sums over the antennas again, as nothing is cached.
  entry.Get = [fieldStrength](const Reflectable& obj) -> TPropValue {
    double e = 0;
    double ppe = 0;
    static_cast<const TEmiCalcPoint&>(obj).MassGetEmiVals(e, ppe);
    return fieldStrength ? e : ppe;
  };
  return entry;
}

}  // namespace

const TClassInfo& TEmiCalcPoint::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TEmiCalcPoint", &Reflectable::StaticClassInfo());
    c.Add(factorprops::FieldProperty("Name", &TEmiCalcPoint::Name));
    c.Add(EmiTotalProperty("PPE", false));
    c.Add(EmiTotalProperty("E", true));
    return c;
  }();
  return info;
}

const TClassInfo& TEmiManager::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TEmiManager", &Reflectable::StaticClassInfo());
    c.Add(factorprops::FieldProperty("UseShielding", &TEmiManager::UseShielding));
    return c;
  }();
  return info;
}

namespace {

constexpr const char* kLoadPatternHint =
    "Загрузите диаграмму направленности из файла строкой «Загрузить диаграмму направленности» в свойствах "
    "антенны.";

}  // namespace

std::string AntennaWithoutPatternMessage(const TPointAntenna& antenna) {
  if (!antenna.AntDiagram.isEmpty) return {};
  return "У антенны «" + antenna.Name + "» нет диаграммы направленности: её поле равно 0 В/м на любом расстоянии.\n\r" +
         kLoadPatternHint;
}

// Visibility is not considered, so hidden antennas without a pattern are named as well.
std::string AntennasWithoutPatternMessage(const TEmiManager& manager) {
  std::string names;
  for (const auto& antenna : manager.Sources()) {
    if (!antenna->AntDiagram.isEmpty) continue;
    // Puts the comma before each name except the first, so the list needs no trimming at its end.
    names += names.empty() ? "" : ", ";
    names += "«" + antenna->Name + "»";
  }
  if (names.empty()) return {};
  return "Без диаграммы направленности антенны не дают поля (0 В/м на любом расстоянии): " + names + ".\n\r" +
         kLoadPatternHint;
}
