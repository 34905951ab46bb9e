#pragma once
// The project file layer: TXMLReader reads a world from its project document (root "World",
// extension ".hgw") and writes it back, through the XML documents of the platform layer.
//
// The caller makes one document and one reader per operation, sets CurWorld and calls one read or
// write operation. The reader never frees the document or the world.
//
// Encoding of every document: a record is an element with one child element per property holding
// the value as text (no attributes anywhere); a list is an element whose children are its items.
// Every property is looked up by name (the first of a name counts); a missing, empty or non-text
// element reads as the empty text and so as the property's default. There is no version number:
// this lookup by name is how older and newer files are read by the same code.
//
// The class spans several units, one per group of sections:
//   XMLData.cpp          construction, element primitives, text forms of values
//   XMLWorldReading.cpp  the reading frame: checks, order of the sections, guards, closing steps,
//                        the stream reader
//   XMLWorldWriting.cpp  the writing frame: order of the sections, saving by file name (built in
//                        memory, written through a temporary file), the stream writer
//   XMLSurfaceProps.cpp  facade-wall, room-wall and opening records, piece absorbers, data-source
//                        references and the five default records
//   XMLUnderlays.cpp     bookmarks, the last camera position, coordinate grids, rasters, DXF
//                        references, fonts
//   XMLSoundParams.cpp   calculation parameters, data sources with the map of their positions,
//                        source groups
//   XMLBodies.cpp        bodies with their storeys, rooms and property sets
//   XMLBodyGroups.cpp    body groups, polyline and polygon objects, the three body lists
//   XMLSounds.cpp        noise sources: the common part with their links, the two sections
//   XMLSoundInitialData.cpp  a source's initial data with the ventilation and transport blocks
//   XMLMicrofs.cpp       calculation points, point groups, the plan file's points
//   XMLFactors.cpp       insolation diagrams, antennas and EMI points
//   XMLAirDispersion.cpp air-dispersion stacks with their substances and calculation points
//   XMLDeloneFiles.cpp   calculated-field files (written with their values files), the project's
//                        field groups and field list
//   XMLDeloneReading.cpp reading a calculated-field file and joining the field to a world
//   XMLPlan.cpp          the plan file import: header, background, layers, shields
//   XMLPlanSounds.cpp    the plan file's noise sources
//   XMLOlderFormats.cpp  the task document
//
// Where a section plugs in: the reading order is ReadWorldDocument and ReadObjectBlock
// (XMLWorldReading.cpp), the writing order BuildWorldDocument (XMLWorldWriting.cpp); each row of
// either order is one line there, in file order, and a row whose section is not built yet is a
// comment naming it at its place. A new section adds its reader and writer in a unit of its own,
// replaces its comment by the call, and reads every data-source position through
// MapSourceIndex (ReadSourceReference does it for a whole reference). A section reader that
// skips an element it could not read calls CountDropped, which makes the read partial.
//
// Left out: a second constructor around a reference-counted document interface, the unused
// document fields DeloneXML, CalcXML and IXML, and ImportPlanFromXML (it does nothing and has no
// caller). The plan reader's layer chooser is a callback (LayerChooser), so that the reader stays
// free of windows.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/ValueRanges.h"
#include "noise/model/AcousticProps.h"
#include "platform/NumberFormat.h"
#include "platform/SideFiles.h"
#include "platform/XmlDocument.h"
#include "world/bodies/PropertyRecords.h"

class TWorld;
class TSourceObj;
class TDelone;
class TSoundsGroup;
class TBody;
class TFloor;
class TBodiesGroup;
class TPolyLineBody;
class TPolygonBody;
struct TFloorGeometryRoom;
class TSoundObj;
class TMicrofObj;
class TWorldBasisGroup;
class TMeanSolarDiagramm;
class TPointAntenna;
class TEmiCalcPoint;
class TPointONDSource;
class TONDCalcPoint;
struct TInitialSoundVals;
struct TOktavDirectivity;
struct TNVent;
struct TNRoad;
class TCoordNet;
class TDXFObject;
class TTexture;
class TGLSRaster;
struct TSoundCalcParams;
struct TNetOptions;

// ---- Messages ------------------------------------------------------------------------------------

// Followed by a line feed, a carriage return and the path.
inline constexpr const char* kProjectFileNotFound = "Не найден файл:";
inline constexpr const char* kProjectUnreadable =
    "Не удалось считать данные! Файл повреждён или имеет неправильный внутренний формат!";
inline constexpr const char* kProjectWrongFormat = "Неверный формат файла!";
// Where users report a project that could not be read.
inline constexpr const char* kSupportContact = "support@hushgrove.ru";
// The message of an error that stopped the reading; the second line names the support contact.
std::string ProjectLoadFailedMessage();
inline constexpr const char* kTextureNotFound = "Не найден файл текстуры: ";
inline constexpr const char* kProjectSaveFailed = "Не удалось сохранить этот проект!";
inline constexpr const char* kFieldSaveFailed = "Не удалось сохранить расчёт!";
// A save's failure message followed, on its own line, by the reason in the system's words.
std::string FailureWithReason(const std::string& message, const std::string& reason);
inline constexpr const char* kFieldValuesMissing =
    "Не удалось загрузить файл со значениями в точках поля!\n\rЗагружена только сетка.";
// The message of a field saved without a file name: the text, the field's name, the closing
// text (the re-save has its own).
inline constexpr const char* kFieldNoFileName = "Не задано имя файла для поля \"";
inline constexpr const char* kFieldNoFileNameEnd =
    "\".  Выберите поле в окне \"Указатель\" и нажмите кнопку \"Сохранить расчётную карту\"";
inline constexpr const char* kFieldNoFileNameResaveEnd =
    "\"/.  Выберите поле в окне \"Указатель\" и нажмите кнопку \"Сохранить расчётную карту\"";
// What the message of a refused value says stands in its place, followed by that value.
inline constexpr const char* kFilledIn = "взято значение по умолчанию: ";
// Followed by the body's name.
inline constexpr const char* kBodyNotBuilt = "Не удалось собрать объект из файла!\n\rНазвание: ";

