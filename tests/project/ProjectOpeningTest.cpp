// A project opened as the program opens it, without a window: what is told while it opens and in
// which order, what is gathered for the end, and where the world read goes.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "platform/Feedback.h"
#include "project/FieldFileTestSupport.h"
#include "project/ProjectOpening.h"
#include "project/ProjectTestSupport.h"
#include "project/ReplaceHazards.h"
#include "world/Architect.h"

namespace {

// A project's text around its elements, with the calculation parameters every project the
// program writes holds (a project without them is read with losses).
std::string WorldText(const std::string& elements) {
  return projecttest::WorldText(elements + projecttest::NewWorldSoundParams());
}

// A drawing of one layer "Walls" holding a line.
const char* const kDrawing =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n80\n21\n80\n31\n0\n0\nENDSEC\n0\nEOF\n";

// The stages the reading window would show.
struct LogLines : IReadingLog {
  void SetFileName(const std::string& name) override { lines.push_back("file " + name); }
  void AppendMessage(const std::string& message) override { lines.push_back(message); }
  std::vector<std::string> lines;
};

class ProjectOpening : public projecttest::ProjectFileTest {
 protected:
  static std::string DrawingReference(const std::string& file) {
    return "<DXF><FileName>" + file + "</FileName><visible>-1</visible><CubeShift>0:0:0</CubeShift></DXF>";
  }
  static std::string FieldReference(const std::string& name, const std::string& file) {
    return "<Field><Name>" + name + "</Name><FileName>" + file + "</FileName><visible>-1</visible><Index>0</Index>"
           "<GroupID>0</GroupID><IndexInGroup>0</IndexInGroup></Field>";
  }
  // A field file of its own beside the project.
  std::string WriteField(const std::string& name) {
    TWorld world;
    const std::unique_ptr<TDelone> field = fieldfiletest::SmallField(name);
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    EXPECT_TRUE(writer.SaveDeloneToXML(*field, world, (dir / (name + ".hgd")).string()));
    return name + ".hgd";
  }

  TProjectOpening Open(const std::string& path, const TProjectOpeningSteps& steps = {}) {
    return OpenProject(path, steps, log, feedback);
  }

  platform::HeadlessFeedback feedback;
  LogLines log;
};

// A file that cannot be read opens nothing: the reader's message, then the opening's.
TEST_F(ProjectOpening, AFileThatCannotBeReadOpensNothingAfterTheReadersMessage) {
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> told;
  } cases[] = {
      {"missing", (dir / "нет.hgw").string(),
       {std::string(kProjectFileNotFound) + "\n\r" + (dir / "нет.hgw").string(), kOpenFailed}},
      {"damaged", WriteProject("damaged.hgw", "<?xml version=\"1.0\"?>\n<World><Name>P</Na"),
       {kProjectUnreadable, kOpenFailed}},
      {"no project", WriteProject("lower.hgw", "<?xml version=\"1.0\"?>\n<world><Name>P</Name></world>\n"),
       {kProjectWrongFormat, kOpenFailed}},
      {"extension in capitals", WriteProject("CAPS.HGW", WorldText("<Name>P</Name>")), {kUnknownExtension}},
  };
  for (const auto& c : cases) {
    platform::HeadlessFeedback told;
    LogLines stages;
    const TProjectOpening opening = OpenProject(c.file, {}, stages, told);
    EXPECT_EQ(opening.opened, nullptr) << c.name;
    EXPECT_EQ(opening.world, nullptr) << c.name;
    EXPECT_EQ(told.Messages(), c.told) << c.name;
    EXPECT_EQ(stages.lines, (std::vector<std::string>{"file " + c.file, "Чтение данных основного файла ..."}))
        << c.name;
  }
}

