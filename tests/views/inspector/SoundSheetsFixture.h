/*
 * Lets a test build a source sheet, act on it by caption and see both the rows and the model
 * change. A click goes to the engine as a mouse press at computed coordinates; the engine runs an
 * action obtained from the fake dialog, and that action changes the arrays of the dialog's current
 * source. The action finds its entry through the engine's record of the last row used, so dialog
 * and engine share that state. NewSource must come before any dialog action, since it sets the
 * source the actions work on.
 */
#pragma once
// A noise source sheet fixture: a world with sources, the engine over the fake editor and a fake
// noise source dialog whose actions change the source's arrays as the dialog does (the engine
// then rebuilds the sheet), with the person's clicks on icons and check boxes.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/ReferenceListsGuard.h"
#include "views/inspector/FactorSheetFixture.h"
#include "views/inspector/SoundDialogHost.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"

namespace soundsheettest {

// Records the dialog's calls; its element actions take the index from the row whose icon was
// clicked, as the dialog's do.
class FakeSoundDialog : public ISoundDialogHost {
 public:
  FakeSoundDialog(inspectortest::Log& log, TProxyProperties& engine) : log_(log), engine_(engine) {}

  TSoundObj* Snd = nullptr;
  double Horizontal = 0;
  double Vertical = 0;

  void FillLwHeader() override { log_.push_back("FillLwHeader"); }
  void RefreshSndView() override {
    log_.push_back("RefreshSndView");
    engine_.ReAddValuseList();
  }
  void ResetSound() override { log_.push_back("ResetSound"); }
  void SetGroupName() override { log_.push_back("SetGroupName"); }
  void ChangeDirAngle() override { log_.push_back("ChangeDirAngle"); }
  void InitSoundDirection() override { log_.push_back("InitSoundDirection"); }
  // Returned by reference, so an edit on the sheet writes straight into the dialog's field and a
  // test can read it there.
  double& HorizontalAngle() override { return Horizontal; }
  double& VerticalAngle() override { return Vertical; }

  // An action is made on first request and kept under its name, so asking again gives the same
  // object, which lives as long as the dialog. A name that Run has no branch for changes nothing
  // in the source.
  IProxyAction* DialogAction(const std::string& name) override {
    auto& slot = actions_[name];
    if (slot == nullptr) {
      slot = std::make_unique<inspectortest::FakeAction>(log_, name);
      slot->onExecute = [this, name] { Run(name); };
    }
    return slot.get();
  }

 private:
  // The engine holds the row weakly, so it may already be gone; -1 then stands for no entry.
  int ClickedTag() const {
    auto row = engine_.LastActItem.lock();
    return row != nullptr ? row->Tag : -1;
  }
  // An index outside the list, including the -1 of a missing row, leaves the list as it is. Later
  // entries move down by one, so the tags of rows built earlier no longer match until the sheet is
  // rebuilt.
  template <class T>
  void EraseAt(std::vector<T>& list) {
    const int index = ClickedTag();
    if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
  }
  void Run(const std::string& name) {
    // Snd is dereferenced before the name is looked at, so even a plain refresh needs a current
    // source.
    TInitialSoundVals& data = Snd->InitialData;
    if (name == "RefreshSndView") {
      RefreshSndView();
    } else if (name == "AddLossAction") {
      data.LossActions.push_back({});
      // The size is read after the push, so numbering starts at 1.
      data.LossActions.back().Name = "Мероприятие " + std::to_string(data.LossActions.size());
    } else if (name == "DeleteLossAction") {
      EraseAt(data.LossActions);
    } else if (name == "AddVozduhovod") {
      data.Vent.Vozduhovod.push_back({});
      data.Vent.Vozduhovod.back().Name = "Воздуховод " + std::to_string(data.Vent.Vozduhovod.size());
    } else if (name == "DeleteVozduhovod") {
      EraseAt(data.Vent.Vozduhovod);
    } else if (name == "CalcDiametr") {
      // The typed row is a child of its duct's group, so the index is the parent's tag. Here the
      // last validated row counts, not the last clicked icon.
      auto row = engine_.LastValidateItem.lock();
      const int index = row != nullptr && row->Parent != nullptr ? row->Parent->Tag : -1;
      if (index >= 0 && index < static_cast<int>(data.Vent.Vozduhovod.size()))
        data.Vent.Vozduhovod[static_cast<std::size_t>(index)].CalcHydroDiametr();
      // Only the shown values are filled again; the duct's rows themselves stay.
      engine_.FillValuesList();
    } else if (name == "AddDirAngle") {
      data.OktavDirectivity.Directions.push_back({});
      data.OktavDirectivity.Directions.back().Angle = 15.0 * static_cast<double>(data.OktavDirectivity.Directions.size());
    } else if (name == "DelDir") {
      EraseAt(data.OktavDirectivity.Directions);
    }
  }

