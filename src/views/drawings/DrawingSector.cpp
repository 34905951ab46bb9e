/*
 * Turns the numbers of a calculated sector into sheet items: line sets, dimension callouts and
 * angle callouts, laid out for a plan when PlotType is 2 and for a section otherwise. FillData
 * creates them as children of the sector; Draw and the point searches then work on these children.
 * Styles are saved as arrays in child order and applied back by position, so the order in which
 * FillData creates children is part of the saved format. A failure in FillData is logged and
 * leaves the children made so far.
 */
#include "views/drawings/DrawingSector.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "platform/NumberFormat.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingSectorArrow.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/SheetJson.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr TColor kGrey = 0xC0C0C0;
// Pen style codes of the line sets.
constexpr std::uint8_t kSolid = 0;
constexpr std::uint8_t kDotted = 2;
constexpr std::uint8_t kDashDot = 3;
constexpr std::uint8_t kDiagonalCrossHatch = 7;

// Shifts within the sheet's plane and keeps z.
TXYZ Plus(const TXYZ& p, double a, double b) {
  return {p.x + a, p.y + b, p.z};
}

std::string Value(const char* pattern, double value) {
  return FormatFloat(pattern, value);
}

// A dimension text: a callout in plane metres, black, standing over its leader.
TGPDrawingTextArrow& MakeDimension(TGDIPPlot& plot, TCustomDrawingItem* parent, const TXYZ& from, const TXYZ& to,
                                   int align, const std::string& text, double size, int endCap, double width) {
  auto& arrow = MakeDrawingItem<TGPDrawingTextArrow>(plot, parent, from, to, align, text);
  arrow.SizeInMeters = true;
  arrow.TxtSize = size;
  arrow.isPlane = true;
  arrow.WinFont.Color = 0;
  arrow.DrawOverPoint = true;
  arrow.LinePenStyle = 0;
  arrow.StartCap = 1;
  arrow.EndCap = endCap;
  arrow.LineWidth = width;
  return arrow;
}

// The angle callout of a pair of rays from the calculation point.
void MakeAngle(TGDIPPlot& plot, TCustomDrawingItem* parent, const TXYZ& from, const TXYZ& left, const TXYZ& right,
               const std::string& text) {
  auto& angle = MakeDrawingItem<TGPDrawingSectorArrow>(plot, parent, from, left, right, text);
  angle.isPlane = true;
  angle.SizeInMeters = true;
  angle.TxtSize = 0.5;
  angle.LinePenStyle = 0;
  angle.LineWidth = 0.02;
}

// leavesOnly passes over items with children: a TDrawingItemsGroup has no JSON form, and
// ToJSONString would throw ENoJsonForm for it.
std::vector<std::string> ChildTexts(const std::vector<std::unique_ptr<TCustomDrawingItem>>& items, bool leavesOnly) {
  std::vector<std::string> texts;
  for (const auto& child : items)
    if (!leavesOnly || child->Childs.empty()) texts.push_back(child->ToJSONString(false));
  return texts;
}

// Element i of the array to item i, as a template; an array longer than the items fails.
void ApplyByPosition(const std::vector<std::string>& elements,
                     const std::vector<std::unique_ptr<TCustomDrawingItem>>& items, const std::string& key) {
  // The length is checked before the first item changes, so too long an array alters nothing; a
  // shorter one leaves the remaining items as they are.
  if (elements.size() > items.size())
    throw ESheetJsonError("Ключ \"" + key + "\": элементов больше, чем частей сектора");
  // Read as a template (true), an element brings style, while the item keeps the geometry and text
  // that FillData gave it.
  for (std::size_t i = 0; i < elements.size(); ++i) items[i]->FromJSONString(elements[i], true);
}

}  // namespace

// ---- TCustomDrawingSector ----------------------------------------------------------------------

TCustomDrawingSector::TCustomDrawingSector(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem,
                                           const TSector& fSector, int fSectorType)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem),
      Sector(fSector),
      SectorType(static_cast<std::uint8_t>(fSectorType)) {}

