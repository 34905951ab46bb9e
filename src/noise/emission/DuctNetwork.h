#pragma once
// The duct network between a fan (or a room's sound channel) and the opening that radiates: its
// elements with their octave attenuation, looked up once for both the sum and the protocol, and
// the protocol blocks of the elements in the two styles that tell them (the fan's source-power
// style, the room protocol's style). GetVentset and VentsetToExcel below and the fan model
// (VentilationFan.cpp) use them.

#include <cstddef>
#include <vector>

#include "noise/model/SoundValues.h"

class TExcelReport;
struct TNVent;
struct TInitialSoundVals;

enum class TDuctElementKind { Duct, Bend, Silencer, OpenEnd, SectionChange, Branching };

// One element of the network with its attenuation.
struct TDuctElementLoss {
  TDuctElementKind Kind = TDuctElementKind::Duct;
  // The element's position in its list of the fan record.
  std::size_t Index = 0;
  TSoundVals Loss;
};

// The source-power style cites the method of the fan record (reference [17] or [4]); the room
// protocol always cites reference [4].
enum class TDuctProtocolStyle { SourcePower, RoomProtocol };

// Every element of the network, in the order ducts, bends, silencers, open duct ends, section
// changes, branchings (each list in its own order), with its attenuation.
std::vector<TDuctElementLoss> DuctNetworkLosses(const TNVent& vent);
// The network attenuation: the attenuations summed kind by kind, then the kinds; empty (all bands
// 0) when the network has no element.
TSoundVals SumDuctNetwork(const std::vector<TDuctElementLoss>& losses);
// One block of rows per element, in order. Raises on a failure of the spreadsheet.
void WriteDuctElementRows(TExcelReport& report, const TNVent& vent, const std::vector<TDuctElementLoss>& losses,
                          TDuctProtocolStyle style);

// The duct network's attenuation of the initial data's fan record; empty for a network without
// elements.
TSoundVals GetVentset(const TInitialSoundVals& data);
// The duct network's rows in the room-protocol style; nothing for an empty network.
void VentsetToExcel(const TInitialSoundVals& data);
