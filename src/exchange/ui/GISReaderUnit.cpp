/*
 * Runs the window that loads GIS layers, shows them on a map and imports the active one into a
 * project. Layers owns the layers, while the map, the tree and ActiveLayer refer into it, so each
 * change of the list is followed by FillTree and, where needed, a new ActiveLayer. ShowShpInfo
 * refills the settings for the layer that becomes active, and a box drawn on the map sets LastBBox
 * and the selection. ImportActiveShape then gathers the widgets' state through Settings and passes
 * it to ImportGISLayer, with shell_ as the access to open projects.
 */
#include "exchange/ui/GISReaderUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextCursor>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "exchange/ui/GISMapCanvas.h"
#include "exchange/ui/GuardedCommand.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

namespace {

// The role under which a project item keeps its world, a tree node its layer's position.
constexpr int kItemDataRole = Qt::UserRole;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The window owns the action. The handler hangs on triggered, which Qt emits for a click, a
// shortcut or trigger() but not for setChecked, so checking an action in code doesn't run it.
QAction* AddAction(QMainWindow* window, const char* name, const char* caption, bool checkable,
                   std::function<void()> handler) {
  auto* action = new QAction(QString::fromUtf8(caption), window);
  action->setObjectName(QString::fromUtf8(name));
  action->setCheckable(checkable);
  QObject::connect(action, &QAction::triggered, window,
                   [handler = std::move(handler)] { RunGuardedCommand(handler); });
  return action;
}

// The icons of the layer tree: the root, and a layer by its shape type (points; lines; polygons;
// polygons with z and multipatches share one); none for other types.
QIcon TreeIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 70, 160), 1.5));
  draw(painter);
  return QIcon(picture);
}

QIcon RootIcon() {
  return TreeIcon([](QPainter& p) {
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(2, 4, 12, 9);
  });
}

QIcon LayerIcon(int shapeType) {
  switch (shapeType) {
    case kShpPoint:
      return TreeIcon([](QPainter& p) {
        p.setBrush(QColor(40, 70, 160));
        p.drawEllipse(QPointF(8, 8), 3, 3);
      });
    case kShpPolyLine:
      return TreeIcon([](QPainter& p) { p.drawPolyline(QPolygonF{{2, 13}, {6, 5}, {10, 10}, {14, 3}}); });
    case kShpPolygon:
      return TreeIcon([](QPainter& p) {
        p.setBrush(QColor(120, 150, 210));
        p.drawPolygon(QPolygonF{{2, 12}, {5, 3}, {14, 5}, {12, 13}});
      });
    case kShpPolygonZ:
    case kShpMultiPatch:
      return TreeIcon([](QPainter& p) {
        p.setBrush(QColor(90, 170, 110));
        p.drawPolygon(QPolygonF{{2, 13}, {2, 6}, {8, 2}, {14, 6}, {14, 13}});
        p.drawLine(QPointF(2, 6), QPointF(14, 6));
      });
    default:
      return {};
  }
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& items) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(Q(item));
  // Selects the first entry after the refill; on an empty list Qt leaves nothing selected.
  combo->setCurrentIndex(0);
}

}  // namespace

TGISReaderForm::TGISReaderForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("GISReaderForm"));
  setWindowTitle(QString::fromUtf8(kGISReaderCaption));
  Map1 = new TGISMapCanvas(this);
  // The map keeps a pointer to the form's own list, so layers added or removed later need a redraw
  // but no new SetLayers call.
  Map1->SetLayers(&Layers);
  Map1->OnMouseMove = [this](const QPoint& p) { RunGuardedCommand([&] { Map1MouseMove(p); }); };
  Map1->OnSelectBoxFinal = [this](int l, int r, int b, int t) {
    RunGuardedCommand([&] { Map1SelectBoxFinal(l, r, b, t); });
  };
  // The toolbar comes before the panels because BuildSettingsPanel connects ImportButton to
  // DoImport, which is made here.
  BuildToolBar();

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(Map1, 3);
  auto* info = new QGroupBox(QString::fromUtf8(kGISLayerInfoCaption), right);
  auto* infoLayout = new QVBoxLayout(info);
  Memo1 = new QPlainTextEdit(info);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  infoLayout->addWidget(Memo1);
  rightLayout->addWidget(info, 1);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(BuildLayerPanel(), 1);
  leftLayout->addWidget(BuildSettingsPanel());

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);

  StatusPanel = new QLabel(this);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  statusBar()->addWidget(StatusPanel, 1);
  resize(1280, 760);
  // The edits exist only after BuildSettingsPanel, so the first display of LastBBox waits until
  // the end.
  ShowBoxEdits();
}

