/*
 * Runs the print preparation window: a tree of the sheet's items, an inspector for the chosen one,
 * and a picture of the sheet that can be zoomed, panned and edited with the mouse. Editor holds
 * the sheet, the selection and the armed operation; the window turns buttons, wheel and mouse into
 * calls on it, and DrawToForm renders the sheet into Image1->Image for the next paint. The cursor
 * shape of Image1 is state too: with an arrow a left drag pans, with a pointing hand it moves the
 * selection. An InitPlot overload has to run before there is a sheet to show.
 */
#include "views/drawings/editor/GDIPTests.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QFileDialog>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "platform/UserInteraction.h"
#include "views/drawings/DrawingSheets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/PlotTextDlg.h"
#include "views/drawings/editor/PrintPreview.h"
#include "views/drawings/editor/SheetFiles.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListEditor.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"

namespace {

QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

// The tree node's data: the item it holds, none for the root.
constexpr int kItemRole = Qt::UserRole;
// The state code last given to SetNodeState, kept beside the item pointer.
constexpr int kStateRole = Qt::UserRole + 1;

// A missing node and the root both give null, so callers can pass currentItem or itemAt straight
// in. The pointer travels as void*, so it has to be stored from the same type it is cast back to
// here.
TCustomDrawingItem* ItemOf(const QTreeWidgetItem* node) {
  return node != nullptr ? static_cast<TCustomDrawingItem*>(node->data(0, kItemRole).value<void*>()) : nullptr;
}


// Sets the stored state and the icon together, so that the two cannot drift apart.
void SetNodeState(QTreeWidgetItem* node, int state) {
  node->setData(0, kStateRole, state);
  node->setIcon(0, windowkit::ShownStateIcon(state == editor::kStateShown));
}

// Adds only the children of the given node, level by level; the caller makes the tree node for the
// top one, as FillGuide does for the root. The new nodes belong to their parent, so clearing the
// tree frees them.
void AddNodes(QTreeWidgetItem* parent, const editor::TSheetTreeNode& node) {
  for (const editor::TSheetTreeNode& child : node.Childs) {
    auto* item = new QTreeWidgetItem(parent, {Qt8(child.Text)});
    item->setData(0, kItemRole, QVariant::fromValue<void*>(child.Item));
    SetNodeState(item, child.State);
    AddNodes(item, child);
  }
}

// Searches depth first, the node itself before its children. Looking for null would stop at the
// root, which holds no item.
QTreeWidgetItem* FindNode(QTreeWidgetItem* node, const TCustomDrawingItem* item) {
  if (ItemOf(node) == item) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (QTreeWidgetItem* found = FindNode(node->child(i), item)) return found;
  return nullptr;
}

}  // namespace

// ---- What the inspector reaches of the window -----------------------------------------------------

namespace {

// A window action as the inspector's rows run it: triggering it runs the window's command.
class TWindowAction : public IProxyAction {
 public:
  // Keeps a reference to the window's pointer, not a copy, so it reads the action the window holds
  // at the moment of use. The object must not outlive the window.
  explicit TWindowAction(QAction*& action) : action_(action) {}
  std::string Caption() const override { return action_->text().toStdString(); }
  // The icon of a row shows the caption's first letter and the short hint.
  std::string Hint() const override { return action_->toolTip().toStdString(); }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return action_->isEnabled(); }
  void Execute(TProxyProperties& /*sender*/) override { action_->trigger(); }

 private:
  QAction*& action_;
};

}  // namespace

// What the inspector's rows may ask of the window: a redraw, or one of its commands wrapped as a
// proxy action. The accessors return addresses of members, so the pointers are good only while the
// host lives. Executing one triggers the real QAction, and so takes the same route as the window's
// own command, Guarded included.
class TGDIPTestsForm::TSheetHost : public IDrawingEditorHost {
 public:
  explicit TSheetHost(TGDIPTestsForm& form)
      : form_(form),
        repaint_(form.RepaintForm),
        repaintAndRefill_(form.RepaintFormAndReFillGuide),
        font_(form.SetFont),
        textProps_(form.SetTextProps),
        savePlane_(form.SavePlaneTemplate),
        openPlane_(form.OpenPlaneTemplate),
        saveSector_(form.SaveMainSector),
        openSector_(form.OpenMainSector),
        saveStamp_(form.SaveStamp),
        openStamp_(form.OpenStamp) {}
  void DrawToForm() override { form_.DrawToForm(); }
  IProxyAction* RepaintForm() override { return &repaint_; }
  IProxyAction* RepaintFormAndReFillGuide() override { return &repaintAndRefill_; }
  IProxyAction* SetFont() override { return &font_; }
  IProxyAction* SetTextProps() override { return &textProps_; }
  IProxyAction* SavePlaneTemplate() override { return &savePlane_; }
  IProxyAction* OpenPlaneTemplate() override { return &openPlane_; }
  IProxyAction* SaveMainSector() override { return &saveSector_; }
  IProxyAction* OpenMainSector() override { return &openSector_; }
  IProxyAction* SaveStamp() override { return &saveStamp_; }
  IProxyAction* OpenStamp() override { return &openStamp_; }

 private:
  TGDIPTestsForm& form_;
  TWindowAction repaint_, repaintAndRefill_, font_, textProps_, savePlane_, openPlane_, saveSector_, openSector_,
      saveStamp_, openStamp_;
};

// ---- The image ----------------------------------------------------------------------------------

TSheetImage::TSheetImage(TGDIPTestsForm& form) : QWidget(nullptr), form_(form) {
  setObjectName("Image1");
  // Without tracking, Qt sends move events only while a button is down, and hovering would never
  // find an item or update the status bar.
  setMouseTracking(true);
}

// Paints the picture made last and does not render the sheet itself. The white fill covers what a
// smaller picture leaves free, for instance after the window has grown and before the next
// DrawToForm.
void TSheetImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, Image);
  // The outlines are painted over the picture, never into it.
  if (!SelectionRect.isNull()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(SelectionRect);
  }
  if (!SelectionPoints.isEmpty()) {
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawPolygon(SelectionPoints);
  }
}

void TSheetImage::mousePressEvent(QMouseEvent* event) {
  // The wheel reaches the view only when it has the focus.
  setFocus();
  form_.ImagePress(event->position().toPoint());
}

void TSheetImage::mouseMoveEvent(QMouseEvent* event) {
  // A move passes all the buttons held, while a release passes the one just let go, which is no
  // longer among the held ones.
  form_.ImageMove(event->position().toPoint(), event->buttons());
}

