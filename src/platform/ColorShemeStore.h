#pragma once
// The colour schemes of the reference database: the tables NewColorSheme (one row per scheme)
// and ColorShemeList (the colours of a scheme by index), read whole at start-up and written
// back whole by the palette window.

#include <string>
#include <vector>

#include "platform/ShellServices.h"

namespace platform {

class SqlDatabase;

inline constexpr const char* kColorShemasNotSaved = "Не удалось сохранить цветовые схемы!";

// Replaces schemes by those of the database in identifier order, each with its colours in index
// order, and sets currentIndex to 0. False when the database holds no scheme (schemes is then
// empty) or cannot be read (the message is shown, schemes empty).
bool LoadColorShemas(SqlDatabase& db, std::vector<TColorSheme>& schemes, int& currentIndex);

// Rewrites both tables from the schemes not marked Deleted, numbered 0, 1, 2 ... in array order,
// in one transaction. On failure the tables stay as they were, the message kColorShemasNotSaved
// (with the database's reason) is shown and the result is false. The array is not changed.
bool SaveColorShemas(SqlDatabase& db, const std::vector<TColorSheme>& schemes);

}  // namespace platform
