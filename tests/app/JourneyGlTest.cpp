// A person's first hour in the program, driven end to end through the real main window: the
// sample project opened from the command line on a fresh settings folder, looked at, selected,
// calculated, saved, reopened and closed. The program runs with the same window-backed services
// as the installed one; its dialogs are real and are answered by a timer that finds the active
// modal window and clicks or types into it. Each step keeps a picture of the main window in
// build/journey/NN-step.png for a person to look at after a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QtDesktopShell.h"
#include "app/QtUserInteraction.h"
#include "app/main.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/OktavCaptions.h"
#include "platform/DesktopShell.h"
#include "platform/UserInteraction.h"
#include "support/ReferenceListsGuard.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/ValueListDriver.h"
#include "views/inspector/ValueListEditor.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneMath.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "core/Delone.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 60000;

// Runs the event loop until the condition holds or the patience runs out.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// The person at the desk: each modal window that shows is answered by the next answer queued,
// in order. A message box nobody expected is noted and closed, so that the journey fails on
// the step that raised it instead of hanging.
class ModalAnswerer {
 public:
  using Answer = std::function<void(QWidget& dialog)>;

  ModalAnswerer() {
    timer_.setInterval(30);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }

  void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
  // Whether a window with that caption has been seen shown since the last forgetting.
  bool SawWindow(const QString& caption) const { return shown_.contains(caption); }
  void ForgetWindows() { shown_.clear(); }
  bool AllAnswered() const { return answers_.empty(); }
  // The texts of the message boxes answered or closed, in order.
  std::vector<QString> Seen;
  std::vector<QString> Unexpected;

 private:
  void Look() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) shown_.insert(window->windowTitle());
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog == last_) return;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // Only questions are answered; a modal progress window runs by itself.
    if (box == nullptr && qobject_cast<QFileDialog*>(dialog) == nullptr && qobject_cast<QInputDialog*>(dialog) == nullptr)
      return;
    if (box != nullptr) Seen.push_back(box->text());
    if (box != nullptr && box->text() == QString::fromUtf8(kSoftwareGlMessage)) {
      // Told once on the first scene window under a software renderer; a person reads and closes it.
      last_ = dialog;
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      return;
    }
    if (answers_.empty()) {
      Unexpected.push_back(box != nullptr ? box->text() : dialog->windowTitle());
      last_ = dialog;
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
      return;
    }
    last_ = dialog;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(*dialog);
  }

  QTimer timer_;
  std::deque<Answer> answers_;
  QSet<QString> shown_;
  QPointer<QWidget> last_;
};

// Clicks the standard button of a message box.
ModalAnswerer::Answer Click(QMessageBox::StandardButton which) {
  return [which](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr) << box->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  };
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Clicks the button of the message box that asks that question.
ModalAnswerer::Answer Answer(const std::string& question, QMessageBox::StandardButton which) {
  return [question, which](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
    EXPECT_EQ(box->text().toStdString(), question);
    Click(which)(dialog);
  };
}

// The scene windows the program shows.
TSceneViewForm* ShownSceneWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* scene = dynamic_cast<TSceneViewForm*>(widget); scene != nullptr && scene->isVisible()) return scene;
  return nullptr;
}

// The texts of every item of the tree, in tree order.
std::vector<std::string> TreeTexts(QTreeWidget& tree) {
  std::vector<std::string> texts;
  for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) texts.push_back((*it)->text(0).toStdString());
  return texts;
}


// The first item below the item whose text starts with under, whose text starts with caption.
QTreeWidgetItem* FindBelow(QTreeWidget& tree, const std::string& under, const std::string& caption) {
  const QString top = QString::fromStdString(under);
  const QString wanted = QString::fromStdString(caption);
  for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
    if (!(*it)->text(0).startsWith(top)) continue;
    for (QTreeWidgetItemIterator child(*it); *child != nullptr; ++child) {
      if (*child != *it && (*child)->text(0).startsWith(wanted)) return *child;
    }
  }
  return nullptr;
}

// The shown point's name, its coordinates and its day levels as the inspector shows them.
struct TPointSheet {
  QString name, x, y, z, la;
  std::vector<QString> bands;
  bool operator==(const TPointSheet&) const = default;
};

