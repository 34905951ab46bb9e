// Every property sheet of the sample's objects read as a person reads it on a real window system:
// the object tree window at the width the program gives it on a 1 280 px screen, the source and
// point windows at theirs, every group opened; each caption must read whole in its cell (wrapped
// onto as many lines as its row holds) and each entry of each drop-down's list whole in the list,
// and no text writes the A-weighted decibel otherwise than «дБА».

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPointer>
#include <QStyle>
#include <QScreen>
#include <QWindow>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "support/Patience.h"
#include "support/WindowGrab.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"

namespace {

using namespace inspectortest;

// What a person cannot read whole, each with the sheet and the row it stands in.
struct TReading {
  std::vector<std::string> cut;
  std::vector<std::string> misspelt;
  int sheets = 0;
  int captions = 0;
  int lists = 0;
  std::set<std::string> sheetsSeen;
  // The lists looked at already: a list of the same entries in a row of the same caption opens
  // alike wherever it stands.
  std::set<std::string> listsSeen;
};

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

bool MisspellsDecibels(const std::string& text) { return text.find("дБа") != std::string::npos; }

// The room a caption has in its cell (which leaves out the grid's line): the cell without the
// row's indent and the icons drawn at its right.
int CaptionRoom(const TProxyItem& row, const QRect& cell) {
  return cell.width() - row.Level * kLevelIndent - static_cast<int>(row.NameActions.size()) * kIconStep;
}

// Every caption shown on the sheet: it fits its cell when, broken between words, no line of it is
// wider than the room the cell gives and all its lines stand within the row's height.
void ReadCaptions(const TProxyProperties& engine, const ValueListEditor& sheet, const std::string& where,
                  TReading& reading) {
  QFont bold = sheet.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  for (int line = 0; line < sheet.RowCount(); ++line) {
    const TProxyItem* row = engine.GetItemByRow(line);
    if (row == nullptr || sheet.isRowHidden(line)) continue;
    const std::string caption = sheet.CellText(0, line);
    ++reading.captions;
    if (MisspellsDecibels(caption)) reading.misspelt.push_back(where + ": «" + caption + "»");
    const QRect cell = sheet.visualRect(sheet.model()->index(line, 0));
    const int room = CaptionRoom(*row, cell);
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextWordWrap, QString::fromStdString(caption));
    if (needed.width() > room || needed.height() > cell.height())
      reading.cut.push_back(where + ": «" + caption + "» needs " + std::to_string(needed.width()) + "×" +
                            std::to_string(needed.height()) + " px, has " + std::to_string(room) + "×" +
                            std::to_string(cell.height()));
  }
}

// Opens the list of the drop-down in that line by a click into its value and one on its arrow, as
// a person does; the list once it shows, null when none shows.
QAbstractItemView* OpenListOfLine(ValueListEditor& sheet, int line) {
  WheelLineIntoSight(sheet, line);
  const QRect rect = sheet.visualRect(sheet.model()->index(line, 1));
  ClickGridAt(sheet, QPoint(rect.left() + 30, rect.center().y()));
  auto* box = qobject_cast<QComboBox*>(sheet.InPlaceEditor());
  if (box == nullptr) return nullptr;
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
  return ShownList(box);
}

// Every list a person can open on the sheet: each entry must show whole in the open list, as wide
// as the list's own item needs it.
void ReadLists(const TProxyProperties& engine, ValueListEditor& sheet, const std::string& where, TReading& reading) {
  for (int line = 0; line < sheet.RowCount(); ++line) {
    const TProxyItem* row = engine.GetItemByRow(line);
    const bool dropDown = row != nullptr && (row->Kind == ppkDropDownList || row->Kind == ppkDropDown);
    if (!dropDown || row->Locked || row->PickList.size() < 2 || sheet.isRowHidden(line)) continue;
    std::string seen = row->Key;
    for (const std::string& pick : row->PickList) seen += "|" + pick;
    if (!reading.listsSeen.insert(seen).second) continue;
    const std::string caption = row->Key;
    QAbstractItemView* list = OpenListOfLine(sheet, line);
    if (list == nullptr) {
      ADD_FAILURE() << where << ": no list shows for «" << caption << "» in line " << line << " of "
                    << sheet.RowCount() << "; the current line is " << sheet.Row() << " with "
                    << (sheet.InPlaceEditor() != nullptr ? sheet.InPlaceEditor()->metaObject()->className() : "no editor");
      continue;
    }
    ++reading.lists;
    QPointer<QAbstractItemView> open(list);
    const int width = list->viewport()->width();
    // The list stands on the screen, none of its width past the screen's edge.
    const QRect onScreen(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    const QRect screen = list->window()->windowHandle()->screen()->geometry();
    if (!screen.contains(onScreen))
      reading.cut.push_back(where + ", list of «" + caption + "» stands at " + Text(onScreen) +
                            ", past the screen's edge");
    // An entry's text stands in its row less the margins a list's item leaves at either side.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics metrics(list->font());
    for (int r = 0; r < list->model()->rowCount(); ++r) {
      const QModelIndex entry = list->model()->index(r, 0);
      const QString text = entry.data().toString();
      if (MisspellsDecibels(text.toStdString()))
        reading.misspelt.push_back(where + ", list of «" + caption + "»: «" + text.toStdString() + "»");
      const QRect row = list->visualRect(entry);
      const int room = std::min(row.width(), width) - 2 * margin;
      const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextWordWrap, text);
      if (needed.width() > room || needed.height() > row.height())
        reading.cut.push_back(where + ", list of «" + caption + "»: «" + text.toStdString() + "» needs " +
                              std::to_string(needed.width()) + "×" + std::to_string(needed.height()) + " px, has " +
                              std::to_string(room) + "×" + std::to_string(row.height()));
    }
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return open == nullptr || !open->isVisible(); }))
        << where << ": Escape closes the list of «" << caption << "»";
  }
}

