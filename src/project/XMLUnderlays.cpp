// What lies around the model in the project document: camera bookmarks, coordinate grids, raster
// underlays and DXF drawing references; and the font element of font settings.
//
// Pictures and drawings are not stored in the project, only their paths. A picture is looked for
// when its element is read, at its stored path and then beside the project; one found nowhere is
// reported and its element kept with the world, so that the next save writes it back unchanged.

#include "core/NumberText.h"
#include "core/Transforms.h"
#include "exchange/DXFObject.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"

using platform::XmlElement;

namespace {

// The style flags of a font: bold, italic, underline, strike-out, one "1" or "0" each.
constexpr std::size_t kFontStyleLength = 4;
// Used when a font element has a missing or empty "FontName", so a font read here always has a
// name.
constexpr const char* kDefaultFontName = "Tahoma";

}  // namespace

// ---- Bookmarks -----------------------------------------------------------------------------------

// A bookmark whose position text cannot be read gets the world's full 3D view.
void TXMLReader::LoadBookmarksFromXML(XmlElement Node) {
  // The guard stands inside the loop, so an exception costs one bookmark and the ones after it are
  // still read.
  for (XmlElement bookmark : Node.Children()) {
    if (bookmark.Name() != "Bookmark") continue;
    try {
      // The position starts as the full view and is then overwritten from the text, so it holds a
      // usable camera even before FromString has read anything.
      TGLSCameraPosition position = CurWorld->FullExtent3D;
      position.FromString(bookmark.FirstChild("Settings").Text());
      CurWorld->CameraBookmarks.AddBookmark(ReadByName(bookmark, "Name"), position);
    } catch (...) {
      CountDropped(bookmark);
    }
  }
}

// The bookmarks go straight under RootNode, so the caller passes the list element itself, the same
// one LoadBookmarksFromXML walks through.
void TXMLReader::SaveBookmarksToXML(XmlElement RootNode) {
  for (const TCameraBookmark& bookmark : CurWorld->CameraBookmarks.Bookmarks) {
    XmlElement element = RootNode.AppendChild("Bookmark");
    AddTag(element, "Name", bookmark.BookmarkName);
    AddTag(element, "Settings", bookmark.BookmarkPos.ToString());
  }
}

// ---- Coordinate grids ----------------------------------------------------------------------------

bool TXMLReader::LoadCoordNetFromXML(XmlElement Node) {
  // An element of another name is refused without being counted as dropped; only a grid that fails
  // while being read is counted.
  if (Node.Name() != "CoordNet") return false;
  try {
    // The grid is built aside and joins the world's list only after its last value is read, so a
    // failure leaves no half-read grid behind. If the list is still empty after the section,
    // ReadUnderlaySections adds a grid made from the world's own net options.
    auto net = std::make_unique<TCoordNet>(TXYZ{}, 0);
    net->Name = ReadByName(Node, "Name");
    net->NetAngle = ReadReal(Node, "NetAngle");
    net->WBAlfaBlend = ReadReal(Node, "WBAlfaBlend");
    net->Visible = ReadBool(Node, "visible");
    net->NetOptions.NetMin = ReadXYZ(Node, "NetMin");
    // The element is called "NetMax" but fills NetLen. SaveCoordNetToXML and ReadNetOptions use
    // the same pairing, so the name must change in all of them or in none.
    net->NetOptions.NetLen = ReadXYZ(Node, "NetMax");
    net->NetOptions.Step = ReadXYZ(Node, "NetStep");
    net->NetOptions.SubStep = ReadXYZ(Node, "NetSubStep");
    net->NetOptions.Color = ReadInt(Node, "NetColor");
    net->NetOptions.ShowDigits = ReadBool(Node, "ShowDigits");
    net->NetOptions.ShowSubNet = ReadBool(Node, "ShowSubNet");
    net->ParentWorld = CurWorld;
    CurWorld->Nets.push_back(std::move(net));
    return true;
  } catch (...) {
    CountDropped(Node);
    return false;
  }
}

