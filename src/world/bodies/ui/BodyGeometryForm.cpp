// The body geometry window.

#include "world/bodies/ui/BodyGeometryForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/ShownFailure.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/EdgeShift.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

// Grid coordinates are shown to two decimals. The model keeps its full value until a cell is
// edited, so a shown 1.23 may stand for 1.234.
constexpr const char* kCoordinate = "0.00";
constexpr const char* kRampFailed = "При выполнении операции произошла ошибка!";
// Must match the order of the addTab calls in the constructor: vertices 0, edges 1, faces 2.
constexpr int kFacesPage = 2;
// The only editable column of the faces grid; columns 1 to 3 hold the centroid.
constexpr int kGColumn = 4;
// The check box of a number cell lies between these x offsets of the cell.
constexpr int kCheckLeft = 25;
constexpr int kCheckRight = 50;
constexpr int kTextIndent = 3;
const QColor kSelectedVertexRow(192, 220, 192);
const QColor kXColour(0, 128, 0);
const QColor kYColour(0, 0, 255);
const QColor kZColour(255, 0, 0);
const QColor kCentroidColour(192, 192, 192);

// The model object a cell shows.
constexpr int kObjectRole = Qt::UserRole + 1;

// Reads back the address stored by Cell. The cast must go through TWorldBasis*, the type that was
// stored, before dynamic_cast checks for T. The result is null for a cell without an item, an item
// without an object, or an object of another kind, so callers test it.
template <typename T>
T* CellObject(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) return nullptr;
  return dynamic_cast<T*>(reinterpret_cast<TWorldBasis*>(item->data(kObjectRole).value<quintptr>()));
}

// The call converts the argument to TWorldBasis*, and that exact address is what CellObject
// expects. The cell does not own the object: the address holds only while the body keeps the
// element, so a grid has to be refilled after elements are replaced.
QTableWidgetItem* Cell(TWorldBasis* object, const QString& text, bool editable) {
  auto* item = new QTableWidgetItem(text);
  item->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

QString Coordinate(double value) {
  return QString::fromStdString(FormatFloat(kCoordinate, value));
}

// Returns a reference so that callers can both read and write one coordinate by number: 0 is x, 1
// is y, and any other value gives z.
double& Axis(TXYZ& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool IsRoadOrScreen(const TBody& body) {
  return body.BodyTip == kBodyRoad || body.BodyTip == kBodyScreen;
}

// The horizontal stroke alone makes the minus; the plus adds the vertical stroke through the same
// centre.
QIcon SignIcon(bool plus) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(2, 6, 10, 6);
  if (plus) painter.drawLine(6, 2, 6, 10);
  return QIcon(pixmap);
}

// The cells: header-like number cells with a check box, coloured coordinates on white, the row
// of a selected vertex tinted.
class TGeometryCellDelegate : public QStyledItemDelegate {
 public:
  TGeometryCellDelegate(bool faces, bool tintVertexRows, QObject* parent)
      : QStyledItemDelegate(parent), faces_(faces), tint_(tintVertexRows) {}

  // Reads the Selected flag of the live objects at paint time, so repainting the viewport is
  // enough to show a changed selection, with no need to refill the cells. A cell without an object
  // gets only the white background.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* grid = static_cast<const QTableWidget*>(option.widget);
    TWorldBasis* object = CellObject<TWorldBasis>(grid, index.row(), index.column());
    painter->save();
    QColor background = Qt::white;
    // The test is made on the cell's own object. In the edges grid the coordinate cells carry
    // vertices, not the edge, so the tint is switched on only for the vertices grid.
    if (tint_ && object != nullptr && object->Selected) background = kSelectedVertexRow;
    painter->fillRect(option.rect, background);
    if (object != nullptr) {
      if (index.column() == 0) {
        // The row's object selected or not, as a check box.
        TWorldBasis* rowObject = CellObject<TWorldBasis>(grid, index.row(), faces_ ? 1 : 0);
        QStyleOptionButton box;
        // The box is square and fits the row: in a cell 17 pixels high the side is min(15, 25) =
        // 15, drawn one pixel below the top.
        const int side = std::min(option.rect.height() - 2, kCheckRight - kCheckLeft);
        box.rect = QRect(option.rect.left() + kCheckLeft, option.rect.top() + (option.rect.height() - side) / 2, side,
                         side);
        box.state = QStyle::State_Enabled | (rowObject != nullptr && rowObject->Selected ? QStyle::State_On
                                                                                         : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
      }
      painter->setPen(TextColour(index.column()));
      painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        index.data().toString());
    }
    painter->restore();
  }

 private:
  QColor TextColour(int column) const {
    if (column == 0) return Qt::black;
    if (faces_) return column == kGColumn ? kYColour : kCentroidColour;
    // Columns repeat in threes, so the edges grid colours both ends alike: column 5 (Y2) gives 4 %
    // 3 = 1, the Y colour, just as column 2 does.
    switch ((column - 1) % 3) {
      case 0:
        return kXColour;
      case 1:
        return kYColour;
      default:
        return kZColour;
    }
  }
  bool faces_;
  bool tint_;
};

