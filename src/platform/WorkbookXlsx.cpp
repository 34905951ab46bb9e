// The .xlsx writer of the workbook, on libxlsxwriter. The only place that knows the file format.

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace platform {
namespace {

// The longest text a cell of the file may hold, in characters.
constexpr int kMaxCellTextLength = 32767;

// Formats of one file, made once per distinct look (the file stores each look once).
class XlsxFormats {
 public:
  explicit XlsxFormats(lxw_workbook* book) : book_(book) {}

  // The format of a cell; null for the default look.
  lxw_format* Cell(const TCellFormat& format, const std::string& numberFormat) {
    // A null format pointer means the default look to libxlsxwriter, so plain cells add no entry
    // to the file. A number format alone is enough to need a real one.
    if (format == TCellFormat{} && numberFormat.empty()) return nullptr;
    // The "|c" after the font key keeps cell looks apart from the font-only looks that Font stores
    // in the same map. The number format goes last because it is free text and so cannot run into
    // the fields before it. A new field of the look has to join this key, or two different looks
    // would share one format.
    std::string key = FontKey(format.Font);
    key.append("|c").append(std::to_string(static_cast<int>(format.Horizontal)));
    key.append("|").append(std::to_string(static_cast<int>(format.Vertical)));
    key.append(format.Wrap ? "|w" : "|").append(format.Border ? "|b|" : "||").append(numberFormat);
    // The reference points at the map's own slot. A missing key is inserted as null and filled in
    // place below, so the next call with the same look returns the same pointer.
    lxw_format*& made = cache_[key];
    if (made) return made;
    made = workbook_add_format(book_);
    SetFont(made, format.Font);
    // LXW_ALIGN_NONE is zero, so an alignment without a code skips the setter. The library tells
    // horizontal from vertical codes by value, which lets the next line call the same setter
    // without undoing this one.
    if (const int align = HorizontalCode(format.Horizontal)) format_set_align(made, align);
    if (const int align = VerticalCode(format.Vertical)) format_set_align(made, align);
    if (format.Wrap) format_set_text_wrap(made);
    if (format.Border) format_set_border(made, LXW_BORDER_THIN);
    if (!numberFormat.empty()) format_set_num_format(made, numberFormat.c_str());
    return made;
  }

  // The format of a piece of a rich text: its font alone.
  lxw_format* Font(const TFontSpec& font) {
    lxw_format*& made = cache_[FontKey(font)];
    if (!made) {
      made = workbook_add_format(book_);
      SetFont(made, font);
    }
    return made;
  }

 private:
  static std::string FontKey(const TFontSpec& font) {
    std::string key = font.Name;
    key.append("|").append(FloatToStr(font.Size));
    key.append(font.Bold ? "|b" : "|").append(font.Italic ? "i|" : "|");
    key.append(std::to_string(font.ColorIndex));
    key.append("|").append(std::to_string(static_cast<int>(font.Script)));
    return key;
  }

  static void SetFont(lxw_format* made, const TFontSpec& font) {
    format_set_font_name(made, font.Name.c_str());
    format_set_font_size(made, font.Size);
    if (font.Bold) format_set_bold(made);
    if (font.Italic) format_set_italic(made);
    // A negative colour from the palette leaves the font colour unset, so the file's default
    // applies.
    if (const int rgb = PaletteColor(font.ColorIndex); rgb >= 0)
      format_set_font_color(made, static_cast<lxw_color_t>(rgb));
    if (font.Script == FontScript::Superscript) format_set_font_script(made, LXW_FONT_SUPERSCRIPT);
    if (font.Script == FontScript::Subscript) format_set_font_script(made, LXW_FONT_SUBSCRIPT);
  }

  static int HorizontalCode(XlAlign align) {
    switch (align) {
      case XlAlign::Left:
        return LXW_ALIGN_LEFT;
      case XlAlign::Center:
        return LXW_ALIGN_CENTER;
      case XlAlign::Right:
        return LXW_ALIGN_RIGHT;
      case XlAlign::Justify:
        return LXW_ALIGN_JUSTIFY;
      case XlAlign::Distributed:
        return LXW_ALIGN_DISTRIBUTED;
      default:
        return LXW_ALIGN_NONE;
    }
  }

  static int VerticalCode(XlAlign align) {
    switch (align) {
      case XlAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
      case XlAlign::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
      case XlAlign::Justify:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
      case XlAlign::Distributed:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
      default:
        return LXW_ALIGN_NONE;  // bottom is the file's default
    }
  }

  // The formats belong to the workbook and are freed with it; this class just keeps pointers,
  // which must not be used after the book is closed or freed.
  lxw_workbook* book_;
  std::map<std::string, lxw_format*> cache_;
};

// The display format that shows a number with exactly that many decimals.
std::string DecimalsFormat(int decimals) {
  // 0 gives "0" and 2 gives "0.00". The count must not be negative, since the cast would turn it
  // into a huge length.
  return decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::string CutText(const std::string& text) {
  if (Utf8Length(text) <= kMaxCellTextLength) return text;
  // The limit counts characters while substr counts bytes, so the cut position is converted first;
  // a character of several bytes is not split.
  return text.substr(0, Utf8Offset(text, kMaxCellTextLength));
}

}  // namespace

// Writes one sheet; reads the sheet's records directly (a friend of Worksheet).
class XlsxSheetWriter {
 public:
  XlsxSheetWriter(const Worksheet& sheet, lxw_worksheet* target, XlsxFormats& formats)
      : sheet_(sheet), target_(target), formats_(formats) {}

  lxw_error Write() {
    WriteColumns();
    // A sheet without a used area passes 0 as its last row: no cells are written, but rows with a
    // height of their own and the page setup still are.
    const std::optional<TCellRange> used = sheet_.UsedArea();
    WriteRowHeights(used ? used->LastRow : 0);
    for (const TCellRange& area : sheet_.MergedRanges()) {
      // The cells are written below, each with its own look; the merge writes nothing itself.
      const lxw_error error = worksheet_merge_range(target_, Row(area.FirstRow), Col(area.FirstCol),
                                                    Row(area.LastRow), Col(area.LastCol), "", nullptr);
      if (error != LXW_NO_ERROR) return error;
    }
    if (used) {
      for (int row = used->FirstRow; row <= used->LastRow; ++row)
        for (int col = used->FirstCol; col <= used->LastCol; ++col)
          if (const lxw_error error = WriteCell(row, col); error != LXW_NO_ERROR) return error;
    }
    WritePageSetup();
    return LXW_NO_ERROR;
  }

 private:
  // The sheet counts rows and columns from 1, the library from 0: row 1 becomes 0. A 0 passed here
  // would wrap round to the largest unsigned value.
  static lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row - 1); }
  static lxw_col_t Col(int col) { return static_cast<lxw_col_t>(col - 1); }

  void WriteColumns() {
    for (const auto& [col, width] : sheet_.widths_)
      worksheet_set_column(target_, Col(col), Col(col), width, nullptr);
  }

  // Heights of the rows written (formats for rows to come stop at the last written row) and of
  // every row given a height of its own.
  void WriteRowHeights(int lastUsedRow) {
    for (int row = 1; row <= lastUsedRow; ++row)
      if (sheet_.HasRowHeight(row)) worksheet_set_row(target_, Row(row), sheet_.RowHeight(row), nullptr);
    // With 5 as the last used row, rows 1 to 5 were settled by the loop above, and a row 9 is set
    // here if its own record holds a size.
    for (const auto& [row, record] : sheet_.rows_)
      if (row > lastUsedRow && record.size.IsSet())
        worksheet_set_row(target_, Row(row), record.size.Value, nullptr);
  }

  lxw_error WriteCell(int row, int col) {
    const TCellFormat format = sheet_.Format(row, col);
    const TCellValue value = sheet_.Value(row, col);
    switch (value.kind) {
      case TCellValue::Kind::Number:
        return worksheet_write_number(target_, Row(row), Col(col), value.number,
                                      formats_.Cell(format, value.format));
      case TCellValue::Kind::Text:
        // An empty text leaves the switch and is treated like an empty cell, so its borders and
        // other looks are still written.
        if (!value.text.empty()) return WriteText(row, col, format, value.text);
        break;
      case TCellValue::Kind::Empty:
        break;
    }
    if (!sheet_.HasCellRecord(row, col) && format == TCellFormat{}) return LXW_NO_ERROR;
    // A blank cell is worth writing just for its look; a null look leaves nothing to store.
    if (lxw_format* look = formats_.Cell(format, {}))
      return worksheet_write_blank(target_, Row(row), Col(col), look);
    return LXW_NO_ERROR;
  }

  // The format is taken by value because its font is replaced below.
  lxw_error WriteText(int row, int col, TCellFormat format, const std::string& fullText) {
    const std::string text = CutText(fullText);
    std::vector<TFontRun> runs = sheet_.FontRuns(row, col);
    if (!runs.empty()) format.Font = runs.front().Font;  // the cell's font is its first run's
    // With at most one font the text may be stored as a number. If "12.50" is read as 12.5 with
    // two decimals, the format "0.00" shows it as 12.50 again. Text in several fonts stays text,
    // as a number cannot carry them.
    if (runs.size() <= 1) {
      double number = 0;
      int decimals = 0;
      if (IsPlainDecimalText(text, number, decimals))
        return worksheet_write_number(target_, Row(row), Col(col), number,
                                      formats_.Cell(format, DecimalsFormat(decimals)));
      return worksheet_write_string(target_, Row(row), Col(col), text.c_str(), formats_.Cell(format, {}));
    }
    // One fragment per run of one font; runs past a cut text are dropped.
    std::vector<std::string> pieces;
    std::vector<lxw_rich_string_tuple> tuples;
    const int length = Utf8Length(text);
    for (const TFontRun& run : runs) {
      // Stopping at the first run past the end relies on the runs being in order of their start.
      if (run.Start > length) break;
      // Run starts count from 1. A run with Start 4 and Length 3 covers the characters at offsets
      // 3 to 5, so the piece is cut between the byte positions of offsets 3 and 6.
      const std::size_t from = Utf8Offset(text, run.Start - 1);
      const std::size_t to = Utf8Offset(text, run.Start - 1 + run.Length);
      pieces.push_back(text.substr(from, to - from));
      // The string pointer stays null for now: pieces may still grow, and moving a short string
      // moves its characters too.
      tuples.push_back({formats_.Font(run.Font), nullptr});
    }
    std::vector<lxw_rich_string_tuple*> fragments;
    // Both vectors have their final size here, so the addresses taken stay valid until the library
    // call below.
    for (std::size_t i = 0; i < tuples.size(); ++i) {
      tuples[i].string = pieces[i].data();
      fragments.push_back(&tuples[i]);
    }
    // The library finds the end of the fragment list by this null.
    fragments.push_back(nullptr);
    return worksheet_write_rich_string(target_, Row(row), Col(col), fragments.data(),
                                       formats_.Cell(format, {}));
  }

  void WritePageSetup() {
    const TPageSetup& page = sheet_.PageSetup();
    if (page.Landscape) worksheet_set_landscape(target_);
    constexpr double kPointsPerInch = 72;
    // Margins are kept in points and the library wants inches: 36 points become 0.5.
    worksheet_set_margins(target_, page.LeftMargin / kPointsPerInch, page.RightMargin / kPointsPerInch,
                          page.TopMargin / kPointsPerInch, page.BottomMargin / kPointsPerInch);
    // A first row of 0 means no repeated rows, and a range that ends before it starts is skipped.
    if (page.PrintTitleFirstRow > 0 && page.PrintTitleLastRow >= page.PrintTitleFirstRow)
      worksheet_repeat_rows(target_, Row(page.PrintTitleFirstRow), Row(page.PrintTitleLastRow));
    if (const auto& selection = sheet_.Selection())
      worksheet_set_selection(target_, Row(selection->FirstRow), Col(selection->FirstCol),
                              Row(selection->LastRow), Col(selection->LastCol));
  }

  const Worksheet& sheet_;
  lxw_worksheet* target_;
  XlsxFormats& formats_;
};

