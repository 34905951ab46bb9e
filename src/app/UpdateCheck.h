#pragma once
// The update check's answer handling: the version list of the update server ("/lastversion.txt",
// one "key=value" line per product, key "5" this program) turned into what the person is told.
//
// Plain C++: the transport hands the answer's text here and shows what comes back.

#include <string>

// This program's key in the version list.
inline constexpr const char* kUpdateProductKey = "5";
inline constexpr const char* kUpdateVersionListPath = "/lastversion.txt";
inline constexpr const char* kUpdateInfoNotFound = "Информация не найдена!";

// The message of an answer that could not be had or read.
std::string UpdateConnectionMessage();
// The message of a version query that could not reach the server (shown unless silent).
std::string UpdateServerErrorMessage();
// The news page of the product.
std::string ProductNewsAddress();
// The message after the person declined the update.
std::string UpdateDeclinedMessage();
// The request of the update description ("/update/get_update_descr.php?product=5"), the
// product value URL-encoded.
std::string UpdateDescriptionRequest();

// What an answer leads to.
struct TUpdateAnswer {
  enum class Kind {
    Silent,        // nothing is shown
    Message,       // text is shown
    NewerVersion,  // text is the question whether to update; serverVersion the offer
  };
  Kind kind = Kind::Silent;
  std::string text;
  std::string serverVersion;
};

// The answer's text against the running version. An answer without a line gives the connection
// message even when silent; no version of this program, or one that is not dotted numbers, gives
// kUpdateInfoNotFound unless silent; a higher version (compared number by number) the question,
// also when silent; otherwise the program is up to date, said unless silent.
TUpdateAnswer ReadUpdateAnswer(const std::string& answer, const std::string& prgVersion, bool silent);
