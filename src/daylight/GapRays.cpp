// The daylight factor of a window from its sectors, the names of its sectors, the end points of
// its drawings, its copy, and the world's selection of window rays.

#include "daylight/GapRays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "core/Predicates.h"
#include "core/WorldBasis.h"
#include "core/VectorMath.h"
#include "daylight/KEOLib.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// The safety factor a window without one takes.
constexpr double kDefaultSNIPKz = 1.2;
// Without facades the drawings' plane lies this many room depths beyond the window ...
constexpr double kFreeViewDepths = 5;
// ... and, in every case, this far beyond the wall's outer face (m).
constexpr double kDrawingMargin = 5;

// The calculation method of the world the window belongs to; -1 when it cannot be reached.
int CalcMethodOf(const TGapRays& rays) {
  const TWorld* world = nullptr;
  if (rays.Gap != nullptr && rays.Gap->RoomWall != nullptr) world = rays.Gap->RoomWall->ParentWorld();
  if (world == nullptr && rays.Room != nullptr) world = rays.Room->ParentWorld();
  return world != nullptr ? world->Params.KEOParams.CalcMethod : -1;
}

// Kз and MF of the window with their defaults, in this order: Kз from MF, MF from Kз, Kз 1.2,
// MF from Kз.
void ApplyDefaultFactors(double& Kz, double& MF) {
  if (Kz <= 0 && MF > 0) Kz = 1 / MF;
  if (Kz > 0 && MF <= 0) MF = 1 / Kz;
  if (Kz <= 0) Kz = kDefaultSNIPKz;
  if (MF <= 0) MF = 1 / Kz;
}

// Moves p onto the plane where the segment from `from` to it meets the plane; unchanged when the
// segment does not reach it.
void OntoPlane(const TXYZ& from, TXYZ& p, double a, double b, double c, double d) {
  TXYZ hit;
  if (SegmentPlaneIntersectionABCD(from, p, a, b, c, d, hit) != kPlaneNoCrossing) p = hit;
}

void SectorOntoPlane(TSector& s, double a, double b, double c, double d) {
  for (TXYZ* p : {&s.LeftPnt, &s.RightPnt, &s.UpPnt, &s.DownPnt, &s.EndPnt}) OntoPlane(s.BegPnt, *p, a, b, c, d);
}

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

std::string Arguments(std::initializer_list<std::pair<const char*, double>> named) {
  std::string text;
  for (const auto& [name, value] : named)
    text += std::string(text.empty() ? "" : ", ") + name + " = " + FormatFloat("0.###", value);
  return text;
}

// Why a visible facade's table values are not known, adding the rows of table Б.6 it needs that
// the tables do not give to `missing`; empty when they are known.
std::string UnknownTableValues(const TSector& f, std::vector<TKzdRowKeys>& missing) {
  std::string why;
  if (std::isnan(f.Kzd0)) {
    const auto& k = f.Kzd0Args;  // Z2, Z1, ρср, ρф, lт/dп
    const bool keysKnown = std::all_of(k.begin(), k.end(), [](double x) { return !std::isnan(x); });
    const std::vector<TKzdRowKeys> rows =
        keysKnown ? MissingKzd0Rows(k[0], k[1], k[2], k[3], k[4]) : std::vector<TKzdRowKeys>{};
    if (rows.empty()) {
      why = "Kзд0 по таблице Б.6 не определён (" +
            Arguments({{"Z2", k[0]}, {"Z1", k[1]}, {"ρср", k[2]}, {"ρф", k[3]}, {"lт/dп", k[4]}}) + ")";
    } else {
      why = rows.size() == 1 ? "в таблице Б.6 не задана строка " : "в таблице Б.6 не заданы строки ";
      for (std::size_t i = 0; i < rows.size(); ++i) why += (i == 0 ? "" : "; ") + KzdRowText(rows[i]);
      missing.insert(missing.end(), rows.begin(), rows.end());
    }
  }
  if (!std::isfinite(f.BfVal)) {
    why += std::string(why.empty() ? "" : "; ") + "bф по таблице Б.2 не определён (" +
           Arguments({{"l", f.Lzd}, {"a", f.Azd}, {"Hр", f.Hp}}) + ")";
  }
  return why;
}

}  // namespace

double WindowLightClimateKoef(const TKEOParams& params, double angFromNorth) {
  constexpr int kSideWindow = 1;  // the opening kind of a window in an outer wall
  const int group = static_cast<int>(static_cast<std::uint8_t>(params.AdmGroupNo));
  return GetLightClimateKoef(kSideWindow, GetCompassSector(angFromNorth), group, params.CalcMethod);
}

void TGapRays::CalcKEO() {
  Refusal.clear();
  MissingRows.clear();
  double sky = 0;
  for (const TSector& s : SecSpace) sky += s.Egeom;
  EgeomBodies = 0;
  for (TSector& f : SecBodies) {
    f.Refusal = UnknownTableValues(f, MissingRows);
    if (!f.Refusal.empty()) {
      Refusal += (Refusal.empty() ? "" : "\n") + ("фасад «" + f.SecName + "»: " + f.Refusal);
      f.Kzdi = kNoNumber;
      continue;
    }
    f.Kzdi = sky + f.Egeom == 0 ? 1 : (f.Kzd0 - 1) * f.Egeom / (sky + f.Egeom) + 1;
    EgeomBodies += f.Egeom * f.BfVal * f.Kzdi;
  }
  EgeomSpace = 0;
  for (const TSector& s : SecSpace) EgeomSpace += s.Egeom * s.QiVal;

  double Kz = 0;
  double MF = 0;
  if (Gap != nullptr) {
    Kz = Gap->Props.SNIPKz;
    MF = Gap->Props.MF;
  }
  ApplyDefaultFactors(Kz, MF);
  if (Gap != nullptr) {
    Gap->Props.SNIPKz = Kz;
    Gap->Props.MF = MF;
  }
  if (Refused()) {
    EgeomBodies = KeoVal = kNoNumber;
    return;
  }
  const double tau0 = RaySector.tau0Val;
  const double r0 = RaySector.r0Val;
  switch (CalcMethodOf(*this)) {
    case 0:
      KeoVal = (EgeomSpace + EgeomBodies) * tau0 * r0 / Kz;
      break;
    case 1:
      KeoVal = SolarClimatN * (EgeomSpace + EgeomBodies) * tau0 * r0 * MF;
      break;
    default:
      break;
  }
}

