// The catalogue's data without its window: pages and data sets, record actions, categories,
// protection of the records the program relies on, page rules and the picks into a noise source
// and into construction records. Against a copy of the shipped reference database with a few
// rows added.
#include "views/catalogue/AgregatsData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "daylight/KEOLib.h"
#include "daylight/KEOTablesFixture.h"
#include "support/TestPaths.h"

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/catalogue/CatalogueDatabaseFixture.h"
#include "views/catalogue/CatalogueRequester.h"
#include "views/catalogue/ReferenceReload.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/InteriorFixtures.h"

using platform::Answer;
using platform::SqlDataSet;
using platform::SqlValue;

namespace {

// Category 90 with three sources, category 91 empty (UseVal1 and UseVal3), a fan, a silencer,
// a diagram without rows and a correction scale of the user's own.
constexpr const char* kFixtureRows = R"sql(
  insert into SSGroups (SSGroupID, GroupName, NameTitle, SubNameTitle, Val1Title, Val2Title, Val3Title, Val4Title, Val5Title,
    UseVal1, UseVal2, UseVal3, UseVal4, UseVal5)
    values (90, 'Тестовая категория', 'Агрегат', 'Марка', 'П1', 'П2', 'П3', 'П4', 'П5', 1, 0, 1, 0, 0),
           (91, 'Пустая категория', 'Н', 'С', 'В1', 'В2', 'В3', '', '', 1, 0, 1, 0, 0);
  insert into SSList (SSID, SSGroupID, Name, SubName, isOktav, isAkorr, isLp, Ro, SourceID, SubSourceID,
    SrcWidth, SrcLength, SrcHeight, La, Lmax, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8)
    values (900, 90, 'Насос', 'Н-1', 1, 1, 1, 7.5, 2, 0, 1, 2, 3, 71, 80, 1, 2, 3, 4, 5, 6, 7, 8, 9),
           (901, 90, 'Компрессор', 'К-2', 0, 0, 0, 0, 2, 0, 0, 0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
           (902, 90, 'Дизель', 'Д-3', 0, 0, 0, 0, 2, 0, 0, 0, 0, 90, 95, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  insert into VentList (VLID, Firm, Mark, isDBA, isLp, Ro,
    KatIn0, KatIn1, KatIn2, KatIn3, KatIn4, KatIn5, KatIn6, KatIn7, KatIn8,
    KatOut0, KatOut1, KatOut2, KatOut3, KatOut4, KatOut5, KatOut6, KatOut7, KatOut8,
    KatOkr0, KatOkr1, KatOkr2, KatOkr3, KatOkr4, KatOkr5, KatOkr6, KatOkr7, KatOkr8, SourceID, SubSourceID)
    values (900, 'A', 'B', 1, 1, 2.5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28,
            30, 31, 32, 33, 34, 35, 36, 37, 38, 4, 1);
  insert into GlushitelList (GLID, Firm, Mark, isDba, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8, KatAll, useL, SourceID, SubSourceID)
    values (900, 'Г', 'М', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 4, 1);
  insert into DiagrammsList (DiagID, Name, SourceID, SubSourceID) values (900, 'Пустая диаграмма', 4, 1);
  insert into NKorrScale (KorrID, SourceID, SourceSubID, Name, Kmin, Kmax, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8, Description, tip)
    values (900, 5, 9, 'Своя шкала', 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'насосы', 0);
)sql";

// Takes the place of the window that opened the catalogue and notes each notification by name, in
// order. Comparing the whole list in a test therefore also shows that nothing else was called.
class RecordingRequester : public ICatalogueRequester {
 public:
  explicit RecordingRequester(Kind kind) : kind_(kind) {}
  Kind RequesterKind() const override { return kind_; }
  void RefreshSndView() override { calls.push_back("RefreshSndView"); }
  void SetGroupName() override { calls.push_back("SetGroupName"); }
  TInspected InspectedObject() const override { return inspected; }
  void ReAddValuseList() override { calls.push_back("ReAddValuseList"); }
  std::vector<std::string> calls;
  // What the requester reports as selected; a test sets its World or its Object before a pick into
  // a construction.
  TInspected inspected;

 private:
  Kind kind_;
};

// Each test gets its own TAgregatsData on the fixture's connection and a world for the picks to
// write into. The base class's dm and answers stand for the database and the person's replies.
class AgregatsDataTest : public cataloguetest::CatalogueDatabaseTest {
 protected:
  AgregatsDataTest() : CatalogueDatabaseTest(kFixtureRows) {
    // The base constructor, given the extra rows, has finished by now, so the connection exists
    // when the data object is made.
    data = std::make_unique<TAgregatsData>(dm.Connection());
    data->Create();
  }
  std::int64_t Count(const std::string& sql) {
    // The result is dereferenced unchecked, so the query has to return a row, as a count(*) does.
    return platform::SqlValueToInteger(*dm.Connection().QueryValue(sql));
  }
  // The data object takes a position in its category list, not an ID, so the ID is looked up
  // first. An ID that is not listed leaves the choice as it was.
  void ChooseCategory(std::int64_t id) {
    for (std::size_t i = 0; i < data->SSGroups.size(); ++i)
      if (data->SSGroups[i].first == id) data->ChooseCategory(static_cast<int>(i));
  }
  // The source is owned by the commander of the world, so it lasts as long as that keeps it; the
  // test only holds a reference.
  TSoundObj& NewSource() { return *world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world)); }

