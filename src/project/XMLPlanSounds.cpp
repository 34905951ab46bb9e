// The noise sources of a plan file layer: one "Snd" element per source, with the plan's own
// element names and the kind blocks of source kinds the project file no longer stores (air
// conditioners, traffic on a site, unloading work, diesel generator sets). Every source is
// imported with its initial data, its power computed at once, and registered with the commander.

#include <algorithm>
#include <memory>

#include "core/Angles.h"
#include "core/ObjectLists.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"

using platform::XmlElement;

namespace {

using R = TXMLReader;

// Source kinds of the plan ("Tip").
constexpr int kPlanVent = 1;
// Kinds 2, 5 and 6 do not stay as they are: ReadPlanSoundKind turns them into measured sources of
// kind 0 through MakeMeasured.
constexpr int kPlanKond = 2;
constexpr int kPlanAuto = 3;
constexpr int kPlanTrack = 4;
constexpr int kPlanRazgruz = 5;
constexpr int kPlanDiesel = 6;
// The one plan kind that becomes a line; the others are placed as points.
constexpr int kPlanRoad = 7;
// "TimeTip": 1 by day only, 2 by night only.
constexpr int kDayOnly = 1;
constexpr int kNightOnly = 2;
// Day and night together make 24 hours. A "TimeTip" of 1 gives 16 and 0 hours, 2 gives 0 and 8,
// and any other value 16 and 8.
constexpr double kDayHours = 16;
constexpr double kNightHours = 8;
// The plan's road source sounds from half a metre above the road.
constexpr double kPlanRoadSoundHeight = 0.5;
// Train lengths taken for a length of 0 or less, m.
constexpr double kDefaultGruzRailLen = 1200;
constexpr double kDefaultPassRailLen = 500;
constexpr double kDefaultPrigRailLen = 200;
// Handbook road surfaces are 0 and 1.
constexpr int kLastPlanSurface = 1;
// An octave list of the plan holds the eight bands 63 to 8000 Hz.
constexpr std::size_t kPlanBands = 8;

// The octave list of that element into the bands 63 to 8000 Hz, the 31.5 Hz band 0; a list of
// any other length leaves the field as it is.
void ReadPlanOktav(XmlElement Node, std::string_view name, TOktavArray& field) {
  const std::vector<double> values = R::StrToRealArr(R::ReadByName(Node, name)).Arr;
  if (values.size() != kPlanBands) return;
  field[0] = 0;
  // The first value, for 63 Hz, goes to field[1] and the last, for 8000 Hz, to field[8], so the
  // field must have room for nine bands.
  std::copy(values.begin(), values.end(), field.begin() + 1);
}

// A length of 0 or -5 gives the fallback, while 350 is kept.
double LengthOrDefault(double length, double fallback) {
  return length <= 0 ? fallback : length;
}

// The catalogue group a plan kind without a model of its own is filed under as a measured source.
void MakeMeasured(TInitialSoundVals& data, const std::string& name, const std::string& subName,
                  const std::string& group, int groupID) {
  data.AnySound.SSName = name;
  data.AnySound.SSSubName = subName;
  data.AnySound.SSGroupName = group;
  data.AnySound.SSGroupID = groupID;
  // Overwrites the plan's kind, so callers use this as the last step of their case. Code that runs
  // later sees kind 0 and handles the source as a measured one.
  data.SoundTip = 0;
}

// Each duct kind of the plan, read by its own pass over the children of "Snd"; an item that
// fails is not appended, so the next one takes its slot.
template <typename Entry, typename Read>
void ReadDuctKind(XmlElement snd, std::string_view element, std::vector<Entry>& list, Read read) {
  // Each pass keeps the file's order within its own kind; the order between different kinds of
  // duct is not kept.
  for (XmlElement item : snd.Children()) {
    if (item.Name() != element) continue;
    try {
      // A new entry for each item, so an item that fails halfway leaves none of its values to the
      // next.
      Entry entry;
      read(item, entry);
      list.push_back(std::move(entry));
    } catch (...) {
    }
  }
}

}  // namespace

