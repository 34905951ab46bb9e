// The schema upgrade steps of the reference database module: the ordered chain that brings a
// reference database file from any earlier installation to the current schema version. It adds
// the bookkeeping table and columns, copies the old colour-scheme table into its new form and
// adds or corrects reference rows (literature, places cited, correction scales, directivity
// diagrams, facade materials, kinds of calculation points).
//
// Every step decides for itself whether it is due: by the file's schema version (versioned
// steps), by the presence of the row it adds first (presence steps) or by the structure it
// adds. A step writes all of its rows or none: its statements and its version row run in one
// transaction that is committed only when every statement succeeded, so a step that failed for
// a passing reason (a locked or read-only file) is due again at the next connection.

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "noise/model/DataModuleUnit.h"

using platform::SqlParams;
using platform::SqlQuery;
using platform::SqlValue;

namespace {

// ---- Rows the steps write ----------------------------------------------------------------------

struct SourceRow {
  // The key is fixed here rather than taken as the next free one, because other steps, citing rows
  // and presence tests name these sources by number.
  int SourceID;
  const char* Descr;
  const char* ShortName;
};

constexpr SourceRow kSource14 = {14, "Шум на транспорте. -М.:Транспорт, 1995", "Шум на транспорте. 1995"};
constexpr SourceRow kSource15 = {
    15,
    "ГОСТ Р 54933-2012. Шум. Методы расчёта уровней внешнего шума, излучаемого железнодорожным транспортом.",
    "ГОСТ Р 54933-2012"};
// Update9 writes these texts over the row that Update4 added under key 15, so everything citing
// source 15 cites the new document without being touched itself.
constexpr SourceRow kSource15Gost33325 = {
    15,
    "ГОСТ 33325-2015. Шум. Методы расчёта уровней внешнего шума, излучаемого железнодорожным транспортом.",
    "ГОСТ 33325-2015"};
constexpr const char* kSource15Amended =
    "ГОСТ 33325-2015. Шум. Методы расчёта уровней внешнего шума, излучаемого железнодорожным транспортом. , "
    "ИУС "
    "№1 2020";
constexpr SourceRow kSource16 = {
    16,
    "ОДМ 218.2.013-2011. Методические рекомендации по защите от транспортного шума "
    "территорий, прилегающих к автомобильным дорогам. Росавтодор, 2011.",
    "ОДМ 218.2.013-2011"};
constexpr SourceRow kSource17 = {17,
                                 "Расчет и проектирование шумоглушения систем вентиляции, кондиционирования "
                                 "воздуха и воздушного отопления: "
                                 "Справочное пособие к акт. редакции СНиП 23-03-2003 (СП51.13330.2011) / Под "
                                 "ред. И.Л. Шубина. - М.: НИИСФ "
                                 "РААСН, 2013.",
                                 "СП по вентиляции к СП51.13330.2011"};
constexpr SourceRow kSource17Sp271 = {
    17,
    "СП 271.1325800.2016 Системы шумоглушения воздушного отопления, вентиляции и кондиционирования воздуха.",
    "СП 271.1325800.2016"};
constexpr SourceRow kSource18 = {
    18,
    "ГОСТ Р ИСО 3744-2013 Акустика. Определение уровней звуковой мощности и звуковой "
    "энергии источников шума по звуковому давлению.",
    "ГОСТ Р ИСО 3744-2013 Акустика"};
constexpr SourceRow kSource19 = {
    19,
    "СП 276.1325800.2016. ЗДАНИЯ и ТЕРРИТОРИИ. Правила проектирования защиты от шума транспортных потоков.",
    "СП 276.1325800.2016"};
constexpr SourceRow kSource20 = {
    20, "СП 23-104-2004 Оценка шума при проектировании, строительстве и эксплуатации объектов метрополитена.",
    "СП 23-104-2004"};
constexpr SourceRow kSource21 = {
    21, "СП 254.1325800.2016 Здания и территории. Правила проектирования защиты от производственного шума.",
    "СП 254.1325800.2016"};
constexpr SourceRow kSource22 = {
    22,
    "Снижение шума в зданиях и жилых районах / Г.Л. Осипов, Е.Я. Юдин, Г. Хюбнер и др.; "
    "Под ред. Г.Л. Осипова, Е.Я. Юдина. - М.: Стройиздат, 1987.",
    "Снижение шума в зданиях и жилых районах, 1987"};
constexpr SourceRow kSource23 = {
    23,
    "Приложение к СанПиН 1.2.3685-21 Гигиенические нормативы и требования к обеспечению "
    "безопасности и (или) безвредности для человека факторов среды обитания",
    "СанПиН 1.2.3685-21"};
constexpr const char* kSource23Amended =
    "СанПиН 1.2.3685-21 Гигиенические нормативы и требования к обеспечению безопасности и (или) безвредности "
    "для "
    "человека факторов среды обитания";
constexpr SourceRow kSource24 = {
    24,
    "ГОСТ Р 56234.3. Программное обеспечение для расчётов уровней шума на местности. "
    "Часть 3. Рекомендации по обеспечению качества расчётов по ИСО 9613-2.",
    "ГОСТ Р 56234.3"};

using Spectrum = std::array<double, 9>;

// -999 marks a band without a value.
constexpr Spectrum kPassengerTrain = {-999, -12.6, -15.5, -18.4, -5.6, -3.7, -6.4, -11.5, -23.4};
constexpr Spectrum kFreightTrain = {-999, 2.8, -5.8, -6, -2.5, -5.2, -7, -12.1, -21.8};
constexpr Spectrum kElectricTrain = {-999, -15.1, -17, -17.3, -4.3, -3.3, -6.2, -13.5, -24.2};
constexpr Spectrum kHighSpeedTrain = {-999, 1, -4.5, -13.9, -7.2, -4.6, -5.1, -10.8, -19.4};
constexpr Spectrum kRoadTraffic = {-999, 8.4, 2, -1, -3.8, -3.7, -7.4, -12.3, -20.3};
constexpr Spectrum kMetroLine = {-999, -14.3, -14.7, -17.5, -4.2, -3.5, -6.2, -12.4, -23.4};
constexpr Spectrum kFastVessels = {-999, -12, -9, -6, -6, -2, -11, -22, -34};
constexpr Spectrum kSuburbanVessels = {-999, -10, -8, -7, -10, -4, -5, -14, -23};

// A correction scale chosen by its code (Kmin = Kmax = Code).
struct CodedScale {
  int Code;
  const char* Name;
  // Points at a constexpr array of static storage, so it stays valid for the whole run and several
  // scales can share one spectrum.
  const Spectrum* Kat;
};

// Update4 writes these to NKorrScale and Update5 writes the same names and spectra from
// kTrainSpectra to RoadKorrScale, so a change to a train belongs in both lists.
constexpr std::array<CodedScale, 4> kTrainScales = {{
    {1119, "Пассажирский поезд с локомотивной тягой", &kPassengerTrain},
    {1120, "Грузовой поезд (все типы)", &kFreightTrain},
    {1121, "Электропоезд", &kElectricTrain},
    {1122, "Высокоскоростной поезд", &kHighSpeedTrain},
}};

// The scales of СП 276 each cite their own table.
struct SP276Scale {
  // Each entry gets a place row of its own, even when the text repeats: the two entries for table
  // 6.21 lead to two rows with different keys.
  const char* SubLink;
  CodedScale Scale;
};

constexpr std::array<SP276Scale, 6> kSP276Scales = {{
    {"Таблица 6.8", {1123, "Автомобильный транспортный поток (СП 276)", &kRoadTraffic}},
    {"Таблица 6.12", {1124, "Поток троллейбусов (СП 276)", &kRoadTraffic}},
    {"Таблица 6.14", {1125, "Поток трамваев (СП 276)", &kPassengerTrain}},
    {"Таблица 6.19", {1126, "Наземные линии метрополитена (СП 276)", &kMetroLine}},
    {"Таблица 6.21", {1127, "Пассажирские скоростные суда (СП 276)", &kFastVessels}},
    {"Таблица 6.21", {1128, "Пассажирские пригородные и прогулочные суда (СП 276)", &kSuburbanVessels}},
}};

struct TransportSpectrumRow {
  // Fixed keys that the two lists below divide between them, 19 to 22 and 23 to 28. Key 19 is also
  // what Update5 looks for to learn whether it has run.
  int RKorrID;
  int SourceID;
  int RoadTip;
  const char* Name;
  const Spectrum* Kat;
};

constexpr std::array<TransportSpectrumRow, 4> kTrainSpectra = {{
    {19, 15, 2, "Пассажирский поезд с локомотивной тягой", &kPassengerTrain},
    {20, 15, 2, "Грузовой поезд (все типы)", &kFreightTrain},
    {21, 15, 2, "Электропоезд", &kElectricTrain},
    {22, 15, 2, "Высокоскоростной поезд", &kHighSpeedTrain},
}};

constexpr std::array<TransportSpectrumRow, 6> kSP276Spectra = {{
    {23, 19, 0, "Автомобильный транспортный поток", &kRoadTraffic},
    {24, 19, 4, "Поток троллейбусов", &kRoadTraffic},
    {25, 19, 1, "Поток трамваев", &kPassengerTrain},
    {26, 19, 6, "Наземные линии метрополитена", &kMetroLine},
    {27, 19, 5, "Пассажирские скоростные суда", &kFastVessels},
    {28, 19, 5, "Пассажирские пригородные и прогулочные суда", &kSuburbanVessels},
}};

struct DirectionPoint {
  double Angle;
  double Val;
};

struct DiagramRow {
  const char* Name;
  std::vector<DirectionPoint> Points;
};

// Built on the first call and shared afterwards. The order is bound to kVentilationFigures:
// Update7 gives diagram i the place that holds figure i, so the two lists must be reordered
// together.
const std::array<DiagramRow, 3>& VentilationDiagrams() {
  static const std::array<DiagramRow, 3> diagrams = {{
      {"Решетка в стене здания", {{0, 0}, {45, -3}, {90, -5}, {180, -5}}},
      {"Открытый конец воздуховода на кровле", {{0, 0}, {45, -3}, {90, -5}, {135, -7}, {180, -7}}},
      {"Вентшахта на кровле", {{0, 0}, {45, -3}, {90, -10}, {180, -10}}},
  }};
  return diagrams;
}

const DiagramRow& EnclosureDiagram() {
  static const DiagramRow diagram = {"Наружное ограждение по СП 254.1325800.2016",
                                     {{0, 0}, {45, -2}, {90, -5}, {135, -10}, {180, -15}}};
  return diagram;
}

constexpr std::array<const char*, 3> kVentilationFigures = {"Рис. 3.3а", "Рис. 3.3б", "Рис. 3.3в"};
// Has to keep the order of kVentilationFigures, since Update11 hands these names out by ascending
// key, the order in which Update7 numbered the old ones.
constexpr std::array<const char*, 3> kVentilationFiguresSP271 = {"Рис. 8.3а", "Рис. 8.3б", "Рис. 8.3в"};

constexpr std::array<const char*, 4> kDarkFacadeMaterials = {
    "черные краски", "камень (гранит, базальт, мрамор)", "чугун", "платинированная бронза"};
// The highest key at which Update10 still takes the dark materials as missing: a maximum of 27
// makes it due, 28 does not.
constexpr int kFacadeMaterialsBeforeUpgrade = 27;
constexpr double kDarkFacadeReflection = 0.15;

// A kind of calculation point: day and night octave levels, La and Lmax by day and by night.
struct PointKindRow {
  const char* Name;
  // The nine bands are bound in array order to d31 up to d8000, and those of Night to n31 up to
  // n8000, so index 0 is 31.5 Hz and index 8 is 8000 Hz.
  Spectrum Day;
  Spectrum Night;
  // The order of the four numbers in the tables below: 35, 50, 25, 40 means 35 dBA by day with a
  // maximum of 50, and 25 by night with a maximum of 40. In both tables each maximum lies 15 above
  // its level.
  double DayLa, DayMaxLa, NightLa, NightMaxLa;
  // 1 in the rows that describe rooms, 0 in those for outdoor territories, zone borders and
  // recreation grounds.
  int isPom;
};

// The octave curves of permissible levels (31.5 to 8000 Hz), named by their A-level.
constexpr Spectrum kNorm30 = {72, 55, 44, 35, 29, 25, 22, 20, 18};
constexpr Spectrum kNorm25 = {69, 51, 39, 31, 24, 20, 17, 14, 13};
constexpr Spectrum kNorm35 = {76, 59, 48, 40, 34, 30, 27, 25, 23};
constexpr Spectrum kNorm40 = {79, 63, 52, 45, 39, 35, 32, 30, 28};
constexpr Spectrum kNorm45 = {83, 67, 57, 49, 44, 40, 37, 35, 33};
constexpr Spectrum kNorm50 = {86, 71, 61, 54, 49, 45, 42, 40, 39};
constexpr Spectrum kNorm55 = {90, 75, 66, 59, 54, 50, 47, 45, 44};
constexpr Spectrum kNorm60 = {93, 79, 70, 63, 59, 55, 53, 51, 49};

// СанПиН 1.2.3685-21, table 5.35.
const std::array<PointKindRow, 17>& SanPiNPointKinds() {
  // The row order decides the keys, because InsertPointKinds numbers the rows one after another:
  // with a highest Tip of 11 in the file, the first row becomes 12 and the last of the 17 becomes
  // 28.
  static const std::array<PointKindRow, 17> rows = {{
      {"Палаты больниц и санаториев, операционные больниц", kNorm35, kNorm25, 35, 50, 25, 40, 1},
      {"Кабинеты врачей поликлиник, амбулаторий, диспансеров, больниц, санаториев", kNorm35, kNorm35, 35, 50,
       35, 50, 1},
      {"Классные помещения, учебные кабинеты, учительские комнаты, аудитории образовательных организаций, "
       "конференц-залы, читальные залы библиотек",
       kNorm40, kNorm40, 40, 55, 40, 55, 1},
      {"Музыкальные классы", kNorm35, kNorm35, 35, 50, 35, 50, 1},
      {"Жилые комнаты квартир, домов стационарных организаций социального обслуживания, организации для "
       "детей-сирот "
       "и детей, оставшихся без попечения родителей, спальные помещения в школах-интернатах, дошкольных "
       "образовательных организациях, домов отдыха, пансионатов",
       kNorm40, kNorm30, 40, 55, 30, 45, 1},
      {"Жилые комнаты общежитий и номера гостиниц", kNorm45, kNorm35, 45, 60, 35, 50, 1},
      {"Залы кафе, ресторанов, столовых", kNorm55, kNorm55, 55, 70, 55, 70, 1},
      {"Фойе театров и концертных залов", kNorm45, kNorm45, 45, 60, 45, 60, 1},
      {"Зрительные залы театров и концертных залов", kNorm30, kNorm30, 30, 45, 30, 45, 1},
      {"Многоцелевые залы", kNorm35, kNorm35, 35, 50, 35, 50, 1},
      {"Спортивные залы", kNorm45, kNorm45, 45, 60, 45, 60, 1},
      {"Торговые залы магазинов, пассажирские залы аэропортов и вокзалов, приемные пункты предприятий "
       "бытового "
       "обслуживания",
       kNorm60, kNorm60, 60, 75, 60, 75, 1},
      {"Территории, непосредственно прилегающие к зданиям больниц и санаториев", kNorm45, kNorm35, 45, 60, 35,
       50, 0},
      {"Территории, непосредственно прилегающие к жилым зданиям, домов отдыха, пансионатов, домов-интернатов "
       "для "
       "престарелых и инвалидов, дошкольных образовательных организаций и других образовательных организаций",
       kNorm55, kNorm45, 55, 70, 45, 60, 0},
      {"Границы санитарно-защитных зон", kNorm55, kNorm45, 55, 70, 45, 60, 0},
      {"Территории, непосредственно прилегающие к зданиям гостиниц и общежитий", kNorm60, kNorm50, 60, 75, 50,
       65, 0},
      {"Площадки отдыха, функционально выделенные территории микрорайонов и групп жилых домов, домов отдыха, "
       "пансионатов, стационарных организаций социального обслуживания, организаций для детей-сирот, "
       "оставшихся без "
       "попечения родителей, площадки дошкольных образовательных организаций и других образовательных "
       "организаций",
       kNorm45, kNorm45, 45, 60, 45, 60, 0},
  }};
  return rows;
}

// Not interchangeable with kNorm60 despite the same A-level: the values at 500, 2000 and 4000 Hz
// are 1 dB lower here.
constexpr Spectrum kWork60 = {93, 79, 70, 63, 58, 55, 52, 50, 49};
constexpr Spectrum kWork65 = {96, 83, 74, 68, 63, 60, 57, 55, 54};
// Differs from kWork75 in the three lowest bands, each 1 dB higher: 103, 91, 83 against 102, 90,
// 82.
constexpr Spectrum kWork75Lab = {103, 91, 83, 77, 73, 70, 68, 66, 64};
constexpr Spectrum kWork75 = {102, 90, 82, 77, 73, 70, 68, 66, 64};

// СП 51.13330.2011, table 1: working places.
const std::array<PointKindRow, 5>& WorkingPlaceKinds() {
  static const std::array<PointKindRow, 5> rows = {{
      {"Рабочие помещения административно-управленческого персонала производственных предприятий, "
       "лабораторий, "
       "помещения для измерительных и аналитических работ",
       kWork60, kWork60, 60, 75, 60, 75, 1},
      {"Рабочие помещения диспетчерских служб, кабины наблюдения и дистанционного управления с речевой "
       "связью по "
       "телефону, участки точной сборки, телефонные и телеграфные станции",
       kWork65, kWork65, 65, 80, 65, 80, 1},
      {"Помещения лабораторий для проведения экспериментальных работ, кабины наблюдения и дистанционного "
       "управления "
       "без речевой связи по телефону",
       kWork75Lab, kWork75Lab, 75, 90, 75, 90, 1},
      {"Помещения с постоянными рабочими местами производственных предприятий", kWork75, kWork75, 75, 90, 75,
       90, 1},
      {"Территории предприятий с постоянными рабочими местами", kWork75, kWork75, 75, 90, 75, 90, 0},
  }};
  return rows;
}

// Table 1 of СП 51.13330.2011 (source 3) is place 5 of the shipped database.
constexpr int kSP51SourceID = 3;
constexpr int kSP51Table1SubSourceID = 5;

// Kind 11 of the older files, the permanent working places, gets the working places' maximum of
// 110 dBA by day and by night.
constexpr int kWorkingPlaceTip = 11;
constexpr double kWorkingPlaceMaxLevel = 110;

// The category of playgrounds in the catalogue of arbitrary sources.
constexpr int kPlaygroundsGroupID = 4;

// Reads a stored version as a whole number, whether the file holds it as an integer or as text.
// "3281" gives 3281; an empty text, "3.28" or "328b" gives nullopt, which VersionDue and
// WriteVersion treat as no usable version.
std::optional<int> ParseVersion(const SqlValue& value) {
  if (auto* number = std::get_if<std::int64_t>(&value)) return static_cast<int>(*number);
  if (auto* text = std::get_if<std::string>(&value)) {
    int version = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), version);
    if (error == std::errc() && end == text->data() + text->size()) return version;
  }
  return std::nullopt;
}

}  // namespace

