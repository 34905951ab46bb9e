/*
 * Turns a stored sound way and its calculated terms into indented text, one keyword with its
 * values per line, and reads the way back from such text. StoredWayText writes the input sections
 * and appends ExpectedText; ReadStoredWay parses the input sections in the same order and keeps
 * the expected part as plain text. The writing and reading helpers are pairs: a key or value
 * added, moved or dropped in one needs the same change in the other, because the reader takes
 * fixed keys in a fixed order.
 */
#include "support/StoredWay.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

// ---- Writing ----------------------------------------------------------------------------------

std::string Number(double v) {
  // 17 significant digits bring a finite double back exactly: 0.1 is written as
  // 0.10000000000000001. The longest such text, like -2.2250738585072014e-308, has 24 characters
  // and fits. The decimal sign follows the C locale, here as in strtod, so writing and reading
  // need the same one.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Collects the lines and indents them by two blanks per open section. Open and Close must pair up:
// a Close too many makes depth_ negative, which turns into a huge count in the indent.
class TWriter {
 public:
  void Line(const std::string& key, const std::string& values = "") {
    out_ << std::string(2 * depth_, ' ') << key;
    if (!values.empty()) out_ << ' ' << values;
    out_ << '\n';
  }
  void Open(const std::string& key, const std::string& values = "") {
    Line(key, values);
    ++depth_;
  }
  void Close() {
    // The depth drops first, so that "end" lines up with the key that opened the section.
    --depth_;
    Line("end");
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  int depth_ = 0;
};

std::string Numbers(std::initializer_list<double> values) {
  std::string text;
  // The blank goes before each value but the first, so a list neither starts nor ends with one.
  for (const double v : values) text += (text.empty() ? "" : " ") + Number(v);
  return text;
}

std::string Bands(const TOktavArray& bands) {
  std::string text;
  for (const double v : bands) text += (text.empty() ? "" : " ") + Number(v);
  return text;
}

std::string Point(const TXYZ& p) {
  return Numbers({p.x, p.y, p.z});
}

std::string Flag(bool b) {
  return b ? "1" : "0";
}

// isempty, La, MaxLa, TempVal, then the nine bands.
std::string Levels(const TSoundVals& v) {
  return Flag(v.isempty) + " " + Numbers({v.La, v.MaxLa, v.TempVal}) + " " + Bands(v.Okt);
}

// Blocked leaves the switch and shares the last return, so a value outside the enumeration is
// written as Blocked too. ObstaclesOf reads by these same names.
const char* ObstaclesName(TObstacles o) {
  switch (o) {
    case TObstacles::NotTraced:
      return "NotTraced";
    case TObstacles::Inside:
      return "Inside";
    case TObstacles::Free:
      return "Free";
    case TObstacles::Screened:
      return "Screened";
    case TObstacles::Blocked:
      break;
  }
  return "Blocked";
}

const char* SideName(TScreeningSide side) {
  switch (side) {
    case TScreeningSide::Up:
      return "Up";
    case TScreeningSide::Left:
      return "Left";
    case TScreeningSide::Right:
      return "Right";
    case TScreeningSide::Down:
      break;
  }
  return "Down";
}

const char* ReachedName(TWayReached r) {
  // Indexed by the enumerator's number, so the names must stand in the order of the values from 0,
  // and a new enumerator needs its name here.
  static const char* const names[] = {"Nothing", "FreeField", "Stopped", "Traced",
                                      "Obstacles", "Foliage", "Images", "Done"};
  return names[static_cast<int>(r)];
}

const char* ReachedName(TImageReached r) {
  static const char* const names[] = {"Nothing", "Header", "LastLeg", "Criterion", "ReReflections", "Done"};
  return names[static_cast<int>(r)];
}

// An absent value writes no line at all. The reader peeks for the key to learn whether there is
// one.
void WriteGround(TWriter& w, const char* key, const std::optional<TGroundRegions>& g) {
  if (g) w.Line(key, Numbers({g->Gs, g->Gr, g->Gm, g->hs, g->hr, g->dp}));
}

void WritePath(TWriter& w, const TSoundPath& path) {
  w.Line("source", Point(path.Source));
  w.Line("receiver", Point(path.Receiver));
  w.Line("distance", Number(path.Distance));
  w.Line("teta", Number(path.Teta));
  w.Line("di", Bands(path.Di));
  w.Line("diangle", Number(path.DiAngle));
  WriteGround(w, "ground", path.Ground);
  w.Line("foliage", Number(path.FoliageLength));
}

// The section is written even without paths, since ReadScreens requires its opening line and its
// "end".
void WriteScreens(TWriter& w, const TScreens& screens) {
  w.Open("screens", Number(screens.ScreenWidth) + " " + Flag(screens.Shape.NearMiss) + " " +
                        Flag(screens.Shape.BothSides));
  for (const TScreeningPath& p : screens.Paths)
    w.Line("path", std::string(SideName(p.Side)) + " " + Point(p.Pss) + " " + Point(p.Psr) + " " +
                       Numbers({p.d, p.dss, p.dsr, p.e, p.z}));
  w.Close();
}

// An image out of scope is just "inscope 0" between "image" and "end". One in scope writes its
// geometry and then, by recursion, the images reflected further, each as a section nested in this
// one.
void WriteImage(TWriter& w, const TImageWay& image) {
  w.Open("image");
  w.Line("inscope", Flag(image.InScope));
  if (image.InScope) {
    WritePath(w, image.Path);
    // The body's name stands last on the line because it may contain blanks: the reader takes the
    // numbers first and the rest of the line as the name.
    for (const TReflectingFace& face : image.Faces)
      w.Line("face", Point(face.Point) + " " + Flag(face.PerBand) + " " + Bands(face.r) + " " + std::string(face.Body));
    w.Line("legs", Numbers({image.R1, image.R2}));
    w.Line("toward", Point(image.Toward));
    w.Line("lastleg", std::string(ObstaclesName(image.LastLeg)) + " " + Flag(image.NearMiss));
    WriteScreens(w, image.LastLegScreens);
    WriteGround(w, "lastlegground", image.LastLegGround);
    w.Line("lmin", Number(image.lmin));
    // The count is written even when it is 0, which keeps "traced, none found" apart from "not
    // traced", where the line is missing.
    if (image.ReReflectionsTraced) {
      w.Line("rereflections", std::to_string(image.ReReflections.size()));
      for (const TImageWay& next : image.ReReflections) WriteImage(w, next);
    }
  }
  w.Close();
}

// A term that was not worked out leaves no line, so the text also shows which terms exist.
// NoWayRound is a bare key: its presence is the value.
void WriteObstacleTerms(TWriter& w, const TObstacleTerms& t) {
  if (t.Ground) w.Line("Agr", Bands(t.Ground->Agr));
  if (t.Screens) w.Line("Dz", Bands(t.Screens->Total));
  if (t.Barrier) w.Line("Abar", Bands(t.Barrier->Total));
  if (t.NearMissGround) w.Line("NearMissAgr", Bands(t.NearMissGround->Agr));
  if (t.NoWayRound) w.Line("NoWayRound");
}

// The two result lines are written whatever was reached, the terms in between from the first stage
// on. Re-reflections nest as further "image" sections.
void WriteImageTerms(TWriter& w, const TImageTerms& t) {
  w.Open("image", ReachedName(t.Reached));
  if (t.Reached != TImageReached::Nothing) {
    w.Line("r", Bands(t.Loss.r));
    w.Line("Adiv", Number(t.Loss.Adiv));
    w.Line("Dc", Bands(t.Directivity.Dc));
    WriteObstacleTerms(w, t.LastLeg);
    w.Line("Afol", Bands(t.Afol));
    w.Line("criterion", Number(t.Criterion.C));
    for (const TImageTerms& next : t.ReReflections) WriteImageTerms(w, next);
  }
  w.Line("E.Day", Levels(t.Result.Day));
  w.Line("E.Night", Levels(t.Result.Night));
  w.Close();
}

// ---- Reading ----------------------------------------------------------------------------------

class TReader {
 public:
  explicit TReader(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      ++number_;
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string::npos || line[start] == '#') continue;
      lines_.push_back({number_, line.substr(start)});
    }
  }

  bool AtEnd() const { return next_ >= lines_.size(); }
  // The keyword of the next line, without taking it.
  std::string Peek() const { return AtEnd() ? std::string() : Key(lines_[next_].text); }
  // Takes the next line, which must start with `key`; its values stay to be read.
  void Take(const std::string& key) {
    if (AtEnd()) Fail("\"" + key + "\" expected, the text ends");
    const TLine& line = lines_[next_];
    if (Key(line.text) != key) Fail("\"" + key + "\" expected, \"" + Key(line.text) + "\" found");
    // clear() resets the end-of-stream state left by the line before; without it the new values
    // could not be read. Values of the earlier line that nobody took are dropped without
    // complaint.
    values_.clear();
    values_.str(line.text.substr(key.size()));
    current_ = line.number;
    ++next_;
  }
  double Value() {
    std::string token;
    if (!(values_ >> token)) Fail("a value is missing");
    // The whole token must be a number, so "12abc" is refused. strtod also takes "inf" and "nan",
    // which Number writes for such values.
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0') Fail("\"" + token + "\" is no number");
    return v;
  }
  // Read through a double and cut towards zero: "3.7" gives 3.
  int Int() { return static_cast<int>(Value()); }
  bool Flag() { return Value() != 0; }
  std::string Word() {
    std::string token;
    if (!(values_ >> token)) Fail("a word is missing");
    return token;
  }
  // The rest of the line, without the blank before it.
  std::string Rest() {
    std::string rest;
    std::getline(values_, rest);
    // Just one blank goes, the separator after the key or the last value; further blanks belong to
    // the text. "scene Big yard" gives "Big yard".
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
  }
  TXYZ Point() {
    // Separate statements fix the order x, y, z. As arguments of one call the three reads could
    // happen in another order.
    TXYZ p;
    p.x = Value();
    p.y = Value();
    p.z = Value();
    return p;
  }
  TOktavArray Bands() {
    TOktavArray bands{};
    for (double& v : bands) v = Value();
    return bands;
  }
  TSoundVals Levels() {
    TSoundVals v;
    v.isempty = Flag();
    v.La = Value();
    v.MaxLa = Value();
    v.TempVal = Value();
    v.Okt = Bands();
    return v;
  }
  // Throws with the number of the line last taken. When Take meets a wrong key, that is the line
  // before the one it looked at, and 0 if none was taken yet.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("stored way, line " + std::to_string(current_) + ": " + what);
  }

 private:
  struct TLine {
    int number;
    std::string text;
  };
  // A line without a blank, such as "end", is its own key: find then gives npos, and substr takes
  // the whole text.
  static std::string Key(const std::string& text) { return text.substr(0, text.find(' ')); }

  std::vector<TLine> lines_;
  std::size_t next_ = 0;
  int number_ = 0;
  int current_ = 0;
  std::istringstream values_;
};

