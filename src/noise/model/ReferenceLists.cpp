/*
 * Holds the reference lists as globals and fills them in one pass from InitNoiseTables. The kind
 * lists come from literals in the code, while the spectra, source kinds and catalogue groups are
 * read from the database connection. Transport spectra sit in a fixed array that both the loader
 * and the readers reach through the same range-checked lookup. Nothing here locks, so references
 * handed out to readers point into live storage that a later fill overwrites.
 */
#include "noise/model/ReferenceLists.h"

#include "noise/model/DataModuleUnit.h"

std::vector<TNamedValMax> RoadSurfaceTips;
std::vector<TNamedValMax> ODMSurfaceTips;
std::vector<TNamedValMax> TramBaseTips;
std::vector<TNamedValMax> RailTrackTips;
std::vector<TNamedVal> GostRailTrackTips;
std::vector<TNamedVal> GostRailConstructionTips;
std::vector<TNamedVal> GostBridgeTips;
std::vector<TNamedVal> RailMotionTips;
std::vector<TNamedVal> GostRailCurveTips;

std::array<TOktavArray, kTransportSpectraCount> TransportSpectra{};

std::vector<TNSoundTips> SoundTipsList;
std::vector<TSoundGroup> SoundGroupsList;

// Element index is the row number minus 14: row 14 gives element 0, row 23 element 9 and row 28
// element 14. The range check has to come before the cast, since a negative difference would turn
// into a huge unsigned index.
TOktavArray* TransportSpectrumForWriting(int RKorrID) {
  if (RKorrID < kFirstTransportSpectrumID || RKorrID > kLastTransportSpectrumID) return nullptr;
  return &TransportSpectra[static_cast<std::size_t>(RKorrID - kFirstTransportSpectrumID)];
}

const TOktavArray& TransportSpectrum(int RKorrID) {
  // Static, because the function returns a reference that must outlive the call. The same zero
  // array serves every row number outside the range.
  static const TOktavArray kEmptySpectrum{};
  const TOktavArray* spectrum = TransportSpectrumForWriting(RKorrID);
  return spectrum ? *spectrum : kEmptySpectrum;
}