// ---- One step's statements -----------------------------------------------------------------------

// The statements of one step, run inside the step's transaction: any failing statement raises
// and so ends the step, which is then rolled back.
class TSQLiteDM::UpgradeStep {
 public:
  explicit UpgradeStep(platform::SqlDatabase& db) : db_(db) {}

  platform::SqlDatabase& Db() { return db_; }

  void Run(std::string_view sql, const SqlParams& params = {}) { db_.Execute(sql, params); }

  // The maximum of a key column; nullopt when the query fails, 0 for an empty table.
  std::optional<std::int64_t> TryMaxKey(std::string_view sql) {
    try {
      auto value = db_.QueryValue(sql);
      // SQL answers Max on an empty table with one row holding NULL, not with no row, so in that
      // case the 0 comes from the conversion.
      return value ? platform::SqlValueToInteger(*value) : 0;
    } catch (const std::exception&) {
      // No value: the step that asked does not run and reports itself failed.
      return std::nullopt;
    }
  }
  // The same with a failing query counting as 0.
  std::int64_t MaxKey(std::string_view sql) { return TryMaxKey(sql).value_or(0); }

  // Raises the schema version to `version` (never lowers it), adding the bookkeeping table or
  // its version row when a file lacks them.
  void WriteVersion(int version) {
    // Files that passed Update2 have the table already; creating it only when absent lets the
    // steps stamp their version in a file that lacks it as well.
    Run("create table if not exists DBParams (Name varchar(500) PRIMARY KEY not null, Value varchar(500))");
    auto stored = db_.QueryValue("select Value from DBParams where Name='DBVersion'");
    if (stored) {
      std::optional<int> current = ParseVersion(*stored);
      // A text that is not a number does not stop here and is overwritten. With 3332 stored, a
      // request for 322 leaves the row alone; with 319 stored, the row becomes 322.
      if (current && *current >= version) return;
      Run("update DBParams set Value=? where Name='DBVersion'", {std::to_string(version)});
    } else {
      Run("insert into DBParams (Name,Value) values('DBVersion',?)", {std::to_string(version)});
    }
  }

