#pragma once
// The GIS import window ("Импорт слоя ГИС"): the loaded layers in a tree beside the map, the
// "Сведения о слое" box of the active layer, the import settings and the command that turns the
// active layer into bodies of a project. The window is thin over the layers (exchange/GISLayer.h)
// and the import (exchange/GISImport.h); the command that opens it gives it the main window's
// part of the import (IGISImportShell).

#include <QMainWindow>
#include <array>
#include <string>

#include "core/GeometryTypes.h"
#include "exchange/GISImport.h"
#include "exchange/GISLayer.h"
#include "views/kit/KeptWindows.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGISMapCanvas;
class TWorld;

inline constexpr const char* kGISReaderCaption = "Импорт слоя ГИС";
inline constexpr const char* kGISLayerInfoCaption = "Сведения о слое";

// No signals of its own: the widgets' signals run lambdas.
class TGISReaderForm : public QMainWindow, public IWorldClosedListener {
 public:
  explicit TGISReaderForm(QWidget* parent = nullptr);
  ~TGISReaderForm() override;

  // The main window's part of the import (not owned).
  void SetShell(IGISImportShell* shell) { shell_ = shell; }
  // A project that closes leaves the project list.
  void WorldClosed(const TWorld* world) override;

  // ---- Layers ----
  // "Загрузить shp-файл": asks for a file and loads it.
  void FileOpen1Execute();
  // Loads the file's first layer, makes it the active layer and shows it; false (with the reason
  // told) when the file is no layer.
  bool FileOpen1Accept(const std::string& fileName);
  void FillTree();
  void TreeView1Click(QTreeWidgetItem* item);
  void LayerDownExecute();
  void LayerUpExecute();
  void DeleteLayerExecute();

  // ---- Map ----
  void SetCursorMode(int mode);
  void FullExtentExecute();
  void Map1MouseMove(const QPoint& pixel);
  void Map1SelectBoxFinal(int left, int right, int bottom, int top);
  void SelectInShape(TGISLayer* sf, const TXYZ& Min, const TXYZ& Max);
  void SetInclusionExecute() { LastSelectMode = kSelectInclusion; }
  void SetIntersectionExecute() { LastSelectMode = kSelectIntersection; }
  void ClearSelectionExecute();

  // ---- The active layer and the import ----
  void ShowShpInfo(TGISLayer* sf);
  void ObjComboBoxChange();
  void ImportActiveShape();

  // The state the Part's operations share.
  TGISLayerList Layers;
  TGISLayer* ActiveLayer = nullptr;
  std::array<TXYZ, 2> LastBBox{};
  unsigned LastSelectMode = kSelectIntersection;
  bool CanImport = false;

  // ---- Widgets ----
  QTreeWidget* TreeView1 = nullptr;
  QLabel* ImpLayerLabel = nullptr;
  QComboBox* PrjComboBox = nullptr;
  QComboBox* ObjComboBox = nullptr;
  // A layer of polygons and lines: what its lines become ("не импортировать" first).
  QLabel* LineObjLabel = nullptr;
  QComboBox* LineObjComboBox = nullptr;
  QComboBox* NameFieldComboBox = nullptr;
  QLabel* HeightFieldLabel = nullptr;
  QComboBox* HeightFieldComboBox = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QComboBox* LowHeightFieldComboBox = nullptr;
  QLineEdit* LowHeightEdit = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* WholeLayerButton = nullptr;
  QRadioButton* SelectionButton = nullptr;
  QLineEdit* XminEdit = nullptr;
  QLineEdit* YminEdit = nullptr;
  QLineEdit* XmaxEdit = nullptr;
  QLineEdit* YmaxEdit = nullptr;
  QPushButton* ImportButton = nullptr;
  TGISMapCanvas* Map1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QComboBox* TileProviderComboBox = nullptr;
  QLabel* StatusPanel = nullptr;

  QAction* FileOpen1 = nullptr;
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* Pan = nullptr;
  QAction* FullExtent = nullptr;
  QAction* SelectFeatures = nullptr;
  QAction* SetIntersection = nullptr;
  QAction* SetInclusion = nullptr;
  QAction* ClearSelection = nullptr;
  QAction* DoImport = nullptr;
  QAction* LayerDown = nullptr;
  QAction* LayerUp = nullptr;
  QAction* DeleteLayer = nullptr;

 private:
  QWidget* BuildLayerPanel();
  QWidget* BuildSettingsPanel();
  void BuildToolBar();
  void ShowBoxEdits();
  void FillProjects();
  int SelectedLayerPosition() const;
  TGISImportSettings Settings() const;

  IGISImportShell* shell_ = nullptr;
};
