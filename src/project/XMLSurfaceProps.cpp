// Surface property records in the project document: "WallProps", "RoomWallProps" and "GapProps"
// with their acoustic sub-records, the piece absorbers of a room, data-source references and the
// five sections of the world's default records.
//
// Texts of these records are written as they are (no apostrophe replacement).

#include "core/NumberText.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/SoundCommander.h"
#include "project/XMLData.h"
#include "world/Architect.h"

using platform::XmlElement;

namespace {

// An octave array is stored as its nine bands.
constexpr int kStoredBandCount = kOktavCount;

bool Has(XmlElement node, std::string_view name) {
  return !node.FirstChild(name).IsNull();
}

// The three values every construction record begins with.
template <typename Record>
void ReadConstructionHead(XmlElement Node, Record& props) {
  props.NoDefault = TXMLReader::ReadBool(Node, "NoDefault");
  props.Width = TXMLReader::ReadReal(Node, "Width");
  props.KoefOtrMat = TXMLReader::ReadReal(Node, "KoefOtrMat");
}

// Older files do not hold the sound reflection coefficient of a construction.
template <typename Record>
void ReadKoefOtrSound(XmlElement Node, Record& props) {
  if (Has(Node, "KoefOtrSound")) props.KoefOtrSound = TXMLReader::ReadReal(Node, "KoefOtrSound");
}

// SNiP's light coefficient Kz and its inverse MF: a file holding one of them gives the other.
void CompleteKzAndMF(TGapProps& props) {
  if (props.SNIPKz > 0 && props.MF == 0) {
    props.MF = 1 / props.SNIPKz;
  } else if (props.SNIPKz == 0 && props.MF > 0) {
    props.SNIPKz = 1 / props.MF;
  }
}

}  // namespace

// ---- Acoustic sub-records ------------------------------------------------------------------------

// Reflection, absorption and insulation share their texts, coefficients and source reference;
// absorption adds the density and insulation the surface weight of the construction, both with
// the widths of the layer and of the air gap.
template <typename Sub>
void TXMLReader::ReadSubRecord(XmlElement Node, Sub& sub) {
  sub.Name = ReadByName(Node, "Name");
  sub.Conditions = ReadByName(Node, "Conditions");
  if constexpr (requires { sub.Density; }) sub.Density = ReadReal(Node, "Density");
  if constexpr (requires { sub.Weight; }) sub.Weight = ReadReal(Node, "Weight");
  if constexpr (requires { sub.WallWidth; }) {
    sub.WallWidth = ReadByName(Node, "WallWidth");
    sub.AirWidth = ReadByName(Node, "AirWidth");
  }
  sub.Koef.RestoreFromPropsString(ReadByName(Node, "Koef"));
  ReadSourceReference(Node, sub.Source);
}

template <typename Sub>
void TXMLReader::WriteSubRecord(XmlElement RootNode, std::string_view name, const Sub& sub) {
  XmlElement e = RootNode.AppendChild(name);
  AddTag(e, "Name", sub.Name);
  AddTag(e, "Conditions", sub.Conditions);
  if constexpr (requires { sub.Density; }) AddReal(e, "Density", sub.Density);
  if constexpr (requires { sub.Weight; }) AddReal(e, "Weight", sub.Weight);
  if constexpr (requires { sub.WallWidth; }) {
    AddTag(e, "WallWidth", sub.WallWidth);
    AddTag(e, "AirWidth", sub.AirWidth);
  }
  AddTag(e, "Koef", sub.Koef.MakePropsString());
  WriteSourceReference(e, sub.Source);
}

// ---- Records -------------------------------------------------------------------------------------

bool TXMLReader::ReadRecord(XmlElement Node, const std::function<void()>& read) {
  try {
    read();
    return true;
  } catch (...) {
    CountDropped(Node);
    return false;
  }
}

