// TXMLReader: construction, the element primitives and the text forms of values.

#include "project/XMLData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/NumberText.h"
#include "noise/model/SoundValues.h"
#include "platform/UserInteraction.h"
#include "project/StoredPaths.h"

using platform::XmlElement;

namespace {

constexpr char kPointSeparator = ';';
constexpr char kNumberSeparator = ':';
// The pattern of the coordinates of an XY list.
const FloatPattern kXYPattern("0.###");
// Items of an older correction record: dLa, MaxLa, isempty and eight K values.
constexpr std::size_t kKdLItemCount = 11;

// Calls take(item) for every item of the list text, each item ended by the separator; the text
// after the last separator is no item.
template <typename Take>
void ForEachItem(std::string_view text, char separator, Take take) {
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

TXMLReader::TXMLReader(platform::XmlDocument& xmldoc) : AcXML(&xmldoc) {}

// ---- Opening a document ----------------------------------------------------------------------

XmlElement TXMLReader::OpenDocument(platform::XmlDocument& doc, const std::string& fName, std::string_view rootName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fName, ec)) {
    platform::ShowMessage(std::string(kProjectFileNotFound) + "\n\r" + fName);
    return {};
  }
  XMLFileName = fName;
  XMLFileDir = FolderOfFile(fName);
  if (!doc.LoadFile(fName)) {
    platform::ShowMessage(kProjectUnreadable);
    return {};
  }
  const XmlElement root = doc.DocumentElement();
  if (root.Name() != rootName) {
    doc.Clear();
    platform::ShowMessage(kProjectWrongFormat);
    return {};
  }
  return root;
}

// ---- Element primitives ----------------------------------------------------------------------

void TXMLReader::AddTag(XmlElement RootNode, std::string_view name, std::string_view val) {
  RootNode.AppendChild(name).SetText(val);
}

std::string TXMLReader::ReadByName(XmlElement Node, std::string_view Name) {
  return std::string(Node.FirstChild(Name).Text());
}

int TXMLReader::ReadIntOr(XmlElement Node, std::string_view Name, int missing) {
  return Node.FirstChild(Name).Text().empty() ? missing : ReadInt(Node, Name);
}

double TXMLReader::ReadRealOr(XmlElement Node, std::string_view Name, double missing) {
  return Node.FirstChild(Name).Text().empty() ? missing : ReadReal(Node, Name);
}

std::string TXMLReader::ReadTag(XmlElement Node) {
  return std::string(Node.Text());
}

std::string TXMLReader::Kill39(std::string_view SourceStr) {
  std::string text(SourceStr);
  std::replace(text.begin(), text.end(), '\'', '"');
  return text;
}

double TXMLReader::ReadReal(XmlElement Node, std::string_view Name) {
  return SafeStrToFloat(Node.FirstChild(Name).Text());
}

int TXMLReader::ReadInt(XmlElement Node, std::string_view Name) {
  return SafeStrToInt(Node.FirstChild(Name).Text());
}

bool TXMLReader::ReadBool(XmlElement Node, std::string_view Name) {
  return SafeStrToBool(Node.FirstChild(Name).Text());
}

TXYZ TXMLReader::ReadXYZ(XmlElement Node, std::string_view Name) {
  return StrToXYZ(Node.FirstChild(Name).Text());
}

void TXMLReader::AddReal(XmlElement RootNode, std::string_view name, double val) {
  AddTag(RootNode, name, FloatToStr(val));
}

void TXMLReader::AddInt(XmlElement RootNode, std::string_view name, std::int64_t val) {
  AddTag(RootNode, name, std::to_string(val));
}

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

TXYZ TXMLReader::StrToXYZ(std::string_view str) {
  TXYZ point;
  point.FromString(str);
  return point;
}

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
  if (items.size() < kKdLItemCount) {
    record.isempty = true;
    return record;
  }
  record.dLa = SafeStrToFloat(items[0]);
  record.MaxLa = SafeStrToFloat(items[1]);
  record.isempty = SafeStrToBool(items[2]);
  for (std::size_t k = 0; k < record.K.size(); ++k) record.K[k] = SafeStrToFloat(items[3 + k]);
  return record;
}

TSoundVals TXMLReader::KdLToSoundVals(const TKdL& val, TSoundVals vals) {
  vals.La = val.dLa;
  vals.MaxLa = val.MaxLa;
  vals.isempty = val.isempty;
  vals.Okt[0] = 0;
  for (std::size_t k = 0; k < val.K.size(); ++k) vals.Okt[k + 1] = val.K[k];
  return vals;
}