// ---- Value records of the text forms -------------------------------------------------------------

struct TArrXYZ {
  std::vector<TXYZ> Arr;
};
struct TIntArray {
  std::vector<std::int32_t> Arr;
};
struct TRealArray {
  std::vector<double> Arr;
};

// How a project document was read.
// A number in a file that this program cannot hold: not finite, or beyond the range of the field
// that keeps it. The reader refuses the element that holds it and names the value
// (TXMLReader::RefusedValues); a value it took in its place would be written back changed.
class EBadStoredValue : public std::runtime_error {
 public:
  // value: the value as the person finds it within its element, its name in Russian and in the
  // file («высота (BodyHeight) = «высокий» — это не число»); what() names the element too.
  EBadStoredValue(platform::XmlElement owner, const std::string& value);
  // The element that holds the value.
  platform::XmlElement Owner() const { return owner_; }
  const std::string& Value() const { return value_; }

 private:
  platform::XmlElement owner_;
  std::string value_;
};

// What a reading could not take as the file holds it, each entry naming the element, the value as
// stored and, by the list it stands in, what was done.
struct TReadLosses {
  // Values refused together with the element that holds them: the element was not read.
  std::vector<std::string> refused;
  // Values refused, or missing, in an element that was kept: what stands in their place.
  std::vector<std::string> replaced;
  // Elements the program does not know (a later version's, or a second one of a name of which the
  // first counts): not read, and not written again by a save.
  std::vector<std::string> unknown;
  bool Empty() const { return refused.empty() && replaced.empty() && unknown.empty(); }
};

enum class TWorldReadStatus {
  // Nothing read: no file, not XML, or not a project; the world is untouched.
  Failed,
  // Read, but something was dropped or the reading stopped early: the world holds what was read.
  Partial,
  // Read completely.
  Ok,
};

// How the values of the last field file read were found.
enum class TFieldValuesRead {
  // Every value of every node was read.
  Complete,
  // The values are incomplete: the values file ended early (the first values were read, the
  // others are 0), or it is another save's values file than the one its field file names (a save
  // cut off between its two files), of which nothing was taken.
  Short,
  // No values file was found (or it could not be read): the field holds zeros.
  Missing,
};

// The path of a field file's values file: the field file's path with its last character
// replaced by "C" ("a.hgd" gives "a.hgC", "a.xml" gives "a.xmC").
std::string FieldValuesPath(const std::string& fieldFile);

// The file a field without one is saved to beside the project file: "<project>_<field>.hgd" in
// the project's folder, the characters a file name cannot hold replaced by "_", numbered
// " (2)", " (3)"... when that file, its values file or a field of the world already takes the name.
std::string NewFieldFileName(const std::string& projectFile, const std::string& fieldName,
                             const TWorld& world);

// The check of a values file that its field file keeps in "ValuesCheck" (an element that
// readers without it pass over): the file's size and the FNV-1a hash of its bytes, as
// "<size>:<16 hexadecimal digits>". A field file and a values file from two different saves (a
// save killed between the renames of its two files) thus never pass for a complete pair.
std::string FieldValuesCheck(std::string_view bytes);

// The question whether the calculated fields of the world that changed since their files were
// written are saved again with the project (naming them); empty when none did.
std::string FieldResaveQuestion(const TWorld& world);

// Called by the field writer after the values file has replaced the old one and before the
// field file does; none by default. Tests set it to stop a save at that point.
void SetFieldFilesBetweenRenamesHook(std::function<void()> hook);

// Removes what killed saves left beside a field file and its values file: their lock files, and
// their temporary files when the two files stand whole together (the field file's check names the
// values file); with both files' locks held, taken without waiting, so that no save at work loses
// its files. A pair that is not whole keeps its temporary files: the reader may need them.
void RemoveAbandonedFieldTemporaries(const std::string& fieldFile);

class TXMLReader {
 public:
  explicit TXMLReader(platform::XmlDocument& xmldoc);

  // The document the file and stream operations load into and build in (not owned).
  platform::XmlDocument* AcXML = nullptr;
  // The world being read or written (not owned); set by the caller.
  TWorld* CurWorld = nullptr;
  // The project file being read and its folder with a trailing separator; section readers look
  // there for a referenced file whose stored path does not exist.
  std::string XMLFileName;
  std::string XMLFileDir;
  // For SaveWorldToXML, set by its caller: the state the target must still be in when the project
  // replaces it (none: no file), so that a file another program saved after the person was asked,
  // or after the world last read or saved it, is never replaced; unset: replaced as it stands.
  std::optional<std::optional<platform::FileStamp>> ExpectedTarget;
  // After SaveWorldToXML: whether it failed because the target was not in that state, and the
  // stamp of the file written when it succeeded.
  bool TargetChanged = false;
  std::optional<platform::FileStamp> WrittenStamp;
  // After SaveWorldToXML failed: why, in the system's words (auto-save notices nothing itself).
  std::string SaveError;
  // The folder of the project file being written, to which the files inside it are stored
  // relative; empty while no project file is written (a stream keeps every path as it is).
  std::string SavingDir;
  // Test seam of the writers: called with each section element's name before it is written; an
  // exception thrown here fails the save as a failing section writer would.
  std::function<void(std::string_view section)> BeforeSectionWrite;

  // ---- Element primitives (XMLData.cpp) ----
  // Appends a child element with that text.
  static void AddTag(platform::XmlElement RootNode, std::string_view name, std::string_view val);
  // The text of Node's first child element of that name; "" when there is none or it is not a
  // text element (empty, holding elements or a CDATA section).
  static std::string ReadByName(platform::XmlElement Node, std::string_view Name);
  // The text of Node itself when it is a text element, else "".
  static std::string ReadTag(platform::XmlElement Node);
  // The text with every apostrophe replaced by a double quote (free texts are written so).
  static std::string Kill39(std::string_view SourceStr);

