#pragma once
// Texts that come in other encodings than the program's UTF-8: documents declared in a
// single-byte code page, and the text files of older versions (view templates, DXF drawings,
// antenna patterns), which were written in Windows-1251 when they are not UTF-8.

#include <string>
#include <string_view>

namespace platform {

// The bytes converted from the named encoding (an iconv name such as "WINDOWS-1251" or
// "UTF-16LE") to UTF-8; false, with the reason in error, for an unknown encoding or a byte
// sequence that the encoding does not define.
bool ConvertToUtf8(std::string_view bytes, const std::string& fromEncoding, std::string& utf8, std::string& error);

// The text of a text file as UTF-8: after a UTF-8 byte-order mark, or without one when the
// bytes are valid UTF-8, the bytes as they are; any other bytes are read as Windows-1251.
// False, with the reason in error, when they are not valid Windows-1251 either.
bool TextFileToUtf8(std::string_view bytes, std::string& utf8, std::string& error);

}  // namespace platform
