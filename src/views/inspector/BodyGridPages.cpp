// The vertex and edge pages of the object tree window.

#include "views/inspector/BodyGridPages.h"

#include <algorithm>
#include <exception>

#include "core/WorldBasis.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/EdgeShift.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kCoordinate = "0.00";
constexpr std::array<const char*, 4> kVertHeader = {"#", "X", "Y", "Z"};
constexpr std::array<const char*, 7> kEdgeHeader = {"#", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
// More rows than these scroll to the vertex or edge given.
constexpr std::size_t kVertsShown = 16;
constexpr std::size_t kEdgesShown = 15;

// Any axis other than 0 and 1 means z. This overload returns a reference so that a typed
// coordinate can be written through it.
double& Axis(TXYZ& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double Axis(const TXYZ& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

bool IsRoadOrScreen(const TBody& body) { return body.BodyTip == kBodyRoad || body.BodyTip == kBodyScreen; }

// Gives a zero-based position, one less than the table row, because row 0 of the tables is the
// header. A missing item gives -1.
template <class T>
int RowOf(const std::vector<T*>& rows, const T* item) {
  const auto at = std::find(rows.begin(), rows.end(), item);
  return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

}  // namespace

TBodyGridPages::~TBodyGridPages() {
  // Without this the world would go on calling a destroyed listener. World is already null if the
  // world closed first, so a closed world is not touched.
  if (World != nullptr) World->RemovePurgeListener(this);
}

void TBodyGridPages::Hold(TWorld* world) {
  // Returning early for the same world keeps the listener from being registered twice.
  if (world == World) return;
  if (World != nullptr) World->RemovePurgeListener(this);
  // The rows are plain pointers into the old world, so they go before the new world is taken.
  DropRows();
  World = world;
  if (World != nullptr) World->AddPurgeListener(this);
}

void TBodyGridPages::DropRows() {
  VertRows.clear();
  EdgeRows.clear();
  CurBody = nullptr;
}

// The view and the world are stored even when the result is false for want of a selected body. In
// that case the rows of a body shown earlier in the same world stay in place.
bool TBodyGridPages::Take(TWorld* world, TMirrorWnd* wnd) {
  if (wnd == nullptr || !wnd->IsSceneWindow()) return false;
  SenderWnd = wnd;
  // Rows of another world's body go; the world's own body stays shown while none is selected.
  Hold(world);
  if (world == nullptr || world->LastSelectedBody == nullptr) return false;
  // Both tables are emptied for a new body although the caller fills just one, so that the other
  // page cannot keep rows of the previous body.
  if (CurBody != world->LastSelectedBody) DropRows();
  CurBody = world->LastSelectedBody;
  return true;
}

void TBodyGridPages::ObjectsPurged(const TFreedObjects& freed) {
  // A freed body takes everything with it. Otherwise only the freed elements leave, and later rows
  // move up: if the vertex of row 2 goes, row 3 becomes row 2.
  if (freed.Has(CurBody)) {
    DropRows();
    return;
  }
  std::erase_if(VertRows, [&freed](const TMyVertex* v) { return freed.Has(v); });
  std::erase_if(EdgeRows, [&freed](const TEdge* e) { return freed.Has(e); });
}

void TBodyGridPages::WorldClosing(const TWorld& world) {
  if (&world != World) return;
  DropRows();
  // The world empties its listener list itself.
  World = nullptr;
  SenderWnd = nullptr;
}

void TBodyGridPages::FillVerts(TWorld* world, TMirrorWnd* wnd, const TMyVertex* lastVertex) {
  if (!Take(world, wnd)) return;
  VertRows.clear();
  for (const auto& v : CurBody->Verts) VertRows.push_back(v.get());
  const int row = RowOf(VertRows, lastVertex);
  // The position is zero-based while table rows count the header, so the vertex at position 20
  // sits in row 21 and row 20 becomes the top one.
  if (lastVertex != nullptr && VertRows.size() > kVertsShown && row >= 0) VertsTopRow = row;
}

// Table rows start at 1; the header row and rows past the end give null, which the callers test.
TMyVertex* TBodyGridPages::VertAt(int row) const {
  return row >= 1 && row <= static_cast<int>(VertRows.size()) ? VertRows[static_cast<std::size_t>(row - 1)] : nullptr;
}

std::string TBodyGridPages::VertCell(int col, int row) const {
  // The header is handled first because VertAt has no vertex for row 0. Here at() throws for a
  // column outside 0 to 3.
  if (row == 0) return kVertHeader.at(static_cast<std::size_t>(col));
  const TMyVertex* v = VertAt(row);
  if (v == nullptr) return "";
  return col == 0 ? std::to_string(row) : FormatFloat(kCoordinate, Axis(v->pnt, col - 1));
}

// A relief body offers all its edges, other bodies only their feature edges. For roads and screens
// the result is appended to shown, so the caller must pass it in empty.
void TBodyGridPages::EdgeCandidates(std::vector<TEdge*>& shown) {
  std::vector<TEdge*> candidates;
  for (const auto& e : CurBody->Edges)
    if (CurBody->BodyTip == kBodyRelief || e->tip == kEdgeFeature) candidates.push_back(e.get());
  RoadGroupsShown = false;
  if (!IsRoadOrScreen(*CurBody)) {
    shown = candidates;
    return;
  }
  // Both cross groups are listed in reverse of the body's order, and they are taken whole, without
  // the feature test applied to the candidates.
  const std::vector<TEdge*> up(CurBody->UpPLEdges.rbegin(), CurBody->UpPLEdges.rend());
  const std::vector<TEdge*> down(CurBody->DownPLEdges.rbegin(), CurBody->DownPLEdges.rend());
  std::vector<TEdge*> along;
  for (TEdge* e : candidates)
    if (RowOf(up, e) < 0 && RowOf(down, e) < 0) along.push_back(e);
  // With every filter off the table would show nothing, so the upper group is switched back on.
  if (!UpChecked && !DownChecked && !LongChecked) UpChecked = true;
  if (UpChecked) shown.insert(shown.end(), up.begin(), up.end());
  if (DownChecked) shown.insert(shown.end(), down.begin(), down.end());
  if (LongChecked) shown.insert(shown.end(), along.begin(), along.end());
  RoadGroupsShown = true;
}

void TBodyGridPages::FillEdges(TWorld* world, TMirrorWnd* wnd, const TEdge* lastEdge) {
  if (!Take(world, wnd)) return;
  EdgeRows.clear();
  EdgeCandidates(EdgeRows);
  if (EdgeRows.empty()) return;
  const int row = RowOf(EdgeRows, lastEdge);
  // Unlike the vertex page, the edge's own row goes to the top: position 20 gives row 21.
  if (lastEdge != nullptr && EdgeRows.size() > kEdgesShown && row >= 0) EdgesTopRow = row + 1;
  RefreshHeightGroup();
}

void TBodyGridPages::RefreshHeightGroup() {
  // The height change needs exactly one cross group: upper alone or lower alone enables it, while
  // both together or any lengthwise edges disable it.
  HeightGroupEnabled = RoadGroupsShown && UpChecked != DownChecked && !LongChecked;
  if (!HeightGroupEnabled || World == nullptr) return;
  TEdge* first = nullptr;
  TEdge* last = nullptr;
  FindFirstAndLastEdges(*World, first, last);
  // An edge that is not found leaves its text as it was. With a single selected edge only StopZ is
  // renewed, since that edge counts as the last.
  if (first != nullptr) StartZ = FormatFloat("0.##", first->GetCenterPoint().z);
  if (last != nullptr) StopZ = FormatFloat("0.##", last->GetCenterPoint().z);
}

TEdge* TBodyGridPages::EdgeAt(int row) const {
  return row >= 1 && row <= static_cast<int>(EdgeRows.size()) ? EdgeRows[static_cast<std::size_t>(row - 1)] : nullptr;
}

std::string TBodyGridPages::EdgeCell(int col, int row) const {
  if (row == 0) return kEdgeHeader.at(static_cast<std::size_t>(col));
  const TEdge* e = EdgeAt(row);
  if (e == nullptr) return "";
  if (col == 0) return std::to_string(row);
  // Columns 1 to 3 belong to the first end and 4 to 6 to the second. Column 5 gives (5 - 1) % 3 =
  // 1, the y of v2.
  const TMyVertex* v = col <= 3 ? e->v1 : e->v2;
  return v != nullptr ? FormatFloat(kCoordinate, Axis(v->pnt, (col - 1) % 3)) : "";
}

void TBodyGridPages::FindFirstAndLastEdges(const TWorld& world, TEdge*& e1, TEdge*& e2) {
  e1 = e2 = nullptr;
  // Walks the selection from its newest entry. With edges A, B, C selected in that order, C
  // becomes e2, then e1 is set to B and finally to A. A lone edge fills e2 and leaves e1 null.
  for (auto it = world.Selection.rbegin(); it != world.Selection.rend(); ++it) {
    auto* edge = dynamic_cast<TEdge*>(*it);
    if (edge == nullptr) continue;
    if (e2 == nullptr) e2 = edge;
    else e1 = edge;
  }
}

void TBodyGridPages::ResetShiftEdits() {
  Shift = {};
  VertsShiftText = EdgesShiftText = {"0", "0", "0"};
}

namespace {

void ToggleSelected(TWorld& world, TWorldBasis* obj) {
  if (obj->Selected) DeleteFromSelection(world, obj);
  else AddToSelection(world, obj, true, true);
  world.ReDrawMirrors();
}

}  // namespace

void TBodyGridPages::ToggleVertex(int row) {
  TMyVertex* v = VertAt(row);
  if (v == nullptr || World == nullptr) return;
  ToggleSelected(*World, v);
  FillEdges(World, SenderWnd);
}

void TBodyGridPages::ToggleEdge(int row) {
  TEdge* e = EdgeAt(row);
  if (e == nullptr || World == nullptr) return;
  ToggleSelected(*World, e);
  // Refilling also renews the start and stop heights, which depend on the first and last selected
  // edges.
  FillEdges(World, SenderWnd);
}

std::string TBodyGridPages::EnterCoordinate(TMyVertex* vertex, int axis, const std::string& text) {
  if (vertex == nullptr) return text;
  double value = 0;
  try {
    value = CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    // Text that is no number changes nothing, and the cell returns to the stored value.
    return FormatFloat(kCoordinate, Axis(vertex->pnt, axis));
  }
  // Compared with the stored coordinate, not with the rounded text in the cell: entering 1.23 over
  // a stored 1.234 counts as a change. An equal value skips the geometry update and the project
  // notice, but the scenes still repaint.
  if (value != Axis(vertex->pnt, axis)) {
    Axis(vertex->pnt, axis) = value;
    if (CurBody != nullptr) CurBody->UpdateGeometry(true);
    TProxyProperties::PostProjectModified();
  }
  if (World != nullptr) World->ReDrawMirrors();
  return FormatFloat(kCoordinate, value);
}

std::string TBodyGridPages::EnterVertCell(int col, int row, const std::string& text) {
  if (col < 1 || col > 3) return text;
  return EnterCoordinate(VertAt(row), col - 1, text);
}

std::string TBodyGridPages::EnterEdgeCell(int col, int row, const std::string& text) {
  TEdge* e = EdgeAt(row);
  if (col < 1 || col > 6 || e == nullptr) return text;
  // A missing end vertex is handled in EnterCoordinate, which then hands the typed text back.
  return EnterCoordinate(col <= 3 ? e->v1 : e->v2, (col - 1) % 3, text);
}

bool TBodyGridPages::ReadShift(const std::array<std::string, 3>& texts) {
  TXYZ shift;
  try {
    // All three texts are parsed before Shift is assigned, so one bad text leaves the last shift
    // untouched.
    shift = {CheckedStrToFloat(texts[0]), CheckedStrToFloat(texts[1]), CheckedStrToFloat(texts[2])};
  } catch (const EConvertError&) {
    return false;
  }
  Shift = shift;
  // The result also vouches for CurBody, which the click handlers and AfterChange use without a
  // test of their own.
  return CurBody != nullptr;
}

void TBodyGridPages::AfterChange() {
  CurBody->UpdateGeometry(true);
  if (World != nullptr) World->ReDrawMirrors();
  TProxyProperties::PostProjectModified();
}

void TBodyGridPages::ShiftVertsClick() {
  if (!ReadShift(VertsShiftText)) return;
  for (const auto& v : CurBody->Verts)
    if (v->Selected) v->Shift(Shift);
  AfterChange();
  FillVerts(World, SenderWnd);
}

void TBodyGridPages::ShiftEdgesClick() {
  if (!ReadShift(EdgesShiftText)) return;
  // The selected edges are gathered first and passed on in one call, so that ShiftEdgesOnce sees
  // the whole set together.
  std::vector<TEdge*> edges;
  for (const auto& e : CurBody->Edges)
    if (e->Selected) edges.push_back(e.get());
  ShiftEdgesOnce(edges, Shift);
  AfterChange();
  FillEdges(World, SenderWnd);
}

void TBodyGridPages::SmoothHeightClick() {
  if (CurBody == nullptr || World == nullptr) return;
  try {
    TEdge* e1 = nullptr;
    TEdge* e2 = nullptr;
    FindFirstAndLastEdges(*World, e1, e2);
    CurBody->ChangeEdgesHeight(e1, e2, SafeStrToFloat(StartZ), SafeStrToFloat(StopZ));
    World->ReDrawMirrors();
    // The project counts as changed only with two different edges; a single selected edge leaves
    // e1 null and posts nothing.
    if (e1 != nullptr && e2 != nullptr && e1 != e2) TProxyProperties::PostProjectModified();
    FillEdges(World, SenderWnd);
  } catch (const std::exception&) {
    // Any standard exception from the steps above ends here with a message, and the edge table is
    // then not refilled.
    platform::ShowMessage(kSmoothHeightFailed);
  }
}
