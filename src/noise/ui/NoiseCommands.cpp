/*
 * Puts ten noise commands into the catalogue in two passes, actions first and then the handlers
 * that run them, the two tied together only by the command name. Run with a world open, a handler
 * starts one world operation on a view and leaves the rest of the work to that operation. Most of
 * the handlers come ready made from viewmodes; the two built here also set cursors, and the source
 * drawing one opens the side panel. Nothing is kept between commands in this code.
 */
#include "noise/ui/NoiseCommands.h"

#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"

namespace {

using W = TWorldOperations;
using C = TViewCursor;
using viewmodes::Begin;
using viewmodes::IsScene;

// Each name here is repeated letter for letter in AddNoiseModes; a name changed in one place alone
// parts the action from its handler.
void AddNoiseActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"SetAddSound", K::Command, "Шум", "Добавить точечный ИШ", "Добавить точечный ИШ", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAddMicrof", K::Command, "Шум", "Добавить РТ", "Добавить РТ", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAddHorDelone", K::Command, "Шум", "Расчёт карты шума", "Расчёт карты шума", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAddVertDelone", K::Command, "Шум", "Расчёт шумового разреза", "Расчёт шумового разреза", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"AddDelonePoint", K::Command, "Шум", "Добавить точку в поле", "Добавить точку в поле", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAddLineSound", K::Command, "Шум", "Добавить линейный ИШ", "Добавить линейный ИШ", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAddSurfaceSound", K::Command, "Шум", "Добавить площадной ИШ", "Добавить площадной ИШ", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetSoundSelect", K::Command, "Шум", "Выбор акустических объектов", "Выбор акустических объектов", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetAdd3dDelone", K::Command, "Шум", "Расчёт 3D поля", "Расчёт 3D поля", -1, "", 1, true, false, true, true});
  // The one row whose first flag is false; the nine above pass true there.
  catalogue.AddAction({"AddMicrofsLine", K::Command, "Шум", "Добавить линию РТ на фасад", "Добавить линию РТ на фасад", -1, "", 1, false, false, true, true});
}

// The line and surface sources are drawn with the side panel open.
TCommandHandler SourceDrawingMode(TWorldOperations operation) {
  // The operation is captured by value because the handler outlives this call. CommandWorld() is
  // dereferenced unchecked, which relies on the WhenWorldOpen wrapper.
  return WhenWorldOpen([operation](ICommandContext& context) {
    TMirrorWnd* view = ActiveMirror(*context.CommandWorld());
    if (view == nullptr) return;
    IViewCommands& commands = ViewCommandsOf(*view);
    Begin(*view, operation);
    // On a view that is no scene the operation has already begun; only the panel, cursor and
    // redraw are left out.
    if (!IsScene(*view)) return;
    commands.ShowSidePanel(true);
    commands.FillSidePanel();
    commands.SetViewerCursor(C::crCross);
    commands.RefreshView();
  });
}

// "Выбор акустических объектов": the sound cursor on the view, which takes the keyboard.
void SetSoundSelect(ICommandContext& context) {
  TMirrorWnd* view = ActiveMirror(*context.CommandWorld());
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wSoundSelect);
  commands.SetViewCursor(C::crSound);
  commands.FocusView();
  // The view's cursor and the focus are set for either kind of view, the viewer's cursor only for
  // a scene.
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crSound);
    commands.RefreshView();
  }
}

void AddNoiseModes(TCommandCatalogue& catalogue) {
  using viewmodes::HorizontalFieldCommand;
  using viewmodes::SceneModeCommand;
  catalogue.AddHandler("SetAddSound", SceneModeCommand(W::wAddSound));
  catalogue.AddHandler("SetAddMicrof", SceneModeCommand(W::wAddMicrof));
  catalogue.AddHandler("AddMicrofsLine", SceneModeCommand(W::wAddWallLine));
  catalogue.AddHandler("AddDelonePoint", SceneModeCommand(W::wAddDelonePoint));
  catalogue.AddHandler("SetAddVertDelone", SceneModeCommand(W::wAddVertDelone));
  // The map and the 3D field share the operation wAddHorDelone; the flag alone tells them apart.
  catalogue.AddHandler("SetAddHorDelone", HorizontalFieldCommand(W::wAddHorDelone, false));
  catalogue.AddHandler("SetAdd3dDelone", HorizontalFieldCommand(W::wAddHorDelone, true));
  catalogue.AddHandler("SetAddLineSound", SourceDrawingMode(W::wAddLineSound));
  catalogue.AddHandler("SetAddSurfaceSound", SourceDrawingMode(W::wAddSurfaceSound));
  catalogue.AddHandler("SetSoundSelect", WhenWorldOpen(SetSoundSelect));
}

}  // namespace

void RegisterNoiseCommands(TCommandCatalogue& catalogue) {
  AddNoiseActions(catalogue);
  AddNoiseModes(catalogue);
}
