#pragma once
// The updater window ("Обновление Тишеград"): the offered version, the update description as
// plain text, and the button that opens the download page of the product's site. Before the page
// opens every unsaved open project is offered to be saved; nothing is downloaded or run here, and
// the program stays open.

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TUpdateTransport;

inline constexpr const char* kUpdateReadmeFile = "update_readme.txt";
inline constexpr const char* kDownloadButtonCaption = "Открыть страницу загрузки обновления";

// The folder the update description is kept in: the program's folder of the person's cache
// ($XDG_CACHE_HOME/hushgrove, ~/.cache/hushgrove when that is not set).
std::string UpdateCacheFolder();

class TUpdaterForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUpdaterForm(QWidget* parent = nullptr);

  // Prepares the window for the offered version and fetches the description through the
  // transport; false (the label cleared) when the description could not be had.
  bool InitDownload(TUpdateTransport& transport, const std::string& serverVersion);
  // Fetches the description, keeps it as kUpdateReadmeFile in the cache folder and shows it:
  // 0 on success, 2 on failure.
  int PreLoadInfo(TUpdateTransport& transport);
  // The button: asks about the unsaved projects (SaveOpenProjects; false stops and enables the
  // button again), then opens the download page.
  void BitBtn1Click();

  // Offers each unsaved open project to be saved; false when the person cancelled.
  std::function<bool()> SaveOpenProjects;

  QLabel* MsgLabel = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  std::string SrvVersion;
};
