#pragma once
// The object tree of a world as a model of nodes, and what the object tree window does with it:
// filling it whole from the world, dispatching a selected node to its property sheet and into
// the world's selection, finding an object's node, the drag-and-drop rules, the visibility
// toggles, the Delete key and the selection history. The window (GuideForm) is a thin Qt view
// of this model; everything here is free of Qt and runs headless in tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/inspector/GuideHost.h"
#include "views/kit/ProxyProperties.h"
#include "world/PurgeListener.h"

class TWorld;
class TWorldBasis;
class TMirrorWnd;
class TBody;
class TBodiesGroup;
class TSoundsGroup;
class TSoundObj;
class TMicrofObj;
class TDelone;
class TWorldBasisGroup;
class TRoom;
class TONDManager;
class TEmiManager;
struct TSoundWallIsolation;
struct TSoundWallAbsorption;

// Image slots of the tree's pictures.
namespace guideimages {
inline constexpr int kNone = -1;
inline constexpr int kRoot = 0;
inline constexpr int kStateVisible = 1;
inline constexpr int kStateHidden = 2;
}  // namespace guideimages

struct TGuideNode {
  std::string Caption;
  // The model object the node stands for; the root carries the world instead.
  TWorldBasis* Object = nullptr;
  TWorld* World = nullptr;
  int Image = guideimages::kNone;
  int SelectedImage = guideimages::kNone;
  // 1 visible, 2 hidden, -1 none (no visibility to switch here).
  int StateImage = guideimages::kNone;
  bool Expanded = false;
  bool Selected = false;
  TGuideNode* Parent = nullptr;
  std::vector<std::unique_ptr<TGuideNode>> Children;

  bool HasData() const { return Object != nullptr || World != nullptr; }
  TGuideNode* Add(std::string caption, TWorldBasis* object, int image = guideimages::kNone,
                  int selectedImage = guideimages::kNone);
  // The node's position among its siblings.
  int Index() const;
};

// The caption colour of a node: sources draw silver when disabled, red with bad geometry.
enum class TGuideCaptionColour { Normal, Silver, Red };

// The tree listens to its world: objects the world frees leave their nodes (which then carry
// nothing until the next fill), and a world that closes empties the tree.
class TGuideTree : public IGuideHost, public IPurgeListener {
 public:
  explicit TGuideTree(TProxyProperties& inspector);
  ~TGuideTree() override;
  TGuideTree(const TGuideTree&) = delete;
  TGuideTree& operator=(const TGuideTree&) = delete;

  // ---- Nodes ----
  std::vector<std::unique_ptr<TGuideNode>> Roots;
  // Every node in tree order.
  std::vector<TGuideNode*> AllNodes() const;
  // The focused (last selected) node, and every selected node in the order they were selected.
  TGuideNode* SelectedNode() const { return selected_; }
  const std::vector<TGuideNode*>& SelectionOrder() const { return selectionOrder_; }
  // Selects a node: with Ctrl it joins the selection (a second Ctrl pick deselects it), else it
  // replaces the selection (ControlInShift follows Ctrl). Dispatches unless DontDispatch.
  void SelectNode(TGuideNode* node, bool ctrl = false);
  // Whether a press on the node selects it afresh: it is not the focused selected node, Ctrl is
  // held, or its object has left the world's selection since.
  bool PressSelects(const TGuideNode* node, bool ctrl) const;
  // The world's selection changed outside the tree (a pick in a view, a cleared selection): rows
  // whose objects left it are no longer selected, and the node of the last selected object is
  // selected; with nothing left selected the tree shows the project, as a fill does.
  void FollowWorldSelection(TShiftState shift = {});
  // The first node carrying that object, or null.
  TGuideNode* NodeOf(const TWorldBasis* object) const;
  TGuideCaptionColour CaptionColour(const TGuideNode& node) const;

  // ---- The window's operations ----
  void SetCurWorld(TWorld* w);
  // Rebuilds the whole tree of CurWorld for the view (any view of the world: a scene window, the
  // floor-plan editor, a plan view) and selects a node.
  void FillGuide(TMirrorWnd* wnd);
  // Selects the node of Obj (preferring one under ParentOfSelected) and shows its sheet.
  void ExpandGuide(TWorldBasis* Obj, TShiftState fShift = {});
  // Shows the world's project sheet.
  void ExpandGuideToWorld();
  void ShowProperties(TWorldBasis* Obj);
  void ShowWorldProperties();
  void DispathTreeView();
  void RefreshNodeName(TGuideNode& node);
  // A validated edit of the inspector: stored, then the selected node renamed and the scenes
  // repainted.
  void Validate(int ACol, int ARow, const std::string& KeyName, const std::string& KeyValue);

