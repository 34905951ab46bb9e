// The routes of docs/ARCHITECTURE.md name functions in the files that define them. Inside the
// fenced block of each "## Route" section:
// - a line at the left margin names a file of src/ (or several, separated by ", "); with
//   ", back in NAME" it names the function the route comes back to, which that file defines;
// - under a file named without "back in", each line indented by two spaces starts (after an
//   optional "-> ") with a function that file defines;
// - anywhere, a function followed by a file in parentheses, "NAME (folder/File.cpp)" or
//   "NAME(args) (File.cpp)", is defined in that file (a bare name is looked for in all of src/).
// A function counts as defined where its name, alone or after "Class::" (or inside the body of
// the class named), follows nothing but a return type on its line, with its parameters, then "{"
// before any ";".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kName = "[A-Za-z_~][A-Za-z0-9_]*(?:::[A-Za-z_~][A-Za-z0-9_]*)*";

// Whether source[from...] holds a definition of the function: its name, alone or after
// "Class::", after nothing but a return type on its line, then its parameters and "{" before any
// ";" (a call ends with ";", and a lambda handed to a call stands inside its parentheses).
bool DefinesFrom(const std::string& source, const std::string& name, std::size_t from) {
  static const std::regex typeOnly("^[A-Za-z0-9_:<>,*&~ \t]*$");
  const std::regex named("(^|[^A-Za-z0-9_.>])" + name + "[ \t]*\\(");
  for (std::size_t lineStart = from; lineStart < source.size();) {
    std::size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = source.size();
    const std::string line = source.substr(lineStart, lineEnd - lineStart);
    std::smatch match;
    if (std::regex_search(line, match, named) &&
        std::regex_match(line.substr(0, static_cast<std::size_t>(match.position(0) + match.length(1))), typeOnly)) {
      std::size_t at = lineStart + static_cast<std::size_t>(match.position(0) + match.length(0));
      for (int depth = 1; at < source.size() && depth > 0; ++at) depth += source[at] == '(' ? 1 : source[at] == ')' ? -1 : 0;
      const std::size_t end = source.find_first_of("{;", at);
      if (end != std::string::npos && source[end] == '{') return true;
    }
    lineStart = lineEnd + 1;
  }
  return false;
}

// Whether the source text defines the function; a member named with its class may also be
// defined inside that class's body.
bool Defines(const std::string& source, const std::string& name) {
  if (DefinesFrom(source, name, 0)) return true;
  const std::size_t qualified = name.rfind("::");
  if (qualified == std::string::npos) return false;
  std::smatch match;
  const std::regex holder("(class|struct)[ \t]+" + name.substr(0, qualified) + "\\b");
  return std::regex_search(source, match, holder) &&
         DefinesFrom(source, name.substr(qualified + 2), static_cast<std::size_t>(match.position(0)));
}

// Checks the routes of a document against the sources under srcRoot; gives one line per name
// that its file does not define and per file that is not there.
class RouteCheck {
 public:
  explicit RouteCheck(fs::path srcRoot) : src_(std::move(srcRoot)) {}

  std::vector<std::string> Problems(const std::string& document) {
    problems_.clear();
    checked_ = 0;
    bool inRoute = false;
    bool inBlock = false;
    for (const std::string& line : LinesOf(document)) {
      if (line.rfind("## ", 0) == 0) {
        inRoute = line.rfind("## Route", 0) == 0;
        continue;
      }
      if (!inRoute) continue;
      if (line.rfind("```", 0) == 0) {
        inBlock = !inBlock;
        files_.clear();
        comingBack_ = false;
        continue;
      }
      if (inBlock) Check(line);
    }
    return problems_;
  }
  int Checked() const { return checked_; }

