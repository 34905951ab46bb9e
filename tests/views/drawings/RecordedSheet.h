#pragma once
// Reading what a sheet draws from one paint on the recording canvas.

#include <gtest/gtest.h>

#include <string>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace sheet_tests {

// The calls of one paint of the sheet.
inline drawing::RecordingCanvas Paint(TGDIPPlot& plot) {
  drawing::RecordingCanvas canvas;
  plot.PaintPageOn(canvas);
  return canvas;
}

// Point k of a call in page pixels, through the transform it was drawn with.
inline TGPPointF OnPage(const drawing::TRecordedCall& call, std::size_t k) {
  return call.Transform.Map(call.Points[k]);
}

inline TGPPointF PageF(const TGPPoint& p) {
  return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}

inline void ExpectPagePoint(TGPPointF actual, TGPPointF expected, const std::string& what, double tolerance = 1e-3) {
  EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
}

}  // namespace sheet_tests
