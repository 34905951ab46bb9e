#pragma once
// The ventilation records a noise source keeps in its initial data: a fan with the duct network
// between it and the opening that radiates outdoors (straight ducts, silencers, bends, changes
// of cross-section, branchings and the end reflection).

#include <cstdint>
#include <string>
#include <vector>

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
};

// A bend.
struct TNPovorot {
  std::string Name;
  // Kind of bend, 0..4.
  std::uint8_t PovorotTip = 0;
  // Width of the bend, mm.
  double D = 0;
  bool deleted = false;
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
};
