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

// Where a file that a project refers to is now, looked for beside the project first: a relative
// stored path from the project's folder (never from the program's working folder), then the
// project's folder joined with the bare file name, then an absolute stored path; empty when it is
// found nowhere. Folders never count as the file. A project copied with its files into another
// folder thus reads (and writes) the copies beside it, not the files of the original.
std::string LocateStoredFile(const std::string& storedPath, const std::string& projectDir);

// The path a stored path names from the folder of the file that stores it: a relative one joined
// to the folder, any other (absolute, a Windows path from another machine, empty) as stored.
std::string PathFromStored(const std::string& storedPath, const std::string& folder);

// The path a project stores for a file: relative to the project's folder (with "/" between its
// folders) when the file lies inside that folder, else the path as it is. An empty folder keeps
// every path as it is.
std::string StoredPathFor(const std::string& path, const std::string& projectDir);

// The name without the first ".HGW" in it, matched in any letter case of the three ASCII letters
// ("Plan.hgw copy" gives "Plan copy"); other characters are compared as they are.
std::string WithoutProjectExtension(std::string_view name);
