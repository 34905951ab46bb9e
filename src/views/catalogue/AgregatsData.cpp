/*
 * Holds the data side of the catalogue: a data set for each page's table, the detail and look-up
 * sets that depend on them, and the rules for adding, saving, deleting and protecting records.
 * Wire() ties the sets together, so a scroll in a master rebinds its details through FollowMaster
 * and then tells the window by Changed. The record actions work on CurDataSet, which has to be
 * switched together with the page. CurSSGroupID selects the category whose sources are loaded, and
 * FillLists has to set it before SetSSGroupID loads them. Database errors mostly end in Failed,
 * which keeps the text and shows it.
 */
#include "views/catalogue/AgregatsData.h"

#include "platform/UserInteraction.h"

using platform::SqlDataSet;
using platform::SqlValue;

// In page order, so page 1 is entry 0 and page 6 is entry 5.
const std::array<const char*, kCataloguePageCount> kCataloguePageCaptions = {
    "Вентиляторы",         "Источники шума по категориям", "Категории источников", "Шкалы коррекции",
    "Глушители",           "Источники информации",         "Диаграммы направленности",
    "Нормативы",           "Звукоизоляция",                "Звукопоглощение"};

// Centre frequencies of nine octave bands in Hz, from low to high, each about twice the one
// before.
const std::array<const char*, 9> kBandLabels = {"31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000"};

// Asked by LevelPanelClick at the last click of the unlocking; any answer but yes sets the level
// back to 0.
std::string UnlockQuestion() {
  return std::string("Будет включён режим редактирвания записей, критичных для работы приложения.") + "\n\r" +
         "Изменения могут повлиять на работоспособность программы и точность вычислений." + "\n\r" +
         "В случае согласия правообладатель не несёт ответственности за корректность работы приложения." + "\n\r" +
         "Вы согласны перейти в режим редактирования?";
}

// A count of 3 puts "(3 шт.)" into the first line.
std::string CategoryInUseMessage(std::int64_t sourceCount) {
  return "В этой категории содержатся источники шума (" + std::to_string(sourceCount) + " шт.)" + "\n\r" +
         "До удаления этих источников из каталога категорию удалить нельзя!";
}

// isDBA decides the unit in the captions and isLp is passed through untouched. With isDBA true the
// inlet caption reads "на входе, дБА", otherwise "на входе, дБ".
TVentView VentView(bool isDBA, bool isLp) {
  const std::string unit = isDBA ? "дБА" : "дБ";
  return {isLp, "на входе, " + unit, "на выходе, " + unit, "к окружению, " + unit, unit};
}

namespace {

constexpr const char* kSubSourcesOfSource = "select * from SubSources where SourceID=?";

// The marker column of the protected tables; null for the others.
const char* MarkerColumn(const SqlDataSet& set) {
  // The names are compared exactly, including case, and the marker column is called differently in
  // each table. A table not named here has no protected rows.
  const std::string& table = set.TableName();
  if (table == "Sources") return "AgregatTip";
  if (table == "SubSources") return "Tip";
  if (table == "NKorrScale") return "tip";
  if (table == "MicrofTips") return "state";
  return nullptr;
}

// A row is protected when its marker is below zero: -1 protects, 0 and 1 do not. A table without a
// marker, or a result that lacks the column, counts as unprotected.
bool MarkerNegative(const SqlDataSet& set, int row) {
  const char* marker = MarkerColumn(set);
  if (marker == nullptr) return false;
  const int column = set.FieldIndex(marker);
  return column >= 0 && platform::SqlValueToInteger(set.Value(row, column)) < 0;
}

// Gives 0 when there is no current row, no such column or a null in it, so a query parameter taken
// from here is never null. Other values are returned as they are.
SqlValue KeyValueOf(const SqlDataSet& set, const char* column) {
  if (set.RecNo() < 0 || set.FieldIndex(column) < 0) return std::int64_t{0};
  const SqlValue value = set.Field(column);
  return std::holds_alternative<std::monostate>(value) ? SqlValue{std::int64_t{0}} : value;
}

}  // namespace

