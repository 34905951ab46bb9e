// Damaged and foreign project files opened in the main window: the message names every value the
// reading refused, replaced or did not know, and neither Ctrl+S nor auto-save ever writes over
// such a file without the person's word.

#include <gtest/gtest.h>

#include <QTest>

#include "app/MainFormTestSupport.h"
#include "app/SaveQuestions.h"
#include "app/WorldFiles.h"
#include "noise/model/SoundCommander.h"
#include "project/ReplaceHazards.h"

namespace {

using namespace mainformtest;

// Which list of the message names the damage.
enum class TList { Refused, Replaced, Unknown };

const char* HeadingOf(TList list) {
  switch (list) {
    case TList::Refused:
      return kRefusedValuesHeading;
    case TList::Replaced:
      return kReplacedValuesHeading;
    case TList::Unknown:
      return kUnknownElementsHeading;
  }
  return "";
}

// One damage of the sample: the first `find` after `after` becomes `replace` (none: the element
// that `find` opens is taken out whole); the line the message gives it, under the heading of its
// list.
struct TDamage {
  const char* label;
  const char* after;
  const char* find;
  const char* replace;
  TList list;
  const char* entry;
};

const TDamage kDamages[] = {
    {"bound not a number", "<World>", "<MinBound>0:0:-150", "<MinBound>nan:0:-150", TList::Replaced,
     "World \"Квартал\": \"MinBound\" = \"nan:0:-150\" - это не конечное число; границы проекта взяты по его "
     "объектам"},
    {"a word for a building's height", "<Name>Дом 1</Name>", "<BodyHeight>36<", "<BodyHeight>высокий<",
     TList::Refused, "Body \"Дом 1\": \"BodyHeight\" = \"высокий\" - это не число"},
    {"vertex nan", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>nan:", TList::Refused,
     "Body \"Дом 1\": \"Verts\" [0] = \"nan:70.00000:0.00000:1\" - это не конечное число"},
    {"vertex inf", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>inf:", TList::Refused,
     "Body \"Дом 1\": \"Verts\" [0] = \"inf:70.00000:0.00000:1\" - это не конечное число"},
    {"vertex beyond the largest real", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>1e999:",
     TList::Refused, "Body \"Дом 1\": \"Verts\" [0] = \"1e999:70.00000:0.00000:1\" - это не конечное число"},
    {"vertex a word", "<Name>Дом 1</Name>", "<Verts>40.00000:", "<Verts>abc:", TList::Refused,
     "Body \"Дом 1\": \"Verts\" [0] = \"abc:70.00000:0.00000:1\" - это не число"},
    {"face naming vertex 2147483647", "<Name>Дом 1</Name>", "<Faces>0:2:1:0;", "<Faces>2147483647:2:1:0;",
     TList::Refused, "Body \"Дом 1\": \"Faces\" [0] = \"2147483647:2:1:0\" - нужен номер вершины от 0 до 7"},
    {"edge naming vertex 99999", "<Name>Дом 1</Name>", "<Edges>0:1:1;", "<Edges>0:99999:1;", TList::Refused,
     "Body \"Дом 1\": \"Edges\" [0] = \"0:99999:1\" - нужен номер вершины от 0 до 7"},
    {"ground factor 7", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>7<", TList::Refused,
     "Microf \"Ф1.1\": \"TerrainG\" = \"7\" - нужно число от 0 до 1"},
    {"ground factor -5", "<Name>Ф1.1</Name>", "<TerrainG>0<", "<TerrainG>-5<", TList::Refused,
     "Microf \"Ф1.1\": \"TerrainG\" = \"-5\" - нужно число от 0 до 1"},
    {"road width -15", "<Name>Улица Садовая</Name>", "<RoadWidth>15<", "<RoadWidth>-15<", TList::Refused,
     "Sound \"Улица Садовая\": \"RoadWidth\" = \"-15\" - нужно число больше 0 и не больше 100000"},
    {"antenna gain -1", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><Ga>-1</Ga></Antenna></Antenas>",
     TList::Refused, "Antenna \"БС\": \"Ga\" = \"-1\" - нужно число от 0 до 1000000000"},
    {"antenna power -10", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><EMPower>-10</EMPower></Antenna></"
     "Antenas>",
     TList::Refused, "Antenna \"БС\": \"EMPower\" = \"-10\" - нужно число от 0 до 1000000000"},
    {"antenna count -1", "<Emi>", "<Antenas />",
     "<Antenas><Antenna><Name>БС</Name><Position>10:10:30</Position><Na>-1</Na></Antenna></Antenas>",
     TList::Refused, "Antenna \"БС\": \"Na\" = \"-1\" - нужно число от 0 до 1000000000"},
    {"no point groups", "<World>", "<MicrofsGroups>", nullptr, TList::Replaced,
     "Microf \"Ф1.1\": \"GroupID\" = \"2\" - нет такой группы расчётных точек; точка отнесена к группе "
     "\"Расчётные точки\""},
    {"a later version's root element", "<World>", "<Name>Квартал</Name>",
     "<Name>Квартал</Name><FormatVersion>2</FormatVersion>", TList::Unknown,
     "World \"Квартал\": \"FormatVersion\" = \"2\""},
    {"a later version's section", "<World>", "<Name>Квартал</Name>",
     "<Name>Квартал</Name><Acoustics2030><Mode>1</Mode></Acoustics2030>", TList::Unknown,
     "World \"Квартал\": \"Acoustics2030\""},
    {"a later version's element in a point", "<Microfs>", "<Name>Ф1.1</Name>",
     "<Name>Ф1.1</Name><Extra2030>1</Extra2030>", TList::Unknown, "Microf \"Ф1.1\": \"Extra2030\" = \"1\""},
};

class MainFormDamagedFiles : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
    sample = ReadText(CopySample("sample"));
  }

  std::string Damaged(const TDamage& d) const {
    std::string text = sample;
    const std::size_t at = text.find(d.find, text.find(d.after));
    EXPECT_NE(at, std::string::npos) << d.label;
    if (at == std::string::npos) return text;
    if (d.replace != nullptr) return text.replace(at, std::string(d.find).size(), d.replace);
    const std::string end = "</" + std::string(d.find).substr(1);
    return text.erase(at, text.find(end, at) + end.size() - at);
  }


  // The last message of a partial read among the messages shown.
  std::string PartialReadShown() const {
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
    const std::size_t questionsBefore = Questions().size();
    ASSERT_TRUE(form->OpenWorld(file.string()));
    TWorld* world = form->ActiveWorld;
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->ReadIncomplete);
    EXPECT_FALSE(world->Saved);
    const std::string message = PartialReadShown();
    const std::string heading = std::string("\n\r") + HeadingOf(d.list) + "\n\r";
    const std::size_t list = message.find(heading);
    ASSERT_NE(list, std::string::npos) << message;
    EXPECT_NE(message.find(std::string("\n\r") + d.entry, list), std::string::npos) << message;

    // Ctrl+S asks first; cancelled, the file stays as it was.
    person->QueueAnswer(platform::Answer::Cancel);
    PressCtrlS();
    const std::vector<std::string> asked = Questions();
    ASSERT_EQ(asked.size(), questionsBefore + 1);
    EXPECT_NE(asked.back().find(kReadWithLossesReason), std::string::npos) << asked.back();
    EXPECT_NE(asked.back().find(kReplaceChoices), std::string::npos) << asked.back();
    EXPECT_EQ(ReadText(file), text);
    EXPECT_FALSE(world->Saved);

    // Auto-save writes its own copy, whole, and tells where once.
    const std::size_t messages = Messages().size();
    form->OnAutoSave(form->TimerOf(world));
    form->OnAutoSave(form->TimerOf(world));
    EXPECT_EQ(ReadText(file), text);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_NE(ReadText(copy).find("</World>"), std::string::npos);
    ASSERT_EQ(Messages().size(), messages + 1);
    EXPECT_EQ(Messages().back().rfind(kAutoSaveCopyWritten + copy.string(), 0), 0u) << Messages().back();
    EXPECT_FALSE(world->Saved);
  }

  std::string sample;
};

