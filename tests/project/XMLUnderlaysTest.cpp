/*
 * Checks what lies beneath or beside a project's own objects when it is read and saved: raster
 * pictures, camera bookmarks, drawing references with their layer switches, and fonts. Most tests
 * read project text into a world, save it and read the saved file into a second world, then
 * compare fields or whole sections. SavedText leaves its result in the test directory as saved.hgw
 * unless another name is given, so it has to run before the Read that opens that file. Second
 * saves use again.hgw. The font test calls the static TXMLReader methods directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/DXFObject.h"
#include "project/ProjectTestSupport.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;
using projecttest::ProjectFileTest;

class Underlays : public ProjectFileTest {
 protected:
  // The file holds four letters and no image, so these tests need it only to exist. The temporary
  // stream is closed at the end of its statement, so the file is complete before the path is
  // returned.
  std::string Picture(const std::string& name) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << "JPEG";
    return path;
  }

  // The text of one top-level section of a saved project.
  std::string SectionText(const std::string& projectText, const std::string& section) {
    // The leading angle bracket keeps a search for Textures from matching inside BigTextures. The
    // result starts with the opening tag and stops before the closing one; a missing section gives
    // an empty string.
    const std::size_t begin = projectText.find("<" + section + ">");
    const std::size_t end = projectText.find("</" + section + ">");
    if (begin == std::string::npos || end == std::string::npos) return {};
    return projectText.substr(begin, end - begin);
  }
};

TEST_F(Underlays, ASceneRasterBecomesALargeUnderlayPlacedByItsCentre) {
  const std::string picture = Picture("plan.jpg");
  struct Case {
    const char* ang;
    TXYZ downLeft;
  };
  // The centre is 100:50 and the raster measures 40 by 20, so the lower left corner lies at -20,
  // -10 from the centre, giving 80, 40. Turned by 90 degrees counterclockwise that offset becomes
  // 10, -20, giving 110, 30.
  for (const Case& c : {Case{"0:0:0", {80, 40, 0}}, Case{"0:0:90", {110, 30, 0}}}) {
    TWorld world;
    ReadText(world, "<Textures><Texture><FileName>" + picture +
                        "</FileName><visible>-1</visible><Centroid>100:50:0</Centroid><Ang>" + c.ang +
                        "</Ang><RealWidth>40</RealWidth><RealHeight>20</RealHeight><Alfa>0.5</Alfa></Texture></Textures>");
    // A raster from the Textures section is converted on reading, so it appears in BigTextures and
    // leaves Textures empty.
    EXPECT_TRUE(world.Textures.empty());
    ASSERT_EQ(world.BigTextures.size(), 1u) << c.ang;
    const TTexture& texture = *world.BigTextures[0];
    // The corner comes from a rotation in floating point, so it is compared with a small
    // tolerance.
    EXPECT_NEAR(texture.DownLeft.x, c.downLeft.x, 1e-9) << c.ang;
    EXPECT_NEAR(texture.DownLeft.y, c.downLeft.y, 1e-9) << c.ang;
    EXPECT_NEAR(texture.DownLeft.z, c.downLeft.z, 1e-9) << c.ang;
    EXPECT_EQ(texture.FileName, picture);
    EXPECT_TRUE(texture.Visible);
    EXPECT_EQ(texture.Alfa, 0.5);
    EXPECT_EQ(texture.RealWidth, 40);
    EXPECT_EQ(texture.ParentWorld, &world);
  }
}

TEST_F(Underlays, APictureIsFoundBesideTheProjectWhenItsFolderIsGone) {
  const std::string beside = Picture("карта.jpg");
  TWorld world;
  // The stored folder uses Windows separators, so the bare file name has to be split off at a
  // backslash before it can be looked up beside the project.
  ReadText(world,
           "<BigTextures><BigTexture><FileName>C:\\old\\карта.jpg</FileName><DownLeft>1:2:3</DownLeft>"
           "<RealWidth>10</RealWidth></BigTexture></BigTextures>");
  ASSERT_EQ(world.BigTextures.size(), 1u);
  // The world keeps the path where the picture was found, not the one stored in the text.
  EXPECT_EQ(world.BigTextures[0]->FileName, beside);
  EXPECT_EQ(world.BigTextures[0]->DownLeft, (TXYZ{1, 2, 3}));
  EXPECT_TRUE(Messages().empty());
}

// A picture found nowhere used to vanish from the project at the next save.
TEST_F(Underlays, APictureFoundNowhereIsReportedAndWrittenBackUnchanged) {
  const std::string textures =
      "<Textures><Texture><FileName>C:\\нет\\a.jpg</FileName><visible>0</visible><Centroid>1:2:3</Centroid>"
      "<Ang>0:0:0</Ang><RealWidth>4</RealWidth><RealHeight>5</RealHeight><Alfa>0.7</Alfa></Texture></Textures>";
  const std::string bigTextures =
      "<BigTextures><BigTexture><FileName>D:/b.bmp</FileName><Extra>kept</Extra></BigTexture></BigTextures>";
  TWorld world;
  // A missing picture is no read error: the status stays Ok and the loss shows up only as a
  // message.
  EXPECT_EQ(ReadText(world, textures + bigTextures), TWorldReadStatus::Ok);
  EXPECT_TRUE(world.BigTextures.empty());
  // There is one message for each picture, in the order of the sections, naming the path exactly
  // as stored.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Не найден файл текстуры: C:\\нет\\a.jpg",
                                                  "Не найден файл текстуры: D:/b.bmp"}));
  const std::string saved = SavedText(world);
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(saved));
  const XmlElement texture = doc.DocumentElement().FirstChild("Textures").FirstChild("Texture");
  EXPECT_EQ(TXMLReader::ReadByName(texture, "FileName"), "C:\\нет\\a.jpg");
  EXPECT_EQ(TXMLReader::ReadByName(texture, "Centroid"), "1:2:3");
  // All seven children return, and the element is still a Texture with its Centroid; it is not
  // converted into a BigTexture as a picture that is found would be.
  EXPECT_EQ(texture.ChildCount(), 7u);
  const XmlElement big = doc.DocumentElement().FirstChild("BigTextures").FirstChild("BigTexture");
  // Even the Extra child survives, so an element whose picture is missing must be kept whole and
  // not rebuilt from the fields of a texture.
  EXPECT_EQ(TXMLReader::ReadByName(big, "Extra"), "kept");
  // Read again, then saved again: the same rasters.
  TWorld again;
  Read(again, (dir / "saved.hgw").string());
  const std::string savedAgain = SavedText(again, "again.hgw");
  EXPECT_EQ(SectionText(savedAgain, "Textures"), SectionText(saved, "Textures"));
  EXPECT_EQ(SectionText(savedAgain, "BigTextures"), SectionText(saved, "BigTextures"));
}

TEST_F(Underlays, BookmarksKeepTheFirstOfANameAndTheLastExtent) {
  TWorld world;
  ReadText(world,
           "<Bookmarks><Bookmark><Name>Вид</Name><Settings>-1:1:2:3:4:5:6:7</Settings></Bookmark>"
           "<Bookmark><Name>Вид</Name><Settings>0:9:9:9:9:9:9:9</Settings></Bookmark><Other/>"
           "<Bookmark><Name>Сломанный</Name><Settings>1:2:3</Settings></Bookmark></Bookmarks>"
           "<LastExtent>0:10:20:30:1:2:3:50</LastExtent>");
  const auto& bookmarks = world.CameraBookmarks.Bookmarks;
  // Four Bookmark elements would be too many to expect here: of the three given, the second
  // repeats a name and is dropped, and the Other element is ignored.
  ASSERT_EQ(bookmarks.size(), 2u);
  // The first number is the 2D flag, with -1 for true; the next three are the camera position and
  // the last is the focal length. So -1:1:2:3:4:5:6:7 gives a 2D view from 1, 2, 3 with focal
  // length 7.
  EXPECT_TRUE(bookmarks[0].BookmarkPos.is2D);
  EXPECT_EQ(bookmarks[0].BookmarkPos.CamPos, (TXYZ{1, 2, 3}));
  EXPECT_EQ(bookmarks[0].BookmarkPos.FocalLength, 7.0F);
  EXPECT_EQ(bookmarks[1].BookmarkName, "Сломанный");
  // Three numbers are too few for a position. The bookmark is kept under its name but shows the
  // world's full extent.
  EXPECT_EQ(bookmarks[1].BookmarkPos.ToString(), world.FullExtent3D.ToString());
  EXPECT_EQ(world.LastExtent.CamPos, (TXYZ{10, 20, 30}));
  EXPECT_EQ(world.LastExtent.FocalLength, 50.0F);

  TWorld unset;
  ReadText(unset, "<LastExtent>broken</LastExtent>");
  // An unreadable extent leaves the focal length at -1, which tells it apart from an extent that
  // was read, such as the 50 above.
  EXPECT_EQ(unset.LastExtent.FocalLength, -1.0F);
}

// Drawings are named by the project and loaded by the opener: every reference read is written back.
TEST_F(Underlays, DrawingReferencesAreWrittenBackAsRead) {
  const std::string dxfs =
      "<DXFs><DXF><FileName>C:\\dwg\\план.dxf</FileName><visible>-1</visible><CubeShift>1:2:0</CubeShift>"
      "<Layer><LayerName>0</LayerName><visible>-1</visible><LinesVisible>-1</LinesVisible>"
      "<ArcsVisible>0</ArcsVisible><CirclesVisible>-1</CirclesVisible><SplinesVisible>0</SplinesVisible>"
      "<TextsVisible>-1</TextsVisible></Layer><Note/><Layer><LayerName>Дороги</LayerName><visible>0</visible>"
      "</Layer></DXF><DXF><FileName>b.dxf</FileName></DXF></DXFs>";
  TWorld world;
  ASSERT_EQ(ReadText(world, dxfs), TWorldReadStatus::Ok);
  ASSERT_EQ(world.DXFs.size(), 2u);
  // The Note element between the two layers is skipped and does not end the list of layers.
  ASSERT_EQ(world.DXFs[0].LayerHeaders.size(), 2u);
  EXPECT_TRUE(world.DXFs[0].LayerHeaders[0].CirclesVisible);
  EXPECT_EQ(world.DXFs[0].LayerHeaders[1].LayerName, "Дороги");
  EXPECT_TRUE(world.DXFs[1].LayerHeaders.empty());
  const std::string saved = SavedText(world);
  TWorld again;
  Read(again, (dir / "saved.hgw").string());
  // The two saved texts are compared with each other and not with the input, because saving writes
  // more children for a layer than the input had.
  EXPECT_EQ(SectionText(SavedText(again, "again.hgw"), "DXFs"), SectionText(saved, "DXFs"));
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(saved));
  EXPECT_EQ(doc.DocumentElement().FirstChild("DXFs").ChildCount(), 2u);
  // The first layer was read with seven children and is written with nine: its name, its own
  // visibility and seven kind switches, including the points and 3D faces that the input lacks.
  EXPECT_EQ(doc.DocumentElement().FirstChild("DXFs").FirstChild("DXF").FirstChild("Layer").ChildCount(), 9u);

  TDXFHeader header;
  // The header starts with three stale layers, so the check below shows that loading replaces the
  // list and does not append to it.
  header.LayerHeaders.resize(3);
  XmlDocument one;
  ASSERT_TRUE(one.LoadBytes("<DXF><FileName>x.dxf</FileName></DXF>"));
  TXMLReader reader(one);
  reader.CurWorld = &world;
  EXPECT_TRUE(reader.LoadDXFHeaderFromXML(one.DocumentElement(), header));
  EXPECT_TRUE(header.LayerHeaders.empty());
  EXPECT_EQ(header.FileName, "x.dxf");
}

// Every switch the object tree shows for a layer of a drawing is kept: the points and the 3D
// faces hidden, saved and read back, stay hidden, and each other kind keeps its own switch. A
// project of an older version, which did not store those two, shows them as before.
TEST_F(Underlays, EveryKindSwitchOfADrawingsLayerIsSavedAndReadBack) {
  TWorld world;
  auto drawing = std::unique_ptr<TDXFObject, TDXFObjectDeleter>(new TDXFObject);
  // The test never creates this drawing on disk. Reading the project back still succeeds, because
  // the layer switches come from the project file itself.
  drawing->Topo.FileName = (dir / "survey.dxf").string();
  drawing->Visible = true;
  // Each layer hides one kind of the seven, the last one hides none.
  const std::vector<bool TLayer::*> switches = {&TLayer::LinesVisible,   &TLayer::ArcsVisible,
                                                &TLayer::CirclesVisible, &TLayer::SplinesVisible,
                                                &TLayer::TextsVisible,   &TLayer::DXFPointsVisible,
                                                &TLayer::Faces3DVisible};
  // The loop runs once more than there are switches. For hidden = 2 only the circles are off; for
  // hidden = 7 no index matches, so that layer shows every kind.
  for (std::size_t hidden = 0; hidden <= switches.size(); ++hidden) {
    TLayer& layer = drawing->Layers.emplace_back();
    layer.LayerName = "L" + std::to_string(hidden);
    layer.Visible = true;
    for (std::size_t k = 0; k < switches.size(); ++k) layer.*switches[k] = k != hidden;
  }
  // The world takes ownership here, so drawing must not be used afterwards. The writer takes the
  // switches from this loaded object, and they come back as plain headers in DXFs.
  world.DXFList.push_back(std::move(drawing));
  SavedText(world);

  TWorld again;
  ASSERT_EQ(Read(again, (dir / "saved.hgw").string()), TWorldReadStatus::Ok);
  ASSERT_EQ(again.DXFs.size(), 1u);
  const std::vector<TDXFLayerHeader>& headers = again.DXFs[0].LayerHeaders;
  // Seven layers with one kind hidden plus the one with none make eight.
  ASSERT_EQ(headers.size(), switches.size() + 1);
  for (std::size_t hidden = 0; hidden < headers.size(); ++hidden) {
    const TDXFLayerHeader& h = headers[hidden];
    SCOPED_TRACE(h.LayerName);
    const std::vector<bool> read = {h.LinesVisible,   h.ArcsVisible,      h.CirclesVisible, h.SplinesVisible,
                                    h.TextsVisible,   h.DXFPointsVisible, h.Faces3DVisible};
    for (std::size_t k = 0; k < read.size(); ++k) EXPECT_EQ(read[k], k != hidden) << "kind " << k;
  }

  // Written by an older version: the five switches it stored, the points and faces shown.
  TWorld older;
  ASSERT_EQ(ReadText(older,
                     "<DXFs><DXF><FileName>a.dxf</FileName><Layer><LayerName>A</LayerName><visible>-1</visible>"
                     "<LinesVisible>0</LinesVisible><ArcsVisible>-1</ArcsVisible><CirclesVisible>-1</CirclesVisible>"
                     "<SplinesVisible>-1</SplinesVisible><TextsVisible>0</TextsVisible></Layer></DXF></DXFs>"),
            TWorldReadStatus::Ok);
  ASSERT_EQ(older.DXFs.size(), 1u);
  ASSERT_EQ(older.DXFs[0].LayerHeaders.size(), 1u);
  const TDXFLayerHeader& h = older.DXFs[0].LayerHeaders[0];
  EXPECT_FALSE(h.LinesVisible);
  EXPECT_FALSE(h.TextsVisible);
  EXPECT_TRUE(h.ArcsVisible);
  // Neither switch is in the text, so a missing one must read as shown, unlike the lines and texts
  // that are stored as 0.
  EXPECT_TRUE(h.DXFPointsVisible);
  EXPECT_TRUE(h.Faces3DVisible);
}

TEST_F(Underlays, Fonts) {
  struct Case {
    const char* element;
    TFont expected;
  };
  // The four style digits mean bold, italic, underline and strikeout, so 1010 is bold and
  // underlined; the three digits of 101 set no style. A colour may be hexadecimal after a dollar
  // sign, a name or a decimal number. Red occupies the lowest byte, so clRed is 0x0000FF. An empty
  // or missing name ends as Tahoma.
  const std::vector<Case> cases = {
      {"<Font><FontName>Arial</FontName><FontStyle>1010</FontStyle><FontColor>$000000FF</FontColor>"
       "<FontSize>12</FontSize></Font>",
       {"Arial", true, false, true, false, 255, 12}},
      {"<Font><FontName></FontName><FontStyle>101</FontStyle><FontColor>clRed</FontColor></Font>",
       {"Tahoma", false, false, false, false, 0x0000FF, 0}},
      {"<Font><FontStyle>0101</FontStyle><FontColor>32768</FontColor></Font>",
       {"Tahoma", false, true, false, true, 32768, 0}},
      {"<Font><FontColor></FontColor></Font>", {"Tahoma", false, false, false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(c.element));
    TFont font;
    // The odd starting colour shows that loading sets the colour: in the last case the empty
    // element must turn 77 into 0.
    font.Color = 77;
    TXMLReader::LoadFontFromXML(doc.DocumentElement(), font);
    EXPECT_EQ(font.Name, c.expected.Name) << c.element;
    EXPECT_EQ(font.Bold, c.expected.Bold) << c.element;
    EXPECT_EQ(font.Italic, c.expected.Italic) << c.element;
    EXPECT_EQ(font.Underline, c.expected.Underline) << c.element;
    EXPECT_EQ(font.StrikeOut, c.expected.StrikeOut) << c.element;
    EXPECT_EQ(font.Color, c.expected.Color) << c.element;
    EXPECT_EQ(font.Size, c.expected.Size) << c.element;
  }
  // Styles the font has stay; another element changes nothing.
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes("<Font><FontStyle>0000</FontStyle></Font>"));
  TFont bold;
  bold.Bold = true;
  // Digits of 0 do not clear anything: loading only switches styles on, so a caller wanting
  // exactly the stored styles must start from a plain font.
  TXMLReader::LoadFontFromXML(doc.DocumentElement(), bold);
  EXPECT_TRUE(bold.Bold);
  EXPECT_EQ(bold.Name, "Tahoma");
  ASSERT_TRUE(doc.LoadBytes("<Other><FontName>X</FontName><FontSize>5</FontSize></Other>"));
  TXMLReader::LoadFontFromXML(doc.DocumentElement(), bold);
  EXPECT_EQ(bold.Name, "Tahoma");
  EXPECT_EQ(bold.Size, 0);

  TFont font{"Times New Roman", true, true, false, true, 12632256, 9};
  XmlDocument out;
  TXMLReader::SaveFontToXML(out.CreateDocumentElement("R"), font);
  const XmlElement written = out.DocumentElement().FirstChild("Font");
  // Bold, italic and strikeout are on and underline is off, which gives the digits 1, 1, 0, 1.
  EXPECT_EQ(TXMLReader::ReadByName(written, "FontStyle"), "1101");
  // 12632256 is 0xC0C0C0, written as a dollar sign and eight hexadecimal digits; the loader
  // accepts the same form, so the colour returns unchanged.
  EXPECT_EQ(TXMLReader::ReadByName(written, "FontColor"), "$00C0C0C0");
  TFont back;
  TXMLReader::LoadFontFromXML(written, back);
  EXPECT_EQ(back.Name, font.Name);
  EXPECT_EQ(back.Color, font.Color);
  EXPECT_EQ(back.Size, 9);
  EXPECT_TRUE(back.StrikeOut);
}

}  // namespace
