// Row helpers shared by the noise source sheets.

#include "views/inspector/SoundSheetRows.h"

#include "noise/model/InitialSoundVals.h"
#include "noise/model/OktavCaptions.h"
#include "platform/ShellServices.h"
#include "views/inspector/SoundDialogHost.h"

namespace soundsheets {

// Makes the property rows of the noise source sheets and binds them straight to fields of the
// noise model. The simple helpers ask the engine for one row and bind it; the group helpers make
// an expandable header first, hang band rows under it and may then set how unknown values show. A
// row on a real holds a pointer to the caller's variable, so the model object must outlive the
// sheet and stay in place while it is shown. Header icons are looked up by name in the dialog and
// left out when it offers no such action.
TRow AddGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption) {
  auto row = engine.AddRow(parent, ppkExpand, pptString, caption);
  row->NeedExpandValue = true;
  return row;
}

void AddBandRows(TProxyProperties& engine, TProxyItem* parent, TOktavArray& bands, bool readOnly,
                 const std::string& prefix) {
  for (std::size_t i = 0; i < OktavCaptions.size(); ++i) {
    auto row = engine.AddRow(parent, ppkFloat, pptFloat, prefix + OktavCaptions[i]);
    row->Bind(bands[i]);
    row->ReadOnly = readOnly;
    row->Range = TPPRange::Level();
  }
}

TRow AddBandGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, TOktavArray& bands,
                  bool readOnly) {
  auto group = AddGroup(engine, parent, caption);
  AddBandRows(engine, group.get(), bands, readOnly);
  return group;
}

// Goes through the engine's whole row list and picks the direct children of the group, so call it
// after the child rows are added and bound; rows of a nested group are not touched. Each predicate
// copies the pointer to the real, not its value, and so tests the current number whenever it is
// asked.
void ShowUnknownAsDash(TProxyProperties& engine, const TProxyItem& group, std::function<bool(double)> known) {
  for (const auto& row : engine.ProxyItems)
    if (row->Parent == &group)
      if (const auto* bound = std::get_if<double*>(&row->Binding()))
        row->ValueKnown = [known, value = *bound] { return known(*value); };
}

TRow AddLevelBandGroup(TProxyProperties& engine, const std::string& caption, TOktavArray& bands) {
  auto group = AddBandGroup(engine, nullptr, caption, bands, true);
  // The test is for exactly 0: such a band shows the dash, while 0.1 or -3 shows as a number.
  ShowUnknownAsDash(engine, *group, [](double level) { return level != 0; });
  return group;
}

TRow AddScaleGroup(TProxyProperties& engine, const std::string& caption, TOktavArray& scale) {
  auto group = AddBandGroup(engine, nullptr, caption, scale);
  ShowUnknownAsDash(engine, *group, [](double band) { return !IsNoScaleBand(band); });
  return group;
}

TRow AddBackgroundGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, TSoundVals& vals,
                        bool readOnly) {
  auto group = AddGroup(engine, parent, caption);
  AddBandRows(engine, group.get(), vals.Okt, readOnly);
  AddFloat(engine, group.get(), "Эквивалентный, дБА", vals.La)->ReadOnly = true;
  return group;
}

TRow AddFixedText(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, const std::string& text) {
  return engine.AddFixedRow(parent, ppkText, pptString, caption, text);
}

TRow AddFloat(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, double& value) {
  auto row = engine.AddRow(parent, ppkFloat, pptFloat, caption);
  row->Bind(value);
  return row;
}

TRow AddText(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, std::string& value) {
  auto row = engine.AddRow(parent, ppkText, pptString, caption);
  row->Bind(value);
  return row;
}

TRow AddCheck(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, bool& value) {
  auto row = engine.AddRow(parent, ppkBoolean, pptBoolean, caption);
  row->Bind(value);
  return row;
}

TRow AddIntList(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, std::int32_t& value,
                std::vector<std::string> picks) {
  auto row = engine.AddRow(parent, ppkDropDownList, pptInteger, caption);
  row->Bind(value);
  row->PickList = std::move(picks);
  return row;
}

std::string ColorShemeName(int index) {
  const auto& schemes = platform::Shell().ColorShemas();
  // With three schemes, indexes 0 to 2 give a name, while -1 and 3 give an empty string.
  if (index < 0 || static_cast<std::size_t>(index) >= schemes.size()) return {};
  return schemes[static_cast<std::size_t>(index)].ColorShemeName;
}

IProxyAction* DialogAction(const TProxyProperties& engine, const std::string& name) {
  return engine.ParentForm != nullptr ? engine.ParentForm->DialogAction(name) : nullptr;
}

namespace {

void PushAction(std::vector<IProxyAction*>& actions, IProxyAction* action) {
  if (action != nullptr) actions.push_back(action);
}

}  // namespace

TRow AddElementGroup(TProxyProperties& engine, TProxyItem* header, std::size_t index, const std::string& deleteAction) {
  auto group = AddGroup(engine, header, "   №" + std::to_string(index + 1));
  // The caption counts from 1 and the Tag from 0: the first element shows №1 and carries Tag 0,
  // its index in the array.
  group->Tag = static_cast<int>(index);
  PushAction(group->NameActions, DialogAction(engine, deleteAction));
  return group;
}

TRow AddArrayHeader(TProxyProperties& engine, const std::string& caption, std::size_t count,
                    std::initializer_list<const char*> actions) {
  auto header = engine.AddRow(nullptr, ppkExpand, pptString, caption);
  // The count is written as text, not bound, so a change in the array shows only once the header
  // is built again.
  header->Value = std::to_string(count);
  for (const char* name : actions) PushAction(header->NameActions, DialogAction(engine, name));
  return header;
}

}  // namespace soundsheets
