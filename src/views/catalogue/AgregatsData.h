#pragma once
// What the catalogue window edits, without the window: the data sets of its ten pages over the
// reference database with their details and look-up lists, the current page and data set, the
// shared record actions, the source categories, the protection of records the program relies on
// (a negative marker column) and the page rules that decide captions and visible fields. The
// window (Agregats.h) shows it and calls it; tests drive it directly.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SqlDataSet.h"

class TSoundObj;
class TWorld;
struct TSoundWallAbsorption;
struct TSoundWallIsolation;
class ICatalogueRequester;

// Page numbers (the tags callers pass).
enum TCataloguePage : int {
  kPageVent = 1,
  kPageSS = 2,
  kPageSSGroups = 3,
  kPageKorrScale = 4,
  kPageGlushitel = 5,
  kPageSources = 6,
  kPageDiagramms = 7,
  kPageMicrofTips = 8,
  kPageIsolation = 9,
  kPageAbsorption = 10,
};
inline constexpr int kCataloguePageCount = 10;

// The page captions, by page number - 1.
extern const std::array<const char*, kCataloguePageCount> kCataloguePageCaptions;

inline constexpr const char* kCatalogueCaption = "Каталог";
inline constexpr const char* kAskDeleteRecord = "Вы действительно хотите удалить выделенную запись?";
inline constexpr const char* kPickFailed = "Не удалось произвести выбор!";
inline constexpr const char* kRecordActionFailed = "Не удалось выполнить действие со справочником: ";
// The clicks on the bottom bar's panel, with the second page active, that ask for the editing
// mode of protected records.
inline constexpr int kUnlockClicks = 5;
// The question before that mode; lines joined by line feed and carriage return.
std::string UnlockQuestion();
// The message that keeps a category with sources.
std::string CategoryInUseMessage(std::int64_t sourceCount);

// The nine octave bands of the band-edit rows and charts.
extern const std::array<const char*, 9> kBandLabels;

// Captions of the fan page by its two flags.
struct TVentView {
  bool RoVisible = false;
  std::string InCaption;
  std::string OutCaption;
  std::string OkrCaption;
  std::string AxisTitle;
};
TVentView VentView(bool isDBA, bool isLp);

// What the page of sources by category shows for a source record and its category.
struct TSSView {
  bool RoVisible = false;
  std::string BandCaption;
  std::string AxisTitle;
  // Octave entry: the band row and the "Oktav" series with the band labels; else the La and Lmax
  // edits and the "Lall" series.
  bool BandsVisible = false;
  bool LevelEditsVisible = true;
  // The category's titles, when the category exists.
  bool HasCategory = false;
  std::string NameTitle;
  std::string SubNameTitle;
  std::array<bool, 5> ValueVisible{};
  std::array<std::string, 5> ValueTitles{};
};

class TAgregatsData {
 public:
  // Builds the data sets on the connection; nothing is read yet (Create reads).
  explicit TAgregatsData(platform::SqlDatabase& db);
  ~TAgregatsData();
  TAgregatsData(const TAgregatsData&) = delete;
  TAgregatsData& operator=(const TAgregatsData&) = delete;

  platform::SqlDatabase& Database() { return db_; }

  // The data sets of the pages.
  platform::SqlDataSet VentDataSet;
  platform::SqlDataSet SSDataSet;
  platform::SqlDataSet SSGroupsDataSet;
  platform::SqlDataSet KorrScaleDataSet;
  platform::SqlDataSet GlushitelDataSet;
  platform::SqlDataSet SourceDataSet;
  platform::SqlDataSet DiagrammsListDataSet;
  platform::SqlDataSet MicrofTipsDataSet;
  platform::SqlDataSet IsolationDataSet;
  platform::SqlDataSet AbsorptionDataSet;
  // Details and the category header.
  platform::SqlDataSet SubSourceDataSet;
  platform::SqlDataSet DiagrammsDataSet;
  platform::SqlDataSet SSHeaderGroupsDataSet;
  // The places cited inside the record's source, one list per page with a literature reference
  // (pages 2, 1, 4, 5, 7, 8, 9 and 10).
  platform::SqlDataSet ComboSSSDataSet;
  platform::SqlDataSet ComboSSVentDataSet;
  platform::SqlDataSet ComboKorrScaleDataSet;
  platform::SqlDataSet ComboSSGlushDataSet;
  platform::SqlDataSet ComboSSDiagDataSet;
  platform::SqlDataSet ComboSSMicTipDataSet;
  platform::SqlDataSet ComboSSIsolDataSet;
  platform::SqlDataSet ComboSSAbsDataSet;