TEST_F(MainFormDamagedFiles, EachDamageIsNamedAndNothingIsSavedOverTheFile) {
  const fs::path file = projects / "damaged.hgw";
  const fs::path copy = AutoSaveCopyOf(file.string());
  for (const TDamage& d : kDamages) {
    SCOPED_TRACE(d.label);
    OpenSaveAndAutoSave(d, file, copy);
    if (form->ActiveWorld != nullptr) form->CloseWorld(form->ActiveWorld);
    fs::remove(file);
    fs::remove(copy);
  }
}

// Offered another name, the person saves the project there and the damaged file stays; asked
// again and told to replace it, the person's own choice replaces it, and the world is theirs.
TEST_F(MainFormDamagedFiles, TheQuestionOffersAnotherNameOrReplacesTheFileWhenTold) {
  const fs::path file = projects / "damaged.hgw";
  const std::string text = Damaged(kDamages[1]);
  WriteText(file, text);
  ASSERT_TRUE(form->OpenWorld(file.string()));
  TWorld* world = form->ActiveWorld;

  const fs::path other = projects / "спасённый.hgw";
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(other.string());
  PressCtrlS();
  EXPECT_EQ(ReadText(file), text);
  EXPECT_EQ(world->FileName, other.string());
  EXPECT_TRUE(world->Saved);
  EXPECT_FALSE(world->ReadIncomplete);
  EXPECT_EQ(ReadText(other).find("высокий"), std::string::npos);
  // The new file holds all the world holds: saved again, nothing is asked.
  const std::size_t asked = Questions().size();
  world->Saved = false;
  PressCtrlS();
  EXPECT_EQ(Questions().size(), asked);
  EXPECT_TRUE(world->Saved);
  form->CloseWorld(world);

  ASSERT_TRUE(form->OpenWorld(file.string()));
  world = form->ActiveWorld;
  person->QueueAnswer(platform::Answer::No);
  PressCtrlS();
  EXPECT_TRUE(world->Saved);
  EXPECT_FALSE(world->ReadIncomplete);
  EXPECT_EQ(ReadText(file).find("высокий"), std::string::npos);
  form->CloseWorld(world);
}

}  // namespace
