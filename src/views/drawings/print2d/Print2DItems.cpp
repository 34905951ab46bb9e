// The page items of the print layout window.

#include "views/drawings/print2d/Print2DItems.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "views/drawings/editor/TextLabelEdit.h"
#include "views/drawings/print2d/Print2DPlot.h"

namespace print2d {

namespace {

constexpr const char* kItemFontName = "Arial";
constexpr int kItemFontSize = 8;
// A text's anchor stands this many heights off its point, at right angles to the text.
constexpr double kAnchorOffset = 1.1;
// The handles of a selected text, pixels.
constexpr int kHandleSize = 3;

// The cast drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2; pixel sizes of the
// items are cut this way, not rounded.
int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

// A closed ring of the plan rectangle.
TAXYZ RingOf(const std::array<TXYZ, 2>& box) {
  // box[0] must be the lower corner and box[1] the upper one. The ring runs lower-left,
  // lower-right, upper-right, upper-left and back to the start, the two lower corners at lo.z and
  // the two upper ones at hi.z.
  const TXYZ& lo = box[0];
  const TXYZ& hi = box[1];
  return {lo, {hi.x, lo.y, lo.z}, hi, {lo.x, hi.y, hi.z}, lo};
}

// Splits at every separator of the list, the earliest first.
std::vector<std::string> SplitAtSeparators(const std::string& text) {
  // A CR LF pair starts one character before its own LF, so the earliest match takes the pair
  // whole and no stray CR stays at the end of a line.
  static const std::array<std::string, 3> separators{"\\", "\r\n", "\n"};
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    std::size_t best = std::string::npos;
    std::size_t length = 0;
    for (const std::string& sep : separators) {
      const std::size_t at = text.find(sep, from);
      // npos is the largest size_t, so a separator that is not found can never win this
      // comparison.
      if (at < best) {
        best = at;
        length = sep.size();
      }
    }
    if (best == std::string::npos) break;
    lines.push_back(text.substr(from, best - from));
    from = best + length;
  }
  // The rest after the last separator is pushed even when empty, so the result holds at least one
  // line: "" gives one empty line, and "a\nb\n" gives "a", "b" and "".
  lines.push_back(text.substr(from));
  return lines;
}

// The free text as the text dialog edits it.
class TPlotTextLabel : public editor::ITextLabel {
 public:
  explicit TPlotTextLabel(TPlotText& text) : text_(text) {}
  std::vector<std::string> Lines() const override {
    // A text without content is stored as one empty line, but the dialog is to see no lines at
    // all; Write makes the opposite conversion.
    if (text_.StrLines.size() == 1 && text_.StrLines.front().empty()) return {};
    return text_.StrLines;
  }
  double Angle() const override { return text_.TxtAngle; }
  double Height() const override { return text_.TxtHeight; }
  TFont Font() const override { return text_.TxtFont; }
  std::optional<std::string> HeightCaption() const override { return std::string(editor::kHeightInMetres); }
  void Write(const std::vector<std::string>& lines, double angle, double height) override {
    // StrLines keeps at least one entry, because Draw takes the block's height from the number of
    // lines.
    text_.StrLines = lines.empty() ? std::vector<std::string>{std::string()} : lines;
    // The joined text is stored without calling SetStrings, so Text holds the whole memo here and
    // not just its last line.
    text_.Text = editor::JoinLines(lines);
    text_.TxtAngle = angle;
    text_.TxtHeight = height;
  }
  void SetFont(const TFont& font) override { text_.TxtFont = font; }

 private:
  // Held by reference, so the label must not outlive the text it edits.
  TPlotText& text_;
};

}  // namespace

TFont DefaultItemFont() {
  TFont font;
  font.Name = kItemFontName;
  font.Size = kItemFontSize;
  return font;
}

std::unique_ptr<editor::ITextLabel> PlotTextLabel(TPlotText& text) {
  return std::make_unique<TPlotTextLabel>(text);
}

// ---- Free texts ------------------------------------------------------------------------------------

TPlotText::TPlotText(TPrint2DPlot* Owner, const TXYZ& p, double ang, double height, std::string fText)
    : ParentPlot(Owner),
      Text(std::move(fText)),
      TxtFont(DefaultItemFont()),
      Position(p),
      TxtAngle(ang),
      TxtHeight(height),
      PolyRect(5) {
  // Needs Text already filled by the initialiser list; from here on StrLines is what Draw and the
  // tree read.
  SetStrings();
}

