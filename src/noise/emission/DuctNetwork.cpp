// The attenuation of a duct network element by element (straight ducts, bends, silencers, open
// duct ends, abrupt section changes, branchings) and its protocol blocks.

#include "noise/emission/DuctNetwork.h"

#include <array>
#include <exception>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/VentilationRecords.h"
#include "platform/Workbook.h"

namespace {

// Calculates one loss record per element of a ventilation record, then either sums the records or
// prints them as protocol blocks. DuctNetworkLosses builds the list, SumDuctNetwork reduces it to
// one total by bands, and WriteDuctElementRows writes a block for each entry. A record holds only
// a kind, an index and a loss, so the writer goes back to the ventilation record for the
// dimensions it prints; the list must therefore be used with the record it came from, with its
// elements unchanged. VentsetToExcel calculates the list once and uses it for both the rows and
// the total.
constexpr int kDuctElementKinds = 6;
// Bend kinds from this one on are tabulated in the second bend table.
constexpr int kFirstSecondTableBend = 4;
constexpr double kSmallerFontSize = 7;

// The index stored is the position in this kind's own vector, not in the whole list: two ducts and
// one bend give Duct 0, Duct 1, Bend 0. Every element type passed here needs a GetValue() that
// yields its loss.
template <typename Element>
void AppendLosses(std::vector<TDuctElementLoss>& losses, const std::vector<Element>& elements,
                  TDuctElementKind kind) {
  for (std::size_t i = 0; i < elements.size(); ++i) losses.push_back({kind, i, elements[i].GetValue()});
}

// ---- Protocol blocks ----

// The citation of an element: reference [17] or reference [4].
struct TCitation {
  const char* sp;
  const char* handbook;
};

// The first row of a block is the next row; a block of several rows merges its label, citation,
// band and level columns over all its rows and leaves CurRow on its last row.
class TDuctBlock {
 public:
  // Taking the next row happens at construction, so a block must be finished before the next one
  // is created.
  TDuctBlock(TExcelReport& report, int rows) : report_(report), first_(report.NextRow()), rows_(rows) {}
  ~TDuctBlock() = default;

  TProtocolRow& First() { return first_; }
  // Offset counts from the block's first row, 0 being that row itself; it is not checked against
  // the block's height and does not move CurRow.
  TProtocolRow Row(int offset) { return TProtocolRow(first_.Sheet(), first_.Row() + offset); }

  // Label with its Δ, citation and bands in the first row; then the vertical merges.
  void Finish(const std::string& label, int deltaPosition, const std::string& citation, const TSoundVals& loss) {
    // deltaPosition is the 1-based place of the letter D in the label, counted in characters and
    // not in UTF-8 bytes. In the duct label 49 characters precede it, hence 50. Rewording a label
    // before its D means recounting this number.
    first_.Text(1, label).Symbol(1, deltaPosition).Text(kOriginColumn, citation).Bands(loss.Okt);
    if (rows_ > 1) {
      // A block of 3 rows starting at row 12 ends at row 14.
      const int last = first_.Row() + rows_ - 1;
      // Columns 2 and 3 stay unmerged because each row of the block keeps its own parameter there.
      for (int col : {1, kOriginColumn, kLaColumn, kMaxLaColumn}) first_.Sheet().Range(first_.Row(), col, last, col).Merge();
      for (int col = kFirstBandColumn; col <= kLastBandColumn; ++col)
        first_.Sheet().Range(first_.Row(), col, last, col).Merge();
      // Without this the next block would start inside the rows just merged, as the lower rows are
      // reached through Row() and not through NextRow().
      report_.CurRow = last;
    }
  }

 private:
  TExcelReport& report_;
  TProtocolRow first_;
  int rows_;
};

// A parameter of row `row` of the block: its name in column 2 (small when asked), its value in 3.
void Parameter(TProtocolRow row, const std::string& name, const std::string& value, bool smallName) {
  row.Text(2, name).Text(3, value);
  if (smallName) row.CellFontSize(2, 2, kSmallerFontSize);
}

// Picks the block layout by element kind and fills it from the element's input data and its
// calculated loss. It keeps references to the report and the ventilation record, so both must
// outlive it.
class TDuctRowsWriter {
 public:
  TDuctRowsWriter(TExcelReport& report, const TNVent& vent, TDuctProtocolStyle style)
      : report_(report), vent_(vent), style_(style) {}