  // Typed properties: the text of the first child of that name through the conversion every
  // number read goes through (platform/NumberFormat.h: blanks and line breaks around the number
  // taken away); a missing element gives 0, false or the zero point. A number no field of the
  // program holds (not a number, infinite, beyond the largest real, an integer beyond 32 bits, or
  // outside the range of its quantity) is refused: while a project document is read it is filled
  // in where its element stands without it (TRequired), else EBadStoredValue.
  static double ReadReal(platform::XmlElement Node, std::string_view Name);
  static int ReadInt(platform::XmlElement Node, std::string_view Name);
  static bool ReadBool(platform::XmlElement Node, std::string_view Name);
  static TXYZ ReadXYZ(platform::XmlElement Node, std::string_view Name);
  // The value of a property whose missing (absent or empty) element stands for another value
  // than 0.
  static int ReadIntOr(platform::XmlElement Node, std::string_view Name, int missing);
  // A real property within the range of the quantity it holds (the table the inspector's rows
  // take theirs from): a number outside is refused as one no field holds is. unset: the value a
  // new object has before anyone gives it one, taken although the range leaves it out (and the
  // value filled in for a refused one; else 0).
  static double ReadRealIn(platform::XmlElement Node, std::string_view Name, const TValueRange& range,
                           std::optional<double> unset = std::nullopt);
  // An integer property within a range of the table (a count, for example).
  static int ReadIntIn(platform::XmlElement Node, std::string_view Name, const TValueRange& range, int filled = 0);
  // An integer property kept in a narrower type: a value beyond the type's range is refused.
  template <typename T>
  static T ReadIntAs(platform::XmlElement Node, std::string_view Name) {
    const int value = ReadInt(Node, Name);
    if (std::in_range<T>(value)) return static_cast<T>(value);
    RefuseOrFill(Node, Name,
                 "целое число вне пределов от " + std::to_string(+std::numeric_limits<T>::min()) + " до " +
                     std::to_string(+std::numeric_limits<T>::max()),
                 "0");
    return T{};
  }

  // While a project document is read, a refused value is filled in: the element keeps the value its
  // absent element gives (or another the reader names), and the reading names the value refused
  // and what stands in its place (Losses().replaced), so that one value costs that value only.
  // The values an element cannot stand without (where it is, what kind of thing it is, its mesh)
  // are read within a TRequired scope: refused, they leave the element out, and the reading says
  // so. Outside the reading of a project document every refused value is EBadStoredValue.
  class TRequired {
   public:
    TRequired();
    ~TRequired();
    TRequired(const TRequired&) = delete;
    TRequired& operator=(const TRequired&) = delete;

   private:
    TXMLReader* outer_;
  };
  // A point its element cannot stand without (where it is), and a kind that decides what the
  // element is: read within a TRequired scope.
  static TXYZ ReadRequiredXYZ(platform::XmlElement Node, std::string_view Name);
  static std::uint8_t ReadRequiredKind(platform::XmlElement Node, std::string_view Name);
  // Whether refused values are filled in now (the reading of a project document, outside a
  // TRequired scope).
  static bool FillsRefusedValues();
  // Fills the refused value in, naming it with the text of what stands in its place, where the
  // reading fills refused values in; else throws EBadStoredValue.
  static void RefuseOrFill(platform::XmlElement Node, std::string_view Name, const std::string& why,
                           const std::string& standIn);
  // The same for one item of a list property: true (the caller keeps standIn) when filled in, false
  // when the item is refused.
  static bool FillListItem(platform::XmlElement Node, std::string_view Name, std::size_t item, std::string_view text,
                           const std::string& why, const std::string& standIn);

  // Why a stored number's reading is not taken ("это не число", "это не конечное число", an
  // integer beyond 32 bits); nullptr when it is one. An empty text is no number here.
  static const char* WhyNoStoredReal(const TRealText& read);
  static const char* WhyNoStoredInteger(const TIntegerText& read);
  // The property's text named with the element it belongs to and why it is not taken as stored.
  static std::string StoredValue(platform::XmlElement Node, std::string_view Name, const std::string& why);
  // An element the parent does not hold: «проект «Квартал» (World): нет элемента параметры
  // расчёта шума (SoundParams)».
  static std::string MissingElement(platform::XmlElement parent, std::string_view name);
  // The same without the element: «высота (BodyHeight) = «высокий» — это не число».
  static std::string ValueWithin(platform::XmlElement Node, std::string_view Name, const std::string& why);
  // Throws EBadStoredValue naming one item of a list property (counted from 0, as the file's
  // references count), its text, the element and why.
  [[noreturn]] static void RefuseListItem(platform::XmlElement Node, std::string_view Name, std::size_t item,
                                          std::string_view text, const std::string& why);
  // Throws EBadStoredValue naming the property's text, the element it belongs to and why.
  [[noreturn]] static void RefuseValue(platform::XmlElement Node, std::string_view Name, const std::string& why);
  static double ReadRealOr(platform::XmlElement Node, std::string_view Name, double missing);
  // Reals in the shortest general form, Booleans as "-1" and "0", points as XYZToStr.
  static void AddReal(platform::XmlElement RootNode, std::string_view name, double val);
  static void AddInt(platform::XmlElement RootNode, std::string_view name, std::int64_t val);
  static void AddBool(platform::XmlElement RootNode, std::string_view name, bool val);
  static void AddXYZ(platform::XmlElement RootNode, std::string_view name, const TXYZ& val);

