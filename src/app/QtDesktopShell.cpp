#include "app/QtDesktopShell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool QtDesktopShell::OpenDocument(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}
