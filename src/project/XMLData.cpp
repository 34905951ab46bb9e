// TXMLReader: construction, the element primitives and the text forms of values.

#include "project/XMLData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "core/NumberText.h"
#include "noise/model/SoundValues.h"
#include "platform/ErrorText.h"
#include "project/ElementNames.h"
#include "project/StoredPaths.h"

using platform::XmlElement;

namespace {

// Ends a point rather than parting two: the writers put it after the last point too, because
// ForEachItem passes over an unended tail.
constexpr char kPointSeparator = ';';
// Stands between the X and Y of a pair, but ends the items of number lists and of a correction
// record, the last item included.
constexpr char kNumberSeparator = ':';
// The pattern of the coordinates of an XY list.
const FloatPattern kXYPattern("0.###");
// Items of an older correction record: dLa, MaxLa, isempty and eight K values.
constexpr std::size_t kKdLItemCount = 11;

// Calls take(item) for every item of the list text, each item ended by the separator; the text
// after the last separator is no item.
template <typename Take>
void ForEachItem(std::string_view text, char separator, Take take) {
  // "a;b;" gives "a" and "b", while "a;b" gives "a" alone. Two separators in a row give an empty
  // item, so the items after it keep their positions.
  std::size_t begin = 0;
  for (std::size_t end = text.find(separator); end != std::string_view::npos;
       begin = end + 1, end = text.find(separator, begin)) {
    take(text.substr(begin, end - begin));
  }
}

}  // namespace

std::string ProjectLoadFailedMessage() {
  return std::string("Не удалось загрузить проект!\n") + "Ошибка при создании геометрии - обратитесь в службу поддержки (" +
         kSupportContact + ").";
}

std::string FailureWithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + "\n\r" + reason;
}

// Keeps the address of the document, so the document must outlive the reader; CountDropped goes
// back to its root when it is given no element.
TXMLReader::TXMLReader(platform::XmlDocument& xmldoc) : AcXML(&xmldoc) {}

void TXMLReader::AddNotice(std::string notice) {
  if (!messagesOff_) notices_.push_back(std::move(notice));
}

// ---- Opening a document ----------------------------------------------------------------------

XmlElement TXMLReader::OpenDocument(platform::XmlDocument& doc, const std::string& fName, std::string_view rootName) {
  // With an error code the check does not throw on a path that cannot be examined: such a path
  // counts as not found and gets the same notice.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fName, ec)) {
    AddNotice(std::string(kProjectFileNotFound) + "\n\r" + fName);
    return {};
  }
  // Set before the parsing, so both stay set even when the document then proves unreadable or has
  // the wrong root. A file that is not found leaves the earlier values in place.
  XMLFileName = fName;
  XMLFileDir = FolderOfFile(fName);
  if (!doc.LoadFile(fName)) {
    AddNotice(kProjectUnreadable);
    return {};
  }
  const XmlElement root = doc.DocumentElement();
  // A well-formed document of another kind ends here. It is cleared so that its content does not
  // linger in doc, and the caller tells failure by the null element returned.
  if (root.Name() != rootName) {
    doc.Clear();
    AddNotice(kProjectWrongFormat);
    return {};
  }
  return root;
}

// ---- Element primitives ----------------------------------------------------------------------