// A source that fails is dealt with inside ImportPlanSound and does not end the loop. False is
// left for a failure that gets out of there, and LoadLayerFromXML then skips the layer's points
// and shields.
bool TXMLReader::LoadSoundsFromXML(XmlElement Node) {
  if (!CurWorld->SoundCommander) return true;
  try {
    for (XmlElement item : Node.Children())
      if (item.Name() == "Snd") ImportPlanSound(item);
  } catch (...) {
    return false;
  }
  return true;
}

// Reads the values common to all kinds, then the block of the source's own kind, then makes the
// geometry and works out the power. The commander gets the source only when all this is done.
void TXMLReader::ImportPlanSound(XmlElement Node) {
  TSoundCommander& commander = *CurWorld->SoundCommander;
  auto snd = std::make_unique<TSoundObj>(CurWorld);
  TInitialSoundVals& data = snd->InitialData;
  try {
    snd->Name = ReadByName(Node, "Name");
    // Chooses the block read by ReadPlanSoundKind, which may set it back to 0.
    data.SoundTip = ReadInt(Node, "Tip");
    snd->GroupID = ReadInt(Node, "GroupID");
    snd->PointCoord = ReadXYZ(Node, "Coord");
    snd->Description = ReadByName(Node, "Description");
    snd->isGrouped = ReadBool(Node, "isGrouped");
    snd->UseDirection = ReadBool(Node, "useSoundAngle");
    if (snd->UseDirection) {
      // A step of length 1 from the source at the stored angle, less the source's own position,
      // leaves just the direction. Normalising then removes what rounding has added to its length.
      const TXYZ towards = PointByPolarAngles(snd->PointCoord, 1, ReadReal(Node, "SoundAngle"), 0);
      TXYZ direction = SubtractXYZ(towards, snd->PointCoord);
      NormalizeVector(direction);
      snd->Direction = direction;
      // The plan stores no directivity by band, so a directed source takes the commander's default
      // one.
      data.OktavDirectivity.Assign(commander.DefaultOktavDirectivity);
    }
    data.isLp = ReadBool(Node, "isLp");
    data.isAkorr = ReadBool(Node, "isDba");
    data.isOktav = ReadBool(Node, "isOktav");
    data.Kspec = ReadReal(Node, "Kdla");
    data.Ro = ReadReal(Node, "Ro");
    data.Teta = ReadReal(Node, "Teta");
    // The angle is held both in the initial data and in the source itself, and the two must agree;
    // the same goes for Fi below.
    snd->Teta = data.Teta;
    data.Fi = ReadReal(Node, "Fi");
    snd->Fi = data.Fi;
    snd->TerrainG = ReadRealIn(Node, "SurfaceG", TValueRange::Fraction());
    data.TimeTip = ReadInt(Node, "TimeTip");
    data.isPulse = ReadBool(Node, "isPulse");
    snd->Disabled = false;
    data.DayHours = data.TimeTip == kNightOnly ? 0 : kDayHours;
    data.NightHours = data.TimeTip == kDayOnly ? 0 : kNightHours;
    // Must come before the kind is read: ReadPlanRoad takes the road's levels from these values.
    data.SoundVals = KdLToSoundVals(StrToKdL(ReadByName(Node, "Lrec")), data.SoundVals);
    TNVent& vent = data.Vent;
    // ReadDuctKind only appends, so the six lists have to be empty before it runs.
    vent.Vozduhovod.clear();
    vent.Glushitel.clear();
    vent.Povorot.clear();
    vent.Izmenenie.clear();
    vent.Razvetvlenie.clear();
    vent.Otragenie.clear();
    // Stands after the common values because a kind may replace some of them, as a fan does with
    // isLp, and before the geometry because a road brings its axis line here.
    ReadPlanSoundKind(Node, *snd);

    // The kind is looked at again after its block was read. Kinds made into measured sources are 0
    // by now and take the point branch.
    if (data.SoundTip == kPlanRoad) {
      snd->RestoreGeometry("");
    } else {
      snd->SetPointGeometry(snd->PointCoord);
    }
    if (snd->Geometry == nullptr) return;
    data.GetKorrScale();
    data.GetVariant();
    // Comes after the kind block and the two calls above, so the power is worked out from finished
    // data.
    snd->Lw = commander.SoundPower(data, false);
    snd->Visible = true;
    commander.AddSoundToList(std::move(snd));
  } catch (...) {
    // The source is dropped, and counted, with the road it made; no list keeps it.
    CountDropped(Node);
    TBody* road = snd->ParentBody;
    TPolyLineBody* line = snd->LineGeometry();
    if (road != nullptr) ListRemoveAll(road->LinkedSounds, snd.get());
    // Let go before the road and its line are deleted below, so the source does not point to a
    // deleted line while it waits to be freed itself.
    snd->Geometry = nullptr;
    if (road != nullptr) CurWorld->DeleteBody(road);
    if (line != nullptr) CurWorld->DeletePLBody(line);
  }
}