// The reader's notices come first, in the order of the file, then the partial read with what was
// refused; the world read in part comes back unsaved.
TEST_F(ProjectOpening, APartialReadIsToldAfterTheReadersNoticesAndOpensUnsaved) {
  const std::string path = WriteProject(
      "partial.hgw", WorldText("<Name>P</Name><BigTextures><BigTexture><FileName>C:\\нет\\a.jpg</FileName>"
                               "</BigTexture></BigTextures>"
                               "<Microfs><Microf><Name>РТ 7</Name><Coord>nan:0:1.5</Coord></Microf></Microfs>"));
  const TProjectOpening opening = Open(path);
  ASSERT_NE(opening.world, nullptr);
  EXPECT_EQ(opening.opened, opening.world.get());
  EXPECT_EQ(opening.status, TWorldReadStatus::Partial);
  EXPECT_FALSE(opening.world->Saved);
  EXPECT_TRUE(opening.world->ReadIncomplete);
  ASSERT_EQ(opening.losses.refused.size(), 1u);
  EXPECT_EQ(feedback.Messages(), (std::vector<std::string>{std::string(kTextureNotFound) + "C:\\нет\\a.jpg",
                                                           PartialReadMessage(opening.losses)}));
  EXPECT_TRUE(opening.ClosingMessages().empty());
}

// Drawings and fields found nowhere are named together at the end, drawings first; nothing is
// told meanwhile, and the world opens saved with the references kept for its next save.
TEST_F(ProjectOpening, DrawingsAndFieldsFoundNowhereAreGatheredForTheEnd) {
  const std::string path = WriteProject(
      "lost.hgw", WorldText("<Name>P</Name><DXFs>" + DrawingReference("D:\\gone\\lost.dxf") + "</DXFs><Fields>" +
                            FieldReference("А", "C:\\old\\a.hgd") + FieldReference("Б", "/nowhere/b.hgd") +
                            "</Fields>"));
  const TProjectOpening opening = Open(path);
  ASSERT_NE(opening.world, nullptr);
  EXPECT_TRUE(opening.world->Saved);
  EXPECT_TRUE(feedback.Messages().empty());
  EXPECT_EQ(opening.ClosingMessages(),
            (std::vector<std::string>{std::string(kMissingDrawings) + "lost.dxf\n\r",
                                      std::string(kMissingFields) + "a.hgd\n\rb.hgd\n\r"}));
  EXPECT_EQ(opening.world->DXFs.size(), 1u);
  EXPECT_EQ(opening.world->Delones.size(), 2u);
  EXPECT_TRUE(opening.world->DeloneList.empty());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"file " + path, "Чтение данных основного файла ...",
                                                 "Чтение DXF - файлов ...", "lost.dxf\n\r",
                                                 "Чтение файлов полей ...", "a.hgd\n\r", "a.hgd\n\rb.hgd\n\r"}));
}

