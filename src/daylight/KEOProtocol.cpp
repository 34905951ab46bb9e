// The daylight protocol of a room: for every window a sheet with the room and window data, the
// light-climate coefficient and the norm, τ0, r0, the safety or maintenance factor, the sky
// pieces and the opposing facades seen through the window and the window's daylight factor as
// a filled-in formula; for a room with more than one window a sheet "Сумма" with the room's
// total. Greek letters are Latin letters in the font "Symbol", indices are subscripts; character
// positions count from 1 in characters of the cell's text.
//
// The conditions printed beside r0 and Kzd0 are the arguments the calculation recorded for its
// look-ups, so that the printed conditions reproduce the printed values.

#include "daylight/KEOProtocol.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "noise/model/ExcelReport.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

using platform::FontScript;
using platform::Worksheet;
using platform::XlAlign;

// Turns the daylight results already stored for a room into workbook sheets; most printed values
// are read from the records, and only sums and a few quotients are formed here. For each window
// record a sheet object writes its sections from top to bottom, with a running row number that
// every section advances. The order of the sections matters: the transmission, sky and facade
// sections leave behind the factor and the sum texts that the final formula joins. Text goes into
// a cell first, and subscripts and Greek letters are then laid over it by character position.
// Exceptions end the writing but not the showing of the workbook.
constexpr const char* kSheetFont = "Times New Roman";
// The sheet-wide font reaches A1:J10000.
constexpr int kSheetFontRows = 10000;
// Ten columns are A to J. The sections write no further right than column F, so the font range
// covers them with room to spare.
constexpr int kSheetFontColumns = 10;
// Widths of columns A to F.
constexpr double kColumnWidths[] = {4.71, 40, 11.5, 8.4, 8.4, 8};
constexpr const char* kSanPiN = "СанПиН 2.2.1/2.1.1.1278-03";
// These two values are compared with CalcMethod. With any other value the sheet omits the
// light-climate rows and the section on the safety or maintenance factor, and section 6 keeps only
// its heading.
constexpr int kMethod2011 = 0;
constexpr int kMethod2016 = 1;

std::string Fmt(std::string_view pattern, double value) {
  return FormatFloat(pattern, value);
}

// Replaces the last but one character of an ASCII tail ("… + ") by ")": "( a + b + " → "( a + b ) ".
void CloseSum(std::string& sum) {
  // Works on bytes, which is right only because the tail is ASCII; the multi-byte "·" may stand
  // earlier in the text. A sum must therefore end in "+ " when it gets here. A text shorter than
  // two bytes is left as it is.
  if (sum.size() >= 2) sum[sum.size() - 2] = ')';
}

// The position (from 1, in characters) of the last occurrence of needle in text.
int CharPosition(const std::string& text, const std::string& needle) {
  // The search yields a byte offset, while the cell runs count characters, and a Cyrillic letter
  // takes two bytes in UTF-8. The text before the match is therefore measured in characters. A
  // needle that is absent throws, which ends the writing of the report in SendKeoToExcel3.
  const std::size_t at = text.rfind(needle);
  if (at == std::string::npos) throw std::logic_error("a protocol text lacks " + needle);
  return platform::Utf8Length(std::string_view(text).substr(0, at)) + 1;
}

// Characters first..last of a cell text; a single position gives one character.
struct TSpan {
  // The implicit conversion makes the braces significant: {2, 5} passed as TSpans is two single
  // characters, 2 and 5, while {{2, 5}} is one run of four characters, 2 to 5.
  TSpan(int position) : first(position), last(position) {}  // NOLINT: a position is a span
  TSpan(int f, int l) : first(f), last(l) {}
  int first;
  int last;
};
using TSpans = std::initializer_list<TSpan>;

// The layout and rich-text steps of a protocol sheet.
class TSheetWriter {
 public:
  // Keeps only a reference, so the worksheet must outlive the writer.
  explicit TSheetWriter(Worksheet& sheet) : s_(sheet) {}

  void SetColumnWidths() {
    for (int col = 1; col <= static_cast<int>(std::size(kColumnWidths)); ++col)
      s_.Column(col).SetColumnWidth(kColumnWidths[col - 1]);
  }
  // Called before any text is written, so that the "Symbol" runs set later lie over this font and
  // are not replaced by it.
  void SetSheetFont() { s_.Range(1, 1, kSheetFontRows, kSheetFontColumns).SetFontName(kSheetFont); }
  void Put(int row, int col, const std::string& text) { s_.SetText(row, col, text); }
  // Cells firstCol..lastCol of the row merged, the text in the first.
  void Merged(int row, int firstCol, int lastCol, const std::string& text) {
    // Columns and rows count from 1 and both ends are included: columns 2 to 4 are B to D. Later
    // runs on the text must name firstCol, since the text is in that cell.
    s_.Range(row, firstCol, row, lastCol).Merge();
    s_.SetText(row, firstCol, text);
  }
  void Sub(int row, int col, TSpans spans) { Script(row, col, spans, FontScript::Subscript); }
  void Sup(int row, int col, TSpans spans) { Script(row, col, spans, FontScript::Superscript); }
  void Symbol(int row, int col, TSpans spans) {
    // A span has inclusive ends, but the sheet wants a start and a length: 10 to 12 becomes start
    // 10, length 3. Without the + 1 the last letter would keep the sheet font and show as Latin.
    for (const TSpan& p : spans) s_.Characters(row, col, p.first, p.last - p.first + 1).SetFontName(kSymbolFontName);
  }
  // The character is a superscript in "Symbol" (the σ of a daylight factor's symbol).
  void SymbolSup(int row, int col, int position) {
    s_.Characters(row, col, position, 1).SetFontName(kSymbolFontName).SetFontScript(FontScript::Superscript);
  }
  void BoldRun(int row, int col, int first, int last) { s_.Characters(row, col, first, last - first + 1).SetBold(true); }
  void BoldRow(int row) { s_.Row(row).SetBold(true); }
  void BoldCell(int row, int col) { s_.Cell(row, col).SetBold(true); }
  // A section number in column A, bold.
  void SectionNumber(int row, const std::string& number) {
    Put(row, 1, number);
    BoldCell(row, 1);
  }
  // Gives the raw sheet for what has no helper here, such as borders, row heights and alignment
  // over a range.
  Worksheet& Sheet() { return s_; }