// Compares with the names the writer uses, so the spelling is kept in one place. The enumerators
// are listed by hand, and a new one has to be added here to be readable. Fail does not return, so
// no value is needed after it.
TObstacles ObstaclesOf(TReader& r, const std::string& name) {
  for (const TObstacles o : {TObstacles::NotTraced, TObstacles::Inside, TObstacles::Free, TObstacles::Screened,
                             TObstacles::Blocked})
    if (name == ObstaclesName(o)) return o;
  r.Fail("no obstacles \"" + name + "\"");
}

TScreeningSide SideOf(TReader& r, const std::string& name) {
  for (const TScreeningSide side : kScreeningSides)
    if (name == SideName(side)) return side;
  r.Fail("no side \"" + name + "\"");
}

TGroundRegions ReadGround(TReader& r) {
  TGroundRegions g;
  g.Gs = r.Value();
  g.Gr = r.Value();
  g.Gm = r.Value();
  g.hs = r.Value();
  g.hr = r.Value();
  g.dp = r.Value();
  return g;
}

void ReadPath(TReader& r, TSoundPath& path) {
  r.Take("source");
  path.Source = r.Point();
  r.Take("receiver");
  path.Receiver = r.Point();
  r.Take("distance");
  path.Distance = r.Value();
  r.Take("teta");
  path.Teta = r.Value();
  r.Take("di");
  path.Di = r.Bands();
  r.Take("diangle");
  path.DiAngle = r.Value();
  // An optional line: when another key comes next, Ground stays unset and reading goes on with
  // "foliage".
  if (r.Peek() == "ground") {
    r.Take("ground");
    path.Ground = ReadGround(r);
  }
  r.Take("foliage");
  path.FoliageLength = r.Value();
}

