#include "views/inspector/GuideForm.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <tuple>

#include "views/catalogue/Agregats.h"
#include "views/inspector/ValueListEditor.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"

namespace {

constexpr int kPicture = 16;
constexpr int kTreePanelHeight = 300;
// The info colour of the inspector's background.
const QColor kInfoBackground(255, 255, 225);

struct TPictureStyle {
  QColor colour;
  QChar letter;
};

// Our pictures of the tree's image slots: a colour per kind of object and a letter.
TPictureStyle PictureStyle(int slot) {
  switch (slot) {
    case 0: return {QColor(160, 160, 160), QChar(u'П')};
    case 1: return {QColor(150, 110, 60), QChar(u'Р')};
    case 2: return {QColor(120, 120, 200), QChar(u'#')};
    case 3: return {QColor(90, 150, 90), QChar(u'И')};
    case 4: case 24: case 25: case 26: case 27: case 73: case 74: return {QColor(200, 120, 60), QChar(u'З')};
    case 10: case 40: return {QColor(90, 90, 90), QChar(u'Д')};
    case 17: case 41: case 75: case 76: return {QColor(110, 80, 160), QChar(u'Э')};
    case 18: case 48: return {QColor(40, 140, 40), QChar(u'Л')};
    case 28: case 29: return {QColor(230, 170, 90), QChar(u'К')};
    case 30: case 31: case 32: case 33: case 34: case 35: return {QColor(170, 140, 110), QChar(u'С')};
    case 36: case 37: return {QColor(120, 180, 230), QChar(u'О')};
    case 12: case 49: case 56: case 57: return {QColor(40, 90, 200), QChar(u'Т')};
    case 38: case 39: case 63: case 64: return {QColor(60, 170, 170), QChar(u'П')};
    case 58: return {QColor(220, 190, 60), QChar(u'Г')};
    case 68: case 69: return {QColor(200, 60, 60), QChar(u'А')};
    case 70: case 71: case 72: return {QColor(240, 200, 0), QChar(u'С')};
    default: return {QColor(210, 60, 60), QChar(u'Ш')};  // the sources
  }
}

QPixmap Picture(int slot, bool selected) {
  QPixmap pixmap(kPicture, kPicture);
  pixmap.fill(Qt::transparent);
  if (slot < 0) return pixmap;
  const TPictureStyle style = PictureStyle(slot);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(style.colour.darker(150));
  painter.setBrush(selected ? style.colour.lighter(130) : style.colour);
  painter.drawRoundedRect(QRectF(1, 1, kPicture - 2, kPicture - 2), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(style.letter));
  return pixmap;
}

// The state picture: an open eye for a visible object, a struck one for a hidden one.
void DrawState(QPainter& painter, int state) {
  if (state != guideimages::kStateVisible && state != guideimages::kStateHidden) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 1.2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(2, 4, 12, 8));
  if (state == guideimages::kStateVisible) {
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(QRectF(6, 6, 4, 4));
  } else {
    painter.setPen(QPen(QColor(200, 0, 0), 1.6));
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
  }
}

// The state picture before the node's picture, as one icon; made once per combination, so that
// a tree of thousands of sources refills without painting thousands of pictures.
QIcon NodeIcon(const TGuideNode& node) {
  static std::map<std::tuple<int, int, int>, QIcon> made;
  const auto key = std::make_tuple(node.StateImage, node.Image, node.SelectedImage);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  QIcon icon;
  for (const bool selected : {false, true}) {
    QPixmap pixmap(2 * kPicture, kPicture);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawState(painter, node.StateImage);
    painter.drawPixmap(kPicture, 0, Picture(selected ? node.SelectedImage : node.Image, selected));
    painter.end();
    icon.addPixmap(pixmap, selected ? QIcon::Selected : QIcon::Normal);
  }
  made.emplace(key, icon);
  return icon;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  shift.Shift = modifiers.testFlag(Qt::ShiftModifier);
  shift.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  shift.Alt = modifiers.testFlag(Qt::AltModifier);
  return shift;
}

QColor CaptionColour(TGuideCaptionColour colour, const QPalette& palette) {
  switch (colour) {
    case TGuideCaptionColour::Red: return {255, 0, 0};
    case TGuideCaptionColour::Silver: return {192, 192, 192};
    default: return palette.color(QPalette::Text);
  }
}

}  // namespace

// ---- The tree widget -----------------------------------------------------------------------------

GuideTreeView::GuideTreeView(TGuideForm& form) : form_(form) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::NoSelection);
  setIndentation(19);
  setIconSize(QSize(2 * kPicture, kPicture));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TGuideNode* GuideTreeView::NodeOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  return static_cast<TGuideNode*>(item->data(0, Qt::UserRole).value<void*>());
}

QTreeWidgetItem* GuideTreeView::ItemOf(const TGuideNode* node) const {
  const auto it = items_.find(node);
  return it == items_.end() ? nullptr : it->second;
}

void GuideTreeView::Rebuild(const TGuideTree& model) {
  // One pass with updates suspended: a world of thousands of sources refills at once.
  setUpdatesEnabled(false);
  clear();
  items_.clear();
  const std::function<void(const TGuideNode&, QTreeWidgetItem*)> add = [&](const TGuideNode& node,
                                                                             QTreeWidgetItem* parent) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(node.Caption));
    item->setIcon(0, NodeIcon(node));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TGuideNode*>(&node))));
    const TGuideCaptionColour colour = model.CaptionColour(node);
    if (colour != TGuideCaptionColour::Normal) item->setForeground(0, CaptionColour(colour, palette()));
    items_[&node] = item;
    for (const auto& child : node.Children) add(*child, item);
  };
  for (const auto& root : model.Roots) add(*root, nullptr);
  for (const auto& [node, item] : items_) item->setExpanded(node->Expanded);
  setUpdatesEnabled(true);
}

