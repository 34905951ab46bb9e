#pragma once
// What the scene window does with an error while it builds or draws: the part being made is left
// out of the picture, the error is written to the log, and the person is told once per place in
// the program (a frame is drawn many times a second; a message per frame would lock the window).

#include <string>
#include <string_view>

namespace scene {

// Call inside a catch block: records the exception in flight for the named step of the window.
void ReportSceneFailure(std::string_view where);

// Call inside a catch block of a command that moved a body: the move has put the body back, and
// the person is told which body stayed where it stood and why.
void TellBodyNotMoved(const std::string& bodyName);

}  // namespace scene
