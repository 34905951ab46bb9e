// Objects made from a finished outline ("Создать") and the outline thrown away ("Отмена"):
// roads, screens, contour lines, slopes, cuttings, level surfaces, buildings, forest strips,
// ground-factor contours, relief point grids, and line and area noise sources. Every parameter
// row of the chosen kind is read and checked before anything is made: a bad row makes nothing
// and leaves the outline for correction.

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <stdexcept>

#include "core/Triangulation.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/ArchitectBuildingMakers.h"
#include "world/ArchitectNames.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/selection/WorldSelection.h"

namespace {

// Both places that build a road body pass this, so a plain road and one made for a traffic source
// are built alike.
constexpr double kRoadLift = 0.1;
// Becomes the height of the area body and, through it, the source's ParentDeltaShift.
constexpr double kAreaSourceHeight = 0.2;
// The ParentDeltaShift of a line source that lies on a body.
constexpr double kAttachedLineShift = 0.5;
// Above this many faces the relief is worth following with a road.
constexpr std::size_t kFlatReliefFaces = 12;
// Polyline kinds the world's maker takes besides those of PolyLineBody.h: a line tied to
// nothing, and a road axis kept at its own heights (stored as a road).
constexpr int kPolyLineFree = 4;
constexpr int kPolyLineFlatRoad = 5;

// A row that cannot be read: nothing is made.
class EBadParameter : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keeps the viewer's cursor for the time of one creation and shows the busy one.
class TCursorKeeper {
 public:
  // The old cursor is copied in the initialiser list, before the body sets the busy one; the other
  // way round the busy cursor would be kept and put back.
  explicit TCursorKeeper(QWidget& viewer) : viewer_(viewer), kept_(viewer.cursor()) {
    viewer_.setCursor(Qt::WaitCursor);
  }
  // Runs on each way out of the creation, early returns and exceptions included, so the viewer is
  // not left with the busy cursor.
  ~TCursorKeeper() { viewer_.setCursor(kept_); }
  // A copy would put the old cursor back as soon as it was destroyed, in the middle of the
  // creation.
  TCursorKeeper(const TCursorKeeper&) = delete;
  TCursorKeeper& operator=(const TCursorKeeper&) = delete;
  // The cursor of a converted DXF primitive (arrow) or hand: the tool ends after creation.
  bool ToolEnds() const { return kept_.shape() == Qt::ArrowCursor || kept_.shape() == Qt::PointingHandCursor; }

 private:
  // Only a reference, so the viewer has to outlive the keeper.
  QWidget& viewer_;
  QCursor kept_;
};

// Ties a new object to the body its outline began on, in both directions: parent pointer and child
// list. The relief is not taken as a parent, so an object begun on the ground stays independent. A
// null object is accepted and ignored.
void LinkToBodyUnderFirstPoint(TBody* made, TBody* under) {
  if (made == nullptr) return;
  if (under != nullptr && under->BodyTip != kBodyRelief) {
    made->ParentBody = under;
    made->KeepParentBody = true;
    under->ChildBodyes.push_back(made);
  } else {
    made->KeepParentBody = false;
  }
}

}  // namespace

// ---- Rows -----------------------------------------------------------------------------------------

std::vector<std::string> TSceneViewForm::ParameterTexts() const {
  // Gives one text per table row, from the value column. A missing cell gives an empty text
  // instead of being skipped, so an index into the result stays the row number.
  std::vector<std::string> texts;
  for (int r = 0; r < ObjPropsValueListEditor->rowCount(); ++r) {
    const QTableWidgetItem* item = ObjPropsValueListEditor->item(r, 1);
    texts.push_back(item != nullptr ? item->text().toStdString() : std::string());
  }
  return texts;
}

// Rows before firstNumber are not parsed and stay 0, which keeps the indexes equal to the row
// numbers. For a house (4, 1) skips the name in row 0 and returns {0, row 1, row 2, row 3}.
// Failures come out as EBadParameter, which AddNewObject treats as a value to be corrected.
std::vector<double> TSceneViewForm::ReadParameterRows(std::size_t count, std::size_t firstNumber) const {
  const std::vector<std::string> texts = ParameterTexts();
  // Checked before the loop, which indexes the texts up to count.
  if (texts.size() < count) throw EBadParameter("the kind's rows are missing");
  std::vector<double> values(count, 0);
  for (std::size_t k = firstNumber; k < count; ++k) {
    try {
      values[k] = CheckedStrToFloat(texts[k]);
    } catch (const EConvertError& e) {
      throw EBadParameter(e.what());
    }
  }
  return values;
}

