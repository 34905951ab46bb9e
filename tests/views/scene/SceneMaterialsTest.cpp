/*
 * Checks the fixed tables that scene drawing takes its looks from: materials found by name, the
 * built-in texture images, the conversion of packed colours, and the fonts. Materials and images
 * are read without change, while a font set is an object of its own whose sizes can be altered and
 * whose revisions count those alterations. Neither a window nor a scene graph is needed.
 */
#include "views/scene/SceneMaterials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/scene/SceneFonts.h"

namespace {

void ExpectColor(const TVector4f& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.x, r);
  EXPECT_FLOAT_EQ(c.y, g);
  EXPECT_FLOAT_EQ(c.z, b);
  EXPECT_FLOAT_EQ(c.w, a);
}

TEST(SceneMaterials, TheLibraryHoldsTheFifteenMaterialsInOrder) {
  std::vector<std::string> names;
  for (const TSceneMaterial& m : SceneMaterialLibrary()) names.push_back(m.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "Room", "BodySelected", "RoomSelected", "Transparent", "Floor",
                                             "FloorSelected", "Relief", "Road", "LibMaterial", "forest",
                                             "SurfaceSound", "SurfaceSoundSelected", "LibMaterial1", "Hatch1"}));
  // An unknown name gives null, not a default material, so a caller has to check before using the
  // result.
  EXPECT_EQ(FindSceneMaterial("Nothing"), nullptr);
}

TEST(SceneMaterials, UnlitColoursAreTheDiffuseOrTheEmissionOfEmissionOnlyMaterials) {
  const struct {
    const char* name;
    float r, g, b, a;
  } cases[] = {
      {"Body", 0.851f, 0.529f, 0.102f, 0.6f},         {"Room", 0.961f, 0.8f, 0.690f, 0.6f},
      {"RoomSelected", 0, 1, 0.498f, 0.5f},           {"Floor", 1, 0.498f, 0, 1},
      {"FloorSelected", 0.3f, 0.3f, 1, 1},            {"Relief", 0.745f, 0.443f, 0.612f, 0.8f},
      {"SurfaceSoundSelected", 0.8f, 0.467f, 0.8f, 0.714f}, {"Transparent", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Adds the material's name to a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.name);
    const TSceneMaterial* m = FindSceneMaterial(c.name);
    // Stops here if the material is missing, because the next line dereferences it.
    ASSERT_NE(m, nullptr);
    ExpectColor(UnlitColor(*m), c.r, c.g, c.b, c.a);
  }
}

TEST(SceneMaterials, CullingBlendingAndTexturesFollowTheMaterials) {
  // Without culling both sides of a face are drawn, as for the rooms; the body has its back faces
  // dropped.
  EXPECT_FALSE(FindSceneMaterial("Room")->FaceCulling);
  EXPECT_FALSE(FindSceneMaterial("RoomSelected")->FaceCulling);
  EXPECT_TRUE(FindSceneMaterial("Body")->FaceCulling);
  EXPECT_EQ(FindSceneMaterial("Floor")->Blending, TSceneBlending::Opaque);
  EXPECT_EQ(FindSceneMaterial("forest")->Blending, TSceneBlending::Transparency);
  const TSceneMaterial& lib = *FindSceneMaterial("LibMaterial");
  EXPECT_TRUE(lib.TextureNearest);
  const TSceneImage blank = BuiltInTextureImage(lib.Texture);
  EXPECT_EQ(blank.Width, 64);
  EXPECT_EQ(blank.Height, 64);
  // Four bytes a pixel: 64 * 64 * 4 = 16384.
  EXPECT_EQ(blank.Rgba.size(), 64u * 64 * 4);
  for (TSceneTexture t : {TSceneTexture::Forest, TSceneTexture::Hatch}) {
    const TSceneImage image = BuiltInTextureImage(t);
    ASSERT_GT(image.Width, 0);
    // A pattern: not one colour all over.
    bool varies = false;
    // Steps from pixel to pixel and compares the first byte of each with that of pixel 0, stopping
    // at the first difference. It starts at 4 because pixel 0 always equals itself.
    for (std::size_t i = 4; i < image.Rgba.size() && !varies; i += 4) varies = image.Rgba[i] != image.Rgba[0];
    EXPECT_TRUE(varies);
  }
}

TEST(SceneMaterials, WindowsColoursSplitRedFromTheLowByte) {
  // The low byte is red and the high byte blue, the reverse of the usual web order, so 0xFF0000 is
  // blue. Each byte is divided by 255: 0x80 is 128, about 0.502. Alpha is passed separately and
  // kept as given.
  ExpectColor(ColorWithAlpha(0x0000FF, 0.3), 1, 0, 0, 0.3f);
  ExpectColor(ColorWithAlpha(0xFF0000, 1), 0, 0, 1, 1);
  ExpectColor(ColorWithAlpha(0x808080, 0.5), 128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.5f);
}

TEST(SceneFonts, TheSixFontsMapOntoDebianFaces) {
  const TSceneFontSet fonts;
  const TSceneFont& f1 = fonts.Font(TSceneFontId::GLWindowsBitmapFont1);
  EXPECT_EQ(f1.Family, "Liberation Sans");
  EXPECT_EQ(f1.PixelHeight, 11);
  EXPECT_TRUE(f1.Bold);
  const TSceneFont& f2 = fonts.Font(TSceneFontId::GLWindowsBitmapFont2);
  EXPECT_EQ(f2.Family, "Liberation Sans Narrow");
  EXPECT_EQ(f2.PixelHeight, 13);
  EXPECT_EQ(fonts.Font(TSceneFontId::GLWindowsBitmapFont4).PixelHeight, 13);
  // Family names from Windows are translated to faces found on the target system, so text does not
  // depend on the original fonts being installed.
  EXPECT_EQ(SceneFontFamily("Tahoma"), "DejaVu Sans");
}

TEST(SceneFonts, AnUnchangedSizeLeavesTheFontUntouched) {
  TSceneFontSet fonts;
  // The font already has 11 pixels, so this call leaves revision 0. The change to 8 makes it 1,
  // and the other font's count stays at 0 because each font keeps its own.
  fonts.SetPixelHeight(TSceneFontId::MicrofsWindowsBitmapFont, 11);
  EXPECT_EQ(fonts.Font(TSceneFontId::MicrofsWindowsBitmapFont).Revision, 0);
  fonts.SetPixelHeight(TSceneFontId::MicrofsWindowsBitmapFont, 8);
  EXPECT_EQ(fonts.Font(TSceneFontId::MicrofsWindowsBitmapFont).Revision, 1);
  EXPECT_EQ(fonts.Font(TSceneFontId::MicrofsWindowsBitmapFont).PixelHeight, 8);
  EXPECT_EQ(fonts.Font(TSceneFontId::SoundsWindowsBitmapFont).Revision, 0);
}

}  // namespace