// Each page with source references has its own SubSources set, because each has to follow the
// SourceID of a different record. CurDataSet starts on the fan table, so it points to a set before
// any page is chosen.
TAgregatsData::TAgregatsData(platform::SqlDatabase& db)
    : VentDataSet(db, "VentList", "VLID", "select *  from VentList order by Firm, Mark"),
      SSDataSet(db, "SSList", "SSID", "select * from SSList where SSGroupID=? order by SSList.Name"),
      SSGroupsDataSet(db, "SSGroups", "SSGroupID", "select * from SSGroups"),
      KorrScaleDataSet(db, "NKorrScale", "KorrID", "select *  from NKorrScale"),
      GlushitelDataSet(db, "GlushitelList", "GLID", "select * from GlushitelList order by Firm,Mark"),
      SourceDataSet(db, "Sources", "SourceID", "select * from Sources order by SourceID"),
      DiagrammsListDataSet(db, "DiagrammsList", "DiagID", "select * from DiagrammsList"),
      MicrofTipsDataSet(db, "MicrofTips", "Tip", "select * from MicrofTips"),
      IsolationDataSet(db, "WallIsolation", "WallIsolationID", "select * from WallIsolation"),
      AbsorptionDataSet(db, "WallAbsorption", "WallAbsorptionID", "select * from WallAbsorption"),
      SubSourceDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      DiagrammsDataSet(db, "Diagramms", "DID", "select * from Diagramms where DiagID=? order by Angle"),
      SSHeaderGroupsDataSet(db, "SSGroups", "SSGroupID", "select * from SSGroups where SSGroupID=?"),
      ComboSSSDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSVentDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboKorrScaleDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSGlushDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSDiagDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSMicTipDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSIsolDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      ComboSSAbsDataSet(db, "SubSources", "SubSourceID", kSubSourcesOfSource),
      CurDataSet(&VentDataSet),
      db_(db) {
  // Queries with a "?" need a value before they are opened. The details get key 0 until their
  // masters stand on a row.
  SSDataSet.SetParams({CurSSGroupID});
  SSHeaderGroupsDataSet.SetParams({CurSSGroupID});
  SubSourceDataSet.SetParams({std::int64_t{0}});
  DiagrammsDataSet.SetParams({std::int64_t{0}});
  for (SqlDataSet* combo : {&ComboSSSDataSet, &ComboSSVentDataSet, &ComboKorrScaleDataSet, &ComboSSGlushDataSet,
                            &ComboSSDiagDataSet, &ComboSSMicTipDataSet, &ComboSSIsolDataSet, &ComboSSAbsDataSet})
    combo->SetParams({std::int64_t{0}});
  Wire();
}

TAgregatsData::~TAgregatsData() = default;

// LastError takes the bare reason; the message puts the general text before it.
void TAgregatsData::Failed(const std::exception& error) {
  LastError = error.what();
  platform::ShowMessage(std::string(kRecordActionFailed) + LastError);
}

// ---- Wiring of masters, details, defaults and protection ----

void TAgregatsData::FollowMaster(SqlDataSet& master, SqlDataSet& detail, const char* masterKey) {
  // The key is bound even when the detail is closed, so that a later Open() already uses it. For
  // example, a master moving from source 4 to source 9 rebinds the detail to 9 and reads it again.
  detail.SetParams({KeyValueOf(master, masterKey)});
  if (!detail.Active()) return;
  try {
    detail.Requery();
  } catch (const std::exception& e) {
    // Reported here and not passed on, since this also runs inside the scroll and field callbacks
    // of the data sets.
    Failed(e);
  }
}

// The window resets this callback when it is destroyed, hence the test.
void TAgregatsData::Changed(int page) {
  if (RecordChanged) RecordChanged(page);
}