 private:
  void Check(const std::string& line) {
    if (line.empty()) return;
    if (line[0] != ' ') {
      FileLine(line);
    } else if (line.size() > 2 && line[2] != ' ' && !files_.empty() && !comingBack_) {
      static const std::regex step("^  (?:-> )?(" + kName + ")");
      std::smatch match;
      if (std::regex_search(line, match, step) && !FollowedByFile(line, match.position(1) + match.length(1)))
        Expect(match[1].str(), files_, line);
    }
    static const std::regex named("(" + kName + ")(?:\\([^()]*\\))?[ \t]+\\(([A-Za-z0-9_/.]+\\.(?:cpp|h))\\)");
    for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it) {
      const fs::path file = Resolve((*it)[2].str(), line);
      if (!file.empty()) Expect((*it)[1].str(), {file}, line);
    }
  }

  // "file[, file...][, back in NAME]"
  void FileLine(const std::string& line) {
    static const std::regex fileLine("^([A-Za-z0-9_/.]+\\.(?:cpp|h)(?:, [A-Za-z0-9_/.]+\\.(?:cpp|h))*)(?:, back in (" +
                                     kName + "))?(?:[ \t].*)?$");
    std::smatch match;
    files_.clear();
    comingBack_ = false;
    if (!std::regex_match(line, match, fileLine)) {
      problems_.push_back("names no file of src/: " + line);
      return;
    }
    std::istringstream names(match[1].str());
    for (std::string name; std::getline(names, name, ',');) {
      if (name.front() == ' ') name.erase(0, 1);
      if (!fs::is_regular_file(src_ / name)) {
        problems_.push_back("no file src/" + name + ": " + line);
        continue;
      }
      files_.push_back(src_ / name);
    }
    if (match[2].matched && !files_.empty()) {
      comingBack_ = true;
      Expect(match[2].str(), files_, line);
    }
  }

  static bool FollowedByFile(const std::string& line, std::size_t at) {
    static const std::regex file("^(?:\\([^()]*\\))?[ \t]+\\([A-Za-z0-9_/.]+\\.(?:cpp|h)\\)");
    return std::regex_search(line.substr(at), file);
  }

  // A path with a folder is under src/; a bare file name is the one file of that name there.
  fs::path Resolve(const std::string& path, const std::string& line) {
    if (path.find('/') != std::string::npos) {
      if (fs::is_regular_file(src_ / path)) return src_ / path;
      problems_.push_back("no file src/" + path + ": " + line);
      return {};
    }
    if (byName_.empty())
      for (const auto& entry : fs::recursive_directory_iterator(src_))
        if (entry.is_regular_file()) byName_[entry.path().filename().string()].push_back(entry.path());
    const std::vector<fs::path>& found = byName_[path];
    if (found.size() == 1) return found.front();
    problems_.push_back((found.empty() ? "no file " : "more than one file ") + path + " in src/: " + line);
    return {};
  }

  void Expect(const std::string& name, const std::vector<fs::path>& files, const std::string& line) {
    ++checked_;
    for (const fs::path& file : files)
      if (Defines(Source(file), name)) return;
    std::string where;
    for (const fs::path& file : files) where += (where.empty() ? "" : ", ") + fs::relative(file, src_).string();
    problems_.push_back(where + " defines no " + name + ": " + line);
  }

  const std::string& Source(const fs::path& file) {
    auto it = sources_.find(file);
    if (it == sources_.end()) it = sources_.emplace(file, TextOf(file)).first;
    return it->second;
  }

  fs::path src_;
  std::vector<fs::path> files_;
  bool comingBack_ = false;
  std::map<fs::path, std::string> sources_;
  std::map<std::string, std::vector<fs::path>> byName_;
  std::vector<std::string> problems_;
  int checked_ = 0;
};

TEST(ArchitectureRoutes, EveryRouteLineNamesAFunctionItsFileDefines) {
  RouteCheck check(testsupport::SourceDir() / "src");
  const std::vector<std::string> problems = check.Problems(TextOf(testsupport::SourceDir() / "docs" / "ARCHITECTURE.md"));
  std::string listed;
  for (const std::string& problem : problems) listed += "\n  " + problem;
  EXPECT_TRUE(problems.empty()) << "docs/ARCHITECTURE.md:" << listed;
  EXPECT_GT(check.Checked(), 40) << "the routes name the functions they pass";
}

// The check on planted sources and routes: it refuses a function its file lacks (a call is no
// definition, even with a lambda or in a condition, nor a declaration), a file not there and a
// margin line that names no file, and passes what the files define, in their classes too.
TEST(ArchitectureRoutes, TheCheckRefusesWhatAFileDoesNotDefine) {
  const testsupport::TempDir dir;
  const fs::path src = dir.Path() / "src";
  fs::create_directories(src / "app");
  fs::create_directories(src / "project");
  testsupport::WriteFileBytes(src / "app" / "Main.cpp",
                              "void TForm::Open(int a,\n               int b) {\n  Read(a);\n}\n"
                              "void Declared(int a);\nnamespace {\nvoid Helper() { Other(); }\n}  // namespace\n"
                              "void Caller() {\n  RunStep(\"x\", [&] {\n    Helper();\n  });\n  if (Ready(1)) {\n  }\n}\n"
                              "class TBox : public IBox {\n public:\n  void Put(int a) override {\n    Helper();\n  }\n};\n");
  testsupport::WriteFileBytes(src / "project" / "Reading.cpp", "bool Read(int file) {\n  return file > 0;\n}\n");
  const struct {
    const char* route;
    bool refused;
  } cases[] = {
      {"app/Main.cpp\n  TForm::Open -> Read (project/Reading.cpp)\n  -> Helper", false},
      {"app/Main.cpp\n  Open(a, b)\n    Helper (Main.cpp)", false},
      {"app/Main.cpp, back in TForm::Open\n  Read; Other", false},
      {"app/Main.cpp\n  TBox::Put         defined in its class", false},
      {"app/Main.cpp\n  RunStep           a lambda handed to a call is no definition", true},
      {"app/Main.cpp\n  Ready", true},
      {"app/Main.cpp\n  Read                 called, not defined here", true},
      {"app/Main.cpp\n  Declared", true},
      {"app/Main.cpp\n  TOther::Open", true},
      {"app/Main.cpp\n  TForm::Open -> Other (project/Reading.cpp)", true},
      {"app/Main.cpp, back in Read", true},
      {"app/Gone.cpp\n  Anything", true},
      {"views/scene/\n  Anything", true},
      {"app/Main.cpp\n  TForm::Open -> Read (Gone.cpp)", true},
  };
  for (const auto& c : cases) {
    RouteCheck check(src);
    const std::string document = std::string("# D\n## Route 1: a way\n\n```\n") + c.route + "\n```\n## Other\n";
    const std::vector<std::string> problems = check.Problems(document);
    EXPECT_EQ(!problems.empty(), c.refused) << c.route << (problems.empty() ? "" : "\n" + problems.front());
    EXPECT_GT(check.Checked() + static_cast<int>(problems.size()), 0) << c.route;
  }
  // Outside the routes' blocks nothing is read.
  RouteCheck check(src);
  EXPECT_TRUE(check.Problems("## Route 1\n  Missing\n## Layers\n```\napp/Gone.cpp\n  Missing\n```\n").empty());
}

}  // namespace
