/*
 * Edits and reads one noise source on behalf of its dialog, with no window code, so the caller
 * supplies parsed indexes and raw texts and shows the results itself. The functions keep no state
 * between calls: each works on the source, diagram or data passed by reference and changes it in
 * place. Outcomes come back as values: false for an element not added or removed, a message for
 * unreadable input, an empty optional where there is nothing to show or report. Texts pass through
 * one number parser before a diagram is touched, and directions are brought to unit length where
 * possible before use.
 */
#include "views/dialogs/SoundObjPropsOps.h"

#include <cmath>

#include "core/Angles.h"
#include "noise/model/Directivity.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"

namespace {

constexpr const char* kWrongNumber = "Неправильный ввод числа!";

// A level of the power grid or the header: "—" where the source has none in that band or period.
std::string Shown(double level) { return LevelText("0.##", level); }

// Without a commander the result is a default-constructed TSourceProps, so an element can still be
// added to a source that belongs to no commander.
TSourceProps DefaultSource(const TSoundObj& snd) {
  TSourceProps source;
  if (snd.Commander != nullptr) source.SourceObj = snd.Commander->SourcesList.Item(0);
  return source;
}

// Indexes are zero-based, and one outside the list, such as -1 or the list's size, changes
// nothing. Erasing shifts the later items down, so indexes and references the caller took earlier
// no longer fit: after deleting 1 of 0..3, the old item 2 is item 1.
template <typename Item>
bool EraseAt(std::vector<Item>& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  items.erase(items.begin() + index);
  return true;
}

// Turns the parser's exception into an empty result, so callers can test the input without a try
// block. Only EConvertError is caught; other exceptions pass through.
std::optional<double> Number(const std::string& text) {
  try {
    return CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

std::array<std::array<std::string, 9>, 2> PowerGridTexts(const TSoundObj& snd) {
  std::array<std::array<std::string, 9>, 2> texts;
  for (std::size_t i = 0; i < 9; ++i) {
    // Row 0 is day and row 1 night; the column is the band's index in Okt.
    texts[0][i] = Shown(snd.Lw.Day.Okt[i]);
    texts[1][i] = Shown(snd.Lw.Night.Okt[i]);
  }
  return texts;
}

std::optional<std::array<std::string, 4>> RoLevelTexts(const TSoundObj& snd) {
  // An empty result means the source is of another kind. A transport source that lacks levels
  // still returns four texts, with dashes in place of the missing ones.
  if (snd.InitialData.SoundTip != kSoundTipTransport) return std::nullopt;
  const TNRoad& road = snd.InitialData.Road;
  return std::array<std::string, 4>{Shown(road.La), Shown(road.Lmax), Shown(road.LaNight), Shown(road.LmaxNight)};
}

bool AddSoundElement(TSoundObj& snd, TSoundElementList list) {
  // These must stay references: additions made to a copy would be lost on return.
  TInitialSoundVals& data = snd.InitialData;
  TNVent& vent = data.Vent;
  switch (list) {
    case TSoundElementList::Vozduhovod: {
      TNVozduhovod duct;
      duct.Name = "Воздуховод " + std::to_string(vent.Vozduhovod.size() + 1);
      vent.Vozduhovod.push_back(duct);
      return true;
    }
    case TSoundElementList::Glushitel: {
      TNGlushitel silencer;
      silencer.Name = "Глушитель " + std::to_string(vent.Glushitel.size() + 1);
      silencer.Source = DefaultSource(snd);
      vent.Glushitel.push_back(silencer);
      return true;
    }
    case TSoundElementList::Povorot: {
      TNPovorot bend;
      bend.Name = "Поворот " + std::to_string(vent.Povorot.size() + 1);
      bend.PovorotTip = 4;
      vent.Povorot.push_back(bend);
      return true;
    }
    case TSoundElementList::Otragenie: {
      // A duct path ends in one opening at most.
      if (!vent.Otragenie.empty()) return false;
      TNOtragenie end;
      // The number is fixed because the list is known to be empty here.
      end.Name = "Отражение 1";
      vent.Otragenie.push_back(end);
      return true;
    }
    case TSoundElementList::Razvetvlenie: {
      TNRazvetvlenie branch;
      branch.Name = "Разветвление " + std::to_string(vent.Razvetvlenie.size() + 1);
      vent.Razvetvlenie.push_back(branch);
      return true;
    }
    case TSoundElementList::Izmenenie: {
      TNIzmenenie change;
      change.Name = "Изменение сечения " + std::to_string(vent.Izmenenie.size() + 1);
      vent.Izmenenie.push_back(change);
      return true;
    }
    // Measures are kept in InitialData itself, not in Vent with the duct elements, and start
    // switched on.
    case TSoundElementList::LossActions: {
      TLossAction measure;
      measure.Name = "Мероприятие " + std::to_string(data.LossActions.size() + 1);
      measure.use = true;
      measure.Source = DefaultSource(snd);
      data.LossActions.push_back(measure);
      return true;
    }
  }
  // Reached only for a value outside the enumerators, since every enumerator returns above. A new
  // enumerator needs a case in each of the four switches on this type.
  return false;
}

const char* DeleteElementQuestion(TSoundElementList list) {
  switch (list) {
    case TSoundElementList::Vozduhovod: return "Вы уверены, что хотите удалить выбранный воздуховод?";
    case TSoundElementList::Glushitel: return "Вы уверены, что хотите удалить выбранный глушитель?";
    case TSoundElementList::Povorot: return "Вы уверены, что хотите удалить выбранный поворот?";
    case TSoundElementList::Otragenie: return "Вы уверены, что хотите удалить выбранное отражение?";
    case TSoundElementList::Razvetvlenie: return "Вы уверены, что хотите удалить выбранное разветвление?";
    case TSoundElementList::Izmenenie: return "Вы уверены, что хотите удалить выбранное изменение сечения?";
    case TSoundElementList::LossActions: return "Вы уверены, что хотите удалить выбранное мероприятие?";
  }
  return "";
}

bool DeleteSoundElement(TSoundObj& snd, TSoundElementList list, int index) {
  TNVent& vent = snd.InitialData.Vent;
  switch (list) {
    case TSoundElementList::Vozduhovod: return EraseAt(vent.Vozduhovod, index);
    case TSoundElementList::Glushitel: return EraseAt(vent.Glushitel, index);
    case TSoundElementList::Povorot: return EraseAt(vent.Povorot, index);
    case TSoundElementList::Otragenie: return EraseAt(vent.Otragenie, index);
    case TSoundElementList::Razvetvlenie: return EraseAt(vent.Razvetvlenie, index);
    case TSoundElementList::Izmenenie: return EraseAt(vent.Izmenenie, index);
    case TSoundElementList::LossActions: return EraseAt(snd.InitialData.LossActions, index);
  }
  return false;
}

int SoundElementCount(const TSoundObj& snd, TSoundElementList list) {
  const TNVent& vent = snd.InitialData.Vent;
  switch (list) {
    case TSoundElementList::Vozduhovod: return static_cast<int>(vent.Vozduhovod.size());
    case TSoundElementList::Glushitel: return static_cast<int>(vent.Glushitel.size());
    case TSoundElementList::Povorot: return static_cast<int>(vent.Povorot.size());
    case TSoundElementList::Otragenie: return static_cast<int>(vent.Otragenie.size());
    case TSoundElementList::Razvetvlenie: return static_cast<int>(vent.Razvetvlenie.size());
    case TSoundElementList::Izmenenie: return static_cast<int>(vent.Izmenenie.size());
    case TSoundElementList::LossActions: return static_cast<int>(snd.InitialData.LossActions.size());
  }
  return 0;
}

// Both texts are parsed before the diagram is changed, so "45" with "abc" returns the message and
// adds nothing.
std::optional<std::string> AddDirAngle(TOktavDirectivity& diagram, const std::string& angle, const std::string& value) {
  const std::optional<double> a = Number(angle);
  if (!a) return std::string(kWrongNumber);
  const std::optional<double> v = Number(value);
  if (!v) return std::string(kWrongNumber);
  diagram.AddDirection(*a, *v);
  return std::nullopt;
}

std::optional<std::string> AddDirStep(TOktavDirectivity& diagram, const std::string& step) {
  const std::optional<double> s = Number(step);
  if (!s) return std::string(kWrongNumber);
  // Zero or a negative number is readable, so it gives no message, yet it adds nothing. An empty
  // result therefore does not prove that the diagram changed.
  if (*s > 0) diagram.AddStepDiagram(*s);
  return std::nullopt;
}

TDirectionAngles DirectionAnglesOf(const TXYZ& direction) {
  const TXYZ origin = MakeXYZ(0, 0, 0);
  TXYZ unit = direction;
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A vector such as (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero vector skips the
  // division and goes to the angle functions as it is.
  if (length > 0) unit = MakeXYZ(direction.x / length, direction.y / length, direction.z / length);
  return {DirectionAngle2D(unit, origin), SlopeAngle(unit, origin)};
}

// Takes the point at distance 1 from the origin along the two angles, scales it to unit length
// again, then stores and returns the same vector.
TXYZ ChangeDirAngle(TSoundObj& snd, double horizontal, double vertical) {
  TXYZ p = PointByPolarAngles(MakeXYZ(0, 0, 0), 1, horizontal, vertical);
  const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (length > 0) p = MakeXYZ(p.x / length, p.y / length, p.z / length);
  snd.Direction = p;
  return p;
}

void InitSoundDirection(TSoundObj& snd) {
  // Exact comparison with zero suits this test: a direction with even one tiny nonzero component
  // is kept, and a source not using directivity keeps its zero vector.
  if (snd.UseDirection && snd.Direction.x == 0 && snd.Direction.y == 0 && snd.Direction.z == 0)
    snd.Direction = MakeXYZ(1, 0, 0);
}

void SetGroupName(TInitialSoundVals& data) {
  TAnySound& any = data.AnySound;
  for (const TSoundGroup& group : SoundGroupsList) {
    // The first group with an equal name wins, and the search stops there.
    if (group.GroupName != any.SSGroupName) continue;
    any.SSGroupID = group.SSGroupID;
    // Clearing first makes a repeated call give the same list instead of appending to it; values
    // held by the former attributes are dropped, and the new ones start at 0.
    any.Attributes.clear();
    // Unused values are skipped, so positions in Attributes differ from k: with UseVal true,
    // false, true, attribute 1 carries ValTitles[2].
    for (std::size_t k = 0; k < group.UseVal.size(); ++k)
      if (group.UseVal[k]) any.Attributes.push_back({group.ValTitles[k], 0});
    return;
  }
  any.SSGroupID = 0;
  any.Attributes.clear();
}

// The pointers are borrowed from the commander's list and keep its order; they are valid only
// while the commander holds those sources.
std::vector<TSoundObj*> CopyCandidates(const TSoundObj& snd) {
  std::vector<TSoundObj*> candidates;
  if (snd.Commander == nullptr) return candidates;
  for (const auto& other : snd.Commander->Sounds)
    if (other.get() != &snd && other->GeomTip == snd.GeomTip && !other->isComplexSound) candidates.push_back(other.get());
  return candidates;
}

// Option 0 uses only the first entry of checked, so its order matters there; any other option
// copies outward. Nothing happens when checked is empty.
void DoCopyOperation(TSoundObj& snd, int option, const std::vector<TSoundObj*>& checked) {
  if (option == 0) {
    if (!checked.empty()) snd.Assign(checked.front(), false);
    return;
  }
  // If Assign raises partway, the targets before the failing one already hold the copied
  // properties and the later ones are untouched.
  for (TSoundObj* target : checked) target->Assign(&snd, false);
}