void TXMLReader::SaveCoordNetToXML(XmlElement RootNode, const TCoordNet& Net) {
  XmlElement e = RootNode.AppendChild("CoordNet");
  AddTag(e, "Name", Net.Name);
  AddReal(e, "NetAngle", Net.NetAngle);
  AddReal(e, "WBAlfaBlend", Net.WBAlfaBlend);
  AddBool(e, "visible", Net.Visible);
  AddXYZ(e, "NetMin", Net.NetOptions.NetMin);
  AddXYZ(e, "NetMax", Net.NetOptions.NetLen);
  AddXYZ(e, "NetStep", Net.NetOptions.Step);
  AddXYZ(e, "NetSubStep", Net.NetOptions.SubStep);
  AddInt(e, "NetColor", Net.NetOptions.Color);
  AddBool(e, "ShowDigits", Net.NetOptions.ShowDigits);
  AddBool(e, "ShowSubNet", Net.NetOptions.ShowSubNet);
}

// ---- Rasters -------------------------------------------------------------------------------------

// Both kinds become a large underlay: a scene raster ("Texture") is placed by its centre, so its
// lower left corner is found from the centre, the size and the turn about the vertical.
bool TXMLReader::LoadTextureFromXML(XmlElement Node) {
  const std::string_view kind = Node.Name();
  if (kind != "Texture" && kind != "BigTexture") return false;
  try {
    const std::string stored = ReadByName(Node, "FileName");
    const std::string path = LocateStoredFile(stored, XMLFileDir);
    // A picture that is not found gives a notice and returns false, but is not counted as dropped,
    // so by itself it does not make the read partial.
    if (path.empty()) {
      AddNotice(kTextureNotFound + stored);
      TUnresolvedRaster kept;
      // The parent's name is kept because rasters come from two sections, "Textures" and
      // "BigTextures", and the element has to return to its own. Section and kind are copied into
      // strings, since the document is cleared once the read ends.
      kept.Section = std::string(Node.Parent().Name());
      kept.Kind = std::string(kind);
      // Only the names and texts of direct children are kept, in file order; this is enough for
      // the flat elements that SaveTextureToXML writes.
      for (XmlElement child : Node.Children()) kept.Texts.emplace_back(child.Name(), child.Text());
      CurWorld->UnresolvedRasters.push_back(std::move(kept));
      return false;
    }
    // The texture gets the path where the picture was found, which may differ from the stored one;
    // saving turns it back through StoredPath.
    auto texture = std::make_unique<TTexture>(path, CurWorld);
    texture->Visible = ReadBool(Node, "visible");
    texture->Ang = ReadXYZ(Node, "Ang");
    texture->RealWidth = ReadReal(Node, "RealWidth");
    texture->RealHeight = ReadReal(Node, "RealHeight");
    texture->Alfa = ReadReal(Node, "Alfa");
    if (kind == "BigTexture") {
      texture->DownLeft = ReadXYZ(Node, "DownLeft");
    } else {
      const TXYZ centroid = ReadXYZ(Node, "Centroid");
      // With the centre at (10, 20, 3), a width of 8 and a height of 4, the unturned corner is (6,
      // 18, 3). A half turn about the centre then moves it to (14, 22, 3).
      texture->DownLeft = MakeXYZ(centroid.x - texture->RealWidth / 2, centroid.y - texture->RealHeight / 2, centroid.z);
      // Only the turn about the vertical moves the corner; Ang.x and Ang.y stay in the texture but
      // take no part here.
      if (texture->Ang.z != 0) texture->DownLeft = RotatePointAround(texture->DownLeft, centroid, 0, 0, texture->Ang.z);
    }
    // A scene raster also ends up in this list, so it is later written as "BigTexture" with its
    // corner already turned. The next read takes that corner as it is and does not turn it a
    // second time.
    CurWorld->BigTextures.push_back(std::move(texture));
    return true;
  } catch (...) {
    CountDropped(Node);
    return false;
  }
}

