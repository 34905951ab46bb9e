// The main window's GIS import command and its part of the import: its open projects, the plan
// bounds dialog over the import extents, the new project shown and the object tree.

#include <exception>

#include "app/NewWorld.h"
#include "app/main.h"
#include "exchange/GISImport.h"
#include "exchange/ui/GISReaderUnit.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/Architect.h"

#include <QLineEdit>

namespace {

// The import window reaches the main window through this shell, which forwards each call to the
// form it refers to. GISReaderExecute makes the shell and the window on first use and afterwards
// only shows the same window again.
class TMainGISShell : public IGISImportShell {
 public:
  explicit TMainGISShell(TMainForm& form) : form_(form) {}

  std::vector<TWorld*> OpenWorlds() const override { return form_.WorldsList.Worlds(); }

  std::optional<std::array<TXYZ, 2>> AskPlanBounds(const std::array<TXYZ, 2>& extents) override {
    TNewPlanCoordDlgForm* dialog = form_.NewPlanCoordDlgForm();
    // The fields are filled before AskOrderedPlanBounds, which runs the dialog and repeats it
    // until the bounds are in order or the person cancels.
    dialog->XminEdit->setText(QString::fromStdString(FormatFloat("0.###", extents[0].x)));
    dialog->YminEdit->setText(QString::fromStdString(FormatFloat("0.###", extents[0].y)));
    dialog->XmaxEdit->setText(QString::fromStdString(FormatFloat("0.###", extents[1].x)));
    dialog->YmaxEdit->setText(QString::fromStdString(FormatFloat("0.###", extents[1].y)));
    const std::optional<TPlanBounds> bounds = form_.AskOrderedPlanBounds();
    if (!bounds) return std::nullopt;
    // The corners come back as minimum, then maximum, both at zero height: the dialog asks for
    // plan coordinates only.
    return std::array<TXYZ, 2>{MakeXYZ(bounds->Xmin, bounds->Ymin, 0), MakeXYZ(bounds->Xmax, bounds->Ymax, 0)};
  }

  TWorld* ShowNewWorld(std::unique_ptr<TWorld> world) override {
    // The pointer is taken before the move, which leaves world empty. The main window takes
    // ownership, and the caller gets a pointer it must not delete.
    TWorld* shown = world.get();
    form_.InitAndShowNewWorld(std::move(world));
    return shown;
  }

  void ShowInObjectTree(TWorld* world) override {
    if (ISceneGuide* guide = SceneGuide(); guide != nullptr && world != nullptr) guide->FillGuide(world->ActiveWnd);
  }

 private:
  TMainForm& form_;
};

}  // namespace

void TMainForm::GISReaderExecute() {
  try {
    if (GISReaderForm == nullptr) {
      // The window gets a bare pointer to the shell, so the gisShell_ member has to keep the shell
      // alive while the window can use it.
      gisShell_ = std::make_unique<TMainGISShell>(*this);
      GISReaderForm = new TGISReaderForm(this);
      GISReaderForm->SetShell(gisShell_.get());
    }
    GISReaderForm->show();
    GISReaderForm->raise();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}
