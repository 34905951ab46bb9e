// The one delete command of the program.

#include <algorithm>
#include <string>

#include "app/MainCommands.h"
#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"

namespace {

bool Confirm(const std::string& question) {
  return platform::AskYes(question);
}

// Out of the selection and out of every scene.
void Unlink(TWorld& world, const TWorldBasis* object) {
  // The selection holds plain pointers, so callers run this before the object itself is deleted.
  DeleteFromSelection(world, object);
  world.DeleteObjFromMirrors(object);
}

// Views that are not scene windows are passed over. RemoveGroup uses this, while the other paths
// rebuild through ReBuildMirrors.
void RebuildEachScene(TWorld& world) {
  for (TMirrorWnd* view : Mirrors(world))
    if (view->IsSceneWindow()) view->RebuildMirror();
}

std::string ObjectQuestion(const std::string& name) {
  return "Вы действительно хотите удалить объект: \n\r" + name + "?";
}

std::string RasterQuestion(const std::string& fileName) {
  return "Вы действительно хотите удалить растр: \n\r" + fileName + "?";
}

// The selected objects of the kind, in selection order, each once.
template <typename T>
std::vector<T*> SelectedOf(const TWorld& world, bool (*accept)(const T&)) {
  // The accept test narrows the kind further: DeleteBodies uses it to leave the relief out,
  // DeleteSounds accepts every source.
  std::vector<T*> found;
  for (TWorldBasis* object : world.Selection) {
    auto* item = dynamic_cast<T*>(object);
    // The search through the items already found keeps duplicates out; the callers delete each
    // entry of the list, so a repeated pointer would be deleted twice.
    if (item != nullptr && accept(*item) && std::find(found.begin(), found.end(), item) == found.end())
      found.push_back(item);
  }
  return found;
}

// A polyline object that the geometry of a line source or a body refers to.
bool PolylineInUse(const TWorld& world, const TPolyLineBody* line) {
  // A world without a sound commander has no sources to check, and the search goes on with the
  // bodies.
  if (world.SoundCommander != nullptr)
    for (const auto& sound : world.SoundCommander->Sounds)
      if (sound->LineGeometry() == line) return true;
  // A body refers to the line through its LinkedPLBodyes list; the first match ends the search.
  for (const auto& body : world.WBodyes) {
    const auto& linked = body->LinkedPLBodyes;
    if (std::find(linked.begin(), linked.end(), line) != linked.end()) return true;
  }
  return false;
}

// What the dispatch did: the tree is refilled unless a refusal ended it.
enum class TDeleteOutcome { Refill, Refused };

TDeleteOutcome DeleteBodies(TWorld& world, TBody* body) {
  // This tests the object selected last. A relief elsewhere in the selection does not stop the
  // command: the filter below drops it.
  if (body->BodyTip == kBodyRelief) {
    platform::ShowMessage(kReliefNotDeletable);
    return TDeleteOutcome::Refused;
  }
  // With two buildings and the relief selected, and a building selected last, the list holds 2
  // bodies and the question names that count.
  const auto bodies =
      SelectedOf<TBody>(world, [](const TBody& b) { return b.BodyTip != kBodyRelief; });
  // A single body is asked about by name, several by their number. One answer covers the whole
  // list.
  if (bodies.size() == 1) {
    if (!Confirm(ObjectQuestion(body->Name))) return TDeleteOutcome::Refill;
    Unlink(world, body);
    world.DeleteBody(body);
  } else {
    if (!Confirm("Вы действительно хотите удалить выделенные сооружения (" + std::to_string(bodies.size()) +
                 " шт.)?"))
      return TDeleteOutcome::Refill;
    for (TBody* each : bodies) {
      Unlink(world, each);
      world.DeleteBody(each);
    }
  }
  // One rebuild after the loop serves all the deleted bodies.
  world.ReBuildMirrors();
  return TDeleteOutcome::Refill;
}

TDeleteOutcome DeleteSounds(TWorld& world, TSoundObj* sound) {
  const auto sounds = SelectedOf<TSoundObj>(world, [](const TSoundObj&) { return true; });
  const std::string question = sounds.size() == 1 ? "Вы действительно хотите удалить выделенный ИШ?"
                                                  : "Вы действительно хотите удалить выделенные источники (" +
                                                        std::to_string(sounds.size()) + " шт.)?";
  if (!Confirm(question)) return TDeleteOutcome::Refill;
  // For a single source the list is built from the object selected last; otherwise the collected
  // sources are walked. The list is a separate vector, so Unlink may change the selection during
  // the loop. No scene rebuild follows, as Unlink has already taken each source out of the scenes.
  for (TSoundObj* each : sounds.size() == 1 ? std::vector<TSoundObj*>{sound} : sounds) {
    Unlink(world, each);
    world.DeleteSoundObj(each);
  }
  return TDeleteOutcome::Refill;
}

TDeleteOutcome DeleteFloor(TWorld& world, TFloor* floor) {
  // A floor with another above it is refused before any question, so floors go from the top down:
  // of three, the third must go before the second.
  if (floor->UpFloor != nullptr) {
    platform::ShowMessage(kOnlyTopFloor);
    return TDeleteOutcome::Refused;
  }
  if (!Confirm("Вы действительно хотите удалить этаж?")) return TDeleteOutcome::Refill;
  Unlink(world, floor);
  // The deletion goes through the body selected last, after the floor has left the selection and
  // the scenes.
  if (world.LastSelectedBody != nullptr) world.LastSelectedBody->DeleteFloor(floor);
  world.ReBuildMirrors();
  return TDeleteOutcome::Refill;
}

TDeleteOutcome DeletePolyline(TWorld& world, TPolyLineBody* line) {
  // Sources and bodies built on the line would lose their geometry.
  if (PolylineInUse(world, line)) {
    platform::ShowMessage(kPolylineInUse);
    return TDeleteOutcome::Refill;
  }
  if (!Confirm(ObjectQuestion(line->Name))) return TDeleteOutcome::Refill;
  // The line is taken out of the selection here; the scenes are brought up to date by the rebuild
  // after the deletion.
  DeleteFromSelection(world, line);
  world.DeletePLBody(line);
  world.ReBuildMirrors();
  return TDeleteOutcome::Refill;
}

// Asks, and on Yes takes the object out of the selection and the scenes and removes it.
template <typename Remove>
TDeleteOutcome AskAndRemove(TWorld& world, TWorldBasis* object, const std::string& question, bool rebuild,
                            Remove remove) {
  // On No nothing has been touched yet. On Yes the order matters: the object is unlinked while it
  // still exists, and then remove may free it. The rebuild flag is for kinds whose removal changes
  // more of the scene than the object itself, such as a window in a wall.
  if (!Confirm(question)) return TDeleteOutcome::Refill;
  Unlink(world, object);
  remove();
  if (rebuild) world.ReBuildMirrors();
  return TDeleteOutcome::Refill;
}

// A root group is refused; any other goes after its question, with its members or handing them
// up as the members' question is answered (asked only when members are left).
template <typename Remove>
TDeleteOutcome RemoveGroup(TWorld& world, TWorldBasis* group, const TGroupDeletionQuestions& questions,
                           Remove remove) {
  // Done before the answer is known, so the group is out of the selection after a refusal or a No
  // as well.
  DeleteFromSelection(world, group);
  if (!questions.refusal.empty()) {
    platform::ShowMessage(questions.refusal);
  } else if (Confirm(questions.question)) {
    // An empty members' question short-circuits to true, and no second question appears. Otherwise
    // Yes passes true, which deletes the members with the group, and No passes false, which keeps
    // them.
    remove(questions.membersQuestion.empty() || Confirm(questions.membersQuestion));
  }
  // Runs after every answer, the refusal included.
  RebuildEachScene(world);
  return TDeleteOutcome::Refill;
}

// The rows by exact class name, first match wins.
TDeleteOutcome Dispatch(TWorld& world, TWorldBasis* object) {
  // The name is compared whole, so an object whose class reports another name does not match the
  // row of its base class. Each static_cast below relies on this match; a new row must pair the
  // name with the same type.
  const std::string kind = object->ClassName();
  if (kind == "TBody") return DeleteBodies(world, static_cast<TBody*>(object));
  if (kind == "TPolygonBody") {
    auto* polygon = static_cast<TPolygonBody*>(object);
    return AskAndRemove(world, object, ObjectQuestion(polygon->Name), true,
                        [&] { world.DeletePolygonBody(polygon); });
  }
  if (kind == "TPolyLineBody") return DeletePolyline(world, static_cast<TPolyLineBody*>(object));
  // Rasters and grids leave the selection and the views through the world's own delete path.
  if (kind == "TGLSRaster") {
    // The file name is what identifies a raster in the question. Nothing is unlinked here, unlike
    // in the rows that use AskAndRemove.
    auto* raster = static_cast<TGLSRaster*>(object);
    if (Confirm(RasterQuestion(raster->FileName))) world.DeleteGLSRaster(raster);
    return TDeleteOutcome::Refill;
  }
  if (kind == "TTexture") {
    auto* texture = static_cast<TTexture*>(object);
    if (Confirm(RasterQuestion(texture->FileName))) world.DeleteTexture(texture);
    return TDeleteOutcome::Refill;
  }
  if (kind == "TCoordNet") {
    // The deletion returns an outcome, which TellEditOutcome receives; after a No there is nothing
    // to tell.
    if (Confirm("Вы действительно хотите удалить выделенную сетку?"))
      TellEditOutcome(world.DeleteCoordNet(static_cast<TCoordNet*>(object)));
    return TDeleteOutcome::Refill;
  }
  if (kind == "TGap") {
    auto* gap = static_cast<TGap*>(object);
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенное окно?", true,
                        [&] {
                          // The wall that holds the window removes it, so a window without a wall
                          // is just unlinked.
                          if (gap->RoomWall != nullptr) gap->RoomWall->DeleteGap(gap);
                        });
  }
  if (kind == "TFloorGap") {
    auto* gap = static_cast<TFloorGap*>(object);
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенное окно?", true,
                        [&] {
                          // The same as for a wall window, with the owner taken from
                          // fRoomFloorWall.
                          if (gap->fRoomFloorWall != nullptr) gap->fRoomFloorWall->DeleteGap(gap);
                        });
  }
  if (kind == "TRoom") {
    auto* room = static_cast<TRoom*>(object);
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенное помещение?", true, [&] {
      if (TFloor* floor = world.LastSelectedFloor) {
        // The geometry is saved while the floor still holds the room; after DeleteRoom the saved
        // state would lack it.
        floor->SaveLastFloorGeometry();
        floor->DeleteRoom(room, true);
      }
    });
  }
  if (kind == "TFloor") return DeleteFloor(world, static_cast<TFloor*>(object));
  if (kind == "TSoundObj") return DeleteSounds(world, static_cast<TSoundObj*>(object));
  if (kind == "TMicrofObj") {
    auto* point = static_cast<TMicrofObj*>(object);
    // No rebuild is asked for: unlinking has already taken the point out of the scenes.
    // Calculation fields and insolation points below are treated the same way.
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенную РТ?", false,
                        [&] { world.DeleteMicrofObj(point); });
  }
  if (kind == "TDelone") {
    auto* field = static_cast<TDelone*>(object);
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенное поле расчёта?", false,
                        [&] { world.DeleteDelone(field); });
  }
  if (kind == "TSoundsGroup") {
    auto* group = static_cast<TSoundsGroup*>(object);
    // The questions are put together from the group before anything is removed. The lambda gets
    // the answer about the members and passes it to the commander; the other group rows follow
    // this pattern.
    return RemoveGroup(world, object, SoundsGroupDeletionQuestions(*group),
                       [&](bool withSounds) { world.SoundCommander->DeleteSoundsGroup(group, withSounds); });
  }
  if (kind == "TMicrofsGroup") {
    auto* group = static_cast<TMicrofsGroup*>(object);
    return RemoveGroup(world, object, MicrofsGroupDeletionQuestions(*group),
                       [&](bool withPoints) { world.SoundCommander->DeleteMicrofsGroup(group, withPoints); });
  }
  if (kind == "TBodiesGroup") {
    auto* group = static_cast<TBodiesGroup*>(object);
    return RemoveGroup(world, object, BodiesGroupDeletionQuestions(*group),
                       [&](bool withBodies) { world.DeleteBodiesGroup(group, withBodies); });
  }
  if (kind == "TDeloneGroup") {
    auto* group = static_cast<TDeloneGroup*>(object);
    return RemoveGroup(world, object, DeloneGroupDeletionQuestions(*group),
                       [&](bool withFields) { world.DeleteDeloneGroup(group, withFields); });
  }
  if (kind == "TMeanSolarDiagramm") {
    auto* diagram = static_cast<TMeanSolarDiagramm*>(object);
    return AskAndRemove(world, object, "Вы действительно хотите удалить выделенную точку инсоляции?", false,
                        [&] { world.DeleteMeanSolarDiagramm(diagram); });
  }
  // A kind without a row changes nothing, and the tree is still refilled.
  return TDeleteOutcome::Refill;
}

