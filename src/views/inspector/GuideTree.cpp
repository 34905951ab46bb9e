// The object tree's model: fill, dispatch, the class table of sheets and selections, finding a
// node, drops, visibility, keys and history.

#include "views/inspector/GuideTree.h"

#include <algorithm>
#include <exception>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "views/inspector/AirDispersionSheets.h"
#include "views/inspector/EmiSheets.h"
#include "views/inspector/InsolationSheets.h"
#include "views/inspector/MainWindowActions.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/Rasters.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"

namespace {

// Builds a tree of nodes from the current world and keeps the tree, the world's selection and the
// property sheet in step. A fill drops the old nodes and makes new ones from the world's lists. A
// pick runs from SelectNode through DispathTreeView to ShowSheet, which shows the sheet for the
// object's class and selects the object in the world; a selection made in the world comes in
// through FollowWorldSelection or ExpandGuide. Nodes hold raw pointers to world objects, so the
// tree listens for purged objects and closing worlds.
constexpr int kFirstLateSeries = 23;
// Page numbers handed to StartConstructionPick by the two actions that choose from the catalogue.
constexpr int kCataloguePageIsolation = 9;
constexpr int kCataloguePageAbsorption = 10;

struct TImages {
  int image;
  int selected;
};

// A type outside 0 to 4 gets no picture. Types 2, 3 and 4 use the same pairs as road, screen and
// forest bodies outside a room in BodyImages.
TImages BodiesGroupImages(int groupType) {
  switch (groupType) {
    case 0: return {58, 58};
    case 1: return {4, 26};
    case 2: return {10, 40};
    case 3: return {17, 41};
    case 4: return {18, 48};
    default: return {guideimages::kNone, guideimages::kNone};
  }
}

// Only buildings and screens look different inside a room: a building has 24 and 25 outside, 73
// and 74 inside. Roads and forests ignore the room.
TImages BodyImages(const TBody& body) {
  const bool inRoom = body.ParentRoom != nullptr;
  switch (body.BodyTip) {
    case kBodyBuilding: return inRoom ? TImages{73, 74} : TImages{24, 25};
    case kBodyRoad: return {10, 40};
    case kBodyScreen: return inRoom ? TImages{75, 76} : TImages{17, 41};
    case kBodyForest: return {18, 48};
    default: return {guideimages::kNone, guideimages::kNone};
  }
}

// Geometry decides first, then the room, then the complex flag. A complex point source has 59 and
// 60 in the room that is its ComplexRoom, but 61 and 62 in another. The flag is not looked at for
// line sources or for sources without a room.
TImages SoundImages(const TSoundObj& snd) {
  const bool inRoom = snd.ParentRoom != nullptr;
  switch (snd.GeomTip) {
    case kSoundPoint:
      if (!inRoom) return {42, 43};
      if (!snd.isComplexSound) return {50, 51};
      return snd.ComplexRoom == snd.ParentRoom ? TImages{59, 60} : TImages{61, 62};
    case kSoundLine: return inRoom ? TImages{52, 53} : TImages{44, 45};
    default:
      if (!inRoom) return {46, 47};
      return snd.isComplexSound ? TImages{61, 62} : TImages{54, 55};
  }
}

int StateOf(const TWorldBasis& object) {
  return object.Visible ? guideimages::kStateVisible : guideimages::kStateHidden;
}

std::string Counted(const std::string& caption, std::size_t count) {
  return caption + " (" + std::to_string(count) + ")";
}

// Cuts at the last slash of either kind, so a path with forward slashes or backslashes gives its
// last part. A path without slashes comes back whole.
std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An index below 0 or past the names gives empty brackets: a field named F with index -1 shows as
// F[]. The sign is tested first, because -1 converts to a huge unsigned number.
std::string SeriesCaption(const TDelone& dl) {
  const auto index = static_cast<std::size_t>(dl.CurValueIndex);
  const std::string series = dl.CurValueIndex >= 0 && index < dl.ValuesNames.size() ? dl.ValuesNames[index] : "";
  return dl.Name + "[" + series + "]";
}

// The address that identifies a node's data when parents are compared: its object, else the world,
// which the root carries. A plain folder gives null.
const void* DataOf(const TGuideNode* node) {
  if (node == nullptr) return nullptr;
  if (node->Object != nullptr) return node->Object;
  return node->World;
}

}  // namespace

// ---- Nodes -----------------------------------------------------------------------------------------

TGuideNode* TGuideNode::Add(std::string caption, TWorldBasis* object, int image, int selectedImage) {
  auto node = std::make_unique<TGuideNode>();
  node->Caption = std::move(caption);
  node->Object = object;
  node->Image = image;
  node->SelectedImage = selectedImage;
  node->Parent = this;
  // Children holds unique pointers, so nodes stay at their address when the vector grows and the
  // returned pointer is valid for as long as the node is kept.
  Children.push_back(std::move(node));
  return Children.back().get();
}

// Scans the parent's children, as a node does not store its position. A root gives 0, and -1 means
// the parent does not hold this node. DispathTreeView uses the result as a series number.
int TGuideNode::Index() const {
  if (Parent == nullptr) return 0;
  for (std::size_t i = 0; i < Parent->Children.size(); ++i)
    if (Parent->Children[i].get() == this) return static_cast<int>(i);
  return -1;
}

// ---- The tree's actions ------------------------------------------------------------------------

class TGuideTree::TTreeAction : public IProxyAction {
 public:
  // Execute ignores the properties it is passed, so run has to capture what it needs.
  TTreeAction(std::string caption, std::function<void()> run) : caption_(std::move(caption)), run_(std::move(run)) {}
  std::string Caption() const override { return caption_; }
  std::string Hint() const override { return caption_; }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties&) override { run_(); }

 private:
  std::string caption_;
  std::function<void()> run_;
};

