// The main window's side of the camera bookmarks (the two drop-down menus), the zoom steps, the
// video command's caption, and the relief and field import and export commands.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include "app/ActionCatalogue.h"
#include "app/FieldCommands.h"
#include "app/main.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

namespace {

// BuildSceneCommandMenus finds the bookmark buttons and makes the menus once; FillBookmarks then
// rebuilds both bookmark menus from the active world, and a chosen item sends its tag to the
// command object. The zoom menu only stores ZoomStep. The zoom menu and the video caption both
// reach their tool buttons through buttons_, keyed by command name. The file commands ask for a
// name and act only if one was chosen.
QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

constexpr int kZoomSteps[] = {25, 50, 75, 95};

// Leaves confirmOverwrite at the question's default, unlike the drawing dialogs, which set it by
// kind.
std::optional<std::string> AskFile(platform::FileNameQuestion::Kind kind, const char* filter, const char* defaultExt,
                                   const std::string& initialDir) {
  platform::FileNameQuestion question;
  question.kind = kind;
  question.filter = filter;
  question.defaultExt = defaultExt;
  question.initialDir = initialDir;
  return platform::AskFileName(question);
}

}  // namespace

void TMainForm::BuildSceneCommandMenus() {
  SelectBookmarkBtn = ToolButton("ApplyBookmark");
  DeleteBookmarkBtn = ToolButton(kDeleteBookmarkButton);
  BookmarksPopupMenu = new QMenu(this);
  BookmarksPopupMenu->setObjectName("BookmarksPopupMenu");
  DeleteBookmarksPopupMenu = new QMenu(this);
  DeleteBookmarksPopupMenu->setObjectName("DeleteBookmarksPopupMenu");
  const auto dropDown = [](QToolButton* button, QMenu* menu, const char* hint) {
    button->setMenu(menu);
    // A click anywhere on the button opens the menu, as a bookmark has to be picked before there
    // is anything to run.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(Utf8(hint));
  };
  dropDown(SelectBookmarkBtn, BookmarksPopupMenu, "Выбрать закладку");
  dropDown(DeleteBookmarkBtn, DeleteBookmarksPopupMenu, "Удалить закладку");
  FillBookmarks();

  MainPopupMenu = new QMenu(this);
  MainPopupMenu->setObjectName("MainPopupMenu");
  // A QActionGroup is exclusive by default, so ticking one step clears the one before.
  auto* steps = new QActionGroup(MainPopupMenu);
  for (const int step : kZoomSteps) {
    QAction* item = MainPopupMenu->addAction(QString::number(step) + "%");
    item->setCheckable(true);
    // The tick matches the ZoomStep of 25 that FormCreate sets. Ticking here does not set
    // ZoomStep, since setChecked never emits triggered; a new starting step has to be changed in
    // both places.
    item->setChecked(step == 25);
    steps->addAction(item);
    connect(item, &QAction::triggered, this, [this, step] { ZoomStep = step; });
  }
  // The zoom buttons offer the steps beside their own command.
  for (const char* command : {"ZoomInScene", "ZoomOutScene"}) {
    // One command may have several buttons, and equal_range visits each of them; with none the
    // loop does not run.
    for (auto [it, end] = buttons_.equal_range(command); it != end; ++it) {
      it->second->setMenu(MainPopupMenu);
      // The button's main part still zooms and only its arrow opens the steps; InstantPopup would
      // take the click away from the zoom command.
      it->second->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

void TMainForm::BindSceneCommands() {
  Bind("FileOpenTIN", [this] { FileOpenTINExecute(); });
  Bind("ExportDeloneNodesToTXT", [this] { ExportDeloneNodesToTXTExecute(); });
  Bind("ExportDeloneNodesToExcel", [this] { ExportDeloneNodesToExcelExecute(ActiveWorld); });
}

void TMainForm::FillBookmarks() {
  // This one test covers both menus and both buttons: BuildSceneCommandMenus sets all four before
  // its first call here, so an earlier call does nothing.
  if (BookmarksPopupMenu == nullptr) return;
  // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
  // fills do not pile up handlers.
  BookmarksPopupMenu->clear();
  DeleteBookmarksPopupMenu->clear();
  const std::vector<TBookmarkMenuItem> apply = BookmarkMenuItems(ActiveWorld, "Bk");
  const std::vector<TBookmarkMenuItem> remove = BookmarkMenuItems(ActiveWorld, "DelBk");
  // With no bookmarks the buttons are disabled, so that they never open an empty menu.
  SelectBookmarkBtn->setEnabled(!apply.empty());
  DeleteBookmarkBtn->setEnabled(!remove.empty());
  const auto fill = [this](QMenu* menu, const std::vector<TBookmarkMenuItem>& items, bool deleting) {
    for (const TBookmarkMenuItem& item : items) {
      QAction* action = menu->addAction(Utf8(item.caption));
      action->setObjectName(Utf8(item.name));
      action->setData(item.tag);
      // The tag is copied because the item lives in a vector local to FillBookmarks, gone by the
      // time the person clicks.
      const int tag = item.tag;
      // The menu is rebuilt by the command it runs: the item goes only after its signal.
      connect(action, &QAction::triggered, this, [this, tag, deleting] {
        RunGuarded(deleting ? "PopUpDeleteBookmarkClick" : "PopUpBookmarkClick", [this, tag, deleting] {
          if (deleting) {
            commands_.DeleteBookmark(tag);
          } else {
            commands_.FireBookmark(tag);
          }
        });
      }, Qt::QueuedConnection);
    }
  };
  fill(BookmarksPopupMenu, apply, false);
  fill(DeleteBookmarksPopupMenu, remove, true);
}

void TMainForm::ShowVideoCapture(bool recording) {
  const TVideoCaptureLook look = VideoCaptureLook(recording);
  QAction* action = Action("StartVideoCapture");
  action->setText(Utf8(look.caption));
  action->setToolTip(Utf8(look.caption));
  action->setStatusTip(Utf8(look.caption));
  action->setProperty("image", look.image);
  // The buttons get the caption and hint directly as well as through the action, so both must be
  // changed together.
  for (auto [it, end] = buttons_.equal_range("StartVideoCapture"); it != end; ++it) {
    it->second->setText(Utf8(look.caption));
    it->second->setToolTip(Utf8(look.caption));
  }
}

void TMainForm::VideoCaptureEnded() {
  ShowVideoCapture(false);
}

void TMainForm::FileOpenTINExecute() {
  const std::optional<std::string> file =
      AskFile(platform::FileNameQuestion::Kind::Open, kTINOpenFilter, "", Settings.LastProjectPath);
  if (file) FileOpenTINAccept(ActiveWorld, *file);
}

void TMainForm::ExportDeloneNodesToTXTExecute() {
  const std::optional<std::string> file = AskFile(platform::FileNameQuestion::Kind::Save, kNodesTextFilter,
                                                  kNodesTextExtension, Settings.LastProjectPath);
  if (file) ExportDeloneNodesToTXTAccept(ActiveWorld, *file);
}