void PrintTo(const TPointSheet& sheet, std::ostream* out) {
  *out << sheet.name.toStdString() << " [" << sheet.x.toStdString() << "; " << sheet.y.toStdString() << "; "
       << sheet.z.toStdString() << "] La " << sheet.la.toStdString() << " bands";
  for (const QString& band : sheet.bands) *out << " " << band.toStdString();
}

// What the value cell of the line shows; a line the inspector does not show reads as such.
QString Shown(const ValueListEditor& editor, const std::string& key) {
  const int line = inspectortest::InspectorLine(editor, key);
  if (line < 0) return QString::fromStdString("(no line \"" + key + "\")");
  return editor.item(line, 1)->text();
}

// The line captioned key below the group line captioned group, -1 when none is shown.
int LineBelow(const ValueListEditor& editor, const std::string& group, const std::string& key) {
  const int start = inspectortest::InspectorLine(editor, group);
  if (start < 0) return -1;
  for (int row = start + 1; row < editor.RowCount(); ++row)
    if (editor.CellText(0, row) == key) return row;
  return -1;
}

// Clicks into the value cell of the line, types the text over it and presses Enter.
void TypeIntoLine(ValueListEditor& editor, int row, const QString& text) {
  ASSERT_GE(row, 0);
  editor.scrollToItem(editor.item(row, 1));
  const QRect rect = editor.visualRect(editor.model()->index(row, 1));
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 30, rect.center().y()));
  auto* line = qobject_cast<QLineEdit*>(editor.InPlaceEditor());
  ASSERT_NE(line, nullptr) << editor.CellText(0, row);
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

// Opens the group line of the inspector with a click on its caption unless its line shows.
void OpenInspectorGroup(ValueListEditor& editor, const std::string& group, const std::string& line) {
  if (inspectortest::InspectorLine(editor, line) >= 0) return;
  inspectortest::ClickInspectorCell(editor, group, 0, 20);
}

TPointSheet ReadPointSheet(ValueListEditor& editor) {
  OpenInspectorGroup(editor, "Координаты РТ", "X");
  OpenInspectorGroup(editor, "Уровни звука (день)", "Эквивалентный, дБа");
  TPointSheet sheet;
  sheet.name = Shown(editor, "Название РТ");
  sheet.x = Shown(editor, "X");
  sheet.y = Shown(editor, "Y");
  sheet.z = Shown(editor, "Z");
  sheet.la = Shown(editor, "Эквивалентный, дБа");
  for (const char* band : OktavCaptions) sheet.bands.push_back(Shown(editor, band));
  return sheet;
}

// Whether the box of w x h pixels at (x, y) is all of that colour.
bool SolidBox(const QImage& image, int x, int y, QRgb colour, int w, int h) {
  if (x < 0 || y < 0 || x + w > image.width() || y + h > image.height()) return false;
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx)
      if ((image.pixel(x + dx, y + dy) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
  return true;
}

// Whether the picture shows a legend of those colours: boxes in a row, 22 pixels apart.
bool ShowsLegend(const QImage& image, const std::vector<QRgb>& colours) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      bool all = true;
      for (std::size_t i = 0; i < colours.size() && all; ++i)
        all = SolidBox(image, x + 22 * static_cast<int>(i), y, colours[i], 14, 8);
      if (all) return true;
    }
  return false;
}

// The properties window of a source the program shows.
TSoundObjPropsForm* ShownSoundWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TSoundObjPropsForm*>(widget); window != nullptr && window->isVisible()) return window;
  return nullptr;
}

// The few pixels of a frame around a pixel.
QImage Around(const QImage& frame, const QPoint& pixel) { return frame.copy(QRect(pixel - QPoint(6, 6), QSize(13, 13))); }

