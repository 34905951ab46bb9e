#pragma once
// The property inspector's engine: one per value-list editor of a window. A sheet builder
// (Add<Kind>ToProxy) fills it with rows bound into the object shown; the engine puts the rows
// into the editor, keeps group rows' expanded state across rebuilds, accepts typed, picked and
// clicked values, runs the callbacks the builder attached, keeps an undo history of text edits
// and tells the main window that the project changed.
//
// The engine's methods live in:
//   ProxyProperties.cpp         rows, the builder protocol, fill, summaries, rebuild, purge
//   ProxyPropertiesEditing.cpp  validate, keys, undo, the ellipsis button and mouse clicks
//   ProxyPropertiesDisplay.cpp  drawing cells, hovering and selecting
//   GridRasterSheets.cpp        the sheets of coordinate grids and raster underlays
//   BodySheets.cpp              the body sheet and the sheets of polygon and polyline bodies
//   SoundSheets.cpp             the noise source's tree sheet and the dialog's general sheet
//   VentSheets.cpp              the general sheet's ventilation and duct-network sections
//   RoadSheets.cpp              the general sheet's transport section
//   SoundGeometrySheets.cpp     the dialog's geometry and directivity sheets
//   CalcParamsSheets.cpp        the world's noise calculation parameters ("Акустика")
//   GroupSheets.cpp             the group sheets and the point and field list sheets
//   MicrofSheets.cpp            the calculation point's tree sheet and the point dialog's sheet
//   FieldSheets.cpp             the calculated field's sheet
//   WorldSheets.cpp             the project settings and the project's default properties
//   InteriorSheets.cpp          storeys, rooms, openings, room walls, slabs and facade walls
//   SurfaceRowGroups.cpp        row groups the world, body, wall, slab and opening sheets share
//
// Lifetimes: rows are shared; a rebuild inside a handler parks the old rows until the outermost
// handler returns, so a row whose callback rebuilt the sheet still runs its remaining callbacks.
// LastActItem, LastValidateItem and undo records hold weak references; an undo record whose row
// is gone is found again in the current sheet when that shows the same object with the same
// builder (same position and caption), else it does nothing. A sheet names the objects its rows
// bind into; when the world frees one of them, or closes, the engine shows the empty sheet.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/kit/CellPainter.h"
#include "views/kit/ProxyItem.h"
#include "views/kit/ValueListEditorIntf.h"
#include "world/PurgeListener.h"

class TWorld;
class TCoordNet;
class TGLSRaster;
class TTexture;
class TPolygonBody;
class TPolyLineBody;
class TBody;
class TFloor;
class TRoom;
class TGap;
class TFloorGap;
class TRoomWall;
class TRoomFloorWall;
class TWall;
class IGuideHost;
class ISoundDialogHost;
class TSoundObj;
class TSoundsGroup;
class TMicrofsGroup;
class TDeloneGroup;
class TBodiesGroup;
class TMicrofObj;
class TDelone;
class IMicrofDialogHost;

// The objects a sheet binds into (the shown object and its owners) and the world they belong to.
struct TSheetBinding {
  TWorld* World = nullptr;
  std::vector<const void*> Objects;
};

// One undo record: the text the row showed before the edit and the row, with an exact copy of
// the values the edit changed and where the row stood, to find it again after a rebuild.
struct TPPHistory {
  std::string Value;
  std::weak_ptr<TProxyItem> Item;
  TPPSnapshot Before;
  const void* Object = nullptr;
  std::string Builder;
  int Position = -1;
  std::string Key;
  // The objects the edited sheet bound into.
  std::shared_ptr<const TSheetBinding> Sheet;
  std::uint64_t Id = 0;
};

// The builder that filled the current sheet: its name and how to run it again on the same object.
struct TSheetProc {
  std::string Name;
  std::function<void()> Run;
  explicit operator bool() const { return static_cast<bool>(Run); }
};

struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  // The left mouse button is held.
  bool Left = false;
};

enum class TMouseButton { Left, Right, Middle };

// Key codes the engine reacts to.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyZ = 90;

// The engine's glyphs and action icons: group glyphs and check boxes at the cell's left, icons
// 16 pixels wide with 2 between them, the last ending 2 pixels before the cell's right edge.
inline constexpr int kIconWidth = 16;
inline constexpr int kIconStep = 18;
inline constexpr int kLevelIndent = 12;
inline constexpr int kCheckBoxWidth = 16;

class TProxyProperties : public IPurgeListener {
 public:
  using TRows = std::vector<std::shared_ptr<TProxyItem>>;

  TProxyProperties();
  ~TProxyProperties() override;
  TProxyProperties(const TProxyProperties&) = delete;
  TProxyProperties& operator=(const TProxyProperties&) = delete;

  // Makes fEditor the editor the engine draws into and creates the colour dialog from it. The
  // window wires the editor's events to the handlers below.
  void SetEditor(IValueListEditor* fEditor);