  // ---- Text forms of values (XMLData.cpp) ----
  // "x:y:z", each coordinate with at most five decimals.
  static std::string XYZToStr(const TXYZ& Pnt);
  // x before the first ":", y before the next one, z the rest; missing or unreadable parts 0.
  static TXYZ StrToXYZ(std::string_view str);
  // X before the first ":", Y the rest.
  static TRealXY StrToXY(std::string_view str);
  // Lists end every item with its separator, the last one included; readers drop the text
  // after the last separator and give an empty item as a zero item.
  static std::string AXYZToStr(const TAXYZ& arr);
  static std::string PointsToStr(const std::vector<TXYZ>& arr);
  static TAXYZ StrToAXYZ(std::string_view Str);
  static TArrXYZ StrToPoints(std::string_view pstr);
  // "X:Y;" with at most three decimals.
  static std::string RealXYToStr(const std::vector<TRealXY>& arr);
  static TRealXYArray StrToRealXY(std::string_view Source);
  static std::string IntArrToStr(const std::vector<std::int32_t>& arr);
  static TIntArray StrToIntArr(std::string_view Source);
  static TRealArray StrToRealArr(std::string_view Source);
  // Eleven ":"-ended items: dLa, MaxLa, isempty, eight K values; fewer give an empty record.
  static TKdL StrToKdL(std::string_view str);
  // dLa, MaxLa and isempty into La, MaxLa and isempty, the K values into bands 2 to 9; the
  // 31.5 Hz band becomes 0. TempVal and TempStringVal of val stay.
  static TSoundVals KdLToSoundVals(const TKdL& val, TSoundVals vals = {});

  // ---- The project document (XMLWorldReading.cpp, XMLWorldWriting.cpp) ----
  // Reads the project file into CurWorld. Failed: nothing read, a notice says why and the
  // world is untouched (the caller drops it). Partial: the world holds what was read and
  // remembers it (ReadIncomplete); the caller opens it as not saved. The world's Saved flag is
  // the caller's, and so is the preparation of the world read (PrepareReadWorld): the reader only
  // reads.
  TWorldReadStatus LoadWorldFromXML(const std::string& fName);
  // Builds the whole document of CurWorld in the document; false (the document then empty) when
  // any section failed.
  bool SaveWorldToXMLDoc(platform::XmlDocument& IXMD);
  // Writes the project to fName: the document is built in memory with the elements of the
  // project file, then written to a temporary file beside fName that replaces fName only when
  // complete (and, with ExpectedTarget, only while fName stands as expected). False when anything
  // failed: fName is then untouched and, outside auto-save, kProjectSaveFailed is noticed with the
  // reason. In auto-save mode nothing is asked, and the world's own file is never written when
  // anything stands against replacing it (ReplaceHazardsOf). The caller sets Saved on true.
  // resaveChangedFields: the changed calculated fields that have a file are saved again first (the
  // person's answer to FieldResaveQuestion; never in auto-save mode).
  bool SaveWorldToXML(const std::string& fName, bool resaveChangedFields, bool AutoSaveMode);
  // The document alone as the stream's whole content, the stream left at position 0; false (the
  // stream unchanged) on any error.
  bool SaveWorldToStream(std::stringstream& stream);
  // Reads a world written by SaveWorldToStream into CurWorld (grids, rasters, drawings, bookmarks
  // and field groups are not read: the world keeps its own). True only when read completely. Its
  // rooms are prepared by the caller (PrepareReadWorld with TReadSource::Stream).
  bool LoadWorldFromStream(std::stringstream& stream);

  // What the reading dropped so far (elements skipped, guarded errors); section readers add to it.
  int DroppedCount() const { return dropped_; }
  // Counts the element dropped (none: the document) and names it: by the value it refused when
  // called inside the handler of an EBadStoredValue, else by itself (with the failure being
  // handled, if any). What the element holds counts as read: it is no unknown element.
  void CountDropped(platform::XmlElement dropped, int count = 1);
  // The values the reading refused, each naming its element, its text and why, in reading order.
  const std::vector<std::string>& RefusedValues() const { return losses_.refused; }
  // Counts the element of that name as read although it is not: one the reader knows and leaves
  // on purpose, so that it is no unknown element.
  static void PassOver(platform::XmlElement parent, std::string_view name);
  // The same for an element and all it holds.
  static void PassOverWhole(platform::XmlElement element);
  // Everything the reading could not take as stored: the values refused with their elements, those
  // replaced in elements kept and what was filled in, the elements it does not know.
  const TReadLosses& Losses() const { return losses_; }
  // What the operations of this reader have to tell the person, in the order it arose: a file
  // not found or not read, a part of the project that could not be built, a save that failed
  // and why. The reader tells nobody; its caller tells these after the operation returns.
  const std::vector<std::string>& Notices() const { return notices_; }

  // ---- Surface property records (XMLSurfaceProps.cpp) ----
  // Each fills the caller's record from a record element. The values older files hold are read as
  // stored (a missing one as 0, false or ""; a missing acoustic sub-record as the commander's
  // default); the values they do not hold keep the record's value. An unknown element name leaves
  // the record unchanged. False (the record as far as it was read, the loss counted) on an error.
  bool LoadWallPropsFromXML(platform::XmlElement Node, TWallProps& Props);
  bool LoadRoomWallPropsFromXML(platform::XmlElement Node, TRoomWallProps& Props);
  bool LoadGapPropsFromXML(platform::XmlElement Node, TGapProps& Props);
  // The "Absorber" children of Node's "Absorbers" child.
  std::vector<TSoundAbsorber> LoadRoomAbsorbersFromXML(platform::XmlElement Node);
  void SaveWallPropsToXML(platform::XmlElement RootNode, const TWallProps& Props);
  void SaveRoomWallPropsToXML(platform::XmlElement RootNode, const TRoomWallProps& Props);
  void SaveGapPropsToXML(platform::XmlElement RootNode, const TGapProps& Props);
  // Nothing for an empty list.
  void SaveRoomAbsorbersToXML(platform::XmlElement RootNode, const std::vector<TSoundAbsorber>& Absorbers);
  // A data-source reference among Node's children: "SListIDX" (through MapSourceIndex) and
  // "SSListIDX"; without "SListIDX", a database "SourceID" above 0 is kept with its
  // "SubSourceID" and linked to that database source (registered when not listed; left unlinked
  // when it is found nowhere); otherwise the default source. Without a calculation commander
  // nothing is linked.
  void ReadSourceReference(platform::XmlElement Node, TSourceProps& Source);
  // "SListIDX" and "SSListIDX" for a linked reference, else "SourceID" and "SubSourceID".
  static void WriteSourceReference(platform::XmlElement Node, const TSourceProps& Source);

