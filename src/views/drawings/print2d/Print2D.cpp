/*
 * Shows a drawing page in a Qt window with an object tree and a property inspector, and lets the
 * user edit, print and save it. Plot holds the page and its objects; the window passes mouse, key
 * and command input to it and reacts through its callbacks, which refill the tree, the inspector
 * and the page image. InitPlot has to succeed before the window is of use, as a refusal closes it.
 * The screen and the saved files are painted from the same recorded picture, while printing goes
 * through Plot.PrintPages.
 */
#include "views/drawings/print2d/Print2D.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "core/Delone.h"
#include "platform/AtomicFile.h"
#include "platform/UserInteraction.h"
#include "views/drawings/canvas/ImageCodec.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/canvas/QtCanvas.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/PlotTextDlg.h"
#include "views/kit/ProxyItem.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListEditor.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"

namespace print2d {

namespace {

QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

// Each tree row carries its plot object as a void pointer under the first role and its visibility
// state under the second.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kToolPanelWidth = 203;
constexpr int kInspectorPanelWidth = 300;
constexpr int kNameColumnWidth = 140;
constexpr int kImageHeight = 457;

// Gives null for a missing row and for the root, which stores a null pointer. The row does not own
// the object, so the tree has to be refilled when objects go.
TPlotObject* ObjectOf(const QTreeWidgetItem* node) {
  return node != nullptr ? static_cast<TPlotObject*>(node->data(0, kObjectRole).value<void*>()) : nullptr;
}


// State 0 sets no icon; any other value than kStateShown gets the picture for a hidden object.
void SetNodeState(QTreeWidgetItem* node, int state) {
  node->setData(0, kStateRole, state);
  if (state != 0) node->setIcon(0, windowkit::ShownStateIcon(state == kStateShown));
}

// Adds rows for the children only; the row for the node itself must already exist as parent, which
// is why FillGuide makes the root by hand. The parent row owns the new ones.
void AddNodes(QTreeWidgetItem* parent, const TPrint2DTreeNode& node) {
  for (const TPrint2DTreeNode& child : node.Childs) {
    auto* item = new QTreeWidgetItem(parent, {Qt8(child.Text)});
    item->setData(0, kObjectRole, QVariant::fromValue<void*>(child.Item));
    SetNodeState(item, child.State);
    AddNodes(item, child);
  }
}

// Visits a row before its children. The row must not be null, and the visit must not remove rows,
// since the child indexes are still in use.
void ForEachNode(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& visit) {
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) ForEachNode(node->child(i), visit);
}

// "Обновить сцену" as a row's action.
class TRefillAction : public IProxyAction {
 public:
  // Holds a plain reference; the form owns the action through refillAction_, so it does not
  // outlive the form.
  explicit TRefillAction(TPrint2DForm& form) : form_(form) {}
  std::string Caption() const override { return "Обновить сцену"; }
  std::string Hint() const override { return Caption(); }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties& /*sender*/) override { form_.RefillObjectsExecute(); }

 private:
  TPrint2DForm& form_;
};

}  // namespace

// ---- The page image ------------------------------------------------------------------------------

TPageImage::TPageImage(TPrint2DForm& form) : QWidget(nullptr), form_(form) {
  setObjectName("Image1");
  // Without tracking, Qt sends moves only while a button is held, and the status text and cursor
  // would not follow a hovering mouse.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

// Repaints come from the recorded picture over a white ground, so uncovering the window does not
// make Plot draw the page again.
void TPageImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  drawing::QtCanvas canvas(painter);
  form_.PaintPage(canvas);
}

void TPageImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) form_.ImageMouseDown(event->position().toPoint());
}

void TPageImage::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own, so the held buttons are asked instead; Plot is told
  // whether this is a drag.
  form_.ImageMouseMove(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
}

void TPageImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) form_.ImageMouseUp(event->position().toPoint());
}

void TPageImage::wheelEvent(QWheelEvent* event) {
  // A purely horizontal wheel turn has a zero y and must not count as a turn down.
  if (event->angleDelta().y() != 0) form_.ImageWheel(event->angleDelta().y() > 0);
  // Not handled: the scroll box scrolls as well.
  event->ignore();
}

