/*
 * Copies the process-wide reference lists when the guard is made and assigns them back when it is
 * destroyed. The default member initializers of Saved do the copying, so making a Saved is the
 * whole snapshot. A list has to stand both among its fields and in Restore, or it keeps what the
 * test put there.
 */
#include "support/ReferenceListsGuard.h"

#include <array>
#include <vector>

#include "noise/model/ReferenceLists.h"

namespace testsupport {

// Every list InitNoiseTables fills.
struct ReferenceListsGuard::Saved {
  std::vector<TNamedValMax> roadSurfaces = RoadSurfaceTips, odmSurfaces = ODMSurfaceTips,
                            tramBases = TramBaseTips, railTracks = RailTrackTips;
  std::vector<TNamedVal> gostTracks = GostRailTrackTips, gostConstructions = GostRailConstructionTips,
                         gostBridges = GostBridgeTips, railMotions = RailMotionTips,
                         gostCurves = GostRailCurveTips;
  std::array<TOktavArray, kTransportSpectraCount> spectra = TransportSpectra;
  std::vector<TNSoundTips> soundTips = SoundTipsList;
  std::vector<TSoundGroup> soundGroups = SoundGroupsList;

  // Assigns into the existing globals, so the lists stay at their addresses, but pointers to their
  // elements may not survive.
  void Restore() const {
    RoadSurfaceTips = roadSurfaces;
    ODMSurfaceTips = odmSurfaces;
    TramBaseTips = tramBases;
    RailTrackTips = railTracks;
    GostRailTrackTips = gostTracks;
    GostRailConstructionTips = gostConstructions;
    GostBridgeTips = gostBridges;
    RailMotionTips = railMotions;
    GostRailCurveTips = gostCurves;
    TransportSpectra = spectra;
    SoundTipsList = soundTips;
    SoundGroupsList = soundGroups;
  }
};

ReferenceListsGuard::ReferenceListsGuard() : saved_(std::make_unique<Saved>()) {}

ReferenceListsGuard::~ReferenceListsGuard() {
  saved_->Restore();
}

}  // namespace testsupport
