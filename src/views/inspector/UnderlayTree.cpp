// The underlay tree of the object tree window.

#include "views/inspector/UnderlayTree.h"

#include <filesystem>
#include <utility>

#include "exchange/DXFLayerBuildings.h"
#include "exchange/DXFObject.h"
#include "exchange/DXFRelief.h"
#include "exchange/DXFUnderlays.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

// Keeps a node tree of root, drawings, layers and primitive kinds, and turns the selected node
// into the drawing, layer and kind that the commands work on. FillTopo builds the nodes, Click
// stores the selection, and RefreshDXFButtons derives the choice from it. Node positions double as
// indices into the world's data, so the nodes must stand in the same order as the layers and
// kinds. Commands that alter drawings end in Refill, which replaces the nodes and finds the
// selection again by position; pointers to old nodes are dead after that. The page listens to the
// world it shows and empties itself when that world closes.
const std::array<const char*, kUnderlayKinds> kUnderlayKindCaptions = {
    "Линии", "Дуги", "Окружности", "Полилинии", "Тексты", "Точки", "Треугольники"};

// The switches must stand in the order of the captions and of KindCount: kind 3 is SplinesVisible,
// the splines' count and "Полилинии". A kind outside 0 to 6 makes at() throw, a negative one too,
// since the cast turns it into a huge index.
bool& KindVisible(TLayer& layer, int kind) {
  static constexpr std::array<bool TLayer::*, kUnderlayKinds> kSwitches = {
      &TLayer::LinesVisible,   &TLayer::ArcsVisible,      &TLayer::CirclesVisible, &TLayer::SplinesVisible,
      &TLayer::TextsVisible,   &TLayer::DXFPointsVisible, &TLayer::Faces3DVisible};
  return layer.*kSwitches.at(static_cast<std::size_t>(kind));
}

namespace {

using namespace underlayimages;

int StateOf(bool visible) { return visible ? kStateOn : kStateOff; }

std::size_t KindCount(const TLayer& layer, int kind) {
  switch (kind) {
    case 0: return layer.AcLines.size();
    case 1: return layer.Arcs.size();
    case 2: return layer.Circles.size();
    case 3: return layer.Splines.size();
    case 4: return layer.TextLabels.size();
    case 5: return layer.DXFPoints.size();
    // Kind 6 lands here, and so would a number out of range, so a new kind needs its own case.
    default: return layer.Faces3D.size();
  }
}

// Depth first, a node before its children, which gives the order of a fully expanded tree.
void Collect(TUnderlayNode& node, std::vector<TUnderlayNode*>& out) {
  out.push_back(&node);
  for (const auto& child : node.Children) Collect(*child, out);
}

}  // namespace

TUnderlayNode* TUnderlayNode::Add(std::string caption, int image, int selectedImage, int state) {
  auto node = std::make_unique<TUnderlayNode>();
  node->Caption = std::move(caption);
  node->Image = image;
  node->SelectedImage = selectedImage;
  node->StateImage = state;
  node->Parent = this;
  Children.push_back(std::move(node));
  // The parent owns the node. The returned pointer survives later additions because the vector
  // moves the unique_ptr and not the node itself.
  return Children.back().get();
}

// Searches the parent's children by address. A root counts as 0, and -1 means that the parent does
// not list the node.
int TUnderlayNode::Index() const {
  if (Parent == nullptr) return 0;
  for (std::size_t i = 0; i < Parent->Children.size(); ++i)
    if (Parent->Children[i].get() == this) return static_cast<int>(i);
  return -1;
}

std::vector<TUnderlayNode*> TUnderlayTree::AllNodes() const {
  std::vector<TUnderlayNode*> out;
  for (const auto& root : Roots) Collect(*root, out);
  return out;
}

TUnderlayTree::~TUnderlayTree() {
  // Without this the world would go on notifying a page that no longer exists.
  if (world_ != nullptr) world_->RemovePurgeListener(this);
}

void TUnderlayTree::Hold(TWorld* world) {
  // Refilling for the same world must not register the page a second time.
  if (world == world_) return;
  if (world_ != nullptr) world_->RemovePurgeListener(this);
  world_ = world;
  if (world_ != nullptr) world_->AddPurgeListener(this);
}

void TUnderlayTree::WorldClosing(const TWorld& world) {
  if (&world != world_) return;
  // Filling with no world drops the nodes and, through Hold, takes the page off the world's
  // listeners while this call is still running. OnEmptied comes last so that the window finds the
  // model already empty.
  FillTopo(nullptr, nullptr);
  RefreshDXFButtons();
  if (OnEmptied) OnEmptied();
}