// A kind without a case here changes nothing: the source keeps the common values already read and
// becomes a point source.
void TXMLReader::ReadPlanSoundKind(XmlElement Node, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  switch (data.SoundTip) {
    case kPlanVent:
      // The duct elements are children of "Snd" itself, beside "Vent" and not inside it, so the
      // two readers get different nodes.
      ReadPlanDucts(Node, data.Vent);
      ReadPlanVent(Node.FirstChild("Vent"), data);
      break;
    case kPlanKond: {
      const XmlElement kond = Node.FirstChild("Kond");
      data.Kond.KondName = ReadByName(kond, "KondName");
      data.Kond.KondID = ReadInt(kond, "KondID");
      data.Koguh.Name = ReadByName(kond, "KoguhName");
      data.Koguh.Exists = ReadBool(kond, "KoguhExists");
      // A list that does not hold exactly eight values leaves the casing's bands as they were.
      ReadPlanOktav(kond, "Koguh", data.Koguh.Vals);
      // The unit's name serves as both name and subname, and the source is filed under catalogue
      // group 2. The kind changes from 2 to 0.
      MakeMeasured(data, data.Kond.KondName, data.Kond.KondName, "Кондиционеры", 2);
      break;
    }
    case kPlanAuto: {
      // Cars keep their own kind and need only these two values; trucks below are read the same
      // way from their own block.
      const XmlElement autos = Node.FirstChild("Auto");
      data.Auto.Na = ReadReal(autos, "Na");
      data.Auto.ta = ReadReal(autos, "Ta");
      break;
    }
    case kPlanTrack: {
      const XmlElement tracks = Node.FirstChild("Track");
      data.Track.Na = ReadReal(tracks, "Na");
      data.Track.ta = ReadReal(tracks, "Ta");
      break;
    }
    case kPlanRazgruz: {
      const XmlElement razgruz = Node.FirstChild("Razgruz");
      // The kind of work gives the measured source its name; the subname stays empty.
      data.Razgruz.VidName = ReadByName(razgruz, "VidName");
      data.Razgruz.VidID = ReadInt(razgruz, "VidID");
      // The group's name is spelt with a Latin "c", as the catalogue holds it.
      MakeMeasured(data, data.Razgruz.VidName, "", "Иcточники шума на прилегающей территории", 4);
      break;
    }
    case kPlanDiesel: {
      const XmlElement diesel = Node.FirstChild("Diesel");
      data.Diesel.MarkaName = ReadByName(diesel, "MarkaName");
      data.Diesel.KoguhName = ReadByName(diesel, "KoguhName");
      data.Diesel.MarkaID = ReadInt(diesel, "MarkaID");
      data.Koguh.Exists = ReadBool(diesel, "KoguhExists");
      ReadPlanOktav(diesel, "Koguh", data.Koguh.Vals);
      // As for air conditioners, name and subname are the same, here under catalogue group 3.
      MakeMeasured(data, data.Diesel.MarkaName, data.Diesel.MarkaName, "Дизельные агрегаты", 3);
      break;
    }
    case kPlanRoad:
      ReadPlanRoad(Node.FirstChild("Road"), snd);
      break;
    default:
      break;
  }
}

