// The windows of the sample's calculation points and sources as a person reads them: a band the
// calculation gives no level in reads "—", and no caption or value is cut by its column.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include "app/MainFormTestSupport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "world/selection/WorldSelection.h"

namespace {

using mainformtest::Shown;

class MainFormPointWindows : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override {
    // The opened world gets a view, as a scene window would be.
    form->MakeWorldView = [this](TWorld& world) {
      view = std::make_unique<commandtest::CommandView>();
      world.AddMirror(view.get());
      world.ActiveWnd = view.get();
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(form->OpenWorld(CopySample()));
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TMicrofObjPropsForm*>(window) != nullptr || qobject_cast<TSoundObjPropsForm*>(window) != nullptr)
        window->close();
    form->CloseAllProjects(false);
  }
  // The point's window, as the main window's "Свойства РТ" opens it on the selected point.
  TMicrofObjPropsForm* OpenPointWindow(const std::string& name) const {
    for (const auto& mic : form->ActiveWorld->SoundCommander->Microfs)
      if (mic->Name == name) {
        AddToSelection(*form->ActiveWorld, mic.get(), false, true);
        form->ExecuteAction("OpenMicrof");
        return Shown<TMicrofObjPropsForm>();
      }
    ADD_FAILURE() << "no point " << name;
    return nullptr;
  }
  // The source's window, as the main window's command opens it on the selected source.
  TSoundObjPropsForm* OpenSourceWindow(const std::string& name) const {
    for (const auto& snd : form->ActiveWorld->SoundCommander->Sounds)
      if (snd->Name == name) {
        AddToSelection(*form->ActiveWorld, snd.get(), false, true);
        form->ExecuteAction("OpenSoundProps");
        return Shown<TSoundObjPropsForm>();
      }
    ADD_FAILURE() << "no source " << name;
    return nullptr;
  }

  std::unique_ptr<commandtest::CommandView> view;
};

// A band the calculation gives no level in reads "—" in the point's window, as the protocol writes
// it: the street's contribution, its power and the reduction it needs at 31.5 Hz in the
// playground's window, where the street's spectrum holds nothing.
TEST_F(MainFormPointWindows, ABandWithoutALevelReadsADashInThePointsWindow) {
  TMicrofObjPropsForm* window = OpenPointWindow("Детская площадка");
  ASSERT_NE(window, nullptr);
  window->PageControl->setCurrentWidget(window->DayGrid);
  QTableWidget& grid = *window->DayGrid;
  int street = -1;
  for (int r = 0; r < grid.rowCount(); ++r)
    if (grid.item(r, 2) != nullptr && grid.item(r, 2)->text() == QString::fromUtf8("Улица Садовая")) street = r;
  ASSERT_GE(street, 0);
  const auto cell = [&](int row, int column) { return grid.item(row, column)->text().toStdString(); };
  ASSERT_EQ(cell(street, 3), "УЗД ");
  EXPECT_EQ(cell(street, 4), "—") << "31.5 Hz";
  EXPECT_NE(cell(street, 5), "—") << "63 Hz";
  EXPECT_EQ(cell(street + 1, 4), "—") << "the street's power at 31.5 Hz";
  EXPECT_EQ(cell(street + 2, 4), "—") << "no reduction where the street brings no level";
}

// The texts of a grid its columns cut: a cell's or a caption's text wider than its column, each
// with where it stands.
std::vector<std::string> CutTexts(const QTableWidget& grid) {
  std::vector<std::string> cut;
  const auto check = [&](const QString& text, const QFont& font, int column, const std::string& where) {
    const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    if (!text.isEmpty() && needed > grid.columnWidth(column)) cut.push_back(where + " «" + text.toStdString() + "»");
  };
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    if (!grid.horizontalHeader()->isHidden() && grid.horizontalHeaderItem(c) != nullptr)
      check(grid.horizontalHeaderItem(c)->text(), grid.horizontalHeader()->font(), c, "column " + std::to_string(c));
    for (int r = 0; r < grid.rowCount(); ++r)
      if (const QTableWidgetItem* item = grid.item(r, c))
        check(item->text(), item->font(), c, std::to_string(r) + ":" + std::to_string(c));
  }
  return cut;
}

// Every caption of the point's window and of the street's window shows whole: the header's «УЗ
// день», «УЗ ночь» and «1000 Гц», the contributions' names and kinds, and the street's
// «Эквивалентный» and «Максимальный» were cut.
TEST_F(MainFormPointWindows, NoCaptionOfThePointAndSourceWindowsIsCut) {
  TMicrofObjPropsForm* window = OpenPointWindow("Детская площадка");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->HeaderGrid->item(1, 0)->text().toStdString(), "УЗ день");
  for (QTableWidget* grid : {window->HeaderGrid, window->DayGrid, window->NightGrid}) {
    const std::vector<std::string> cut = CutTexts(*grid);
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first: " << cut.front();
  }
  window->close();

  TSoundObjPropsForm* source = OpenSourceWindow("Улица Садовая");
  ASSERT_NE(source, nullptr);
  for (QTableWidget* grid : {source->LwGrid, source->RoGrid}) {
    const std::vector<std::string> cut = CutTexts(*grid);
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first: " << cut.front();
  }
}

}  // namespace
