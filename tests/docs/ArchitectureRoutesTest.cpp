// The routes of docs/ARCHITECTURE.md name functions in the files that define them, in the order
// they call each other. Inside the fenced block of each "## Route" section:
// - a line at the left margin names a file of src/ (or several, separated by ", "); with
//   ", back in NAME" it names the function the route comes back to, which that file defines and
//   the route has passed;
// - under a file named without "back in", each line indented by two spaces is a step: it starts
//   (after an optional "-> ") with a function that file defines, which the step before calls by
//   name in its body; "=> NAME" is a step reached through a function object or a slot the step
//   before holds, not by name. Further "-> NAME" on the same line, each called by the one before,
//   are steps too, defined in the file named after them in parentheses or else in the line's file.
//   After "back in NAME" the lines are free but for steps written "-> NAME" or "=> NAME", the
//   first of them called by NAME, as is the next file's first step;
// - anywhere, a function followed by a file in parentheses, "NAME (folder/File.cpp)" or
//   "NAME(args) (File.cpp)", is defined in that file (a bare name is looked for in all of src/).
// A function counts as defined where its name, alone or after "Class::" (or inside the body of
// the class named), follows nothing but a return type on its line, with its parameters, then "{"
// before any ";". It calls a step where the step's own name (its last part) stands before "(" in
// its body, comments and literals left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// The source with its comments and the insides of its string and character literals made blanks,
// at the same places, so that a name in a comment or a message is no call.
std::string CodeOnly(const std::string& source) {
  std::string code = source;
  const auto blank = [&code](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < code.size(); ++i)
      if (code[i] != '\n') code[i] = ' ';
  };
  for (std::size_t at = 0; at < code.size();) {
    if (code.compare(at, 2, "//") == 0) {
      const std::size_t end = code.find('\n', at);
      blank(at, end);
      at = end == std::string::npos ? code.size() : end;
    } else if (code.compare(at, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", at + 2);
      const std::size_t past = end == std::string::npos ? code.size() : end + 2;
      blank(at, past);
      at = past;
    } else if (code.compare(at, 2, "R\"") == 0 && (at == 0 || !std::isalnum(static_cast<unsigned char>(code[at - 1])))) {
      const std::size_t open = code.find('(', at);
      const std::string close = ")" + code.substr(at + 2, open - at - 2) + "\"";
      const std::size_t end = code.find(close, open);
      const std::size_t past = end == std::string::npos ? code.size() : end + close.size();
      blank(at + 1, past);
      at = past;
    } else if (code[at] == '"' || (code[at] == '\'' && (at == 0 || !std::isxdigit(static_cast<unsigned char>(code[at - 1]))))) {
      const char quote = code[at];
      std::size_t end = at + 1;
      while (end < code.size() && code[end] != quote && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
      blank(at + 1, end);
      at = end + 1;
    } else {
      ++at;
    }
  }
  return code;
}

// The bodies of the definitions of the function in source[from...]: its name, alone or after
// "Class::", after nothing but a return type on its line, then its parameters and "{" before any
// ";" (a call ends with ";", and a lambda handed to a call stands inside its parentheses).
std::vector<std::string> BodiesFrom(const std::string& source, const std::string& name, std::size_t from) {
  static const std::regex typeOnly("^[A-Za-z0-9_:<>,*&~ \t]*$");
  const std::regex named("(^|[^A-Za-z0-9_.>])" + name + "[ \t]*\\(");
  std::vector<std::string> bodies;
  for (std::size_t lineStart = from; lineStart < source.size();) {
    std::size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = source.size();
    const std::string line = source.substr(lineStart, lineEnd - lineStart);
    std::smatch match;
    if (std::regex_search(line, match, named) &&
        std::regex_match(line.substr(0, static_cast<std::size_t>(match.position(0) + match.length(1))), typeOnly)) {
      std::size_t at = lineStart + static_cast<std::size_t>(match.position(0) + match.length(0));
      for (int depth = 1; at < source.size() && depth > 0; ++at) depth += source[at] == '(' ? 1 : source[at] == ')' ? -1 : 0;
      const std::size_t open = source.find_first_of("{;", at);
      if (open != std::string::npos && source[open] == '{') {
        std::size_t close = open + 1;
        for (int depth = 1; close < source.size() && depth > 0; ++close)
          depth += source[close] == '{' ? 1 : source[close] == '}' ? -1 : 0;
        bodies.push_back(source.substr(open, close - open));
      }
    }
    lineStart = lineEnd + 1;
  }
  return bodies;
}

// The bodies of the function's definitions in the source (its code only); a member named with its
// class may also be defined inside that class's body.
std::vector<std::string> Bodies(const std::string& code, const std::string& name) {
  std::vector<std::string> bodies = BodiesFrom(code, name, 0);
  const std::size_t qualified = name.rfind("::");
  if (!bodies.empty() || qualified == std::string::npos) return bodies;
  std::smatch match;
  const std::regex holder("(class|struct)[ \t]+" + name.substr(0, qualified) + "\\b");
  if (!std::regex_search(code, match, holder)) return bodies;
  return BodiesFrom(code, name.substr(qualified + 2), static_cast<std::size_t>(match.position(0)));
}

// Whether the body calls the function by its own name: the name's last part before "(", after
// neither a letter nor a digit (a member's call after "." or "->" counts).
bool Calls(const std::string& body, const std::string& name) {
  const std::size_t qualified = name.rfind("::");
  const std::string own = qualified == std::string::npos ? name : name.substr(qualified + 2);
  const std::regex call("(^|[^A-Za-z0-9_])" + own + "[ \t\n]*(<[^;{}()]*>)?[ \t\n]*\\(");
  return std::regex_search(body, call);
}

// Checks the routes of a document against the sources under srcRoot; gives one line per name
// that its file does not define, per file that is not there and per step the step before does
// not call.
class RouteCheck {
 public:
  explicit RouteCheck(fs::path srcRoot) : src_(std::move(srcRoot)) {}

  std::vector<std::string> Problems(const std::string& document) {
    problems_.clear();
    checked_ = 0;
    calls_ = 0;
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
        passed_.clear();
        previous_.reset();
        continue;
      }
      if (inBlock) Check(line);
    }
    return problems_;
  }
  int Checked() const { return checked_; }
  int CallsChecked() const { return calls_; }

 private:
  // A function of the route where the files that define it stand.
  struct Step {
    std::string name;
    std::vector<fs::path> files;
  };

  void Check(const std::string& line) {
    if (line.empty()) return;
    if (line[0] != ' ') {
      FileLine(line);
    } else if (line.size() > 2 && line[2] != ' ' && !files_.empty() &&
               (!comingBack_ || line.rfind("  -> ", 0) == 0 || line.rfind("  => ", 0) == 0)) {
      StepLine(line);
    }
    static const std::regex named("(" + kName + ")(?:\\([^()]*\\))?[ \t]+\\(([A-Za-z0-9_/.]+\\.(?:cpp|h))\\)");
    for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it) {
      const fs::path file = Resolve((*it)[2].str(), line);
      if (!file.empty()) Expect((*it)[1].str(), {file}, line);
    }
  }

  // "  [-> |=> ]NAME[ -> NAME [(File)]]..."
  void StepLine(const std::string& line) {
    static const std::regex first("^  (-> |=> )?(" + kName + ")");
    std::smatch match;
    if (!std::regex_search(line, match, first)) return;
    const bool byName = match[1].str() != "=> ";
    const std::size_t firstEnd = static_cast<std::size_t>(match.position(2) + match.length(2));
    if (!FollowedByFile(line, firstEnd)) Expect(match[2].str(), files_, line);
    Pass({match[2].str(), FilesOf(line, firstEnd)}, byName, line);
    // Right after the name, its arguments and its file: " -> NAME"; the text beyond is free.
  static const std::regex onward("^(?:\\([^()]*\\))?(?:[ \t]+\\([A-Za-z0-9_/.]+\\.(?:cpp|h)\\))? -> (" + kName + ")");
    for (std::size_t at = firstEnd; std::regex_search(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), match, onward);) {
      const std::size_t end = at + static_cast<std::size_t>(match.position(1) + match.length(1));
      const std::vector<fs::path> files = FilesOf(line, end);
      if (!FollowedByFile(line, end)) Expect(match[1].str(), files, line);
      Pass({match[1].str(), files}, true, line);
      at = end;
    }
  }

  // The route passes the step: the step before must call it (unless it is reached otherwise).
  void Pass(const Step& step, bool byName, const std::string& line) {
    if (byName && previous_) {
      ++calls_;
      if (!CalledBy(*previous_, step.name))
        problems_.push_back(previous_->name + " does not call " + step.name + ": " + line);
    }
    previous_ = step;
    passed_.push_back(step.name);
  }

  bool CalledBy(const Step& caller, const std::string& name) {
    for (const fs::path& file : caller.files)
      for (const std::string& body : Bodies(Code(file), caller.name))
        if (Calls(body, name)) return true;
    return false;
  }

  // The file named in parentheses right after the name at `at`, or the line's files.
  std::vector<fs::path> FilesOf(const std::string& line, std::size_t at) {
    static const std::regex file("^(?:\\([^()]*\\))?[ \t]+\\(([A-Za-z0-9_/.]+\\.(?:cpp|h))\\)");
    std::smatch match;
    const std::string rest = line.substr(at);
    if (!std::regex_search(rest, match, file)) return files_;
    const fs::path found = Resolve(match[1].str(), line);
    return found.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{found};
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
      const std::string back = match[2].str();
      Expect(back, files_, line);
      if (std::find(passed_.begin(), passed_.end(), back) == passed_.end())
        problems_.push_back("the route has not passed " + back + ": " + line);
      previous_ = Step{back, files_};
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
      if (!Bodies(Code(file), name).empty()) return;
    std::string where;
    for (const fs::path& file : files) where += (where.empty() ? "" : ", ") + fs::relative(file, src_).string();
    problems_.push_back(where + " defines no " + name + ": " + line);
  }

  const std::string& Code(const fs::path& file) {
    auto it = code_.find(file);
    if (it == code_.end()) it = code_.emplace(file, CodeOnly(TextOf(file))).first;
    return it->second;
  }

  fs::path src_;
  std::vector<fs::path> files_;
  bool comingBack_ = false;
  std::vector<std::string> passed_;
  std::optional<Step> previous_;
  std::map<fs::path, std::string> code_;
  std::map<std::string, std::vector<fs::path>> byName_;
  std::vector<std::string> problems_;
  int checked_ = 0;
  int calls_ = 0;
};

