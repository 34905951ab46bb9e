// A person's first hour in the program, driven end to end through the real main window: the
// sample project opened from the command line on a fresh settings folder, looked at, selected,
// calculated, saved, reopened and closed. The program runs with the same window-backed services
// as the installed one; its dialogs are real and are answered by a timer that finds the active
// modal window and clicks or types into it. Each step keeps a picture of the main window in
// build/journey/NN-step.png for a person to look at after a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QMouseEvent>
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

#include "app/MainFormTestSupport.h"
#include "app/QtDesktopShell.h"
#include "app/QtTranslations.h"
#include "app/QtUserInteraction.h"
#include "app/main.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/OktavCaptions.h"
#include "platform/DesktopShell.h"
#include "platform/UserInteraction.h"
#include "support/ClickUntilClosed.h"
#include "support/ReferenceListsGuard.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/XlsxReader.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuidePages.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListEditor.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/AgregatsData.h"
#include "views/catalogue/CatalogueGrid.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/NoiseLib.h"
#include "factors/ui/SelectInsolationDateDlg.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/PrintPreview.h"
#include "views/drawings/editor/SheetFiles.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneMath.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "world/Architect.h"
#include "views/drawings/GDIPPlot.h"
#include "world/bodies/Body.h"
#include "support/Patience.h"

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
    // Only questions and the print dialogs are answered; a modal progress or reading window runs by itself.
    if (box == nullptr && qobject_cast<QFileDialog*>(dialog) == nullptr && qobject_cast<QInputDialog*>(dialog) == nullptr &&
        qobject_cast<QPrintDialog*>(dialog) == nullptr && qobject_cast<TPlotPrintDlgForm*>(dialog) == nullptr &&
        qobject_cast<TPrintPreviewForm*>(dialog) == nullptr &&
        qobject_cast<TSelectInsolationDateDlgForm*>(dialog) == nullptr)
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

// Answers the print dialog: the PDF printer chosen, the file's name typed, Print clicked.
ModalAnswerer::Answer PrintToPdf(const fs::path& file) {
  return [file](QWidget& dialog) {
    ASSERT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr) << dialog.metaObject()->className();
    auto* printers = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    const int pdf = printers->findText("PDF", Qt::MatchContains);
    ASSERT_GE(pdf, 0) << printers->currentText().toStdString();
    printers->setCurrentIndex(pdf);
    auto* name = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->isEnabled());
    name->selectAll();
    QTest::keyClicks(name, QString::fromStdString(file.string()));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(testsupport::ClickUntilClosed(dialog, buttons->button(QDialogButtonBox::Ok)));
  };
}

// Answers the drawing's print settings: fitted to one sheet, OK.
ModalAnswerer::Answer FitToOnePage() {
  return [](QWidget& dialog) {
    auto* settings = qobject_cast<TPlotPrintDlgForm*>(&dialog);
    ASSERT_NE(settings, nullptr) << dialog.metaObject()->className();
    QTest::mouseClick(settings->SpreadRB, Qt::LeftButton);
    QTest::mouseClick(settings->OKBtn, Qt::LeftButton);
  };
}

// Answers the print preview: OK after a look at the page count.
ModalAnswerer::Answer PreviewOk(QString& pages) {
  return [&pages](QWidget& dialog) {
    auto* preview = qobject_cast<TPrintPreviewForm*>(&dialog);
    ASSERT_NE(preview, nullptr) << dialog.metaObject()->className();
    pages = preview->PagesLabel->text();
    QTest::mouseClick(preview->OKBtn, Qt::LeftButton);
  };
}

// The program's own dialogs, except that the person names the file asked for at once (the file
// dialog's own widgets are no part of what the journey looks at).
class NamingPerson : public QtUserInteraction {
 public:
  NamingPerson(QWidget* parent, fs::path file) : QtUserInteraction(parent), file_(std::move(file)) {}
  std::optional<std::string> AskFileName(const platform::FileNameQuestion&) override {
    ++asked;
    return file_.string();
  }
  int asked = 0;

 private:
  fs::path file_;
};

// Answers the calculation-date dialog: the fixed day of that caption chosen, OK.
ModalAnswerer::Answer ChooseDate(const char* caption) {
  return [caption](QWidget& dialog) {
    auto* dates = qobject_cast<TSelectInsolationDateDlgForm*>(&dialog);
    ASSERT_NE(dates, nullptr) << dialog.metaObject()->className();
    for (QRadioButton* choice : dates->Choices)
      if (choice->text() == QString::fromUtf8(caption))
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    QTest::mouseClick(dates->BitBtn1, Qt::LeftButton);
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

// The window of that kind the program shows, or null.
template <typename Window>
Window* ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<Window*>(widget); window != nullptr && window->isVisible()) return window;
  return nullptr;
}

// The scene window the program shows.
TSceneViewForm* ShownSceneWindow() { return ShownWindow<TSceneViewForm>(); }

// Every row of the object tree, in tree order.
void AddRows(const QAbstractItemModel& rows, const QModelIndex& parent, std::vector<QModelIndex>& all) {
  for (int i = 0; i < rows.rowCount(parent); ++i) {
    const QModelIndex row = rows.index(i, 0, parent);
    all.push_back(row);
    AddRows(rows, row, all);
  }
}

std::vector<QModelIndex> AllRows(GuideTreeView& tree) {
  std::vector<QModelIndex> all;
  AddRows(*tree.model(), {}, all);
  return all;
}

std::vector<std::string> TreeTexts(GuideTreeView& tree) {
  std::vector<std::string> texts;
  for (const QModelIndex& row : AllRows(tree)) texts.push_back(row.data().toString().toStdString());
  return texts;
}