 private:
  void Script(int row, int col, TSpans spans, FontScript script) {
    for (const TSpan& p : spans) s_.Characters(row, col, p.first, p.last - p.first + 1).SetFontScript(script);
  }
  Worksheet& s_;
};

// A conclusion on the daylight factor against the norm eNs: the text after "КЕО " + symbol.
std::string ConclusionTail(double value, double norm) {
  // The texts are rounded but the comparisons below use the full values, so two figures that print
  // alike can still be reported as one greater than the other.
  const std::string eps = Fmt("0.00 %", value);
  const std::string eNs = Fmt("0.00 %", norm);
  const std::string met = ". Следовательно требования " + std::string(kSanPiN) + " в помещении выполняются.";
  const std::string notMet = ". Следовательно требования " + std::string(kSanPiN) + " в помещении не выполняются.";
  // Three outcomes: above the norm, above 90% of it, or not met. With a norm of 1.00, a value of
  // 1.20 takes the first, 0.95 and also exactly 1.00 the second, and 0.90 the last, as both
  // comparisons are strict. A value that is no number would fail both and read as not met, so
  // callers deal with a factor not calculated before they come here.
  if (value > norm) return " = " + eps + " > нормированного значения КЕО eNs = " + eNs + met;
  if (value > 0.9 * norm) return " = " + eps + " > 90% нормированного значения КЕО eNs = " + eNs + met;
  return " = " + eps + " < нормированного значения КЕО eNs = " + eNs + notMet;
}

// The conclusion row: merged B:F, 50 points high, left-aligned and distributed.
void WriteConclusionRow(TSheetWriter& w, int row, const std::string& text) {
  w.Merged(row, 2, 6, text);
  w.Sheet().Row(row).SetRowHeight(50).SetHorizontalAlignment(XlAlign::Left).SetVerticalAlignment(XlAlign::Distributed);
}

// A conclusion against the norm: the N of eNs a subscript and its s a superscript in "Symbol".
void WriteConclusion(TSheetWriter& w, int row, const std::string& text) {
  WriteConclusionRow(w, row, text);
  // The place of eNs depends on the printed value and on the branch taken in ConclusionTail, so it
  // is searched for and not fixed. With e at position p, N is at p + 1 and s at p + 2.
  const int e = CharPosition(text, "eNs = ");
  w.Sub(row, 2, {e + 1});
  w.SymbolSup(row, 2, e + 2);
}

// The conclusion when the factor is not known: no comparison with the norm.
void WriteNoConclusion(TSheetWriter& w, int row) {
  WriteConclusionRow(w, row,
                     "Вывод: КЕО " + std::string(kKEONotCalculated) + ", выполнение требований " + kSanPiN +
                         " в помещении не оценено.");
}

// A value, or "не рассчитан" when it is not known.
std::string ValueOrNotCalculated(std::string_view pattern, double value, bool known) {
  return known ? Fmt(pattern, value) : std::string(kKEONotCalculated);
}

// One window's sheet.
class TWindowSheet {
 public:
  // Keeps references to the room and the window record, which must both outlive the sheet object.
  // The checks here let the sections use the world's parameters, the building, the storey, the
  // window and its wall without testing them again.
  TWindowSheet(Worksheet& sheet, const TRoom& room, const TGapRays& rays, int number)
      : w_(sheet), room_(room), rays_(rays), s_(rays.RaySector), number_(number) {
    const TWorld* world = room.ParentWorld();
    if (world == nullptr || room.ParentBody() == nullptr || room.ParentFloor == nullptr)
      throw std::runtime_error("the room is outside a building of a world");
    if (rays.Gap == nullptr || rays.Gap->RoomWall == nullptr) throw std::runtime_error("a window record without its window");
    params_ = world->Params.KEOParams;
    gap_ = rays.Gap;
    // True only when the loggia record exists, so the sections that test this flag may dereference
    // rays_.Lodj.
    loggiaCounted_ = params_.UseBalkonsTau && rays.Lodj != nullptr;
    k_ = WindowLightClimateKoef(params_, s_.AngFromNorth);
    // In the 2011 method the light-climate coefficient scales the norm; in the 2016 method it
    // stands in the formula for the factor instead, and the norm stays as it is. For a norm of
    // 1.00 and a coefficient of 0.90, Norm() gives 0.90 in the first case and 1.00 in the second.
    // Applying it in both places would count it twice.
    normFactor_ = params_.CalcMethod == kMethod2011 ? k_ : 1.0;
    // Dead sectors are left out here and in Facades alike. The count decides whether section 5 is
    // written and which form the final formula takes, so both places must use the same test.
    for (const TSector& f : rays.SecBodies)
      if (!f.isDead) ++liveFacades_;
  }

  // The normative value eNs = eн·f of this window.
  double Norm() const { return room_.LightProps.KEObok * normFactor_; }