  void InsertSource(const SourceRow& row) {
    Run("insert into Sources (SourceID,AgregatTip,Descr,ShortName) values(?,-1,?,?)",
        {std::int64_t{row.SourceID}, std::string(row.Descr), std::string(row.ShortName)});
  }

  // An update that matches no row is no error in SQL, so a file without this source passes through
  // unchanged and the step still succeeds.
  void CorrectSource(const SourceRow& row) {
    Run("update Sources set Descr=?,ShortName=? where SourceID=?",
        {std::string(row.Descr), std::string(row.ShortName), std::int64_t{row.SourceID}});
  }

  void CorrectSourceText(int sourceID, const char* descr) {
    Run("update Sources set Descr=? where SourceID=?", {std::string(descr), std::int64_t{sourceID}});
  }

  void InsertSubSource(std::int64_t key, int sourceID, const char* subLink) {
    Run("insert into SubSources (SubSourceID,SourceID,SubLink,Tip) values (?,?,?,-1)",
        {key, std::int64_t{sourceID}, std::string(subLink)});
  }

  // A new place of a source under the next free key; gives the key.
  std::int64_t AddSubSource(int sourceID, const char* subLink) {
    // The query runs on the step's own connection and counts rows added earlier in the same step,
    // so repeated calls give different keys: after 57 come 58 and 59.
    std::int64_t key = MaxKey("SELECT Max(SubSourceID) FROM SubSources") + 1;
    InsertSubSource(key, sourceID, subLink);
    return key;
  }

