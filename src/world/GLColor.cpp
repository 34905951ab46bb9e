/*
 * Turns one colour value into drawing fractions, storing the value beside them.
 */
#include "world/GLColor.h"

#include "core/NumberText.h"

void SetGLColor(TGLColorRecord& record, TColor Color, float alpha) {
  record.Color = Color;
  record.Alpha = alpha;
  ColorToRGBFloat(Color, record.Red, record.Green, record.Blue);
}