// The actions capture this, so the tree owns them. GuideHost is set last, when the four actions
// already exist.
TGuideTree::TGuideTree(TProxyProperties& inspector) : ItemsList(inspector) {
  refillAction_ = std::make_unique<TTreeAction>("Обновить дерево", [this] {
    // Refilled by a row of the project's own sheet («Методика расчёта»): the tree stays on that
    // sheet rather than go to the object selected last in a scene, which is not what the person
    // works on.
    keepWorldSheet_ = ShownClass == "TWorld";
    FillGuide(SenderWnd);
    // The flag holds for this one refill; later fills go to LastSelected again.
    keepWorldSheet_ = false;
  });
  repaintBodyAction_ = std::make_unique<TTreeAction>("Перерисовать сооружение", [this] {
    // Does nothing if no node is selected, if its object is not a body, or if RedrawBodyInScenes
    // is not set.
    auto* body = selected_ != nullptr ? dynamic_cast<TBody*>(selected_->Object) : nullptr;
    if (body != nullptr && RedrawBodyInScenes) Guard("RepaintBody", [&] { RedrawBodyInScenes(body); });
  });
  selectIsolationAction_ =
      std::make_unique<TTreeAction>("Выбрать из каталога", [this] { StartConstructionPick(kCataloguePageIsolation); });
  selectAbsorptionAction_ =
      std::make_unique<TTreeAction>("Выбрать из каталога", [this] { StartConstructionPick(kCataloguePageAbsorption); });
  ItemsList.GuideHost = this;
}

// Null when nothing can open the pick, so a caller has to test the result.
IProxyAction* TGuideTree::SelectIsolation() { return OpenConstructionPick ? selectIsolationAction_.get() : nullptr; }

IProxyAction* TGuideTree::SelectAbsorption() {
  return OpenConstructionPick ? selectAbsorptionAction_.get() : nullptr;
}

IProxyAction* TGuideTree::ReFillGuide() { return refillAction_.get(); }

IProxyAction* TGuideTree::RepaintBody() { return repaintBodyAction_.get(); }

TGuideTree::~TGuideTree() {
  // Another tree may have become the host since then; its registration is left alone.
  if (ItemsList.GuideHost == this) ItemsList.GuideHost = nullptr;
  if (listened_ != nullptr) listened_->RemovePurgeListener(this);
  // The pick's world can be the listened one, and the second test keeps it from being removed
  // twice.
  if (pickWorld_ != nullptr && pickWorld_ != listened_) pickWorld_->RemovePurgeListener(this);
}

void TGuideTree::Listen(TWorld* world) {
  // Filling the same world again must not register the tree a second time.
  if (world == listened_) return;
  // The world of an open construction pick stays listened to.
  if (listened_ != nullptr && listened_ != pickWorld_) listened_->RemovePurgeListener(this);
  listened_ = world;
  if (world != nullptr) world->AddPurgeListener(this);
}

void TGuideTree::ObjectsPurged(const TFreedObjects& freed) {
  // A pick that has lost one of its objects is dropped as a whole.
  if (std::any_of(pickObjects_.begin(), pickObjects_.end(), [&freed](const void* o) { return freed.Has(o); }))
    DropConstructionPick();
  for (TGuideNode* node : AllNodes())
    if (node->Object != nullptr && freed.Has(node->Object)) {
      // The node keeps its caption until the next fill but forgets its object, so later code
      // cannot follow a dead pointer.
      node->Object = nullptr;
      node->StateImage = guideimages::kNone;
    }
  // This address serves for comparison. If it stayed, a new object placed at the same address
  // could match by chance.
  if (ParentOfSelected != nullptr && freed.Has(ParentOfSelected)) ParentOfSelected = nullptr;
}

void TGuideTree::WorldClosing(const TWorld& world) {
  // Tested before the return below, because a pick may belong to a world other than the tree's.
  if (&world == pickWorld_) DropConstructionPick();
  if (&world != CurWorld && &world != listened_) return;
  listened_ = nullptr;
  // Has to come before Roots.clear: it writes to the selected nodes, which would be gone
  // afterwards.
  ClearSelection();
  Roots.clear();
  CurWorld = nullptr;
  SenderWnd = nullptr;
  ParentOfSelected = nullptr;
  BodyPagesShown = false;
  if (OnRefilled) OnRefilled();
}

// Lets the caller's remaining steps run after a failure; FillGuide relies on this to reset
// DontDispatch.
void TGuideTree::Guard(const char* what, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    platform::ShowMessage(std::string("Ошибка указателя (") + what + "): " + e.what());
  }
}

// Lists a parent before its children. NodeOf and FindNode take the first match, so for an object
// with several nodes the order decides which one is found. The pointers hold until the next fill.
std::vector<TGuideNode*> TGuideTree::AllNodes() const {
  std::vector<TGuideNode*> out;
  const std::function<void(TGuideNode*)> walk = [&](TGuideNode* node) {
    out.push_back(node);
    for (const auto& child : node->Children) walk(child.get());
  };
  for (const auto& root : Roots) walk(root.get());
  return out;
}

TGuideNode* TGuideTree::NodeOf(const TWorldBasis* object) const {
  for (TGuideNode* node : AllNodes())
    if (node->Object == object) return node;
  return nullptr;
}

TGuideCaptionColour TGuideTree::CaptionColour(const TGuideNode& node) const {
  // Only sound sources are coloured. BadGeometry is tested first, so a disabled source with bad
  // geometry shows red, not silver.
  const auto* snd = dynamic_cast<const TSoundObj*>(node.Object);
  if (snd == nullptr) return TGuideCaptionColour::Normal;
  if (snd->BadGeometry) return TGuideCaptionColour::Red;
  return snd->Disabled ? TGuideCaptionColour::Silver : TGuideCaptionColour::Normal;
}

// ---- Selection ---------------------------------------------------------------------------------

void TGuideTree::ClearSelection() {
  // Three things must agree: the nodes' Selected flags, selectionOrder_, and selected_, which is
  // the last entry of that list or null. Code that changes one has to change the others.
  for (TGuideNode* node : selectionOrder_) node->Selected = false;
  selectionOrder_.clear();
  selected_ = nullptr;
}