  std::unique_ptr<TAgregatsData> data;
  TWorld world;
};

TEST_F(AgregatsDataTest, EachPageHasItsDataSetAndOtherNumbersTakeTheFans) {
  // Page 1 is the fans' own. Pages 0 and 11 lie outside the known range and have to fall back to
  // the same set, while CurPage still keeps the number given.
  const std::pair<int, SqlDataSet*> pages[] = {
      {0, &data->VentDataSet},  {1, &data->VentDataSet},           {2, &data->SSDataSet},
      {3, &data->SSGroupsDataSet}, {4, &data->KorrScaleDataSet},   {5, &data->GlushitelDataSet},
      {6, &data->SourceDataSet},   {7, &data->DiagrammsListDataSet}, {8, &data->MicrofTipsDataSet},
      {9, &data->IsolationDataSet}, {10, &data->AbsorptionDataSet}, {11, &data->VentDataSet}};
  for (const auto& [page, set] : pages) {
    data->SetCurPage(page);
    EXPECT_EQ(data->CurPage, page);
    EXPECT_EQ(data->CurDataSet, set) << page;
  }
  // These sets have to be open whichever page was chosen last, the look-up and the angle rows
  // included.
  for (SqlDataSet* set : {&data->VentDataSet, &data->SourceDataSet, &data->ComboSSAbsDataSet, &data->DiagrammsDataSet})
    EXPECT_TRUE(set->Active());
}

TEST_F(AgregatsDataTest, TheFirstCategoryIsListedAndAnotherChosenListsItsSources) {
  ASSERT_FALSE(data->SSGroups.empty());
  EXPECT_EQ(data->CurSSGroupID, data->SSGroups.front().first);
  // The three sources were inserted as Насос, Компрессор, Дизель, so Дизель standing first shows
  // that the list is sorted and not in insertion order.
  ChooseCategory(90);
  EXPECT_EQ(data->CurSSGroupID, 90);
  ASSERT_EQ(data->SSDataSet.RecordCount(), 3);
  EXPECT_EQ(data->SSDataSet.AsText("Name"), "Дизель");  // by name
  EXPECT_EQ(data->CurrentCategoryText(), "Тестовая категория");
}

TEST_F(AgregatsDataTest, AnEmptyCategoryTableLeavesTheBoxAndTheSourcesEmpty) {
  // The fixture's data object has already read its categories, so a second one is created to meet
  // the empty table from the start.
  dm.Connection().Execute("delete from SSGroups");
  TAgregatsData empty(dm.Connection());
  empty.Create();
  EXPECT_TRUE(empty.SSGroups.empty());
  EXPECT_EQ(empty.CurSSGroupID, 0);
  // With no category, the chosen ID stays 0 and no source may be listed, although SSList still has
  // its rows.
  EXPECT_TRUE(empty.SSDataSet.Empty());
  EXPECT_FALSE(empty.CurrentSSView().HasCategory);
}

// The same diagram is tried twice: after No all its rows have to be there, after Yes both the
// diagram and its angle rows have to be gone.
TEST_F(AgregatsDataTest, DeletingADiagramTakesItsAngleRowsAndNoKeepsEverything) {
  data->SetCurPage(kPageDiagramms);
  ASSERT_TRUE(data->DiagrammsListDataSet.Locate(1));
  // Without angle rows the zero count further down would prove nothing.
  ASSERT_GT(data->DiagrammsDataSet.RecordCount(), 1);
  // DeleteRec asks while it runs, so the reply has to be queued before the call.
  answers->QueueAnswer(Answer::No);
  EXPECT_FALSE(data->DeleteRec());
  EXPECT_GT(Count("select count(*) from Diagramms where DiagID=1"), 0);
  answers->QueueAnswer(Answer::Yes);
  EXPECT_TRUE(data->DeleteRec());
  EXPECT_EQ(Count("select count(*) from Diagramms where DiagID=1"), 0);
  EXPECT_EQ(Count("select count(*) from DiagrammsList where DiagID=1"), 0);
  EXPECT_FALSE(data->DiagrammsListDataSet.Locate(1));
  EXPECT_EQ(answers->Shown().back().text, kAskDeleteRecord);
}

// Deleting a diagram touches two tables and must be all or nothing. The trigger makes the angle
// rows refuse, and then the entry in DiagrammsList has to stay as well.
TEST_F(AgregatsDataTest, ADiagramWhoseAngleRowsCannotGoStaysWhole) {
  dm.Connection().Execute(
      "create trigger KeepAngles before delete on Diagramms begin select raise(abort, 'kept'); end");
  data->SetCurPage(kPageDiagramms);
  ASSERT_TRUE(data->DiagrammsListDataSet.Locate(1));
  // Counted before the attempt, so that a deletion of only some rows would show too.
  const auto rows = Count("select count(*) from Diagramms where DiagID=1");
  answers->QueueAnswer(Answer::Yes);
  EXPECT_FALSE(data->DeleteRec());
  EXPECT_EQ(Count("select count(*) from Diagramms where DiagID=1"), rows);
  EXPECT_EQ(Count("select count(*) from DiagrammsList where DiagID=1"), 1);
}

