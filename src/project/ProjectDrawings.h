#pragma once
// The DXF drawings a project names, read again when the project opens: each looked for under the
// path it was stored with and then beside the project, shown and placed as stored. What a reading
// has to tell goes to the feedback of the command that opens the file: the drawing reader's
// notices as they arise; the drawings found nowhere or not read are gathered for the end.

#include <memory>
#include <string>
#include <vector>

#include "exchange/DXFObject.h"

class TWorld;
class IReadingLog;
namespace platform {
class IFeedback;
}

inline constexpr const char* kMissingDrawings = "Не удалось найти и загрузить DXF-файл(ы):\n\r";
inline constexpr const char* kUnreadableDrawings = "Не удалось прочитать DXF-файл(ы):\n\r";

using TDXFDrawing = std::unique_ptr<TDXFObject, TDXFObjectDeleter>;

// The file read into a new drawing; the reader's notice (a file that cannot be opened, entities
// that could not be placed) is told. None when the file could not be opened; a file that cannot
// be read throws EDXFReadError with the message to show.
TDXFDrawing ReadDrawingFile(const std::string& fileName, platform::IFeedback& feedback);

// Copies the visibility of each stored layer header to the drawing's layers of that name, the
// letter case of the names not counting (projects of older versions stored them upper-cased).
void ApplyLayerHeaders(TDXFObject& drawing, const std::vector<TDXFLayerHeader>& headers);

// What the reading of a project's drawings found.
struct TDrawingsLoad {
  // The bare names of the drawing files found nowhere, each followed by "\n\r".
  std::string missing;
  // The drawings found but not read, each "path: reason" followed by "\n\r".
  std::string unreadable;
  int loaded = 0;
  // What the opening tells of them at its end: the drawings found nowhere, then those not read.
  std::vector<std::string> Messages() const;
};

// Reads the drawings the world's project names (world.DXFs), each looked for under its stored
// path and then beside the project, with the visibility, placement and layer visibility its
// header stores. A loaded drawing's header leaves DXFs (the drawing itself is written back); the
// headers of drawings not loaded stay, so that saving keeps them.
TDrawingsLoad LoadProjectDrawings(TWorld& world, const std::string& projectDir, IReadingLog& log,
                                  platform::IFeedback& feedback);
