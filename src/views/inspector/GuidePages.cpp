// The vertex, edge and underlay pages of the object tree window.

#include "views/inspector/GuidePages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <unordered_map>

#include "core/WorldBasis.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "world/bodies/MeshElements.h"

namespace {

// Shows two models the pages hold by reference: the vertex and edge tables, which share one grid
// class and one page class told apart by a Kind, and the underlay tree with its tool bar. A click
// or a typed value goes to the model first; then the widgets are filled again from it, or a
// callback such as OnTicked or OnChanged tells the owner. The widgets keep little state of their
// own, so they can be refilled at any time, but the models must outlive them. A std::exception
// from a model call in a handler ends in a message.
const QColor kInfoBackground(255, 255, 225);
const QColor kMoneyGreen(192, 220, 192);
// The check box spans the right half of the first column.
constexpr int kCheckLeft = 25;
// The box is 50 - 25 = 25 pixels wide and ends at the first column's right edge, which the grid
// constructor sets to 50; change the two together.
constexpr int kCheckRight = 50;
constexpr int kTextIndent = 3;

// Columns 4 to 6 of an edge repeat the colours of 1 to 3, so column 5 is blue like column 2.
// Column 0 with the row number falls to black.
QColor AxisColour(int col) {
  switch (col) {
    case 1: case 4: return {0, 128, 0};
    case 2: case 5: return {0, 0, 255};
    case 3: case 6: return {255, 0, 0};
    default: return Qt::black;
  }
}

QString Qt8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Failures of a page's handler are told to the person; the page keeps what it shows.
void ReportFailure(const char* what, const std::exception& e) {
  platform::ShowMessage(std::string("Ошибка указателя (") + what + "): " + e.what());
}

}  // namespace

// ---- The grids ---------------------------------------------------------------------------------

class BodyGridWidget::Delegate : public QStyledItemDelegate {
 public:
  // The grid is given as the QObject parent because setItemDelegate does not take ownership; the
  // grid then deletes the delegate with its other children.
  explicit Delegate(BodyGridWidget& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  // Paints the whole cell without the base class, so Qt's own selection highlight does not appear.
  // Ticks and green rows are read from the live object at each paint, not from the table items, so
  // a changed selection needs a repaint but no refill.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int col = index.column();
    const TWorldBasis* object = Object(row);
    // An empty list still has one data row, which has no object and stays blank. Past this point
    // object is set for any row above 0.
    if (row > 0 && object == nullptr) return;
    const bool fixed = row == 0 || col == 0;
    QColor background = fixed ? kInfoBackground : QColor(Qt::white);
    if (grid_.kind_ == Kind::Verts && object != nullptr && object->Selected) background = kMoneyGreen;
    painter->fillRect(option.rect, background);
    painter->setPen(QColor(128, 128, 128));
    // With a one pixel pen drawRect reaches one pixel beyond the rectangle on the right and
    // bottom, so it is shrunk by 1 to stay inside the cell.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    const QString text = index.data().toString();
    painter->setPen(row == 0 ? QColor(Qt::black) : AxisColour(col));
    if (row == 0) {
      painter->drawText(option.rect, Qt::AlignCenter, text);
      return;
    }
    painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    if (col != 0) return;
    QStyleOptionButton box;
    // For a cell that starts at x = 100 the box begins at 125 and is 25 wide, which leaves the
    // left half for the number.
    box.rect = QRect(option.rect.left() + kCheckLeft, option.rect.top(), kCheckRight - kCheckLeft, option.rect.height());
    box.state = QStyle::State_Enabled | (object->Selected ? QStyle::State_On : QStyle::State_Off);
    grid_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &grid_);
  }

  // Tab or Enter: the page takes the typed coordinate and the cell shows what it answered.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    const std::string typed = line->text().toStdString();
    // If the page throws, shown still holds the typed text, so the cell keeps it after the
    // message.
    std::string shown = typed;
    try {
      // The model's cell methods take the column first, the reverse of Qt's row and column order.
      shown = grid_.kind_ == Kind::Verts ? grid_.pages_.EnterVertCell(index.column(), index.row(), typed)
                                         : grid_.pages_.EnterEdgeCell(index.column(), index.row(), typed);
    } catch (const std::exception& e) {
      ReportFailure("координата", e);
    }
    model->setData(index, Qt8(shown));
    // Ticks and colours come from the model, so the whole viewport is painted again. The texts of
    // other cells are not fetched here; that takes ShowRows.
    grid_.viewport()->update();
  }

 private:
  // Row 0 is the header and the model counts its data rows from 1 too, so the row goes over
  // unshifted. The casts give both branches of the conditional one type.
  const TWorldBasis* Object(int row) const {
    if (row == 0) return nullptr;
    return grid_.kind_ == Kind::Verts ? static_cast<const TWorldBasis*>(grid_.pages_.VertAt(row))
                                      : static_cast<const TWorldBasis*>(grid_.pages_.EdgeAt(row));
  }

  BodyGridWidget& grid_;
};

