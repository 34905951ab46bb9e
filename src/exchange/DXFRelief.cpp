// The relief surface from the 3D faces of one layer of a drawing.

#include "exchange/DXFRelief.h"

#include <algorithm>
#include <optional>

#include "core/CommonFunctions.h"
#include "exchange/DXFObject.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefImport.h"

namespace {

// The drawing's lines, polylines, circles and texts stand this far above the relief made of its
// faces, m.
constexpr double kAboveRelief = 0.1;

class TDrawingFacesSource : public TReliefSurfaceSource {
 public:
  TDrawingFacesSource(TDXFObject& drawing, const TLayer& layer) : drawing_(drawing), layer_(layer) {}

  std::array<TXYZ, 2> Box() const override {
    std::array<TXYZ, 2> box{layer_.Faces3D.front().Verts[0], layer_.Faces3D.front().Verts[0]};
    for (const TFace3D& face : layer_.Faces3D) {
      for (const TXYZ& p : face.Verts) GrowBox(box[0], box[1], p);
    }
    return box;
  }

  bool AddFaces(TBody& body, std::vector<TFace*>& added, platform::IFeedback& feedback) override {
    platform::IProgress& progress = feedback.Progress();
    progress.Init("Добавление поверхностей в модель", 0, static_cast<int>(layer_.Faces3D.size()));
    progress.Show();
    for (std::size_t i = 0; i < layer_.Faces3D.size(); ++i) {
      const auto& [a, b, c] = layer_.Faces3D[i].Verts;
      if (TFace* f = body.AddFace(a, b, c, kFaceRelief)) added.push_back(f);
      if (!ReliefImportStep(feedback, static_cast<int>(i))) return false;
    }
    return true;
  }

  bool DropsStrayTriangles() const override { return true; }

  // The drawing's entities that stand at the world's zero height move with the world's objects,
  // as the drawings of a project are placed when it opens: the drawing stays where it was drawn,
  // its height (CubeShift.z) still the height at which the file's zero is drawn.
  void ZeroPointShifted(const TXYZ& shift) override {
    shift_ = shift;
    drawing_.Shift(shift);
  }
  void ZeroPointRestored() override { drawing_.Shift(MakeXYZ(-shift_.x, -shift_.y, -shift_.z)); }

 private:
  TDXFObject& drawing_;
  const TLayer& layer_;
  TXYZ shift_{};
};

// The lowest point of what the drawing shows (3D faces only on the layers that show them);
// none when it shows nothing.
std::optional<double> LowestShownEntity(const TDXFObject& drawing) {
  std::optional<double> low;
  const auto take = [&low](const TXYZ& p) { low = low ? std::min(*low, p.z) : p.z; };
  for (const TLayer& layer : drawing.Layers) {
    for (const TAcLine& l : layer.AcLines) {
      take(l.p1);
      take(l.p2);
    }
    for (const TCircle& c : layer.Circles) take(c.Centr);
    for (const TArc& a : layer.Arcs) take(a.Centr);
    for (const TSpline& s : layer.Splines) {
      for (const TXYZ& p : s.XY) take(p);
    }
    for (const TTextLabel& t : layer.TextLabels) take(t.p);
    for (const TDXFPoint& p : layer.DXFPoints) take(p.p);
    if (!layer.Faces3DVisible) continue;
    for (const TFace3D& f : layer.Faces3D) {
      for (const TXYZ& p : f.Verts) take(p);
    }
  }
  return low;
}

double HighestPoint(const TBody& body) {
  double top = body.Verts.empty() ? 0 : body.Verts.front()->pnt.z;
  for (const auto& v : body.Verts) top = std::max(top, v->pnt.z);
  return top;
}

// After the faces became the relief: they are the relief now and leave the drawing's view, and
// the drawing, which the scene lifts as a whole by its height above the world's zero, is raised
// so that the lowest of what it shows stands above the relief's top rather than under the ground
// it made.
void RaiseDrawingAboveRelief(TDXFObject& drawing, TLayer& layer, const TBody& relief, TEditOutcome& outcome) {
  layer.Faces3DVisible = false;
  std::string told = "Треугольники слоя «" + layer.LayerName + "» стали рельефом и в чертеже скрыты.";
  const std::optional<double> lowest = LowestShownEntity(drawing);
  const double zero = relief.ParentWorld != nullptr ? relief.ParentWorld->WorldZeroHeight : 0;
  const double top = HighestPoint(relief);
  if (lowest) {
    const double drawn = *lowest + drawing.CubeShift.z - zero;
    if (drawn < top + kAboveRelief) drawing.CubeShift.z += top + kAboveRelief - drawn;
    told += " Чертёж поднят над рельефом (вершина рельефа — " + FormatFloat("0.##", top) +
            " м): высота отрисовки " + FormatFloat("0.##", drawing.CubeShift.z) +
            " м, её меняет кнопка «Задать высоту отрисовки».";
  }
  outcome.Note(std::move(told));
}

}  // namespace

TEditOutcome AddDxfTIN(TBody& relief, TDXFObject* DXFObject, int LayerIDX, platform::IFeedback& feedback) {
  if (relief.BodyTip != kBodyRelief || DXFObject == nullptr) return {false, {}};
  TLayer* layer = DXFObject->Layer(LayerIDX);
  if (layer == nullptr || layer->Faces3D.empty()) return {false, {}};
  TDrawingFacesSource source(*DXFObject, *layer);
  TEditOutcome outcome = relief.ImportReliefSurface(source, feedback);
  if (outcome.done) RaiseDrawingAboveRelief(*DXFObject, *layer, relief, outcome);
  return outcome;
}