// ---- Registering -------------------------------------------------------------------------------------

TSoundObj* TSceneViewForm::RegisterNewSound(std::unique_ptr<TSoundObj> made) {
  // Takes over the finished source: the commander's list receives the ownership and the caller
  // goes on with the returned pointer. Geometry and parents must be set beforehand, because the
  // source is put into the scene and its dialog opened here.
  TSoundCommander& commander = *CurWorld->SoundCommander;
  TSoundObj* sound = commander.AddSoundToList(std::move(made));
  // The number is the list's size after the source was added: with four sources now in it, the
  // name ends in 4.
  sound->Name = "ИШ-" + std::to_string(commander.Sounds.size());
  AddSoundToScene(sound);
  // The dialog call below names no source, so the new one is selected first.
  AddToSelection(*CurWorld, sound, false, true);
  if (ISceneShell* shell = SceneShell()) shell->OpenSoundProps();
  return sound;
}

// Asks about following the relief only when it has more than 12 faces; with 12 or fewer, or no
// relief, the road keeps its own heights without a question. Any answer but Yes does the same. The
// result can be null, and both callers test it.
TPolyLineBody* TSceneViewForm::RoadAxis(const TAXYZ& outline) {
  const TBody* relief = CurWorld->Relief;
  int kind = kPolyLineFlatRoad;
  if (relief != nullptr && relief->Faces.size() > kFlatReliefFaces &&
      platform::UI().AskYesNo("Повторять профиль рельефа?") == platform::Answer::Yes)
    kind = kPolyLineRoad;
  return CurWorld->AddPolyLineBody(outline, kind, nullptr);
}

// Ends the outline for the polyline and polygon tools: the points go, the state returns to the
// beginning and the panel is filled again. The sound tools reset the points and the state
// themselves.
void TSceneViewForm::AfterCreation() {
  WndTempPoints.clear();
  OperationState = TOperationState::osBegin;
  if (CurWorld->LastSelectedRoom != nullptr) CurWorld->LastSelectedRoom->AddInBodies();
  FillGridPanel();
}

void TSceneViewForm::ShowMadeObjects() {
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(this);
  ClearSelectionBuffer(*CurWorld);
  RefreshScene();
}

void TSceneViewForm::RedrawRelief() {
  if (CurWorld->Relief != nullptr) RedrawBody(CurWorld->Relief);
  RefreshScene();
}

// ---- Tools ---------------------------------------------------------------------------------------------

bool TSceneViewForm::CreateFromPolyline(int kind) {
  // Kind 0 is a road, 1 an open screen, 2 a closed screen and 3 a contour line on the relief.
  // False is returned only for a closed screen with too few points; other failures are thrown,
  // which leaves the outline in place.
  TWorld& world = *CurWorld;
  // Work goes on with a copy, so turning the order round below does not alter the drawn outline if
  // a later step throws.
  TAXYZ outline = WndTempPoints;
  // Correcting a parameter cannot mend an outline this short, so it is dropped and drawing starts
  // over.
  if (kind == 2 && outline.size() < 3) {
    platform::ShowMessage("Необходимо минимум три точки! Повторите ввод.");
    WndTempPoints.clear();
    OperationState = TOperationState::osBegin;
    FillGridPanel();
    return false;
  }
  // The screens have two rows, the other kinds one. Reading them here, ahead of any maker, is what
  // keeps a bad row from leaving half an object.
  const std::vector<double> rows = ReadParameterRows(kind == 1 || kind == 2 ? 2 : 1, 0);
  if (kind == 0) {
    TPolyLineBody* axis = RoadAxis(outline);
    if (axis == nullptr) throw std::runtime_error("the road has no axis");
    TBody* road = axis->MakeRoadBody(rows[0], kRoadLift);
    if (road != nullptr) {
      AddBodyToScene(road);
      road->Name = GenerateBodyName(world, road->BodyTip, road);
    }
  } else if (kind == 1 || kind == 2) {
    // Only the closed screen is brought to counter-clockwise order; an open one keeps the
    // direction in which it was drawn.
    if (kind == 2 && !IsPolygonCCW2D(outline)) ReversePoints(outline);
    TPolyLineBody* axis = world.AddPolyLineBody(outline, kind == 2 ? kPolyLineClosedScreen : kPolyLineScreen,
                                                FirstPointBody);
    if (axis == nullptr) throw std::runtime_error("the screen has no axis");
    TEditOutcome made;
    TBody* screen = MakeScreenOrDropAxis(*axis, rows[0], rows[1], made);
    // Told before the null test, so the person hears the outcome even when no screen came back.
    TellEditOutcome(made);
    if (screen != nullptr) {
      screen->Name = GenerateBodyName(world, screen->BodyTip, screen);
      LinkToBodyUnderFirstPoint(screen, FirstPointBody);
      AddBodyToScene(screen);
    }
  } else if (kind == 3) {
    if (world.Relief == nullptr) throw std::runtime_error("no relief");
    TellEditOutcome(world.Relief->AddIsoline(outline, rows[0]));
    RedrawRelief();
  }
  AfterCreation();
  ShowMadeObjects();
  return true;
}