// The first row after the row whose text starts with under, whose text starts with caption.
QModelIndex FindBelow(GuideTreeView& tree, const std::string& under, const std::string& caption) {
  const std::vector<QModelIndex> all = AllRows(tree);
  const auto top = std::find_if(all.begin(), all.end(), [&](const QModelIndex& row) {
    return row.data().toString().startsWith(QString::fromStdString(under));
  });
  if (top == all.end()) return {};
  const auto found = std::find_if(top + 1, all.end(), [&](const QModelIndex& row) {
    return row.data().toString().startsWith(QString::fromStdString(caption));
  });
  return found == all.end() ? QModelIndex() : *found;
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

// Clicks the one command icon at the right end of the line's value cell.
void ClickLineIcon(ValueListEditor& editor, const std::string& key) {
  const int row = inspectortest::InspectorLine(editor, key);
  ASSERT_GE(row, 0) << key;
  editor.scrollToItem(editor.item(row, 1));
  const QRect rect = editor.visualRect(editor.model()->index(row, 1));
  const int x = TProxyProperties::IconLeft(rect.left() + rect.width(), 1, 0) + kIconStep / 2;
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
}

// Opens the group line of the inspector with a click on its caption unless its line shows.
void OpenInspectorGroup(ValueListEditor& editor, const std::string& group, const std::string& line) {
  if (inspectortest::InspectorLine(editor, line) >= 0) return;
  inspectortest::ClickInspectorCell(editor, group, 0, 20);
}

TPointSheet ReadPointSheet(ValueListEditor& editor) {
  OpenInspectorGroup(editor, "Координаты РТ", "X");
  OpenInspectorGroup(editor, "Уровни звука (день)", "Эквивалентный, дБА");
  TPointSheet sheet;
  sheet.name = Shown(editor, "Название РТ");
  sheet.x = Shown(editor, "X");
  sheet.y = Shown(editor, "Y");
  sheet.z = Shown(editor, "Z");
  sheet.la = Shown(editor, "Эквивалентный, дБА");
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

// Whether a column of the picture shows the colours one under the other, in order: each as a run
// of at least two pixels, with no more than a frame's few pixels between one and the next.
bool ShowsLegendColumn(const QImage& image, const std::vector<QRgb>& colours) {
  if (colours.empty()) return false;
  const auto colourOf = [&](QRgb pixel) {
    for (std::size_t i = 0; i < colours.size(); ++i)
      if (std::abs(qRed(pixel) - qRed(colours[i])) <= 3 && std::abs(qGreen(pixel) - qGreen(colours[i])) <= 3 &&
          std::abs(qBlue(pixel) - qBlue(colours[i])) <= 3)
        return static_cast<int>(i);
    return -1;
  };
  constexpr int kLeastBox = 2;
  constexpr int kMostFrame = 4;
  for (int x = 0; x < image.width(); ++x) {
    // The column's runs: a colour's position (-1 none of them) and how many pixels.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
      const int colour = colourOf(image.pixel(x, y));
      if (!runs.empty() && runs.back().first == colour) {
        ++runs.back().second;
      } else {
        runs.emplace_back(colour, 1);
      }
    }
    for (std::size_t start = 0; start < runs.size(); ++start) {
      std::size_t at = start;
      std::size_t matched = 0;
      while (at < runs.size() && runs[at].first == static_cast<int>(matched) && runs[at].second >= kLeastBox) {
        ++matched;
        if (matched == colours.size()) return true;
        // The frame between two boxes.
        int frame = 0;
        ++at;
        while (at < runs.size() && runs[at].first == -1 && frame + runs[at].second <= kMostFrame) frame += runs[at++].second;
      }
    }
  }
  return false;
}

// How far, in colour steps, the colour lies from the scale through the colours in order: the
// nearest point of the segments between neighbours.
double DistanceFromScale(const QColor& colour, const std::vector<QRgb>& scale) {
  const double p[3] = {static_cast<double>(colour.red()), static_cast<double>(colour.green()),
                       static_cast<double>(colour.blue())};
  double nearest = 1e9;
  for (std::size_t i = 0; i < scale.size(); ++i) {
    const QRgb a = scale[i];
    const QRgb b = scale[std::min(i + 1, scale.size() - 1)];
    const double from[3] = {static_cast<double>(qRed(a)), static_cast<double>(qGreen(a)), static_cast<double>(qBlue(a))};
    const double to[3] = {static_cast<double>(qRed(b)), static_cast<double>(qGreen(b)), static_cast<double>(qBlue(b))};
    double along = 0;
    double length = 0;
    for (int c = 0; c < 3; ++c) {
      along += (p[c] - from[c]) * (to[c] - from[c]);
      length += (to[c] - from[c]) * (to[c] - from[c]);
    }
    const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
    double d = 0;
    for (int c = 0; c < 3; ++c) d += std::pow(p[c] - (from[c] + t * (to[c] - from[c])), 2);
    nearest = std::min(nearest, std::sqrt(d));
  }
  return nearest;
}

// The desktop's spreadsheet program, as far as the journey needs it: the files handed to it.
class SpreadsheetProgram {
 public:
  SpreadsheetProgram() {
    // A URL handler stands for the program: a signal that carries a QUrl, caught.
    QObject::connect(&stand_, &QFileDialog::urlSelected, [this](const QUrl& url) { Opened.push_back(url); });
    QDesktopServices::setUrlHandler("file", &stand_, "urlSelected");
  }
  ~SpreadsheetProgram() {
    QDesktopServices::unsetUrlHandler("file");
    for (const QUrl& url : Opened) fs::remove(url.toLocalFile().toStdString());
  }
  std::vector<QUrl> Opened;

 private:
  QFileDialog stand_;
};

// The point's levels of the day in its protocol.
constexpr const char* kDayLevelsRow = "Уровни звукового давления днём, Lрт, дБ";

// The text of a cell of the protocol (row and column from 1); empty when the cell is.
std::string Cell(const testsupport::XlsxCells& cells, int row, int col) {
  const auto found = cells.find({row, col});
  return found == cells.end() ? std::string() : found->second;
}

// The last row whose first cell reads caption; 0 when none does.
int ProtocolRow(const testsupport::XlsxCells& cells, const std::string& caption) {
  int row = 0;
  for (const auto& [at, text] : cells)
    if (at.second == 1 && text == caption) row = at.first;
  return row;
}

// The nine band levels and La of the last row so captioned; empty when there is none.
std::vector<double> ProtocolLevels(const testsupport::XlsxCells& cells, const std::string& caption) {
  const int row = ProtocolRow(cells, caption);
  if (row == 0) return {};
  std::vector<double> levels;
  // A band no source reaches reads "—", as in the inspector (whose "—" reads as 0 too).
  for (int col = 5; col <= 14; ++col) {
    const std::string text = Cell(cells, row, col);
    levels.push_back(text == "—" ? 0 : std::stod(text));
  }
  return levels;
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
    // Qt's own file dialogs, which the person at the desk can type into, whatever the desktop.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    std::string failure;
    translator_ = InstallQtTranslations(*qApp, failure);
    EXPECT_NE(translator_, nullptr) << failure;
    form_ = std::make_unique<TMainForm>();
    previousUi_ = platform::InstallUserInteraction(std::make_unique<QtUserInteraction>(form_.get()));
    previousShell_ = platform::InstallDesktopShell(std::make_unique<QtDesktopShell>());
    fs::create_directories(pictures_);
    // The first hour starts the folder afresh; the journeys after it (steps from 21 on) add theirs.
    const std::string journey = testing::UnitTest::GetInstance()->current_test_info()->name();
    if (journey == "TheFirstHourWithTheSampleProject")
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
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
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
  GuideTreeView& Tree() { return *Guide().TreeView1(); }
  ValueListEditor& Inspector() { return *Guide().ValueListEditor1(); }

  // A click on the item of the tree, as a person selects an object.
  void ClickTreeItem(const std::string& under, const std::string& caption) {
    const QModelIndex item = FindBelow(Tree(), under, caption);
    ASSERT_TRUE(item.isValid()) << under << " / " << caption;
    inspectortest::ClickGuideItem(*Guide().TreeView1(), item);
    QApplication::processEvents();
  }

  // The point group selected in the tree and recalculated from its sheet ("Пересчитать УЗД"), or
  // by the main window's command of that name.
  void RecalculateGroup(const std::string& group, const std::string& command) {
    ClickTreeItem("Фасад дома 1", group);
    if (command == "RecalcMicrofsGroup") {
      ClickLineIcon(Inspector(), "Пересчитать УЗД");
      return;
    }
    QAction* action = form_->Action(command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  }

  // Opens the main window's menu by a click on its title, then clicks through the items of those
  // captions (a submenu opens under its item); the last one is the command run.
  void ChooseFromMenu(const QString& title, const std::vector<QString>& captions) {
    mainformtest::ChooseFromMenu(*form_, title, captions);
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
  void ClickToolInSightOrByArrow(const std::string& tab, const std::string& command) {
    mainformtest::ClickToolInSightOrByArrow(*form_, tab, command);
  }
  void ClickButton(const std::string& command) {
    QToolButton* button = form_->ToolButton(command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << command;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // A drag over the widget with the button held, in a few moves.
  static void Drag(QWidget* widget, Qt::MouseButton button, const QPoint& from, const QPoint& to) {
    QTest::mousePress(widget, button, {}, from);
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i) {
      const QPoint at = from + (to - from) * i / kMoves;
      QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
      QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, button, {}, to);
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

  // The colours of the active field's scheme, as its legend shows them.
  std::vector<QRgb> FieldColours() {
    const std::vector<platform::TColorSheme>& schemes = palette::ProgramShemes().Shemes;
    const TDelone* field = form_->ActiveWorld->ActiveDelone;
    if (schemes.empty() || field == nullptr) return {};
    const int index = field->ColorShemeIDX;
    const platform::TColorSheme& scheme =
        index >= 0 && index < static_cast<int>(schemes.size()) ? schemes[index] : schemes.front();
    std::vector<QRgb> colours;
    for (const TColor colour : scheme.ColorSheme) colours.push_back(qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return colours;
  }

  // The protocol of all sources of the point, as a person writes it: the point's window opened by
  // a double click on it in the tree, "Все источники" on its tool bar, the workbook shown in the
  // desktop's spreadsheet program. Its first sheet's cells.
  testsupport::XlsxCells WritePointProtocol(const std::string& name, const char* picture) {
    const QModelIndex item = FindBelow(Tree(), "Фасад дома 1", name);
    EXPECT_TRUE(item.isValid()) << name;
    if (!item.isValid()) return {};
    ClickTreeItem("Фасад дома 1", name);
    const QRect rect = Tree().visualRect(item);
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
    EXPECT_TRUE(WaitFor([] { return ShownWindow<TMicrofObjPropsForm>() != nullptr; })) << "the point's window";
    TMicrofObjPropsForm* window = ShownWindow<TMicrofObjPropsForm>();
    if (window == nullptr) return {};
    EXPECT_TRUE(testsupport::WaitUntilShown(window));
    EXPECT_EQ(window->windowTitle().toStdString(), name);
    QWidget* button = window->ToolBar->widgetForAction(window->AllReportAction);
    EXPECT_TRUE(button != nullptr && button->isVisible() && button->isEnabled());
    if (button == nullptr) return {};
    SpreadsheetProgram spreadsheets;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !spreadsheets.Opened.empty(); })) << "the workbook is shown";
    Picture(*window, picture);
    window->close();
    if (spreadsheets.Opened.size() != 1) return {};
    const fs::path book = spreadsheets.Opened.front().toLocalFile().toStdString();
    EXPECT_EQ(book.extension(), ".xlsx");
    const auto sheets = testsupport::ReadCellsWithGdal(book);
    EXPECT_FALSE(sheets.empty()) << book;
    if (sheets.empty()) return {};
    EXPECT_EQ(sheets.front().first, "Расчет");
    return sheets.front().second;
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
  QTranslator* translator_ = nullptr;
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
  std::vector<double> protocolLevels;
  QImage beforeSource;
  QImage savedFrame;
  std::vector<std::string> savedTree;
  // The top storey's point, drawn over the points below it on the facade.
  const std::string pointGroup = "12-й этаж";
  const std::string point = "Ф12.1";

  ASSERT_TRUE(Step(1, "start", [&] {
    // The program's start: settings in a folder of their own, the sample named on the command line.
    ASSERT_TRUE(form_->FormCreate(TProgramFolders{settings_.string(), data_.string(), data_.string(), {}}));
    form_->resize(1400, form_->sizeHint().height());
    form_->show();
    ASSERT_TRUE(form_->OpenWorld(project_.string()));
    ASSERT_TRUE(WaitFor([] { return ShownSceneWindow() != nullptr; }));
    TSceneViewForm& scene = Scene();
    ASSERT_TRUE(testsupport::WaitUntilShown(&scene));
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
      for (const QModelIndex& row : Tree().selectionModel()->selectedIndexes())
        texts.push_back(row.data().toString().toStdString());
      return texts;
    }();
    const double distance = scene.CurrentCamera().DistanceToTarget();
    const QImage before = Frame();
    constexpr int kNotches = 10;
    TurnWheel(kNotches);
    EXPECT_NEAR(scene.CurrentCamera().DistanceToTarget(), distance * std::pow(0.90909094, kNotches), distance * 1e-4);
    const QImage nearer = Frame();
    EXPECT_NE(nearer, before) << "the scene is drawn from nearer";

    // A drag with the left button moves the scene over the window, and back.
    QWidget* viewer = scene.GLSceneViewer1;
    const QPoint middle = viewer->rect().center();
    const TVec3d eye = scene.CurrentCamera().AbsolutePosition();
    Drag(viewer, Qt::LeftButton, middle, middle + QPoint(60, 0));
    const TVec3d moved = scene.CurrentCamera().AbsolutePosition();
    // A sixtieth of the distance to the target: how far the scene moves depends on how near it is.
    EXPECT_GT(Length(moved - eye), scene.CurrentCamera().DistanceToTarget() / 60) << "the camera moves with the drag";
    EXPECT_NEAR(scene.CurrentCamera().DistanceToTarget(), distance * std::pow(0.90909094, kNotches), distance * 1e-4)
        << "and keeps its distance";
    EXPECT_NE(Frame(), nearer) << "the scene is drawn moved";
    Drag(viewer, Qt::LeftButton, middle + QPoint(60, 0), middle);
    EXPECT_LT(Length(scene.CurrentCamera().AbsolutePosition() - eye), 0.01) << "dragged back, the camera is back";

    // The right button dragged sideways sets the scene turning around its target; a short right
    // click stops it.
    Drag(viewer, Qt::RightButton, middle, middle + QPoint(-200, 0));
    ASSERT_TRUE(WaitFor([&] { return Length(scene.CurrentCamera().AbsolutePosition() - eye) > 0.01; }, 5000))
        << "the scene turns";
    QTest::mouseClick(viewer, Qt::RightButton, {}, middle);
    const TVec3d turned = scene.CurrentCamera().AbsolutePosition();
    EXPECT_NEAR(scene.CurrentCamera().DistanceToTarget(), distance * std::pow(0.90909094, kNotches), distance * 1e-4)
        << "turning keeps the distance to the target";
    QTest::qWait(700);  // longer than two turning steps
    EXPECT_EQ(Length(scene.CurrentCamera().AbsolutePosition() - turned), 0.0) << "the click stopped the turning";
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return qobject_cast<QMenu*>(w) != nullptr && w->isVisible(); }))
        << "no menu pops up";
    std::vector<std::string> selectedAfter;
    for (const QModelIndex& row : Tree().selectionModel()->selectedIndexes())
      selectedAfter.push_back(row.data().toString().toStdString());
    EXPECT_EQ(selectedAfter, selectedBefore) << "turning the scene selects nothing";
  }));

  ASSERT_TRUE(Step(3, "select-point", [&] {
    // The point's group opened by a click on its arrow, as a person opens it.
    const QModelIndex pointItem = FindBelow(Tree(), "Фасад дома 1", point);
    ASSERT_TRUE(pointItem.isValid());
    const QModelIndex group = pointItem.parent();
    inspectortest::OpenGuideParents(Tree(), group);
    ASSERT_FALSE(Tree().isExpanded(group));
    inspectortest::ClickGuideArrow(Tree(), group);
    EXPECT_TRUE(Tree().isExpanded(group)) << "a click on its arrow opens the group";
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
      for (int dx = -2; dx <= 2; ++dx)
        green = std::max(green, QColor(frame.pixel(pixel + QPoint(dx, dy))).green());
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
    ClickLineIcon(Inspector(), "Пересчитать поле");
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    EXPECT_TRUE(person_.SawWindow(QString::fromUtf8("Прогресс"))) << "the run shows its progress window";
    EXPECT_GT(fs::last_write_time(fieldFile), longAgo) << "the field file is rewritten";
    EXPECT_GT(fs::last_write_time(valuesFile), longAgo) << "with its values file";

    // The legend shows the colours of the field's scheme in a row of boxes.
    const QImage frame = Frame();
    ASSERT_NE(form_->ActiveWorld->ActiveDelone, nullptr) << "the field selected in the tree is the active one";
    const std::vector<QRgb> colours = FieldColours();
    ASSERT_GE(colours.size(), 3u);
    EXPECT_TRUE(ShowsLegend(frame, colours));
    // The scene's picture, as the journey keeps it, shows the field in its legend's colours: under
    // the field's own transparency each field pixel is a colour of the scale laid over what the
    // scene shows there without the field.
    TSceneViewForm& scene = Scene();
    TDelone& field = *form_->ActiveWorld->ActiveDelone;
    const auto picture = [&] {
      scene.RefreshScene();
      QApplication::processEvents();
      return scene.grab().toImage();
    };
    const QImage withField = picture();
    field.Visible = false;
    field.NeedRedraw = true;
    const QImage without = picture();
    field.Visible = true;
    field.NeedRedraw = true;
    scene.RefreshScene();
    int looked = 0;
    int onScale = 0;
    const double alpha = field.AlfaBlend;
    const QPoint viewerAt = scene.GLSceneViewer1->mapTo(&scene, QPoint(0, 0));
    for (int i = 0; i < field.NodesList.Count(); i += std::max(1, field.NodesList.Count() / 60)) {
      const QPoint pixel = ScreenPixel(scene, field.NodesList[i]->Coord3D) + viewerAt + QPoint(2, 2);
      if (!withField.rect().contains(pixel) || !scene.GLSceneViewer1->geometry().contains(pixel)) continue;
      const QColor seen = withField.pixelColor(pixel);
      const QColor under = without.pixelColor(pixel);
      if (seen == under) continue;  // no field drawn there: a building stands in front
      const QColor own = QColor::fromRgbF(std::clamp((seen.redF() - (1 - alpha) * under.redF()) / alpha, 0.0, 1.0),
                                          std::clamp((seen.greenF() - (1 - alpha) * under.greenF()) / alpha, 0.0, 1.0),
                                          std::clamp((seen.blueF() - (1 - alpha) * under.blueF()) / alpha, 0.0, 1.0));
      ++looked;
      // The isolines are drawn over the field in their own colours.
      if (DistanceFromScale(own, colours) < 20) ++onScale;
    }
    EXPECT_GE(looked, 10) << "field pixels looked at";
    EXPECT_GE(onScale, looked * 9 / 10) << "field pixels in the legend's colours";
  }));

  ASSERT_TRUE(Step(6, "point-protocol", [&] {
    const testsupport::XlsxCells protocol = WritePointProtocol(point, "06-point-protocol-window.png");
    ASSERT_FALSE(protocol.empty());
    EXPECT_EQ(Cell(protocol, 1, 1), "Определение уровней звукового давления в расчётной точке");
    // Each source's share, then the point's levels: those the inspector shows, to the protocol's 0.1 dB.
    EXPECT_GT(ProtocolRow(protocol, "Суммарные уровни звукового давления от линейного источника Улица Садовая в "
                                    "расчётной точке днём, дБ"), 0);
    EXPECT_GT(ProtocolRow(protocol, "Уровни звукового давления в расчётной точке " + point), 0);
    const std::vector<double> levels = protocolLevels = ProtocolLevels(protocol, kDayLevelsRow);
    ASSERT_EQ(levels.size(), 10u);
    for (std::size_t band = 0; band < 9; ++band)
      EXPECT_NEAR(levels[band], calculated.bands[band].toDouble(), 0.051) << OktavCaptions[band];
    EXPECT_NEAR(levels[9], calculated.la.toDouble(), 0.051) << "La";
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
    ASSERT_TRUE(WaitFor([] { return ShownWindow<TSoundObjPropsForm>() != nullptr; }));
    TSoundObjPropsForm& window = *ShownWindow<TSoundObjPropsForm>();
    ASSERT_TRUE(testsupport::WaitUntilShown(&window));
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
    // By what the new source adds: its share in the point's protocol summed with the levels before.
    const testsupport::XlsxCells protocol = WritePointProtocol(point, "07-place-source-protocol.png");
    const std::vector<double> share =
        ProtocolLevels(protocol, "Уровни звукового давления от источника " + newSource + " в расчётной точке днём, дБ");
    ASSERT_EQ(share.size(), 10u) << "the protocol lists the new source";
    ASSERT_EQ(protocolLevels.size(), 10u);
    const auto sum = [](double a, double b) { return 10 * std::log10(std::pow(10, a / 10) + std::pow(10, b / 10)); };
    EXPECT_NEAR(withSource.bands[4].toDouble(), sum(protocolLevels[4], share[4]), 0.1) << "500 Гц";
    EXPECT_NEAR(withSource.la.toDouble(), sum(protocolLevels[9], share[9]), 0.1) << "La";
  }));

  ASSERT_TRUE(Step(8, "delete-source", [&] {
    TSceneViewForm& scene = Scene();
    // The source selected in the tree, the Delete key pressed over the scene, the question answered.
    ClickTreeItem("Источники шума", newSource);
    person_.Queue([](QWidget& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr);
      // Qt's own buttons speak Russian as the rest of the program does.
      EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), QString::fromUtf8("Да"));
      EXPECT_EQ(box->button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("Нет"));
      Answer("Вы действительно хотите удалить выделенный ИШ?", QMessageBox::Yes)(dialog);
    });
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

  ASSERT_TRUE(Step(9, "points-table", [&] {
    // "Список РТ", then a double click on the point's row opens the point's window.
    ClickToolInSightOrByArrow("TabSheet3", "ShowMicrofsList");
    ASSERT_TRUE(WaitFor([] { return ShownWindow<TAllMicrofsForm>() != nullptr; }));
    TAllMicrofsForm& table = *ShownWindow<TAllMicrofsForm>();
    ASSERT_TRUE(testsupport::WaitUntilShown(&table));
    int row = -1;
    for (std::size_t r = 0; r < table.Rows().size() && row < 0; ++r)
      if (table.Rows()[r].Point != nullptr && table.Rows()[r].Point->Name == point) row = static_cast<int>(r);
    ASSERT_GE(row, 0) << point;
    const QModelIndex cell = table.DayGrid->model()->index(row, 2);
    table.DayGrid->scrollTo(cell);
    // The first click, then the second.
    const QPoint at = table.DayGrid->visualRect(cell).center();
    QTest::mouseClick(table.DayGrid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.DayGrid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitFor([] { return ShownWindow<TMicrofObjPropsForm>() != nullptr; })) << "the point's window";
    TMicrofObjPropsForm& window = *ShownWindow<TMicrofObjPropsForm>();
    EXPECT_EQ(window.windowTitle().toStdString(), point);
    Picture(table, "09-points-table-window.png");
    window.close();
    table.close();
  }));

  ASSERT_TRUE(Step(10, "wall-insulation-from-catalogue", [&] {
    // A room wall of a house without composite sources: the outdoor levels stay as they are.
    ClickTreeItem("Дом 3", "Стена №1");
    const int row = inspectortest::InspectorLine(Inspector(), "Звукоизоляция, дБ");
    ASSERT_GE(row, 0);
    Inspector().scrollToItem(Inspector().item(row, 0));
    const QRect caption = Inspector().visualRect(Inspector().model()->index(row, 0));
    QTest::mouseClick(Inspector().viewport(), Qt::LeftButton, {}, QPoint(caption.right() - 12, caption.center().y()));
    ASSERT_TRUE(WaitFor([] { return ShownWindow<TAgregatsForm>() != nullptr; })) << "«Выбрать из каталога»";
    TAgregatsForm& catalogue = *ShownWindow<TAgregatsForm>();
    TCataloguePageView& page = catalogue.PageView(kPageIsolation);
    ASSERT_TRUE(page.PickButton->isVisible());
    ASSERT_GE(page.Grid->model()->rowCount(), 2);
    const QModelIndex second = page.Grid->model()->index(1, 1);
    QTest::mouseClick(page.Grid->viewport(), Qt::LeftButton, {}, page.Grid->visualRect(second).center());
    const std::string material = catalogue.Data().IsolationDataSet.AsText("Name");
    Picture(catalogue, "10-wall-insulation-catalogue.png");
    QTest::mouseClick(page.PickButton, Qt::LeftButton);
    EXPECT_FALSE(catalogue.isVisible());
    EXPECT_TRUE(Shown(Inspector(), "Звукоизоляция, дБ").startsWith(QString::fromStdString("[" + material + ";")))
        << "the wall shows the material picked: " << Shown(Inspector(), "Звукоизоляция, дБ").toStdString();
  }));

  ASSERT_TRUE(Step(11, "insolation-date-and-site-point", [&] {
    TSceneViewForm& scene = Scene();
    ClickTreeItem("Проект", "Инсоляция");
    person_.Queue(ChooseDate("22 июня"));
    inspectortest::ClickInspectorCell(Inspector(), "Дата расчёта", 1, 8);
    QToolButton* more = Inspector().EllipsisButton();
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    EXPECT_EQ(form_->ActiveWorld->SolarManager->DiagDay(), 172);
    // A site point placed by a click on the relief in front of the first house.
    const int before = form_->ActiveWorld->SolarManager->DiagrammsCount();
    ClickTool("TabSheet7", "AddSolarDiagramm");
    QTest::mouseClick(scene.GLSceneViewer1, Qt::LeftButton, {}, ScreenPixel(scene, MakeXYZ(125, 58, 0)));
    ClickButton("SetPointer");
    ASSERT_EQ(form_->ActiveWorld->SolarManager->DiagrammsCount(), before + 1);
    const TMeanSolarDiagramm* site = form_->ActiveWorld->SolarManager->GetDiagramm(before);
    EXPECT_EQ(site->DiagDay(), 172) << "the new point takes the manager's date";
    EXPECT_GT(site->InsolationTime(), 0) << "cast at once";
    EXPECT_TRUE(FindBelow(Tree(), "Инсоляция", site->Name).isValid()) << "the tree lists it";

    // The site's sun-path diagram: its rays drawn from its point, and listed in the tree.
    const QImage without = Frame();
    ClickToolInSightOrByArrow("TabSheet7", "SolarDiagramm");
    ASSERT_NE(form_->ActiveWorld->SolarDiagramm, nullptr);
    const QImage with = Frame();
    const QPoint sunPoint = ScreenPixel(scene, form_->ActiveWorld->SolarDiagramm->SolarPoint);
    int changed = 0;
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        const QPoint p = sunPoint + QPoint(dx, dy);
        if (with.rect().contains(p) && with.pixel(p) != without.pixel(p)) ++changed;
      }
    EXPECT_GT(changed, 10) << "the diagram's rays start at its point";
    EXPECT_TRUE(FindBelow(Tree(), "Инсоляция", "Солнечная диаграмма участка").isValid())
        << "the tree lists it";
    Picture(scene, "11-site-sun-path-scene.png");
  }));

  ASSERT_TRUE(Step(12, "export-dxf-at-1280", [&] {
    const QSize wide = form_->size();
    form_->resize(1280, wide.height());
    QApplication::processEvents();
    const fs::path drawing = projects_ / "district-export.dxf";
    auto naming = std::make_unique<NamingPerson>(form_.get(), drawing);
    NamingPerson* namer = naming.get();
    std::unique_ptr<platform::IUserInteraction> usual = platform::InstallUserInteraction(std::move(naming));
    person_.Queue(Answer("Сохранять отдельный слой для каждого значения изолиний?", QMessageBox::No));
    ClickToolInSightOrByArrow("TabSheet4", "ExportWorldToDXF");
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    const std::unique_ptr<platform::IUserInteraction> done = platform::InstallUserInteraction(std::move(usual));
    EXPECT_EQ(namer->asked, 1) << "the command asks for the drawing's name";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(drawing) && fs::file_size(drawing) > 0; }));
    EXPECT_NE(ReadFile(drawing).find("Buildings"), std::string::npos) << "the buildings' layer is written";
    form_->resize(wide);
  }));

  std::string airSource;
  ASSERT_TRUE(Step(13, "air-source", [&] {
    TSceneViewForm& scene = Scene();
    ClickTool("TabSheet5", "AddPointONDSource");
    QTest::mouseClick(scene.GLSceneViewer1, Qt::LeftButton, {}, ScreenPixel(scene, MakeXYZ(115, 60, 0)));
    ClickButton("SetPointer");
    ASSERT_EQ(form_->ActiveWorld->ONDManager->SourcesCount(), 1);
    airSource = form_->ActiveWorld->ONDManager->Sources(0)->Name;
    ASSERT_TRUE(FindBelow(Tree(), "Рассеивание", airSource).isValid()) << "the tree lists the stack";
    ClickTreeItem("Рассеивание", airSource);
    EXPECT_EQ(Guide().Model().ShownClass, "TPointONDSource") << "its sheet shows";
  }));

  ASSERT_TRUE(Step(14, "save-close-reopen", [&] {
    savedFrame = Frame();
    const TGLSCameraPosition savedCamera = Scene().CameraPosition();
    savedTree = TreeTexts(Tree());
    // The site's sun-path diagram is made by its command for the day it shows, not kept in the
    // project: the reopened tree lists it no more.
    std::erase(savedTree, std::string("Солнечная диаграмма участка"));
    ChooseFromMenu(QString::fromUtf8("Файл"), {form_->Action("SaveProject")->text()});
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
    ChooseFromMenu(QString::fromUtf8("Файл"), {recent->title(), recent->actions().front()->text()});
    ASSERT_TRUE(WaitFor([] { return ShownSceneWindow() != nullptr; }));
    ASSERT_TRUE(testsupport::WaitUntilShown(ShownSceneWindow()));
    EXPECT_EQ(TreeTexts(Tree()), savedTree);
    ASSERT_EQ(form_->ActiveWorld->ONDManager->SourcesCount(), 1) << "the stack is kept in the project";
    EXPECT_EQ(form_->ActiveWorld->ONDManager->Sources(0)->Name, airSource);
    EXPECT_TRUE(FindBelow(Tree(), "Рассеивание", airSource).isValid());
    // The project file keeps no results: the point shows no levels until its group is recalculated,
    // and then the same numbers as before the save.
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()).la.toStdString(), "—") << "no level before the calculation";
    RecalculateGroup(pointGroup, "RecalcMicrofsGroup");
    ClickTreeItem("Фасад дома 1", point);
    EXPECT_EQ(ReadPointSheet(Inspector()), calculated) << "the reopened project calculates as the saved one";
    // The field is drawn in the same colours as before the save, seen as it was then: the window
    // as large, the camera where it stood (a project saved before its window closed keeps no view).
    TSceneViewForm& reopened = Scene();
    reopened.resize(reopened.size() + savedFrame.size() - reopened.GLSceneViewer1->size());
    reopened.ApplyCameraPosition(savedCamera);
    QApplication::processEvents();
    const QImage frame = Frame();
    ASSERT_EQ(frame.size(), savedFrame.size());
    for (const QPoint sample : {QPoint(frame.width() / 4, frame.height() / 4), QPoint(frame.width() / 2, frame.height() / 3),
                                QPoint(3 * frame.width() / 4, 2 * frame.height() / 3)})
      EXPECT_EQ(QColor(frame.pixel(sample)).name().toStdString(), QColor(savedFrame.pixel(sample)).name().toStdString())
          << sample.x() << " " << sample.y();
  }));

  ASSERT_TRUE(Step(15, "print-sheet", [&] {
    // The field's sheet for printing from the field's own sheet in the inspector.
    ClickTreeItem("Поля", "Шум на высоте 1,5 м");
    inspectortest::ClickInspectorCell(Inspector(), "Макет для печати", 1, 8);
    QToolButton* more = Inspector().EllipsisButton();
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return ShownWindow<TGDIPTestsForm>() != nullptr; }));
    TGDIPTestsForm& window = *ShownWindow<TGDIPTestsForm>();
    ASSERT_TRUE(testsupport::WaitUntilShown(&window));
    // The legend: its button, then a click on the sheet where it goes.
    const int itemsBefore = static_cast<int>(TreeTexts(*window.TreeView1).size());
    QWidget* legend = window.ToolBar1->widgetForAction(window.AddLegend);
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(legend->isVisible());
    QTest::mouseClick(legend, Qt::LeftButton);
    QTest::mouseClick(window.Image1, Qt::LeftButton, {}, window.Image1->rect().center());
    EXPECT_EQ(static_cast<int>(TreeTexts(*window.TreeView1).size()), itemsBefore + 1) << "the sheet lists the legend";
    // The scale bar, placed in the margin below the map.
    const TGDIPPlot& sheet = *window.Editor.Sheet();
    const int belowMap = sheet.BorderRect.Y + sheet.BorderRect.Height + 4;
    ASSERT_LT(belowMap, sheet.AllImageRect.Height) << "the page has a margin below the map";
    QTest::mouseClick(window.ToolBar1->widgetForAction(window.AddScale), Qt::LeftButton);
    QTest::mouseClick(window.Image1, Qt::LeftButton, {}, QPoint(sheet.BorderRect.X + 10, belowMap));
    EXPECT_EQ(static_cast<int>(TreeTexts(*window.TreeView1).size()), itemsBefore + 2) << "the sheet lists the scale bar";
    // The buildings in their own colour: the colour of the first one.
    TColor houseColour = 0;
    for (const auto& body : form_->ActiveWorld->WBodyes)
      if (body->BodyTip == kBodyBuilding) {
        houseColour = body->FaceColor;
        break;
      }
    Picture(window, "15-print-sheet-window.png");
    // Printed to a PDF file through the print dialog, fitted to one sheet.
    // QTest types Latin letters only.
    const fs::path pdf = projects_ / "district-field.pdf";
    QString pages;
    person_.Queue(PrintToPdf(pdf));
    person_.Queue(FitToOnePage());
    person_.Queue(PreviewOk(pages));
    // Fitting on one sheet keeps the map's bounds: nothing is asked after printing.
    QWidget* print = window.ToolBar1->widgetForAction(window.Print);
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }));
    EXPECT_EQ(pages, "1");
    window.close();

    // One page, rendered by poppler: the legend's colours are there.
    const fs::path renderedDir = dir_ / "rendered";
    fs::create_directories(renderedDir);
    const fs::path rendered = renderedDir / "sheet";
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "50", QString::fromStdString(pdf.string()),
                                QString::fromStdString(rendered.string())});
    ASSERT_TRUE(pdftoppm.waitForFinished(kPatienceMs)) << pdftoppm.errorString().toStdString();
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    std::vector<fs::path> pagesMade;
    for (const auto& entry : fs::directory_iterator(renderedDir)) pagesMade.push_back(entry.path());
    ASSERT_EQ(pagesMade.size(), 1u) << "one page";
    const QImage page(QString::fromStdString(pagesMade.front().string()));
    ASSERT_FALSE(page.isNull());
    page.save(QString::fromStdString((pictures_ / "15-print-sheet-pdf.png").string()));
    // The legend: its boxes one under the other in the scheme's colours, in order.
    EXPECT_TRUE(ShowsLegendColumn(page, FieldColours())) << "the legend is printed";
    // The buildings over the field, each in its own colour.
    const QColor house(houseColour & 0xFF, (houseColour >> 8) & 0xFF, (houseColour >> 16) & 0xFF);
    int housePixels = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        housePixels += std::abs(c.red() - house.red()) <= 4 && std::abs(c.green() - house.green()) <= 4 &&
                               std::abs(c.blue() - house.blue()) <= 4
                           ? 1
                           : 0;
      }
    EXPECT_GT(housePixels, 40) << "the buildings are printed in " << house.name().toStdString();
  }));

  ASSERT_TRUE(Step(16, "close-program", [&] {
    // An unsaved change: the point's comment typed into the inspector.
    const std::string savedText = ReadFile(project_);
    ClickTreeItem("Фасад дома 1", point);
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
    EXPECT_EQ(person_.Seen.back(), QString::fromStdString(SaveChangesQuestion("Квартал", form_->ActiveWorld->FileName)));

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

// Chooses the file in the file dialog and accepts it.
ModalAnswerer::Answer ChooseFile(const fs::path& file) {
  return [file](QWidget& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
    files->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(files)->accept();
  };
}

// Types the text into the input box and accepts it.
ModalAnswerer::Answer TypeInput(const QString& text) {
  return [text](QWidget& dialog) {
    auto* input = qobject_cast<QInputDialog*>(&dialog);
    ASSERT_NE(input, nullptr) << dialog.metaObject()->className();
    input->setTextValue(text);
    input->accept();
  };
}

// The pixels within a few pixels of the point that differ between two frames.
int ChangedPixelsNear(const QImage& a, const QImage& b, const QPoint& at) {
  int count = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (a.rect().contains(p) && b.rect().contains(p) && a.pixel(p) != b.pixel(p)) ++count;
    }
  return count;
}

// A base plan another CAD program wrote (tests/exchange/fixtures/plan-r2018.dxf), brought over the
// sample from the editor's menu: «Топооснова» lists it with its layers, the scene draws it; the
// road layer hidden from the tree leaves the scene and, shown again, comes back; the closed
// outlines of the buildings' layer become buildings from the tree's button.
TEST_F(Journey, ADrawingBroughtOverTheSample) {
  const fs::path drawing = testsupport::SourceDir() / "tests/exchange/fixtures/plan-r2018.dxf";
  UnderlayPageWidget* page = nullptr;
  // A point of the road layer's line (20, 120)-(280, 120), on the screen.
  QPoint road;
  const auto RoadsVisible = [&] {
    for (const TLayer& layer : form_->ActiveWorld->DXFList.at(0)->Layers)
      if (layer.LayerName == "Дороги") return layer.Visible;
    ADD_FAILURE() << "no layer «Дороги»";
    return false;
  };

  ASSERT_TRUE(Step(21, "drawing-start", [&] {
    ASSERT_TRUE(form_->FormCreate(TProgramFolders{settings_.string(), data_.string(), data_.string()}));
    form_->resize(1400, form_->sizeHint().height());
    form_->show();
    ASSERT_TRUE(form_->OpenWorld(project_.string()));
    ASSERT_TRUE(WaitFor([] { return ShownSceneWindow() != nullptr; }));
    ASSERT_TRUE(testsupport::WaitUntilShown(&Scene()));
  }));

  ASSERT_TRUE(Step(22, "drawing-load", [&] {
    person_.Queue(ChooseFile(drawing));
    ChooseFromMenu("Редактор", {"Загрузить .DXF файл"});
    ASSERT_TRUE(WaitFor([&] { return form_->ActiveWorld->DXFList.size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    QTabWidget* pages = Guide().PageControl1();
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8("Топооснова"));
    page = Guide().TopoPage();
    const std::vector<std::string> texts = TreeTexts(*page->Tree());
    for (const char* caption : {"Слои топоосновы", "plan-r2018.dxf", "Здания", "Дороги", "Подписи", "Деревья"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;

    // The drawing lies on the ground; set above the roofs it is seen from the sky.
    QTreeWidgetItem* file = FindBelow(*page->Tree(), "Слои топоосновы", "plan-r2018.dxf");
    ASSERT_NE(file, nullptr);
    QRect rect = page->Tree()->visualItemRect(file);
    QTest::mouseClick(page->Tree()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
    person_.Queue(TypeInput("60"));
    QTest::mouseClick(page->Buttons()[3], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    EXPECT_DOUBLE_EQ(form_->ActiveWorld->DXFList[0]->CubeShift.z, 60);
    // Nearer, as a person looks at a plan.
    TurnWheel(12);
    QApplication::processEvents();
    road = ScreenPixel(Scene(), MakeXYZ(150, 120, 60));
    ASSERT_TRUE(Frame().rect().contains(road)) << road.x() << " " << road.y();
    Picture(Scene(), "22-drawing-frame.png");
  }));

  ASSERT_TRUE(Step(23, "drawing-layer-hidden-and-shown", [&] {
    UnderlayTreeView& tree = *page->Tree();
    QTreeWidgetItem* roads = FindBelow(tree, "plan-r2018.dxf", "Дороги");
    ASSERT_NE(roads, nullptr);
    tree.scrollToItem(roads);
    QRect rect = tree.visualItemRect(roads);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
    // A click on the state picture of the chosen layer hides it: the scene around the road's
    // line changes; shown again, it is drawn as before.
    const QImage shown = Frame();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.StatePictureRect(roads).center());
    QApplication::processEvents();
    EXPECT_FALSE(RoadsVisible());
    const QImage hidden = Frame();
    EXPECT_GT(ChangedPixelsNear(shown, hidden, road), 0) << "the hidden layer leaves the scene";
    Picture(Scene(), "23-drawing-hidden.png");
    roads = FindBelow(tree, "plan-r2018.dxf", "Дороги");
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.StatePictureRect(roads).center());
    QApplication::processEvents();
    EXPECT_TRUE(RoadsVisible());
    const QImage again = Frame();
    EXPECT_GT(ChangedPixelsNear(hidden, again, road), 0) << "shown again, it is drawn again";
    EXPECT_EQ(ChangedPixelsNear(shown, again, road), 0) << "as it was";
    Picture(Scene(), "23-drawing-shown.png");
  }));

  ASSERT_TRUE(Step(24, "drawing-layer-to-buildings", [&] {
    UnderlayTreeView& tree = *page->Tree();
    QTreeWidgetItem* outlines = FindBelow(tree, "plan-r2018.dxf", "Здания");
    ASSERT_NE(outlines, nullptr);
    tree.scrollToItem(outlines);
    const QRect rect = tree.visualItemRect(outlines);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
    QToolButton* toBuildings = page->Buttons()[1];
    ASSERT_TRUE(toBuildings->isEnabled());
    const std::size_t before = form_->ActiveWorld->WBodyes.size();
    person_.Queue(TypeInput("12"));
    QTest::mouseClick(toBuildings, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return person_.AllAnswered(); }));
    EXPECT_EQ(form_->ActiveWorld->WBodyes.size(), before + 4) << "a building for each closed outline";
    const std::vector<std::string> texts = TreeTexts(Tree());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Импорт из DXF, слой: Здания") != std::string::npos; }));
  }));
}

}  // namespace
