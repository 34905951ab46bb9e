#pragma once
// A dialog window open on one model object (a noise source, a calculation point). The object
// keeps a reference to it and closes it when the object goes, so that no window is left editing
// a freed object. The windows of the program implement it, and each tells its own failures: the
// model that closes one tells nobody.

#include <string>

#include "platform/ErrorText.h"

namespace platform {

class IObjectEditor {
 public:
  virtual ~IObjectEditor() = default;
  // Closes the window; it must no longer touch the object afterwards.
  virtual void CloseEditor() = 0;
  // Tells the person that the window could not close (the text names the failure): its object
  // went all the same.
  virtual void TellCloseFailure(const std::string& text) = 0;
  // Shows the window again in front, restored when it was minimised (a second request to open the
  // object's dialog). An editor without a window of its own has nothing to bring back.
  virtual void BringBack() {}
  // The object was placed again from outside the window (linked to a building in a scene
  // window): the window shows its placement anew. An editor without such a page has nothing to
  // show again.
  virtual void RefreshPlacement() {}
};

// What an editor tells when it could not close; the error follows the text.
inline constexpr const char* kEditorNotClosedText = "Не удалось закрыть окно объекта: ";

// Closes the editor when there is one. It runs while its object goes, so a failure to close the
// window is handed back to the editor to tell, and the object goes all the same.
inline void CloseObjectEditor(IObjectEditor*& editor) noexcept {
  IObjectEditor* open = editor;
  editor = nullptr;
  if (open == nullptr) return;
  try {
    open->CloseEditor();
  } catch (...) {
    open->TellCloseFailure(kEditorNotClosedText + CurrentErrorText());
  }
}

}  // namespace platform
