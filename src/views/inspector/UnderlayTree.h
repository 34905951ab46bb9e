#pragma once
// The page "Топооснова" of the object tree window as a model of nodes: the DXF drawings loaded
// into the world as underlays, each with its layers and, per layer, the counts of its primitives
// by kind. State icons switch drawings, layers and kinds on and off; the page's buttons delete a
// drawing, turn a layer into buildings or relief, set the drawing's height, switch all its layers
// and recode its texts. Free of Qt; the window is a thin view of it.
//
// The page holds plain references into its world's drawings: it listens to the world and empties
// itself when the world closes.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/PurgeListener.h"

class TWorld;
class TMirrorWnd;
class TDXFObject;
struct TLayer;

namespace underlayimages {
inline constexpr int kRoot = 0;
inline constexpr int kDrawing = 1;
inline constexpr int kDrawingSelected = 2;
inline constexpr int kLayer = 3;
inline constexpr int kLayerSelected = 4;
inline constexpr int kKind = 5;
inline constexpr int kKindSelected = 6;
inline constexpr int kNone = -1;
inline constexpr int kStateOn = 1;
inline constexpr int kStateOff = 2;
}  // namespace underlayimages

// The seven kinds of primitives of a layer, in the order of their nodes.
inline constexpr int kUnderlayKinds = 7;
extern const std::array<const char*, kUnderlayKinds> kUnderlayKindCaptions;
// The layer's switch of the kind at that position.
bool& KindVisible(TLayer& layer, int kind);

inline constexpr const char* kBadHeightNumber = "Не верно введено число!";
inline constexpr const char* kAlreadyRecoded = "Уже перекодировано!";

struct TUnderlayNode {
  std::string Caption;
  // The root carries the world, a drawing's node the drawing; layers and kinds carry nothing.
  TWorld* World = nullptr;
  TDXFObject* Drawing = nullptr;
  int Image = underlayimages::kNone;
  int SelectedImage = underlayimages::kNone;
  int StateImage = underlayimages::kNone;
  TUnderlayNode* Parent = nullptr;
  std::vector<std::unique_ptr<TUnderlayNode>> Children;

  bool HasData() const { return World != nullptr || Drawing != nullptr; }
  TUnderlayNode* Add(std::string caption, int image, int selectedImage, int state);
  int Index() const;
};

class TUnderlayTree : public IPurgeListener {
 public:
  TUnderlayTree() = default;
  ~TUnderlayTree() override;
  TUnderlayTree(const TUnderlayTree&) = delete;
  TUnderlayTree& operator=(const TUnderlayTree&) = delete;

  // ---- Nodes ----
  std::vector<std::unique_ptr<TUnderlayNode>> Roots;
  std::vector<TUnderlayNode*> AllNodes() const;
  TUnderlayNode* SelectedNode() const { return selected_; }

  // ---- The choice and the buttons it enables ----
  TDXFObject* CurDXF = nullptr;
  int CurDXFLayerIDX = -1;
  int CurDXFLayerPrimitiveIDX = -1;
  bool DelDXFEnabled = false;
  bool DXFtoBodyEnabled = false;
  bool DxfToTINEnabled = false;

  // Rebuilds the nodes for a view: only a 3D scene window gets them.
  void FillTopo(TWorld* world, TMirrorWnd* wnd);
  // Whether the nodes were filled for that world through that view.
  bool Shows(const TWorld* world, const TMirrorWnd* wnd) const {
    return world == world_ && wnd == senderWnd_;
  }
  // A click on a node (none: a click beside the nodes): it becomes the selected node and the
  // choice follows it.
  void Click(TUnderlayNode* node);
  // Derives the drawing, layer and kind from the selected node and enables the buttons.
  void RefreshDXFButtons();
  // A click on the selected node's state icon: switches the drawing, layer or kind; true when
  // something was switched.
  bool ToggleState();

  // ---- The tool buttons ----
  // Each leaves the nodes as the world holds them, the node chosen before still chosen where it
  // still stands (a deleted drawing leaves nothing chosen).
  void DeleteDrawing();
  void LayerToBuildings();
  void LayerToRelief();
  void SetDrawingHeight();
  enum class TLayersSwitch { On, Off, Invert };
  void SwitchAllLayers(TLayersSwitch how);
  void Recode();

  // ---- What the window attaches ----
  // Repaints, or rebuilds, the 3D scene windows of the world; refills the object tree.
  std::function<void()> DrawWorlds;
  std::function<void()> RebuildWorlds;
  std::function<void()> FillGuide;
  // The page was emptied outside the window's own calls (its world closed): the window shows the
  // model again, its items naming nodes no longer there.
  std::function<void()> OnEmptied;

  // ---- The world's purge path ----
  // Drawings are not model objects: a purge frees none of them.
  void ObjectsPurged(const TFreedObjects&) override {}
  // The closing world's drawings leave the page with the world.
  void WorldClosing(const TWorld& world) override;

 private:
  void Hold(TWorld* world);
  // No drawing, layer or kind chosen, and the buttons of a choice off.
  void ClearChoice();
  // The nodes anew for the world's active view, the chosen node kept by its place, the choice
  // and the buttons derived from it.
  void Refill();
  void Changed();

  TWorld* world_ = nullptr;
  TMirrorWnd* senderWnd_ = nullptr;
  TUnderlayNode* selected_ = nullptr;
};
