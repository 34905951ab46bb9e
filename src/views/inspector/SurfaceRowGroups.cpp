// Row groups shared by the sheets of the project settings, bodies, walls, slabs and openings.

#include "views/inspector/SurfaceRowGroups.h"

#include <optional>

#include "noise/model/AcousticProps.h"
#include "noise/model/OktavCaptions.h"
#include "views/inspector/GuideHost.h"
#include "views/inspector/MainWindowActions.h"
#include "world/bodies/Body.h"
#include "world/bodies/PropertyRecords.h"

namespace surfacerows {

namespace {

// Builds the property rows of surface, opening and parent-object groups, bound to the fields of
// the records handed in. A group starts as a row with the caller's style, then receives its
// children from the small row helpers here. Both construction groups share one template, and both
// wall daylight groups share the material rows. After-change hooks come from the caller. The
// exception is the common reflection coefficient, which first spreads its value over the bands.
// Which rows exist is decided while building, so a change of method or parent needs the rows built
// again.
TRow AddBandRows(TProxyProperties& engine, TProxyItem* group, TOktavArray& bands,
                 const std::optional<TPPRange>& range = std::nullopt) {
  TRow last;
  for (std::size_t i = 0; i < OktavCaptions.size(); ++i) {
    last = engine.AddRow(group, ppkFloat, pptFloat, OktavCaptions[i]);
    // Captions and bands are paired by position, so bands must hold at least as many values as
    // there are captions, in the same order.
    last->Bind(bands[i]);
    last->Range = range;
  }
  return last;
}

// An empty hook is allowed and leaves the row without an operation of its own; the safety and
// maintenance factor rows are added that way.
TRow AddFloatRow(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, double& value,
                 const THook& hook, const std::string& format = {}) {
  auto row = engine.AddRow(parent, ppkFloat, pptFloat, caption);
  row->Bind(value);
  row->FormatStr = format;
  row->OnAfterChangeProc = hook;
  return row;
}

TRow AddPickRow(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, std::string& value,
                std::vector<std::string> picks, const THook& hook) {
  auto row = engine.AddRow(parent, ppkDropDown, pptString, caption);
  row->Bind(value);
  row->PickList = std::move(picks);
  row->OnAfterChangeProc = hook;
  return row;
}

// Gives null when no guide host is attached; the group is then built without a pick action on its
// caption.
IProxyAction* CatalogueAction(const TProxyProperties& engine, bool insulation) {
  if (engine.GuideHost == nullptr) return nullptr;
  return insulation ? engine.GuideHost->SelectIsolation() : engine.GuideHost->SelectAbsorption();
}

// The group of a construction record: bound to the record, showing its name, with the
// catalogue's pick on its caption.
template <class TRecord>
TRow AddConstructionGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                          TRecord& record, const TGroupStyle& style, bool withReference, bool insulation) {
  auto group = AddStyledGroup(engine, parent, caption, style);
  group->BindRecord(record);
  // The caption value is taken from the name at build time, while the material row below is bound
  // to the name itself.
  group->Value = record.Name;
  if (IProxyAction* pick = CatalogueAction(engine, insulation)) group->NameActions = {pick};
  engine.AddRow(group.get(), ppkText, pptString, "Материал")->Bind(record.Name);
  if (withReference) engine.AddFixedRow(group.get(), ppkFloat, pptFloat, "Ссылка", record.Source.Alias());
  // Insulations in dB; absorption coefficients are shares of the sound.
  AddBandRows(engine, group.get(), record.Koef.OktavVals, insulation ? TPPRange::Level() : TPPRange::Fraction());
  return group;
}

// Works for both wall record types because it touches nothing but FasadMaterialName and
// KoefOtrMat, which both have.
template <class TRecord>
TRow AddMaterialRows(TProxyProperties& engine, TProxyItem* group, TRecord& record,
                     const std::string& materialCaption, const THook& rowHook) {
  AddPickRow(engine, group, materialCaption, record.FasadMaterialName, FacadeMaterialPicks(), rowHook);
  return AddFloatRow(engine, group, "Коэф.отр. материала", record.KoefOtrMat, rowHook);
}

}  // namespace

