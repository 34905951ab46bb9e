#pragma once
// The values a real row of the inspector can take, by what its caption says the row holds: a
// length in metres, an offset, a level in decibels, a reflection coefficient. A sheet may set a
// row's range itself; a row whose caption names nothing of these takes any number within
// TPPRange::Any().

#include <optional>
#include <string_view>

#include "views/kit/ProxyItem.h"

// The range a real row captioned so holds, or none when its caption names no quantity with one.
std::optional<TPPRange> RangeByCaption(std::string_view caption);
