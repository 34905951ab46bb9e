#pragma once
// Paths that project files store: the files beside a project (raster pictures, values files of
// calculated fields, plan backgrounds, drawings) are stored with the path they had when they were
// chosen, often a Windows path from another machine, and are looked for again beside the project
// when that path no longer leads to them.

#include <string>
#include <string_view>

// The file name of a stored path: the text after its last "\" or "/".
std::string BareFileName(std::string_view storedPath);

// The folder of a file's path with a trailing separator; empty for a bare file name.
std::string FolderOfFile(const std::string& path);

// Where a file that a project refers to is now: the stored path when a file is there, else the
// project's folder joined with the bare file name when a file is there; empty when it is found
// nowhere. Folders never count as the file.
std::string LocateStoredFile(const std::string& storedPath, const std::string& projectDir);

// The name without the first ".HGW" in it, matched in any letter case of the three ASCII letters
// ("Plan.hgw copy" gives "Plan copy"); other characters are compared as they are.
std::string WithoutProjectExtension(std::string_view name);
