// The saved form of a triangulation (positions in place of references) with its four text
// forms, and the values file: every node's values as 8-byte little-endian reals, node by node,
// series by series, without a header.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

// ---- Snapshot --------------------------------------------------------------------------------

TDeloneGeometry TDelone::MakeDeloneGeometry() const {
  // Ribs refer to nodes and triangles refer to ribs, so both position tables are taken first. Each
  // array below is filled in the order of its list, which makes a position in the list also the
  // index in the saved array.
  const TNodesList::TPositions nodeAt = NodesList.Positions();
  const TRibsList::TPositions ribAt = RibsList.Positions();
  TDeloneGeometry g;
  g.Nodes.resize(static_cast<size_t>(NodesList.Count()));
  g.Ribs.resize(static_cast<size_t>(RibsList.Count()));
  g.Triangs.resize(static_cast<size_t>(TrianglesList.Count()));
  g.LiveRibs.resize(static_cast<size_t>(LiveRibs.Count()));
  size_t i = 0;
  for (const TNode* n : NodesList) g.Nodes[i++] = {n->Coord, n->tip, n->tag, n->Calculated};
  i = 0;
  for (const TRib* r : RibsList) {
    TDeloneGeometryRib& e = g.Ribs[i++];
    e.nodes = {nodeAt.Of(r->Node1), nodeAt.Of(r->Node2)};
    e.MirrorIndex = ribAt.Of(r->MirrorRib);
    e.tip = r->tip;
    e.tag = r->tag;
    e.state = r->state;
  }
  i = 0;
  for (const TTriang* t : TrianglesList) {
    TDeloneGeometryTriang& e = g.Triangs[i++];
    // The ribs are stored in ring order from the entry link, Prev being the third of the ring. A
    // triangle without rings keeps the default rib positions and gets only its tag.
    if (t->Ribs != nullptr)
      e.Ribs = {ribAt.Of(t->Ribs->Rib), ribAt.Of(t->Ribs->Next()->Rib), ribAt.Of(t->Ribs->Prev()->Rib)};
    e.tag = t->tag;
  }
  i = 0;
  // The order of LiveRibs is kept as well as its members, because FirstLiveFrom and FirstLiveTo
  // choose by that order.
  for (const TRib* r : LiveRibs) g.LiveRibs[i++] = ribAt.Of(r);
  return g;
}

// ---- Text forms ------------------------------------------------------------------------------

namespace {

void AppendInt(std::string& out, int v, char end) {
  out += std::to_string(v);
  out += end;
}

// The tokens of a text, each ended by one of the separators; text after the last is ignored.
std::vector<std::string> Tokens(const std::string& str, const char* separators) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : str) {
    // Empty tokens are kept, so a field never shifts into its neighbour's place: "1::2;3" split by
    // ":;" gives "1", "", "2", and the 3 is dropped.
    if (std::strchr(separators, c) != nullptr) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

int StrictInt(const std::string& token) {
  int v = 0;
  if (!TryStrToInt(token, v)) throw EConvertError("'" + token + "' не является целым числом");
  return v;
}

std::uint8_t StrictByte(const std::string& token) {
  const int v = StrictInt(token);
  // Checked before the cast, which would otherwise turn 256 into 0 without notice.
  if (v < 0 || v > 255) throw EConvertError("'" + token + "' вне диапазона 0..255");
  return static_cast<std::uint8_t>(v);
}

}  // namespace

std::string TDeloneGeometry::GenNodesString() const {
  std::string out;
  for (const TDeloneGeometryNode& n : Nodes) {
    // Coordinates keep three decimals, so 1.23456 is saved as 1.235 and a reloaded node may lie
    // slightly off its old place.
    out += FormatFixed(n.p.x, 3);
    out += ':';
    out += FormatFixed(n.p.y, 3);
    out += ':';
    out += FormatFixed(n.p.z, 3);
    out += ':';
    AppendInt(out, n.tip, ':');
    AppendInt(out, n.tag, ':');
    out += n.Calculated ? "-1;" : "0;";
  }
  return out;
}