TEST_F(AgregatsDataTest, RequeryTablesEndsWithTheReferenceListsReload) {
  int reloads = 0;
  data->ReloadDBLists = [&] { ++reloads; };
  // Written straight through the connection, so the data object cannot know of the row until it
  // queries again.
  dm.Connection().Execute("insert into SSGroups (SSGroupID, GroupName) values (95, 'Новая')");
  EXPECT_TRUE(data->RequeryTables());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(data->SSGroups.back().second, "Новая");
}

// ---- Protection ----

TEST_F(AgregatsDataTest, ProtectedRowsRefuseChangesAndDeletionUntilTheModeIsOn) {
  // One protected table: a label for failure messages, the set, the key of a shipped row, and a
  // text column on which an edit is tried.
  struct Case {
    const char* name;
    SqlDataSet* set;
    std::int64_t protectedKey;
    const char* textColumn;
  };
  const Case cases[] = {{"sources", &data->SourceDataSet, 1, "ShortName"},
                        {"scales", &data->KorrScaleDataSet, 1, "Name"},
                        {"norms", &data->MicrofTipsDataSet, 1, "Name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.set->Locate(c.protectedKey));
    ASSERT_TRUE(data->Locked(*c.set)) << "the shipped row is built in";
    EXPECT_FALSE(data->CanDelete(*c.set));
    // The refusal shows as false from SetField itself, not only later when saving.
    EXPECT_FALSE(c.set->SetField(c.textColumn, std::string("изменено")));
    data->SetCurDataSet(0);
    // Set directly after the page call, so that DeleteRec works on this case's set whichever page
    // would normally show it.
    data->CurDataSet = c.set;
    EXPECT_FALSE(data->DeleteRec());
    // Protection goes by record: with the cursor just on a locked row, a new one in the same set
    // is open to edits. Cancel then drops it so that nothing is left pending for the next case.
    c.set->Insert();
    EXPECT_FALSE(data->Locked(*c.set)) << "a new record is editable";
    c.set->Cancel();
  }
  // A scale of the user's own is editable; a new one can be entered and saved.
  data->SetCurPage(kPageKorrScale);
  // Scale 900 comes from the fixture rows and not from the shipped database, so the same set
  // accepts both its deletion and its editing.
  ASSERT_TRUE(data->KorrScaleDataSet.Locate(900));
  EXPECT_TRUE(data->CanDelete(data->KorrScaleDataSet));
  EXPECT_TRUE(data->KorrScaleDataSet.SetField("Name", std::string("Переименована")));
  data->SaveRec();
  EXPECT_EQ(Count("select count(*) from NKorrScale where Name='Переименована'"), 1);
  // Adding is switched off while a new record is pending and comes back with the save, so a second
  // one cannot be begun in between.
  data->AddNewRec();
  EXPECT_FALSE(data->AddNewRecEnabled);
  data->KorrScaleDataSet.SetField("Name", std::string("Новая шкала"));
  data->SaveRec();
  EXPECT_TRUE(data->AddNewRecEnabled);
  // The cursor has to stand on the record just saved, not on the one selected before it.
  EXPECT_EQ(data->KorrScaleDataSet.AsText("Name"), "Новая шкала");
  EXPECT_EQ(Count("select count(*) from NKorrScale where Name='Новая шкала'"), 1);
}

// Runs the whole cycle: one click short of the limit, a refusal, a second full round with consent,
// and the return of protection.
TEST_F(AgregatsDataTest, FiveClicksOnTheSecondPageAskAndYesLiftsTheLocks) {
  int reloads = 0;
  data->ReloadDBLists = [&] { ++reloads; };
  ASSERT_TRUE(data->KorrScaleDataSet.Locate(1));
  ASSERT_TRUE(data->Locked(data->KorrScaleDataSet));
  // One click fewer than needed; up to here nothing may be asked.
  for (int i = 0; i < kUnlockClicks - 1; ++i) data->LevelPanelClick(kPageSS);
  EXPECT_TRUE(answers->Shown().empty());
  answers->QueueAnswer(Answer::No);
  data->LevelPanelClick(kPageSS);
  ASSERT_EQ(answers->Shown().size(), 1u);
  EXPECT_EQ(answers->Shown()[0].text, UnlockQuestion());
  // The break in the question is a line feed followed by a carriage return, in that order.
  EXPECT_NE(UnlockQuestion().find("приложения.\n\rИзменения"), std::string::npos);
  // No sets the count back to 0, which is why the second round below needs the full number of
  // clicks again.
  EXPECT_EQ(data->Level, 0);
  EXPECT_TRUE(data->Locked(data->KorrScaleDataSet));

  for (int i = 0; i < kUnlockClicks - 1; ++i) data->LevelPanelClick(kPageSS);
  answers->QueueAnswer(Answer::Yes);
  data->LevelPanelClick(kPageSS);
  EXPECT_EQ(reloads, 1) << "the tables were re-read";
  // The row is located again because consent had the tables read anew; the lock is then checked on
  // the current record.
  ASSERT_TRUE(data->KorrScaleDataSet.Locate(1));
  EXPECT_FALSE(data->Locked(data->KorrScaleDataSet));
  EXPECT_TRUE(data->KorrScaleDataSet.SetField("Name", std::string("Правка")));
  // Drops the trial edit before the next click, so that no change is left pending when protection
  // returns.
  data->KorrScaleDataSet.Cancel();
  // A click with another page active turns the protection back on.
  data->LevelPanelClick(kPageVent);
  EXPECT_EQ(data->Level, 0);
  EXPECT_TRUE(data->Locked(data->KorrScaleDataSet));
}

TEST_F(AgregatsDataTest, ClicksOnAnotherPageResetTheCount) {
  for (int i = 0; i < kUnlockClicks - 1; ++i) data->LevelPanelClick(kPageSS);
  // A click with another page active puts the count to 0, so the next one on the second page is
  // number 1 instead of the one that asks.
  data->LevelPanelClick(kPageKorrScale);
  data->LevelPanelClick(kPageSS);
  EXPECT_EQ(data->Level, 1);
  EXPECT_TRUE(answers->Shown().empty());
}

// ---- Page rules ----

TEST_F(AgregatsDataTest, ANewFanStartsWithBothFlagsClearedInDecibels) {
  data->SetCurPage(kPageVent);
  data->AddNewRec();
  EXPECT_EQ(data->VentDataSet.AsInteger("isLp"), 0);
  EXPECT_EQ(data->VentDataSet.AsInteger("isDBA"), 0);
  // The view is worked out from the current record, here the unsaved one with both flags at 0.
  const TVentView view = data->CurrentVentView();
  EXPECT_FALSE(view.RoVisible);
  EXPECT_EQ(view.InCaption, "на входе, дБ");
  EXPECT_EQ(view.OutCaption, "на выходе, дБ");
  EXPECT_EQ(view.OkrCaption, "к окружению, дБ");
  EXPECT_EQ(view.AxisTitle, "дБ");
  // This call takes the flags as arguments, so the opposite captions can be checked without
  // changing a record.
  const TVentView a = VentView(true, true);
  EXPECT_TRUE(a.RoVisible);
  EXPECT_EQ(a.InCaption, "на входе, дБА");
  EXPECT_EQ(a.AxisTitle, "дБА");
}

// A cited place belongs to one information source, so the old place would be wrong under a new
// source and has to become null.
TEST_F(AgregatsDataTest, AnotherInformationSourceClearsTheCitedPlace) {
  data->SetCurPage(kPageGlushitel);
  // The fixture's silencer cites place 1 of source 4; the change to source 5 below makes that pair
  // invalid.
  ASSERT_TRUE(data->GlushitelDataSet.Locate(900));
  EXPECT_EQ(data->GlushitelDataSet.AsInteger("SubSourceID"), 1);
  data->GlushitelDataSet.SetField("SourceID", std::int64_t{5});
  EXPECT_TRUE(data->GlushitelDataSet.IsNull("SubSourceID"));
  // The look-up of places now lists those of source 5.
  for (const auto& item : data->SubSourceLookup(kPageGlushitel))
    EXPECT_EQ(Count("select SourceID from SubSources where SubSourceID=" + std::to_string(item.Key)), 5);
  // Shows that the cleared place reaches the table as null and is not written as 0 or as the old
  // number.
  data->SaveRec();
  EXPECT_EQ(Count("select count(*) from GlushitelList where GLID=900 and SubSourceID is null and SourceID=5"), 1);
}

TEST_F(AgregatsDataTest, ANewSourceTakesTheCategoryAndStartsAsASingleNumber) {
  // Category 91 has no sources, so its ID in the new record can only come from the chosen
  // category, not from a neighbouring row.
  ChooseCategory(91);
  data->SetCurPage(kPageSS);
  data->AddNewRec();
  EXPECT_EQ(data->SSDataSet.AsInteger("SSGroupID"), 91);
  for (const char* flag : {"isLp", "isOktav", "isAkorr"}) EXPECT_EQ(data->SSDataSet.AsInteger(flag), 0) << flag;
  const TSSView view = data->CurrentSSView();
  // Without octave bands the source has a single level, so the level fields are shown and the band
  // fields hidden.
  EXPECT_TRUE(view.LevelEditsVisible);
  EXPECT_FALSE(view.BandsVisible);
  EXPECT_FALSE(view.RoVisible);
  EXPECT_EQ(view.BandCaption, "УЗМ источника, дБ");
  // UseVal1 and UseVal3: the first and third values, with their titles.
  EXPECT_EQ(view.ValueVisible, (std::array<bool, 5>{true, false, true, false, false}));
  EXPECT_EQ(view.ValueTitles[0], "В1");
  EXPECT_EQ(view.ValueTitles[2], "В3");
  EXPECT_EQ(view.NameTitle, "Н");
  data->SSDataSet.SetField("Name", std::string("Новый"));
  data->SaveRec();
  EXPECT_EQ(Count("select count(*) from SSList where SSGroupID=91 and Name='Новый'"), 1);
  // The view for all three flags set is asked for directly; the two groups of fields then change
  // places and the captions turn to дБА.
  const TSSView octave = data->SSViewFor(true, true, true);
  EXPECT_EQ(octave.BandCaption, "УЗД источника, дБА");
  EXPECT_EQ(octave.AxisTitle, "дБА");
  EXPECT_TRUE(octave.BandsVisible);
  EXPECT_FALSE(octave.LevelEditsVisible);
}

// Category 90 holds the three fixture sources and category 91 none, so the same request has to
// fail for one and succeed for the other.
TEST_F(AgregatsDataTest, ACategoryWithSourcesStaysAndAnEmptyOneGoes) {
  data->SetCurPage(kPageSSGroups);
  ASSERT_TRUE(data->SSGroupsDataSet.Locate(90));
  // Even a Yes may not delete this one: the refusal comes from the sources it still holds, and the
  // message counts them.
  answers->QueueAnswer(Answer::Yes);
  EXPECT_FALSE(data->DeleteRec());
  EXPECT_EQ(answers->Messages().back(),
            "В этой категории содержатся источники шума (3 шт.)\n\rДо удаления этих источников из каталога категорию "
            "удалить нельзя!");
  EXPECT_EQ(Count("select count(*) from SSGroups where SSGroupID=90"), 1);
  const auto categories = data->SSGroups.size();
  ASSERT_TRUE(data->SSGroupsDataSet.Locate(91));
  answers->QueueAnswer(Answer::Yes);
  EXPECT_TRUE(data->DeleteRec());
  EXPECT_EQ(Count("select count(*) from SSGroups where SSGroupID=91"), 0);
  // The list behind the category box has to shrink along with the table.
  EXPECT_EQ(data->SSGroups.size(), categories - 1);
}

// The new reference is never told its source: the ID has to come from the record on which the
// sources' set stands, here 5.
TEST_F(AgregatsDataTest, ANewInternalReferenceBelongsToTheSelectedSource) {
  data->SetCurPage(kPageSources);
  ASSERT_TRUE(data->SourceDataSet.Locate(5));
  data->AddSubSource();
  EXPECT_EQ(data->SubSourceDataSet.AsInteger("SourceID"), 5);
  data->SubSourceDataSet.SetField("SubLink", std::string("Рис. 9"));
  data->SaveSubSource();
  EXPECT_EQ(Count("select count(*) from SubSources where SourceID=5 and SubLink='Рис. 9'"), 1);
  // After the save the set has to stand on the new reference.
  EXPECT_EQ(data->SubSourceDataSet.AsText("SubLink"), "Рис. 9");
}

// The trigger makes the database refuse the insert. The pending record then has to vanish without
// a message, leaving the set ready for browsing.
TEST_F(AgregatsDataTest, AFailedSaveIsCancelledWithoutAMessage) {
  dm.Connection().Execute(
      "create trigger RefuseFan before insert on VentList begin select raise(abort, 'refused'); end");
  data->SetCurPage(kPageVent);
  // Taken before the new record, so that one left over after the failed save would show in the
  // count.
  const int fans = data->VentDataSet.RecordCount();
  data->AddNewRec();
  data->VentDataSet.SetField("Firm", std::string("X"));
  data->SaveRec();
  EXPECT_EQ(data->VentDataSet.GetState(), SqlDataSet::State::Browse);
  EXPECT_EQ(data->VentDataSet.RecordCount(), fans);
  EXPECT_TRUE(data->AddNewRecEnabled);
  EXPECT_TRUE(answers->Messages().empty());
  // The database's own text is kept here, the one trace of the failure this test finds.
  EXPECT_NE(data->LastError.find("refused"), std::string::npos);
}

// ---- Picks into a noise source ----

TEST_F(AgregatsDataTest, AFanPickCopiesNameFlagsAndTheTwentySevenBands) {
  TSoundObj& snd = NewSource();
  RecordingRequester dialog(ICatalogueRequester::Kind::SoundDialog);
  data->SenderSnd = &snd;
  data->SenderForm = &dialog;
  ASSERT_TRUE(data->VentDataSet.Locate(900));
  EXPECT_TRUE(data->Pick(kPageVent));
  const TInitialSoundVals& d = snd.InitialData;
  // The name is put together from the firm and the mark, A and B in the fixture row.
  EXPECT_EQ(d.Vent.VentName, "A, B");
  EXPECT_EQ(d.Vent.VentID, 900);
  EXPECT_TRUE(d.Vent.useKat);
  EXPECT_TRUE(d.isOktav);
  EXPECT_TRUE(d.isAkorr);
  EXPECT_TRUE(d.isLp);
  EXPECT_DOUBLE_EQ(d.Ro, 2.5);
  // The three groups start at 10, 20 and 30 and rise by one, so a swapped group or a shifted band
  // would show: band 4 has to be 14, 24 and 34.
  for (int i = 0; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(d.Vent.KatIn[static_cast<std::size_t>(i)], 10 + i);
    EXPECT_DOUBLE_EQ(d.Vent.KatOut[static_cast<std::size_t>(i)], 20 + i);
    EXPECT_DOUBLE_EQ(d.Vent.KatOkr[static_cast<std::size_t>(i)], 30 + i);
  }
  ASSERT_NE(d.SourceProps.SourceObj, nullptr);
  EXPECT_EQ(d.SourceProps.SourceObj->SourceID, 4);
  // SSListIDX is a position in the places of the cited source, not an ID; the name found there has
  // to be that of place 1 of source 4.
  EXPECT_EQ(d.SourceProps.SourceObj->SubSources[static_cast<std::size_t>(d.SourceProps.SSListIDX)],
            dm.GetSubSourceName(4, 1));
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"RefreshSndView"}));
}