void TGapRays::SetIndexNames() {
  std::map<const TBody*, int> bodyNumbers;
  std::map<const TBody*, int> facadeCounts;
  for (TSector& f : SecBodies) {
    if (f.isDead) continue;
    auto [it, added] = bodyNumbers.emplace(f.Body, static_cast<int>(bodyNumbers.size()) + 1);
    const int facade = ++facadeCounts[f.Body];
    const std::string bodyName = f.Body != nullptr ? f.Body->Name : std::string();
    f.SecName = bodyName + " - Фасад № " + std::to_string(facade);
    f.SecIDXName = std::to_string(it->second) + "_" + std::to_string(facade);
    int k = 0;
    for (TSubSector& sub : f.SubSectors) {
      if (sub.isSpace) continue;
      ++k;
      sub.SubSecIDXName = f.SecIDXName + "_" + std::to_string(k);
      sub.SubSecName = f.SecName + " - Сектор № " + std::to_string(k);
    }
  }
  for (std::size_t i = 0; i < SecSpace.size(); ++i) {
    SecSpace[i].SecName = "Сектор неба №" + std::to_string(i + 1);
    SecSpace[i].SecIDXName = std::to_string(i + 1);
  }
}

void TGapRays::FindFinalSpacePoints() {
  if (Gap == nullptr || Gap->RoomWall == nullptr) return;
  TXYZ N = Gap->RoomWall->Normal;
  N.z = 0;
  N = MakeXYZ(-N.x, -N.y, 0);
  double D = kFreeViewDepths * RaySector.dP;
  if (!SecBodies.empty()) {
    D = SecBodies.front().Lzd;
    for (const TSector& f : SecBodies) D = std::max(D, f.Lzd);
  }
  D += RaySector.Lt + RaySector.dLst + kDrawingMargin;
  RaySector.EndPnt = PointAlongDirection(RaySector.BegPnt, N, D);
  double a = 0;
  double b = 0;
  double c = 0;
  double d = 0;
  PlaneByPointAndNormal(RaySector.EndPnt, N, a, b, c, d);
  SectorOntoPlane(RaySector, a, b, c, d);
  for (TSector& s : SecSpace) SectorOntoPlane(s, a, b, c, d);
}

void TGapRays::Assign(const TGapRays& GR) {
  Room = GR.Room;
  Gap = GR.Gap;
  Lodj = GR.Lodj;
  NextRoomExists = GR.NextRoomExists;
  UpContur = GR.UpContur;
  DownContur = GR.DownContur;
  LeftContur = GR.LeftContur;
  RightContur = GR.RightContur;
  EgeomSpace = GR.EgeomSpace;
  EgeomBodies = GR.EgeomBodies;
  KeoVal = GR.KeoVal;
  Refusal = GR.Refusal;
  MissingRows = GR.MissingRows;
  RaySector.Assign(GR.RaySector);
  if (!GR.SecSpace.empty()) SecSpace = GR.SecSpace;
  if (!GR.SecBodies.empty()) SecBodies = GR.SecBodies;
}

bool TGapRays::RefersToDropped(TReferenceWalk& walk) const {
  const auto drops = [&walk](const void* p) { return p != nullptr && walk.Drops(p); };
  if (drops(Room) || drops(Gap) || drops(Lodj)) return true;
  for (const std::vector<TSector>* list : {&SecSpace, &SecBodies}) {
    for (const TSector& s : *list)
      if (drops(s.Body) || drops(s.Wall)) return true;
  }
  return drops(RaySector.Body) || drops(RaySector.Wall);
}

namespace {

// Asks the set of freed objects without dropping anything.
class FreedLookup : public TReferenceWalk {
 public:
  explicit FreedLookup(const TFreedObjects& freed) : freed_(freed) {}
  bool Drops(const void* object) override { return freed_.Has(object); }

 private:
  const TFreedObjects& freed_;
};

}  // namespace

bool RefersToFreed(const TGapRays& rays, const TFreedObjects& freed) {
  FreedLookup lookup(freed);
  return rays.RefersToDropped(lookup);
}

void TGapRaysSelection::Add(const TGapRays& fgr, int bidx, int sidx) {
  for (const TEntry& e : RaysArray) {
    if (e.Rays.Gap == fgr.Gap && e.bidx == bidx && e.sidx == sidx) return;
  }
  RaysArray.push_back(TEntry{fgr, bidx, sidx});
}

void TGapRaysSelection::Delete(const TGapRays& gr, int bidx, int sidx) {
  const auto it = std::find_if(RaysArray.begin(), RaysArray.end(), [&](const TEntry& e) {
    return e.Rays.Gap == gr.Gap && e.bidx == bidx && e.sidx == sidx;
  });
  if (it != RaysArray.end()) RaysArray.erase(it);
}