void TPlotText::SetStrings() {
  StrLines = SplitAtSeparators(Text);
  // back() is valid because the split returns at least one line. Text is overwritten, so a second
  // call splits only what is left: after "a\nb" Text is "b", and another call would leave StrLines
  // with "b" alone.
  Text = StrLines.back();
}

void TPlotText::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  // Failures are recorded on the page and not passed on, so one text that cannot be drawn does not
  // stop the items drawn after it.
  try {
    drawing::TGdiCanvas& canvas = *plot.MfCanvas;
    TFont font = TxtFont;
    // SK is pixels per metre, so the product is the wanted text height in pixels: 2 m at 4 pixels
    // per metre asks for 8.
    const int size = plot.FontSizeForHeight(font, static_cast<int>(std::lround(TxtHeight * plot.SK)));
    // Text this small is skipped before anything is updated, so PolyRect and the Int fields keep
    // the values of the last Draw that got past this line.
    if (size == kSmallestFontSize) return;
    font.Size = size;
    canvas.SetFont(font);
    // Measured with the unturned font; the turned one is selected only further down.
    IntH = canvas.TextHeight("test");
    // At angle 0 and height 2 the anchor lies 2.2 m straight above Position.
    const TXYZ anchor = PointByPolarAngles(Position, kAnchorOffset * TxtHeight, TxtAngle + 90, 0);
    IntX = plot.IX(anchor.x);
    IntY = plot.IY(anchor.y);
    // The escapement counts tenths of a degree: 30 degrees become 300.
    const int escapement = Trunc(TxtAngle * 10);
    canvas.SetFont(font, escapement);
    // The first line starts one text height above Position and is written downwards from there,
    // which makes it stand on Position when the angle is 0. The shift is along the plan's y axis
    // whatever the angle.
    const TXYZ P0{Position.x, Position.y + TxtHeight, Position.z};
    const double a = TxtAngle * std::numbers::pi / 180;
    double W = 0;
    for (std::size_t j = 0; j < StrLines.size(); ++j) {
      const std::string& line = StrLines[j];
      const int width = canvas.TextWidth(line);
      // Pixel widths go back to metres, since the outline below is built in plan units; the widest
      // line sets the width of the block.
      W = std::max(W, width / plot.SK);
      // Each line lies one height further along the direction at right angles below the text. At
      // angle 0, with height 2 and Position.y 10, the lines start at y 12, 10 and 8.
      const TXYZ at = PointByPolarAngles(P0, TxtHeight * static_cast<double>(j), TxtAngle - 90, 0);
      const int x = plot.IX(at.x);
      const int y = plot.IY(at.y);
      if (ShowFon) {
        // The line's cell filled white, turned with the text.
        const double h = canvas.TextHeight(line);
        // Pixel y grows downwards, hence the minus before the sine: at 90 degrees a step of 10
        // along the text moves the corner 10 pixels up the page.
        const auto corner = [&](double along, double down) {
          return TGPPoint{static_cast<int>(std::lround(x + along * std::cos(a) + down * std::sin(a))),
                          static_cast<int>(std::lround(y - along * std::sin(a) + down * std::cos(a)))};
        };
        // Without a pen the cell gets no outline; the solid pen is put back after the fill.
        canvas.SetPenStyle(TPenStyle::Clear);
        canvas.SetBrushStyle(TBrushStyle::Solid);
        canvas.SetBrushColor(kWhite);
        canvas.Polygon({corner(0, 0), corner(width, 0), corner(width, h), corner(0, h)});
        canvas.SetPenStyle(TPenStyle::Solid);
      }
      // Written after the fill, which would otherwise cover the line.
      canvas.TextOut(x, y, line);
    }
    const double n = static_cast<double>(StrLines.size());
    const TXYZ C1 = PointByPolarAngles(P0, W, TxtAngle, 0);
    const TXYZ C2 = PointByPolarAngles(C1, TxtHeight * n, TxtAngle - 90, 0);
    const TXYZ C3 = PointByPolarAngles(P0, TxtHeight * n, TxtAngle - 90, 0);
    // Set before the selection is checked, because UnderPoint needs the outline of unselected
    // texts as well. Three lines of height 2 give a block 6 m deep.
    PolyRect = {P0, C1, C2, C3, P0};
    if (!selected) return;
    canvas.SetPenColor(kBlue);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(kBlue);
    // The fifth point repeats the first, so the first handle is simply painted twice on the same
    // spot.
    for (const TXYZ& corner : PolyRect) {
      const int x = plot.IX(corner.x);
      const int y = plot.IY(corner.y);
      canvas.Rectangle(x, y, x + kHandleSize, y + kHandleSize);
    }
  } catch (const std::exception& error) {
    plot.RecordFailure("TPlotText.Draw", error);
  }
}

