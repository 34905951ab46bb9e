#pragma once
// The dialog "Источник шума" of one noise source: its day and night octave sound power, the levels
// at Ro of a transport source, the pages of its properties (filled by the source sheets), the
// actions that edit its duct path, measures and directivity diagram, the catalogue picks, and the
// copy of properties between sources of one geometry kind. Modeless; one per source at most (the
// source holds it in VisualEditor); it frees itself on closing.

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ObjectEditor.h"
#include "views/catalogue/CatalogueRequester.h"
#include "views/dialogs/SoundObjPropsOps.h"
#include "views/inspector/SoundDialogHost.h"
#include "views/kit/ProxyProperties.h"

class QAction;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TAgregatsForm;
class TSoundObj;
class ValueListEditor;

class TSoundObjPropsForm : public QWidget,
                           public platform::IObjectEditor,
                           public ICatalogueRequester,
                           public ISoundDialogHost {
  Q_OBJECT

 public:
  // catalogue: the catalogue window of the run (picks open it); may be null.
  explicit TSoundObjPropsForm(TAgregatsForm* catalogue, QWidget* parent = nullptr);
  ~TSoundObjPropsForm() override;

  // Shows the source's dialog: the one it has (brought back), else a new one bound to it.
  static TSoundObjPropsForm* OpenSoundProps(TSoundObj& snd, TAgregatsForm* catalogue);

  // Shows the source: the power header and the sheets of its pages.
  void SetSound(TSoundObj* TheSnd);
  void ResetSound() override { SetSound(Snd); }
  TSoundObj* Sound() const { return Snd; }
  void FillLwHeader() override;
  void FillSourcesList();
  void DoCopyOperation();

  // ---- Actions; an element action takes the index its inspector row carries ----
  void AddElement(TSoundElementList list);
  void DeleteElement(TSoundElementList list, int index);
  void AddDirAngle();
  void AddDirStep();
  void DelDir(int index);
  void ChangeDirAngle() override;
  void InitSoundDirection() override;
  // Recomputes the hydraulic diameter of the duct whose index is the Tag of the parent of the row
  // last edited in sender.
  void CalcDiametr(TProxyProperties& sender);
  void ShowSndKatalog();
  void ShowKorrScaleKatalog();
  void ShowGlushitelKatalog();
  void ShowDiagrammKatalog();
  double DirectionHorizAngle = 0;
  double DirectionVertAngle = 0;

  // ---- The sheets' host ----
  double& HorizontalAngle() override { return DirectionHorizAngle; }
  double& VerticalAngle() override { return DirectionVertAngle; }
  IProxyAction* DialogAction(const std::string& name) override;

  // ---- The object editor and the catalogue requester ----
  void CloseEditor() override;
  void TellCloseFailure(const std::string& text) override;
  void BringBack() override;
  // The point geometry page shows the source's new place and link.
  void RefreshPlacement() override;
  Kind RequesterKind() const override { return Kind::SoundDialog; }
  void RefreshSndView() override;
  void SetGroupName() override;

  QTableWidget* LwGrid = nullptr;
  QGroupBox* RoGroup = nullptr;
  QTableWidget* RoGrid = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* GeneralPage = nullptr;
  QWidget* DirectivityPage = nullptr;
  QWidget* PointGeometryPage = nullptr;
  QWidget* LineGeometryPage = nullptr;
  QWidget* SurfGeometryPage = nullptr;
  QWidget* CopyPage = nullptr;
  // The inspectors of the pages "Общие свойства", "Направленность" and the three "Геометрия".
  TProxyProperties ItemsList;
  TProxyProperties DirectivityList;
  TProxyProperties PointGeometryList;
  TProxyProperties LineGeometryList;
  TProxyProperties SurfGeometryList;
  ValueListEditor* ItemsEditor = nullptr;
  ValueListEditor* DirectivityEditor = nullptr;
  ValueListEditor* PointGeometryEditor = nullptr;
  ValueListEditor* LineGeometryEditor = nullptr;
  ValueListEditor* SurfGeometryEditor = nullptr;
  QRadioButton* CopyIntoThis = nullptr;
  QRadioButton* CopyFromThis = nullptr;
  QListWidget* SourcesCheckList = nullptr;
  QPushButton* ApplyCopyButton = nullptr;
  std::vector<TSoundObj*> OtherSounds;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OpenCatalogue(int page);
  void Repaint();
  void CopyItemChanged(int row);
  void LeaveCatalogue();
  ValueListEditor* AddInspector(QWidget* page, TProxyProperties& engine);
  void MakeActions();
  // The sheets of the source's pages built again (a page without a sheet stays empty).
  void RebuildSheets();
  void ForgetSheets();
  // The inspectors of the pages, in page order.
  std::array<TProxyProperties*, 5> Sheets();
  std::map<std::string, std::unique_ptr<IProxyAction>> actions_;

  TSoundObj* Snd = nullptr;
  // The catalogue window may go before this window does (at the program's end).
  QPointer<TAgregatsForm> catalogue_;
  bool filling_ = false;
  // The failed contributions last told of this source's power: the same ones are not told again
  // each time the power is shown afresh (the window coming back to the front when the message
  // box closes recalculates it).
  std::string toldFailures_;
};