TEST_F(AgregatsDataTest, ASilencerPickedTwiceAppendsTwoAndTheSourceIsListedOnce) {
  TSoundObj& snd = NewSource();
  // One silencer is there beforehand, so the picks have to land at positions 1 and 2 and leave
  // position 0 alone.
  snd.InitialData.Vent.Glushitel.resize(1);
  data->SenderSnd = &snd;
  ASSERT_TRUE(data->GlushitelDataSet.Locate(900));
  // Source 4 may or may not be listed already, hence the check below for at most one more.
  const int sources = world.SoundCommander->SourcesList.Count();
  EXPECT_TRUE(data->Pick(kPageGlushitel));
  EXPECT_TRUE(data->Pick(kPageGlushitel));
  const auto& path = snd.InitialData.Vent.Glushitel;
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1].Name, "Г, М");
  EXPECT_TRUE(path[2].useL);
  EXPECT_DOUBLE_EQ(path[2].Val[8], 9);
  EXPECT_DOUBLE_EQ(path[2].L, 0);
  // The same pointer in both shows that the second pick found the reference already listed and
  // made no copy.
  EXPECT_EQ(path[1].Source.SourceObj, path[2].Source.SourceObj);
  EXPECT_LE(world.SoundCommander->SourcesList.Count(), sources + 1);
}