namespace {

constexpr const char* kNoFiniteNumber = "это не конечное число";
constexpr const char* kIntegerOutOfRange = "целое число вне пределов от -2147483648 до 2147483647";
constexpr const char* kNoNumber = "это не число";
constexpr const char* kNoInteger = "это не целое число";

// Why a stored real cannot be taken, or nullptr when it can (an empty text is a value the file
// does not give).
const char* WhyNoReal(const TRealText& read) {
  switch (read.verdict) {
    case TNumberVerdict::Number:
    case TNumberVerdict::Empty:
      return nullptr;
    case TNumberVerdict::NotFinite:
    case TNumberVerdict::OutOfRange:
      return kNoFiniteNumber;
    case TNumberVerdict::NotANumber:
      break;
  }
  return kNoNumber;
}

// Unlike WhyNoReal, this gives a number out of range its own words and counts a non-finite one as
// no integer.
const char* WhyNoInteger(const TIntegerText& read) {
  switch (read.verdict) {
    case TNumberVerdict::Number:
    case TNumberVerdict::Empty:
      return nullptr;
    case TNumberVerdict::OutOfRange:
      return kIntegerOutOfRange;
    case TNumberVerdict::NotFinite:
    case TNumberVerdict::NotANumber:
      break;
  }
  return kNoInteger;
}

// A point's parts as TXYZ::FromString splits them: x before the first ":", y before the next one,
// z the rest; a part the text does not give is 0.
struct TPointText {
  std::array<TRealText, 3> parts;
  const char* Why() const {
    // Goes in the order x, y, z and gives the reason of the first part refused, so a point with
    // two bad parts is told with one reason.
    for (const TRealText& part : parts)
      if (const char* why = WhyNoReal(part)) return why;
    return nullptr;
  }
  TXYZ Point() const { return MakeXYZ(parts[0].value, parts[1].value, parts[2].value); }
};

// "1:2:3" fills the parts in order. The text after the last split goes to z: "5" gives z = 5
// alone, "1:2" gives x = 1 and z = 2, and in "1:2:3:4" z is read from "3:4".
TPointText ReadPointText(std::string_view text) {
  TPointText point;
  for (std::size_t part = 0; part < 2; ++part) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    point.parts[part] = ReadRealText(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  point.parts[2] = ReadRealText(text);
  return point;
}

// The reader of the project document being read on this thread, which fills refused values in;
// none outside that reading and inside the reading of a value that cannot be filled in.
thread_local TXMLReader* tFillingReader = nullptr;

// The name an object holds.
std::string_view OwnNameOf(XmlElement element) {
  // "GroupName" counts when "Name" is absent or empty, so body groups are found by name as well.
  for (std::string_view own : {"Name", "GroupName"})
    if (const std::string_view name = element.FirstChild(own).Text(); !name.empty()) return name;
  return {};
}

bool IsNamed(XmlElement element) {
  return !OwnNameOf(element).empty();
}

// The elements from below top down to element, each as the person finds it; empty when element is
// top.
std::string WhereBelow(XmlElement element, XmlElement top) {
  std::vector<XmlElement> below;
  // Climbs from the element and stops short of top, so top itself is not in the path. If top does
  // not lie above the element, the climb ends at the document's outermost element. The loop below
  // then turns the order round.
  for (XmlElement e = element; !e.IsNull() && e != top; e = e.Parent()) below.push_back(e);
  std::string path;
  for (auto e = below.rbegin(); e != below.rend(); ++e) {
    if (!path.empty()) path += " / ";
    path += IsNamed(*e) ? ObjectCaption(*e) : ElementCaption(e->Name(), e->Parent().Name());
  }
  return path;
}

// Where an element lies, as the person finds it: the nearest element around it that has a name,
// then the elements down to it («проект «Квартал» (World) / группы источников шума (SoundsGroups) /
// группа источников шума (SoundGroup)»).
std::string Where(XmlElement element) {
  // An element with a name of its own is its own anchor, so only its caption is given. If nothing
  // around it has a name, the climb stops at the element without a parent, and the path starts
  // there.
  XmlElement named = element;
  while (!named.Parent().IsNull() && !IsNamed(named)) named = named.Parent();
  const std::string below = WhereBelow(element, named);
  return below.empty() ? ObjectCaption(named) : ObjectCaption(named) + " / " + below;
}

// A value of an element: «высота (BodyHeight) = «высокий» — это не число»; an item of a list
// property with its position: «вершины (Verts) [0] = …».
std::string ValueText(XmlElement owner, std::string_view name, std::string_view text, const std::string& why,
                      std::optional<std::size_t> item = std::nullopt) {
  std::string caption = ElementCaption(name, owner.Name());
  if (item) caption += " [" + std::to_string(*item) + "]";
  return caption + " = «" + std::string(text) + "» — " + why;
}

}  // namespace

// Appends a new child without looking for one of the same name. The readers take the first child
// of a name, so a value written twice is read back as first written.
void TXMLReader::AddTag(XmlElement RootNode, std::string_view name, std::string_view val) {
  RootNode.AppendChild(name).SetText(val);
}

std::string TXMLReader::ReadByName(XmlElement Node, std::string_view Name) {
  return std::string(Node.FirstChild(Name).Text());
}

// An empty text quietly gives the value for missing. A refused text gives the same value with a
// note while a reader is filling, and throws EBadStoredValue otherwise. So for a group's ParentID,
// read with 0 for missing, "abc" becomes 0 in the first case and drops the group in the second.
int TXMLReader::ReadIntOr(XmlElement Node, std::string_view Name, int missing) {
  const TIntegerText read = ReadIntegerText(Node.FirstChild(Name).Text());
  if (read.verdict == TNumberVerdict::Empty) return missing;
  if (const char* why = WhyNoInteger(read)) {
    RefuseOrFill(Node, Name, why, std::to_string(missing));
    return missing;
  }
  return read.value;
}

// Keeps to the same rules as ReadIntOr: empty is taken quietly, while refused is either noted and
// filled in or thrown.
double TXMLReader::ReadRealOr(XmlElement Node, std::string_view Name, double missing) {
  const TRealText read = ReadRealText(Node.FirstChild(Name).Text());
  if (read.verdict == TNumberVerdict::Empty) return missing;
  if (const char* why = WhyNoReal(read)) {
    RefuseOrFill(Node, Name, why, FloatToStr(missing));
    return missing;
  }
  return read.value;
}

std::string TXMLReader::ReadTag(XmlElement Node) {
  return std::string(Node.Text());
}

// Turns apostrophes (character code 39) into double quotes, so "Дом '5'" is stored as «Дом "5"».
// The change is not undone on reading: a polygon name that SavePLGBodyToXML writes comes back with
// the double quotes.
std::string TXMLReader::Kill39(std::string_view SourceStr) {
  std::string text(SourceStr);
  std::replace(text.begin(), text.end(), '\'', '"');
  return text;
}

double TXMLReader::ReadReal(XmlElement Node, std::string_view Name) {
  return ReadRealOr(Node, Name, 0);
}

int TXMLReader::ReadInt(XmlElement Node, std::string_view Name) {
  return ReadIntOr(Node, Name, 0);
}

TXMLReader::TRequired::TRequired() : outer_(tFillingReader) {
  tFillingReader = nullptr;
}

TXMLReader::TRequired::~TRequired() {
  tFillingReader = outer_;
}

// Makes this reader the one that fills in and notes refused values on the current thread. Scopes
// may nest, since each gives back what it found, but they must end in the reverse order of their
// start and on the same thread.
TXMLReader::TFilling::TFilling(TXMLReader& reader) : outer_(tFillingReader) {
  tFillingReader = &reader;
}

TXMLReader::TFilling::~TFilling() {
  tFillingReader = outer_;
}

// The guard must stay a named local: as an unnamed temporary it would end before the reading, and
// a refused point would be filled in again.
TXYZ TXMLReader::ReadRequiredXYZ(XmlElement Node, std::string_view Name) {
  const TRequired place;
  return ReadXYZ(Node, Name);
}

// A filled-in kind would turn the object into one of another sort. With the filling suspended the
// refusal throws instead, and LoadPLBodyFromXML and LoadPLGBodyFromXML catch it and give the whole
// object up.
std::uint8_t TXMLReader::ReadRequiredKind(XmlElement Node, std::string_view Name) {
  const TRequired kind;
  return ReadIntAs<std::uint8_t>(Node, Name);
}

bool TXMLReader::FillsRefusedValues() {
  return tFillingReader != nullptr;
}

void TXMLReader::RefuseOrFill(XmlElement Node, std::string_view Name, const std::string& why,
                              const std::string& standIn) {
  if (tFillingReader == nullptr) RefuseValue(Node, Name, why);
  tFillingReader->NoteReplaced(StoredValue(Node, Name, why), std::string(kFilledIn) + standIn);
}

bool TXMLReader::FillListItem(XmlElement Node, std::string_view Name, std::size_t item, std::string_view text,
                              const std::string& why, const std::string& standIn) {
  // False means that nothing was noted and nothing thrown, which leaves the caller to act;
  // RefuseListItem is the throwing counterpart.
  if (tFillingReader == nullptr) return false;
  tFillingReader->NoteReplaced(Where(Node) + ": " + ValueText(Node, Name, text, why, item),
                               std::string(kFilledIn) + standIn);
  return true;
}

// Tells the value without its place. StoredValue puts the place before it, while EBadStoredValue
// needs this short form by itself.
std::string TXMLReader::ValueWithin(XmlElement Node, std::string_view Name, const std::string& why) {
  return ValueText(Node, Name, Node.FirstChild(Name).Text(), why);
}

std::string TXMLReader::MissingElement(XmlElement parent, std::string_view name) {
  return Where(parent) + ": нет элемента " + ElementCaption(name, parent.Name());
}

std::string TXMLReader::StoredValue(XmlElement Node, std::string_view Name, const std::string& why) {
  return Where(Node) + ": " + ValueWithin(Node, Name, why);
}

// The message holds the full place for handlers that just show it. Owner and value are kept apart
// as well, so that LeftOut can tell the place anew from the element that was dropped.
EBadStoredValue::EBadStoredValue(XmlElement owner, const std::string& value)
    : std::runtime_error(Where(owner) + ": " + value), owner_(owner), value_(value) {}

void TXMLReader::RefuseListItem(XmlElement Node, std::string_view Name, std::size_t item,
                                std::string_view text, const std::string& why) {
  throw EBadStoredValue(Node, ValueText(Node, Name, text, why, item));
}

void TXMLReader::RefuseValue(XmlElement Node, std::string_view Name, const std::string& why) {
  throw EBadStoredValue(Node, ValueWithin(Node, Name, why));
}

// Names the dropped element first and then the way down from it to the value's owner. When the
// refused value belongs to the dropped element itself, that way is empty and the value follows
// directly.
std::string TXMLReader::LeftOut(XmlElement dropped, XmlElement owner, const std::string& value) {
  const std::string below = WhereBelow(owner, dropped);
  return Where(dropped) + " " + std::string(LeftOutWords(dropped)) + ": " + (below.empty() ? value : below + ": " + value);
}

void TXMLReader::CountDropped(XmlElement dropped, int count) {
  // The count may stand for several lost objects, yet the call adds at most one entry to the
  // refused list.
  dropped_ += count;
  // What it holds was left with it: it is named as dropped, not as unknown.
  PassOverWhole(dropped);
  // Named already where the element's reader handled its failure, or by the value refused now.
  const bool named = NoteRefusedValue(dropped) || dropNamed_;
  // The mark covers one drop. Left standing, it would silence the entry of the next element
  // dropped for another reason.
  dropNamed_ = false;
  if (named) return;
  // None: the reading of the document itself stopped.
  const XmlElement element = dropped ? dropped : AcXML->DocumentElement();
  // With neither a dropped element nor a document root there is no place to tell, so the entry
  // says that the project was not loaded.
  std::string entry = element ? Where(element) + " " + std::string(LeftOutWords(element))
                              : std::string("проект не загружен");
  // An exception is current only inside a handler, so the reason appears when the call comes from
  // a catch block, as in LoadBodiesGroupFromXML. Refused values have already left above, with
  // their own entry.
  if (std::current_exception()) entry += " (" + platform::CurrentErrorText() + ")";
  losses_.refused.push_back(std::move(entry));
}

bool TXMLReader::NoteRefusedValue(XmlElement dropped) {
  // Must be called from a handler: outside one there is no current exception and the answer is
  // false. The exception is thrown again just to learn its type, and no exception leaves this
  // method.
  const std::exception_ptr handled = std::current_exception();
  if (!handled) return false;
  try {
    std::rethrow_exception(handled);
  } catch (const EBadStoredValue& refused) {
    // Without a dropped element there is nothing to tell the place from, so the full message is
    // taken as it stands.
    losses_.refused.push_back(dropped ? LeftOut(dropped, refused.Owner(), refused.Value()) : refused.what());
    dropNamed_ = true;
    return true;
  } catch (...) {
    // Only told apart here: the caller's handler deals with any other failure as before.
  }
  return false;
}

void TXMLReader::NoteReplaced(const std::string& what, std::string_view done) {
  // The same counter serves dropped objects, replaced values and unknown elements, so it is a
  // total of losses and not a number of missing objects.
  ++dropped_;
  losses_.replaced.push_back(what + "; " + std::string(done));
}

// The first refused value ends the whole reading, since the filling is suspended. What the
// callback assigned before that stays assigned, so it should store its result last for the old
// value to be truly kept. Failures of other types pass through to the caller.
void TXMLReader::ReadOrKeep(const std::function<void()>& read, std::string_view kept) {
  try {
    const TRequired whole;
    read();
  } catch (const EBadStoredValue& refused) {
    NoteReplaced(refused.what(), kept);
  }
}

// Works on the number as stored; an empty or unreadable one is passed over without a note. The map
// belongs to one kind of object and must last through its whole list, since it finds repeats by
// remembering earlier numbers.
void TXMLReader::NoteRenumbered(XmlElement Node, std::string_view name, std::map<int, std::string>& stored,
                                int given, std::string_view whose, bool onlyTwice) {
  const TIntegerText read = ReadIntegerText(Node.FirstChild(name).Text());
  if (read.verdict != TNumberVerdict::Number) return;
  const std::string own(OwnNameOf(Node));
  // Does not overwrite, so the first holder of a number stays the one named. Say a group stored as
  // 5 lands at position 3: without onlyTwice it is noted as given 3. A second group stored as 5 is
  // noted as a repeat, even if it lands at position 5.
  const auto [earlier, first] = stored.emplace(read.value, own);
  std::string why;
  if (!first) {
    why = "этот номер уже есть у " + std::string(whose) + (earlier->second.empty() ? "" : " «" + earlier->second + "»");
  } else if (!onlyTwice && read.value != given) {
    why = "номер не совпадает с местом в списке";
  }
  if (!why.empty()) NoteReplaced(StoredValue(Node, name, why), "дан номер " + std::to_string(given));
}

// Gives one entry and one count for each element the journal lists as passed over, placed by its
// parent.
void TXMLReader::NoteUnknownElements(const platform::XmlReadJournal& journal, XmlElement root) {
  for (const XmlElement element : journal.PassedOver(root)) {
    std::string entry = Where(element.Parent()) + ": " + ElementCaption(element.Name(), element.Parent().Name());
    // A text is shown as a value is; an element holding elements is named alone.
    if (!element.FirstChildElement()) entry += " = «" + std::string(element.Text()) + "»";
    losses_.unknown.push_back(std::move(entry));
    ++dropped_;
  }
}

double TXMLReader::ReadRealIn(XmlElement Node, std::string_view Name, const TValueRange& range,
                              std::optional<double> unset) {
  const double filled = unset.value_or(0);
  const double value = ReadRealOr(Node, Name, filled);
  if (unset && value == *unset) return value;
  if (const std::string why = range.ValueRefusal(value); !why.empty()) {
    RefuseOrFill(Node, Name, why, FloatToStr(filled));
    return filled;
  }
  return value;
}

// The value for missing goes through the range check as well, so it must lie within the range;
// otherwise an absent element would be refused like a bad one.
int TXMLReader::ReadIntIn(XmlElement Node, std::string_view Name, const TValueRange& range, int filled) {
  const int value = ReadIntOr(Node, Name, filled);
  if (const std::string why = range.ValueRefusal(value); !why.empty()) {
    RefuseOrFill(Node, Name, why, std::to_string(filled));
    return filled;
  }
  return value;
}

// For places where a value has to be given: an empty text is refused here, while WhyNoReal lets it
// pass. Null therefore means that a number was read.
const char* TXMLReader::WhyNoStoredReal(const TRealText& read) {
  return read.verdict == TNumberVerdict::Empty ? kNoNumber : WhyNoReal(read);
}

const char* TXMLReader::WhyNoStoredInteger(const TIntegerText& read) {
  return read.verdict == TNumberVerdict::Empty ? kNoInteger : WhyNoInteger(read);
}

// Does not go through RefuseOrFill, so an odd text leaves no note; what it means is up to
// SafeStrToBool.
bool TXMLReader::ReadBool(XmlElement Node, std::string_view Name) {
  return SafeStrToBool(Node.FirstChild(Name).Text());
}

// A point is taken or refused as a whole: while filling, "1:abc:3" gives the zero point and not
// 1:0:3, so no half-read position gets into the world.
TXYZ TXMLReader::ReadXYZ(XmlElement Node, std::string_view Name) {
  const TPointText read = ReadPointText(Node.FirstChild(Name).Text());
  if (const char* why = read.Why()) {
    RefuseOrFill(Node, Name, why, TXYZ{}.ToString());
    return TXYZ{};
  }
  return read.Point();
}

void TXMLReader::AddReal(XmlElement RootNode, std::string_view name, double val) {
  AddTag(RootNode, name, FloatToStr(val));
}

// Takes 64 bits, while ReadIntOr accepts back no more than -2147483648 to 2147483647; a value
// meant for it must stay within those limits.
void TXMLReader::AddInt(XmlElement RootNode, std::string_view name, std::int64_t val) {
  AddTag(RootNode, name, std::to_string(val));
}

// True is stored as "-1", so the text must be read with ReadBool or compared with zero, not with
// 1.
void TXMLReader::AddBool(XmlElement RootNode, std::string_view name, bool val) {
  AddTag(RootNode, name, val ? "-1" : "0");
}

void TXMLReader::AddXYZ(XmlElement RootNode, std::string_view name, const TXYZ& val) {
  AddTag(RootNode, name, XYZToStr(val));
}

// ---- Text forms --------------------------------------------------------------------------------

std::string TXMLReader::XYZToStr(const TXYZ& Pnt) {
  return Pnt.ToString();
}

// Unlike ReadXYZ, this adds no note and names no element, as it sees just the text. The lists of
// points, such as a polyline's ParentNormals, are read through it.
TXYZ TXMLReader::StrToXYZ(std::string_view str) {
  TXYZ point;
  point.FromString(str);
  return point;
}

// Splits at the first colon: "3:4" gives X = 3 and Y = 4. A text without a colon goes to Y, just
// as a lone number goes to z in a point.
TRealXY TXMLReader::StrToXY(std::string_view str) {
  const std::size_t colon = str.find(kNumberSeparator);
  const std::string_view x = colon == std::string_view::npos ? std::string_view() : str.substr(0, colon);
  const std::string_view y = colon == std::string_view::npos ? str : str.substr(colon + 1);
  return TRealXY{SafeStrToFloat(x), SafeStrToFloat(y)};
}

std::string TXMLReader::AXYZToStr(const TAXYZ& arr) {
  return PointsToStr(arr);
}

std::string TXMLReader::PointsToStr(const std::vector<TXYZ>& arr) {
  std::string text;
  for (const TXYZ& point : arr) {
    text += point.ToString();
    text += kPointSeparator;
  }
  return text;
}

// "1:2:3;4:5:6;" gives two points, but without the final ";" the second is not read. An empty text
// gives an empty list.
TAXYZ TXMLReader::StrToAXYZ(std::string_view Str) {
  TAXYZ points;
  ForEachItem(Str, kPointSeparator, [&](std::string_view item) { points.push_back(StrToXYZ(item)); });
  return points;
}

TArrXYZ TXMLReader::StrToPoints(std::string_view pstr) {
  return TArrXYZ{StrToAXYZ(pstr)};
}

std::string TXMLReader::RealXYToStr(const std::vector<TRealXY>& arr) {
  std::string text;
  for (const TRealXY& pair : arr) {
    // Keeps at most three decimals, so a stored pair is rounded: 1.23456 is written as 1.235, and
    // reading cannot bring the rest back.
    kXYPattern.AppendTo(text, pair.X);
    text += kNumberSeparator;
    kXYPattern.AppendTo(text, pair.Y);
    text += kPointSeparator;
  }
  return text;
}

TRealXYArray TXMLReader::StrToRealXY(std::string_view Source) {
  TRealXYArray pairs;
  ForEachItem(Source, kPointSeparator, [&](std::string_view item) { pairs.XY.push_back(StrToXY(item)); });
  return pairs;
}

std::string TXMLReader::IntArrToStr(const std::vector<std::int32_t>& arr) {
  std::string text;
  for (std::int32_t value : arr) {
    text += std::to_string(value);
    // Written after the last number too: 1, 2, 3 becomes "1:2:3:". Without the final colon
    // StrToIntArr would give back just 1 and 2.
    text += kNumberSeparator;
  }
  return text;
}

TIntArray TXMLReader::StrToIntArr(std::string_view Source) {
  TIntArray values;
  ForEachItem(Source, kNumberSeparator, [&](std::string_view item) { values.Arr.push_back(SafeStrToInt(item)); });
  return values;
}

TRealArray TXMLReader::StrToRealArr(std::string_view Source) {
  TRealArray values;
  ForEachItem(Source, kNumberSeparator,
              [&](std::string_view item) { values.Arr.push_back(SafeStrToFloat(item)); });
  return values;
}

TKdL TXMLReader::StrToKdL(std::string_view str) {
  TKdL record;
  std::vector<std::string_view> items;
  ForEachItem(str, kNumberSeparator, [&](std::string_view item) { items.push_back(item); });
  // Checked before the indexing below. Eleven numbers without a final ":" make ten items, so such
  // a text also gives a record marked empty, its other fields left as constructed.
  if (items.size() < kKdLItemCount) {
    record.isempty = true;
    return record;
  }
  record.dLa = SafeStrToFloat(items[0]);
  record.MaxLa = SafeStrToFloat(items[1]);
  record.isempty = SafeStrToBool(items[2]);
  // The K values follow the three leading items, so eight of them take items 3 to 10, the last
  // that the check above vouches for. Changing the size of K means changing kKdLItemCount with it.
  for (std::size_t k = 0; k < record.K.size(); ++k) record.K[k] = SafeStrToFloat(items[3 + k]);
  return record;
}

// The target comes in by value: fields not set here keep what the caller passed, and the caller's
// own object stays as it was.
TSoundVals TXMLReader::KdLToSoundVals(const TKdL& val, TSoundVals vals) {
  vals.La = val.dLa;
  vals.MaxLa = val.MaxLa;
  vals.isempty = val.isempty;
  // The record has no value for the first band, so it is set to 0 and the K values move up by one:
  // K[0] goes to Okt[1] and K[7] to Okt[8].
  vals.Okt[0] = 0;
  for (std::size_t k = 0; k < val.K.size(); ++k) vals.Okt[k + 1] = val.K[k];
  return vals;
}
