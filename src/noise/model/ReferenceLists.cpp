#include "noise/model/ReferenceLists.h"

std::vector<TNamedValMax> RoadSurfaceTips;
std::vector<TNamedValMax> ODMSurfaceTips;
std::vector<TNamedValMax> TramBaseTips;
std::vector<TNamedValMax> RailTrackTips;
std::vector<TNamedVal> GostRailTrackTips;
std::vector<TNamedVal> GostRailConstructionTips;
std::vector<TNamedVal> GostBridgeTips;
std::vector<TNamedVal> RailMotionTips;
std::vector<TNamedVal> GostRailCurveTips;

std::array<TOktavArray, kTransportSpectraCount> TransportSpectra{};

std::vector<TNSoundTips> SoundTipsList;
std::vector<TSoundGroup> SoundGroupsList;

TOktavArray* TransportSpectrumForWriting(int RKorrID) {
  if (RKorrID < kFirstTransportSpectrumID || RKorrID > kLastTransportSpectrumID) return nullptr;
  return &TransportSpectra[static_cast<std::size_t>(RKorrID - kFirstTransportSpectrumID)];
}

const TOktavArray& TransportSpectrum(int RKorrID) {
  static const TOktavArray kEmptySpectrum{};
  const TOktavArray* spectrum = TransportSpectrumForWriting(RKorrID);
  return spectrum ? *spectrum : kEmptySpectrum;
}
