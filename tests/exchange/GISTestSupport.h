#pragma once
// Shared by the tests of the GIS import: layers written through GDAL into a test's folder and a
// shell that stands in for the main window (its open projects, the plan bounds dialog, the new
// projects it shows and the object tree).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "exchange/GISImport.h"
#include "exchange/GISLayer.h"
#include "support/GdalLayers.h"
#include "support/TestPaths.h"
#include "world/Architect.h"

namespace gistest {

// A closed square ring in WKT coordinates, clockwise when cw.
inline std::string SquareRing(double x, double y, double side, bool cw) {
  auto p = [](double a, double b) { return std::to_string(a) + " " + std::to_string(b); };
  const std::string a = p(x, y);
  const std::string b = cw ? p(x, y + side) : p(x + side, y);
  const std::string c = p(x + side, y + side);
  const std::string d = cw ? p(x + side, y) : p(x, y + side);
  return "(" + a + "," + b + "," + c + "," + d + "," + a + ")";
}

inline testsupport::GdalLayerFeature Feature(std::string wkt, std::optional<std::string> name,
                                             std::optional<std::string> h, std::optional<std::string> base) {
  return {std::move(wkt), {std::move(name), std::move(h), std::move(base)}};
}

// Writes the layer into the folder under the file name and reads it back.
inline std::unique_ptr<TGISLayer> WriteAndOpen(const testsupport::TempDir& dir, const std::string& fileName,
                                               const testsupport::GdalLayerSpec& spec) {
  testsupport::WriteGdalLayer(dir / fileName, spec);
  return TGISLayer::Open((dir / fileName).string());
}

// Four clockwise squares 20 m apart, H 12 and BASE 3, named A to D: "houses.shp".
inline testsupport::GdalLayerSpec Houses() {
  testsupport::GdalLayerSpec spec;
  spec.geometryType = "POLYGON";
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    spec.features.push_back(Feature("POLYGON (" + SquareRing(20.0 * i, 0, 10, true) + ")", names[i], "12", "3"));
  }
  return spec;
}

// A world with the four initial groups and a flat relief over 0..200 x 0..200.
inline std::unique_ptr<TWorld> OpenProject(const std::string& name) {
  auto world = std::make_unique<TWorld>();
  world->Name = name;
  world->MakeInitialBodiesGroups();
  world->BoundBox = {MakeXYZ(-50, -50, 0), MakeXYZ(250, 250, 0)};
  world->AddSimpleRelief(world->BoundBox[0], world->BoundBox[1]);
  return world;
}

class FakeShell : public IGISImportShell {
 public:
  std::vector<TWorld*> OpenWorlds() const override {
    std::vector<TWorld*> worlds;
    for (const auto& w : worlds_) worlds.push_back(w.get());
    return worlds;
  }
  std::optional<std::array<TXYZ, 2>> AskPlanBounds(const std::array<TXYZ, 2>& extents) override {
    asked.push_back(extents);
    if (!confirm) return std::nullopt;
    return bounds ? *bounds : extents;
  }
  TWorld* ShowNewWorld(std::unique_ptr<TWorld> world) override {
    shownBounds.push_back(world->BoundBox);
    shownGroups.push_back(world->BodiesGroups.size());
    if (world->Relief == nullptr) world->AddSimpleRelief(world->BoundBox[0], world->BoundBox[1]);
    worlds_.push_back(std::move(world));
    ++shownNew;
    return worlds_.back().get();
  }
  void ShowInObjectTree(TWorld* world) override { treeWorlds.push_back(world); }
  // Asked of the person the test scripts, as the import window asks.
  platform::Answer AskFarLayer(const std::string& question) override {
    return platform::UI().AskYesNoCancel(question);
  }
  bool AskLayerInDegrees(const std::string& question) override { return platform::AskYes(question); }

  TWorld* Add(std::unique_ptr<TWorld> world) {
    worlds_.push_back(std::move(world));
    return worlds_.back().get();
  }
  TWorld* World(std::size_t i) const { return worlds_.at(i).get(); }
  std::size_t Count() const { return worlds_.size(); }

  // The answer of the plan bounds dialog: confirmed with the bounds (the extents shown when
  // none), or not confirmed.
  bool confirm = true;
  std::optional<std::array<TXYZ, 2>> bounds;
  std::vector<std::array<TXYZ, 2>> asked;
  std::vector<TWorld*> treeWorlds;
  // The bounds and the number of body groups of each new project when it was shown.
  std::vector<std::array<TXYZ, 2>> shownBounds;
  std::vector<std::size_t> shownGroups;
  int shownNew = 0;

 private:
  std::vector<std::unique_ptr<TWorld>> worlds_;
};

}  // namespace gistest