BodyGridWidget::BodyGridWidget(TBodyGridPages& pages, Kind kind) : pages_(pages), kind_(kind) {
  setItemDelegate(new Delegate(*this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(kind == Kind::Verts ? 20 : 18);
  setColumnCount(kind == Kind::Verts ? 4 : 7);
  for (int col = 0; col < columnCount(); ++col)
    setColumnWidth(col, col == 0 ? 50 : kind == Kind::Verts ? 65 : 55);
  // Any trigger opens an editor; header and number cells stay closed because ShowRows leaves out
  // their editable flag.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  // Comes last because ShowRows loops over the columns set above.
  ShowRows();
}

// Replaces each item of the table; setItem deletes the item it replaces, so item pointers must not
// be kept across this call. Row 0 goes through the same cell methods, which supply the header
// captions.
void BodyGridWidget::ShowRows() {
  const bool verts = kind_ == Kind::Verts;
  const int rows = static_cast<int>(verts ? pages_.VertRows.size() : pages_.EdgeRows.size());
  // An empty list shows the header and one empty row.
  setRowCount(std::max(rows, 1) + 1);
  for (int row = 0; row < rowCount(); ++row) {
    for (int col = 0; col < columnCount(); ++col) {
      const std::string text = verts ? pages_.VertCell(col, row) : pages_.EdgeCell(col, row);
      auto* item = new QTableWidgetItem(Qt8(text));
      // With an empty list rows is 0 while row 1 exists, so 1 > 0 locks the blank row. With 5 rows
      // the last row is 5 and the coordinates stay editable.
      if (row == 0 || col == 0 || row > rows) item->setFlags(Qt::ItemIsEnabled);
      setItem(row, col, item);
    }
  }
  const int top = verts ? pages_.VertsTopRow : pages_.EdgesTopRow;
  // A top row of 0 leaves the scroll position alone, and one past the end is ignored, since item()
  // would give null for it.
  if (top > 0 && top < rowCount()) scrollToItem(item(top, 0), QAbstractItemView::PositionAtTop);
}

// A press in the number column toggles the model's object and does not reach the base class, so it
// neither moves the current cell nor opens an editor. The whole cell counts, not just the drawn
// box.
void BodyGridWidget::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index.column() == 0 && index.row() > 0) {
    try {
      if (kind_ == Kind::Verts) pages_.ToggleVertex(index.row());
      else pages_.ToggleEdge(index.row());
    } catch (const std::exception& e) {
      ReportFailure("выделение", e);
    }
    // Called after a failure too, so that the listener can show whatever state the model is in.
    if (OnTicked) OnTicked();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void BodyGridWidget::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  if (OnEntered) OnEntered();
}

// ---- The vertex and edge pages -------------------------------------------------------------------

namespace {

QLineEdit* ShiftEdit(QHBoxLayout* row, const char* label) {
  row->addWidget(new QLabel(label));
  auto* edit = new QLineEdit("0");
  edit->setFixedWidth(40);
  row->addWidget(edit);
  return edit;
}

}  // namespace

// Builds the widgets once. Those of the height group and the road filters stay null on the vertex
// page, so code that uses them must check the kind first.
BodyPageWidget::BodyPageWidget(TBodyGridPages& pages, BodyGridWidget::Kind kind) : pages_(pages), kind_(kind) {
  const bool verts = kind == BodyGridWidget::Kind::Verts;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);

  auto* shiftGroup = new QGroupBox("Сдвиг по координатам");
  auto* shiftRow = new QHBoxLayout(shiftGroup);
  // Braced initialisers are evaluated left to right, which puts dX, dY and dZ into the row in that
  // order.
  shift_ = {ShiftEdit(shiftRow, "dX"), ShiftEdit(shiftRow, "dY"), ShiftEdit(shiftRow, "dZ")};
  shiftButton_ = new QPushButton("Выполнить");
  shiftRow->addWidget(shiftButton_);
  layout->addWidget(shiftGroup);

  if (!verts) {
    heightGroup_ = new QGroupBox("Плавное изменение высоты");
    auto* heightLayout = new QVBoxLayout(heightGroup_);
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(new QLabel("От"));
    startZ_ = new QLineEdit("0");
    heightRow->addWidget(startZ_);
    heightRow->addWidget(new QLabel("до"));
    stopZ_ = new QLineEdit("0");
    heightRow->addWidget(stopZ_);
    heightButton_ = new QPushButton("Выполнить");
    heightRow->addWidget(heightButton_);
    heightLayout->addLayout(heightRow);
    auto* note = new QLabel("* для верхних или нижних рёбер");
    note->setStyleSheet("color: rgb(0, 128, 0)");
    heightLayout->addWidget(note);
    heightGroup_->setEnabled(false);
    layout->addWidget(heightGroup_);

    filterGroup_ = new QGroupBox("Фильтр для дорог и экранов");
    auto* filterRow = new QHBoxLayout(filterGroup_);
    up_ = new QCheckBox("верхние поперечные");
    down_ = new QCheckBox("нижние поперечные");
    long_ = new QCheckBox("продольные");
    for (QCheckBox* box : {up_, down_, long_}) {
      box->setChecked(true);
      filterRow->addWidget(box);
      // Unlike toggled, clicked is not sent by setChecked, so ShowModel can set the boxes without
      // starting another fill.
      connect(box, &QCheckBox::clicked, this, [this] {
        Guarded("фильтр", [this] {
          pages_.UpChecked = up_->isChecked();
          pages_.DownChecked = down_->isChecked();
          pages_.LongChecked = long_->isChecked();
          pages_.FillEdges(pages_.World, pages_.SenderWnd);
        });
        ShowModel();
      });
    }
    layout->addWidget(filterGroup_);
    connect(heightButton_, &QPushButton::clicked, this, [this] {
      pages_.StartZ = startZ_->text().toStdString();
      pages_.StopZ = stopZ_->text().toStdString();
      Guarded("высота", [this] { pages_.SmoothHeightClick(); });
      if (OnChanged) OnChanged();
    });
  }

  auto* gridGroup = new QGroupBox(verts ? "Координаты" : "Список");
  if (verts) {
    QPalette palette = gridGroup->palette();
    palette.setColor(QPalette::Window, kInfoBackground);
    // A child widget does not fill its background by default; without this the palette colour
    // would not show.
    gridGroup->setAutoFillBackground(true);
    gridGroup->setPalette(palette);
  }
  auto* gridLayout = new QVBoxLayout(gridGroup);
  grid_ = new BodyGridWidget(pages, kind);
  gridLayout->addWidget(grid_);
  layout->addWidget(gridGroup, 1);

  grid_->OnTicked = [this] {
    if (OnChanged) OnChanged();
  };
  grid_->OnEntered = [this] {
    // Entering a grid puts the scene window into vertex or edge editing.
    const TWorldOperations wanted = kind_ == BodyGridWidget::Kind::Verts ? TWorldOperations::wVertexEdit
                                                                         : TWorldOperations::wEdgeEdit;
    TMirrorWnd* wnd = pages_.SenderWnd;
    // Focus returns to the grid more than once, for example when a cell editor closes, so the
    // action runs only when the mode differs.
    if (wnd == nullptr || wnd->ActiveOperation == wanted) return;
    Guarded("режим", [&] {
      platform::MainWindow().ExecuteAction(kind_ == BodyGridWidget::Kind::Verts ? "SetVertexEdit" : "SetEdgeEdit", {});
    });
  };
  connect(shiftButton_, &QPushButton::clicked, this, [this] {
    // A reference, so the loop below writes into the model's own texts before the shift is
    // started.
    std::array<std::string, 3>& texts =
        kind_ == BodyGridWidget::Kind::Verts ? pages_.VertsShiftText : pages_.EdgesShiftText;
    for (std::size_t i = 0; i < 3; ++i) texts[i] = shift_[i]->text().toStdString();
    Guarded("сдвиг", [this] {
      if (kind_ == BodyGridWidget::Kind::Verts) pages_.ShiftVertsClick();
      else pages_.ShiftEdgesClick();
    });
    if (OnChanged) OnChanged();
  });
}