  // ---- Bookmarks, grids, rasters, drawing references, fonts (XMLUnderlays.cpp) ----
  void LoadBookmarksFromXML(platform::XmlElement Node);
  void SaveBookmarksToXML(platform::XmlElement RootNode);
  // Reads one "CoordNet" into the world's grids; other elements are ignored.
  bool LoadCoordNetFromXML(platform::XmlElement Node);
  static void SaveCoordNetToXML(platform::XmlElement RootNode, const TCoordNet& Net);
  // Reads one "Texture" or "BigTexture" into the world's BigTextures; a picture found nowhere is
  // reported and its element kept in the world's UnresolvedRasters.
  bool LoadTextureFromXML(platform::XmlElement Node);
  void SaveTextureToXML(platform::XmlElement RootNode, const TTexture& Raster) const;
  void SaveTextureToXML(platform::XmlElement RootNode, const TGLSRaster& Raster) const;
  // Fills the header from a "DXF" element; false for another element or a failure.
  bool LoadDXFHeaderFromXML(platform::XmlElement Node, TDXFHeader& DXFHeader);
  static void SaveDXFHeaderToXML(platform::XmlElement RootNode, const TDXFHeader& dxf);
  // A loaded drawing as the project keeps it: its file, visibility, placement and the
  // visibility of each layer.
  void SaveDXFHeaderToXML(platform::XmlElement RootNode, const TDXFObject& dxf) const;
  static void LoadFontFromXML(platform::XmlElement Node, TFont& Font);
  static void SaveFontToXML(platform::XmlElement RootNode, const TFont& Font);

  // ---- Bodies (XMLBodies.cpp) ----
  // Reads one "Body" with its storeys and adds it to the world; false (nothing added) for another
  // element or a mesh that cannot be rebuilt. With slient no notice is recorded and the body keeps
  // the colour scheme of its kind.
  bool LoadBodyFromXML(platform::XmlElement Node, bool slient);
  // Nothing for a missing body. Stores the parent's position in the body's ParentBodyIDX.
  void SaveBodyToXML(platform::XmlElement RootNode, TBody* Body);

  // ---- Body groups, polyline and polygon objects (XMLBodyGroups.cpp) ----
  // Reads one "BodiesGroup" into a new group of the world; false only for another element (a group
  // whose parent is not read before it is not made, and counted as dropped).
  bool LoadBodiesGroupFromXML(platform::XmlElement Node);
  void SaveBodiesGroupToXML(platform::XmlElement RootNode, const TBodiesGroup& BG);
  // True when the object was added to the world's list.
  bool LoadPLBodyFromXML(platform::XmlElement Node);
  void SavePLBodyToXML(platform::XmlElement RootNode, const TPolyLineBody* PLBody);
  bool LoadPLGBodyFromXML(platform::XmlElement Node);
  void SavePLGBodyToXML(platform::XmlElement RootNode, const TPolygonBody* PLGBody);

  // ---- Noise sources (XMLSounds.cpp, XMLSoundInitialData.cpp) ----
  // Reads one "Sound" into a new source registered with the world's commander; false (nothing
  // registered, no list left holding it) for another element, a geometry that cannot be resolved
  // (with a message unless slient) or any other failure.
  bool LoadSoundObjFromXML(platform::XmlElement Node, bool slient);
  void SaveSoundObjToXML(platform::XmlElement RootNode, const TSoundObj& Snd);

  // ---- Calculation points (XMLMicrofs.cpp) ----
  // Reads one "Microf" into a new point registered with the commander; false (nothing registered,
  // no list left holding it) for another element or a failure.
  // roomBodies: see TMicrofObj::SetRoom.
  bool LoadMicrofObjFromXML(platform::XmlElement Node, const std::vector<TBody*>& roomBodies);
  void SaveMicrofObjToXML(platform::XmlElement RootNode, const TMicrofObj& Mic);
  // Reads one "WBGroup" into the commander's point groups; false only for another element (a group
  // whose parent is not read before it is skipped and counted as dropped).
  bool LoadMicrofsGroupFromXML(platform::XmlElement Node);
  // "ParentBody" and "ParentWall" are written for point groups only.
  void SaveWorldBasisGroupToXML(platform::XmlElement RootNode, const TWorldBasisGroup& WG);
  // Reads every "Mic" child of a plan layer's "Microfs" into a new point of the root group.
  bool LoadMicrofsFromXML(platform::XmlElement Node);

  // ---- Calculated-field files (XMLDeloneFiles.cpp, XMLDeloneReading.cpp) ----
  // Reads the field file fName and joins the field to ParentWorld (fitted to its relief or
  // bodies, put into the field group of its GroupID, else the root, made the active field); the
  // field is visible exactly when MakeVisible. None, and the world's field list as it was, when
  // the file is missing, unreadable or no field file (with their notices) or when the field
  // cannot be built or joined (silently). LastFieldValues tells how its values were found.
  TDelone* LoadDeloneFromXML(const std::string& fName, TWorld* ParentWorld, bool MakeVisible);
  // The field of the file as read (values included), not joined to any world; ParentWorld gives
  // the standard value series to a file without series names. None as LoadDeloneFromXML says.
  std::unique_ptr<TDelone> ReadDeloneFile(const std::string& fName, TWorld* ParentWorld, bool MakeVisible);
  // How the values of the last field read were found (a short values file is not reported by a
  // message: the caller decides what to tell the person).
  TFieldValuesRead LastFieldValues = TFieldValuesRead::Complete;
  // Writes the field of world w to the field file fName and its values file: both are written
  // completely to temporary files and replace the old files only together. The field's FileName,
  // ValuesFileName, ProjectName and ProjectFileName follow the save; NeedResave becomes false.
  // False when nothing was written: an empty fName (its notice), or a failure
  // (kFieldSaveFailed), after which the field keeps its former names.
  bool SaveDeloneToXML(TDelone& dl, const TWorld& w, const std::string& fName);
  // Writes the field again to its own FileName, as SaveDeloneToXML does with the field's own
  // names. A failure is reported and keeps NeedResave.
  bool ReSaveDeloneToXML(TDelone& dl);
  // Reads one "WBGroup" of the project's "DeloneGroups" into CurWorld's field groups; false only
  // for another element (a group whose parent is not read before it is skipped).
  bool LoadDelonesGroupFromXML(platform::XmlElement Node);

