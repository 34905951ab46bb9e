// The scene window's side panels and object clipboard: the coordinate grid of the outline (or of
// the selected vertices) with the object kinds and parameter rows of the drawing tools, the
// coordinate panel's edits of the selected vertex, edge and face, and copying, cutting and
// pasting whole bodies within one world and into another.

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/Offsets.h"
#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/ArchitectCopies.h"
#include "world/ArchitectNames.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

// The text keeps two decimals, so a grid cell is a rounded view of the coordinate and not its full
// value.
std::string Fixed2(double v) {
  return FormatFloat("0.00", v);
}

// The new item has no owner until it is handed to setItem. The table then owns it and deletes the
// item it replaces in that cell.
QTableWidgetItem* Cell(const std::string& text) {
  return new QTableWidgetItem(QString::fromStdString(text));
}

// The rows of the parameter list of a tool and kind: key (with its leading blank and the blank
// before "=") and value. A building is proposed the name it gets when it is not renamed.
std::vector<std::pair<std::string, std::string>> ParameterRows(TWorldOperations op, int kind, double h0,
                                                               const std::string& houseName) {
  // The optional decimals drop trailing zeros, so 5 stays "5" and a half is written with one
  // decimal.
  const std::string base = FormatFloat("0.##", h0);
  if (op == TWorldOperations::wDrawPolygon) {
    // The case numbers are the button ids that FillPolygonDlgPanel gives out in the order of its
    // list, so both must change together. Kind 6, the points on the relief, gets a step of 10, and
    // kind 5 has no rows.
    switch (kind) {
      case 0: return {{" Название ", houseName}, {" Высота основания, м ", base}, {" Высота, м ", "5"}, {" Уклон, ° ", "90"}};
      case 1: return {{" Высота основания, м ", base}, {" Высота, м ", "5"}, {" Уклон, ° ", "75"}};
      case 2: return {{" Высота основания, м ", base}, {" Глубина, м ", "5"}, {" Уклон, ° ", "75"}};
      case 3: return {{" Высота, м ", "0"}};
      case 4: return {{" Высота, м ", "4"}};
      case 6: return {{" Шаг точек, м ", "10"}};
      default: return {};
    }
  }
  if (op == TWorldOperations::wDrawPolyline) {
    switch (kind) {
      case 0: return {{" Ширина дороги, м ", "6"}};
      case 1:
      case 2: return {{" Высота экрана, м ", " 3"}, {" Толщина экрана, м ", "0.2"}};
      case 3: return {{" Высота изолинии, м ", "0"}};
      default: return {};
    }
  }
  if (op == TWorldOperations::wAddLineSound && kind == 0) return {{" Ширина дороги, м ", "6"}};
  return {};
}

// The colours of the coordinate grid's cells: the title row on the tooltip background, the
// current row money green, the others white; data columns X green, Y blue, Z red, length
// fuchsia; the current cell bold.
class TGridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The parent is cast without a check, so this delegate must be created with its table as parent,
  // as BindPanelEvents does.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* grid = static_cast<const QTableWidget*>(parent());
    const bool title = index.row() == 0;
    const bool current = index.row() == grid->currentRow();
    QColor background = Qt::white;
    // The title is tested first, so row 0 keeps its own background even when it is the current
    // row.
    if (title) background = option.palette.color(QPalette::ToolTipBase);
    else if (current) background = QColor(192, 220, 192);
    painter->fillRect(option.rect, background);
    QColor text = Qt::black;
    if (!title) {
      static const QColor columns[] = {QColor(0, 128, 0), QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 0, 255)};
      // Four colours exist, and the test keeps a further column from reading past the array. Such
      // a column stays black.
      if (index.column() < 4) text = columns[index.column()];
    }
    QFont font = option.font;
    font.setBold(current && index.column() == grid->currentColumn());
    painter->setFont(font);
    painter->setPen(text);
    const QRect rect = option.rect.adjusted(3, 0, 0, 0);
    painter->drawText(rect, (title ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter), index.data().toString());
  }
};

// The person's answers to what copying the body asks, in that order: its bound sources (and
// points), then its child bodies; a question the body gives no cause for is not asked (No).
struct TLinkedCopyAnswers {
  bool withSounds = false;
  bool withBodies = false;
};
TLinkedCopyAnswers AskLinkedCopies(const TBody& body, bool exporting) {
  const TLinkedCopyQuestions questions = LinkedCopyQuestions(body, exporting);
  TLinkedCopyAnswers answers;
  // The question is tested before it is dereferenced, so an absent one leaves the answer false
  // without a dialog.
  answers.withSounds = questions.Sounds && platform::AskYes(*questions.Sounds);
  answers.withBodies = questions.Bodies && platform::AskYes(*questions.Bodies);
  return answers;
}

}  // namespace

