#pragma once
// Letter-case folding of UTF-8 text for the comparisons that ignore case (the names of places
// cited inside a data source, and the like). Folds the Latin, Latin-1, Greek and Cyrillic
// capitals, which covers every text the program compares this way; other characters compare
// as they are.

#include <string>
#include <string_view>

// The text with every capital letter of the ranges above replaced by its small letter.
std::string LowerCaseUtf8(std::string_view text);

// Whether two texts are equal when letter case is ignored.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);
