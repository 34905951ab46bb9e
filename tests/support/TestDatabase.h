#pragma once
// Database fixtures for tests: a new SQLite file made from SQL text (the program's own layer
// never creates a database file), and a writable copy of the built reference database.

#include <filesystem>
#include <string_view>

namespace testsupport {

// Creates (or replaces) the file and runs the SQL text in it. Raises std::runtime_error.
void CreateDatabase(const std::filesystem::path& file, std::string_view sql);

// Runs SQL text in an existing file, outside the program's layer.
void RunSql(const std::filesystem::path& file, std::string_view sql);

// The reference database the build made beside the program.
std::filesystem::path BuiltReferenceDatabase();

// Copies the built reference database into the folder under the given name, writable.
std::filesystem::path CopyBuiltReferenceDatabase(const std::filesystem::path& folder,
                                                 const std::filesystem::path& name = "hgbase.db3");

// Takes away every write permission of the file (or gives write permission back to its owner).
void SetReadOnly(const std::filesystem::path& file, bool readOnly);

}  // namespace testsupport
