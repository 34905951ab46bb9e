// The scene window as the main window's commands use it: cursors, the side panel, the refresh,
// the focus, one body redrawn, the scene unlocked, the zoom and the picture and video output.

#include "views/scene/SceneCursors.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"

void TSceneViewForm::SetViewCursor(TViewCursor cursor) {
  setCursor(ModeCursor(cursor));
}

void TSceneViewForm::SetViewerCursor(TViewCursor cursor) {
  if (GLSceneViewer1 != nullptr) GLSceneViewer1->setCursor(ModeCursor(cursor));
}

void TSceneViewForm::ShowSidePanel(bool show) {
  if (GridPanel != nullptr) GridPanel->setVisible(show);
}

void TSceneViewForm::FillSidePanel() {
  FillPolygonDlgPanel();
}

void TSceneViewForm::RefreshView() {
  RefreshScene();
}

void TSceneViewForm::FocusView() {
  activateWindow();
  if (GLSceneViewer1 != nullptr) {
    GLSceneViewer1->setFocus();
  } else {
    setFocus();
  }
}

void TSceneViewForm::SelectCamera(int index) {
  SetCurrentCamera(index);
}

void TSceneViewForm::RedrawBodyInView(TBody* body) {
  if (body != nullptr) RedrawBody(body);
}

void TSceneViewForm::UnlockScene() {
  SceneLocked = false;
}

void TSceneViewForm::ZoomView(double percent) {
  DoZoom(percent);
}

void TSceneViewForm::SaveViewToFile() {
  SaveSceneToFile();
}

void TSceneViewForm::SaveViewToClipboard() {
  SaveSceneToClipBoard();
}

void TSceneViewForm::PrintView() {
  Print();
}

bool TSceneViewForm::ToggleViewVideoCapture() {
  return ToggleVideoCapture();
}