TRow AddStyledGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                    const TGroupStyle& style) {
  auto group = engine.AddRow(parent, style.Kind, pptString, caption);
  // Makes the row show the summary of its children. The parent-object group is built without this
  // helper because its value is a name.
  group->NeedExpandValue = true;
  group->Expanded = style.Expanded;
  group->ReadOnly = style.ReadOnly;
  group->OnAfterChangeProc = style.Hook;
  return group;
}

TRow AddReflectionGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundKoef& koef, const TGroupStyle& style, TReflectionHooks hooks) {
  auto group = AddStyledGroup(engine, parent, caption, style);
  auto octave = engine.AddRow(group.get(), ppkBoolean, pptBoolean, "Октавный");
  octave->Bind(koef.isOktav);
  // The group row already has the hook from its style; this gives the switch the same hook as its
  // own operation.
  if (hooks == TReflectionHooks::PerObject) octave->OnAfterChangeProc = style.Hook;
  auto common = engine.AddRow(group.get(), ppkFloat, pptFloat, "Общий");
  common->Bind(koef.EqVal);
  // The group's hook runs before a child's own, when the bands are still the old ones, so it has
  // to run again after SetEqVal. The test for an empty hook matters too: calling an empty
  // std::function throws, so Push without a hook takes the plain branch below.
  if (hooks == TReflectionHooks::Push && style.Hook) {
    // The hook is copied into the closure because style may be gone when the row is edited. The
    // coefficient is held by reference, so koef must outlive the row.
    common->OnAfterChangeProc = [&koef, push = style.Hook] {
      koef.SetEqVal();
      push();
    };
  } else {
    common->OnAfterChangeProc = [&koef] { koef.SetEqVal(); };
  }
  // No range is passed, so these bands get none, unlike those of the insulation and absorption
  // groups.
  AddBandRows(engine, group.get(), koef.OktavVals);
  return group;
}

TRow AddInsulationGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundWallIsolation& record, const TGroupStyle& style, bool withReference) {
  // The final true selects the insulation catalogue and the dB range together; the absorption twin
  // passes false for the other pair.
  return AddConstructionGroup(engine, parent, caption, record, style, withReference, true);
}

TRow AddAbsorptionGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundWallAbsorption& record, const TGroupStyle& style, bool withReference) {
  return AddConstructionGroup(engine, parent, caption, record, style, withReference, false);
}

TRow AddAcousticGroup(TProxyProperties& engine, TProxyItem* parent, TSurfaceSoundProps& props,
                      const TAcousticStyles& styles) {
  auto group = AddStyledGroup(engine, parent, "Акустические свойства", styles.Group);
  // What "Общий" pushes is the hook of styles.Reflection; a hook set on styles.Group alone would
  // not be run after SetEqVal.
  AddReflectionGroup(engine, group.get(), "Коэф. звукоотражения", props.Reflection.Koef, styles.Reflection,
                     TReflectionHooks::Push);
  AddInsulationGroup(engine, group.get(), "Звукоизоляция, дБ", props.Isolation, styles.Insulation, false);
  AddAbsorptionGroup(engine, group.get(), "Коэф. звукопоглощения", props.Absorption, styles.Absorption,
                     false);
  return group;
}

TRow AddDaylightGroup(TProxyProperties& engine, TProxyItem* parent, TWallProps& record,
                      const TGroupStyle& style, const std::string& materialCaption,
                      const std::string& facadeCaption, const THook& rowHook) {
  auto group = AddStyledGroup(engine, parent, "КЕО", style);
  AddMaterialRows(engine, group.get(), record, materialCaption, rowHook);
  // An empty caption is the caller's way to leave the facade coefficient out.
  if (!facadeCaption.empty()) AddFloatRow(engine, group.get(), facadeCaption, record.KoefOtrFas, rowHook);
  return group;
}

