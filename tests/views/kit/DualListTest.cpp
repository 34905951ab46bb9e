// The two-list chooser "Выбор слоёв": the moves between the lists and the buttons, as logic and
// as the window driven by clicks.
#include "views/kit/DualList.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

std::vector<std::string> Texts(const std::vector<TDualListItem>& items) {
  std::vector<std::string> texts;
  for (const TDualListItem& item : items) texts.push_back(item.Text);
  return texts;
}

std::vector<TDualListItem> Items(const std::vector<std::string>& names) {
  std::vector<TDualListItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], static_cast<int>(i)});
  return items;
}

TEST(DualListLogic, MovesTheSelectedItemsFromTheLastToTheFirst) {
  TDualList lists;
  lists.Offer(Items({"e", "b", "d", "a", "c"}));
  EXPECT_EQ(Texts(lists.Available()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Nothing selected: nothing moves, the first item is to be selected.
  EXPECT_EQ(lists.Include({}), 0);
  EXPECT_TRUE(lists.Chosen().empty());
  // Items 2 and 5 (positions 1 and 4): 5 arrives first, then 2.
  EXPECT_EQ(lists.Include({1, 4}), 1);
  EXPECT_EQ(Texts(lists.Chosen()), (std::vector<std::string>{"e", "b"}));
  EXPECT_EQ(lists.Chosen()[0].Ref, 0) << "an item keeps what it stands for";
  EXPECT_EQ(Texts(lists.Available()), (std::vector<std::string>{"a", "c", "d"}));
  // Back to the available list, which sorts itself again.
  EXPECT_EQ(lists.Exclude({0}), 0);
  EXPECT_EQ(Texts(lists.Available()), (std::vector<std::string>{"a", "c", "d", "e"}));
  lists.IncludeAll();
  EXPECT_EQ(Texts(lists.Chosen()), (std::vector<std::string>{"b", "a", "c", "d", "e"}));
  EXPECT_TRUE(lists.Available().empty());
  const TDualListButtons buttons = lists.Buttons();
  EXPECT_FALSE(buttons.Include);
  EXPECT_FALSE(buttons.IncludeAll);
  EXPECT_TRUE(buttons.Exclude);
  EXPECT_TRUE(buttons.ExcludeAll);
  lists.ExcludeAll();
  EXPECT_EQ(Texts(lists.Available()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(DualListLogic, TheSelectionAfterAMoveStaysInsideTheList) {
  const struct {
    int index, count, expected;
  } cases[] = {{-1, 3, 0}, {0, 3, 0}, {2, 3, 2}, {5, 3, 2}, {0, 0, -1}, {-1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(ClampSelection(c.index, c.count), c.expected) << c.index << " " << c.count;
}

std::vector<std::string> Shown(QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

TEST(DualListWindow, ClicksMoveTheLayersAndOkGivesTheirPositionsInOrder) {
  TDualListDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Выбор слоёв");
  EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());
  EXPECT_FALSE(dialog.ExAllBtn->isEnabled());
  // Two layers of one name stay two items with their own positions.
  const std::vector<std::string> names = {"Шум", "Здания", "Шум"};
  std::optional<std::vector<int>> chosen;
  QTimer::singleShot(0, &dialog, [&] {
    // ">" with nothing selected selects the first available item.
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.DstList->count(), 0);
    ASSERT_EQ(dialog.SrcList->selectedItems().size(), 1);
    EXPECT_EQ(dialog.SrcList->selectedItems()[0]->text(), "Здания");
    // The second "Шум" (position 2 among the offered) goes first.
    dialog.SrcList->clearSelection();
    dialog.SrcList->item(2)->setSelected(true);
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(Shown(dialog.DstList), (std::vector<std::string>{"Шум"}));
    EXPECT_TRUE(dialog.ExcludeBtn->isEnabled());
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    EXPECT_EQ(Shown(dialog.DstList), (std::vector<std::string>{"Шум", "Здания", "Шум"}));
    EXPECT_FALSE(dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
    EXPECT_TRUE(dialog.ExAllBtn->isEnabled());
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  chosen = dialog.ChooseLayers(names);
  ASSERT_TRUE(chosen.has_value());
  const std::vector<int> positions = *chosen;
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(names[static_cast<std::size_t>(positions[0])], "Шум");
  EXPECT_EQ(positions[1], 1);
  EXPECT_NE(positions[0], positions[2]) << "each layer of the name once";
  // Closing enabled ">" and ">>" for the next showing.
  EXPECT_TRUE(dialog.IncludeBtn->isEnabled());
  EXPECT_TRUE(dialog.IncAllBtn->isEnabled());
}

TEST(DualListWindow, EscapeCancelsAndChoosesNothing) {
  TDualListDlg dialog;
  QTimer::singleShot(0, &dialog, [&] {
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.ChooseLayers({"a", "b"}).has_value());
  EXPECT_TRUE(dialog.IncludeBtn->isEnabled());
}

}  // namespace
