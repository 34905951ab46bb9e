#pragma once
// Directivity diagrams of sources: corrections in dB against the angle (0 to 180 degrees)
// between a source's main direction and the direction to the receiver. The octave form
// (TOktavDirectivity, one correction per band) is the one calculations use; the single-value
// form (TDirectivity) behaves alike and can fill an octave diagram.

#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"

// One angle of an octave diagram.
struct TOktavDirectionVal {
  // Degrees.
  double Angle = 0;
  // Corrections in dB.
  TOktavArray Val{};

  // All nine bands take fVal.
  void AssignSingleVal(double fVal);
};

// One angle of a single-value diagram.
struct TDirectionVal {
  double Angle = 0;
  double Val = 0;
};

struct TDirectivity;

struct TOktavDirectivity {
  // The entries are in ascending order of angle.
  bool Sorted = false;
  std::string Name;
  std::vector<TOktavDirectionVal> Directions;
  // Where the diagram comes from.
  TSourceProps Source;

  // Replaces the values of an entry with exactly that angle when the diagram holds two or more
  // entries; otherwise appends an entry and sorts. Returns the position of the appended entry
  // before sorting (that of the replaced one when replacing).
  int AddDirection(double Angle, const TOktavArray& Val);
  // The same with Val in every band.
  int AddDirection(double Angle, double Val);
  // Clears the diagram and fills it with zero entries at 0, AngleStep, 2 AngleStep ... up to
  // 180; nothing happens for a step of 0 or less.
  void AddStepDiagram(double AngleStep);
  void Assign(const TOktavDirectivity& fDir);
  // Copies a single-value diagram, each value into all nine bands.
  void AssignSimpleDirectivity(const TDirectivity& fDir);
  // Removes every entry and marks the diagram unsorted; Name and Source stay.
  void Clear();
  // Removes entry idx; an index outside the entries is ignored.
  void DeleteDirection(int idx);
  // Orders the entries by ascending angle; Sorted is set for two or more entries.
  void Sort();
  // The corrections at ang, linear between the neighbouring entries; zeros outside the
  // diagram's range or with fewer than two entries. Sorts an unsorted diagram first.
  TOktavArray GetValByAngle(double ang);
  // The corrections toward the receiver mp of a source at sp whose main direction is
  // direction; Ang receives the angle used (0 and no correction for a zero direction).
  TOktavArray GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang);
  // The same on a diagram that is only read (the tasks of a calculation): an unsorted diagram is
  // sorted in a copy, never in place.
  TOktavArray GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang) const;
};

struct TDirectivity {
  bool Sorted = false;
  std::string Name;
  std::vector<TDirectionVal> Directions;
  TSourceProps Source;

  int AddDirection(double Angle, double Val);
  void AddStepDiagram(double AngleStep);
  void Assign(const TDirectivity& fDir);
  void Clear();
  void DeleteDirection(int idx);
  void Sort();
  double GetValByAngle(double ang);
  double GetValByDirection(const TXYZ& direction, const TXYZ& sp, const TXYZ& mp, double& Ang);
};
