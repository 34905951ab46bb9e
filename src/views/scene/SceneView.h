#pragma once
// The 3D scene window of one world (or of one building of it): a view of the world (TMirrorWnd)
// that keeps one scene object per model object, tagged with it, maps world metres into the
// scene cube of side 20, builds the scene when bound to a world, rebuilds it when the world asks
// and on a repaint redraws only what changed. A world may have any number of scene windows; all
// of them are in its MirrorWindows, the one the user activated last is its ActiveWnd.
//
// The class is implemented in files by concern:
//   SceneView.cpp          creation, layout, activation, closing, the view operations
//   SceneViewMapping.cpp   world-to-scene mapping, picking and the mouse plane
//   SceneViewBuild.cpp     binding, building, rebuilding, grids and removal
//   SceneViewRefresh.cpp   refreshing and the selection-state redraw
//   SceneViewBodies.cpp    scene objects of bodies, storeys, rooms, walls, openings, polygon
//                          objects and raster planes
//   SceneViewSounds.cpp    scene objects of sources, calculation points and measured distances
//   SceneViewFields.cpp    scene objects of calculated fields
//   SceneViewDiagrams.cpp  scene objects of sun-path diagrams
//   SceneViewDXF.cpp       scene objects of DXF drawings
//   SceneViewOverlay.cpp   the overlay's render event and drawing primitives
//   SceneViewOverlayFields.cpp   the overlay of fields and the legends
//   SceneViewOverlayObjects.cpp  the overlay of sources, calculation points, bodies and links
//   SceneViewOverlayDaylight.cpp the overlay of daylight rays, room cuts and insolation points
//   SceneViewCameras.cpp   cameras, zoom, wheel, rotation, camera target and the keypad
//   SceneViewOutput.cpp    image files, clipboard images, enlarged images and video
//   SceneViewPanels.cpp    the side panels and the object clipboard
//   SceneViewOutline.cpp   the outline and tool previews with their measurement texts
//   SceneViewMouse.cpp     the three mouse handlers of the viewer (SceneEditTools.h for the
//                          tools: SceneViewOutlineTools, SceneViewGeometryTools,
//                          SceneViewPlacing, SceneViewRoomTools, SceneViewLinkTools)
//   SceneViewKeys.cpp      the viewer's key-down and key-up commands
// The scene objects of each model kind are made by the builders of its table (SceneBuilders.h).

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GeometryTypes.h"
#include "daylight/GapRays.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/FieldOverlayLists.h"
#include "views/scene/SceneBuilders.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneCameraView.h"
#include "views/scene/SceneEditing.h"
#include "views/scene/SceneFonts.h"
#include "views/scene/SceneTree.h"
#include "views/scene/SceneViewerServices.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QAction;
class QMenu;
class QMessageBox;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TSceneViewer;
class TImgParamsForm;
namespace platform {
class TAviWriter;
}
class TWorld;
class TBody;
class TFloor;
class TFloorGap;
class TRoom;
class TRoomWall;
class TGap;
class TWall;
class TMyVertex;
class TEdge;
class TFace;
class TSoundObj;
class TMicrofObj;
class TPolygonBody;
class TPolyLineBody;
class TGLSRaster;
class TMeanSolarDiagramm;
class TSolarDiagramm;
struct TTraceResult;
class TDXFObject;
class TDelone;
class TWorldBasis;
class IScenePainter;

// The pixel width of a DXF entity of that thickness (metres) at the scale SK: whole pixels from
// 1 to 20.
int DXFLineWidth(double thickness, double SK);

// The message told once when the viewer draws without hardware acceleration, in a box that
// does not stop the work; the main window keeps in its settings that it was told.
inline constexpr const char* kSoftwareGlMessage =
    "Ваша видеокарта не поддерживает аппаратное ускорение OpenGL или установлены не все видеодрайверы!\n\r"
    "Тишеград полностью работоспособна, но скорость отрисовки графики значительно понижена, т.к. "
    "используется программная эмуляция OpenGL.";
// Whether that message was told (in this run, or in an earlier one as the settings say); tests
// and unattended runs set it beforehand.
bool SoftwareGlMessageShown();
void SetSoftwareGlMessageShown(bool shown);

