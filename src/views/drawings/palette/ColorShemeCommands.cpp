// The program's colour schemes in the window "Палитра": the schemes are saved to and read from
// the reference database, and a deletion moves the scheme positions stored in every open world
// and in every window that shows some of its own.

#include "views/drawings/palette/ColorShemeCommands.h"

#include <QObject>

#include "core/Delone.h"
#include "noise/model/DataModuleUnit.h"
#include "platform/ColorShemeStore.h"
#include "platform/UserInteraction.h"
#include "views/drawings/palette/ColorShemasEditor.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/fields/DeloneGroup.h"

namespace palette {

TColorShemeBook& ProgramShemes() {
  static TColorShemeBook book;
  return book;
}

void LoadProgramShemes() {
  TColorShemeBook& book = ProgramShemes();
  if (SQLiteDM != nullptr) platform::LoadColorShemas(SQLiteDM->Connection(), book.Shemes, book.Current);
}

}  // namespace palette

namespace {

using palette::ProgramShemes;

// What the window needs of the program, through the command context; it lives as long as the
// window it serves.
class TCommandColorShemeHost : public QObject, public palette::IColorShemeHost {
 public:
  explicit TCommandColorShemeHost(ICommandContext& context) : context_(context) {}
  std::vector<platform::TColorSheme>& Schemes() override { return ProgramShemes().Shemes; }
  int CurrentSheme() const override { return ProgramShemes().Current; }
  void SetCurrentSheme(int position) override { ProgramShemes().Current = position; }
  bool SaveSchemes() override {
    if (SQLiteDM == nullptr) {
      platform::ShowMessage(platform::kColorShemasNotSaved);
      return false;
    }
    return platform::SaveColorShemas(SQLiteDM->Connection(), ProgramShemes().Shemes);
  }
  void LoadSchemes() override { palette::LoadProgramShemes(); }
  void RemapStoredShemes(const palette::TPositionMap& map) override {
    for (TWorld* world : context_.OpenWorlds()) {
      palette::RemapWorldShemes(*world, map);
      for (TMirrorWnd* view : Mirrors(*world))
        if (auto* user = dynamic_cast<palette::IColorShemeUser*>(view)) user->RemapColorShemes(map);
    }
  }
  TWorld* ActiveWorld() const override { return context_.CommandWorld(); }

 private:
  ICommandContext& context_;
};

QWidget* MakeColorShemasWindow(ICommandContext& context, QWidget* parent) {
  auto* host = new TCommandColorShemeHost(context);
  auto* window = new TColorShemasForm(*host, parent);
  host->setParent(window);
  return window;
}

TColorShemasForm& ColorShemasWindow(ICommandContext& context) {
  return *KeptWindowAs<TColorShemasForm>(context, kColorShemasWindow);
}

// "Палитра": the window on the current scheme for the main window; afterwards every open world
// takes the current scheme.
void ShowColorShemas(ICommandContext& context) {
  TColorShemasForm& window = ColorShemasWindow(context);
  window.SenderObject = palette::TCurrentShemeTarget{};
  window.ShemeIDX = ProgramShemes().Current;
  window.Execute();
  for (TWorld* world : context.OpenWorlds()) world->Params.ColorShemeIDX = ProgramShemes().Current;
}

// The palette on the active field, whose NeedResave is set after "Выбрать".
void ShowColorShemeForDelone(ICommandContext& context) {
  TDelone* field = context.CommandWorld()->ActiveDelone;
  if (field == nullptr) return;
  TColorShemasForm& window = ColorShemasWindow(context);
  window.SenderObject = field;
  window.ShemeIDX = field->ColorShemeIDX;
  if (window.Execute()) field->NeedResave = true;
}

// The palette on the selected field group.
void ShowColorShemeForDeloneGroup(ICommandContext& context) {
  auto* group = dynamic_cast<TDeloneGroup*>(context.CommandWorld()->LastSelected);
  if (group == nullptr) return;
  TColorShemasForm& window = ColorShemasWindow(context);
  window.SenderObject = group;
  window.ShemeIDX = group->ColorShemeIDX;
  window.Execute();
}

}  // namespace

std::optional<int> palette::QueryColorSheme(ICommandContext& context, int ShemeIDX) {
  TColorShemasForm& window = ColorShemasWindow(context);
  window.SenderObject = std::monostate{};
  window.ShemeIDX = ShemeIDX;
  if (!window.Execute()) return std::nullopt;
  return window.ShemeIDX;
}

void RegisterColorShemeCommands(TCommandCatalogue& catalogue) {
  catalogue.AddAction({"ShowColorShemas", TActionKind::Command, "Редактор", "Палитра", "", 1, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Редактор", 40, MenuEntry("ShowColorShemas", 1));
  catalogue.AddWindowMaker(kColorShemasWindow, MakeColorShemasWindow);
  // Also without a project: the current scheme is the program's.
  catalogue.AddHandler("ShowColorShemas", ShowColorShemas);
  // Without an action of their own: the buttons of the property sheets' rows run them.
  catalogue.AddHandler("ShowColorShemeForDelone", WhenWorldOpen(ShowColorShemeForDelone));
  catalogue.AddHandler("ShowColorShemeForDeloneGroup", WhenWorldOpen(ShowColorShemeForDeloneGroup));
}
