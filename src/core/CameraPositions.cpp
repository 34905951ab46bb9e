// Camera positions of scene views and the named positions (bookmarks) a world keeps: the text
// form that project files store and the bookmark list the main window's commands edit.

#include <algorithm>
#include <string>

#include "core/GeometryTypes.h"
#include "core/NumberText.h"

namespace {

// A position's text form has this many ":"-separated pieces.
constexpr std::size_t kCameraTextPieces = 8;
// Finer differences are lost in the text, so a position read back can differ slightly from the one
// written.
constexpr int kCameraDecimals = 3;

void AppendNumber(std::string& out, double value) {
  out.push_back(':');
  out += FormatFixed(value, kCameraDecimals);
}

}  // namespace

void TGLSCameraPosition::Assign(const TGLSCameraPosition& fCamPos) {
  *this = fCamPos;
}

// Writes the flag, the three camera coordinates, the three target coordinates and the focal
// length, which makes the eight pieces FromString() expects. A change of order or number here must
// be made there too.
std::string TGLSCameraPosition::ToString() const {
  std::string text = is2D ? "-1" : "0";
  AppendNumber(text, CamPos.x);
  AppendNumber(text, CamPos.y);
  AppendNumber(text, CamPos.z);
  AppendNumber(text, TargetPos.x);
  AppendNumber(text, TargetPos.y);
  AppendNumber(text, TargetPos.z);
  AppendNumber(text, FocalLength);
  return text;
}

void TGLSCameraPosition::FromString(std::string_view str) {
  // Empty pieces are kept, so a missing number still holds its place and the later values do not
  // shift.
  const TStringGroups pieces = SplitByCharKeepEmpty(str, ":");
  // Checked before the first assignment: text with another number of pieces leaves the position as
  // it was.
  if (pieces.size() != kCameraTextPieces) return;
  is2D = SafeStrToBool(pieces[0]);
  CamPos = TXYZ{SafeStrToFloat(pieces[1]), SafeStrToFloat(pieces[2]), SafeStrToFloat(pieces[3])};
  TargetPos = TXYZ{SafeStrToFloat(pieces[4]), SafeStrToFloat(pieces[5]), SafeStrToFloat(pieces[6])};
  FocalLength = static_cast<float>(SafeStrToFloat(pieces[7]));
}

int TCameraBookmarks::AddBookmark(const std::string& fBookmarkName, const TGLSCameraPosition& fBookmarkPos) {
  // Names are compared exactly, so two that differ only in case are both accepted. A duplicate
  // gives -1 and does not overwrite the stored position; the first bookmark added to an empty list
  // gives 0.
  if (BookmarkExists(fBookmarkName)) return -1;
  Bookmarks.push_back(TCameraBookmark{fBookmarkName, fBookmarkPos});
  return static_cast<int>(Bookmarks.size()) - 1;
}

bool TCameraBookmarks::BookmarkExists(std::string_view fBookmarkName) const {
  return std::any_of(Bookmarks.begin(), Bookmarks.end(),
                     [&](const TCameraBookmark& b) { return b.BookmarkName == fBookmarkName; });
}

void TCameraBookmarks::ClearBookmarks() {
  Bookmarks.clear();
}

void TCameraBookmarks::DeleteBookmark(std::string_view fBookmarkName) {
  auto it = std::find_if(Bookmarks.begin(), Bookmarks.end(),
                         [&](const TCameraBookmark& b) { return b.BookmarkName == fBookmarkName; });
  // An unknown name is ignored. Erasing moves later bookmarks down by one, so indices from
  // AddBookmark() may no longer fit.
  if (it != Bookmarks.end()) Bookmarks.erase(it);
}

TGLSCameraPosition TCameraBookmarks::GetBookmarkPos(std::string_view fBookmarkName) const {
  auto it = std::find_if(Bookmarks.begin(), Bookmarks.end(),
                         [&](const TCameraBookmark& b) { return b.BookmarkName == fBookmarkName; });
  // An unknown name gives a default position, which looks the same as a stored default;
  // BookmarkExists() tells them apart.
  return it != Bookmarks.end() ? it->BookmarkPos : TGLSCameraPosition{};
}

TGLSCameraPosition TCameraBookmarks::GetBookmarkPos(int idx) const {
  // The negative test comes first, and the size is cast to int so that the comparison stays
  // signed.
  if (idx < 0 || idx >= static_cast<int>(Bookmarks.size())) return TGLSCameraPosition{};
  return Bookmarks[idx].BookmarkPos;
}
