#pragma once
// DXF files as ezdxf reads them (Debian's python3-ezdxf): the reader many CAD tools are built on,
// independent of the program's own. Its recovering reader and auditor judge the file as a user's
// CAD program would; its drawing add-on renders the model space to a picture.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct EzdxfEntity {
  std::string kind;
  std::string layer;
  int color = 256;
  // Polylines: closed, 3D or plan, and a plan polyline's elevation and thickness.
  bool closed = false;
  bool is3d = false;
  double elevation = 0;
  double thickness = 0;
  double radius = 0;
  std::string text;
  // Vertices, a circle's centre, a text's insertion point, a line's two ends.
  std::vector<std::array<double, 3>> points;
};

struct EzdxfDocument {
  std::string version;
  // What the auditor found wrong (and what it had to mend to read the file at all).
  std::vector<std::string> errors;
  std::vector<std::string> fixes;
  std::vector<std::string> layers;
  std::vector<EzdxfEntity> entities;
  // The rendered picture's pixels that are drawn on (0 without a picture).
  int inked = 0;
};

// Reads the file with ezdxf; with a picture name also renders its model space to that PNG.
// Throws std::runtime_error with ezdxf's own words when it refuses the file.
EzdxfDocument ReadDxfWithEzdxf(const std::filesystem::path& file, const std::filesystem::path& picture = {});

}  // namespace testsupport
