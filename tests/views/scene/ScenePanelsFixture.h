#pragma once
// A scene window over a world of 0..100 m whose side panel shows an outline of a drawing tool, as
// the tests of the side panels use it.

#include <utility>

#include "views/scene/SceneWindowFixtures.h"

namespace scenetest {

class ScenePanelsWindowTest : public RecordedSceneWindowTest {
 protected:
  ScenePanelsWindowTest() {
    SetHundredMetreBox(world);
    world.MakeDefaultsCurrent();
    ScriptPerson();
    OpenWindow();
  }
  // The finished outline of the tool, with its kinds, parameter rows and coordinate grid shown.
  void DrawingTool(TWorldOperations op, TAXYZ points) {
    form->ActiveOperation = op;
    form->OperationState = TOperationState::osEnd;
    form->WndTempPoints = std::move(points);
    form->GridPanel->show();
    form->FillPolygonDlgPanel();
    form->FillGridPanel();
  }
};

}  // namespace scenetest