// widths needs at least one entry for each header caption, as it is indexed by column without a
// check.
QTableWidget* MakeGrid(QWidget* parent, const QStringList& header, const std::vector<int>& widths, bool faces,
                       bool tint) {
  auto* grid = new QTableWidget(parent);
  grid->setColumnCount(static_cast<int>(header.size()));
  grid->setHorizontalHeaderLabels(header);
  grid->verticalHeader()->hide();
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  // A view does not take ownership of its delegate, so the grid is given as its parent and deletes
  // it.
  grid->setItemDelegate(new TGeometryCellDelegate(faces, tint, grid));
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  grid->verticalHeader()->setDefaultSectionSize(18);
  return grid;
}

}  // namespace

TBodyGeometryForm::TBodyGeometryForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromUtf8("Геометрия объекта"));
  NameLabel = new QLabel(this);
  QPalette blue = NameLabel->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  NameLabel->setPalette(blue);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setRange(0, 100000);
  SpinEdit1->setValue(10);
  // The box counts centimetres and Step is in metres: 25 gives 0.25. The starting value is set
  // before this connection exists, so it does not reach Step; the field's own initial 0.1 matches
  // the 10 shown.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) { Step = value * 0.01; });
  auto* top = new QHBoxLayout;
  top->addWidget(NameLabel, 1);
  top->addWidget(new QLabel(QString::fromUtf8("Шаг сдвига, см"), this));
  top->addWidget(SpinEdit1);

  PageControl = new QTabWidget(this);
  // Vertices.
  auto* vertsPage = new QWidget;
  auto* vertsShift = new QGroupBox(QString::fromUtf8("Действия над выделенными вершинами"), vertsPage);
  auto* vertsShiftLayout = new QVBoxLayout(vertsShift);
  vertsShiftLayout->addWidget(new QLabel(QString::fromUtf8("Сдвиг по координатам"), vertsShift));
  // Tags 4 to 6 are the vertex shifts and 1 to 3 the edge shifts; ShiftBy tells the two groups
  // apart by the tag alone.
  for (int tag = 4; tag <= 6; ++tag) vertsShiftLayout->addWidget(MakeStepEdit(tag));
  auto* vertsCoords = new QGroupBox(QString::fromUtf8("Координаты"), vertsPage);
  VertsGrid = MakeGrid(vertsCoords, {"#", "X", "Y", "Z"}, {50, 65, 65, 65}, false, true);
  (new QVBoxLayout(vertsCoords))->addWidget(VertsGrid);
  auto* vertsLayout = new QVBoxLayout(vertsPage);
  vertsLayout->addWidget(vertsShift);
  vertsLayout->addWidget(vertsCoords, 1);
  PageControl->addTab(vertsPage, QString::fromUtf8("Вершины"));

  // Edges.
  auto* edgesPage = new QWidget;
  auto* edgesShift = new QGroupBox(QString::fromUtf8("Действия над выделенными рёбрами"), edgesPage);
  auto* edgesShiftLayout = new QVBoxLayout(edgesShift);
  for (int tag = 1; tag <= 3; ++tag) edgesShiftLayout->addWidget(MakeStepEdit(tag));
  FilterGroupBox = new QGroupBox(QString::fromUtf8("Фильтр для дорог и экранов"), edgesPage);
  UpCheckBox = new QCheckBox(QString::fromUtf8("верхние поперечные"), FilterGroupBox);
  DownCheckBox = new QCheckBox(QString::fromUtf8("нижние поперечные"), FilterGroupBox);
  LongCheckBox = new QCheckBox(QString::fromUtf8("продольные"), FilterGroupBox);
  auto* filters = new QVBoxLayout(FilterGroupBox);
  for (QCheckBox* box : {UpCheckBox, DownCheckBox, LongCheckBox}) {
    box->setChecked(true);
    filters->addWidget(box);
    // clicked is emitted for the person's action but not for setChecked, so FillEdgesGrid can
    // switch a filter on by itself without being called again.
    connect(box, &QCheckBox::clicked, this,
            [this] { platform::ShowingFailure([this] { FillEdgesGrid(); }); });
  }
  ChangeZGroupBox = new QGroupBox(QString::fromUtf8("Поперечные рёбра"), edgesPage);
  StartEdgeZEdit = new QLineEdit(ChangeZGroupBox);
  StopEdgeZEdit = new QLineEdit(ChangeZGroupBox);
  BitBtn1 = new QPushButton(QString::fromUtf8("Принять"), ChangeZGroupBox);
  // The caption on a line of its own, so that the window stays narrow.
  auto* rampBox = new QVBoxLayout(ChangeZGroupBox);
  rampBox->addWidget(new QLabel(QString::fromUtf8("Плавное изменение высоты от "), ChangeZGroupBox));
  auto* ramp = new QHBoxLayout;
  ramp->addWidget(StartEdgeZEdit);
  ramp->addWidget(new QLabel(QString::fromUtf8("до"), ChangeZGroupBox));
  ramp->addWidget(StopEdgeZEdit);
  ramp->addWidget(BitBtn1);
  rampBox->addLayout(ramp);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  auto* edgesCoords = new QGroupBox(QString::fromUtf8("Координаты"), edgesPage);
  EdgesGrid = MakeGrid(edgesCoords, {"#", "X1", "Y1", "Z1", "X2", "Y2", "Z2"}, {50, 55, 55, 55, 55, 55, 55}, false,
                       false);
  (new QVBoxLayout(edgesCoords))->addWidget(EdgesGrid);
  auto* edgesLayout = new QVBoxLayout(edgesPage);
  edgesLayout->addWidget(edgesShift);
  edgesLayout->addWidget(FilterGroupBox);
  edgesLayout->addWidget(ChangeZGroupBox);
  edgesLayout->addWidget(edgesCoords, 1);
  PageControl->addTab(edgesPage, QString::fromUtf8("Рёбра"));

  // Faces.
  auto* facesPage = new QWidget;
  auto* facesBox = new QGroupBox(QString::fromUtf8("Координаты центроидов и показатель G"), facesPage);
  FacesGrid = MakeGrid(facesBox, {"#", "X", "Y", "Z", "G"}, {50, 55, 55, 55, 55}, true, false);
  (new QVBoxLayout(facesBox))->addWidget(FacesGrid);
  (new QVBoxLayout(facesPage))->addWidget(facesBox);
  PageControl->addTab(facesPage, QString::fromUtf8("Поверхности"));
  // The page stays hidden until FillFacesGrid finds a relief body.
  PageControl->setTabVisible(kFacesPage, false);

  for (QTableWidget* grid : {VertsGrid, EdgesGrid, FacesGrid}) {
    grid->installEventFilter(this);
    // itemChanged also fires when the program sets an item or its text. Without the filling_ test,
    // each fill would be taken for an edit of the body.
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) {
      if (!filling_) platform::ShowingFailure([&] { CellEdited(grid, item->row(), item->column()); });
    });
    // Clearing or refilling a grid can move its current cell, which must not change the world's
    // selection; hence the same filling_ test.
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int row, int column) {
      if (!filling_) platform::ShowingFailure([&] { CellPicked(grid, row, column); });
    });
    // Number cells react to the click rather than to the change of current cell, so that a second
    // click on the same cell can deselect its object.
    connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row, int column) {
      if (!filling_ && column == 0) platform::ShowingFailure([&] { NumberCellClicked(grid, row); });
    });
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl, 1);
  // Wide enough for the seven columns of the edges grid.
  resize(440, 600);
}

