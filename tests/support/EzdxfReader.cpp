/*
 * Turns the JSON answer of a Python script running ezdxf into EzdxfDocument and EzdxfEntity
 * values, and has a second script write test drawings. Both public readers go through Read, which
 * builds the script's arguments, parses its output and converts each entity with EntityOf. Keys
 * the script must deliver are fetched with at(), which throws when they are missing, while those
 * that depend on the entity's kind fall back to defaults.
 */
#include "support/EzdxfReader.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DebianPython.h"

namespace testsupport {

namespace {

std::array<double, 3> PointOf(const nlohmann::json& p) {
  return {p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()};
}

// Kind and layer are required; the rest may be absent, as a circle has no text and a line no
// radius. A key that is present with the wrong type still throws. The default colour 256 is DXF's
// "by layer".
EzdxfEntity EntityOf(const nlohmann::json& e) {
  EzdxfEntity entity;
  entity.kind = e.at("kind").get<std::string>();
  entity.layer = e.at("layer").get<std::string>();
  entity.color = e.value("color", 256);
  entity.closed = e.value("closed", false);
  entity.is3d = e.value("is3d", false);
  entity.elevation = e.value("elevation", 0.0);
  entity.thickness = e.value("thickness", 0.0);
  entity.radius = e.value("radius", 0.0);
  entity.start = e.value("start", 0.0);
  entity.end = e.value("end", 0.0);
  entity.text = e.value("text", std::string());
  entity.height = e.value("height", 0.0);
  entity.rotation = e.value("rotation", 0.0);
  for (const auto& p : e.value("points", nlohmann::json::array())) entity.points.push_back(PointOf(p));
  for (const auto& p : e.value("box", nlohmann::json::array())) entity.box.push_back(PointOf(p));
  for (const auto& b : e.value("bulges", nlohmann::json::array())) entity.bulges.push_back(b.get<double>());
  for (const auto& a : e.value("arcs", nlohmann::json::array())) {
    // A null marks a straight segment. It is stored as an empty optional rather than skipped, so
    // that arcs[i] stays the arc of segment i.
    if (a.is_null()) {
      entity.arcs.emplace_back();
    } else {
      entity.arcs.push_back(std::array<double, 5>{a.at(0).get<double>(), a.at(1).get<double>(),
                                                  a.at(2).get<double>(), a.at(3).get<double>(),
                                                  a.at(4).get<double>()});
    }
  }
  return entity;
}

// The option goes before the file, and the picture is passed only when named: expanding "a.dxf"
// without a picture gives "--expand", "a.dxf".
EzdxfDocument Read(const std::filesystem::path& file, const std::filesystem::path& picture, bool expand) {
  std::vector<std::string> arguments;
  if (expand) arguments.push_back("--expand");
  arguments.push_back(file.string());
  if (!picture.empty()) arguments.push_back(picture.string());
  const nlohmann::json answer = nlohmann::json::parse(
      RunDebianPython(SupportScript("ezdxf_check.py"), arguments, "ezdxf refused " + file.string()));
  EzdxfDocument doc;
  doc.version = answer.at("version").get<std::string>();
  doc.errors = answer.at("errors").get<std::vector<std::string>>();
  doc.fixes = answer.at("fixes").get<std::vector<std::string>>();
  doc.layers = answer.at("layers").get<std::vector<std::string>>();
  doc.extents = {PointOf(answer.at("extents").at(0)), PointOf(answer.at("extents").at(1))};
  for (const auto& [name, color] : answer.at("layer_colors").items())
    doc.layerColors[name] = color.get<int>();
  // JSON object keys are strings, so the colour index is converted back to a number: "7" becomes
  // key 7.
  for (const auto& [aci, rgb] : answer.at("rgb").items())
    doc.rgb[std::stoi(aci)] = rgb.get<std::array<int, 3>>();
  for (const auto& e : answer.at("entities")) doc.entities.push_back(EntityOf(e));
  doc.inked = answer.value("inked", 0);
  return doc;
}

}  // namespace

EzdxfDocument ReadDxfWithEzdxf(const std::filesystem::path& file, const std::filesystem::path& picture) {
  return Read(file, picture, false);
}

// The empty path means that no picture is rendered.
EzdxfDocument ReadExpandedDxfWithEzdxf(const std::filesystem::path& file) {
  return Read(file, {}, true);
}

void WriteDxfWithEzdxf(const std::string& drawing, const std::string& release,
                       const std::filesystem::path& file) {
  RunDebianPython(SupportScript("ezdxf_write.py"), {drawing, release, file.string()},
                  "ezdxf could not write the drawing " + drawing + " in " + release);
}

}  // namespace testsupport
