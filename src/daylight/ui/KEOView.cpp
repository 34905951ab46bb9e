/*
 * Shows one room's daylight results in a window: a tree of its surfaces and openings, the
 * properties of the clicked object, and a grid of sectors. A calculation writes the results to the
 * room, Grid is filled from the room, and the table widget is rebuilt from Grid; a delegate then
 * paints the cells straight from Grid. Tree nodes and grid rows refer to objects the world owns,
 * so the window listens for purges and for the world closing, and drops those references before
 * they go stale.
 */
#include "daylight/ui/KEOView.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "core/WorldBasis.h"
#include "daylight/DaylightResults.h"
#include "daylight/KEOProtocol.h"
#include "daylight/RoomDaylight.h"
#include "daylight/ui/DaylightUi.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/kit/ReportTelling.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using daylightui::Qt8;
using daylightui::ToQColor;
using daylightui::Told;

namespace {

// Tree items keep their object's address under this role as a void pointer. It is stored from a
// TWorldBasis pointer and must be cast back to exactly that type, because a void pointer carries
// no type to convert from.
constexpr int kObjectRole = Qt::UserRole + 1;

// Draws every cell of the sectors grid from the grid's row styles: buttons, tick boxes, texts.
class SectorsGridPainter : public QStyledItemDelegate {
 public:
  explicit SectorsGridPainter(TKEOViewForm& form) : QStyledItemDelegate(&form), form_(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    PaintCell(*painter, option.rect, index.column(), index.row());
  }

 private:
  // A button takes precedence over the tick column, and the tick column over plain text. The base
  // delegate's painting is not called, so selection and focus marks of the view do not appear, and
  // a change to Grid shows up with a mere repaint.
  void PaintCell(QPainter& p, const QRect& rect, int col, int row) const {
    const TKEOSectorsGrid& grid = form_.Grid;
    // The table has its own row count, set separately from Grid, so a repaint between the two
    // changes must not index past the grid's rows.
    if (row < 0 || row >= grid.RowCount()) return;
    const TKEOGridInfo& info = grid.SectorsGridInfo[row];
    // The view hands the same painter on from cell to cell; without the save and restore the
    // underline, bold face and pens set here would leak into later cells.
    p.save();
    TGridButton button;
    if (grid.BtnInCell(col, row, button)) {
      const bool hot = col == form_.MouseCol && row == form_.MouseRow;
      const QColor fill = hot ? QColor(166, 202, 240) : ToQColor(kclBtnFace);
      p.fillRect(rect, fill);
      p.setPen(Qt::white);
      p.setBrush(fill);
      p.drawRect(rect.adjusted(1, 1, -2, -2));
      QFont font = p.font();
      font.setUnderline(true);
      p.setFont(font);
      p.setPen(hot ? QColor(Qt::white) : QColor(0, 0, 255));
      p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, Qt8(button.Caption));
    } else if (col == TKEOSectorsGrid::kTickCol) {
      p.fillRect(rect, ToQColor(info.BackgroundColor));
      // Rows that are not rays keep an empty tick cell with just their background.
      if (info.isray) {
        QStyleOptionButton box;
        box.rect = rect;
        box.state = QStyle::State_Enabled | (info.Checked ? QStyle::State_On : QStyle::State_Off);
        form_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, &form_);
      }
    } else {
      p.fillRect(rect, ToQColor(info.BackgroundColor));
      const QString& text = Qt8(grid.Cells[row][col]);
      if (col == 0) {
        QFont font = p.font();
        font.setBold(info.boldName);
        p.setFont(font);
        p.setPen(ToQColor(info.NamesColor));
        p.drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
      } else {
        p.setPen(ToQColor(info.ValsColor));
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
      }
    }
    p.restore();
  }

  TKEOViewForm& form_;
};