// Works in two passes over the kind: the first switch reads and checks the rows, the second makes
// the object. A new kind needs a case in both. Kind 0 is a house, 4 a forest, and 1, 2, 3, 5 and 6
// change the relief.
bool TSceneViewForm::CreateFromPolygon(int kind) {
  TWorld& world = *CurWorld;
  TAXYZ outline = WndTempPoints;
  // Every kind gets the outline counter-clockwise, whichever way it was drawn.
  if (!IsPolygonCCW2D(outline)) ReversePoints(outline);
  std::vector<double> rows;
  switch (kind) {
    case 0: rows = ReadParameterRows(4, 1); break;
    case 1:
    case 2: rows = ReadParameterRows(3, 0); break;
    case 3:
    case 4:
    case 6: rows = ReadParameterRows(1, 0); break;
    // Kind 5 has no rows to read, so rows stays empty and must not be indexed there.
    default: break;
  }
  // A point step of 0 or less would lay out points without end.
  if (kind == 6 && !(rows[0] > 0)) throw EBadParameter("the point step is not above 0");
  GLSceneViewer1->update();
  TBody* relief = world.Relief;
  // Called only by the kinds that change the relief, so a house or a forest can be made without
  // one. The exception leaves through AddNewObject, which keeps the outline.
  const auto needRelief = [relief] {
    if (relief == nullptr) throw std::runtime_error("no relief");
    return relief;
  };
  switch (kind) {
    case 0: {
      std::vector<TRealXY> plan;
      for (const TXYZ& p : outline) plan.push_back({p.x, p.y});
      // Row 0 is a name, not a number: rows[0] holds just the 0 left by ReadParameterRows, so the
      // text is fetched separately.
      const std::string name = ParameterTexts()[0];
      if (const std::string refusal = HouseSlopeRefusal(outline, rows[1], rows[2], rows[3]);
          !refusal.empty()) {
        platform::ShowMessage(refusal);
        break;
      }
      TBody* house = world.AddSimpleHouse(rows[1], rows[2], rows[3], plan, name);
      if (house != nullptr) {
        // An empty name and the word "new" both count as no name and are replaced by a generated
        // one.
        if (house->Name.empty() || house->Name == "new")
          house->Name = GenerateBodyName(world, house->BodyTip, house);
        LinkToBodyUnderFirstPoint(house, FirstPointBody);
        AddBodyToScene(house);
        AddToSelection(world, house, false, true);
        ShowMadeObjects();
      }
      break;
    }
    case 1:
    case 2:
      // The relief's object type is one above the kind: 1 gives 2 and 2 gives 3. Kind 3 passes its
      // 4 directly in the next case.
      TellEditOutcome(needRelief()->AddPolyObject(static_cast<std::uint8_t>(kind + 1), rows[0], rows[1],
                                                  rows[2], outline));
      RedrawRelief();
      break;
    case 3:
      // This kind has a single row, so the other two values are passed as 0.
      TellEditOutcome(needRelief()->AddPolyObject(4, rows[0], 0, 0, outline));
      RedrawRelief();
      break;
    case 4: {
      // The polygon body is only a helper from which the forest is made.
      TPolygonBody* area = world.AddPolygonBody(outline, 0);
      if (area == nullptr) throw std::runtime_error("the forest outline cannot be placed");
      area->Height = rows[0];
      TBody* forest = area->MakeForestBody(rows[0], kBodyForest);
      // Removed before the result is tested, so the helper does not stay in the world when no
      // forest was built.
      world.DeletePolygonBody(area);
      if (forest != nullptr) {
        AddBodyToScene(forest);
        forest->Name = GenerateBodyName(world, forest->BodyTip, forest);
        AddToSelection(world, forest, false, true);
      }
      ShowMadeObjects();
      break;
    }
    case 5:
      TellEditOutcome(needRelief()->AddGPolygon(outline, 1.0));
      RedrawRelief();
      break;
    case 6:
      // The step was checked to be above 0 before the relief was touched.
      TellEditOutcome(needRelief()->AddRegularHeightField(outline, rows[0]));
      RedrawRelief();
      break;
    default:
      break;
  }
  AfterCreation();
  return true;
}