void TSheetImage::mouseReleaseEvent(QMouseEvent* event) {
  form_.ImageRelease(event->position().toPoint(), event->button());
}

// Qt's default handler would run the press handler again for the second click; this one only opens
// the text. The release of the second click still arrives at ImageRelease.
void TSheetImage::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  form_.ImageDoubleClick();
}

// Only the direction counts, so each event is one zoom step whatever its size, and a purely
// horizontal turn does nothing. Accepting the event keeps it from going on to the scroll area.
void TSheetImage::wheelEvent(QWheelEvent* event) {
  if (event->angleDelta().y() > 0) form_.ZoomInScroll();
  if (event->angleDelta().y() < 0) form_.ZoomOutScroll();
  event->accept();
}

// ---- The window ---------------------------------------------------------------------------------

TGDIPTestsForm::TGDIPTestsForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("GDIPTestsForm");
  setWindowTitle(QString::fromUtf8("Подготовка печати"));
  // An accepted close deletes the window, so it has to be created with new, and its pointer is
  // dead afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(839, 526);
  // The toolbar must exist before the first MakeAction, which adds a button to it. The order of
  // the calls is the order of the buttons.
  ToolBar1 = addToolBar(QString::fromUtf8("Инструменты"));
  ToolBar1->setObjectName("ToolBar1");
  UpItem = MakeAction("UpItem", "Сдвинуть вверх по дереву", "Сдвинуть вверх по дереву", QStyle::SP_ArrowUp);
  DownItem = MakeAction("DownItem", "Сдвинуть вниз по дереву", "Сдвинуть вниз по дереву", QStyle::SP_ArrowDown);
  Refresh = MakeAction("Refresh", "Обновить", "Обновить", QStyle::SP_BrowserReload);
  ToolBar1->addSeparator();
  ZoomIn = MakeAction("ZoomIn", "Увеличить", "Увеличить", QStyle::SP_ArrowForward);
  ZoomOut = MakeAction("ZoomOut", "Уменьшить", "Уменьшить", QStyle::SP_ArrowBack);
  Zoom100 = MakeAction("Zoom100", "Всё видно", "Всё видно", QStyle::SP_DesktopIcon);
  ToolBar1->addSeparator();
  AddLegend = MakeAction("AddLegend", "Добавить легенду", "Добавить легенду", QStyle::SP_FileDialogListView);
  AddScale = MakeAction("AddScale", "Добавить масштабную линейку", "Добавить масштабную линейку",
                        QStyle::SP_ToolBarHorizontalExtensionButton);
  AddText = MakeAction("AddText", "Добавить текст", "Добавить текст", QStyle::SP_FileDialogDetailedView);
  AddCallout = MakeAction("AddCallout", "Добавить выноску", "Добавить выноску: стрелка к указанной точке и текст",
                          QStyle::SP_ArrowRight);
  ToolBar1->addSeparator();
  FileSaveAs1 = MakeAction("FileSaveAs1", "Сохранить в файл",
                           "Сохранить в файл|Сохранение в файл графического формата (растр или вектор: SVG, PDF)",
                           QStyle::SP_DialogSaveButton);
  FileSaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  Print = MakeAction("Print", "Печать", "Печать", QStyle::SP_FileDialogContentsView);
  ToolBar1->addSeparator();
  DoPrintScreen = MakeAction("DoPrintScreen", "Снимок экрана", "Скопировать видимую часть изображения в буфер обмена",
                             QStyle::SP_ComputerIcon);
  OpenNoiseTemplate = MakeFileAction(
      "OpenNoiseTemplate", "Загрузить шаблон",
      "Загрузить шаблон|Загружает параметры оформления и пользовательские тексты из файла шаблона", false,
      "json|*.json", ".json", &editor::OpenViewTemplate, true);
  SaveNoiseTemplate = MakeFileAction(
      "SaveNoiseTemplate", "Сохранить как шаблон",
      "Сохранить как шаблон|Сохраняет настройки отображения элементов и пользовательские тексты", true,
      "json|*.json", ".json", &editor::SaveViewTemplate, false);
  // MakeFileAction does not touch the toolbar, so the two view template commands are added by
  // hand. The plan, sector and stamp commands get no button here and are reached through
  // TSheetHost.
  ToolBar1->addAction(OpenNoiseTemplate);
  ToolBar1->addAction(SaveNoiseTemplate);
  OpenPlaneTemplate = MakeFileAction("OpenPlaneTemplate", "Загрузить шаблон плана",
                                     "Загрузить шаблон плана|Загрузить шаблон плана", false, "", ".txt",
                                     &editor::OpenPlaneTemplate, false);
  SavePlaneTemplate = MakeFileAction("SavePlaneTemplate", "Сохранить шаблон плана",
                                     "Сохранить шаблон плана|Сохраняет шаблон плана", true, "", ".txt",
                                     &editor::SavePlaneTemplate, false);
  OpenMainSector = MakeFileAction("OpenMainSector", "Загрузить сектор", "Загрузить сектор|Загрузка сектора", false,
                                  "", ".txt", &editor::OpenMainSector, false);
  SaveMainSector = MakeFileAction("SaveMainSector", "Сохранить сектор", "Сохранить сектор|Сохраняет сектор", true, "",
                                  ".txt", &editor::SaveMainSector, false);
  OpenStamp = MakeFileAction("OpenStamp", "Загрузить штамп", "Загрузить штамп|Загрузка сохранённого штампа", false, "",
                             ".txt", &editor::OpenStamp, false);
  SaveStamp = MakeFileAction("SaveStamp", "Сохранить штамп", "Сохранить штамп|Сохраняет штамп в файл", true, "", ".txt",
                             &editor::SaveStamp, false);
  // The commands the inspector's rows run, without a button of their own; a row's icon shows the
  // first letter of the caption.
  const auto command = [this](const char* name, const char* caption, const char* hint) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(name);
    windowkit::SetHint(action, hint);
    return action;
  };
  RefillGuide = command("RefillGuide", "Обновить дерево", "Обновить дерево");
  SetFont = command("SetFont", "Шрифт", "Шрифт");
  SetTextProps = command("SetTextProps", "Изменить текст", "Изменение текста и шрифта");
  RepaintForm = command("RepaintForm", "Перерисовать", "Перерисовать лист");
  RepaintFormAndReFillGuide =
      command("RepaintFormAndReFillGuide", "Перерисовать и обновить", "Перерисовать лист и обновить дерево");

  auto* splitter = new QSplitter(Qt::Horizontal);
  auto* group = new QGroupBox(QString::fromUtf8("Список объектов"));
  auto* groupLayout = new QVBoxLayout(group);
  TreeView1 = new QTreeWidget;
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  TreeView1->setIconSize(QSize(12, 12));
  TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Mouse events of the tree go to its viewport and key events to the tree itself, so eventFilter
  // has to watch both.
  TreeView1->viewport()->installEventFilter(this);
  TreeView1->installEventFilter(this);
  ItemsList = std::make_unique<TProxyProperties>();
  host_ = std::make_unique<TSheetHost>(*this);
  ValueListEditor1 = new ValueListEditor;
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->SetTitles(QString::fromUtf8("Наименование"), QString::fromUtf8("Величина"));
  ValueListEditor1->setColumnWidth(0, 130);
  ValueListEditor1->Attach(*ItemsList);
  auto* treeAndInspector = new QSplitter(Qt::Vertical);
  treeAndInspector->addWidget(TreeView1);
  treeAndInspector->addWidget(ValueListEditor1);
  treeAndInspector->setSizes({526 - 192, 192});
  groupLayout->addWidget(treeAndInspector);
  group->setMinimumWidth(213);
  splitter->addWidget(group);
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName("ScrollBox1");
  // The image is kept as large as the view, so its width and height are the size of the visible
  // part. Moving over a larger sheet is done by the sheet's view port, which is why the scroll
  // bars stay off.
  ScrollBox1->setWidgetResizable(true);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Image1 = new TSheetImage(*this);
  ScrollBox1->setWidget(Image1);
  splitter->addWidget(ScrollBox1);
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);
  StatusPanel0 = new QLabel;
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setMinimumWidth(300);
  StatusPanel2 = new QLabel;
  StatusPanel2->setObjectName("StatusPanel2");
  statusBar()->addWidget(StatusPanel0);
  statusBar()->addWidget(StatusPanel2, 1);

  // The commands reach their dialogs through these function members and see only the result, so a
  // dialog can be replaced without touching the command that uses it.
  FontDialog1 = [this](const TFont& font) { return ChooseFont(font, this); };
  SaveDialog1 = [this]() -> std::optional<TExportChoice> {
    const QString filters = QStringLiteral("BMP (*.bmp);;GIF (*.gif);;PNG (*.png);;TIFF (*.tiff);;JPEG (*.jpg);;SVG "
                                           "(*.svg);;PDF (*.pdf)");
    const QStringList entries = filters.split(QStringLiteral(";;"));
    // PNG is offered first. The index handed on counts from 1 in the order of the filter string:
    // BMP gives 1 and PNG 3. Reordering the string changes the numbers that ExportFileName
    // receives.
    QString selected = entries[2];
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), filters, &selected);
    if (name.isEmpty()) return std::nullopt;
    return TExportChoice{name.toStdString(), static_cast<int>(entries.indexOf(selected)) + 1};
  };
  PrintDialog1 = [this] { return drawing::ChoosePrinter(this); };
  RunImgParams = [](TImgParamsForm& dialog) { return dialog.exec() == QDialog::Accepted; };
  RunPrintSettings = [](TPlotPrintDlgForm& dialog) { return dialog.exec() == QDialog::Accepted; };
  RunPreview = [](TPrintPreviewForm& preview) { return preview.exec() == QDialog::Accepted; };
  // The text's values are loaded before each run, since the dialog object is obtained by reference
  // and may hold those of an earlier text.
  RunTextDialog = [](TGPDrawingText& text) {
    TPlotTextDLGForm& dialog = PlotTextDLGForm();
    dialog.SetLabelVals(text);
    return dialog.Execute();
  };

  // Commands that work on the sheet run inside Guarded, because an exception must not travel out
  // of a slot through Qt's event loop.
  connect(UpItem, &QAction::triggered, this, [this] { Guarded([this] { UpDownTreeItem(true); }); });
  connect(DownItem, &QAction::triggered, this, [this] { Guarded([this] { UpDownTreeItem(false); }); });
  connect(Refresh, &QAction::triggered, this, [this] { Guarded([this] { RefreshExecute(); }); });
  connect(ZoomIn, &QAction::triggered, this,
          [this] { Guarded([this] { SetWholeWidthAndDraw(editor::ZoomInWidth(Editor.WholeWidth()), false); }); });
  connect(ZoomOut, &QAction::triggered, this,
          [this] { Guarded([this] { SetWholeWidthAndDraw(editor::ZoomOutWidth(Editor.WholeWidth()), false); }); });
  // Fits the sheet to the visible width. The size is shown last, since it is read from the sheet
  // after the zoom.
  connect(Zoom100, &QAction::triggered, this, [this] {
    Guarded([this] {
      Editor.ZoomAll(ScrollBox1->viewport()->width());
      DrawToForm();
      ShowFullSize();
    });
  });
  // The add buttons only arm an operation; the item is made when the mouse is released over a
  // place that Editor accepts.
  connect(AddText, &QAction::triggered, this, [this] { Arm(editor::TPlotOperations::pAddText, Qt::IBeamCursor); });
  connect(AddCallout, &QAction::triggered, this,
          [this] { Arm(editor::TPlotOperations::pAddCallout, Qt::CrossCursor); });
  connect(AddScale, &QAction::triggered, this, [this] { Arm(editor::TPlotOperations::pAddScale, Qt::CrossCursor); });
  connect(AddLegend, &QAction::triggered, this,
          [this] { Arm(editor::TPlotOperations::pAddLegend, Qt::CrossCursor); });
  connect(FileSaveAs1, &QAction::triggered, this, [this] { Guarded([this] { FileSaveAs1Accept(); }); });
  connect(Print, &QAction::triggered, this, [this] { Guarded([this] { DoPrint(); }); });
  connect(DoPrintScreen, &QAction::triggered, this, [this] { Guarded([this] { DoPrintScreenExecute(); }); });
  connect(RefillGuide, &QAction::triggered, this, [this] { Guarded([this] { FillGuide(); }); });
  connect(SetFont, &QAction::triggered, this, [this] { Guarded([this] { SetFontExecute(); }); });
  connect(SetTextProps, &QAction::triggered, this, [this] { Guarded([this] { SetTextPropsExecute(); }); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { Guarded([this] { TreeClick(); }); });
  connect(RepaintForm, &QAction::triggered, this, [this] { Guarded([this] { DrawToForm(); }); });
  connect(RepaintFormAndReFillGuide, &QAction::triggered, this, [this] {
    Guarded([this] {
      DrawToForm();
      FillGuide();
    });
  });
}