void TGuideTree::SelectWithoutDispatch(TGuideNode* node, bool ctrl) {
  if (node == nullptr) return;
  if (!ctrl) {
    ClearSelection();
  } else if (node->Selected) {
    // A second Ctrl pick takes the node out of the selection.
    node->Selected = false;
    std::erase(selectionOrder_, node);
    // The latest remaining pick becomes current: with A, B and C picked in that order, taking out
    // C makes B current, while taking out A leaves C.
    selected_ = selectionOrder_.empty() ? nullptr : selectionOrder_.back();
    return;
  }
  node->Selected = true;
  // No node gets in twice: without Ctrl the list was just emptied, and with Ctrl a node already in
  // it has returned above.
  selectionOrder_.push_back(node);
  selected_ = node;
}

void TGuideTree::SelectNode(TGuideNode* node, bool ctrl) {
  // A pick with Ctrl extends the world's selection of bodies, sources and points too.
  ControlInShift = ctrl;
  const TGuideNode* before = selected_;
  SelectWithoutDispatch(node, ctrl);
  if (OnSelectionChanged) OnSelectionChanged();
  // Taking out a node other than the current one with Ctrl leaves selected_ unchanged, so the
  // sheet stays as it is. A plain pick dispatches even on the same node.
  if (selected_ != before || !ctrl) DispathTreeView();
}

// Tells whether a press calls for a new pick. A plain press on the current node does not, unless
// its object has meanwhile left the world's selection; then the press selects it again.
bool TGuideTree::PressSelects(const TGuideNode* node, bool ctrl) const {
  if (node == nullptr) return false;
  if (ctrl || !node->Selected || selected_ != node) return true;
  return node->Object != nullptr && !InWorldSelection(node->Object);
}

bool TGuideTree::InWorldSelection(const TWorldBasis* object) const {
  if (CurWorld == nullptr) return false;
  const std::vector<TWorldBasis*>& selection = CurWorld->Selection;
  return std::find(selection.begin(), selection.end(), object) != selection.end();
}

void TGuideTree::FollowWorldSelection(TShiftState shift) {
  // The empty check also covers Roots.front() further down.
  if (CurWorld == nullptr || Roots.empty()) return;
  // Folders and the root put nothing into the selection: they stay as they are.
  std::vector<TGuideNode*> kept;
  for (TGuideNode* node : selectionOrder_) {
    if (node->Object == nullptr || InWorldSelection(node->Object))
      kept.push_back(node);
    else
      node->Selected = false;
  }
  selectionOrder_ = std::move(kept);
  // The remaining nodes kept their order, so this is the latest pick still valid: from A, B, C
  // with C no longer selected in the world, B becomes current.
  selected_ = selectionOrder_.empty() ? nullptr : selectionOrder_.back();
  if (CurWorld->LastSelected != nullptr) {
    // shift goes along so that a Ctrl pick in a scene adds to the tree's selection instead of
    // replacing it.
    ExpandGuide(CurWorld->LastSelected, shift);
  } else if (selected_ == nullptr) {
    ParentOfSelected = nullptr;
    // SelectWithoutDispatch shows no sheet, so the world's sheet is asked for separately on the
    // next line.
    SelectWithoutDispatch(Roots.front().get(), false);
    Guard("FollowWorldSelection", [this] { ShowWorldProperties(); });
  }
  if (OnSelectionChanged) OnSelectionChanged();
}

// ---- Filling -----------------------------------------------------------------------------------

void TGuideTree::SetCurWorld(TWorld* w) {
  // The tree already shows this world through its active view. Any other world is filled (and
  // listened to) afresh, even without a view: nodes of a world the tree does not listen to would
  // outlive it.
  if (w != nullptr && w == listened_ && w->ActiveWnd == SenderWnd) {
    CurWorld = w;
    return;
  }
  // Set before the fill, which takes its world from CurWorld and not from the view.
  CurWorld = w;
  FillGuide(w != nullptr ? ActiveMirror(*w) : nullptr);
  if (w != nullptr && FillVertsAndEdges) Guard("FillVertsAndEdges", FillVertsAndEdges);
}

void TGuideTree::FillGuide(TMirrorWnd* wnd) {
  // While this is set DispathTreeView returns at once, so picks made during the fill do not
  // dispatch; ExpandGuide or Fill shows the sheet directly.
  DontDispatch = true;
  SenderWnd = wnd;
  // Before the nodes go, since the selection points to them and clearing it writes to them.
  ClearSelection();
  Roots.clear();
  // Listening starts before the new nodes take pointers to the world's objects. With a null world
  // the tree stays empty.
  Listen(CurWorld);
  // The inspector shows an object of the tree's world or nothing.
  if (ItemsList.ForgetSheetOutside(CurWorld)) BodyPagesShown = false;
  // Every view of the world shows its tree: the floor-plan editor and the plan view edit the world
  // the scene windows show.
  if (CurWorld != nullptr) Guard("FillGuide", [this] { Fill(); });
  // Reached even if Fill throws a std::exception, because Guard catches it; the tree then holds
  // the part built so far.
  DontDispatch = false;
  if (selected_ != nullptr) RefreshUpDownButtons();
  // The earlier nodes no longer exist here, so a listener must drop the node pointers it held.
  if (OnRefilled) OnRefilled();
}

