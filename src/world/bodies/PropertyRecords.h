#pragma once
// The surface property records of the building model: facade walls (TWallProps), room walls and
// slabs (TRoomWallProps) and windows, doors and slab openings (TGapProps). They carry thickness,
// the light coefficients of the daylight calculation and the acoustic surface properties.
//
// Properties are inherited over three levels: the world's defaults, a body's common records and
// each object's own record. A record whose NoDefault is false follows the level above and is
// overwritten by the apply operations of TBody and TWorld; one whose NoDefault is true is its own.
//
// The coefficients are looked up by name in the facade-material and tau tables of the reference
// database (KEONameTables); a new body starts from the current default records, which the shell
// refills from the active world (CurrentDefaultProps).

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundValues.h"

struct TWallProps {
  bool NoDefault = false;
  double Width = 0;
  std::string FasadMaterialName;
  double KoefOtrMat = 0;
  double KoefOtrFas = 0;
  double KoefOtrSound = 0;
  TSurfaceSoundProps SoundProps;

  void Assign(const TWallProps& other);
  // KoefOtrFas and KoefOtrMat from the facade-material row named FasadMaterialName.
  void OnFasadMaterialNameChange();
};

struct TRoomWallProps {
  bool NoDefault = false;
  double Width = 0;
  std::string FasadMaterialName;
  double KoefOtrMat = 0;
  double KoefOtrSound = 0;
  TSurfaceSoundProps SoundProps;

  void Assign(const TRoomWallProps& other);
  // KoefOtrMat from the facade-material row named FasadMaterialName (a room wall has no facade
  // coefficient).
  void OnFasadMaterialNameChange();
};

struct TGapProps {
  bool NoDefault = false;
  double PerepletWidth = 0;
  double BlockSize = 0;
  double QuartaWidth = 0;
  double SNIPKz = 0;
  double MF = 0;
  double tau0 = 0;
  double tau1 = 0;
  double tau2 = 0;
  double tau3 = 0;
  double tau4 = 0;
  double tau5 = 0;
  std::string tau1Name;
  std::string tau2Name;
  std::string tau3Name;
  std::string tau4Name;
  double FortochkaS = 0;
  TOktavArray KlapanIsolation{};
  bool KlapanExists = false;
  TSurfaceSoundProps SoundProps;

  void Assign(const TGapProps& other);
  void OnTau1NameChange();
  void OnTau2NameChange();
  void OnTau3NameChange();
  void OnTau4NameChange();
  // The four look-ups in the order 1, 2, 3, 4; tau0 is left for the daylight calculation.
  void OnTauNameChangeAll();
  // τ0 = tau1 * tau2 * tau3 * tau4 * tau5, kept in tau0 and returned.
  double tau();
};

// The five name tables of the reference database that the records look their coefficients up
// in: facade materials (values "KoefOtrFas", "KoefOtrMat") and the tau1 to tau4 tables ("val").
// Loaded when the program starts and when the reference lists are reloaded; read on the UI thread.
struct TKEONameTables {
  TRealNameTable FasadMaterials;
  TRealNameTable Tau1;
  TRealNameTable Tau2;
  TRealNameTable Tau3;
  TRealNameTable Tau4;
};
TKEONameTables& KEONameTables();

// The first row of the table whose name equals name exactly (letter case counts), or null.
const TRealNameValue* FindNameRow(const TRealNameTable& table, const std::string& name);

// The default records a new body copies its common records from: copies of the active world's
// defaults, refilled by the shell whenever a world becomes the active one.
struct TCurrentDefaultProps {
  TGapProps GapProps;
  TWallProps WallProps;
  TRoomWallProps RoomWallProps;
  TRoomWallProps RoomFloorProps;
  TRoomWallProps RoomUpFloorProps;
};
TCurrentDefaultProps& CurrentDefaultProps();