QTreeWidgetItem* TreeNode(const QString& caption, TWorldBasis* object, QStyle::StandardPixmap icon, QStyle& style) {
  auto* item = new QTreeWidgetItem(QStringList{caption});
  item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
  item->setIcon(0, style.standardIcon(icon));
  return item;
}

}  // namespace

// Gives null, with no window made, unless the last selected object is a room. The window deletes
// itself when closed, so a caller must not hold the returned pointer beyond that.
TKEOViewForm* OpenKeoView(TWorld* world, QWidget* parent) {
  if (world == nullptr) return nullptr;
  auto* room = dynamic_cast<TRoom*>(world->LastSelected);
  if (room == nullptr) return nullptr;
  auto* window = new TKEOViewForm(parent);
  window->show();
  window->SetRoom(room);
  return window;
}

TKEOViewForm::TKEOViewForm(QWidget* parent) : QWidget(parent) {
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("КЕО помещения"));
  setFont(QFont("Tahoma"));
  resize(844, 576);

  auto* objects = new QGroupBox(QString::fromUtf8("Объекты"));
  TreeView1 = new QTreeWidget;
  TreeView1->setHeaderHidden(true);
  TreeView1->setMinimumHeight(100);
  (new QVBoxLayout(objects))->addWidget(TreeView1);
  PropsGroup = new QGroupBox(QString::fromUtf8("Свойства"));
  ValueListEditor1 = new ValueListEditor;
  ValueListEditor1->SetTitles(QString::fromUtf8("Наименование"), QString::fromUtf8("Величина"));
  ValueListEditor1->setColumnWidth(0, 130);
  ValueListEditor1->verticalHeader()->setDefaultSectionSize(16);
  ValueListEditor1->Attach(ItemsList);
  (new QVBoxLayout(PropsGroup))->addWidget(ValueListEditor1);
  auto* left = new QSplitter(Qt::Vertical);
  left->addWidget(objects);
  left->addWidget(PropsGroup);
  left->setSizes({289, 260});
  left->setMinimumWidth(251);

  auto* keo = new QGroupBox(QString::fromUtf8("КЕО"));
  auto* toolBar = new QToolBar;
  SpeedButton1 = new QPushButton(QString::fromUtf8("Вывести отчёт в MS Excel"));
  BitBtn1 = new QPushButton(QString::fromUtf8("Обновить расчёт"));
  toolBar->addWidget(SpeedButton1);
  toolBar->addWidget(BitBtn1);
  PageControl1 = new QTabWidget;
  PageControl1->setTabPosition(QTabWidget::South);
  SectorsGrid = new QTableWidget(0, TKEOSectorsGrid::kColCount);
  SectorsGrid->horizontalHeader()->hide();
  SectorsGrid->verticalHeader()->hide();
  SectorsGrid->verticalHeader()->setDefaultSectionSize(18);
  int col = 0;
  for (int width : {233, 64, 64, 64, 64, 23}) SectorsGrid->setColumnWidth(col++, width);
  SectorsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SectorsGrid->setItemDelegate(new SectorsGridPainter(*this));
  // Without tracking, Qt sends move events only while a button is held, and the hovered cell would
  // not be followed.
  SectorsGrid->setMouseTracking(true);
  // An item view receives its mouse events through its viewport, so the filter goes there and not
  // on the table itself.
  SectorsGrid->viewport()->installEventFilter(this);
  PageControl1->addTab(SectorsGrid, QString::fromUtf8("Таблица секторов"));
  auto* keoLayout = new QVBoxLayout(keo);
  keoLayout->addWidget(toolBar);
  keoLayout->addWidget(PageControl1);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(left);
  split->addWidget(keo);
  split->setSizes({251, 593});
  (new QHBoxLayout(this))->addWidget(split);

  windowsheets::AttachKEOViewHost(ItemsList, *this);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
  // Told catches a standard exception inside the slot, as it must not escape into Qt's event loop.
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { Told([this] { SpeedButton1Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Told([this] { RecalcAndRefresh(); }); });
}

