// Damaged and foreign project files opened in the main window: the message names every value the
// reading refused, replaced or did not know, and neither Ctrl+S nor auto-save ever writes over
// such a file without the person's word.

#include <gtest/gtest.h>

#include <QTest>

#include "app/MainFormTestSupport.h"
#include "app/SaveQuestions.h"
#include "app/WorldFiles.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Body.h"
#include "project/ReplaceHazards.h"

namespace {

using namespace mainformtest;

// Which list of the message names the damage; None: the text is a number as it stands (blanks and
// line breaks around it), and the file reads completely.
enum class TList { Refused, Replaced, Unknown, None };

// Only a case that damages something has a heading. OpenSaveAndAutoSave hands a None case to
// SaveAsRead and returns before it looks for one. The switch has no default label, so a compiler
// can warn when a list is added to TList and forgotten here.
const char* HeadingOf(TList list) {
  switch (list) {
    case TList::Refused:
      return kRefusedValuesHeading;
    case TList::Replaced:
      return kReplacedValuesHeading;
    case TList::Unknown:
      return kUnknownElementsHeading;
    case TList::None:
      break;
  }
  return "";
}

// Returns the first body of that name, or nullptr, which is how HouseOneLeftOut tells that a
// building was refused. The world keeps ownership, so the pointer must not be used after the world
// is closed. Empty slots of WBodyes are skipped.
const TBody* BodyNamed(const TWorld& world, const std::string& name) {
  for (const auto& body : world.WBodyes)
    if (body && body->Name == name) return body.get();
  return nullptr;
}

const TMicrofObj* PointNamed(const TWorld& world, const std::string& name) {
  for (const auto& point : world.SoundCommander->Microfs)
    if (point->Name == name) return point.get();
  return nullptr;
}

const TSoundObj* SourceNamed(const TWorld& world, const std::string& name) {
  for (const auto& source : world.SoundCommander->Sounds)
    if (source->Name == name) return source.get();
  return nullptr;
}

// WBodyes can hold bodies that are not buildings, so the count goes by BodyTip and not by the size
// of the list.
int BuildingsOf(const TWorld& world) {
  int count = 0;
  for (const auto& body : world.WBodyes)
    if (body && body->BodyTip == kBodyBuilding) ++count;
  return count;
}

// One damage of the sample: the first `find` after `after` becomes `replace` (none: the element
// that `find` opens is taken out whole); the line the message gives it, under the heading of its
// list (for None, the text the next save writes after `after`); what the world read holds.
struct TDamage {
  // Goes to SCOPED_TRACE and to the failure text of Damaged, so a failed check in the long loop
  // can be traced to its row.
  const char* label;
  // The anchor that makes `find` unambiguous: a short text such as <TerrainG>0< may stand in
  // several points, and the search takes the first one after this anchor. SaveAsRead uses the same
  // anchor to find the number in the saved file.
  const char* after;
  // Must match the sample's text exactly, or the row fails before it tests anything. Where
  // `replace` is nullptr it must be a whole opening tag, because Damaged builds the closing tag
  // from it.
  const char* find;
  const char* replace;
  TList list;
  // For a damage, the beginning of the message's line is enough: the "no data sources" row stops
  // at an opening bracket and leaves the rest of the line unchecked.
  const char* entry;
  // Runs right after opening, before any save, and for None rows as well. Rows that leave it out
  // are judged by the message and the files alone.
  void (*check)(const TWorld&) = nullptr;
};

// The sample's five buildings all stand, Дом 1 with the height of its geometry.
void AllBuildingsStand(const TWorld& world) {
  // The count and the name are checked separately: five buildings could still stand with Дом 1
  // renamed or changed into another.
  EXPECT_EQ(BuildingsOf(world), 5);
  const TBody* house = BodyNamed(world, "Дом 1");
  ASSERT_NE(house, nullptr);
  // 36 is both the number in the sample's element and the height the message reports as taken from
  // the geometry, so one check serves the rows with a replaced height and the rows whose numbers
  // read as they stand.
  EXPECT_EQ(house->BodyHeight, 36);
}

// Дом 1 is left out, the other four stand.
void HouseOneLeftOut(const TWorld& world) {
  // Together the two checks show that the refusal took one building and no more: 5 - 1 = 4, and
  // the missing one is Дом 1.
  EXPECT_EQ(BuildingsOf(world), 4);
  EXPECT_EQ(BodyNamed(world, "Дом 1"), nullptr);
}

// A replaced value must not cost the source itself. This is the difference from a refused vertex,
// which leaves the whole building out.
void RoadStands(const TWorld& world) {
  EXPECT_NE(SourceNamed(world, "Улица Садовая"), nullptr);
}

// The second test takes kDamages[1] by its position and then searches the files for «высокий», so
// the row with that word must stay second; put new rows after it. Each row is applied to a fresh
// copy of the sample, so rows do not depend on one another.
const TDamage kDamages[] = {
    {"bound not a number", "<World>", "<MinBound>0:0:-150", "<MinBound>nan:0:-150", TList::Replaced,
     "проект «Квартал» (World): нижний угол границ проекта (MinBound) = «nan:0:-150» — это не конечное число; "
     "границы проекта взяты по его объектам"},
    {"a word for a building's height", "<Name>Дом 1</Name>", "<BodyHeight>36<", "<BodyHeight>высокий<",
     TList::Replaced,
     "строение «Дом 1» (Body): высота (BodyHeight) = «высокий» — это не число; взята высота по геометрии строения: "
     "36",
     AllBuildingsStand},
    {"a lone sign for a building's height", "<Name>Дом 1</Name>", "<BodyHeight>36<", "<BodyHeight>+<",
     TList::Replaced,
     "строение «Дом 1» (Body): высота (BodyHeight) = «+» — это не число; взята высота по геометрии строения: 36",
     AllBuildingsStand},
    {"a building's height over indented lines", "<Name>Дом 1</Name>", "<BodyHeight>36<",
     "<BodyHeight>\n        36\n      <", TList::None, "<BodyHeight>36</BodyHeight>", AllBuildingsStand},
    {"vertex nan", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>nan:", TList::Refused,
     "строение «Дом 1» (Body) не загружено: вершины (Verts) [0] = «nan:70.00000:0.00000:1» — это не конечное число",
     HouseOneLeftOut},
    {"vertex inf", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>inf:", TList::Refused,
     "строение «Дом 1» (Body) не загружено: вершины (Verts) [0] = «inf:70.00000:0.00000:1» — это не конечное число",
     HouseOneLeftOut},
    {"vertex beyond the largest real", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>1e999:", TList::Refused,
     "строение «Дом 1» (Body) не загружено: вершины (Verts) [0] = «1e999:70.00000:0.00000:1» — это не конечное "
     "число",
     HouseOneLeftOut},
    {"vertex a word", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>abc:", TList::Refused,
     "строение «Дом 1» (Body) не загружено: вершины (Verts) [0] = «abc:70.00000:0.00000:1» — это не число",
     HouseOneLeftOut},
    {"vertex with two signs", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>+-40:", TList::Refused,
     "строение «Дом 1» (Body) не загружено: вершины (Verts) [0] = «+-40:70.00000:0.00000:1» — это не число",
     HouseOneLeftOut},
    {"vertex after a tab", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>\t40:", TList::None,
     "<Verts>40.00000:70.00000:0.00000:1;", AllBuildingsStand},
    {"face naming vertex 2147483647", "<Name>Дом 1</Name>", "<Faces>0:2:1:0;", "<Faces>2147483647:2:1:0;",
     TList::Refused,
     "строение «Дом 1» (Body) не загружено: треугольники (Faces) [0] = «2147483647:2:1:0» — нужен номер вершины "
     "от 0 до 7",
     HouseOneLeftOut},
    {"edge naming vertex 99999", "<Name>Дом 1</Name>", "<Edges>0:1:1;", "<Edges>0:99999:1;", TList::Refused,
     "строение «Дом 1» (Body) не загружено: рёбра (Edges) [0] = «0:99999:1» — нужен номер вершины от 0 до 7",
     HouseOneLeftOut},
    {"ground factor 7", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>7<", TList::Replaced,
     "расчётная точка «Ф1.1» (Microf): коэффициент поверхности земли (TerrainG) = «7» — нужно число от 0 до 1; "
     "взято значение по умолчанию: 0"},
    {"ground factor -5", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>-5<", TList::Replaced,
     "расчётная точка «Ф1.1» (Microf): коэффициент поверхности земли (TerrainG) = «-5» — нужно число от 0 до 1; "
     "взято значение по умолчанию: 0"},
    {"ground factor with a sign apart", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>+ 0.5<", TList::Replaced,
     "расчётная точка «Ф1.1» (Microf): коэффициент поверхности земли (TerrainG) = «+ 0.5» — это не число; взято "
     "значение по умолчанию: 0"},
    {"ground factor over indented lines", "<Name>Ф1.1</Name>", "<TerrainG>0<",
     "<TerrainG>\n        0.5\n      <", TList::None, "<TerrainG>0.5</TerrainG>",
     [](const TWorld& world) {
       const TMicrofObj* point = PointNamed(world, "Ф1.1");
       ASSERT_NE(point, nullptr);
       // 0.5 has an exact binary form, so comparing for equality is sound here. It also differs
       // from the default 0, which a rejected number would have left.
       EXPECT_EQ(point->TerrainG, 0.5);
     }},
    {"ground factor with a decimal comma", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>0,5<", TList::None,
     "<TerrainG>0.5</TerrainG>"},
    {"road width -15", "<Name>Улица Садовая</Name>", "<RoadWidth>15<", "<RoadWidth>-15<", TList::Replaced,
     "источник шума «Улица Садовая» (Sound) / транспортный поток (Road): ширина проезжей части (RoadWidth) = «-15» — "
     "нужно число больше 0 и не больше 100000; взято значение по умолчанию: 0",
     RoadStands},
    {"a word for a road's traffic", "<Name>Улица Садовая</Name>", "<Na>1800<", "<Na>много<", TList::Replaced,
     "источник шума «Улица Садовая» (Sound) / транспортный поток (Road): интенсивность движения днём (Na) = «много» "
     "— это не число; взято значение по умолчанию: 0",
     RoadStands},
    {"a road's traffic with a doubled sign", "<Name>Улица Садовая</Name>", "<Na>1800<", "<Na>++5<",
     TList::Replaced,
     "источник шума «Улица Садовая» (Sound) / транспортный поток (Road): интенсивность движения днём (Na) = «++5» — "
     "это не число; взято значение по умолчанию: 0",
     RoadStands},
    {"a road's traffic after a tab", "<Name>Улица Садовая</Name>", "<Na>1800<", "<Na>\t1200<", TList::None,
     "<Na>1200</Na>",
     [](const TWorld& world) {
       const TSoundObj* road = SourceNamed(world, "Улица Садовая");
       ASSERT_NE(road, nullptr);
       // 1200 is neither the sample's 1800 nor the default 0, so the check passes only if the
       // number after the tab was really read.
       EXPECT_EQ(road->InitialData.Road.Na, 1200);
     }},
    {"a road's level of 1e6 dB", "<Name>Улица Садовая</Name>", "<La>76.019<", "<La>1e6<", TList::Replaced,
     "источник шума «Улица Садовая» (Sound) / транспортный поток (Road): уровень звука (La) = «1e6» — нужно число от "
     "-50 до 200; взято значение по умолчанию: 0",
     RoadStands},
    {"a source's links beyond every count", "<Sources>", "<LinksCount>1<", "<LinksCount>2147483647<",
     TList::Replaced,
     "источник данных «исходные данные» (Source): число ссылок (LinksCount) = «2147483647» — нужно число от 0 до "
     "1000000000; взято значение по умолчанию: 0"},
    {"antenna gain -1", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><Ga>-1</Ga></Antenna></Antenas>",
     TList::Replaced,
     "антенна «БС» (Antenna): коэффициент усиления антенны (Ga) = «-1» — нужно число от 0 до 1000000000; взято "
     "значение по умолчанию: 0"},
    {"antenna power -10", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><EMPower>-10</EMPower></Antenna></"
     "Antenas>",
     TList::Replaced,
     "антенна «БС» (Antenna): мощность излучения (EMPower) = «-10» — нужно число от 0 до 1000000000; взято значение "
     "по умолчанию: 0"},
    {"antenna losses -1", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><Na>-1</Na></Antenna></Antenas>",
     TList::Replaced,
     "антенна «БС» (Antenna): потери в антенно-фидерном тракте (Na) = «-1» — нужно число от 0 до 1000000000; взято "
     "значение по умолчанию: 0"},
    {"antenna placed nowhere", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:где-то:30</Position></Antenna></Antenas>", TList::Refused,
     "антенна «БС» (Antenna) не загружена: положение (Position) = «10:где-то:30» — это не число"},
    {"no point groups", "<World>", "<MicrofsGroups>", nullptr, TList::Replaced,
     "расчётная точка «Ф1.1» (Microf): номер группы (GroupID) = «2» — нет такой группы расчётных точек; точка "
     "отнесена к группе \"Расчётные точки\""},
    {"no calculation parameters", "<World>", "<SoundParams>", nullptr, TList::Replaced,
     "проект «Квартал» (World): нет элемента параметры расчёта шума (SoundParams); взяты параметры расчёта по "
     "умолчанию"},
    {"no data sources", "<World>", "<Sources>", nullptr, TList::Replaced,
     "проект «Квартал» (World): нет элемента источники данных (Sources); взяты источники данных справочника ("},
    {"two body groups of one number", "<GroupName>Строения</GroupName>", "<GroupID>1<", "<GroupID>0<",
     TList::Replaced,
     "группа тел «Дорожное полотно» (BodiesGroup): номер группы (GroupID) = «0» — этот номер уже есть у группы "
     "«Строения»; дан номер 1"},
    {"two points of one number", "<Name>Ф1.2</Name>", "<Index>1<", "<Index>0<", TList::Replaced,
     "расчётная точка «Ф1.2» (Microf): номер (Index) = «0» — этот номер уже есть у точки «Ф1.1»; дан номер 1"},
    {"a later version's root element", "<World>", "<Name>Квартал</Name>",
     "<Name>Квартал</Name><FormatVersion>2</FormatVersion>", TList::Unknown,
     "проект «Квартал» (World): \"FormatVersion\" = «2»"},
    {"a later version's section", "<World>", "<Name>Квартал</Name>",
     "<Name>Квартал</Name><Acoustics2030><Mode>1</Mode></Acoustics2030>", TList::Unknown,
     "проект «Квартал» (World): \"Acoustics2030\""},
    {"a later version's element in a point", "<Microfs>", "<Name>Ф1.1</Name>",
     "<Name>Ф1.1</Name><Extra2030>1</Extra2030>", TList::Unknown,
     "расчётная точка «Ф1.1» (Microf): \"Extra2030\" = «1»"},
};

// There is no TearDown here, so the tests close the worlds they open themselves.
class MainFormDamagedFiles : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // `form` without checking it.
    ASSERT_TRUE(Start());
    form->show();
    sample = ReadText(CopySample("sample"));
  }

  // Builds the damaged text in a copy of `sample`. For "vertex nan" it finds the anchor <Name>Дом
  // 1</Name>, then the first <Verts>40.00000: after it, and puts <Verts>nan: in its place. A
  // missing anchor gives npos as the start of the second search, which then finds nothing either,
  // so both mistakes end in the same failure.
  std::string Damaged(const TDamage& d) const {
    std::string text = sample;
    const std::size_t at = text.find(d.find, text.find(d.after));
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. The
    // undamaged text is returned instead, and the failure is already recorded.
    EXPECT_NE(at, std::string::npos) << d.label;
    if (at == std::string::npos) return text;
    if (d.replace != nullptr) return text.replace(at, std::string(d.find).size(), d.replace);
    // <SoundParams> loses its first character and becomes </SoundParams>. The erased length runs
    // from the opening tag to the end of the first such closing tag, so the element must not
    // contain another of its own name.
    const std::string end = "</" + std::string(d.find).substr(1);
    return text.erase(at, text.find(end, at) + end.size() - at);
  }


  // The last message of a partial read among the messages shown.
  std::string PartialReadShown() const {
    // Messages gather over all rows of the loop, so the search runs from the newest backwards;
    // from the front it would find the warning of an earlier row. When there is none the result is
    // empty, and the caller's search for the heading fails.
    const std::vector<std::string> messages = Messages();
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
      if (message->starts_with(kPartialReadWarning)) return *message;
    return {};
  }


  // Opens the damaged sample, reads the message, presses Ctrl+S and cancels the question, lets
  // auto-save run: the message names the damage, and the file stays as it was.
  void OpenSaveAndAutoSave(const TDamage& d, const fs::path& file, const fs::path& copy) {
    const std::string text = Damaged(d);
    WriteText(file, text);
    // Questions and messages are counted before opening, because earlier rows have left theirs in
    // the same lists. The later checks compare growth, not totals.
    const std::size_t questionsBefore = Questions().size();
    const std::size_t messagesBefore = Messages().size();
    ASSERT_TRUE(form->OpenWorld(file.string()));
    TWorld* world = form->ActiveWorld;
    ASSERT_NE(world, nullptr);
    if (d.check != nullptr) d.check(*world);
    if (d.list == TList::None) {
      // The streamed text is evaluated only when the comparison fails, so the last message is
      // fetched just to explain an unexpected one.
      EXPECT_EQ(Messages().size(), messagesBefore) << Messages().back();
      SaveAsRead(d, file, *world, questionsBefore);
      return;
    }
    EXPECT_TRUE(world->ReadIncomplete);
    EXPECT_FALSE(world->Saved);
    const std::string message = PartialReadShown();
    // The line breaks on both sides make the heading match only as a line of its own, not as words
    // inside some entry.
    const std::string heading = std::string("\n\r") + HeadingOf(d.list) + "\n\r";
    const std::size_t list = message.find(heading);
    ASSERT_NE(list, std::string::npos) << message;
    // The search starts at the heading, so an entry listed only under an earlier heading does not
    // count. The leading line break requires the entry to begin its line.
    EXPECT_NE(message.find(std::string("\n\r") + d.entry, list), std::string::npos) << message;

    // Ctrl+S asks first; cancelled, the file stays as it was.
    person->QueueAnswer(platform::Answer::Cancel);
    PressCtrlS();
    const std::vector<std::string> asked = Questions();
    // Fatal, because asked.back() below needs a question to be there.
    ASSERT_EQ(asked.size(), questionsBefore + 1);
    EXPECT_NE(asked.back().find(kReadWithLossesReason), std::string::npos) << asked.back();
    EXPECT_NE(asked.back().find(kReplaceChoices), std::string::npos) << asked.back();
    EXPECT_EQ(ReadText(file), text);
    // A cancelled save must leave the world marked as unsaved, or its changes would look stored
    // when nothing was written.
    EXPECT_FALSE(world->Saved);

    // Auto-save writes its own copy, whole, and tells where once.
    const std::size_t messages = Messages().size();
    // The timer's handler is called directly instead of waiting for the interval. It runs twice
    // because the second run must write without another message: the count may grow by one, not
    // two.
    form->OnAutoSave(form->TimerOf(world));
    form->OnAutoSave(form->TimerOf(world));
    EXPECT_EQ(ReadText(file), text);
    EXPECT_TRUE(fs::exists(copy));
    // The closing root tag stands at the end of a project, so finding it shows that the copy was
    // not cut short.
    EXPECT_NE(ReadText(copy).find("</World>"), std::string::npos);
    ASSERT_EQ(Messages().size(), messages + 1);
    // rfind with start 0 can match only at the very beginning, so this asks whether the message
    // starts with the notice followed by the copy's path.
    EXPECT_EQ(Messages().back().rfind(kAutoSaveCopyWritten + copy.string(), 0), 0u) << Messages().back();
    // Writing the copy is not a save of the project, so the world still counts as unsaved.
    EXPECT_FALSE(world->Saved);
  }

  // A number read as it stands: nothing is told, and the next save writes the number, asking
  // nothing.
  void SaveAsRead(const TDamage& d, const fs::path& file, TWorld& world, std::size_t questionsBefore) {
    EXPECT_FALSE(world.ReadIncomplete);
    EXPECT_TRUE(world.Saved);
    // A complete read leaves the world marked as saved, so the flag is cleared by hand to stand
    // for an edit before Ctrl+S.
    world.Saved = false;
    PressCtrlS();
    // No answer was queued for this save, so a question here would be both unexpected and
    // unanswered.
    EXPECT_EQ(Questions().size(), questionsBefore);
    const std::string saved = ReadText(file);
    // The number is expected in the program's own form, not as it was typed: 0,5 in the opened
    // file comes back as <TerrainG>0.5</TerrainG>.
    EXPECT_NE(saved.find(d.entry, saved.find(d.after)), std::string::npos) << d.entry;
  }

  // The undamaged project text, read once in SetUp and never changed afterwards; Damaged works on
  // copies of it.
  std::string sample;
};

