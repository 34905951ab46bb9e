// Showing, hiding and inverting objects by group.

#include "app/MainCommands.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"

// Each show, hide or invert command hands a member function to GroupVisibility, which tests the
// selected object, runs the operation and ends with RefreshAfterVisibility. The point commands
// take the same route through MicrofsVisibility, which looks at the world's commander instead of
// the selection. Both helpers refresh only after the operation has run, so a command that is
// turned down redraws nothing. World() is used without a null test, so the commands need an active
// world.
void TMainCommands::RefreshAfterVisibility() {
  host_.ExecuteAction("RefreshGuide");
  World()->ReDrawMirrors();
}

// The selected object must be of the group class (descendants too); a command that shows needs
// the group itself visible.
template <typename Group>
void TMainCommands::GroupVisibility(bool mustBeVisible, void (Group::*operation)()) {
  // The cast gives null both when nothing is selected and when the object is of another class;
  // either way the command ends without a message.
  auto* group = dynamic_cast<Group*>(World()->LastSelected);
  if (group == nullptr) return;
  // On a hidden group InvertShowBodies (true) stops here with the message, while HideAllBodies
  // (false) goes on and runs.
  if (mustBeVisible && !group->Visible) {
    platform::ShowMessage(kGroupHidden);
    return;
  }
  (group->*operation)();
  RefreshAfterVisibility();
}

// Here ShowAll passes false, unlike the ShowAll of bodies and groups, so it also runs on a hidden
// sound group.
void TMainCommands::ShowAllSounds(const TCommandSender&) { GroupVisibility(false, &TSoundsGroup::ShowAll); }
void TMainCommands::HideAllSounds(const TCommandSender&) { GroupVisibility(false, &TSoundsGroup::HideAll); }
void TMainCommands::ShowOnlyNoPulse(const TCommandSender&) { GroupVisibility(false, &TSoundsGroup::ShowOnlyNoPulse); }
void TMainCommands::ShowOnlyPulse(const TCommandSender&) { GroupVisibility(false, &TSoundsGroup::ShowOnlyPulse); }
void TMainCommands::InvertShowSounds(const TCommandSender&) { GroupVisibility(true, &TSoundsGroup::InvertShow); }
void TMainCommands::ShowAllChildSounds(const TCommandSender&) {
  GroupVisibility(true, &TSoundsGroup::ShowAllChildSounds);
}
void TMainCommands::HideAllChildSounds(const TCommandSender&) {
  GroupVisibility(false, &TSoundsGroup::HideAllChildSounds);
}

void TMainCommands::ShowAllBodies(const TCommandSender&) { GroupVisibility(true, &TBodiesGroup::ShowAll); }
void TMainCommands::HideAllBodies(const TCommandSender&) { GroupVisibility(false, &TBodiesGroup::HideAll); }
void TMainCommands::ShowAllChildBodies(const TCommandSender&) {
  GroupVisibility(true, &TBodiesGroup::ShowAllChildBodies);
}
void TMainCommands::HideAllChildBodies(const TCommandSender&) {
  GroupVisibility(false, &TBodiesGroup::HideAllChildBodies);
}
void TMainCommands::InvertShowBodies(const TCommandSender&) { GroupVisibility(true, &TBodiesGroup::InvertShow); }

// Group is deduced from the member pointer, so the selection is tested against the class that
// declares the member.
void TMainCommands::ShowAllGroups(const TCommandSender&) { GroupVisibility(true, &TWorldBasisGroup::ShowAll); }
void TMainCommands::HideAllGroups(const TCommandSender&) { GroupVisibility(false, &TWorldBasisGroup::HideAll); }
void TMainCommands::ShowAllGroupItems(const TCommandSender&) {
  GroupVisibility(true, &TWorldBasisGroup::ShowAllChildItems);
}
void TMainCommands::HideAllGroupItems(const TCommandSender&) {
  GroupVisibility(false, &TWorldBasisGroup::HideAllChildItems);
}
void TMainCommands::InvertShowGroups(const TCommandSender&) {
  GroupVisibility(true, &TWorldBasisGroup::InvertShow);
}

// The point commands work on every point of the commander, whatever is selected.
void TMainCommands::MicrofsVisibility(void (*operation)(TWorld&)) {
  TWorld* world = World();
  // The lambdas below use SoundCommander without a test of their own and rely on this one.
  if (world->SoundCommander == nullptr) return;
  operation(*world);
  RefreshAfterVisibility();
}

// The lambda must capture nothing, or it would not convert to the plain function pointer
// MicrofsVisibility takes.
void TMainCommands::ShowAllMicrofs(const TCommandSender&) {
  MicrofsVisibility([](TWorld& w) { w.SoundCommander->ShowAllMicrofs(); });
}
void TMainCommands::HideAllMicrofs(const TCommandSender&) {
  MicrofsVisibility([](TWorld& w) { w.SoundCommander->HideAllMicrofs(); });
}
void TMainCommands::InvertShowMicrofs(const TCommandSender&) {
  MicrofsVisibility([](TWorld& w) { w.SoundCommander->InvertShowMicrofs(); });
}
