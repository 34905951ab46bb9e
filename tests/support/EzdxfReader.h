#pragma once
// DXF files as ezdxf reads them (Debian's python3-ezdxf): the reader many CAD tools are built on,
// independent of the program's own. Its recovering reader and auditor judge the file as a user's
// CAD program would; its drawing add-on renders the model space to a picture.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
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
  // An arc's angles in degrees, anticlockwise from start to end in world coordinates.
  double start = 0;
  double end = 0;
  std::string text;
  // A text's height and rotation (degrees, as written), and the corners of the box ezdxf
  // measures for it in the font it draws it with, closed (the first corner again at the end).
  double height = 0;
  double rotation = 0;
  std::vector<std::array<double, 3>> box;
  // Vertices, a circle's centre, an arc's centre, start and end points, a text's insertion point,
  // a line's two ends, a point's place, a 3D face's corners; all in world coordinates.
  std::vector<std::array<double, 3>> points;
  // A plan polyline's bulges, one a vertex, and per segment the arc of its bulge as ezdxf makes
  // it: centre x, centre y, radius, start and end angle in degrees (anticlockwise); none for a
  // straight segment.
  std::vector<double> bulges;
  std::vector<std::optional<std::array<double, 5>>> arcs;
};

struct EzdxfDocument {
  std::string version;
  // What the auditor found wrong (and what it had to mend to read the file at all).
  std::vector<std::string> errors;
  std::vector<std::string> fixes;
  std::vector<std::string> layers;
  // The extents of the header ($EXTMIN, $EXTMAX).
  std::array<std::array<double, 3>, 2> extents{};
  // The colour index of each layer of the table.
  std::map<std::string, int> layerColors;
  // ezdxf's screen colour (red, green, blue) of each colour index 1..255.
  std::map<int, std::array<int, 3>> rgb;
  std::vector<EzdxfEntity> entities;
  // The rendered picture's pixels that are drawn on (0 without a picture).
  int inked = 0;
};

// Reads the file with ezdxf; with a picture name also renders its model space to that PNG.
// Throws std::runtime_error with ezdxf's own words when it refuses the file.
EzdxfDocument ReadDxfWithEzdxf(const std::filesystem::path& file, const std::filesystem::path& picture = {});
// The same with every block insert replaced by the entities ezdxf places for it (inserts in
// blocks too; a block's entity on layer "0" on the layer of its insert).
EzdxfDocument ReadExpandedDxfWithEzdxf(const std::filesystem::path& file);

// Writes a test drawing of tests/support/ezdxf_write.py ("curves", "relief", "faces", "empty") in
// an ezdxf release ("R12", "R2000", "R2018"), as another CAD program writes it. Throws
// std::runtime_error with ezdxf's own words when it fails.
void WriteDxfWithEzdxf(const std::string& drawing, const std::string& release,
                       const std::filesystem::path& file);

}  // namespace testsupport