// Runs after the common values of "Snd" and has the last word for a fan: isAkorr and isLp set
// there are replaced here.
void TXMLReader::ReadPlanVent(XmlElement Node, TInitialSoundVals& data) {
  TNVent& vent = data.Vent;
  ReadFanValues(Node, vent);
  // The plan gives one air flow for the fan, so the second field takes the same value.
  vent.Lvv = vent.L;
  // The fan's own flag decides, not the "isDba" read from the source element.
  data.isAkorr = vent.isDBA;
  data.isLp = false;
  data.Koguh.Exists = ReadBool(Node, "KoguhExists");
  data.Koguh.Name = ReadByName(Node, "KoguhName");
  ReadPlanOktav(Node, "KatIn", vent.KatIn);
  ReadPlanOktav(Node, "KatOut", vent.KatOut);
  ReadPlanOktav(Node, "KatOkr", vent.KatOkr);
  ReadPlanOktav(Node, "Koguh", data.Koguh.Vals);
  vent.dL1.fill(0);
}

// Fills the six duct lists, one pass for each kind. An item that cannot be read is left out and
// the fan is still imported.
void TXMLReader::ReadPlanDucts(XmlElement Node, TNVent& vent) {
  ReadDuctKind(Node, "Vozduhovod", vent.Vozduhovod, [](XmlElement e, TNVozduhovod& d) {
    d.Name = ReadByName(e, "Name");
    d.CircleFlag = ReadIntAs<std::uint8_t>(e, "CircleFlag");
    d.Sechenie = ReadReal(e, "Sechenie");
    d.L = ReadReal(e, "L");
    // The plan stores a single size for the section, so a duct of 0.4 becomes 0.4 wide and 0.4
    // high.
    d.VWidth = d.Sechenie;
    d.VHeight = d.Sechenie;
  });
  ReadDuctKind(Node, "Povorot", vent.Povorot, [](XmlElement e, TNPovorot& d) {
    d.Name = ReadByName(e, "Name");
    d.PovorotTip = ReadIntAs<std::uint8_t>(e, "PovorotTip");
    d.D = ReadReal(e, "D");
  });
  ReadDuctKind(Node, "Izmenenie", vent.Izmenenie, [](XmlElement e, TNIzmenenie& d) {
    d.Name = ReadByName(e, "Name");
    d.Fdo = ReadReal(e, "Fdo");
    d.Fposle = ReadReal(e, "Fposle");
    d.SechenieDo = ReadReal(e, "SechenieDo");
  });
  ReadDuctKind(Node, "Otragenie", vent.Otragenie, [](XmlElement e, TNOtragenie& d) {
    d.Name = ReadByName(e, "Name");
    d.D = ReadReal(e, "D");
    d.isFlare = false;
  });
  ReadDuctKind(Node, "Razvetvlenie", vent.Razvetvlenie, [](XmlElement e, TNRazvetvlenie& d) {
    d.Name = ReadByName(e, "Name");
    d.Fm = ReadReal(e, "Fm");
    d.F1 = ReadReal(e, "F1");
    d.F2 = ReadReal(e, "F2");
    d.F3 = ReadReal(e, "F3");
  });
  ReadDuctKind(Node, "Glushitel", vent.Glushitel, [](XmlElement e, TNGlushitel& d) {
    static constexpr std::array<std::string_view, kPlanBands> kBands = {"f63",   "f125",  "f250",  "f500",
                                                                        "f1000", "f2000", "f4000", "f8000"};
    d.Name = ReadByName(e, "Name");
    d.L = ReadReal(e, "L");
    // The plan has no value for the lowest band. "f63" goes to Val[1] and "f8000" to Val[8] in the
    // loop below.
    d.Val[0] = 0;
    for (std::size_t k = 0; k < kBands.size(); ++k) d.Val[k + 1] = ReadReal(e, kBands[k]);
    d.useL = ReadBool(e, "useL");
  });
}

