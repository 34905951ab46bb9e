#pragma once
// Sheets and items for the drawing-sheet tests.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "views/drawings/GDIPPlot.h"

namespace sheet_tests {

// The plan plane (origin 0, normal up, no turn) over the outline (0,0)-(100,0)-(100,50)-(0,50).
inline TAXYZ PlanOutline() {
  return {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
}

inline std::unique_ptr<TGDIPPlot> PlanSheet(int pageWidth = 1000, int dpi = 96) {
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(dpi, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, PlanOutline(), 0);
  plot->SetPageWidth(pageWidth, dpi);
  return plot;
}

// A plan sheet over the same outline with SK pixels per metre (SK × 100 whole), at 96 dpi.
inline std::unique_ptr<TGDIPPlot> PlanSheetAtScale(double SK) {
  return PlanSheet(static_cast<int>(SK * 100) + 120, 96);
}

// A section sheet: the vertical plane y = 0 seen from the south, over x 0..100 and z 0..50, so
// that world points and plane points differ.
inline std::unique_ptr<TGDIPPlot> SectionSheet() {
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, -1, 0}, {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}}, 0);
  plot->SetPageWidth(1000, 96);
  return plot;
}

// An item that notes its draws in a shared log, draws a line from (0,0) to (10,10) in its plane,
// and fails when asked to.
class TProbeItem : public TCustomDrawingItem {
 public:
  TProbeItem(TGDIPPlot* plot, TCustomDrawingItem* parent, std::vector<std::string>* log = nullptr)
      : TCustomDrawingItem(plot, parent), log_(log) {}
  bool Fails = false;
  std::string ClassName() const override { return "TProbeItem"; }
  void Draw() override {
    if (log_ != nullptr) log_->push_back(Name);
    if (Fails) throw std::runtime_error("probe fails");
    drawing::TCanvasPen pen;
    pen.Color = TGDIPPlot::ColorToColor(selected ? ParentPlot->SelectionColor : 0, AlphaByte());
    ParentPlot->DrawLine(&pen, TXYZ{0, 0, 0}, TXYZ{10, 10, 0}, true);
    DrawChilds();
  }

 private:
  std::vector<std::string>* log_;
};

}  // namespace sheet_tests