void TPageImage::enterEvent(QEnterEvent* event) {
  // The wheel reaches the page only with the focus.
  setFocus();
  QWidget::enterEvent(event);
}

// ---- The window ----------------------------------------------------------------------------------

TPrint2DForm::TPrint2DForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Print2DForm");
  setWindowTitle(Qt8(kWindowCaption));
  // Closing destroys the window, so it has to be created on the heap and its address must not be
  // used after a close.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 600);

  ZoomIn = MakeAction("ZoomIn", "Увеличить", "Увеличить масштаб");
  ZoomOut = MakeAction("ZoomOut", "Уменьшить", "Уменьшить масштаб");
  Zoom100 = MakeAction("Zoom100", " Всё видно", "Показать всё");
  SaveToFile = MakeAction("SaveToFile", "Сохранить", "Сохранить в файл");
  DoPrint = MakeAction("DoPrint", "Печать", "Печать изображения");
  ShowHideScale = MakeAction("ShowHideScale", "масштабная линейка", "");
  ShowHideFrameBorder = MakeAction("ShowHideFrameBorder", "рамка", "");
  RefillObjectsAction = MakeAction("RefillObjects", "Обновить сцену", "");
  AddLegend = MakeAction("AddLegend", "Добавить легенду", "Добавить легенду");
  AddText = MakeAction("AddText", kAddTextCaption, "Добавить текст");

  auto* tools = new QGroupBox(QString::fromUtf8("Инструменты"));
  auto* toolsLayout = new QVBoxLayout(tools);
  // The buttons take text and state from their actions, so changing an action's text, as
  // ShowCursor does with AddText, changes the button as well.
  for (QAction* action : {ZoomIn, ZoomOut, Zoom100, RefillObjectsAction, AddLegend, AddText, DoPrint, SaveToFile}) {
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setObjectName(action->objectName() + "Button");
    toolsLayout->addWidget(button);
  }
  auto* objects = new QGroupBox(QString::fromUtf8("Список объектов"));
  auto* objectsLayout = new QVBoxLayout(objects);
  auto* objectsSplitter = new QSplitter(Qt::Vertical);
  TreeView1 = new QTreeWidget;
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setIconSize(QSize(12, 12));
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Two filters are needed: mouse events of a tree arrive at its viewport, key events at the tree
  // itself.
  TreeView1->viewport()->installEventFilter(this);
  TreeView1->installEventFilter(this);
  ValueListEditor1 = new ValueListEditor;
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->SetTitles(QString::fromUtf8("Наименование"), QString::fromUtf8("Величина"));
  ValueListEditor1->setColumnWidth(0, kNameColumnWidth);
  objectsSplitter->addWidget(TreeView1);
  objectsSplitter->addWidget(ValueListEditor1);
  objectsLayout->addWidget(objectsSplitter);
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(tools);
  leftLayout->addWidget(objects, 1);
  left->setMinimumWidth(kToolPanelWidth);

  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setBackgroundRole(QPalette::Base);
  // The image keeps the size ShowPage gives it, and scroll bars appear once it exceeds the box.
  ScrollBox1->setWidgetResizable(false);
  Image1 = new TPageImage(*this);
  Image1->resize(kInitialImageWidth, kImageHeight);
  ScrollBox1->setWidget(Image1);
  ScrollBox1->viewport()->installEventFilter(this);
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(left);
  splitter->addWidget(ScrollBox1);
  // Extra width goes to the page, not to the tool panel.
  splitter->setStretchFactor(1, 1);
  // Wider than the tool panel needs, so that the inspector's values can be read.
  splitter->setSizes({kInspectorPanelWidth, 600});
  setCentralWidget(splitter);
  StatusText = new QLabel;
  StatusText->setObjectName("StatusText");
  statusBar()->addWidget(StatusText, 1);

  // The engine exists before the grid attaches to it and has to outlive the grid; the destructor
  // keeps the same rule.
  ItemsList = std::make_unique<TProxyProperties>();
  ValueListEditor1->Attach(*ItemsList);
  AttachPrint2DHost(*ItemsList, *this);
  refillAction_ = std::make_unique<TRefillAction>(*this);

  // A one-pixel image gives the metrics canvas something to stand on before any page is shown. The
  // canvas holds a pointer to the image and Plot receives one to the canvas, so the form keeps
  // both as members.
  metricsImage_ = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
  metricsCanvas_ = std::make_unique<drawing::QtCanvas>(metricsImage_.get());
  Plot.SetMetricsSource(metricsCanvas_.get());
  Plot.FormWidth = width();
  Plot.FormHeight = height();
  // These callbacks are the way back from Plot to the widgets. They are set before InitPlot can
  // run, so that the first page and tree already reach the window.
  Plot.OnShowProperties = [this](TPlotObject* obj) { AddPrint2DObjToProxy(*ItemsList, *this, obj); };
  Plot.OnTreeChanged = [this] { FillGuide(); };
  Plot.OnPageDrawn = [this] { ShowPage(); };
  // Looks up the form's own RunTextDialog at each call, so a function assigned later takes effect;
  // an empty one counts as a cancelled dialog.
  Plot.RunTextDialog = [this](TPlotText& text) { return RunTextDialog ? RunTextDialog(text) : false; };

  // The dialogs sit behind replaceable functions, and the commands that use them run the same way
  // with other implementations.
  RunTextDialog = [](TPlotText& text) {
    TPlotTextDLGForm& dialog = PlotTextDLGForm();
    dialog.SetLabelVals(PlotTextLabel(text));
    return dialog.Execute();
  };
  SavePictureDialog1 = [this]() -> std::optional<TSaveChoice> {
    // The order of the filters is a contract with SavePicture, which receives the one-based index:
    // 1 SVG, 2 PDF, 3 JPEG, 4 BMP.
    const QStringList filters{QString::fromUtf8("Векторный рисунок SVG (*.svg)"),
                              QString::fromUtf8("Документ PDF (*.pdf)"),
                              QStringLiteral("Рисунок JPEG (*.jpg)"), QStringLiteral("Рисунок BMP (*.bmp)")};
    QString selected = filters[0];
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), filters.join(";;"), &selected);
    // An empty name is how Qt reports a cancelled dialog.
    if (name.isEmpty()) return std::nullopt;
    return TSaveChoice{name.toStdString(), static_cast<int>(filters.indexOf(selected)) + 1};
  };
  PrintDialog1 = [this] { return drawing::ChoosePrinter(this); };
  RunPrintSettings = [](TPlotPrintDlgForm& dialog) { return dialog.exec() == QDialog::Accepted; };
  RunPrePrint = [](TPrePrintDlgForm& dialog) { return dialog.exec() == QDialog::Accepted; };

  // Each command is wrapped in Guarded because an exception must not leave a slot and pass through
  // Qt's event loop.
  connect(ZoomIn, &QAction::triggered, this, [this] { Guarded([this] { ZoomInExecute(); }); });
  connect(ZoomOut, &QAction::triggered, this, [this] { Guarded([this] { ZoomOutExecute(); }); });
  connect(Zoom100, &QAction::triggered, this, [this] { Guarded([this] { Zoom100Execute(); }); });
  connect(SaveToFile, &QAction::triggered, this, [this] { Guarded([this] { SaveToFileExecute(); }); });
  connect(DoPrint, &QAction::triggered, this, [this] { Guarded([this] { DoPrintExecute(); }); });
  connect(ShowHideScale, &QAction::triggered, this, [this] { Guarded([this] { DrawAll(); }); });
  connect(ShowHideFrameBorder, &QAction::triggered, this, [this] { Guarded([this] { DrawAll(); }); });
  connect(RefillObjectsAction, &QAction::triggered, this, [this] { Guarded([this] { RefillObjectsExecute(); }); });
  connect(AddLegend, &QAction::triggered, this, [this] { Guarded([this] { AddLegendExecute(); }); });
  connect(AddText, &QAction::triggered, this, [this] { Guarded([this] { AddTextExecute(); }); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { Guarded([this] { TreeClick(); }); });
}

