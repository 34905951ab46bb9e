// Program entry: the Qt application, the main window and the window-backed services that
// model code reaches through the platform layer.

#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <memory>

#include "app/QtDesktopShell.h"
#include "app/QtUserInteraction.h"
#include "app/main.h"
#include "platform/DesktopShell.h"
#include "platform/UserInteraction.h"

int main(int argc, char* argv[]) {
  // The scene draws in immediate mode: ask for a compatibility-profile context everywhere.
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  platform::MarkUiThread();
  QApplication::setApplicationName(QString::fromUtf8(kProgramCaption));
  // Numbers in files and on screen use "." whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");

  TMainForm mainForm;
  platform::InstallUserInteraction(std::make_unique<QtUserInteraction>(&mainForm));
  platform::InstallDesktopShell(std::make_unique<QtDesktopShell>());
  mainForm.show();
  int code = app.exec();
  platform::InstallDesktopShell(nullptr);
  platform::InstallUserInteraction(nullptr);
  return code;
}