// Meant to run once, after the widgets exist. A second call would add a second set of connections,
// and one click would then run its handler twice.
void TSceneViewForm::BindPanelEvents() {
  // The table does not take ownership of a delegate; the parent given here deletes it.
  auto* delegate = new TGridCellDelegate(StringGrid1);
  StringGrid1->setItemDelegate(delegate);
  // A cell typed and left with Enter or Tab is applied to the outline once the editor has gone
  // and its text has reached the cell; a cell left otherwise keeps its text until the next Enter.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
    // Enter ends an editor with SubmitModelCache, Tab and Shift+Tab with the next and previous
    // hints. Escape and loss of focus use other hints and return here.
    if (hint != QAbstractItemDelegate::SubmitModelCache && hint != QAbstractItemDelegate::EditNextItem &&
        hint != QAbstractItemDelegate::EditPreviousItem)
      return;
    // A zero delay postpones the call to the next pass of the event loop. Naming the form as
    // context drops the call if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { StringGrid1KeyDown(Qt::Key_Return); });
  });
  StringGrid1->horizontalHeader()->hide();
  // The form sees the keys of the grid and of the edits before they do; eventFilter sorts them by
  // widget.
  StringGrid1->installEventFilter(this);
  for (QLineEdit* edit : {X1Edit, X2Edit, X3Edit, VX1Edit, VY1Edit, VZ1Edit, VX2Edit, VY2Edit, VZ2Edit, GEdit})
    edit->installEventFilter(this);
  connect(StringGrid1, &QTableWidget::cellClicked, this, [this] { StringGrid1Click(); });
  connect(ObjTypeButtons, &QButtonGroup::idClicked, this, [this] { ObjTypeRadioGroupClick(); });
  connect(ObjPropsValueListEditor, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only changes a person makes to the value column are remembered. The flag is set while
    // SetObjPropsValueListEditor writes rows, so proposed values do not pass for typed ones.
    if (fillingObjParams_ || item == nullptr || item->column() != 1) return;
    const QTableWidgetItem* key = ObjPropsValueListEditor->item(item->row(), 0);
    if (key != nullptr) typedObjParams_[key->text().toStdString()] = item->text().toStdString();
  });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  EditCopy1 = PopupMenu1->addAction(QString::fromUtf8("Скопировать"), this, [this] { EditCopy1Execute(); });
  EditCopy1->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  EditPaste1 = PopupMenu1->addAction(QString::fromUtf8("Вставить"), this, [this] { EditPaste1Execute(); });
  EditPaste1->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  EditCut1 = PopupMenu1->addAction(QString::fromUtf8("Вырезать"), this, [this] { EditCut1Execute(); });
  EditCut1->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  // The menu's entries are chosen just before it opens, because they depend on the tool active at
  // that moment.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

// Returning true swallows the key. That happens for Delete in the grid; other keys go on to the
// base class, so Tab still moves the focus after its value is applied.
bool TSceneViewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
  if (watched == StringGrid1) {
    // Enter in a cell's editor comes here before the editor's text reaches the cell; applying
    // the grid now would refill the cell and the editor with the old value. The editor's own
    // end applies it (above).
    const bool cellEditorOpen = StringGrid1->indexWidget(StringGrid1->currentIndex()) != nullptr;
    // Delete is tested here too, so that with an editor open it erases a character instead of an
    // outline point.
    if (!cellEditorOpen && (confirm || key == Qt::Key_Delete)) {
      StringGrid1KeyDown(key);
      return key == Qt::Key_Delete;
    }
  }
  if (confirm) {
    // A confirm in one box applies the whole point, because the handler reads the three boxes
    // together.
    if (watched == X1Edit || watched == X2Edit || watched == X3Edit) X1EditKeyDown();
    if (watched == VX1Edit || watched == VY1Edit || watched == VZ1Edit) VX1EditKeyDown();
    if (watched == VX2Edit || watched == VY2Edit || watched == VZ2Edit) VX2EditKeyDown();
    if (watched == GEdit) GEditKeyDown();
  }
  return QWidget::eventFilter(watched, event);
}

