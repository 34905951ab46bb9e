/*
 * Rereads the reference lists held in memory in a fixed order: daylight tables, colour schemes,
 * noise tables, then the lists of each world's commander. An exception skips the steps after it
 * and is shown as one message.
 */
#include "views/catalogue/ReferenceReload.h"

#include "daylight/KEOLib.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "platform/ColorShemeStore.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

void ReloadDBLists(const std::vector<TWorld*>& worlds, std::vector<platform::TColorSheme>& schemes,
                   int& currentIndex) {
  if (worlds.empty()) return;
  try {
    if (!SQLiteDM || !SQLiteDM->Connected()) throw std::runtime_error("нет соединения с базой данных");
    // A refused daylight load is reported but does not stop the steps below.
    if (const TKEOTablesLoad tables = LoadKEOTables(); !tables) platform::ShowMessage(tables.Refusal);
    platform::LoadColorShemas(SQLiteDM->Connection(), schemes, currentIndex);
    if (!InitNoiseTables()) throw std::runtime_error("не удалось прочитать справочники шума");
    // Runs after InitNoiseTables has succeeded, and passes over null worlds and worlds without a
    // commander.
    for (TWorld* world : worlds)
      if (world != nullptr && world->SoundCommander) world->SoundCommander->LoadLists();
  } catch (const std::exception& e) {
    platform::ShowMessage(std::string("Не удалось обновить классификаторы: ") + e.what());
  }
}