QRect GuideTreeView::StateIconRect(const QTreeWidgetItem* item) const {
  const TGuideNode* node = NodeOf(item);
  if (node == nullptr || node->StateImage < 0) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasDecoration;
  option.decorationSize = iconSize();
  option.icon = item->icon(0);
  option.text = item->text(0);
  option.features |= QStyleOptionViewItem::HasDisplay;
  const QRect decoration = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  return {decoration.left(), decoration.top(), kPicture, decoration.height()};
}

void GuideTreeView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  TGuideNode* node = NodeOf(item);
  pressedOnState_ = false;
  if (node == nullptr) {
    QTreeWidget::mousePressEvent(event);
    return;
  }
  TGuideTree& model = form_.Model();
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  pressedOnState_ = StateIconRect(item).contains(event->position().toPoint());
  if (!node->Selected || model.SelectedNode() != node || ctrl) {
    model.SelectNode(node, ctrl);
    form_.ShowSelection();
  }
  // Keeps the press for a drag of the selected node; the selection is the model's.
  QAbstractItemView::mousePressEvent(event);
}

void GuideTreeView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  TGuideTree& model = form_.Model();
  const bool onState = pressedOnState_ && item != nullptr && NodeOf(item) == model.SelectedNode() &&
                       StateIconRect(item).contains(event->position().toPoint());
  pressedOnState_ = false;
  if (onState) {
    model.ToggleVisibility(ShiftOf(event->modifiers()));
    form_.ShowTree();
    return;
  }
  QTreeWidget::mouseReleaseEvent(event);
}

void GuideTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (NodeOf(itemAt(event->position().toPoint())) != nullptr) {
    form_.Model().DoubleClick();
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void GuideTreeView::keyPressEvent(QKeyEvent* event) {
  TGuideTree& model = form_.Model();
  model.ControlInShift = event->modifiers().testFlag(Qt::ControlModifier) || event->key() == Qt::Key_Control;
  if (event->key() == Qt::Key_Delete) {
    model.DeleteKey(ShiftOf(event->modifiers()));
    form_.ShowTree();
    return;
  }
  QTreeWidget::keyPressEvent(event);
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
  const TGuideNode* target = NodeOf(itemAt(event->position().toPoint()));
  if (event->mimeData()->hasFormat(kNodeMime) && form_.Model().CanDropOn(target))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GuideTreeView::dropEvent(QDropEvent* event) {
  TGuideNode* target = NodeOf(itemAt(event->position().toPoint()));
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

  pages_ = new QTabWidget(this);
  auto* objects = new QWidget;
  auto* topo = new QWidget;
  pages_->addTab(objects, "Объекты");
  pages_->addTab(topo, "Топооснова");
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
  vertsPage_ = new QWidget;
  edgesPage_ = new QWidget;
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
  connect(next_, &QToolButton::clicked, this, [this] {
    model_->NextButton();
    ShowSelection();
  });
  model_->OnRefilled = [this] { ShowTree(); };
  model_->OnSelectionChanged = [this] {
    // During a fill the widget still shows the old nodes.
    if (!model_->DontDispatch) ShowSelection();
  };

  if (mainWindow != nullptr) PlaceUnder(mainWindow->frameGeometry(), guideWidth);
  else resize(guideWidth, 751);
}

TGuideForm::~TGuideForm() {
  model_->OnRefilled = nullptr;
  model_->OnSelectionChanged = nullptr;
}

void TGuideForm::PlaceUnder(const QRect& mainFrame, int guideWidth) {
  const QScreen* screen = QApplication::primaryScreen();
  const int screenHeight = screen != nullptr ? screen->geometry().height() : 768;
  const int top = mainFrame.height() + 4;
  setGeometry(mainFrame.left(), top, guideWidth, std::max(screenHeight - top - 50, 100));
}

bool TGuideForm::BodyPagesVisible() const { return sheetPages_->indexOf(vertsPage_) >= 0; }

void TGuideForm::ShowTree() {
  tree_->Rebuild(*model_);
  ShowSelection();
}

void TGuideForm::ShowSelection() {
  for (TGuideNode* node : model_->AllNodes()) {
    QTreeWidgetItem* item = tree_->ItemOf(node);
    if (item == nullptr) continue;
    const QString caption = QString::fromStdString(node->Caption);
    if (item->text(0) != caption) item->setText(0, caption);
    item->setBackground(0, node->Selected ? palette().color(QPalette::Highlight).lighter(170) : QBrush());
  }
  if (QTreeWidgetItem* current = tree_->ItemOf(model_->SelectedNode())) tree_->scrollToItem(current);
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
  if (auto* scene = dynamic_cast<TSceneViewForm*>(sender); scene != nullptr && scene->CurWorld != nullptr)
    model_->CurWorld = scene->CurWorld;
  model_->FillGuide(sender);
}

void TGuideForm::ExpandGuide(TMirrorWnd* sender) {
  TWorld* world = model_->CurWorld;
  if (world == nullptr || sender == nullptr) return;
  TShiftState shift;
  shift.Ctrl = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
  model_->ExpandGuide(world->LastSelected, shift);
  ShowSelection();
}

// The vertex and edge pages are filled by their owner once it is attached to the model.
void TGuideForm::FillVerts() {
  if (model_->FillVertsAndEdges) model_->FillVertsAndEdges();
}

void TGuideForm::FillEdges() {
  if (model_->FillVertsAndEdges) model_->FillVertsAndEdges();
}

void TGuideForm::ReAddValuseList() { itemsList_.ReAddValuseList(); }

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