// ---- The coordinate grid ------------------------------------------------------------------------

void TSceneViewForm::FillGridPanel() {
  // Asks whether the panel would show if the form did, so the grid is also filled while the form
  // itself is hidden.
  if (!GridPanel->isVisibleTo(this)) return;
  try {
    QTableWidget& grid = *StringGrid1;
    const auto title = [&grid](int column, const char* text) { grid.setItem(0, column, Cell(text)); };
    const auto emptyRow = [&grid](int row) {
      for (int c = 0; c < grid.columnCount(); ++c) grid.setItem(row, c, Cell(""));
    };
    // A title row and one empty row; the Z title only when the grid has its column.
    const auto coordinateTitles = [&](const char* x, const char* y, const char* z) {
      // Shrinks the table to two rows first, which discards rows left by a longer list.
      grid.setRowCount(2);
      title(0, x);
      title(1, y);
      if (grid.columnCount() > 2) title(2, z);
      emptyRow(1);
    };
    switch (ActiveOperation) {
      case TWorldOperations::wDrawPolyline:
      case TWorldOperations::wDrawPolygon:
      case TWorldOperations::wAddLineSound:
      case TWorldOperations::wAddSurfaceSound: {
        grid.setColumnCount(4);
        const int n = static_cast<int>(WndTempPoints.size());
        // One title row and one row per point, but at least two: 0 or 1 points give 2 rows, 5
        // points give 6.
        grid.setRowCount(n >= 2 ? n + 1 : 2);
        title(0, "X");
        title(1, "Y");
        title(2, "Z");
        title(3, " длина, м");
        // Blanks the first data row, which would otherwise keep old text when the outline has no
        // points. With points, the loop overwrites it.
        emptyRow(1);
        for (int i = 0; i < n; ++i) {
          const TXYZ& p = WndTempPoints[static_cast<std::size_t>(i)];
          // The length belongs to the segment that ends at this point, so the first point has 0.
          // Point i stands in row i + 1, and the click and Delete handlers rely on that offset.
          const double length = i == 0 ? 0 : Distance3D(WndTempPoints[static_cast<std::size_t>(i - 1)], p);
          grid.setItem(i + 1, 0, Cell(Fixed2(p.x)));
          grid.setItem(i + 1, 1, Cell(Fixed2(p.y)));
          grid.setItem(i + 1, 2, Cell(Fixed2(p.z)));
          grid.setItem(i + 1, 3, Cell(Fixed2(length)));
        }
        break;
      }
      case TWorldOperations::wVertexEdit: {
        coordinateTitles("      X", "      Y", "      Z");
        int row = 1;
        if (CurWorld != nullptr) {
          // Runs backwards, so the vertex at the end of the selection stands in the first data
          // row.
          for (auto it = CurWorld->Selection.rbegin(); it != CurWorld->Selection.rend(); ++it) {
            auto* vertex = dynamic_cast<TMyVertex*>(*it);
            if (vertex == nullptr) continue;
            // The titles left one data row, so the table grows from the second vertex on: three
            // vertices end with 4 rows.
            if (row >= grid.rowCount()) grid.setRowCount(row + 1);
            const double values[] = {vertex->pnt.x, vertex->pnt.y, vertex->pnt.z};
            for (int c = 0; c < 3 && c < grid.columnCount(); ++c) {
              QTableWidgetItem* item = Cell(Fixed2(values[c]));
              // The cell carries the vertex's address without owning it, so the pointer is good
              // only as long as that vertex exists.
              item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(vertex)));
              grid.setItem(row, c, item);
            }
            ++row;
          }
        }
        break;
      }
      default:
        coordinateTitles("X", "Y", "Z");
        break;
    }
  } catch (...) {
    scene::ReportSceneFailure("FillGridPanel");
    // The grid keeps what was written.
  }
}

namespace {

// Two columns of kinds while every name fits half the group's width (the group as wide as the
// panel's inside), else one: a name is never cut.
int KindColumns(const QGroupBox& group, const std::vector<QRadioButton*>& buttons, int panelInside) {
  // The widest name decides for all. With 200 inside and a spacing of 6, a widest button of 90
  // needs 186 and gives two columns; one of 100 needs 206 and gives one.
  int widest = 0;
  for (const QRadioButton* button : buttons) widest = std::max(widest, button->sizeHint().width());
  const QGridLayout& layout = *static_cast<const QGridLayout*>(group.layout());
  const QMargins margins = layout.contentsMargins();
  const int frame = group.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &group);
  const int inside = panelInside - 2 * frame - margins.left() - margins.right();
  // The layout reports a negative spacing when it has no single value to give, which would make
  // the names seem to fit too easily.
  const int spacing = std::max(layout.horizontalSpacing(), 0);
  return 2 * widest + spacing <= inside ? 2 : 1;
}

