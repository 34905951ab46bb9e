#pragma once
// The entry functions of the fuzz targets. Each takes one input, feeds it to one reader the way
// the program does, then does with what was read what the program does next, and checks that
// writing it and reading the written form again gives the same. The libFuzzer targets
// (FuzzTarget.cpp, built by scripts/fuzz) and the corpus test of the ordinary build call the same
// functions, so that an input a fuzzer once found stays harmless in every build.
//
// The entries live in several units, one per group of readers:
//   FuzzEntries.cpp         the table of targets and the shared helpers
//   TextFuzzEntries.cpp     number, point and point-list texts; acoustic value texts
//   FieldFuzzEntries.cpp    the field's saved form, its values file, isoline styles and the
//                           field file with its values file
//   WorldFuzzEntries.cpp    the text mesh, body, storey, polyline and polygon snapshots,
//                           topology, camera and bookmark texts, the project file
//   ImportFuzzEntries.cpp   the plan file import
//   DrawingFuzzEntries.cpp  the DXF drawing reader
//   DaylightFuzzEntries.cpp the daylight method's tables file
//
// Every input builds fresh objects: nothing is carried from one input to the next.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"

namespace fuzzing {

// Inputs longer than this are not tried (texts; formats that need more give their own bound).
inline constexpr std::size_t kMaxTextInput = 64 * 1024;

// A check of an entry failed: what was read does not come back the same, or a reader broke a
// promise its callers rely on. The fuzz target lets it end the run; the corpus test reports it.
class EFuzzFinding : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct TFuzzEntry {
  // The target's name: its corpus folder fuzz/corpus/<name>/ and its program fuzz_<name>.
  std::string_view name;
  // Longer inputs are skipped.
  std::size_t maxInput;
  void (*run)(std::string_view input);
};

// Every target, in a fixed order.
const std::vector<TFuzzEntry>& FuzzEntries();
// The entry of that name; null when there is none.
const TFuzzEntry* FindFuzzEntry(std::string_view name);

// ---- Helpers of the entries -----------------------------------------------------------------

// Throws EFuzzFinding naming `what` unless the two are equal.
void ExpectSame(const std::string& first, const std::string& second, std::string_view what);
void ExpectTrue(bool condition, std::string_view what);

// Reading the text and writing what was read gives, from the second writing on, the text written
// before. The first reading may normalise what it reads (numbers rounded to the written decimals,
// what the rounding spoils dropped, links in the order the reader makes them); after that, saving
// a reading must not change it.
template <typename ReadWrite>
void ExpectSettled(const std::string& text, ReadWrite readWrite, std::string_view what) {
  const std::string twice = readWrite(readWrite(text));
  ExpectSame(twice, readWrite(twice), what);
}

// The input cut at line feeds: part k is line k, a missing line is the empty text. Inputs of
// several texts (the four texts of a field's saved form...) are written one text a line.
class TInputLines {
 public:
  explicit TInputLines(std::string_view input);
  std::string operator[](std::size_t k) const;
  std::size_t Count() const { return lines_.size(); }

 private:
  std::vector<std::string_view> lines_;
};

// A file holding the input, for readers that take a file name; removed at the end. Its name is
// unique to the process and the extension given.
class TScratchFile {
 public:
  TScratchFile(std::string_view bytes, std::string_view extension);
  // A file at exactly that path, for a reader that finds a second file by the first one's name.
  struct TAtPath {
    std::string path;
  };
  TScratchFile(const TAtPath& at, std::string_view bytes);
  ~TScratchFile();
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A fresh headless user-interaction service for one input: the messages a reader shows are
// recorded there and dropped with it, so that they never pile up over millions of inputs.
class TQuietUser {
 public:
  TQuietUser();
  const platform::HeadlessUserInteraction& Service() const { return *service_; }

 private:
  explicit TQuietUser(std::unique_ptr<platform::HeadlessUserInteraction> service);
  platform::HeadlessUserInteraction* service_;
  platform::ScopedUserInteraction scope_;
};

// The entries of each group (defined in their units).
void RunNumberTexts(std::string_view input);
void RunAcousticTexts(std::string_view input);
void RunFieldSavedForm(std::string_view input);
void RunFieldValues(std::string_view input);
void RunIsolineStyles(std::string_view input);
void RunFieldFile(std::string_view input);
void RunMeshReader(std::string_view input);
void RunBodySnapshot(std::string_view input);
void RunStoreySnapshot(std::string_view input);
void RunObjectSnapshot(std::string_view input);
void RunTopologyTexts(std::string_view input);
void RunProjectFile(std::string_view input);
void RunPlanImport(std::string_view input);
void RunDxfReader(std::string_view input);
void RunDaylightTables(std::string_view input);

}  // namespace fuzzing
