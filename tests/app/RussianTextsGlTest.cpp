// Every window a person opens in the first minutes speaks Russian: the program started on a copy of
// the sample project with its window-backed services and Qt's translation, its windows opened
// through the menus, the tool tabs, the object tree and the drawing sheet, and each dialog that
// shows walked before it is closed. Every text a window shows (captions, labels, buttons and their
// hints, tabs, list entries, table headers and cells, menus, the status line) is read; a word in
// Latin letters is a fault unless it is a unit, a format's name, a file's extension or a path.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "app/QtTranslations.h"
#include "app/QtUserInteraction.h"
#include "app/main.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/scene/SceneView.h"
#include "support/Patience.h"

namespace {

namespace fs = std::filesystem;
using mainformtest::MainFormFixture;

constexpr int kPatienceMs = 30000;

// Words in Latin letters a Russian window may show: units and notations of the methods, names of
// formats, file kinds and standards, and the program's own name; and the texts the program is
// specified to show as they are ("64-bit" in the about box, the notations of the risk models: HSD,
// OR and the summed risk's "Rсумм.(сл,cc,нс)").
const std::set<QString>& AllowedWords() {
  static const std::set<QString> words{
      "dB",  "dBA", "Hz",     "La",        "Lmax",  "Lden", "LAeq", "OK",  "DXF", "GIS", "PDF",
      "SVG", "PNG", "JPEG",   "JPG",       "BMP",   "GIF",  "TIFF", "XML", "CSV", "MSI", "ISO",
      "TIN", "shp", "OpenGL", "Hushgrove", "Excel", "bit", "HSD", "OR",  "cc",
  };
  return words;
}

// The Latin words of a text that are none of the allowed ones; web and mail addresses, paths, file
// names and extensions, the patterns of file filters and Roman numerals (СНиП II-12-77) are left
// out first.
QStringList ForeignWords(QString text) {
  static const QRegularExpression address(QStringLiteral("(https?://\\S+|\\S+@\\S+)"));
  static const QRegularExpression path(QStringLiteral("(/[^\\s)\\]»;,]*)+"));
  static const QRegularExpression fileName(QStringLiteral("[\\w\\-#]*\\.[A-Za-z0-9]{1,5}\\b"));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression roman(QStringLiteral("^[IVXLC]+$"));
  text.remove(address);
  text.remove(path);
  text.remove(fileName);
  QStringList foreign;
  for (auto match = word.globalMatch(text); match.hasNext();) {
    const QString found = match.next().captured();
    if (AllowedWords().count(found) == 0 && !roman.match(found).hasMatch()) foreign << found;
  }
  return foreign;
}

// Everything a window shows in words, each with where it stands.
class TextWalk {
 public:
  void Window(QWidget& window) {
    const QString name =
        QString::fromUtf8(window.metaObject()->className()) + " «" + window.windowTitle() + "»";
    Add(name, "caption", window.windowTitle());
    Children(name, window);
  }
  // Each foreign word once, with where it was first met.
  const std::vector<std::string>& Faults() const { return faults_; }
  int Texts() const { return texts_; }
  // How many folders the file dialogs listed.
  int Folders() const { return folders_; }

 private:
  void Add(const QString& where, const char* what, const QString& text) {
    if (text.isEmpty()) return;
    ++texts_;
    const QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    for (const QString& foreign : ForeignWords(plain)) {
      const QString key = where + "|" + foreign;
      if (seen_.contains(key)) continue;
      seen_.insert(key);
      faults_.push_back(
          (where + " " + what + ": «" + foreign + "» in «" + plain.left(120) + "»").toStdString());
    }
  }

  void Actions(const QString& where, const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      if (!action->isVisible() || action->isSeparator()) continue;
      Add(where, "command", QString(action->text()).remove('&'));
      Add(where, "hint", action->toolTip());
      if (action->menu() != nullptr)
        Actions(where + " › " + action->text().remove('&'), action->menu()->actions());
    }
  }