// Every caption whole and every row in sight: the captions' column as wide as the longest, the
// table as high as its rows.
void FitParameterRows(QTableWidget& rows) {
  rows.resizeColumnToContents(0);
  // The fixed height is the sum of both frame edges, the header and the current rows, so it must
  // be worked out again whenever the rows change.
  int height = 2 * rows.frameWidth() + rows.horizontalHeader()->sizeHint().height();
  for (int r = 0; r < rows.rowCount(); ++r) height += rows.rowHeight(r);
  rows.setFixedHeight(height);
}

}  // namespace

// Rebuilds the kind buttons for the active tool, then has SetObjPropsValueListEditor fill the
// parameters of the chosen kind. Tools outside the switch leave the panel as it is.
void TSceneViewForm::FillPolygonDlgPanel() {
  std::vector<const char*> kinds;
  switch (ActiveOperation) {
    case TWorldOperations::wDrawPolyline: kinds = {"дорога", "экран", "замкнутый экран", "изолиния"}; break;
    case TWorldOperations::wDrawPolygon:
      kinds = {"здание", "уклон", "выемка", "изоповерхность", "лесополоса", "контур на рельефе", "точки на рельефе"};
      break;
    case TWorldOperations::wAddLineSound: kinds = {"дорога", "линия в пространстве", "присоединённая линия"}; break;
    // The surface source has no kinds or parameters, so the panel is hidden, and paramsTool_ keeps
    // naming the tool filled before it.
    case TWorldOperations::wAddSurfaceSound: PolygonDlgPanel->hide(); return;
    default: return;
  }
  PolygonDlgPanel->show();
  // Filled again for the same tool (the outline finished): the kind and the values typed stay.
  const bool sameTool = paramsTool_ == ActiveOperation;
  // Must be read before the buttons are deleted below, since the checked id goes with them.
  // Another tool starts from its first kind.
  const int kind = sameTool ? ObjTypeIndex() : 0;
  if (!sameTool) typedObjParams_.clear();
  // Set after the comparison above; set earlier, the tool would look unchanged each time and keep
  // the values typed for another one.
  paramsTool_ = ActiveOperation;
  // The call returns a list of its own, so removing buttons from the group does not disturb the
  // loop.
  for (QAbstractButton* button : ObjTypeButtons->buttons()) {
    ObjTypeButtons->removeButton(button);
    delete button;
  }
  auto* layout = static_cast<QGridLayout*>(ObjTypeRadioGroup->layout());
  std::vector<QRadioButton*> buttons;
  for (const char* name : kinds) buttons.push_back(new QRadioButton(QString::fromUtf8(name)));
  const QMargins panel = GridPanel->layout()->contentsMargins();
  // Measured before the buttons are placed, because the number of columns decides where each one
  // goes.
  const int columns =
      KindColumns(*ObjTypeRadioGroup, buttons, GridPanel->width() - panel.left() - panel.right());
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    // Fills row by row: with two columns, button 5 lands in row 2, column 1, both counted from 0.
    layout->addWidget(buttons[static_cast<std::size_t>(i)], i / columns, i % columns);
    // The id is the position in the list of names. ObjTypeIndex returns it and ParameterRows
    // chooses the rows by it.
    ObjTypeButtons->addButton(buttons[static_cast<std::size_t>(i)], i);
  }
  // There is no button for -1 or for an id past the list, and then the first kind is chosen.
  QAbstractButton* chosen = ObjTypeButtons->button(kind);
  (chosen != nullptr ? chosen : ObjTypeButtons->button(0))->setChecked(true);
  // Called directly, because checking a button from code does not raise the idClicked signal that
  // normally refills the rows.
  SetObjPropsValueListEditor();
}

// Gives -1 when no button is checked, for which ParameterRows returns no rows.
int TSceneViewForm::ObjTypeIndex() const {
  return ObjTypeButtons->checkedId();
}