  void Write(const TDuctElementLoss& element) {
    // The kind selects the vector that the index belongs to; a new kind needs a case here, a line
    // in DuctNetworkLosses and a larger kDuctElementKinds.
    switch (element.Kind) {
      case TDuctElementKind::Duct: Duct(vent_.Vozduhovod[element.Index], element.Loss); break;
      case TDuctElementKind::Bend: Bend(vent_.Povorot[element.Index], element.Loss); break;
      case TDuctElementKind::Silencer: Silencer(vent_.Glushitel[element.Index], element.Loss); break;
      case TDuctElementKind::OpenEnd: OpenEnd(vent_.Otragenie[element.Index], element.Loss); break;
      case TDuctElementKind::SectionChange: SectionChange(vent_.Izmenenie[element.Index], element.Loss); break;
      case TDuctElementKind::Branching: Branching(vent_.Razvetvlenie[element.Index], element.Loss); break;
    }
  }

 private:
  // Both conditions are needed: the room protocol cites the handbook even when useSP is set.
  bool CitesSP() const { return style_ == TDuctProtocolStyle::SourcePower && vent_.useSP; }
  std::string Cite(const TCitation& citation) const { return CitesSP() ? citation.sp : citation.handbook; }

  void Duct(const TNVozduhovod& duct, const TSoundVals& loss) {
    TDuctBlock block(report_, 2);
    block.First().Height(16);
    Parameter(block.First(), "сечение, мм", FormatFloat("0", duct.Sechenie), false);
    Parameter(block.Row(1).Height(16), "длина, м", FormatFloat("0.00", duct.L), false);
    block.Finish("Снижение уровня звуковой мощности в воздуховоде, DLвв, дБ", 50,
                 Cite({"табл. 7.1 [17]", "табл. 21 [4]"}), loss);
  }

  void Bend(const TNPovorot& bend, const TSoundVals& loss) {
    TDuctBlock block(report_, 2);
    block.First().Height(30);
    // The type text comes with the calculated loss, not from the bend record, so the loss must be
    // the one calculated for this same bend.
    Parameter(block.First(), "тип", loss.TempStringVal, false);
    block.First().CellFontSize(3, 3, kSmallerFontSize);
    Parameter(block.Row(1).Height(16), "ширина, мм", FormatFloat("###0", bend.D), false);
    // Type 3 still cites tables 7.2 and 22; type 4 is the first to cite 7.3 and 23.
    const TCitation citation = bend.PovorotTip < kFirstSecondTableBend ? TCitation{"табл. 7.2 [17]", "табл. 22 [4]"}
                                                                        : TCitation{"табл. 7.3 [17]", "табл. 23 [4]"};
    block.Finish("Снижение уровня звуковой мощности при повороте, DLп, дБ", 49, Cite(citation), loss);
  }

  void Silencer(const TNGlushitel& silencer, const TSoundVals& loss) {
    TDuctBlock block(report_, 1);
    block.First().Merge(1, 2).Text(3, silencer.Name);
    // The citation is the silencer's own data source, so neither the style nor useSP affects it.
    block.Finish("Снижение уровня звуковой мощности в шумоглушителе, DLгл, дБ", 52, silencer.Source.Alias(), loss);
  }

  void OpenEnd(const TNOtragenie& end, const TSoundVals& loss) {
    TDuctBlock block(report_, 1);
    block.First().Height(40);
    Parameter(block.First(), "диаметр или корень из площади, мм", FormatFloat("0.##", end.D), true);
    const TCitation citation =
        end.isFlare ? TCitation{"табл. 7.6 [17]", "табл. 25 [4]"} : TCitation{"табл. 7.5 [17]", "табл. 5 [4]"};
    block.Finish("Снижение уровня звуковой мощности при отражении от открытого конца воздуховода, DLк, дБ", 81,
                 Cite(citation), loss);
  }

  void SectionChange(const TNIzmenenie& change, const TSoundVals& loss) {
    TDuctBlock block(report_, 2);
    block.First().Height(24);
    Parameter(block.First(),
              style_ == TDuctProtocolStyle::SourcePower ? "меньший размер сечения до изменения,мм"
                                                        : "размер сечения до изменения,мм",
              FormatFloat("0", change.SechenieDo), true);
    // Both areas share one cell: 0.25 and 0.16 are written as " 0.25 / 0.16".
    Parameter(block.Row(1).Height(28), "площадь сечения до/после изменения,м2",
              " " + FormatFloat("0.###", change.Fdo) + " / " + FormatFloat("0.###", change.Fposle), true);
    block.Finish("Снижение уровня звуковой мощности при резком изменении сечения, DLис, дБ", 65,
                 Cite({"ф-лы (16-19) [17]", "ф-лы (33-36) [4]"}), loss);
  }