  void InsertCodedScale(const CodedScale& scale, int sourceID, std::int64_t subSourceID) {
    // Parameters bind by position: five leading values and nine bands fill the 14 question marks,
    // so a change to the column list has to be made here too. Kmin and Kmax both take the code,
    // which makes the range a single number.
    SqlParams params = {std::int64_t{sourceID}, subSourceID, std::string(scale.Name), double(scale.Code),
                        double(scale.Code)};
    for (double band : *scale.Kat) params.emplace_back(band);
    Run("insert into NKorrScale "
        "(SourceID,SourceSubID,Name,Kmin,Kmax,Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8,"
        "tip) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,-1)",
        params);
  }

  void InsertTransportSpectrum(const TransportSpectrumRow& row) {
    SqlParams params = {std::int64_t{row.RKorrID}, std::int64_t{row.SourceID}, std::int64_t{row.RoadTip},
                        std::string(row.Name)};
    for (double band : *row.Kat) params.emplace_back(band);
    Run("insert into RoadKorrScale "
        "(RKorrID,SourceID,SourceSubID,RoadTip,Name,Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,"
        "Kat7,Kat8) values(?,?,0,?,?,?,?,?,?,?,?,?,?,?)",
        params);
  }

  // A diagram under the given key with its points under consecutive keys from firstDID.
  void InsertDiagram(std::int64_t diagID, const DiagramRow& diagram, int sourceID, std::int64_t subSourceID,
                     std::int64_t firstDID) {
    Run("insert into DiagrammsList (DiagID,Name,SourceID,SubSourceID) values(?,?,?,?)",
        {diagID, std::string(diagram.Name), std::int64_t{sourceID}, subSourceID});
    std::int64_t did = firstDID;
    for (const DirectionPoint& point : diagram.Points) {
      // Each point uses up one key: five points from 101 take 101 to 105, and the next diagram
      // must be given 106. The blank Name is a literal in the statement, so the angle comes
      // straight after the two keys.
      SqlParams params = {did++, diagID, point.Angle};
      for (int i = 0; i < 10; ++i) params.emplace_back(point.Val);  // Val and Kat0..Kat8 alike
      Run("insert into Diagramms (DID,DiagID,Name,Angle,Val,Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8) "
          "values(?,?,'',?,?,?,?,?,?,?,?,?,?,?)",
          params);
    }
  }