void TGuideTree::Fill() {
  TWorld& world = *CurWorld;
  auto rootNode = std::make_unique<TGuideNode>();
  rootNode->Caption = "Проект";
  rootNode->World = &world;
  rootNode->Image = rootNode->SelectedImage = guideimages::kRoot;
  // Taken before the unique pointer is moved; the node itself does not change its address.
  TGuideNode* root = rootNode.get();
  Roots.push_back(std::move(rootNode));

  // The relief node is there even without a relief, then with a null object and no state picture.
  TGuideNode* relief = root->Add("Рельеф", world.Relief, 1, 1);
  if (world.Relief != nullptr) relief->StateImage = StateOf(*world.Relief);
  for (const auto& net : world.Nets) root->Add(net->Name, net.get(), 2, 2)->StateImage = StateOf(*net);
  // One folder and one count for both lists: 2 textures and 1 big texture show as (3).
  TGuideNode* rasters =
      root->Add(Counted("Растровые изображения", world.Textures.size() + world.BigTextures.size()), nullptr, 3, 3);
  for (const auto& raster : world.Textures)
    rasters->Add(FileNamePart(raster->FileName), raster.get(), guideimages::kRoot, guideimages::kRoot)->StateImage =
        StateOf(*raster);
  for (const auto& texture : world.BigTextures)
    rasters->Add(FileNamePart(texture->FileName), texture.get(), guideimages::kRoot, guideimages::kRoot)->StateImage =
        StateOf(*texture);
  // A group with a parent is added by AddBodiesGroup below that parent; adding it here as well
  // would show it twice.
  for (TBodiesGroup* group : world.BodiesGroups)
    if (group->ParentGroup == nullptr) AddBodiesGroup(group, root);

  TGuideNode* acoustics = root->Add("Акустика", nullptr, 68, 69);
  if (TSoundCommander* commander = world.SoundCommander.get()) {
    // The first group is the one shown. The number in the caption comes from the commander's own
    // list of sources, not from this group.
    TSoundsGroup* sounds = commander->SoundsGroups.empty() ? nullptr : commander->SoundsGroups.front();
    TGuideNode* soundsNode = acoustics->Add(Counted("Источники шума", commander->Sounds.size()), sounds, 11, 11);
    if (sounds != nullptr) AddSoundsGroup(sounds, soundsNode);
    TMicrofsGroup* points = commander->MicrofGroups.empty() ? nullptr : commander->MicrofGroups.front();
    TGuideNode* pointsNode = acoustics->Add(Counted("Расчётные точки", commander->Microfs.size()), points, 12, 12);
    if (points != nullptr) AddItemsGroup(points, pointsNode, false);
  }
  TDeloneGroup* fields = world.DeloneGroups.empty() ? nullptr : world.DeloneGroups.front();
  TGuideNode* fieldsNode = acoustics->Add(Counted("Поля", world.DeloneList.size()), fields, 39, 38);
  if (fields != nullptr) AddItemsGroup(fields, fieldsNode, true);
  acoustics->Expanded = true;

  TGuideNode* insolation = root->Add("Инсоляция", world.SolarManager.get(), 70, 70);
  if (TInsolationManager* manager = world.SolarManager.get()) {
    for (int i = 0; i < manager->DiagrammsCount(); ++i) {
      TMeanSolarDiagramm* diagram = manager->GetDiagramm(i);
      const int image = diagram->GapObj != nullptr ? 72 : 71;
      TGuideNode* node = insolation->Add(diagram->Name, diagram, image, image);
      node->StateImage = StateOf(*diagram);
      // true adds to the selection instead of replacing it. The node is new, so the pick cannot
      // toggle it off.
      if (diagram->Selected) SelectWithoutDispatch(node, true);
    }
  }
  if (TSolarDiagramm* sunPath = world.SolarDiagramm.get())
    insolation->Add("Солнечная диаграмма участка", sunPath, 70, 70)->StateImage = StateOf(*sunPath);
  AddAirDispersion(world.ONDManager.get(), root);
  AddEmi(world.EMIManager.get(), root);
  root->Expanded = true;

  // Comes after the nodes are added, because ExpandGuide looks for the object in the finished
  // tree.
  if (world.LastSelected != nullptr && !keepWorldSheet_) {
    ExpandGuide(world.LastSelected, {});
  } else {
    ParentOfSelected = nullptr;
    SelectWithoutDispatch(root, false);
    ShowWorldProperties();
  }
}

void TGuideTree::AddAirDispersion(TONDManager* manager, TGuideNode* root) {
  TGuideNode* air = root->Add("Рассеивание (ОНД-86)", manager, 68, 69);
  if (manager == nullptr) return;
  // This folder and the points folder carry the manager, so picking either shows the manager's
  // sheet. FindNode with the manager still gives the top node, which AllNodes lists before them.
  TGuideNode* stacks = air->Add(Counted("Источники загрязнения", static_cast<std::size_t>(manager->SourcesCount())), manager, 11, 11);
  for (int i = 0; i < manager->SourcesCount(); ++i) {
    TPointONDSource* stack = manager->Sources(i);
    TGuideNode* node = stacks->Add(stack->Name, stack, 11, 11);
    for (int k = 0; k < stack->IngredientsCount(); ++k) {
      TSourceIngredient* substance = stack->Ingredient(k);
      node->Add(substance->Props.Name, substance);
    }
  }
  TGuideNode* points = air->Add(Counted("Расчётные точки", static_cast<std::size_t>(manager->CalcPointsCount())), manager, 12, 12);
  for (int i = 0; i < manager->CalcPointsCount(); ++i) {
    TONDCalcPoint* point = manager->CalcPoints(i);
    TGuideNode* node = points->Add(point->Name, point, 12, 12);
    for (int k = 0; k < point->CPIngredientsCount(); ++k) {
      TCalcPointIngredient* substance = point->CPIngredients(k);
      node->Add(substance->Props.Name, substance);
    }
  }
}

void TGuideTree::AddEmi(TEmiManager* manager, TGuideNode* root) {
  // Laid out like the air branch, but antennas and points also get a state picture that shows
  // whether they are visible.
  TGuideNode* emi = root->Add("ЭМИ", manager, 68, 69);
  if (manager == nullptr) return;
  TGuideNode* antennas = emi->Add(Counted("Антенны", manager->Sources().size()), manager, 11, 11);
  for (const auto& antenna : manager->Sources())
    antennas->Add(antenna->Name, antenna.get(), 11, 11)->StateImage = StateOf(*antenna);
  TGuideNode* points = emi->Add(Counted("Расчётные точки", manager->CalcPoints().size()), manager, 12, 12);
  for (const auto& point : manager->CalcPoints())
    points->Add(point->Name, point.get(), 12, 12)->StateImage = StateOf(*point);
}