bool TXMLReader::LoadWallPropsFromXML(XmlElement Node, TWallProps& Props) {
  if (Node.Name() != "WallProps") return true;
  return ReadRecord(Node, [&] {
    ReadConstructionHead(Node, Props);
    Props.KoefOtrFas = ReadReal(Node, "KoefOtrFas");
    ReadKoefOtrSound(Node, Props);
    Props.FasadMaterialName = ReadByName(Node, "FasadMaterialName");
    ReadSurfaceSound(Node, Props.SoundProps, TSurfaceKind::FacadeWall);
  });
}

bool TXMLReader::LoadRoomWallPropsFromXML(XmlElement Node, TRoomWallProps& Props) {
  if (Node.Name() != "RoomWallProps") return true;
  return ReadRecord(Node, [&] {
    ReadConstructionHead(Node, Props);
    ReadKoefOtrSound(Node, Props);
    Props.FasadMaterialName = ReadByName(Node, "FasadMaterialName");
    ReadSurfaceSound(Node, Props.SoundProps, TSurfaceKind::RoomWall);
  });
}

bool TXMLReader::LoadGapPropsFromXML(XmlElement Node, TGapProps& Props) {
  if (Node.Name() != "GapProps") return true;
  return ReadRecord(Node, [&] {
    Props.NoDefault = ReadBool(Node, "NoDefault");
    Props.PerepletWidth = ReadReal(Node, "PerepletWidth");
    Props.BlockSize = ReadReal(Node, "BlockSize");
    Props.QuartaWidth = ReadReal(Node, "QuartaWidth");
    Props.SNIPKz = ReadReal(Node, "SNIPKz");
    Props.MF = ReadReal(Node, "MF");
    CompleteKzAndMF(Props);
    if (Has(Node, "tau0")) Props.tau0 = ReadReal(Node, "tau0");
    Props.tau1 = ReadReal(Node, "tau1");
    Props.tau2 = ReadReal(Node, "tau2");
    Props.tau3 = ReadReal(Node, "tau3");
    Props.tau4 = ReadReal(Node, "tau4");
    Props.tau5 = ReadReal(Node, "tau5");
    Props.tau1Name = ReadByName(Node, "tau1Name");
    Props.tau2Name = ReadByName(Node, "tau2Name");
    Props.tau3Name = ReadByName(Node, "tau3Name");
    Props.tau4Name = ReadByName(Node, "tau4Name");
    Props.FortochkaS = ReadReal(Node, "FortochkaS");
    Props.KlapanExists = ReadBool(Node, "KlapanExists");
    Props.KlapanIsolation = StrToOktavArray(ReadByName(Node, "KlapanIsolation"), kStoredBandCount);
    ReadSurfaceSound(Node, Props.SoundProps, TSurfaceKind::Opening);
  });
}

// The acoustic part of a record, read only in a world with a calculation commander: a missing
// sub-record becomes a copy of the commander's default of its kind. Room-wall records have always
// held "UseFullIsolation"; facade-wall and opening records hold it since it is stored.
void TXMLReader::ReadSurfaceSound(XmlElement Node, TSurfaceSoundProps& sound, TSurfaceKind kind) {
  if (!CurWorld->SoundCommander) return;
  const TSoundCommander& commander = *CurWorld->SoundCommander;
  const bool gap = kind == TSurfaceKind::Opening;
  sound.TerrainG = ReadReal(Node, "TerrainG");
  if (kind == TSurfaceKind::RoomWall || Has(Node, "UseFullIsolation"))
    sound.UseFullIsolation = ReadBool(Node, "UseFullIsolation");
  if (const XmlElement e = Node.FirstChild("Reflection")) {
    ReadSubRecord(e, sound.Reflection);
  } else {
    sound.Reflection.Assign(commander.DefaultReflection);
  }
  if (const XmlElement e = Node.FirstChild("Absorption")) {
    ReadSubRecord(e, sound.Absorption);
  } else {
    sound.Absorption.Assign(gap ? commander.DefaultGapAbsorption : commander.DefaultAbsorption);
  }
  if (const XmlElement e = Node.FirstChild("Isolation")) {
    ReadSubRecord(e, sound.Isolation);
  } else {
    sound.Isolation.Assign(gap ? commander.DefaultGapIsolation : commander.DefaultIsolation);
  }
}