void TAgregatsData::WireMaster(SqlDataSet& master, SqlDataSet* detail, const char* detailKey, int page,
                               const char* subSourceColumn) {
  // The detail is read first and the page told second, so the page redraws with the detail rows of
  // the new record. The callbacks hold the master by reference, so both sets must live as long as
  // this object.
  master.AfterScroll = [this, &master, detail, detailKey, page] {
    if (detail != nullptr) FollowMaster(master, *detail, detailKey);
    Changed(page);
  };
  master.OnFieldChange = [this, &master, detail, detailKey, page, subSourceColumn](const std::string& column) {
    if (column == "SourceID" && subSourceColumn != nullptr) {
      // A reference never points into another source.
      master.SetField(subSourceColumn, SqlValue{});
      if (detail != nullptr) FollowMaster(master, *detail, detailKey);
    }
    // Reported for any column, since captions and visibility can depend on flags such as isLp or
    // isDBA.
    Changed(page);
  };
  // The level is asked at each call, so unlocking and locking take effect without wiring again.
  if (MarkerColumn(master) != nullptr)
    master.ReadOnlyRow = [this, &master](int row) { return !CriticalEditing() && MarkerNegative(master, row); };
}

// The last argument names the column holding the reference inside the source, which is SubSourceID
// in some tables and SourceSubID in others. It must agree with SubSourceColumn(), and the detail
// with SubSourceListOfPage().
void TAgregatsData::Wire() {
  WireMaster(VentDataSet, &ComboSSVentDataSet, "SourceID", kPageVent, "SubSourceID");
  WireMaster(SSDataSet, &ComboSSSDataSet, "SourceID", kPageSS, "SubSourceID");
  WireMaster(SSGroupsDataSet, nullptr, nullptr, kPageSSGroups, nullptr);
  WireMaster(KorrScaleDataSet, &ComboKorrScaleDataSet, "SourceID", kPageKorrScale, "SourceSubID");
  WireMaster(GlushitelDataSet, &ComboSSGlushDataSet, "SourceID", kPageGlushitel, "SubSourceID");
  WireMaster(SourceDataSet, &SubSourceDataSet, "SourceID", kPageSources, nullptr);
  WireMaster(DiagrammsListDataSet, &DiagrammsDataSet, "DiagID", kPageDiagramms, nullptr);
  // The diagram's own look-up list follows its SourceID too.
  DiagrammsListDataSet.OnFieldChange = [this](const std::string& column) {
    if (column == "SourceID") {
      DiagrammsListDataSet.SetField("SubSourceID", SqlValue{});
      FollowMaster(DiagrammsListDataSet, ComboSSDiagDataSet, "SourceID");
    }
    Changed(kPageDiagramms);
  };
  // A diagram has two details, its values and its look-up list, while WireMaster serves one. The
  // handler it installed is therefore kept and called after the look-up list has moved, and that
  // handler also reports the page.
  auto diagrammScrolled = DiagrammsListDataSet.AfterScroll;
  DiagrammsListDataSet.AfterScroll = [this, diagrammScrolled] {
    FollowMaster(DiagrammsListDataSet, ComboSSDiagDataSet, "SourceID");
    diagrammScrolled();
  };
  WireMaster(MicrofTipsDataSet, &ComboSSMicTipDataSet, "SourceID", kPageMicrofTips, "SubSourceID");
  WireMaster(IsolationDataSet, &ComboSSIsolDataSet, "SourceID", kPageIsolation, "SourceSubID");
  WireMaster(AbsorptionDataSet, &ComboSSAbsDataSet, "SourceID", kPageAbsorption, "SourceSubID");
  // These three sets are details without details of their own, so they just report the page that
  // displays them.
  SubSourceDataSet.AfterScroll = [this] { Changed(kPageSources); };
  SubSourceDataSet.ReadOnlyRow = [this](int row) { return !CriticalEditing() && MarkerNegative(SubSourceDataSet, row); };
  DiagrammsDataSet.AfterScroll = [this] { Changed(kPageDiagramms); };
  SSHeaderGroupsDataSet.AfterScroll = [this] { Changed(kPageSS); };

  // New records start with their flags at 0 and not null.
  VentDataSet.OnNewRecord = [this] {
    VentDataSet.SetField("isLp", std::int64_t{0});
    VentDataSet.SetField("isDBA", std::int64_t{0});
  };
  SSDataSet.OnNewRecord = [this] {
    // The set is filtered by category, so a record without this key would vanish from it at the
    // next requery.
    SSDataSet.SetField("SSGroupID", CurSSGroupID);
    SSDataSet.SetField("isLp", std::int64_t{0});
    SSDataSet.SetField("isOktav", std::int64_t{0});
    SSDataSet.SetField("isAkorr", std::int64_t{0});
  };
  GlushitelDataSet.OnNewRecord = [this] { GlushitelDataSet.SetField("useL", std::int64_t{0}); };
  // Ties the new reference to the source the master stands on; the diagram values below get their
  // DiagID in the same way.
  SubSourceDataSet.OnNewRecord = [this] { SubSourceDataSet.SetField("SourceID", KeyValueOf(SourceDataSet, "SourceID")); };
  DiagrammsDataSet.OnNewRecord = [this] {
    DiagrammsDataSet.SetField("DiagID", KeyValueOf(DiagrammsListDataSet, "DiagID"));
  };
}