TEST_F(AgregatsDataTest, ADiagramPickCopiesItsRowsInAngleOrder) {
  TSoundObj& snd = NewSource();
  data->SenderSnd = &snd;
  // The fixture's diagram has a name but no angle rows; the pick succeeds all the same and gives
  // an empty list.
  ASSERT_TRUE(data->DiagrammsListDataSet.Locate(900));
  EXPECT_TRUE(data->Pick(kPageDiagramms));
  EXPECT_EQ(snd.InitialData.OktavDirectivity.Name, "Пустая диаграмма");
  EXPECT_TRUE(snd.InitialData.OktavDirectivity.Directions.empty());

  // Inserted in the order 90, 0, 45, so the ascending angles checked below cannot come from
  // insertion order.
  dm.Connection().Execute(
      "insert into Diagramms (DiagID, Angle, Kat0, Kat8) values (900, 90, 1, 2), (900, 0, 3, 4), (900, 45, 5, 6)");
  // Querying the list of diagrams again has to bring in the angle rows of the current one as well,
  // which the next line confirms.
  data->DiagrammsListDataSet.Requery();
  ASSERT_EQ(data->DiagrammsDataSet.RecordCount(), 3);
  EXPECT_TRUE(data->Pick(kPageDiagramms));
  const auto& dirs = snd.InitialData.OktavDirectivity.Directions;
  ASSERT_EQ(dirs.size(), 3u);
  EXPECT_DOUBLE_EQ(dirs[0].Angle, 0);
  // The row for angle 0 has 3 in its first band and the row for 90 has 2 in its last, so the
  // values have to travel with their angles.
  EXPECT_DOUBLE_EQ(dirs[0].Val[0], 3);
  EXPECT_DOUBLE_EQ(dirs[2].Angle, 90);
  EXPECT_DOUBLE_EQ(dirs[2].Val[8], 2);
}

