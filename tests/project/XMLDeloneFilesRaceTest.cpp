// Two processes that save the same project and field at the same moment, round after round: after
// every round the field's pair reads whole, and holds the values of a process that was told its
// save succeeded (or, when both failed, what stood before), and so does the project file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "project/ProjectTestSupport.h"

namespace {

using projecttest::ProjectFileTest;

constexpr int kRounds = 300;
constexpr int kSavers = 2;

// What a saver writes in a round: its number and the round, in the project's notes and in every
// value of the field.
std::string NotesOf(int saver, int round) { return std::to_string(saver) + ":" + std::to_string(round); }
double BaseOf(int saver, int round) { return 1000.0 * round + 100.0 * saver; }

// A field large enough that two saves of it overlap: its values start at the base given.
std::unique_ptr<TDelone> RoundField(double base) {
  auto f = deltest::SquareField(300, 10);
  f->Name = "Карта";
  EXPECT_TRUE(f->InitValuesArray({"A", "B"}, {0, 0}, 1));
  double v = base;
  for (TNode* n : f->NodesList) {
    n->Values = {v, v + 0.5};
    v += 0.001;
  }
  return f;
}

std::vector<std::uint64_t> ValueBits(const TDelone& f) {
  std::vector<std::uint64_t> bits;
  for (const TNode* n : f.NodesList)
    for (double v : n->Values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

// One saver process: on every byte from the parent it saves the field, then the project, and
// answers with two bytes, '1' or '0' for each save.
[[noreturn]] void RunSaver(int saver, int commands, int answers, const std::string& project,
                           const std::string& field) {
  char command = 0;
  int round = 0;
  while (::read(commands, &command, 1) == 1) {
    TWorld world;
    world.Name = "Квартал";
    world.FileName = project;
    world.Notes = NotesOf(saver, round);
    auto f = RoundField(BaseOf(saver, round));
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &world;
    const char fieldSaved = writer.SaveDeloneToXML(*f, world, field) ? '1' : '0';
    const char projectSaved = writer.SaveWorldToXML(project, false, false) ? '1' : '0';
    const std::array<char, 2> answer = {fieldSaved, projectSaved};
    if (::write(answers, answer.data(), answer.size()) != 2) ::_exit(2);
    ++round;
  }
  ::_exit(0);
}

struct Saver {
  pid_t pid = -1;
  int commands = -1;
  int answers = -1;
};

class FieldSavesAtOnce : public ProjectFileTest {
 protected:
  // Every pipe is closed before any saver is waited for: a saver forked later holds the pipes of
  // the ones before it, and ends only when its own pipe closes.
  ~FieldSavesAtOnce() override {
    for (Saver& s : savers) {
      if (s.commands >= 0) ::close(s.commands);
      if (s.answers >= 0) ::close(s.answers);
    }
    for (Saver& s : savers)
      if (s.pid > 0) ::waitpid(s.pid, nullptr, 0);
  }

  void StartSavers() {
    for (int i = 0; i < kSavers; ++i) {
      int toChild[2];
      int fromChild[2];
      ASSERT_EQ(::pipe(toChild), 0);
      ASSERT_EQ(::pipe(fromChild), 0);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        RunSaver(i, toChild[0], fromChild[1], projectPath, fieldPath);
      }
      ::close(toChild[0]);
      ::close(fromChild[1]);
      savers[i] = {pid, toChild[1], fromChild[0]};
    }
  }

  // Both savers start the round at once; their answers, field and project, per saver.
  std::array<std::array<bool, 2>, kSavers> RunRound() {
    for (const Saver& s : savers) EXPECT_EQ(::write(s.commands, "g", 1), 1);
    std::array<std::array<bool, 2>, kSavers> saved{};
    for (int i = 0; i < kSavers; ++i) {
      std::array<char, 2> answer{};
      EXPECT_EQ(::read(savers[i].answers, answer.data(), answer.size()), 2);
      saved[i] = {answer[0] == '1', answer[1] == '1'};
    }
    return saved;
  }

  std::string projectPath = (dir / "Квартал.hgw").string();
  std::string fieldPath = (dir / "Карта.hgd").string();
  std::array<Saver, kSavers> savers;
};

TEST_F(FieldSavesAtOnce, NeitherLosesTheFieldNorIsToldItSavedWhatItDidNot) {
  StartSavers();
  std::vector<std::uint64_t> lastFieldBits;
  std::string lastNotes;
  int incomplete = 0;
  int foreignValues = 0;
  int foreignNotes = 0;
  int failedSaves = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto saved = RunRound();
    std::vector<std::vector<std::uint64_t>> allowedFields;
    std::vector<std::string> allowedNotes;
    for (int i = 0; i < kSavers; ++i) {
      if (saved[i][0]) allowedFields.push_back(ValueBits(*RoundField(BaseOf(i, round))));
      if (saved[i][1]) allowedNotes.push_back(NotesOf(i, round));
      failedSaves += !saved[i][0] + !saved[i][1];
    }
    // A save that failed replaced nothing: what stood before may stand only when no save succeeded.
    if (allowedFields.empty()) allowedFields.push_back(lastFieldBits);
    if (allowedNotes.empty()) allowedNotes.push_back(lastNotes);

    TWorld world;
    platform::XmlDocument fieldDoc;
    TXMLReader fieldReader(fieldDoc);
    const TDelone* read = fieldReader.LoadDeloneFromXML(fieldPath, &world, true);
    const bool whole = read != nullptr && fieldReader.LastFieldValues == TFieldValuesRead::Complete;
    incomplete += !whole;
    lastFieldBits = read != nullptr ? ValueBits(*read) : std::vector<std::uint64_t>{};
    foreignValues += whole && std::find(allowedFields.begin(), allowedFields.end(), lastFieldBits) == allowedFields.end();

    TWorld projectWorld;
    ASSERT_EQ(Read(projectWorld, projectPath), TWorldReadStatus::Ok) << "round " << round;
    lastNotes = projectWorld.Notes;
    foreignNotes += std::find(allowedNotes.begin(), allowedNotes.end(), lastNotes) == allowedNotes.end();
  }
  std::cout << "[ rounds   ] " << kRounds << " rounds of two saves at once: " << incomplete
            << " fields read incomplete, " << foreignValues << " with values of a failed save, " << foreignNotes
            << " projects of a failed save, " << failedSaves << " saves failed" << std::endl;
  EXPECT_EQ(incomplete, 0);
  EXPECT_EQ(foreignValues, 0);
  EXPECT_EQ(foreignNotes, 0);
  EXPECT_EQ(failedSaves, 0);
}

}  // namespace
