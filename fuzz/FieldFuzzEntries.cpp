// Fuzz entries of a calculated field's files: the four texts of its saved triangulation, its
// values file, its isoline styles, and the field file that holds them, read into a world. After a reading each entry does what the field file reader
// and the field window do next: the border, the series, isolines, colour triangles and a look-up
// of a point; then the field is written and read again.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/Transforms.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"

namespace fuzzing {

namespace {

// The saved form's texts, one a line: nodes, ribs, live ribs, triangles; then the series names.
enum TSavedFormLine { kNodesLine, kRibsLine, kLiveRibsLine, kTrianglesLine, kNamesLine };

struct TSavedTexts {
  std::string nodes, ribs, liveRibs, triangles;
};

TSavedTexts TextsOf(const TDelone& field) {
  const TDeloneGeometry g = field.MakeDeloneGeometry();
  return {g.GenNodesString(), g.GenRibsString(), g.GenLiveRibsString(), g.GenTrianglesString()};
}

// Reads the texts into the field as the field file reader does; false (the field untouched)
// when they are not a triangulation.
bool ReadSavedForm(const TSavedTexts& texts, TDelone& field) {
  TDeloneGeometry g;
  try {
    g.FillNodes(texts.nodes);
    g.FillRibs(texts.ribs);
    g.FillLiveRibs(texts.liveRibs);
    g.FillTriangles(texts.triangles);
    field.RestoreDeloneGeometry(g);
  } catch (const EConvertError&) {
    return false;
  } catch (const EDeloneGeometryError&) {
    return false;
  }
  field.StructureBuilt = true;
  field.ResetBoundPoly();
  return true;
}

std::unique_ptr<TDelone> PlanField() {
  auto field = std::make_unique<TDelone>();
  field->Matrix2D = IdentityMatrix4x4();
  field->Matrix3D = IdentityMatrix4x4();
  return field;
}

// Sizes the series and gives every node values that vary over the field, so that isolines and
// colour bands have something to follow.
void FillSeries(TDelone& field, const std::vector<std::string>& names) {
  field.InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
  for (TNode* n : field.NodesList)
    for (std::size_t k = 0; k < n->Values.size(); ++k)
      n->Values[k] = 40 + 0.1 * n->Coord.x + 0.05 * static_cast<double>(k + 1) * n->Coord.y;
}

// What the field window does with a field it has opened.
void UseField(TDelone& field) {
  field.ChangeValueIndex(static_cast<int>(field.ValuesNames.size()) - 1);
  field.MakeIsolines();
  field.MakeColorTriangs(field.IsolinesStep, true);
  const TXYZ middle = MakeXYZ((field.BoundBox2D[0].x + field.BoundBox2D[1].x) / 2,
                              (field.BoundBox2D[0].y + field.BoundBox2D[1].y) / 2, 0);
  TTriang* last = nullptr;
  field.TriangleInPoint(middle, last);
  field.NodeOfPoint(middle);
}

// The four texts as one, one text a line, and back.
std::string Joined(const TSavedTexts& texts) {
  return texts.nodes + "\n" + texts.ribs + "\n" + texts.liveRibs + "\n" + texts.triangles;
}
TSavedTexts Split(const std::string& joined) {
  const TInputLines lines(joined);
  return {lines[kNodesLine], lines[kRibsLine], lines[kLiveRibsLine], lines[kTrianglesLine]};
}

// The field written and read back: the text of a field read from a written text.
TSavedTexts Reread(const TSavedTexts& written) {
  auto again = PlanField();
  ExpectTrue(ReadSavedForm(written, *again), "a written field cannot be read: " + Joined(written));
  return TextsOf(*again);
}


}  // namespace

void RunFieldSavedForm(std::string_view input) {
  TQuietUser user;
  const TInputLines lines(input);
  const TSavedTexts texts{lines[kNodesLine], lines[kRibsLine], lines[kLiveRibsLine], lines[kTrianglesLine]};
  auto field = PlanField();
  if (!ReadSavedForm(texts, *field)) {
    ExpectTrue(field->NodesList.Empty() && field->RibsList.Empty() && field->TrianglesList.Empty(),
               "a saved form that failed changed the field");
    return;
  }
  field->StrToValuesNames(lines[kNamesLine]);
  FillSeries(*field, field->ValuesNames.empty() ? std::vector<std::string>{"La"} : field->ValuesNames);
  UseField(*field);
  // Coordinates are written to the millimetre, and a triangle whose rounded corners no longer
  // turn is left out once.
  ExpectSettled(
      Joined(TextsOf(*field)), [](const std::string& t) { return Joined(Reread(Split(t))); },
      "the saved form of a field read back");
}

namespace {

// The field every values file is read into: a 20 m square at a 5 m step, two series.
std::unique_ptr<TDelone> ValuesField() {
  auto field = std::make_unique<TDelone>();
  const TAXYZ square = {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 20, 0), MakeXYZ(0, 20, 0)};
  field->SetLimits(square, 5, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 0);
  FillSeries(*field, {"La", "La ночь"});
  return field;
}

// Every value of every node, bit for bit.
std::vector<std::uint64_t> ValueBits(const TDelone& field) {
  std::vector<std::uint64_t> bits;
  for (const TNode* n : field.NodesList)
    for (double v : n->Values) bits.push_back(std::bit_cast<std::uint64_t>(v));
  return bits;
}

}  // namespace