void TXMLReader::SaveWallPropsToXML(XmlElement RootNode, const TWallProps& Props) {
  XmlElement e = RootNode.AppendChild("WallProps");
  AddBool(e, "NoDefault", Props.NoDefault);
  AddReal(e, "Width", Props.Width);
  AddReal(e, "KoefOtrMat", Props.KoefOtrMat);
  AddReal(e, "KoefOtrFas", Props.KoefOtrFas);
  AddReal(e, "KoefOtrSound", Props.KoefOtrSound);
  AddTag(e, "FasadMaterialName", Props.FasadMaterialName);
  WriteSurfaceSound(e, Props.SoundProps);
}

void TXMLReader::SaveRoomWallPropsToXML(XmlElement RootNode, const TRoomWallProps& Props) {
  XmlElement e = RootNode.AppendChild("RoomWallProps");
  AddBool(e, "NoDefault", Props.NoDefault);
  AddReal(e, "Width", Props.Width);
  AddReal(e, "KoefOtrMat", Props.KoefOtrMat);
  AddReal(e, "KoefOtrSound", Props.KoefOtrSound);
  AddTag(e, "FasadMaterialName", Props.FasadMaterialName);
  WriteSurfaceSound(e, Props.SoundProps);
}

void TXMLReader::SaveGapPropsToXML(XmlElement RootNode, const TGapProps& Props) {
  XmlElement e = RootNode.AppendChild("GapProps");
  AddBool(e, "NoDefault", Props.NoDefault);
  AddReal(e, "PerepletWidth", Props.PerepletWidth);
  AddReal(e, "BlockSize", Props.BlockSize);
  AddReal(e, "QuartaWidth", Props.QuartaWidth);
  AddReal(e, "SNIPKz", Props.SNIPKz);
  AddReal(e, "MF", Props.MF);
  AddReal(e, "tau0", Props.tau0);
  AddReal(e, "tau1", Props.tau1);
  AddReal(e, "tau2", Props.tau2);
  AddReal(e, "tau3", Props.tau3);
  AddReal(e, "tau4", Props.tau4);
  AddReal(e, "tau5", Props.tau5);
  AddTag(e, "tau1Name", Props.tau1Name);
  AddTag(e, "tau2Name", Props.tau2Name);
  AddTag(e, "tau3Name", Props.tau3Name);
  AddTag(e, "tau4Name", Props.tau4Name);
  AddReal(e, "FortochkaS", Props.FortochkaS);
  AddBool(e, "KlapanExists", Props.KlapanExists);
  AddTag(e, "KlapanIsolation", OktavArrayToStr(Props.KlapanIsolation));
  WriteSurfaceSound(e, Props.SoundProps);
}

// "TerrainG", "UseFullIsolation", then the three acoustic sub-records.
void TXMLReader::WriteSurfaceSound(XmlElement RootNode, const TSurfaceSoundProps& sound) {
  AddReal(RootNode, "TerrainG", sound.TerrainG);
  AddBool(RootNode, "UseFullIsolation", sound.UseFullIsolation);
  WriteSubRecord(RootNode, "Reflection", sound.Reflection);
  WriteSubRecord(RootNode, "Absorption", sound.Absorption);
  WriteSubRecord(RootNode, "Isolation", sound.Isolation);
}

// ---- Piece absorbers -----------------------------------------------------------------------------

std::vector<TSoundAbsorber> TXMLReader::LoadRoomAbsorbersFromXML(XmlElement Node) {
  std::vector<TSoundAbsorber> absorbers;
  for (XmlElement item : Node.FirstChild("Absorbers").Children()) {
    if (item.Name() != "Absorber") continue;
    TSoundAbsorber absorber;
    absorber.Name = ReadByName(item, "Name");
    absorber.Count = ReadInt(item, "Count");
    absorber.ASurface = StrToOktavArray(ReadByName(item, "Asurf"), kStoredBandCount);
    ReadSourceReference(item, absorber.Source);
    absorbers.push_back(std::move(absorber));
  }
  return absorbers;
}

