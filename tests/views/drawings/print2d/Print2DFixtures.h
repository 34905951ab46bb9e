#pragma once
// Pages of the print layout window for the tests: a plan page at a known scale, a recording
// canvas to call the drawing routines on, and the calls a page drew.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ShellServices.h"
#include "views/drawings/canvas/RecordingCanvas.h"
#include "views/drawings/print2d/Print2DPlot.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace p2dtest {

using drawing::TCanvasCall;
using drawing::TRecordedCall;

// A page of the plan rectangle (0,0)-(100,50) whose drawing is 100 · SK pixels wide, with the
// plain margins of a new page (20 pixels), without a fill: SK 10 gives IX(x) = 20 + 10x and
// IY(y) = 520 - 10y.
inline void LayOut(print2d::TPrint2DPlot& plot, double SK = 10) {
  plot.PlotBBox = {TXYZ{0, 0, -5000}, TXYZ{100, 50, 5000}};
  plot.BoundPoly = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}, {0, 0, 0}};
  plot.SetImagesSize(static_cast<int>(SK * 100));
}

// The world of a print layout window: a house from (20, 10) to (45, 30), 10 m high, and the point
// source "ИШ1" at (70, 35), both shown; the source is returned.
inline TSoundObj* AddHouseAndSource(TWorld& world) {
  auto house = std::make_unique<TBody>(kBodyBuilding);
  house->Visible = true;
  house->BoundBox = {TXYZ{20, 10, 0}, TXYZ{45, 30, 10}};
  house->DownBound = {{20, 10, 0}, {45, 10, 0}, {45, 30, 0}, {20, 30, 0}, {20, 10, 0}};
  world.WBodyes.push_back(std::move(house));
  TSoundObj* source = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  source->Name = "ИШ1";
  source->Visible = true;
  source->SetPointGeometry({70, 35, 0});
  return source;
}

// Runs the drawing routines of a page on a recording of their own.
struct TRecordingPage {
  print2d::TPrint2DPlot plot;
  drawing::RecordingCanvas canvas;
  drawing::TGdiCanvas gdi{canvas, print2d::kPageDpi};

  explicit TRecordingPage(double SK = 10) {
    LayOut(plot, SK);
    plot.MfCanvas = &gdi;
  }
  ~TRecordingPage() { plot.MfCanvas = nullptr; }

  std::vector<TRecordedCall> Calls(TCanvasCall kind) const { return canvas.CallsOf(kind); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TRecordedCall& call : canvas.CallsOf(TCanvasCall::DrawString)) texts.push_back(call.Text);
    return texts;
  }
};

// The texts a page picture writes, in order.
inline std::vector<std::string> TextsOf(const drawing::RecordingCanvas& page) {
  std::vector<std::string> texts;
  for (const TRecordedCall& call : page.CallsOf(TCanvasCall::DrawString)) texts.push_back(call.Text);
  return texts;
}

// A shell with one colour scheme of `colours` colours, from `minimum` in steps of `step`.
class TSchemeShell {
 public:
  explicit TSchemeShell(int colours, double step = 5, double minimum = 0, int schemes = 1)
      : scope_(Make(colours, step, minimum, schemes)) {}

 private:
  static std::unique_ptr<platform::IShellServices> Make(int colours, double step, double minimum, int schemes) {
    auto shell = std::make_unique<platform::FakeShellServices>();
    for (int s = 0; s < schemes; ++s) {
      platform::TColorSheme sheme;
      sheme.ColorShemeName = "Схема " + std::to_string(s);
      sheme.ColorShemeStep = step;
      sheme.ColorShemeMinValue = minimum;
      for (int k = 0; k < colours; ++k) sheme.ColorSheme.push_back(0x000010 * (k + 1));
      shell->Schemes().push_back(sheme);
    }
    return shell;
  }
  platform::ScopedShellServices scope_;
};

}  // namespace p2dtest
