// The person's side of naming and deleting a field's value series: a refused name told and asked
// again, a name there already asked whether to write over it, a deletion asked first.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/kit/FieldCommands.h"

namespace {

// A small field with the 23 standard series S0 .. S22.
std::unique_ptr<TDelone> StandardField() {
  auto f = deltest::SquareField(10, 5);
  std::vector<std::string> names;
  for (int i = 0; i < kStandardSeriesCount; ++i) names.push_back("S" + std::to_string(i));
  // One zero per name keeps both lists the same length. EXPECT is used since a fatal ASSERT cannot
  // stand in a function that returns a value.
  EXPECT_TRUE(f->InitValuesArray(names, std::vector<double>(names.size(), 0), 0));
  return f;
}

// Fixture that answers for the person from queues. Answers and inputs have to be queued before the
// call that asks for them, and the shown texts pile up over the whole test.
class SeriesNameCommands : public ::testing::Test {
 protected:
  SeriesNameCommands() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    person = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
  }
  // The texts shown since the first `from` ones.
  std::vector<std::string> Shown(std::size_t from = 0) const {
    std::vector<std::string> texts;
    const auto& shown = person->Shown();
    // When from equals the number of texts shown so far, the result is empty.
    for (std::size_t i = from; i < shown.size(); ++i) texts.push_back(shown[i].text);
    return texts;
  }
  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

}  // namespace

TEST_F(SeriesNameCommands, ANameThereAlreadyIsWrittenOverOrAnotherAsked) {
  const std::string overwrite = "Ряд с таким названием (S5) уже есть! Записать новые данные поверх старых?";
  const std::string newName = "Введите новое название для ряда";
  // Each case gives the yes/no answers, the typed names (nullopt cancels the input), the name
  // expected back and the texts expected in order. In the third case S5 is declined, the typed S7
  // exists too and is asked about in turn, and Yes then returns S7.
  const struct {
    const char* what;
    std::vector<platform::Answer> answers;
    std::vector<std::optional<std::string>> inputs;
    std::optional<std::string> name;
    std::vector<std::string> shown;
  } cases[] = {
      {"overwrite", {platform::Answer::Yes}, {}, "S5", {overwrite}},
      {"rename", {platform::Answer::No}, {std::string("S5_2")}, "S5_2", {overwrite, newName}},
      {"rename to another existing one, then overwrite",
       {platform::Answer::No, platform::Answer::Yes},
       {std::string("S7")},
       "S7",
       {overwrite, newName, "Ряд с таким названием (S7) уже есть! Записать новые данные поверх старых?"}},
      {"cancel", {platform::Answer::No}, {std::nullopt}, std::nullopt, {overwrite, newName}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The field is new for each case while the scripted person is shared, hence the count of texts
    // taken before the call.
    auto f = StandardField();
    const std::size_t before = person->Shown().size();
    for (const platform::Answer a : c.answers) person->QueueAnswer(a);
    for (const auto& in : c.inputs) person->QueueInput(in);
    EXPECT_EQ(AskSeriesName(*f, "S5"), c.name);
    EXPECT_EQ(Shown(before), c.shown);
    // An answer or input left over would mean a question was not asked, and the next case would
    // receive it.
    EXPECT_EQ(person->PendingAnswers(), 0);
    EXPECT_EQ(person->PendingInputs(), 0);
    EXPECT_EQ(f->ValuesNames.size(), 23u) << "asking adds nothing";
  }
}

TEST_F(SeriesNameCommands, ANameWithTheSeparatorIsToldAndAskedAgain) {
  auto f = StandardField();
  // The replacement is queued up front, as the refusal and the new request both happen inside the
  // one call.
  person->QueueInput(std::string("L day, night"));
  const std::optional<std::string> name = AskSeriesName(*f, "L day;night");
  ASSERT_EQ(name, std::optional<std::string>("L day, night"));
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Название ряда не может содержать символ \";\"!"});
  // The standard series take indexes 0 to 22, so the added one gets 23.
  EXPECT_EQ(f->AddToNamesArray(*name, 0), 23);
  // The names read back from their text form as they were.
  TDelone g;
  g.StrToValuesNames(f->ValuesNamesToStr());
  EXPECT_EQ(g.ValuesNames, f->ValuesNames);

  // Cancelling after a refusal gives no name, and the count stays at 24: the 23 standard series
  // and the one added above.
  person->QueueInput(std::nullopt);
  EXPECT_EQ(AskSeriesName(*f, "a;b"), std::nullopt);
  EXPECT_EQ(f->ValuesNames.size(), 24u);
}

TEST_F(SeriesNameCommands, ADeletionIsAskedAndAStandardSeriesIsRefused) {
  auto f = StandardField();
  // No answer is queued here: a standard series and an unknown name are both refused with a
  // message, before any question.
  EXPECT_FALSE(AskSeriesDeletion(*f, "S3"));
  EXPECT_FALSE(AskSeriesDeletion(*f, "nothing"));
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Стандартные ряды удалить нельзя!", "Не выбран ряд для удаления!"}));
  f->AddToNamesArray("extra", 1);
  const std::size_t before = person->Shown().size();
  person->QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(AskSeriesDeletion(*f, "extra"));
  EXPECT_EQ(f->ValuesNames.size(), 24u);
  // Yes makes the call itself remove the series, taking the count from 24 back to 23.
  person->QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(AskSeriesDeletion(*f, "extra"));
  EXPECT_EQ(f->ValuesNames.size(), 23u);
  // The question appears once per call, and the deletion adds no message of its own.
  EXPECT_EQ(Shown(before), (std::vector<std::string>{"Вы действительно хотите удалить ряд extra?",
                                                     "Вы действительно хотите удалить ряд extra?"}));
}