TEST_F(MainFormDamagedFiles, EachDamageIsNamedAndNothingIsSavedOverTheFile) {
  const fs::path file = projects / "damaged.hgw";
  const fs::path copy = AutoSaveCopyOf(file.string());
  for (const TDamage& d : kDamages) {
    SCOPED_TRACE(d.label);
    // A fatal assertion inside returns only from that method, so the loop goes on with the
    // clean-up below and the next row.
    OpenSaveAndAutoSave(d, file, copy);
    // The world may be missing if opening failed. Closing it and removing both files lets the next
    // row use the same paths; removing a file that does not exist, such as the copy of a None row,
    // is not an error.
    if (form->ActiveWorld != nullptr) form->CloseWorld(form->ActiveWorld);
    fs::remove(file);
    fs::remove(copy);
  }
}

// Offered another name, the person saves the project there and the damaged file stays; asked
// again and told to replace it, the person's own choice replaces it, and the world is theirs.
TEST_F(MainFormDamagedFiles, TheQuestionOffersAnotherNameOrReplacesTheFileWhenTold) {
  const fs::path file = projects / "damaged.hgw";
  // The row with «высокий» as the height of Дом 1: the word is easy to look for in the files
  // written later.
  const std::string text = Damaged(kDamages[1]);
  WriteText(file, text);
  ASSERT_TRUE(form->OpenWorld(file.string()));
  TWorld* world = form->ActiveWorld;

  const fs::path other = projects / "спасённый.hgw";
  // Yes chooses another name, and the file name queued next answers the file dialog that follows.
  // No, further down, chooses to replace, and Cancel in the other test writes nothing.
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(other.string());
  PressCtrlS();
  EXPECT_EQ(ReadText(file), text);
  EXPECT_EQ(world->FileName, other.string());
  EXPECT_TRUE(world->Saved);
  // Once the world is written whole under the new name, the losses of the reading no longer
  // concern its file, so the mark that causes the question must be gone.
  EXPECT_FALSE(world->ReadIncomplete);
  // The replaced height was written, not the word that could not be read.
  EXPECT_EQ(ReadText(other).find("высокий"), std::string::npos);
  // The new file holds all the world holds: saved again, nothing is asked.
  const std::size_t asked = Questions().size();
  world->Saved = false;
  PressCtrlS();
  EXPECT_EQ(Questions().size(), asked);
  EXPECT_TRUE(world->Saved);
  form->CloseWorld(world);

  // The first save left this file damaged, so opening it again brings back the same incomplete
  // world and the same question. The old pointer ended with CloseWorld and has to be taken anew.
  ASSERT_TRUE(form->OpenWorld(file.string()));
  world = form->ActiveWorld;
  person->QueueAnswer(platform::Answer::No);
  PressCtrlS();
  EXPECT_TRUE(world->Saved);
  EXPECT_FALSE(world->ReadIncomplete);
  // This time the damaged file itself was overwritten, so the word is gone from it.
  EXPECT_EQ(ReadText(file).find("высокий"), std::string::npos);
  form->CloseWorld(world);
}

}  // namespace