TPrint2DForm::~TPrint2DForm() {
  // Done first, while the window is still whole and can take part in leaving the world.
  LeaveWorld();
  // The widgets go first: the inspector grid talks to its engine until it is gone.
  delete takeCentralWidget();
  // All four widgets lived inside the central widget, so these pointers were dangling after the
  // delete.
  TreeView1 = nullptr;
  ValueListEditor1 = nullptr;
  ScrollBox1 = nullptr;
  Image1 = nullptr;
}

// The action is a child of the form and goes with it. The caption must be UTF-8, and the object
// name also names the tool button made from the action.
QAction* TPrint2DForm::MakeAction(const char* name, const char* caption, const char* hint) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(name);
  windowkit::SetHint(action, hint);
  addAction(action);
  return action;
}

// Ends a failed command with its message and leaves the window open. Changes made before the throw
// are not undone, and only exceptions derived from std::exception are caught.
void TPrint2DForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}

// ---- Opening and closing -------------------------------------------------------------------------

bool TPrint2DForm::InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax) {
  const bool opened = Plot.InitPlot(fWorld, pMin, pMax, kInitialImageWidth);
  AfterInit(&fWorld, opened);
  return opened;
}

// The world may be null here: the field's page still opens, but the window joins no world.
bool TPrint2DForm::InitPlot(TDelone& Delone, TWorld* fWorld) {
  const bool opened = Plot.InitPlot(Delone, kInitialImageWidth);
  AfterInit(fWorld, opened);
  return opened;
}

