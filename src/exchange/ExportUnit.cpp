/*
 * Copies checked objects of one project into another, the kind of export being chosen by a number.
 * ExportCandidates lists what can be checked for that number; ExportChoice passes the checked
 * objects to CopyChecked, which calls the matching TExportCopier method. The target's topology
 * checking is off while copies arrive, and its scenes are rebuilt whether the copying succeeds or
 * fails. Captions, candidates and CopyChecked depend on the same numbers, so a new kind has to be
 * added to each of them.
 */
#include "exchange/ExportUnit.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectLists.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "project/StoredPaths.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"

namespace {

// The values are also positions in ExportChoiceCaptions. The kinds up to kBodies must stay
// together at the start, because CopyChecked tests for them with choice <= kBodies.
enum TExportKind : int {
  kSoundsWithBodies = 0,
  kSounds = 1,
  kBodiesWithLinked = 2,
  kBodiesWithBodies = 3,
  kBodies = 4,
  kPoints = 5,
  kRasters = 6,
  kRelief = 7,
};

// The topology switch of the target off for the copies, back afterwards with the topology built
// when it is on (its progress shown through the command's feedback), however the export ends.
class TTopologyPause {
 public:
  // Holds references, so the target and the feedback must outlive the pause.
  TTopologyPause(TWorld& target, platform::IFeedback& feedback)
      : target_(target), feedback_(feedback), remembered_(target.Params.CheckTopology) {
    target_.Params.CheckTopology = false;
  }
  // MakeTopology may throw, and a destructor is noexcept by default, which would end the program;
  // hence noexcept(false).
  ~TTopologyPause() noexcept(false) {
    target_.Params.CheckTopology = remembered_;
    // While an exception is already on its way, a second one leaving this destructor would
    // terminate the program. The building is then skipped, and ExportChoice does it in its
    // handler.
    if (remembered_ && std::uncaught_exceptions() == 0) target_.MakeTopology(feedback_);
  }
  // A copy would restore the switch and build the topology a second time.
  TTopologyPause(const TTopologyPause&) = delete;
  TTopologyPause& operator=(const TTopologyPause&) = delete;

 private:
  TWorld& target_;
  platform::IFeedback& feedback_;
  bool remembered_;
};

// The bodies a kind exports from the checked objects, each once, in order.
std::vector<TBody*> BodiesToExport(int choice, const std::vector<TWorldBasis*>& checked) {
  std::vector<TBody*> bodies;
  for (TWorldBasis* object : checked) {
    TBody* body = nullptr;
    if (choice == kSoundsWithBodies) {
      auto* sound = dynamic_cast<TSoundObj*>(object);
      // A source on a body stands for the FirstParent of that body; one without a body adds
      // nothing here and is copied on its own by CopyChecked.
      if (sound != nullptr && sound->ParentBody != nullptr) body = sound->ParentBody->FirstParent();
    } else if (choice == kBodiesWithLinked || choice == kBodiesWithBodies) {
      auto* checkedBody = dynamic_cast<TBody*>(object);
      // A body with no parent stands for itself.
      if (checkedBody != nullptr) body = checkedBody->ParentBody != nullptr ? checkedBody->ParentBody->FirstParent() : checkedBody;
    } else if (choice == kBodies) {
      // This kind takes exactly the checked body, without going up to its parent.
      body = dynamic_cast<TBody*>(object);
    }
    // Two sources on one body lead to the same pointer; without this test the body would be copied
    // twice.
    if (body != nullptr) ListAddUnique(bodies, body);
  }
  return bodies;
}

void CopyChecked(TWorld& from, TWorld& target, int choice, const std::vector<TWorldBasis*>& checked,
                 TExportCopier& copier, std::vector<std::string>& notes) {
  if (choice <= kBodies) {
    const bool withBodies = choice == kSoundsWithBodies || choice == kBodiesWithLinked || choice == kBodiesWithBodies;
    const bool withSounds = choice == kSoundsWithBodies || choice == kBodiesWithLinked;
    // For kSounds the list is empty, so this loop does nothing.
    for (TBody* body : BodiesToExport(choice, checked)) copier.ExportBody(from, body, target, withBodies, withSounds);
    if (choice == kSoundsWithBodies || choice == kSounds) {
      for (TWorldBasis* object : checked) {
        auto* sound = dynamic_cast<TSoundObj*>(object);
        // With kSoundsWithBodies, sources on a body are left to ExportBody through withSounds, so
        // only those without one are copied here; otherwise they would arrive twice. With kSounds
        // every checked source is copied alone.
        if (sound != nullptr && (choice == kSounds || sound->ParentBody == nullptr)) copier.ExportSound(sound, target);
      }
    }
  } else if (choice == kPoints) {
    for (TWorldBasis* object : checked)
      if (auto* point = dynamic_cast<TMicrofObj*>(object)) copier.ExportMicrof(point, target);
  } else if (choice == kRasters) {
    for (TWorldBasis* object : checked)
      if (auto* raster = dynamic_cast<TTexture*>(object)) copier.ExportTexture(raster, target);
  } else if (choice == kRelief) {
    // The relief is taken from the world itself; the checked list plays no part beyond not being
    // empty.
    TEditOutcome relief = copier.ExportRelief(from, target);
    for (std::string& note : relief.messages) notes.push_back(std::move(note));
  }
}

}  // namespace