void TUnderlayTree::FillTopo(TWorld* world, TMirrorWnd* wnd) {
  // The choice names drawings of the world shown: another world's nodes choose afresh.
  const bool otherWorld = world != world_;
  // otherWorld has to be worked out before this line, because Hold overwrites world_.
  Hold(world);
  if (otherWorld) ClearChoice();
  senderWnd_ = wnd;
  // The selected node is destroyed with Roots, so the pointer is dropped first.
  selected_ = nullptr;
  Roots.clear();
  // The world stays held even when the view gets no nodes, so Shows still answers true for this
  // pair.
  if (world == nullptr || wnd == nullptr || !wnd->IsSceneWindow()) return;
  auto root = std::make_unique<TUnderlayNode>();
  root->Caption = "Слои топоосновы";
  root->World = world;
  root->Image = kRoot;
  root->SelectedImage = kRoot;
  TUnderlayNode& top = *root;
  Roots.push_back(std::move(root));
  for (const auto& drawing : world->DXFList) {
    const std::string name = std::filesystem::path(drawing->Topo.FileName).filename().string();
    TUnderlayNode* drawingNode = top.Add(name, kDrawing, kDrawingSelected, StateOf(drawing->Visible));
    drawingNode->Drawing = drawing.get();
    for (TLayer& layer : drawing->Layers) {
      TUnderlayNode* layerNode = drawingNode->Add(layer.LayerName, kLayer, kLayerSelected, StateOf(layer.Visible));
      // A node is added for every kind, also for those with a count of 0. Skipping empty kinds
      // would shift the positions that RefreshDXFButtons and ToggleState read as kind numbers.
      for (int kind = 0; kind < kUnderlayKinds; ++kind)
        layerNode->Add(std::string(kUnderlayKindCaptions[static_cast<std::size_t>(kind)]) + " (" +
                           std::to_string(KindCount(layer, kind)) + ")",
                       kKind, kKindSelected, StateOf(KindVisible(layer, kind)));
    }
  }
}

void TUnderlayTree::Click(TUnderlayNode* node) {
  selected_ = node;
  RefreshDXFButtons();
}

void TUnderlayTree::ClearChoice() {
  CurDXF = nullptr;
  CurDXFLayerIDX = -1;
  CurDXFLayerPrimitiveIDX = -1;
  DelDXFEnabled = DXFtoBodyEnabled = DxfToTINEnabled = false;
}

void TUnderlayTree::RefreshDXFButtons() {
  // Starting from an empty choice means that no selection, or the root, leaves the buttons off
  // without a case of its own.
  ClearChoice();
  const TUnderlayNode* node = selected_;
  if (node == nullptr) return;
  const TUnderlayNode* parent = node->Parent;
  const TUnderlayNode* grandParent = parent != nullptr ? parent->Parent : nullptr;
  // The level is told by where the drawing hangs: on the node itself, on its parent (a layer) or
  // on its grandparent (a kind). The third kind of the second layer gives layer 1 and primitive 2.
  if (node->Drawing != nullptr) {
    CurDXF = node->Drawing;
  } else if (!node->HasData() && parent != nullptr && parent->Drawing != nullptr) {
    CurDXF = parent->Drawing;
    CurDXFLayerIDX = node->Index();
  } else if (!node->HasData() && parent != nullptr && !parent->HasData() && grandParent != nullptr &&
             grandParent->Drawing != nullptr) {
    CurDXF = grandParent->Drawing;
    CurDXFLayerIDX = parent->Index();
    CurDXFLayerPrimitiveIDX = node->Index();
  }
  DelDXFEnabled = CurDXF != nullptr;
  // A kind node also sets the layer index, so the conversions are enabled there and take the whole
  // layer.
  DXFtoBodyEnabled = DxfToTINEnabled = CurDXF != nullptr && CurDXFLayerIDX >= 0;
}

bool TUnderlayTree::ToggleState() {
  TUnderlayNode* node = selected_;
  // The root has no state icon, so there is nothing to switch on it.
  if (node == nullptr || node->StateImage == kNone) return false;
  // The new state is the opposite of the icon shown, not of the flag in the drawing, so the icons
  // must match the model.
  const bool on = node->StateImage == kStateOff;
  const TUnderlayNode* parent = node->Parent;
  if (node->Drawing != nullptr) {
    node->Drawing->Visible = on;
  } else if (parent != nullptr && parent->Drawing != nullptr) {
    TLayer* layer = parent->Drawing->Layer(node->Index());
    if (layer == nullptr) return false;
    layer->Visible = on;
  } else if (parent != nullptr && parent->Parent != nullptr && parent->Parent->Drawing != nullptr) {
    TLayer* layer = parent->Parent->Drawing->Layer(parent->Index());
    if (layer == nullptr) return false;
    KindVisible(*layer, node->Index()) = on;
  } else {
    return false;
  }
  // Only this node's icon changes: a layer switched off leaves the switches and icons of its kinds
  // as they were.
  node->StateImage = StateOf(on);
  Changed();
  if (DrawWorlds) DrawWorlds();
  return true;
}

void TUnderlayTree::DeleteDrawing() {
  if (CurDXF == nullptr || world_ == nullptr) return;
  if (DeleteDXFUnderlay(*world_, CurDXF)) Changed();
  // The chosen drawing is gone: nothing stays chosen.
  Refill();
  // Refill selects by position, so after deleting the first of two drawings it would pick the
  // other one, which has moved into its place. The selection is therefore dropped and the buttons
  // derived again.
  selected_ = nullptr;
  RefreshDXFButtons();
}