void TGuideTree::AddBodiesGroup(TBodiesGroup* BG, TGuideNode* BGNode) {
  const TImages images = BodiesGroupImages(BG->GroupType);
  TGuideNode* node = BGNode->Add(Counted(BG->GroupName, static_cast<std::size_t>(BG->AllBodiesCount())), BG,
                                 images.image, images.selected);
  // Top groups have no visibility picture; nested ones do.
  if (BG->ParentGroup != nullptr) node->StateImage = StateOf(*BG);
  // Child groups go in first, so subfolders stand above the group's own bodies.
  for (const auto& child : BG->ChildGroups) AddBodiesGroup(child.get(), node);
  for (TBody* body : BG->Bodies) {
    const TImages bodyImages = BodyImages(*body);
    TGuideNode* bodyNode = node->Add(body->Name, body, bodyImages.image, bodyImages.selected);
    bodyNode->StateImage = StateOf(*body);
    AddBodyDetails(body, bodyNode);
  }
}

void TGuideTree::AddBodyDetails(TBody* Bd, TGuideNode* BodyNode) {
  if (Bd == nullptr) return;
  // Floors and walls are listed for buildings only, while the linked sources further down are
  // listed for any type of body.
  if (Bd->BodyTip == kBodyBuilding) {
    for (const auto& floor : Bd->Floors) {
      TGuideNode* floorNode = BodyNode->Add(floor->Name, floor.get(), 26, 27);
      for (const auto& room : floor->Rooms) AddRoom(room.get(), floorNode);
    }
    if (!Bd->Walls.empty()) {
      TGuideNode* facades = BodyNode->Add("Фасады", nullptr, 30, 31);
      // A facade's number is its place among all walls, counted from 1: with facade, base, facade
      // the two facades are №1 and №3. Walls of other kinds get no node.
      for (std::size_t i = 0; i < Bd->Walls.size(); ++i) {
        TWall* wall = Bd->Walls[i].get();
        if (wall->tip == kWallFacade)
          facades->Add("Фасад №" + std::to_string(i + 1), wall, 30, 31);
        else if (wall->tip == kWallBase)
          facades->Add("Фундамент", wall, 32, 33);
        else if (wall->tip == kWallRoof)
          facades->Add("Крыша", wall, 34, 35);
      }
    }
  }
  if (!Bd->LinkedSounds.empty()) {
    // The folder carries the body itself, so picking it shows the body's sheet.
    TGuideNode* linked = BodyNode->Add("Связанные внешние ИШ", Bd, 11, 11);
    for (TSoundObj* snd : Bd->LinkedSounds) AddSound(snd, linked);
  }
}

void TGuideTree::AddRoom(TRoom* room, TGuideNode* FloorNode) {
  TGuideNode* roomNode = FloorNode->Add(room->Name, room, 28, 29);
  // Floor and ceiling openings share one count: two in the floor are №1 and №2, and the ceiling
  // goes on with №3.
  int opening = 0;
  const auto addSlab = [&](const char* caption, TRoomFloorWall* slab) {
    TGuideNode* slabNode = roomNode->Add(caption, slab, 30, 31);
    // A missing slab keeps its captioned node, without an object or openings.
    if (slab == nullptr) return;
    for (const auto& gap : slab->Gaps) slabNode->Add("Проём №" + std::to_string(++opening), gap.get(), 36, 37);
  };
  addSlab("Пол", room->RoomFloorWall.get());
  addSlab("Потолок", room->RoomUpWall.get());
  int wallNumber = 0;
  // Wall openings have a count of their own, which runs on from wall to wall instead of starting
  // again.
  int wallOpening = 0;
  for (const auto& wall : room->RoomWalls) {
    TGuideNode* wallNode = roomNode->Add("Стена №" + std::to_string(++wallNumber), wall.get(), 30, 31);
    for (const auto& gap : wall->Gaps) wallNode->Add("Проём №" + std::to_string(++wallOpening), gap.get(), 36, 37);
  }
  const std::pair<const char*, const std::vector<TSoundObj*>*> folders[] = {
      {"ИШ в помещении", &room->Sounds},
      {"Исходящие ИШ", &room->ComplexSounds},
      {"Входящие ИШ из помещений", &room->InSounds},
      {"Входящие ИШ из атмосферы", &room->AirComplexSounds},
  };
  for (const auto& [caption, list] : folders) {
    if (list->empty()) continue;
    // The room is the folder's object, so it is also the parent data that FindNode compares when a
    // source has nodes in several places.
    TGuideNode* folder = roomNode->Add(Counted(caption, list->size()), room, 11, 11);
    for (TSoundObj* snd : *list) AddSound(snd, folder);
  }
}

void TGuideTree::AddSoundsGroup(TSoundsGroup* SG, TGuideNode* SGNode) {
  for (const auto& child : SG->ChildGroups) {
    // Only group types above 1 show a count, and it covers the group's own sources, not those of
    // its subgroups.
    const std::string caption =
        child->GroupType > 1 ? Counted(child->GroupName, child->Sounds.size()) : child->GroupName;
    TGuideNode* node = SGNode->Add(caption, child.get(), 58, 58);
    node->StateImage = StateOf(*child);
    AddSoundsGroup(child.get(), node);
  }
  for (TSoundObj* snd : SG->Sounds) AddSound(snd, SGNode);
}

void TGuideTree::AddSound(TSoundObj* snd, TGuideNode* ParentNode) {
  const TImages images = SoundImages(*snd);
  TGuideNode* node = ParentNode->Add(snd->Name, snd, images.image, images.selected);
  node->StateImage = StateOf(*snd);
  if (snd->Selected) SelectWithoutDispatch(node, true);
}

