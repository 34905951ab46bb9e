// Program entry: the Qt application with its splash window, the window-backed services that
// model code reaches through the platform layer, the main window with its start-up sequence and
// the project named on the command line.

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdio>
#include <memory>

#include "app/AppSettings.h"
#include "app/ProductSite.h"
#include "app/QtDesktopShell.h"
#include "app/QtTranslations.h"
#include "app/reporter.h"
#include "app/QtUserInteraction.h"
#include "app/main.h"
#include "platform/DesktopShell.h"
#include "platform/LargeBlocks.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "project/Calculations.h"

#ifndef HG_INSTALL_PREFIX
#define HG_INSTALL_PREFIX ""
#endif

namespace {

// The splash picture: the program's name on a plain field.
QPixmap SplashPicture() {
  QPixmap picture(420, 180);
  picture.fill(QColor(236, 242, 248));
  QPainter painter(&picture);
  painter.setPen(QColor(20, 60, 120));
  QFont font = painter.font();
  font.setPointSize(22);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromUtf8(kProductTitle));
  return picture;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before anything else: the restart loses nothing yet.
  platform::RestartWithLargePageHeap(argv);
  // The scene draws in immediate mode: ask for a compatibility-profile context everywhere.
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  platform::MarkUiThread();
  QApplication::setApplicationName(QString::fromUtf8(kProductTitle));
  std::string translationFailure;
  InstallProgramCatalogue(app);
  if (InstallQtTranslations(app, translationFailure) == nullptr) std::fprintf(stderr, "%s\n", translationFailure.c_str());
  // Numbers in files and on screen use "." whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  // The calculations' operations the model asks for, before any world is made.
  InstallCalculations();

  QSplashScreen splash(SplashPicture());
  splash.show();
  QApplication::processEvents();

  int code = 1;
  {
    TMainForm mainForm;
    platform::InstallUserInteraction(std::make_unique<QtUserInteraction>(&mainForm));
    platform::InstallDesktopShell(std::make_unique<QtDesktopShell>());
    // The settings go where the desktop keeps every user's own ($XDG_CONFIG_HOME or ~/.config).
    const TProgramFolders folders = ProgramFoldersFor(
        platform::ProgramDir(), HG_INSTALL_PREFIX,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString());
    splash.close();
    if (mainForm.FormCreate(folders)) {
      // The log window keeps the failure for the person to read.
      if (!translationFailure.empty()) mainForm.ReporterForm()->AppendLines({translationFailure});
      mainForm.ShowAsStrip();
      if (argc > 1) mainForm.OpenWorld(argv[1]);
      code = app.exec();
    }
    platform::InstallDesktopShell(nullptr);
    platform::InstallUserInteraction(nullptr);
  }
  return code;
}
