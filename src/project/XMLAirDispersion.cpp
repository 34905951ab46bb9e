// The air-dispersion section of the project document, "Ond": the wind options of the world's
// air-dispersion manager, its stacks with the substances they emit, and its calculation points.
// The section follows "Emi"; a file without it reads as a world without air-dispersion objects.
//
// A point's substances and concentrations are not stored: the manager links every stack to every
// point again as they are read, and the points are calculated on demand.

#include <memory>

#include "factors/ONDLib.h"
#include "project/XMLData.h"
#include "world/Architect.h"

using platform::XmlElement;

namespace {

// A stack's own values as the inspector sets them: through the setters, which keep them in the
// method's range.
void ReadStackValues(XmlElement Node, TPointONDSource& stack) {
  stack.Name = TXMLReader::ReadByName(Node, "Name");
  stack.Visible = TXMLReader::ReadBool(Node, "visible");
  stack.Enabled = TXMLReader::ReadBool(Node, "Enabled");
  stack.Position = TXMLReader::ReadRequiredXYZ(Node, "Position");
  stack.SetSourceHeight(TXMLReader::ReadReal(Node, "SourceHeight"));
  stack.SetDiameter(TXMLReader::ReadReal(Node, "Diameter"));
  stack.SetStreamSpeed(TXMLReader::ReadReal(Node, "StreamSpeed"));
  stack.SetDeltaT(TXMLReader::ReadReal(Node, "DeltaT"));
  stack.SetSource_A(TXMLReader::ReadReal(Node, "Source_A"));
  stack.SetSource_nju(TXMLReader::ReadReal(Node, "Source_nju"));
}

void ReadSubstance(XmlElement Node, TSourceIngredient& substance) {
  TIngredientDef& def = substance.Props;
  def.ID = TXMLReader::ReadInt(Node, "ID");
  def.CAS = TXMLReader::ReadByName(Node, "CAS");
  def.Kod = TXMLReader::ReadByName(Node, "Kod");
  def.Name = TXMLReader::ReadByName(Node, "Name");
  def.DangClass = TXMLReader::ReadInt(Node, "DangClass");
  def.PDK = TXMLReader::ReadReal(Node, "PDK");
  def.defF = TXMLReader::ReadReal(Node, "defF");
  substance.SetFkoef(TXMLReader::ReadReal(Node, "Fkoef"));
  substance.SetStream(TXMLReader::ReadReal(Node, "Stream"));
  substance.Enabled = TXMLReader::ReadBool(Node, "Enabled");
}

void SaveSubstance(XmlElement RootNode, const TSourceIngredient& substance) {
  XmlElement node = RootNode.AppendChild("Ingredient");
  const TIngredientDef& def = substance.Props;
  TXMLReader::AddInt(node, "ID", def.ID);
  TXMLReader::AddTag(node, "CAS", TXMLReader::Kill39(def.CAS));
  TXMLReader::AddTag(node, "Kod", TXMLReader::Kill39(def.Kod));
  TXMLReader::AddTag(node, "Name", TXMLReader::Kill39(def.Name));
  TXMLReader::AddInt(node, "DangClass", def.DangClass);
  TXMLReader::AddReal(node, "PDK", def.PDK);
  TXMLReader::AddReal(node, "defF", def.defF);
  TXMLReader::AddReal(node, "Fkoef", substance.Fkoef());
  TXMLReader::AddReal(node, "Stream", substance.Stream());
  TXMLReader::AddBool(node, "Enabled", substance.Enabled);
}

}  // namespace

std::unique_ptr<TPointONDSource> TXMLReader::LoadPointONDSourceFromXML(XmlElement Node) {
  if (Node.Name() != "ONDSource") return nullptr;
  try {
    auto stack = std::make_unique<TPointONDSource>();
    ReadStackValues(Node, *stack);
    for (XmlElement item : Node.FirstChild("Ingredients").Children()) {
      if (item.Name() != "Ingredient") {
        CountDropped(item);
        continue;
      }
      ReadSubstance(item, *stack->AddIngredient());
    }
    return stack;
  } catch (...) {
    // The caller counts the element as dropped; the refused value is named here, while its
    // failure is still at hand.
    NoteRefusedValue(Node);
    return nullptr;
  }
}