// The tag, from 1 to 6, fixes both the axis and the place in ButtonedEdits: tag 5 gives (5 - 1) %
// 3 = 1, so dY, stored at index 4.
QWidget* TBodyGeometryForm::MakeStepEdit(int tag) {
  static const char* const kAxes[] = {"dX", "dY", "dZ"};
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QString::fromUtf8(kAxes[(tag - 1) % 3]), row));
  auto* edit = new QLineEdit(QStringLiteral("0"), row);
  edit->setObjectName(QStringLiteral("ButtonedEdit%1").arg(tag));
  edit->setProperty("tag", tag);
  QAction* minus = edit->addAction(SignIcon(false), QLineEdit::LeadingPosition);
  QAction* plus = edit->addAction(SignIcon(true), QLineEdit::TrailingPosition);
  minus->setObjectName(QStringLiteral("minus"));
  plus->setObjectName(QStringLiteral("plus"));
  connect(minus, &QAction::triggered, this, [this, tag] { StepButtonClick(tag, -1); });
  connect(plus, &QAction::triggered, this, [this, tag] { StepButtonClick(tag, +1); });
  connect(edit, &QLineEdit::returnPressed, this,
          [this, tag] { platform::ShowingFailure([this, tag] { StepEditEnter(tag); }); });
  ButtonedEdits[static_cast<std::size_t>(tag - 1)] = edit;
  layout->addWidget(edit, 1);
  return row;
}

