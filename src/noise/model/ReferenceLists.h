#pragma once
// The process-wide reference lists of transport and source kinds: road surfaces, tram-track
// bases, railway tracks, bridges, curves and train motions with their corrections, the octave
// spectra of the transport flows, the kinds of noise source and the groups of the arbitrary-
// source catalogue. The reference database fills them at start-up and when the user reloads
// the reference lists (on the UI thread, while no calculation runs); everybody else only reads.
//
// The kind numbers that index these lists come from project files and user input, so every
// read goes through the checked accessors below: a number outside a list gives a neutral entry
// (no name, no correction, an empty spectrum), never a read past the end.

#include <array>
#include <string>
#include <vector>

#include "noise/model/SoundValues.h"

// A kind with its correction in dB and a second value.
struct TNamedValMax {
  std::string Name;
  double Val = 0;
  double MaxVal = 0;
};

// A kind with one value.
struct TNamedVal {
  std::string Name;
  double Val = 0;
};

// A kind of noise source.
struct TNSoundTips {
  int Tip = 0;
  std::string Name;
};

inline constexpr int kSoundGroupValueCount = 5;

// A group of the arbitrary-source catalogue with the captions of its extra values.
struct TSoundGroup {
  int SSGroupID = 0;
  std::string GroupName;
  std::string NameTitle;
  std::string SubNameTitle;
  std::array<std::string, kSoundGroupValueCount> ValTitles;
  std::array<bool, kSoundGroupValueCount> UseVal{};
};

// Kind lists, indexed from 0 by the kind fields of the transport record.
extern std::vector<TNamedValMax> RoadSurfaceTips;
extern std::vector<TNamedValMax> ODMSurfaceTips;
extern std::vector<TNamedValMax> TramBaseTips;
extern std::vector<TNamedValMax> RailTrackTips;
extern std::vector<TNamedVal> GostRailTrackTips;
extern std::vector<TNamedVal> GostRailConstructionTips;
extern std::vector<TNamedVal> GostBridgeTips;
extern std::vector<TNamedVal> RailMotionTips;
extern std::vector<TNamedVal> GostRailCurveTips;

// The transport spectra are the correction-scale rows with these identifiers.
inline constexpr int kFirstTransportSpectrumID = 14;
inline constexpr int kLastTransportSpectrumID = 28;
inline constexpr int kTransportSpectraCount = kLastTransportSpectrumID - kFirstTransportSpectrumID + 1;

// The octave shapes of the transport flows; element i is the row kFirstTransportSpectrumID + i.
// All zeros until first read.
extern std::array<TOktavArray, kTransportSpectraCount> TransportSpectra;

// The rows of the transport spectra that the emission models of the handbook, ODM 218.2.013-2011
// and GOST 33325-2015 methods spread their levels with.
inline constexpr int kMotorRoadSpectrumID = 14;
inline constexpr int kTramSpectrumID = 15;
// Trains by the handbook method.
inline constexpr int kPassengerTrainSpectrumID = 16;
inline constexpr int kFreightTrainSpectrumID = 17;
inline constexpr int kSuburbanTrainSpectrumID = 18;
// Trains by GOST 33325-2015.
inline constexpr int kGostPassengerTrainSpectrumID = 19;
inline constexpr int kGostFreightTrainSpectrumID = 20;
inline constexpr int kGostMotorCarTrainSpectrumID = 21;
inline constexpr int kGostHighSpeedTrainSpectrumID = 22;
// The flows by SP 276.1325800.2016.
inline constexpr int kSP276MotorRoadSpectrumID = 23;
inline constexpr int kSP276TrolleybusSpectrumID = 24;
inline constexpr int kSP276TramSpectrumID = 25;
inline constexpr int kSP276MetroSpectrumID = 26;
inline constexpr int kSP276FastVesselSpectrumID = 27;
inline constexpr int kSP276VesselSpectrumID = 28;

extern std::vector<TNSoundTips> SoundTipsList;
extern std::vector<TSoundGroup> SoundGroupsList;

// The entry at index, or a neutral (default) entry when the index lies outside the list.
template <typename Item>
const Item& ListItemOrNeutral(const std::vector<Item>& list, int index) {
  static const Item neutral{};
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return neutral;
  return list[static_cast<std::size_t>(index)];
}

// Fills every list: the kind lists with their fixed rows, then from the reference database
// module the transport spectra (a row missing from the database leaves its spectrum as it was),
// the kinds of noise source (element 0 always named "Произвольные источники шума") and the
// catalogue groups. True when all of it was read; a database error ends the filling there,
// the lists after it keeping their previous content. Run at start-up and when the user reloads
// the reference lists, never while a calculation runs.
bool InitNoiseTables();

// The transport spectrum of the correction-scale row RKorrID; all zeros for another row.
const TOktavArray& TransportSpectrum(int RKorrID);
// Writable access for the loader; null for a row outside the transport spectra.
TOktavArray* TransportSpectrumForWriting(int RKorrID);

// The scales of SP 276.1325800.2016 (tables 6.8, 6.12, 6.14, 6.19, 6.21), rows of the transport
// spectra.
inline const TOktavArray& MotorRoadKorrScale() {
  return TransportSpectrum(kSP276MotorRoadSpectrumID);
}
inline const TOktavArray& TrolleyKorrScale() {
  return TransportSpectrum(kSP276TrolleybusSpectrumID);
}
inline const TOktavArray& TramKorrScale() {
  return TransportSpectrum(kSP276TramSpectrumID);
}
inline const TOktavArray& MetroKorrScale() {
  return TransportSpectrum(kSP276MetroSpectrumID);
}
inline const TOktavArray& FastShipKorrScale() {
  return TransportSpectrum(kSP276FastVesselSpectrumID);
}
inline const TOktavArray& ShipKorrScale() {
  return TransportSpectrum(kSP276VesselSpectrumID);
}