  // ---- Plan files (XMLPlan.cpp, XMLPlanSounds.cpp) ----
  // The two-list chooser of the plan import ("Выбор слоёв"): given the names of the layers
  // offered ("Доступные слои"), in document order, the positions among them of the layers chosen
  // ("Выбранные слои"), in the order chosen; nothing when the person cancels. Without a chooser
  // no layer is imported.
  using TLayerChooser = std::function<std::optional<std::vector<int>>(const std::vector<std::string>& names)>;
  TLayerChooser LayerChooser;
  // Imports the plan file fName (root "plan") into CurWorld, a new empty world: header, grid,
  // flat relief, background and the chosen layers. False, with its notice recorded, when the file
  // is missing, unreadable or no plan (the world untouched), or when the import stopped on an
  // error.
  bool LoadPlanFromXML(const std::string& fName);
  // Reads a layer's sources, points and shields unless its "LayerType" is 0; false when one of
  // the three lists failed (the lists after it are not read).
  bool LoadLayerFromXML(platform::XmlElement Node);
  // Builds a screen, building or forest strip from every usable "Shield" child; an element that
  // fails is skipped.
  bool LoadShieldsFromXML(platform::XmlElement Node);
  // Imports every "Snd" child as a noise source with its power computed; an element that fails
  // is dropped.
  bool LoadSoundsFromXML(platform::XmlElement Node);

  // ---- The task document (XMLOlderFormats.cpp) ----
  // Writes the task document of CurWorld (what a noise calculation needs) to fName, through a
  // temporary file; "Name" and "FileName" name the task file, the world keeps its own. False,
  // with kProjectSaveFailed noticed, on a failure.
  bool SaveTaskToXML(const std::string& fName);

  // ---- Insolation and EMI (XMLFactors.cpp) ----
  // Reads one "Diagramm" into the world's insolation manager; false (nothing added) for another
  // element or a window chain that leads nowhere.
  bool LoadMeanSolarDiagrammFromXML(platform::XmlElement Node);
  void SaveMeanSolarDiagrammToXML(platform::XmlElement RootNode, const TMeanSolarDiagramm& Diagramm);
  // The antenna or point of the element; none for another element or a failure. The caller adds it.
  std::unique_ptr<TPointAntenna> LoadPointAntennaFromXML(platform::XmlElement Node);
  void SavePointAntennaToXML(platform::XmlElement RootNode, const TPointAntenna& Ant);
  std::unique_ptr<TEmiCalcPoint> LoadEmiCalcPointFromXML(platform::XmlElement Node);
  void SaveEmiCalcPointToXML(platform::XmlElement RootNode, const TEmiCalcPoint& cp);

  // ---- Air dispersion (XMLAirDispersion.cpp) ----
  // The stack with its substances, or the point, of the element; none for another element or a
  // failure. The caller adds it.
  std::unique_ptr<TPointONDSource> LoadPointONDSourceFromXML(platform::XmlElement Node);
  void SavePointONDSourceToXML(platform::XmlElement RootNode, const TPointONDSource& stack);
  std::unique_ptr<TONDCalcPoint> LoadONDCalcPointFromXML(platform::XmlElement Node);
  void SaveONDCalcPointToXML(platform::XmlElement RootNode, const TONDCalcPoint& point);

  // ---- Calculation parameters, data sources, source groups (XMLSoundParams.cpp) ----
  // Reads the parameters of a "SoundParams" element into the record; elements older files do
  // not hold keep the record's values, the others take their stated defaults.
  void LoadSoundParams(platform::XmlElement Node, TSoundCalcParams& Params);
  static void SaveSoundParams(platform::XmlElement RootNode, const TSoundCalcParams& Params);
  // Reads one "Source" (not one of the reference database's) into the world's data sources.
  bool LoadSourceObjFromXML(platform::XmlElement Node);
  static void SaveSourceObjToXML(platform::XmlElement RootNode, const TSourceObj& Source);
  // Reads one "SoundGroup" into the world's source groups; false only for another element.
  bool LoadSoundsGroupFromXML(platform::XmlElement Node);
  void SaveSoundGroupToXML(platform::XmlElement RootNode, const TSoundsGroup& SG);
  // The current position of the data source that stood at fileIndex in the file's "Sources":
  // the first source of the same name now listed, item 0 for a name no longer listed. Without a
  // "Sources" element positions pass unchanged.
  int MapSourceIndex(int fileIndex) const;

 private:
  // Loads the file into doc and gives its root element when it is named rootName; otherwise a
  // null element, with the notice of what failed (file missing, unreadable, another
  // document) and doc empty. XMLFileName and XMLFileDir name the file.
  platform::XmlElement OpenDocument(platform::XmlDocument& doc, const std::string& fName, std::string_view rootName);
  // The grid options of the world's own elements ("NetColor" apart, which readers treat each
  // their way).
  void ReadNetOptions(platform::XmlElement root);
  static void WriteNetOptions(platform::XmlElement root, const TNetOptions& net);
  // The fan's values that the project file and the plan file store alike.
  static void ReadFanValues(platform::XmlElement Node, TNVent& vent);