bool TPlotText::UnderPoint(const TXYZ& p) const {
  // Tests the outline left by the last Draw, so a text that was moved is hit at its new place only
  // once it has been redrawn.
  return visible && PointInPolygon2D(PolyRect, p);
}

void TPlotText::SetProps() {
  if (ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  // The dialog is a callback of the page and may be unset; the properties and the page are
  // refreshed either way.
  if (plot.RunTextDialog) plot.RunTextDialog(*this);
  // ShowProperties also selects what it is given, so it is called only for the text that is
  // already selected. AddNewText runs this method before selecting its new text, and the panel
  // then stays as it was.
  if (plot.Selection == this) plot.ShowProperties(this);
  plot.DrawAll();
}

// ---- Scale bar -------------------------------------------------------------------------------------

namespace {

// The step the bar takes when its own cannot be drawn.
constexpr double kLongBarLength = 100;
constexpr double kLongBarStep = 10;
constexpr double kShortBarStep = 1;

}  // namespace

TDrawingScale::TDrawingScale(TPrint2DPlot* Owner) : ParentPlot(Owner), TxtFont(DefaultItemFont()) {}

void TDrawingScale::CorrectStep() {
  // A step equal to the length is kept and gives a single segment. With LineWidth 100 a step of 0
  // becomes 10; with LineWidth 10 a step of 20 becomes 1.
  if (MaxTick > LineWidth || MaxTick <= 0) MaxTick = LineWidth >= kLongBarLength ? kLongBarStep : kShortBarStep;
}

void TDrawingScale::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  try {
    // Must come before the layout; the corrected step is stored in MaxTick and stays there after
    // the drawing.
    CorrectStep();
    plot.DrawScaleBar(*this, TxtFont);
  } catch (const std::exception& error) {
    plot.RecordFailure("TDrawingScale.Draw", error);
  }
}

bool TDrawingScale::UnderPoint(const TXYZ& p) const {
  // LeftTop is the upper corner, so the box reaches down by Height. The comparisons are strict:
  // the edges do not count, and a bar with zero Width or Height is never hit.
  return visible && LeftTop.x < p.x && p.x < LeftTop.x + Width && LeftTop.y - Height < p.y && p.y < LeftTop.y;
}

// ---- Legend ----------------------------------------------------------------------------------------

namespace {

// These factors are multiplied by TickHeight: with a TickHeight of 2 m a vertical legend is 10 m
// wide and a horizontal one 6.4 m high.
constexpr double kVertWidthUnits = 5;
constexpr double kRowPitch = 1.4;
constexpr double kHorizHeightUnits = 3.2;
constexpr double kSwatchWidth = 1.8;
constexpr double kLabelHeight = 0.8;

// The index is checked before the unsigned cast, which would turn -1 into a huge position. Draw
// catches the exception and records it, so a legend with a bad index is left out and the page goes
// on.
const platform::TColorSheme& ShemeAt(int index) {
  const auto& schemes = platform::Shell().ColorShemas();
  if (index < 0 || index >= static_cast<int>(schemes.size()))
    throw std::out_of_range("нет цветовой схемы № " + std::to_string(index));
  return schemes[static_cast<std::size_t>(index)];
}

}  // namespace

TDrawingLegend::TDrawingLegend(TPrint2DPlot* Owner, int ShIDX, const TXYZ& fLeftTop, double fTickHeight, bool fisVert)
    : isVert(fisVert), ParentPlot(Owner), ShemeIDX(ShIDX), TickHeight(fTickHeight), TxtFont(DefaultItemFont()),
      LeftTop(fLeftTop) {}

