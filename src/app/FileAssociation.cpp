/*
 * Ties a file extension to a program by writing a MIME package, a desktop entry and a
 * default-application line below the data and configuration folders of a TAssociationPlace.
 * Registration writes these and then has the desktop caches rebuilt; removal takes them away,
 * rebuilds the caches and clears folders left empty. Both derive the file names and the MIME type
 * from the trimmed class name, so removal finds what registration wrote only when given the same
 * class name. A blank extension or class name makes either do nothing.
 */
#include "app/FileAssociation.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr const char* kDefaultsSection = "[Default Applications]";

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // For "  .abc " first is 2 and the last kept position 5, so 5 - 2 + 1 = 4 characters remain.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Works character by character in one pass, so the ampersand of an entity just written is not
// escaped again.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A desktop entry string value: line breaks cannot stand in it.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string MimePackagePath(const TAssociationPlace& place, const std::string& className) {
  return (fs::path(place.dataHome) / "mime" / "packages" / (className + ".xml")).string();
}

std::string DesktopEntryName(const std::string& className) {
  return className + ".desktop";
}

std::string DesktopEntryPath(const TAssociationPlace& place, const std::string& className) {
  return (fs::path(place.dataHome) / "applications" / DesktopEntryName(className)).string();
}

std::string MimeAppsPath(const TAssociationPlace& place) {
  return (fs::path(place.configHome) / "mimeapps.list").string();
}

// A file that cannot be opened gives no lines, which lets SetDefaultApplication start a new list.
// The carriage return is dropped so that whole-line comparisons also match in files with CRLF
// endings; WriteLines puts back plain line feeds.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::error_code error;
  // The error is not looked at here: without the folder the stream fails to open and the result
  // below is false.
  fs::create_directories(fs::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushed before the state is read, since a write error may show only when the buffer reaches
  // the file.
  return static_cast<bool>(out.flush());
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return WriteText(path, text);
}

bool IsSectionHeader(const std::string& line) {
  const std::string t = Trimmed(line);
  return !t.empty() && t.front() == '[';
}

// The default-application line of the type put into mimeapps.list, replacing the type's line.
void SetDefaultApplication(const TAssociationPlace& place, const std::string& mimeType, const std::string& entry) {
  std::vector<std::string> lines = ReadLines(MimeAppsPath(place));
  const std::string line = mimeType + "=" + entry;
  auto section = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return Trimmed(l) == kDefaultsSection; });
  if (section == lines.end()) {
    lines.push_back(kDefaultsSection);
    lines.push_back(line);
  } else {
    // The search stops at the next section header, because the same type may also have a line in
    // another section, which must stay as it is. It starts after the section's own header, which
    // would otherwise match at once.
    auto end = std::find_if(section + 1, lines.end(), IsSectionHeader);
    auto own = std::find_if(section + 1, end, [&](const std::string& l) { return l.rfind(mimeType + "=", 0) == 0; });
    if (own != end) {
      *own = line;
    } else {
      // Placed right below the header, so it lands in this section whatever follows.
      lines.insert(section + 1, line);
    }
  }
  WriteLines(MimeAppsPath(place), lines);
}

// Takes out exactly the line the registration wrote; a file left with nothing but the section
// it was given is removed.
void RemoveDefaultApplication(const TAssociationPlace& place, const std::string& mimeType, const std::string& entry) {
  const std::string path = MimeAppsPath(place);
  std::vector<std::string> lines = ReadLines(path);
  // The whole line is compared, so a default the person has since pointed at another program does
  // not match and stays.
  const auto own = std::find(lines.begin(), lines.end(), mimeType + "=" + entry);
  if (own == lines.end()) return;
  lines.erase(own);
  std::error_code error;
  if (lines.size() == 1 && Trimmed(lines[0]) == kDefaultsSection) {
    fs::remove(path, error);
    return;
  }
  WriteLines(path, lines);
}

// Folders that hold other programs' files stay; the error code keeps a missing or unreadable
// folder from throwing.
void RemoveIfEmpty(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error) && fs::is_empty(folder, error)) fs::remove(folder, error);
}

void RefreshCaches(const TAssociationPlace& place) {
  // A place without a tool runner gets its files written or removed with no cache rebuilt.
  if (!place.runTool) return;
  const fs::path mime = fs::path(place.dataHome) / "mime";
  const fs::path applications = fs::path(place.dataHome) / "applications";
  std::error_code error;
  if (fs::is_directory(mime, error)) place.runTool({"update-mime-database", mime.string()});
  if (fs::is_directory(applications, error)) place.runTool({"update-desktop-database", applications.string()});
}

bool Blank(const std::string& ext, const std::string& className) {
  return Trimmed(ext).empty() || Trimmed(className).empty();
}