// Kind 0 is a road with its traffic source, 1 a line tied to the selected room if there is one,
// and any other kind a line on the body under the first point. The source belongs to a local
// unique_ptr until RegisterNewSound takes it, so an exception before that destroys the half-filled
// source.
bool TSceneViewForm::CreateLineSound(int kind) {
  TWorld& world = *CurWorld;
  TAXYZ outline = WndTempPoints;
  // Only the road has a parameter row; for the other kinds the vector is empty and is not indexed.
  const std::vector<double> rows = kind == 0 ? ReadParameterRows(1, 0) : std::vector<double>{};
  auto sound = std::make_unique<TSoundObj>(&world);
  sound->GeomTip = kSoundLine;
  // Day and night together make up 24 hours.
  sound->InitialData.DayHours = 16;
  sound->InitialData.NightHours = 8;
  if (kind == 0) {
    TPolyLineBody* axis = RoadAxis(outline);
    if (axis == nullptr) throw std::runtime_error("the road has no axis");
    TBody* road = axis->MakeRoadBody(rows[0], kRoadLift);
    if (road == nullptr) throw std::runtime_error("the road body was not built");
    road->Name = GenerateBodyName(world, road->BodyTip, road);
    AddBodyToScene(road);
    sound->InitialData.SoundTip = kSoundTipTransport;
    // The source follows the axis line, while the road body built from that axis becomes its
    // parent.
    sound->Geometry = axis;
    sound->ParentBody = road;
    sound->KeepParentBody = true;
    TNRoad& r = sound->InitialData.Road;
    r.RoadWidth = rows[0];
    r.SoundHeight = 1.0;
    r.RoadTip = 0;
    r.RowsCount = 1;
    r.ShiftFromAxisLine = 0;
    sound->InitialData.isPulse = true;
    sound->InitialData.GetVariant();
    sound->InitialData.GetKorrScale();
    sound->InitialData.Teta = 12.57;
    // The local pointer is empty after the move, so only the returned one may be used from here
    // on.
    TSoundObj* made = RegisterNewSound(std::move(sound));
    // The source already names the road as its parent; this adds the link back from the road.
    road->LinkedSounds.push_back(made);
  } else if (kind == 1) {
    TRoom* room = world.LastSelectedRoom;
    // In a room the drawn heights are replaced, not shifted: with the centroid at 3.0 each vertex
    // ends at 3.1, so the line is level.
    if (room != nullptr)
      for (TXYZ& p : outline) p.z = room->Centroid.z + 0.1;
    TPolyLineBody* line = world.AddPolyLineBody(outline, kPolyLineFree, nullptr);
    if (line == nullptr) throw std::runtime_error("the line has fewer than two points");
    sound->InitialData.SoundTip = 0;
    sound->Geometry = line;
    if (room != nullptr) {
      sound->ParentRoom = room;
      sound->ParentFloor = room->ParentFloor;
      sound->ParentPoint = room->Centroid;
      // The body is reached through the room's floor, so a room without a floor gives a source
      // without a parent body.
      sound->ParentBody = room->ParentFloor != nullptr ? room->ParentFloor->ParentBody : nullptr;
      sound->KeepParentBody = true;
    }
    sound->InitialData.GetVariant();
    TSoundObj* made = RegisterNewSound(std::move(sound));
    if (room != nullptr) room->Sounds.push_back(made);
  } else {
    TPolyLineBody* line = world.AddPolyLineBody(outline, kPolyLineOnBody, FirstPointBody);
    if (line == nullptr) throw std::runtime_error("the line has fewer than two points");
    sound->InitialData.SoundTip = 0;
    sound->Geometry = line;
    // Read back from the line and not from FirstPointBody, so the source and its geometry name the
    // same parent. It may be null, which is why the link below is guarded.
    sound->ParentBody = line->ParentBody;
    sound->KeepParentBody = true;
    sound->ParentDeltaShift = kAttachedLineShift;
    sound->InitialData.GetVariant();
    sound->InitialData.Teta = 6.28;
    TSoundObj* made = RegisterNewSound(std::move(sound));
    if (line->ParentBody != nullptr) line->ParentBody->LinkedSounds.push_back(made);
  }
  WndTempPoints.clear();
  OperationState = TOperationState::osBegin;
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(this);
  RefreshScene();
  return true;
}

