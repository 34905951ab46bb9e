#pragma once
// The scene graph of a scene window: plain data built from the world, which the renderer draws
// and the window's operations inspect. A node has a kind, a Tag (an integer mark the redraw
// logic reads) and the model object it stands for (TagObject, never owned), a visibility, a
// placement (position, direction, up and scale, with the pitch, turn and roll angles set on
// it), its payload and its children in drawing order. A hidden node hides its children too.
//
// Nodes own their children. Other holders keep a node through a TSceneHandle, a weak handle
// that reads null once the node is destroyed, so a field that names a scene object can never
// be left pointing at a freed one.
//
// The payload of a node is read through const accessors; its mutable accessors count a change
// of the payload (Revision), from which the renderer knows to upload the node's geometry again.
// Everything else about a node (placement, visibility, colours of texts) is read every frame.
//
// Plain C++: no Qt, no OpenGL.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "views/scene/SceneFonts.h"
#include "views/scene/SceneMaterials.h"
#include "views/scene/SceneMath.h"

class TWorldBasis;
class TDXFObject;
class TSceneGraph;
class TSceneNode;
struct TSceneRenderContext;

enum class TSceneNodeKind : std::uint8_t {
  DummyCube,
  Light,
  Camera,
  Mesh,
  Lines,
  Sphere,
  Plane,
  FlatText,
  HUDText,
  AbsoluteHUDText,
  XYZGrid,
  ArrowLine,
  DirectOpenGL,
};

// The class name of a node kind, as picking filters by it ("TGLLines" for line nodes,
// "TGLDummyCube", "TGLMesh"...).
const char* SceneClassName(TSceneNodeKind kind);

// The model object a node stands for: a world object, or a DXF drawing (which is no world
// object). Never owned.
class TTagObject {
 public:
  TTagObject() = default;
  TTagObject(TWorldBasis* object) : object_(object) {}  // NOLINT: a model object is a tag
  TTagObject(TDXFObject* drawing) : drawing_(drawing) {}  // NOLINT
  TWorldBasis* Object() const { return object_; }
  TDXFObject* Drawing() const { return drawing_; }
  // The object as that model class, or null (exact class or a derived one).
  template <typename T>
  T* As() const {
    return dynamic_cast<T*>(object_);
  }
  bool IsSet() const { return object_ != nullptr || drawing_ != nullptr; }
  bool Is(const TWorldBasis* object) const { return object != nullptr && object_ == object; }
  bool Is(const TDXFObject* drawing) const { return drawing != nullptr && drawing_ == drawing; }
  friend bool operator==(const TTagObject&, const TTagObject&) = default;

 private:
  TWorldBasis* object_ = nullptr;
  TDXFObject* drawing_ = nullptr;
};

// ---- Payloads -----------------------------------------------------------------------------

struct TMeshVertex {
  TVector3f Position;
  TVector3f Normal;
  TVector4f Color;
};

enum class TMeshVertexMode : std::uint8_t {
  // Position and normal; the colour is the library material's.
  VN,
  // Position, normal and colour with alpha per vertex.
  VNC,
};

// Triangles, every three vertices one, in the order added (the order is the winding: the side
// seen counter-clockwise is the front).
struct TMeshData {
  TMeshVertexMode VertexMode = TMeshVertexMode::VNC;
  std::vector<TMeshVertex> Vertices;
  // The library material of a VN mesh.
  std::string MaterialName;
  TSceneBlending Blending = TSceneBlending::Transparency;
  void AddTriangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c);
};

enum class TLineSplineMode : std::uint8_t {
  // Each node joined to the next.
  Lines,
  // Nodes taken in pairs.
  Segments,
};

enum class TLineNodesAspect : std::uint8_t { Invisible, Cube };

struct TLinesData {
  std::vector<TVector3f> Nodes;
  TLineSplineMode SplineMode = TLineSplineMode::Lines;
  TLineNodesAspect NodesAspect = TLineNodesAspect::Invisible;
  // Side of a node cube, scene units.
  float NodeSize = 1;
  // Pixels.
  float LineWidth = 1;
  TVector4f LineColor{1, 1, 1, 1};
  bool Antialiased = false;
  TSceneBlending Blending = TSceneBlending::Opaque;
};

// A node's own material (spheres and planes), or a library material by name.
struct TSurfaceData {
  std::string LibMaterialName;
  TSceneMaterial Material;
  // The picture file of a File texture.
  std::string TextureFile;
};

struct TSphereData {
  float Radius = 1;
  TSurfaceData Surface;
};

// A rectangle in the node's XY plane, centred on its position.
struct TPlaneData {
  float Width = 1;
  float Height = 1;
  TSurfaceData Surface;
  // Draws the node's axes (x red, y green, z blue).
  bool ShowAxes = false;
};

enum class TTextLayout : std::uint8_t {
  // The text hangs below its position (its top edge there).
  Top,
  Center,
  // The text stands on its position (its bottom edge there).
  Bottom,
};

