// Fuzz entries of the readers that fill a world: the text mesh imported into a relief, body and
// storey snapshots as the project file carries them, the topology, camera and bookmark texts, and
// the project file itself. Each input gets a world of its own.

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace fuzzing {

// ---- Text mesh ----------------------------------------------------------------------------------

void RunMeshReader(std::string_view input) {
  TQuietUser user;
  const TScratchFile file(input, ".obj");
  TINData mesh;
  if (!mesh.LoadTIN(file.Path())) {
    ExpectTrue(mesh.TinVectors.empty() && mesh.TinFaces.empty(), "a mesh that failed kept vertices or faces");
    return;
  }
  const int count = static_cast<int>(mesh.TinVectors.size());
  for (const auto& face : mesh.TinFaces)
    for (int index : face) ExpectTrue(index >= 0 && index < count, "a face names a vertex the mesh lacks");
  mesh.Describe();
  // The mesh import of a relief reads the file again and lays the mesh into the relief.
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
  world.Relief = relief;
  platform::HeadlessFeedback feedback;
  relief->AddTIN(file.Path(), true, 1, feedback);
}

// ---- Body and storey snapshots ------------------------------------------------------------------

namespace {

// One text form of a snapshot: its writer and its reader.
template <typename Snapshot>
struct TTextForm {
  std::string (Snapshot::*gen)() const;
  void (Snapshot::*fill)(std::string_view);
};

// The body's texts in the order of the input's lines.
constexpr TTextForm<TBodyGeometry> kBodyForms[] = {
    {&TBodyGeometry::GenVertsString, &TBodyGeometry::FillVerts},
    {&TBodyGeometry::GenEdgesString, &TBodyGeometry::FillEdges},
    {&TBodyGeometry::GenFacesString, &TBodyGeometry::FillFaces},
    {&TBodyGeometry::GenWallsString, &TBodyGeometry::FillWalls},
    {&TBodyGeometry::GenWallPropsString, &TBodyGeometry::FillWallProps},
    {&TBodyGeometry::GenGValsString, &TBodyGeometry::FillGvals},
};

constexpr TTextForm<TFloorGeometry> kStoreyForms[] = {
    {&TFloorGeometry::GenVertsString, &TFloorGeometry::FillVerts},
    {&TFloorGeometry::GenBoundString, &TFloorGeometry::FillBound},
    {&TFloorGeometry::GenRoomWallsString, &TFloorGeometry::FillRoomWalls},
    {&TFloorGeometry::GenGapsString, &TFloorGeometry::FillGaps},
    {&TFloorGeometry::GenFloorGapsString, &TFloorGeometry::FillFloorGaps},
    {&TFloorGeometry::GenRoomsString, &TFloorGeometry::FillRooms},
    {&TFloorGeometry::GenRoomWallPropsString, &TFloorGeometry::FillRoomWallProps},
    {&TFloorGeometry::GenGapPropsString, &TFloorGeometry::FillGapProps},
};

constexpr TTextForm<TPolyLineBodyGeometry> kPolyLineForms[] = {
    {&TPolyLineBodyGeometry::GenVertsString, &TPolyLineBodyGeometry::FillVerts},
};

constexpr TTextForm<TPolygonBodyGeometry> kPolygonForms[] = {
    {&TPolygonBodyGeometry::GenVertsString, &TPolygonBodyGeometry::FillVerts},
    {&TPolygonBodyGeometry::GenEdgesString, &TPolygonBodyGeometry::FillEdges},
    {&TPolygonBodyGeometry::GenFacesString, &TPolygonBodyGeometry::FillFaces},
};

// The snapshot's texts, one a line.
template <typename Snapshot, std::size_t N>
std::string TextsOf(const Snapshot& snapshot, const TTextForm<Snapshot> (&forms)[N]) {
  std::string texts;
  for (const auto& form : forms) texts += (snapshot.*form.gen)() + "\n";
  return texts;
}

// A snapshot filled from the lines of the texts, from line `first` on.
template <typename Snapshot, std::size_t N>
Snapshot SnapshotOf(const TInputLines& lines, std::size_t first, const TTextForm<Snapshot> (&forms)[N]) {
  Snapshot snapshot;
  for (std::size_t k = 0; k < N; ++k) (snapshot.*forms[k].fill)(lines[first + k]);
  return snapshot;
}

// A body of that kind restored from the texts (lines from `first` on) into the world; the texts
// of what it holds then.
std::string RestoredBody(TWorld& world, std::uint8_t kind, const TInputLines& lines, std::size_t first = 0) {
  auto body = std::make_unique<TBody>(kind);
  if (body->RestoreBodyGeometry(SnapshotOf(lines, first, kBodyForms), false)) {
    const TBody* added = world.AddBody(std::move(body), true);
    return TextsOf(added->MakeBodyGeometry(), kBodyForms);
  }
  return TextsOf(body->MakeBodyGeometry(), kBodyForms);
}

// The kind of body from the first byte of its line: relief, building, road, screen, forest,
// porous body.
std::uint8_t BodyKind(const std::string& line) {
  constexpr int kKinds = 6;
  return static_cast<std::uint8_t>(line.empty() ? kBodyBuilding : static_cast<unsigned char>(line[0]) % kKinds);
}

// The texts restored into a new storey of the building; the texts of what it holds then.
std::string RestoredStorey(TBody& building, const TInputLines& lines) {
  TFloor* floor = interiortest::AddPlainFloor(building, interiortest::Rect(0, 0, 20, 10), 0, 3);
  floor->RestoreFloorGeometry(SnapshotOf(lines, 0, kStoreyForms));
  return TextsOf(floor->MakeFloorGeometry(), kStoreyForms);
}

// Whether an object took its snapshot: a polyline says so, a polygon returns its outcome.
bool Took(bool restored) { return restored; }
bool Took(const TEditOutcome& restored) { return restored.done; }

// A new polyline or polygon object restored from the texts (lines from `first` on); the texts of
// what it holds then. An object the texts cannot make is reported and dropped by the readers.
template <typename Object, typename Snapshot, std::size_t N>
std::string RestoredObject(const TInputLines& lines, std::size_t first, const TTextForm<Snapshot> (&forms)[N]) {
  Object object;
  if (!Took(object.RestoreBodyGeometry(SnapshotOf(lines, first, forms)))) return {};
  return TextsOf(object.MakeBodyGeometry(), forms);
}

template <typename Object, typename Snapshot, std::size_t N>
void ExpectObjectSettles(const TInputLines& lines, const TTextForm<Snapshot> (&forms)[N]) {
  ExpectSettled(
      RestoredObject<Object>(lines, 1, forms),
      [&](const std::string& written) { return RestoredObject<Object>(TInputLines(written), 0, forms); },
      "a polyline or polygon snapshot read back");
}

}  // namespace

// Line 0 the kind of body, then its texts one a line. Written, the body reads back to what it
// wrote from the second writing on: coordinates are rounded once, and what the rounding spoils
// is dropped once.
void RunBodySnapshot(std::string_view input) {
  TQuietUser user;
  const TInputLines lines(input);
  const std::uint8_t kind = BodyKind(lines[0]);
  TWorld world;
  world.MakeDefaultsCurrent();
  ExpectSettled(
      RestoredBody(world, kind, lines, 1),
      [&](const std::string& written) { return RestoredBody(world, kind, TInputLines(written)); },
      "a body snapshot read back");
}

// The storey's texts one a line, restored into a storey of a building.
void RunStoreySnapshot(std::string_view input) {
  TQuietUser user;
  interiortest::BuildingWorld building(20, 10, 9);
  ExpectSettled(
      RestoredStorey(*building.body, TInputLines(input)),
      [&](const std::string& written) { return RestoredStorey(*building.body, TInputLines(written)); },
      "a storey snapshot read back");
}

// Line 0 the kind of object (a first byte that is odd: a polygon, else a polyline), then its
// texts one a line.
void RunObjectSnapshot(std::string_view input) {
  TQuietUser user;
  const TInputLines lines(input);
  const std::string kind = lines[0];
  if (!kind.empty() && static_cast<unsigned char>(kind[0]) % 2 == 1)
    ExpectObjectSettles<TPolygonBody>(lines, kPolygonForms);
  else
    ExpectObjectSettles<TPolyLineBody>(lines, kPolyLineForms);
}

// ---- Topology, camera and bookmark texts --------------------------------------------------------

namespace {

// A world of four buildings in a row, the topology text read into it; the text it writes then.
std::string ReadTopology(const std::string& text) {
  TWorld world;
  for (int i = 0; i < 4; ++i) bodytest::AddBuilding(world, 20.0 * i, 0, 20.0 * i + 10, 10, 0, 9);
  world.RestoreTopologyFromStr(text);
  world.RestoreChildBodyes();
  return world.GenTopologyStr();
}

std::string ReadCamera(const std::string& text) {
  TGLSCameraPosition position;
  position.FromString(text);
  return position.ToString();
}

// The bookmarks of a "Bookmarks" element read into a new world; the element it writes then (none
// for a text that is no XML).
std::string ReadBookmarks(const std::string& xml) {
  platform::XmlDocument doc;
  if (!doc.LoadBytes(xml)) return {};
  TWorld world;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  reader.LoadBookmarksFromXML(doc.DocumentElement());
  platform::XmlDocument written;
  reader.SaveBookmarksToXML(written.CreateDocumentElement("Bookmarks"));
  return written.SaveToString();
}

}  // namespace

// Line 0 the topology text, line 1 a camera position, the rest a "Bookmarks" element. Links come
// back in the order the reader makes them, so the topology text settles at the second writing.
void RunTopologyTexts(std::string_view input) {
  TQuietUser user;
  const TInputLines lines(input);
  ExpectSettled(lines[0], ReadTopology, "topology read back");
  ExpectSettled(lines[1], ReadCamera, "camera position read back");
  const std::size_t rest = std::min(input.size(), lines[0].size() + lines[1].size() + 2);
  ExpectSettled(std::string(input.substr(rest)), ReadBookmarks, "bookmarks read back");
}

// ---- Project file -------------------------------------------------------------------------------

namespace {

std::string DocumentOf(TWorld& world) {
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ExpectTrue(reader.SaveWorldToXMLDoc(doc), "a world read from a project cannot be written");
  return doc.SaveToString();
}

TWorldReadStatus ReadProject(TWorld& world, const std::string& path) {
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  return reader.LoadWorldFromXML(path);
}

// A project the program wrote, read into a new world: it reads completely; the document that
// world writes.
std::string ReadWrittenProject(const std::string& written) {
  const TScratchFile file(written, ".hgw");
  TWorld world;
  ExpectTrue(ReadProject(world, file.Path()) == TWorldReadStatus::Ok, "a written project reads in part");
  return DocumentOf(world);
}

// The stream form that copying between worlds uses: written and read back completely.
void CopyThroughStream(TWorld& world) {
  std::stringstream stream;
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ExpectTrue(reader.SaveWorldToStream(stream), "a world cannot be written to a stream");
  TWorld copy;
  platform::XmlDocument copyDoc;
  TXMLReader copyReader(copyDoc);
  copyReader.CurWorld = &copy;
  ExpectTrue(copyReader.LoadWorldFromStream(stream), "a world's stream cannot be read");
}

}  // namespace

void RunProjectFile(std::string_view input) {
  TQuietUser user;
  const TScratchFile file(input, ".hgw");
  TWorld world;
  const std::string untouched = DocumentOf(world);
  if (ReadProject(world, file.Path()) == TWorldReadStatus::Failed) {
    ExpectSame(DocumentOf(world), untouched, "a project that failed changed the world");
    return;
  }
  // A record the file lacks takes the commander's default, whose unlinked data-source reference
  // is written as the database id 0 and read back as the default source: the text settles at
  // the second writing.
  ExpectSettled(DocumentOf(world), ReadWrittenProject, "a project read back");
  CopyThroughStream(world);
}

}  // namespace fuzzing