// ---- Frame ----

std::vector<SqlDataSet*> TAgregatsData::OpenOrder() {
  // Lists masters ahead of their details: Sources before SubSources, DiagrammsList before
  // Diagramms. A new data set belongs both here and in RequeryOrder(), which holds the same 21
  // sets in another order.
  return {&VentDataSet,          &SSDataSet,           &SSGroupsDataSet,       &SSHeaderGroupsDataSet,
          &SourceDataSet,        &SubSourceDataSet,    &GlushitelDataSet,      &KorrScaleDataSet,
          &MicrofTipsDataSet,    &DiagrammsListDataSet, &DiagrammsDataSet,     &IsolationDataSet,
          &AbsorptionDataSet,    &ComboSSSDataSet,     &ComboSSVentDataSet,    &ComboKorrScaleDataSet,
          &ComboSSGlushDataSet,  &ComboSSDiagDataSet,  &ComboSSMicTipDataSet,  &ComboSSIsolDataSet,
          &ComboSSAbsDataSet};
}

std::vector<SqlDataSet*> TAgregatsData::RequeryOrder() {
  return {&VentDataSet,         &SSDataSet,           &SSGroupsDataSet,       &SourceDataSet,
          &SubSourceDataSet,    &GlushitelDataSet,    &KorrScaleDataSet,      &MicrofTipsDataSet,
          &DiagrammsDataSet,    &DiagrammsListDataSet, &IsolationDataSet,     &AbsorptionDataSet,
          &ComboSSSDataSet,     &ComboSSVentDataSet,  &ComboKorrScaleDataSet, &ComboSSGlushDataSet,
          &ComboSSDiagDataSet,  &ComboSSMicTipDataSet, &ComboSSIsolDataSet,   &ComboSSAbsDataSet,
          &SSHeaderGroupsDataSet};
}

// FillLists comes first because it picks the category, and SetSSGroupID last because it loads that
// category's records. CurPage 0 means that no page has been chosen yet, and Level 0 starts with
// the protection on.
void TAgregatsData::Create() {
  CurPage = 0;
  FillLists();
  OpenTabes();
  SetSSGroupID();
  Level = 0;
}