  // ---- State ----
  platform::SqlDataSet* CurDataSet = nullptr;
  int CurPage = 0;
  int Level = 0;
  std::int64_t CurSSGroupID = 0;
  std::vector<std::pair<std::int64_t, std::string>> SSGroups;
  // The pick in progress: the source, the requesting window, the world and the construction
  // record a pick writes into.
  TSoundObj* SenderSnd = nullptr;
  ICatalogueRequester* SenderForm = nullptr;
  TWorld* SenderObj = nullptr;
  TSoundWallAbsorption* PAbsorption = nullptr;
  TSoundWallIsolation* PIsolation = nullptr;
  bool AddNewRecEnabled = true;
  bool EditRecEnabled = true;
  // The reason of the last record action that failed; each failure is told as it happens.
  std::string LastError;

  // Runs the main window's "Обновить классификаторы" at the end of RequeryTables.
  std::function<void()> ReloadDBLists;
  // Told when a page's current record or one of its fields changed (the window refreshes it).
  std::function<void(int page)> RecordChanged;
  // Told when the category list was rebuilt.
  std::function<void()> CategoriesChanged;

  // ---- Frame ----
  // The creation sequence: categories, every data set opened, the category's sources.
  void Create();
  // Opens every data set not open yet, in the window's order; the first failure ends the run.
  bool OpenTabes();
  // The data set of a page; pages outside 2..10 give VentDataSet.
  platform::SqlDataSet& DataSetOfPage(int page);
  void SetCurDataSet(int activePage);
  // The page a caller opens: stored in CurPage and made current.
  void SetCurPage(int page);
  // A page the person chose by its tab.
  void PageChosen(int page) { SetCurPage(page); }
  // Re-reads the category list (item 0 becomes current; 0 without categories).
  void FillLists();
  // The sources and the header of category CurSSGroupID.
  void SetSSGroupID();
  // The category of the box item index.
  void ChooseCategory(int index);
  // The category box's current text.
  std::string CurrentCategoryText() const;
  bool Picking() const { return SenderSnd != nullptr || SenderObj != nullptr; }
  // Closing the window ends a pick.
  void ClearPick();

  // ---- Record actions on CurDataSet ----
  void AddNewRec();
  void EditRec();
  void SaveRec();
  // Asks, then deletes (a diagram with its angle rows, a category only without sources). True
  // when a record went.
  bool DeleteRec();
  // Re-reads every table, the categories, then the main window's reference lists. False on the
  // first failure (the rest is not re-read).
  bool RequeryTables();
  bool RequeryCombos();

  // ---- Internal references of page 6 and the diagram values of page 7 ----
  void AddSubSource();
  void SaveSubSource();
  bool DeleteSubSource();
  void AddDiagrammValue();
  void SaveDiagrammValue();
  bool DeleteDiagrammValue();

  // ---- Protection of records the program relies on ----
  bool CriticalEditing() const { return Level >= kUnlockClicks; }
  // A click on the panel at the right of the bottom bar while activePage is shown.
  void LevelPanelClick(int activePage);
  // The current record of the set carries a negative marker and the editing mode is off.
  bool Locked(const platform::SqlDataSet& set) const;
  // Whether "Удалить" of the set may be pressed now.
  bool CanDelete(const platform::SqlDataSet& set) const;

  // ---- Page rules ----
  TVentView CurrentVentView() const;
  TSSView CurrentSSView() const;
  // The rule with flags taken from the check boxes rather than the record.
  TSSView SSViewFor(bool isLp, bool isAkorr, bool isOktav) const;
  // The look-up list of literature sources (SourceID -> ShortName).
  std::vector<platform::SqlLookupItem> SourceLookup();
  // The places of the page's record (SubSourceID -> SubLink), from the page's own list.
  std::vector<platform::SqlLookupItem> SubSourceLookup(int page);
  platform::SqlDataSet* SubSourceListOfPage(int page);
  // The sub-source column of a page's table (SubSourceID, or SourceSubID in the older tables).
  static const char* SubSourceColumn(int page);

  // ---- Picks (CataloguePicks.cpp) ----
  // The pick button of a page: copies the current record into SenderSnd or into the construction
  // record. True when the window is to close; a failure shows kPickFailed and gives false.
  bool Pick(int page);

 private:
  // The failure of a record action: kept in LastError and told.
  void Failed(const std::exception& error);
  void Wire();
  void WireMaster(platform::SqlDataSet& master, platform::SqlDataSet* detail, const char* detailKey, int page,
                  const char* subSourceColumn);
  void WireDetail(platform::SqlDataSet& master, platform::SqlDataSet& detail, const char* masterKey);
  void FollowMaster(platform::SqlDataSet& master, platform::SqlDataSet& detail, const char* masterKey);
  void Changed(int page);
  std::vector<platform::SqlDataSet*> OpenOrder();
  std::vector<platform::SqlDataSet*> RequeryOrder();
  bool CategoryHasSources();
  bool DeleteDiagramm();
  bool PickForSound(int page);
  void PickConstruction(int page);

  platform::SqlDatabase& db_;
};
