// Further views of the active world and the balloon hint.

#include "app/MainCommands.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

void TMainCommands::NewMirrorAction(const TCommandSender&) {
  TWorld* world = World();
  host_.OpenCommandSceneWindow(*world, nullptr);
  host_.FillWndComboBox();
}

void TMainCommands::RepaintCurWorld(const TCommandSender&) { World()->ReDrawMirrors(); }

void TMainCommands::OpenBodyScene(const TCommandSender&) {
  TWorld* world = World();
  auto* body = dynamic_cast<TBody*>(world->LastSelected);
  if (body == nullptr) return;
  host_.OpenCommandSceneWindow(*world, body);
  host_.FillWndComboBox();
}

void TMainCommands::Action2(const TCommandSender&) {
  // The calculation server is no part of the program: the command stays hidden and does nothing.
}

void TMainCommands::ShowBalloon(int x, int y, const std::string& text, const std::string& title) {
  host_.ShowBalloon(x, y, text, title);
}

void TMainCommands::RefreshBody(const TCommandSender&) {
  TWorld* world = World();
  TMirrorWnd* view = ActiveMirror(*world);
  if (view == nullptr || world->LastSelectedBody == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  if (commands.MirrorKind() != TMirrorKind::SceneWindow) return;
  commands.RedrawBodyInView(world->LastSelectedBody);
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(view);
}
