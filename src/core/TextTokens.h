#pragma once
// Splitting of the short list texts that files keep inside their elements ("a;b;c;"): every
// separator character ends the token collected so far, an empty token is a token, and the
// characters after the last separator belong to no token.

#include <string>
#include <string_view>
#include <vector>

// The tokens of text, each ended by one of the characters in separators.
std::vector<std::string> SplitTerminatedTokens(std::string_view text, std::string_view separators);