  // The sections must run in this order. Each starts from the row the one before it ended on,
  // Facades needs the sky sum from Sky, and WindowFactor needs the results of Transmission, Sky
  // and Facades. withConclusion is true for the only window of a room; with several windows the
  // conclusion stands on the summary sheet.
  void Write(bool withConclusion) {
    w_.SetColumnWidths();
    w_.SetSheetFont();
    Header();
    Parameters();
    Transmission();
    ReflectedLight();
    SafetyFactor();
    Sky();
    // Section numbers are fixed texts, so without live facades the sheet goes from 4 to 6.
    if (liveFacades_ > 0) Facades();
    WindowFactor();
    if (withConclusion && rays_.Refused()) {
      WriteNoConclusion(w_, ++row_);
    } else if (withConclusion) {
      // The fixed words take 30 characters, which puts e at 31, p at 32 and s at 33; the positions
      // below follow from that and change with the wording.
      const std::string text = "Вывод: расчётное значение КЕО eps" + ConclusionTail(rays_.KeoVal, Norm());
      WriteConclusion(w_, ++row_, text);
      w_.Sub(row_, 2, {32});
      w_.SymbolSup(row_, 2, 33);
    }
  }

 private:
  void Line(int row, const std::string& text) { w_.Merged(row, 2, 4, text); }

  void Header() {
    w_.Merged(1, 1, 4, "Расчёт коэффициента естественной освещённости");
    w_.BoldRow(1);
    Line(2, "Здание: " + room_.ParentBody()->Name);
    Line(3, "Этаж: " + room_.ParentFloor->Name);
    Line(4, "Помещение: " + room_.Name);
    Line(5, "Светопроём: Окно №" + std::to_string(number_));
    Line(6, "Плоскость светопроёма ориентирована на " + GetCompassName(s_.AngFromNorth));
    Line(7, "Номер группы административных районов: " + std::to_string(params_.AdmGroupNo));
    Line(8, "Тип помещения: " + room_.LightProps.RoomTypeName);
    // The rows above have fixed numbers, so the running row is set by hand: 8 here, and 10 once a
    // known method has added its two rows.
    row_ = 8;
    const double eN = room_.LightProps.KEObok;
    if (params_.CalcMethod == kMethod2011) {
      Line(9, "Коэф.светового климата mN = " + Fmt("0.00", k_) + " (по Табл.4 СП 52.13330.2011)");
      w_.Sub(9, 2, {25});
      Line(10, "Нормативное значение КЕО, eN = eн·mN = " + Fmt("0.0", eN) + "·" + Fmt("0.00", k_) + " = " +
                   Fmt("0.00", eN * k_));
      // Positions in the fixed part of the text: N of eN at 28, н of eн at 33 and N of mN at 36.
      // The numbers come after them and cannot shift them.
      w_.Sub(10, 2, {28, 33, 36});
      row_ = 10;
    } else if (params_.CalcMethod == kMethod2016) {
      Line(9, "Коэф.светового климата CN = " + Fmt("0.00", k_) + " (по Табл.5 СП 52.13330.2016)");
      w_.Sub(9, 2, {25});
      Line(10, "Нормативное значение КЕО, eN = " + Fmt("0.00", eN));
      w_.Sub(10, 2, {28});
      row_ = 10;
    }
  }

  struct TParameter {
    std::string Name;
    std::string Symbol;
    double Value;
    // In the lists below {2} is one span at position 2, not a vector of two elements, because the
    // list constructor is preferred. {{2, 3}} is one span over two characters.
    std::vector<TSpan> Sub;
    // When set, the first letter of the symbol is put in "Symbol": "rср" then shows a rho, "t1" a
    // tau and "Dст" a capital delta.
    bool GreekFirst;
  };

  std::vector<TParameter> ParameterList() const {
    const TGapProps& props = gap_->Props;
    const std::string toFloor = params_.UseURP_for_h01 ? "Высота от УРП до верха оконного проёма"
                                                       : "Высота от расчётной точки до верха оконного проёма";
    std::vector<TParameter> list = {
        {"Глубина помещения", "dп", s_.dP, {2}, false},
        {"Длина помещения", "ап", s_.dW, {2}, false},
        {"Высота помещения", " h", s_.Hpom, {}, false},
        {"Высота пола помещения от основания здания", "Hпола", FloorLevel(), {{2, 5}}, false},
        {"Высота расчётной точки над полом помещения", "Hрт", s_.Hrt, {{2, 3}}, false},
        {"Высота основания здания", "H0зд.", BaseOf(*room_.ParentBody()), {{2, 5}}, false},
        {"Ширина оконного проёма", "b0", gap_->GapWidth, {2}, false},
        {"Высота оконного проёма", "ho", s_.Hwnd, {2}, false},
        {toFloor, "ho1", s_.h01, {{2, 3}}, false},
        {"Высота подоконника", "hпд", s_.Hpod, {{2, 3}}, false},
        {"Толщина стены", "Dст", gap_->RoomWall->Props.Width, {{2, 3}}, true},
        {"Расстояние от внутренней поверхности стены со светопроёмом до расчётной точки", "lT", s_.Lt, {2},
         false},
        {"Средневзвешенный коэффициент отражения пола, стен и потолка", "rср", room_.RoSr, {{2, 3}}, true},
        {"Светопропускающий материал: " + props.tau1Name, "t1", props.tau1, {2}, true},
        {"Переплёт: " + props.tau2Name, "t2", props.tau2, {2}, true},
        {"Несущие конструкции = 1 " + props.tau3Name, "t3", props.tau3, {2}, true},
        {"Солнцезащитное устройство: " + props.tau4Name, "t4", props.tau4, {2}, true},
        {"Потери в защитной сетке фонарей = 1", "t5", props.tau5, {2}, true},
    };
    // These two rows are added under the same flag that lengthens the product in Transmission, so
    // the table lists each factor that formula names.
    if (loggiaCounted_) {
      const TGapProps& loggia = rays_.Lodj->Props;
      list.push_back({"Светопропускающий материал лоджии: " + loggia.tau1Name, "t1л", loggia.tau1, {{2, 3}}, true});
      list.push_back({"Переплёт лоджии: " + loggia.tau2Name, "t2л", loggia.tau2, {{2, 3}}, true});
    }
    return list;
  }