void TXMLReader::SavePointONDSourceToXML(XmlElement RootNode, const TPointONDSource& stack) {
  XmlElement node = RootNode.AppendChild("ONDSource");
  AddTag(node, "Name", Kill39(stack.Name));
  AddBool(node, "visible", stack.Visible);
  AddBool(node, "Enabled", stack.Enabled);
  AddXYZ(node, "Position", stack.Position);
  AddReal(node, "SourceHeight", stack.SourceHeight());
  AddReal(node, "Diameter", stack.Diameter());
  AddReal(node, "StreamSpeed", stack.StreamSpeed());
  AddReal(node, "DeltaT", stack.DeltaT());
  AddReal(node, "Source_A", stack.Source_A());
  AddReal(node, "Source_nju", stack.Source_nju());
  XmlElement substances = node.AppendChild("Ingredients");
  for (int i = 0; i < stack.IngredientsCount(); ++i) SaveSubstance(substances, *stack.Ingredient(i));
}

std::unique_ptr<TONDCalcPoint> TXMLReader::LoadONDCalcPointFromXML(XmlElement Node) {
  if (Node.Name() != "ONDCalcPoint") return nullptr;
  try {
    auto point = std::make_unique<TONDCalcPoint>();
    point->Name = ReadByName(Node, "Name");
    point->Name2 = ReadByName(Node, "Name2");
    point->Visible = ReadBool(Node, "visible");
    point->Position = ReadRequiredXYZ(Node, "Position");
    return point;
  } catch (...) {
    // The caller counts the element as dropped; the refused value is named here, while its
    // failure is still at hand.
    NoteRefusedValue(Node);
    return nullptr;
  }
}

void TXMLReader::SaveONDCalcPointToXML(XmlElement RootNode, const TONDCalcPoint& point) {
  XmlElement node = RootNode.AppendChild("ONDCalcPoint");
  AddTag(node, "Name", Kill39(point.Name));
  AddTag(node, "Name2", Kill39(point.Name2));
  AddBool(node, "visible", point.Visible);
  AddXYZ(node, "Position", point.Position);
}

void TXMLReader::ReadONDSection(XmlElement root) {
  const XmlElement section = root.FirstChild("Ond");
  TONDManager* manager = CurWorld->ONDManager.get();
  if (!section || manager == nullptr) return;
  manager->SetUseWindSpeed(ReadBool(section, "UseWindSpeed"));
  manager->SetWindSpeed(ReadReal(section, "WindSpeed"));
  manager->SetUseWindDirection(ReadBool(section, "UseWindDirection"));
  manager->SetWindDirection(ReadXYZ(section, "WindDirection"));
  // The points first: each stack added after them is linked to every point.
  for (XmlElement item : section.FirstChild("ONDCalcPoints").Children()) {
    if (auto point = LoadONDCalcPointFromXML(item)) {
      manager->AddCalcPoint(std::move(point));
    } else {
      CountDropped(item);
    }
  }
  for (XmlElement item : section.FirstChild("ONDSources").Children()) {
    if (auto stack = LoadPointONDSourceFromXML(item)) {
      manager->AddSource(std::move(stack));
    } else {
      CountDropped(item);
    }
  }
}

void TXMLReader::WriteONDSection(XmlElement root) {
  const TONDManager* manager = CurWorld->ONDManager.get();
  AddSection(root, "Ond", [&](XmlElement section) {
    if (manager == nullptr) return;
    AddBool(section, "UseWindSpeed", manager->UseWindSpeed());
    AddReal(section, "WindSpeed", manager->WindSpeed());
    AddBool(section, "UseWindDirection", manager->UseWindDirection());
    AddXYZ(section, "WindDirection", manager->Wind().WindDirection);
    XmlElement points = section.AppendChild("ONDCalcPoints");
    for (int i = 0; i < manager->CalcPointsCount(); ++i) SaveONDCalcPointToXML(points, *manager->CalcPoints(i));
    XmlElement stacks = section.AppendChild("ONDSources");
    for (int i = 0; i < manager->SourcesCount(); ++i) SavePointONDSourceToXML(stacks, *manager->Sources(i));
  });
}