// The overload for room walls offers the material rows alone and so takes no facade caption.
TRow AddDaylightGroup(TProxyProperties& engine, TProxyItem* parent, TRoomWallProps& record,
                      const TGroupStyle& style, const std::string& materialCaption, const THook& rowHook) {
  auto group = AddStyledGroup(engine, parent, "КЕО", style);
  AddMaterialRows(engine, group.get(), record, materialCaption, rowHook);
  return group;
}

void AddGapDaylightRows(TProxyProperties& engine, TProxyItem* group, TGapProps& record,
                        const TGapDaylightRows& rows) {
  if (rows.BlockRows) {
    AddFloatRow(engine, group, "Толщина оконного блока (переплёта), м", record.BlockSize, rows.SizeHook,
                "0.###");
    AddFloatRow(engine, group, "Размер \"четверти\", м", record.QuartaWidth, rows.SizeHook, "0.###");
  }
  TKEONameTables& tables = KEONameTables();
  // The table holds pointers into the record, so the loop binds the record's own fields and not
  // copies. It is needed only while the rows are being built.
  const struct {
    const char* name;
    const char* tau;
    std::string* material;
    double* value;
    const TRealNameTable* table;
  } materials[] = {
      {"Светопропускающий материал", "t1", &record.tau1Name, &record.tau1, &tables.Tau1},
      {"Переплёт", "t2", &record.tau2Name, &record.tau2, &tables.Tau2},
      {"Несущая конструкция", "t3", &record.tau3Name, &record.tau3, &tables.Tau3},
      {"Солнцезащита", "t4", &record.tau4Name, &record.tau4, &tables.Tau4},
  };
  for (const auto& m : materials) {
    // The pick row is bound to the name alone. If a coefficient is to follow a newly picked name,
    // rows.NameHook has to see to it.
    AddPickRow(engine, group, m.name, *m.material, NamePicks(*m.table), rows.NameHook);
    AddFloatRow(engine, group, m.tau, *m.value, rows.TauHook);
  }
  // This coefficient has no name table behind it, hence a number row without a material row.
  AddFloatRow(engine, group, "t5", record.tau5, rows.TauHook);
  // AlwaysSafetyFactor wins over the method: with it set and Method 1, the safety factor appears
  // and the maintenance row does not. With it off, Method 2 adds neither.
  if (rows.AlwaysSafetyFactor || rows.Method == 0)
    AddFloatRow(engine, group, "Коэф.запаса", record.SNIPKz, {});
  else if (rows.Method == 1)
    AddFloatRow(engine, group, rows.MaintenanceCaption, record.MF, {});
}

TRow AddParentObjectGroup(TProxyProperties& engine, TBody& body) {
  auto group = engine.AddRow(nullptr, ppkExpand, pptString, "Родительский объект");
  group->Expanded = true;
  group->ReadOnly = true;
  // With a parent the value is bound to the parent's name; without one it is a fixed text, and the
  // row for keeping the link is left out below.
  if (body.ParentBody != nullptr)
    group->Bind(body.ParentBody->Name);
  else
    group->Value = "нет";
  group->ValueActions = {MainWindowAction("LinkObjects"), MainWindowAction("UnLinkObjects")};
  if (body.ParentBody != nullptr)
    engine.AddRow(group.get(), ppkBoolean, pptBoolean, "Поддерживать связь")->Bind(body.KeepParentBody);
  return group;
}

std::vector<std::string> NamePicks(const TRealNameTable& table) {
  std::vector<std::string> picks;
  picks.reserve(table.Rows.size());
  // The part before the sign is what the list shows and the part after it is what is stored, so a
  // row named "Стекло" becomes "Стекло=Стекло" and the record keeps the name.
  for (const TRealNameValue& row : table.Rows) picks.push_back(row.Name + "=" + row.Name);
  return picks;
}

std::vector<std::string> FacadeMaterialPicks() {
  // The table is read afresh on each call, so rows built after it has been loaded get its names.
  return NamePicks(KEONameTables().FasadMaterials);
}

}  // namespace surfacerows