TGISReaderForm::~TGISReaderForm() = default;

void TGISReaderForm::BuildToolBar() {
  FileOpen1 = AddAction(this, "FileOpen1", "Загрузить shp-файл", false, [this] { FileOpen1Execute(); });
  FileOpen1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  ZoomIn = AddAction(this, "ZoomIn", "Увеличить", true, [this] { SetCursorMode(TGISMapCanvas::kZoomIn); });
  ZoomOut = AddAction(this, "ZoomOut", "Уменьшить", true, [this] { SetCursorMode(TGISMapCanvas::kZoomOut); });
  Pan = AddAction(this, "Pan", "Сдвиг", true, [this] { SetCursorMode(TGISMapCanvas::kPan); });
  FullExtent = AddAction(this, "FullExtent", "Полный размер", false, [this] { FullExtentExecute(); });
  SelectFeatures =
      AddAction(this, "SelectFeatures", "Выбрать", true, [this] { SetCursorMode(TGISMapCanvas::kSelect); });
  SetIntersection = AddAction(this, "SetIntersection", "пересечение", true, [this] { SetIntersectionExecute(); });
  SetInclusion = AddAction(this, "SetInclusion", "полностью внутри", true, [this] { SetInclusionExecute(); });
  ClearSelection = AddAction(this, "ClearSelection", "Отменить выделение", false, [this] { ClearSelectionExecute(); });
  DoImport = AddAction(this, "DoImport", "Импортировать", false, [this] { ImportActiveShape(); });
  // Each group is exclusive: one cursor mode and one selection method are checked at a time, and
  // the two choices don't disturb each other.
  auto* modes = new QActionGroup(this);
  for (QAction* a : {ZoomIn, ZoomOut, Pan, SelectFeatures}) modes->addAction(a);
  // This sets the button alone, as no triggered signal follows; it agrees with the map because
  // CursorMode starts as kZoomIn.
  ZoomIn->setChecked(true);
  auto* methods = new QActionGroup(this);
  methods->addAction(SetIntersection);
  methods->addAction(SetInclusion);
  SetIntersection->setChecked(true);

  auto* bar = addToolBar(QStringLiteral("Карта"));
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->addAction(FileOpen1);
  bar->addSeparator();
  for (QAction* a : {ZoomIn, ZoomOut, Pan, FullExtent, SelectFeatures}) bar->addAction(a);
  bar->addSeparator();
  for (QAction* a : {SetIntersection, SetInclusion, ClearSelection}) bar->addAction(a);
  bar->addSeparator();
  bar->addAction(DoImport);
  bar->addSeparator();
  // Web tiles would lie under coordinates taken as metres without reprojection: none offered.
  TileProviderComboBox = new QComboBox(bar);
  TileProviderComboBox->setObjectName(QStringLiteral("TileProviderComboBox"));
  TileProviderComboBox->addItem(QStringLiteral("нет"));
  bar->addWidget(TileProviderComboBox);
}

QWidget* TGISReaderForm::BuildLayerPanel() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  LayerDown = AddAction(this, "LayerDown", "Сдвинуть слой вниз", false, [this] { LayerDownExecute(); });
  LayerUp = AddAction(this, "LayerUp", "Сдвинуть слой вверх", false, [this] { LayerUpExecute(); });
  DeleteLayer = AddAction(this, "DeleteLayer", "Удалить слой", false, [this] { DeleteLayerExecute(); });
  auto* buttons = new QHBoxLayout;
  for (QAction* a : {LayerDown, LayerUp, DeleteLayer}) {
    auto* button = new QToolButton(panel);
    // The button takes its text and enabled state from the action and triggers it, so there is no
    // separate click handler.
    button->setDefaultAction(a);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  TreeView1 = new QTreeWidget(panel);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  // itemClicked comes from the mouse, so rebuilding the tree in FillTree doesn't change the active
  // layer by itself.
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { RunGuardedCommand([&] { TreeView1Click(item); }); });
  layout->addWidget(TreeView1);
  return panel;
}