std::string EnvFolder(const char* variable, const char* underHome) {
  // A variable that is set but empty counts as unset.
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  const char* home = std::getenv("HOME");
  return (fs::path(home != nullptr ? home : "/") / underHome).string();
}

// Runs the tool found on the PATH and waits for it; a tool that is not installed is skipped.
void RunInstalledTool(const std::vector<std::string>& command) {
  if (command.empty()) return;
  std::vector<char*> argv;
  // The pointers refer to the strings of command, which outlive the spawn call; the list must end
  // with a null pointer.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
  int status = 0;
  // Waiting reaps the child and lets the caches be finished before the caller goes on, which the
  // last step of RemoveFileAssociation relies on. The tool's exit status is not used.
  waitpid(pid, &status, 0);
}

}  // namespace

TAssociationPlace UserAssociationPlace() {
  TAssociationPlace place;
  place.dataHome = EnvFolder("XDG_DATA_HOME", ".local/share");
  place.configHome = EnvFolder("XDG_CONFIG_HOME", ".config");
  std::error_code error;
  // On Linux this link names the running executable; if it cannot be read, the path stays empty.
  place.programPath = fs::read_symlink("/proc/self/exe", error).string();
  place.runTool = RunInstalledTool;
  return place;
}

// Trims and lowercases the name: " Abc.Doc " gives "application/x-abc.doc". The lambda takes
// unsigned char because tolower is undefined for negative values.
std::string AssociationMimeType(const std::string& className) {
  std::string lower = Trimmed(className);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return "application/x-" + lower;
}

std::string MimePackageText(const std::string& ext, const std::string& className, const std::string& description) {
  const std::string comment = Trimmed(description).empty() ? Trimmed(className) : description;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      << "  <mime-type type=\"" << XmlEscaped(AssociationMimeType(className)) << "\">\n"
      << "    <comment>" << XmlEscaped(comment) << "</comment>\n"
      << "    <glob pattern=\"*" << XmlEscaped(Trimmed(ext)) << "\"/>\n"
      << "  </mime-type>\n"
      << "</mime-info>\n";
  return out.str();
}

// For /opt/a$b the first pass gives "/opt/a\$b" and the second "/opt/a\\$b", both with the double
// quotes. A backslash in the path ends up as four. The passes cannot be swapped, since the second
// must also double the backslashes the first adds.
std::string QuotedExecArgument(const std::string& path) {
  // Quoting first (", `, $ and \ escaped inside double quotes), then the string escape of the
  // key's value (every \ doubled) and the field-code escape (% doubled).
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (const char c : quoted) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '%') {
      value += "%%";
    } else {
      value += c;
    }
  }
  return value;
}

std::string DesktopEntryText(const std::string& className, const std::string& description,
                             const std::string& programPath) {
  const std::string name = Trimmed(description).empty() ? Trimmed(className) : Trimmed(description);
  std::string text = "[Desktop Entry]\nType=Application\nName=" + EntryValue(name) + "\n";
  if (!Trimmed(description).empty()) text += "Comment=" + EntryValue(Trimmed(description)) + "\n";
  text += "Exec=" + QuotedExecArgument(programPath) + " %f\n";
  // The icon name is the MIME type without "application/", such as x-abc for class Abc.
  text += "Icon=" + AssociationMimeType(className).substr(std::string("application/").size()) + "\n";
  text += "MimeType=" + AssociationMimeType(className) + ";\n";
  text += "Terminal=false\nNoDisplay=true\n";
  return text;
}

void RegisterFileAssociation(const std::string& ext, const std::string& className, const std::string& description,
                             const TAssociationPlace& place) {
  if (Blank(ext, className)) return;
  const std::string cls = Trimmed(className);
  WriteText(MimePackagePath(place, cls), MimePackageText(ext, cls, description));
  WriteText(DesktopEntryPath(place, cls), DesktopEntryText(cls, description, place.programPath));
  SetDefaultApplication(place, AssociationMimeType(cls), DesktopEntryName(cls));
  // Comes last because the tools build their caches from the files just written.
  RefreshCaches(place);
}

void RemoveFileAssociation(const std::string& ext, const std::string& className, const TAssociationPlace& place) {
  if (Blank(ext, className)) return;
  const std::string cls = Trimmed(className);
  std::error_code error;
  fs::remove(MimePackagePath(place, cls), error);
  fs::remove(DesktopEntryPath(place, cls), error);
  RemoveDefaultApplication(place, AssociationMimeType(cls), DesktopEntryName(cls));
  RemoveIfEmpty(fs::path(place.dataHome) / "mime" / "packages");
  RemoveIfEmpty(fs::path(place.dataHome) / "applications");
  RefreshCaches(place);
  // Left until after RefreshCaches, which skips the MIME tool when this folder is gone and would
  // then leave its cache stale.
  RemoveIfEmpty(fs::path(place.dataHome) / "mime");
}
