#include "app/QtDesktopShell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

TEST(QtDesktopShell, HandsTheFileToTheDesktopAsALocalFileUrl) {
  // The desktop's program is stood for by a URL handler: a signal that carries a QUrl, caught.
  QFileDialog stand;
  QList<QUrl> urls;
  QObject::connect(&stand, &QFileDialog::urlSelected, [&urls](const QUrl& url) { urls.append(url); });
  QDesktopServices::setUrlHandler("file", &stand, "urlSelected");
  QtDesktopShell shell;
  const bool opened = shell.OpenDocument("/tmp/Отчёт_abc123.xlsx");
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(opened);
  ASSERT_EQ(urls.size(), 1);
  EXPECT_TRUE(urls.front().isLocalFile());
  EXPECT_EQ(urls.front().toLocalFile(), QString::fromUtf8("/tmp/Отчёт_abc123.xlsx"));
}