// A refused page closes the window, and with WA_DeleteOnClose an accepted close also schedules its
// deletion. Callers must therefore drop the window when InitPlot returns false.
void TPrint2DForm::AfterInit(TWorld* world, bool opened) {
  if (!opened) {
    close();
    return;
  }
  if (world != nullptr) JoinWorld(*world);
  ShowPage();
}

void TPrint2DForm::closeEvent(QCloseEvent* event) {
  // The base handler runs only if leaving the world succeeds; the event is passed along so that
  // the close can be refused.
  if (LeaveWorldAsItCloses(*this, *event)) QMainWindow::closeEvent(event);
}

// The function is noexcept, so an escaping exception would end the program; a failure is recorded
// in Plot instead, with no message box in the middle of a deletion.
void TPrint2DForm::ObjectDeleted(const TWorldBasis* obj) noexcept {
  try {
    Plot.ForgetObject(obj);
  } catch (const std::exception& error) {
    Plot.RecordFailure("ObjectDeleted", error);
  }
}

void TPrint2DForm::RemapColorShemes(const palette::TPositionMap& map) {
  Plot.RemapColorShemes(map);
}

void TPrint2DForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Plot is given the size of the whole window, not that of the page or the scroll box.
  Plot.FormWidth = width();
  Plot.FormHeight = height();
}

// ---- The page ------------------------------------------------------------------------------------

void TPrint2DForm::DrawAll() {
  Plot.DrawAll();
}

// The form keeps ownership; the caller only borrows the action.
IProxyAction* TPrint2DForm::RefillObjects() {
  return refillAction_.get();
}

// Runs when Plot reports a drawn page. Resizing the image adjusts the scroll range after a zoom,
// and update() queues a repaint that is needed even when the size has not changed.
void TPrint2DForm::ShowPage() {
  Image1->resize(Plot.PageWidth(), Plot.PageHeight());
  Image1->update();
}

// Replays what Plot recorded and changes nothing, so it can serve the screen, a vector file and a
// raster image alike.
void TPrint2DForm::PaintPage(drawing::Canvas& canvas) const {
  Plot.PagePicture().Replay(canvas);
}

QImage TPrint2DForm::PageImage() const {
  QImage image = drawing::PaintedPageImage(Plot.PageWidth(), Plot.PageHeight(),
                                           [this](drawing::Canvas& canvas) { PaintPage(canvas); });
  // A null image means the page could not be allocated at this size, so callers of PageImage never
  // receive a null one.
  if (image.isNull()) throw std::runtime_error(kImageTooLarge);
  return image;
}