  void InsertPointKind(std::int64_t tip, const PointKindRow& row, int sourceID, std::int64_t subSourceID) {
    // The parameters are built up in the order of the column list: key and name, nine day bands,
    // nine night bands, four A-levels, isPom and the two citation keys, 27 in all; state is the
    // literal -1.
    SqlParams params = {tip, std::string(row.Name)};
    for (double level : row.Day) params.emplace_back(level);
    for (double level : row.Night) params.emplace_back(level);
    for (double level : {row.DayLa, row.DayMaxLa, row.NightLa, row.NightMaxLa}) params.emplace_back(level);
    params.emplace_back(std::int64_t{row.isPom});
    params.emplace_back(std::int64_t{sourceID});
    params.emplace_back(subSourceID);
    Run("insert into MicrofTips (Tip, Name, d31, d63, d125, d250, d500, d1000, d2000, d4000, d8000, n31, "
        "n63, "
        "n125, n250, n500, n1000, n2000, n4000, n8000, d_dBa, d_dBaMax, n_dBa, n_dBaMax, isPom, SourceID, "
        "SubSourceID, state) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,-1)",
        params);
  }

  template <std::size_t N>
  void InsertPointKinds(const std::array<PointKindRow, N>& rows, int sourceID, std::int64_t subSourceID) {
    std::int64_t tip = MaxKey("SELECT Max(Tip) FROM MicrofTips");
    for (const PointKindRow& row : rows) InsertPointKind(++tip, row, sourceID, subSourceID);
  }

