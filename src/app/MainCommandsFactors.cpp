// Commands of air dispersion and of the antennas' fields.

#include "app/MainCommands.h"
#include "factors/EMILib.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

void TMainCommands::AntennaFileOpen(const TCommandSender&) {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.defaultExt = ".msi";
  const std::optional<std::string> file = platform::AskFileName(question);
  if (!file) return;
  TWorld* world = World();
  auto* antenna = dynamic_cast<TPointAntenna*>(world->LastSelected);
  if (antenna == nullptr) return;
  std::string why;
  if (!antenna->LoadPatternFile(*file, why)) {
    platform::ShowMessage("Не удалось загрузить диаграмму направленности из файла " + *file + ":\n\r" + why);
    return;
  }
  // The pattern is kept in the project.
  world->Saved = false;
}