// Flat texts lie in the node's XY plane, one scene unit per glyph pixel times the node's scale.
// HUD texts sit at a pixel of the viewer (the node's position x and y, from the top left).
// Absolute HUD texts sit at the screen image of the node's scene position, in pixels times the
// node's scale. Texts are left-aligned and drawn in Color.
struct TTextData {
  std::string Text;
  TSceneFontId Font = TSceneFontId::GLWindowsBitmapFont4;
  TVector4f Color{0, 0, 0, 1};
  TTextLayout Layout = TTextLayout::Top;
};

// One sampling of a grid axis: lines at Min, Min + Step, ... up to Max.
struct TGridSampling {
  float Min = -10;
  float Max = 10;
  float Step = 1;
};

// Lines parallel to X at every Y sample and parallel to Y at every X sample, in the node's XY
// plane.
struct TGridData {
  TGridSampling XSampling;
  TGridSampling YSampling;
  TGridSampling ZSampling;
  TVector4f LineColor{0.7f, 0.7f, 0.7f, 1};
};

// A cylinder along the node's direction, centred on its position and Height long, with a cone
// as its head at the front end.
struct TArrowLineData {
  float BottomRadius = 0.1f;
  float TopRadius = 0.1f;
  float Height = 1;
  float TopArrowHeadHeight = 0.5f;
  float TopArrowHeadRadius = 0.2f;
  std::string LibMaterialName;
};

struct TDirectOpenGLData {
  // Called once per frame when the renderer reaches the node, with the rendering context
  // current and the node's transform applied.
  std::function<void(TSceneRenderContext&)> OnRender;
};

struct TLightData {
  bool Shining = true;
  float ConstAttenuation = 1;
  float SpotCutOff = 180;
};

enum class TCameraStyle : std::uint8_t { Perspective, Orthogonal };

// A camera looks at its target (its parent node in this program) from its own position; its
// up direction is the node's Up.
struct TCameraData {
  TCameraStyle Style = TCameraStyle::Perspective;
  float FocalLength = 50;
  float DepthOfView = 100;
  float NearPlaneBias = 1;
};

using TNodePayload = std::variant<std::monostate, TMeshData, TLinesData, TSphereData, TPlaneData, TTextData,
                                  TGridData, TArrowLineData, TDirectOpenGLData, TLightData, TCameraData>;

// ---- Weak handle --------------------------------------------------------------------------

class TSceneHandle {
 public:
  TSceneHandle() = default;
  TSceneHandle(TSceneNode* node);  // NOLINT: a node converts to its handle
  // The node, or null when none was given or it has been destroyed since.
  TSceneNode* Get() const { return life_ ? *life_ : nullptr; }
  TSceneNode* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { life_.reset(); }
  friend bool operator==(const TSceneHandle& a, const TSceneHandle& b) { return a.Get() == b.Get(); }

 private:
  std::shared_ptr<TSceneNode*> life_;
};

// ---- Node ---------------------------------------------------------------------------------

class TSceneNode {
 public:
  TSceneNode(TSceneNodeKind kind, std::string name = {});
  ~TSceneNode();
  TSceneNode(const TSceneNode&) = delete;
  TSceneNode& operator=(const TSceneNode&) = delete;

  TSceneNodeKind Kind() const { return kind_; }
  const char* ClassName() const { return SceneClassName(kind_); }
  // A number unique in the run, by which the renderer keeps the node's buffers.
  std::uint64_t Id() const { return id_; }
  // Counts changes of the payload.
  std::uint64_t Revision() const { return revision_; }

  std::string Name;
  int Tag = 0;
  TTagObject TagObject;
  bool Visible = true;