 private:
  platform::SqlDatabase& db_;
};

// ---- Running the steps -----------------------------------------------------------------------------

template <typename Body>
bool TSQLiteDM::RunStep(Body body) {
  try {
    // Opened before the step's first statement; leaving the block by an exception, without Commit,
    // undoes what the body wrote, table changes included, since SQLite's schema statements are
    // transactional.
    platform::SqlTransaction transaction(db_);
    UpgradeStep step(db_);
    body(step);
    // Reached whenever the body returns normally, an early return included; such a step counts as
    // done and what it has written so far is kept.
    transaction.Commit();
    return true;
  } catch (const std::exception&) {
    // The transaction rolls the step back whole: the database stays as it was before the step, and
    // false stops the chain.
    return false;
  }
}

// Versions compare as whole numbers, so 3281 follows 328. A file at 3282 has steps 327 to 3282
// behind it, and 3283 is the first one due. A file without the version row is taken as older than
// every step.
bool TSQLiteDM::VersionDue(int version) {
  try {
    auto value = db_.QueryValue("SELECT Value FROM DBParams where Name='DBVersion'");
    if (!value) return true;
    std::optional<int> stored = ParseVersion(*value);
    return !stored || *stored < version;
  } catch (const std::exception&) {
    // An unreadable version counts as due: the step runs and decides by itself.
    return true;
  }
}

// The step is due when the query finds no row. One row stands for the whole step, because a step's
// rows are committed together. The query object is gone when this returns, so no open read is left
// when the step starts its transaction.
bool TSQLiteDM::PresenceDue(const char* presenceQuery) {
  try {
    SqlQuery query(db_, presenceQuery);
    return !query.Next();
  } catch (const std::exception&) {
    // A presence query that fails cannot tell: the step is not run and the database keeps what it
    // has.
    return false;
  }
}

// Runs the body and then writes the version row, both in the transaction of RunStep, so the stored
// version cannot get ahead of the rows it vouches for.
template <typename Body>
bool TSQLiteDM::RunVersionedStep(int version, Body body) {
  if (!VersionDue(version)) return true;
  // A stored version says nothing about gaps: if 3283 failed and 3330 then wrote its number, 3283
  // would no longer be due and its rows would stay out for good. Waiting keeps both due for the
  // next connection.
  if (versionChainBroken_) return false;
  bool done = RunStep([&](UpgradeStep& step) {
    body(step);
    step.WriteVersion(version);
  });
  // Set by versioned steps alone; a failed presence step does not hold back the others, and its
  // own test finds it due again later. ADOConnectSQLite clears the mark.
  if (!done) versionChainBroken_ = true;
  return done;
}

// ---- The steps -------------------------------------------------------------------------------------

bool TSQLiteDM::Update1() {
  // Corrects five levels of the hotel-territory kind that older files carry wrongly.
  return exec("update MicrofTips set d63=79,d500=59,d2000=53,d4000=51,n8000=39 where Tip=3");
}

// Due by structure: a Kat0 column shows that the nine band columns are there, since they are added
// in one transaction.
bool TSQLiteDM::Update2() {
  try {
    for (const std::string& column : db_.ColumnNames("Diagramms"))
      if (column == "Kat0") return false;
  } catch (const std::exception&) {
    // Without the column list the step counts as due, as a table without Kat0.
  }
  return RunStep([](UpgradeStep& step) {
    // SQLite's alter table takes one column at a time. The default of 0 is replaced at once by
    // Val, so an old diagram with one value per angle keeps it in every band.
    for (int band = 0; band < 9; ++band)
      step.Run("alter table Diagramms add column Kat" + std::to_string(band) + " real default 0");
    step.Run(
        "update Diagramms set "
        "Kat0=Val,Kat1=Val,Kat2=Val,Kat3=Val,Kat4=Val,Kat5=Val,Kat6=Val,Kat7=Val,Kat8=Val");
    step.Run("create table DBParams (Name varchar(500) PRIMARY KEY not null, Value varchar(500))");
    step.Run("insert into DBParams (Name,Value) values('DBVersion','319')");
  });
}