TWorld* TBodyGeometryForm::World() const {
  return CurBody != nullptr ? CurBody->ParentWorld : nullptr;
}

void TBodyGeometryForm::Redraw() {
  if (TWorld* world = World()) world->ReDrawMirrors();
}

bool TBodyGeometryForm::event(QEvent* event) {
  // The base class handles the event first, and its answer is returned whatever FormActivate does,
  // even when that closes the window.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) platform::ShowingFailure([this] { FormActivate(); });
  return handled;
}

bool TBodyGeometryForm::eventFilter(QObject* watched, QEvent* event) {
  // Entering the edges or faces grid drops the pending edge shift; entering the vertices grid
  // leaves the step edits as they are.
  if (event->type() == QEvent::FocusIn && (watched == EdgesGrid || watched == FacesGrid)) InitShifts();
  // The Ctrl state is followed only through key events that reach a grid. The event is then passed
  // on, so the grid still handles its own keys.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
    VertexMultiselect = event->type() == QEvent::KeyPress;
  return QWidget::eventFilter(watched, event);
}

// ---- Filling ---------------------------------------------------------------------------------------

void TBodyGeometryForm::SetBody(TBody* fBody) {
  if (fBody == nullptr) {
    CurBody = nullptr;
    NameLabel->clear();
    return;
  }
  CurBody = fBody;
  NameLabel->setText(QString::fromStdString(fBody->Name));
  FillGrids();
}

