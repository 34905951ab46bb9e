// The initial data of a noise source inside its "Sound" element: the common fields, the enclosure,
// the data-source references, the loss actions, the directivity diagram, and the kind blocks (a
// measured source's catalogue pick, a ventilation system's fan with its duct lists, a transport
// flow's "Road").
//
// Values a file does not hold keep what a new source has, so older files read as before.

#include <functional>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "core/ObjectLists.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"

using platform::XmlElement;

namespace {

// Most reals of the initial data are written with three decimals at most.
constexpr std::string_view kValuePattern = "0.###";
// Operating hours keep five.
constexpr std::string_view kHoursPattern = "0.#####";
// The section before a change of section is stored as a whole number (mm).
constexpr std::string_view kWholePattern = "0";

// Train lengths (m) taken when a file holds none.
constexpr double kDefaultGruzRailLen = 1200;
constexpr double kDefaultPassRailLen = 500;
constexpr double kDefaultPrigRailLen = 200;
constexpr double kDefaultSpeedRailLen = 250;
// Road surfaces above this one exist only in the handbook method's successors.
constexpr int kLastHandbookSurface = 1;

// Values are rounded on the way out, so a save and a load do not give back the exact double: with
// the default pattern 12.34567 keeps no more than three decimals. A field that needs finer steps
// has to pass its own pattern, as the operating hours do.
void AddValue(XmlElement node, std::string_view name, double value, std::string_view pattern = kValuePattern) {
  TXMLReader::AddTag(node, name, FormatFloat(pattern, value));
}

// The whole octave array goes into one tag as a single string. ReadOktav is the counterpart and
// asks for kOktavCount values, so the two have to change together.
void AddOktav(XmlElement node, std::string_view name, const TOktavArray& values) {
  TXMLReader::AddTag(node, name, OktavArrayToStr(values));
}

TOktavArray ReadOktav(XmlElement node, std::string_view name) {
  return StrToOktavArray(TXMLReader::ReadByName(node, name), kOktavCount);
}

// Zero counts as not given, the same as a negative number: with a fallback of 1200, both 0 and -5
// give 1200, while 300 stays 300.
double DefaultIfNotPositive(double value, double fallback) {
  return value <= 0 ? fallback : value;
}

// One table row per duct kind: its element name, and how its entries are read and written.
struct TDuctKind {
  // Holds only a view of the name. The table is built from string literals, which live as long as
  // the program; a row made from a temporary string would leave the view dangling.
  std::string_view element;
  // Empties this kind's list. It has to run before a fresh read, because read only appends.
  std::function<void(TNVent&)> clear;
  // Appends an entry read from the element.
  std::function<void(TXMLReader&, XmlElement, TNVent&)> read;
  // Adds one child element per entry under the given parent, so an empty list leaves no trace in
  // the file.
  std::function<void(XmlElement, const TNVent&)> write;
};

// Turns a pointer to one of the TNVent lists and two entry functions into a row without the entry
// type, so that lists of different types can share one table. The caller has to name Entry
// explicitly, because the compiler cannot deduce it from lambdas passed as std::function.
template <typename Entry>
TDuctKind MakeDuctKind(std::string_view element, std::vector<Entry> TNVent::*list,
                       std::function<void(TXMLReader&, XmlElement, Entry&)> read,
                       std::function<void(XmlElement, const Entry&)> write) {
  // The captured list is a pointer to a member, not to a particular object, so one row serves
  // whichever TNVent is passed in later.
  return {element, [list](TNVent& vent) { (vent.*list).clear(); },
          [list, read](TXMLReader& reader, XmlElement node, TNVent& vent) {
            // The entry is filled as a local and appended only after read returns. If read throws,
            // the list keeps what it had and no half-read entry is left in it.
            Entry entry;
            read(reader, node, entry);
            (vent.*list).push_back(std::move(entry));
          },
          [list, write, element](XmlElement parent, const TNVent& vent) {
            // The child element is created here for each entry, so the write function of a kind
            // only fills the element it receives.
            for (const Entry& entry : vent.*list) write(parent.AppendChild(element), entry);
          }};
}

// The one place that knows the duct kinds: clearing, reading and writing all loop over this table,
// so a new kind needs just a new row. The table is built at the first call and then shared. Its
// order is also the order in which the kinds are written to the file.
const std::vector<TDuctKind>& DuctKinds() {
  using R = TXMLReader;
  static const std::vector<TDuctKind> kinds = {
      MakeDuctKind<TNVozduhovod>(
          "Vozduhovod", &TNVent::Vozduhovod,
          [](R&, XmlElement n, TNVozduhovod& e) {
            e.Name = R::ReadByName(n, "Name");
            e.CircleFlag = static_cast<std::uint8_t>(R::ReadInt(n, "CircleFlag"));
            e.Sechenie = R::ReadReal(n, "Sechenie");
            e.L = R::ReadReal(n, "L");
            e.VWidth = R::ReadReal(n, "VWidth");
            e.VHeight = R::ReadReal(n, "VHeight");
          },
          [](XmlElement n, const TNVozduhovod& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            R::AddInt(n, "CircleFlag", e.CircleFlag);
            AddValue(n, "Sechenie", e.Sechenie);
            AddValue(n, "L", e.L);
            AddValue(n, "VWidth", e.VWidth);
            AddValue(n, "VHeight", e.VHeight);
          }),
      MakeDuctKind<TNPovorot>(
          "Povorot", &TNVent::Povorot,
          [](R&, XmlElement n, TNPovorot& e) {
            e.Name = R::ReadByName(n, "Name");
            e.PovorotTip = static_cast<std::uint8_t>(R::ReadInt(n, "PovorotTip"));
            e.D = R::ReadReal(n, "D");
          },
          [](XmlElement n, const TNPovorot& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            R::AddInt(n, "PovorotTip", e.PovorotTip);
            AddValue(n, "D", e.D);
          }),
      MakeDuctKind<TNIzmenenie>(
          "Izmenenie", &TNVent::Izmenenie,
          [](R&, XmlElement n, TNIzmenenie& e) {
            e.Name = R::ReadByName(n, "Name");
            e.Fdo = R::ReadReal(n, "Fdo");
            e.Fposle = R::ReadReal(n, "Fposle");
            e.SechenieDo = R::ReadReal(n, "SechenieDo");
          },
          [](XmlElement n, const TNIzmenenie& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            AddValue(n, "Fdo", e.Fdo);
            AddValue(n, "Fposle", e.Fposle);
            // Unlike its neighbours this field loses its fraction when saved: 315.4 is stored as
            // 315 and is read back as 315.
            AddValue(n, "SechenieDo", e.SechenieDo, kWholePattern);
          }),
      MakeDuctKind<TNOtragenie>(
          "Otragenie", &TNVent::Otragenie,
          [](R&, XmlElement n, TNOtragenie& e) {
            e.Name = R::ReadByName(n, "Name");
            e.D = R::ReadReal(n, "D");
            e.isFlare = R::ReadBool(n, "isFlare");
          },
          [](XmlElement n, const TNOtragenie& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            AddValue(n, "D", e.D);
            R::AddBool(n, "isFlare", e.isFlare);
          }),
      MakeDuctKind<TNRazvetvlenie>(
          "Razvetvlenie", &TNVent::Razvetvlenie,
          [](R&, XmlElement n, TNRazvetvlenie& e) {
            e.Name = R::ReadByName(n, "Name");
            e.Fm = R::ReadReal(n, "Fm");
            e.F1 = R::ReadReal(n, "F1");
            e.F2 = R::ReadReal(n, "F2");
            e.F3 = R::ReadReal(n, "F3");
          },
          [](XmlElement n, const TNRazvetvlenie& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            AddValue(n, "Fm", e.Fm);
            AddValue(n, "F1", e.F1);
            AddValue(n, "F2", e.F2);
            AddValue(n, "F3", e.F3);
          }),
      MakeDuctKind<TNGlushitel>(
          "Glushitel", &TNVent::Glushitel,
          [](R& reader, XmlElement n, TNGlushitel& e) {
            e.Name = R::ReadByName(n, "Name");
            e.L = R::ReadReal(n, "L");
            e.useL = R::ReadBool(n, "useL");
            e.Val = ReadOktav(n, "Val");
            // The one kind whose read function needs the reader object itself, since the source
            // reference is resolved through a member call. The other kinds get by with the static
            // helpers and leave that parameter unnamed.
            reader.ReadSourceReference(n, e.Source);
          },
          [](XmlElement n, const TNGlushitel& e) {
            R::AddTag(n, "Name", R::Kill39(e.Name));
            AddValue(n, "L", e.L);
            R::AddBool(n, "useL", e.useL);
            AddOktav(n, "Val", e.Val);
            // The reference is written into the entry's own element, beside Name, L and Val, and
            // not into a child. The reader looks for it in the same place.
            R::WriteSourceReference(n, e.Source);
          }),
  };
  return kinds;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

void TXMLReader::ReadInitialData(XmlElement Node, TSoundObj& snd) {
  // Fills the source in place. The geometry of the source has to be set before this call, because
  // GeomTip and LineGeometry are consulted below, both for the parent body and for the road width.
  TInitialSoundVals& data = snd.InitialData;
  // Read before everything else, as the parent body, the nearest-point flag and the choice of the
  // kind block all depend on it.
  data.SoundTip = ReadInt(Node, "SoundTip");
  // A traffic flow stored without its body belongs to the road body of its route.
  if (snd.ParentBody == nullptr && data.SoundTip == kSoundTipTransport && snd.GeomTip == kSoundLine) {
    // Both the route and its owner have to exist. If either is missing, ParentBody stays null and
    // the rest of the data is read as usual.
    if (TPolyLineBody* route = snd.LineGeometry(); route != nullptr && route->ParentBody != nullptr) {
      snd.ParentBody = route->ParentBody;
      // The link has two sides: the source points to the body and the body lists the source.
      // Setting only one of them would leave the two disagreeing.
      ListAddUnique(snd.ParentBody->LinkedSounds, &snd);
    }
  }
  data.TimeTip = ReadInt(Node, "TimeTip");
  data.isLp = ReadBool(Node, "isLp");
  data.isAkorr = ReadBool(Node, "isAkorr");
  data.isOktav = ReadBool(Node, "isOktav");
  data.isPulse = ReadBool(Node, "isPulse");
  // A transport flow's maximum is always taken from its nearest point.
  const bool maxFromNearestPoint = ReadBool(Node, "isMaxFromNearestPoint");
  data.isMaxFromNearestPoint = data.SoundTip == kSoundTipTransport || maxFromNearestPoint;
  data.Kspec = ReadReal(Node, "Kspec");
  data.KspecID = ReadInt(Node, "KspecID");
  data.KorrScale.Scale = ReadOktav(Node, "KorrScale");
  // These two numbers sit directly in the sound element under names of their own, so the general
  // ReadSourceReference is not used for them.
  ReadPositionReference(ReadInt(Node, "KorrScaleSListIDX"), ReadInt(Node, "KorrScaleSSListIDX"),
                        data.KorrScale.Source);
  data.Ro = ReadReal(Node, "Ro");
  data.SoundVals.RestoreFromStr(ReadByName(Node, "SoundVals"), kOktavCount);
  data.Teta = ReadReal(Node, "Teta");
  data.Fi = ReadReal(Node, "Fi");
  data.InitialVariant = ReadInt(Node, "InitialVariant");
  data.DayHours = ReadReal(Node, "DayHours");
  data.NightHours = ReadReal(Node, "NightHours");
  data.SrcLength = ReadReal(Node, "SrcLength");
  data.SrcHeight = ReadReal(Node, "SrcHeight");
  data.SrcWidth = ReadReal(Node, "SrcWidth");
  data.SrcAng = ReadReal(Node, "SrcAng");
  // The element is not checked before use, here or for SourceProps, Vent and Road. FirstChild can
  // give a null element when the file lacks the child, so the read helpers have to cope with one.
  const XmlElement koguh = Node.FirstChild("Koguh");
  data.Koguh.Exists = ReadBool(koguh, "KoguhExists");
  data.Koguh.Name = ReadByName(koguh, "KoguhName");
  data.Koguh.Vals = ReadOktav(koguh, "Vals");
  ReadSourceReference(Node.FirstChild("SourceProps"), data.SourceProps);
  ReadLossActions(Node, data);
  ReadDirectivity(Node, data.OktavDirectivity);
  // The read functions append, so without this step entries already in the lists would stand in
  // front of those from the file. It runs for every kind of source, which leaves the lists empty
  // where no duct lists are read.
  for (const TDuctKind& kind : DuctKinds()) kind.clear(data.Vent);
  switch (data.SoundTip) {
    case 0:
      data.AnySound.SSName = ReadByName(Node, "SSName");
      data.AnySound.SSSubName = ReadByName(Node, "SSSubName");
      data.AnySound.SSGroupName = ReadByName(Node, "SSGroupName");
      data.AnySound.SSID = ReadInt(Node, "SSID");
      data.AnySound.SSGroupID = ReadInt(Node, "SSGroupID");
      break;
    case kSoundTipVentilation:
      // The duct entries are direct children of the sound element, next to "Vent" and not inside
      // it. That is why this call gets Node while ReadVent gets the child.
      ReadDuctLists(Node, data.Vent);
      ReadVent(Node.FirstChild("Vent"), data.Vent);
      break;
    case kSoundTipTransport:
      ReadRoad(Node.FirstChild("Road"), snd);
      break;
    default:
      break;
  }
  // A sound channel of another kind carries duct lists too. Ventilation is excluded because its
  // lists were already read in the switch; a second pass would append each entry again.
  // WriteInitialData ends with the same condition, and the two must stay alike.
  if (snd.isSoundChannel && data.SoundTip != kSoundTipVentilation) ReadDuctLists(Node, data.Vent);
}

// A reference stored as two positions of its own names: the file's data-source position through
// the map of the file's "Sources".
void TXMLReader::ReadPositionReference(int fileIndex, int subIndex, TSourceProps& Source) {
  // Only the data-source position goes through the map. The second position is taken as the file
  // has it.
  Source.SListIDX = MapSourceIndex(fileIndex);
  Source.SSListIDX = subIndex;
  // Looked up with the mapped position, so the map has to be applied first. Without a
  // SoundCommander the object stays null while both positions are still kept.
  Source.SourceObj = CurWorld->SoundCommander ? CurWorld->SoundCommander->SourcesList.GetSource(Source.SListIDX) : nullptr;
}

// Without any "LossAction" the new source's list stays. An entry that cannot be read is dropped.
void TXMLReader::ReadLossActions(XmlElement Node, TInitialSoundVals& data) {
  if (!Node.FirstChild("LossAction")) return;
  // Cleared only now that the file is known to hold at least one entry, so the entries read
  // replace the new source's list and do not extend it.
  data.LossActions.clear();
  for (XmlElement item : Node.Children()) {
    // The entries stand among all the other children of the sound element, so the loop has to skip
    // whatever has another name.
    if (item.Name() != "LossAction") continue;
    // The try block is inside the loop: a failure costs one entry, and the loop goes on with the
    // next. The entry is appended as the last step, so a failed one leaves nothing behind in the
    // list.
    try {
      TLossAction action;
      action.Name = ReadByName(item, "Name");
      action.use = ReadBool(item, "use");
      action.Val = ReadOktav(item, "Val");
      ReadSourceReference(item, action.Source);
      action.Comment = ReadByName(item, "Comment");
      data.LossActions.push_back(std::move(action));
    } catch (...) {
      CountDropped(item);
    }
  }
}

// "OktavDirectivity", else the older "Directivity" whose rows hold one value for every band. The
// rows are replaced only when the element holds one.
void TXMLReader::ReadDirectivity(XmlElement Node, TOktavDirectivity& diagram) {
  // Decides both which element is read and how a row's "Val" is understood. When a file holds both
  // elements, the octave one wins and the older one is ignored.
  const bool octave = !Node.FirstChild("OktavDirectivity").IsNull();
  const XmlElement element = Node.FirstChild(octave ? "OktavDirectivity" : "Directivity");
  try {
    diagram.Name = ReadByName(element, "Name");
    ReadSourceReference(element, diagram.Source);
    // Rows are collected aside and moved into the diagram at the end. The try block surrounds the
    // whole loop, so one unreadable row drops all the rows of the file and the diagram keeps its
    // earlier ones. This differs from the loss actions, where only the bad entry is lost.
    std::vector<TOktavDirectionVal> rows;
    for (XmlElement row : element.Children()) {
      if (row.Name() != "AngVal") continue;
      TOktavDirectionVal value;
      value.Angle = ReadReal(row, "Angle");
      if (octave) {
        value.Val = ReadOktav(row, "Val");
      } else {
        value.AssignSingleVal(ReadReal(row, "Val"));
      }
      rows.push_back(value);
    }
    if (!rows.empty()) diagram.Directions = std::move(rows);
  } catch (...) {
    CountDropped(element);
  }
}

// Each kind's entries in document order, whatever else stands between them.
void TXMLReader::ReadDuctLists(XmlElement Node, TNVent& vent) {
  // One pass over the children per kind, so order is kept within a kind but not between kinds. A
  // file with Povorot, Vozduhovod, Povorot gives two entries in the Povorot list and one in the
  // Vozduhovod list, and the next save writes the Vozduhovod first.
  for (const TDuctKind& kind : DuctKinds()) {
    for (XmlElement item : Node.Children()) {
      if (item.Name() != kind.element) continue;
      try {
        // Appends to the list of this kind, so the caller must have cleared the lists, as
        // ReadInitialData does.
        kind.read(*this, item, vent);
      } catch (...) {
        CountDropped(item);
      }
    }
  }
}

// Takes a part of the values of the "Vent" element; ReadVent calls it first and then adds the
// octave arrays and the remaining fields from the same element.
void TXMLReader::ReadFanValues(XmlElement Node, TNVent& vent) {
  vent.VentName = ReadByName(Node, "VentName");
  vent.VentID = ReadInt(Node, "VentID");
  vent.L = ReadReal(Node, "L");
  vent.H = ReadReal(Node, "H");
  vent.Q = ReadReal(Node, "Q");
  vent.D = ReadReal(Node, "D");
  vent.dL = ReadReal(Node, "dL");
  vent.u = ReadReal(Node, "u");
  // The tag and the field differ in the case of one letter, as do "isDBa" and isDBA below.
  // WriteVent uses the same tags, and a change on one side alone would lose the value.
  vent.inVentkamera = ReadBool(Node, "inVentKamera");
  vent.isPritok = ReadBool(Node, "isPritok");
  vent.a = ReadReal(Node, "a");
  vent.b = ReadReal(Node, "b");
  vent.n = ReadReal(Node, "n");
  vent.useKat = ReadBool(Node, "useKat");
  vent.isDBA = ReadBool(Node, "isDBa");
}

void TXMLReader::ReadVent(XmlElement Node, TNVent& vent) {
  ReadFanValues(Node, vent);
  vent.useSP = ReadBool(Node, "useSP");
  vent.KatIn = ReadOktav(Node, "KatIn");
  vent.KatOut = ReadOktav(Node, "KatOut");
  vent.KatOkr = ReadOktav(Node, "KatOkr");
  vent.Lvv = ReadReal(Node, "Lvv");
  vent.dL1 = ReadOktav(Node, "dL1");
  // dL2 has no element of its own: its two fields are stored flat in "Vent" as "use_dL2" and
  // "dL2_D".
  vent.dL2.use = ReadBool(Node, "use_dL2");
  vent.dL2.D = ReadReal(Node, "dL2_D");
}

// Reads the values common to all road types, passes the width on to the route, and then reads the
// fields of the one type named by RoadTip. Several later steps use values read earlier, so the
// order of the lines matters.
void TXMLReader::ReadRoad(XmlElement Node, TSoundObj& snd) {
  TNRoad& road = snd.InitialData.Road;
  road.RoadName = ReadByName(Node, "RoadName");
  // A transport source never given a width keeps 0.
  road.RoadWidth = ReadRealIn(Node, "RoadWidth", TValueRange::Length(), 0.0);
  road.RowsCount = ReadIntAs<std::uint8_t>(Node, "RowsCount");
  road.CalcLa = ReadBool(Node, "CalcLa");
  road.Na = ReadReal(Node, "Na");
  road.Va = ReadReal(Node, "Va");
  road.RazdWidth = ReadRealIn(Node, "RazdWidth", TValueRange::Offset());
  road.SoundHeight = ReadReal(Node, "SoundHeight");
  road.RoadTip = ReadInt(Node, "RoadTip");
  road.NaNight = ReadReal(Node, "NaNight");
  road.La = ReadRealIn(Node, "La", TValueRange::Level());
  road.LaNight = ReadRealIn(Node, "LaNight", TValueRange::Level());
  road.Lmax = ReadRealIn(Node, "Lmax", TValueRange::Level());
  road.LmaxNight = ReadRealIn(Node, "LmaxNight", TValueRange::Level());
  road.ShiftFromAxisLine = ReadReal(Node, "ShiftFromAxisLine");
  road.useODM = ReadBool(Node, "useODM");
  road.VaForN = ReadReal(Node, "VaForN");
  road.NaSut = ReadReal(Node, "NaSut");
  road.useTEOFormula = ReadBool(Node, "useTEOFormula");
  // useODM must already be read here. A file without "MethodTip" gets its method from that flag:
  // true gives kRoadMethodODM, false gives kRoadMethodHandbook. WriteRoad always writes the tag,
  // so the fallback concerns files that were stored without it.
  road.MethodTip = ReadIntOr(Node, "MethodTip", road.useODM ? kRoadMethodODM : kRoadMethodHandbook);
  road.DeltaCrossroads = ReadReal(Node, "DeltaCrossroads");
  if (TPolyLineBody* route = snd.LineGeometry()) {
    // The route body takes its width from the road data, and UpdateGeometry has to follow the
    // assignment so that it works with the new width. A source without line geometry skips both.
    route->Gabarit = road.RoadWidth;
    route->UpdateGeometry();
  }
  switch (road.RoadTip) {
    case kRoadTipMotorway:
      road.TrackPercent = ReadReal(Node, "TrackPercent");
      road.DieselPercent = ReadReal(Node, "DieselPercent");
      road.SurfaceTip = ReadInt(Node, "SurfaceTip");
      // The handbook method knows surfaces up to 1, so with that method a stored 3 becomes 0 while
      // 1 stays. With another method 3 is kept. MethodTip has to be settled before this test.
      if (road.SurfaceTip > kLastHandbookSurface && road.MethodTip == kRoadMethodHandbook) road.SurfaceTip = 0;
      break;
    case kRoadTipTram:
      road.TramSurfaceTip = ReadInt(Node, "TramSurfaceTip");
      break;
    case kRoadTipRailway:
      ReadRailway(Node, road);
      break;
    default:
      break;
  }
  // Kept since they were lost at every save; older files keep the new source's values.
  if (road.RoadTip == kRoadTipTrolleybus) road.TrolleyTip = ReadIntOr(Node, "TrolleyTip", road.TrolleyTip);
  if (road.RoadTip == kRoadTipVessels) road.ShipTip = ReadIntOr(Node, "ShipTip", road.ShipTip);
  // The current value of the field serves as its own fallback, so a missing tag changes nothing.
  // The same holds for the two types above.
  if (road.RoadTip == kRoadTipOpenMetro) road.MetroRailLen = ReadRealOr(Node, "MetroRailLen", road.MetroRailLen);
}

// Reads from the "Road" element itself, as the railway fields have no element of their own. Called
// only for kRoadTipRailway, so other road types keep the values they had.
void TXMLReader::ReadRailway(XmlElement Node, TNRoad& road) {
  road.RailSurfaceTip = ReadInt(Node, "RailSurfaceTip");
  road.GruzRailN = ReadReal(Node, "GruzRailN");
  road.GruzRailNNight = ReadReal(Node, "GruzRailNNight");
  road.GruzRailV = ReadReal(Node, "GruzRailV");
  road.PassRailN = ReadReal(Node, "PassRailN");
  road.PassRailNNight = ReadReal(Node, "PassRailNNight");
  road.PassRailV = ReadReal(Node, "PassRailV");
  road.PrigRailN = ReadReal(Node, "PrigRailN");
  road.PrigRailNNight = ReadReal(Node, "PrigRailNNight");
  road.PrigRailV = ReadReal(Node, "PrigRailV");
  // A length of zero cannot be loaded: a stored 0 comes back as 1200 here, and as 500, 200 and 250
  // for the other three train groups. A stored 800 is taken as it is.
  road.GruzRailLen = DefaultIfNotPositive(ReadReal(Node, "GruzRailLen"), kDefaultGruzRailLen);
  road.PassRailLen = DefaultIfNotPositive(ReadReal(Node, "PassRailLen"), kDefaultPassRailLen);
  road.PrigRailLen = DefaultIfNotPositive(ReadReal(Node, "PrigRailLen"), kDefaultPrigRailLen);
  road.use54933 = ReadBool(Node, "use54933");
  road.GostRailSurfaceTip = ReadInt(Node, "GostRailSurfaceTip");
  road.GostRailConstructionTip = ReadInt(Node, "GostRailConstructionTip");
  road.GostBridgeTip = ReadInt(Node, "GostBridgeTip");
  road.GostRailCurveTip = ReadInt(Node, "GostRailCurveTip");
  road.SpeedRailN = ReadReal(Node, "SpeedRailN");
  road.SpeedRailNNight = ReadReal(Node, "SpeedRailNNight");
  road.SpeedRailV = ReadReal(Node, "SpeedRailV");
  road.SpeedRailLen = DefaultIfNotPositive(ReadReal(Node, "SpeedRailLen"), kDefaultSpeedRailLen);
  road.GruzRailSpeedUp = ReadInt(Node, "GruzRailSpeedUp");
  road.PassRailSpeedUp = ReadInt(Node, "PassRailSpeedUp");
  road.PrigRailSpeedUp = ReadInt(Node, "PrigRailSpeedUp");
  road.SpeedRailSpeedUp = ReadInt(Node, "SpeedRailSpeedUp");
  road.LowSoundSpeedRail = ReadBool(Node, "LowSoundSpeedRail");
}

// ---- Writing ---------------------------------------------------------------------------------

void TXMLReader::WriteInitialData(XmlElement node, const TSoundObj& snd) {
  // Every tag here is matched by name in ReadInitialData, so a tag renamed on one side alone is no
  // longer found by the other. The order of the tags does not matter to the reader, since it looks
  // them up by name.
  const TInitialSoundVals& data = snd.InitialData;
  AddInt(node, "SoundTip", data.SoundTip);
  AddInt(node, "TimeTip", data.TimeTip);
  AddBool(node, "isLp", data.isLp);
  AddBool(node, "isAkorr", data.isAkorr);
  AddBool(node, "isOktav", data.isOktav);
  AddBool(node, "isPulse", data.isPulse);
  AddBool(node, "isMaxFromNearestPoint", data.isMaxFromNearestPoint);
  AddValue(node, "Kspec", data.Kspec);
  AddInt(node, "KspecID", data.KspecID);
  AddOktav(node, "KorrScale", data.KorrScale.Scale);
  // The position is asked from the source object at the time of saving, not taken from the stored
  // SListIDX. Without an object 0 is written.
  AddInt(node, "KorrScaleSListIDX", data.KorrScale.Source.SourceObj ? data.KorrScale.Source.SourceObj->ListID() : 0);
  AddInt(node, "KorrScaleSSListIDX", data.KorrScale.Source.SSListIDX);
  AddValue(node, "Ro", data.Ro);
  AddTag(node, "SoundVals", data.SoundVals.ToStr());
  AddValue(node, "Teta", data.Teta);
  AddValue(node, "Fi", data.Fi);
  AddInt(node, "InitialVariant", data.InitialVariant);
  // Three decimals would be too coarse for parts of an hour: 20 minutes is 0.33333 h, which gives
  // back 1199.99 s, while 0.333 h would give 1198.8 s.
  AddValue(node, "DayHours", data.DayHours, kHoursPattern);
  AddValue(node, "NightHours", data.NightHours, kHoursPattern);
  AddValue(node, "SrcLength", data.SrcLength);
  AddValue(node, "SrcHeight", data.SrcHeight);
  AddValue(node, "SrcWidth", data.SrcWidth);
  AddValue(node, "SrcAng", data.SrcAng);
  XmlElement koguh = node.AppendChild("Koguh");
  AddBool(koguh, "KoguhExists", data.Koguh.Exists);
  AddTag(koguh, "KoguhName", data.Koguh.Name);
  AddOktav(koguh, "Vals", data.Koguh.Vals);
  WriteSourceReference(node.AppendChild("SourceProps"), data.SourceProps);
  for (const TLossAction& action : data.LossActions) {
    XmlElement item = node.AppendChild("LossAction");
    AddTag(item, "Name", Kill39(action.Name));
    AddBool(item, "use", action.use);
    AddOktav(item, "Val", action.Val);
    WriteSourceReference(item, action.Source);
    AddTag(item, "Comment", Kill39(action.Comment));
  }
  // Written whenever the diagram has a row, so that switching the direction off loses nothing.
  if (!data.OktavDirectivity.Directions.empty()) WriteDirectivity(node, data.OktavDirectivity);
  // Only the block of the current kind is saved. Values held in memory for another kind do not
  // reach the file.
  switch (data.SoundTip) {
    case 0:
      AddTag(node, "SSName", Kill39(data.AnySound.SSName));
      AddTag(node, "SSSubName", Kill39(data.AnySound.SSSubName));
      AddTag(node, "SSGroupName", Kill39(data.AnySound.SSGroupName));
      AddInt(node, "SSID", data.AnySound.SSID);
      AddInt(node, "SSGroupID", data.AnySound.SSGroupID);
      break;
    case kSoundTipVentilation:
      WriteDuctLists(node, data.Vent);
      WriteVent(node, data.Vent);
      break;
    case kSoundTipTransport:
      WriteRoad(node, data.Road);
      break;
    default:
      break;
  }
  // Ventilation has already written its lists in the switch, and writing them again would double
  // each entry in the file.
  if (snd.isSoundChannel && data.SoundTip != kSoundTipVentilation) WriteDuctLists(node, data.Vent);
}

// The octave form is the only one written. A diagram read from the older "Directivity" therefore
// moves to the new element at the next save, with its single value spread over the bands.
void TXMLReader::WriteDirectivity(XmlElement node, const TOktavDirectivity& diagram) {
  XmlElement element = node.AppendChild("OktavDirectivity");
  AddTag(element, "Name", Kill39(diagram.Name));
  WriteSourceReference(element, diagram.Source);
  for (const TOktavDirectionVal& row : diagram.Directions) {
    XmlElement item = element.AppendChild("AngVal");
    AddValue(item, "Angle", row.Angle);
    AddOktav(item, "Val", row.Val);
  }
}

// Expects the sound element as the parent, not "Vent", because ReadDuctLists searches the direct
// children of that element. The entries come out grouped by kind, in table order.
void TXMLReader::WriteDuctLists(XmlElement node, const TNVent& vent) {
  for (const TDuctKind& kind : DuctKinds()) kind.write(node, vent);
}

void TXMLReader::WriteVent(XmlElement node, const TNVent& vent) {
  XmlElement element = node.AppendChild("Vent");
  AddTag(element, "VentName", Kill39(vent.VentName));
  AddBool(element, "useSP", vent.useSP);
  AddInt(element, "VentID", vent.VentID);
  AddValue(element, "L", vent.L);
  AddValue(element, "H", vent.H);
  AddValue(element, "Q", vent.Q);
  AddValue(element, "D", vent.D);
  AddValue(element, "dL", vent.dL);
  AddValue(element, "u", vent.u);
  AddBool(element, "inVentKamera", vent.inVentkamera);
  AddBool(element, "isPritok", vent.isPritok);
  AddValue(element, "a", vent.a);
  AddValue(element, "b", vent.b);
  AddValue(element, "n", vent.n);
  AddBool(element, "useKat", vent.useKat);
  AddBool(element, "isDBa", vent.isDBA);
  AddOktav(element, "KatIn", vent.KatIn);
  AddOktav(element, "KatOut", vent.KatOut);
  AddOktav(element, "KatOkr", vent.KatOkr);
  AddValue(element, "Lvv", vent.Lvv);
  AddOktav(element, "dL1", vent.dL1);
  AddBool(element, "use_dL2", vent.dL2.use);
  // Goes through AddReal and not AddValue, so the three-decimal pattern of this file is not
  // applied to this field.
  AddReal(element, "dL2_D", vent.dL2.D);
}

void TXMLReader::WriteRoad(XmlElement node, const TNRoad& road) {
  XmlElement element = node.AppendChild("Road");
  AddTag(element, "RoadName", Kill39(road.RoadName));
  AddValue(element, "RoadWidth", road.RoadWidth);
  AddInt(element, "RowsCount", road.RowsCount);
  AddBool(element, "CalcLa", road.CalcLa);
  AddValue(element, "Na", road.Na);
  AddValue(element, "Va", road.Va);
  AddValue(element, "RazdWidth", road.RazdWidth);
  AddValue(element, "SoundHeight", road.SoundHeight);
  AddInt(element, "RoadTip", road.RoadTip);
  AddValue(element, "NaNight", road.NaNight);
  AddValue(element, "La", road.La);
  AddValue(element, "LaNight", road.LaNight);
  AddValue(element, "Lmax", road.Lmax);
  AddValue(element, "LmaxNight", road.LmaxNight);
  AddValue(element, "ShiftFromAxisLine", road.ShiftFromAxisLine);
  AddBool(element, "useODM", road.useODM);
  AddValue(element, "VaForN", road.VaForN);
  AddValue(element, "NaSut", road.NaSut);
  AddBool(element, "useTEOFormula", road.useTEOFormula);
  AddInt(element, "MethodTip", road.MethodTip);
  AddValue(element, "DeltaCrossroads", road.DeltaCrossroads);
  // A road stores the extra fields of its own type only. The last three types have their
  // counterparts in ReadRoad after its switch, not inside it, so a change to them has to be made
  // there.
  switch (road.RoadTip) {
    case kRoadTipMotorway:
      AddValue(element, "TrackPercent", road.TrackPercent);
      AddValue(element, "DieselPercent", road.DieselPercent);
      AddInt(element, "SurfaceTip", road.SurfaceTip);
      break;
    case kRoadTipTram:
      AddInt(element, "TramSurfaceTip", road.TramSurfaceTip);
      break;
    case kRoadTipRailway:
      WriteRailway(element, road);
      break;
    case kRoadTipTrolleybus:
      AddInt(element, "TrolleyTip", road.TrolleyTip);
      break;
    case kRoadTipVessels:
      AddInt(element, "ShipTip", road.ShipTip);
      break;
    case kRoadTipOpenMetro:
      AddValue(element, "MetroRailLen", road.MetroRailLen);
      break;
    default:
      break;
  }
}

// Gets the "Road" element that WriteRoad has created and adds to it directly, matching
// ReadRailway, which reads from the same level.
void TXMLReader::WriteRailway(XmlElement element, const TNRoad& road) {
  AddInt(element, "RailSurfaceTip", road.RailSurfaceTip);
  AddValue(element, "GruzRailN", road.GruzRailN);
  AddValue(element, "GruzRailNNight", road.GruzRailNNight);
  AddValue(element, "GruzRailV", road.GruzRailV);
  AddValue(element, "PassRailN", road.PassRailN);
  AddValue(element, "PassRailNNight", road.PassRailNNight);
  AddValue(element, "PassRailV", road.PassRailV);
  AddValue(element, "PrigRailN", road.PrigRailN);
  AddValue(element, "PrigRailNNight", road.PrigRailNNight);
  AddValue(element, "PrigRailV", road.PrigRailV);
  AddValue(element, "GruzRailLen", road.GruzRailLen);
  AddValue(element, "PassRailLen", road.PassRailLen);
  AddValue(element, "PrigRailLen", road.PrigRailLen);
  AddBool(element, "use54933", road.use54933);
  AddInt(element, "GostRailSurfaceTip", road.GostRailSurfaceTip);
  AddInt(element, "GostRailConstructionTip", road.GostRailConstructionTip);
  AddInt(element, "GostBridgeTip", road.GostBridgeTip);
  AddInt(element, "GostRailCurveTip", road.GostRailCurveTip);
  AddValue(element, "SpeedRailN", road.SpeedRailN);
  AddValue(element, "SpeedRailNNight", road.SpeedRailNNight);
  AddValue(element, "SpeedRailV", road.SpeedRailV);
  AddValue(element, "SpeedRailLen", road.SpeedRailLen);
  AddInt(element, "GruzRailSpeedUp", road.GruzRailSpeedUp);
  AddInt(element, "PassRailSpeedUp", road.PassRailSpeedUp);
  AddInt(element, "PrigRailSpeedUp", road.PrigRailSpeedUp);
  AddInt(element, "SpeedRailSpeedUp", road.SpeedRailSpeedUp);
  AddBool(element, "LowSoundSpeedRail", road.LowSoundSpeedRail);
}