// LeaveWorld pairs with the JoinWorld of AfterInit and runs while the editor and the widgets still
// exist. The inspector is deleted by hand because members such as ItemsList are destroyed before
// QWidget's destructor deletes the child widgets; left to that, it would outlive the list it is
// attached to.
TGDIPTestsForm::~TGDIPTestsForm() {
  LeaveWorld();
  // The inspector goes before the engine it calls.
  delete ValueListEditor1;
}

// Creates an action together with its toolbar button; the window owns the action.
QAction* TGDIPTestsForm::MakeAction(const char* name, const char* caption, const char* hint,
                                    QStyle::StandardPixmap icon) {
  auto* action = new QAction(style()->standardIcon(icon), QString::fromUtf8(caption), this);
  action->setObjectName(name);
  windowkit::SetHint(action, hint);
  ToolBar1->addAction(action);
  // The button exists only once the action has been added, so this has to follow addAction. The
  // action ZoomIn gets a button named ZoomInButton.
  ToolBar1->widgetForAction(action)->setObjectName(QString::fromUtf8(name) + "Button");
  return action;
}

// One builder for loading and saving: the flag picks the kind of file question, and the operation
// does the work on the sheet. refill is for loads that may replace items, after which the tree has
// to be rebuilt.
QAction* TGDIPTestsForm::MakeFileAction(const char* name, const char* caption, const char* hint, bool save,
                                        const char* filter, const char* defaultExt,
                                        bool (*operation)(TGDIPPlot&, const std::string&), bool refill) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(name);
  windowkit::SetHint(action, hint);
  // The load commands share Ctrl+O. With the widget context the keys act only while a widget that
  // holds the action has the focus, so they do not compete across the whole window.
  action->setShortcut(save ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_O));
  action->setShortcutContext(Qt::WidgetShortcut);
  // The sheet is looked up at each run, not captured, since it may not exist yet when the action
  // is made. The strings are captured as pointers, so they must be literals or live as long as the
  // action.
  connect(action, &QAction::triggered, this, [=, this] {
    Guarded([=, this] {
      TGDIPPlot* sheet = Editor.Sheet();
      if (sheet == nullptr) return;
      platform::FileNameQuestion question;
      question.kind = save ? platform::FileNameQuestion::Kind::Save : platform::FileNameQuestion::Kind::Open;
      question.filter = filter;
      question.defaultExt = defaultExt;
      const std::optional<std::string> file = platform::AskFileName(question);
      // The tests run from left to right: a cancelled question never reaches the operation, and a
      // failed one stops here. A successful save stops as well, as it leaves nothing to redraw.
      if (!file || !operation(*sheet, *file) || save) return;
      if (refill) {
        // A template may replace the user's items: nothing stale stays chosen or shown.
        Editor.Selection = nullptr;
        FillGuide();
      }
      DrawToForm();
    });
  });
  return action;
}