void TBodyGeometryForm::FormActivate() {
  if (CurBody == nullptr) {
    close();
    return;
  }
  TWorld* world = World();
  // Without a world or a last selected body there is nothing to follow, so the current body stays.
  // The refill picks up changes made to it while the window was inactive.
  if (world == nullptr || world->LastSelectedBody == CurBody || world->LastSelectedBody == nullptr)
    FillGrids();
  else
    SetBody(world->LastSelectedBody);
}

void TBodyGeometryForm::FillGrids() {
  // A Ctrl release that happens outside the grids never reaches the event filter, so the flag is
  // reset here rather than left standing.
  VertexMultiselect = false;
  FillVertsGrid();
  FillEdgesGrid();
  PageControl->setTabVisible(kFacesPage, false);
}

void TBodyGeometryForm::FillVertsGrid() {
  // Raised before the first change to the grid and lowered after the last, so that the signals of
  // the fill do not reach CellEdited or CellPicked.
  filling_ = true;
  VertsGrid->clearContents();
  VertsGrid->setRowCount(0);
  if (CurBody != nullptr) {
    const auto& verts = CurBody->Verts;
    VertsGrid->setRowCount(static_cast<int>(verts.size()));
    for (int r = 0; r < static_cast<int>(verts.size()); ++r) {
      TMyVertex* v = verts[static_cast<std::size_t>(r)].get();
      VertsGrid->setItem(r, 0, Cell(v, QString::number(r + 1), false));
      VertsGrid->setItem(r, 1, Cell(v, Coordinate(v->pnt.x), true));
      VertsGrid->setItem(r, 2, Cell(v, Coordinate(v->pnt.y), true));
      VertsGrid->setItem(r, 3, Cell(v, Coordinate(v->pnt.z), true));
    }
  }
  filling_ = false;
}

void TBodyGeometryForm::FillEdgesGrid() {
  if (CurBody == nullptr) return;
  // A relief body lists all its edges; other bodies list just their feature edges. For a road or
  // screen this list serves only to find the lengthwise edges and is then rebuilt from the
  // filters.
  std::vector<TEdge*> listed;
  for (const auto& e : CurBody->Edges)
    if (CurBody->BodyTip == kBodyRelief || e->tip == kEdgeFeature) listed.push_back(e.get());
  const bool road = IsRoadOrScreen(*CurBody);
  FilterGroupBox->setVisible(road);
  if (road) {
    // An edge counts as a cross edge by being in one of the body's two cross edge lists; whatever
    // else was listed is lengthwise.
    const auto isCross = [this](const TEdge* e) {
      return std::find(CurBody->UpPLEdges.begin(), CurBody->UpPLEdges.end(), e) != CurBody->UpPLEdges.end() ||
             std::find(CurBody->DownPLEdges.begin(), CurBody->DownPLEdges.end(), e) != CurBody->DownPLEdges.end();
    };
    std::vector<TEdge*> along;
    for (TEdge* e : listed)
      if (!isCross(e)) along.push_back(e);
    // With all three filters off the grid would be empty, so the upper cross edges are switched
    // back on.
    if (!UpCheckBox->isChecked() && !DownCheckBox->isChecked() && !LongCheckBox->isChecked())
      UpCheckBox->setChecked(true);
    // The order of the rows is fixed: upper cross edges, lower cross edges, then lengthwise ones.
    // The lengthwise edges had to be collected before this clear.
    listed.clear();
    if (UpCheckBox->isChecked()) listed = CurBody->UpPLEdges;
    if (DownCheckBox->isChecked()) listed.insert(listed.end(), CurBody->DownPLEdges.begin(), CurBody->DownPLEdges.end());
    if (LongCheckBox->isChecked()) listed.insert(listed.end(), along.begin(), along.end());
  }
  filling_ = true;
  EdgesGrid->clearContents();
  // One row remains even when no edge is listed. Its cells have no object, so picks and edits in
  // it come to nothing.
  EdgesGrid->setRowCount(std::max<int>(1, static_cast<int>(listed.size())));
  for (int r = 0; r < static_cast<int>(listed.size()); ++r) {
    TEdge* e = listed[static_cast<std::size_t>(r)];
    EdgesGrid->setItem(r, 0, Cell(e, QString::number(r + 1), false));
    for (int axis = 0; axis < 3; ++axis) {
      // The coordinate cells carry the end vertex while the number cell carries the edge: an edit
      // moves the vertex, a pick selects the edge. Axis offsets put the first end in columns 1 to
      // 3 and the second in 4 to 6.
      EdgesGrid->setItem(r, 1 + axis, Cell(e->v1, Coordinate(Axis(e->v1->pnt, axis)), true));
      EdgesGrid->setItem(r, 4 + axis, Cell(e->v2, Coordinate(Axis(e->v2->pnt, axis)), true));
    }
  }
  filling_ = false;

  // The ramp is offered only when the grid shows exactly one kind of cross edge: upper alone or
  // lower alone, with the lengthwise edges off.
  const bool ramp = road && UpCheckBox->isChecked() != DownCheckBox->isChecked() && !LongCheckBox->isChecked();
  ChangeZGroupBox->setVisible(ramp);
  if (!ramp || World() == nullptr) return;
  TEdge* e1 = nullptr;
  TEdge* e2 = nullptr;
  FindFirstAndLastEdges(*World(), e1, e2);
  // The heights offered are those of the middles of the selected edges. With fewer than two edges
  // selected, a field that has no edge keeps its text.
  if (e1 != nullptr) StartEdgeZEdit->setText(QString::fromStdString(FormatFloat("0.##", e1->GetCenterPoint().z)));
  if (e2 != nullptr) StopEdgeZEdit->setText(QString::fromStdString(FormatFloat("0.##", e2->GetCenterPoint().z)));
}