// The pixel of the scene window where a world point is drawn.
QPoint ScreenPixel(TSceneViewForm& scene, const TXYZ& point) {
  TVec3d screen;
  if (!scene.GLSceneViewer1->CurrentProjection().SceneToScreen(ToVec3d(scene.PointToScene(point)), screen))
    return {-1, -1};
  return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

class Journey : public ::testing::Test {
 protected:
  Journey() {
    fs::create_directories(data_);
    testsupport::CopyBuiltReferenceDatabase(data_);
    // As the program is started: the window-backed services over the main window.
    previousDm_ = std::move(SQLiteDM);
    form_ = std::make_unique<TMainForm>();
    previousUi_ = platform::InstallUserInteraction(std::make_unique<QtUserInteraction>(form_.get()));
    previousShell_ = platform::InstallDesktopShell(std::make_unique<QtDesktopShell>());
    fs::create_directories(pictures_);
    for (const auto& entry : fs::directory_iterator(pictures_)) fs::remove(entry.path());
    const fs::path sample = testsupport::SourceDir() / "examples/district";
    fs::create_directories(projects_);
    for (const char* name : {"district.hgw", "district.hgd", "district.hgC"})
      fs::copy_file(sample / name, projects_ / name, fs::copy_options::overwrite_existing);
  }
  ~Journey() override {
    // As the program ends: the services go before the main window they stand on.
    platform::InstallDesktopShell(std::move(previousShell_));
    platform::InstallUserInteraction(std::move(previousUi_));
    form_.reset();
    SQLiteDM = std::move(previousDm_);
  }

  // Runs one named step; its failures name it, and the main window is kept as a picture after it.
  bool Step(int number, const char* name, const std::function<void()>& body) {
    SCOPED_TRACE(testing::Message() << "step " << number << " (" << name << ")");
    body();
    EXPECT_TRUE(person_.Unexpected.empty()) << person_.Unexpected.front().toStdString();
    person_.Unexpected.clear();
    QApplication::processEvents();
    char file[128];
    std::snprintf(file, sizeof file, "%02d-%s.png", number, name);
    if (form_ != nullptr && form_->isVisible()) form_->grab().save(QString::fromStdString((pictures_ / file).string()));
    if (form_ != nullptr && form_->GuideForm() != nullptr && form_->GuideForm()->isVisible()) {
      std::snprintf(file, sizeof file, "%02d-%s-tree.png", number, name);
      form_->GuideForm()->grab().save(QString::fromStdString((pictures_ / file).string()));
    }
    if (TSceneViewForm* scene = ShownSceneWindow()) {
      std::snprintf(file, sizeof file, "%02d-%s-scene.png", number, name);
      scene->grab().save(QString::fromStdString((pictures_ / file).string()));
    }
    return !HasFatalFailure();
  }

  // Keeps a picture of a window beside the steps' pictures.
  void Picture(QWidget& window, const char* file) {
    window.grab().save(QString::fromStdString((pictures_ / file).string()));
  }

  TSceneViewForm& Scene() {
    TSceneViewForm* scene = ShownSceneWindow();
    if (scene == nullptr) throw std::runtime_error("no scene window is shown");
    return *scene;
  }
  TGuideForm& Guide() { return *form_->GuideForm(); }
  QTreeWidget& Tree() { return *Guide().TreeView1(); }
  ValueListEditor& Inspector() { return *Guide().ValueListEditor1(); }

  // A click on the item of the tree, as a person selects an object.
  void ClickTreeItem(const std::string& under, const std::string& caption) {
    QTreeWidgetItem* item = FindBelow(Tree(), under, caption);
    ASSERT_NE(item, nullptr) << under << " / " << caption;
    inspectortest::ClickGuideItem(*Guide().TreeView1(), item);
    QApplication::processEvents();
  }

  // The point group selected in the tree and the command chosen from the main window's menu.
  void RecalculateGroup(const std::string& group, const std::string& command) {
    ClickTreeItem("Фасад дома 1", group);
    QAction* action = form_->Action(command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  }

  // A click on the tab of the main window's tools, then on the tool's button in it.
  void ClickTool(const std::string& tab, const std::string& command) {
    QWidget* page = form_->ToolTab(tab);
    ASSERT_NE(page, nullptr) << tab;
    QTabBar* bar = form_->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form_->PageControl1->indexOf(page)).center());
    ASSERT_EQ(form_->PageControl1->currentWidget(), page);
    ClickButton(command);
  }
  void ClickButton(const std::string& command) {
    QToolButton* button = form_->ToolButton(command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << command;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Wheel notches turned away from the person over the middle of the scene bring the camera nearer.
  void TurnWheel(int notches) {
    QWidget* viewer = Scene().GLSceneViewer1;
    const QPoint centre = viewer->rect().center();
    for (int notch = 0; notch < notches; ++notch) {
      QWheelEvent away(centre, viewer->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewer, &away);
    }
  }

  // A fresh frame of the scene window.
  QImage Frame() { return Scene().GLSceneViewer1->grabFramebuffer(); }

  testsupport::TempDir dir_;
  fs::path data_ = dir_ / "data";
  fs::path settings_ = dir_ / "settings";
  fs::path projects_ = dir_ / "projects";
  fs::path project_ = projects_ / "district.hgw";
  fs::path pictures_ = testsupport::BinaryDir() / "journey";
  testsupport::ReferenceListsGuard lists_;
  std::unique_ptr<TSQLiteDM> previousDm_;
  std::unique_ptr<platform::IUserInteraction> previousUi_;
  std::unique_ptr<platform::IDesktopShell> previousShell_;
  std::unique_ptr<TMainForm> form_;
  ModalAnswerer person_;
};

TEST_F(Journey, TheFirstHourWithTheSampleProject) {
  QElapsedTimer clock;
  clock.start();
  TPointSheet calculated;
  TPointSheet withSource;
  std::string newSource;
  QPoint sourcePixel;
  QImage beforeSource;
  QImage savedFrame;
  std::vector<std::string> savedTree;
  // The top storey's point, drawn over the points below it on the facade.
  const std::string pointGroup = "12-й этаж";
  const std::string point = "Ф12.1";

  ASSERT_TRUE(Step(1, "start", [&] {
    // The program's start: settings in a folder of their own, the sample named on the command line.
    ASSERT_TRUE(form_->FormCreate(TProgramFolders{settings_.string(), data_.string(), data_.string()}));
    form_->resize(1400, form_->sizeHint().height());
    form_->show();
    ASSERT_TRUE(form_->OpenWorld(project_.string()));
    ASSERT_TRUE(WaitFor([] { return ShownSceneWindow() != nullptr; }));
    TSceneViewForm& scene = Scene();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));
    EXPECT_TRUE(form_->windowTitle().contains(QString::fromUtf8("Квартал"))) << form_->windowTitle().toStdString();

    // A building is drawn in its own colour where its roof projects.
    TBody* house = nullptr;
    for (const auto& body : form_->ActiveWorld->WBodyes)
      if (body->Name == "Дом 2") house = body.get();
    ASSERT_NE(house, nullptr);
    const TXYZ roof = MakeXYZ((house->BoundBox[0].x + house->BoundBox[1].x) / 2,
                              (house->BoundBox[0].y + house->BoundBox[1].y) / 2, house->BoundBox[1].z);
    const QImage frame = Frame();
    const QPoint pixel = ScreenPixel(scene, roof);
    ASSERT_TRUE(frame.rect().contains(pixel)) << pixel.x() << " " << pixel.y();
    const QColor drawn = frame.pixelColor(pixel);
    const QColor own(house->FaceColor & 0xFF, (house->FaceColor >> 8) & 0xFF, (house->FaceColor >> 16) & 0xFF);
    EXPECT_LT(std::abs(drawn.hue() - own.hue()), 25) << drawn.name().toStdString() << " " << own.name().toStdString();
    EXPECT_GT(drawn.saturation(), 60) << drawn.name().toStdString();

    // The tree lists the five buildings, the sources and the point groups.
    const std::vector<std::string> texts = TreeTexts(Tree());
    for (const char* name : {"Дом 1", "Дом 2", "Дом 3", "Дом 4", "Дом 5", "Улица Садовая", "Крышный вентилятор",
                             "Автостоянка", "Источники шума (", "Расчётные точки (27)", "Фасад дома 1", "1-й этаж",
                             "Двор"})
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(name, 0) == 0; }))
          << name;
  }));

  ASSERT_TRUE(Step(2, "turn-and-zoom", [&] {
    TSceneViewForm& scene = Scene();
    const std::vector<std::string> selectedBefore = [&] {
      std::vector<std::string> texts;
      for (QTreeWidgetItem* item : Tree().selectedItems()) texts.push_back(item->text(0).toStdString());
      return texts;
    }();
    const double distance = scene.CurrentCamera().DistanceToTarget();
    const QImage before = Frame();
    constexpr int kNotches = 10;
    TurnWheel(kNotches);
    EXPECT_NEAR(scene.CurrentCamera().DistanceToTarget(), distance * std::pow(0.90909094, kNotches), distance * 1e-4);
    EXPECT_NE(Frame(), before) << "the scene is drawn from nearer";
    std::vector<std::string> selectedAfter;
    for (QTreeWidgetItem* item : Tree().selectedItems()) selectedAfter.push_back(item->text(0).toStdString());
    EXPECT_EQ(selectedAfter, selectedBefore) << "turning the scene selects nothing";
  }));

  ASSERT_TRUE(Step(3, "select-point", [&] {
    ClickTreeItem("Фасад дома 1", point);
    const TPointSheet sheet = ReadPointSheet(Inspector());
    EXPECT_EQ(sheet.name, QString::fromStdString(point));
    EXPECT_DOUBLE_EQ(sheet.x.toDouble(), 60);
    EXPECT_DOUBLE_EQ(sheet.y.toDouble(), 68);
    EXPECT_DOUBLE_EQ(sheet.z.toDouble(), 34.5);
    // The scene draws the selected point in its selection colour.
    const QPoint pixel = ScreenPixel(Scene(), MakeXYZ(60, 68, 34.5));
    // The brightest green around the point: lime when selected, a darker green otherwise.
    const QImage frame = Frame();
    int green = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) green = std::max(green, QColor(frame.pixel(pixel + QPoint(dx, dy))).green());
    EXPECT_GT(green, 230);
  }));

  ASSERT_TRUE(Step(4, "recalculate-group", [&] {
    RecalculateGroup(pointGroup, "RecalcMicrofsGroup");
    ClickTreeItem("Фасад дома 1", point);
    calculated = ReadPointSheet(Inspector());
    EXPECT_EQ(calculated.name, QString::fromStdString(point));
    EXPECT_GT(calculated.la.toDouble(), 20) << calculated.la.toStdString();
    EXPECT_LT(calculated.la.toDouble(), 100) << calculated.la.toStdString();
    for (const QString& band : calculated.bands) EXPECT_FALSE(band.isEmpty());
    EXPECT_GT(calculated.bands[4].toDouble(), 0) << "500 Гц";

    RecalculateGroup(pointGroup, "RecalcMicrofsGroupThreaded");
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()), calculated) << "the threaded run gives the same numbers";
  }));

  ASSERT_TRUE(Step(5, "recalculate-field", [&] {
    // The field files beside the project, dated back so that a rewrite shows.
    const fs::path fieldFile = projects_ / "district.hgd";
    const fs::path valuesFile = projects_ / "district.hgC";
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(fieldFile, longAgo);
    fs::last_write_time(valuesFile, longAgo);
    ClickTreeItem("Поля", "Шум на высоте 1,5 м");
    inspectortest::ClickInspectorCell(Inspector(), "Показывать легенду", 1, 8);
    EXPECT_EQ(Shown(Inspector(), "Показывать легенду"), QString::fromUtf8("Да"));
    person_.ForgetWindows();
    person_.Queue(Answer("Сохранить расчёт в файл?", QMessageBox::Yes));
    QAction* recalc = form_->Action("RecalcActiveDelone");
    ASSERT_NE(recalc, nullptr);
    recalc->trigger();
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    EXPECT_TRUE(person_.SawWindow(QString::fromUtf8("Прогресс"))) << "the run shows its progress window";
    EXPECT_GT(fs::last_write_time(fieldFile), longAgo) << "the field file is rewritten";
    EXPECT_GT(fs::last_write_time(valuesFile), longAgo) << "with its values file";

    // The legend shows the colours of the field's scheme in a row of boxes.
    const QImage frame = Frame();
    const std::vector<platform::TColorSheme>& schemes = form_->ColorShemas;
    ASSERT_FALSE(schemes.empty());
    const TDelone* field = form_->ActiveWorld->ActiveDelone;
    ASSERT_NE(field, nullptr) << "the field selected in the tree is the active one";
    const int index = field->ColorShemeIDX;
    const platform::TColorSheme& scheme =
        index >= 0 && index < static_cast<int>(schemes.size()) ? schemes[index] : schemes.front();
    ASSERT_GE(scheme.ColorSheme.size(), 3u);
    std::vector<QRgb> colours;
    for (const TColor colour : scheme.ColorSheme) colours.push_back(qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    EXPECT_TRUE(ShowsLegend(frame, colours));
  }));

  ASSERT_TRUE(Step(7, "place-source", [&] {
    TSceneViewForm& scene = Scene();
    const std::vector<std::string> treeBefore = TreeTexts(Tree());
    // On the relief between the first and the second house, in front of the point's facade and in
    // sight of the camera (which looks from the north: the ground just south of a house is hidden).
    const TXYZ spot = MakeXYZ(120, 62, 0);
    // Nearer, so that a pixel spans less than a metre there.
    TurnWheel(8);
    beforeSource = Frame();
    const QPoint pixel = sourcePixel = ScreenPixel(scene, spot);
    ClickTool("TabSheet3", "SetAddSound");
    QTest::mouseClick(scene.GLSceneViewer1, Qt::LeftButton, {}, pixel);
    // The new source's window shows; its initial power is typed into a band of its sheet.
    ASSERT_TRUE(WaitFor([] { return ShownSoundWindow() != nullptr; }));
    TSoundObjPropsForm& window = *ShownSoundWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    newSource = window.windowTitle().toStdString();
    EXPECT_EQ(newSource.rfind("ИШ-", 0), 0u) << newSource;
    ValueListEditor& sheet = *window.ItemsEditor;
    const std::string powerGroup = " Исходные УЗМ источника, дБ";
    OpenInspectorGroup(sheet, powerGroup, "500 Гц");
    TypeIntoLine(sheet, LineBelow(sheet, powerGroup, "500 Гц"), QString("115"));
    EXPECT_EQ(sheet.item(LineBelow(sheet, powerGroup, "500 Гц"), 1)->text().toDouble(), 115);
    Picture(window, "07-place-source-window.png");
    window.close();
    ClickButton("SetPointer");

    // The tree lists the new source; its sheet shows where it was placed, a metre over the relief.
    const std::vector<std::string> treeAfter = TreeTexts(Tree());
    EXPECT_EQ(std::count(treeAfter.begin(), treeAfter.end(), newSource), 1) << newSource;
    EXPECT_EQ(std::count(treeBefore.begin(), treeBefore.end(), newSource), 0) << newSource;
    ClickTreeItem("Источники шума", newSource);
    OpenInspectorGroup(Inspector(), "Координаты источника", "X");
    // The scene is seen at a grazing angle there, a pixel spanning metres along the line of sight:
    // where the source stands is checked on the screen.
    const TXYZ placed = MakeXYZ(Shown(Inspector(), "X").toDouble(), Shown(Inspector(), "Y").toDouble(), 0);
    const QPoint placedPixel = ScreenPixel(scene, placed);
    EXPECT_LE((placedPixel - pixel).manhattanLength(), 2) << placed.x << " " << placed.y;
    EXPECT_NEAR(Shown(Inspector(), "Z").toDouble(), 1.0, 0.5) << "a metre over the flat relief";
    // The scene draws it where it was clicked.
    const QImage after = Frame();
    EXPECT_NE(Around(after, pixel), Around(beforeSource, pixel)) << "the scene draws the new source";

    // The point's levels rise in the band the source sounds in.
    RecalculateGroup(pointGroup, "RecalcMicrofsGroup");
    ClickTreeItem("Фасад дома 1", point);
    withSource = ReadPointSheet(Inspector());
    EXPECT_GT(withSource.bands[4].toDouble(), calculated.bands[4].toDouble()) << "500 Гц";
    EXPECT_GT(withSource.la.toDouble(), calculated.la.toDouble());
  }));

  ASSERT_TRUE(Step(8, "delete-source", [&] {
    TSceneViewForm& scene = Scene();
    // The source selected in the tree, the Delete key pressed over the scene, the question answered.
    ClickTreeItem("Источники шума", newSource);
    person_.Queue(Answer("Вы действительно хотите удалить выделенный ИШ?", QMessageBox::Yes));
    scene.GLSceneViewer1->setFocus();
    QTest::keyClick(scene.GLSceneViewer1, Qt::Key_Delete);
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    QApplication::processEvents();
    const std::vector<std::string> texts = TreeTexts(Tree());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), newSource), 0) << newSource;
    EXPECT_EQ(Around(Frame(), sourcePixel), Around(beforeSource, sourcePixel)) << "the scene no longer draws it";
    RecalculateGroup(pointGroup, "RecalcMicrofsGroup");
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()), calculated) << "the levels before the source, bit for bit";
  }));

  ASSERT_TRUE(Step(9, "save-close-reopen", [&] {
    savedFrame = Frame();
    savedTree = TreeTexts(Tree());
    QAction* save = form_->Action("SaveProject");
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form_->windowTitle().contains('*') && form_->ActiveWorld->Saved; }));
    // Closing the only scene window closes the saved world without a question.
    QPointer<TSceneViewForm> scene(&Scene());
    scene->close();
    ASSERT_TRUE(WaitFor([&] { return scene.isNull() || !scene->isVisible(); }));
    EXPECT_EQ(form_->ActiveWorld, nullptr);
    EXPECT_TRUE(person_.AllAnswered());

    QMenu* recent = form_->ReopenMenu();
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().front()->text().contains(QString::fromUtf8("district.hgw")))
        << recent->actions().front()->text().toStdString();
    recent->actions().front()->trigger();
    ASSERT_TRUE(WaitFor([] { return ShownSceneWindow() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ShownSceneWindow()));
    EXPECT_EQ(TreeTexts(Tree()), savedTree);
    // The project file keeps no results: the point shows no levels until its group is recalculated,
    // and then the same numbers as before the save.
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()).la.toDouble(), 0);
    RecalculateGroup(pointGroup, "RecalcMicrofsGroup");
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()), calculated) << "the reopened project calculates as the saved one";
    // The field is drawn in the same colours as before the save.
    const QImage frame = Frame();
    ASSERT_EQ(frame.size(), savedFrame.size());
    for (const QPoint sample : {QPoint(frame.width() / 4, frame.height() / 4), QPoint(frame.width() / 2, frame.height() / 3),
                                QPoint(3 * frame.width() / 4, 2 * frame.height() / 3)})
      EXPECT_EQ(QColor(frame.pixel(sample)).name().toStdString(), QColor(savedFrame.pixel(sample)).name().toStdString())
          << sample.x() << " " << sample.y();
  }));

  ASSERT_TRUE(Step(11, "close-program", [&] {
    // An unsaved change: the point's comment typed into the inspector.
    const std::string savedText = ReadFile(project_);
    inspectortest::TypeIntoInspector(Inspector(), "Комментарий", QString("ok"));
    // The inspector tells the main window of the change by a posted message.
    ASSERT_TRUE(WaitFor([&] { return !form_->ActiveWorld->Saved; }));
    person_.Queue(Click(QMessageBox::Yes));     // "Вы уверены, что хотите выйти из программы?"
    person_.Queue(Click(QMessageBox::Cancel));  // the save question
    form_->close();
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    QApplication::processEvents();
    EXPECT_TRUE(form_->isVisible()) << "Cancel keeps the program open";
    EXPECT_NE(ShownSceneWindow(), nullptr);
    ASSERT_GE(person_.Seen.size(), 2u);
    EXPECT_EQ(person_.Seen[person_.Seen.size() - 2], QString::fromUtf8(kQuitQuestion));
    EXPECT_EQ(person_.Seen.back(), QString::fromStdString(SaveChangesQuestion("Квартал")));

    person_.Queue(Click(QMessageBox::Yes));
    person_.Queue(Click(QMessageBox::No));
    form_->close();
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    QApplication::processEvents();
    EXPECT_FALSE(form_->isVisible()) << "No closes the program";
    EXPECT_EQ(ShownSceneWindow(), nullptr);
    EXPECT_EQ(ReadFile(project_), savedText) << "No leaves the file as it was saved";
  }));
  std::printf("The journey took %.1f s\n", clock.elapsed() / 1000.0);
}

}  // namespace