std::string TDeloneGeometry::GenRibsString() const {
  std::string out;
  for (const TDeloneGeometryRib& r : Ribs) {
    // Six fields per rib, the number FillRibs counts by: nodes 4 and 7, mirror 12, tip 1, tag 0
    // and state 2 give "4:7:12:1:0:2;".
    AppendInt(out, r.nodes[0], ':');
    AppendInt(out, r.nodes[1], ':');
    AppendInt(out, r.MirrorIndex, ':');
    AppendInt(out, r.tip, ':');
    AppendInt(out, r.tag, ':');
    AppendInt(out, r.state, ';');
  }
  return out;
}

std::string TDeloneGeometry::GenLiveRibsString() const {
  std::string out;
  for (int r : LiveRibs) AppendInt(out, r, ';');
  return out;
}

std::string TDeloneGeometry::GenTrianglesString() const {
  std::string out;
  for (const TDeloneGeometryTriang& t : Triangs) {
    AppendInt(out, t.Ribs[0], ':');
    AppendInt(out, t.Ribs[1], ':');
    AppendInt(out, t.Ribs[2], ':');
    AppendInt(out, t.tag, ';');
  }
  return out;
}

void TDeloneGeometry::FillNodes(const std::string& Str) {
  // The old nodes go first, so when an item throws, the list holds just the nodes read before it.
  Nodes.clear();
  for (const std::string& item : SplitByCharKeepEmpty(Str, ";")) {
    const std::vector<std::string> f = SplitByCharKeepEmpty(item, ":");
    // An item shorter than a calculated node's five fields cannot be read without guessing.
    if (f.size() < 5) throw EConvertError("узел сетки '" + item + "' неполон");
    TDeloneGeometryNode n;
    n.p = MakeXYZ(SafeStrToFloat(f[0]), SafeStrToFloat(f[1]), SafeStrToFloat(f[2]));
    n.tip = StrictByte(f[3]);
    n.tag = StrictByte(f[4]);
    // Only an item of exactly six fields carries the flag; one of five counts as calculated.
    n.Calculated = f.size() == 6 ? SafeStrToBool(f[5]) : true;
    Nodes.push_back(n);
  }
}

void TDeloneGeometry::FillRibs(const std::string& Str) {
  Ribs.clear();
  const std::vector<std::string> t = Tokens(Str, ":;");
  // A token count that is not a multiple of six leaves the ribs empty without an exception: 12
  // tokens make two ribs, 13 make none. A token that is no integer, or a byte field out of range,
  // throws instead.
  if (t.size() % 6 != 0) return;
  for (size_t k = 0; k < t.size(); k += 6) {
    TDeloneGeometryRib r;
    r.nodes = {StrictInt(t[k]), StrictInt(t[k + 1])};
    r.MirrorIndex = StrictInt(t[k + 2]);
    r.tip = StrictByte(t[k + 3]);
    r.tag = StrictByte(t[k + 4]);
    r.state = StrictByte(t[k + 5]);
    Ribs.push_back(r);
  }
}

void TDeloneGeometry::FillLiveRibs(const std::string& Str) {
  LiveRibs.clear();
  for (const std::string& token : Tokens(Str, ";")) LiveRibs.push_back(StrictInt(token));
}

void TDeloneGeometry::FillTriangles(const std::string& Str) {
  Triangs.clear();
  const std::vector<std::string> t = Tokens(Str, ":;");
  // As in FillRibs, a broken count gives an empty list; here a triangle takes four tokens, three
  // rib positions and the tag.
  if (t.size() % 4 != 0) return;
  for (size_t k = 0; k < t.size(); k += 4) {
    TDeloneGeometryTriang tr;
    tr.Ribs = {StrictInt(t[k]), StrictInt(t[k + 1]), StrictInt(t[k + 2])};
    tr.tag = StrictByte(t[k + 3]);
    Triangs.push_back(tr);
  }
}

