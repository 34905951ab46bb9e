/*
 * Adapts a sheet's text to the label dialog and puts the dialog's input back into it. The text is
 * one string in the sheet and a list of lines in the dialog, split on reading and joined on
 * writing. ApplyTextLabel works only through ITextLabel, so it does not depend on the window a
 * label belongs to.
 */
#include "views/drawings/editor/TextLabelEdit.h"

#include "platform/NumberFormat.h"
#include "views/drawings/GPDrawingText.h"

namespace editor {

namespace {

}  // namespace

// Each break closes the line gathered so far and the rest is pushed after the loop, so "a\r\nb\n"
// gives "a", "b" and an empty line.
std::vector<std::string> MemoLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

namespace {

// The first characters of a UTF-8 text, whole characters only.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    // Takes a character's first byte, then its continuation bytes (10xxxxxx), so the cut falls
    // between characters: 100 Cyrillic letters end at byte 200.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// Holds only a reference: the text must outlive the adapter.
class TSheetTextLabel : public ITextLabel {
 public:
  explicit TSheetTextLabel(TGPDrawingText& text) : text_(text) {}
  std::vector<std::string> Lines() const override { return MemoLines(text_.Text); }
  double Angle() const override { return text_.RotAngle; }
  double Height() const override { return text_.TxtSize; }
  TFont Font() const override { return text_.WinFont; }
  std::optional<std::string> HeightCaption() const override {
    return text_.SizeInMeters ? kHeightInMetres : kHeightInMillimetres;
  }
  void Write(const std::vector<std::string>& lines, double angle, double height) override {
    text_.Text = JoinLines(lines);
    text_.RotAngle = angle;
    text_.TxtSize = height;
    // Cut from the joined text, so it must come after Text is assigned.
    text_.Name = FirstCharacters(text_.Text, kTextNameLength);
  }
  void SetFont(const TFont& font) override { text_.WinFont = font; }

 private:
  TGPDrawingText& text_;
};

bool ReadNumber(const std::string& text, double& value) {
  try {
    value = CheckedStrToFloat(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

std::unique_ptr<ITextLabel> SheetTextLabel(TGPDrawingText& text) {
  return std::make_unique<TSheetTextLabel>(text);
}

// Breaks go only between lines, so MemoLines splits the result into the same lines; a CR LF comes
// back as LF.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::optional<std::string> ApplyTextLabel(ITextLabel& label, const std::vector<std::string>& lines,
                                          const std::string& angleText, const std::string& heightText,
                                          const std::optional<TFont>& chosenFont) {
  double angle = 0;
  double height = 0;
  if (!ReadNumber(angleText, angle) || !ReadNumber(heightText, height)) return std::string(kAngleAndHeightNotNumbers);
  label.Write(lines, angle, height);
  if (chosenFont) label.SetFont(*chosenFont);
  return std::nullopt;
}

}  // namespace editor
