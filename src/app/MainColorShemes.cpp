// The program's colour schemes in the window "Палитра": the schemes are the main window's, saved
// to and read from the reference database, and a deletion moves the scheme positions stored in
// every open world and in every window that shows some of its own.

#include "app/main.h"
#include "core/Delone.h"
#include "noise/model/DataModuleUnit.h"
#include "platform/ColorShemeStore.h"
#include "views/drawings/palette/ColorShemasEditor.h"
#include "world/Architect.h"
#include "world/MirrorWnd.h"
#include "world/fields/DeloneGroup.h"

namespace {

// Gives the palette window the schemes without copying them: each call reads or writes the main
// form through form_, so the form must outlive this object.
class TMainColorShemeHost : public palette::IColorShemeHost {
 public:
  explicit TMainColorShemeHost(TMainForm& form) : form_(form) {}
  std::vector<platform::TColorSheme>& Schemes() override { return form_.ColorShemas; }
  int CurrentSheme() const override { return form_.CurColorShemeIDX; }
  void SetCurrentSheme(int position) override { form_.CurColorShemeIDX = position; }
  bool SaveSchemes() override {
    // Without a reference database the user gets a message and the caller gets false; the schemes
    // in memory are left as they are.
    if (SQLiteDM == nullptr) {
      platform::ShowMessage(platform::kColorShemasNotSaved);
      return false;
    }
    return platform::SaveColorShemas(SQLiteDM->Connection(), form_.ColorShemas);
  }
  void LoadSchemes() override { form_.LoadColorShemasFromDatabase(); }
  // Stored schemes are positions in the list, so the same map is applied to each open world and
  // then to those of its views that implement IColorShemeUser; other views are skipped.
  void RemapStoredShemes(const palette::TPositionMap& map) override {
    for (TWorld* world : form_.WorldsList.Worlds()) {
      palette::RemapWorldShemes(*world, map);
      for (TMirrorWnd* view : world->MirrorWindows)
        if (auto* user = dynamic_cast<palette::IColorShemeUser*>(view)) user->RemapColorShemes(map);
    }
  }
  TWorld* ActiveWorld() const override { return form_.ActiveWorld; }

 private:
  TMainForm& form_;
};

}  // namespace

TColorShemasForm* TMainForm::ColorShemasForm() {
  // Made on first use and kept. The host is created first because the window is constructed with a
  // reference to it.
  if (colorShemas_ == nullptr) {
    colorShemeHost_ = std::make_unique<TMainColorShemeHost>(*this);
    colorShemas_ = new TColorShemasForm(*colorShemeHost_, this);
  }
  return colorShemas_;
}

void TMainForm::ShowColorShemasExecute() {
  TColorShemasForm* window = ColorShemasForm();
  window->SenderObject = palette::TCurrentShemeTarget{};
  window->ShemeIDX = CurColorShemeIDX;
  window->Execute();
  // Runs whatever Execute returned, so each open world ends with the form's current position,
  // changed or not.
  for (TWorld* world : WorldsList.Worlds()) world->Params.ColorShemeIDX = CurColorShemeIDX;
}

std::optional<int> TMainForm::QueryColorSheme(int ShemeIDX) {
  TColorShemasForm* window = ColorShemasForm();
  // No object is attached to the window here: the choice goes back as the return value, and a
  // cancelled window gives nullopt.
  window->SenderObject = std::monostate{};
  window->ShemeIDX = ShemeIDX;
  if (!window->Execute()) return std::nullopt;
  return window->ShemeIDX;
}

void TMainForm::ShowColorShemeForDelone() {
  if (ActiveWorld == nullptr || ActiveWorld->ActiveDelone == nullptr) return;
  TDelone* field = ActiveWorld->ActiveDelone;
  TColorShemasForm* window = ColorShemasForm();
  window->SenderObject = field;
  window->ShemeIDX = field->ColorShemeIDX;
  // The flag is set on acceptance; a cancelled window leaves it as it was.
  if (window->Execute()) field->NeedResave = true;
}

void TMainForm::ShowColorShemeForDeloneGroup() {
  if (ActiveWorld == nullptr) return;
  auto* group = dynamic_cast<TDeloneGroup*>(ActiveWorld->LastSelected);
  if (group == nullptr) return;
  TColorShemasForm* window = ColorShemasForm();
  window->SenderObject = group;
  window->ShemeIDX = group->ColorShemeIDX;
  window->Execute();
}
