#pragma once
// The main of the benchmarks that draw with OpenGL or open windows (*GlBench.cpp): a Qt
// application on an X display (the process runs itself again under xvfb-run when none is set),
// a compatibility-profile context and the "C" number format, as the program starts.

#include <functional>

// Runs `release` after the benchmarks, while the application still stands: the windows and worlds
// a benchmark made at its first run are freed there.
void AtGlBenchEnd(std::function<void()> release);
