/*
 * Builds Russian captions and matching "not loaded" phrases for XML elements from a fixed table.
 * Table names are looked up by Find, a binary search, so the order of the table is checked at
 * compile time. RussianElementName and ElementCaption work from plain strings and can take the
 * owner's name into account. ObjectCaption and LeftOutWords take an element of a document and
 * share NameOf, so a caption and the phrase beside it agree in gender. A caption falls back to the
 * quoted XML name when the table has no entry.
 */
#include "project/ElementNames.h"

#include <algorithm>
#include <array>

namespace {

// The grammatical form that LeftOutWords has to agree with. Plural stands beside the genders
// because the Russian short participle has a single plural form for all of them.
enum class TGender { Masculine, Feminine, Neuter, Plural };

struct TElementName {
  // The lookup key: either a bare element name or "Owner/Element" where the meaning depends on the
  // owner. "Kf" is a form coefficient, for example, while "Antenna/Kf" is the influence of the
  // underlying surface.
  std::string_view element;
  std::string_view russian;
  // Follows the head word of the Russian name, not the XML name: "точка расчёта ЭМП" is feminine
  // because of "точка". Changing the wording of an entry may therefore change its gender too.
  TGender gender;
};

using G = TGender;

// Sorted by element name (letter case counts), so that a name is found by a binary search.
constexpr TElementName kNames[] = {
    {"AdmGroupNo", "группа административного района", G::Feminine},
    {"Alfa", "прозрачность", G::Feminine},
    {"AngVal", "значение диаграммы направленности", G::Neuter},
    {"Angle", "угол", G::Masculine},
    {"Antenas", "антенны", G::Plural},
    {"Antenna", "антенна", G::Feminine},
    {"Antenna/Diagramm", "диаграмма направленности антенны", G::Feminine},
    {"Antenna/Kf", "коэффициент влияния подстилающей поверхности", G::Masculine},
    {"Antenna/Na", "потери в антенно-фидерном тракте", G::Plural},
    {"BB20", "нижний угол поля на плоскости", G::Masculine},
    {"BB21", "верхний угол поля на плоскости", G::Masculine},
    {"BB30", "нижний угол поля в пространстве", G::Masculine},
    {"BB31", "верхний угол поля в пространстве", G::Masculine},
    {"Barier", "звукоизоляция ограждения", G::Feminine},
    {"BarrierCalcMethod", "метод расчёта экрана", G::Masculine},
    {"BigTexture", "растр", G::Masculine},
    {"BigTextures", "растры", G::Plural},
    {"BodiesGroup", "группа тел", G::Feminine},
    {"BodiesGroups", "группы тел", G::Plural},
    {"Body", "тело", G::Neuter},
    {"BodyAlfa", "прозрачность тела", G::Feminine},
    {"BodyHeight", "высота", G::Feminine},
    {"Bodyes", "тела", G::Plural},
    {"Bookmark", "закладка вида", G::Feminine},
    {"Bookmarks", "закладки вида", G::Plural},
    {"Bpom", "ширина помещения", G::Feminine},
    {"C2", "метеокоэффициент C2", G::Masculine},
    {"CalcMethod", "метод расчёта КЕО", G::Masculine},
    {"CheckTopology", "проверка связей тел", G::Feminine},
    {"ComplexPoint", "точка измерения составного источника", G::Feminine},
    {"ComplexSounds", "составные источники шума", G::Plural},
    {"ComplexSurface", "площадь ограждения составного источника", G::Feminine},
    {"Coord", "координаты", G::Plural},
    {"CoordNet", "сетка координат", G::Feminine},
    {"CoordNets", "сетки координат", G::Plural},
    {"DXF", "чертёж DXF", G::Masculine},
    {"DXFs", "чертежи DXF", G::Plural},
    {"DangClass", "класс опасности", G::Masculine},
    {"DataFieldType", "вид поля", G::Masculine},
    {"DayHours", "часы работы днём", G::Plural},
    {"DefaultGapProps", "свойства проёмов по умолчанию", G::Plural},
    {"DefaultRoomFloorProps", "свойства полов по умолчанию", G::Plural},
    {"DefaultRoomUpFloorProps", "свойства потолков по умолчанию", G::Plural},
    {"DefaultRoomWallProps", "свойства стен помещений по умолчанию", G::Plural},
    {"DefaultWallProps", "свойства фасадов по умолчанию", G::Plural},
    {"Delone", "расчётное поле", G::Neuter},
    {"DeloneGroups", "группы расчётных полей", G::Plural},
    {"Diagramm", "диаграмма инсоляции", G::Feminine},
    {"Direction", "направление", G::Neuter},
    {"DistanceUpLimit", "наибольшее расстояние до источника", G::Neuter},
    {"EMPower", "мощность излучения", G::Feminine},
    {"Edges", "рёбра", G::Plural},
    {"Emi", "электромагнитное излучение", G::Neuter},
    {"EmiCalcPoint", "точка расчёта ЭМП", G::Feminine},
    {"EmiCalcPoints", "точки расчёта ЭМП", G::Plural},
    {"Faces", "треугольники", G::Plural},
    {"Field", "расчётное поле", G::Neuter},
    {"Fields", "расчётные поля", G::Plural},
    {"FlatTip", "вид помещения", G::Masculine},
    {"Floor", "этаж", G::Masculine},
    {"FloorHeight", "высота этажа", G::Feminine},
    {"Floors", "этажи", G::Plural},
    {"Fon", "фон", G::Masculine},
    {"GAIN", "коэффициент усиления", G::Masculine},
    {"GVals", "коэффициенты поверхности земли", G::Plural},
    {"Ga", "коэффициент усиления антенны", G::Masculine},
    {"GapHeight", "высота окна", G::Feminine},
    {"GapProps", "свойства проёма", G::Plural},
    {"GapWidth", "ширина окна", G::Feminine},
    {"GeomTip", "вид геометрии", G::Masculine},
    {"Geometry", "геометрия", G::Feminine},
    {"GroupID", "номер группы", G::Masculine},
    {"GroupType", "вид группы", G::Masculine},
    {"Humidity", "влажность", G::Feminine},
    {"Index", "номер", G::Masculine},
    {"IndexInGroup", "место в группе", G::Neuter},
    {"Ingredient", "вещество", G::Neuter},
    {"Insolation", "инсоляция", G::Feminine},
    {"Kdif", "коэффициент диффузности", G::Masculine},
    {"Kf", "коэффициент формы", G::Masculine},
    {"La", "уровень звука", G::Masculine},
    {"LaNight", "уровень звука ночью", G::Masculine},
    {"LinksCount", "число ссылок", G::Neuter},
    {"Lmax", "максимальный уровень звука", G::Masculine},
    {"LmaxDiff", "отсечение по разности уровней", G::Neuter},
    {"LmaxDiffForRep", "отсечение по разности уровней в протоколе", G::Neuter},
    {"LmaxNight", "максимальный уровень звука ночью", G::Masculine},
    {"LwMinimum", "наименьшая учитываемая мощность", G::Feminine},
    {"MaxBound", "верхний угол границ проекта", G::Masculine},
    {"Microf", "расчётная точка", G::Feminine},
    {"Microfs", "расчётные точки", G::Plural},
    {"MicrofsGroups", "группы расчётных точек", G::Plural},
    {"MinBound", "нижний угол границ проекта", G::Masculine},
    {"Na", "интенсивность движения днём", G::Feminine},
    {"NaNight", "интенсивность движения ночью", G::Feminine},
    {"NetMax", "протяжённость сетки", G::Feminine},
    {"NetMin", "начало сетки", G::Neuter},
    {"NetStep", "шаг сетки", G::Masculine},
    {"NetSubStep", "шаг вспомогательной сетки", G::Masculine},
    {"NightHours", "часы работы ночью", G::Plural},
    {"ONDCalcPoint", "точка расчёта рассеивания", G::Feminine},
    {"ONDSource", "источник выбросов", G::Masculine},
    {"PLBody", "полилиния", G::Feminine},
    {"PLBodyes", "полилинии", G::Plural},
    {"PLGBody", "полигон", G::Masculine},
    {"PLGBodyes", "полигоны", G::Plural},
    {"ParentBody", "строение-владелец", G::Neuter},
    {"ParentDeltaShift", "отступ от фасада", G::Masculine},
    {"ParentFloor", "этаж-владелец", G::Masculine},
    {"ParentID", "родительская группа", G::Feminine},
    {"ParentNormal", "нормаль к фасаду", G::Feminine},
    {"ParentPoint", "точка на фасаде", G::Feminine},
    {"ParentRoom", "помещение-владелец", G::Neuter},
    {"Position", "положение", G::Neuter},
    {"Pressure", "давление", G::Neuter},
    {"RazdWidth", "ширина разделительной полосы", G::Feminine},
    {"Road", "транспортный поток", G::Masculine},
    {"RoadTip", "вид транспорта", G::Masculine},
    {"RoadWidth", "ширина проезжей части", G::Feminine},
    {"Room", "помещение", G::Neuter},
    {"RoomWallProps", "свойства стены помещения", G::Plural},
    {"Rooms", "помещения", G::Plural},
    {"RowsCount", "число полос движения", G::Neuter},
    {"Sbar", "площадь ограждения", G::Feminine},
    {"Sound", "источник шума", G::Masculine},
    {"SoundGroup", "группа источников шума", G::Feminine},
    {"SoundHeight", "высота источника", G::Feminine},
    {"SoundParams", "параметры расчёта шума", G::Plural},
    {"SoundTip", "вид источника", G::Masculine},
    {"SoundVelocity", "скорость звука", G::Feminine},
    {"Sounds", "источники шума", G::Plural},
    {"SoundsGroups", "группы источников шума", G::Plural},
    {"Source", "источник данных", G::Masculine},
    {"SourceHeight", "высота источника выбросов", G::Feminine},
    {"Sources", "источники данных", G::Plural},
    {"Spom", "площадь помещения", G::Feminine},
    {"Temperature", "температура", G::Feminine},
    {"TerrainG", "коэффициент поверхности земли", G::Masculine},
    {"Texture", "растр", G::Masculine},
    {"Textures", "растры", G::Plural},
    {"Tip", "вид территории", G::Masculine},
    {"Topology", "связи тел", G::Plural},
    {"Va", "скорость движения", G::Feminine},
    {"Vent", "вентиляционная установка", G::Feminine},
    {"Verts", "вершины", G::Plural},
    {"Vpom", "объём помещения", G::Masculine},
    {"WBGroup", "группа", G::Feminine},
    {"Walls", "стены", G::Plural},
    {"World", "проект", G::Masculine},
    {"WorldZeroHeight", "отметка нуля", G::Feminine},
    {"tip", "вид", G::Masculine},
};

// Compares each entry with the one before it. The comparison is strict, so a duplicate key fails
// as well as a misplaced one. Order goes by character codes: "BB31" stands before "Barier" because
// capitals precede small letters, "Antenna" before "Antenna/Diagramm" because a prefix comes
// first, and "tip" ends the table.
constexpr bool Sorted() {
  for (std::size_t i = 1; i < std::size(kNames); ++i)
    if (!(kNames[i - 1].element < kNames[i].element)) return false;
  return true;
}
// Without this check a misplaced entry would still compile, and the binary search could then miss
// it or its neighbours, leaving their captions without a Russian name.
static_assert(Sorted(), "the element names must stay sorted");

// Returns a pointer into the static table, or null for an unknown name. The pointer stays valid
// after the text passed in is gone, which lets callers search with a temporary string.
const TElementName* Find(std::string_view element) {
  const auto* end = std::end(kNames);
  const auto* found = std::lower_bound(std::begin(kNames), end, element,
                                       [](const TElementName& entry, std::string_view name) { return entry.element < name; });
  // The search stops at the first entry not less than the name, which need not be a match: "Kdi"
  // stops at "Kdif" and is rejected here. A name greater than every key gives end, which must be
  // tested before it is dereferenced.
  return found != end && found->element == element ? found : nullptr;
}

// A body is named by its kind ("tip"), as the object tree names it.
constexpr TElementName kBodyKinds[] = {
    {"Body", "рельеф", G::Masculine},     {"Body", "строение", G::Neuter}, {"Body", "дорога", G::Feminine},
    {"Body", "экран", G::Masculine},      {"Body", "лесополоса", G::Feminine},
    {"Body", "проницаемое тело", G::Neuter},
};

// The name and gender of an element, a body's by its kind.
const TElementName* NameOf(platform::XmlElement element) {
  if (element.Name() == "Body") {
    // A missing "tip", or one that is not a plain text element, gives the empty text and so leads
    // to the general name below. By the contract in XmlDocument.h this lookup also marks "tip" as
    // read in a journal living on the thread, so building a caption can change what PassedOver
    // later reports.
    const std::string_view tip = element.FirstChild("tip").Text();
    // The digit is the index into kBodyKinds, so the order of that array is part of the file
    // format's meaning: "1" gives "строение" and "3" gives "экран". Anything but a single digit
    // from 0 to 5, such as "6" or "10", falls through to the table's own "Body" entry, "тело".
    if (tip.size() == 1 && tip[0] >= '0' && static_cast<std::size_t>(tip[0] - '0') < std::size(kBodyKinds))
      return &kBodyKinds[tip[0] - '0'];
  }
  return Find(element.Name());
}

// The text an object holds as its own name.
std::string_view OwnNameOf(platform::XmlElement element) {
  // The order sets the priority: "GroupName" is consulted only when "Name" is absent or empty. The
  // result is a view into the document, so it must be used before the document is cleared or
  // loaded again.
  for (std::string_view own : {"Name", "GroupName"}) {
    const std::string_view name = element.FirstChild(own).Text();
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

std::string_view RussianElementName(std::string_view element, std::string_view owner) {
  // The joined key is a temporary that lives until the end of this statement, long enough for the
  // search. An empty owner skips this step, so no key starting with "/" is ever looked up.
  const TElementName* entry = owner.empty() ? nullptr : Find(std::string(owner) + "/" + std::string(element));
  // An owner without a special entry is no error: "Floor" inside "Room" finds no "Room/Floor" and
  // gets the common "этаж".
  if (entry == nullptr) entry = Find(element);
  // The view refers to a string literal in the table, so the caller may keep it. An empty result
  // means the name is unknown.
  return entry == nullptr ? std::string_view() : entry->russian;
}

std::string ElementCaption(std::string_view element, std::string_view owner) {
  const std::string_view russian = RussianElementName(element, owner);
  // An unknown name is shown in quotes alone, while a known one keeps its XML name in brackets, as
  // in "этаж (Floor)", so that it can be found in the file.
  if (russian.empty()) return "\"" + std::string(element) + "\"";
  return std::string(russian) + " (" + std::string(element) + ")";
}

std::string ObjectCaption(platform::XmlElement element) {
  const std::string_view name = element.Name();
  const std::string_view own = OwnNameOf(element);
  const TElementName* entry = NameOf(element);
  // The element's own name is kept even when its type is unknown: an element "Foo" named "A" gives
  // "Foo" in quotes followed by «A».
  if (entry == nullptr) {
    if (own.empty()) return "\"" + std::string(name) + "\"";
    return "\"" + std::string(name) + "\" «" + std::string(own) + "»";
  }
  std::string caption(entry->russian);
  if (!own.empty()) caption += " «" + std::string(own) + "»";
  // A "Body" with "tip" 1 and the name "Дом" becomes "строение «Дом» (Body)"; without an own name
  // the middle part is left out.
  return caption + " (" + std::string(name) + ")";
}

std::string_view LeftOutWords(platform::XmlElement element) {
  const TElementName* entry = NameOf(element);
  // The gender comes from the same entry as the caption: a "Body" with "tip" 2 is "дорога" and
  // gets "не загружена", although the general "тело" would give "не загружено". An unknown element
  // has no entry to read a gender from and takes the masculine form.
  switch (entry == nullptr ? TGender::Masculine : entry->gender) {
    case TGender::Masculine:
      return "не загружен";
    case TGender::Feminine:
      return "не загружена";
    case TGender::Neuter:
      return "не загружено";
    case TGender::Plural:
      return "не загружены";
  }
  // Reached only if the gender holds a value outside the enumeration; each listed one returns
  // above.
  return "не загружен";
}