QWidget* TGISReaderForm::BuildSettingsPanel() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  int row = 0;
  // The helpers share row. A label takes a whole row and moves on, while combo and edit stay on
  // the current one, so a one-column combo box can have an edit beside it; the caller then
  // advances row by hand.
  auto label = [&](const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), panel);
    grid->addWidget(l, row, 0, 1, 2);
    ++row;
    return l;
  };
  auto combo = [&](const char* name, int columns = 2) {
    auto* c = new QComboBox(panel);
    c->setObjectName(QString::fromUtf8(name));
    grid->addWidget(c, row, 0, 1, columns);
    return c;
  };
  auto edit = [&](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), panel);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaximumWidth(80);
    grid->addWidget(e, row, 1);
    return e;
  };
  label("Импортируемый слой");
  ImpLayerLabel = label("");
  ImpLayerLabel->setObjectName(QStringLiteral("ImpLayerLabel"));
  label("Импортировать в проект:");
  PrjComboBox = combo("PrjComboBox");
  ++row;
  label("Результат импорта:");
  ObjComboBox = combo("ObjComboBox");
  // The box must stay empty while the panel is being built: a first item would change the index
  // and call ObjComboBoxChange, which uses LineObjComboBox and HeightFieldLabel before they are
  // created below.
  connect(ObjComboBox, &QComboBox::currentIndexChanged, this,
          [this] { RunGuardedCommand([&] { ObjComboBoxChange(); }); });
  ++row;
  LineObjLabel = label("Результат импорта линий:");
  LineObjLabel->setObjectName(QStringLiteral("LineObjLabel"));
  LineObjComboBox = combo("LineObjComboBox");
  connect(LineObjComboBox, &QComboBox::currentIndexChanged, this,
          [this] { RunGuardedCommand([&] { ObjComboBoxChange(); }); });
  ++row;
  // Hidden until ShowShpInfo meets a layer that offers kinds for its lines. ObjComboBoxChange and
  // Settings read this visibility to tell whether the line choice counts.
  LineObjLabel->hide();
  LineObjComboBox->hide();
  label("Поле с названиями объектов");
  NameFieldComboBox = combo("NameFieldComboBox");
  ++row;
  HeightFieldLabel = label("Поле с высотой объектов");
  HeightFieldLabel->setObjectName(QStringLiteral("HeightFieldLabel"));
  // Field and constant share a row: the combo box picks the source of the value, and the edit
  // holds the text that Settings passes along with it.
  HeightFieldComboBox = combo("HeightFieldComboBox", 1);
  HeightEdit = edit("HeightEdit", "10");
  ++row;
  label("Высота основания объектов");
  LowHeightFieldComboBox = combo("LowHeightFieldComboBox", 1);
  LowHeightEdit = edit("LowHeightEdit", "0");
  ++row;

  RadioGroup1 = new QGroupBox(QStringLiteral("Импортировать"), panel);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* radios = new QVBoxLayout(RadioGroup1);
  WholeLayerButton = new QRadioButton(QStringLiteral("весь слой"), RadioGroup1);
  SelectionButton = new QRadioButton(QStringLiteral("выборку"), RadioGroup1);
  radios->addWidget(WholeLayerButton);
  radios->addWidget(SelectionButton);
  WholeLayerButton->setChecked(true);
  grid->addWidget(RadioGroup1, row++, 0, 1, 2);

  auto* box = new QGroupBox(QStringLiteral("Границы выборки"), panel);
  auto* boxGrid = new QGridLayout(box);
  boxGrid->addWidget(new QLabel(QStringLiteral("X"), box), 0, 1);
  boxGrid->addWidget(new QLabel(QStringLiteral("Y"), box), 0, 2);
  boxGrid->addWidget(new QLabel(QString::fromUtf8("Мин."), box), 1, 0);
  boxGrid->addWidget(new QLabel(QString::fromUtf8("Макс."), box), 2, 0);
  auto boxEdit = [&](const char* name, int r, int c) {
    auto* e = new QLineEdit(box);
    e->setObjectName(QString::fromUtf8(name));
    e->setReadOnly(true);
    boxGrid->addWidget(e, r, c);
    return e;
  };
  // The four edits only display LastBBox; the import takes the box from that field and never
  // parses these texts.
  XminEdit = boxEdit("XminEdit", 1, 1);
  YminEdit = boxEdit("YminEdit", 1, 2);
  XmaxEdit = boxEdit("XmaxEdit", 2, 1);
  YmaxEdit = boxEdit("YmaxEdit", 2, 2);
  grid->addWidget(box, row++, 0, 1, 2);

  ImportButton = new QPushButton(QStringLiteral("Импортировать"), panel);
  ImportButton->setObjectName(QStringLiteral("ImportButton"));
  // The button goes through the action, so the toolbar and the panel start the import by the same
  // guarded path.
  connect(ImportButton, &QPushButton::clicked, DoImport, &QAction::trigger);
  grid->addWidget(ImportButton, row++, 0, 1, 2);
  return panel;
}

