#pragma once
// The reference catalogue window "Каталог": ten pages over the tables of the reference database
// (TAgregatsData), each with the editors of its current record, the record buttons, a grid and
// mostly a chart of the octave values, and the pick button a requesting window uses to copy the
// record into its object. One window for the whole run, shown modeless and hidden on closing.
//
// Implemented in Agregats.cpp (the frame) and AgregatsPages.cpp (the pages).

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "views/catalogue/AgregatsData.h"
#include "views/catalogue/CatalogueEditors.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCatalogueGrid;
class TOctaveChart;

// The widgets of one page.
struct TCataloguePageView {
  int Number = 0;
  QWidget* Page = nullptr;
  std::unique_ptr<TRecordEditors> Editors;
  TCatalogueGrid* Grid = nullptr;
  TOctaveChart* Chart = nullptr;
  QPushButton* NewButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* PickButton = nullptr;
  std::vector<TRecordEditors::TBandRow> Bands;
  // Runs after the record changed: captions, visibility, chart values.
  std::function<void()> Refresh;
};

class TAgregatsForm : public QWidget {
  Q_OBJECT

 public:
  explicit TAgregatsForm(platform::SqlDatabase& db, QWidget* parent = nullptr);
  ~TAgregatsForm() override;

  TAgregatsData& Data() { return data_; }

  // The main window's "Каталог": all tabs, the page last chosen (the first one the first time),
  // no pick.
  void AgregatsShow();
  // Makes the page active; with hideOther the other tabs are hidden, else all are shown.
  void SetCurPage(int page, bool hideOther);
  // Opens the window for a pick into a noise source at the page (7, 5, 4, 2 or 1).
  void ShowForSoundPick(int page, TSoundObj* snd, ICatalogueRequester* requester);
  // Opens the window for a pick over a construction record of the world (page 9 or 10).
  void ShowForConstructionPick(int page, TWorld* world, ICatalogueRequester* requester,
                               TSoundWallIsolation* isolation, TSoundWallAbsorption* absorption);
  // Runs the main window's "Обновить классификаторы" after the tables were re-read.
  void SetReloadDBLists(std::function<void()> reload) { data_.ReloadDBLists = std::move(reload); }

  // ---- Widgets, named for the tests ----
  QTabWidget* PageControl = nullptr;
  QComboBox* CategoryBox = nullptr;
  QToolButton* RequeryButton = nullptr;
  QFrame* LevelPanel = nullptr;
  TCataloguePageView& PageView(int page) { return pages_[static_cast<std::size_t>(page - 1)]; }
  // Page 2: the labels of the name edits, the five value edits and their labels, the Ro edit.
  QLabel* NameLabel = nullptr;
  QLabel* SubNameLabel = nullptr;
  std::array<QLabel*, 5> ValueLabels{};
  std::array<QLineEdit*, 5> ValueEdits{};
  QLineEdit* SSRoEdit = nullptr;
  QWidget* SSLevelEdits = nullptr;
  QWidget* SSBandsPanel = nullptr;
  // Page 1: the Ro label and edit.
  QLabel* VentRoLabel = nullptr;
  QLineEdit* VentRoEdit = nullptr;
  // Page 6: the internal references.
  TCatalogueGrid* SubSourceGrid = nullptr;
  QPushButton* SubSourceDeleteButton = nullptr;
  // Page 7: the values of the current diagram.
  TCatalogueGrid* DiagValuesGrid = nullptr;
  // The number of the page shown.
  int ActivePage() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildPage(int number);
  void BuildVentPage(TCataloguePageView& view);
  void BuildSSPage(TCataloguePageView& view);
  void BuildSSGroupsPage(TCataloguePageView& view);
  void BuildKorrScalePage(TCataloguePageView& view);
  void BuildGlushitelPage(TCataloguePageView& view);
  void BuildSourcesPage(TCataloguePageView& view);
  void BuildDiagrammsPage(TCataloguePageView& view);
  void BuildMicrofTipsPage(TCataloguePageView& view);
  void BuildWallPage(TCataloguePageView& view, bool isolation);
  // The record buttons and the pick button of a page in a row.
  QWidget* RecordButtons(TCataloguePageView& view, const QString& pickCaption);
  // The "Источник информации" and "Ссылка в источнике" look-ups of a page.
  void AddReferenceLookups(TCataloguePageView& view, class QFormLayout* form);
  void FillCategoryBox();
  void RefreshPage(int page);
  void RefreshActions();
  void ApplyLocks();
  void ShowPickButtons(bool shown);
  void Pick(int page);
  void PageClicked(int index);

  TAgregatsData data_;
  std::array<TCataloguePageView, kCataloguePageCount> pages_;
  bool building_ = true;
};