// Leaves the world's listener list so that no purge is announced to a destroyed window. After
// WorldClosing there is no world left to leave and this does nothing.
TKEOViewForm::~TKEOViewForm() {
  Listen(nullptr);
}

// Keeps the window registered with at most one world: the old one is left before the new one is
// joined, and a repeated call with the same world adds no second registration. Null just leaves.
void TKEOViewForm::Listen(TWorld* world) {
  if (listened_ == world) return;
  if (listened_ != nullptr) listened_->RemovePurgeListener(this);
  listened_ = world;
  if (listened_ != nullptr) listened_->AddPurgeListener(this);
}

// Null is ignored and the current room stays. TheRoom is set first because the recalculation and
// the tree read it, and the calculation comes before the properties so that these are gathered
// after the results are written.
void TKEOViewForm::SetRoom(TRoom* fRoom) {
  if (fRoom == nullptr) return;
  TheRoom = fRoom;
  Listen(WorldOfRoom(fRoom));
  RecalcAndRefresh();
  FillGuide();
  ShowProperties(TheRoom);
  const TFloor* storey = TheRoom->ParentFloor;
  const TBody* building = storey != nullptr ? storey->ParentBody : nullptr;
  setWindowTitle(Qt8("КЕО помещения: " + TheRoom->Name + " (этаж: " + (storey ? storey->Name : "") +
                     "; здание: " + (building ? building->Name : "") + ")"));
}

void TKEOViewForm::RecalcAndRefresh() {
  if (TheRoom == nullptr) return;
  const std::string message = GetRays(*TheRoom, TheRoom->CalcPointHeight);
  // A message does not end the refresh: the grid is still filled from whatever the room holds
  // after the attempt.
  if (!message.empty()) platform::ShowMessage(message);
  FillSectorsGrid();
}

void TKEOViewForm::FillSectorsGrid() {
  if (TheRoom == nullptr) return;
  Grid.Fill(*TheRoom);
  ShowGrid();
}

// Rebuilds the table from Grid without recalculating or touching the room, which is why
// ObjectsPurged can use it while objects are being freed.
void TKEOViewForm::ShowGrid() {
  SectorsGrid->clearContents();
  SectorsGrid->setRowCount(Grid.RowCount());
  for (int row = 0; row < Grid.RowCount(); ++row) {
    for (int col = 0; col < TKEOSectorsGrid::kColCount; ++col) {
      auto* item = new QTableWidgetItem(Qt8(Grid.Cells[row][col]));
      item->setToolTip(Qt8(Grid.SectorsGridInfo[row].Hint));
      SectorsGrid->setItem(row, col, item);
    }
  }
  // Runs after the items exist, since a caption is written into the item already placed in the
  // button's cell.
  for (const TGridButton& button : Grid.GridButtons)
    if (QTableWidgetItem* item = SectorsGrid->item(button.Row, button.Col)) item->setText(Qt8(button.Caption));
  SpanLongNames();
  SectorsGrid->viewport()->update();
}

// The names of the room and window rows run on over the empty cells beside them (up to a button
// or the tick column), so that "не рассчитан" is not cut off.
void TKEOViewForm::SpanLongNames() {
  // Old spans belong to the previous row layout and are dropped first. Row 0 is left out. If cells
  // 1 and 2 of a row are empty and column 3 has a button, span stops at 3 and the name covers
  // columns 0 to 2. Nothing is set for a span of 1.
  SectorsGrid->clearSpans();
  for (int row = 1; row < Grid.RowCount(); ++row) {
    int span = 1;
    TGridButton button;
    while (span < TKEOSectorsGrid::kTickCol && Grid.Cells[row][span].empty() && !Grid.BtnInCell(span, row, button))
      ++span;
    if (span > 1) SectorsGrid->setSpan(row, 0, 1, span);
  }
}

