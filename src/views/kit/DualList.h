#pragma once
// The modal chooser "Выбор слоёв": available layers on the left, chosen layers on the right, the
// buttons ">", ">>", "<", "<<" between them. The plan import asks it which layers to read.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "views/kit/DualListLogic.h"

class QLabel;
class QListWidget;
class QPushButton;

class TDualListDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDualListDlg(QWidget* parent = nullptr);

  // Offers the names (their positions are what the chooser gives back), shows the dialog modally
  // and gives the positions of the chosen names in the order chosen; nothing after Cancel. The
  // plan reader's layer chooser.
  std::optional<std::vector<int>> ChooseLayers(const std::vector<std::string>& names);
  // Fills the lists without showing the dialog (ChooseLayers does it before showing).
  void Offer(const std::vector<std::string>& names);
  const TDualList& Lists() const { return lists_; }

  QLabel* SrcLabel = nullptr;
  QLabel* DstLabel = nullptr;
  QListWidget* SrcList = nullptr;
  QListWidget* DstList = nullptr;
  QPushButton* IncludeBtn = nullptr;
  QPushButton* IncAllBtn = nullptr;
  QPushButton* ExcludeBtn = nullptr;
  QPushButton* ExAllBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  void done(int result) override;

 private:
  void ShowLists();
  static std::set<int> Selection(QListWidget* list);
  void SetItem(QListWidget* list, int index);
  void SetButtons();

  TDualList lists_;
};
