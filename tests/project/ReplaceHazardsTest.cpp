#include "project/ReplaceHazards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::string Letters(std::size_t count, const std::string& letter = "д") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += letter;
  return text;
}

// Projects whose names are too long for the copy's suffix, in one folder, each get a copy of
// their own, every name within the 255 bytes a file name may have; a short name keeps its copy's
// plain form.
TEST(AutoSaveCopy, EachProjectHasItsOwnCopy) {
  const std::filesystem::path folder = "/папка";
  EXPECT_EQ(AutoSaveCopyOf((folder / "Квартал.hgw").string()), (folder / "Квартал (автосохранение).hgw").string());
  const std::string names[] = {Letters(123), Letters(125), Letters(125) + "a", Letters(124) + "a",
                               Letters(110) + Letters(15, "е")};
  std::set<std::string> copies;
  for (const std::string& name : names) {
    const std::filesystem::path copy = AutoSaveCopyOf((folder / (name + ".hgw")).string());
    SCOPED_TRACE(name);
    EXPECT_LE(copy.filename().string().size(), 255u);
    EXPECT_TRUE(copy.filename().string().ends_with(" (автосохранение).hgw"));
    EXPECT_EQ(copy.parent_path(), folder);
    copies.insert(copy.string());
  }
  EXPECT_EQ(copies.size(), std::size(names));
}

}  // namespace
