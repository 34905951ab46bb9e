#pragma once
// What the text label dialog edits of a label, whichever window the label belongs to: its
// lines, angle, height and font, and how the dialog's texts are checked and written back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TGPDrawingText;

namespace editor {

inline constexpr const char* kAngleAndHeightNotNumbers = "Угол и высота шрифта должны быть числами!";
inline constexpr const char* kHeightInMetres = "Высота шрифта, м";
inline constexpr const char* kHeightInMillimetres = "Высота шрифта, мм";
// A sheet text's tree name is at most this long.
inline constexpr std::size_t kTextNameLength = 100;

// The fields of one label, as the dialog reads and writes them.
class ITextLabel {
 public:
  virtual ~ITextLabel() = default;
  // The lines the dialog's memo shows.
  virtual std::vector<std::string> Lines() const = 0;
  virtual double Angle() const = 0;
  virtual double Height() const = 0;
  virtual TFont Font() const = 0;
  // The caption of the height, none when the label does not tell its unit.
  virtual std::optional<std::string> HeightCaption() const = 0;
  // Writes the memo's lines, the angle and the height (and whatever the label derives).
  virtual void Write(const std::vector<std::string>& lines, double angle, double height) = 0;
  virtual void SetFont(const TFont& font) = 0;
};

// A drawing sheet's text (callouts included): Text, RotAngle, TxtSize, WinFont; Name follows
// the text's first 100 characters; the height's unit by SizeInMeters.
std::unique_ptr<ITextLabel> SheetTextLabel(TGPDrawingText& text);

// A memo's text split into its lines at CR LF, CR or LF: one empty line for an empty text.
std::vector<std::string> MemoLines(const std::string& text);

// The lines joined as the memo's whole text.
std::string JoinLines(const std::vector<std::string>& lines);

// The dialog's OK: every number is read first (tolerant real conversion); one that cannot be
// read gives the message and nothing is written. Otherwise the lines, angle and height are
// written, then the font chosen in the dialog, if any.
std::optional<std::string> ApplyTextLabel(ITextLabel& label, const std::vector<std::string>& lines,
                                          const std::string& angleText, const std::string& heightText,
                                          const std::optional<TFont>& chosenFont);

}  // namespace editor