// Reads the sheet whole: its groups opened, then its captions and its lists. A sheet that shows
// the captions of one read already, built alike, reads alike: it is passed over.
void ReadSheet(const TProxyProperties& engine, ValueListEditor& sheet, const std::string& where, TReading& reading) {
  if (sheet.RowCount() == 0) return;
  std::string shown = engine.CurProc.Name + "@" + std::to_string(sheet.width());
  for (int line = 0; line < sheet.RowCount(); ++line) shown += "|" + sheet.CellText(0, line);
  if (!reading.sheetsSeen.insert(shown).second) return;
  ++reading.sheets;
  OpenEveryGroup(engine, sheet);
  ReadCaptions(engine, sheet, where, reading);
  ReadLists(engine, sheet, where, reading);
}

// The shown window of the class once it has the keyboard; null when none has within the bound.
template <class Window>
Window* WhenActive() {
  Window* window = nullptr;
  const bool active = testsupport::WaitUntil([&] {
    window = mainformtest::Shown<Window>();
    return window != nullptr && window->isActiveWindow();
  });
  return active ? window : nullptr;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

class SheetsReadWholeDesktop : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(StartOnTheSample()); }
  void TearDown() override { CloseWindowsAndProjects(); }

  TGuideForm& Guide() const { return *form->GuideForm(); }
};

// The tree window's sheet of every node of the sample, then the window of every source and of
// every point, each page of it.
TEST_F(SheetsReadWholeDesktop, EveryCaptionAndListEntryOfEverySheetOfTheSampleReadsWholeAtTheDefaultWidth) {
  form->ExecuteAction("ShowGuide");
  ASSERT_TRUE(testsupport::WaitUntilActive(&Guide()));
  TReading reading;
  ValueListEditor& treeSheet = *Guide().ValueListEditor1();
  const std::vector<TGuideNode*> all = Guide().Model().AllNodes();
  int nodes = 0;
  bool kept = false;
  bool keptSource = false;
  bool keptWindow = false;
  for (TGuideNode* node : all) {
    const QModelIndex item = Guide().TreeView1()->IndexOf(node);
    if (!item.isValid()) continue;
    ClickGuideItem(*Guide().TreeView1(), item);
    QApplication::processEvents();
    if (treeSheet.RowCount() == 0) continue;
    ++nodes;
    // A source of the «Акустика» branch, as its sheet first shows.
    if (!keptSource && dynamic_cast<TSoundObj*>(node->Object) != nullptr && node->Parent != nullptr &&
        node->Parent->Caption.starts_with("Источники шума")) {
      testsupport::KeepGrab(Guide(), "tree-sheet-source");
      keptSource = true;
    }
    ReadSheet(Guide().ItemsList(), treeSheet, "the tree's sheet of «" + node->Caption + "»", reading);
    if (!kept && node->Caption == "Акустика") {
      testsupport::KeepGrab(Guide(), "tree-sheet-acoustics");
      kept = true;
    }
  }
  EXPECT_GT(nodes, 100) << "the tree shows the sheets of the sample's objects";

  for (TGuideNode* node : all) {
    auto* source = dynamic_cast<TSoundObj*>(node->Object);
    auto* point = dynamic_cast<TMicrofObj*>(node->Object);
    if (source == nullptr && point == nullptr) continue;
    SCOPED_TRACE(node->Caption);
    DoubleClickGuideItem(*Guide().TreeView1(), Guide().TreeView1()->IndexOf(node));
    if (source != nullptr) {
      TSoundObjPropsForm* window = WhenActive<TSoundObjPropsForm>();
      ASSERT_NE(window, nullptr) << "the source's window shows and has the keyboard";
      const std::string where = "the window of the source «" + node->Caption + "»";
      const std::pair<ValueListEditor*, TProxyProperties*> pages[] = {
          {window->ItemsEditor, &window->ItemsList},
          {window->DirectivityEditor, &window->DirectivityList},
          {window->PointGeometryEditor, &window->PointGeometryList},
          {window->LineGeometryEditor, &window->LineGeometryList},
          {window->SurfGeometryEditor, &window->SurfGeometryList}};
      for (const auto& [sheet, engine] : pages) {
        QWidget* page = sheet->parentWidget();
        const int tab = window->PageControl->indexOf(page);
        if (tab < 0 || !window->PageControl->isTabVisible(tab)) continue;
        QTabBar* bar = window->PageControl->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sheet->isVisible(); }));
        ReadSheet(*engine, *sheet, where + ", page «" + window->PageControl->tabText(tab).toStdString() + "»",
                  reading);
        if (!keptWindow) {
          testsupport::KeepGrab(*window, "source-window");
          keptWindow = true;
        }
      }
      window->close();
    } else {
      TMicrofObjPropsForm* window = WhenActive<TMicrofObjPropsForm>();
      ASSERT_NE(window, nullptr) << "the point's window shows and has the keyboard";
      ReadSheet(window->ItemsList, *window->ItemsEditor, "the window of the point «" + node->Caption + "»", reading);
      window->close();
    }
  }
  testsupport::KeepScreen("sheets-read");
  EXPECT_GT(reading.lists, 10) << "the sheets' lists were opened";
  EXPECT_TRUE(reading.cut.empty()) << reading.cut.size() << " of " << reading.captions << " captions and the entries of "
                                   << reading.lists << " lists on " << reading.sheets << " sheets are cut:"
                                   << Joined(reading.cut);
  EXPECT_TRUE(reading.misspelt.empty()) << "«дБа» for «дБА»:" << Joined(reading.misspelt);
}

}  // namespace