// The first pick brings a category the source does not have yet, the second stays within it; the
// notifications have to differ accordingly.
TEST_F(AgregatsDataTest, ASourcePickFromAnotherCategoryRenamesItAndTellsTheDialog) {
  TSoundObj& snd = NewSource();
  RecordingRequester dialog(ICatalogueRequester::Kind::SoundDialog);
  data->SenderSnd = &snd;
  data->SenderForm = &dialog;
  ChooseCategory(90);
  ASSERT_TRUE(data->SSDataSet.Locate(900));
  EXPECT_TRUE(data->Pick(kPageSS));
  const TInitialSoundVals& d = snd.InitialData;
  EXPECT_EQ(d.AnySound.SSGroupName, "Тестовая категория");
  EXPECT_EQ(d.AnySound.SSName, "Насос");
  EXPECT_EQ(d.AnySound.SSSubName, "Н-1");
  EXPECT_EQ(d.AnySound.SSID, 900);
  EXPECT_TRUE(d.isOktav);
  EXPECT_DOUBLE_EQ(d.Ro, 7.5);
  EXPECT_DOUBLE_EQ(d.SrcHeight, 3);
  EXPECT_DOUBLE_EQ(d.SoundVals.La, 71);
  EXPECT_DOUBLE_EQ(d.SoundVals.MaxLa, 80);
  EXPECT_DOUBLE_EQ(d.SoundVals.Okt[4], 5);
  // The new category name is announced before the refresh, and the comparison holds that order.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"SetGroupName", "RefreshSndView"}));
  dialog.calls.clear();
  ASSERT_TRUE(data->SSDataSet.Locate(901));
  EXPECT_TRUE(data->Pick(kPageSS));
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"RefreshSndView"}));
  // Record 901 has no octave bands, so the flag left by the first pick has to be cleared and not
  // merely kept.
  EXPECT_FALSE(snd.InitialData.isOktav);
}