void TPrint2DForm::ShowCursor() {
  switch (Plot.Cursor) {
    case TPageCursor::IBeam:
      Image1->setCursor(Qt::IBeamCursor);
      break;
    case TPageCursor::HandPoint:
      Image1->setCursor(Qt::PointingHandCursor);
      break;
    case TPageCursor::Default:
      Image1->setCursor(Qt::ArrowCursor);
      break;
  }
  // The caption follows the mode: while a text is being added, the same command offers to cancel
  // it.
  AddText->setText(Qt8(Plot.AddingText() ? kCancelAddText : kAddTextCaption));
}

// ---- Commands ------------------------------------------------------------------------------------

void TPrint2DForm::ZoomInExecute() {
  Plot.ZoomIn();
}

void TPrint2DForm::ZoomOutExecute() {
  Plot.ZoomOut();
}

void TPrint2DForm::Zoom100Execute() {
  // Fits the page to the visible width only; a tall page may still need the vertical scroll bar.
  Plot.ZoomTo(ScrollBox1->viewport()->width());
}

void TPrint2DForm::RefillObjectsExecute() {
  Plot.RefillObjects();
}

void TPrint2DForm::AddLegendExecute() {
  Plot.AddLegend();
}

void TPrint2DForm::AddTextExecute() {
  Plot.SwitchAddText();
  // Updates the caption and cursor at once instead of waiting for the next mouse move.
  ShowCursor();
}

void TPrint2DForm::DeleteObject() {
  Plot.DeleteObject();
}

// ---- Tree and inspector --------------------------------------------------------------------------

void TPrint2DForm::FillGuide() {
  // Plot calls this through OnTreeChanged, so errors are recorded here and not thrown back into
  // it. Clearing destroys all rows, after which the selection is restored from Plot, not from the
  // old tree.
  try {
    TreeView1->clear();
    const TPrint2DTreeNode tree = Plot.Tree();
    auto* root = new QTreeWidgetItem(TreeView1, {Qt8(tree.Text)});
    root->setData(0, kObjectRole, QVariant::fromValue<void*>(nullptr));
    AddNodes(root, tree);
    ExpandGuide(Plot.Selection);
  } catch (const std::exception& error) {
    Plot.RecordFailure("FillGuide", error);
  }
}

// Makes the tree and inspector follow an object. Null selects the root and unfolds everything; an
// object without a row leaves the current row alone, yet its properties are still shown.
void TPrint2DForm::ExpandGuide(TPlotObject* Obj) {
  if (TreeView1->topLevelItemCount() == 0) return;
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  if (Obj == nullptr) {
    TreeView1->setCurrentItem(root);
    TreeView1->expandAll();
    ShowProperties(nullptr);
    return;
  }
  ForEachNode(root, [this, Obj](QTreeWidgetItem* node) {
    if (ObjectOf(node) == Obj) TreeView1->setCurrentItem(node);
  });
  // Setting the current row from code does not emit itemClicked, so the inspector has to be filled
  // explicitly.
  ShowProperties(Obj);
}

void TPrint2DForm::ShowProperties(TPlotObject* Obj) {
  // The inspector is filled when Plot answers through OnShowProperties, so rows, page clicks and
  // refills share one route.
  Plot.ShowProperties(Obj);
}

void TPrint2DForm::TreeClick() {
  // Catches for itself, so a failed click is recorded and shows no message, unlike the commands
  // run through Guarded alone.
  try {
    ShowProperties(ObjectOf(TreeView1->currentItem()));
  } catch (const std::exception& error) {
    Plot.RecordFailure("TreeView1Click", error);
  }
}

// Toggles an object's visibility when its icon is clicked. With a cell starting at x = 40 and a
// 12-pixel icon the limit is 58: a release at 55 toggles, one at 60 does not.
void TPrint2DForm::TreeRelease(const QPoint& at) {
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (node != nullptr) {
    const QRect cell = TreeView1->visualItemRect(node);
    // The state picture stands first in the cell, before the text.
    const int iconRight = cell.left() + TreeView1->iconSize().width() + 6;
    TPlotObject* obj = ObjectOf(node);
    // The current row may differ from the place of release, for instance after a drag off the row,
    // so the point has to lie in its cell. The root has no object and cannot be toggled.
    if (obj != nullptr && cell.contains(at) && at.x() <= iconRight)
      SetNodeState(node, Plot.ToggleVisible(*obj));
  }
  DrawAll();
}