void TBodyGeometryForm::FillFacesGrid() {
  if (CurBody == nullptr || CurBody->BodyTip != kBodyRelief) {
    PageControl->setTabVisible(kFacesPage, false);
    return;
  }
  PageControl->setTabVisible(kFacesPage, true);
  filling_ = true;
  FacesGrid->clearContents();
  FacesGrid->setRowCount(0);
  // Counts shown rows, not places in Faces: with the second of three faces hidden, the third gets
  // row 1 and the number 2. Code that needs the face must take it from the cell's object.
  int r = 0;
  for (const auto& f : CurBody->Faces) {
    if (f->tip == kFaceHidden) continue;
    FacesGrid->setRowCount(r + 1);
    FacesGrid->setItem(r, 0, Cell(f.get(), QString::number(r + 1), false));
    FacesGrid->setItem(r, 1, Cell(f.get(), Coordinate(f->Centroid.x), false));
    FacesGrid->setItem(r, 2, Cell(f.get(), Coordinate(f->Centroid.y), false));
    FacesGrid->setItem(r, 3, Cell(f.get(), Coordinate(f->Centroid.z), false));
    FacesGrid->setItem(r, 4, Cell(f.get(), Coordinate(f->Gval), true));
    ++r;
  }
  filling_ = false;
}

void TBodyGeometryForm::FindFirstAndLastEdges(const TWorld& world, TEdge*& e1, TEdge*& e2) {
  e1 = e2 = nullptr;
  // Walks the selection backwards: the first edge met is the latest and becomes e2, and each
  // further one overwrites e1, which ends as the earliest. For edges A, B, C this gives e1 = A and
  // e2 = C; a single edge gives e2 only and leaves e1 null.
  for (auto it = world.Selection.rbegin(); it != world.Selection.rend(); ++it) {
    auto* edge = dynamic_cast<TEdge*>(*it);
    if (edge == nullptr) continue;
    if (e2 == nullptr)
      e2 = edge;
    else
      e1 = edge;
  }
}

// ---- Ramp ------------------------------------------------------------------------------------------