  enum class TReadMode { ProjectFile, Stream };
  void ReadWorldDocument(platform::XmlElement root, TReadMode mode);
  void ReadIdentity(platform::XmlElement root, TReadMode mode);
  void ReadWorldScalars(platform::XmlElement root, TReadMode mode);
  void ReadUnderlaySections(platform::XmlElement root);
  void ReadCoordNetsSection(platform::XmlElement root);
  void ReadDefaultPropsSections(platform::XmlElement root);
  void ReadBodiesGroupsSection(platform::XmlElement root);
  void ReadObjectBlock(platform::XmlElement root, TReadMode mode);
  void ReadRastersAndDrawings(platform::XmlElement root);
  void ReadSoundParamsSection(platform::XmlElement root);
  void ReadDisplaySettings(platform::XmlElement soundParams);
  void ChooseRelief();
  void OrderLinksAsStored(std::string_view topology);
  void RunClosingSteps();
  // The status of the reading, which the world remembers.
  TWorldReadStatus FinishRead(bool outerGuardFired);
  // Runs one step of the reading; an error in it is swallowed and counted as dropped.
  // The failure is named by the value it refused, or else by the section element (none: the
  // document), whose content is then no unknown element.
  void Guarded(platform::XmlElement section, const std::function<void()>& step);

  void BuildWorldDocument(platform::XmlDocument& doc, bool projectFileElements);
  void WriteWorldScalars(platform::XmlElement root);
  void WriteCommanderSections(platform::XmlElement root);
  void WriteSourcesSection(platform::XmlElement root);
  void WriteDefaultPropsSections(platform::XmlElement root);
  void WriteProjectFileElements(platform::XmlElement root);
  void WriteRasterSection(platform::XmlElement root, std::string_view section);
  // Appends the section element and fills it; the test seam sees its name first.
  platform::XmlElement AddSection(platform::XmlElement root, std::string_view name,
                                  const std::function<void(platform::XmlElement)>& fill);

  void ReadLineBodyEdges(platform::XmlElement Node, TBody& body);
  void ReadStoreys(platform::XmlElement floors, TBody& body, bool slient);
  void ReadStorey(platform::XmlElement Node, TFloor& floor);
  TFloorGeometryRoom ReadRoomEntry(platform::XmlElement Node, double floorHeight, const TSoundCalcParams& air);
  void WriteLineBodyEdges(platform::XmlElement node, const TBody& body);
  void WriteStorey(platform::XmlElement floors, const TFloor& floor);
  void WriteRoomEntry(platform::XmlElement rooms, const TFloorGeometryRoom& room);
  void ReadBodyLists(platform::XmlElement root);
  bool LoadProjectBodyFromXML(platform::XmlElement Node);
  void WriteBodyLists(platform::XmlElement root);
  void WriteBodiesGroupsSection(platform::XmlElement root);

  // The body the file holds at that position of "Bodyes": none outside the file's list or for a
  // body that failed to load. Before the body lists are read (a section read by itself), the
  // position in the world's list.
  TBody* BodyAt(int index) const;
  // Whether the position lies within the file's "Bodyes" (failed bodies included).
  bool IsFileBodyPosition(int index) const;
  // A line or area source's geometry text (a position in the file's "PLBodyes" or "PLGBodyes")
  // as the position of that object in the world's list; "-1" for an object that failed to load.
  std::string CurrentObjectPositionText(std::uint8_t geomTip, const std::string& text) const;
  // The topology text with the file's body positions as the world's.
  std::string TopologyWithCurrentPositions(std::string_view topology) const;
  // Each body's ParentBodyIDX as the position of that parent in the world's list.
  void ParentPositionsToCurrent();
  void ReadSoundValues(platform::XmlElement Node, TSoundObj& snd);
  void ReadSoundParents(platform::XmlElement Node, TSoundObj& snd);
  void ReadComplexLinks(platform::XmlElement Node, TSoundObj& snd);
  void FindComplexFaces(TSoundObj& snd);
  void WriteComplexLinks(platform::XmlElement node, const TSoundObj& Snd);
  void ReadSoundSections(platform::XmlElement root);
  void WriteSoundSections(platform::XmlElement root);
  void ReadInitialData(platform::XmlElement Node, TSoundObj& snd);
  void ReadPositionReference(int fileIndex, int subIndex, TSourceProps& Source);
  void ReadLossActions(platform::XmlElement Node, TInitialSoundVals& data);
  void ReadDirectivity(platform::XmlElement Node, TOktavDirectivity& diagram);
  void ReadDuctLists(platform::XmlElement Node, TNVent& vent);
  static void ReadVent(platform::XmlElement Node, TNVent& vent);
  void ReadRoad(platform::XmlElement Node, TSoundObj& snd);
  static void ReadRailway(platform::XmlElement Node, TNRoad& road);
  static void WriteInitialData(platform::XmlElement node, const TSoundObj& snd);
  static void WriteDirectivity(platform::XmlElement node, const TOktavDirectivity& diagram);
  static void WriteDuctLists(platform::XmlElement node, const TNVent& vent);
  static void WriteVent(platform::XmlElement node, const TNVent& vent);
  static void WriteRoad(platform::XmlElement node, const TNRoad& road);
  static void WriteRailway(platform::XmlElement element, const TNRoad& road);

  static void ReadMicrofValues(platform::XmlElement Node, TMicrofObj& mic);
  void ReadMicrofParents(platform::XmlElement Node, TMicrofObj& mic);
  // roomBodies: see TMicrofObj::SetRoom.
  static void PlaceMicrof(TMicrofObj& mic, const std::vector<TBody*>& roomBodies);
  void ReadMicrofsGroupsSection(platform::XmlElement root);
  void ReadMicrofsSection(platform::XmlElement root);
  void OrderMicrofsGroups();
  void WriteMicrofsGroupsSection(platform::XmlElement root);
  void WriteMicrofsSection(platform::XmlElement root);

