#pragma once
// The captions of the nine octave bands, in band order, as sheets and reports title them.

#include <array>

inline constexpr std::array<const char*, 9> OktavCaptions = {"31.5 Гц", "63 Гц",   "125 Гц",  "250 Гц", "500 Гц",
                                                              "1000 Гц", "2000 Гц", "4000 Гц", "8000 Гц"};