  // ---- Tree ----
  TSceneNode* Parent() const { return parent_; }
  TSceneGraph* Graph() const { return graph_; }
  const std::vector<std::unique_ptr<TSceneNode>>& Children() const { return children_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TSceneNode* Child(int index) const;
  int IndexOf(const TSceneNode* child) const;
  // A new last child of that kind.
  TSceneNode* AddNewChild(TSceneNodeKind kind, std::string name = {});
  // Destroys every child, last first.
  void DeleteChildren();
  // Destroys the child (and its subtree); a node that is no child of this one is left alone.
  void DeleteChild(TSceneNode* child);
  // Moves this node, with its subtree, to the end of newParent's children.
  void MoveTo(TSceneNode* newParent);
  // A copy of this node's settings, payload and subtree (tags and model objects too), as a
  // new last child of newParent.
  TSceneNode* CloneInto(TSceneNode* newParent) const;

  // ---- Placement (in the parent's frame) ----
  TVector3f Position;
  TVector3f Scale{1, 1, 1};
  TVector3f Direction() const { return direction_; }
  TVector3f Up() const { return up_; }
  // Sets the direction and keeps the up direction square to it.
  void SetDirection(const TVector3f& direction);
  // Sets the up direction and keeps the direction square to it.
  void SetUp(const TVector3f& up);
  // The angles set last (degrees). Setting one turns the node by the difference:
  //   roll: about its direction, counter-clockwise seen from the direction's tip; a flat text
  //     lying in the XY plane rolled by the direction angle of a line runs along that line;
  //   turn: about its up direction, clockwise seen from its tip; a flat text turned by a slope
  //     angle rises along its baseline by that angle;
  //   pitch: about its right side (direction x up), counter-clockwise seen from its tip; a flat
  //     text pitched by -90 stands up on its baseline.
  float PitchAngle() const { return pitch_; }
  float TurnAngle() const { return turn_; }
  float RollAngle() const { return roll_; }
  void SetPitchAngle(float degrees);
  void SetTurnAngle(float degrees);
  void SetRollAngle(float degrees);
  void Pitch(float degrees);
  void Turn(float degrees);
  void Roll(float degrees);
  // The node's frame in its parent's frame, and in the scene.
  TMatrix4d LocalMatrix() const;
  TMatrix4d AbsoluteMatrix() const;
  TVec3d AbsolutePosition() const;
  // Moves the node so that its scene position becomes p.
  void SetAbsolutePosition(const TVec3d& p);

  // ---- Payload ----
  const TMeshData& Mesh() const { return std::get<TMeshData>(payload_); }
  TMeshData& Mesh() { return Changed<TMeshData>(); }
  const TLinesData& Lines() const { return std::get<TLinesData>(payload_); }
  TLinesData& Lines() { return Changed<TLinesData>(); }
  const TSphereData& Sphere() const { return std::get<TSphereData>(payload_); }
  TSphereData& Sphere() { return Changed<TSphereData>(); }
  const TPlaneData& Plane() const { return std::get<TPlaneData>(payload_); }
  TPlaneData& Plane() { return Changed<TPlaneData>(); }
  const TTextData& Text() const { return std::get<TTextData>(payload_); }
  TTextData& Text() { return Changed<TTextData>(); }
  const TGridData& Grid() const { return std::get<TGridData>(payload_); }
  TGridData& Grid() { return Changed<TGridData>(); }
  const TArrowLineData& Arrow() const { return std::get<TArrowLineData>(payload_); }
  TArrowLineData& Arrow() { return Changed<TArrowLineData>(); }
  const TDirectOpenGLData& Direct() const { return std::get<TDirectOpenGLData>(payload_); }
  TDirectOpenGLData& Direct() { return Changed<TDirectOpenGLData>(); }
  const TLightData& Light() const { return std::get<TLightData>(payload_); }
  TLightData& Light() { return Changed<TLightData>(); }
  const TCameraData& Camera() const { return std::get<TCameraData>(payload_); }
  TCameraData& Camera() { return Changed<TCameraData>(); }

 private:
  friend class TSceneHandle;
  friend class TSceneGraph;
  template <typename T>
  T& Changed() {
    ++revision_;
    return std::get<T>(payload_);
  }
  void Adopt(std::unique_ptr<TSceneNode> child);
  std::unique_ptr<TSceneNode> Release(TSceneNode* child);
  void SetGraph(TSceneGraph* graph);
  void RotateFrame(const TVec3d& axis, double degrees);

  TSceneNodeKind kind_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
  TNodePayload payload_;
  TVector3f direction_{0, 0, 1};
  TVector3f up_{0, 1, 0};
  float pitch_ = 0;
  float turn_ = 0;
  float roll_ = 0;
  TSceneNode* parent_ = nullptr;
  TSceneGraph* graph_ = nullptr;
  std::vector<std::unique_ptr<TSceneNode>> children_;
  std::shared_ptr<TSceneNode*> life_;
};

// The owner of a scene: its root node (whose children are the scene's top objects, in drawing
// order) and the log of destroyed nodes, from which the renderer releases their buffers.
class TSceneGraph {
 public:
  TSceneGraph();
  ~TSceneGraph();
  TSceneGraph(const TSceneGraph&) = delete;
  TSceneGraph& operator=(const TSceneGraph&) = delete;

  TSceneNode& Root() { return *root_; }
  const TSceneNode& Root() const { return *root_; }
  // The ids of nodes destroyed since the last call.
  std::vector<std::uint64_t> TakeDestroyedIds();
  // Called whenever a camera or another object says its transformation changed (the viewer
  // asks for a new frame).
  std::function<void()> OnChanged;
  void NotifyChanged() const;

 private:
  friend class TSceneNode;
  void NodeDestroyed(std::uint64_t id);
  std::unique_ptr<TSceneNode> root_;
  std::vector<std::uint64_t> destroyed_;
  bool closing_ = false;
};

// Every node of the subtree below (not including) node, in drawing order.
void ForEachDescendant(const TSceneNode& node, const std::function<void(const TSceneNode&)>& visit);

// The first child of the parent that stands for the model object or drawing, or null (also for
// a null parent or object).
TSceneNode* TaggedChild(const TSceneNode* parent, const TWorldBasis* object);
TSceneNode* TaggedChild(const TSceneNode* parent, const TDXFObject* drawing);
