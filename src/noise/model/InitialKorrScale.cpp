// The octave correction scale of a single A-level (GetKorrScale): a row of the reference
// database's scales, or the spectrum of a transport flow.

#include <cstddef>
#include <stdexcept>

#include "noise/model/DataModuleUnit.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/TransportRecords.h"

namespace {

// The transport spectrum (correction-scale row) of each road kind that has one: motor roads,
// trams, and for railways the freight-train spectrum.
int TransportSpectrumID(int RoadTip) {
  switch (RoadTip) {
    case kRoadTipMotorway: return kMotorRoadSpectrumID;
    case kRoadTipTram: return kTramSpectrumID;
    case kRoadTipRailway: return kFreightTrainSpectrumID;
    default: return 0;
  }
}
// The data source cited for the transport spectra.
constexpr int kTransportScaleSourceID = 11;
constexpr int kTransportScaleSubSourceID = 4;

constexpr int kSoundTipLastMeasured = 6;

// The scale of the reference database whose range Kmin <= Kspec < Kmax holds the index; false
// when no row does, and without a reference database module. Raises a database error.
bool ReadIndexScale(double Kspec, TKorrScale& scale) {
  if (!SQLiteDM) return false;
  const auto lock = SQLiteDM->LockQueries();
  platform::SqlQuery query(SQLiteDM->Connection(),
                           "select Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8, SourceID, SourceSubID "
                           "from NKorrScale where (Kmin<=?) and Kmax>?",
                           {Kspec, Kspec});
  if (!query.Next()) return false;
  for (int band = 0; band < kOktavCount; ++band) scale.Scale[static_cast<std::size_t>(band)] = query.AsReal(band);
  scale.Source.SourceID = static_cast<int>(query.AsInteger(kOktavCount));
  scale.Source.SubSourceID = static_cast<int>(query.AsInteger(kOktavCount + 1));
  return true;
}

void RegisterScaleSource(TInitialSoundVals& data) {
  if (data.Owner == nullptr || data.Owner->Commander == nullptr) throw std::logic_error("no commander");
  data.Owner->Commander->RegisterSource(data.KorrScale.Source);
}

}  // namespace

void TInitialSoundVals::GetKorrScale() {
  if (isOktav) return;
  ClearOktavArray(KorrScale.Scale);
  if (SoundTip >= 0 && SoundTip <= kSoundTipLastMeasured) {
    if (ReadIndexScale(Kspec, KorrScale)) RegisterScaleSource(*this);
  } else if (SoundTip == kSoundTipTransport) {
    if (const int spectrum = TransportSpectrumID(Road.RoadTip); spectrum != 0)
      KorrScale.Scale = TransportSpectrum(spectrum);
    KorrScale.Source.SourceID = kTransportScaleSourceID;
    KorrScale.Source.SubSourceID = kTransportScaleSubSourceID;
    RegisterScaleSource(*this);
  }
}
