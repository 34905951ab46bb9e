#include "support/EzdxfReader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "support/TestPaths.h"

namespace testsupport {

namespace {

// Debian's interpreter: its python3-ezdxf, whatever interpreter comes first on the path.
constexpr const char* kPython = "/usr/bin/python3";

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  entity.text = e.value("text", std::string());
  for (const auto& p : e.value("points", nlohmann::json::array()))
    entity.points.push_back({p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()});
  return entity;
}

}  // namespace

EzdxfDocument ReadDxfWithEzdxf(const std::filesystem::path& file, const std::filesystem::path& picture) {
  const TempDir scratch;
  const std::filesystem::path errors = scratch / "stderr.txt";
  std::string command = std::string(kPython) + " " + Quoted((SourceDir() / "tests" / "support" / "ezdxf_check.py").string()) +
                        " " + Quoted(file.string());
  if (!picture.empty()) command += " " + Quoted(picture.string());
  command += " 2>" + Quoted(errors.string());
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot start " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  const int status = pclose(pipe.release());
  if (status != 0) throw std::runtime_error("ezdxf refused " + file.string() + ":\n" + ReadText(errors));
  const nlohmann::json answer = nlohmann::json::parse(out);
  EzdxfDocument doc;
  doc.version = answer.at("version").get<std::string>();
  doc.errors = answer.at("errors").get<std::vector<std::string>>();
  doc.fixes = answer.at("fixes").get<std::vector<std::string>>();
  doc.layers = answer.at("layers").get<std::vector<std::string>>();
  for (const auto& e : answer.at("entities")) doc.entities.push_back(EntityOf(e));
  doc.inked = answer.value("inked", 0);
  return doc;
}

}  // namespace testsupport