void TXMLReader::SaveTextureToXML(XmlElement RootNode, const TTexture& Raster) const {
  XmlElement e = RootNode.AppendChild("BigTexture");
  AddTag(e, "FileName", StoredPath(Raster.FileName));
  AddBool(e, "visible", Raster.Visible);
  AddXYZ(e, "DownLeft", Raster.DownLeft);
  AddXYZ(e, "Ang", Raster.Ang);
  AddReal(e, "RealWidth", Raster.RealWidth);
  AddReal(e, "RealHeight", Raster.RealHeight);
  AddReal(e, "Alfa", Raster.Alfa);
}

// A scene raster is written by its centre, and LoadTextureFromXML works out the corner from it.
// The different element name is what tells the reader which of the two placements it holds.
void TXMLReader::SaveTextureToXML(XmlElement RootNode, const TGLSRaster& Raster) const {
  XmlElement e = RootNode.AppendChild("Texture");
  AddTag(e, "FileName", StoredPath(Raster.FileName));
  AddBool(e, "visible", Raster.Visible);
  AddXYZ(e, "Centroid", Raster.Centroid);
  AddXYZ(e, "Ang", Raster.Ang);
  AddReal(e, "RealWidth", Raster.RealWidth);
  AddReal(e, "RealHeight", Raster.RealHeight);
  AddReal(e, "Alfa", Raster.Alfa);
}

// ---- Drawing references --------------------------------------------------------------------------

namespace {

// A layer's switch that projects of older versions did not store: shown when it is missing.
bool ReadShownSwitch(XmlElement layer, std::string_view name) {
  // An empty element counts as missing too. Only a switch with some text reaches ReadBool, so a
  // stored "0" still hides the items.
  return layer.FirstChild(name).Text().empty() || TXMLReader::ReadBool(layer, name);
}

}  // namespace

// A false result is counted by ReadRastersAndDrawings, so nothing is counted here; doing both
// would count one drawing twice.
bool TXMLReader::LoadDXFHeaderFromXML(XmlElement Node, TDXFHeader& DXFHeader) {
  if (Node.Name() != "DXF") return false;
  try {
    // Everything is read into a local header, and the caller's header is replaced only at the end,
    // so a failure in any layer leaves it untouched.
    TDXFHeader header;
    // The path is kept as stored. Unlike a picture, the drawing is not looked for while its
    // reference is read.
    header.FileName = ReadByName(Node, "FileName");
    header.Visible = ReadBool(Node, "visible");
    header.CubeShift = ReadXYZ(Node, "CubeShift");
    for (XmlElement layer : Node.Children()) {
      if (layer.Name() != "Layer") continue;
      TDXFLayerHeader layerHeader;
      layerHeader.LayerName = ReadByName(layer, "LayerName");
      layerHeader.Visible = ReadBool(layer, "visible");
      layerHeader.LinesVisible = ReadBool(layer, "LinesVisible");
      layerHeader.ArcsVisible = ReadBool(layer, "ArcsVisible");
      layerHeader.CirclesVisible = ReadBool(layer, "CirclesVisible");
      layerHeader.SplinesVisible = ReadBool(layer, "SplinesVisible");
      layerHeader.TextsVisible = ReadBool(layer, "TextsVisible");
      layerHeader.DXFPointsVisible = ReadShownSwitch(layer, "DXFPointsVisible");
      layerHeader.Faces3DVisible = ReadShownSwitch(layer, "Faces3DVisible");
      header.LayerHeaders.push_back(std::move(layerHeader));
    }
    DXFHeader = std::move(header);
    return true;
  } catch (...) {
    return false;
  }
}

