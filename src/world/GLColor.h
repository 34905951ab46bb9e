#pragma once
// The colour record of the OpenGL drawing of the scene windows and the world's own drawing:
// red, green, blue and alpha as fractions 0 to 1, then the colour value they came from.

#include "platform/ValueTypes.h"

struct TGLColorRecord {
  float Red = 0;
  float Green = 0;
  float Blue = 0;
  float Alpha = 0;
  TColor Color = 0;
};

// The record's colour becomes Color (a Windows value, red in the low byte), its alpha the given
// value and its red, green and blue the fractions of Color.
void SetGLColor(TGLColorRecord& record, TColor Color, float alpha);