bool TPrint2DForm::eventFilter(QObject* watched, QEvent* event) {
  // The event's type is looked at first: the events of the tree's own destruction pass here too,
  // when its viewport can no longer be asked for.
  if (event->type() == QEvent::MouseButtonRelease && watched == TreeView1->viewport()) {
    // The filter sees the release before the tree does, and the row is already current from the
    // press. The event is passed on afterwards, so the tree can still emit itemClicked.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    Guarded([this, at] { TreeRelease(at); });
  }
  if (event->type() == QEvent::KeyRelease && watched == TreeView1 &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Guarded([this] { DeleteObject(); });
    // Handled here: the window's own key release would ask again.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TPrint2DForm::keyReleaseEvent(QKeyEvent* event) {
  // Serves Delete when the focus is outside the tree, for example on the page.
  if (event->key() == Qt::Key_Delete) Guarded([this] { DeleteObject(); });
  QMainWindow::keyReleaseEvent(event);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void TPrint2DForm::ImageMouseDown(const QPoint& at) {
  // Capturing by reference is fine because Guarded runs the command before it returns.
  Guarded([&] { Plot.MouseDown(at.x(), at.y()); });
}

void TPrint2DForm::ImageMouseMove(const QPoint& at, bool leftDown) {
  Guarded([&] {
    const TPageMove move = Plot.MouseMove(at.x(), at.y(), leftDown);
    if (move.Pans) {
      // The pan is relative: a bar at 100 with PanX of -30 goes to 70. Qt clamps the result to the
      // bar's range, so panning stops at the page edge.
      ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() + move.PanX);
      ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() + move.PanY);
    }
    StatusText->setText(Qt8(move.Status));
    ShowCursor();
  });
}

void TPrint2DForm::ImageMouseUp(const QPoint& at) {
  Guarded([&] {
    Plot.MouseUp(at.x(), at.y());
    ShowCursor();
    // A click that selects an object brings its row and properties forward; with no selection the
    // tree stays as it was.
    if (Plot.Selection != nullptr) ExpandGuide(Plot.Selection);
  });
}

void TPrint2DForm::ImageWheel(bool up) {
  Guarded([&] { Plot.Wheel(up); });
}

// ---- Printing ------------------------------------------------------------------------------------

void TPrint2DForm::DoPrintExecute() {
  Print();
}

void TPrint2DForm::Print() {
  // An empty function or a cancelled dialog gives no printer, and the command ends silently.
  const std::shared_ptr<drawing::IPrinterSink> printer = PrintDialog1 ? PrintDialog1() : nullptr;
  if (printer == nullptr) return;
  // Checked before any settings are asked for, because the later scaling needs real paper sizes
  // and divides by the paper width.
  if (!drawing::PrintableAreaOf(*printer).Readable()) {
    platform::ShowMessage(drawing::kPrinterUnreadable);
    return;
  }
  TPlotPrintDlgForm& settings = PlotPrintDlgForm();
  if (!RunPrintSettings || !RunPrintSettings(settings)) return;
  try {
    // Fitting scales the page to the printable area first, so one sheet is enough and the
    // pre-print dialog is skipped.
    if (settings.Scaling() == TPrintScaling::FitOnePage) {
      const drawing::TPrintableArea area = drawing::PrintableAreaOf(*printer);
      Plot.FitToPage(area.Width, area.Height);
      Plot.PrintPages(*printer, 1, 1);
      return;
    }
    PrintAtScale(*printer, settings);
  } catch (const std::exception& error) {
    // The exact error goes to the record, while the user sees a general message.
    Plot.RecordFailure("Print", error);
    platform::ShowMessage(drawing::kPrintFailed);
  }
}

