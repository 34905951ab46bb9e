/*
 * Builds the bench dialog and wires each button to a routine that turns typed text into memo
 * lines. A click reads the edits afresh through Inputs(), hands the copy to a Bench function and
 * passes through Run, the single place where exceptions are caught and the memo is written.
 * Spreadsheet buttons take the same path inside RunWithWorkbook, which lends them an empty book
 * for that one click. The facade grid is the state that lasts between clicks, so its buttons
 * depend on what was pressed before.
 */
#include "app/dialogs/tests.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "factors/EMILib.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"
#include "views/kit/ReportTelling.h"

namespace {

// Decodes as UTF-8, which the Cyrillic captions need. Going through c_str() ends the text at the
// first zero byte.
QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

std::string Text(const QLineEdit* edit) {
  return edit->text().toStdString();
}

// The label doubles as the edit's object name, so changing the visible text also changes the name
// the edit is found by. The grid must already be installed on a widget, as both callers ensure, so
// that the new widgets get a parent at once.
QLineEdit* AddEdit(QGridLayout* grid, int row, const char* label, const char* text) {
  grid->addWidget(new QLabel(Utf8(label)), row, 0);
  auto* edit = new QLineEdit(Utf8(text));
  edit->setObjectName(Utf8(label));
  grid->addWidget(edit, row, 1);
  return edit;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
  setObjectName("Form1");
  setWindowTitle("tests");
  auto* layout = new QHBoxLayout;
  auto* inputs = new QVBoxLayout;

  // The point rows.
  auto* rows = new QGroupBox("p1 ... p7");
  auto* grid = new QGridLayout(rows);
  const char* columns[] = {"X", "Y", "Z"};
  // Row 0 holds the column titles and column 0 the point numbers, so input cell (r, c) sits at (r
  // + 1, c + 1).
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c]), 0, c + 1);
  for (int r = 0; r < 7; ++r) {
    grid->addWidget(new QLabel(QString::number(r + 1)), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      auto* edit = new QLineEdit("0");
      // Names join column and 1-based row: points_[2][1] is "Y3".
      edit->setObjectName(QString(columns[c]) + QString::number(r + 1));
      grid->addWidget(edit, r + 1, c + 1);
      points_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = edit;
    }
  }
  inputs->addWidget(rows);

  auto* others = new QGroupBox;
  auto* otherGrid = new QGridLayout(others);
  FloatEdit = AddEdit(otherGrid, 0, "float", "0");
  FormatEdit = AddEdit(otherGrid, 1, "format", "0.###");
  UklonEdit = AddEdit(otherGrid, 2, "Уклон", "0");
  TrackEdit = AddEdit(otherGrid, 3, "Track%", "0");
  UseODMCheck = new QCheckBox("use ODM");
  otherGrid->addWidget(UseODMCheck, 4, 1);
  RazdWidthEdit = AddEdit(otherGrid, 5, "findODMRazdWidth", "0");
  TemperatureEdit = AddEdit(otherGrid, 6, "Room Temperatue", "20");
  HumidityEdit = AddEdit(otherGrid, 7, "Room Humidity", "50");
  OktavEdit = AddEdit(otherGrid, 8, "Room Oktav Index", "5");
  EnvironmentEdit = AddEdit(otherGrid, 9, "EnvironmentVariable", "APPDATA");
  LowLeftEdit = AddEdit(otherGrid, 10, "Low/Left", "0");
  UpRightEdit = AddEdit(otherGrid, 11, "Up/Right", "0");
  DatePicker = new QDateEdit(QDate::currentDate());
  DatePicker->setObjectName("DatePicker");
  DatePicker->setCalendarPopup(true);
  DatePicker->setDisplayFormat("dd.MM.yyyy");
  otherGrid->addWidget(DatePicker, 12, 1);
  inputs->addWidget(others);
  inputs->addWidget(MakeGridPanel());
  layout->addLayout(inputs);

  auto* buttons = new QWidget;
  auto* buttonGrid = new QGridLayout(buttons);
  // Reads the edits when the button is pressed, not while the dialog is built. Each routine keeps
  // its own copy of this small lambda.
  const auto in = [this] { return Inputs(); };
  // The table is local to the constructor; the connections keep copies of the routines, so nothing
  // refers to it afterwards.
  const std::pair<const char*, std::function<TBenchLines()>> routines[] = {
      {"Angs", [in] { return BenchAngs(in()); }},
      {"Rotate", [in] { return BenchRotate(in()); }},
      {"RotateAround p2", [in] { return BenchRotateAround(in()); }},
      {"LinesDist", [in] { return BenchLinesDist(in()); }},
      {"formatfloat", [in] { return BenchFormatFloat(in()); }},
      {"format", [in] { return BenchFormat(in()); }},
      {"Point(p5)InPoly", [in] { return BenchPointInPoly(in()); }},
      {"SegmentIntersect(1,2-3,4)", [in] { return BenchSegmentIntersect(in()); }},
      {"Det(p1,p2,p3)", [in] { return BenchDet(in()); }},
      {"PlaneToXY", [in] { return BenchPlaneToXY(in()); }},
      {"PlaneToXY4x4", [in] { return BenchPlaneToXY4x4(in()); }},
      {"VectorDistance", [in] { return BenchVectorDistance(in()); }},
      {"single", [in] { return BenchSingle(in()); }},
      {"SaveFile", [in] { return BenchSaveFile(in(), BenchFile()); }},
      {"LoadFile", [] { return BenchLoadFile(BenchFile()); }},
      {"ExtendLineByAngle", [in] { return BenchExtendLineByAngle(in()); }},
      {"Cycle For test", [] { return BenchCycleFor(); }},
      {"FindDUklon", [in] { return BenchFindDUklon(in()); }},
      {"UklonVal%", [in] { return BenchUklonVal(in()); }},
      {"Button19", [in] { return BenchButton19(in()); }},
      {"findODMRazdWidth", [in] { return BenchFindODMRazdWidth(in()); }},
      {"GO", [in] { return BenchAirAttenuation(in()); }},
      {"Load TIN (.obj)", [] {
         platform::FileNameQuestion question;
         question.kind = platform::FileNameQuestion::Kind::Open;
         question.filter = "Файлы 3D моделей (.obj)|*.obj";
         const std::optional<std::string> file = platform::AskFileName(question);
         // A cancelled question gives an empty result: no lines and no clearing, so the memo stays
         // untouched.
         return file ? BenchLoadTIN(*file) : TBenchLines{};
       }},
      {"from clipboard", [] { return BenchFromClipboard(QGuiApplication::clipboard()->text().toStdString()); }},
      {"GetEnvironmentVariable", [in] { return BenchEnvironmentVariable(in()); }},
      {"N1", [in] { return BenchN1(in()); }},
      {"N2", [in] { return BenchN2(in()); }},
      {"N3", [in] { return BenchN3(in()); }},
  };
  // Counts on through both tables and the hidden button, filling rows of three: index 7 lands in
  // row 2, column 1.
  int index = 0;
  for (const auto& [caption, routine] : routines) {
    QPushButton* button = AddButton(buttons, caption, routine);
    buttonGrid->addWidget(button, index / 3, index % 3);
    ++index;
  }
  const std::pair<const char*, std::function<TBenchLines(platform::Workbook&)>> workbookRoutines[] = {
      {"NOAA Solar Calc", [in](platform::Workbook& book) {
         BenchSolarCalc(in(), book);
         // The result is in the book alone; the memo gets nothing.
         return TBenchLines{};
       }},
      {"loadMSIfile", [this](platform::Workbook& book) { return LoadMSIFile(book); }},
  };
  // AddButton takes only routines without a workbook, so these buttons are connected and entered
  // into buttons_ here; without that entry Button() would not find them.
  for (const auto& [caption, routine] : workbookRoutines) {
    auto* button = new QPushButton(Utf8(caption), buttons);
    button->setObjectName(Utf8(caption));
    connect(button, &QPushButton::clicked, this, [this, routine] { RunWithWorkbook(routine); });
    buttons_[caption] = button;
    buttonGrid->addWidget(button, index / 3, index % 3);
    ++index;
  }
  // Kept out of sight: a routine under test that needs no button of its own.
  QPushButton* invertRing = AddButton(buttons, "InvertRing", [in] { return BenchInvertRing(in()); });
  buttonGrid->addWidget(invertRing, index / 3, index % 3);
  // Hiding leaves the button in buttons_ and connected, so code can still get it by caption and
  // click it.
  invertRing->hide();
  auto* right = new QVBoxLayout;
  right->addWidget(buttons);
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName("Memo1");
  right->addWidget(Memo1, 1);
  layout->addLayout(right, 1);
  setLayout(layout);
  resize(1000, 640);
}