TEST_F(AgregatsDataTest, WithoutASourceAPickDoesNothingAndAFailureIsTold) {
  // SenderSnd has not been set yet. That is no failure, just nothing to do: false and no message.
  ASSERT_TRUE(data->VentDataSet.Locate(900));
  EXPECT_FALSE(data->Pick(kPageVent));
  EXPECT_TRUE(answers->Messages().empty());
  // A source that belongs to no commander cannot register the reference.
  TSoundObj loose(&world);
  // Without a commander there is no list in which to register the cited source, which makes the
  // pick fail halfway.
  loose.Commander = nullptr;
  data->SenderSnd = &loose;
  EXPECT_FALSE(data->Pick(kPageVent));
  EXPECT_EQ(answers->Messages(), (std::vector<std::string>{kPickFailed}));
  // Name and reference are written in that order and nothing is rolled back, so a failed pick can
  // leave a source partly changed.
  EXPECT_EQ(loose.InitialData.Vent.VentName, "A, B") << "what was written before the failure stays";
}

TEST_F(AgregatsDataTest, ACorrectionScalePickCopiesTheBandsAndTheReference) {
  TSoundObj& snd = NewSource();
  data->SenderSnd = &snd;
  // Scale 1 is a shipped, protected row: protection stops editing but not picking.
  ASSERT_TRUE(data->KorrScaleDataSet.Locate(1));
  EXPECT_TRUE(data->Pick(kPageKorrScale));
  EXPECT_DOUBLE_EQ(snd.InitialData.KorrScale.Scale[1], -21.0);
  EXPECT_EQ(snd.InitialData.KorrScale.Source.SubSourceID, 9);
  ASSERT_NE(snd.InitialData.KorrScale.Source.SourceObj, nullptr);
  EXPECT_EQ(snd.InitialData.KorrScale.Source.SourceObj->SourceID, 5);
}

// ---- Picks into constructions ----

TEST_F(AgregatsDataTest, AnInsulationPickOnTheWorldReplacesTheRecordAndAppliesTheDefaults) {
  // The body is there so that the world's defaults have something to reach; changing only the
  // default record would not show that they were applied.
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  RecordingRequester tree(ICatalogueRequester::Kind::ObjectTree);
  tree.inspected.World = &world;
  data->SenderObj = &world;
  data->SenderForm = &tree;
  // The pick writes through this pointer, so it has to name the record to be replaced and stay
  // valid during the call.
  data->PIsolation = &world.DefRoomWallProps.SoundProps.Isolation;
  world.DefRoomWallProps.SoundProps.Isolation.Name = "старая";
  ASSERT_TRUE(data->IsolationDataSet.Locate(2));
  EXPECT_TRUE(data->Pick(kPageIsolation));
  // Read separately by ID, so the expected values follow the shipped database and are not repeated
  // here.
  TSoundWallIsolation expected;
  ASSERT_TRUE(dm.GetIsolationByID(2, expected));
  EXPECT_EQ(world.DefRoomWallProps.SoundProps.Isolation.Name, expected.Name);
  EXPECT_TRUE(world.DefRoomWallProps.SoundProps.Isolation.Koef.Equals(expected.Koef));
  ASSERT_NE(world.DefRoomWallProps.SoundProps.Isolation.Source.SourceObj, nullptr);
  EXPECT_EQ(body->GlobalRoomWallProps.SoundProps.Isolation.Name, expected.Name) << "the world applied its defaults";
  // The object tree is told to rebuild its list of values, where a sound dialog is told to refresh
  // its view.
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"ReAddValuseList"}));
}

TEST_F(AgregatsDataTest, AnAbsorptionPickOnABodyAppliesTheBodysRecords) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  RecordingRequester tree(ICatalogueRequester::Kind::ObjectTree);
  // The inspected item is the body and not the world, so the records are applied from the body
  // downwards.
  tree.inspected.Object = body;
  data->SenderObj = &world;
  data->SenderForm = &tree;
  data->PAbsorption = &body->GlobalRoomWallProps.SoundProps.Absorption;
  ASSERT_TRUE(data->AbsorptionDataSet.Locate(3));
  EXPECT_TRUE(data->Pick(kPageAbsorption));
  TSoundWallAbsorption expected;
  ASSERT_TRUE(dm.GetAbsorptionByID(3, expected));
  EXPECT_EQ(body->GlobalRoomWallProps.SoundProps.Absorption.Name, expected.Name);
  const TSourceObj* cited = body->GlobalRoomWallProps.SoundProps.Absorption.Source.SourceObj;
  ASSERT_NE(cited, nullptr);
  // Compares two yes-or-no answers: the reference stands past position 0 exactly when the record
  // cites a source. For a record with SourceID 0, position 0 or not found are both right.
  EXPECT_EQ(world.SoundCommander->SourcesList.IndexOf(cited) > 0, expected.Source.SourceID > 0)
      << "the reference is listed by the world's commander";
}

