/*
 * Keeps a tree of nodes in which each parent owns its children, and keeps parent links, weak
 * handles and the graph in step as nodes are added, moved, copied and destroyed. A node joins a
 * parent through Adopt, which sets its parent and graph, and leaves through Release or
 * DeleteChildren. Its destructor clears the cell shared with its handles and reports its id to the
 * graph, where TakeDestroyedIds collects it. Placement is held as position, direction, up and
 * scale, from which matrices are computed on each call.
 */
#include "views/scene/SceneGraph.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<std::uint64_t> nextNodeId{1};

// Picks the variant alternative that fits the kind. The typed accessors use std::get, so Mesh() on
// a Lines node throws std::bad_variant_access. A new kind needs a case here and in SceneClassName,
// or it ends up with an empty payload and an empty class name.
TNodePayload PayloadOf(TSceneNodeKind kind) {
  switch (kind) {
    case TSceneNodeKind::Mesh:
      return TMeshData{};
    case TSceneNodeKind::Lines:
      return TLinesData{};
    case TSceneNodeKind::Sphere:
      return TSphereData{};
    case TSceneNodeKind::Plane:
      return TPlaneData{};
    case TSceneNodeKind::FlatText:
    case TSceneNodeKind::HUDText:
    case TSceneNodeKind::AbsoluteHUDText:
      return TTextData{};
    case TSceneNodeKind::XYZGrid:
      return TGridData{};
    case TSceneNodeKind::ArrowLine:
      return TArrowLineData{};
    case TSceneNodeKind::DirectOpenGL:
      return TDirectOpenGLData{};
    case TSceneNodeKind::Light:
      return TLightData{};
    case TSceneNodeKind::Camera:
      return TCameraData{};
    case TSceneNodeKind::DummyCube:
      break;
  }
  return std::monostate{};
}

// v with its component along the unit vector axis taken out, made unit; fallback when nothing
// is left.
TVec3d SquareTo(const TVec3d& v, const TVec3d& axis, const TVec3d& fallback) {
  // The projection needs a unit axis: v = (1, 0, 1) with axis (0, 0, 1) has a dot product of 1 and
  // leaves (1, 0, 0).
  TVec3d r = v - axis * Dot(v, axis);
  if (Length(r) < 1e-9) r = fallback - axis * Dot(fallback, axis);
  return Normalized(r);
}

}  // namespace

const char* SceneClassName(TSceneNodeKind kind) {
  switch (kind) {
    case TSceneNodeKind::DummyCube:
      return "TGLDummyCube";
    case TSceneNodeKind::Light:
      return "TGLLightSource";
    case TSceneNodeKind::Camera:
      return "TGLCamera";
    case TSceneNodeKind::Mesh:
      return "TGLMesh";
    case TSceneNodeKind::Lines:
      return "TGLLines";
    case TSceneNodeKind::Sphere:
      return "TGLSphere";
    case TSceneNodeKind::Plane:
      return "TGLPlane";
    case TSceneNodeKind::FlatText:
      return "TGLFlatText";
    case TSceneNodeKind::HUDText:
      return "TGLHUDText";
    case TSceneNodeKind::AbsoluteHUDText:
      return "TGLAbsoluteHUDText";
    case TSceneNodeKind::XYZGrid:
      return "TGLXYZGrid";
    case TSceneNodeKind::ArrowLine:
      return "TGLArrowLine";
    case TSceneNodeKind::DirectOpenGL:
      return "TGLDirectOpenGL";
  }
  return "";
}

void TMeshData::AddTriangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) {
  Vertices.push_back(a);
  Vertices.push_back(b);
  Vertices.push_back(c);
}

TSceneHandle::TSceneHandle(TSceneNode* node) {
  // The handle shares the node's cell, not the node, so it does not keep the node alive; the cell
  // itself lasts as long as a handle holds it.
  if (node != nullptr) life_ = node->life_;
}

// ---- Node ---------------------------------------------------------------------------------

TSceneNode::TSceneNode(TSceneNodeKind kind, std::string name)
    : Name(std::move(name)),
      kind_(kind),
      id_(nextNodeId.fetch_add(1)),
      payload_(PayloadOf(kind)),
      life_(std::make_shared<TSceneNode*>(this)) {}

