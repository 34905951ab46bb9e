// Reading a calculated-field file ("Delone", ".hgd") with its values file, and joining the field
// to a world.
//
// The field is built completely apart from the world and joins it only at the end; a failure in
// the joining takes it out again, so that a field file that cannot be read leaves the world's
// field list as it was.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "noise/model/SoundCalcParams.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "platform/JsonNesting.h"
#include "platform/ShellServices.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/fields/WorldFields.h"

using platform::XmlElement;

namespace {

constexpr const char* kFieldNotRead = "Не удалось прочитать файл поля ";

constexpr std::string_view kDeloneElement = "Delone";
constexpr std::string_view kFieldExtension = ".hgd";
constexpr std::string_view kValuesExtension = ".hgC";

// The third place of the values file: the field file's path with its first ".hgd" (matched with
// case) taken out and ".hgC" appended, so "a.hgd" gives "a.hgC" and "a.HGD" gives "a.HGD.hgC".
std::string ValuesBesideFieldFile(const std::string& fName) {
  std::string path = fName;
  const std::size_t at = path.find(kFieldExtension);
  if (at != std::string::npos) path.erase(at, kFieldExtension.size());
  return path + std::string(kValuesExtension);
}

bool IsFileAt(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The size a values check names; none when the text is no check ("<size>:<16 hex digits>"), as
// in a file damaged by hand, which is then read as one written without a check.
std::optional<std::uintmax_t> CheckedSize(const std::string& valuesCheck) {
  std::uintmax_t size = 0;
  const char* end = valuesCheck.data() + valuesCheck.size();
  const auto [at, error] = std::from_chars(valuesCheck.data(), end, size);
  if (error != std::errc() || end - at != 17 || *at != ':') return std::nullopt;
  if (!std::all_of(at + 1, end, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
    return std::nullopt;
  return size;
}

// A temporary file left beside the values file that passes the check; empty when there is none.
std::string FinishedTemporaryValues(const std::string& valuesPath, const std::string& valuesCheck) {
  for (const std::string& candidate : platform::LeftoverTemporaryFiles(valuesPath)) {
    const std::optional<std::string> bytes = FileBytes(candidate);
    if (bytes && FieldValuesCheck(*bytes) == valuesCheck) return candidate;
  }
  return {};
}

// A colour scheme index that names no scheme of the run shows the first one.
int SchemeIndexInRange(int index) {
  const int count = static_cast<int>(platform::Shell().ColorShemas().size());
  return index < 0 || index >= count ? 0 : index;
}

void ReadFieldSettings(XmlElement root, TDelone& dl) {
  using R = TXMLReader;
  dl.Name = R::ReadByName(root, "Name");
  dl.ProjectName = R::ReadByName(root, "ProjectName");
  dl.ProjectFileName = R::ReadByName(root, "ProjectFileName");
  dl.ZeroPoint = R::ReadXYZ(root, "ZeroPoint");
  dl.Normal = R::ReadXYZ(root, "Normal");
  dl.BoundBox2D = {R::ReadXYZ(root, "BB20"), R::ReadXYZ(root, "BB21")};
  dl.BoundBox3D = {R::ReadXYZ(root, "BB30"), R::ReadXYZ(root, "BB31")};
  dl.SuperStep = R::ReadReal(root, "SuperStep");
  dl.AlfaBlend = R::ReadReal(root, "AlfaBlend");
  dl.ShowIsolines = R::ReadBool(root, "ShowIsolines");
  dl.ShowColorField = R::ReadBool(root, "ShowColorField");
  dl.ShowTriangs = R::ReadBool(root, "ShowTriangs");
  dl.IsolinesStep = R::ReadReal(root, "IsolinesStep");
  dl.isManualLimits = R::ReadBool(root, "isManualLimits");
  dl.ManualMin = R::ReadReal(root, "ManualMin");
  dl.ManualMax = R::ReadReal(root, "ManualMax");
  dl.DataFieldType = R::ReadInt(root, "DataFieldType");
  dl.ColorShemeIDX = SchemeIndexInRange(R::ReadInt(root, "ColorShemeIDX"));
  dl.CurValueIndex = R::ReadInt(root, "CurValueIndex");
  dl.is3D = R::ReadBool(root, "is3D");
  dl.UnderHeight = R::ReadReal(root, "UnderHeight");
  dl.Comment = R::ReadByName(root, "Comment");
  dl.CreateIndex = R::ReadInt(root, "Index");
  dl.GroupID = R::ReadInt(root, "GroupID");
  dl.IndexInGroup = R::ReadIntOr(root, "IndexInGroup", -1);
  dl.IsolineVisualStylesFromJSONString(R::ReadByName(root, "IsolineVisualStyles"));
}

TDeloneGeometry ReadFieldGeometry(XmlElement root) {
  TDeloneGeometry geometry;
  geometry.FillNodes(TXMLReader::ReadByName(root, "Nodes"));
  geometry.FillRibs(TXMLReader::ReadByName(root, "Ribs"));
  geometry.FillLiveRibs(TXMLReader::ReadByName(root, "LiveRibs"));
  geometry.FillTriangles(TXMLReader::ReadByName(root, "Triangs"));
  return geometry;
}

}  // namespace

TDelone* TXMLReader::LoadDeloneFromXML(const std::string& fName, TWorld* ParentWorld, bool MakeVisible) {
  if (ParentWorld == nullptr) return nullptr;
  std::unique_ptr<TDelone> field = ReadDeloneFile(fName, ParentWorld, MakeVisible);
  if (!field) return nullptr;
  TDelone* joining = field.get();
  try {
    return RestoreDeloneToWorld(*ParentWorld, std::move(field));
  } catch (...) {
    // Out again when it got in before the failure, and told.
    const auto& fields = ParentWorld->DeloneList;
    if (std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.get() == joining; }))
      ParentWorld->DeleteDelone(joining);
    AddNotice(std::string(kFieldNotRead) + fName + ": " + platform::CurrentErrorText());
    return nullptr;
  }
}

std::unique_ptr<TDelone> TXMLReader::ReadDeloneFile(const std::string& fName, TWorld* ParentWorld,
                                                    bool MakeVisible) {
  const XmlElement root = OpenDocument(*AcXML, fName, kDeloneElement);
  if (!root) return nullptr;
  std::unique_ptr<TDelone> field;
  try {
    field = BuildFieldFromDocument(root, fName, ParentWorld, MakeVisible);
  } catch (const platform::EJsonTooDeep& refused) {
    // A file made to bring the program down is named, so that the person knows which one.
    AddNotice(std::string(kProjectUnreadable) + "\n\r" + fName + "\n\r" + refused.what());
    field.reset();
  } catch (...) {
    field.reset();
    AddNotice(std::string(kFieldNotRead) + fName + ": " + platform::CurrentErrorText());
  }
  AcXML->Clear();
  return field;
}

std::unique_ptr<TDelone> TXMLReader::BuildFieldFromDocument(XmlElement root, const std::string& fName,
                                                            TWorld* ParentWorld, bool MakeVisible) {
  auto dl = std::make_unique<TDelone>();
  dl->NeedResave = false;
  ReadFieldSettings(root, *dl);
  dl->ProjectFileName = PathFromStored(dl->ProjectFileName, XMLFileDir);
  dl->FileName = fName;
  dl->Visible = MakeVisible;
  const TDeloneGeometry geometry = ReadFieldGeometry(root);
  const int shownSeries = dl->CurValueIndex;
  dl->StrToValuesNames(ReadByName(root, "ValueNames"));
  if (dl->ValuesNames.empty() && ParentWorld != nullptr) InitDeloneNamesVals(*ParentWorld, dl.get());
  if (const XmlElement params = root.FirstChild("SoundParams")) LoadSoundParams(params, FieldSoundParams(*dl));
  dl->ValuesFileName = ReadByName(root, "ValuesFileName");
  const std::string valuesCheck = ReadByName(root, "ValuesCheck");

  BuildLocalFrame(dl->Matrix2D, dl->Matrix3D, dl->ZeroPoint, dl->Normal, 0);
  dl->RestoreDeloneGeometry(geometry);
  dl->StructureBuilt = true;
  dl->ResetBoundPoly();
  dl->ResetLimits();
  // A shown series that names none of the field's series shows the first, so that the values of
  // the file are read.
  const int series = static_cast<int>(dl->ValuesNames.size());
  if (series > 0) {
    const int shown = shownSeries >= 0 && shownSeries < series ? shownSeries : 0;
    dl->InitValuesArray(dl->ValuesNames, std::vector<double>(static_cast<std::size_t>(series), 0.0), shown);
  }
  ReadFieldValues(*dl, fName, valuesCheck);
  return dl;
}

// The values file: under its stored path, under its bare name beside the field file, or named
// after the field file. A field file that keeps a check of its values takes them only from a file
// that passes it: the values file found, else a finished temporary file that a save killed before
// its last rename left beside it. A values file that fails the check is read as one that ended
// early when it is shorter than the check says (it may be the right file cut off) and not at all
// otherwise (it is another save's).
void TXMLReader::ReadFieldValues(TDelone& dl, const std::string& fName, const std::string& valuesCheck) {
  std::string path = LocateStoredFile(dl.ValuesFileName, XMLFileDir);
  if (path.empty() && IsFileAt(ValuesBesideFieldFile(fName))) path = ValuesBesideFieldFile(fName);
  std::string source = path;
  bool takeNothing = false;
  if (const std::optional<std::uintmax_t> checkedSize = CheckedSize(valuesCheck)) {
    const std::optional<std::string> bytes = path.empty() ? std::nullopt : FileBytes(path);
    if (!bytes || FieldValuesCheck(*bytes) != valuesCheck) {
      const std::string finished = FinishedTemporaryValues(path.empty() ? ValuesBesideFieldFile(fName) : path, valuesCheck);
      if (!finished.empty()) {
        source = finished;
      } else if (bytes) {
        takeNothing = bytes->size() >= *checkedSize;
      }
    }
  }
  if (takeNothing) {
    LastFieldValues = TFieldValuesRead::Short;
    return;
  }
  const TValuesFileLoad load = source.empty() ? TValuesFileLoad::Failed : dl.LoadValuesFile(source);
  switch (load) {
    case TValuesFileLoad::Complete:
      // Read from a temporary file, the field still names its own values file.
      dl.ValuesFileName = path.empty() ? ValuesBesideFieldFile(fName) : path;
      LastFieldValues = TFieldValuesRead::Complete;
      return;
    case TValuesFileLoad::Short:
      // Reported to the caller only: the opener tells the person once for the project.
      LastFieldValues = TFieldValuesRead::Short;
      return;
    case TValuesFileLoad::Failed:
      // Nothing taken from a file that is missing or holds values no calculation gives.
      for (TNode* node : dl.NodesList) std::fill(node->Values.begin(), node->Values.end(), 0.0);
      LastFieldValues = TFieldValuesRead::Missing;
      AddNotice(kFieldValuesMissing);
      return;
  }
}