void TKEOViewForm::FillGuide() {
  TreeView1->clear();
  if (TheRoom == nullptr) return;
  QStyle& st = *style();
  QTreeWidgetItem* root = TreeNode(Qt8(TheRoom->Name), TheRoom, QStyle::SP_DirHomeIcon, st);
  TreeView1->insertTopLevelItem(0, root);
  root->addChild(TreeNode(QString::fromUtf8("Пол"), TheRoom->RoomFloorWall.get(), QStyle::SP_FileIcon, st));
  root->addChild(TreeNode(QString::fromUtf8("Потолок"), TheRoom->RoomUpWall.get(), QStyle::SP_FileIcon, st));
  // Counts across the whole room and does not restart at each wall: two windows in the first wall
  // and one in the second are numbered 1, 2 and 3.
  int opening = 0;
  for (std::size_t n = 0; n < TheRoom->RoomWalls.size(); ++n) {
    TRoomWall* wall = TheRoom->RoomWalls[n].get();
    QTreeWidgetItem* wallNode = TreeNode(Qt8("Стена №" + std::to_string(n + 1)), wall, QStyle::SP_FileIcon, st);
    root->addChild(wallNode);
    for (const auto& gap : wall->Gaps) {
      // Doors are skipped before the counter moves, so they leave no gap in the numbering.
      if (gap->isDoor) continue;
      wallNode->addChild(TreeNode(Qt8("Проём №" + std::to_string(++opening)), gap.get(), QStyle::SP_TitleBarNormalButton, st));
    }
  }
  TreeView1->expandAll();
}

// Null leaves the shown properties as they are, which covers a tree node without an object and a
// queued refresh whose room has gone. An object of none of the kinds tested below keeps the
// general caption.
void TKEOViewForm::ShowProperties(TWorldBasis* Obj) {
  if (Obj == nullptr) return;
  windowsheets::AddKeoViewObjToProxy(ItemsList, Obj);
  const char* caption = "Свойства";
  if (dynamic_cast<TRoom*>(Obj) != nullptr) caption = "Свойства помещения";
  else if (dynamic_cast<TGap*>(Obj) != nullptr) caption = "Свойства проёма";
  else if (dynamic_cast<TRoomWall*>(Obj) != nullptr) caption = "Свойства стены";
  else if (dynamic_cast<TRoomFloorWall*>(Obj) != nullptr) caption = "Свойства поверхности";
  PropsGroup->setTitle(QString::fromUtf8(caption));
}

void TKEOViewForm::TreeView1Click(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  auto* object = static_cast<TWorldBasis*>(item->data(0, kObjectRole).value<void*>());
  Told([this, object] { ShowProperties(object); });
}

void TKEOViewForm::ClearSelectedRays() {
  Grid.ClearSelectedRays();
}

// Opens the sketch for the first of the room's ray records that belongs to the button's opening.
// Null means there is no room, no world or no such record. The sketch is a child of this window
// and is destroyed with it.
TGDIPTestsForm* TKEOViewForm::GridBtnClick(const TGridButton& btn) {
  if (TheRoom == nullptr) return nullptr;
  TWorld* world = WorldOfRoom(TheRoom);
  if (world == nullptr) return nullptr;
  for (const TGapRays& rays : HorizCuts(*TheRoom)) {
    if (rays.Gap != btn.Gap) continue;
    auto* sketch = new TGDIPTestsForm(this);
    sketch->setWindowFlag(Qt::Window);
    // The page is sized to the view: the window takes its size before the sheet is opened.
    sketch->show();
    sketch->InitPlot(*world, rays, btn.isPlane);
    return sketch;
  }
  return nullptr;
}

void TKEOViewForm::SpeedButton1Click() {
  if (TheRoom == nullptr) return;
  platform::PersonFeedback person("Протокол КЕО помещения «" + TheRoom->Name + "»");
  TellReport(SendKeoToExcel3(*TheRoom, person));
}