  double FloorLevel() const {
    // The storey of the record's own room comes first, and the storey of the room being reported
    // is used only when the record names no room. The level is the storey's base plus its offset.
    const TFloor* storey = rays_.Room != nullptr ? rays_.Room->ParentFloor : room_.ParentFloor;
    if (storey == nullptr) throw std::runtime_error("a window record's room has no storey");
    return storey->FloorBaseZ + storey->FloorBaseDz;
  }
  static double BaseOf(const TBody& body) { return body.BoundBox[0].z; }

  void Parameters() {
    row_ += 2;
    w_.Merged(row_, 1, 4, "Характеристики помещения и светового проёма");
    w_.BoldRow(row_);
    row_ += 2;
    // Remembered because the borders and alignment are set over the whole table once its last row
    // is known; the number of rows depends on the loggia.
    const int header = row_;
    w_.Put(row_, 1, "№ п/п");
    w_.Put(row_, 2, "Наименование параметров");
    w_.Put(row_, 3, "Обозначение параметров");
    w_.Put(row_, 4, "Размеры, м");
    int number = 0;
    for (const TParameter& p : ParameterList()) {
      ++row_;
      w_.Put(row_, 1, " " + std::to_string(++number));
      w_.Put(row_, 2, p.Name);
      w_.Put(row_, 3, p.Symbol);
      w_.Put(row_, 4, Fmt("0.00", p.Value));
      if (p.GreekFirst) w_.Symbol(row_, 3, {1});
      for (const TSpan& span : p.Sub) w_.Sub(row_, 3, {span});
    }
    w_.Sheet()
        .Range(header, 1, row_, 4)
        .SetFontSize(10)
        .SetHorizontalAlignment(XlAlign::Center)
        .SetVerticalAlignment(XlAlign::Center)
        .SetWrapText(true)
        .SetBorders(true);
    // Must follow the centring of the whole table, which would otherwise override it. It starts
    // one row below the header, so the header stays centred.
    w_.Sheet().Range(header + 1, 2, row_, 2).SetHorizontalAlignment(XlAlign::Left);
  }

  // Section 1: τ0 by (Б.6).
  void Transmission() {
    row_ += 2;
    w_.SectionNumber(row_, "1.");
    w_.Merged(row_, 2, 4, "Общий коэффициент пропускания света по (Б.6):");
    w_.BoldCell(row_, 2);
    ++row_;
    const TGapProps& props = gap_->Props;
    const auto f = [](double v) { return Fmt("0.##", v); };
    std::string text;
    if (loggiaCounted_) {
      // With a loggia the total comes from the window's sector, without one from the window's own
      // properties. It is not multiplied out here, so the product of the rounded factors printed
      // may differ slightly from it. The value is kept in t0_ for the formula of section 6.
      t0_ = s_.tau0Val;
      const TGapProps& loggia = rays_.Lodj->Props;
      text = "t0=t1·t2·t3·t4·t5·t1л·t2л = " + f(props.tau1) + "·" + f(props.tau2) + "·" + f(props.tau3) + "·" +
             f(props.tau4) + "·" + f(props.tau5) + "·" + f(loggia.tau1) + "·" + f(loggia.tau2) + " = " + f(t0_);
      w_.Merged(row_, 2, 4, text);
      // Each factor takes three characters with its dot, so the taus stand at 1, 4, 7 and so on to
      // 19. The factor t1л is one letter longer, which moves the last tau to 23 and makes the last
      // two indices two characters wide.
      w_.Symbol(row_, 2, {1, 4, 7, 10, 13, 16, 19, 23});
      w_.Sub(row_, 2, {2, 5, 8, 11, 14, 17, {20, 21}, {24, 25}});
    } else {
      t0_ = props.tau0;
      text = "t0=t1·t2·t3·t4·t5 = " + f(props.tau1) + "·" + f(props.tau2) + "·" + f(props.tau3) + "·" +
             f(props.tau4) + "·" + f(props.tau5) + " = " + f(t0_);
      w_.Merged(row_, 2, 4, text);
      w_.Symbol(row_, 2, {1, 4, 7, 10, 13, 16});
      w_.Sub(row_, 2, {2, 5, 8, 11, 14, 17});
    }
    w_.BoldRow(row_);
  }

  // Section 2: r0 with the table and the arguments of the calculation's look-up.
  void ReflectedLight() {
    row_ += 2;
    w_.SectionNumber(row_, "2.");
    w_.Put(row_, 2, "r0 = " + Fmt("0.##", s_.r0Val));
    w_.BoldCell(row_, 2);
    w_.Sub(row_, 2, {2});
    const std::string table = s_.R0Table == 5 ? "по табл. Б5 " : "по табл. Б4 ";
    w_.Merged(row_, 3, 6, table + " при следующих условиях:");
    const auto& a = s_.R0Args;  // B/dп, ρср, lт/dп, dп/h1
    // The height is worked back from the recorded ratio, so that the printed quotient gives that
    // ratio again: for dP = 6 and a ratio of 2.5 it is 2.4, printed as "6.00/2.40 = 2.50". A ratio
    // of zero gives 0 and avoids the division.
    const double h1 = a[3] != 0 ? s_.dP / a[3] : 0;
    const auto f = [](double v) { return Fmt("0.00", v); };
    Condition("dп/ho1 = " + f(s_.dP) + "/" + f(h1) + " = " + f(a[3]), {}, {2, {5, 6}});
    Condition("lT/dп = " + f(s_.Lt) + "/" + f(s_.dP) + " = " + f(a[2]), {}, {2, 5});
    Condition("rср = " + f(a[1]), {1}, {{2, 3}});
    Condition("ап/dп = " + f(s_.dW) + "/" + f(s_.dP) + " = " + f(a[0]), {}, {2, 5});
  }

  // A condition of a look-up: the next row, C:F merged.
  void Condition(const std::string& text, TSpans greek, TSpans sub) {
    // Advances the row itself, so callers must not. The span lists refer to the symbolic text in
    // front of the numbers, and an empty list changes nothing.
    ++row_;
    w_.Merged(row_, 3, 6, text);
    w_.Symbol(row_, 3, greek);
    w_.Sub(row_, 3, sub);
  }

  // Section 3: Kз (2011 edition) or MF (2016 edition); nothing for another method.
  void SafetyFactor() {
    if (params_.CalcMethod == kMethod2011) {
      row_ += 2;
      w_.SectionNumber(row_, "3.");
      const std::string value = "Kз = " + Fmt("0.0", gap_->Props.SNIPKz);
      w_.Put(row_, 2, value + " (коэф. запаса по СНиП 23-05)");
      w_.Sub(row_, 2, {2});
      // The length is counted in characters and not in bytes: "Kз = 1.2" has 8 characters but 9
      // bytes, and the byte count would make the bold run one character too long.
      w_.BoldRun(row_, 2, 1, platform::Utf8Length(value));
      w_.Sheet().Range(row_, 3, row_, 4).Merge();
    } else if (params_.CalcMethod == kMethod2016) {
      row_ += 2;
      w_.SectionNumber(row_, "3.");
      const std::string value = "MF = " + Fmt("0.00", gap_->Props.MF);
      w_.Merged(row_, 2, 4, value + " (коэф. эксплуатации по СП 52.13330.2016)");
      w_.BoldRun(row_, 2, 1, platform::Utf8Length(value));
    }
  }

  // Section 4: the sky pieces.
  void Sky() {
    row_ += 2;
    w_.SectionNumber(row_, "4.");
    w_.Merged(row_, 2, 5, "Характеристики открытых участков неба, видимых из светопроёма");
    w_.BoldCell(row_, 2);
    if (rays_.SecSpace.empty()) {
      ++row_;
      w_.Merged(row_, 2, 5, "Видимые участки неба отсутствуют.");
      // WindowFactor puts this text into the formula as it is, so without visible sky the sky term
      // reads 0.
      skySum_ = " 0 ";
      es_ = 0;
      return;
    }
    row_ += 2;
    const int header = row_;
    w_.Merged(row_, 2, 3, "Геометрический КЕО участка");
    w_.Put(row_, 4, "Ha°");
    w_.Symbol(row_, 4, {2});
    w_.Put(row_, 5, "qi");
    w_.Sub(row_, 5, {2});
    skySum_ = "( ";
    // One pass writes the table row, adds the term to the formula's text and sums the geometric
    // factor into es_, which the facades need later. Pieces of 0.50 with 0.80 and 0.30 with 0.60
    // give "( 0.50·0.80 + 0.30·0.60 ) " and es_ = 0.80.
    for (const TSector& sky : rays_.SecSpace) {
      ++row_;
      w_.Merged(row_, 2, 3,
                "es" + sky.SecIDXName + "= 0.01(n1 · n2) = 0.01(" + Fmt("0.0", sky.N1val) + " · " +
                    Fmt("0.0", sky.N2val) + ") = " + Fmt("0.00", sky.Egeom));
      w_.Put(row_, 4, Fmt("0.0", sky.AngleHeight));
      w_.Put(row_, 5, Fmt("0.00", sky.QiVal));
      const int L = platform::Utf8Length(sky.SecIDXName);
      w_.Symbol(row_, 2, {{1, 2}});
      // The sector's name has no fixed length, so positions after it are shifted by L. For a
      // one-character name the first index covers 2 to 3, and the digits of n1 and n2 stand at 12
      // and 17.
      w_.Sub(row_, 2, {{2, L + 2}, L + 11, L + 16});
      skySum_ += Fmt("0.00", sky.Egeom) + "·" + Fmt("0.00", sky.QiVal) + " + ";
      es_ += sky.Egeom;
    }
    CloseSum(skySum_);
    w_.Sheet().Range(header, 2, row_, 5).SetBorders(true).SetHorizontalAlignment(XlAlign::Center);
    w_.Sheet().Range(header, 2, header, 5).SetWrapText(true);
  }

  // Section 5: the live facades.
  void Facades() {
    row_ += 2;
    w_.SectionNumber(row_, "5.");
    w_.Merged(row_, 2, 5, "Характеристики фасадов противостоящих зданий");
    w_.BoldCell(row_, 2);
    // Begins with the plus sign because it is appended directly to the sky sum in the formula.
    facadeSum_ = "+ ( ";
    for (const TSector& f : rays_.SecBodies) {
      if (f.isDead) continue;
      for (const TSubSector& part : f.SubSectors) {
        // Parts marked as space are not facade and add nothing; Facade skips them too, so the
        // printed sum and the list of sectors cover the same parts.
        if (part.isSpace) continue;
        facadeSum_ += Fmt("0.00", part.Egeom) + "·" + Fmt("0.00", f.BfVal) + "·" + Fmt("0.00", f.Kzdi) + " + ";
      }
    }
    CloseSum(facadeSum_);
    int n = 0;
    for (const TSector& f : rays_.SecBodies) {
      // The number rises only for live facades, so the headings run 5.1, 5.2 and so on without
      // gaps.
      if (!f.isDead) Facade(f, ++n);
    }
  }

