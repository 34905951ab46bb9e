#include "views/inspector/GuideForm.h"

#include "views/kit/WindowPlacement.h"

#include "platform/MainWindowServices.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <tuple>

#include "views/catalogue/Agregats.h"
#include "views/inspector/GuidePages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"

namespace {

constexpr int kTreePanelHeight = 300;
// The info colour of the inspector's background.
const QColor kInfoBackground(255, 255, 225);

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  shift.Shift = modifiers.testFlag(Qt::ShiftModifier);
  shift.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  shift.Alt = modifiers.testFlag(Qt::AltModifier);
  return shift;
}

}  // namespace

// ---- The tree widget -----------------------------------------------------------------------------

GuideTreeView::GuideTreeView(TGuideForm& form) : form_(form), rows_(new GuideItemModel(this)) {
  SetUpStateTree(*this);
  setUniformRowHeights(true);
  rows_->SetSelectedBrush(palette().color(QPalette::Highlight).lighter(170));
  setModel(rows_);
  setSelectionMode(QAbstractItemView::NoSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TGuideNode* GuideTreeView::NodeOf(const QModelIndex& index) const { return rows_->NodeOf(index); }

QModelIndex GuideTreeView::IndexOf(const TGuideNode* node) const { return rows_->IndexOf(node); }

void GuideTreeView::Follow(const TGuideTree& model) {
  for (const QModelIndex& index : rows_->Follow(model)) expand(index);
}

QRect GuideTreeView::StateIconRect(const QModelIndex& index) const {
  const TGuideNode* node = NodeOf(index);
  if (node == nullptr || node->StateImage < 0) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return StatePictureRectIn(*this, option, visualRect(index), index.data(Qt::DecorationRole).value<QIcon>(),
                            index.data(Qt::DisplayRole).toString());
}

QRect GuideTreeView::ArrowRect(const QModelIndex& index) const {
  if (!index.isValid() || !model()->hasChildren(index)) return {};
  // The arrow stands in the indentation left of the row's picture and caption.
  const QRect row = visualRect(index);
  QStyleOption option;
  option.initFrom(this);
  option.rect = QRect(row.left() - indentation(), row.top(), indentation(), row.height());
  return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this);
}

void GuideTreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex item = indexAt(at);
  TGuideNode* node = NodeOf(item);
  pressedOnState_ = false;
  // A press on a group's arrow opens or closes it, and selects nothing.
  if (node == nullptr || ArrowRect(item).contains(at)) {
    QTreeView::mousePressEvent(event);
    return;
  }
  TGuideTree& model = form_.Model();
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  pressedOnState_ = StateIconRect(item).contains(event->position().toPoint());
  if (model.PressSelects(node, ctrl)) {
    model.SelectNode(node, ctrl);
    form_.ShowSelection();
  }
  // Keeps the press for a drag of the selected node; the selection is the model's.
  QAbstractItemView::mousePressEvent(event);
}

void GuideTreeView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex item = indexAt(event->position().toPoint());
  TGuideTree& model = form_.Model();
  const bool onState = pressedOnState_ && item.isValid() && NodeOf(item) == model.SelectedNode() &&
                       StateIconRect(item).contains(event->position().toPoint());
  pressedOnState_ = false;
  if (onState) {
    model.ToggleVisibility(ShiftOf(event->modifiers()));
    form_.ShowTree();
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void GuideTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex item = indexAt(at);
  // On a group (or its arrow) the tree opens or closes it; on a source or a point its dialog opens.
  if (NodeOf(item) == nullptr || model()->hasChildren(item)) {
    QTreeView::mouseDoubleClickEvent(event);
    return;
  }
  form_.Model().DoubleClick();
}

