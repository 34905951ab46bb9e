// Opening a plan file through the two-list chooser: of two layers named alike, the one chosen is
// read, not the first one twice.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "project/ProjectTestSupport.h"
#include "views/kit/DualList.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"

namespace {

using projecttest::ProjectFileTest;

// Both points of the screen get the same y, cut to a whole number: 40 gives "10:40:0;60:40:0;".
// The layer name is fixed, so y is the only thing that tells two layers apart.
std::string ScreenLayer(double y) {
  const std::string at = std::to_string(static_cast<int>(y));
  return "<layer><LayerType>1</LayerType><LayerName>Экраны</LayerName><Shields><Shield><ShieldTip>0</ShieldTip>"
         "<UpH>3</UpH><XY>10:" + at + ":0;60:" + at + ":0;</XY></Shield></Shields></layer>";
}

class DualListPlanTest : public ProjectFileTest {};

TEST_F(DualListPlanTest, TheChosenOfTwoLayersNamedAlikeIsRead) {
  const std::string header =
      "<Name>План</Name><Xmin>0</Xmin><Ymin>0</Ymin><Xmax>200</Xmax><Ymax>100</Ymax><isDrawNet>0</isDrawNet>";
  const std::string path = WriteProject(
      "p.axl", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan>" + header + ScreenLayer(10) + ScreenLayer(40) +
                   "</plan>\n");
  TDualListDlg dialog;
  // The clicks must be queued before the plan is loaded. They run once the dialog, opened through
  // LayerChooser inside LoadPlanFromXML, processes events; queued later, they would come too late
  // to answer it.
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_EQ(dialog.SrcList->count(), 2);
    // Leaves item 1 as the only one to move, whatever was selected when the dialog opened.
    dialog.SrcList->clearSelection();
    dialog.SrcList->item(1)->setSelected(true);
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  TWorld world;
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  reader.LayerChooser = [&](const std::vector<std::string>& names) { return dialog.ChooseLayers(names); };
  ASSERT_TRUE(reader.LoadPlanFromXML(path));
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1u);
  // 40 is the y of the second layer; picking by name from the start would give 10.
  EXPECT_DOUBLE_EQ(world.WPolyLineBodyes[0]->Verts[0]->pnt.y, 40);
}

}  // namespace
