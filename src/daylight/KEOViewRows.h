#pragma once
// The sectors grid of the room daylight window, without the window: a header row, the room row
// with the room's daylight factor, and per window of the room its row (with a plan and a section
// button) followed by one row per visible facade part and per sky sector, each with its ray counts
// and geometric daylight factor. Sector rows can be ticked; a ticked sector is in the world's ray
// selection, which the 3D views draw. A room or window without a factor reads "не рассчитан" in
// black instead of a green percentage.

#include <array>
#include <string>
#include <vector>

#include "daylight/GapRays.h"
#include "platform/ValueTypes.h"

class TRoom;
class TGap;
class TWorld;
class TFreedObjects;

// The fill and text colours of the grid: RGB values, or the two system colours of the rows.
inline constexpr TColor kclBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor kclInfoBk = static_cast<TColor>(0xFF000018u);
constexpr TColor KEORgb(int r, int g, int b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// The style and meaning of one grid row.
struct TKEOGridInfo {
  bool boldName = false;
  TColor ValsColor = 0;
  TColor NamesColor = 0;
  TColor BackgroundColor = 0;
  // A sector that can be ticked.
  bool isray = false;
  // A copy of the window record the row belongs to.
  TGapRays gr;
  // The facade sector in gr.SecBodies (-1 for a sky sector and rows that are no sector); the
  // facade part in its SubSectors, or the sky sector in gr.SecSpace (-1 for rows that are none).
  int BodyIDX = -1;
  int SecIDX = -1;
  bool Checked = false;
  // Shown when the pointer rests on the row: why a room or a window has no factor.
  std::string Hint;
};

// A button drawn in a cell of the grid.
struct TGridButton {
  int Col = 0;
  int Row = 0;
  TGap* Gap = nullptr;
  bool isPlane = false;
  std::string Caption;
};

class TKEOSectorsGrid {
 public:
  static constexpr int kColCount = 6;
  // The column that holds the tick boxes.
  static constexpr int kTickCol = 5;
  using TRow = std::array<std::string, kColCount>;

  // The cell texts, one element per row, and the style of each row (same index).
  std::vector<TRow> Cells;
  std::vector<TKEOGridInfo> SectorsGridInfo;
  std::vector<TGridButton> GridButtons;

  int RowCount() const { return static_cast<int>(Cells.size()); }

  // Takes the ticked sectors out of the room's world selection, then the header and room rows and
  // the rows of every window of the room's HorizCuts, named " №1", " №2" ...
  void Fill(const TRoom& room);
  void FillTitle(const TRoom& room);
  void FillRay(const TGapRays& GapRays, const std::string& GapName);
  // The first button at that cell.
  bool BtnInCell(int Col, int Row, TGridButton& gBTN) const;
  // Every ticked sector row leaves the world selection of its room; the views are not repainted.
  void ClearSelectedRays();
  // A click in the tick column of a sector row flips its tick and adds the sector to, or takes it
  // out of, its room's world selection. Whether anything changed (the views are to be repainted).
  bool ToggleTick(int Col, int Row);
  // Objects about to be freed: when a row's record refers to one, the ticks of the other rows
  // leave the selection (the world drops those that refer to the freed objects itself) and the
  // grid is emptied, to be filled again once the objects are gone. Whether it was emptied.
  bool ForgetFreed(const TFreedObjects& freed);

 private:
  void AppendRow(const TRow& cells, const TKEOGridInfo& info);
};


// The world of a room through its storey and building; none for a room without them.
TWorld* WorldOfRoom(const TRoom* room);