// The order must follow TExportKind: the caption at position 5 belongs to kPoints.
const std::vector<std::string>& ExportChoiceCaptions() {
  static const std::vector<std::string> captions{
      "экспорт ИШ и связанных с ними сооружений",
      "экспорт ИШ",
      "экспорт сооружений, связанных с ними сооружений и ИШ",
      "экспорт сооружений и связанных с ними сооружений",
      "экспорт сооружений",
      "экспорт РТ",
      "экспорт растров",
      "экспорт рельефа",
  };
  return captions;
}

// The pointers are borrowed from the world and hold only as long as it keeps the objects. An
// unknown number gives an empty list.
std::vector<TWorldBasis*> ExportCandidates(TWorld& world, int choice) {
  std::vector<TWorldBasis*> objects;
  switch (choice) {
    case kSoundsWithBodies:
    case kSounds:
      for (const auto& sound : world.SoundCommander->Sounds) objects.push_back(sound.get());
      break;
    case kBodiesWithLinked:
    case kBodiesWithBodies:
    case kBodies:
      for (const auto& body : world.WBodyes)
        if (body->BodyTip != kBodyRelief) objects.push_back(body.get());
      break;
    case kPoints:
      for (const auto& point : world.SoundCommander->Microfs) objects.push_back(point.get());
      break;
    case kRasters:
      for (const auto& raster : world.BigTextures) objects.push_back(raster.get());
      break;
    case kRelief:
      if (world.Relief != nullptr) objects.push_back(world.Relief);
      break;
    default:
      break;
  }
  return objects;
}

std::string ExportCandidateName(const TWorldBasis* object) {
  if (const auto* body = dynamic_cast<const TBody*>(object)) return body->Name;
  if (const auto* sound = dynamic_cast<const TSoundObj*>(object)) return sound->Name;
  if (const auto* point = dynamic_cast<const TMicrofObj*>(object)) return point->Name;
  // A raster is shown by its file's name. A null object fails each cast and ends in the empty
  // string.
  if (const auto* raster = dynamic_cast<const TTexture*>(object)) return BareFileName(raster->FileName);
  return {};
}

TBody* TExportCopier::ExportBody(TWorld& from, TBody* body, TWorld& to, bool withLinkedBodies, bool withLinkedSounds) {
  return from.ExportBody(body, &to, withLinkedBodies, withLinkedSounds);
}

TSoundObj* TExportCopier::ExportSound(TSoundObj* sound, TWorld& to) {
  // The copying is done by the source's own commander, so Commander must be set.
  return sound->Commander->ExportSound(sound, &to);
}

TMicrofObj* TExportCopier::ExportMicrof(TMicrofObj* point, TWorld& to) {
  return point->Commander->ExportMicrof(point, &to);
}

// The copy refers to the same raster file by name. Size, place and visibility are carried over
// field by field, so a field added to TTexture for them has to be added here as well.
void TExportCopier::ExportTexture(TTexture* raster, TWorld& to) {
  auto copy = std::make_unique<TTexture>(raster->FileName, &to);
  copy->RasterWidth = raster->RasterWidth;
  copy->RasterHeight = raster->RasterHeight;
  copy->Ratio = raster->Ratio;
  copy->Alfa = raster->Alfa;
  copy->RealWidth = raster->RealWidth;
  copy->RealHeight = raster->RealHeight;
  copy->Ang = raster->Ang;
  copy->DownLeft = raster->DownLeft;
  copy->Visible = raster->Visible;
  to.BigTextures.push_back(std::move(copy));
}

TEditOutcome TExportCopier::ExportRelief(TWorld& from, TWorld& to) {
  if (from.Relief == nullptr || to.Relief == nullptr) throw std::runtime_error("в одном из проектов нет рельефа");
  // The shape is captured before the target's bounds change, then laid over its relief once it has
  // the source's bounds. The errors thrown here end up in the message of ExportChoice.
  const TBodyGeometry snapshot = from.Relief->MakeBodyGeometry();
  TEditOutcome outcome = to.ChangeBounds(from.BoundBox[0], from.BoundBox[1]);
  if (!to.Relief->RestoreBodyGeometry(snapshot, true)) throw std::runtime_error("рельеф не восстановлен");
  return outcome;
}

TExportOutcome ExportChoice(TWorld& from, TWorld* target, int choice,
                            const std::vector<TWorldBasis*>& checked, platform::IFeedback& feedback,
                            TExportCopier& copier) {
  if (target == nullptr) return {false, kNoExportTarget};
  if (checked.empty()) return {false, kNothingToExport};
  std::vector<std::string> notes;
  try {
    // Declared before the pause and so destroyed after it: the wait cursor stays while the pause's
    // destructor builds the topology.
    const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
    TTopologyPause pause(*target, feedback);
    try {
      CopyChecked(from, *target, choice, checked, copier, notes);
      // Done once after the last copy, not for each body.
      target->ArrangeAllBodyes();
    } catch (...) {
      // Copies made before the failure stay in the target, so its scenes are rebuilt before the
      // error goes on.
      target->ReBuildMirrors();
      throw;
    }
    target->ReBuildMirrors();
  } catch (const std::exception& error) {
    // The pause has already put the switch back but built nothing because of the exception, so the
    // topology for what was copied is built here.
    if (target->Params.CheckTopology) target->MakeTopology(feedback);
    // Notes gathered before the error are still handed over.
    return {false, std::string("Ошибка при экспорте! ") + error.what(), std::move(notes)};
  }
  return {true, kExportDone, std::move(notes)};
}

TExportOutcome ExportChoice(TWorld& from, TWorld* target, int choice,
                            const std::vector<TWorldBasis*>& checked, platform::IFeedback& feedback) {
  TExportCopier copier;
  return ExportChoice(from, target, choice, checked, feedback, copier);
}
