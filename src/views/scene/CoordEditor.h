#pragma once
// The coordinate editor ("Координаты"): a table of vertices (number, x, y, z) whose row picked
// marks its vertex selected and whose typed coordinate moves it; the view named in Wnd repaints
// after each. The vertices belong to their bodies; the editor only lists them.

#include <QDialog>
#include <vector>

class QTableWidget;
class TMyVertex;
class TMirrorWnd;
class TWorld;

class TCoordEditorForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCoordEditorForm(QWidget* parent = nullptr);

  std::vector<TMyVertex*> Coords;
  TMyVertex* Selected = nullptr;
  TWorld* CurWorld = nullptr;
  TMirrorWnd* Wnd = nullptr;
  QTableWidget* StringGrid1 = nullptr;

  void ShowGrid();
  void StringGrid1SelectCell(int column, int row);
  // Column 1, 2 or 3 of a vertex row takes the typed number as x, y or z; a text that is no
  // number leaves the coordinate as it was.
  void StringGrid1SetEditText(int column, int row, const QString& value);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TMyVertex* VertexOfRow(int row) const;
  void Select(TMyVertex* vertex);
  bool filling_ = false;
};
