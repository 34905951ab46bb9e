#pragma once
// The project files of the program opened by it from the desktop: a MIME type for the
// extension, a desktop entry that opens such files with the running program, and the program as
// the type's default application, all in the user's own folders; and the removal of exactly
// what was written.
//
// Plain C++: the folders and the tool runner are given, so that tests use temporary folders.

#include <functional>
#include <string>
#include <vector>

// The class and description the main window registers the project extension with.
inline constexpr const char* kAssociationClass = "Hushgrove";
inline constexpr const char* kAssociationDescription = "Открыть файл в Тишеград";

// Where the association is written and what it runs.
struct TAssociationPlace {
  // $XDG_DATA_HOME (~/.local/share): mime/packages/<class>.xml and applications/<class>.desktop.
  std::string dataHome;
  // $XDG_CONFIG_HOME (~/.config): mimeapps.list.
  std::string configHome;
  // The program the desktop entry runs.
  std::string programPath;
  // Runs a desktop tool (the program and its arguments) when it is installed; the caches of
  // the MIME types and desktop entries are refreshed with it.
  std::function<void(const std::vector<std::string>& command)> runTool;
};

// The user's folders, the running program and the installed refresh tools.
TAssociationPlace UserAssociationPlace();

// The MIME type of the class ("application/x-hushgrove" for "Hushgrove").
std::string AssociationMimeType(const std::string& className);
// The MIME package: the type with the glob of the extension and the description as comment.
std::string MimePackageText(const std::string& ext, const std::string& className, const std::string& description);
// The desktop entry: named by the description (the class name when it is blank), running the
// program, quoted, on the file (%f).
std::string DesktopEntryText(const std::string& className, const std::string& description,
                             const std::string& programPath);
// The program path as one quoted argument of the Exec key.
std::string QuotedExecArgument(const std::string& path);

// Registers the extension (".hgw") for the class; nothing when either is blank. Failures are
// left unsaid: the association is a convenience of the desktop.
void RegisterFileAssociation(const std::string& ext, const std::string& className, const std::string& description,
                             const TAssociationPlace& place);
// Removes the two files and the default-application line the registration wrote.
void RemoveFileAssociation(const std::string& ext, const std::string& className, const TAssociationPlace& place);