// ---- Layers ----

void TGISReaderForm::FileOpen1Execute() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = "shp|*.shp|*|*.*";
  // Without a file name from the dialog nothing is opened and the current layers stay as they are.
  if (const auto fileName = platform::AskFileName(question)) FileOpen1Accept(*fileName);
}

bool TGISReaderForm::FileOpen1Accept(const std::string& fileName) {
  std::unique_ptr<TGISLayer> layer;
  try {
    layer = TGISLayer::Open(fileName);
  } catch (const EGISLayerError& error) {
    platform::ShowMessage(error.what());
    return false;
  }
  // The address is taken before the move, which hands ownership to Layers and leaves the local
  // pointer null. Likewise, first has to be read before Add, when an empty list still shows as
  // empty.
  ActiveLayer = layer.get();
  const bool first = Layers.NumLayers() == 0;
  Layers.Add(std::move(layer));
  // Numbers that may be metres or degrees are settled with the person now: the layer's box says
  // what decided.
  SettleLayerUnits(*ActiveLayer, [](const std::string& question) { return platform::AskYes(question); });
  FillTree();
  // Only the first layer sets the view; later ones are drawn into the view the person already has,
  // even if they lie outside it.
  if (first) Map1->ZoomToMaxExtents();
  Map1->Redraw();
  ShowShpInfo(ActiveLayer);
  return true;
}

// Nodes store positions in the list, not layer addresses. A stored position goes stale as soon as
// the list changes, so adding, moving and deleting all end up here to rebuild the tree.
void TGISReaderForm::FillTree() {
  TreeView1->clear();
  auto* root = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("Все слои")});
  // The root stands for no layer, and -1 makes it read the same as having no current node in
  // SelectedLayerPosition.
  root->setData(0, kItemDataRole, -1);
  root->setIcon(0, RootIcon());
  for (int p = 0; p < Layers.NumLayers(); ++p) {
    const TGISLayer* layer = Layers.LayerAt(p);
    auto* node = new QTreeWidgetItem(root, QStringList{Q(layer->LayerFileName())});
    node->setData(0, kItemDataRole, p);
    node->setIcon(0, LayerIcon(layer->ShapeType()));
  }
  root->setExpanded(true);
}

int TGISReaderForm::SelectedLayerPosition() const {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  // Callers pass a -1 straight on to Layers and stop when it answers with false or a negative
  // handle. After FillTree no layer node is current, so this gives -1 until one is picked again.
  return item != nullptr ? item->data(0, kItemDataRole).toInt() : -1;
}

