#pragma once
// The object tree window "Указатель": the tree of the active world's objects, the inspector of
// the selected one, the tool buttons and the pages. A thin view of TGuideTree: clicks, keys and
// drops on the tree go to the model, and the widgets show the model again after each: the tree
// through its item model, which changes only the rows a command changed.

#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

#include "views/inspector/BodyGridPages.h"
#include "views/inspector/GuideItemModel.h"
#include "views/inspector/GuideTree.h"
#include "views/inspector/UnderlayTree.h"
#include "views/kit/ProxyProperties.h"
#include "views/inspector/StateIconTree.h"
#include "views/catalogue/CatalogueRequester.h"
#include "views/kit/SceneShell.h"

class QTabWidget;
class QToolButton;
class ValueListEditor;
class TGuideForm;
class TAgregatsForm;
class BodyPageWidget;
class UnderlayPageWidget;

// The tree view: it reports clicks (on a node and on the state icon), keys and drops.
class GuideTreeView : public QTreeView {
 public:
  // The format of a drag of the tree's selected node; drops of anything else are refused.
  static constexpr const char* kNodeMime = "application/x-hushgrove-guide-node";

  explicit GuideTreeView(TGuideForm& form);
  // The node of a row, the row of a node (invalid for none).
  TGuideNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TGuideNode* node) const;
  // The rectangle of a row's state icon in viewport coordinates (empty without one).
  QRect StateIconRect(const QModelIndex& index) const;
  // The rectangle of the arrow that opens and closes a row with children (empty without them).
  QRect ArrowRect(const QModelIndex& index) const;
  // Shows the model's nodes after a refill: the rows that changed change, new rows whose nodes
  // start expanded open; the rest keep their state.
  void Follow(const TGuideTree& model);
  // Shows captions, pictures and selection changed in place.
  void Refresh() { rows_->Refresh(); }
  GuideItemModel& Rows() const { return *rows_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  TGuideForm& form_;
  GuideItemModel* rows_ = nullptr;
  bool pressedOnState_ = false;
};

// The main window's command of the button "Показать лучи проёма": the sections table and the
// drawings of the selected window of the selected room in the tree's world, owned by the tree
// window.
inline constexpr const char* kGapRayCommand = "ShowGapRay";

class TGuideForm : public QWidget, public ISceneGuide, public ICatalogueRequester {
 public:
  // A tool window of the main window (or a free window without one).
  explicit TGuideForm(QWidget* mainWindow = nullptr, int guideWidth = 300, int guideColWidth = 130);
  ~TGuideForm() override;

  TGuideTree& Model() { return *model_; }
  TProxyProperties& ItemsList() { return itemsList_; }
  GuideTreeView* TreeView1() const { return tree_; }
  ValueListEditor* ValueListEditor1() const { return editor_; }
  QTabWidget* PageControl1() const { return pages_; }
  QTabWidget* PageControl2() const { return sheetPages_; }
  QToolButton* RefreshButton() const { return refresh_; }
  QToolButton* PreviousButton() const { return previous_; }
  QToolButton* NextButton() const { return next_; }
  // "Показать лучи проёма": runs the main window's command kGapRayCommand.
  QToolButton* GapRayButton() const { return gapRay_; }
  // Whether the pages "Вершины" and "Рёбра" are offered.
  bool BodyPagesVisible() const;
  // The pages "Вершины", "Рёбра" and "Топооснова" and their models.
  BodyPageWidget* VertsPage() const { return vertsView_; }
  BodyPageWidget* EdgesPage() const { return edgesView_; }
  UnderlayPageWidget* TopoPage() const { return topoView_; }
  TBodyGridPages& GridPages() { return *gridPages_; }
  TUnderlayTree& Underlay() { return *underlay_; }
  // Fills both body pages for the tree's view and shows them.
  void FillBodyPages();
  // Fills the underlay page for a view of the tree's world and shows it.
  void FillTopo(TMirrorWnd* wnd);

  // The main window's help contents, run by F1.
  std::function<void()> HelpContents;

  // The reference catalogue that the rows "Выбрать из каталога" open for a construction pick; the
  // pick forgets its record when the world frees the record's owner or closes.
  void AttachCatalogue(TAgregatsForm& catalogue);

  // ---- What the catalogue asks of the window that opened a construction pick ----
  Kind RequesterKind() const override { return Kind::ObjectTree; }
  TInspected InspectedObject() const override;

  // Places the window under the main window: at the left of the area below the strip, down to
  // its bottom, its frame included; guideWidth is the window's own width without the frame (or as
  // wide as its contents need), the width the settings keep.
  void PlaceIn(const QRect& area, int guideWidth);

  // Shows the model again: the tree after a refill, the selection, captions, pages, buttons.
  void ShowTree();
  void ShowSelection();

  // ---- What the scene windows use of the tree window ----
  void FillGuide(TMirrorWnd* sender) override;
  void ExpandGuide(TMirrorWnd* sender) override;
  void FillVerts() override;
  void FillEdges() override;
  void ReAddValuseList() override;
  void DrawWorlds() override;
  bool DXFPageActive() const override;
  TDXFObject* CurDXF() const override { return underlay_->CurDXF; }
  int CurDXFLayerIDX() const override { return underlay_->CurDXFLayerIDX; }
  int ActiveRowTag() const override;
  TMirrorWnd* SenderWnd() const override { return model_->SenderWnd; }
  void SetSenderWnd(TMirrorWnd* sender) override { model_->SenderWnd = sender; }
  // The frame's, as the window system knows it.
  int Top() const override;
  int Width() const override;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  TProxyProperties itemsList_;
  std::unique_ptr<TGuideTree> model_;
  std::unique_ptr<TBodyGridPages> gridPages_;
  std::unique_ptr<TUnderlayTree> underlay_;
  BodyPageWidget* vertsView_ = nullptr;
  BodyPageWidget* edgesView_ = nullptr;
  UnderlayPageWidget* topoView_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QTabWidget* sheetPages_ = nullptr;
  QWidget* vertsPage_ = nullptr;
  QWidget* edgesPage_ = nullptr;
  GuideTreeView* tree_ = nullptr;
  ValueListEditor* editor_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* gapRay_ = nullptr;
};