// The offscreen platform gets a fixed 96, so results there do not depend on the machine; 96 also
// stands in when there is no screen. A fractional DPI is cut to a whole number.
int TGDIPTestsForm::ScreenDpi() {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
}

// Shows the message of a standard exception and goes on. What the command did before it threw
// stays done, and an exception of another type passes through.
void TGDIPTestsForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}

// ---- Opening and closing ------------------------------------------------------------------------

namespace {

// The page is as wide as the view less a margin for the scroll box.
constexpr int kPageMarginPx = 50;

}  // namespace

// A scroll box 650 pixels wide gives a page of 600.
int TGDIPTestsForm::PageWidth() const {
  return ScrollBox1->width() - kPageMarginPx;
}

// The overloads share one pattern: Editor builds the sheet for its kind of drawing, then AfterInit
// shows it. AfterInit must come second, as it draws and lists what Editor has made.
void TGDIPTestsForm::InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax) {
  Editor.InitPlan(fWorld, pMin, pMax, PageWidth(), ScreenDpi());
  AfterInit(fWorld, std::nullopt);
}

void TGDIPTestsForm::InitPlot(TWorld& fWorld, TDelone* Delone, bool /*NeedZero*/) {
  Editor.InitField(fWorld, Delone, PageWidth(), ScreenDpi());
  AfterInit(fWorld, std::nullopt);
}

// Daylight and insolation sheets bring a window caption of their own; the other overloads pass
// none and keep the title set earlier.
void TGDIPTestsForm::InitPlot(TWorld& fWorld, const TGapRays& fGapRay, bool isPlan) {
  const std::string caption =
      Editor.InitDaylight(fWorld, fGapRay, isPlan, PageWidth(), ScreenDpi());
  AfterInit(fWorld, caption);
}

void TGDIPTestsForm::InitPlot(TWorld& fWorld, TMeanSolarDiagramm& fSolarDiagramm) {
  const std::string caption =
      Editor.InitInsolation(fWorld, fSolarDiagramm, PageWidth(), ScreenDpi());
  AfterInit(fWorld, caption);
}

void TGDIPTestsForm::InitPlot(TWorld& fWorld, TMicrofsGroup& fMicrofsGroup) {
  Editor.InitFacade(fWorld, fMicrofsGroup, PageWidth(), ScreenDpi());
  AfterInit(fWorld, std::nullopt);
}

// Draws first, joins the world and then fills the tree, which selects a node and fills the
// inspector. Refresh and the legend button are hidden when the kind of sheet does not offer them.
void TGDIPTestsForm::AfterInit(TWorld& world, const std::optional<std::string>& caption) {
  DrawToForm();
  JoinWorld(world);
  FillGuide();
  ShowFullSize();
  if (caption) setWindowTitle(Qt8(*caption));
  const bool offers = Editor.OffersRefreshAndLegend();
  Refresh->setVisible(offers);
  AddLegend->setVisible(offers);
}

// The base handler runs only when LeaveWorldAsItCloses returns true; otherwise what becomes of the
// event is left to that function.
void TGDIPTestsForm::closeEvent(QCloseEvent* event) {
  if (LeaveWorldAsItCloses(*this, *event)) QMainWindow::closeEvent(event);
}

// Being noexcept, an exception from the editor would end the program here. No redraw is requested,
// so the picture on the screen stays until the next one.
void TGDIPTestsForm::ObjectDeleted(const TWorldBasis* obj) noexcept {
  Editor.ForgetObject(obj);
}

// Only the sheet's scheme positions are remapped; the picture is not redrawn here. Without a sheet
// there is nothing to map.
void TGDIPTestsForm::RemapColorShemes(const palette::TPositionMap& map) {
  if (Editor.Sheet() != nullptr) palette::RemapSheetShemes(*Editor.Sheet(), map);
}

// ---- Drawing and zoom ---------------------------------------------------------------------------