void TXMLReader::SaveRoomAbsorbersToXML(XmlElement RootNode, const std::vector<TSoundAbsorber>& Absorbers) {
  if (Absorbers.empty()) return;
  XmlElement list = RootNode.AppendChild("Absorbers");
  for (const TSoundAbsorber& absorber : Absorbers) {
    XmlElement item = list.AppendChild("Absorber");
    AddTag(item, "Name", absorber.Name);
    AddInt(item, "Count", absorber.Count);
    AddTag(item, "Asurf", OktavArrayToStr(absorber.ASurface));
    WriteSourceReference(item, absorber.Source);
  }
}

// ---- Data-source references ----------------------------------------------------------------------

void TXMLReader::ReadSourceReference(XmlElement Node, TSourceProps& Source) {
  TSoundCommander* commander = CurWorld->SoundCommander.get();
  Source.SSListIDX = ReadInt(Node, "SSListIDX");
  const XmlElement position = Node.FirstChild("SListIDX");
  const int databaseID = ReadInt(Node, "SourceID");
  if (position || databaseID <= 0) {
    // The database's sub-source goes with a database source only.
    PassOver(Node, "SubSourceID");
    Source.SListIDX = MapSourceIndex(SafeStrToInt(position.Text()));
    Source.SourceObj = commander ? commander->SourcesList.GetSource(Source.SListIDX) : nullptr;
    return;
  }
  // A reference written without its source object: the database source it names is linked,
  // registered from the reference database as a catalogue pick registers it. A source that can
  // be found nowhere stays unlinked, so that its ids are written again as they were read.
  Source.SourceID = databaseID;
  Source.SubSourceID = ReadInt(Node, "SubSourceID");
  Source.SourceObj = nullptr;
  if (!commander) return;
  TSourceList& list = commander->SourcesList;
  TSourceObj* linked = nullptr;
  if (SQLiteDM && SQLiteDM->Connected()) {
    linked = list.FindSourceInDB(Source.SourceID, Source.SubSourceID);
    if (linked && linked->SourceID != Source.SourceID) linked = nullptr;  // unknown to the database
    if (linked) Source.SSListIDX = linked->AddSubSource(SQLiteDM->GetSubSourceName(Source.SourceID, Source.SubSourceID));
  }
  for (int i = 0; linked == nullptr && i < list.Count(); ++i)
    if (list.Item(i)->SourceID == Source.SourceID) linked = list.Item(i);
  Source.SourceObj = linked;
  if (linked) Source.SListIDX = linked->ListID();
}

void TXMLReader::WriteSourceReference(XmlElement Node, const TSourceProps& Source) {
  if (Source.SourceObj) {
    AddInt(Node, "SListIDX", Source.SourceObj->ListID());
    AddInt(Node, "SSListIDX", Source.SSListIDX);
  } else {
    AddInt(Node, "SourceID", Source.SourceID);
    AddInt(Node, "SubSourceID", Source.SubSourceID);
  }
}

// ---- The world's default records -----------------------------------------------------------------

// Each section is read by itself; a section that cannot be read leaves its default as it was.
void TXMLReader::ReadDefaultPropsSections(XmlElement root) {
  TWorld& world = *CurWorld;
  const auto readSection = [&](std::string_view section, auto& worldRecord, auto reader) {
    const XmlElement element = root.FirstChild(section);
    const XmlElement record = element.FirstChildElement();
    if (!record) return;
    auto props = worldRecord;
    if ((this->*reader)(record, props)) worldRecord = props;
  };
  readSection("DefaultWallProps", world.DefWallProps, &TXMLReader::LoadWallPropsFromXML);
  readSection("DefaultRoomWallProps", world.DefRoomWallProps, &TXMLReader::LoadRoomWallPropsFromXML);
  readSection("DefaultRoomFloorProps", world.DefRoomFloorProps, &TXMLReader::LoadRoomWallPropsFromXML);
  readSection("DefaultRoomUpFloorProps", world.DefRoomUpFloorProps, &TXMLReader::LoadRoomWallPropsFromXML);
  readSection("DefaultGapProps", world.DefGapProps, &TXMLReader::LoadGapPropsFromXML);
}
