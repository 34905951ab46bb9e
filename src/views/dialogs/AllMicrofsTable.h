#pragma once
// The table of the window "Расчётные точки" without the window: which groups and points of a
// project are listed, the rows of the table with their look (TGridInfo), the recalculation of the
// listed points with a stop request, and the table written to a spreadsheet.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"

class TMicrofObj;
class TMicrofsGroup;
namespace platform {
class Workbook;
}

struct TAllMicrofsOptions {
  bool Day = true;
  bool Night = true;
  bool Norm = true;
  bool Exceedance = true;
  bool Isolation = true;
  bool Territory = true;
  bool Room = true;
};
// "День" or "Ночь" stays ticked: with both unticked "День" is ticked again.
void KeepDayOrNight(TAllMicrofsOptions& options);

struct TMicrofsListEntry {
  TMicrofsGroup* Group = nullptr;
  TMicrofObj* Point = nullptr;
};
// The groups from start down, depth first (a hidden group other than the root is left out with
// its subgroups), each followed by its shown points that the options list: a point in a room or
// behind a barrier with "Помещение", any other with "Территория".
std::vector<TMicrofsListEntry> ListTheMicrofs(TMicrofsGroup* start, const TAllMicrofsOptions& options);

inline constexpr int kAllMicrofsColumns = 17;
// Colours (blue in the high byte, red in the low byte).
inline constexpr TColor kButtonFaceColour = 0xF0F0F0;
inline constexpr TColor kInfoColour = 0xE1FFFF;
inline constexpr TColor kSeparatorColour = 0xC0C0C0;
inline constexpr TColor kNightColour = 0xC0DCC0;
inline constexpr TColor kNormColour = 0x008000;
inline constexpr TColor kRedColour = 0x0000FF;
inline constexpr TColor kWhiteColour = 0xFFFFFF;

struct TAllMicrofsRow {
  std::array<std::string, kAllMicrofsColumns> Cells{};
  TGridInfo Info;
  // The point whose row it is; none for the header, group and separator rows.
  TMicrofObj* Point = nullptr;
  // Separator rows are 2 pixels high.
  bool Separator = false;
};
// The header row, then the rows of the listed groups and points.
std::vector<TAllMicrofsRow> FillAllMicrofsRows(const std::vector<TMicrofsListEntry>& list,
                                               const TAllMicrofsOptions& options);
// How the values of a level, limit or exceedance row are written: DataText as given, LevelText
// and ValueText (noise/model/SoundValues.h) with "—" where there is no level or exceedance, and
// NotCalculatedText "—" for the results of a point not calculated since it was read or changed.
using TValueText = std::string (*)(std::string_view pattern, double value);
std::string DataText(std::string_view pattern, double value);
std::string NotCalculatedText(std::string_view pattern, double value);

// Whether a cell is drawn red: its row marks red values and its text reads as a number above 0.
bool DrawnRed(const TAllMicrofsRow& row, const std::string& text);

// Calculates every listed point in order; after each one progress(index + 1) runs (it lets window
// events run) and stopRequested is asked. False when a stop ended it ("Расчёт остановлен
// пользователем!" told). The points whose calculation failed are told once, each with its cause,
// when the run ends or stops (FailedPointsText).
bool RecalcTheMicrofs(const std::vector<TMicrofsListEntry>& list, const std::function<void(int)>& progress,
                      const std::function<bool()>& stopRequested);

// The table as shown (texts, bold rows, red values, row colours) on one worksheet.
void WriteRowsToSheet(const std::vector<TAllMicrofsRow>& rows, platform::Workbook& book);