TSceneNode::~TSceneNode() {
  // Children go first, while handles to this node still resolve; only then is the shared cell
  // nulled, which makes those handles read null.
  DeleteChildren();
  *life_ = nullptr;
  if (graph_ != nullptr) graph_->NodeDestroyed(id_);
}

TSceneNode* TSceneNode::Child(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int TSceneNode::IndexOf(const TSceneNode* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

TSceneNode* TSceneNode::AddNewChild(TSceneNodeKind kind, std::string name) {
  auto child = std::make_unique<TSceneNode>(kind, std::move(name));
  TSceneNode* raw = child.get();
  Adopt(std::move(child));
  return raw;
}

void TSceneNode::Adopt(std::unique_ptr<TSceneNode> child) {
  child->parent_ = this;
  child->SetGraph(graph_);
  children_.push_back(std::move(child));
}

std::unique_ptr<TSceneNode> TSceneNode::Release(TSceneNode* child) {
  const int index = IndexOf(child);
  if (index < 0) return nullptr;
  std::unique_ptr<TSceneNode> owned = std::move(children_[static_cast<std::size_t>(index)]);
  children_.erase(children_.begin() + index);
  // Only the parent link is cut. graph_ stays set, so when DeleteChild destroys the node, its id
  // and those of its descendants still reach the graph's log.
  owned->parent_ = nullptr;
  return owned;
}

void TSceneNode::SetGraph(TSceneGraph* graph) {
  graph_ = graph;
  for (auto& child : children_) child->SetGraph(graph);
}

void TSceneNode::DeleteChildren() {
  // Last first; each child is taken out of the list before it is destroyed, so a walk of the
  // list during the teardown never meets a half-destroyed node.
  while (!children_.empty()) {
    std::unique_ptr<TSceneNode> last = std::move(children_.back());
    children_.pop_back();
    last.reset();
  }
}

void TSceneNode::DeleteChild(TSceneNode* child) {
  std::unique_ptr<TSceneNode> owned = Release(child);
  owned.reset();
}

// Placement stays as it was relative to the parent, so the scene position changes if the two
// parents' frames differ. The root has no parent and stays put; moving to the present parent just
// makes the node last in drawing order.
void TSceneNode::MoveTo(TSceneNode* newParent) {
  if (newParent == nullptr || parent_ == nullptr) return;
  // A node cannot move below itself.
  for (const TSceneNode* p = newParent; p != nullptr; p = p->parent_)
    if (p == this) return;
  std::unique_ptr<TSceneNode> self = parent_->Release(this);
  newParent->Adopt(std::move(self));
}

TSceneNode* TSceneNode::CloneInto(TSceneNode* newParent) const {
  if (newParent == nullptr) return nullptr;
  TSceneNode* copy = newParent->AddNewChild(kind_, Name);
  copy->Tag = Tag;
  copy->TagObject = TagObject;
  copy->Visible = Visible;
  copy->Position = Position;
  copy->Scale = Scale;
  // Assigned directly, not through an accessor, so the copy starts at Revision 0 under its own new
  // id.
  copy->payload_ = payload_;
  copy->direction_ = direction_;
  copy->up_ = up_;
  copy->pitch_ = pitch_;
  copy->turn_ = turn_;
  copy->roll_ = roll_;
  for (const auto& child : children_) child->CloneInto(copy);
  return copy;
}

void TSceneNode::SetDirection(const TVector3f& direction) {
  const TVec3d d = Normalized(ToVec3d(direction));
  if (Length(d) == 0) return;
  // From the default up (0, 1, 0), a direction of (0, 1, 0) leaves nothing of the old up, so the
  // fallback makes it (0, 0, 1).
  const TVec3d up = SquareTo(ToVec3d(up_), d, TVec3d{0, 0, 1});
  direction_ = ToVector3f(d);
  up_ = ToVector3f(up);
}

void TSceneNode::SetUp(const TVector3f& up) {
  const TVec3d u = Normalized(ToVec3d(up));
  if (Length(u) == 0) return;
  const TVec3d d = SquareTo(ToVec3d(direction_), u, TVec3d{1, 0, 0});
  up_ = ToVector3f(u);
  direction_ = ToVector3f(d);
}

// Turns both vectors by the same angle about one axis, so they stay square to each other;
// normalizing again keeps rounding from building up over many small turns.
void TSceneNode::RotateFrame(const TVec3d& axis, double degrees) {
  const double a = DegToRad(degrees);
  direction_ = ToVector3f(Normalized(RotatedAbout(ToVec3d(direction_), axis, a)));
  up_ = ToVector3f(Normalized(RotatedAbout(ToVec3d(up_), axis, a)));
}

void TSceneNode::Roll(float degrees) {
  RotateFrame(Normalized(ToVec3d(direction_)), degrees);
}

void TSceneNode::Turn(float degrees) {
  RotateFrame(Normalized(ToVec3d(up_)), -degrees);
}

void TSceneNode::Pitch(float degrees) {
  RotateFrame(Normalized(Cross(ToVec3d(direction_), ToVec3d(up_))), degrees);
}

// Setting 30 and then 50 pitches by only 20 the second time. The turn is about the present right
// side, so the order in which pitch, turn and roll are set matters. Pitch called directly does not
// touch pitch_.
void TSceneNode::SetPitchAngle(float degrees) {
  Pitch(degrees - pitch_);
  pitch_ = degrees;
}

void TSceneNode::SetTurnAngle(float degrees) {
  Turn(degrees - turn_);
  turn_ = degrees;
}

void TSceneNode::SetRollAngle(float degrees) {
  Roll(degrees - roll_);
  roll_ = degrees;
}

TMatrix4d TSceneNode::LocalMatrix() const {
  const TVec3d dir = Normalized(ToVec3d(direction_));
  const TVec3d up = Normalized(ToVec3d(up_));
  // The default up (0, 1, 0) and direction (0, 0, 1) give (1, 0, 0), so an untouched node's axes
  // line up with its parent's.
  const TVec3d left = Cross(up, dir);
  return FrameMatrix(left * Scale.x, up * Scale.y, dir * Scale.z, ToVec3d(Position));
}

TMatrix4d TSceneNode::AbsoluteMatrix() const {
  return parent_ != nullptr ? parent_->AbsoluteMatrix() * LocalMatrix() : LocalMatrix();
}

TVec3d TSceneNode::AbsolutePosition() const {
  return TransformPoint(AbsoluteMatrix(), TVec3d{});
}

void TSceneNode::SetAbsolutePosition(const TVec3d& p) {
  // Bringing p into the parent's frame needs that matrix to have an inverse, which a zero Scale
  // component on an ancestor rules out.
  const TVec3d local = parent_ != nullptr ? TransformPoint(Inverted(parent_->AbsoluteMatrix()), p) : p;
  Position = ToVector3f(local);
}

// ---- Graph --------------------------------------------------------------------------------

TSceneGraph::TSceneGraph() : root_(std::make_unique<TSceneNode>(TSceneNodeKind::DummyCube, "GLScene1")) {
  root_->SetGraph(this);
}

TSceneGraph::~TSceneGraph() {
  closing_ = true;
  // Reset by hand while the log and the flag still exist: both are declared after root_, so member
  // destruction would end them before the nodes' destructors call NodeDestroyed.
  root_.reset();
}

void TSceneGraph::NodeDestroyed(std::uint64_t id) {
  if (!closing_) destroyed_.push_back(id);
}

std::vector<std::uint64_t> TSceneGraph::TakeDestroyedIds() {
  std::vector<std::uint64_t> out;
  out.swap(destroyed_);
  return out;
}

void TSceneGraph::NotifyChanged() const {
  if (OnChanged) OnChanged();
}

// Visits a node before its children, hidden nodes included. The visitor must not add or remove
// children in the lists being walked, since that can invalidate the loop's iterators.
void ForEachDescendant(const TSceneNode& node, const std::function<void(const TSceneNode&)>& visit) {
  for (const auto& child : node.Children()) {
    visit(*child);
    ForEachDescendant(*child, visit);
  }
}

namespace {

// Looks at direct children only. The type of Model selects the overload of Is, which compares
// either the world object or the drawing; a null object matches nothing.
template <typename Model>
TSceneNode* FirstChildStandingFor(const TSceneNode* parent, const Model* object) {
  if (parent == nullptr) return nullptr;
  for (const auto& child : parent->Children())
    if (child->TagObject.Is(object)) return child.get();
  return nullptr;
}

}  // namespace

TSceneNode* TaggedChild(const TSceneNode* parent, const TWorldBasis* object) {
  return FirstChildStandingFor(parent, object);
}

TSceneNode* TaggedChild(const TSceneNode* parent, const TDXFObject* drawing) {
  return FirstChildStandingFor(parent, drawing);
}