// Has no parameter rows: the height is a constant. The selected room takes precedence over the
// face under the first point when the parents and the direction are set.
bool TSceneViewForm::CreateAreaSound() {
  TWorld& world = *CurWorld;
  TRoom* room = world.LastSelectedRoom;
  TPolygonBody* area = world.AddPolygonBody(WndTempPoints, 1, FirstPointBody, FirstPointFace, room, false);
  // Without geometry the outline is thrown away and false is returned, so AddNewObject keeps the
  // typed values and the tool.
  if (area == nullptr) {
    platform::ShowMessage("Не удалось создать геометрию источника!");
    WndTempPoints.clear();
    OperationState = TOperationState::osBegin;
    RefreshScene();
    return false;
  }
  area->Height = kAreaSourceHeight;
  auto sound = std::make_unique<TSoundObj>(&world);
  sound->GeomTip = kSoundArea;
  sound->InitialData.SoundTip = 0;
  sound->Geometry = area;
  sound->ParentBody = area->ParentBody;
  bool joinsBody = false;
  if (room != nullptr) {
    sound->ParentRoom = room;
    sound->ParentFloor = room->ParentFloor;
    // Replaces the parent taken from the area: inside a room the source belongs to the body that
    // holds the room's floor.
    sound->ParentBody = room->ParentFloor != nullptr ? room->ParentFloor->ParentBody : nullptr;
    sound->ParentPoint = room->Centroid;
    // In a room the source faces straight up; outside it takes the normal of the face it was drawn
    // on.
    sound->ParentNormal = {0, 0, 1};
    sound->Direction = sound->ParentNormal;
  } else if (FirstPointFace != nullptr) {
    sound->ParentNormal = FirstPointFace->Normal;
    sound->Direction = sound->ParentNormal;
    // Set only outside a room, so a source is listed either with its room or with its body, not
    // with both.
    joinsBody = area->ParentBody != nullptr;
  }
  sound->KeepParentBody = true;
  sound->ParentDeltaShift = area->Height;
  sound->InitialData.DayHours = 16;
  sound->InitialData.NightHours = 8;
  sound->InitialData.GetVariant();
  TSoundObj* made = RegisterNewSound(std::move(sound));
  if (room != nullptr) room->Sounds.push_back(made);
  if (joinsBody) area->ParentBody->LinkedSounds.push_back(made);
  RefreshScene();
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(this);
  WndTempPoints.clear();
  OperationState = TOperationState::osBegin;
  return true;
}

// ---- The buttons -----------------------------------------------------------------------------------------