// The hint of the ground-factor edit of the coordinate panel.
inline constexpr const char* kGroundFactorHint =
    "G - характеристика поверхности в пределах от 0 до 1 по ГОСТ 31295. При G=1 - отражений нет (пористая "
    "поверхность), при G=0 - полное отражение (твёрдая поверхность).";

// The picture file chosen for an image output, and whether its JPEG filter was chosen (else
// BMP): the format follows the filter, not the extension typed.
struct TPictureFile {
  std::string name;
  bool jpeg = true;
};

// The size of the enlarged image: the viewport times the whole part of the factor, at least once
// (a factor of 0 or less counts as 1).
QSize EnlargedImageSize(const QSize& viewport, double factor);
// The folder video recordings go to: "Plots" in the program's folder of the person's data
// ($XDG_DATA_HOME/hushgrove, ~/.local/share/hushgrove when that is not set).
std::string VideoCaptureFolder();
// A new file name there, "cap" + day-month-hour-minute-second + ".avi"; the folder is made when
// missing (throws when it cannot be).
std::string NewVideoCaptureFileName();

class TSceneViewForm : public QWidget,
                       public TMirrorWnd,
                       public IViewCommands,
                       public ISceneCameraView,
                       public ISceneWindow {
  Q_OBJECT

 public:
  explicit TSceneViewForm(QWidget* parent = nullptr);
  ~TSceneViewForm() override;

  // ---- The scene ----
  TSceneTree Tree;
  TSceneFontSet Fonts;
  // The builders this window calls (a copy of SceneBuilders() made at creation).
  TSceneBuilders Builders;

  // ---- Binding and the model ----
  TWorld* CurWorld = nullptr;
  // Set: the scene of this building alone; null: the whole world.
  TBody* CurBody = nullptr;
  TFloor* CurFloor = nullptr;
  bool SceneLocked = false;
  // The bodies of the object clipboard, and those offered by a copying window of another world.
  std::vector<TBody*> ObjectsForCopy;
  std::vector<TBody*> ExportedObjects;
  bool CanPaste = false;

  // ---- Picks of the editing tools ----
  TSceneHandle SelectedGraph;
  TSceneHandle PrevSelectedGraph;
  TMyVertex* SelectedVertex = nullptr;
  TEdge* SelectedEdge = nullptr;
  TRoom* SelectedRoom = nullptr;
  TRoomWall* SelectedRoomWall = nullptr;
  TSoundObj* SelectedSound = nullptr;
  TMicrofObj* SelectedMicrof = nullptr;
  TGap* SelectedGap = nullptr;
  // The daylight rays of a window picked in the room editing mode (a copy).
  TGapRays SelectedGapRay;
  TBody* FirstPointBody = nullptr;
  TFace* FirstPointFace = nullptr;
  // The outline's first point where the click found it (on a roof, say), before a field tool
  // lays it at 0: where the person sees it, and so where a click closes the outline on it.
  TXYZ FirstPointSeen{};
  TBody* gFindedBody = nullptr;
  TFace* gFindedFace = nullptr;
  // The hover highlight and the colour to give back.
  TSceneHandle PrevSceneObj;
  TVector4f PrevObjColor;
  double MetersPerPoint = 0;
  int WndTempPointIndex = -1;

  // ---- Mouse, key and hover state ----
  int mx = 0;
  int my = 0;
  bool WasMove = false;
  bool WasRightBtn = false;
  bool ShiftDown = false;
  bool AltDown = false;
  bool CtrlDown = false;
  bool WasWeel = false;
  bool IsOut = false;
  bool Use90 = false;
  std::string HintText;
  double MeasuredLength = 0;
  bool isRotateLeft = false;

  // ---- Binding, building, refreshing (SceneViewBuild.cpp, SceneViewRefresh.cpp) ----
  // Binds the window to the world (and a building of it, a storey) and sets the world box.
  void SetCurWorld(TWorld* w, TBody* fBody, TFloor* fFloor);
  // Builds the whole scene into the empty cubes.
  void PrepareWorld();
  // Clears the cubes and builds again; the grids and screen texts stay.
  void ReAddWorld();
  // Updates the scene after model changes: only what changed is redrawn.
  void RefreshScene();
  // Matches the grid objects to the world's coordinate grids.
  void RefreshNet();
  // Clears SoundCube and adds every noise source of the world again.
  void ReAddSounds();
  // Redraws one scene object and its sub-objects as their model objects need.
  void CheckSelectionState(TSceneNode* Obj);

  // ---- Mapping and picking (SceneViewMapping.cpp) ----
  // World metres to scene units and back; without a bound world the result is left untouched.
  void PointToScene(const TXYZ& p, TVector3f& result) const;
  TVector3f PointToScene(const TXYZ& p) const;
  void PointToSceneXYZ(const TXYZ& p, TXYZ& result) const;
  TXYZ PointToSceneXYZ(const TXYZ& p) const;
  void SceneToPoint(const TVector3f& v, TXYZ& result) const;
  TXYZ SceneToPoint(const TVector3f& v) const;
  // The first line object (by class name) under the pixel, nearest first; null when none.
  TSceneNode* GetClassPickedObject(int x, int y, const std::string& fClassName);
  // The point of the scene plane z = 0 under the pixel, in scene units (w 1).
  TVector4f MouseWorldPos(int X, int Y);
  // Called after zooming and on key presses; does nothing.
  void GetMetersPerPoint() {}
  // What picking reads of the viewer: the viewer itself unless tests put their own.
  ISceneViewerServices& ViewerServices();
  void SetViewerServices(ISceneViewerServices* services) { viewerServices_ = services; }

  // ---- The Add operations of the model kinds (through the builders) ----
  void AddPolygonBodyToScene(TPolygonBody* PLGBody);
  void AddRastepPolygon(TGLSRaster* Tex);
  void AddSolarDiagrammToScene(TMeanSolarDiagramm* diagramm);
  void AddDXFToScene(TDXFObject* DXF);
  void DrawDistances();

  // ---- Scene objects of bodies and the building interior (SceneViewBodies.cpp) ----
  // Draws the body into its cube (the first child of WorldCube tagged with it when none is
  // given): the selected look, or the normal look by the body's kind.
  void RedrawBody(TBody* Body, TSceneNode* BodyGraphObj = nullptr);
  // Storey outlines, the selected facade wall and the side labels of a screen.
  void AddDetails(TSceneNode* Parent);
  // The three outlines of a storey.
  void AddFloorToBody(TFloor* f, TSceneNode* ParentObj);
  // The outlines in the selected colour, with the rooms of a selected storey.
  void AddFloor(TFloor* f, TSceneNode* ParentObj);
  // Fills FloorCube with the rooms of a selected storey (null only empties it).
  void DrawFloor(TFloor* Floor);
  // Draws one room into its cube under FloorCube (made when there is none).
  void DrawRoom(TRoom* Room, TSceneNode* RoomGraphObj = nullptr);
  void AddRoom(TRoom* r, TSceneNode* ParentObj);
  void AddRoomWall(TRoomWall* w, TSceneNode* ParentObj);
  void AddGap(TGap* g, TSceneNode* ParentObj);
  void AddFloorGap(TFloorGap* g, TSceneNode* ParentObj);
  void RedrawPolygonBody(TPolygonBody* PLGBody, TSceneNode* BodyGraphObj = nullptr);
  // The scene objects the builder table makes by default (registered in SceneBuilders()).
  void MakeBodyObject(TBody* Body);
  void MakePolygonBodyObject(TPolygonBody* PLGBody);
  void MakeRasterPlane(TGLSRaster* Tex);

  // ---- Scene objects of sources, points and distances (SceneViewSounds.cpp) ----
  void RedrawSound(TSoundObj* snd, TSceneNode* GraphObj = nullptr);
  // One source label at pos (metres) under GraphObj.
  void DrawSndLabel(TSoundObj* snd, const TXYZ& pos, TSceneNode* GraphObj);
  void RedrawMicrof(TMicrofObj* Mic, TSceneNode* GraphObj = nullptr);
  void MakeSoundObject(TSoundObj* Snd);
  void MakeMicrofObject(TMicrofObj* Mic);
  void MakeDistances();
  // ---- Scene objects of fields (SceneViewFields.cpp) ----
  void MakeDeloneObject(TDelone* dl);
  // Rebuilds the field's objects when it asks for it (NeedRedraw); its visibility always.
  void RedrawDelone(TDelone* dl, TSceneNode* GraphObj = nullptr);

  // ---- Scene objects of sun-path diagrams (SceneViewDiagrams.cpp) ----
  void MakeSolarDiagrammObject(TMeanSolarDiagramm* diagramm);
  void RedrawSolarDiagramm(TMeanSolarDiagramm* diagramm, TSceneNode* GraphObj = nullptr);

  // ---- Scene objects of DXF drawings (SceneViewDXF.cpp) ----
  // The drawing's cube under TopoCube with its shown layers.
  void MakeDXFObject(TDXFObject* DXF);
  // Builds one layer into the drawing's cube (looked up when none is given) unless it is there.
  void AddDXFLayerToScene(TDXFObject* DXF, int LayerIndex, TSceneNode* DXFCube = nullptr);
  // Places the drawing at its height, builds the layers shown since, destroys those hidden and
  // shows or hides the kinds of the others by the drawing's flags.
  void RedrawDXF(TDXFObject* DXF, TSceneNode* GraphObj = nullptr);

  // The scene point raised by d metres.
  TVector3f Lifted(const TVector3f& v, double d) const;

  // ---- The overlay (SceneViewOverlay*.cpp) ----
  // The painter of the frame being drawn, for the time of a render event; the primitives draw
  // through it and draw nothing outside one.
  class TOverlayFrame {
   public:
    TOverlayFrame(TSceneViewForm& form, TSceneRenderContext& rci);
    ~TOverlayFrame();
    TOverlayFrame(const TOverlayFrame&) = delete;
    TOverlayFrame& operator=(const TOverlayFrame&) = delete;

   private:
    TSceneViewForm& form_;
    TSceneRenderContext* previous_;
  };
  // The primitives: world points in metres, sizes in pixels, Windows colours with an alpha.
  void DDrawPoint(const TXYZ& pnt, int Size, TColor Color, double alfa);
  // Does not catch: a failure reaches the caller.
  void DDrawLine(const TXYZ& p1, const TXYZ& p2, int Width, TColor Color, double alfa);
  void DDrawTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TColor Color, double alfa);
  void DDrawColorTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TColor Color1, TColor Color2,
                          TColor Color3);
  // A shaft with open heads at either end or both; sizes in metres or in percent of the length.
  void DDrawArrow(const TXYZ& p1, const TXYZ& p2, int LineWidth, bool p1Arr, bool p2Arr, bool inPercent,
                  double ArrowWidth, double ArrowLength, TColor Color, double alfa);
  // Draws nothing.
  void DDrawCut(TBody* Body);
  // One line strip, or a filled polygon.
  void DDrawXYZArr(const TAXYZ& arr, TColor Color, int LineWidth, bool isPolygon, double alfa);

  // Fields and legends (SceneViewOverlayFields.cpp).
  void DDrawDelone(TDelone* dl);
  void DDrawDeloneBorder(TDelone* dl);
  void DDrawDeloneCalcPoints();
  // With a unit, a band with it stands beside the legend: below a legend at the top of the
  // viewer, above one at its bottom.
  void DDrawLegend(TSceneRenderContext& rci, int ShemeIDX, int placement, const std::string& unit = {});
  void DDrawSimpleLegend(TSceneRenderContext& rci, double MinVal, double MaxVal, TColor MinColor, TColor MaxColor,
                         double BrickAlpha, double LegendStep, int placement);

  // Sources, calculation points, bodies and links (SceneViewOverlayObjects.cpp).
  void DDrawPointSoundsAndMicrofs(TSceneRenderContext& rci);
  // The air-dispersion stacks and points, the antennas and the EMI points.
  void DDrawFactorObjects();
  void DDrawBody(TBody* Body);
  void DDrawBodyLinks(TBody* Body);
  // The facade lines of calculation points whose points are not made yet, with their points.
  void DDrawMicrofLines(int PointSize, TColor PointColor);
  // The points of the facade grid while a facade wall is the last selected object.
  void DDrawMicrofsGrid(int PointSize, TColor PointColor);
  // The vertices and axes of the polyline objects of kinds 0 to 4.
  void DDrawPolyLineBodyes();
  // Draws nothing: drawings are scene objects.
  void DDrawDXF();
  // A sound-path trace: its ends, the world's trace polygons and the usable ways around.
  void DDrawTrace(const TTraceResult& Trace);

  // Daylight rays, room cuts and insolation points (SceneViewOverlayDaylight.cpp).
  void DDrawKEOCalcPoint();
  void DDrawMeanSolarDiagram(TMeanSolarDiagramm* SolarDiagramm);
  void DDrawGapRaysArray();
  void DDrawRoomCuts(TRoom* Room);
  // The window's own picked rays (SelectedGapRay) while its room is the last selected one.
  void DDrawSelectedGapRay();
  // The world's sun-path diagram: the rays to the first and last sunlit ticks and to the ends of
  // the shaded runs, with the runs' tracks.
  void DDrawSolarDiagram(TSolarDiagramm* SolarDiagramm);

  // ---- Cameras and navigation (SceneViewCameras.cpp) ----
  // The automatic rotation around the camera target (250 ms until the mouse sets it).
  QTimer* RotateTimer = nullptr;
  // The camera the viewer looks through.
  TSceneCamera CurrentCamera() const;
  // 0 the perspective camera, 1 the plan camera (is2D), 2 the view out of a window; another
  // index keeps the camera. The scene is refreshed either way.
  void SetCurrentCamera(int idx);
  // The camera as a camera record: plan mode, focal length, and the scene positions of the
  // camera and of its target.
  TGLSCameraPosition CameraPosition() const override;
  void ApplyCameraPosition(const TGLSCameraPosition& position) override;
  void ApplyFullExtent(const TGLSCameraPosition& extent3D, const TGLSCameraPosition& extent2D) override;
  void FitFullExtent(TGLSCameraPosition& extent3D, TGLSCameraPosition& extent2D) override;
  // What the full view shows, in metres: the building of a building's scene; else the world's
  // plan box, as high as its visible bodies reach (the box itself is as high as it is wide).
  std::array<TXYZ, 2> FullExtentBox() const;
  // Zooms in (positive) or out by the percentage.
  void DoZoom(double ZoomPercent);
  void CameraToPoint(const TXYZ& p) override;
  // One coordinate of the camera's or its target's scene position; a text that is no number
  // throws EConvertError.
  void SetCameraX(const std::string& val);
  void SetCameraY(const std::string& val);
  void SetCameraZ(const std::string& val);
  void SetTargetObjX(const std::string& val);
  void SetTargetObjY(const std::string& val);
  void SetTargetObjZ(const std::string& val);
  void RotateTimerTimer();
  // One wheel turn over the viewer: away from the person when WheelDelta is above 0.
  void GLSceneViewer1MouseWheel(int WheelDelta, bool Ctrl);
  void GLSceneViewer1DblClick();
  void GLSceneViewer1MouseEnter();
  void GLSceneViewer1MouseLeave();
  // The keypad commands; only keys typed into the viewer (Sender) are commands.
  void FormKeyPress(const QObject* Sender, char Key);

  // ---- Image and video output (SceneViewOutput.cpp) ----
  // What the outputs ask and render through; tests put their own.
  std::function<std::optional<TPictureFile>()> AskPictureFile;
  // Shows the image-size dialog modally; true when closed with OK.
  std::function<bool(TImgParamsForm&)> ShowImgParams;
  // The scene through the current camera as an image of that size.
  std::function<QImage(int, int)> RenderImage;
  // The viewer's current frame.
  std::function<QImage()> ViewerFrame;
  // The video clock (one frame every 40 ms) and the recording.
  QTimer* GLCadencer2 = nullptr;
  std::unique_ptr<platform::TAviWriter> GLAVIRecorder1;
  // The viewer's size in pixels.
  QSize ViewportSize() const;
  // "Сохранить сцену в файл", "Сохранить сцену в буфер обмена", "Печать сцены".
  void SaveSceneToFile();
  void SaveSceneToClipBoard();
  void Print();
  // Nothing.
  void ScreenShootToBuffer();
  void ScreenShootToFile(const std::string& fName);
  // Starts recording into the file at the viewer's size; false when it did not start (or one is
  // already running).
  bool StartVideoCapture(const std::string& fFileName);
  // Ends the recording and keeps its file; a failure to finish the file is thrown.
  void StopVideoCapture();
  bool VideoRecording() const;
  // One tick of the video clock: one frame of the viewer.
  void GLCadencer2Progress();
  // The video command: stops a recording (false), else starts one into a new file of the video
  // folder (true), or tells "Не удалось начать запись видео!" and answers false.
  bool ToggleVideoCapture();

  // ---- Side panels and the object clipboard (SceneViewPanels.cpp) ----
  QMenu* PopupMenu1 = nullptr;
  QAction* EditCopy1 = nullptr;
  QAction* EditPaste1 = nullptr;
  QAction* EditCut1 = nullptr;
  // The coordinate grid of the outline (or of the selected vertices), while the panel shows.
  void FillGridPanel();
  // The object kinds of the current drawing tool, the first chosen, and their parameter rows.
  void FillPolygonDlgPanel();
  void SetObjPropsValueListEditor();
  // The kind chosen in ObjTypeRadioGroup (-1 none).
  int ObjTypeIndex() const;
  void ObjTypeRadioGroupClick();
  void StringGrid1Click();
  // Enter or Tab applies the grid to the outline; Delete removes the row's point.
  void StringGrid1KeyDown(int Key);
  // The scene window's part of the pointer tool: no tool, no outline, the panel hidden.
  void SetPointerMode();
  void SpeedButton1Click();
  void SpeedButton2Click();
  // Enter or Tab in the coordinate panel's edits.
  void X1EditKeyDown();
  void VX1EditKeyDown();
  void VX2EditKeyDown();
  void GEditKeyDown();
  void EditCopy1Execute();
  void EditCut1Execute();
  void EditPaste1Execute();
  void PopupMenu1Popup();
  void Panel2Click();

  // ---- Objects from outlines (SceneViewCreate.cpp) ----
  // Makes the objects of the chosen kind from the finished outline ("Создать").
  void AddNewObject();
  // "Создать": AddNewObject, and the world is marked unsaved.
  void BitBtn1Click();
  // "Отмена": the outline is thrown away, finished or still being drawn.
  void BitBtn2Click();
  // Throws away the outline of a drawing tool (the tool stays); false when there was none.
  bool CancelOutline();
  // The status line while an outline is drawn or waits to be made into an object: how to
  // finish it and how to cancel it; empty for other tools and states.
  std::string OutlineStatusHint() const;
  // The outline is gone (made into an object or thrown away): the lengths measured along it leave
  // the pointer's label and the status line, which says what the tool waits for now.
  void ForgetOutlineReadout();

  // ---- The outline and tool previews (SceneViewOutline.cpp) ----
  // Draws the outline and the previews of the tool in force, and makes HintText.
  void DDrawTempPoints(TSceneRenderContext& rci);
  // The first row of the grid that differs from the outline moves its point.
  void ResetWndTempPoints();

  // ---- Mouse and keyboard editing (SceneViewMouse.cpp, SceneViewKeys.cpp) ----
  // The viewer's handlers; X, Y are viewer pixels. Each mouse handler keeps its failures to
  // itself; a mouse event that arrives while one runs (inside a dialog it opened) is ignored.
  void GLSceneViewer1MouseDown(TViewerButton Button, TViewerShift Shift, int X, int Y);
  void GLSceneViewer1MouseMove(TViewerShift Shift, int X, int Y);
  void GLSceneViewer1MouseUp(TViewerButton Button, TViewerShift Shift, int X, int Y);
  // Their failures are shown in a message box.
  void GLSceneViewer1KeyDown(int& Key, TViewerShift Shift);
  void GLSceneViewer1KeyUp(int& Key, TViewerShift Shift);
  // A window on the world's selected room wall at WndTempPoint, through the opening dialog
  // (SceneViewRoomTools.cpp).
  void AddNewGap();
  // The modal dialogs of the tools (the program's run them; tests put their own).
  TSceneEditDialogs Dialogs;
  // The facade wall of the face hit by the last mouse-up, or null.
  TWall* gFindedWall = nullptr;

  // ---- ISceneWindow ----
  TWorld* SceneWorld() const override { return CurWorld; }

  // ---- TMirrorWnd ----
  // Each notification is a boundary of the window: what the window fails to show is told by it
  // (views/kit/WorldNotifications.h), and the world's operation stands.
  bool IsSceneWindow() const override { return true; }
  void RepaintMirror() override;
  void RebuildMirror() override;
  void RenderMirror() override;
  void DeleteObjectFromScene(const TWorldBasis* obj) override;
  void AddBodyToScene(TBody* body) override;
  void AddSoundToScene(TSoundObj* sound) override;
  void AddMicrofToScene(TMicrofObj* microf) override;
  void AddDeloneToScene(TDelone* field) override;
  void ForgetSelectedObjects() override;
  // The world is going: the window lets go of it and closes without asking anything.
  void CloseMirror() override;

  // ---- IViewCommands: what the main window's commands ask of a scene window
  // (SceneViewCommands.cpp) ----
  TMirrorKind MirrorKind() const override { return TMirrorKind::SceneWindow; }
  void SetViewCursor(TViewCursor cursor) override;
  void SetViewerCursor(TViewCursor cursor) override;
  void ShowSidePanel(bool show) override;
  void RefreshView() override;
  void FocusView() override;
  void SelectCamera(int index) override;
  void RedrawBodyInView(TBody* body) override;
  void UnlockScene() override;
  void FillSidePanel() override;
  void ZoomView(double percent) override;
  void SaveViewToFile() override;
  void SaveViewToClipboard() override;
  void PrintView() override;
  bool ToggleViewVideoCapture() override;

  // ---- Events ----
  void FormCreate();
  // The window became the active one.
  void FormActivate();
  // The three render events of the scene.
  void GLDirectOpenGL1Render(TSceneRenderContext& rci);
  void GLDirectRender(TSceneRenderContext& rci);
  void GLDirectOpenGL2Render(TSceneRenderContext& rci);

  // ---- The form's widgets ----
  QWidget* Panel4 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* GridPanel = nullptr;
  QGroupBox* CoordsGroupBox = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QWidget* PolygonDlgPanel = nullptr;
  QGroupBox* ObjTypeRadioGroup = nullptr;
  QButtonGroup* ObjTypeButtons = nullptr;
  QGroupBox* ObjPropsGroupBox = nullptr;
  QTableWidget* ObjPropsValueListEditor = nullptr;
  QWidget* Panel5 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  TSceneViewer* GLSceneViewer1 = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget* Panel3 = nullptr;
  QLineEdit* X1Edit = nullptr;
  QLineEdit* X2Edit = nullptr;
  QLineEdit* X3Edit = nullptr;
  QWidget* Panel6 = nullptr;
  QLineEdit* VX1Edit = nullptr;
  QLineEdit* VY1Edit = nullptr;
  QLineEdit* VZ1Edit = nullptr;
  QLineEdit* VX2Edit = nullptr;
  QLineEdit* VY2Edit = nullptr;
  QLineEdit* VZ2Edit = nullptr;
  QLabel* PLEdgeLabel = nullptr;
  QWidget* Panel7 = nullptr;
  QLineEdit* GEdit = nullptr;
  QCheckBox* GForAllCheckBox = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  // Escape pressed anywhere in the window (the side panel has the focus after an outline is
  // finished) throws a drawing tool's outline away.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend struct TSceneEditTools;
  void BuildLayout();
  QWidget* BuildGridPanel();
  QWidget* BuildCoordinatePanel();
  void BindRenderEvents();
  void ReportSoftwareGl();
  // Brings the note on drawing without acceleration in front of the window, once.
  void ShowSoftwareGlNote();
  QPointer<QMessageBox> softwareGlNote_;
  // FormClose: true when the window may go.
  bool FormClose();
  // The window's following of a change its world told it, told by the window when it fails.
  void FollowWorld(const std::function<void()>& step);
  // The world's box and delta for the whole-world scene.
  void TakeWorldBounds();
  void FillCoordinatePanel();
  void ShowCoordinateSubPanel(QWidget* panel);
  // Makes FloorCube again when a rebuild destroyed it; returns it.
  TSceneNode* EnsureFloorCube();
  // Clears every window field that names the model object, and takes it out of the clipboard.
  void ForgetModelObject(const TWorldBasis* obj);
  // Calls a builder with the window, when the table has one; failures are the builder's.
  template <typename F, typename... Args>
  void Call(const F& builder, Args... args) {
    if (builder) builder(*this, args...);
  }

  // The room redrawn after every zoom.
  void AfterZoom();
  void SetCameraCoordinate(bool target, int axis, const std::string& val);
  // The edge keys of edge editing with Shift and Ctrl held; false when they do not apply.
  bool KeypadEdgeCommand(char Key);
  // Moving and turning the selection with Shift held, and the readout of the sums.
  void KeypadSelectionCommand(char Key);
  void BindViewerEvents();
  void InitOutputHooks();
  void BindPanelEvents();
  // The parameter rows the person typed for the current drawing tool, by row caption: they stay
  // when the panel is filled again as the outline is finished, until an object is made from
  // them or the tool changes.
  std::map<std::string, std::string> typedObjParams_;
  TWorldOperations paramsTool_ = TWorldOperations::wDefault;
  bool fillingObjParams_ = false;
  bool IsLineTool() const;
  bool ReadEdits(QLineEdit* x, QLineEdit* y, QLineEdit* z, TXYZ& p) const;
  void MoveEditedVertex(TMyVertex* vertex, const TXYZ& p);
  // Puts the selected bodies on the clipboard with their outlines; false when there is none.
  bool TakeSelectionForCopy();
  // Copying or moving (tool) of the bodies taken; a failure is told as the command's.
  void StartClipboardTool(TWorldOperations tool, const char* command);
  void ImportOfferedBodies();
  // Moves a cut body to where it is pasted; a failure leaves it where it stood and is told with
  // the body's name (false).
  bool MovePastedBody(const TXYZ& place, TBody& body);
  void EndClipboard();
  // The value texts of the parameter rows, and the first count of them as numbers (those
  // before firstNumber are texts); a row that is missing or no number throws.
  std::vector<std::string> ParameterTexts() const;
  std::vector<double> ReadParameterRows(std::size_t count, std::size_t firstNumber) const;
  TSoundObj* RegisterNewSound(std::unique_ptr<TSoundObj> made);
  // The road's axis, following the relief or flat as the person chooses.
  TPolyLineBody* RoadAxis(const TAXYZ& outline);
  void AfterCreation();
  // The object tree shows what was made; the selection is let go and the scene refreshed.
  void ShowMadeObjects();
  void RedrawRelief();
  // Each answers whether it ran to its end.
  bool CreateFromPolyline(int kind);
  bool CreateFromPolygon(int kind);
  bool CreateLineSound(int kind);
  bool CreateAreaSound();
  // How the outline family draws and words its lengths.
  struct TOutlineLook {
    std::string segmentCaption;
    std::string totalCaption;
    std::string hintTail;
    const char* pattern;
    bool space;
    bool closing;
    bool highlight;
    std::optional<double> lift;
  };
  void BeginOutlineSegments(TColor color);
  void OutlineSegment(const TXYZ& a, const TXYZ& b, TColor color, double alpha);
  void EndOutlineSegments();
  void DrawOutlineFamily(const TOutlineLook& look);
  void DrawRectanglePreview();
  void DrawVertexEditPreview();
  bool DrawGapEditPreview();
  bool DrawFloorGapPreview();
  void DrawRoomEditPreview();
  void DrawCopyPreview();
  void DrawManualSolarPointPreview();
  void DrawBalconyPreview();
  // False when the tool's preview ends the frame before the tail.
  bool DrawOperationPreview();
  void DrawOutlineTail();
  // The cursor moved onto the perpendicular to the outline's last segment at its last point.
  static TXYZ RightAngleCursor(const TAXYZ& P, const TXYZ& cursor);
  void FillImgParams(TImgParamsForm& dialog, bool jpeg) const;
  // The size typed into the dialog, or the viewport's when either edit holds no integer.
  QSize ImgParamsSize(const TImgParamsForm& dialog) const;
  // The viewer's frame at the recording's size, as JPEG.
  std::vector<std::uint8_t> VideoFrame();
  QSize videoSize_;

  ISceneViewerServices* viewerServices_ = nullptr;
  // The render context of the overlay being drawn, or null.
  TSceneRenderContext* overlay_ = nullptr;
  IScenePainter& OverlayPainter();
  // The overlay's vertex lists of the fields drawn (edges and nodes), kept from frame to frame;
  // those of fields no longer shown are let go after each render event.
  std::unordered_map<const TDelone*, TFieldOverlayLists> fieldOverlays_;
  TSceneMappingOfPoints MappingOfPoints() const;
  // Lets go of the lists of the fields the render event no longer draws.
  void ForgetHiddenFieldOverlays();
  // Eight lines from the apex to the window between right and left at the two heights.
  // One cut of a window's rays: the view sector strip (room cuts only), the facade sector with its
  // sub-sectors (all of them, or only SecIDX for the picked rays) and the sky sector.
  void DDrawRaysCut(const TGapRays& C, bool pickedRays);
  void DDrawSectorPyramid(const TXYZ& apex, const TXYZ& right, const TXYZ& left, double down, double up,
                          TColor color);
  // The world asked the window to close: nothing is asked and the world is not called back.
  bool closingByWorld_ = false;
};
