// The table of fuzz targets and the helpers their entries share.

#include "FuzzEntries.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fuzzing {

namespace {

// The project file and a field's values file may be larger than a text.
constexpr std::size_t kMaxFileInput = 256 * 1024;

}  // namespace

// Supplies the fixed table that ties each target name to an input bound and an entry function, and
// the helpers those functions share. A fuzz program looks its entry up by name, rejects inputs
// over the bound and runs the rest. The checks report by throwing EFuzzFinding, while the scratch
// file cleans up in its destructor, also when such a throw unwinds the entry.
const std::vector<TFuzzEntry>& FuzzEntries() {
  static const std::vector<TFuzzEntry> entries = {
      {"number_texts", kMaxTextInput, RunNumberTexts},
      {"acoustic_texts", kMaxTextInput, RunAcousticTexts},
      {"field_saved_form", kMaxTextInput, RunFieldSavedForm},
      {"field_values", kMaxFileInput, RunFieldValues},
      {"isoline_styles", kMaxTextInput, RunIsolineStyles},
      {"field_file", kMaxFileInput, RunFieldFile},
      {"mesh_reader", kMaxTextInput, RunMeshReader},
      {"body_snapshot", kMaxTextInput, RunBodySnapshot},
      {"storey_snapshot", kMaxTextInput, RunStoreySnapshot},
      {"object_snapshot", kMaxTextInput, RunObjectSnapshot},
      {"topology_texts", kMaxTextInput, RunTopologyTexts},
      {"project_file", kMaxFileInput, RunProjectFile},
      {"plan_import", kMaxFileInput, RunPlanImport},
      {"dxf_reader", kMaxFileInput, RunDxfReader},
      {"daylight_tables", kMaxTextInput, RunDaylightTables},
  };
  return entries;
}

// The pointer stays valid between calls because it points into the static table, which is never
// changed once built.
const TFuzzEntry* FindFuzzEntry(std::string_view name) {
  const auto& entries = FuzzEntries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const TFuzzEntry& e) { return e.name == name; });
  return it == entries.end() ? nullptr : &*it;
}

void ExpectSame(const std::string& first, const std::string& second, std::string_view what) {
  if (first == second) return;
  throw EFuzzFinding(std::string(what) + " differs:\n  " + first + "\n  " + second);
}

void ExpectTrue(bool condition, std::string_view what) {
  if (!condition) throw EFuzzFinding(std::string(what));
}

// The lines are views into the input, so the caller's buffer must outlive this object.
TInputLines::TInputLines(std::string_view input) {
  std::size_t from = 0;
  // The bound is inclusive so that a final line feed still yields an empty last line: "a\n" gives
  // "a" and "", and an empty input gives one empty line.
  while (from <= input.size()) {
    const std::size_t end = input.find('\n', from);
    if (end == std::string_view::npos) {
      lines_.push_back(input.substr(from));
      break;
    }
    lines_.push_back(input.substr(from, end - from));
    from = end + 1;
  }
}

std::string TInputLines::operator[](std::size_t k) const {
  return k < lines_.size() ? std::string(lines_[k]) : std::string();
}

TScratchFile::TScratchFile(std::string_view bytes, std::string_view extension) {
  // The process id in the name separates fuzzers running side by side; the counter separates files
  // within one process.
  static std::atomic<unsigned> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("hgfuzz-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + std::string(extension));
  // The temporary stream closes at the end of this statement, so the bytes are flushed before a
  // reader opens the path.
  std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TScratchFile::TScratchFile(const TAtPath& at, std::string_view bytes) : path_(at.path) {
  std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TScratchFile::~TScratchFile() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which matters in a
  // destructor.
  std::filesystem::remove(path_, ec);
}

TQuietUser::TQuietUser() : TQuietUser(std::make_unique<platform::HeadlessUserInteraction>()) {}

// The raw pointer must be taken before the move empties `service`; the declaration order of
// service_ and scope_ ensures this.
TQuietUser::TQuietUser(std::unique_ptr<platform::HeadlessUserInteraction> service)
    : service_(service.get()), scope_(std::move(service)) {}

}  // namespace fuzzing