// The caption is the key in buttons_ as well as the text, so it must be unique: a second button of
// the same caption would take over the entry. The map only points at buttons; their Qt parent owns
// them.
QPushButton* TForm1::AddButton(QWidget* parent, const char* caption, std::function<TBenchLines()> routine) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(Utf8(caption));
  connect(button, &QPushButton::clicked, this, [this, routine = std::move(routine)] { Run(routine); });
  buttons_[caption] = button;
  return button;
}

QWidget* TForm1::MakeGridPanel() {
  auto* panel = new QGroupBox("MicrofLines");
  panel->setObjectName("MicrofLines");
  auto* grid = new QGridLayout(panel);
  // Lookups go by the label, which can differ from the enumerator: "gapheight" sets FloorHeight
  // and "count" sets GapCount.
  const std::tuple<const char*, const char*, TBenchGridValue> rows[] = {
      {"LeftShift", "0", TBenchGridValue::LeftShift},   {"count", "1", TBenchGridValue::GapCount},
      {"gapwidth", "1", TBenchGridValue::GapWidth},     {"DownShift", "0", TBenchGridValue::DownShift},
      {"floor_count", "1", TBenchGridValue::FloorCount}, {"gapheight", "1", TBenchGridValue::FloorHeight}};
  int row = 0;
  for (const auto& [label, text, value] : rows) {
    QLineEdit* edit = AddEdit(grid, row, label, text);
    auto* set = new QPushButton("set");
    set->setObjectName(QString("set ") + label);
    // Enter in an edit keeps pressing the first routine button, not a grid setter.
    set->setAutoDefault(false);
    grid->addWidget(set, row, 2);
    connect(set, &QPushButton::clicked, this, [this, edit, value = value] {
      Run([this, edit, value] {
        // Set finishes before setText starts, so when it throws, Run reports the failure and the
        // edit keeps what was typed.
        edit->setText(Utf8(grid_.Set(value, Inputs(), Text(edit))));
        return TBenchLines{};
      });
    });
    gridRows_[label] = {edit, set};
    ++row;
  }
  const std::pair<const char*, std::function<TBenchLines()>> buttons[] = {
      {"make points", [this] { return grid_.MakePoints(Inputs()); }},
      {"Button31", [this] { return grid_.BringToWorld(); }}};
  for (const auto& [caption, routine] : buttons) {
    QPushButton* button = AddButton(panel, caption, routine);
    button->setAutoDefault(false);
    // Continues below the six setter rows: "make points" in row 6, "Button31" in row 7.
    grid->addWidget(button, row++, 1);
  }
  return panel;
}