void TXMLReader::SaveDXFHeaderToXML(XmlElement RootNode, const TDXFHeader& dxf) {
  XmlElement e = RootNode.AppendChild("DXF");
  AddTag(e, "FileName", dxf.FileName);
  AddBool(e, "visible", dxf.Visible);
  AddXYZ(e, "CubeShift", dxf.CubeShift);
  for (const TDXFLayerHeader& layerHeader : dxf.LayerHeaders) {
    XmlElement layer = e.AppendChild("Layer");
    AddTag(layer, "LayerName", layerHeader.LayerName);
    AddBool(layer, "visible", layerHeader.Visible);
    AddBool(layer, "LinesVisible", layerHeader.LinesVisible);
    AddBool(layer, "ArcsVisible", layerHeader.ArcsVisible);
    AddBool(layer, "CirclesVisible", layerHeader.CirclesVisible);
    AddBool(layer, "SplinesVisible", layerHeader.SplinesVisible);
    AddBool(layer, "TextsVisible", layerHeader.TextsVisible);
    AddBool(layer, "DXFPointsVisible", layerHeader.DXFPointsVisible);
    AddBool(layer, "Faces3DVisible", layerHeader.Faces3DVisible);
  }
}

// Turns a loaded drawing into a header and passes it to the other overload, so both forms produce
// the same element. The path is converted here because the other overload writes FileName
// unchanged.
void TXMLReader::SaveDXFHeaderToXML(XmlElement RootNode, const TDXFObject& dxf) const {
  TDXFHeader header;
  header.Visible = dxf.Visible;
  header.FileName = StoredPath(dxf.Topo.FileName);
  header.CubeShift = dxf.CubeShift;
  for (const TLayer& layer : dxf.Layers) {
    // The values are matched by position, not by name. The neighbouring switches are all flags, so
    // two of them swapped would still compile and would store the wrong visibility.
    header.LayerHeaders.push_back({layer.Visible, layer.LayerName, layer.LinesVisible, layer.ArcsVisible,
                                   layer.CirclesVisible, layer.SplinesVisible, layer.TextsVisible,
                                   layer.DXFPointsVisible, layer.Faces3DVisible});
  }
  SaveDXFHeaderToXML(RootNode, header);
}

// ---- Fonts ---------------------------------------------------------------------------------------

void TXMLReader::LoadFontFromXML(XmlElement Node, TFont& Font) {
  // Another element leaves the font as it came. There is no guard here, so an exception from
  // reading a value passes to the caller.
  if (Node.Name() != "Font") return;
  Font.Name = ReadByName(Node, "FontName");
  if (Font.Name.empty()) Font.Name = kDefaultFontName;
  const std::string style = ReadByName(Node, "FontStyle");
  // A text of any other length is ignored as a whole, and the four flags keep the values the
  // caller gave.
  if (style.size() == kFontStyleLength) {
    // The text can switch a flag on but not off: a font that arrives bold and reads "0100" ends
    // both bold and italic. To get exactly the stored style, pass in a font with the four flags
    // cleared.
    Font.Bold = Font.Bold || style[0] == '1';
    Font.Italic = Font.Italic || style[1] == '1';
    Font.Underline = Font.Underline || style[2] == '1';
    Font.StrikeOut = Font.StrikeOut || style[3] == '1';
  }
  TColor color = 0;
  // A colour text that cannot be read gives 0, whatever the failed conversion left in the
  // variable.
  Font.Color = TryTextToColor(ReadByName(Node, "FontColor"), color) ? color : 0;
  Font.Size = ReadInt(Node, "FontSize");
}

void TXMLReader::SaveFontToXML(XmlElement RootNode, const TFont& Font) {
  XmlElement e = RootNode.AppendChild("Font");
  AddTag(e, "FontName", Font.Name);
  std::string style;
  // The order here must match the indexes in LoadFontFromXML; a bold, underlined font gives
  // "1010". A fifth flag would change the length, and a reader expecting four would then ignore
  // the whole text.
  for (bool flag : {Font.Bold, Font.Italic, Font.Underline, Font.StrikeOut}) style += flag ? '1' : '0';
  AddTag(e, "FontStyle", style);
  AddTag(e, "FontColor", ColorToHexText(Font.Color));
  AddInt(e, "FontSize", Font.Size);
}