void TCustomDrawingSector::Draw() {
  DrawChilds();
}

// Tries the direct children in order and returns the first hit; callouts inside sub-sector groups
// are not reached. A failure is logged and counts as no hit.
TGPDrawingTextArrow* TCustomDrawingSector::ArrowUnderPoint(const TXYZ& p) const {
  try {
    for (const auto& child : Childs)
      if (auto* arrow = dynamic_cast<TGPDrawingTextArrow*>(child.get()); arrow != nullptr && arrow->UnderPoint(p))
        return arrow;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
  return nullptr;
}

TGPDrawingText* TCustomDrawingSector::TextUnderPoint(const TXYZ& p) const {
  try {
    for (const auto& child : Childs)
      if (auto* text = dynamic_cast<TGPDrawingText*>(child.get()); text != nullptr && text->UnderPoint(p)) return text;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
  return nullptr;
}

// A sector without a sheet counts as a section.
bool TCustomDrawingSector::IsPlan() const {
  return ParentPlot != nullptr && ParentPlot->PlotType == 2;
}

// Gives for example HorizSpaceSector on a plan and VertSpaceSector on a section, so the styles of
// the two views stay apart, and a text saved in one view lacks the key the other looks for.
std::string TCustomDrawingSector::FileKey(const char* name) const {
  return std::string(IsPlan() ? "Horiz" : "Vert") + name;
}

std::string TCustomDrawingSector::ChildrenFile(const char* name) const {
  TSheetJsonWriter writer;
  writer.Objects(FileKey(name), ChildTexts(Childs, false));
  return writer.Result();
}

// Needs the children FillData made: with an empty Childs even one element is too many and throws.
void TCustomDrawingSector::ApplyChildrenFile(const std::string& JSContent, const char* name) {
  const std::string key = FileKey(name);
  ApplyByPosition(TSheetJsonReader(JSContent).Objects(key), Childs, key);
}

// ---- TBodyDrawingSector ------------------------------------------------------------------------

void TBodyDrawingSector::FillData() {
  if (ParentPlot == nullptr) return;
  try {
    // What follows is appended to Childs, which is not emptied first, so a second call would add a
    // second set of items.
    TGDIPPlot& plot = *ParentPlot;
    const TSector& s = Sector;
    const bool plan = IsPlan();
    if (plan) {
      // Line sets and dimensions come first and the sub-sector groups last; FromJSONString relies
      // on the leaves standing before the groups.
      auto& projection = MakePlaneLineSet(plot, this, "Проекция", 0, kSolid, 1.0);
      auto& facade = MakePlaneLineSet(plot, this, "Фасад", kGrey, kDotted, 0.5);
      auto* leaders = &MakePlaneLineSet(plot, this, "Выноски", kGrey, kSolid, 0.5);
      projection.AddLine({s.CLeftPnt, s.CRightPnt});
      facade.AddLine({s.FrontLine[0], s.FrontLine[1]});
      // The dimension runs 2.5 to the right of the projection and its leaders go on to 3.0, so
      // they pass it by 0.5.
      MakeDimension(plot, this, Plus(s.CLeftPnt, 2.5, 0), Plus(s.CRightPnt, 2.5, 0), 0,
                    "Aзд.(" + s.SecIDXName + ") = " + Value("0.00", s.Azd), 0.5, 1, 0.02);
      leaders->AddLine({s.CLeftPnt, Plus(s.CLeftPnt, 3.0, 0)});
      leaders->AddLine({s.CRightPnt, Plus(s.CRightPnt, 3.0, 0)});
      // Lzd is laid off from Cpoint against x: with Cpoint.x = 20 and Lzd = 12 the dimension
      // starts at x = 8, where a mark of height 2 closes it.
      const TXYZ start{s.Cpoint.x - s.Lzd, s.Cpoint.y, s.Cpoint.z};
      MakeDimension(plot, this, start, s.Cpoint, 0, "Lзд.(" + s.SecIDXName + ") = " + Value("0.00", s.Lzd), 0.5, 1,
                    0.02);
      leaders->AddLine({Plus(start, 0, -1), Plus(start, 0, 1)});
    } else {
      auto& facade = MakePlaneLineSet(plot, this, "Фасад", 0, kSolid, 1.0);
      auto* leaders = &MakePlaneLineSet(plot, this, "Выноски", kGrey, kSolid, 0.5);
      // The section needs the window's wall for the level the facade starts from. The throw goes
      // to the catch below, so the two line sets made above remain and nothing after them is
      // built.
      const TGap* gap = plot.GapRay.Gap;
      if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->v1 == nullptr)
        throw std::runtime_error("у окна нет стены помещения");
      // The wall corner brought into the sheet's plane gives the y at which the facade line
      // starts; the line ends at Zmax.
      const double f = TransformPoint(gap->RoomWall->v1->pnt, plot.PlaneMatrix).y;
      const TXYZ F0{s.Cpoint.x, f, 0};
      const TXYZ Ft{s.Cpoint.x, s.Zmax, 0};
      facade.AddLine({F0, Ft});
      leaders->AddLine({F0, Plus(F0, 3, 0)});
      leaders->AddLine({Plus(Ft, 3, 0), Ft});
      MakeDimension(plot, this, Plus(F0, 2.5, 0), Plus(Ft, 2.5, 0), 0,
                    "Hр(" + s.SecIDXName + ") = " + Value("0.00", s.Hp), 0.5, 1, 0.02);
    }
    for (const TSubSector& part : s.SubSectors) {
      if (part.isSpace) continue;
      auto& group = MakeDrawingItem<TDrawingItemsGroup>(plot, this);
      // Replaces the "#" name that MakeDrawingItem gave.
      group.Name = part.SubSecName;
      auto& rays = MakePlaneLineSet(plot, &group, "Линии сектора", 0, kSolid, 0.5);
      // A plan opens the angle sideways, between LeftPnt and RightPnt with N2val; a section opens
      // it in height, between UpPnt and DownPnt with N1val.
      const TXYZ& left = plan ? part.LeftPnt : part.UpPnt;
      const TXYZ& right = plan ? part.RightPnt : part.DownPnt;
      rays.AddLine({s.BegPnt, left});
      rays.AddLine({s.BegPnt, right});
      const std::string text = plan ? "N2'(" + part.SubSecIDXName + ")=" + Value("0.0", part.N2val)
                                    : "N1'(" + part.SubSecIDXName + ")=" + Value("0.0", part.N1val);
      // Each group thus holds two children, the rays and then the angle; BodySubSector stores its
      // elements in that order.
      MakeAngle(plot, &group, s.BegPnt, left, right, text);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TBodyDrawingSector::ToJSONString() const {
  // The groups are built alike, so the style of the first one stands for them all; with no group
  // the list stays empty.
  std::vector<std::string> parts;
  for (const auto& child : Childs)
    if (!child->Childs.empty()) {
      parts = ChildTexts(child->Childs, false);
      break;
    }
  TSheetJsonWriter writer;
  writer.Objects(FileKey("BodySector"), ChildTexts(Childs, true));
  writer.Objects(FileKey("BodySubSector"), parts);
  return writer.Result();
}

void TBodyDrawingSector::FromJSONString(const std::string& JSContent) {
  const TSheetJsonReader reader(JSContent);
  const std::string sectorKey = FileKey("BodySector");
  const std::string partKey = FileKey("BodySubSector");
  // Both arrays are read before either is applied, so a failed read changes no item.
  const std::vector<std::string> elements = reader.Objects(sectorKey);
  const std::vector<std::string> parts = reader.Objects(partKey);
  // Positions match because the leaves were written without the groups and stand before them in
  // Childs.
  ApplyByPosition(elements, Childs, sectorKey);
  // The one stored pair of styles goes to each group in turn.
  for (const auto& child : Childs)
    if (!child->Childs.empty()) ApplyByPosition(parts, child->Childs, partKey);
}

// ---- TSpaceDrawingSector -----------------------------------------------------------------------

void TSpaceDrawingSector::FillData() {
  if (ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const TSector& s = Sector;
    const bool plan = IsPlan();
    auto& rays = MakePlaneLineSet(plot, this, "Линии сектора", 0, kSolid, 0.5);
    const TXYZ& left = plan ? s.LeftPnt : s.UpPnt;
    const TXYZ& right = plan ? s.RightPnt : s.DownPnt;
    rays.AddLine({s.BegPnt, left});
    rays.AddLine({s.BegPnt, right});
    MakeAngle(plot, this, s.BegPnt, left, right,
              plan ? "N2(" + s.SecIDXName + ")=" + Value("0.0", s.N2val)
                   : "N1(" + s.SecIDXName + ")=" + Value("0.0", s.N1val));
    // On a plan the sector ends with two children; the height arc belongs to the section only.
    if (plan) return;
    // Moves each further sector's arc out by 2, so that arcs about the same point do not coincide:
    // Lt 5 and dLst 0.5 give 9.5 for index 0 and 11.5 for index 1.
    const double radius = s.Lt + s.dLst + 2.0 * SectorIndex + 4;
    auto& arc =
        MakeDrawingItem<TGPDrawingArcArrow>(plot, this, s.BegPnt, radius, 0, s.AngleHeight, Value("0.0", s.AngleHeight) + "°");
    arc.isPlane = true;
    arc.SizeInMeters = true;
    arc.TxtSize = 0.4;
    arc.TextAlign = 2;
    arc.LinePenStyle = 0;
    arc.DrawOverPoint = false;
    arc.LineWidth = 0.02;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TSpaceDrawingSector::ToJSONString() const {
  return ChildrenFile("SpaceSector");
}

void TSpaceDrawingSector::FromJSONString(const std::string& JSContent) {
  ApplyChildrenFile(JSContent, "SpaceSector");
}

// ---- TMainDrawingSector ------------------------------------------------------------------------

std::string TMainDrawingSector::ToJSONString() const {
  return ChildrenFile("MainSector");
}

void TMainDrawingSector::FromJSONString(const std::string& JSContent) {
  ApplyChildrenFile(JSContent, "MainSector");
}

namespace {

// The model points of the window's wall and room in the sheet's plane.
struct TWindowGeometry {
  // V1 and V2 are the wall's ends, G0 to G2 points of the opening, W0 and W1 two of its OutPoints.
  // Wd and Hf are the wall's width and the floor's height, taken as lengths without the transform.
  TXYZ V1, V2, G0, G1, G2, W0, W1;
  double Wd = 0;
  double Hf = 0;
  TAXYZ RoomOutline;
};

TWindowGeometry WindowGeometry(const TGDIPPlot& plot) {
  const TGap* gap = plot.GapRay.Gap;
  const TRoom* room = plot.GapRay.Room;
  // Both fill methods call this before they create an item, so a window without wall, room or
  // floor leaves the sector empty instead of half built.
  if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->v1 == nullptr || gap->RoomWall->v2 == nullptr)
    throw std::runtime_error("у окна нет стены помещения");
  if (room == nullptr || room->ParentFloor == nullptr) throw std::runtime_error("у окна нет помещения или этажа");
  const auto T = [&plot](const TXYZ& p) { return TransformPoint(p, plot.PlaneMatrix); };
  TWindowGeometry g;
  g.V1 = T(gap->RoomWall->v1->pnt);
  g.V2 = T(gap->RoomWall->v2->pnt);
  g.G0 = T(gap->Points[0]);
  g.G1 = T(gap->Points[1]);
  g.G2 = T(gap->Points[2]);
  g.W0 = T(gap->OutPoints[0]);
  g.W1 = T(gap->OutPoints[1]);
  g.Wd = gap->RoomWall->Props.Width;
  g.Hf = room->ParentFloor->FloorHeight;
  g.RoomOutline = TransformedPoints(room->Perimeter, plot.PlaneMatrix);
  return g;
}

// The hatched wall around the opening, as the given polygons of the plane.
void MakeWall(TGDIPPlot& plot, TCustomDrawingItem& sector, TAAXYZ polygons) {
  auto& wall = MakeDrawingItem<TDrawingSimplePolygonsSet>(plot, &sector);
  wall.Name = "Стена с проёмом";
  wall.tag = 1;
  wall.Polygons = std::move(polygons);
  wall.PenWidth = 0.5;
  wall.BrushStyle = kDiagonalCrossHatch;
  wall.isPlane = true;
}

// The room's outline set, its hidden real outline, the extension lines' set and, when the window
// has loggia contours, the loggia's two lines of this view.
std::pair<TDrawingPolyLinesSet*, TDrawingPolyLinesSet*> MakeRoomSets(TGDIPPlot& plot, TCustomDrawingItem& sector,
                                                                     const TAXYZ& roomOutline, const TAXYZ& loggia1,
                                                                     const TAXYZ& loggia2) {
  auto& outline = MakePlaneLineSet(plot, &sector, "Контур помещения", 0, kSolid, 0.5);
  auto& real = MakePlaneLineSet(plot, &sector, "Реальный контур помещения", 0, kDotted, 0.5);
  // Hidden from drawing and selection, yet still a child: it is saved and restored with the others
  // and keeps its place in the order.
  real.visible = false;
  real.AddLine(roomOutline);
  auto& leaders = MakePlaneLineSet(plot, &sector, "Выноски", kGrey, kSolid, 0.2);
  const TGapRays& rays = plot.GapRay;
  // All four contours are tested in either view, so the set exists even where the two lines of
  // this view are empty.
  if (!rays.LeftContur.empty() || !rays.RightContur.empty() || !rays.UpContur.empty() || !rays.DownContur.empty()) {
    auto& loggia = MakePlaneLineSet(plot, &sector, "Лоджия", 0, kSolid, 0.7);
    loggia.AddLine(loggia1);
    loggia.AddLine(loggia2);
  }
  // The pointers stay valid while more children are added: Childs holds unique_ptr, so its growth
  // moves the pointers and not the items.
  return {&outline, &leaders};
}

}  // namespace

void TMainDrawingSector::FillData() {
  if (ParentPlot == nullptr) return;
  try {
    if (IsPlan())
      FillPlan();
    else
      FillSection();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TMainDrawingSector::FillPlan() {
  TGDIPPlot& plot = *ParentPlot;
  const TSector& s = Sector;
  const TWindowGeometry g = WindowGeometry(plot);
  // Each polygon is a stretch of wall beside the opening, from V1 to G0 or from G1 to V2, widened
  // by Wd towards +x. V1 (10, 0), G0 (10, 2) and Wd 0.5 give a strip from x 10 to 10.5.
  const TAXYZ Qa{g.V1, g.G0, Plus(g.G0, g.Wd, 0), Plus(g.V1, g.Wd, 0)};
  const TAXYZ Qb{g.G1, g.V2, Plus(g.V2, g.Wd, 0), Plus(g.G1, g.Wd, 0)};
  MakeWall(plot, *this, {Qb, Qa});

  auto& light = MakePlaneLineSet(plot, this, "Световой угол", kGrey, kDashDot, 0.5);
  light.tag = 2;
  const TXYZ& lo = plot.BBox2D[0];
  const TXYZ& hi = plot.BBox2D[1];
  // The left ray is cut at the sheet's top edge, the right one at its bottom edge; a ray that does
  // not cross its edge keeps its far end. With the top at y = 30, a ray from (40, 50) to (10, 0)
  // starts at (28, 30).
  TXYZ X1;
  if (!SegmentsIntersection2D(TXYZ{lo.x, hi.y, 0}, hi, s.LeftGPnt, s.LeftWndGPnt, X1)) X1 = s.LeftGPnt;
  TXYZ X2;
  if (!SegmentsIntersection2D(lo, TXYZ{hi.x, lo.y, 0}, s.RightGPnt, s.RightWndGPnt, X2)) X2 = s.RightGPnt;
  light.AddLine({X1, s.LeftWndGPnt});
  light.AddLine({X2, s.RightWndGPnt});

  auto [outline, leaders] = MakeRoomSets(plot, *this, g.RoomOutline, plot.GapRay.LeftContur, plot.GapRay.RightContur);

  // These corners lie on the wall's outer face, so dLst is taken off as well as dP to reach the
  // far side of the room: with O1.x = 10.5, dLst 0.5 and dP 6, I1.x is 10 and K1.x is 4.
  const TXYZ O1 = Qa[3];
  const TXYZ O2 = Qb[2];
  const TXYZ K1 = Plus(O1, -(s.dP + s.dLst), 0);
  const TXYZ K2 = Plus(O2, -(s.dP + s.dLst), 0);
  const TXYZ I1 = Plus(O1, -s.dLst, 0);
  // Three sides only: on the fourth, from O1 to O2, stands the hatched wall.
  outline->AddLine({O1, K1});
  outline->AddLine({O2, K2});
  outline->AddLine({K2, K1});
  // Leaders reach 2.5 down and the dimensions stand at 2.2, so the lines pass them by 0.3.
  for (const TXYZ& p : {I1, K1, O1}) leaders->AddLine({p, Plus(p, 0, -2.5)});
  MakeDimension(plot, this, Plus(K1, 0, -2.2), Plus(I1, 0, -2.2), 0, "dп = " + Value("0.00", s.dP), 0.5, 1, 0.01);
  // Runs from O1 one unit outwards instead of across the wall, whose thickness it only states;
  // Position then puts the text at that outer end.
  auto& wallThickness = MakeDimension(plot, this, Plus(O1, 0, -2.2), Plus(O1, 1, -2.2), 2,
                                      "Δст = " + Value("0.00", s.dLst), 0.5, 0, 0.01);
  wallThickness.Position = Plus(O1, 1, -2.2);
  wallThickness.RotAngle = 0;
  leaders->AddLine({s.BegPnt, TXYZ{s.BegPnt.x, O1.y - 1.5, 0}});
  // Lies 1.2 below O1, one unit above the row at 2.2, so that texts 0.5 high in the two rows keep
  // apart.
  MakeDimension(plot, this, TXYZ{s.BegPnt.x, O1.y - 1.2, 0}, TXYZ{I1.x, O1.y - 1.2, 0}, 0,
                "Lt = " + Value("0.00", s.Lt), 0.5, 1, 0.01);
  leaders->AddLine({K1, Plus(K1, -1.5, 0)});
  leaders->AddLine({K2, Plus(K2, -1.5, 0)});
  MakeDimension(plot, this, Plus(K1, -1, 0), Plus(K2, -1, 0), 0, "Ап = " + Value("0.00", s.dW), 0.6, 1, 0.01);

  const TXYZ N = Plus(K2, 1.5, 2.25);
  // The two directions are 180 degrees apart, so the arrow is 1.5 long with N in its middle. It
  // turns with RotAngByZ, as its text does: at 30 the ends lie at 300 and 120 degrees.
  const TXYZ S = PointByPolarAngles(N, 0.75, plot.RotAngByZ + 270, 0);
  const TXYZ E = PointByPolarAngles(N, 0.75, plot.RotAngByZ + 90, 0);
  auto& north = MakeDrawingItem<TGPDrawingTextArrow>(plot, this, S, E, 1, "Север");
  north.TxtSize = 0.5;
  north.SizeInMeters = true;
  north.isPlane = true;
  north.WinFont.Color = 0;
  north.DrawOverPoint = true;
  north.LinePenStyle = 0;
  north.StartCap = 2;
  north.EndCap = 1;
  north.LineWidth = 0.02;
  north.RotAngle = plot.RotAngByZ + 90;
  north.LineRotAngle = plot.RotAngByZ + 90;
  north.TextAlign = 0;

  // On the outer side of the wall the leaders go 2.5 to the right from the opening's outer points,
  // and the dimension between them stands at 2.
  leaders->AddLine({g.W0, Plus(g.W0, 2.5, 0)});
  leaders->AddLine({g.W1, Plus(g.W1, 2.5, 0)});
  MakeDimension(plot, this, Plus(g.W0, 2, 0), Plus(g.W1, 2, 0), 0, "bо = " + Value("0.00", s.b0), 0.6, 1, 0.01);
}

void TMainDrawingSector::FillSection() {
  TGDIPPlot& plot = *ParentPlot;
  const TSector& s = Sector;
  const TWindowGeometry g = WindowGeometry(plot);
  const TAXYZ Qa{g.V1, g.G0, Plus(g.G0, g.Wd, 0), Plus(g.V1, g.Wd, 0)};
  // The wall above the opening, from G2 up to the floor's full height over V1. With V1.y = 0, Hf
  // 3.3 and G2.y 2.5 it fills y from 2.5 to 3.3, while Qa fills the part below the opening.
  const TAXYZ Qc{g.G2, TXYZ{g.G2.x, g.V1.y + g.Hf, 0}, TXYZ{g.G2.x + g.Wd, g.V1.y + g.Hf, 0}, Plus(g.G2, g.Wd, 0)};
  MakeWall(plot, *this, {Qc, Qa});

  auto [outline, leaders] = MakeRoomSets(plot, *this, g.RoomOutline, plot.GapRay.UpContur, plot.GapRay.DownContur);

  const TXYZ F0 = Qa[0];
  const TXYZ F1 = Qc[1];
  // F0 and F1 lie on the wall's inner face, unlike O1 and O2 of the plan, so dP alone leads to the
  // far side of the room; xo is the outer face.
  const TXYZ K1 = Plus(F0, -s.dP, 0);
  const TXYZ K2 = Plus(F1, -s.dP, 0);
  const double xo = F0.x + s.dLst;
  outline->AddLine({F0, K1});
  outline->AddLine({F1, K2});
  outline->AddLine({K2, K1});
  leaders->AddLine({F0, Plus(F0, 0, -1.5)});
  leaders->AddLine({K1, Plus(K1, -1.5, 0)});
  leaders->AddLine({K2, Plus(K2, -1.5, 0)});
  MakeDimension(plot, this, Plus(K1, -1, 0), Plus(K2, -1, 0), 0, "h = " + Value("0.00", s.Hpom), 0.5, 1, 0.01);
  // Foot of the wall, bottom and top of the opening: Hpod 0.9 and Hwnd 1.5 over F0.y = 0 give 0,
  // 0.9 and 2.4. The two dimensions below span neighbouring pairs of these levels.
  for (double y : {F0.y, F0.y + s.Hpod, F0.y + s.Hpod + s.Hwnd}) leaders->AddLine({TXYZ{xo, y, 0}, TXYZ{xo + 2.5, y, 0}});
  MakeDimension(plot, this, TXYZ{xo + 2, F0.y + s.Hpod, 0}, TXYZ{xo + 2, F0.y + s.Hpod + s.Hwnd, 0}, 0,
                "hо = " + Value("0.00", s.Hwnd), 0.5, 1, 0.01);
  MakeDimension(plot, this, TXYZ{xo + 2, F0.y, 0}, TXYZ{xo + 2, F0.y + s.Hpod, 0}, 0,
                "hпд.= " + Value("0.00", s.Hpod), 0.5, 1, 0.01);
  leaders->AddLine({s.BegPnt, TXYZ{s.BegPnt.x, F0.y - 1.5, 0}});
  // Measured to F0, the inner face; the wall's thickness is given apart, by the text beside xo.
  MakeDimension(plot, this, TXYZ{s.BegPnt.x, F0.y - 1.2, 0}, TXYZ{F0.x, F0.y - 1.2, 0}, 0,
                "Lt = " + Value("0.00", s.Lt), 0.5, 1, 0.01);
  leaders->AddLine({TXYZ{xo, F0.y, 0}, TXYZ{xo, F0.y - 1.5, 0}});
  // As on the plan, the text stands on a line going 1 outwards from the wall instead of across its
  // thickness.
  MakeDimension(plot, this, TXYZ{xo, F0.y - 1.2, 0}, TXYZ{xo + 1, F0.y - 1.2, 0}, 2, "Δст = " + Value("0.00", s.dLst),
                0.5, 3, 0.01);
}