  // ---- Builder protocol ----
  // Runs a builder: empties the rows, records the object, the builder and the objects the sheet
  // binds into, runs body (which appends rows in display order, a group before its children) and
  // fills the editor. When body fails, the rows built so far are shown (or the empty sheet with
  // emptyOnFailure) and the failure is reported. The object shown again by the same builder is
  // built as ReAddValuseList builds it.
  void BuildSheet(const void* obj, TSheetProc proc, TSheetBinding binding, const std::function<void()>& body,
                  bool emptyOnFailure = false);
  // A new row with that caption appended to the sheet.
  std::shared_ptr<TProxyItem> AddRow(TProxyItem* parent, TPPKind kind, TPPType type, std::string key);
  // A new row that edits the named property of the object.
  std::shared_ptr<TProxyItem> AddPropertyRow(TProxyItem* parent, TPPKind kind, std::string key, Reflectable& obj,
                                             std::string property);
  // A new read-only row showing a text filled when the sheet is built.
  std::shared_ptr<TProxyItem> AddFixedRow(TProxyItem* parent, TPPKind kind, TPPType type, std::string key,
                                          std::string text);
  // Shows the empty sheet; CurObject and CurProc stay.
  void AddEmptyList();
  // Frees every row, the last first.
  void ClearValuesList();
  // Runs the current sheet's builder again on its object: groups keep their state, the current
  // row stays the row of the same caption in the same groups, and the editor shows no in-place
  // editor until the person goes on.
  void ReAddValuseList();
  // Puts the rows into the editor.
  void FillValuesList();
  // The row shown at an editor row; none for a negative row or a row not shown.
  TProxyItem* GetItemByRow(int Row) const;
  // Recomputes a group row's summary "[a; b; c]" of its children's values ("" without children).
  void SetExpandValue(TProxyItem& Item);