void TGISReaderForm::TreeView1Click(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  TGISLayer* layer = Layers.LayerAt(item->data(0, kItemDataRole).toInt());
  // The root node carries -1, so a click on it is expected to find no layer and leaves the active
  // one in place.
  if (layer == nullptr) return;
  ActiveLayer = layer;
  ShowShpInfo(layer);
}

void TGISReaderForm::LayerDownExecute() {
  // The names run opposite ways: the tree lists position 0 at the top, but the map draws position
  // 0 first, beneath the others. A step down the tree is therefore a step up in the drawing order.
  if (!Layers.MoveLayerUp(SelectedLayerPosition())) return;
  Map1->Redraw();
  FillTree();
}

void TGISReaderForm::LayerUpExecute() {
  // The mirror of LayerDownExecute: up in the tree means earlier in the drawing order. A refused
  // move returns before the redraw, so the tree keeps its current node.
  if (!Layers.MoveLayerDown(SelectedLayerPosition())) return;
  Map1->Redraw();
  FillTree();
}

void TGISReaderForm::DeleteLayerExecute() {
  // RemoveLayer takes a handle while the tree knows positions, so the position is translated
  // first; a negative handle means no layer is picked.
  const int handle = Layers.LayerHandle(SelectedLayerPosition());
  if (handle < 0) return;
  // The comparison has to come before RemoveLayer, because afterwards the handle no longer leads
  // to the layer.
  const bool wasActive = Layers.Layer(handle) == ActiveLayer;
  Layers.RemoveLayer(handle);
  Map1->Redraw();
  FillTree();
  // ActiveLayer may point at a removed layer until this block puts it right, so nothing above may
  // use it: Redraw merely schedules a repaint and FillTree reads the list. Deleting the active
  // layer of three makes position 0 active, deleting another keeps the active one, and an empty
  // list leaves null, which stops ImportActiveShape.
  if (Layers.NumLayers() == 0) {
    ActiveLayer = nullptr;
    CanImport = false;
  } else if (wasActive || ActiveLayer == nullptr) {
    ActiveLayer = Layers.LayerAt(0);
    ShowShpInfo(ActiveLayer);
  }
}

// ---- Map ----

void TGISReaderForm::SetCursorMode(int mode) {
  Map1->CursorMode = mode;
}

void TGISReaderForm::FullExtentExecute() {
  Map1->ZoomToMaxExtents();
}

void TGISReaderForm::Map1MouseMove(const QPoint& pixel) {
  const TXYZ p = Map1->PixelToProj(pixel);
  StatusPanel->setText(Q("x = " + FormatFloat("0.###", p.x) + " | " + "y = " + FormatFloat("0.###", p.y)));
}

void TGISReaderForm::Map1SelectBoxFinal(int left, int right, int bottom, int top) {
  if (Map1->CursorMode != TGISMapCanvas::kSelect) return;
  // Pixel y grows downwards, so the box's bottom edge gives the smaller map y. Sorting with min
  // and max keeps LastBBox[0] the lower corner and LastBBox[1] the upper one, whichever way the
  // box was drawn.
  const TXYZ a = Map1->PixelToProj(QPointF(left, bottom));
  const TXYZ b = Map1->PixelToProj(QPointF(right, top));
  LastBBox[0].x = std::min(a.x, b.x);
  LastBBox[0].y = std::min(a.y, b.y);
  LastBBox[1].x = std::max(a.x, b.x);
  LastBBox[1].y = std::max(a.y, b.y);
  // Without an active layer nothing is selected, but the box is still remembered and shown.
  SelectInShape(ActiveLayer, LastBBox[0], LastBBox[1]);
  // Drawing a box also switches the import from the whole layer to the selection; the person can
  // switch it back with the other button.
  SelectionButton->setChecked(true);
  ShowBoxEdits();
}

void TGISReaderForm::SelectInShape(TGISLayer* sf, const TXYZ& Min, const TXYZ& Max) {
  if (sf == nullptr) return;
  // The mode tells whether shapes that cross the box count or just those inside it. Settings
  // passes the same mode and box on to the import.
  sf->SelectInBox(Min, Max, LastSelectMode);
  Map1->Redraw();
}