  void ReadFieldsSection(platform::XmlElement root);
  std::unique_ptr<TDelone> BuildFieldFromDocument(platform::XmlElement root, const std::string& fName,
                                                  TWorld* ParentWorld, bool MakeVisible);
  // valuesCheck: the field file's check of its values file, empty in files written without one.
  void ReadFieldValues(TDelone& dl, const std::string& fName, const std::string& valuesCheck);
  void WriteDeloneGroupsSection(platform::XmlElement root);
  void WriteFieldsSection(platform::XmlElement root);
  // Saves again every changed field that has a file (a failure is a notice).
  void ResaveChangedFields();
  // After a save: what killed saves left beside the project file written, the world's own file, its
  // auto-save copy and its fields' files, as far as it is provably theirs.
  void RemoveSaveLeftovers(const std::string& fName);
  // Every field of the world without a file (made since the project was opened) written beside
  // the project file fName under a name of its own, so that the project lists it; a field that
  // cannot be written is noticed and stays without a file.
  void SaveNewFieldsBeside(const std::string& fName);
  // The path the project being written stores for a file (StoredPathFor its folder).
  std::string StoredPath(const std::string& path) const;
  // The field document with its values file, written for the field's own names; error says why
  // nothing was written.
  bool WriteFieldFiles(TDelone& dl, const std::string& fName, const std::string& valuesPath, std::string& error);

  void ReadPlanHeader(platform::XmlElement root, const std::string& fName);
  void ReadPlanBackground(platform::XmlElement root);
  void ImportChosenLayers(platform::XmlElement root);
  void BuildShield(platform::XmlElement Node);
  void ImportPlanSound(platform::XmlElement Node);
  void ReadPlanSoundKind(platform::XmlElement Node, TSoundObj& snd);
  static void ReadPlanVent(platform::XmlElement Node, TInitialSoundVals& data);
  static void ReadPlanDucts(platform::XmlElement Node, TNVent& vent);
  static void ReadPlanRoad(platform::XmlElement Node, TSoundObj& snd);
  void BuildTaskDocument(platform::XmlElement root, const std::string& fName);

  void ReadInsolationSection(platform::XmlElement root);
  void WriteInsolationSection(platform::XmlElement root);
  void ReadEmiSection(platform::XmlElement root);
  void WriteEmiSection(platform::XmlElement root);
  void ReadONDSection(platform::XmlElement root);
  void WriteONDSection(platform::XmlElement root);

  void ReadSourcesSection(platform::XmlElement root);
  // A "Source" of the file that is no database source and has no name.
  static bool IsRowWithoutName(platform::XmlElement Node);
  // The stored fields of a "Source" into the source; the second form counts an error as dropped.
  static void ReadSourceRow(platform::XmlElement Node, TSourceObj& source);
  void ReadGuardedSourceRow(platform::XmlElement Node, TSourceObj& source);
  // A named "Source" appended to the list as stored, marked as the reference database's when it
  // is kept while the database's sources are not listed. A failure drops it (counted).
  void AppendSource(platform::XmlElement Node, bool databaseSource);
  void ReadSoundsGroupsSection(platform::XmlElement root);
  // Runs the reader of the record element; an error is counted and gives false.
  bool ReadRecord(platform::XmlElement Node, const std::function<void()>& read);
  enum class TSurfaceKind { FacadeWall, RoomWall, Opening };
  void ReadSurfaceSound(platform::XmlElement Node, TSurfaceSoundProps& sound, TSurfaceKind kind);
  template <typename Sub>
  void ReadSubRecord(platform::XmlElement Node, Sub& sub);
  template <typename Sub>
  static void WriteSubRecord(platform::XmlElement RootNode, std::string_view name, const Sub& sub);
  static void WriteSurfaceSound(platform::XmlElement RootNode, const TSurfaceSoundProps& sound);

  int dropped_ = 0;
  TReadLosses losses_;
  // Keeps the text of the EBadStoredValue being handled, if that is what is being handled; false
  // when it is not. dropped: the element left out for it, which the text names as not loaded.
  bool NoteRefusedValue(platform::XmlElement dropped = {});
  // The element left out for a value refused in owner (the element itself or one inside it):
  // «строение «Дом 1» (Body) не загружено: вершины (Verts [0]) = «nan:…» — это не конечное число».
  static std::string LeftOut(platform::XmlElement dropped, platform::XmlElement owner, const std::string& value);
  // Set when the failure of the element being dropped was named where it was handled: the
  // count that follows names nothing more.
  bool dropNamed_ = false;
  // Notes a value of an element that was kept, refused or missing, and what stands in its place;
  // the reading counts as partial.
  void NoteReplaced(const std::string& what, std::string_view done);
  // Runs the reading of one value of an element that is kept whatever it holds: a value refused
  // leaves what the element had and is noted with kept, what stands in its place.
  void ReadOrKeep(const std::function<void()>& read, std::string_view kept);
  // Names the elements of the document that the reading passed over.
  void NoteUnknownElements(const platform::XmlReadJournal& journal, platform::XmlElement root);
  // Set when a corner of the world's bounds was refused: the bounds are taken from the objects.
  bool boundsRefused_ = false;
  void FitBoundsToBodies();
  // The objects of the file's three body lists by their positions there, none for one that failed
  // to load: every position a file names is looked up here, so the world's own lists never hold
  // an empty place while the world is read.
  bool bodyListsRead_ = false;
  std::vector<TBody*> fileBodies_;
  std::vector<TPolyLineBody*> fileLines_;
  std::vector<TPolygonBody*> fileAreas_;
  // Makes this reader the one that fills refused values in, for as long as it lives.
  class TFilling {
   public:
    explicit TFilling(TXMLReader& reader);
    ~TFilling();
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

   private:
    TXMLReader* outer_;
  };
  // Set while a stream is read: it records no notice of any kind.
  bool messagesOff_ = false;
  std::vector<std::string> notices_;
  // Records a notice for the caller to tell (none while a stream is read).
  void AddNotice(std::string notice);
  // The stored numbers of the points and body groups read so far, each with the name of the
  // object that holds it: a number stored twice is given anew, and the person is told.
  std::map<int, std::string> storedPointIndexes_;
  std::map<int, std::string> storedBodyGroupIds_;
  // Names a stored number (GroupID, Index) that the reading gave anew: held by an earlier object,
  // or not the position the object takes.
  void NoteRenumbered(platform::XmlElement Node, std::string_view name, std::map<int, std::string>& stored,
                      int given, std::string_view whose, bool onlyTwice);
  // Current list position of every position of the file's "Sources"; empty when it has none.
  std::vector<int> sourceIndexMap_;
  bool hasSourceIndexMap_ = false;
};
