#pragma once
// What the scene window does with an error while it builds or draws: the part being made is left
// out of the picture, the error is written to the log, and the person is told once per place in
// the program (a frame is drawn many times a second; a message per frame would lock the window).

#include <string_view>

namespace scene {

// Call inside a catch block: records the exception in flight for the named step of the window.
void ReportSceneFailure(std::string_view where);

}  // namespace scene
