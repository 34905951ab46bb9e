#pragma once
// Scripts of the tests run by Debian's Python (/usr/bin/python3, with Debian's python3-ezdxf and
// python3-openpyxl, whatever interpreter comes first on the path): the independent readers and
// writers of the files the program exchanges with other programs.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A script of tests/support.
std::filesystem::path SupportScript(const std::string& name);

// Runs the script with the arguments, each passed as it is; what it wrote to its output. Throws
// std::runtime_error with what, then what the script wrote to its error stream, when it fails.
std::string RunDebianPython(const std::filesystem::path& script, const std::vector<std::string>& arguments,
                            const std::string& what);

}  // namespace testsupport