void TBodyGeometryForm::BitBtn1Click() {
  try {
    TWorld* world = World();
    TEdge* e1 = nullptr;
    TEdge* e2 = nullptr;
    // Without a world both edges stay null, so the check below also guards the uses of CurBody and
    // world after it.
    if (world != nullptr) FindFirstAndLastEdges(*world, e1, e2);
    // A ramp needs a run: two different cross edges of this body.
    if (e1 == nullptr || e2 == nullptr) throw std::runtime_error("no run of edges");
    const double z1 = SafeStrToFloat(StartEdgeZEdit->text().toStdString());
    const double z2 = SafeStrToFloat(StopEdgeZEdit->text().toStdString());
    CurBody->ChangeEdgesHeight(e1, e2, z1, z2);
    world->ReDrawMirrors();
    // Shows the new coordinates and reloads the two height fields from the edges as they now
    // stand.
    FillEdgesGrid();
  } catch (...) {
    platform::ShowMessage(kRampFailed);
  }
}

// ---- Shifts ----------------------------------------------------------------------------------------

void TBodyGeometryForm::ShiftBy(int tag, double value) {
  // Only one axis is set at a time: tag 5 with 0.3 gives the shift (0, 0.3, 0) and goes to the
  // vertices, tag 2 gives the same shift to the edges.
  Shift = MakeXYZ(0, 0, 0);
  Axis(Shift, (tag - 1) % 3) = value;
  if (tag <= 3)
    ShiftEdges();
  else
    ShiftVerts();
}

void TBodyGeometryForm::StepButtonClick(int tag, int sign) {
  QLineEdit* edit = ButtonedEdits[static_cast<std::size_t>(tag - 1)];
  try {
    // The text is parsed before anything changes, so a text that is no number leaves both the edit
    // and the body as they were.
    const double value = CheckedStrToFloat(edit->text().toStdString()) + sign * Step;
    edit->setText(Coordinate(value));
    // The edit shows a running total, but the body moves by one step only: with 0.20 shown and a
    // step of 0.1, plus shows 0.30 and moves by 0.1.
    ShiftBy(tag, sign * Step);
  } catch (const EConvertError& error) {
    // The text stays for the person to mend; nothing moves.
    platform::ShowMessage(error.what());
  }
}

void TBodyGeometryForm::StepEditEnter(int tag) {
  QLineEdit* edit = ButtonedEdits[static_cast<std::size_t>(tag - 1)];
  double value = 0;
  try {
    value = CheckedStrToFloat(edit->text().toStdString());
  } catch (const EConvertError&) {
    // Enter with a text that is no number does nothing.
    return;
  }
  edit->setText(Coordinate(value));
  // Enter applies the whole value, and does so again each time it is pressed, unlike the buttons,
  // which move by a step. The shift uses the number as typed, not the two decimals now shown.
  ShiftBy(tag, value);
}

void TBodyGeometryForm::ShiftVerts() {
  if (CurBody == nullptr) return;
  for (const auto& v : CurBody->Verts)
    if (v->Selected) v->pnt = AddXYZ(v->pnt, Shift);
  // Called once, after all the selected vertices have moved, so that the body is not updated from
  // a half-moved shape. The redraw and the refill then show the result.
  CurBody->UpdateGeometry(true);
  Redraw();
  FillGrids();
}

void TBodyGeometryForm::ShiftEdges() {
  if (CurBody == nullptr) return;
  // A vertex shared by two selected edges moves once.
  std::vector<TEdge*> selected;
  // Looks through all edges of the body, not the rows of the grid, so a selected edge that the
  // filters hide moves too.
  for (const auto& e : CurBody->Edges)
    if (e->Selected) selected.push_back(e.get());
  ShiftEdgesOnce(selected, Shift);
  CurBody->UpdateGeometry(true);
  Redraw();
  FillGrids();
}

