// The protocol rows of a propagated point's way and of its image sources, written from the way's
// record and the terms computed from it, as far as the computation went: a way that failed on the
// way shows the rows of the stages it computed.

#include <string>

#include "noise/model/ExcelReport.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/BarrierAttenuation.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/Screening.h"

namespace {

constexpr const char* kLegScreened = "Трасса мнимого источника экранирована. Не принят к расчёту.";
constexpr const char* kInsideObstacle = "Источник внутри препятствия. Не принят к расчёту.";

// The name of image `number` of the point or image named `name`.
std::string ImageName(const std::string& name, std::size_t number) {
  return name + "_мн.(" + std::to_string(number) + ")";
}

const TGroundRegions& RegionsOf(const std::optional<TGroundRegions>& regions) {
  return regions.value();
}

// The ground and screening rows of a way or of an image's last leg: the ground under the whole
// way, the screens (unless they only pass close by and screen nothing), the ground of the straight
// way the near-miss paths add.
void WriteObstacleRows(TExcelReport& report, const TObstacleTerms& terms, const std::optional<TGroundRegions>& ground,
                       const std::optional<TGroundRegions>& nearMissGround, bool shortForm,
                       const TPropagationState& air) {
  if (terms.Ground) WriteGroundRows(report, RegionsOf(ground), *terms.Ground);
  if (terms.Barrier && ScreeningRowsShown(terms.Barrier->Shape, terms.Barrier->Total))
    WriteBarrierRows(report, *terms.Barrier, terms.Barrier->Total, shortForm, air);
  if (terms.Screens && ScreeningRowsShown(terms.Screens->Shape, terms.Screens->Total))
    WriteScreeningRows(report, *terms.Screens, terms.Screens->Total, shortForm, air);
  if (terms.NearMissGround) WriteGroundRows(report, RegionsOf(nearMissGround), *terms.NearMissGround);
}

void WriteFoliageRowOf(TExcelReport& report, double length, const TOktavArray& Afol) {
  if (length >= kLeastFoliageLength) WriteFoliageRow(report, length, Afol);
}

// The rows of one image named by the owner: its power and free-field terms, its last leg (or why
// it ends there), foliage, the size criterion, its re-reflections with their sum, its level.
void WriteImageRows(TExcelReport& report, const TRowsOwner& owner, const TImageWay& way, const TImageTerms& terms,
                    bool shortDifractions, const TPropagationState& air) {
  if (terms.Reached == TImageReached::Nothing) return;
  TImageProtocol rows(report, *owner.Source, owner.Periods, owner.Name);
  rows.WriteImage(way, terms, air);
  if (terms.Reached < TImageReached::LastLeg) return;
  if (way.LastLeg == TObstacles::Blocked) {
    rows.WriteMessage(kLegScreened);
    return;
  }
  if (way.LastLeg == TObstacles::Inside) {
    rows.WriteMessage(kInsideObstacle);
    return;
  }
  WriteObstacleRows(report, terms.LastLeg, way.Path.Ground, way.LastLegGround, shortDifractions, air);
  if (terms.LastLeg.NoWayRound) {
    rows.WriteMessage(kInsideObstacle);
    return;
  }
  if (terms.Reached < TImageReached::Criterion) return;
  WriteFoliageRowOf(report, way.Path.FoliageLength, terms.Afol);
  rows.WriteCriterion(way, terms.Criterion);
  if (terms.Reached < TImageReached::ReReflections || way.ReReflections.empty()) {
    if (terms.Reached == TImageReached::Done) rows.WriteResult(terms.Result);
    return;
  }
  rows.WriteReReflectionsTitle();
  // The re-reflections are numbered from 0.
  for (std::size_t j = 0; j < terms.ReReflections.size(); ++j) {
    const TRowsOwner child{owner.Source, owner.Periods, ImageName(owner.Name, j)};
    WriteImageRows(report, child, way.ReReflections[j], terms.ReReflections[j], shortDifractions, air);
  }
  if (terms.ReReflectionsSum && terms.ReReflections.size() > 1) rows.WriteReReflectionsSum(*terms.ReReflectionsSum);
  if (terms.Reached == TImageReached::Done) rows.WriteResult(terms.Result);
}

}  // namespace

void WriteWayRows(TExcelReport& report, const TWayRows& rows, const TPropagationState& air) {
  const TSoundWay& way = rows.Way;
  const TWayTerms& terms = rows.Terms;
  // The pieces of a line or area show nothing when the point asks for short pieces.
  if (way.Source.GeomTip != kSoundPoint && way.Receiver.ShortRoads) return;
  if (terms.Reached < TWayReached::Traced) return;
  const TRowsOwner& owner = rows.Owner;
  TPointProtocol point(report, *owner.Source, owner.Periods, owner.Name);
  point.WriteHeader(way.Path, way.Source.Piece, terms.Point, air);
  if (terms.Reached < TWayReached::Obstacles) return;
  const bool shortDifractions = way.Receiver.ShortDifractions;
  WriteObstacleRows(report, terms.Obstacles, way.Path.Ground, way.Path.Ground, shortDifractions, air);
  if (terms.Obstacles.NoWayRound) {
    point.WriteObstacle();
    return;
  }
  if (terms.Reached < TWayReached::Foliage) return;
  WriteFoliageRowOf(report, way.Path.FoliageLength, terms.Afol);
  if (!way.Images.empty()) {
    point.WriteDirectSound(terms.Direct->L, terms.Direct->M);
    // Images in short form show their levels alone, once each is computed.
    const bool shortImages = way.Receiver.ShortReflections;
    for (std::size_t k = 0; k < terms.Images.size(); ++k) {
      const TImageTerms& image = terms.Images[k];
      if (shortImages) {
        if (image.Computed) point.WriteImage(static_cast<int>(k) + 1, image.Result);
        continue;
      }
      const TRowsOwner imageOwner{owner.Source, owner.Periods, ImageName(owner.Name, k + 1)};
      WriteImageRows(report, imageOwner, way.Images[k], image, shortDifractions, air);
    }
    if (terms.ImagesSum && way.Images.size() > 1) point.WriteImageSum(*terms.ImagesSum);
  }
  if (terms.Reached == TWayReached::Done) point.WriteResult(terms.Result, !way.Images.empty());
}

void WriteImageWayRows(TExcelReport& report, const TImageWayRows& rows, const TPropagationState& air) {
  WriteImageRows(report, rows.Owner, rows.Way, rows.Terms, rows.ShortDifractions, air);
}
