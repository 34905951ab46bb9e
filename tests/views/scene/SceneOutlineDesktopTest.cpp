// An outline drawn in the scene window on a real window system, as a person draws one: the
// coordinates list of the side panel lists every corner clicked as soon as it is clicked, the
// corner of the closing right click included, for each tool that draws with the side panel.
#include <QTableWidget>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "support/WindowGrab.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "views/scene/SceneEditTestSupport.h"

namespace {

using Op = TWorldOperations;

class SceneOutlineDesktop : public scenetest::SceneEditTest {
 protected:
  // The window on the screen with the keyboard, the tool started as its command starts it: the
  // side panel shown and filled.
  void ShowWithTool(Op tool) {
    SetSoftwareGlMessageShown(true);
    Open();
    form->resize(900, 600);
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilActive(form.data()));
    viewmodes::Begin(*form, tool);
    IViewCommands& commands = ViewCommandsOf(*form);
    commands.ShowSidePanel(true);
    commands.FillSidePanel();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->StringGrid1->isVisible(); })) << "the list shows";
  }
  // The corners the coordinates list shows, "x; y" as written there.
  std::vector<std::string> Listed() const {
    std::vector<std::string> corners;
    const QTableWidget& grid = *form->StringGrid1;
    for (int row = 1; row < grid.rowCount(); ++row) {
      const QTableWidgetItem* x = grid.item(row, 0);
      const QTableWidgetItem* y = grid.item(row, 1);
      if (x == nullptr || y == nullptr || x->text().isEmpty()) continue;
      corners.push_back((x->text() + "; " + y->text()).toStdString());
    }
    return corners;
  }
};

TEST_F(SceneOutlineDesktop, TheCoordinatesListShowsEveryCornerAtEveryClickTheClosingRightClickIncluded) {
  const struct {
    Op tool;
    const char* name;
  } tools[] = {{Op::wDrawPolygon, "polygon"},
               {Op::wDrawPolyline, "polyline"},
               {Op::wAddLineSound, "line source"},
               {Op::wAddSurfaceSound, "area source"}};
  const TXYZ corners[] = {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 10, 0), MakeXYZ(0, 10, 0)};
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.name);
    ShowWithTool(tool.tool);
    std::vector<std::string> clicked;
    for (std::size_t k = 0; k < std::size(corners); ++k) {
      const bool closing = k + 1 == std::size(corners);
      ClickAt(corners[k], closing ? Qt::RightButton : Qt::LeftButton);
      clicked.push_back((QString::number(corners[k].x, 'f', 2) + "; " + QString::number(corners[k].y, 'f', 2)).toStdString());
      EXPECT_EQ(Listed(), clicked) << "after click " << k + 1 << (closing ? ", the closing right click" : "");
    }
    EXPECT_EQ(form->OperationState, TOperationState::osEnd) << "the outline is closed";
    if (tool.tool == Op::wDrawPolygon) testsupport::KeepGrab(*form, "outline-closed");
    CloseWindow();
  }
}

}  // namespace