void TDrawingLegend::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  try {
    // Looked up on each drawing, as the legend keeps only the index; if this throws, Width, Height
    // and BoundBox stay as they were.
    const platform::TColorSheme& sheme = ShemeAt(ShemeIDX);
    drawing::TGdiCanvas& canvas = *plot.MfCanvas;
    // The unit in whole pixels; the swatches are laid out from it, while the box around them is
    // computed in metres.
    const int u = Trunc(TickHeight * plot.SK);
    const std::size_t n = sheme.ColorSheme.size();
    const double count = static_cast<double>(n);
    if (isVert) {
      Width = kVertWidthUnits * TickHeight;
      // One unit more than there are colours leaves room at the ends: 5 colours at a TickHeight of
      // 2 give 6 * 2 * 1.4 = 16.8 m.
      Height = (count + 1) * TickHeight * kRowPitch;
    } else {
      // Two units for each colour and one spare: 5 colours at a TickHeight of 2 give 22 m.
      Width = count * TickHeight * 2 + TickHeight;
      Height = kHorizHeightUnits * TickHeight;
    }
    // LeftTop is the upper corner, so Height is subtracted to get the lower one that the box
    // starts with.
    BoundBox = {TXYZ{LeftTop.x, LeftTop.y - Height, 0}, TXYZ{LeftTop.x + Width, LeftTop.y, 0}};
    const int x0 = plot.IX(LeftTop.x);
    const int y0 = plot.IY(LeftTop.y);
    const int x1 = x0 + Trunc(Width * plot.SK);
    const int y1 = y0 + Trunc(Height * plot.SK);
    canvas.SetPenColor(kBlack);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(kWhite);
    // The vertical legend gets a box with the black outline, the horizontal one a white background
    // only.
    if (isVert)
      canvas.Rectangle(x0, y0, x1, y1);
    else
      canvas.FillRect(TGPRect{x0, y0, x1 - x0, y1 - y0});
    const int swatchWidth = Trunc(u * kSwatchWidth);
    for (std::size_t i = 0; i < n; ++i) {
      const double index = static_cast<double>(i);
      // With u = 20 a swatch is 36 pixels wide and 20 high; horizontal swatches follow every 40
      // pixels and vertical ones every 28, which leaves the gaps between them.
      const int left = isVert ? x0 + u : x0 + u + Trunc(index * u * 2);
      const int top = isVert ? y0 + u + Trunc(index * u * kRowPitch) : y0 + u;
      canvas.SetBrushColor(sheme.ColorSheme[i]);
      canvas.Rectangle(left, top, left + swatchWidth, top + u);
      canvas.SetBrushStyle(TBrushStyle::Clear);
      // Entry i is labelled with the minimum plus i steps: minimum 45 and step 5 give 60 for i =
      // 3.
      const std::string value = FloatToStr(sheme.ColorShemeMinValue + index * sheme.ColorShemeStep);
      const int tx = isVert ? left + swatchWidth + u / 3 : left;
      const int ty = isVert ? top + u : top + 2 * u;
      // The label routine takes a plan point, so the pixel position is converted back with RX and
      // RY.
      plot.DrawTextUnderPoint(TXYZ{plot.RX(tx), plot.RY(ty), 0}, 0, kLabelHeight * TickHeight, TxtFont, value);
    }
  } catch (const std::exception& error) {
    plot.RecordFailure("TDrawingLegend.Draw", error);
  }
}

bool TDrawingLegend::UnderPoint(const TXYZ& p) const {
  return PointInBox2D(p, BoundBox) && visible;
}

