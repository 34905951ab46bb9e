// The plan file import: an older two-dimensional document (root "plan", extension ".axl") that
// holds the site extent, the drawing grid, an optional background photograph and named layers
// with noise sources, calculation points and "shields" (screens, buildings and forest strips
// drawn as outlines with heights). It fills a new, empty world; plan files are never written.
//
// Plan files are often declared windows-1251; the document layer converts them to UTF-8.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/Offsets.h"
#include "core/Triangulation.h"
#include "platform/JpegImage.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

using platform::XmlElement;

namespace {

constexpr std::string_view kPlanElement = "plan";
// The grid of an imported plan is grey.
constexpr int kPlanNetColor = 8421504;
// A screen without a thickness is 0.3 m thick.
constexpr double kDefaultShieldWidth = 0.3;
// The walls of a building made from a plan outline stand upright.
constexpr double kUprightWalls = 90;
// The background lies just above the flat relief.
constexpr double kBackgroundHeight = 0.1;
constexpr int kShieldScreen = 0;
constexpr int kShieldBuilding = 1;
constexpr int kShieldForest = 2;
// The eight reflection bands of a shield are 63 to 8000 Hz.
constexpr std::size_t kShieldBands = 8;

// The reflection of a shield by band (63 to 8000 Hz): "Kspec" when "usespec" is set, a band
// without a value taking "Kall"; else "Kall" in every band.
std::array<double, kShieldBands> ShieldBands(XmlElement Node, double kall, bool usespec) {
  std::array<double, kShieldBands> bands;
  bands.fill(kall);
  if (!usespec) return bands;
  const std::vector<double> given = TXMLReader::StrToRealArr(TXMLReader::ReadByName(Node, "Kspec")).Arr;
  std::copy_n(given.begin(), std::min(given.size(), kShieldBands), bands.begin());
  return bands;
}

void SetReflection(TBody& body, bool usespec, double kall, const std::array<double, kShieldBands>& bands) {
  TSoundKoef& koef = body.GlobalWallProps.SoundProps.Reflection.Koef;
  koef.isOktav = usespec;
  koef.EqVal = kall;
  std::copy(bands.begin(), bands.end(), koef.OktavVals.begin() + 1);
  koef.OktavVals[0] = koef.OktavVals[1];
  body.ApplyGlobalWallProps();
}

// An outline untangled and counter-clockwise; empty when nothing is left of it.
TAXYZ PlanOutline(const TAXYZ& points) {
  TAXYZ outline = RemoveSelfIntersections(points);
  if (!outline.empty() && !IsPolygonCCW3D(outline)) ReversePoints(outline);
  return outline;
}

}  // namespace

bool TXMLReader::LoadPlanFromXML(const std::string& fName) {
  const XmlElement root = OpenDocument(*AcXML, fName, kPlanElement);
  if (!root) return false;
  bool imported = true;
  try {
    ReadPlanHeader(root, fName);
    ReadPlanBackground(root);
    ImportChosenLayers(root);
    CurWorld->CalcLimits();
    if (CurWorld->Relief) CurWorld->Relief->SetReliefBounds();
  } catch (...) {
    imported = false;
    AddNotice(ProjectLoadFailedMessage());
  }
  AcXML->Clear();
  return imported;
}

void TXMLReader::ReadPlanHeader(XmlElement root, const std::string& fName) {
  TWorld& world = *CurWorld;
  world.Name = ReadByName(root, "Name");
  world.FileName = fName;
  world.BoundBox[0].x = ReadReal(root, "Xmin");
  world.BoundBox[0].y = ReadReal(root, "Ymin");
  world.BoundBox[1].x = ReadReal(root, "Xmax");
  world.BoundBox[1].y = ReadReal(root, "Ymax");
  world.CalcLimits();
  world.MakeInitialBodiesGroups();
  world.AddSimpleRelief(world.BoundBox[0], world.BoundBox[1]);
  TNetOptions& net = world.NetOptions;
  net.ShowNet = ReadBool(root, "isDrawNet");
  net.Step = MakeXYZ(ReadReal(root, "Xstep"), ReadReal(root, "Ystep"), ReadReal(root, "Xstep"));
  net.SubStep = MakeXYZ(ReadReal(root, "Xsubstep"), ReadReal(root, "Ysubstep"), ReadReal(root, "Xsubstep"));
  net.ShowDigits = ReadBool(root, "showDigits");
  net.ShowSubNet = ReadBool(root, "showsubnet");
  net.NetMin.x = ReadReal(root, "NetXmin");
  net.NetMin.y = ReadReal(root, "NetYmin");
  net.NetLen.x = ReadReal(root, "NetXmax");
  net.NetLen.y = ReadReal(root, "NetYmax");
  net.Color = kPlanNetColor;
}