TScreens ReadScreens(TReader& r) {
  TScreens screens;
  r.Take("screens");
  screens.ScreenWidth = r.Value();
  screens.Shape.NearMiss = r.Flag();
  screens.Shape.BothSides = r.Flag();
  // No count is stored: paths are taken until another key comes, which must then be "end".
  while (r.Peek() == "path") {
    r.Take("path");
    TScreeningPath p;
    p.Side = SideOf(r, r.Word());
    p.Pss = r.Point();
    p.Psr = r.Point();
    p.d = r.Value();
    p.dss = r.Value();
    p.dsr = r.Value();
    p.e = r.Value();
    p.z = r.Value();
    // Checked before adding, so Paths does not grow past the number of sides. A side given twice
    // is not refused.
    if (screens.Paths.size() == kScreeningSides.size()) r.Fail("more than four paths");
    screens.Paths.push_back(p);
  }
  r.Take("end");
  return screens;
}

// Reads one image section and, by recursion, those nested in it. All of them add their body names
// to the one deque the caller passes, which must outlive the use of the images.
TImageWay ReadImage(TReader& r, std::deque<std::string>& names) {
  TImageWay image;
  r.Take("image");
  r.Take("inscope");
  image.InScope = r.Flag();
  if (image.InScope) {
    ReadPath(r, image.Path);
    while (r.Peek() == "face") {
      r.Take("face");
      TReflectingFace face;
      face.Point = r.Point();
      face.PerBand = r.Flag();
      face.r = r.Bands();
      names.push_back(r.Rest());
      // Set from the element in the deque and not from a passing string. push_back on a deque
      // leaves its earlier elements in place, so what refers to earlier names stays valid as more
      // faces are read; a vector could move them.
      face.Body = names.back();
      image.Faces.push_back(face);
    }
    // The writer puts no count of faces, so a section without them is noticed here.
    if (image.Faces.empty()) r.Fail("an image in scope without its faces");
    r.Take("legs");
    image.R1 = r.Value();
    image.R2 = r.Value();
    r.Take("toward");
    image.Toward = r.Point();
    r.Take("lastleg");
    image.LastLeg = ObstaclesOf(r, r.Word());
    image.NearMiss = r.Flag();
    image.LastLegScreens = ReadScreens(r);
    if (r.Peek() == "lastlegground") {
      r.Take("lastlegground");
      image.LastLegGround = ReadGround(r);
    }
    r.Take("lmin");
    image.lmin = r.Value();
    if (r.Peek() == "rereflections") {
      r.Take("rereflections");
      const int count = r.Int();
      // Set by the presence of the line, even with a count of 0, as the writer means it.
      image.ReReflectionsTraced = true;
      // The count must match the sections that follow: with one too few the next Take("image")
      // fails, with one too many the Take("end") below does.
      for (int j = 0; j < count; ++j) image.ReReflections.push_back(ReadImage(r, names));
    }
  }
  r.Take("end");
  return image;
}