// Stops at the first set that cannot be opened: the ones after it are not tried and the details
// are not rebound.
bool TAgregatsData::OpenTabes() {
  try {
    for (SqlDataSet* set : OpenOrder()) set->Open();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  // The details follow the rows their masters stand on once both are open.
  FollowMaster(SourceDataSet, SubSourceDataSet, "SourceID");
  FollowMaster(DiagrammsListDataSet, DiagrammsDataSet, "DiagID");
  FollowMaster(VentDataSet, ComboSSVentDataSet, "SourceID");
  FollowMaster(SSDataSet, ComboSSSDataSet, "SourceID");
  FollowMaster(KorrScaleDataSet, ComboKorrScaleDataSet, "SourceID");
  FollowMaster(GlushitelDataSet, ComboSSGlushDataSet, "SourceID");
  FollowMaster(DiagrammsListDataSet, ComboSSDiagDataSet, "SourceID");
  FollowMaster(MicrofTipsDataSet, ComboSSMicTipDataSet, "SourceID");
  FollowMaster(IsolationDataSet, ComboSSIsolDataSet, "SourceID");
  FollowMaster(AbsorptionDataSet, ComboSSAbsDataSet, "SourceID");
  return true;
}

// Page 0, which the window reports when no tab is current, falls to the default and gives the
// fans.
SqlDataSet& TAgregatsData::DataSetOfPage(int page) {
  switch (page) {
    case kPageSS: return SSDataSet;
    case kPageSSGroups: return SSGroupsDataSet;
    case kPageKorrScale: return KorrScaleDataSet;
    case kPageGlushitel: return GlushitelDataSet;
    case kPageSources: return SourceDataSet;
    case kPageDiagramms: return DiagrammsListDataSet;
    case kPageMicrofTips: return MicrofTipsDataSet;
    case kPageIsolation: return IsolationDataSet;
    case kPageAbsorption: return AbsorptionDataSet;
    default: return VentDataSet;
  }
}

// Adding, editing, saving and deleting act on this set, so a page change that skips this call
// would send them to the table of the previous page.
void TAgregatsData::SetCurDataSet(int activePage) { CurDataSet = &DataSetOfPage(activePage); }

void TAgregatsData::SetCurPage(int page) {
  CurPage = page;
  SetCurDataSet(page);
}

void TAgregatsData::FillLists() {
  try {
    // Read into a local list first, so a failed query leaves the old categories and the current
    // choice as they were.
    std::vector<std::pair<std::int64_t, std::string>> groups;
    platform::SqlQuery query(db_, "select SSGroupID,GroupName from SSGroups");
    while (query.Next()) groups.emplace_back(query.AsInteger(0), query.AsText(1));
    SSGroups = std::move(groups);
  } catch (const std::exception& e) {
    Failed(e);
    return;
  }
  // The choice returns to the first category, or to 0 when there is none. Create() and
  // RequeryTables() call SetSSGroupID() next to load its records.
  CurSSGroupID = SSGroups.empty() ? 0 : SSGroups.front().first;
  if (CategoriesChanged) CategoriesChanged();
}

// Loads the sources of CurSSGroupID together with the header row that gives their titles. Both
// sets must change together, or SSViewFor would label the values of one category with the titles
// of another.
void TAgregatsData::SetSSGroupID() {
  try {
    SSDataSet.SetParams({CurSSGroupID});
    SSDataSet.Close();
    SSDataSet.Open();
    SSHeaderGroupsDataSet.SetParams({CurSSGroupID});
    SSHeaderGroupsDataSet.Close();
    SSHeaderGroupsDataSet.Open();
  } catch (const std::exception& e) {
    Failed(e);
  }
  FollowMaster(SSDataSet, ComboSSSDataSet, "SourceID");
  Changed(kPageSS);
}

void TAgregatsData::ChooseCategory(int index) {
  // A box without a selection gives -1, which leaves the category unchanged.
  if (index < 0 || index >= static_cast<int>(SSGroups.size())) return;
  CurSSGroupID = SSGroups[static_cast<std::size_t>(index)].first;
  SetSSGroupID();
}

std::string TAgregatsData::CurrentCategoryText() const {
  for (const auto& [id, name] : SSGroups)
    if (id == CurSSGroupID) return name;
  // Empty when the current id is not in the list, as with id 0 and no categories.
  return {};
}

void TAgregatsData::ClearPick() {
  SenderSnd = nullptr;
  SenderForm = nullptr;
  SenderObj = nullptr;
}

// ---- Record actions ----

void TAgregatsData::AddNewRec() {
  if (CurDataSet == nullptr || !CurDataSet->Active()) return;
  CurDataSet->Insert();
  // Switches off adding until SaveRec ends this insert; the window shows it at its next
  // RefreshActions.
  AddNewRecEnabled = false;
}

void TAgregatsData::EditRec() {
  if (CurDataSet == nullptr || Locked(*CurDataSet)) return;
  CurDataSet->Edit();
  EditRecEnabled = false;
}

void TAgregatsData::SaveRec() {
  SqlDataSet& set = *CurDataSet;
  if (set.Editing()) {
    // Read before Post(), which may end the insert state.
    const bool inserting = set.GetState() == SqlDataSet::State::Insert;
    try {
      set.Post();
      if (inserting) {
        // A new record is read back from the table, so values set by the database show up as well.
        set.Requery();
        set.Last();
      }
      // The category list and the titles of the sources page come from this table, so they have to
      // be loaded again too.
      if (&set == &SSGroupsDataSet) RequeryTables();
    } catch (const std::exception& e) {
      // A refused save is cancelled without a message: the set browses again and shows the table
      // as it stands; the reason stays in LastError.
      LastError = e.what();
      set.Cancel();
    }
  }
  // Both actions come back after a refused save as well, since Cancel() has ended the edit.
  AddNewRecEnabled = true;
  EditRecEnabled = true;
}

// Guards the deletion of a category: with 3 sources left it shows the message with that number and
// returns true, and DeleteRec stops. A query without a value counts as 0.
bool TAgregatsData::CategoryHasSources() {
  const std::int64_t count = platform::SqlValueToInteger(
      db_.QueryValue("select count(*) from SSList where SSGroupID=?", {KeyValueOf(SSGroupsDataSet, "SSGroupID")})
          .value_or(SqlValue{std::int64_t{0}}));
  if (count < 1) return false;
  platform::ShowMessage(CategoryInUseMessage(count));
  return true;
}

// Removes the values first and the diagram after them in one transaction. Commit is reached when
// both statements have succeeded, so values are not left without their diagram.
bool TAgregatsData::DeleteDiagramm() {
  try {
    platform::SqlTransaction transaction(db_);
    const SqlValue id = KeyValueOf(DiagrammsListDataSet, "DiagID");
    db_.Execute("delete from Diagramms where DiagID=?", {id});
    db_.Execute("delete from DiagrammsList where DiagID=?", {id});
    transaction.Commit();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  // The deletion is already committed here, so a failed reading is reported but the result stays
  // true.
  try {
    DiagrammsListDataSet.Requery();
  } catch (const std::exception& e) {
    Failed(e);
  }
  return true;
}

bool TAgregatsData::DeleteRec() {
  SqlDataSet& set = *CurDataSet;
  // The lock is tested before the question, so nobody is asked about a record that cannot be
  // deleted.
  if (set.RecNo() < 0 || !CanDelete(set)) return false;
  if (!platform::AskYes(kAskDeleteRecord)) return false;
  try {
    // Diagrams leave by their own way, because their values in the other table must go with them.
    if (&set == &DiagrammsListDataSet) return DeleteDiagramm();
    if (&set == &SSGroupsDataSet && CategoryHasSources()) return false;
    if (!set.Delete()) return false;
    if (&set == &SSGroupsDataSet) RequeryTables();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  return true;
}

// Reads the tables again and opens those still closed. After an error the lists and ReloadDBLists
// are skipped, so the main window does not reload from a half-read state. On success the category
// goes back to the first one, because FillLists resets it.
bool TAgregatsData::RequeryTables() {
  try {
    for (SqlDataSet* set : RequeryOrder())
      if (set->Active()) set->Requery(); else set->Open();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  FillLists();
  SetSSGroupID();
  if (ReloadDBLists) ReloadDBLists();
  return true;
}

// Reads the sources and the look-up sets named here without touching the record sets of the other
// pages, and does not run ReloadDBLists.
bool TAgregatsData::RequeryCombos() {
  try {
    for (SqlDataSet* set : {&SourceDataSet, &ComboSSSDataSet, &ComboSSVentDataSet, &ComboKorrScaleDataSet,
                            &ComboSSGlushDataSet, &ComboSSDiagDataSet, &ComboSSMicTipDataSet})
      set->Requery();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
  FillLists();
  return true;
}

// ---- Page 6 and page 7 own buttons ----

void TAgregatsData::AddSubSource() { SubSourceDataSet.Insert(); }

namespace {

// Saves a row of a detail grid. Unlike SaveRec it shows the reason of a refusal through the given
// function before cancelling. Does nothing when no edit is open.
void PostAndFollow(SqlDataSet& set, const std::function<void(const std::exception&)>& failed) {
  if (!set.Editing()) return;
  const bool inserting = set.GetState() == SqlDataSet::State::Insert;
  try {
    set.Post();
  } catch (const std::exception& e) {
    failed(e);
    set.Cancel();
    return;
  }
  if (!inserting) return;
  // The row is already saved at this point, so an error here concerns the display alone and
  // nothing is cancelled.
  try {
    set.Requery();
    set.Last();
  } catch (const std::exception& e) {
    failed(e);
  }
}

}  // namespace

void TAgregatsData::SaveSubSource() { PostAndFollow(SubSourceDataSet, [this](const std::exception& e) { Failed(e); }); }

bool TAgregatsData::DeleteSubSource() {
  // Protected references are refused without a message, before the question.
  if (SubSourceDataSet.RecNo() < 0 || !CanDelete(SubSourceDataSet)) return false;
  if (!platform::AskYes(kAskDeleteRecord)) return false;
  try {
    return SubSourceDataSet.Delete();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
}

void TAgregatsData::AddDiagrammValue() {
  // A value takes its DiagID from the current diagram; without one it would get key 0 and belong
  // to none.
  if (DiagrammsListDataSet.RecNo() < 0) return;
  DiagrammsDataSet.Insert();
}

void TAgregatsData::SaveDiagrammValue() { PostAndFollow(DiagrammsDataSet, [this](const std::exception& e) { Failed(e); }); }

bool TAgregatsData::DeleteDiagrammValue() {
  // No lock is tested, since the Diagramms table has no marker column.
  if (DiagrammsDataSet.RecNo() < 0) return false;
  if (!platform::AskYes(kAskDeleteRecord)) return false;
  try {
    return DiagrammsDataSet.Delete();
  } catch (const std::exception& e) {
    Failed(e);
    return false;
  }
}

// ---- Protection ----

void TAgregatsData::LevelPanelClick(int activePage) {
  // Clicks count on the noise source page alone; one click on the panel from another page clears
  // the count and ends an unlocked state.
  if (activePage != kPageSS) {
    Level = 0;
    return;
  }
  if (Level < kUnlockClicks) ++Level;
  // Earlier clicks are just counted. The one that brings Level to kUnlockClicks asks the question:
  // yes keeps the level and reads the tables again, no starts from 0. As the level stops there, a
  // further click asks again and can lock.
  if (Level < kUnlockClicks) return;
  if (platform::AskYes(UnlockQuestion()))
    RequeryTables();
  else
    Level = 0;
}

bool TAgregatsData::Locked(const SqlDataSet& set) const {
  // A record being inserted has to stay editable whatever its marker, and without a current row
  // there is nothing to protect.
  if (set.GetState() == SqlDataSet::State::Insert || set.RecNo() < 0) return false;
  return !CriticalEditing() && MarkerNegative(set, set.RecNo());
}

bool TAgregatsData::CanDelete(const SqlDataSet& set) const { return !Locked(set); }

// ---- Page rules ----

TVentView TAgregatsData::CurrentVentView() const {
  return VentView(VentDataSet.AsBoolean("isDBA"), VentDataSet.AsBoolean("isLp"));
}

// Builds the captions and visibility from the three flags. With isLp true and isAkorr false the
// band caption is "УЗД источника, дБ" and the Ro edit is shown. isOktav chooses between the nine
// bands and the single level edits, so one of the two is visible, not both.
TSSView TAgregatsData::SSViewFor(bool isLp, bool isAkorr, bool isOktav) const {
  TSSView view;
  const std::string word = isLp ? "УЗД" : "УЗМ";
  view.RoVisible = isLp;
  view.BandCaption = word + (isAkorr ? " источника, дБА" : " источника, дБ");
  view.AxisTitle = isAkorr ? "дБА" : "дБ";
  view.BandsVisible = isOktav;
  view.LevelEditsVisible = !isOktav;
  // Without a category row the titles and value flags keep the defaults of TSSView.
  if (SSHeaderGroupsDataSet.Active() && SSHeaderGroupsDataSet.RecNo() >= 0) {
    view.HasCategory = true;
    view.NameTitle = SSHeaderGroupsDataSet.AsText("NameTitle");
    view.SubNameTitle = SSHeaderGroupsDataSet.AsText("SubNameTitle");
    for (int k = 1; k <= 5; ++k) {
      // Columns are numbered from 1 and the arrays from 0: k = 3 reads UseVal3 and Val3Title into
      // entry 2.
      const std::string n = std::to_string(k);
      view.ValueVisible[static_cast<std::size_t>(k - 1)] = SSHeaderGroupsDataSet.AsBoolean("UseVal" + n);
      view.ValueTitles[static_cast<std::size_t>(k - 1)] = SSHeaderGroupsDataSet.AsText("Val" + n + "Title");
    }
  }
  return view;
}

TSSView TAgregatsData::CurrentSSView() const {
  return SSViewFor(SSDataSet.AsBoolean("isLp"), SSDataSet.AsBoolean("isAkorr"), SSDataSet.AsBoolean("isOktav"));
}

std::vector<platform::SqlLookupItem> TAgregatsData::SourceLookup() {
  // Has its own query, so reading the list does not move the current row of SourceDataSet.
  return platform::ReadLookup(db_, "select SourceID, ShortName from Sources order by SourceID");
}

// The categories and the sources themselves refer to no source, so those pages give null. The
// pairs must match the wiring in Wire(), or a page would offer the references of another page's
// record.
platform::SqlDataSet* TAgregatsData::SubSourceListOfPage(int page) {
  switch (page) {
    case kPageVent: return &ComboSSVentDataSet;
    case kPageSS: return &ComboSSSDataSet;
    case kPageKorrScale: return &ComboKorrScaleDataSet;
    case kPageGlushitel: return &ComboSSGlushDataSet;
    case kPageDiagramms: return &ComboSSDiagDataSet;
    case kPageMicrofTips: return &ComboSSMicTipDataSet;
    case kPageIsolation: return &ComboSSIsolDataSet;
    case kPageAbsorption: return &ComboSSAbsDataSet;
    default: return nullptr;
  }
}

// Offers the references of the source chosen in the page's current record, as FollowMaster last
// loaded them. Rows are read by number, so the set is not scrolled. The list is empty for a page
// without references or when a column is missing.
std::vector<platform::SqlLookupItem> TAgregatsData::SubSourceLookup(int page) {
  std::vector<platform::SqlLookupItem> items;
  const SqlDataSet* list = SubSourceListOfPage(page);
  if (list == nullptr) return items;
  const int key = list->FieldIndex("SubSourceID");
  const int text = list->FieldIndex("SubLink");
  if (key < 0 || text < 0) return items;
  for (int r = 0; r < list->RecordCount(); ++r)
    items.push_back({platform::SqlValueToInteger(list->Value(r, key)), platform::SqlValueToText(list->Value(r, text))});
  return items;
}

// Null tells that the page has no such reference. The three tables with the other spelling must be
// named here, since the default answers SubSourceID.
const char* TAgregatsData::SubSourceColumn(int page) {
  switch (page) {
    case kPageKorrScale:
    case kPageIsolation:
    case kPageAbsorption: return "SourceSubID";
    case kPageSSGroups:
    case kPageSources: return nullptr;
    default: return "SubSourceID";
  }
}
