/*
 * Carries out scheme creation, deletion and assignment on the host's list, with no window code of
 * its own. Objects refer to a scheme by its position in that list, so a deletion must also shift
 * every stored position. DeleteSheme therefore saves, reloads, and then hands a single position
 * map to the host, while the Remap functions apply such a map to a world or to a sheet. New
 * schemes are only checked and built here; adding them to the list is left to the caller.
 */
#include "views/drawings/palette/ColorShemeEditing.h"

#include <cmath>

#include "core/Delone.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/WorldFields.h"

namespace palette {

namespace {

// A minimum is a whole number of steps when its quotient lies this close to an integer: the
// quotient of 0.3 by 0.1 falls just below 3 in floating point.
constexpr double kMultipleTolerance = 1e-9;

// The step must already be known to be positive, as it is the divisor. A minimum of 0 passes with
// any step; 0.25 with a step of 0.1 gives 2.5, which lies 0.5 from the nearest integer and fails.
bool IsWholeNumberOfSteps(double minimum, double step) {
  const double steps = minimum / step;
  return std::fabs(steps - std::round(steps)) <= kMultipleTolerance;
}

// The comparison is exact, case included, and the first match wins when names repeat.
int PositionNamed(const std::vector<platform::TColorSheme>& schemes, const std::string& name) {
  for (std::size_t i = 0; i < schemes.size(); ++i)
    if (schemes[i].ColorShemeName == name) return static_cast<int>(i);
  return -1;
}

// With "Relief" found at position 3, position 3 is protected and position 7 is not; position 7
// counts only when the name is absent.
bool IsProtected(const std::vector<platform::TColorSheme>& schemes, int position, const char* name,
                 int usualPosition) {
  const int named = PositionNamed(schemes, name);
  return named >= 0 ? named == position : position == usualPosition;
}

// Children are walked whatever the type of their parent, so a legend nested in another kind of
// item is reached too.
void RemapItems(std::vector<std::unique_ptr<TCustomDrawingItem>>& items, const TPositionMap& map) {
  for (auto& item : items) {
    if (auto* legend = dynamic_cast<TGPDrawingLegend*>(item.get())) legend->ShemeIDX = map(legend->ShemeIDX);
    RemapItems(item->Childs, map);
  }
}

}  // namespace

// With eight schemes at positions 0 to 7 this offers "Схема 8".
std::string NewShemeName(std::size_t count) {
  return "Схема " + std::to_string(count);
}

// The minimum is read first, so its message wins when both texts are bad. The sheme field is
// filled only on success; otherwise message says why.
TNewShemeCheck CheckNewSheme(const std::string& name, const std::string& stepText, const std::string& minText) {
  TNewShemeCheck check;
  double minimum = 0;
  try {
    minimum = CheckedStrToFloat(minText);
  } catch (const EConvertError&) {
    check.message = kMinValueNotNumber;
    return check;
  }
  double step = 0;
  try {
    step = CheckedStrToFloat(stepText);
  } catch (const EConvertError& error) {
    check.message = error.what();
    return check;
  }
  // Must precede the multiple check, which divides by the step.
  if (step <= 0) {
    check.message = kStepNotPositive;
    return check;
  }
  if (!IsWholeNumberOfSteps(minimum, step)) {
    check.message = kMinValueNotMultiple;
    return check;
  }
  // The values are matched to fields by position: the step comes before the minimum.
  check.sheme = platform::TColorSheme{name, 0, step, minimum, {kWhite}, false};
  return check;
}

// Multiplying instead of adding repeatedly keeps rounding errors from building up. Minimum 10 and
// step 5 give 20 for i = 2.
double ShemeRowValue(const platform::TColorSheme& sheme, std::size_t i) {
  return sheme.ColorShemeMinValue + static_cast<double>(i) * sheme.ColorShemeStep;
}

std::optional<std::string> DeletionRefusal(const std::vector<platform::TColorSheme>& schemes, int position) {
  if (IsProtected(schemes, position, kDefaultShemeName, kDefaultShemePosition)) return kCannotDeleteDefault;
  if (IsProtected(schemes, position, kReliefShemeName, kReliefShemePosition)) return kCannotDeleteRelief;
  return std::nullopt;
}

// With position 3 deleted, 5 becomes 4, 3 becomes 0 and 2 stays 2.
int PositionAfterDeletion(int p, int deleted) {
  if (p > deleted) return p - 1;
  if (p == deleted) return 0;
  return p;
}

// Apply a map once per deletion: a second pass would shift the positions that had already moved.
void RemapWorldShemes(TWorld& world, const TPositionMap& map) {
  world.Params.ColorShemeIDX = map(world.Params.ColorShemeIDX);
  for (auto& body : world.WBodyes) body->ColorShemeIDX = map(body->ColorShemeIDX);
  for (auto& field : world.DeloneList) field->ColorShemeIDX = map(field->ColorShemeIDX);
  for (TDeloneGroup* group : world.DeloneGroups) group->ColorShemeIDX = map(group->ColorShemeIDX);
}

void RemapSheetShemes(TGDIPPlot& sheet, const TPositionMap& map) {
  RemapItems(sheet.Items, map);
}

std::optional<int> DeleteSheme(IColorShemeHost& host, int position) {
  std::vector<platform::TColorSheme>& schemes = host.Schemes();
  if (position < 0 || position >= static_cast<int>(schemes.size())) return std::nullopt;
  if (const auto refusal = DeletionRefusal(schemes, position)) {
    platform::ShowMessage(*refusal);
    return std::nullopt;
  }
  if (!platform::AskYes(kDeleteQuestion)) return std::nullopt;
  // Marking is enough to remove the scheme, because SaveSchemes leaves marked ones out.
  schemes[position].Deleted = true;
  if (!host.SaveSchemes()) {
    // The database keeps the scheme: so does the list, and every reference stays valid.
    host.Schemes()[position].Deleted = false;
    return std::nullopt;
  }
  // Taken before the reload, so that the map receives a position in the old numbering.
  const int current = host.CurrentSheme();
  host.LoadSchemes();
  const TPositionMap map = [position](int p) { return PositionAfterDeletion(p, position); };
  host.RemapStoredShemes(map);
  host.SetCurrentSheme(map(current));
  const int count = static_cast<int>(host.Schemes().size());
  // Deleting position 2 of five leaves four and shows 2, the former 3; deleting position 4 shows
  // 3.
  return position < count ? position : count - 1;
}

// The variant's type selects the overload, so a new kind of target needs its own operator() here.
// An empty target does nothing.
void ApplyChosenSheme(IColorShemeHost& host, const TShemeTarget& target, int position) {
  struct Visitor {
    IColorShemeHost& host;
    int position;
    void operator()(std::monostate) const {}
    void operator()(TCurrentShemeTarget) const { host.SetCurrentSheme(position); }
    void operator()(TWorld* world) const { world->Params.ColorShemeIDX = position; }
    void operator()(TDeloneGroup* group) const {
      group->ColorShemeIDX = position;
      group->SetColorShemeToAll();
    }
    void operator()(TDelone* field) const {
      if (field->ColorShemeIDX == position) return;
      field->ColorShemeIDX = position;
      if (TWorld* world = host.ActiveWorld()) RefreshDelone(*world);
      platform::MainWindow().RefreshObjectTree();
    }
    void operator()(TBody* body) const {
      if (body->ColorShemeIDX == position) return;
      body->ColorShemeIDX = position;
      // The flag is raised just for the redraw and lowered straight after it.
      body->NeedRebuild = true;
      if (TWorld* world = host.ActiveWorld()) world->ReDrawMirrors();
      body->NeedRebuild = false;
      platform::MainWindow().RefreshObjectTree();
    }
    void operator()(TGPDrawingLegend* legend) const { legend->ShemeIDX = position; }
  };
  std::visit(Visitor{host, position}, target);
}

}  // namespace palette