// Serves both calculation points and fields, told apart by the flag. Items that are not of the
// expected class get no node.
void TGuideTree::AddItemsGroup(TWorldBasisGroup* group, TGuideNode* node, bool fields) {
  for (const auto& child : group->ChildGroups) {
    const std::string caption =
        child->GroupType > 1 ? Counted(child->GroupName, child->Items.size()) : child->GroupName;
    TGuideNode* childNode = node->Add(caption, child.get(), 58, 58);
    childNode->StateImage = StateOf(*child);
    AddItemsGroup(child.get(), childNode, fields);
  }
  for (TWorldBasis* item : group->Items) {
    if (fields) {
      if (auto* dl = dynamic_cast<TDelone*>(item)) AddDelone(dl, node);
    } else if (auto* mic = dynamic_cast<TMicrofObj*>(item)) {
      AddMicrof(mic, node);
    }
  }
}

void TGuideTree::AddMicrof(TMicrofObj* mic, TGuideNode* ParentNode) {
  const bool inRoom = mic->ParentRoom != nullptr;
  ParentNode->Add(mic->Name, mic, inRoom ? 56 : 12, inRoom ? 57 : 49)->StateImage = StateOf(*mic);
}

void TGuideTree::AddDelone(TDelone* dl, TGuideNode* ParentNode) {
  TGuideNode* node = ParentNode->Add(SeriesCaption(*dl), dl, 39, 38);
  node->StateImage = StateOf(*dl);
  // The children must be exactly the series and in this order, because DispathTreeView hands a
  // child's Index to ChangeValueIndex. Their object is null; the field is reached through the
  // parent node.
  for (std::size_t i = 0; i < dl->ValuesNames.size(); ++i) {
    // Series index 22 still gets pictures 39 and 38; from 23 on they are 63 and 64.
    const bool late = static_cast<int>(i) >= kFirstLateSeries;
    node->Add(dl->ValuesNames[i], nullptr, late ? 63 : 39, late ? 64 : 38);
  }
}

// ---- Finding and dispatching -------------------------------------------------------------------

TGuideNode* TGuideTree::FindNode(const TWorldBasis* Obj, bool underParent) const {
  // With underParent the node's parent must also carry the data in ParentOfSelected. This finds
  // the right node for a source listed both under a room and under the acoustics folder.
  for (TGuideNode* node : AllNodes()) {
    if (node->Object != Obj) continue;
    if (!underParent || (node->Parent != nullptr && DataOf(node->Parent) == ParentOfSelected)) return node;
  }
  return nullptr;
}

void TGuideTree::ExpandGuide(TWorldBasis* Obj, TShiftState fShift) {
  // ShowSheet reads this later to choose between a single and a multiple selection of a body,
  // source or point.
  ControlInShift = fShift.Ctrl;
  if (Obj == nullptr) return;
  // Tries the branch of the last pick first, then the whole tree. A fill does not reset
  // ParentOfSelected before this search, so the pick can return to the same branch.
  TGuideNode* node = ParentOfSelected != nullptr ? FindNode(Obj, true) : nullptr;
  if (node == nullptr) node = FindNode(Obj, false);
  if (node == nullptr) return;
  // With Ctrl SelectNode would take an already selected node out again, so that case is passed
  // over.
  if (!(fShift.Ctrl && node->Selected)) SelectNode(node, fShift.Ctrl);
  // Needed beside SelectNode: during a fill dispatching is off, and a node passed over above was
  // not dispatched at all.
  ShowProperties(Obj);
}

void TGuideTree::ExpandGuideToWorld() {
  if (Roots.empty()) return;
  SelectNode(Roots.front().get(), false);
}

void TGuideTree::DispathTreeView() {
  if (DontDispatch) return;
  TGuideNode* node = selected_;
  if (node == nullptr) return;
  RefreshUpDownButtons();
  // A return inside this function leaves only the function, so the redraw and the notification
  // after it follow for each kind of node, and after a caught failure too.
  Guard("DispathTreeView", [&] {
    if (node->HasData()) {
      if (node->World != nullptr)
        ShowWorldProperties();
      else
        ShowProperties(node->Object);
      // Remembers the branch of this pick, so that FindNode can come back to it for an object with
      // several nodes.
      ParentOfSelected = node->Parent != nullptr && node->Parent->HasData() ? DataOf(node->Parent) : nullptr;
      return;
    }
    auto* field = node->Parent != nullptr ? dynamic_cast<TDelone*>(node->Parent->Object) : nullptr;
    if (field != nullptr) {
      // A value node: its series becomes the field's current one.
      field->ChangeValueIndex(node->Index());
      // Raised for this one draw and lowered after it. DrawWorlds guards each repaint, so a
      // std::exception there does not leave the flag set.
      field->NeedRedraw = true;
      DrawWorlds();
      field->NeedRedraw = false;
      ShowProperties(field);
      // The field's caption names its current series, so F[a] becomes F[b] without a refill.
      node->Parent->Caption = SeriesCaption(*field);
      return;
    }
    BodyPagesShown = false;
    // Folders without data are told apart by caption, so a caption changed in Fill has to be
    // changed here too.
    if (CurWorld != nullptr && node->Caption == "Акустика") {
      ShownClass = node->Caption;
      ItemsList.AddAcousticsToProxy(CurWorld);
      return;
    }
    // A prefix test, because the caption ends in a count such as (12); searching from position 0
    // can match at the start only.
    if (CurWorld != nullptr && node->Caption.rfind("Расчётные точки", 0) == 0) {
      ShownClass = "Расчётные точки";
      ItemsList.AddMicrofsListToProxy(CurWorld);
      return;
    }
    if (CurWorld != nullptr && node->Caption.rfind("Поля", 0) == 0) {
      ShownClass = "Поля";
      ItemsList.AddFieldsListToProxy(CurWorld);
      return;
    }
    // The plain folders have no sheet.
    ShownClass.clear();
    ItemsList.AddEmptyList();
  });
  DrawWorlds();
  if (OnSelectionChanged) OnSelectionChanged();
}

// ---- The class table ---------------------------------------------------------------------------

void TGuideTree::Select(TWorldBasis* obj, bool multi) {
  // Null objects are skipped, so a chain may have gaps.
  if (CurWorld != nullptr && obj != nullptr) AddToSelection(*CurWorld, obj, multi, true);
}