// Only watches the events: they are passed on to the base class, so the table still handles them
// in its own way.
bool TKEOViewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SectorsGrid->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      SectorsGridMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      Told([this] { SectorsGridMouseUp(); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Notes the cell under the pointer, or -1 for both when it is over none. The painter uses it for
// the hot button and SectorsGridMouseUp for the click, so the viewport is repainted on every move.
void TKEOViewForm::SectorsGridMouseMove(const QPoint& at) {
  const QModelIndex index = SectorsGrid->indexAt(at);
  MouseCol = index.isValid() ? index.column() : -1;
  MouseRow = index.isValid() ? index.row() : -1;
  TGridButton button;
  SectorsGrid->viewport()->setCursor(Grid.BtnInCell(MouseCol, MouseRow, button) ? Qt::PointingHandCursor
                                                                                 : Qt::ArrowCursor);
  SectorsGrid->viewport()->update();
}

// Acts on the cell noted by the last mouse move. A button wins over a tick, and a cell that takes
// no tick ends the method before MouseRow is used as an index.
void TKEOViewForm::SectorsGridMouseUp() {
  TGridButton button;
  if (Grid.BtnInCell(MouseCol, MouseRow, button)) {
    GridBtnClick(button);
    return;
  }
  if (!Grid.ToggleTick(MouseCol, MouseRow)) return;
  SectorsGrid->viewport()->update();
  // The ticks affect what the world's views show, so they are redrawn along with the grid.
  if (TWorld* world = WorldOfRoom(Grid.SectorsGridInfo[MouseRow].gr.Room)) world->ReDrawMirrors();
}

void TKEOViewForm::closeEvent(QCloseEvent* event) {
  // Told reports a failure here and the window still closes.
  Told([this] { ClearSelectedRays(); });
  QWidget::closeEvent(event);
}

// Called while the world is freeing objects, so addresses in the freed set are compared but not
// followed. Losing the room closes the window; losing a part of it leads to a refresh.
void TKEOViewForm::ObjectsPurged(const TFreedObjects& freed) {
  if (TheRoom == nullptr) return;
  if (freed.Has(TheRoom)) {
    // The world drops the room's sectors from its selection itself.
    TheRoom = nullptr;
    // The grid is emptied before close, because closeEvent calls ClearSelectedRays on it and must
    // not meet sectors of the freed room.
    Grid = TKEOSectorsGrid{};
    TreeView1->clear();
    SectorsGrid->setRowCount(0);
    close();
    return;
  }
  // A wall or an opening of the room goes: the tree and the grid are shown again once it is gone.
  bool stale = Grid.ForgetFreed(freed);
  // Grid has already dropped its freed entries by now; the tree is searched as well, since it can
  // name a wall or opening that the grid does not.
  for (QTreeWidgetItemIterator it(TreeView1); *it != nullptr; ++it)
    stale = stale || freed.Has((*it)->data(0, kObjectRole).value<void*>());
  if (!stale) return;
  TreeView1->clear();
  ShowGrid();
  // The recalculation walks the room's walls and openings, so it waits in the event queue until
  // the purge has returned. With this as the context object Qt discards the call if the window is
  // destroyed first; if just the room goes meanwhile, each of the three steps copes with a null
  // TheRoom.
  QMetaObject::invokeMethod(
      this,
      [this] {
        Told([this] {
          RecalcAndRefresh();
          FillGuide();
          ShowProperties(TheRoom);
        });
      },
      Qt::QueuedConnection);
}

// Leaves the world while it still exists and clears listened_, so the destructor, which runs
// later, does not reach for it. Room and grid are reset before close so that closeEvent finds
// nothing of the closing world.
void TKEOViewForm::WorldClosing(const TWorld& world) {
  if (&world != listened_) return;
  listened_->RemovePurgeListener(this);
  listened_ = nullptr;
  TheRoom = nullptr;
  Grid = TKEOSectorsGrid{};
  close();
}