void GuideTreeView::keyPressEvent(QKeyEvent* event) {
  TGuideTree& model = form_.Model();
  model.ControlInShift = event->modifiers().testFlag(Qt::ControlModifier) || event->key() == Qt::Key_Control;
  if (event->key() == Qt::Key_Delete) {
    model.DeleteKey(ShiftOf(event->modifiers()));
    form_.ShowTree();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void GuideTreeView::startDrag(Qt::DropActions) {
  if (form_.Model().SelectedNode() == nullptr) return;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kNodeMime, QByteArray());
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
}

void GuideTreeView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(kNodeMime))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GuideTreeView::dragMoveEvent(QDragMoveEvent* event) {
  const TGuideNode* target = NodeOf(indexAt(event->position().toPoint()));
  if (event->mimeData()->hasFormat(kNodeMime) && form_.Model().CanDropOn(target))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GuideTreeView::dropEvent(QDropEvent* event) {
  TGuideNode* target = NodeOf(indexAt(event->position().toPoint()));
  // The model moves the objects and refills; the widget's own move of items is not wanted.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (!event->mimeData()->hasFormat(kNodeMime) || target == nullptr) return;
  form_.Model().DragDrop(target);
  form_.ShowTree();
}

// ---- The window --------------------------------------------------------------------------------

TGuideForm::TGuideForm(QWidget* mainWindow, int guideWidth, int guideColWidth)
    : QWidget(mainWindow, mainWindow != nullptr ? Qt::Tool : Qt::Window) {
  setObjectName("GuideForm");
  setWindowTitle("Указатель");
  model_ = std::make_unique<TGuideTree>(itemsList_);
  gridPages_ = std::make_unique<TBodyGridPages>();
  underlay_ = std::make_unique<TUnderlayTree>();

  pages_ = new QTabWidget(this);
  auto* objects = new QWidget;
  auto* topo = new QWidget;
  pages_->addTab(objects, "Объекты");
  pages_->addTab(topo, "Топооснова");
  topoView_ = new UnderlayPageWidget(*underlay_);
  auto* topoLayout = new QVBoxLayout(topo);
  topoLayout->setContentsMargins(0, 0, 0, 0);
  topoLayout->addWidget(topoView_);
  underlay_->DrawWorlds = [this] { model_->DrawWorlds(); };
  underlay_->RebuildWorlds = [this] {
    if (model_->CurWorld != nullptr) model_->CurWorld->ReBuildMirrors();
  };
  underlay_->FillGuide = [this] {
    if (model_->CurWorld != nullptr) model_->FillGuide(ActiveMirror(*model_->CurWorld));
  };
  underlay_->OnEmptied = [this] { topoView_->ShowModel(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);

  auto* top = new QWidget;
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  auto* toolBar = new QToolBar(top);
  const auto button = [&](const QString& hint, QStyle::StandardPixmap picture, bool enabled) {
    auto* b = new QToolButton(toolBar);
    b->setToolTip(hint);
    b->setText(hint);
    b->setIcon(style()->standardIcon(picture));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setEnabled(enabled);
    toolBar->addWidget(b);
    return b;
  };
  refresh_ = button("Обновить", QStyle::SP_BrowserReload, true);
  toolBar->addSeparator();
  previous_ = button("Предыдущий выделенный", QStyle::SP_ArrowBack, false);
  next_ = button("Последующий выделенный", QStyle::SP_ArrowForward, false);
  toolBar->addSeparator();
  gapRay_ = button("Показать лучи проёма", QStyle::SP_FileDialogContentsView, true);
  tree_ = new GuideTreeView(*this);
  topLayout->addWidget(toolBar);
  topLayout->addWidget(tree_);

  sheetPages_ = new QTabWidget;
  editor_ = new ValueListEditor;
  editor_->SetTitles("Наименование", "Величина");
  editor_->SetDropDownRows(15);
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Base, kInfoBackground);
  editor_->setPalette(palette);
  editor_->setColumnWidth(0, guideColWidth);
  editor_->Attach(itemsList_);
  editor_->SetValidateHandler([this](int col, int row, const std::string& key, const std::string& value) {
    model_->Validate(col, row, key, value);
    ShowSelection();
  });
  vertsView_ = new BodyPageWidget(*gridPages_, BodyGridWidget::Kind::Verts);
  edgesView_ = new BodyPageWidget(*gridPages_, BodyGridWidget::Kind::Edges);
  // The pages scroll: their edits and grids never widen the window over the scene beside it.
  const auto scrolled = [](QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
  };
  vertsPage_ = scrolled(vertsView_);
  edgesPage_ = scrolled(edgesView_);
  for (BodyPageWidget* page : {vertsView_, edgesView_}) page->OnChanged = [this] { FillBodyPages(); };
  for (QWidget* page : {vertsPage_, edgesPage_}) {
    // Owned by the sheets from the start, hidden until a body's sheets add them as tabs: a tree
    // closed before any body was chosen frees them with itself.
    page->setParent(sheetPages_);
    page->hide();
  }
  sheetPages_->addTab(editor_, "Свойства");

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(top);
  splitter->addWidget(sheetPages_);
  splitter->setSizes({kTreePanelHeight, kTreePanelHeight});
  auto* objectsLayout = new QVBoxLayout(objects);
  objectsLayout->setContentsMargins(0, 0, 0, 0);
  objectsLayout->addWidget(splitter);
  pages_->setCurrentIndex(0);

  connect(refresh_, &QToolButton::clicked, this, [this] {
    model_->RefreshButton();
    ShowTree();
  });
  connect(previous_, &QToolButton::clicked, this, [this] {
    model_->PreviousButton();
    ShowSelection();
  });
  // The rays' windows are daylight windows: the main window opens them, and tells their failure.
  connect(gapRay_, &QToolButton::clicked, this, [] { platform::MainWindow().ExecuteAction(kGapRayCommand, {}); });
  connect(next_, &QToolButton::clicked, this, [this] {
    model_->NextButton();
    ShowSelection();
  });
  model_->OnRefilled = [this] {
    ShowTree();
    // «Топооснова» lists the drawings of the world the tree shows, through the same view: the
    // tree follows the active project and the scene window that asks.
    if (!underlay_->Shows(model_->CurWorld, model_->SenderWnd)) FillTopo(model_->SenderWnd);
  };
  // A body's sheet fills the pages afresh, with the shift edits back at 0.
  model_->FillVertsAndEdges = [this] {
    gridPages_->ResetShiftEdits();
    FillBodyPages();
  };
  model_->OnSelectionChanged = [this] {
    // During a fill the widget still shows the old nodes.
    if (!model_->DontDispatch) ShowSelection();
  };

  // Below the main window as it stands; the program places the tree again once its strip shows.
  if (mainWindow != nullptr) PlaceIn(windowplacement::AreaBelow(*mainWindow), guideWidth);
  else resize(guideWidth, 751);
}

TGuideForm::~TGuideForm() {
  // An edit left open in the sheet would be validated as the window closes in QWidget's
  // destructor, after the tree and the sheet's rows it reaches are gone.
  editor_->DropEditor();
  model_->OnRefilled = nullptr;
  model_->OnSelectionChanged = nullptr;
  underlay_->OnEmptied = nullptr;
}

void TGuideForm::PlaceIn(const QRect& area, int guideWidth) {
  // No narrower than its contents allow: the scene windows beside it go by its real width. The
  // width is the window's own, without the frame the window manager adds, as the settings keep it.
  const QMargins frame = windowplacement::FrameMargins(*this);
  const int width = std::max(guideWidth, minimumSizeHint().width()) + frame.left() + frame.right();
  windowplacement::PlaceFrame(*this, QRect(area.left(), area.top(), width, area.height()));
}

int TGuideForm::Top() const { return windowplacement::FrameOf(*this).top(); }

int TGuideForm::Width() const { return windowplacement::FrameOf(*this).width(); }

bool TGuideForm::BodyPagesVisible() const { return sheetPages_->indexOf(vertsPage_) >= 0; }

void TGuideForm::ShowTree() {
  tree_->Follow(*model_);
  ShowSelection();
}

void TGuideForm::ShowSelection() {
  tree_->Refresh();
  if (const QModelIndex current = tree_->IndexOf(model_->SelectedNode()); current.isValid()) tree_->scrollTo(current);
  const bool bodyPages = model_->BodyPagesShown;
  if (bodyPages && !BodyPagesVisible()) {
    sheetPages_->addTab(vertsPage_, "Вершины");
    sheetPages_->addTab(edgesPage_, "Рёбра");
  } else if (!bodyPages && BodyPagesVisible()) {
    sheetPages_->removeTab(sheetPages_->indexOf(edgesPage_));
    sheetPages_->removeTab(sheetPages_->indexOf(vertsPage_));
  }
  previous_->setEnabled(model_->PreviousEnabled);
  next_->setEnabled(model_->NextEnabled);
  tree_->viewport()->update();
}

void TGuideForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) model_->ControlInShift = false;
  if (event->key() == Qt::Key_F1 && HelpContents) {
    HelpContents();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

// ---- What the scene windows use ------------------------------------------------------------------

void TGuideForm::FillGuide(TMirrorWnd* sender) {
  // The tree shows the world of the scene window that asks.
  if (auto* scene = dynamic_cast<ISceneWindow*>(sender); scene != nullptr && scene->SceneWorld() != nullptr)
    model_->CurWorld = scene->SceneWorld();
  model_->FillGuide(sender);
  FillTopo(sender);
}

void TGuideForm::ExpandGuide(TMirrorWnd* sender) {
  TWorld* world = model_->CurWorld;
  if (world == nullptr || sender == nullptr) return;
  TShiftState shift;
  shift.Ctrl = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
  model_->FollowWorldSelection(shift);
  ShowSelection();
}

void TGuideForm::FillVerts() { FillBodyPages(); }

void TGuideForm::FillEdges() { FillBodyPages(); }

void TGuideForm::FillBodyPages() {
  gridPages_->FillVerts(model_->CurWorld, model_->SenderWnd);
  gridPages_->FillEdges(model_->CurWorld, model_->SenderWnd);
  vertsView_->ShowModel();
  edgesView_->ShowModel();
}

void TGuideForm::FillTopo(TMirrorWnd* wnd) {
  underlay_->FillTopo(model_->CurWorld, wnd);
  topoView_->ShowModel();
}

void TGuideForm::ReAddValuseList() { itemsList_.ReAddValuseList(); }

int TGuideForm::ActiveRowTag() const {
  const auto row = itemsList_.LastActItem.lock();
  return row != nullptr ? row->Tag : -1;
}

void TGuideForm::DrawWorlds() { model_->DrawWorlds(); }

bool TGuideForm::DXFPageActive() const { return pages_->currentIndex() == 1; }

// ---- The catalogue -----------------------------------------------------------------------------

void TGuideForm::AttachCatalogue(TAgregatsForm& catalogue) {
  model_->OpenConstructionPick = [this, &catalogue](int page, TWorld* world, TSoundWallIsolation* isolation,
                                                    TSoundWallAbsorption* absorption) {
    catalogue.ShowForConstructionPick(page, world, this, isolation, absorption);
  };
  model_->ForgetConstructionPick = [&catalogue] {
    // A pick without its record writes nothing and says so.
    catalogue.Data().PIsolation = nullptr;
    catalogue.Data().PAbsorption = nullptr;
  };
}

ICatalogueRequester::TInspected TGuideForm::InspectedObject() const {
  TInspected inspected;
  const TGuideNode* node = model_->SelectedNode();
  if (node != nullptr) {
    inspected.World = node->World;
    inspected.Object = node->Object;
  }
  if (inspected.World == nullptr && inspected.Object == nullptr) inspected.World = model_->CurWorld;
  return inspected;
}