  // ---- Editing ----
  // Accepting a typed or picked text: a text the row's value cannot take (no number, a number out
  // of the object's range) is refused with a message naming the row and the reason, and the old
  // value shows again.
  void OnValidate(int ACol, int ARow, const std::string& KeyName, const std::string& KeyValue);
  void OnKeyDown(int& Key, TShiftState Shift);
  void EditButtonClick();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);

  // ---- Display (ProxyPropertiesDisplay.cpp) ----
  // Draws the caption (ACol 0) or value (ACol 1) cell of an editor row into its rectangle.
  void DrawCell(int ACol, int ARow, const TCellRect& Rect, bool Selected, ICellPainter& Painter);
  // The mouse moved over the editor (client coordinates): the column splitter and the hints.
  void MouseMove(TShiftState Shift, int X, int Y);
  // Whether the cell may become the current one.
  bool OnSelectCell(int ACol, int ARow);

  // ---- Sheets of grids and rasters (GridRasterSheets.cpp) and outline bodies (BodySheets.cpp) ----
  void AddNetToProxy(TCoordNet* Obj);
  void AddTextureToProxy(TGLSRaster* Obj);
  void AddBigTextureToProxy(TTexture* Obj);
  void AddPolygonBodyToProxy(TPolygonBody* Obj);
  void AddPolyLineBodyToProxy(TPolyLineBody* Obj);
  // Relief, building, road, screen, forest strip or ground area, by the body's kind.
  void AddBodyToProxy(TBody* Obj);
  // ---- Sheets of noise sources (SoundSheets.cpp, VentSheets.cpp, RoadSheets.cpp,
  //      SoundGeometrySheets.cpp); the dialog sheets call the dialog through ParentForm ----
  void AddSoundToProxy(TSoundObj* Obj);
  void AddSoundPropsToProxy(TSoundObj* Obj);
  void AddSoundPointGeometryToProxy(TSoundObj* Obj);
  void AddSoundLineGeometryToProxy(TSoundObj* Obj);
  void AddSoundSurfaceGeometryToProxy(TSoundObj* Obj);
  void AddSoundDirectivityToPrixy(TSoundObj* Obj);
  // The noise calculation parameters of the world's commander.
  void AddAcousticsToProxy(TWorld* Obj);
  // ---- Group and list sheets (GroupSheets.cpp) ----
  void AddSoundsGroupToProxy(TSoundsGroup* Obj);
  void AddMicrofsGroupToProxy(TMicrofsGroup* Obj);
  void AddDeloneGroupToProxy(TDeloneGroup* Obj);
  void AddBodiesGroupToProxy(TBodiesGroup* Obj);
  void AddMicrofsListToProxy(TWorld* Obj);
  void AddFieldsListToProxy(TWorld* Obj);
  // ---- Calculation point sheets (MicrofSheets.cpp) ----
  void AddMicrofToProxy(TMicrofObj* Obj);
  void AddMicrofPropsToProxy(TMicrofObj* Obj);
  // ---- The calculated field's sheet (FieldSheets.cpp) ----
  void AddDeloneToProxy(TDelone* Obj);
  // ---- The project settings (WorldSheets.cpp) ----
  void AddWorldToProxy(TWorld* Obj);
  // ---- The building's interior (InteriorSheets.cpp) ----
  void AddFloorToProxy(TFloor* Obj);
  void AddRoomToProxy(TRoom* Obj);
  void AddGapToProxy(TGap* Obj);
  void AddFloorGapToProxy(TFloorGap* Obj);
  void AddRoomWallToProxy(TRoomWall* Obj);
  void AddRoomFloorWallToProxy(TRoomFloorWall* Obj);
  void AddWallToProxy(TWall* Obj);
  // Undoes the last text edit.
  void UnDoEdits();

  // Left edge of icon index of count icons in a cell ending at cellRight, and the icon under x
  // (strictly inside its 16 pixels), -1 when none.
  static int IconLeft(int cellRight, int count, int index);
  static int IconAt(int cellRight, int count, int x);

  // Tells the main window that the project changed (it marks the active world unsaved).
  static void PostProjectModified();

  // The objects the current sheet binds into (none without a sheet).
  std::vector<const void*> SheetObjects() const;
  TWorld* SheetWorld() const;
  // Shows the empty sheet when the current one binds into a world other than this one; true
  // when it did.
  bool ForgetSheetOutside(const TWorld* world);

  // The failures of handlers and builders, reported to the person as they happen.
  const std::vector<std::string>& Failures() const { return failures_; }

  // ---- The world's purge path ----
  void ObjectsPurged(const TFreedObjects& freed) override;
  void WorldClosing(const TWorld& world) override;

  // ---- Data ----
  TRows ProxyItems;
  // The previous sheet's rows while a rebuild runs.
  TRows OldItems;
  std::weak_ptr<TProxyItem> LastActItem;
  std::weak_ptr<TProxyItem> LastValidateItem;
  int CurTopRow = 0;
  std::vector<TPPHistory> History;
  IValueListEditor* Editor = nullptr;
  int OldX = 0;
  int OldY = 0;
  bool CanShowCapt = false;
  std::function<void()> AfterEachValidateProc;
  const void* CurObject = nullptr;
  // The object tree window when it hosts the engine; its operations are attached by the sheets.
  IGuideHost* GuideHost = nullptr;
  // The noise source dialog when it hosts the engine.
  ISoundDialogHost* ParentForm = nullptr;
  // The calculation point dialog when it hosts the engine.
  IMicrofDialogHost* MicrofHost = nullptr;
  std::unique_ptr<IColorDialog> ColorDLG;
  TSheetProc CurProc;

 private:
  // Counts nested handlers; the outermost one frees the rows parked while it ran.
  class THandlerScope {
   public:
    explicit THandlerScope(TProxyProperties& engine);
    ~THandlerScope();
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

   private:
    TProxyProperties& engine_;
  };

  // Runs a handler's body inside a handler scope; a failure ends it and is reported.
  void Guarded(const std::function<void()>& body);
  void ReportFailure(const std::string& what);
  // Takes the rows out of the sheet, keeping them until no handler uses them.
  void DropRows();
  void ReleaseParkedRows();
  void FillEditor();
  // Runs a build of the current object's sheet as a rebuild: the old rows are kept until the new
  // sheet is filled, which takes their groups' state, and the editor is held.
  void Rebuild(const std::function<void()>& build);
  // Where a row stands in the sheet for the person: its caption after those of its groups, and
  // how many shown rows before it stand there too.
  static std::string PlaceOf(const TProxyItem& row);
  // The width the widest caption shown takes with its indent and icons.
  int CaptionsWidth() const;
  void ForgetSheet();
  void Listen(TWorld* world);

  std::shared_ptr<TProxyItem> RowAt(int editorRow) const;
  int PositionOf(const TProxyItem* row) const;
  // The row of a weak reference when it is still in the sheet, else the row at that position
  // with that caption when the sheet shows the same object with the same builder.
  std::shared_ptr<TProxyItem> Resolve(const std::weak_ptr<TProxyItem>& row, int position, const std::string& key,
                                      const TPPHistory& record) const;
  TPPSnapshot TakeSnapshot(const TProxyItem& row) const;
  void AppendChildShots(const TProxyItem& group, std::vector<TPPSnapshot::TChild>& out) const;
  void RestoreSnapshot(TProxyItem& row, const TPPHistory& record);
  // Recomputes the parent's summary and writes it at the parent's own line when it differs.
  void ShowParentSummary(TProxyItem& parent);
  // Stores an edited text with its undo record, mark and callbacks; the refusal when the row's
  // value cannot take the text (then nothing changed).
  std::string AcceptEdit(const std::shared_ptr<TProxyItem>& row, const std::string& KeyValue);
  void Execute(IProxyAction* action);
  void ToggleCheckBox(const std::shared_ptr<TProxyItem>& row);
  void PickColour(const std::shared_ptr<TProxyItem>& row);
  void RunActionIcon(const std::shared_ptr<TProxyItem>& row, IProxyAction* action, bool captionIcon);

  int handlerDepth_ = 0;
  bool rebuilding_ = false;
  // The place of each line of the last fill, by line: the current row is found again by it.
  std::vector<std::string> linePlaces_;
  TRows parked_;
  std::shared_ptr<const TSheetBinding> sheet_;
  std::vector<TWorld*> listened_;
  std::vector<std::string> failures_;
  std::uint64_t nextRecordId_ = 1;
};