void TGuideTree::SelectChain(const std::vector<TWorldBasis*>& chain) {
  // Chains run from the outermost object inwards, so the object whose sheet is shown is selected
  // last.
  for (TWorldBasis* obj : chain) Select(obj, false);
}

void TGuideTree::ShowWorldProperties() {
  ShownClass = "TWorld";
  BodyPagesShown = false;
  if (CurWorld != nullptr)
    ItemsList.AddWorldToProxy(CurWorld);
  else
    ItemsList.AddEmptyList();
}

void TGuideTree::ShowProperties(TWorldBasis* Obj) {
  if (Obj == nullptr) return;
  Guard("ShowProperties", [&] { ShowSheet(Obj); });
  if (OnSelectionChanged) OnSelectionChanged();
}

void TGuideTree::ShowSheet(TWorldBasis* Obj) {
  // Read before any selecting changes LastSelected. If Obj was already the last one selected, for
  // example by a pick in a scene, most branches do not select it again.
  const bool fresh = CurWorld == nullptr || CurWorld->LastSelected != Obj;
  const auto chain = [&](std::vector<TWorldBasis*> objects) {
    if (fresh) SelectChain(objects);
  };
  // Gives body, floor, room. For a room without a floor the first two are null, and Select passes
  // over them.
  const auto roomChain = [](TRoom* room) -> std::vector<TWorldBasis*> {
    if (room == nullptr) return {};
    TFloor* floor = room->ParentFloor;
    TBody* body = floor != nullptr ? floor->ParentBody : nullptr;
    return {body, floor, room};
  };
  const auto with = [](std::vector<TWorldBasis*> head, std::vector<TWorldBasis*> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const auto empty = [&](const char* cls) {
    ShownClass = cls;
    ItemsList.AddEmptyList();
  };
  // Cleared for each sheet; the body branch alone sets it again.
  BodyPagesShown = false;

  // The first cast that succeeds wins, so a class derived from another one tested here has to
  // stand before it. A class without a branch gets the empty sheet.
  if (auto* net = dynamic_cast<TCoordNet*>(Obj)) {
    ShownClass = "TCoordNet";
    ItemsList.AddNetToProxy(net);
    chain({net});
  } else if (auto* body = dynamic_cast<TBody*>(Obj)) {
    ShownClass = "TBody";
    ItemsList.AddBodyToProxy(body);
    // Bodies, sources and points follow the Ctrl state; chains select each object with multi off.
    if (fresh) Select(body, ControlInShift);
    BodyPagesShown = true;
    if (FillVertsAndEdges) FillVertsAndEdges();
  } else if (auto* polygon = dynamic_cast<TPolygonBody*>(Obj)) {
    ShownClass = "TPolygonBody";
    ItemsList.AddPolygonBodyToProxy(polygon);
    chain({polygon});
  } else if (auto* polyline = dynamic_cast<TPolyLineBody*>(Obj)) {
    ShownClass = "TPolyLineBody";
    ItemsList.AddPolyLineBodyToProxy(polyline);
    chain({polyline});
  } else if (auto* floor = dynamic_cast<TFloor*>(Obj)) {
    ShownClass = "TFloor";
    ItemsList.AddFloorToProxy(floor);
    chain({floor->ParentBody, floor});
  } else if (auto* wall = dynamic_cast<TWall*>(Obj)) {
    ShownClass = "TWall";
    ItemsList.AddWallToProxy(wall);
    chain({wall});
  } else if (auto* room = dynamic_cast<TRoom*>(Obj)) {
    ShownClass = "TRoom";
    ItemsList.AddRoomToProxy(room);
    chain(roomChain(room));
  } else if (auto* roomWall = dynamic_cast<TRoomWall*>(Obj)) {
    ShownClass = "TRoomWall";
    ItemsList.AddRoomWallToProxy(roomWall);
    chain(with(roomChain(roomWall->ParentRoom), {roomWall}));
  } else if (auto* slab = dynamic_cast<TRoomFloorWall*>(Obj)) {
    ShownClass = "TRoomFloorWall";
    ItemsList.AddRoomFloorWallToProxy(slab);
    chain(with(roomChain(slab->ParentRoom), {slab}));
  } else if (auto* gap = dynamic_cast<TGap*>(Obj)) {
    ShownClass = "TGap";
    ItemsList.AddGapToProxy(gap);
    // An opening without a wall gives an empty room chain, and its null wall is then passed over
    // by Select.
    TRoom* gapRoom = gap->RoomWall != nullptr ? gap->RoomWall->ParentRoom : nullptr;
    chain(with(roomChain(gapRoom), {gap->RoomWall, gap}));
  } else if (auto* floorGap = dynamic_cast<TFloorGap*>(Obj)) {
    ShownClass = "TFloorGap";
    ItemsList.AddFloorGapToProxy(floorGap);
    TRoomFloorWall* owner = floorGap->fRoomFloorWall;
    chain(with(roomChain(owner != nullptr ? owner->ParentRoom : nullptr), {owner, floorGap}));
  } else if (auto* raster = dynamic_cast<TGLSRaster*>(Obj)) {
    ShownClass = "TGLSRaster";
    ItemsList.AddTextureToProxy(raster);
    chain({raster});
  } else if (auto* texture = dynamic_cast<TTexture*>(Obj)) {
    ShownClass = "TTexture";
    ItemsList.AddBigTextureToProxy(texture);
    chain({texture});
  } else if (auto* snd = dynamic_cast<TSoundObj*>(Obj)) {
    ShownClass = "TSoundObj";
    ItemsList.AddSoundToProxy(snd);
    if (fresh) Select(snd, ControlInShift);
  } else if (auto* mic = dynamic_cast<TMicrofObj*>(Obj)) {
    ShownClass = "TMicrofObj";
    ItemsList.AddMicrofToProxy(mic);
    if (fresh) Select(mic, ControlInShift);
  } else if (auto* sounds = dynamic_cast<TSoundsGroup*>(Obj)) {
    ShownClass = "TSoundsGroup";
    ItemsList.AddSoundsGroupToProxy(sounds);
    chain({Obj});
  } else if (auto* points = dynamic_cast<TMicrofsGroup*>(Obj)) {
    ShownClass = "TMicrofsGroup";
    ItemsList.AddMicrofsGroupToProxy(points);
    chain({Obj});
  } else if (auto* bodies = dynamic_cast<TBodiesGroup*>(Obj)) {
    ShownClass = "TBodiesGroup";
    ItemsList.AddBodiesGroupToProxy(bodies);
    chain({Obj});
  } else if (auto* fields = dynamic_cast<TDeloneGroup*>(Obj)) {
    ShownClass = "TDeloneGroup";
    ItemsList.AddDeloneGroupToProxy(fields);
    chain({Obj});
  } else if (auto* field = dynamic_cast<TDelone*>(Obj)) {
    ShownClass = "TDelone";
    ItemsList.AddDeloneToProxy(field);
    chain({Obj});
  } else if (auto* stack = dynamic_cast<TPointONDSource*>(Obj)) {
    ShownClass = "TPointONDSource";
    airsheets::AddPointONDSourceToGuideProxy(ItemsList, CurWorld, stack, MainWindowAction("AddIngredient"));
    chain({Obj});
  } else if (auto* substance = dynamic_cast<TSourceIngredient*>(Obj)) {
    ShownClass = "TSourceIngredient";
    airsheets::AddSourceIngredientToGuideProxy(ItemsList, CurWorld, substance);
    chain({Obj});
  } else if (auto* pointSubstance = dynamic_cast<TCalcPointIngredient*>(Obj)) {
    ShownClass = "TCalcPointIngredient";
    airsheets::AddCalcPointIngredientToGuideProxy(ItemsList, CurWorld, pointSubstance);
    chain({Obj});
  } else if (auto* airManager = dynamic_cast<TONDManager*>(Obj)) {
    ShownClass = "TONDManager";
    airsheets::AddONDManagerToGuideProxy(ItemsList, CurWorld, airManager);
    chain({Obj});
  } else if (auto* airPoint = dynamic_cast<TONDCalcPoint*>(Obj)) {
    ShownClass = "TONDCalcPoint";
    airsheets::AddONDCalcPointToGuideProxy(ItemsList, CurWorld, airPoint);
    chain({Obj});
  } else if (auto* emiPoint = dynamic_cast<TEmiCalcPoint*>(Obj)) {
    ShownClass = "TEmiCalcPoint";
    emisheets::AddEmiCalcPointToProxy(ItemsList, emiPoint);
    chain({Obj});
  } else if (auto* antenna = dynamic_cast<TPointAntenna*>(Obj)) {
    ShownClass = "TPointAntenna";
    emisheets::AddAntennaToProxy(ItemsList, antenna, MainWindowAction("AntennaFileOpen"));
    chain({Obj});
  } else if (auto* emiManager = dynamic_cast<TEmiManager*>(Obj)) {
    ShownClass = "TEmiManager";
    emisheets::AddEmiManagerToProxy(ItemsList, emiManager);
    chain({Obj});
  } else if (auto* solarManager = dynamic_cast<TInsolationManager*>(Obj)) {
    ShownClass = "TInsolationManager";
    insolationsheets::AddInsolationManagerToProxy(ItemsList, solarManager);
    SelectChain({Obj});
  } else if (auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(Obj)) {
    ShownClass = "TMeanSolarDiagramm";
    insolationsheets::AddMeanSolarDiagrammToProxy(ItemsList, diagram);
    std::vector<TWorldBasis*> objects;
    // A diagram tied to a window selects the way down to it: body, floor, room, wall, window, then
    // the diagram. With no window only the diagram is selected.
    if (auto* window = dynamic_cast<TGap*>(diagram->GapObj)) {
      TRoom* gapRoom = window->RoomWall != nullptr ? window->RoomWall->ParentRoom : nullptr;
      objects = with(roomChain(gapRoom), {window->RoomWall, window});
    }
    objects.push_back(diagram);
    chain(objects);
  } else {
    empty("");
  }
}

void TGuideTree::RefreshNodeName(TGuideNode& node) {
  TWorldBasis* obj = node.Object;
  if (obj == nullptr) return;
  // Renews a caption after an edit without a refill. Groups are not listed, so they keep the
  // caption and count from the fill.
  if (auto* body = dynamic_cast<TBody*>(obj)) node.Caption = body->Name;
  else if (auto* polygon = dynamic_cast<TPolygonBody*>(obj)) node.Caption = polygon->Name;
  else if (auto* floor = dynamic_cast<TFloor*>(obj)) node.Caption = floor->Name;
  else if (auto* room = dynamic_cast<TRoom*>(obj)) node.Caption = room->Name;
  else if (auto* snd = dynamic_cast<TSoundObj*>(obj)) node.Caption = snd->Name;
  else if (auto* mic = dynamic_cast<TMicrofObj*>(obj)) node.Caption = mic->Name;
  else if (auto* dl = dynamic_cast<TDelone*>(obj)) node.Caption = dl->Name;
}

void TGuideTree::Validate(int ACol, int ARow, const std::string& KeyName, const std::string& KeyValue) {
  if (KeyName.empty()) return;
  ItemsList.OnValidate(ACol, ARow, KeyName, KeyValue);
  // selected_ is read after OnValidate, so a refill during that call would not leave a dead
  // pointer here. No other node's caption is renewed.
  if (selected_ != nullptr) RefreshNodeName(*selected_);
  DrawWorlds();
  if (OnSelectionChanged) OnSelectionChanged();
}

void TGuideTree::DrawWorlds() {
  if (CurWorld == nullptr) return;
  // A copy: a repaint may close a view.
  const std::vector<TMirrorWnd*> views = Mirrors(*CurWorld);
  // Each view has its own Guard, so one that fails to repaint does not stop the rest. Views that
  // are not scene windows are passed over.
  for (TMirrorWnd* view : views)
    if (view->IsSceneWindow()) Guard("DrawWorlds", [view] { view->RepaintMirror(); });
}
