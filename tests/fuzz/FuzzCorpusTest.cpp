// Every file of every fuzz corpus (fuzz/corpus/<target>/) through its target's entry function,
// without libFuzzer: the seeds and every input a fuzzer once found stay harmless in this build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path CorpusRoot() {
  return testsupport::SourceDir() / "fuzz" / "corpus";
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> CorpusFiles(std::string_view target) {
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(CorpusRoot() / target))
    if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Each target has its corpus folder and each folder its target (the fuzzing build makes one
// program per folder).
TEST(FuzzCorpus, FoldersAreTheTargets) {
  std::set<std::string> folders;
  for (const auto& item : std::filesystem::directory_iterator(CorpusRoot()))
    if (item.is_directory()) folders.insert(item.path().filename().string());
  std::set<std::string> targets;
  for (const fuzzing::TFuzzEntry& entry : fuzzing::FuzzEntries()) targets.insert(std::string(entry.name));
  EXPECT_EQ(folders, targets);
}

class FuzzCorpusOfTarget : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpusOfTarget, EveryInputPasses) {
  const fuzzing::TFuzzEntry* entry = fuzzing::FindFuzzEntry(GetParam());
  ASSERT_NE(entry, nullptr);
  const std::vector<std::filesystem::path> files = CorpusFiles(entry->name);
  EXPECT_FALSE(files.empty()) << "a target without seeds";
  for (const auto& path : files) {
    const std::string bytes = FileBytes(path);
    EXPECT_LE(bytes.size(), entry->maxInput) << path << " is longer than the target tries";
    try {
      entry->run(bytes);
    } catch (const std::exception& e) {
      ADD_FAILURE() << path << ": " << e.what();
    }
  }
}

// The first input libFuzzer gives a target is the empty one: a target that fails on it fuzzes
// nothing at all.
TEST_P(FuzzCorpusOfTarget, TheEmptyInputPasses) {
  const fuzzing::TFuzzEntry* entry = fuzzing::FindFuzzEntry(GetParam());
  ASSERT_NE(entry, nullptr);
  try {
    entry->run({});
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const fuzzing::TFuzzEntry& entry : fuzzing::FuzzEntries()) names.emplace_back(entry.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusOfTarget, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });
