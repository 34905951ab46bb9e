#pragma once
// The ventilation records a noise source keeps in its initial data: a fan with the duct network
// between it and the opening that radiates outdoors (straight ducts, silencers, bends, changes
// of cross-section, branchings and the end reflection), each element with the operation that
// gives its octave attenuation; and three records that travel with sources: an enclosure, the
// reference to a catalogue source and a noise-reduction measure.
//
// Four elements read their attenuation from the reference database's duct tables (eight bands,
// 63 to 8000 Hz, so the 31.5 Hz band of a table result is 0) by a size bracket; the others
// compute it. The look-ups run on the UI thread (they use the reference database module, under
// its query lock); a database error reaches the preparation of the source's power.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"

// A straight duct.
struct TNVozduhovod {
  std::string Name;
  // 0 rectangular, 1 circular.
  std::uint8_t CircleFlag = 0;
  // Diameter of a circular duct or hydraulic diameter of a rectangular one, mm.
  double Sechenie = 0;
  // Length, m.
  double L = 0;
  // Width and height of a rectangular duct, mm.
  double VWidth = 0;
  double VHeight = 0;
  bool deleted = false;

  // Sechenie := the hydraulic diameter 4·VWidth·VHeight / (2·(VWidth + VHeight)); unchanged when
  // VWidth + VHeight is 0.
  void CalcHydroDiametr();
  // The table's attenuation per metre for Sechenie, times L.
  TSoundVals GetValue() const;
};

// A silencer.
struct TNGlushitel {
  std::string Name;
  // Length, m.
  double L = 0;
  // Attenuation by band, dB (per metre when useL).
  TOktavArray Val{};
  bool deleted = false;
  bool useL = false;
  TSourceProps Source;

  // Val, times L when useL.
  TSoundVals GetValue() const;
};

// A bend.
struct TNPovorot {
  std::string Name;
  // Kind of bend, 0..4.
  std::uint8_t PovorotTip = 0;
  // Width of the bend, mm.
  double D = 0;
  bool deleted = false;

  // The table's attenuation of the bend kind for D; TempStringVal carries the kind's name.
  TSoundVals GetValue() const;
};

// An abrupt change of cross-section.
struct TNIzmenenie {
  std::string Name;
  // Cross-section areas before and after the change, m².
  double Fdo = 0;
  double Fposle = 0;
  // Cross-section sizes before and after, mm.
  double SechenieDo = 0;
  double SecheniePosle = 0;
  bool deleted = false;

  // The attenuation of the change from Fdo to Fposle: 10·lg((m + 1)² / 4m) in the bands whose
  // wavelength limit lies above SechenieDo, 10·lg m (m > 1) or 0 in the others. Empty when
  // Fposle is 0.
  TSoundVals GetValue() const;
};

// The end reflection at the duct's opening.
struct TNOtragenie {
  std::string Name;
  // Duct diameter or square root of the cross-section area, mm.
  double D = 0;
  bool deleted = false;
  // The element takes part.
  bool use = false;
  // The duct projects from the wall.
  bool isFlare = false;

  // The end-reflection loss for D (the protruding-duct table when isFlare).
  TSoundVals GetValue() const;
  // The correction DL2 of a fan's duct connection for D (the flush-end table always).
  TSoundVals GetdL2Value() const;
};

// A branching.
struct TNRazvetvlenie {
  std::string Name;
  // Cross-section areas of the main duct and of the branches (the one considered first), m².
  double Fm = 0;
  double F1 = 0;
  double F2 = 0;
  double F3 = 0;
  bool deleted = false;

  // 10·lg((S / F1)·(c + 1)² / 4c) with S = F1 + F2 + F3 and c = Fm / S, the same in every band
  // from 63 Hz; 0 when F1 is not above 0. Empty when S is not above 0.
  TSoundVals GetValue() const;
};

// A fan with its duct network.
struct TNVent {
  std::string VentName;
  // Which of the two ventilation methods applies.
  bool useSP = false;
  // The chosen catalogue fan.
  int VentID = 0;
  // Noise criteria on the pressure/suction side and around the fan, dB.
  double L = 0;
  double Lvv = 0;
  // Total pressure, kgf/m².
  double H = 0;
  // Flow, m³/s.
  double Q = 0;
  // Inlet diameter, mm.
  double D = 0;
  // Correction for the fan's operating mode, dB.
  double dL = 0;
  // Circumferential speed, m/s.
  double u = 0;
  // Outlet sizes, mm.
  double a = 0;
  double b = 0;
  // Rotation speed, rpm.
  double n = 0;
  // Catalogue sound power levels at the inlet, at the outlet and to the surroundings.
  TOktavArray KatIn{};
  TOktavArray KatOut{};
  TOktavArray KatOkr{};
  bool inVentkamera = false;
  // A supply rather than an exhaust system.
  bool isPritok = false;
  // The catalogue levels are used.
  bool useKat = false;
  // The catalogue levels are A-weighted.
  bool isDBA = false;
  // Correction DL1 by band.
  TOktavArray dL1{};
  // The duct connection for the correction DL2.
  TNOtragenie dL2;
  std::vector<TNVozduhovod> Vozduhovod;
  std::vector<TNGlushitel> Glushitel;
  std::vector<TNPovorot> Povorot;
  std::vector<TNIzmenenie> Izmenenie;
  std::vector<TNRazvetvlenie> Razvetvlenie;
  std::vector<TNOtragenie> Otragenie;

  // The correction DL3 for the larger of the exhaust branch-pipe sizes a and b (31.5 Hz 0);
  // all zeros when that size is negative.
  TOktavArray GetdL3Value() const;
  // A copy of every field; the network arrays become arrays of their own.
  void Assign(const TNVent& Other);
};

// An enclosure (casing) of a source.
struct TNKoguh {
  bool Exists = false;
  std::string Name;
  // Reduction by the enclosure, dB.
  TOktavArray Vals{};

  // Vals when the enclosure exists, else zeros; never empty.
  TSoundVals GetValue() const;
  void Assign(const TNKoguh& src);
};

// The reference of a source to a row of the catalogue of arbitrary sources.
struct TAnySound {
  std::string SSName;
  std::string SSSubName;
  std::string SSGroupName;
  // The catalogue row and its category.
  int SSID = 0;
  int SSGroupID = 0;
  // The category's extra values by their captions.
  TNamedValues Attributes;

  void Assign(const TAnySound& Other);
};

// A noise-reduction measure applied to a source.
struct TLossAction {
  std::string Name;
  std::string Comment;
  // The measure is applied.
  bool use = false;
  // Reduction by band, dB.
  TOktavArray Val{};
  TSourceProps Source;

  void Assign(const TLossAction& Other);
};
