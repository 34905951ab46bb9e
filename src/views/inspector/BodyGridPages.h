#pragma once
// The pages "Вершины" and "Рёбра" of the object tree window, without the widgets: the rows of the
// vertex and edge tables of the world's last selected body, the filters of roads and screens, the
// enabling of the smooth height change, typed coordinates, ticks into the selection, shifts by a
// vector and the smooth height change itself. Every change that took effect tells the main window
// that the project changed. Free of Qt; the window draws the tables from it.
//
// The pages hold plain references into one world: they listen to its purge path and let go of a
// body that is freed, and of everything, when the world closes.

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/PurgeListener.h"

class TWorld;
class TBody;
class TMirrorWnd;
class TWorldBasis;
class TMyVertex;
class TEdge;

inline constexpr const char* kSmoothHeightFailed = "При выполнении операции произошла ошибка!";

class TBodyGridPages : public IPurgeListener {
 public:
  TBodyGridPages() = default;
  ~TBodyGridPages() override;
  TBodyGridPages(const TBodyGridPages&) = delete;
  TBodyGridPages& operator=(const TBodyGridPages&) = delete;

  // ---- Vertex page ----
  // Fills the rows for a view (only a 3D scene window fills) from the world's last selected body;
  // with lastVertex among more than 16 vertices, the row above it becomes the first shown.
  void FillVerts(TWorld* world, TMirrorWnd* wnd, const TMyVertex* lastVertex = nullptr);
  std::vector<TMyVertex*> VertRows;
  int VertsTopRow = 0;
  // Column texts: "#", "X", "Y", "Z" in the header (row 0), then the number and "0.00" values.
  std::string VertCell(int col, int row) const;
  TMyVertex* VertAt(int row) const;

  // ---- Edge page ----
  void FillEdges(TWorld* world, TMirrorWnd* wnd, const TEdge* lastEdge = nullptr);
  std::vector<TEdge*> EdgeRows;
  int EdgesTopRow = 0;
  std::string EdgeCell(int col, int row) const;
  TEdge* EdgeAt(int row) const;
  // The filters of roads and screens ("верхние поперечные", "нижние поперечные", "продольные")
  // and whether they and the height group are shown; the height group's state and edits.
  bool UpChecked = true;
  bool DownChecked = true;
  bool LongChecked = true;
  bool RoadGroupsShown = false;
  bool HeightGroupEnabled = false;
  std::string StartZ = "0";
  std::string StopZ = "0";

  // ---- Shift edits ("dX", "dY", "dZ" of each page) and the last shift applied ----
  std::array<std::string, 3> VertsShiftText{"0", "0", "0"};
  std::array<std::string, 3> EdgesShiftText{"0", "0", "0"};
  TXYZ Shift;
  void ResetShiftEdits();

  // ---- What the person does ----
  // A click in the check-box column of a data row: the vertex or edge joins or leaves the
  // world's selection; the scenes repaint and the edge page is refilled.
  void ToggleVertex(int row);
  void ToggleEdge(int row);
  // Tab or Enter in a coordinate cell with the typed text: the text the cell shows afterwards
  // (the old value "0.00" again when the text is no number).
  std::string EnterVertCell(int col, int row, const std::string& text);
  std::string EnterEdgeCell(int col, int row, const std::string& text);
  // "Выполнить" of the shift groups; a shift edit that is no number cancels silently.
  void ShiftVertsClick();
  void ShiftEdgesClick();
  // "Выполнить" of "Плавное изменение высоты".
  void SmoothHeightClick();

  // The earliest and the latest selected edge of the world; none without edges.
  static void FindFirstAndLastEdges(const TWorld& world, TEdge*& e1, TEdge*& e2);

  // ---- The world's purge path ----
  // A freed body takes its rows with it; rows of freed vertices and edges leave the tables.
  void ObjectsPurged(const TFreedObjects& freed) override;
  // The closing world's pages are emptied and the pages forget the world.
  void WorldClosing(const TWorld& world) override;

  // Read-only outside: the pages listen to the world they hold.
  TBody* CurBody = nullptr;
  TWorld* World = nullptr;
  TMirrorWnd* SenderWnd = nullptr;

 private:
  // Takes the world and the view and the world's last selected body; false when nothing is to
  // be filled. Another world empties the tables first.
  bool Take(TWorld* world, TMirrorWnd* wnd);
  void Hold(TWorld* world);
  void DropRows();
  void EdgeCandidates(std::vector<TEdge*>& shown);
  void RefreshHeightGroup();
  std::string EnterCoordinate(TMyVertex* vertex, int axis, const std::string& text);
  bool ReadShift(const std::array<std::string, 3>& texts);
  void AfterChange();
};