// Fills the road's data only; the line itself is made afterwards by ImportPlanSound, which needs
// the axis read here.
void TXMLReader::ReadPlanRoad(XmlElement Node, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  TNRoad& road = data.Road;
  snd.GeomTip = kSoundLine;
  road.RoadName = ReadByName(Node, "RoadName");
  road.RoadWidth = ReadRealIn(Node, "RoadWidth", TValueRange::Length(), 0.0);
  road.RowsCount = ReadIntAs<std::uint8_t>(Node, "RowsCount");
  road.CalcLa = ReadBool(Node, "CalcLa");
  road.Na = ReadReal(Node, "Na");
  // The plan knows one traffic flow, so 500 by day is also 500 by night. Train counts and levels
  // below are doubled in the same way.
  road.NaNight = road.Na;
  road.Va = ReadReal(Node, "Va");
  road.RazdWidth = ReadRealIn(Node, "RazdWidth", TValueRange::Offset());
  road.RoadTip = ReadInt(Node, "RoadTip");
  // Only the values of the road's own type are read; for an unknown type none of these fields is
  // touched.
  switch (road.RoadTip) {
    case kRoadTipMotorway:
      road.TrackPercent = ReadReal(Node, "TrackPercent");
      road.DieselPercent = ReadReal(Node, "DieselPercent");
      road.SurfaceTip = ReadInt(Node, "SurfaceTip");
      // A surface of 2 or more becomes 0, while 0 and 1 are kept.
      if (road.SurfaceTip > kLastPlanSurface) road.SurfaceTip = 0;
      break;
    case kRoadTipTram:
      road.TramSurfaceTip = ReadInt(Node, "TramSurfaceTip");
      break;
    case kRoadTipRailway:
      road.RailSurfaceTip = ReadInt(Node, "RailSurfaceTip");
      road.GruzRailN = ReadReal(Node, "GruzRailN");
      road.PassRailN = ReadReal(Node, "PassRailN");
      road.PrigRailN = ReadReal(Node, "PrigRailN");
      road.GruzRailNNight = road.GruzRailN;
      road.PassRailNNight = road.PassRailN;
      road.PrigRailNNight = road.PrigRailN;
      road.GruzRailV = ReadReal(Node, "GruzRailV");
      road.PassRailV = ReadReal(Node, "PassRailV");
      road.PrigRailV = ReadReal(Node, "PrigRailV");
      // Count and speed are taken as stored, but a length of 0 or less is replaced: freight trains
      // then get 1200 m, passenger 500 m and suburban 200 m.
      road.GruzRailLen = LengthOrDefault(ReadReal(Node, "GruzRailLen"), kDefaultGruzRailLen);
      road.PassRailLen = LengthOrDefault(ReadReal(Node, "PassRailLen"), kDefaultPassRailLen);
      road.PrigRailLen = LengthOrDefault(ReadReal(Node, "PrigRailLen"), kDefaultPrigRailLen);
      break;
    default:
      break;
  }
  road.AxisLine = StrToAXYZ(ReadByName(Node, "XYZ"));
  road.SoundHeight = kPlanRoadSoundHeight;
  road.ShiftFromAxisLine = 0;
  // Both periods take the levels already read from the source's "Lrec" list, which is why the
  // caller reads that list first.
  road.La = data.SoundVals.La;
  road.LaNight = data.SoundVals.La;
  road.Lmax = data.SoundVals.MaxLa;
  road.LmaxNight = data.SoundVals.MaxLa;
  // Fixed for every road: these four replace the flags ImportPlanSound read from the "Snd"
  // element.
  data.isOktav = false;
  data.isLp = true;
  data.isAkorr = false;
  data.isPulse = true;
}
