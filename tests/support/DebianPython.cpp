/*
 * Runs a Python script through the shell with its path and arguments quoted, collects its output
 * from a pipe and sends its error stream to a scratch file. Exit status 0 returns the output;
 * otherwise the error text goes into the exception.
 */
#include "support/DebianPython.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "support/TestPaths.h"

namespace testsupport {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string Quoted(const std::string& text) {
  std::string out = "'";
  // Single quotes keep the shell from changing the text; an apostrophe closes them, adds an
  // escaped one and reopens them, so it's becomes 'it'\''s'.
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path SupportScript(const std::string& name) {
  return SourceDir() / "tests" / "support" / name;
}

std::string RunDebianPython(const std::filesystem::path& script, const std::vector<std::string>& arguments,
                            const std::string& what) {
  const TempDir scratch;
  const std::filesystem::path errors = scratch / "stderr.txt";
  std::string command = std::string(kPython) + " " + Quoted(script.string());
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " 2>" + Quoted(errors.string());
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot start " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  // The exit status is needed here, and release keeps the unique_ptr from closing the same pipe
  // again.
  const int status = pclose(pipe.release());
  if (status != 0) throw std::runtime_error(what + ":\n" + ReadText(errors));
  return out;
}

}  // namespace testsupport