  // A row of a facade's data: B the value (bold), C:F the explanation.
  void FacadeValue(const std::string& value, const std::string& explanation) {
    ++row_;
    w_.Put(row_, 2, value);
    w_.BoldCell(row_, 2);
    w_.Merged(row_, 3, 6, explanation);
  }

  // A value whose conditions follow: B of this row and the rows of the conditions merged.
  void LookedUpValue(const std::string& value, const std::string& table, int conditions) {
    ++row_;
    w_.Put(row_, 2, value);
    w_.BoldCell(row_, 2);
    // conditions must equal the number of Condition calls that follow, or the merged cell ends at
    // the wrong row. The row stays on the value's first row, so the caller can still set its
    // indices before the first condition moves on.
    w_.Sheet().Range(row_, 2, row_ + conditions, 2).Merge().SetVerticalAlignment(XlAlign::Justify);
    w_.Merged(row_, 3, 6, table);
  }

  void Facade(const TSector& f, int n) {
    if (f.Body == nullptr) throw std::runtime_error("a facade sector without its building");
    // A sector tied to a particular wall uses that wall's properties, any other those of the whole
    // building; the reflection coefficient and the material name come from the same source.
    const TWallProps& wall = f.Wall != nullptr ? f.Wall->Props : f.Body->GlobalWallProps;
    const double rf = wall.KoefOtrFas;
    const auto m = [](double v) { return Fmt("0.00 м", v); };
    const auto v = [](double x) { return Fmt("0.00", x); };

    row_ += 2;
    w_.Merged(row_, 2, 6, "Здание:" + f.Body->Name + " - Фасад: " + f.SecIDXName);
    w_.Put(row_, 1, "5." + std::to_string(n));
    w_.BoldRow(row_);
    ++row_;
    const int first = row_ + 1;
    FacadeValue("l = " + m(f.Lzd), "(расстояние до фасада)");
    FacadeValue("a = " + m(f.Azd), "(ширина фасада)");
    FacadeValue("Hр = " + m(f.Hp), "(расчётная высота здания)");
    FacadeValue("H0зд. = " + m(BaseOf(*f.Body)), "(высота основания здания)");
    w_.Sub(row_, 2, {{2, 5}});
    FacadeValue("rф = " + v(rf), "(" + wall.FasadMaterialName + ")");
    w_.Symbol(row_, 2, {1});
    w_.Sub(row_, 2, {2});

    // A value that is not finite prints as not calculated. The conditions are still listed, so the
    // reader sees which arguments gave no result.
    LookedUpValue("bф = " + ValueOrNotCalculated("0.00", f.BfVal, std::isfinite(f.BfVal)),
                  "по табл. Б.2 при следующих условиях:", 3);
    w_.Sub(row_, 2, {2});
    Condition("rф = " + v(rf), {1}, {2});
    Condition("l/a = " + v(f.Lzd) + "/" + v(f.Azd) + " = " + v(f.Lzd / f.Azd), {}, {});
    Condition("a/Hр = " + v(f.Azd) + "/" + v(f.Hp) + " = " + v(f.Azd / f.Hp), {}, {});

    // The reflection coefficients and the depth ratio printed below come from these recorded
    // arguments. Z1 and Z2 are printed from the sector's own fields instead.
    const auto& k = f.Kzd0Args;  // Z2, Z1, ρср, ρф, lт/dп
    LookedUpValue("Kзд0 = " + ValueOrNotCalculated("0.##", f.Kzd0, !std::isnan(f.Kzd0)), "по табл. Б.6 при следующих условиях:", 5);
    w_.Sub(row_, 2, {{2, 4}});
    Condition("rф = " + v(k[3]), {1}, {2});
    Condition("rср = " + v(k[2]), {1}, {{2, 3}});
    Condition("lT/dп = " + v(f.Lt) + "/" + v(f.dP) + " = " + v(k[4]), {}, {2, 5});
    const std::string dLst = v(s_.dLst);
    const std::string distance = "(" + v(f.Lzd) + " + " + v(f.Lt) + " + " + dLst + ")";
    Condition("Z1 = a(lT + Dст) / (l + lT + Dст)bo =" + v(f.Azd) + "(" + v(f.Lt) + " + " + dLst + ") / " + distance +
                  v(gap_->GapWidth) + " = " + v(f.Zindex1),
              {13, 30}, {2, 9, {14, 15}, 26, {31, 32}, 35});
    IndexRow();
    Condition("Z2 = Hр(lT + Dст) / (l + lT + Dст)(ho + hпд) =" + v(f.Hp) + "(" + v(f.Lt) + " + " + dLst + ") / " +
                  distance + "(" + v(f.Hwnd) + " + " + v(f.Hpod) + ") = " + v(f.Zindex2),
              {14, 31}, {2, 7, 10, {15, 16}, 27, {32, 33}, 37, {42, 43}});
    IndexRow();
    w_.Sheet().Range(first, 2, row_, 6).SetBorders(true);

    row_ += 2;
    w_.Merged(row_, 2, 6, "Геометрический КЕО видимых участков фасада");
    w_.BoldCell(row_, 2);
    ++row_;
    const int index = row_;
    w_.Put(row_, 2, "Индекс видимого участка фасада");
    w_.BoldRow(row_);
    w_.Merged(row_, 3, 6, "eзд = 0.01(n'1 · n'2)");
    w_.Symbol(row_, 3, {1});
    w_.Sub(row_, 3, {{2, 3}, 14, 20});
    // Summed here for this facade alone, over the same parts that are listed; it goes into the
    // total row and into the formula for Kзд.
    double ezd = 0;
    for (const TSubSector& part : f.SubSectors) {
      if (part.isSpace) continue;
      ++row_;
      w_.Put(row_, 2, " Сектор " + part.SubSecIDXName);
      w_.Merged(row_, 3, 6,
                "eзд(" + part.SubSecIDXName + ") = 0.01(" + Fmt("0.0", part.N1val) + " · " + Fmt("0.0", part.N2val) +
                    ") = " + v(part.Egeom));
      w_.Symbol(row_, 3, {1});
      // The index runs from з at 2 to the closing bracket, which stands at the name's length plus
      // 5. The total row follows the same rule: "сумм" has four letters, hence 2 to 9.
      w_.Sub(row_, 3, {{2, platform::Utf8Length(part.SubSecIDXName) + 5}});
      ezd += part.Egeom;
    }
    ++row_;
    w_.Put(row_, 2, "Сумма видимых участков фасада");
    w_.BoldRow(row_);
    w_.Merged(row_, 3, 6, "eзд(сумм) = " + v(ezd));
    w_.Symbol(row_, 3, {1});
    w_.Sub(row_, 3, {{2, 9}});
    w_.Sheet().Range(index, 2, row_, 6).SetHorizontalAlignment(XlAlign::Center).SetBorders(true);

    row_ += 2;
    // A refused facade keeps its data tables and gets the reason in place of the formula, which
    // would otherwise show numbers that were not obtained.
    if (!f.Refusal.empty()) {
      w_.Merged(row_, 2, 6, "Kзд = " + std::string(kKEONotCalculated) + ": " + f.Refusal);
      w_.BoldRow(row_);
      w_.Sheet().Range(row_, 2, row_, 6).SetWrapText(true).SetVerticalAlignment(XlAlign::Center);
      w_.Sheet().Row(row_).SetRowHeight(45);
      w_.Sub(row_, 2, {{2, 3}});
      return;
    }
    // The result is the recorded Kzdi; the formula only shows how it comes about. With Kzd0 =
    // 1.40, a facade sum of 0.20 and a sky sum of 0.60 it reads 1 + 0.40·0.20/0.80 = 1.10. es_
    // must already hold the sky sum, so Sky has to run first.
    w_.Merged(row_, 2, 6,
              "Kзд = 1 + (Kзд0 - 1) · eзд(сумм)/(esсумм + eзд(сумм)) = 1 + (" + v(f.Kzd0) + " - 1)·" + v(ezd) + "/(" +
                  v(ezd) + " + " + v(es_) + ") = " + v(f.Kzdi));
    w_.BoldRow(row_);
    w_.Sub(row_, 2, {{2, 3}, {13, 15}, {25, 32}, {36, 40}, {45, 52}});
    w_.Symbol(row_, 2, {24, {35, 36}, 44});
  }