bool TSQLiteDM::Update3() {
  // The table itself is the mark here: sqlite_master is SQLite's own list of tables, so a file
  // that has NewColorSheme is left alone whatever its version.
  if (!PresenceDue("SELECT name FROM sqlite_master WHERE type='table' and name='NewColorSheme'"))
    return false;
  return RunStep([](UpgradeStep& step) {
    step.Run(
        "CREATE TABLE NewColorSheme (ColorShemeID INTEGER PRIMARY KEY,ColorShemeName text, ColorShemeStep "
        "real, "
        "ColorShemeMinValue  real)");
    // A file without the older table has no schemes to carry over.
    if (step.Db().TableExists("ColorSheme"))
      step.Run(
          "insert into NewColorSheme select ColorShemeID,ColorShemeName,ColorShemeStep,ColorShemeMinValue "
          "from "
          "ColorSheme");
    // Raises a file still at 319 to 322; a file with a higher number keeps it, so this step cannot
    // make later versioned steps due again.
    step.WriteVersion(322);
  });
}

// The test is on the key of source 15, which later steps reword but do not renumber, so a file
// stays recognised after Update9 and Update19.
bool TSQLiteDM::Update4() {
  if (!PresenceDue("SELECT * FROM Sources WHERE SourceID=15")) return false;
  return RunStep([](UpgradeStep& step) {
    step.InsertSource(kSource15);
    step.InsertSource(kSource16);
    std::int64_t table2 = step.AddSubSource(15, "Таблица 2");
    for (const CodedScale& scale : kTrainScales) step.InsertCodedScale(scale, 15, table2);
  });
}

bool TSQLiteDM::Update5() {
  if (!PresenceDue("SELECT * FROM RoadKorrScale where RKorrID=19")) return false;
  return RunStep([](UpgradeStep& step) {
    for (const TransportSpectrumRow& row : kTrainSpectra) step.InsertTransportSpectrum(row);
  });
}

bool TSQLiteDM::Update7() {
  if (!PresenceDue("SELECT * FROM Sources WHERE SourceID=17")) return false;
  return RunStep([](UpgradeStep& step) {
    step.InsertSource(kSource17);
    // Here a failing key query leaves out the group of rows that needed the key.
    std::optional<std::int64_t> maxSub = step.TryMaxKey("select max(SubSourceID) from SubSources");
    if (!maxSub) return;
    for (std::size_t i = 0; i < kVentilationFigures.size(); ++i)
      step.InsertSubSource(*maxSub + 1 + static_cast<std::int64_t>(i), 17, kVentilationFigures[i]);
    std::optional<std::int64_t> maxDiag = step.TryMaxKey("select max(DiagID) from DiagrammsList");
    std::optional<std::int64_t> maxPoint = step.TryMaxKey("select max(DID) from Diagramms");
    if (!maxDiag || !maxPoint) return;
    // The diagrams have 4, 5 and 4 points. With a highest DID of 200 they start at 201, 205 and
    // 210, and the last point is 213.
    std::int64_t did = *maxPoint + 1;
    for (std::size_t i = 0; i < VentilationDiagrams().size(); ++i) {
      const DiagramRow& diagram = VentilationDiagrams()[i];
      // One offset serves both keys: figure i was added above under maxSub + 1 + i, which equals
      // maxSub + offset, so each diagram cites its own figure.
      std::int64_t offset = static_cast<std::int64_t>(i) + 1;
      step.InsertDiagram(*maxDiag + offset, diagram, 17, *maxSub + offset, did);
      did += static_cast<std::int64_t>(diagram.Points.size());
    }
  });
}

bool TSQLiteDM::Update8() {
  if (!PresenceDue("SELECT * FROM Sources WHERE SourceID=14")) return false;
  return RunStep([](UpgradeStep& step) { step.InsertSource(kSource14); });
}

// Has to follow Update4, which adds source 15 with its earlier texts: run the other way round, the
// correction would find no row and Update4 would then write the old texts. The presence of source
// 18 guards the correction too.
bool TSQLiteDM::Update9() {
  if (!PresenceDue("SELECT * FROM Sources WHERE SourceID=18")) return false;
  return RunStep([](UpgradeStep& step) {
    step.CorrectSource(kSource15Gost33325);
    step.InsertSource(kSource18);
  });
}