void TPrint2DForm::PrintAtScale(drawing::IPrinterSink& printer, TPlotPrintDlgForm& settings) {
  const drawing::TPrintableArea area = drawing::PrintableAreaOf(printer);
  // The paper in whole millimetres, as the pre-print dialog shows it.
  const int widthMm = static_cast<int>(std::lround(area.WidthMM));
  const int heightMm = static_cast<int>(std::lround(area.HeightMM));
  // Only the metric scale resizes the page; any other setting that gets here tiles it at its
  // present size.
  if (settings.Scaling() == TPrintScaling::MetricScale) {
    const std::optional<double> N = drawing::ReadPrintScale(settings.ScaleText());
    if (!N) {
      platform::ShowMessage(drawing::kBadPrintScale);
      return;
    }
    // Printer pixels per millimetre, based on the rounded width: 4800 pixels over 200 mm give 24.
    const double pixelsPerMm = static_cast<double>(area.Width) / widthMm;
    // Takes plot coordinates as metres. A width of 500 at N = 5000 is 500 * 1000 / 5000 = 100 mm,
    // which at 24 pixels per millimetre makes a page 2400 pixels wide.
    const double paperWidthMm = (Plot.PlotBBox[1].x - Plot.PlotBBox[0].x) * 1000 / *N;
    Plot.ZoomTo(static_cast<int>(std::trunc(paperWidthMm * pixelsPerMm)));
  }
  // Counted after the zoom, since that changes the page size and with it the number of sheets.
  const drawing::TPageTiles cover = drawing::TilesToCover(Plot.PageWidth(), Plot.PageHeight(), area.Width, area.Height);
  TPrePrintDlgForm& prePrint = PrePrintDlgForm();
  prePrint.SetPrintout(widthMm, heightMm, cover.Pages());
  // The last chance to cancel, once the sheet count is known; nothing has been sent to the printer
  // yet.
  if (!RunPrePrint || !RunPrePrint(prePrint)) return;
  Plot.PrintPages(printer, cover.Columns, cover.Rows);
}

// ---- Saving --------------------------------------------------------------------------------------

void TPrint2DForm::SaveToFileExecute() {
  const std::optional<TSaveChoice> choice = SavePictureDialog1 ? SavePictureDialog1() : std::nullopt;
  if (!choice) return;
  // The filter index goes along twice: once to settle the file name and once to choose the format.
  SavePicture(PictureFileName(choice->name, choice->filterIndex), choice->filterIndex);
}

// Encodes the whole picture in memory and writes the file last, so a failed encoding leaves an
// existing file untouched. Index 1 is SVG, 2 PDF, 3 JPEG, and anything else is BMP.
void TPrint2DForm::SavePicture(const std::string& fileName, int filterIndex) {
  QByteArray bytes;
  std::string error;
  if (filterIndex == 1 || filterIndex == 2) {
    const auto type = filterIndex == 1 ? TgpVectorType::gpvSVG : TgpVectorType::gpvPDF;
    if (!drawing::WriteVectorPage(type, Plot.PageWidth(), Plot.PageHeight(), kPageDpi,
                                  [this](drawing::Canvas& canvas) { PaintPage(canvas); }, bytes, error)) {
      Plot.RecordFailure("SaveToFile", std::runtime_error(error));
      platform::ShowMessage(kSaveFailed);
      return;
    }
  } else {
    const QImage page = drawing::PaintedPageImage(Plot.PageWidth(), Plot.PageHeight(),
                                                  [this](drawing::Canvas& canvas) { PaintPage(canvas); });
    // Tested here rather than through PageImage, which would throw, so that the user gets the size
    // message directly.
    if (page.isNull()) {
      platform::ShowMessage(kImageTooLarge);
      return;
    }
    const TgpFileType type = filterIndex == 3 ? TgpFileType::gpfJPEG : TgpFileType::gpfBMP;
    if (!drawing::EncodeRasterImage(page, type, kPageDpi, bytes, error)) {
      Plot.RecordFailure("SaveToFile", std::runtime_error(error));
      platform::ShowMessage(kImageTooLarge);
      return;
    }
  }
  // The length is passed explicitly because image data may contain zero bytes. The view only
  // points into bytes, which stays alive throughout the call.
  if (!platform::WriteFileAtomically(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                     &error)) {
    Plot.RecordFailure("SaveToFile", std::runtime_error(error));
    platform::ShowMessage(kSaveFailed);
  }
}

}  // namespace print2d
