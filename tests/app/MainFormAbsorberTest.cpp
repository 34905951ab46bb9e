// A piece absorber's delete icon in the object tree's room sheet removes that absorber through the
// main window's command, which reads the absorber's position from the row the icon sits on.

#include <gtest/gtest.h>

#include <QTest>

#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

class MainFormAbsorber : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  ValueListEditor* Editor() const { return form->GuideForm()->ValueListEditor1(); }
  int LineOf(const std::string& key) const {
    for (int row = 0; row < Editor()->RowCount(); ++row)
      if (Editor()->CellText(0, row) == key) return row;
    return -1;
  }
  // A click into the caption cell, offset pixels from its left edge (negative: from its right).
  void ClickCaption(const std::string& key, int offset) {
    const int row = LineOf(key);
    ASSERT_GE(row, 0) << key;
    Editor()->scrollTo(Editor()->model()->index(row, 0));
    const QRect rect = Editor()->visualRect(Editor()->model()->index(row, 0));
    const int x = offset >= 0 ? rect.left() + offset : rect.right() + offset;
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
  }
};

TEST_F(MainFormAbsorber, TheDeleteIconRemovesTheAbsorberOfItsRow) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(form->OpenWorld(CopySample()));
  TRoom* room = nullptr;
  for (const auto& body : form->ActiveWorld->WBodyes)
    for (const auto& floor : body->Floors)
      if (room == nullptr && !floor->Rooms.empty()) room = floor->Rooms.front().get();
  ASSERT_NE(room, nullptr);
  room->SoundProps.Absorbers.resize(3);
  for (int i = 0; i < 3; ++i) room->SoundProps.Absorbers[i].Name = "Поглотитель " + std::to_string(i + 1);
  form->GuideForm()->resize(420, 900);
  form->GuideForm()->Model().ShowProperties(room);
  ASSERT_EQ(form->ActiveWorld->LastSelectedRoom, room);
  ClickCaption("Акустика", 5);
  ClickCaption("Штучные звукопоглотители", 5);
  ASSERT_GE(LineOf("   №2"), 0);
  person->QueueAnswer(platform::Answer::Yes);
  // The icon ends 2 pixels before the cell's right edge.
  ClickCaption("   №2", -10);
  ASSERT_EQ(room->SoundProps.Absorbers.size(), 2u);
  EXPECT_EQ(room->SoundProps.Absorbers[0].Name, "Поглотитель 1");
  EXPECT_EQ(room->SoundProps.Absorbers[1].Name, "Поглотитель 3");
  form->CloseAllProjects(false);
}

}  // namespace
