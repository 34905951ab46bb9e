// The relief surface from the 3D faces of one layer of a drawing.

#include "exchange/DXFRelief.h"

#include "core/CommonFunctions.h"
#include "exchange/DXFObject.h"
#include "platform/UserInteraction.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefImport.h"

namespace {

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

  bool AddFaces(TBody& body, std::vector<TFace*>& added, platform::IProgress& progress) override {
    progress.Init("Добавление поверхностей в модель", 0, static_cast<int>(layer_.Faces3D.size()));
    progress.Show();
    for (std::size_t i = 0; i < layer_.Faces3D.size(); ++i) {
      const auto& [a, b, c] = layer_.Faces3D[i].Verts;
      if (TFace* f = body.AddFace(a, b, c, kFaceRelief)) added.push_back(f);
      if (!ReliefImportStep(progress, static_cast<int>(i))) return false;
    }
    return true;
  }

  bool DropsStrayTriangles() const override { return true; }

  void ZeroPointShifted(const TXYZ& shift) override {
    previousShift_ = drawing_.CubeShift;
    drawing_.CubeShift = shift;
  }
  void ZeroPointRestored() override { drawing_.CubeShift = previousShift_; }

 private:
  TDXFObject& drawing_;
  const TLayer& layer_;
  TXYZ previousShift_{};
};

}  // namespace

TEditOutcome AddDxfTIN(TBody& relief, TDXFObject* DXFObject, int LayerIDX) {
  if (relief.BodyTip != kBodyRelief || DXFObject == nullptr) return {false, {}};
  const TLayer* layer = DXFObject->Layer(LayerIDX);
  if (layer == nullptr || layer->Faces3D.empty()) return {false, {}};
  TDrawingFacesSource source(*DXFObject, *layer);
  return relief.ImportReliefSurface(source);
}
