// One libFuzzer target: the entry named by HG_FUZZ_TARGET (the program fuzz_<name>, built by
// scripts/fuzz). A finding of the entry, a crash or a sanitizer report ends the run and libFuzzer
// keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEntries.h"
#include "project/Calculations.h"

#ifndef HG_FUZZ_TARGET
#error "HG_FUZZ_TARGET names the entry of this target"
#endif

namespace {

const fuzzing::TFuzzEntry& Entry() {
  static const fuzzing::TFuzzEntry* entry = fuzzing::FindFuzzEntry(HG_FUZZ_TARGET);
  if (entry == nullptr) std::abort();
  return *entry;
}

// The arguments with the entry's input bound as -max_len, unless the command line gives one.
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The entries' worlds are made, and compute their sources' power, as the program's are.
  InstallCalculations();
  arguments.assign(*argv, *argv + *argc);
  for (const std::string& a : arguments)
    if (a.rfind("-max_len=", 0) == 0) return 0;
  arguments.insert(arguments.begin() + 1, "-max_len=" + std::to_string(Entry().maxInput));
  for (std::string& a : arguments) argumentPointers.push_back(a.data());
  argumentPointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = argumentPointers.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::TFuzzEntry& entry = Entry();
  if (size > entry.maxInput) return -1;
  entry.run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