void TGDIPTestsForm::DrawToForm() {
  // Renders the visible part into Image1->Image and asks for a paint, which then only copies that
  // image. It does not clear isDraftDraw, so a caller that wants the full picture after a draft
  // has to reset the flag first.
  TGDIPPlot* sheet = Editor.Sheet();
  if (sheet == nullptr) return;
  Editor.SetWholeWidth(Editor.WholeWidth());
  sheet->DrawToTImageViewPort(Image1->Image, Image1->width(), Image1->height());
  Image1->update();
}

void TGDIPTestsForm::ShowFullSize() {
  // Shows the size of the whole sheet, not of the visible part, so it has to be called again after
  // each change of the zoom.
  if (const TGDIPPlot* sheet = Editor.Sheet())
    StatusPanel2->setText(Qt8(editor::FullSizeText(sheet->AllImageRect.Width, sheet->AllImageRect.Height)));
}

// Without a width the zoom and the picture stay as they are, so the step functions can answer with
// no value. The draft way serves the wheel, whose steps come quickly one after another; the
// toolbar buttons draw in full.
void TGDIPTestsForm::SetWholeWidthAndDraw(std::optional<int> W, bool draft) {
  TGDIPPlot* sheet = Editor.Sheet();
  if (!W || sheet == nullptr) return;
  Editor.SetWholeWidth(*W);
  if (draft) {
    // Left set: the next pointer move draws the sheet in full again.
    sheet->isDraftDraw = true;
    sheet->DrawToTImageViewPort(Image1->Image, Image1->width(), Image1->height());
    Image1->update();
  } else {
    DrawToForm();
  }
  ShowFullSize();
}

void TGDIPTestsForm::ZoomInScroll() {
  // The wheel handler calls this directly, not through an action's connection, so the guard has to
  // be here.
  Guarded([this] { SetWholeWidthAndDraw(editor::WheelInWidth(Editor.WholeWidth()), true); });
}

void TGDIPTestsForm::ZoomOutScroll() {
  Guarded([this] { SetWholeWidthAndDraw(editor::WheelOutWidth(Editor.WholeWidth()), true); });
}

// The tree is rebuilt after the refresh, so that its nodes point to the items the sheet has now.
void TGDIPTestsForm::RefreshExecute() {
  Editor.Refresh();
  FillGuide();
  DrawToForm();
}

// ---- Tree and selection -------------------------------------------------------------------------

void TGDIPTestsForm::FillGuide() {
  // Clearing frees all the nodes, so no node pointer may be kept across this call. It comes before
  // the test for a sheet, so a window without one shows an empty tree.
  TreeView1->clear();
  if (Editor.Sheet() == nullptr) return;
  const editor::TSheetTreeNode tree = Editor.Tree();
  auto* root = new QTreeWidgetItem(TreeView1, {Qt8(tree.Text)});
  // The root stands for the sheet, which is not an item of the tree; the null makes ItemOf answer
  // none, and TreeClick knows the root by its missing parent.
  root->setData(0, kItemRole, QVariant::fromValue<void*>(nullptr));
  AddNodes(root, tree);
  // A selection survives the rebuild: its node is found again and its rows are shown. Otherwise
  // the root becomes current, the tree is expanded and the inspector is given no item.
  if (Editor.Selection != nullptr) {
    SelectNodeOf(Editor.Selection);
    return;
  }
  TreeView1->setCurrentItem(root);
  TreeView1->expandAll();
  ShowProperties(nullptr);
}

// An item without a node changes neither the tree nor the inspector. Setting the current node from
// code does not send itemClicked, so the properties have to be shown by hand.
void TGDIPTestsForm::SelectNodeOf(TCustomDrawingItem* item) {
  if (TreeView1->topLevelItemCount() == 0) return;
  QTreeWidgetItem* node = FindNode(TreeView1->topLevelItem(0), item);
  if (node == nullptr) return;
  TreeView1->setCurrentItem(node);
  ShowProperties(item);
}

TCustomDrawingItem* TGDIPTestsForm::TreeItem() const {
  return ItemOf(TreeView1->currentItem());
}

// Fills the inspector's list, tells the editor which item is chosen, and draws last so that the
// picture follows the choice. Every call therefore costs a full DrawToForm.
void TGDIPTestsForm::ShowProperties(TCustomDrawingItem* item) {
  drawingsheets::AddGDIPlusPrintObjToProxy(*ItemsList, *host_, item);
  Editor.ShowProperties(item);
  DrawToForm();
}

// The sheet's counterpart of ShowProperties: its rows go to the inspector, and the items lose
// their selection, since none of them is the chosen one now.
void TGDIPTestsForm::ShowSheetProperties() {
  TGDIPPlot* sheet = Editor.Sheet();
  drawingsheets::AddGDIPlusPrintObjToProxy(*ItemsList, *host_, sheet);
  if (sheet != nullptr) sheet->UnselectAll();
  DrawToForm();
}

void TGDIPTestsForm::TreeClick() {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  if (node == nullptr) return;
  // The root holds the sheet itself.
  if (node->parent() == nullptr)
    ShowSheetProperties();
  else
    ShowProperties(TreeItem());
}

// A release on the state glyph switches the item's visibility; elsewhere in the row it does
// nothing here, and the click chooses the node through TreeClick. A point below the last row has
// no node, and the root no item, so both leave before the cell is measured.
void TGDIPTestsForm::TreeRelease(const QPoint& at) {
  QTreeWidgetItem* node = TreeView1->itemAt(at);
  TCustomDrawingItem* item = ItemOf(node);
  if (item == nullptr) return;
  const QRect cell = TreeView1->visualItemRect(node);
  // The state glyph stands first in the cell, after a small margin.
  const int iconRight = cell.left() + TreeView1->iconSize().width() + 6;
  // With the cell starting at 40 and icons 12 wide, iconRight is 40 + 12 + 6 = 58, so a release
  // from 40 to 58 toggles.
  if (at.x() < cell.left() || at.x() > iconRight) return;
  // ToggleVisible returns the new state, so the node shows what the editor has really set.
  SetNodeState(node, Editor.ToggleVisible(*item));
  DrawToForm();
}