  // The Z1 and Z2 rows: wrapped, centred vertically, 45 points high.
  void IndexRow() {
    w_.Sheet().Range(row_, 3, row_, 6).SetWrapText(true).SetVerticalAlignment(XlAlign::Center);
    w_.Sheet().Row(row_).SetRowHeight(45);
  }

  // Section 6: the window's daylight factor as a filled-in formula.
  void WindowFactor() {
    row_ += 2;
    w_.SectionNumber(row_, "6.");
    w_.Merged(row_, 2, 6, "Коэффициент естественной освещённости от светопроёма");
    w_.BoldCell(row_, 2);
    // For a method that is neither edition no formula is known here, so only the heading stands.
    if (params_.CalcMethod != kMethod2011 && params_.CalcMethod != kMethod2016) return;
    ++row_;
    // Tested before the formula is put together, so that a refused window prints no sums or
    // result.
    if (rays_.Refused()) {
      w_.Merged(row_, 2, 6, "eps = " + std::string(kKEONotCalculated));
      w_.Sheet().Range(row_, 2, row_, 6).SetBold(true);
      w_.Sub(row_, 2, {2});
      w_.SymbolSup(row_, 2, 3);
      return;
    }
    const auto v = [](double x) { return Fmt("0.00", x); };
    const std::string eps = Fmt("0.00%", rays_.KeoVal);
    const std::string tail = v(s_.r0Val) + "·" + v(t0_);
    const bool facades = liveFacades_ > 0;
    std::string text;
    if (params_.CalcMethod == kMethod2011) {
      const std::string kz = v(gap_->Props.SNIPKz);
      // Both sum texts end in a space and carry their own brackets: "( 0.50·0.80 ) " and "+ (
      // 0.10·0.30·1.10 ) " join into one sum. Without facades the 2011 formula drops the facade
      // term, while the 2016 one keeps the symbols and prints 0 for it.
      text = facades ? "eps = (Sesi·qi + Seздj·bфj·Kздj)r0·t0 / Kз = (" + skySum_ + facadeSum_ + ")·" + tail + "/" + kz +
                           " = " + eps
                     : "eps = (Sesi·qi)r0·t0 / Kз = " + skySum_ + "·" + tail + "/" + kz + " = " + eps;
    } else {
      const std::string sums = facades ? skySum_ + facadeSum_ + ")·" : skySum_ + " + 0)·";
      text = "eps = CN(Sesi·qi + Seздj·bфj·Kздj)r0·t0·MF = " + v(k_) + "(" + sums + tail + "·" + v(gap_->Props.MF) +
             " = " + eps;
    }
    w_.Merged(row_, 2, 6, text);
    w_.Sheet().Range(row_, 2, row_, 6).SetBold(true).SetWrapText(true).SetVerticalAlignment(XlAlign::Center);
    w_.Sheet().Row(row_).SetRowHeight(50);
    w_.Sub(row_, 2, {2});
    w_.SymbolSup(row_, 2, 3);
    // Three sets of positions for three symbolic texts. The 2016 text is the same with or without
    // facades and needs one set; the 2011 text gets shorter without them, which moves r0, t0 and
    // Kз forward.
    if (params_.CalcMethod == kMethod2016) {
      w_.Sub(row_, 2, {8, {12, 13}, 16, {22, 24}, {27, 28}, {31, 33}, 36, 39});
      w_.Symbol(row_, 2, {{10, 12}, {20, 21}, 38});
    } else if (facades) {
      w_.Sub(row_, 2, {{10, 11}, 14, {20, 22}, {25, 26}, {29, 31}, 34, 37, 42});
      w_.Symbol(row_, 2, {{8, 10}, {18, 19}, 36});
    } else {
      w_.Sub(row_, 2, {{10, 11}, 14, 17, 20, 25});
      w_.Symbol(row_, 2, {{8, 10}, 19});
    }
  }