// Takes the proposed rows for the tool and kind and lays the remembered typed values over them.
// Runs on each change of kind, so it must not lose what was typed.
void TSceneViewForm::SetObjPropsValueListEditor() {
  try {
    const TWorldOperations op = ActiveOperation;
    if (op != TWorldOperations::wDrawPolygon && op != TWorldOperations::wDrawPolyline &&
        op != TWorldOperations::wAddLineSound)
      return;
    // The height of the outline's first point becomes the proposed base height; an empty outline
    // proposes 0.
    const double h0 = WndTempPoints.empty() ? 0 : WndTempPoints.front().z;
    const std::string houseName = CurWorld != nullptr ? GenerateBodyName(*CurWorld, kBodyBuilding, nullptr) : "";
    const auto rows = ParameterRows(op, ObjTypeIndex(), h0, houseName);
    // Raised around the writes below, so that the itemChanged handler does not store the proposed
    // values as typed ones.
    fillingObjParams_ = true;
    ObjPropsValueListEditor->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const auto& [caption, proposed] = rows[static_cast<std::size_t>(r)];
      QTableWidgetItem* key = Cell(caption);
      // The caption is also the key of the typed values, so it must not be editable.
      key->setFlags(key->flags() & ~Qt::ItemIsEditable);
      ObjPropsValueListEditor->setItem(r, 0, key);
      // Values are remembered by caption, not by kind. A height of 7 typed for a building
      // therefore appears again for a slope, whose row has the same caption.
      const auto typed = typedObjParams_.find(caption);
      ObjPropsValueListEditor->setItem(r, 1, Cell(typed != typedObjParams_.end() ? typed->second : proposed));
    }
    fillingObjParams_ = false;
    FitParameterRows(*ObjPropsValueListEditor);
  } catch (...) {
    // Lowered on failure too; left raised, it would make the handler ignore everything typed
    // afterwards.
    fillingObjParams_ = false;
    scene::ReportSceneFailure("SetObjPropsValueListEditor");
    // The list keeps what was written.
  }
}

void TSceneViewForm::ObjTypeRadioGroupClick() {
  SetObjPropsValueListEditor();
}

void TSceneViewForm::StringGrid1Click() {
  const int row = StringGrid1->currentRow();
  // Row 0 is the title and -1 means no current cell; neither is a point. Row 3 selects point 2.
  if (row <= 0) return;
  WndTempPointIndex = row - 1;
  RefreshScene();
  StringGrid1->viewport()->update();
}

// Enter and Tab take the grid's text into the outline, and Delete removes the point of the current
// row. Both finish by refilling the grid and restoring the current cell.
void TSceneViewForm::StringGrid1KeyDown(int Key) {
  try {
    QTableWidget& grid = *StringGrid1;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Tab) {
      const int column = grid.currentColumn();
      const int row = grid.currentRow();
      // Has to come before FillGridPanel, which overwrites the cells from WndTempPoints and would
      // discard what was typed.
      ResetWndTempPoints();
      FillGridPanel();
      grid.setCurrentCell(row, column);
      grid.viewport()->update();
      return;
    }
    if (Key != Qt::Key_Delete) return;
    const int row = grid.currentRow();
    const std::size_t n = WndTempPoints.size();
    // The count needed before a deletion, so a line keeps at least 2 points and a closed outline
    // at least 3.
    const std::size_t needed = IsLineTool() ? 3 : 4;
    // Refuses the title and row 1, so the outline's first point cannot be deleted, and also a row
    // without a point.
    if (row < 2 || n < needed || static_cast<std::size_t>(row) > n) return;
    // The title shifts rows by one: row 3 erases the point at index 2.
    WndTempPoints.erase(WndTempPoints.begin() + (row - 1));
    FillGridPanel();
    // The deleted row may have been the last. With 5 points and row 5 deleted, 5 rows remain and
    // the current one becomes row 4.
    grid.setCurrentCell(std::min(row, grid.rowCount() - 1), std::max(grid.currentColumn(), 0));
    grid.viewport()->update();
  } catch (...) {
    scene::ReportSceneFailure("StringGrid1KeyDown");
    // The outline stays as it was.
  }
}

bool TSceneViewForm::IsLineTool() const {
  return ActiveOperation == TWorldOperations::wDrawPolyline || ActiveOperation == TWorldOperations::wAddLineSound;
}

// ---- Panel buttons -------------------------------------------------------------------------------

