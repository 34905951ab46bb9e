#pragma once
// A view of a world that passes the world's deletions on to its drawing sheet, as the sheet
// editor does.

#include "views/drawings/GDIPPlot.h"
#include "world/WorldTestSupport.h"

namespace sheet_tests {

class TSheetView : public worldtest::RecordingMirror {
 public:
  TSheetView(TWorld& world, TGDIPPlot& plot) : RecordingMirror(world, false), plot_(plot) {}
  void ObjectDeleted(const TWorldBasis* obj) noexcept override { plot_.ForgetObject(obj); }

 private:
  TGDIPPlot& plot_;
};

}  // namespace sheet_tests
