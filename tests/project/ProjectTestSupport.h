#pragma once
// Shared pieces of the project file tests: a fixture with a folder of its own and a recording
// user-interaction service, and helpers that write, read and save project texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "support/TestPaths.h"
#include "world/Architect.h"

namespace projecttest {

// The children of an element, in order: name and text.
using Fields = std::vector<std::pair<std::string, std::string>>;

// "<name><child>value</child>...</name>".
inline std::string Element(const std::string& name, const Fields& fields) {
  std::string text = "<" + name + ">";
  for (const auto& [child, value] : fields) text += "<" + child + ">" + value + "</" + child + ">";
  return text + "</" + name + ">";
}

// A "World" document around the given top-level elements.
inline std::string WorldText(const std::string& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<World>" + elements + "</World>\n";
}

// The top-level elements of a saved document, as WorldText takes them.
inline std::string ElementsOf(const std::string& document) {
  const std::size_t begin = document.find("<World>") + 7;
  return document.substr(begin, document.rfind("</World>") - begin);
}

// The first element of that name with its content, tags included; empty when there is none (an
// empty element written as "<name />" included).
inline std::string SectionOf(const std::string& document, const std::string& name) {
  const std::size_t begin = document.find("<" + name + ">");
  const std::size_t end = document.find("</" + name + ">", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  return document.substr(begin, end + name.size() + 3 - begin);
}

// The first line where two texts differ, with its number and both versions; empty when equal.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1;
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') ++line;
    ++i;
  }
  if (i == a.size() && i == b.size()) return {};
  const auto lineAt = [&](const std::string& text) {
    const std::size_t before = i == 0 ? std::string::npos : text.rfind('\n', i - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ": " + lineAt(a) + " | " + lineAt(b);
}

// An element of the document a new world writes: every project the program writes holds its
// calculation parameters and (with the reference database) its data sources.
inline std::string NewWorldSection(const std::string& name) {
  static const std::string document = [] {
    TWorld world;
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    EXPECT_TRUE(reader.SaveWorldToXMLDoc(doc));
    return doc.SaveToString();
  }();
  return SectionOf(document, name);
}

inline std::string NewWorldSoundParams() {
  return NewWorldSection("SoundParams");
}

class ProjectFileTest : public ::testing::Test {
 protected:
  ProjectFileTest() {
    auto service = std::make_unique<platform::HeadlessUserInteraction>();
    ui = service.get();
    uiScope_ = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }

  std::string WriteProject(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir / name;
    testsupport::WriteFileBytes(path, bytes);
    return path.string();
  }

  // Reads the file into the world through a reader of its own; the reader's dropped count is
  // kept in lastDropped, the values it refused in lastRefused, all it could not take in lastLosses.
  TWorldReadStatus Read(TWorld& world, const std::string& path) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    const TWorldReadStatus status = reader.LoadWorldFromXML(path);
    lastDropped = reader.DroppedCount();
    lastRefused = reader.RefusedValues();
    lastLosses = reader.Losses();
    Keep(reader);
    return status;
  }

  // A file without calculation parameters is read with losses (the commander's own stand in their
  // place): the texts of the tests about other elements get the parameters a new world saves, as
  // every file the program writes holds them. ReadTextAsIs reads the text as given.
  TWorldReadStatus ReadText(TWorld& world, const std::string& elements, const std::string& name = "p.hgw") {
    const bool withParameters = elements.find("<SoundParams") != std::string::npos;
    return ReadTextAsIs(world, withParameters ? elements : elements + NewWorldSoundParams(), name);
  }
  TWorldReadStatus ReadTextAsIs(TWorld& world, const std::string& elements, const std::string& name = "p.hgw") {
    return Read(world, WriteProject(name, WorldText(elements)));
  }



  // The document SaveWorldToXMLDoc builds, as text.
  static std::string DocumentText(TWorld& world) {
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    EXPECT_TRUE(reader.SaveWorldToXMLDoc(doc));
    EXPECT_TRUE(reader.Notices().empty());
    return doc.SaveToString();
  }

  // Saves the world as a project file and gives the file's text.
  std::string SavedText(TWorld& world, const std::string& name = "saved.hgw") {
    const std::string path = (dir / name).string();
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    EXPECT_TRUE(reader.SaveWorldToXML(path, false, false));
    Keep(reader);
    return testsupport::FileBytes(path);
  }

  // The reader tells nobody: what it has to tell is kept from its notices.
  void Keep(const TXMLReader& reader) {
    notices.insert(notices.end(), reader.Notices().begin(), reader.Notices().end());
  }
  // The notices of every reader kept so far, in order.
  const std::vector<std::string>& Messages() const { return notices; }

  testsupport::TempDir dir;
  platform::HeadlessUserInteraction* ui = nullptr;
  int lastDropped = 0;
  std::vector<std::string> lastRefused;
  TReadLosses lastLosses;
  std::vector<std::string> notices;

 private:
  std::unique_ptr<platform::ScopedUserInteraction> uiScope_;
};

}  // namespace projecttest
