/*
 * Runs the follow-up work on a freshly read world as separately guarded steps and gathers their
 * failures as text. PrepareReadWorld starts with an empty record, Run picks the steps by source,
 * and RunStep turns an exception into an entry that Text later lists.
 */
#include "project/ReadWorldPreparation.h"

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "noise/rooms/RoomPreparation.h"
#include "platform/ErrorText.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/MeshElements.h"

namespace {

void MeasureCompositeSourceHeights(TSoundCommander& commander) {
  for (const auto& snd : commander.Sounds)
    if (snd->isComplexSound)
      if (const TMyVertex* vertex = snd->PointGeometry()) snd->Get_HeightToGround(vertex->pnt);
}

}  // namespace

template <typename Step>
void TReadWorldPreparation::RunStep(const char* name, Step step) {
  // The boundary of one step: its failure is recorded and the next step runs.
  try {
    // Inside the guard, so whatever it throws is recorded under this step's name.
    platform::FailurePoint(platform::TFailurePoint::ReadWorldPreparation);
    step();
  } catch (...) {
    failures_.push_back(std::string(name) + ": " + platform::CurrentErrorText());
  }
}

void TReadWorldPreparation::Run(TWorld& world, TReadSource source) {
  if (source == TReadSource::ProjectFile) {
    // The insolation diagrams are read with the project only, and cast once it stands.
    RunStep("построение лучей инсоляции", [&] { RecastDiagramms(world); });
  }
  // Without a sound commander only the insolation step applies; a stream world gets no step at
  // all.
  if (!world.SoundCommander) return;
  TSoundCommander& commander = *world.SoundCommander;
  if (source == TReadSource::ProjectFile) {
    // Creation comes before measuring, so that the sources it adds get a height as well. If it
    // fails, those already present are still measured.
    RunStep("создание комплексных источников",
            [&] { MakeAllComplexSounds(commander); });
    RunStep("высоты комплексных источников над землёй", [&] { MeasureCompositeSourceHeights(commander); });
    return;
  }
  RunStep("подготовка помещений", [&] {
    // Both calls share one guard: if the first throws, the second is skipped.
    GlobalInitSoundRooms(commander);
    PlusAirToSoundRoomsLw(commander);
  });
}

std::string TReadWorldPreparation::Text() const {
  if (failures_.empty()) return {};
  std::string text = kReadPreparationFailedMessage;
  for (const std::string& failure : failures_) text += "\n" + failure;
  return text;
}

TReadWorldPreparation PrepareReadWorld(TWorld& world, TReadSource source) {
  TReadWorldPreparation preparation;
  preparation.Run(world, source);
  return preparation;
}