// The result comes from the base class, so the tree still handles the event itself. The filter
// runs first: the visibility is switched before the tree sends its click.
bool TGDIPTestsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    Guarded([this, at] { TreeRelease(at); });
  }
  if (watched == TreeView1 && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Guarded([this] { DeleteObj(TreeItem()); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TGDIPTestsForm::DeleteObj(TCustomDrawingItem* item) {
  if (item == nullptr) return;
  // The node is looked up before the item is deleted, but removed only after the editor agrees. On
  // a refusal the tree and the inspector stay as they were.
  QTreeWidgetItem* node = TreeView1->topLevelItemCount() > 0 ? FindNode(TreeView1->topLevelItem(0), item) : nullptr;
  if (!Editor.DeleteObj(item)) return;
  delete node;
  // The inspector may show the freed item's rows.
  ShowProperties(nullptr);
}

// Moves the current node one place among its siblings, never to another parent. The editor decides
// first, and the tree follows only if it agrees, so both keep the same order.
void TGDIPTestsForm::UpDownTreeItem(bool isUp) {
  QTreeWidgetItem* node = TreeView1->currentItem();
  TCustomDrawingItem* item = ItemOf(node);
  if (item == nullptr || node->parent() == nullptr) return;
  QTreeWidgetItem* parent = node->parent();
  const int at = parent->indexOfChild(node);
  // Taking the node out first makes the target index right both ways. In A B C, moving B down has
  // at = 1 and to = 2: A C is left, and inserting at 2 gives A C B. Moving it up inserts at 0 and
  // gives B A C.
  const int to = isUp ? at - 1 : at + 1;
  if (to < 0 || to >= parent->childCount() || ItemOf(parent->child(to)) == nullptr) return;
  if (!Editor.UpDown(item, isUp)) return;
  // A node taken out of the tree loses its expanded state, so it is noted here and set again
  // afterwards.
  const bool expanded = node->isExpanded();
  parent->takeChild(at);
  parent->insertChild(to, node);
  node->setExpanded(expanded);
  // Taking the node out moved the current mark elsewhere; without this a second press of the
  // button would move another item.
  TreeView1->setCurrentItem(node);
  DrawToForm();
}

// ---- Adding and restyling items -----------------------------------------------------------------

void TGDIPTestsForm::Arm(editor::TPlotOperations op, Qt::CursorShape cursor) {
  // The cursor does more than show the mode: while it is neither an arrow nor a hand, a press
  // grabs nothing and a drag does not pan. Both settings stay until ImageRelease places the item.
  Image1->setCursor(cursor);
  Editor.ActiveOp = op;
}

namespace {

// The page pixel under a point of the image: the image shows the view port when one is set.
TGPPoint PageAt(const TGDIPPlot& sheet, const QPoint& at) {
  // With the view port at (300,200) the image point (10,20) is the page pixel (310,220).
  TGPPoint page{at.x(), at.y()};
  if (sheet.ViewPortSet) {
    page.X += sheet.ViewPort.X;
    page.Y += sheet.ViewPort.Y;
  }
  return page;
}

// The image point of a page pixel: the reverse of PageAt.
QPoint ImageAt(const TGDIPPlot& sheet, const TGPPoint& page) {
  return sheet.ViewPortSet ? QPoint(page.X - sheet.ViewPort.X, page.Y - sheet.ViewPort.Y) : QPoint(page.X, page.Y);
}

}  // namespace

// World coordinates of an image point, used for items placed or dragged on the page. Without a
// sheet the result is a default point, so handlers test for the sheet first.
TXYZ TGDIPTestsForm::WorldAt(const QPoint& at) const {
  const TGDIPPlot* sheet = Editor.Sheet();
  return sheet != nullptr ? sheet->PageToWorld(PageAt(*sheet, at)) : TXYZ{};
}

// The same image point in the sheet's plane coordinates, which hit tests and callouts use next to
// the world ones.
TXYZ TGDIPTestsForm::PlaneAt(const QPoint& at) const {
  const TGDIPPlot* sheet = Editor.Sheet();
  return sheet != nullptr ? sheet->PageToPlane(PageAt(*sheet, at)) : TXYZ{};
}

// Expects a sheet and does not test for it; the mouse handlers that lead here have already done
// so.
QPoint TGDIPTestsForm::ImagePointOfWorld(const TXYZ& p) const {
  const TGDIPPlot& sheet = *Editor.Sheet();
  return ImageAt(sheet, sheet.WorldToPage(p));
}

QPoint TGDIPTestsForm::ImagePointOfPlane(const TXYZ& p) const {
  const TGDIPPlot& sheet = *Editor.Sheet();
  return ImageAt(sheet, sheet.PlaneToPage(p));
}

namespace {

// The page rectangle of a legend or scale bar, none for another item.
TGPRect* BoundRectOf(TCustomDrawingItem* item) {
  // Returns the address of the item's own rectangle, through which DragTo writes the new place.
  // The types listed here and in LeftTopOf must stay the same.
  if (auto* legend = dynamic_cast<TGPDrawingLegend*>(item)) return &legend->BoundRect;
  if (auto* scale = dynamic_cast<TGPDrawingScale*>(item)) return &scale->BoundRect;
  return nullptr;
}

TXYZ LeftTopOf(const TCustomDrawingItem* item) {
  if (const auto* legend = dynamic_cast<const TGPDrawingLegend*>(item)) return legend->LeftTop;
  if (const auto* scale = dynamic_cast<const TGPDrawingScale*>(item)) return scale->LeftTop;
  return {};
}

}  // namespace

void TGDIPTestsForm::HoverAt(const TXYZ& Pw, const TXYZ& Pp) {
  // Needs a sheet. The first move after a wheel zoom finds the draft flag set and replaces the
  // quick picture with a full one.
  TGDIPPlot* sheet = Editor.Sheet();
  if (sheet->isDraftDraw) {
    sheet->isDraftDraw = false;
    DrawToForm();
  }
  Editor.HitTest(Pw, Pp);
  // This line sets the mode of the next press: a hand lets ImagePress grab the item under the
  // pointer, an arrow lets a left drag pan.
  Image1->setCursor(Editor.Selection != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TGDIPTestsForm::ImagePress(const QPoint& at) {
  Guarded([&] {
    if (Editor.Sheet() == nullptr) return;
    // The start points are noted even when nothing is grabbed, since panning measures from
    // PrevPos.
    MouseDownPnt = at;
    PrevPos = at;
    MouseMoveShift = {};
    MDown = WorldAt(at);
    TCustomDrawingItem* item = Editor.Selection;
    // Only an item that hovering has marked with the hand can be grabbed. One chosen in the tree
    // while the pointer is elsewhere leaves the cursor alone, so a drag there still pans.
    if (Image1->cursor().shape() != Qt::PointingHandCursor || item == nullptr) return;
    if (const std::optional<TXYZ> offset = Editor.GrabOffset(*item, MDown)) ShiftVal = *offset;
    // The outline is kept in image pixels, so DragTo can move it by the pointer's steps without
    // mapping it again.
    const auto outline = [this](const auto& poly) {
      Image1->SelectionPoints.clear();
      for (const TXYZ& point : poly) Image1->SelectionPoints << ImagePointOfPlane(point);
    };
    if (const TGPRect* bound = BoundRectOf(item)) {
      const QPoint p = ImagePointOfWorld(LeftTopOf(item));
      Image1->SelectionRect = QRect(p.x(), p.y(), bound->Width, bound->Height);
    } else if (const auto* callout = dynamic_cast<const TGPDrawingTextArrow*>(item)) {
      // The arrow text is tested before the plain text, so an item that is both gets the polygon
      // of its line.
      outline(callout->LineBoundPoly);
    } else if (const auto* text = dynamic_cast<const TGPDrawingText*>(item)) {
      outline(text->BoundPoly);
    }
  });
}

// Called for each move of a grabbed item. Setting Shifting makes the coming release a drop and not
// a click. Where MoveLive returns true the item moves at once; otherwise only its outline follows,
// and ApplyDrag moves the item on release.
void TGDIPTestsForm::DragTo(const TXYZ& Pw) {
  TCustomDrawingItem* item = Editor.Selection;
  Shifting = true;
  if (Editor.MoveLive(*item, Pw, ShiftVal)) {
    const QPoint p = ImagePointOfWorld(LeftTopOf(item));
    // MoveLive may return true only for items that BoundRectOf knows, since the result is used
    // without a test.
    TGPRect& bound = *BoundRectOf(item);
    // The bound rectangle follows, so that the next hover finds the item where it now is.
    bound.X = p.x();
    bound.Y = p.y();
    Image1->SelectionRect = QRect(p.x(), p.y(), bound.Width, bound.Height);
  } else if (!Image1->SelectionPoints.isEmpty()) {
    // MouseMoveShift is the old position less the new one, so the outline moves by its negative:
    // from (100,50) to (110,45) the shift is (-10,5) and the outline goes by (10,-5).
    Image1->SelectionPoints.translate(-MouseMoveShift);
  }
  Image1->update();
}

void TGDIPTestsForm::PanTo(const QPoint& at) {
  TGDIPPlot* sheet = Editor.Sheet();
  // The view port moves against the pointer, so the picture follows the hand. With the port at 200
  // and a drag from 100 to 130, x0 = 200 + 100 - 130 = 170, and the content moves 30 pixels to the
  // right.
  const int x0 = (sheet->ViewPortSet ? sheet->ViewPort.X : 0) + PrevPos.x() - at.x();
  const int y0 = (sheet->ViewPortSet ? sheet->ViewPort.Y : 0) + PrevPos.y() - at.y();
  sheet->SetViewPort(x0, y0, Image1->width(), Image1->height());
  // Panning draws drafts to keep up with the pointer; ImageRelease clears the flag and draws in
  // full.
  sheet->isDraftDraw = true;
  if (sheet->DrawToTImageViewPort(Image1->Image, Image1->width(), Image1->height()) == TDrawStatus::dsDone)
    PrevPos = at;
  Image1->update();
}

void TGDIPTestsForm::ImageMove(const QPoint& at, Qt::MouseButtons buttons) {
  Guarded([&] {
    TGDIPPlot* sheet = Editor.Sheet();
    if (sheet == nullptr) return;
    // The step is taken before the old position is overwritten; DragTo uses it for the outline.
    MouseMoveShift = MouseMovePnt - at;
    MouseMovePnt = at;
    const TXYZ Pw = WorldAt(at);
    const TXYZ Pp = PlaneAt(at);
    const bool left = buttons.testFlag(Qt::LeftButton);
    // No hit test runs while the left button is down, so the selection cannot change during a
    // drag, nor while an operation is armed, whose cursor it would replace.
    if (!left && Editor.ActiveOp == editor::TPlotOperations::pDefault) HoverAt(Pw, Pp);
    // Read after HoverAt, which may just have changed it.
    const Qt::CursorShape cursor = Image1->cursor().shape();
    if (cursor == Qt::ArrowCursor && left) {
      PanTo(at);
    } else if (cursor == Qt::PointingHandCursor && left && Editor.Selection != nullptr) {
      DragTo(Pw);
    } else if (cursor == Qt::PointingHandCursor && dynamic_cast<TGPHorizGostStamp*>(Editor.Selection) != nullptr) {
      // Reached only without the left button: over a selected stamp each pointer move redraws the
      // sheet.
      DrawToForm();
    }
    StatusPanel0->setText(Qt8(Editor.PointerStatus(Pw, Pp)));
  });
}

void TGDIPTestsForm::ImageRelease(const QPoint& at, Qt::MouseButton button) {
  Guarded([&] {
    TGDIPPlot* sheet = Editor.Sheet();
    if (sheet == nullptr) return;
    MouseUpPnt = at;
    MouseMoveShift = {};
    MUp = WorldAt(at);
    // The middle button clears the selection and returns, so it neither places an armed item nor
    // ends a drag.
    if (button == Qt::MiddleButton) {
      sheet->UnselectAll();
      DrawToForm();
      return;
    }
    // Copied because ActiveOp is set back to the default before the branches below ask which item
    // to add.
    const editor::TPlotOperations op = Editor.ActiveOp;
    if (op == editor::TPlotOperations::pDefault) {
      // Ends a pan, or a wheel zoom that no hover has finished yet, with a full picture.
      if (sheet->isDraftDraw) {
        sheet->isDraftDraw = false;
        DrawToForm();
      }
    } else if (const TGPPoint page = PageAt(*sheet, at); Editor.PlaceableAt(op, PlaneAt(at), page.X, page.Y)) {
      // The operation is disarmed before the item is added, so each arming gives one item even if
      // a later step throws. Over a place that is refused it stays armed, and the user can try
      // again.
      Image1->setCursor(Qt::ArrowCursor);
      Editor.ActiveOp = editor::TPlotOperations::pDefault;
      if (op == editor::TPlotOperations::pAddText || op == editor::TPlotOperations::pAddCallout) {
        // A text whose dialog is cancelled stays, empty.
        if (op == editor::TPlotOperations::pAddText) {
          Editor.AddNewText(MUp);
        } else {
          // A callout takes the plane point, as its arrow belongs to a place in the drawing; the
          // other items take the world point in MUp.
          Editor.AddNewCallout(PlaneAt(at));
        }
        // The dialog runs before the tree is filled, so the new node already shows the text that
        // was entered.
        SetTextPropsExecute();
        FillGuide();
      } else {
        if (op == editor::TPlotOperations::pAddScale) Editor.AddNewScale(MUp);
        if (op == editor::TPlotOperations::pAddLegend) Editor.AddNewLegend(MUp);
        FillGuide();
        DrawToForm();
      }
      return;
    }
    ApplyRelease();
  });
}

void TGDIPTestsForm::ImageDoubleClick() {
  Guarded([this] {
    // Gives none when the selection is not a text that can be edited this way, and the double
    // click then does nothing.
    TGPDrawingText* text = Editor.SelectedZoneText();
    if (text == nullptr) return;
    RunTextDialog(*text);
    DrawToForm();
  });
}

void TGDIPTestsForm::ApplyRelease() {
  TCustomDrawingItem* item = Editor.Selection;
  // The outlines go first, so that they disappear for a click and a drop alike, and also when
  // nothing is selected.
  Image1->SelectionRect = QRect();
  Image1->SelectionPoints.clear();
  if (item == nullptr) return;
  // A press and release without a move in between is a click: it chooses the item's node in the
  // tree and changes nothing on the sheet.
  if (!Shifting) {
    SelectNodeOf(item);
    return;
  }
  // Reset before the drop is applied, so that an error in ApplyDrag cannot leave the window
  // treating the next click as a drag.
  Shifting = false;
  Editor.ApplyDrag(*item, MDown, MUp);
  DrawToForm();
}

void TGDIPTestsForm::SetFontExecute() {
  // CommandItem decides which item the command means, with the tree's current one as its input;
  // without an item the dialog does not open.
  TCustomDrawingItem* item = Editor.CommandItem(TreeItem());
  if (item == nullptr) return;
  Editor.SetFont(*item, FontDialog1);
  DrawToForm();
}

void TGDIPTestsForm::SetTextPropsExecute() {
  TCustomDrawingItem* item = Editor.CommandItem(TreeItem());
  // The cast gives null for a missing item as well as for one that is not a text, so one test
  // covers both.
  auto* text = dynamic_cast<TGPDrawingText*>(item);
  if (text == nullptr) return;
  RunTextDialog(*text);
  DrawToForm();
}

// ---- Files, clipboard and printing --------------------------------------------------------------

void TGDIPTestsForm::FileSaveAs1Accept() {
  TGDIPPlot* sheet = Editor.Sheet();
  if (sheet == nullptr) return;
  const std::optional<TExportChoice> choice = SaveDialog1();
  if (!choice) return;
  const std::string fileName = editor::ExportFileName(choice->name, choice->filterIndex);
  const int W0 = sheet->AllImageRect.Width;
  TImgParamsForm& dialog = ImgParamsForm();
  dialog.Wediting = dialog.Hediting = true;
  dialog.WidthEdit->setText(QString::number(sheet->AllImageRect.Width));
  dialog.HeightEdit->setText(QString::number(sheet->AllImageRect.Height));
  dialog.FirstWidth = sheet->AllImageRect.Width;
  dialog.FirstHeight = sheet->AllImageRect.Height;
  // The ratio of width to height: 1200 by 800 gives 1.5. A sheet without height gets 0, which
  // avoids a division by zero.
  dialog.PropScale = sheet->AllImageRect.Height > 0
                         ? static_cast<double>(sheet->AllImageRect.Width) / sheet->AllImageRect.Height
                         : 0;
  // The preset 1 must not reach the handlers that answer a scale chosen by the user, as they could
  // change the sizes just filled in.
  dialog.ScaleEdit->blockSignals(true);
  dialog.ScaleEdit->setValue(1);
  dialog.ScaleEdit->blockSignals(false);
  dialog.Wediting = dialog.Hediting = false;
  dialog.CheckBox1->setChecked(true);
  dialog.CheckBox1->hide();
  dialog.DPIPanel->show();
  dialog.DPISpinEdit->setValue(sheet->CurDPI);
  dialog.JPEGPanel->hide();
  // The image size dialog has no Cancel: the export goes on however it closed.
  RunImgParams(dialog);
  // The dialog object is obtained by reference and not made for this call, so the box hidden above
  // is shown again for its next use.
  dialog.CheckBox1->show();
  // Only the width and the DPI are read back from the dialog; the height is not passed on. W0 is
  // the width from before the export.
  editor::ExportSheet(*sheet, fileName, dialog.WidthEdit->text().toStdString(), dialog.DPISpinEdit->value(), W0,
                      ScreenDpi());
  DrawToForm();
}

void TGDIPTestsForm::DoPrintScreenExecute() {
  // A wheel zoom leaves a draft picture: the copy takes the full one.
  TGDIPPlot* sheet = Editor.Sheet();
  if (sheet == nullptr) return;
  // DrawToForm does not clear this flag itself, so it has to be reset before the call.
  sheet->isDraftDraw = false;
  DrawToForm();
  // Copies the visible part as last rendered. Selection outlines are painted over the picture by
  // paintEvent and so do not reach the clipboard.
  QGuiApplication::clipboard()->setImage(Image1->Image);
}

void TGDIPTestsForm::DoPrint() {
  TGDIPPlot* sheet = Editor.Sheet();
  if (sheet == nullptr) return;
  const std::shared_ptr<drawing::IPrinterSink> printer = PrintDialog1();
  // No printer means the dialog was cancelled. This and a refusal in the settings leave before
  // anything is printed.
  if (printer == nullptr) return;
  const int W0 = Editor.WholeWidth();
  TPlotPrintDlgForm& settings = PlotPrintDlgForm();
  if (!RunPrintSettings(settings)) return;
  editor::TPrintSteps steps;
  steps.scaling = settings.Scaling();
  steps.scaleText = settings.ScaleText();
  // The callback holds the local printer by reference, so it may be called only while DoPrint is
  // running, as PrintSheet does through steps. It returns whether the user accepted the preview.
  steps.preview = [this, sheet, &printer](int nx, int ny) {
    TPrintPreviewForm preview(this);
    // The millimetres are cut to whole numbers for the label: 287.9 is shown as 287.
    preview.SizeLabel->setText(QString::fromUtf8("%1 x %2 мм")
                                   .arg(static_cast<int>(printer->PrintableWidthMM()))
                                   .arg(static_cast<int>(printer->PrintableHeightMM())));
    // The sheet is spread over nx by ny pages, so 3 across and 2 down are shown as 6.
    preview.PagesLabel->setText(QString::number(nx * ny));
    preview.SrcPlot = sheet;
    preview.fdx = nx;
    preview.fdy = ny;
    // The preview needs its sheet and page counts, so they are set before it draws.
    preview.DrawPreview();
    return RunPreview(preview);
  };
  editor::PrintSheet(*sheet, *printer, steps, W0, ScreenDpi());
  // Printing worked on the same sheet object that the window shows, so the picture and the size in
  // the status bar are brought up to date.
  DrawToForm();
  ShowFullSize();
}