  inspectortest::Log& log_;
  TProxyProperties& engine_;
  std::map<std::string, std::unique_ptr<inspectortest::FakeAction>> actions_;
};

class SoundSheetFixture : public factorsheets::SheetFixture {
 protected:
  // The base fixture supplies log and engine, so both exist before the dialog takes references to
  // them.
  SoundSheetFixture() : dialog(log, engine) { engine.ParentForm = &dialog; }

  TSoundObj* NewSource(const std::string& name, std::uint8_t geom = kSoundPoint) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = name;
    owned->GeomTip = geom;
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::move(owned));
    // Only a point gets its geometry here. For a line or an area the test has to attach one before
    // it builds the geometry page.
    if (geom == kSoundPoint) snd->SetPointGeometry({1, 2, 3});
    // Dialog actions work on the source made last; a test that goes back to an earlier one must
    // set this itself.
    dialog.Snd = snd;
    return snd;
  }

  // Every row of the sheet, shown or inside a closed group.
  std::vector<std::string> AllKeys() const {
    std::vector<std::string> keys;
    for (const auto& row : engine.ProxyItems) keys.push_back(row->Key);
    return keys;
  }
  bool Has(const std::string& key) const {
    const auto keys = AllKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  // The first row with that caption (a failed test when none).
  TProxyItem& Row(const std::string& key) const {
    for (const auto& row : engine.ProxyItems)
      if (row->Key == key) return *row;
    ADD_FAILURE() << key << " is not on the sheet";
    // Static, so the returned reference stays valid and the test can run on to report its failure
    // instead of crashing.
    static TProxyItem none(nullptr, ppkText, pptString);
    return none;
  }
  std::vector<std::string> ChildKeys(const std::string& group) const {
    std::vector<std::string> keys;
    // Children are found by the address of the first group with that caption, in sheet order, so
    // tests may rely on front() and back().
    const TProxyItem* parent = &Row(group);
    for (const auto& row : engine.ProxyItems)
      if (row->Parent == parent) keys.push_back(row->Key);
    return keys;
  }
  // A click on icon index of the caption cell of the shown row with that caption.
  void ClickNameIcon(const std::string& key, int index = 0, int occurrence = 0) {
    int line = -1;
    // The counter moves only on lines whose caption matches, because && stops earlier otherwise.
    // Occurrence therefore counts from 0 among equal captions: 1 means the second such line.
    for (int i = 0, seen = 0; i < editor.RowCount(); ++i)
      if (editor.Lines[static_cast<std::size_t>(i)].Key == key && seen++ == occurrence) line = i;
    ASSERT_GE(line, 0) << key << " is not shown";
    const auto& icons = engine.GetItemByRow(line)->NameActions;
    ASSERT_LT(index, static_cast<int>(icons.size())) << key;
    // Where an icon starts depends on the column's width and on how many icons share the cell; the
    // extra 8 puts the click inside the icon rather than on its edge.
    const int x = TProxyProperties::IconLeft(editor.Widths[0], static_cast<int>(icons.size()), index) + 8;
    engine.MouseDown(TMouseButton::Left, {}, x, editor.CellY(line));
  }
  void ClickCheckBox(const std::string& key) {
    const int line = editor.LineOf(key);
    ASSERT_GE(line, 0) << key;
    // The check box sits in column 1, next to the caption column, so the press goes there and not
    // to the caption's icons.
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 5), editor.CellY(line));
  }
  // All flags are set first and the shown lines are filled once at the end, so nested groups open
  // together whatever their order in the list.
  void ExpandAll() {
    for (const auto& row : engine.ProxyItems)
      if (IsGroupKind(row->Kind)) row->Expanded = true;
    engine.FillValuesList();
  }

  // Declared before the world, so it is set up earlier and released only after the world and its
  // objects are gone.
  testsupport::ReferenceListsGuard lists;
  TWorld world;
  FakeSoundDialog dialog;
};

}  // namespace soundsheettest