// Reads a pair of lines, day first: "Lw" stands for "Lw.Day" and "Lw.Night".
TDayNightVals ReadDayNight(TReader& r, const std::string& key) {
  TDayNightVals v;
  r.Take(key + ".Day");
  v.Day = r.Levels();
  r.Take(key + ".Night");
  v.Night = r.Levels();
  return v;
}

}  // namespace

// Reading back a text made by StoredWayText gives an Expected equal to what this returns for the
// same terms, so a new calculation can be compared with it as text.
std::string ExpectedText(const TWayTerms& terms) {
  TWriter w;
  w.Open("expected", ReachedName(terms.Reached));
  w.Line("reject", std::to_string(terms.RejectReason));
  w.Line("Adiv", Number(terms.Point.Adiv));
  w.Line("Aatm", Bands(terms.Point.Aatm));
  w.Line("Dc", Bands(terms.Point.Directivity.Dc));
  w.Line("dLN", Numbers({terms.Point.dLNDay, terms.Point.dLNNight}));
  WriteObstacleTerms(w, terms.Obstacles);
  w.Line("Afol", Bands(terms.Afol));
  for (const TImageTerms& image : terms.Images) WriteImageTerms(w, image);
  w.Line("result.Day", Levels(terms.Result.Day));
  w.Line("result.Night", Levels(terms.Result.Night));
  w.Close();
  return w.Text();
}