TEST(ArchitectureRoutes, EveryRouteLineNamesAFunctionItsFileDefinesCalledByTheStepBefore) {
  RouteCheck check(testsupport::SourceDir() / "src");
  const std::vector<std::string> problems = check.Problems(TextOf(testsupport::SourceDir() / "docs" / "ARCHITECTURE.md"));
  std::string listed;
  for (const std::string& problem : problems) listed += "\n  " + problem;
  EXPECT_TRUE(problems.empty()) << "docs/ARCHITECTURE.md:" << listed;
  EXPECT_GT(check.Checked(), 40) << "the routes name the functions they pass";
  EXPECT_GT(check.CallsChecked(), 30) << "the routes' steps call each other";
}

// Planted sources for the check: a chain Open -> Start -> Middle -> Finish, where Start names
// Finish only in a comment and a message; with `middleCalls` false Middle no longer calls Finish.
void PlantSources(const fs::path& src, bool middleCalls) {
  fs::create_directories(src / "app");
  fs::create_directories(src / "project");
  testsupport::WriteFileBytes(src / "app" / "Main.cpp",
                              "void TForm::Open(int a,\n               int b) {\n  Read(a);\n  Start();\n}\n"
                              "void Declared(int a);\nnamespace {\nvoid Helper() { Other(); }\n}  // namespace\n"
                              "void Caller() {\n  RunStep(\"x\", [&] {\n    Helper();\n  });\n  if (Ready(1)) {\n  }\n}\n"
                              "class TBox : public IBox {\n public:\n  void Put(int a) override {\n    Helper();\n  }\n};\n"
                              "void Start() {\n  // then Finish();\n  Log(\"Finish()\");\n  Middle();\n}\n"
                              "void Middle() {\n" + std::string(middleCalls ? "  Finish();\n" : "") + "}\n"
                              "void Finish() {\n}\n");
  testsupport::WriteFileBytes(src / "project" / "Reading.cpp", "bool Read(int file) {\n  return file > 0;\n}\n");
}

