#pragma once
// The small text, list and colour helpers the whole program shares. Numbers as text and text as
// numbers come from platform/NumberFormat.h, included here for every user of these helpers.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/NumberFormat.h"

namespace platform {
struct TColorSheme;
}

// ---- Texts and lists -------------------------------------------------------------------------

// Dotted version texts, major.minor.release (later pieces ignored, missing ones 0): 1 when A is
// higher, 2 when B is higher, 0 when equal, 99 when a text is empty or a piece is no integer.
int CompareVersions(std::string_view A, std::string_view B);

// Orders two texts by their characters' UTF-16 codes: -1, 0 or 1. A text that is the beginning
// of a longer one sorts first; the empty text sorts before every other.
int CompareStrings(std::string_view A, std::string_view B);

// The pieces of str between occurrences of sep, empty pieces dropped.
TStringGroups SplitByChar(std::string_view str, std::string_view sep);
// The pieces of str between occurrences of sep, empty ones kept, except that a last piece is
// added only when it is not empty: "a;;b" gives "a", "", "b" and "a;" gives "a".
TStringGroups SplitByCharKeepEmpty(std::string_view str, std::string_view sep);
// The pieces between ";" outside square brackets; brackets stay in the pieces and do not nest
// ("[" switches to inside, "]" back to outside); empty pieces dropped.
TStringGroups SplitListTopLevel(std::string_view str);
// A bracketed list "[a;[b;c];d]" split at its top level, or else a text split at tabs.
TStringGroups ParseBracketList(std::string_view str);

// Four flags in the low bits of a byte as four characters "1"/"0", bit 0 first.
std::string FlagsToStr(std::uint8_t flags);
// The flags of a four-character text (character i sets bit i when it is "1"); any other length
// gives no flags.
std::uint8_t StrToFlags(std::string_view str);

// a - b*floor(a/b): the result has the sign of b; 0 when b is 0.
double FloatMod(double a, double b);

// The text of a grid for the clipboard: cells of a row joined by tabs, every row ended by CR LF.
std::string GridClipboardText(const std::vector<std::vector<std::string>>& rows);

// Debug hooks kept for the places that call them; they write nothing.
inline void DebugMessage(std::string_view) {}
inline void AddToLog(std::string_view) {}
inline void EmptyTestHook() {}

// ---- Colours ---------------------------------------------------------------------------------

// The RGB value of a colour. Model colours are plain RGB values; only the low 24 bits count.
inline TColor ColorToRGB(TColor color) {
  return color & 0xFFFFFF;
}

// The name of the colour constant of that value ("clRed", "clMoneyGreen", "clNone", the system
// colour "clBtnFace" for $FF00000F), or the empty text. Older files and style texts carry these
// names.
std::string_view ColorConstantName(TColor color);
// "$" and the colour's 32 bits as eight hexadecimal digits: "$00C0C0C0".
std::string ColorToHexText(TColor color);
// A colour written as a colour constant's name (letter case ignored), as "$" or "0x" and
// hexadecimal digits, or as a decimal number; false (color unchanged) for anything else.
bool TryTextToColor(std::string_view text, TColor& color);

// Each channel of the colour divided by 255.
void ColorToRGBFloat(TColor color, float& r, float& g, float& b);

// The colour of value on a colour scheme: the first colour below the scheme's minimum, the last
// from its last colour on, a linear blend of neighbouring colours between; white when the
// scheme has no colours or a step of 0.
TColor ColorByValue(double value, const platform::TColorSheme& scheme);
// The same on scheme schemeIndex of the shell's colour schemes; an index past the end (or below
// 0) takes scheme 0, and white when there is no scheme.
TColor ColorByValue(double value, int schemeIndex);

// color1 below min, color2 above max, a linear blend between them; white when max = min.
TColor BlendColorByValue(double value, double min, double max, TColor color1, TColor color2);