void BodyPageWidget::Guarded(const char* what, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ReportFailure(what, e);
  }
}

void BodyPageWidget::ShowModel() {
  const bool verts = kind_ == BodyGridWidget::Kind::Verts;
  const std::array<std::string, 3>& texts = verts ? pages_.VertsShiftText : pages_.EdgesShiftText;
  for (std::size_t i = 0; i < 3; ++i) shift_[i]->setText(Qt8(texts[i]));
  grid_->ShowRows();
  // The widgets below exist on the edge page only.
  if (verts) return;
  filterGroup_->setVisible(pages_.RoadGroupsShown);
  heightGroup_->setVisible(pages_.RoadGroupsShown);
  heightGroup_->setEnabled(pages_.HeightGroupEnabled);
  startZ_->setText(Qt8(pages_.StartZ));
  stopZ_->setText(Qt8(pages_.StopZ));
  up_->setChecked(pages_.UpChecked);
  down_->setChecked(pages_.DownChecked);
  long_->setChecked(pages_.LongChecked);
}

// ---- The underlay tree ---------------------------------------------------------------------------

UnderlayTreeView::UnderlayTreeView(TUnderlayTree& model) : model_(model) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Items carry their node as a raw pointer. Once the model replaces its nodes, the items must not
// be used until Rebuild has made them again.
TUnderlayNode* UnderlayTreeView::NodeOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  return static_cast<TUnderlayNode*>(item->data(0, Qt::UserRole).value<void*>());
}