// Builds the workbook under a ".part" name beside the target and renames it at the end, so an
// existing file stays as it was until the new one is complete. A false result comes with a message
// in error; on success error is left untouched.
bool Workbook::SaveAs(const std::filesystem::path& file, std::string& error) const {
  const std::filesystem::path partial = file.string() + ".part";
  lxw_workbook* book = workbook_new(partial.c_str());
  if (!book) {
    error = "не удалось создать файл " + partial.string();
    return false;
  }
  lxw_error failure = LXW_NO_ERROR;
  {
    XlsxFormats formats(book);
    const std::vector<std::string> names = SavedSheetNames();
    for (std::size_t i = 0; i < sheets_.size() && failure == LXW_NO_ERROR; ++i) {
      lxw_worksheet* target = workbook_add_worksheet(book, names[i].c_str());
      if (!target) {
        error = "недопустимое имя листа " + names[i];
        // Nothing has been written to disk before workbook_close, so giving up here means freeing
        // the book, with no partial file to remove.
        lxw_workbook_free(book);
        return false;
      }
      failure = XlsxSheetWriter(*sheets_[i], target, formats).Write();
    }
  }
  if (failure != LXW_NO_ERROR) {
    error = lxw_strerror(failure);
    lxw_workbook_free(book);
    return false;
  }
  // Closing writes the file and frees the book whether it succeeds or not, so the book must not be
  // freed again on this path.
  if (const lxw_error closed = workbook_close(book); closed != LXW_NO_ERROR) {
    error = lxw_strerror(closed);
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing or replacing the message
    // already set.
    std::filesystem::remove(partial, ignored);
    return false;
  }
  std::error_code renameError;
  std::filesystem::rename(partial, file, renameError);
  if (renameError) {
    error = renameError.message();
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
  }
  return true;
}

}  // namespace platform