std::vector<std::string> RouteProblems(const fs::path& src, const std::string& route) {
  RouteCheck check(src);
  const std::string document = std::string("# D\n## Route 1: a way\n\n```\n") + route + "\n```\n## Other\n";
  std::vector<std::string> problems = check.Problems(document);
  if (check.Checked() + static_cast<int>(problems.size()) == 0) problems.push_back("nothing checked");
  return problems;
}

// The check on planted sources and routes: it refuses a function its file lacks (a call is no
// definition, even with a lambda or in a condition, nor a declaration), a file not there and a
// margin line that names no file, and passes what the files define, in their classes too.
TEST(ArchitectureRoutes, TheCheckRefusesWhatAFileDoesNotDefine) {
  const testsupport::TempDir dir;
  const fs::path src = dir.Path() / "src";
  PlantSources(src, true);
  const struct {
    const char* route;
    bool refused;
  } cases[] = {
      {"app/Main.cpp\n  TForm::Open -> Read (project/Reading.cpp)", false},
      {"app/Main.cpp\n  Open(a, b)\n    Helper (Main.cpp)", false},
      {"app/Main.cpp\n  TForm::Open\napp/Main.cpp, back in TForm::Open\n  Read; Other", false},
      {"app/Main.cpp\n  TBox::Put         defined in its class\n  -> Helper", false},
      {"app/Main.cpp\n  RunStep           a lambda handed to a call is no definition", true},
      {"app/Main.cpp\n  Ready", true},
      {"app/Main.cpp\n  Read                 called, not defined here", true},
      {"app/Main.cpp\n  Declared", true},
      {"app/Main.cpp\n  TOther::Open", true},
      {"app/Main.cpp\n  TForm::Open -> Other (project/Reading.cpp)", true},
      {"app/Main.cpp\n  TForm::Open\napp/Main.cpp, back in Read", true},
      {"app/Gone.cpp\n  Anything", true},
      {"views/scene/\n  Anything", true},
      {"app/Main.cpp\n  TForm::Open -> Read (Gone.cpp)", true},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = RouteProblems(src, c.route);
    EXPECT_EQ(!problems.empty(), c.refused) << c.route << (problems.empty() ? "" : "\n" + problems.front());
  }
  // Outside the routes' blocks nothing is read.
  RouteCheck check(src);
  EXPECT_TRUE(check.Problems("## Route 1\n  Missing\n## Layers\n```\napp/Gone.cpp\n  Missing\n```\n").empty());
}