QLineEdit* TForm1::GridEdit(const std::string& label) const {
  const auto it = gridRows_.find(label);
  return it == gridRows_.end() ? nullptr : it->second.edit;
}

QPushButton* TForm1::GridSetButton(const std::string& label) const {
  const auto it = gridRows_.find(label);
  return it == gridRows_.end() ? nullptr : it->second.set;
}

TBenchLines TForm1::LoadMSIFile(platform::Workbook& book) const {
  // Made before the file question, so a bad number in row 1 throws into Run without a dialog
  // opening first. The antenna lives for this call only.
  const std::unique_ptr<TPointAntenna> antenna = BenchAntenna(Inputs());
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = "Текстовые файлы|*.txt;*.msi|Все файлы|*";
  const std::optional<std::string> file = platform::AskFileName(question);
  return file ? BenchLoadMSIFile(*antenna, *file, book) : TBenchLines{};
}

QPushButton* TForm1::Button(const std::string& caption) const {
  const auto it = buttons_.find(caption);
  return it == buttons_.end() ? nullptr : it->second;
}

// Copies text without checking it; numbers are parsed later by the routine that needs them, so a
// bad value in an edit that routine ignores does no harm.
TBenchInputs TForm1::Inputs() const {
  TBenchInputs in;
  for (std::size_t r = 0; r < points_.size(); ++r)
    for (std::size_t c = 0; c < 3; ++c) in.points[r][c] = Text(points_[r][c]);
  in.floatText = Text(FloatEdit);
  in.formatText = Text(FormatEdit);
  in.uklon = Text(UklonEdit);
  in.track = Text(TrackEdit);
  in.useODM = UseODMCheck->isChecked();
  in.razdWidth = Text(RazdWidthEdit);
  in.roomTemperature = Text(TemperatureEdit);
  in.roomHumidity = Text(HumidityEdit);
  in.roomOktav = Text(OktavEdit);
  in.environmentName = Text(EnvironmentEdit);
  in.lowLeft = Text(LowLeftEdit);
  in.upRight = Text(UpRightEdit);
  const QDate date = DatePicker->date();
  in.year = date.year();
  in.month = date.month();
  in.day = date.day();
  return in;
}

bool TForm1::Run(const std::function<TBenchLines()>& routine) {
  TBenchLines result;
  try {
    // The routine completes before the memo is touched, so a failure halfway leaves neither a
    // cleared memo nor partial lines.
    result = routine();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
    return false;
  }
  if (result.clearMemo) Memo1->clear();
  for (const std::string& line : result.lines) Memo1->appendPlainText(Utf8(line));
  return true;
}

void TForm1::RunWithWorkbook(const std::function<TBenchLines(platform::Workbook&)>& routine) {
  platform::Workbook book;
  // A failed routine's book is dropped even if sheets were already added. A cancelled file
  // question succeeds with no sheets and also ends here.
  if (!Run([&] { return routine(book); }) || book.SheetCount() == 0) return;
  ShowTableWorkbook(book);
}

// Called from inside the button routines, so the shell services are needed at the click, not at
// construction. Saving and loading share this path, so "LoadFile" reads what "SaveFile" wrote.
std::string TForm1::BenchFile() {
  return (std::filesystem::path(platform::Shell().GetIniDir()) / "test.txt").string();
}