void TSceneViewForm::AddNewObject() {
  // Does nothing until the outline is finished. Each tool returns true when it ran to its end, and
  // only then are the typed values and the readout dropped. Exceptions stop here and leave the
  // outline drawn.
  if (CurWorld == nullptr) return;
  TCursorKeeper cursor(*GLSceneViewer1);
  if (OperationState != TOperationState::osEnd) return;
  try {
    const int kind = ObjTypeIndex();
    bool ranToEnd = false;
    switch (ActiveOperation) {
      case TWorldOperations::wDrawPolyline: ranToEnd = CreateFromPolyline(kind); break;
      case TWorldOperations::wDrawPolygon: ranToEnd = CreateFromPolygon(kind); break;
      case TWorldOperations::wAddLineSound: ranToEnd = CreateLineSound(kind); break;
      case TWorldOperations::wAddSurfaceSound: ranToEnd = CreateAreaSound(); break;
      default: return;
    }
    // What the person typed served this object; the next outline starts from the proposals.
    if (ranToEnd) typedObjParams_.clear();
    // ToolEnds looks at the cursor kept from before the creation, not at the busy one now showing.
    // With another cursor the tool stays active for the next outline.
    if (ranToEnd && cursor.ToolEnds()) {
      ActiveOperation = TWorldOperations::wDefault;
      GridPanel->hide();
      SceneLocked = false;
    }
    // Comes after the tool may have ended, because the status line it writes depends on
    // ActiveOperation.
    if (ranToEnd) ForgetOutlineReadout();
  } catch (const EBadParameter& e) {
    // The outline stays for the value to be corrected; nothing was made.
    qWarning("3D scene: nothing made from the outline: %s", e.what());
  } catch (...) {
    scene::ReportSceneFailure("AddNewObject");
    // What the world made before the failure stays; the outline stays for another try.
  }
}

void TSceneViewForm::BitBtn1Click() {
  // An outline still being drawn is finished first, as a right click on its last point would.
  if (OperationState == TOperationState::osInProcess && !TSceneEditTools::FinishOutline(*this)) return;
  AddNewObject();
  // AddNewObject does not report whether it made something, so the world counts as changed after
  // each press that gets this far.
  if (CurWorld != nullptr) CurWorld->Saved = false;
}

// The state is reset before the readout, so the status line already asks for the first vertex.
void TSceneViewForm::BitBtn2Click() {
  WndTempPoints.clear();
  OperationState = TOperationState::osBegin;
  FillGridPanel();
  ForgetOutlineReadout();
}

void TSceneViewForm::ForgetOutlineReadout() {
  HintText.clear();
  Tree.MouseHUDText->Text().Text.clear();
  StatusBar1->showMessage(QString::fromStdString(OutlineStatusHint()));
  GLSceneViewer1->update();
}

// Escape is consumed only when there was an outline to cancel; otherwise it goes on to the base
// class like other keys.
void TSceneViewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && CancelOutline()) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// False means there was nothing to cancel: either the tool draws no outline or no point has been
// set yet.
bool TSceneViewForm::CancelOutline() {
  if (!TSceneEditTools::IsOutlineTool(ActiveOperation) || WndTempPoints.empty()) return false;
  BitBtn2Click();
  return true;
}

// The text depends on the tool and on the state, so callers must change both before asking. A tool
// that draws no outline gets an empty text, which blanks the status line.
std::string TSceneViewForm::OutlineStatusHint() const {
  const TWorldOperations op = ActiveOperation;
  if (!TSceneEditTools::IsOutlineTool(op)) return {};
  switch (OperationState) {
    case TOperationState::osBegin:
      return "Щелчок левой кнопкой мыши — первая вершина.";
    case TOperationState::osInProcess:
      // The first part differs between area and line tools, the ending is common. The conversion
      // to std::string is needed for the joining, since two plain literals cannot be added.
      return std::string(TSceneEditTools::IsAreaTool(op)
                             ? "Щелчок у первой вершины — замкнуть контур; щелчок правой кнопкой мыши — "
                               "добавить вершину под указателем и замкнуть контур"
                             : "Щелчок правой кнопкой мыши — добавить последнюю вершину под указателем") +
             "; Esc или «Отмена» — отменить; Ctrl+Z — убрать последнюю вершину.";
    case TOperationState::osEnd:
      return "Контур завершён: «Создать» — создать объект; Esc или «Отмена» — отменить.";
  }
  return {};
}