void TGISReaderForm::ClearSelectionExecute() {
  // Only the layer's marks are cleared: LastBBox, its edits and the choice between layer and
  // selection stay.
  if (ActiveLayer != nullptr) ActiveLayer->ClearSelection();
  Map1->Redraw();
}

void TGISReaderForm::ShowBoxEdits() {
  XminEdit->setText(Q(FormatFloat("0.####", LastBBox[0].x)));
  YminEdit->setText(Q(FormatFloat("0.####", LastBBox[0].y)));
  XmaxEdit->setText(Q(FormatFloat("0.####", LastBBox[1].x)));
  YmaxEdit->setText(Q(FormatFloat("0.####", LastBBox[1].y)));
}

// ---- The active layer and the import ----

void TGISReaderForm::FillProjects() {
  PrjComboBox->clear();
  // Row 0 stands for a new project and holds a null address. The open projects follow in the order
  // of OpenWorlds, so row 2 is the second of them, and Settings hands on this row number, not the
  // address. Without a shell row 0 is the only one.
  PrjComboBox->addItem(QString::fromUtf8(kNewProjectItem), QVariant::fromValue<quintptr>(0));
  if (shell_ != nullptr) {
    for (TWorld* world : shell_->OpenWorlds()) {
      PrjComboBox->addItem(Q(world->Name), QVariant::fromValue(reinterpret_cast<quintptr>(world)));
    }
  }
  PrjComboBox->setCurrentIndex(0);
}

void TGISReaderForm::WorldClosed(const TWorld* world) {
  // The loop stops above row 0, so the new-project entry survives, and runs backwards because
  // removal shifts the rows after it.
  for (int i = PrjComboBox->count() - 1; i > 0; --i) {
    if (PrjComboBox->itemData(i, kItemDataRole).value<quintptr>() == reinterpret_cast<quintptr>(world)) {
      const bool current = PrjComboBox->currentIndex() == i;
      PrjComboBox->removeItem(i);
      // Qt would make a neighbouring row current, and the next import would land in a project the
      // person didn't choose; the new-project row is taken instead.
      if (current) PrjComboBox->setCurrentIndex(0);
    }
  }
}

void TGISReaderForm::ShowShpInfo(TGISLayer* sf) {
  if (sf == nullptr) return;
  ImpLayerLabel->setText(Q(sf->LayerFileName()));
  Memo1->clear();
  for (const std::string& line : LayerInfoLines(*sf)) Memo1->appendPlainText(Q(line));
  // Appending leaves the view at the last line, so the cursor goes back to show the description
  // from its beginning.
  Memo1->moveCursor(QTextCursor::Start);
  FillCombo(NameFieldComboBox, FieldListItems(*sf, kGeneratedNameItem));
  FillCombo(HeightFieldComboBox, FieldListItems(*sf, kConstantValueItem));
  FillCombo(LowHeightFieldComboBox, FieldListItems(*sf, kConstantValueItem));
  // Refilling the projects also returns the target to the new-project row, just as the heights
  // below return to 0 and 10: choices made for the previous layer don't carry over.
  FillProjects();
  LowHeightEdit->setText(QStringLiteral("0"));
  HeightEdit->setText(QStringLiteral("10"));
  HeightFieldLabel->setText(QStringLiteral("Поле с высотой объектов"));
  // Clearing and filling would fire currentIndexChanged while the boxes are half filled. The
  // blockers last to the end of the method, so ObjComboBoxChange is called once by hand below.
  const QSignalBlocker quiet(ObjComboBox);
  const QSignalBlocker quietLines(LineObjComboBox);
  ObjComboBox->clear();
  LineObjComboBox->clear();
  const TGISLayerKinds kinds = KindsOfLayer(*sf);
  CanImport = !kinds.Main.empty();
  // The caption is for the person, and the kind travels as a number in the item data, from where
  // Settings casts it back.
  for (TGISImportKind kind : kinds.Main) ObjComboBox->addItem(Q(KindCaption(kind)), static_cast<int>(kind));
  ObjComboBox->setCurrentIndex(kinds.Main.empty() ? -1 : 0);
  // A layer of polygons and lines imports its lines too, as roads unless the person says else.
  LineObjComboBox->addItem(QString::fromUtf8(kLinesNotImportedItem), -1);
  for (TGISImportKind kind : kinds.Lines) LineObjComboBox->addItem(Q(KindCaption(kind)), static_cast<int>(kind));
  // Row 0 means the lines are not imported. If the layer offers line kinds, row 1, the first of
  // them, is preselected.
  LineObjComboBox->setCurrentIndex(kinds.Lines.empty() ? 0 : 1);
  LineObjLabel->setVisible(!kinds.Lines.empty());
  LineObjComboBox->setVisible(!kinds.Lines.empty());
  // This must follow the setVisible calls, because the method asks whether the line box is shown
  // when it chooses the label.
  ObjComboBoxChange();
  ShowBoxEdits();
}