  void Items(const QString& where, const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) return;
    for (int c = 0; c < model->columnCount(view.rootIndex()); ++c)
      Add(where, "column", model->headerData(c, Qt::Horizontal).toString());
    // A file dialog lists the person's files and folders, their sizes and dates in the desktop's
    // language: of its words only the kind of a folder is the program's to give.
    if (const auto* files = qobject_cast<const QFileSystemModel*>(model)) {
      for (int r = 0; r < files->rowCount(view.rootIndex()); ++r) {
        const QModelIndex row = files->index(r, 0, view.rootIndex());
        if (!files->isDir(row)) continue;
        ++folders_;
        Add(where, "folder's kind", files->index(r, 2, view.rootIndex()).data().toString());
      }
      return;
    }
    if (QString::fromUtf8(model->metaObject()->className()) == QStringLiteral("QUrlModel")) return;
    Rows(where, view, view.rootIndex(), 0);
  }

  void Rows(const QString& where, const QAbstractItemView& view, const QModelIndex& parent, int depth) {
    const QAbstractItemModel& model = *view.model();
    constexpr int kRowsRead = 200;
    for (int r = 0; r < std::min(model.rowCount(parent), kRowsRead); ++r) {
      for (int c = 0; c < model.columnCount(parent); ++c)
        Add(where, "cell", model.index(r, c, parent).data(Qt::DisplayRole).toString());
      const QModelIndex row = model.index(r, 0, parent);
      const auto* tree = qobject_cast<const QTreeView*>(&view);
      if (tree != nullptr && tree->isExpanded(row) && depth < 6) Rows(where, view, row, depth + 1);
    }
  }

  void Children(const QString& where, QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
      // The windows it owns are read as windows of their own.
      if (!child->isVisibleTo(&window) || child->window() != &window) continue;
      Add(where, "hint", child->toolTip());
      if (auto* label = qobject_cast<QLabel*>(child)) Add(where, "label", label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(child))
        Add(where, "button", QString(button->text()).remove('&'));
      if (auto* group = qobject_cast<QGroupBox*>(child)) Add(where, "group", group->title());
      if (auto* tabs = qobject_cast<QTabBar*>(child))
        for (int i = 0; i < tabs->count(); ++i) Add(where, "tab", tabs->tabText(i));
      if (auto* list = qobject_cast<QComboBox*>(child))
        for (int i = 0; i < list->count(); ++i) Add(where, "list", list->itemText(i));
      if (auto* view = qobject_cast<QAbstractItemView*>(child)) Items(where, *view);
      if (auto* bar = qobject_cast<QMenuBar*>(child)) Actions(where, bar->actions());
      if (auto* bar = qobject_cast<QToolBar*>(child)) Actions(where, bar->actions());
      if (auto* status = qobject_cast<QStatusBar*>(child))
        Add(where, "status line", status->currentMessage());
    }
  }

  std::vector<std::string> faults_;
  QSet<QString> seen_;
  int texts_ = 0;
  int folders_ = 0;
};

// Walks each modal window that shows, once its contents are there, then closes it as a person
// who changed their mind (Escape); notes the classes it met.
class ModalWalker {
 public:
  explicit ModalWalker(TextWalk& walk) : walk_(walk) {
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  std::vector<std::string> Met;

 private:
  void Look() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    // A file dialog lists its folder a moment after it shows.
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
      const auto* view = files->findChild<QAbstractItemView*>("treeView");
      if (view != nullptr && view->model() != nullptr && view->model()->rowCount(view->rootIndex()) == 0 &&
          ++waited_ < 50)
        return;
    }
    waited_ = 0;
    if (walked_.contains(dialog)) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    walked_.insert(dialog);
    Met.push_back(dialog->metaObject()->className() + std::string(" «") +
                  dialog->windowTitle().toStdString() + "»");
    walk_.Window(*dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
  }

  TextWalk& walk_;
  QTimer timer_;
  QSet<QWidget*> walked_;
  int waited_ = 0;
};

class RussianTexts : public ::testing::Test {
 protected:
  RussianTexts() {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    catalogue_ = InstallProgramCatalogue(*qApp);
    std::string failure;
    translator_ = InstallQtTranslations(*qApp, failure);
    EXPECT_NE(translator_, nullptr) << failure;
    TMainForm& form = *fixture_.form;
    form.MakeWorldView = [&form](TWorld& world) { form.OpenSceneWindow(world); };
    previousUi_ = platform::InstallUserInteraction(std::make_unique<QtUserInteraction>(&form));
  }
  ~RussianTexts() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != fixture_.form.get() && window->isVisible()) window->close();
    platform::InstallUserInteraction(std::move(previousUi_));
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
    QCoreApplication::removeTranslator(catalogue_);
    delete catalogue_;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
  }

  TMainForm& Form() { return *fixture_.form; }

  // Reads every window shown now.
  void WalkShownWindows() {
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && qobject_cast<QMenu*>(window) == nullptr) walk_.Window(*window);
  }

  // The windows shown now besides those shown before, closed after they were read.
  void CloseWindowsOpenedSince(const std::set<QWidget*>& before) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && before.count(window) == 0 && qobject_cast<QMenu*>(window) == nullptr)
        window->close();
    QApplication::processEvents();
  }

  static std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) shown.insert(window);
    return shown;
  }

  // A menu entry chosen; the windows it shows are read and closed again.
  void VisitMenuEntry(const char* title, const char* caption) {
    SCOPED_TRACE(std::string(title) + " › " + caption);
    const std::set<QWidget*> before = ShownWindows();
    mainformtest::ChooseFromMenu(Form(), QString::fromUtf8(title), {QString::fromUtf8(caption)});
    QApplication::processEvents();
    WalkShownWindows();
    CloseWindowsOpenedSince(before);
  }

  // A click on the caption of a row of the object tree that shows now.
  void ClickTreeRow(const std::string& caption) {
    TGuideForm& guide = *Form().GuideForm();
    GuideTreeView& tree = *guide.TreeView1();
    QModelIndex item;
    for (TGuideNode* node : guide.Model().AllNodes())
      if (!item.isValid() && node->Caption.rfind(caption, 0) == 0) item = tree.IndexOf(node);
    ASSERT_TRUE(item.isValid()) << caption;
    // Out of sight, the person turns the wheel over the tree, towards the row, until it shows.
    for (int notch = 0; notch < 40 && !tree.viewport()->rect().contains(tree.visualRect(item).center());
         ++notch) {
      const QPoint centre = tree.viewport()->rect().center();
      const int towards = tree.visualRect(item).top() < 0 ? 120 : -120;
      QWheelEvent turn(centre, tree.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, towards),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(tree.viewport(), &turn);
      QApplication::processEvents();
    }
    const QRect rect = tree.visualRect(item);
    ASSERT_TRUE(tree.viewport()->rect().contains(rect.center())) << caption << " is in sight";
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
    QApplication::processEvents();
  }

  MainFormFixture fixture_;
  TextWalk walk_;
  QTranslator* translator_ = nullptr;
  QTranslator* catalogue_ = nullptr;
  std::unique_ptr<platform::IUserInteraction> previousUi_;
};