// A wall or slab with properties of its own has to stop following the defaults, which NoDefault
// marks; only the inspected one may be marked.
TEST_F(AgregatsDataTest, AConstructionPickOnARoomWallOrASlabMarksItsOwnProperties) {
  world.MakeDefaultsCurrent();
  TBody* body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 12);
  TFloor* floor = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 10), "К1");
  ASSERT_FALSE(room->RoomWalls.empty());
  ASSERT_NE(room->RoomFloorWall, nullptr);
  TRoomWall* wall = room->RoomWalls[0].get();
  TRoomFloorWall* slab = room->RoomFloorWall.get();
  // Both flags are cleared by hand, so a true afterwards can only come from the pick.
  wall->Props.NoDefault = false;
  slab->Props.NoDefault = false;
  RecordingRequester tree(ICatalogueRequester::Kind::ObjectTree);
  data->SenderObj = &world;
  data->SenderForm = &tree;
  ASSERT_TRUE(data->AbsorptionDataSet.Locate(3));
  tree.inspected.Object = wall;
  data->PAbsorption = &wall->Props.SoundProps.Absorption;
  EXPECT_TRUE(data->Pick(kPageAbsorption));
  EXPECT_TRUE(wall->Props.NoDefault);
  // The slab is checked between the two picks, while only the wall has been given a record.
  EXPECT_FALSE(slab->Props.NoDefault);
  // The inspected object and the target pointer have to change together; one names what gets
  // marked, the other where the record is written.
  tree.inspected.Object = slab;
  data->PAbsorption = &slab->Props.SoundProps.Absorption;
  EXPECT_TRUE(data->Pick(kPageAbsorption));
  EXPECT_TRUE(slab->Props.NoDefault);
  TSoundWallAbsorption expected;
  ASSERT_TRUE(dm.GetAbsorptionByID(3, expected));
  EXPECT_EQ(slab->Props.SoundProps.Absorption.Name, expected.Name);
}

// ---- The reference lists reloaded ----

TEST_F(AgregatsDataTest, ReloadingTheListsNeedsAnOpenWorldAndReloadsEveryCommander) {
  std::vector<platform::TColorSheme> schemes;
  // An arbitrary number other than 0, so that both leaving it alone and setting it back to 0 can
  // be seen.
  int current = 4;
  ReloadDBLists({}, schemes, current);
  EXPECT_TRUE(schemes.empty());
  EXPECT_EQ(current, 4);

  TWorld second;
  // Emptied by hand, so that a filled list afterwards has to come from the reload.
  world.SoundCommander->MicrofTips.clear();
  second.SoundCommander->MicrofTips.clear();
  ReloadDBLists({&world, &second}, schemes, current);
  EXPECT_FALSE(world.SoundCommander->MicrofTips.empty());
  EXPECT_FALSE(second.SoundCommander->MicrofTips.empty());
  EXPECT_FALSE(schemes.empty());
  EXPECT_EQ(current, 0);
  EXPECT_TRUE(answers->Messages().empty());
}

// "Обновить классификаторы" reads the daylight method's tables file again: a row completed since
// the start is used.
TEST_F(AgregatsDataTest, ReloadingTheListsRereadsTheDaylightTablesFile) {
  // Declared first and so destroyed last, after the temporary folder is gone.
  daylighttest::ShippedTablesAfterwards restore;
  testsupport::TempDir settings;
  SetKEOMethodTablesFolders({settings.Path().string()});
  // With the folder still empty this combination has no value; NaN here makes sure that the number
  // found later comes from the new file.
  ASSERT_TRUE(std::isnan(GetKzd0(1, 2, 0.5, 0.3, 0.5)));
  // The completed row is for 0.5, 0.3, 0.5 and 2, the same arguments that are asked for, and 1.40
  // among its six numbers is the value expected after the reload.
  daylighttest::WriteTablesFile(settings.Path(), daylighttest::CompletedTablesText({{0.5, 0.3, 0.5, 2}},
                                                                                  "1.00 1.30 1.40 1.35 1.20 1.10"));
  std::vector<platform::TColorSheme> schemes;
  int current = 0;
  ReloadDBLists({&world}, schemes, current);
  EXPECT_DOUBLE_EQ(GetKzd0(1, 2, 0.5, 0.3, 0.5), 1.4);
  EXPECT_EQ(KEOMethodTablesSource(), (settings / kKEOMethodTablesFileName).string());
  EXPECT_TRUE(answers->Messages().empty());
}

// A tables file that has lost its layout since the start is refused on the reload: the person is
// told which file, and the shipped tables are used.
TEST_F(AgregatsDataTest, ReloadingARefusedDaylightTablesFileSaysSo) {
  daylighttest::ShippedTablesAfterwards restore;
  testsupport::TempDir settings;
  SetKEOMethodTablesFolders({settings.Path().string()});
  // The text has none of the layout of a tables file, so the reload finds the file but cannot
  // accept it.
  const std::filesystem::path file = daylighttest::WriteTablesFile(settings.Path(), "не таблицы\n");
  std::vector<platform::TColorSheme> schemes;
  int current = 0;
  ReloadDBLists({&world}, schemes, current);
  EXPECT_EQ(KEOMethodTablesSource(), "");
  ASSERT_EQ(answers->Messages().size(), 1u);
  // rfind with position 0 matches only at the start, so this compares the beginning with the
  // file's path and leaves the reason that follows open.
  EXPECT_EQ(
      answers->Messages()[0].rfind("Файл таблиц метода расчёта КЕО " + file.string() + " не принят: ", 0), 0u)
      << answers->Messages()[0];
}

}  // namespace