namespace {

using platform::SqlQuery;

// The kinds that the transport methods number; their corrections are those of the methods
// themselves, not data of the reference database.
void FillFixedKindLists() {
  // A row's position is the kind number, so inserting or reordering rows changes the meaning of
  // stored numbers. Assigning a whole list replaces its content, which lets a reload run this
  // again without duplicating rows.
  RoadSurfaceTips = {{"асфальтобетон", 0, 90}, {"цементобетон", 3, 90}};
  ODMSurfaceTips = {{"шероховатая поверхностная обработка", 0, 0},
                    {"асфальтобетон", 0, 0},
                    {"щебеночно-мастичный асфальтобетон (ЩМА)", 0, 0}};
  TramBaseTips = {{"шпально-песчаное", 0, 82},
                  {"шпально-щебёночное", 4, 86},
                  {"шпально-щебёночное на монолитной бетонной плите", 1, 83},
                  {"монолитно-бетонное", 10, 92}};
  RailTrackTips = {{"с открытыми стыками на ж-б шпалах", 2, 90},
                   {"с открытыми стыками на деревянных шпалах", 0, 90},
                   {"бесстыковые на ж-б шпалах", 0, 90},
                   {"бесстыковые на деревянных шпалах", -2, 90}};
  GostRailTrackTips = {{"путь с бетонными шпалами", 0},
                       {"путь с деревянными шпалами", -2},
                       {"путь на железобетонных плитах", 3}};
  GostRailConstructionTips = {{"путь без стыков, стрелок и пересечений", 0},
                              {"путь со стыками, одиночная стрелка", 0.03333},
                              {"2 стрелки на 100м", 0.06},
                              {"более 2 стрелок на 100м", 0.08}};
  GostBridgeTips = {{"отсутствует", 0},
                    {"стальной мост", 10},
                    {"стальной мост с балластным слоем", 5},
                    {"железобетонный мост с балластным слоем", 3},
                    {"железобетонный мост с балластным слоем и подбалластными матами", 0},
                    {"железобетонный мост с массивными опорами", 0}};
  // -999 marks braking, for which the method gives no correction.
  RailMotionTips = {{"равномерно движущийся подвижной состав", 0},
                    {"порожний подвижной состав, движущийся с ускорением", -6},
                    {"гружёный подвижной состав, движущийся с ускорением", 2},
                    {"происходит торможение состава", -999}};
  GostRailCurveTips = {{"отсутствует или радиус более 650 м", 0},
                       {"кривые участки с радиусом 300-650 м", 3},
                       {"кривые участки с радиусом менее 300 м", 8}};
}

void ReadTransportSpectra(platform::SqlDatabase& db) {
  for (int id = kFirstTransportSpectrumID; id <= kLastTransportSpectrumID; ++id) {
    // Runs one query per row number. Columns are read by position, so the select list must keep
    // Kat0 to Kat8 in band order.
    SqlQuery row(db,
                 "select Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8  from RoadKorrScale where RKorrID=?",
                 {std::int64_t{id}});
    if (!row.Next()) continue;
    // Dereferenced without a null test because the loop runs over exactly the numbers the lookup
    // accepts.
    TOktavArray& spectrum = *TransportSpectrumForWriting(id);
    for (int band = 0; band < kOktavCount; ++band)
      spectrum[static_cast<std::size_t>(band)] = row.AsReal(band);
  }
}

constexpr const char* kAnySourceKindName = "Произвольные источники шума";

void ReadSoundTips(platform::SqlDatabase& db) {
  SqlQuery row(db, "select Tip,Name from SoundTips where used=1");
  // Cleared only once the query object exists, so an exception from its construction leaves the
  // old list intact. An exception while rows are being read leaves the rows added so far.
  SoundTipsList.clear();
  while (row.Next()) SoundTipsList.push_back({static_cast<int>(row.AsInteger(0)), row.AsText(1)});
  // Only the name is replaced; the element keeps the Tip read from its row. The test keeps an
  // empty result from being indexed.
  if (!SoundTipsList.empty()) SoundTipsList[0].Name = kAnySourceKindName;
}

void ReadSoundGroups(platform::SqlDatabase& db) {
  SqlQuery row(
      db,
      "select SSGroupID,GroupName,NameTitle,SubNameTitle,Val1Title,Val2Title,Val3Title,Val4Title,Val5Title,"
      "UseVal1,UseVal2,UseVal3,UseVal4,UseVal5 from SSGroups order by SSGroupID");
  SoundGroupsList.clear();
  while (row.Next()) {
    TSoundGroup group;
    group.SSGroupID = static_cast<int>(row.AsInteger(0));
    group.GroupName = row.AsText(1);
    group.NameTitle = row.AsText(2);
    group.SubNameTitle = row.AsText(3);
    // Captions start at column 4 and their flags five columns later, at 9. For i = 2 the caption
    // is column 6 and the flag column 11, so the select list and kSoundGroupValueCount must change
    // together.
    for (int i = 0; i < kSoundGroupValueCount; ++i) {
      group.ValTitles[static_cast<std::size_t>(i)] = row.AsText(4 + i);
      group.UseVal[static_cast<std::size_t>(i)] = row.AsBoolean(4 + kSoundGroupValueCount + i);
    }
    SoundGroupsList.push_back(std::move(group));
  }
}

}  // namespace

bool InitNoiseTables() {
  // Done before anything that can fail, so the fixed lists are filled even when the result is
  // false.
  FillFixedKindLists();
  if (!SQLiteDM) return false;
  try {
    platform::SqlDatabase& db = SQLiteDM->Connection();
    ReadTransportSpectra(db);
    ReadSoundTips(db);
    ReadSoundGroups(db);
    return true;
  } catch (const std::exception&) {
    // False: the lists are not loaded, which the caller reports.
    return false;
  }
}