TEST_F(RussianTexts, EveryWindowAPersonOpensShowsNoEnglish) {
  SetSoftwareGlMessageShown(true);
  ASSERT_TRUE(fixture_.Start());
  Form().resize(1280, Form().sizeHint().height());
  Form().show();
  const std::string sample = fixture_.CopySample();
  // A folder beside the project: the file dialogs list it with its type.
  fs::create_directories(fixture_.projects / "drawings");
  ASSERT_TRUE(Form().OpenWorld(sample));
  ModalWalker dialogs(walk_);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return Form().GuideForm() != nullptr && Form().GuideForm()->isVisible(); }, kPatienceMs));
  WalkShownWindows();

  // The menus' windows and dialogs.
  for (const auto& [title, caption] : std::vector<std::pair<const char*, const char*>>{
           {"Файл", "Загрузить"},
           {"Файл", "Параметры автосохранения"},
           {"Файл", "Экспорт"},
           {"Редактор", "Загрузить .DXF файл"},
           {"Редактор", "Палитра"},
           {"Редактор", "Каталог"},
           {"Вид", "Инструменты"},
           {"Вид", "Импорт слоя ГИС"},
           {"Вид", "Риски"},
           {"Справка", "О программе"},
       })
    VisitMenuEntry(title, caption);

  // The insolation manager and the project in the inspector.
  for (const char* row : {"Инсоляция", "ЭМИ", "Проект"}) {
    SCOPED_TRACE(row);
    ClickTreeRow(row);
    WalkShownWindows();
  }

  // The plan's drawing sheet: the window, its text dialog and its file dialog.
  const std::set<QWidget*> before = ShownWindows();
  mainformtest::ClickToolInSightOrByArrow(Form(), "TabSheet1", "MakeLayout100");
  ASSERT_TRUE(QTest::qWaitFor(
      [] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (qobject_cast<TGDIPTestsForm*>(window) != nullptr && window->isVisible()) return true;
        return false;
      },
      kPatienceMs));
  TGDIPTestsForm* sheet = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TGDIPTestsForm*>(window); found != nullptr && found->isVisible())
      sheet = found;
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(testsupport::WaitUntilShown(sheet));
  WalkShownWindows();
  QTest::mouseClick(sheet->ToolBar1->widgetForAction(sheet->AddText), Qt::LeftButton);
  QTest::mouseClick(sheet->Image1, Qt::LeftButton, {}, sheet->Image1->rect().center());
  QTest::mouseClick(sheet->ToolBar1->widgetForAction(sheet->FileSaveAs1), Qt::LeftButton);
  QApplication::processEvents();
  WalkShownWindows();
  CloseWindowsOpenedSince(before);

  std::string met;
  for (const std::string& dialog : dialogs.Met) met += "\n  " + dialog;
  std::string faults;
  for (const std::string& fault : walk_.Faults()) faults += "\n  " + fault;
  EXPECT_TRUE(walk_.Faults().empty())
      << walk_.Faults().size() << " texts in English:" << faults << "\ndialogs walked:" << met;
  EXPECT_GT(walk_.Texts(), 500) << "the windows were read";
  EXPECT_GT(walk_.Folders(), 0) << "a file dialog listed a folder";
  for (const char* dialog : {"QFileDialog", "TPlotTextDLGForm"})
    EXPECT_NE(met.find(dialog), std::string::npos) << dialog << " was walked; met:" << met;
}

}  // namespace