// Each step is called by the step before: a step taken out, two steps swapped, a step whose call
// the source no longer makes, a way back to a function the route has not passed and a call named
// only in a comment or a message are refused; a step reached through a function object is marked.
TEST(ArchitectureRoutes, TheCheckRefusesAStepTheStepBeforeDoesNotCall) {
  const testsupport::TempDir dir;
  const fs::path src = dir.Path() / "src";
  const fs::path withoutCall = dir.Path() / "without" / "src";
  PlantSources(src, true);
  PlantSources(withoutCall, false);
  const std::string whole = "app/Main.cpp\n  TForm::Open\n  -> Start\n  -> Middle\n  Finish       the text is free";
  const struct {
    const char* what;
    fs::path sources;
    std::string route;
    bool refused;
  } cases[] = {
      {"the whole route", src, whole, false},
      {"on one line", src, "app/Main.cpp\n  TForm::Open -> Start -> Middle -> Finish    free text -> Nothing", false},
      {"a step taken out", src, "app/Main.cpp\n  TForm::Open\n  -> Middle\n  -> Finish", true},
      {"named in a comment and a message only", src, "app/Main.cpp\n  TForm::Open\n  -> Start\n  -> Finish", true},
      {"two steps swapped", src, "app/Main.cpp\n  TForm::Open\n  -> Middle\n  -> Start\n  -> Finish", true},
      {"swapped on one line", src, "app/Main.cpp\n  TForm::Open -> Middle -> Start", true},
      {"a call the source no longer makes", withoutCall, whole, true},
      {"reached otherwise, marked", src, "app/Main.cpp\n  TForm::Open\n  => Finish", false},
      {"back in a step, then its call", src,
       "app/Main.cpp\n  TForm::Open -> Start\napp/Main.cpp, back in TForm::Open\nproject/Reading.cpp\n  Read", false},
      {"back in a step, then its call below", src,
       "app/Main.cpp\n  TForm::Open -> Start\napp/Main.cpp, back in TForm::Open\n  free text\n  -> Read (project/Reading.cpp)",
       false},
      {"back in a step, then a call it does not make below", src,
       "app/Main.cpp\n  TForm::Open -> Start\napp/Main.cpp, back in TForm::Open\n  -> Middle", true},
      {"back in a step that does not call the next", src,
       "app/Main.cpp\n  TForm::Open -> Start\napp/Main.cpp, back in Start\nproject/Reading.cpp\n  Read", true},
      {"back in a function the route has not passed", src,
       "app/Main.cpp\n  TForm::Open\napp/Main.cpp, back in Start\nproject/Reading.cpp\n  Read", true},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = RouteProblems(c.sources, c.route);
    EXPECT_EQ(!problems.empty(), c.refused) << c.what << "\n" << c.route << (problems.empty() ? "" : "\n" + problems.front());
  }
}

}  // namespace