// ---- Values file -----------------------------------------------------------------------------

namespace {

// Bytes per value: 100 nodes with 3 series each make a file of 2400 bytes.
constexpr size_t kRealSize = 8;

double ReadLittleEndian(const unsigned char* b) {
  std::uint64_t bits = 0;
  // Byte i carries bits 8*i and up, whatever the byte order of the machine. The cast comes before
  // the shift because a shift of 32 or more would overrun an int. The value 1.0 is six zero bytes,
  // then F0 and 3F.
  for (size_t i = 0; i < kRealSize; ++i) bits |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

void WriteLittleEndian(std::string& out, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (size_t i = 0; i < kRealSize; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

TValuesFileLoad TDelone::LoadValuesFile(const std::string& FileName) {
  std::ifstream in(std::filesystem::path(FileName), std::ios::binary);
  if (!in) return TValuesFileLoad::Failed;
  // The whole file is read before any node is touched, so the check below can refuse it with the
  // field unchanged.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return TValuesFileLoad::Failed;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The expected length comes from the nodes' own Values, which must have their final size before
  // the load. With 6 values wanted and a file of 45 bytes, five whole values are present and
  // checked; bytes beyond the wanted values are ignored.
  size_t wanted = 0;
  for (const TNode* n : NodesList) wanted += n->Values.size();
  const size_t present = std::min(wanted, bytes.size() / kRealSize);
  // A value that is not a number or infinite is no level a calculation gives: the file is
  // damaged, and none of it is taken.
  for (size_t k = 0; k < present; ++k)
    if (!std::isfinite(ReadLittleEndian(data + k * kRealSize))) return TValuesFileLoad::Failed;
  size_t at = 0;
  for (TNode* n : NodesList)
    for (double& v : n->Values) {
      // A short file leaves the values read so far in place and the remaining ones as they were,
      // and ValuesFileName is not changed.
      if (at + kRealSize > bytes.size()) return TValuesFileLoad::Short;
      v = ReadLittleEndian(data + at);
      at += kRealSize;
    }
  // Remembered only after a complete load, as the target for ReSaveValuesFile. Val and the range
  // of the field still show the old values until ChangeValueIndex runs.
  ValuesFileName = FileName;
  return TValuesFileLoad::Complete;
}

std::string TDelone::ValuesFileBytes() const {
  std::string bytes;
  // The loops must run in the same order as in LoadValuesFile, since the file has nothing else to
  // tell which node or series a value belongs to.
  for (const TNode* n : NodesList)
    for (double v : n->Values) WriteLittleEndian(bytes, v);
  return bytes;
}

bool TDelone::SaveValuesFile(const std::string& FileName) const {
  const std::string bytes = ValuesFileBytes();
  // Written beside the old file and renamed over it, so that a failed write keeps the old one.
  const std::filesystem::path target = std::filesystem::path(FileName);
  // The temporary name differs only by its suffix, so both files share a directory and the rename
  // need not cross file systems.
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand before the test, because buffered bytes may be written only now and a full
    // disk would show up only here.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

void TDelone::ReSaveValuesFile() const {
  std::error_code ec;
  // Nothing is written when no file was loaded completely or when that file has since gone; a
  // deleted file is not created again.
  if (!ValuesFileName.empty() && std::filesystem::exists(std::filesystem::path(ValuesFileName), ec))
    SaveValuesFile(ValuesFileName);
}

void TDelone::ShowNodesInDebug() const {
  DebugMessage("New List (" + std::to_string(NodesList.Count()) + ")");
  int i = 0;
  for (const TNode* n : NodesList) {
    if (std::fabs(n->Coord.z) > 0.001)
      DebugMessage(std::to_string(i) + "|" + FormatFloat("0.##", n->Coord.x) + "|" +
                   FormatFloat("0.##", n->Coord.y) + "|" + FormatFloat("0.##", n->Coord.z));
    // Counted for skipped flat nodes too, so the printed number is the node's position in
    // NodesList.
    ++i;
  }
}
