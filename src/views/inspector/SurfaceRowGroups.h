#pragma once
// Row groups that the sheets of the project settings, bodies, walls, slabs and openings share:
// sound reflection, insulation and absorption of a surface, the daylight data of a wall or slab
// record and of an opening record, the acoustic group that holds the three sound groups, the
// parent-object group of a body, and the pick lists of the daylight name tables.
//
// Every flag of a group row (kind, expanded, read-only, hook) comes from the sheet that uses it:
// the sheets differ in them, so no group takes a common default.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/kit/ProxyProperties.h"

struct TSoundKoef;
struct TSoundWallIsolation;
struct TSoundWallAbsorption;
struct TSurfaceSoundProps;
struct TWallProps;
struct TRoomWallProps;
struct TGapProps;
struct TRealNameTable;
class TBody;

namespace surfacerows {

using TRow = std::shared_ptr<TProxyItem>;
using THook = std::function<void()>;

// The settings of a group row; its value shows the summary of its children.
struct TGroupStyle {
  TPPKind Kind = ppkExpandDialog;
  bool Expanded = false;
  bool ReadOnly = false;
  // The group's after-change operation: it runs before a child's own when a child is typed or
  // picked, and is what the ellipsis button of a ppkExpandDialog group runs.
  THook Hook;

  // A collapsed, editable group of that kind without a hook; the others change one setting.
  static TGroupStyle Of(TPPKind kind) {
    TGroupStyle style;
    style.Kind = kind;
    return style;
  }
  TGroupStyle Open() const {
    TGroupStyle style = *this;
    style.Expanded = true;
    return style;
  }
  TGroupStyle Locked() const {
    TGroupStyle style = *this;
    style.ReadOnly = true;
    return style;
  }
  TGroupStyle Runs(THook hook) const {
    TGroupStyle style = *this;
    style.Hook = std::move(hook);
    return style;
  }
};

// A group row of that style under parent (none: top level), bound to nothing.
TRow AddStyledGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                    const TGroupStyle& style);

// How the rows of a reflection group use the group's hook: not at all beyond the group row
// (None); "Октавный" carries it as its own (PerObject, the sheets of one wall, slab or opening);
// "Общий" runs TSoundKoef::SetEqVal and then the hook (Push, where the hook copies the record
// into its followers, which must get the nine new bands rather than the old ones).
enum class TReflectionHooks { None, PerObject, Push };
TRow AddReflectionGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundKoef& koef, const TGroupStyle& style, TReflectionHooks hooks);

// "Звукоизоляция, дБ" and "Коэф. звукопоглощения": the group row bound to the whole record (the
// reference catalogue writes the chosen construction into it) with the tree window's catalogue
// action on its caption, then "Материал", optionally the read-only "Ссылка" with the data
// source's alias, and the nine band rows.
TRow AddInsulationGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundWallIsolation& record, const TGroupStyle& style, bool withReference);
TRow AddAbsorptionGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption,
                        TSoundWallAbsorption& record, const TGroupStyle& style, bool withReference);

// "Акустические свойства" with its reflection, insulation and absorption groups (without
// "Ссылка"), the acoustic group of a common record of the project or of a building; its
// "Общий" row pushes after SetEqVal.
struct TAcousticStyles {
  TGroupStyle Group;
  TGroupStyle Reflection;
  TGroupStyle Insulation;
  TGroupStyle Absorption;
};
TRow AddAcousticGroup(TProxyProperties& engine, TProxyItem* parent, TSurfaceSoundProps& props,
                      const TAcousticStyles& styles);

// The daylight group "КЕО" of a wall or slab record: the material row captioned materialCaption
// (a pick list of the facade-material table), "Коэф.отр. материала" and, where facadeCaption is
// given, the facade coefficient; every row carries rowHook.
TRow AddDaylightGroup(TProxyProperties& engine, TProxyItem* parent, TWallProps& record,
                      const TGroupStyle& style, const std::string& materialCaption,
                      const std::string& facadeCaption, const THook& rowHook);
TRow AddDaylightGroup(TProxyProperties& engine, TProxyItem* parent, TRoomWallProps& record,
                      const TGroupStyle& style, const std::string& materialCaption, const THook& rowHook);

// The daylight rows of an opening record under group: the block and rebate rows (when
// BlockRows), the four light-transmission materials with their coefficients, "t5" and the
// safety or maintenance factor.
struct TGapDaylightRows {
  bool BlockRows = true;
  // Hook of the block and rebate rows, of the material rows and of t1 to t5.
  THook SizeHook;
  THook NameHook;
  THook TauHook;
  // The daylight method: 0 adds "Коэф.запаса", 1 the maintenance-factor row captioned
  // MaintenanceCaption, anything else neither. AlwaysSafetyFactor adds "Коэф.запаса" whatever
  // the method.
  int Method = 0;
  std::string MaintenanceCaption = "Коэф. эксплуатации, MF";
  bool AlwaysSafetyFactor = false;

  // The rows of a common record of the project or a building: every row but the factors pushes.
  static TGapDaylightRows Pushing(const THook& push, int method) {
    TGapDaylightRows rows;
    rows.SizeHook = rows.NameHook = rows.TauHook = push;
    rows.Method = method;
    return rows;
  }
};
void AddGapDaylightRows(TProxyProperties& engine, TProxyItem* group, TGapProps& record,
                        const TGapDaylightRows& rows);

// "Родительский объект" of a body: the parent's name (or "нет") with the link and unlink
// commands, and "Поддерживать связь" under it while the body has a parent.
TRow AddParentObjectGroup(TProxyProperties& engine, TBody& body);

// "name=name" per row of a name table, in table order (empty until the table is loaded).
std::vector<std::string> NamePicks(const TRealNameTable& table);
// The facade-material names of the daylight tables.
std::vector<std::string> FacadeMaterialPicks();

}  // namespace surfacerows