  TSheetWriter w_;
  const TRoom& room_;
  const TGapRays& rays_;
  // Refers into the window record, so it is valid only as long as that record is.
  const TSector& s_;
  int number_;
  TKEOParams params_;
  const TGap* gap_ = nullptr;
  bool loggiaCounted_ = false;
  double k_ = 1;
  double normFactor_ = 1;
  int liveFacades_ = 0;
  // The last row written. Sections raise it before they write, by 2 where a blank row is to
  // separate them from what stands above.
  int row_ = 0;
  double t0_ = 0;
  double es_ = 0;
  std::string skySum_;
  std::string facadeSum_;
};

// The sheet "Сумма": the room's factor as the sum of its windows' (Б.20) and the conclusion on it
// against the norm of the last window written.
void WriteSummarySheet(Worksheet& sheet, const TRoom& room, double norm) {
  TSheetWriter w(sheet);
  w.SetColumnWidths();
  w.Merged(1, 2, 6, "Коэффициент естественной освещённости от всех светопроёмов (по (Б.20)):");
  w.BoldRow(1);
  std::string sum = "( ";
  // A refused window keeps its place in the sum as "не рассчитан", so the terms still match the
  // windows by order.
  for (const TGapRays& rays : HorizCuts(room)) sum += ValueOrNotCalculated("0.00 %", rays.KeoVal, !rays.Refused()) + " + ";
  CloseSum(sum);
  // The total is the room's stored value and is not added up from the terms, so rounding in the
  // terms does not affect it.
  w.Merged(2, 2, 6, "Seps = " + sum + "= " + ValueOrNotCalculated("0.00 %", room.GlobalKEO, room.KEOCalculated));
  sheet.Row(2).SetRowHeight(30).SetHorizontalAlignment(XlAlign::Left).SetVerticalAlignment(XlAlign::Distributed);
  w.BoldCell(2, 2);
  w.Symbol(2, 2, {1});
  w.Sub(2, 2, {3});
  w.SymbolSup(2, 2, 4);
  if (!room.KEOCalculated) {
    WriteNoConclusion(w, 3);
    return;
  }
  WriteConclusion(w, 3, "Вывод: расчётное значение КЕО Seps" + ConclusionTail(room.GlobalKEO, norm));
  // The same 30 fixed characters as on a window's sheet, but a sigma for the sum now stands at 31,
  // which moves p to 33 and the superscript to 34.
  w.Symbol(3, 2, {31});
  w.Sub(3, 2, {33});
  w.SymbolSup(3, 2, 34);
}

}  // namespace

TReportOutcome SendKeoToExcel3(TRoom& room, platform::IFeedback& feedback) {
  TReportOutcome refused;
  // Without window records there is nothing to write, so the user is told before a workbook is
  // started. Below this point there is at least one window, and "not one window" means two or
  // more.
  if (HorizCuts(room).empty()) {
    refused.Tell(kKeoNotCalculated);
    return refused;
  }
  TExcelReport report;
  if (!report.Init()) {
    refused.Tell(kExcelConnectionError);
    return refused;
  }
  bool failed = false;
  {
    // The inner block ends the wait cursor before the outcome is told and the workbook is shown,
    // also after an exception.
    const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
    try {
      double norm = 0;
      const bool oneWindow = HorizCuts(room).size() == 1;
      for (std::size_t i = 0; i < HorizCuts(room).size(); ++i) {
        report.ForceNewSheet();
        if (report.CurSheet == nullptr) throw std::runtime_error("no sheet was added");
        report.CurSheet->SetName("Окно №" + std::to_string(i + 1));
        TWindowSheet sheet(*report.CurSheet, room, HorizCuts(room)[i], static_cast<int>(i + 1));
        sheet.Write(oneWindow);
        // Overwritten by each window, so the summary sheet gets the norm of the last one. In the
        // 2011 method the norm depends on the direction the window faces, so the windows of a room
        // may have different norms.
        norm = sheet.Norm();
      }
      if (!oneWindow) {
        report.ForceNewSheet();
        if (report.CurSheet == nullptr) throw std::runtime_error("no sheet was added");
        report.CurSheet->SetName("Сумма");
        WriteSummarySheet(*report.CurSheet, room, norm);
      }
    } catch (const std::exception&) {
      failed = true;  // what was written is shown for diagnosis
    }
  }
  // The error is noted on the report's own outcome before ShowExcel, which runs in either case, so
  // that a partly written workbook is still shown.
  if (failed) report.Outcome.Tell(kKeoReportWriteError);
  return report.ShowExcel();
}

TReportOutcome SendKeoToExcel(TRoom& room, platform::IFeedback& feedback) {
  return SendKeoToExcel3(room, feedback);
}
