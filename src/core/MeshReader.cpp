// The text mesh reader: vertex and face lines of common 3D exchange text meshes, read into a
// TINData for the mesh import of bodies. Every line is checked before it is used; a malformed
// face fails the whole load rather than producing a mesh with dangling indices.

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/NumberText.h"

namespace {

// Lines shorter than this carry nothing.
constexpr std::size_t kMinLineLength = 3;
// A vertex or face line names its kind and at least three values.
constexpr std::size_t kMinItems = 4;
// Describe lists at most this many vertices and faces.
constexpr std::size_t kDescribedItems = 10;
// Describe ends every line with these two characters.
constexpr const char* kDescribeLineEnd = "\n\r";

void GrowBounds(std::array<TXYZ, 2>& box, const TXYZ& p) {
  box[0].x = std::min(box[0].x, p.x);
  box[0].y = std::min(box[0].y, p.y);
  box[0].z = std::min(box[0].z, p.z);
  box[1].x = std::max(box[1].x, p.x);
  box[1].y = std::max(box[1].y, p.y);
  box[1].z = std::max(box[1].z, p.z);
}

// The 1-based vertex index of a face item ("7", "7/1", "7/1/3" or "7//3"); 0 when it is none.
int FaceItemIndex(const std::string& item) {
  const std::size_t slash = item.find('/');
  return SafeStrToInt(slash == std::string::npos ? std::string_view(item)
                                                 : std::string_view(item).substr(0, slash));
}

}  // namespace

bool TINData::LoadTIN(const std::string& fName) {
  TinFaces.clear();
  TinVectors.clear();
  std::ifstream file(fName, std::ios::binary);
  if (!file) return false;

  // Faces are checked against the vertex count once the whole file is read, so a face may name
  // vertices listed after it.
  std::vector<std::array<int, 3>> faces;
  bool malformed = false;
  std::string line;
  while (!malformed && std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < kMinLineLength) continue;
    const TStringGroups items = SplitByChar(line, " ");
    if (items.empty()) continue;
    if (items[0] == "v") {
      if (items.size() < kMinItems) continue;
      const TXYZ p{SafeStrToFloat(items[1]), SafeStrToFloat(items[2]), SafeStrToFloat(items[3])};
      if (TinVectors.empty()) {
        BBox = {p, p};
      } else {
        GrowBounds(BBox, p);
      }
      TinVectors.push_back(p);
    } else if (items[0] == "f" || items[0] == "F") {
      if (items.size() < kMinItems) {
        malformed = true;
        break;
      }
      faces.push_back({FaceItemIndex(items[1]), FaceItemIndex(items[2]), FaceItemIndex(items[3])});
    }
  }
  if (file.bad()) malformed = true;
  const int vertexCount = static_cast<int>(TinVectors.size());
  for (std::size_t f = 0; f < faces.size() && !malformed; ++f) {
    for (int& index : faces[f]) {
      if (index < 1 || index > vertexCount) {
        malformed = true;
        break;
      }
      --index;
    }
  }
  if (malformed) {
    TinVectors.clear();
    return false;
  }
  TinFaces = std::move(faces);
  return true;
}

bool TINData::LoadTINStream(const std::string& /*fName*/) {
  return false;
}

std::string TINData::Describe() const {
  std::string text = "Vektors count = " + std::to_string(TinVectors.size()) +
                     ", Faces count = " + std::to_string(TinFaces.size()) + kDescribeLineEnd;
  for (std::size_t i = 0; i < TinVectors.size() && i < kDescribedItems; ++i)
    text += TinVectors[i].ToString() + kDescribeLineEnd;
  for (std::size_t i = 0; i < TinFaces.size() && i < kDescribedItems; ++i) {
    const auto& face = TinFaces[i];
    text += std::to_string(face[0]) + "," + std::to_string(face[1]) + "," + std::to_string(face[2]) +
            kDescribeLineEnd;
  }
  return text;
}