void TBodyGeometryForm::InitShifts() {
  Shift = MakeXYZ(0, 0, 0);
  // Only the three edge edits are zeroed. Setting the text does not count as Enter, so nothing
  // moves.
  for (int tag = 1; tag <= 3; ++tag) ButtonedEdits[static_cast<std::size_t>(tag - 1)]->setText(Coordinate(0));
}

// ---- Cells -----------------------------------------------------------------------------------------

void TBodyGeometryForm::CellEdited(QTableWidget* grid, int row, int column) {
  if (column == 0) return;
  QTableWidgetItem* item = grid->item(row, column);
  if (item == nullptr) return;
  const std::string text = item->text().toStdString();
  if (grid == FacesGrid) {
    auto* face = CellObject<TFace>(grid, row, column);
    if (face == nullptr) return;
    // The setText below would fire itemChanged and enter this method again.
    filling_ = true;
    double value = 0;
    // A valid number is stored and its text left as typed; anything else puts the face's own value
    // back.
    if (column == kGColumn && TryStrToFloat(text, value)) {
      face->Gval = value;
    } else {
      // Indexed by grid column, so the order must match the header: number, X, Y, Z, G.
      const double shown[] = {0, face->Centroid.x, face->Centroid.y, face->Centroid.z, face->Gval};
      item->setText(Coordinate(shown[column]));
    }
    filling_ = false;
    return;
  }
  auto* vertex = CellObject<TMyVertex>(grid, row, column);
  if (vertex == nullptr) return;
  // Serves both grids: column 5 of the edges grid gives 4 % 3 = 1, the y of the second end's
  // vertex.
  const int axis = (column - 1) % 3;
  filling_ = true;
  try {
    const double value = CheckedStrToFloat(text);
    // Compares with the stored coordinate, not the shown one: typing 1.230 over a shown 1.23 that
    // stands for 1.234 does change the vertex. An equal value skips the geometry update.
    if (value != Axis(vertex->pnt, axis)) {
      Axis(vertex->pnt, axis) = value;
      CurBody->UpdateGeometry(true);
    }
    item->setText(Coordinate(value));
  } catch (const EConvertError&) {
    // A text that is no number gives the cell its coordinate back.
    item->setText(Coordinate(Axis(vertex->pnt, axis)));
  }
  filling_ = false;
  Redraw();
}

void TBodyGeometryForm::CellPicked(QTableWidget* grid, int row, int column) {
  // The row is -1 when the grid loses its current cell. Column 0 is left to NumberCellClicked,
  // otherwise one click there would be handled twice.
  if (row < 0 || column <= 0 || World() == nullptr) return;
  if (grid == FacesGrid && column != kGColumn) {
    // Moving the current cell fires the signal again, and that second call, now on the G column,
    // does the selecting; hence the return.
    grid->setCurrentCell(row, kGColumn);
    return;
  }
  // Any coordinate cell of an edge row selects the whole edge, taken from the number cell, as the
  // cell's own object is only a vertex.
  TWorldBasis* object = grid == EdgesGrid ? static_cast<TWorldBasis*>(CellObject<TEdge>(grid, row, 0))
                                          : CellObject<TWorldBasis>(grid, row, column);
  if (object == nullptr) return;
  AddToSelection(*World(), object, VertexMultiselect, true);
  Redraw();
  grid->viewport()->update();
}

void TBodyGeometryForm::NumberCellClicked(QTableWidget* grid, int row) {
  TWorld* world = World();
  // In the faces grid the object is read from column 1, as the delegate does for the check box, so
  // the click acts on the object whose state is drawn.
  TWorldBasis* object = CellObject<TWorldBasis>(grid, row, grid == FacesGrid ? 1 : 0);
  if (world == nullptr || object == nullptr) return;
  if (object->Selected)
    DeleteFromSelection(*world, object);
  else
    AddToSelection(*world, object, true, true);
  Redraw();
  grid->viewport()->update();
  // The ramp's start and end heights come from the selected edges, so they are worked out afresh
  // after each change here.
  if (grid == EdgesGrid) FillEdgesGrid();
}
