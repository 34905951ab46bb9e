#include "views/scene/SceneFailures.h"

#include <QCoreApplication>
#include <QTimer>
#include <mutex>
#include <set>
#include <string>

#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"

namespace scene {
namespace {

// The places already told of in this run of the program.
bool FirstTimeAt(std::string_view where) {
  static std::mutex guard;
  static std::set<std::string, std::less<>> told;
  const std::lock_guard lock(guard);
  return told.emplace(where).second;
}

}  // namespace

void ReportSceneFailure(std::string_view where) {
  const std::string error = platform::CurrentErrorText();
  qWarning("3D scene: %.*s: %s", static_cast<int>(where.size()), where.data(), error.c_str());
  if (!FirstTimeAt(where) || QCoreApplication::instance() == nullptr) return;
  const std::string text = "Ошибка при построении трёхмерной сцены (" + std::string(where) + "): " + error +
                           "\nЧасть объектов не показана.";
  // Told after the paint or build that failed has returned, never from inside it.
  QTimer::singleShot(0, QCoreApplication::instance(), [text] { platform::ShowMessage(text); });
}

void TellBodyNotMoved(const std::string& bodyName) {
  platform::ShowMessage("Не удалось переместить объект «" + bodyName + "»: " + platform::CurrentErrorText() +
                        "\nОбъект оставлен на прежнем месте.");
}

}  // namespace scene