void TUnderlayTree::LayerToBuildings() {
  if (CurDXF == nullptr || CurDXFLayerIDX < 0 || world_ == nullptr || !HasDXFLayer(CurDXF, CurDXFLayerIDX))
    return;
  const platform::TextQuestion question = LayerBuildingsHeightQuestion();
  std::string answer = question.proposal;
  platform::InputQuery(question.caption, question.prompt, answer);  // a cancel keeps the proposal
  const std::optional<double> height = BuildingHeightOf(answer);
  if (!height) {
    platform::ShowMessage(kLayerBuildingsHeightRefused);
    return;
  }
  // The count is compared after the import, so the project is marked as modified only if the
  // number of bodies changed.
  const std::size_t bodies = world_->WBodyes.size();
  std::string told;
  {
    // The inner block ends the progress feedback before a message box can open.
    platform::PersonFeedback person("Здания по слою чертежа");
    told = AddDXFLayerPolygons(*world_, CurDXF, CurDXFLayerIDX, *height, person);
  }
  if (!told.empty()) platform::ShowMessage(told);
  if (world_->WBodyes.size() != bodies) Changed();
  Refill();
  if (FillGuide) FillGuide();
}

void TUnderlayTree::LayerToRelief() {
  // The faces go into the world's existing relief, so a world without one is left alone.
  if (CurDXF == nullptr || CurDXFLayerIDX < 0 || world_ == nullptr || world_->Relief == nullptr) return;
  TEditOutcome outcome;
  {
    platform::PersonFeedback person("Рельеф по слою чертежа");
    outcome = AddDxfTIN(*world_->Relief, CurDXF, CurDXFLayerIDX, person);
  }
  TellEditOutcome(outcome);
  Changed();
  // The layer's faces are the relief now and hidden in the drawing: the tree shows them so.
  Refill();
  if (FillGuide) FillGuide();
  // The drawing stands above the relief now, without the layer's faces.
  if (DrawWorlds) DrawWorlds();
}

void TUnderlayTree::SetDrawingHeight() {
  if (CurDXF == nullptr) return;
  std::string text = FormatFloat("0.##", CurDXF->CubeShift.z);
  // A cancelled box changes nothing.
  if (!platform::InputQuery("Задание высоты отрисовки", "Введите высоту отрисовки DXF, м", text)) return;
  double height = 0;
  try {
    // Text that is no number raises EConvertError; the user is told and the old height stays.
    height = CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage(kBadHeightNumber);
    return;
  }
  CurDXF->CubeShift.z = height;
  Changed();
  Refill();
  if (DrawWorlds) DrawWorlds();
}

void TUnderlayTree::SwitchAllLayers(TLayersSwitch how) {
  if (CurDXF == nullptr) return;
  // Invert flips each layer by its own state, so a mixed set stays mixed. The switches of the
  // kinds inside the layers are not touched.
  for (TLayer& layer : CurDXF->Layers)
    layer.Visible = how == TLayersSwitch::On ? true : how == TLayersSwitch::Off ? false : !layer.Visible;
  Changed();
  Refill();
  if (DrawWorlds) DrawWorlds();
}

void TUnderlayTree::Recode() {
  if (CurDXF == nullptr) return;
  // Texts already marked as converted are refused here, so the conversion is not run on them
  // again.
  if (CurDXF->DXFCodePage == kDXFTextsFromUtf8) {
    platform::ShowMessage(kAlreadyRecoded);
    return;
  }
  CurDXF->DxfUTF8toAnsi();
  Changed();
  Refill();
  if (RebuildWorlds) RebuildWorlds();
}

void TUnderlayTree::Refill() {
  // The chosen node by its place under the root, found again in the new nodes where it still is.
  std::vector<int> place;
  // Walks up from the node and puts each index in front, leaving out the root: the third layer of
  // the first drawing gives 0, 2. This must be done before FillTopo destroys the old nodes.
  for (const TUnderlayNode* node = selected_; node != nullptr && node->Parent != nullptr; node = node->Parent)
    place.insert(place.begin(), node->Index());
  const bool chosen = selected_ != nullptr;
  FillTopo(world_, world_ != nullptr ? ActiveMirror(*world_) : nullptr);
  if (chosen && !Roots.empty()) {
    TUnderlayNode* node = Roots.front().get();
    // An empty place means that the root was selected and stays so. An index past the end means
    // that the node is gone, and nothing is selected then.
    for (const int index : place) {
      if (node == nullptr || index < 0 || static_cast<std::size_t>(index) >= node->Children.size()) {
        node = nullptr;
        break;
      }
      node = node->Children[static_cast<std::size_t>(index)].get();
    }
    selected_ = node;
  }
  RefreshDXFButtons();
}

void TUnderlayTree::Changed() { TProxyProperties::PostProjectModified(); }