void TGISReaderForm::ObjComboBoxChange() {
  const QString road = Q(KindCaption(TGISImportKind::Roads));
  // isVisibleTo asks whether the box would show with the form, so the answer is right even before
  // the window opens, when isVisible would be false. The text alone isn't enough, as a hidden box
  // still has a current row.
  const bool roadLines = LineObjComboBox->isVisibleTo(this) && LineObjComboBox->currentText() == road;
  // For roads the height field carries a width. If the main kind is roads, the label speaks of
  // width alone; with polygons as another kind and their lines as roads, the one field serves
  // both, and the label says so.
  if (ObjComboBox->currentText() == road) {
    HeightFieldLabel->setText(QStringLiteral("Поле с шириной дороги"));
  } else if (roadLines) {
    HeightFieldLabel->setText(QStringLiteral("Поле с высотой объектов (у дорог — с шириной)"));
  } else {
    HeightFieldLabel->setText(QStringLiteral("Поле с высотой объектов"));
  }
}

TGISImportSettings TGISReaderForm::Settings() const {
  TGISImportSettings settings;
  settings.Kind = static_cast<TGISImportKind>(ObjComboBox->currentData().toInt());
  // A hidden box, or the row with -1 for lines not imported, leaves LineKind at its default.
  if (LineObjComboBox->isVisibleTo(this) && LineObjComboBox->currentData().toInt() >= 0)
    settings.LineKind = static_cast<TGISImportKind>(LineObjComboBox->currentData().toInt());
  // Fields go as row numbers of their combo boxes, including the special entry for a generated
  // name or a constant, so the import must count them as FieldListItems lists them. The height
  // texts are passed unparsed.
  settings.NameField = NameFieldComboBox->currentIndex();
  settings.HeightField = HeightFieldComboBox->currentIndex();
  settings.HeightText = HeightEdit->text().toStdString();
  settings.BaseField = LowHeightFieldComboBox->currentIndex();
  settings.BaseText = LowHeightEdit->text().toStdString();
  settings.WholeLayer = WholeLayerButton->isChecked();
  settings.LastBBox = LastBBox;
  settings.LastSelectMode = LastSelectMode;
  settings.Target = PrjComboBox->currentIndex();
  return settings;
}

void TGISReaderForm::ImportActiveShape() {
  // A layer with nothing to import is told why, naming what it holds.
  if (ActiveLayer == nullptr || shell_ == nullptr) return;
  // The settings are read at the moment of the import. The lambda ends the life of person before
  // the messages below are shown, so they don't open while its feedback is still active.
  const TGISImportResult result = [this] {
    platform::PersonFeedback person("Импорт слоя ГИС");
    return ImportGISLayer(*ActiveLayer, Settings(), *shell_, person);
  }();
  for (const std::string& note : result.Notes) platform::ShowMessage(note);
  if (!result.Message.empty()) platform::ShowMessage(result.Message);
  if (result.NewWorld != nullptr) {
    // The created project joins the end of the list so that the next import can go into it. The
    // current row doesn't change: if it was the new-project row, repeating the import asks for a
    // new project again.
    PrjComboBox->addItem(Q(result.NewWorld->Name), QVariant::fromValue(reinterpret_cast<quintptr>(result.NewWorld)));
  }
  Map1->Redraw();
}
