// Linked into the benchmarks that take Google Benchmark's own main: the calculations' operations
// are installed before the first benchmark, as the program installs them at its start.
#include "project/Calculations.h"

namespace {

const bool kInstalled = [] {
  InstallCalculations();
  return true;
}();

}  // namespace