void TXMLReader::ReadPlanBackground(XmlElement root) {
  const std::string stored = ReadByName(root, "IFileName");
  if (stored.empty()) return;
  const std::string path = LocateStoredFile(stored, XMLFileDir);
  if (path.empty()) {
    AddNotice("Не найден файл подложки: " + stored + "\n\r" + "Подложка отключена!");
    return;
  }
  platform::JpegSize size;
  if (!platform::ReadJpegSize(path, size)) {
    AddNotice("Файл подложки \"" + path + "\n\r" +
              "\" повреждён или не соответствует формату JPEG! Подложка отключена!");
    return;
  }
  const TXYZ low = MakeXYZ(ReadReal(root, "IXmin"), ReadReal(root, "IYmin"), 0);
  const TXYZ high = MakeXYZ(ReadReal(root, "IXmax"), ReadReal(root, "IYmax"), 0);
  auto raster = std::make_unique<TGLSRaster>(path, CurWorld);
  raster->ParentWorld = CurWorld;
  raster->FileName = path;
  raster->RasterWidth = size.Width;
  raster->RasterHeight = size.Height;
  raster->Ratio = static_cast<double>(size.Height) / size.Width;
  raster->RealWidth = high.x - low.x;
  raster->RealHeight = high.y - low.y;
  raster->Centroid = MakeXYZ((low.x + high.x) / 2, (low.y + high.y) / 2, kBackgroundHeight);
  raster->DownLeft = low;
  raster->Ang = MakeXYZ(0, 0, 0);
  raster->Alfa = 1.0;
  raster->NoImageFile = false;
  raster->Loaded = true;
  raster->Visible = ReadBool(root, "Ivisible");
  CurWorld->Textures.push_back(std::move(raster));
}

// Every layer that is not of type 0 is offered under its name; the chosen ones are read in the
// order chosen. The chooser names positions among the offered layers, so two layers of one name
// are told apart.
void TXMLReader::ImportChosenLayers(XmlElement root) {
  std::vector<XmlElement> offered;
  std::vector<std::string> names;
  for (XmlElement layer : root.Children()) {
    if (layer.Name() != "layer" || ReadInt(layer, "LayerType") == 0) continue;
    offered.push_back(layer);
    names.push_back(ReadByName(layer, "LayerName"));
  }
  if (!LayerChooser) return;
  const std::optional<std::vector<int>> chosen = LayerChooser(names);
  if (!chosen) return;
  for (int position : *chosen) {
    if (position < 0 || static_cast<std::size_t>(position) >= offered.size()) continue;
    LoadLayerFromXML(offered[static_cast<std::size_t>(position)]);
  }
}

bool TXMLReader::LoadLayerFromXML(XmlElement Node) {
  if (ReadInt(Node, "LayerType") == 0) return true;
  try {
    return LoadSoundsFromXML(Node.FirstChild("Sounds")) && LoadMicrofsFromXML(Node.FirstChild("Microfs")) &&
           LoadShieldsFromXML(Node.FirstChild("Shields"));
  } catch (...) {
    return false;
  }
}

bool TXMLReader::LoadShieldsFromXML(XmlElement Node) {
  for (XmlElement item : Node.Children()) {
    if (item.Name() != "Shield") continue;
    try {
      BuildShield(item);
    } catch (...) {
      // The element is skipped and counted; the next one is read.
      CountDropped(item);
    }
  }
  return true;
}

void TXMLReader::BuildShield(XmlElement Node) {
  TWorld& world = *CurWorld;
  const int tip = ReadInt(Node, "ShieldTip");
  double width = ReadReal(Node, "ShieldWidth");
  if (width == 0) width = kDefaultShieldWidth;
  const double H = ReadReal(Node, "H");
  const double UpH = ReadReal(Node, "UpH");
  const double kall = ReadReal(Node, "Kall");
  const bool usespec = ReadBool(Node, "usespec");
  const std::array<double, kShieldBands> bands = ShieldBands(Node, kall, usespec);
  TAXYZ outline = StrToAXYZ(ReadByName(Node, "XY"));
  if (outline.size() < 2) return;
  for (TXYZ& p : outline) p.z = H;

  TBody* body = nullptr;
  switch (tip) {
    case kShieldScreen: {
      if (ReadBool(Node, "closed") && !IsPolygonCCW3D(outline)) ReversePoints(outline);
      TPolyLineBody* line = world.AddPolyLineBody(outline, kPolyLineScreen, nullptr);
      if (line == nullptr) return;
      TEditOutcome made;
      body = MakeScreenOrDropAxis(*line, UpH, width, made);
      for (std::string& message : made.messages) AddNotice(std::move(message));
      // A screen that could not be built is missing from the plan read: the opening tells so.
      if (body == nullptr) CountDropped(Node);
      break;
    }
    case kShieldBuilding: {
      const TAXYZ house = PlanOutline(outline);
      if (house.empty()) return;
      std::vector<TRealXY> plan;
      for (const TXYZ& p : house) plan.push_back(TRealXY{p.x, p.y});
      body = world.AddSimpleHouse(H, UpH, kUprightWalls, plan, ReadByName(Node, "Name"));
      break;
    }
    case kShieldForest: {
      const TAXYZ strip = PlanOutline(outline);
      if (strip.empty()) return;
      TPolygonBody* area = world.AddPolygonBody(strip, kPolygonForest);
      if (area == nullptr) return;
      area->Height = UpH;
      area->MakeForestBody(UpH, kBodyForest);
      // Only the forest body stays.
      world.DeletePolygonBody(area);
      return;
    }
    default:
      return;
  }
  if (body != nullptr) SetReflection(*body, usespec, kall, bands);
}