std::string StoredWayText(const TStoredWay& stored, const TWayTerms& terms) {
  TWriter w;
  w.Line("scene", stored.Scene);
  const TWayRules& rules = stored.Rules;
  w.Open("rules");
  w.Line("UseFon", Flag(rules.UseFon));
  w.Line("Fon", Number(rules.Fon));
  w.Line("LmaxDiff", Number(rules.LmaxDiff));
  w.Line("UseGOST56234", Flag(rules.UseGOST56234));
  w.Line("UseStrictGOST56234", Flag(rules.UseStrictGOST56234));
  w.Line("Use2025", Flag(rules.Use2025));
  w.Line("UseReflection", Flag(rules.UseReflection));
  w.Line("DoGrowMax", Flag(rules.DoGrowMax));
  w.Line("ReflectionDepth", std::to_string(rules.ReflectionDepth));
  const TPropagationState& air = rules.Air;
  w.Line("air", Numbers({air.SoundVelocity, air.Temperature, air.Humidity, air.Pressure, air.C2}));
  w.Line("WaveLength", Bands(air.WaveLength));
  w.Line("AtmAlfa", Bands(air.AtmAlfa));
  w.Close();
  w.Line("summed.Day", Levels(stored.SumSoFar.Day));
  w.Line("summed.Night", Levels(stored.SumSoFar.Night));
  const TSoundWay& way = stored.Way;
  w.Open("source");
  w.Line("kind", std::to_string(way.Source.GeomTip) + " " + std::to_string(way.Source.TimeTip) + " " +
                     Flag(way.Source.MaxFromNearestPoint));
  w.Line("Lw.Day", Levels(way.Source.Lw.Day));
  w.Line("Lw.Night", Levels(way.Source.Lw.Night));
  w.Line("MaxSpectr.Day", Levels(way.Source.MaxSpectr.Day));
  w.Line("MaxSpectr.Night", Levels(way.Source.MaxSpectr.Night));
  const TWayPiece& piece = way.Source.Piece;
  // Numbers and flags mix on this line: two numbers, a flag, three numbers, a flag, two numbers.
  // ReadStoredWay takes them in just this sequence.
  w.Line("piece", Numbers({piece.Length, piece.Area}) + " " + Flag(piece.Driveway) + " " +
                      Numbers({piece.Speed, piece.Na, piece.NaNight}) + " " + Flag(piece.Gradient) + " " +
                      Numbers({piece.Slope, piece.GradientTerm}));
  w.Close();
  const TWayReceiver& receiver = way.Receiver;
  w.Line("receiver", std::to_string(receiver.TimeTip) + " " +
                         Numbers({receiver.BackgroundDay, receiver.BackgroundNight}) + " " +
                         Flag(receiver.ShortRoads) + " " + Flag(receiver.ShortReflections) + " " +
                         Flag(receiver.ShortDifractions));
  // WritePath writes several lines without a frame of its own, so the section is opened and closed
  // here; WriteImage puts the same lines straight into its image.
  w.Open("path");
  WritePath(w, way.Path);
  w.Close();
  w.Line("obstacles", std::string(ObstaclesName(way.Obstacles)) + " " + Flag(way.NearMiss));
  WriteScreens(w, way.Screens);
  // As with re-reflections, the line with its count tells a tracing that found nothing from no
  // tracing.
  if (way.ReflectionsTraced) {
    w.Line("reflections", std::to_string(way.Images.size()));
    for (const TImageWay& image : way.Images) WriteImage(w, image);
  }
  // ExpectedText has a writer of its own that starts at depth 0, so "expected" stands at the start
  // of its line, where ReadStoredWay looks for it.
  return w.Text() + ExpectedText(terms);
}

