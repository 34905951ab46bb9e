#pragma once
// The values a real of the model can take, by the quantity it holds: a size in metres, an offset,
// a level in decibels, a reflection coefficient, a power or a factor that cannot be negative.
// One table for everything that takes a number from outside: the inspector refuses a typed
// number outside the range of its row, and the project reader refuses a stored one outside the
// range of its element, with the same words.

#include <string>

// The largest size of a model, 100 km: no height, width, length or offset a person types is
// larger. Any real a row or a file holds stays within kLargestRowValue (projected coordinates
// with their zone prefix lie well inside it).
inline constexpr double kLargestModelSize = 1e5;
inline constexpr double kLargestRowValue = 1e9;

// A building of negative height or 1 000 000 m tall, a ground factor above 1, a negative
// antenna power lie outside theirs.
struct TValueRange {
  double Min = -kLargestRowValue;
  double Max = kLargestRowValue;
  // Whether the bounds themselves are allowed.
  bool MinIncluded = true;
  bool MaxIncluded = true;

  // Heights, widths, thicknesses, lengths: above 0 and within the model's size.
  static TValueRange Length() { return {0, kLargestModelSize, false, true}; }
  // Offsets, sills, shifts from a corner: from 0 to the model's size.
  static TValueRange Offset() { return {0, kLargestModelSize, true, true}; }
  // Ground factors and reflection coefficients.
  static TValueRange Fraction() { return {0, 1, true, true}; }
  // Sound levels, their norms, corrections and insulations, dB.
  static TValueRange Level() { return {-50, 200, true, true}; }
  // A cut by a difference of levels, dB: -1 (or 0) switches it off, and no difference of sound
  // levels exceeds the span of Level().
  static TValueRange LevelCut() { return {-1, 250, true, true}; }
  // Powers, gains and loss factors in times: nothing below 0.
  static TValueRange NonNegative() { return {0, kLargestRowValue, true, true}; }
  // Counts of things a project holds (references, for example): whole numbers that no count of a
  // project's objects exceeds, far from the end of a 32-bit integer.
  static TValueRange Count() { return {0, kLargestRowValue, true, true}; }
  // A real that names no quantity with a range of its own (a coordinate among them).
  static TValueRange Any() { return {}; }
  static TValueRange Between(double min, double max) { return {min, max, true, true}; }

  // A NaN lies in no range.
  bool Holds(double value) const;
  // "от 0 до 1", "больше 0 и не больше 100000".
  std::string Text() const;
  // Why a number is not taken: "нужно число от 0 до 1"; empty when it lies in the range.
  std::string ValueRefusal(double value) const;
  // Why a typed text is no number of the range: the conversion's message or the range named;
  // empty when it is one.
  std::string Refusal(const std::string& text) const;
};