  void Branching(const TNRazvetvlenie& branching, const TSoundVals& loss) {
    TDuctBlock block(report_, 3);
    const std::array<std::pair<const char*, double>, 3> parameters = {{
        {"магистральный вв, м2", branching.Fm},
        {"рассматриваемое ответвление, м2", branching.F1},
        {"площадь всех ответвлений, м2", branching.F1 + branching.F2 + branching.F3},
    }};
    for (int i = 0; i < 3; ++i)
      Parameter(block.Row(i).Height(18), parameters[static_cast<std::size_t>(i)].first,
                FormatFloat("0.####", parameters[static_cast<std::size_t>(i)].second), true);
    // The two labels differ only after the D, so position 63 fits both.
    block.Finish(CitesSP() ? "Снижение уровня звуковой мощности в разветвлении воздуховода, DLwв, дБ"
                           : "Снижение уровня звуковой мощности в разветвлении воздуховода, DLрв, дБ",
                 63, Cite({"ф-ла (20) [17]", "ф-ла (37) [4]"}), loss);
  }

  TExcelReport& report_;
  const TNVent& vent_;
  TDuctProtocolStyle style_;
};

}  // namespace

// The order of these calls is also the order of the blocks in the protocol; within a kind the
// elements keep their entered order.
std::vector<TDuctElementLoss> DuctNetworkLosses(const TNVent& vent) {
  std::vector<TDuctElementLoss> losses;
  AppendLosses(losses, vent.Vozduhovod, TDuctElementKind::Duct);
  AppendLosses(losses, vent.Povorot, TDuctElementKind::Bend);
  AppendLosses(losses, vent.Glushitel, TDuctElementKind::Silencer);
  AppendLosses(losses, vent.Otragenie, TDuctElementKind::OpenEnd);
  AppendLosses(losses, vent.Izmenenie, TDuctElementKind::SectionChange);
  AppendLosses(losses, vent.Razvetvlenie, TDuctElementKind::Branching);
  return losses;
}

TSoundVals SumDuctNetwork(const std::vector<TDuctElementLoss>& losses) {
  // One accumulator per kind, summed in the order of the kinds: the same additions in the same
  // order whatever order the elements were entered in.
  std::array<TSoundVals, kDuctElementKinds> byKind;
  for (TSoundVals& sum : byKind) sum.Clear();
  for (const TDuctElementLoss& element : losses) {
    // The enum value is the array index, so the kinds must stay numbered from 0 to
    // kDuctElementKinds - 1.
    TSoundVals& sum = byKind[static_cast<std::size_t>(element.Kind)];
    sum.PlusToOkt(element.Loss.Okt);
    // Any element marks its kind as filled, even when its loss is zero in every band.
    sum.isempty = false;
  }
  TSoundVals total;
  total.Clear();
  for (const TSoundVals& sum : byKind) total.PlusToOktSmart(sum);
  return total;
}

// Nothing is recalculated here: the rows show the losses exactly as passed, so they agree with a
// total summed from the same list.
void WriteDuctElementRows(TExcelReport& report, const TNVent& vent, const std::vector<TDuctElementLoss>& losses,
                          TDuctProtocolStyle style) {
  TDuctRowsWriter writer(report, vent, style);
  for (const TDuctElementLoss& element : losses) writer.Write(element);
}

// Calculates the network anew at each call and writes nothing to a report.
TSoundVals GetVentset(const TInitialSoundVals& data) {
  return SumDuctNetwork(DuctNetworkLosses(data.Vent));
}

void VentsetToExcel(const TInitialSoundVals& data) {
  const std::vector<TDuctElementLoss> losses = DuctNetworkLosses(data.Vent);
  const TSoundVals total = SumDuctNetwork(losses);
  // Checked before the protocol is touched, so an empty network leaves neither blocks nor a total
  // row.
  if (total.isempty) return;
  // The lambda captures the local losses and total by reference, so it must run before this
  // function returns.
  WriteProtocolRows(EmissionProtocol(data, false), [&](TExcelReport& report) {
    WriteDuctElementRows(report, data.Vent, losses, TDuctProtocolStyle::RoomProtocol);
    report.ValueRow("Суммарное снижение звуковой мощности, DLpсети, дБ", "ф-ла (65) [6]")
        .Symbol(1, 39)
        .Bands(total.Okt);
  });
}