  // ---- Editing the tree (GuideTreeEditing.cpp) ----
  // Whether a node may be dropped on.
  bool CanDropOn(const TGuideNode* target) const;
  // Drops the selected node (and the other selected nodes) on the target; true when the model
  // changed.
  bool DragDrop(TGuideNode* target);
  // A click on the state icon of the selected node: shows or hides its object.
  void ToggleVisibility(TShiftState shift = {});
  // The Delete key on the selected node.
  void DeleteKey(TShiftState shift = {});
  // The source or calculation-point dialog of the selected node.
  void DoubleClick();
  // "Обновить", "Предыдущий выделенный", "Последующий выделенный".
  void RefreshButton();
  void PreviousButton();
  void NextButton();
  void RefreshUpDownButtons();
  bool PreviousEnabled = false;
  bool NextEnabled = false;

  // ---- The world's purge path ----
  void ObjectsPurged(const TFreedObjects& freed) override;
  void WorldClosing(const TWorld& world) override;

  // ---- IGuideHost ----
  void DrawWorlds() override;
  IProxyAction* ReFillGuide() override;
  IProxyAction* RepaintBody() override;
  // Offered once the catalogue's construction pick is attached.
  IProxyAction* SelectIsolation() override;
  IProxyAction* SelectAbsorption() override;

  // ---- State ----
  TWorld* CurWorld = nullptr;
  TMirrorWnd* SenderWnd = nullptr;
  TProxyProperties& ItemsList;
  bool ControlInShift = false;
  const void* ParentOfSelected = nullptr;
  bool DontDispatch = false;
  // Pages "Вершины" and "Рёбра" are shown (a body's sheet is shown).
  bool BodyPagesShown = false;
  // The entry of the class table (or the folder caption) that chose the sheet shown last.
  std::string ShownClass;

  // ---- What the window and the main window attach ----
  // The tree was refilled / the selection changed: the view shows the model again.
  std::function<void()> OnRefilled;
  std::function<void()> OnSelectionChanged;
  // The main window's commands (none attached: the key or click does nothing).
  std::function<void()> DeleteSelected;
  std::function<void()> OpenSoundProps;
  std::function<void()> OpenMicrofProps;
  // Rebuilds a body's scene objects in every 3D scene window of the world.
  std::function<void(TBody*)> RedrawBodyInScenes;
  // Opens the reference catalogue on its insulation (9) or absorption (10) page to write the
  // chosen construction into the record; and makes an open pick forget its record.
  std::function<void(int page, TWorld* world, TSoundWallIsolation* isolation, TSoundWallAbsorption* absorption)>
      OpenConstructionPick;
  std::function<void()> ForgetConstructionPick;
  // Refills the vertex and edge pages for the shown body (none until those pages exist).
  std::function<void()> FillVertsAndEdges;

 private:
  class TTreeAction;

  void Fill();
  void AddBodiesGroup(TBodiesGroup* BG, TGuideNode* BGNode);
  // The air-dispersion stacks with their substances and points with theirs; the antennas and the
  // EMI points.
  void AddAirDispersion(TONDManager* manager, TGuideNode* root);
  void AddEmi(TEmiManager* manager, TGuideNode* root);
  void AddBodyDetails(TBody* Bd, TGuideNode* BodyNode);
  void AddRoom(TRoom* room, TGuideNode* FloorNode);
  void AddSoundsGroup(TSoundsGroup* SG, TGuideNode* SGNode);
  void AddSound(TSoundObj* snd, TGuideNode* ParentNode);
  void AddItemsGroup(TWorldBasisGroup* group, TGuideNode* node, bool fields);
  void AddMicrof(TMicrofObj* mic, TGuideNode* ParentNode);
  void AddDelone(TDelone* dl, TGuideNode* ParentNode);
  void SelectWithoutDispatch(TGuideNode* node, bool ctrl);
  bool InWorldSelection(const TWorldBasis* object) const;
  void ClearSelection();
  void Select(TWorldBasis* obj, bool multi);
  void SelectChain(const std::vector<TWorldBasis*>& chain);
  TGuideNode* FindNode(const TWorldBasis* Obj, bool underParent) const;
  void ShowSheet(TWorldBasis* Obj);
  bool MoveNodeInto(TGuideNode* group, TGuideNode* node);
  bool MoveNodeBefore(TGuideNode* target, TGuideNode* node);
  bool ToggleState(TGuideNode& node);
  void Guard(const char* what, const std::function<void()>& body);
  void Listen(TWorld* world);
  // The construction pick of the record bound to the inspector's last activated row.
  void StartConstructionPick(int page);
  void DropConstructionPick();

  TWorld* listened_ = nullptr;

  TGuideNode* selected_ = nullptr;
  std::vector<TGuideNode*> selectionOrder_;
  std::unique_ptr<TTreeAction> refillAction_;
  // While a row of the project's sheet refills the tree, which then shows that sheet again.
  bool keepWorldSheet_ = false;
  std::unique_ptr<TTreeAction> repaintBodyAction_;
  std::unique_ptr<TTreeAction> selectIsolationAction_;
  std::unique_ptr<TTreeAction> selectAbsorptionAction_;
  // The objects whose records an open construction pick writes into: the sheet's objects when
  // the pick started. The pick forgets its record when the world frees one of them or closes.
  std::vector<const void*> pickObjects_;
  TWorld* pickWorld_ = nullptr;
};