// The air-dispersion rows, without a question: the manager removes and frees the object. False
// for any other kind.
bool DeleteAirDispersionObject(TWorld& world, TWorldBasis* object) {
  const std::string kind = object->ClassName();
  // The manager is dereferenced before the kind is known, so the world must have one whatever is
  // selected.
  TONDManager& manager = *world.ONDManager;
  if (kind == "TONDCalcPoint") {
    // Its substances go from the selection with it.
    DeleteClassFromSelection(world, "TCalcPointIngredient");
    DeleteFromSelection(world, object);
    manager.DeleteCalcPoint(static_cast<TONDCalcPoint*>(object));
  } else if (kind == "TPointONDSource") {
    // The substances leave the selection before the source is deleted, as with the calculation
    // point above; DeleteClassFromSelection works by class name, so those of other sources are
    // deselected too.
    DeleteClassFromSelection(world, "TSourceIngredient");
    DeleteFromSelection(world, object);
    manager.DeleteSource(static_cast<TPointONDSource*>(object));
  } else if (kind == "TSourceIngredient") {
    // A substance of a source can be deleted by itself, and its source stays.
    DeleteFromSelection(world, object);
    manager.DeleteIngredient(static_cast<TSourceIngredient*>(object));
  } else {
    // Nothing has been changed at this point, so the caller can still pass the object to Dispatch.
    return false;
  }
  world.ReBuildMirrors();
  return true;
}

}  // namespace

void TMainCommands::DeleteSelected(const TCommandSender&) {
  TWorld* world = World();
  // Set before the selection is checked and any question is asked, so a cancelled deletion also
  // leaves the world marked as not saved.
  world->Saved = false;
  if (world->LastSelected == nullptr) return;
  // The air-dispersion kinds are tried first. True means the object is gone and must not be used
  // again; Dispatch therefore runs just in the other branch, where LastSelected is still
  // untouched.
  if (DeleteAirDispersionObject(*world, world->LastSelected)) {
    host_.ExecuteAction("RefreshGuide");
  } else if (Dispatch(*world, world->LastSelected) == TDeleteOutcome::Refused) {
    // After a refusal, for the relief or a floor that is not the top one, the tree is left as it
    // is.
    return;
  }
  // The guide may be absent, and then there is nothing to refill. After a No the refill happens as
  // well, because that outcome is Refill.
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(ActiveMirror(*world));
}
