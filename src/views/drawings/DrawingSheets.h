#pragma once
// The sheets of the drawing-sheet editor: the sheet of the drawing sheet itself (page margins,
// plane bounds, the plan template of daylight sheets) and of every drawing item: the opacity row
// all items share, then the rows of every item class the item belongs to, in a fixed order. The
// rows reach the editor window through its host interface.

#include <string>
#include <vector>

class TProxyProperties;
class IProxyAction;
class TGDIPPlot;
class TCustomDrawingItem;

// What the drawing-sheet editor window offers its sheets.
class IDrawingEditorHost {
 public:
  virtual ~IDrawingEditorHost() = default;
  // Recomputes the page layout at screen resolution and repaints the sheet.
  virtual void DrawToForm() = 0;
  // The window's actions the rows attach; null while the window cannot offer one.
  virtual IProxyAction* RepaintForm() = 0;
  virtual IProxyAction* RepaintFormAndReFillGuide() = 0;
  virtual IProxyAction* SetFont() = 0;
  virtual IProxyAction* SetTextProps() = 0;
  virtual IProxyAction* SavePlaneTemplate() = 0;
  virtual IProxyAction* OpenPlaneTemplate() = 0;
  virtual IProxyAction* SaveMainSector() = 0;
  virtual IProxyAction* OpenMainSector() = 0;
  virtual IProxyAction* SaveStamp() = 0;
  virtual IProxyAction* OpenStamp() = 0;
};

namespace drawingsheets {

// The sheet of the drawing sheet, or of a drawing item. Without an object the empty sheet is shown
// and the engine's object, builder and after-edit operation stay; otherwise the after-edit
// operation is cleared (the text group's sheet sets it to the rebuild). A failure while the rows
// are made shows the empty sheet.
void AddGDIPlusPrintObjToProxy(TProxyProperties& engine, IDrawingEditorHost& host, TGDIPPlot* Obj);
void AddGDIPlusPrintObjToProxy(TProxyProperties& engine, IDrawingEditorHost& host, TCustomDrawingItem* Obj);

// The pick lists the item sheets share.
const std::vector<std::string>& LineStyleList();
const std::vector<std::string>& FillStyleList();
const std::vector<std::string>& EndSymbolList();
const std::vector<std::string>& ShownValueList();

}  // namespace drawingsheets