void TSceneViewForm::SetPointerMode() {
  ActiveOperation = TWorldOperations::wDefault;
  OperationState = TOperationState::osInProcess;
  if (CurWorld != nullptr) CurWorld->TempPoints.clear();
  GLSceneViewer1->unsetCursor();
  WndTempPoints.clear();
  GridPanel->hide();
  // With the typed values and the tool forgotten, the next drawing tool starts from its first kind
  // and the proposed values, even if it is the same tool again.
  typedObjParams_.clear();
  paramsTool_ = TWorldOperations::wDefault;
  SceneLocked = false;
  GLSceneViewer1->setFocus();
}

// Goes further than SetPointerMode: it also drops the outlines and shifts of a pending paste and
// clears the world's selection.
void TSceneViewForm::SpeedButton1Click() {
  SetPointerMode();
  WndTempMultiPoints.clear();
  TemsShifts.clear();
  if (CurWorld != nullptr) ClearSelectionBuffer(*CurWorld);
  RefreshScene();
}

void TSceneViewForm::SpeedButton2Click() {
  std::string text = "0.1";
  // Cancelling returns before anything is read, so the outline stays unchanged.
  if (!platform::UI().InputQuery("Фильтр", "Введите минимальное расстояние между точками в метрах", text)) return;
  double minimum = 0;
  try {
    minimum = CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage("Надо ввести число!");
    return;
  }
  // Changes the outline in place, so the grid is refilled straight after; otherwise its rows would
  // no longer match the points by number.
  RemoveShortSegments(WndTempPoints, minimum);
  FillGridPanel();
  StringGrid1->viewport()->update();
}

// ---- Coordinate panel -----------------------------------------------------------------------------