bool TSQLiteDM::Update10() {
  bool due = false;
  try {
    auto value = db_.QueryValue("SELECT max(IDFasadMaterials) FROM FasadMaterials");
    due = platform::SqlValueToInteger(value.value_or(SqlValue{})) <= kFacadeMaterialsBeforeUpgrade;
  } catch (const std::exception&) {
    // The table cannot be read: the step is not run, and the database keeps what it has.
    return false;
  }
  if (!due) return false;
  return RunStep([](UpgradeStep& step) {
    for (const char* name : kDarkFacadeMaterials)
      step.Run("insert into FasadMaterials (Name,KoefOtrMat,KoefOtrFas) values(?,?,?)",
               {std::string(name), kDarkFacadeReflection, kDarkFacadeReflection});
  });
}

bool TSQLiteDM::Update11() {
  return RunVersionedStep(327, [](UpgradeStep& step) {
    step.CorrectSource(kSource17Sp271);
    // The keys are collected before anything is updated, so SubSources is not changed while the
    // query is still stepping through it.
    std::vector<std::int64_t> keys;
    SqlQuery query(step.Db(), "select SubSourceID from SubSources where SourceID=17 order by SubSourceID");
    while (query.Next()) keys.push_back(query.AsInteger(0));
    // Only the three figures the ventilation manual was cited for are renamed to the code's.
    if (keys.size() != kVentilationFiguresSP271.size()) return;
    // Both lists run in ascending order: keys 41, 42 and 43 would become 8.3а, 8.3б and 8.3в. With
    // another number of places the names stay, but the version row is still written and the step
    // is not repeated.
    for (std::size_t i = 0; i < keys.size(); ++i)
      step.Run("update SubSources set SubLink=? where SubSourceID=?",
               {std::string(kVentilationFiguresSP271[i]), keys[i]});
  });
}

bool TSQLiteDM::Update12() {
  return RunVersionedStep(328, [](UpgradeStep& step) {
    step.InsertSource(kSource19);
    for (const TransportSpectrumRow& row : kSP276Spectra) step.InsertTransportSpectrum(row);
  });
}

bool TSQLiteDM::Update13() {
  return RunVersionedStep(3281, [](UpgradeStep& step) {
    std::int64_t key = step.MaxKey("SELECT Max(SubSourceID) FROM SubSources");
    // The key is raised first and then used twice, so the place and the scale citing it cannot
    // drift apart: from a maximum of 60, the six entries take 61 to 66.
    for (const SP276Scale& scale : kSP276Scales) {
      step.InsertSubSource(++key, 19, scale.SubLink);
      step.InsertCodedScale(scale.Scale, 19, key);
    }
  });
}

bool TSQLiteDM::Update14() {
  return RunVersionedStep(3282, [](UpgradeStep& step) { step.InsertSource(kSource20); });
}

// InsertDiagram fills Kat0 to Kat8 of Diagramms, which older files get in Update2, so this step
// has to come after it.
bool TSQLiteDM::Update15() {
  return RunVersionedStep(3283, [](UpgradeStep& step) {
    step.InsertSource(kSource21);
    std::int64_t table8 = step.AddSubSource(21, "Таблица 8");
    std::int64_t diagID = step.MaxKey("SELECT Max(DiagID) FROM DiagrammsList") + 1;
    std::int64_t did = step.MaxKey("SELECT Max(DID) FROM Diagramms") + 1;
    step.InsertDiagram(diagID, EnclosureDiagram(), 21, table8, did);
  });
}

bool TSQLiteDM::Update17() {
  return RunVersionedStep(3330, [](UpgradeStep& step) {
    step.InsertSource(kSource22);
    std::int64_t table44 = step.AddSubSource(22, "Таблица 4.4.");
    // Rewrites the citation of the group's rows whatever they cited before; the place is added
    // first, since its new key is the value written.
    step.Run("update SSList set SourceID = 22, SubSourceID = ? where SSGroupID = ?",
             {table44, std::int64_t{kPlaygroundsGroupID}});
  });
}

bool TSQLiteDM::Update18() {
  return RunVersionedStep(3331, [](UpgradeStep& step) {
    step.InsertSource(kSource23);
    std::int64_t table535 = step.AddSubSource(23, "Таблица 5.35.");
    step.InsertPointKinds(SanPiNPointKinds(), 23, table535);
  });
}

// RunUpgradeChain turns false here into the write-access warning, and false also comes when an
// earlier versioned step failed on this connection. The version is taken from kCurrentDBVersion:
// raising that constant for a new step would make this one due again in files that already have
// its rows.
bool TSQLiteDM::Update19() {
  return RunVersionedStep(kCurrentDBVersion, [](UpgradeStep& step) {
    step.CorrectSourceText(23, kSource23Amended);
    step.CorrectSourceText(15, kSource15Amended);
    std::int64_t table2 = step.AddSubSource(2, "Табл. 2");
    // Besides the two maxima, the kind's citation moves to the place just added; if the file has
    // no kind 11, the statement changes nothing.
    step.Run("update MicrofTips set d_dBaMax=?, n_dBaMax=?, SourceID=2, SubSourceID=? where Tip=?",
             {kWorkingPlaceMaxLevel, kWorkingPlaceMaxLevel, table2, std::int64_t{kWorkingPlaceTip}});
    step.InsertPointKinds(WorkingPlaceKinds(), kSP51SourceID, kSP51Table1SubSourceID);
    step.InsertSource(kSource24);
  });
}