QTreeWidgetItem* UnderlayTreeView::ItemOf(const TUnderlayNode* node) const {
  for (QTreeWidgetItemIterator it(const_cast<UnderlayTreeView*>(this)); *it != nullptr; ++it)
    if (NodeOf(*it) == node) return *it;
  return nullptr;
}

// Makes all items anew and expands the roots only, so branches the person opened further down come
// back closed.
void UnderlayTreeView::Rebuild() {
  clear();
  const std::function<void(const TUnderlayNode&, QTreeWidgetItem*)> add = [&](const TUnderlayNode& node,
                                                                                 QTreeWidgetItem* parent) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, Qt8(node.Caption));
    item->setIcon(0, StateNodeIcon(node.StateImage, node.Image, node.SelectedImage));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TUnderlayNode*>(&node))));
    for (const auto& child : node.Children) add(*child, item);
    item->setExpanded(parent == nullptr);
  };
  for (const auto& root : model_.Roots) add(*root, nullptr);
  // Setting the current item is not a click for the model: model_.Click is called from the mouse
  // handler alone.
  if (QTreeWidgetItem* selected = ItemOf(model_.SelectedNode())) setCurrentItem(selected);
}

void UnderlayTreeView::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  TUnderlayNode* node = NodeOf(item);
  // Decided before Click can change the selected node: a first press on the picture of an
  // unselected node only chooses that node, and a later press on it can switch the state.
  pressedOnState_ = node != nullptr && node->StateImage > 0 && node == model_.SelectedNode() &&
                    StatePictureRect(item).contains(event->position().toPoint());
  QTreeWidget::mousePressEvent(event);
  // A press on the state picture waits for the release. Other presses go to the model at once,
  // with a null node for empty space.
  if (!pressedOnState_) {
    try {
      model_.Click(node);
    } catch (const std::exception& e) {
      ReportFailure("топооснова", e);
    }
    if (OnClicked) OnClicked();
  }
}