// A missing key, a wrong order or a bad value ends the reading with std::runtime_error, so the
// caller gets a whole way or none.
TStoredWay ReadStoredWay(const std::string& text) {
  TReader r(text);
  TStoredWay stored;
  r.Take("scene");
  // Taken as the rest of the line, since a scene's name may contain blanks.
  stored.Scene = r.Rest();
  r.Take("rules");
  TWayRules& rules = stored.Rules;
  r.Take("UseFon");
  rules.UseFon = r.Flag();
  r.Take("Fon");
  rules.Fon = r.Value();
  r.Take("LmaxDiff");
  rules.LmaxDiff = r.Value();
  r.Take("UseGOST56234");
  rules.UseGOST56234 = r.Flag();
  r.Take("UseStrictGOST56234");
  rules.UseStrictGOST56234 = r.Flag();
  r.Take("Use2025");
  rules.Use2025 = r.Flag();
  r.Take("UseReflection");
  rules.UseReflection = r.Flag();
  r.Take("DoGrowMax");
  rules.DoGrowMax = r.Flag();
  r.Take("ReflectionDepth");
  rules.ReflectionDepth = r.Int();
  r.Take("air");
  TPropagationState& air = rules.Air;
  air.SoundVelocity = r.Value();
  air.Temperature = r.Value();
  air.Humidity = r.Value();
  air.Pressure = r.Value();
  air.C2 = r.Value();
  r.Take("WaveLength");
  air.WaveLength = r.Bands();
  r.Take("AtmAlfa");
  air.AtmAlfa = r.Bands();
  r.Take("end");
  stored.SumSoFar = ReadDayNight(r, "summed");
  TSoundWay& way = stored.Way;
  r.Take("source");
  r.Take("kind");
  way.Source.GeomTip = r.Int();
  way.Source.TimeTip = r.Int();
  way.Source.MaxFromNearestPoint = r.Flag();
  way.Source.Lw = ReadDayNight(r, "Lw");
  way.Source.MaxSpectr = ReadDayNight(r, "MaxSpectr");
  r.Take("piece");
  TWayPiece& piece = way.Source.Piece;
  piece.Length = r.Value();
  piece.Area = r.Value();
  piece.Driveway = r.Flag();
  piece.Speed = r.Value();
  piece.Na = r.Value();
  piece.NaNight = r.Value();
  piece.Gradient = r.Flag();
  piece.Slope = r.Value();
  piece.GradientTerm = r.Value();
  r.Take("end");
  r.Take("receiver");
  TWayReceiver& receiver = way.Receiver;
  receiver.TimeTip = r.Int();
  receiver.BackgroundDay = r.Value();
  receiver.BackgroundNight = r.Value();
  receiver.ShortRoads = r.Flag();
  receiver.ShortReflections = r.Flag();
  receiver.ShortDifractions = r.Flag();
  r.Take("path");
  ReadPath(r, way.Path);
  r.Take("end");
  r.Take("obstacles");
  way.Obstacles = ObstaclesOf(r, r.Word());
  way.NearMiss = r.Flag();
  way.Screens = ReadScreens(r);
  if (r.Peek() == "reflections") {
    r.Take("reflections");
    const int count = r.Int();
    way.ReflectionsTraced = true;
    // The names go into the result itself, so they live as long as the images that use them.
    for (int k = 0; k < count; ++k) way.Images.push_back(ReadImage(r, stored.BodyNames));
  }
  // Makes sure the input sections were used up: a line left over before "expected" is refused here
  // and not silently passed by.
  if (r.Peek() != "expected") r.Fail("\"expected\" expected, \"" + r.Peek() + "\" found");
  // The expected section is kept as text, from its first line on.
  const std::size_t at = text.find("\nexpected");
  if (at == std::string::npos) r.Fail("no expected section");
  // One past the match skips the line break, so the text begins with the word "expected".
  stored.Expected = text.substr(at + 1);
  return stored;
}

}  // namespace testsupport