void TDrawingLegend::QuerySheme() {
  if (ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  try {
    // An empty result means nothing was chosen, and the scheme stays as it is.
    const std::optional<int> chosen = platform::MainWindow().QueryColorSheme(this, ShemeIDX);
    if (chosen.has_value()) ShemeIDX = *chosen;
    // A legend that is not selected ends here without a redraw. AddLegend relies on this: it asks
    // for the scheme before the legend is in the list, then redraws itself.
    if (plot.Selection != this) return;
    plot.ShowProperties(this);
    plot.DrawAll();
  } catch (const std::exception& error) {
    plot.RecordFailure("TDrawingLegend.QuerySheme", error);
  }
}

// ---- Frame -----------------------------------------------------------------------------------------

TDrawingBorder::TDrawingBorder(TPrint2DPlot* Owner) : ParentPlot(Owner), TxtFont(DefaultItemFont()) {}

void TDrawingBorder::Prepare() {
  // Taken from the page's rectangle again before each drawing, so the frame follows it.
  if (ParentPlot != nullptr) PolyRect = RingOf(ParentPlot->PlotBBox);
}

std::vector<int> GridPositions(double lower, double upper, int step) {
  const double first = std::ceil(lower);
  const double last = std::floor(upper);
  // A step as large as the whole-metre width gives no positions: from 4 to 47 a step of 43 yields
  // none.
  if (step <= 0 || static_cast<double>(step) >= last - first) return {};
  // Rounds inwards to multiples of step. For 3.2 to 47.9 and step 10 the whole metres are 4 to 47,
  // a is 10 and b is 40, giving 10, 20, 30 and 40; a lower bound of -25.5 starts at -20.
  const long long a = static_cast<long long>(std::ceil(first / step)) * step;
  const long long b = static_cast<long long>(std::floor(last / step)) * step;
  std::vector<int> positions;
  // The counter is a long long, so the last addition beyond b cannot overflow an int.
  for (long long i = a; i <= b; i += step) positions.push_back(static_cast<int>(i));
  return positions;
}

void TDrawingBorder::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  try {
    Prepare();
    plot.DrawPolyLine(PolyRect, Color, TPenStyle::Solid, LineHeight);
    if (NetVisible) DrawGrid();
  } catch (const std::exception& error) {
    plot.RecordFailure("TDrawingBorder.Draw", error);
  }
}

void TDrawingBorder::DrawGrid() {
  TPrint2DPlot& plot = *ParentPlot;
  TxtFont.Color = Color;
  // Half the frame's width, but at least one pixel: 5 gives 2, and 1 gives 1 and not 0.
  const int g = std::max(1, LineHeight / 2);
  const TXYZ& lo = plot.PlotBBox[0];
  const TXYZ& hi = plot.PlotBBox[1];
  const std::vector<int> xs = GridPositions(lo.x, hi.x, NetXStep);
  const std::vector<int> ys = GridPositions(lo.y, hi.y, NetYStep);
  // The grid needs both directions.
  if (xs.empty() || ys.empty()) return;
  // Grid lines stick out of the frame by half a label height at the left and the bottom, into the
  // margins that ChangeTicksHeight sets.
  const double tick = TicksHeight / 2;
  for (const int i : xs) {
    const double x = i;
    if (TicksVisible) {
      plot.DrawLine(TXYZ{x, lo.y - tick, 0}, TXYZ{x, hi.y, 0}, Color, TPenStyle::Solid, g);
      // 1.5 label heights below the frame lies inside the bottom margin of 2.
      plot.DrawTextUnderPoint(TXYZ{x, lo.y - 1.5 * TicksHeight, 0}, 0, TicksHeight, TxtFont, std::to_string(i));
    } else {
      plot.DrawLine(TXYZ{x, lo.y, 0}, TXYZ{x, hi.y, 0}, Color, TPenStyle::Solid, g);
    }
  }
  for (const int j : ys) {
    const double y = j;
    if (TicksVisible) {
      plot.DrawLine(TXYZ{lo.x - tick, y, 0}, TXYZ{hi.x, y, 0}, Color, TPenStyle::Solid, g);
      // Labels of the horizontal lines are turned by 90 degrees to run along the left side.
      plot.DrawTextUnderPoint(TXYZ{lo.x - tick, y, 0}, 90, TicksHeight, TxtFont, std::to_string(j));
    } else {
      plot.DrawLine(TXYZ{lo.x, y, 0}, TXYZ{hi.x, y, 0}, Color, TPenStyle::Solid, g);
    }
  }
}

void TDrawingBorder::ChangeTicksHeight() {
  if (ParentPlot == nullptr) return;
  TPrint2DPlot& plot = *ParentPlot;
  plot.BordersReal.Left = 2 * TicksHeight;
  plot.BordersReal.Bottom = 2 * TicksHeight;
  try {
    // Turns the new metre margins into pixels first, because SetImagesSize adds those pixels to
    // the page size. SetImagesSize also clears the page, so the caller has to draw it again
    // afterwards.
    plot.ReinitBorders();
    plot.SetImagesSize(plot.GlobalMaxWidth);
  } catch (const std::exception& error) {
    plot.RecordFailure("TDrawingBorder.ChangeTicksHeight", error);
  }
}

}  // namespace print2d