void UnderlayTreeView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  // The release must hit the selected node's picture as well, so moving off it with the button
  // held cancels the switch.
  const bool onState = pressedOnState_ && NodeOf(item) == model_.SelectedNode() &&
                       StatePictureRect(item).contains(event->position().toPoint());
  pressedOnState_ = false;
  QTreeWidget::mouseReleaseEvent(event);
  if (!onState) return;
  try {
    model_.ToggleState();
  } catch (const std::exception& e) {
    ReportFailure("топооснова", e);
  }
  const TUnderlayNode* node = model_.SelectedNode();
  // Renews this item's icon alone; a Rebuild here would close the opened branches.
  item->setIcon(0, StateNodeIcon(node->StateImage, node->Image, node->SelectedImage));
  if (OnClicked) OnClicked();
}

UnderlayPageWidget::UnderlayPageWidget(TUnderlayTree& model) : model_(model) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolBar = new QToolBar;
  struct TButton {
    const char* Hint;
    QStyle::StandardPixmap Picture;
    bool Enabled;
    std::function<void()> Run;
  };
  using S = TUnderlayTree::TLayersSwitch;
  // The order matters: ShowButtons reaches the first three by index. The loop below runs over
  // buttons_, so the table needs its 8 rows to match that array.
  const TButton rows[] = {
      {"Удалить выделенный DXF из проекта", QStyle::SP_TrashIcon, false, [this] { model_.DeleteDrawing(); }},
      {"Перевести полилинии в здания ", QStyle::SP_DirHomeIcon, false, [this] { model_.LayerToBuildings(); }},
      {"Перевести все треугольники слоя в рельеф", QStyle::SP_DriveHDIcon, false, [this] { model_.LayerToRelief(); }},
      {"Задать высоту отрисовки", QStyle::SP_ArrowUp, true, [this] { model_.SetDrawingHeight(); }},
      {"Включить видимость всех слоёв", QStyle::SP_DialogYesButton, true, [this] { model_.SwitchAllLayers(S::On); }},
      {"Выключить видимость всех слоёв", QStyle::SP_DialogNoButton, true, [this] { model_.SwitchAllLayers(S::Off); }},
      {"Инвертировать видимость всех слоёв", QStyle::SP_BrowserReload, true,
       [this] { model_.SwitchAllLayers(S::Invert); }},
      {"Перекодировать символы из UTF-8", QStyle::SP_FileDialogDetailedView, true, [this] { model_.Recode(); }},
  };
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto* button = new QToolButton;
    button->setToolTip(rows[i].Hint);
    button->setText(rows[i].Hint);
    button->setIcon(style()->standardIcon(rows[i].Picture));
    button->setEnabled(rows[i].Enabled);
    toolBar->addWidget(button);
    buttons_[i] = button;
    // A copy, because rows ends with the constructor while the click handler lives on.
    const std::function<void()> run = rows[i].Run;
    connect(button, &QToolButton::clicked, this, [this, run] {
      try {
        run();
      } catch (const std::exception& e) {
        ReportFailure("топооснова", e);
      }
      // Runs after a failed command too. A command may replace the nodes the items point to, so
      // the tree is rebuilt as well as the buttons.
      ShowModel();
    });
  }
  buttons_[2]->setText("Все треугольники слоя в рельеф");
  tree_ = new UnderlayTreeView(model);
  tree_->OnClicked = [this] { ShowButtons(); };
  layout->addWidget(toolBar);
  layout->addWidget(tree_);
}

void UnderlayPageWidget::ShowButtons() {
  buttons_[0]->setEnabled(model_.DelDXFEnabled);
  buttons_[1]->setEnabled(model_.DXFtoBodyEnabled);
  buttons_[2]->setEnabled(model_.DxfToTINEnabled);
}

void UnderlayPageWidget::ShowModel() {
  tree_->Rebuild();
  ShowButtons();
}