void RunFieldValues(std::string_view input) {
  TQuietUser user;
  const TScratchFile file(input, ".hgC");
  auto field = ValuesField();
  const std::vector<std::uint64_t> before = ValueBits(*field);
  const TValuesFileLoad load = field->LoadValuesFile(file.Path());
  if (load == TValuesFileLoad::Failed) {
    ExpectTrue(ValueBits(*field) == before && field->ValuesFileName.empty(),
               "a values file that failed changed the field");
    return;
  }
  for (int series = 0; series < static_cast<int>(field->ValuesNames.size()); ++series) {
    field->ChangeValueIndex(series);
    field->MakeIsolines();
    field->MakeColorTriangs(field->IsolinesStep, true);
  }
  // Saved and read into the same field again, every value comes back bit for bit.
  const TScratchFile saved("", ".hgC");
  ExpectTrue(field->SaveValuesFile(saved.Path()), "the values file cannot be saved");
  auto again = ValuesField();
  ExpectTrue(again->LoadValuesFile(saved.Path()) == TValuesFileLoad::Complete, "a saved values file is short");
  ExpectTrue(ValueBits(*again) == ValueBits(*field), "values read back differ");
}

namespace {

// The world a field file is read into: a flat relief under the seeds' fields.
std::unique_ptr<TWorld> FieldWorld() {
  auto world = std::make_unique<TWorld>();
  world->AddSimpleRelief(MakeXYZ(-50, -50, 0), MakeXYZ(350, 350, 0));
  return world;
}

TDelone* ReadFieldFile(TWorld& world, const std::string& path) {
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  return reader.LoadDeloneFromXML(path, &world, true);
}

}  // namespace

// The input is the field document, then a NUL byte and the bytes of its values file; without a
// NUL byte the field has no values file.
void RunFieldFile(std::string_view input) {
  TQuietUser user;
  const std::size_t cut = input.find('\0');
  const TScratchFile file(input.substr(0, cut), ".hgd");
  std::optional<TScratchFile> values;
  if (cut != std::string_view::npos) values.emplace(TScratchFile::TAtPath{FieldValuesPath(file.Path())}, input.substr(cut + 1));
  auto world = FieldWorld();
  TDelone* field = ReadFieldFile(*world, file.Path());
  if (field == nullptr) {
    ExpectTrue(world->DeloneList.empty(), "a field file that failed left a field in the world");
    return;
  }
  ExpectTrue(world->DeloneList.size() == 1 && world->DeloneList[0].get() == field, "a field read is not the world's");
  if (!field->ValuesNames.empty()) UseField(*field);
  // Saved and read into a new world, the field comes back with every value bit for bit.
  const TScratchFile saved("", ".hgd");
  const TScratchFile savedValues(TScratchFile::TAtPath{FieldValuesPath(saved.Path())}, "");
  {
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    ExpectTrue(writer.SaveDeloneToXML(*field, *world, saved.Path()), "a field read cannot be saved");
  }
  auto again = FieldWorld();
  const TDelone* reread = ReadFieldFile(*again, saved.Path());
  ExpectTrue(reread != nullptr, "a saved field cannot be read");
  ExpectTrue(reread->NodesList.Count() == field->NodesList.Count(), "a saved field read back has other nodes");
  ExpectTrue(ValueBits(*reread) == ValueBits(*field), "a saved field's values read back differ");
}

void RunIsolineStyles(std::string_view input) {
  TQuietUser user;
  auto field = PlanField();
  try {
    field->IsolineVisualStylesFromJSONString(std::string(input));
  } catch (const std::exception&) {
    // A list that cannot be read reaches the field file's reader, which reports the file; the
    // styles read before the bad one stay, as the field keeps them.
    return;
  }
  for (const TIsolineVisualStyle& style : field->IsolineVisualStyles) field->IsolinesVisualStyleByVal(style.val);
  ExpectSettled(
      field->IsolineVisualStylesToJSONString(),
      [](const std::string& written) {
        auto again = PlanField();
        again->IsolineVisualStylesFromJSONString(written);
        return again->IsolineVisualStylesToJSONString();
      },
      "isoline styles read back");
}

}  // namespace fuzzing
