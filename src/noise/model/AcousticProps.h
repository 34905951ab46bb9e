#pragma once
// The acoustic property records of constructions, surfaces and rooms: coefficient sets by band,
// the absorption, insulation and reflection of a construction, the properties of one surface,
// piece absorbers and the acoustic state of a room, and the kinds of calculation points with
// their permissible levels. Plain values; Source members refer to a data source of the world's
// list without owning it.

#include <string>
#include <vector>

#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"

// Coefficients or values by band, or one equivalent value for all bands.
struct TSoundKoef {
  // The nine band values are given; when false EqVal stands for every band.
  bool isOktav = false;
  double EqVal = 0;
  TOktavArray OktavVals{};

  void Assign(const TSoundKoef& Other);
  // Same isOktav and exactly the same EqVal and bands (a NaN is never equal).
  bool Equals(const TSoundKoef& Other) const;
  // Without band values every band takes EqVal.
  void SetEqVal();
  // Text form "b1:...:b9:EqVal:isOktav;" (numbers as "0.###", isOktav as -1 or 0).
  std::string MakePropsString() const;
  // Reads the text form (":" or ";" end a field); a text without exactly eleven fields leaves
  // the record unchanged.
  void RestoreFromPropsString(const std::string& str);
};

// Sound absorption of a construction.
struct TSoundWallAbsorption {
  std::string Name;
  // The conditions the data hold for.
  std::string Conditions;
  double Density = 0;
  // Widths of the layer and of the air gap, as free text.
  std::string WallWidth;
  std::string AirWidth;
  // Absorption coefficients by band and overall.
  TSoundKoef Koef;
  TSourceProps Source;

  void Assign(const TSoundWallAbsorption& other);
};

// Sound insulation of a construction.
struct TSoundWallIsolation {
  std::string Name;
  std::string Conditions;
  double Weight = 0;
  std::string WallWidth;
  std::string AirWidth;
  // Insulation in dB by band and overall.
  TSoundKoef Koef;
  TSourceProps Source;

  void Assign(const TSoundWallIsolation& Other);
};

// Reflection of a construction.
struct TSoundWallReflection {
  std::string Name;
  std::string Conditions;
  TSoundKoef Koef;
  TSourceProps Source;

  void Assign(const TSoundWallReflection& other);
};

// Acoustic properties of one surface.
struct TSurfaceSoundProps {
  // Ground factor G of the surface.
  double TerrainG = 0;
  bool UseFullIsolation = false;
  TSoundWallAbsorption Absorption;
  TSoundWallIsolation Isolation;
  TSoundWallReflection Reflection;

  void Assign(const TSurfaceSoundProps& other);
};

// A piece absorber placed in a room (furniture, people).
struct TSoundAbsorber {
  std::string Name;
  // Equivalent absorption area of one piece by band, m².
  TOktavArray ASurface{};
  int Count = 0;
  TSourceProps Source;

  void Assign(const TSoundAbsorber& other);
};

// The acoustic state of a room; the room calculation fills most of it.
struct TRoomSoundProps {
  // Room method: 0 SNiP 23-03-2003, 1 SP 254.1325800.2016.
  int CalcMethod = 0;
  // Kind of the room for permissible levels (a calculation-point kind Tip).
  int FlatTip = 0;
  // A kind number kept with the room.
  int TerrTip = 0;
  // Some source of the room is impulsive.
  bool IsPulse = false;
  // Sound power of the room's own sources; own plus entering; entering.
  TDayNightVals OwnLw;
  TDayNightVals AllLw;
  TDayNightVals InLw;
  // Absorption area of the piece absorbers, by band.
  TOktavArray AbsorbersSum{};
  // Volume taken by equipment, subtracted from the room volume.
  double Vpr = 0;
  double Temperature = 0;
  double Humidity = 0;
  // Area of the enclosing surfaces.
  double Sogr = 0;
  // Equivalent absorption area of the surfaces, by band.
  TOktavArray Asurf{};
  int AlfaMeanListIndex = 0;
  // Mean absorption coefficient before and after the air correction.
  TOktavArray AlfaMean0{};
  TOktavArray AlfaMean{};
  // Room constant B, m².
  TOktavArray Bpom{};
  // Diffuseness coefficient k.
  TOktavArray Kdiff{};
  std::vector<TSoundAbsorber> Absorbers;
  // Shape group of the room (proportionate, flat, long).
  int RoomGeomType = 0;
  // Mean free path of sound in the room, m.
  double avgRayLength = 0;

  // Text form of the absorbers: per absorber "Name;Count;a1;...;a9;" (areas as "0.##").
  std::string MakeAbsorbersString() const;
  // Reads the text form (":" or ";" end a field). A field count that is no multiple of eleven
  // changes nothing; otherwise the list is resized and filled, and a count or area that is no
  // number stops the reading there.
  void RestoreAbsorbersFromString(const std::string& str);
};

// A kind of calculation point with its permissible levels.
struct TNMicrofTips {
  int Tip = 0;
  std::string Name;
  // The kind has no night norm.
  bool OnlyDay = false;
  // The kind is a room rather than a territory.
  bool isPom = false;
  // Permissible band levels, La the permissible equivalent and MaxLa the permissible maximum
  // A-level, by day and by night.
  TSoundVals Day;
  TSoundVals Night;
  // The norm cited.
  TSourceProps Source;
  std::string ShortSourceName;
  std::string ShortName;
};
