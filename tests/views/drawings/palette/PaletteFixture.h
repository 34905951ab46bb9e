#pragma once
// A program for the colour-scheme window: ten schemes with "Default" at 0 and "Relief" at 7,
// a store that saves and reads them back (or refuses to save), one open world, the messages and
// answers of a scripted person.

#include <memory>
#include <string>
#include <vector>

#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/drawings/palette/ColorShemeEditing.h"
#include "world/Architect.h"

namespace palettetest {

inline std::vector<platform::TColorSheme> TenSchemes() {
  std::vector<platform::TColorSheme> schemes;
  const char* names[] = {"Default", "Шум", "Ночь", "Третья", "Четвёртая", "Пятая", "Шестая", "Relief", "Восьмая", "Девятая"};
  for (int i = 0; i < 10; ++i) schemes.push_back({names[i], i, 5, 30.0 + i, {0x0000FF, 0x00FF00}, false});
  return schemes;
}

class FakeColorShemeHost : public palette::IColorShemeHost {
 public:
  FakeColorShemeHost() : schemes(TenSchemes()), stored(schemes) {}
  std::vector<platform::TColorSheme>& Schemes() override { return schemes; }
  int CurrentSheme() const override { return current; }
  void SetCurrentSheme(int position) override { current = position; }
  bool SaveSchemes() override {
    ++saves;
    if (saveFails) return false;
    stored.clear();
    for (const auto& sheme : schemes)
      if (!sheme.Deleted) stored.push_back(sheme);
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i].ColorShemeID = static_cast<int>(i);
    return true;
  }
  void LoadSchemes() override {
    schemes = stored;
    current = 0;
  }
  void RemapStoredShemes(const palette::TPositionMap& map) override {
    palette::RemapWorldShemes(world, map);
    ++remaps;
  }
  TWorld* ActiveWorld() const override { return const_cast<TWorld*>(&world); }

  std::vector<platform::TColorSheme> schemes;
  std::vector<platform::TColorSheme> stored;
  int current = 0;
  bool saveFails = false;
  int saves = 0;
  int remaps = 0;
  TWorld world;
};

// The scripted person and the recording main window for one test.
struct ScriptedProgram {
  platform::ScriptedUserInteraction* ui = nullptr;
  platform::RecordingMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope;
  std::unique_ptr<platform::ScopedMainWindowServices> mainScope;

  ScriptedProgram() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    ui = scripted.get();
    uiScope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    auto recording = std::make_unique<platform::RecordingMainWindow>();
    mainWindow = recording.get();
    mainScope = std::make_unique<platform::ScopedMainWindowServices>(std::move(recording));
  }
};

}  // namespace palettetest