bool TSceneViewForm::ReadEdits(QLineEdit* x, QLineEdit* y, QLineEdit* z, TXYZ& p) const {
  try {
    // The three texts are converted before p is assigned, so one bad number leaves p as it was.
    // The caller then does nothing and shows no message.
    p = {CheckedStrToFloat(x->text().toStdString()), CheckedStrToFloat(y->text().toStdString()),
         CheckedStrToFloat(z->text().toStdString())};
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// Expects a world and a vertex, which the three key handlers check first. The vertex is changed in
// place, so whatever else points to it moves as well.
void TSceneViewForm::MoveEditedVertex(TMyVertex* vertex, const TXYZ& p) {
  vertex->pnt = p;
  // Recomputes the last selected body; the vertex is not asked which body it belongs to. This
  // comes before the redraw, so the views show the new geometry.
  if (CurWorld->LastSelectedBody != nullptr) CurWorld->LastSelectedBody->UpdateGeometry(true);
  CurWorld->ReDrawMirrors();
  CurWorld->Saved = false;
}

void TSceneViewForm::X1EditKeyDown() {
  if (CurWorld == nullptr || CurWorld->LastSelectedVertex == nullptr) return;
  TXYZ p;
  if (ReadEdits(X1Edit, X2Edit, X3Edit, p)) MoveEditedVertex(CurWorld->LastSelectedVertex, p);
}

// Moves the first end of the selected edge; VX2EditKeyDown does the same for the second.
void TSceneViewForm::VX1EditKeyDown() {
  if (CurWorld == nullptr || CurWorld->LastSelectedEdge == nullptr) return;
  TXYZ p;
  if (ReadEdits(VX1Edit, VY1Edit, VZ1Edit, p)) MoveEditedVertex(CurWorld->LastSelectedEdge->v1, p);
}

void TSceneViewForm::VX2EditKeyDown() {
  if (CurWorld == nullptr || CurWorld->LastSelectedEdge == nullptr) return;
  TXYZ p;
  if (ReadEdits(VX2Edit, VY2Edit, VZ2Edit, p)) MoveEditedVertex(CurWorld->LastSelectedEdge->v2, p);
}

void TSceneViewForm::GEditKeyDown() {
  if (CurWorld == nullptr || CurWorld->LastSelectedFace == nullptr) return;
  double G = 0;
  try {
    G = CheckedStrToFloat(GEdit->text().toStdString());
  } catch (const EConvertError&) {
    return;
  }
  // The limits themselves are allowed: 0 and 1 pass, while 1.2 is refused with a message and the
  // face keeps its value.
  if (G > 1 || G < 0) {
    platform::ShowMessage(std::string("Некорректное значение!\n\r") + kGroundFactorHint);
    return;
  }
  CurWorld->LastSelectedFace->Gval = G;
  // The last selected face has its value already. With the box ticked, the faces among the
  // selected objects get it too, and objects of other types are passed over.
  if (GForAllCheckBox->isChecked())
    for (TWorldBasis* item : CurWorld->Selection)
      if (auto* face = dynamic_cast<TFace*>(item)) face->Gval = G;
  CurWorld->Saved = false;
  CurWorld->ReDrawMirrors();
}

// ---- Object clipboard -------------------------------------------------------------------------------

void TSceneViewForm::PopupMenu1Popup() {
  // Copy and cut are offered while no tool is active, paste while a copy or a move is under way.
  EditCopy1->setVisible(ActiveOperation == TWorldOperations::wDefault);
  EditCut1->setVisible(ActiveOperation == TWorldOperations::wDefault);
  EditPaste1->setVisible(ActiveOperation == TWorldOperations::wCopy || ActiveOperation == TWorldOperations::wMove);
}

// Fills three lists that belong together by index: the body, its lower outline and its offset from
// the cursor. EditPaste1Execute relies on that match. False means there was nothing to take.
bool TSceneViewForm::TakeSelectionForCopy() {
  if (CurWorld == nullptr || CurWorld->LastSelectedBody == nullptr) return false;
  WndTempMultiPoints.clear();
  TemsShifts.clear();
  // Taken only when every body has its outline: a failure leaves the clipboard as it was.
  std::vector<TBody*> bodies = ObjectsForCopy;
  for (TWorldBasis* item : CurWorld->Selection) {
    auto* body = dynamic_cast<TBody*>(item);
    // The list begins with bodies taken earlier, so this test keeps a body that is still selected
    // from being pasted twice.
    if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
  }
  if (bodies.empty()) return false;
  TAAXYZ outlines;
  TAXYZ shifts;
  for (TBody* body : bodies) {
    body->GetDownBoundArray();
    if (body->DownBound.empty()) throw std::runtime_error("a body without a lower outline");
    outlines.push_back(body->DownBound);
    // The offset from the outline's first point to the cursor: with the cursor at (10, 5, 0) and
    // the point at (7, 4, 0) it is (3, 1, 0).
    shifts.push_back(SubtractXYZ(MouseMoveCoord, body->DownBound.front()));
  }
  ObjectsForCopy = std::move(bodies);
  WndTempMultiPoints = std::move(outlines);
  TemsShifts = std::move(shifts);
  return true;
}

void TSceneViewForm::StartClipboardTool(TWorldOperations tool, const char* command) {
  try {
    // With nothing taken, the active tool is left alone instead of starting a paste that has no
    // bodies.
    if (!TakeSelectionForCopy()) return;
    ActiveOperation = tool;
    OperationState = TOperationState::osInProcess;
  } catch (...) {
    scene::ReportSceneFailure(command);
    // The tool stays as it was.
  }
}

void TSceneViewForm::EditCopy1Execute() {
  StartClipboardTool(TWorldOperations::wCopy, "EditCopy1Execute");
}

void TSceneViewForm::EditCut1Execute() {
  // The cursor's place is noted before the move starts.
  WndTempPoint = MouseMoveCoord;
  StartClipboardTool(TWorldOperations::wMove, "EditCut1Execute");
}

// Needs a world and at least one offered body, which EditPaste1Execute checks. Copies each usable
// body into this world, moves the copy to its outline, then ends the copying in the source world's
// window.
void TSceneViewForm::ImportOfferedBodies() {
  TWorld& world = *CurWorld;
  for (std::size_t i = 0; i < ExportedObjects.size(); ++i) {
    TBody* offered = ExportedObjects[i];
    TWorld* source = offered->ParentWorld;
    // A body without a world or an outline is passed over and the rest are still imported, unlike
    // the other two pastes, where a missing outline throws.
    if (source == nullptr || i >= WndTempMultiPoints.size() || WndTempMultiPoints[i].empty()) continue;
    // Kept from before the export and put back before CalcLimits, so the limits are worked out
    // from the box as it was.
    const std::array<TXYZ, 2> box = world.BoundBox;
    offered->GetDownBoundArray();
    const TLinkedCopyAnswers answers = AskLinkedCopies(*offered, true);
    TBody* made = source->ExportBody(offered, &world, answers.withBodies, answers.withSounds);
    if (made != nullptr && !offered->DownBound.empty()) {
      const TXYZ P = WndTempMultiPoints[i].front();
      // Moves the copy by the difference of the first outline points, in plan only: from (5, 3) to
      // (20, 8) is a shift of (15, 5, 0), and the height stays.
      made->ShiftBody({P.x - offered->DownBound.front().x, P.y - offered->DownBound.front().y, 0});
    }
    world.BoundBox = box;
    world.CalcLimits();
    // Comes last, when the copy stands at its final place and the world's limits are up to date.
    if (made != nullptr) world.ArrangeBodyBounds(made, true);
  }
  // The copying window of the other world lets go of its copy.
  TWorld* source = ExportedObjects.front()->ParentWorld;
  // Nothing needs releasing when the bodies came from this same world; EndClipboard clears this
  // window afterwards.
  if (source != nullptr && source != &world) {
    if (TMirrorWnd* other = ActiveMirror(*source)) {
      other->WndTempMultiPoints.clear();
      other->TemsShifts.clear();
      other->ActiveOperation = TWorldOperations::wDefault;
      // The outlines and the tool belong to the common window type, but the list of copied bodies
      // exists just in scene windows.
      if (auto* scene = dynamic_cast<TSceneViewForm*>(other)) scene->ObjectsForCopy.clear();
    }
    ClearSelectionBuffer(*source);
  }
}

// The lists are matched by index, so they are cleared together. Called after a finished paste and
// after a failed one, so the window does not stay in copy or move mode.
void TSceneViewForm::EndClipboard() {
  WndTempMultiPoints.clear();
  TemsShifts.clear();
  ObjectsForCopy.clear();
  ExportedObjects.clear();
  if (CurWorld != nullptr) ClearSelectionBuffer(*CurWorld);
  ActiveOperation = TWorldOperations::wDefault;
}

// Handles the failure itself, so that a body that cannot be moved stops the loop while the paste
// still finishes in the normal way.
bool TSceneViewForm::MovePastedBody(const TXYZ& place, TBody& body) {
  try {
    CurWorld->MoveBodyToPos(place, &body);
    return true;
  } catch (...) {
    // The body and all that follows it stand where they stood; the bodies pasted before it stay.
    scene::TellBodyNotMoved(body.Name);
    return false;
  }
}

// Chooses between copying within the world, importing offered bodies and moving. The window's own
// copied bodies come before offered ones if both lists are filled.
void TSceneViewForm::EditPaste1Execute() {
  if (CurWorld == nullptr) return;
  TWorld& world = *CurWorld;
  try {
    // A missing outline throws to the handler at the end, which abandons the rest of the paste.
    const auto pastePosition = [this](std::size_t i) {
      if (i >= WndTempMultiPoints.size() || WndTempMultiPoints[i].empty())
        throw std::runtime_error("no outline to paste the body at");
      return WndTempMultiPoints[i].front();
    };
    if (ActiveOperation == TWorldOperations::wCopy && !ObjectsForCopy.empty()) {
      for (std::size_t i = 0; i < ObjectsForCopy.size(); ++i) {
        TBody* copied = ObjectsForCopy[i];
        const TXYZ position = pastePosition(i);
        // A body without a lower outline is not copied: nothing to ask about it.
        if (copied == nullptr || copied->DownBound.empty()) continue;
        // Asked body by body, so one paste of several bodies can get different answers.
        const TLinkedCopyAnswers answers = AskLinkedCopies(*copied, false);
        world.CopyBodyToPos(position, copied, answers.withBodies, answers.withSounds);
      }
    } else if (ActiveOperation == TWorldOperations::wCopy && !ExportedObjects.empty()) {
      ImportOfferedBodies();
    } else if (ActiveOperation == TWorldOperations::wMove && !ObjectsForCopy.empty()) {
      for (std::size_t i = 0; i < ObjectsForCopy.size(); ++i) {
        // The position is worked out before the call, outside its try, so a missing outline
        // reaches the handler below, while a failed move just ends the loop.
        if (!MovePastedBody(pastePosition(i), *ObjectsForCopy[i])) break;
      }
    }
    // Done before the guide and the views are refreshed, so they already find the default tool and
    // a cleared selection.
    EndClipboard();
    if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(this);
    world.ReBuildMirrors();
  } catch (...) {
    scene::ReportSceneFailure("EditPaste1Execute");
    // Bodies pasted before the failure stay; only the pending paste is dropped.
    EndClipboard();
    world.ReDrawMirrors();
  }
}

void TSceneViewForm::Panel2Click() {}