// An auto-save copy written after the project (the program ended before the person saved) is
// named at the end with both times, first; an older copy, a link bearing the copy's name, or none
// give no notice. Nothing is replaced: the project opens as stored.
TEST_F(ProjectOpening, ANewerAutoSaveCopyIsNamedWithBothTimes) {
  namespace fs = std::filesystem;
  const std::string path = WriteProject("kvartal.hgw", WorldText("<Name>P</Name>"));
  const fs::path copy = AutoSaveCopyOf(path);
  const auto written = fs::last_write_time(path);
  struct Case {
    const char* name;
    std::function<void()> make;
    bool told;
  };
  const Case cases[] = {
      {"no copy", [] {}, false},
      {"a newer copy",
       [&] {
         testsupport::WriteFileBytes(copy, WorldText("<Name>P2</Name>"));
         fs::last_write_time(copy, written + std::chrono::minutes(23));
       },
       true},
      {"an older copy", [&] { fs::last_write_time(copy, written - std::chrono::minutes(5)); }, false},
      {"a link as the copy",
       [&] {
         fs::remove(copy);
         testsupport::WriteFileBytes(dir / "elsewhere.hgw", "x");
         fs::last_write_time(dir / "elsewhere.hgw", written + std::chrono::hours(1));
         fs::create_symlink(dir / "elsewhere.hgw", copy);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const TProjectOpening opening = Open(path);
    ASSERT_NE(opening.world, nullptr);
    EXPECT_EQ(opening.world->Name, "P") << "the project opens as stored";
    const std::vector<std::string> told = opening.ClosingMessages();
    if (!c.told) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("«kvartal (автосохранение).hgw»"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("«kvartal.hgw»"), std::string::npos) << told[0];
    const auto local = [](fs::file_time_type time) {
      const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
      std::tm tm{};
      localtime_r(&t, &tm);
      char text[32];
      std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &tm);
      return std::string(text);
    };
    EXPECT_NE(told[0].find(local(fs::last_write_time(copy))), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(local(written)), std::string::npos) << told[0];
  }
}

// The show step takes the world with its drawings loaded, before its fields are read; the fields
// are read into the world it gives back, which the opening then names.
TEST_F(ProjectOpening, TheShowStepTakesTheWorldBeforeItsFieldsAreRead) {
  testsupport::WriteFileBytes(dir / "plan.dxf", kDrawing);
  const std::string field = WriteField("Шум");
  const std::string path = WriteProject(
      "shown.hgw", WorldText("<Name>P</Name><DXFs>" + DrawingReference("C:\\elsewhere\\plan.dxf") + "</DXFs><Fields>" +
                             FieldReference("Шум", field) + "</Fields>"));
  std::unique_ptr<TWorld> kept;
  std::size_t drawingsShown = 0;
  std::size_t fieldsShown = 0;
  TProjectOpeningSteps steps;
  steps.show = [&](std::unique_ptr<TWorld> world) -> TWorld& {
    drawingsShown = world->DXFList.size();
    fieldsShown = world->DeloneList.size();
    kept = std::move(world);
    return *kept;
  };
  const TProjectOpening opening = Open(path, steps);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(opening.world, nullptr) << "the show step keeps it";
  EXPECT_EQ(opening.opened, kept.get());
  EXPECT_EQ(drawingsShown, 1u);
  EXPECT_EQ(fieldsShown, 0u);
  ASSERT_EQ(kept->DeloneList.size(), 1u);
  EXPECT_EQ(kept->DeloneList[0]->Name, "Шум");
  EXPECT_EQ(opening.fields.loaded, 1);
  EXPECT_EQ(opening.drawings.loaded, 1);
  EXPECT_TRUE(feedback.Messages().empty());
  EXPECT_TRUE(opening.ClosingMessages().empty());
}

// A field whose values file is short is named at the end, after the drawings that could not be
// read.
TEST_F(ProjectOpening, AShortFieldIsNamedAtTheEndAfterAnUnreadableDrawing) {
  testsupport::WriteFileBytes(dir / "broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\nx\n0\nENDSEC\n0\nEOF\n");
  const std::string field = WriteField("Шум");
  const std::filesystem::path values = dir / "Шум.hgC";
  const std::string bytes = testsupport::FileBytes(values);
  testsupport::WriteFileBytes(values, bytes.substr(0, bytes.size() / 2));
  const std::string path = WriteProject(
      "short.hgw", WorldText("<Name>P</Name><DXFs>" + DrawingReference("broken.dxf") + "</DXFs><Fields>" +
                             FieldReference("Шум", field) + "</Fields>"));
  const TProjectOpening opening = Open(path);
  const std::vector<std::string> closing = opening.ClosingMessages();
  ASSERT_EQ(closing.size(), 2u);
  EXPECT_EQ(closing[0].rfind(std::string(kUnreadableDrawings) + (dir / "broken.dxf").string() + ": ", 0), 0u)
      << closing[0];
  EXPECT_EQ(closing[1], std::string(kShortFields) + "Шум\n\r");
}

}  // namespace
