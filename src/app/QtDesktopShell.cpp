#include "app/QtDesktopShell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool QtDesktopShell::OpenDocument(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

bool QtDesktopShell::OpenWebAddress(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  // Only web pages: a file or program address handed here is refused.
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) return false;
  return QDesktopServices::openUrl(url);
}
