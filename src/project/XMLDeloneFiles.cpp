// Calculated-field files: the field document (root "Delone", extension ".hgd") written together
// with its values file (".hgC": every node's values as 8-byte little-endian reals, node by node,
// series by series, no header), and the project's field groups ("DeloneGroups") and field list
// ("Fields").
//
// A field is written as two files that belong together: both are written completely to temporary
// files beside their targets and replace the old files only when both were written, so that a
// failure never leaves a field file beside values of another state. The two renames cannot be
// one step, so the field file also keeps a check of its values file: a process killed between
// them leaves a pair that the reader recognises, with the new values finished in the hidden
// temporary file beside the old ones, where the reader finds them.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "platform/FileLock.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/WorldFields.h"

using platform::XmlElement;

namespace {

constexpr std::string_view kDeloneElement = "Delone";
constexpr const char* kFieldFileExtension = ".hgd";
constexpr int kRootGroupType = 1;

// The byte where the last UTF-8 character of the text starts.
std::size_t LastCharacterStart(const std::string& text) {
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// Whether some field of the world was read from or written to the header's file: under its
// stored path, or beside the project under its bare name, where the opener looks next.
bool HeaderHasField(const TDeloneHeader& header, const TWorld& world) {
  for (const auto& field : world.DeloneList) {
    if (field->FileName.empty()) continue;
    if (field->FileName == header.FileName || BareFileName(field->FileName) == BareFileName(header.FileName))
      return true;
  }
  return false;
}

void WriteFieldHeader(XmlElement fields, const TDeloneHeader& header) {
  XmlElement node = fields.AppendChild("Field");
  TXMLReader::AddTag(node, "Name", header.Name);
  TXMLReader::AddTag(node, "FileName", header.FileName);
  TXMLReader::AddTag(node, "Comment", TXMLReader::Kill39(header.Comment));
  TXMLReader::AddBool(node, "visible", header.visible);
  TXMLReader::AddInt(node, "Index", header.Index);
  TXMLReader::AddInt(node, "GroupID", header.GroupID);
  TXMLReader::AddInt(node, "IndexInGroup", header.IndexInGroup);
}

TDeloneHeader HeaderOf(const TDelone& field) {
  TDeloneHeader header;
  header.Name = field.Name;
  header.FileName = field.FileName;
  header.Comment = field.Comment;
  header.visible = field.Visible;
  header.Index = field.CreateIndex;
  header.GroupID = field.GroupID;
  header.IndexInGroup = field.IndexInGroup;
  return header;
}

// A character a file name cannot hold, or that would read as a folder.
bool UnfitInFileName(char c) {
  return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
         c == '|' || static_cast<unsigned char>(c) < 0x20;
}

// Whether a field file may be written at the path without taking another's place: neither it nor
// its values file lies there, and no field of the world names it.
bool FreeFieldFile(const std::filesystem::path& path, const TWorld& world) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) || std::filesystem::exists(FieldValuesPath(path.string()), ec))
    return false;
  for (const auto& field : world.DeloneList)
    if (!field->FileName.empty() && std::filesystem::path(field->FileName) == path) return false;
  return true;
}

std::function<void()>& BetweenRenamesHook() {
  static std::function<void()> hook;
  return hook;
}

// The elements of the field document in their order; valuesCheck is the check of the values
// file written with it. The paths it names are stored relative to the field file's folder when
// they lie inside it (the field's own files and, beside them, its project), as the reader finds
// them there, so that a folder copied whole names its own files.
void BuildFieldDocument(XmlElement root, TDelone& dl, const std::string& valuesCheck) {
  using R = TXMLReader;
  const std::string folder = FolderOfFile(dl.FileName);
  R::AddTag(root, "Name", dl.Name);
  R::AddTag(root, "FileName", StoredPathFor(dl.FileName, folder));
  R::AddTag(root, "ProjectName", dl.ProjectName);
  R::AddTag(root, "ProjectFileName", StoredPathFor(dl.ProjectFileName, folder));
  R::AddXYZ(root, "ZeroPoint", dl.ZeroPoint);
  R::AddXYZ(root, "Normal", dl.Normal);
  R::AddXYZ(root, "BB20", dl.BoundBox2D[0]);
  R::AddXYZ(root, "BB21", dl.BoundBox2D[1]);
  R::AddXYZ(root, "BB30", dl.BoundBox3D[0]);
  R::AddXYZ(root, "BB31", dl.BoundBox3D[1]);
  R::AddReal(root, "SuperStep", dl.SuperStep);
  R::AddReal(root, "AlfaBlend", dl.AlfaBlend);
  R::AddBool(root, "visible", dl.Visible);
  R::AddBool(root, "ShowIsolines", dl.ShowIsolines);
  R::AddBool(root, "ShowColorField", dl.ShowColorField);
  R::AddBool(root, "ShowTriangs", dl.ShowTriangs);
  R::AddReal(root, "IsolinesStep", dl.IsolinesStep);
  R::AddBool(root, "isManualLimits", dl.isManualLimits);
  R::AddReal(root, "ManualMin", dl.ManualMin);
  R::AddReal(root, "ManualMax", dl.ManualMax);
  R::AddInt(root, "DataFieldType", dl.DataFieldType);
  R::AddInt(root, "ColorShemeIDX", dl.ColorShemeIDX);
  R::AddInt(root, "CurValueIndex", dl.CurValueIndex);
  R::AddBool(root, "is3D", dl.is3D);
  R::AddReal(root, "UnderHeight", dl.UnderHeight);
  R::AddTag(root, "Comment", R::Kill39(dl.Comment));
  R::AddInt(root, "Index", dl.CreateIndex);
  R::AddInt(root, "GroupID", dl.GroupID);
  R::AddInt(root, "IndexInGroup", dl.IndexInGroup);
  const TDeloneGeometry geometry = dl.MakeDeloneGeometry();
  R::AddTag(root, "Nodes", geometry.GenNodesString());
  R::AddTag(root, "Ribs", geometry.GenRibsString());
  R::AddTag(root, "LiveRibs", geometry.GenLiveRibsString());
  R::AddTag(root, "Triangs", geometry.GenTrianglesString());
  R::AddTag(root, "ValueNames", dl.ValuesNamesToStr());
  R::AddTag(root, "IsolineVisualStyles", dl.IsolineVisualStylesToJSONString());
  // A field that holds no noise parameters yet is written with the default record.
  const TSoundCalcParams* params = FindFieldSoundParams(dl);
  R::SaveSoundParams(root.AppendChild("SoundParams"), params != nullptr ? *params : TSoundCalcParams{});
  R::AddTag(root, "ValuesFileName", StoredPathFor(dl.ValuesFileName, folder));
  R::AddTag(root, "ValuesCheck", valuesCheck);
}

// Whether a file may be put at the path: nothing is there, or a file (a folder cannot be
// replaced, and finding that out only at the rename would replace the other file alone).
bool Replaceable(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return true;
  error = "на месте файла \"" + path + "\" стоит не файл";
  return false;
}

bool FailedWith(const platform::StagedFile& file, std::string& error) {
  error = file.Error();
  return false;
}

// Both files to temporary files first; then the values file replaces the old one, and the field
// file follows only when that worked, so that a field file never names values that are not in
// place. Every save takes the values file's lock before the field file's and keeps both to its
// end, so that two saves of one field, in one process or two, follow each other whole. The old
// values are kept aside until the field file is in place: a failure puts them back, and a
// process killed between the renames leaves them where the reader of the old field file finds
// them.
bool ReplaceBoth(const std::string& fieldPath, const std::string& fieldText, const std::string& valuesPath,
                 const std::string& valuesBytes, std::string& error) {
  platform::StagedFile values(valuesPath);
  platform::StagedFile field(fieldPath);
  if (values.Failed()) return FailedWith(values, error);
  if (field.Failed()) return FailedWith(field, error);
  if (!Replaceable(fieldPath, error) || !Replaceable(valuesPath, error)) return false;
  if (!values.Write(valuesBytes) || !values.Finish()) return FailedWith(values, error);
  if (!field.Write(fieldText) || !field.Finish()) return FailedWith(field, error);
  if (!values.KeepOldTarget() || !values.Replace()) return FailedWith(values, error);
  if (BetweenRenamesHook()) BetweenRenamesHook()();
  if (!field.Replace()) {
    error = field.Error();
    if (!values.PutOldTargetBack()) error += "; " + values.Error();
    return false;
  }
  values.RemoveLeftovers();
  field.RemoveLeftovers();
  return true;
}

bool HasLeftovers(const std::string& path) { return !platform::LeftoverTemporaryFiles(path).empty(); }

// Whether the field file names the values file's bytes in its check.
bool FieldPairWhole(const std::string& fieldFile, const std::string& valuesPath) {
  platform::XmlDocument doc;
  if (!doc.LoadFile(fieldFile) || doc.DocumentElement().Name() != kDeloneElement) return false;
  const std::string check = TXMLReader::ReadByName(doc.DocumentElement(), "ValuesCheck");
  std::ifstream in(std::filesystem::path(valuesPath), std::ios::binary);
  if (check.empty() || !in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !in.bad() && FieldValuesCheck(bytes) == check;
}

}  // namespace

std::string FieldValuesCheck(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::to_string(bytes.size()) + ":" + hex;
}

void SetFieldFilesBetweenRenamesHook(std::function<void()> hook) {
  BetweenRenamesHook() = std::move(hook);
}

std::string FieldValuesPath(const std::string& fieldFile) {
  if (fieldFile.empty()) return {};
  return fieldFile.substr(0, LastCharacterStart(fieldFile)) + "C";
}

std::string NewFieldFileName(const std::string& projectFile, const std::string& fieldName,
                             const TWorld& world) {
  const std::filesystem::path project(projectFile);
  std::string stem = project.stem().string() + "_" + fieldName;
  std::replace_if(stem.begin(), stem.end(), UnfitInFileName, '_');
  for (int number = 1;; ++number) {
    const std::string numbered = number == 1 ? stem : stem + " (" + std::to_string(number) + ")";
    const std::filesystem::path candidate = project.parent_path() / (numbered + kFieldFileExtension);
    if (FreeFieldFile(candidate, world)) return candidate.string();
  }
}

void RemoveAbandonedFieldTemporaries(const std::string& fieldFile) {
  const std::string valuesPath = FieldValuesPath(fieldFile);
  if (valuesPath.empty() || valuesPath == fieldFile) return;
  if (!platform::LeftoversStand(fieldFile) && !platform::LeftoversStand(valuesPath)) return;
  // In the order every field save takes them; a save at work is not waited for. Let go, both lock
  // files are removed, those a killed save left among them.
  constexpr std::chrono::milliseconds kNoWait{0};
  const platform::FileLock valuesLock(valuesPath, kNoWait);
  if (!valuesLock.Held()) return;
  const platform::FileLock fieldLock(fieldFile, kNoWait);
  if (!fieldLock.Held() || !FieldPairWhole(fieldFile, valuesPath)) return;
  // A leftover that cannot be removed costs only its space; the next save tries again.
  for (const std::string& path : {fieldFile, valuesPath}) {
    for (const std::string& leftover : platform::LeftoverTemporaryFiles(path)) {
      std::error_code ec;
      std::filesystem::remove(leftover, ec);
    }
  }
}

// ---- Writing a field -------------------------------------------------------------------------

bool TXMLReader::WriteFieldFiles(TDelone& dl, const std::string& fName, const std::string& valuesPath,
                                 std::string& error) {
  if (valuesPath == fName) {
    error = "файл поля \"" + fName + "\" назван так, что он сам был бы файлом значений";
    return false;
  }
  try {
    const std::string values = dl.ValuesFileBytes();
    platform::XmlDocument doc;
    BuildFieldDocument(doc.CreateDocumentElement(kDeloneElement), dl, FieldValuesCheck(values));
    return ReplaceBoth(fName, doc.SaveToString(), valuesPath, values, error);
  } catch (...) {
    error = platform::CurrentErrorText();
    return false;
  }
}

bool TXMLReader::SaveDeloneToXML(TDelone& dl, const TWorld& w, const std::string& fName) {
  if (fName.empty()) {
    AddNotice(kFieldNoFileName + dl.Name + kFieldNoFileNameEnd);
    return false;
  }
  const std::array<std::string, 4> before = {dl.FileName, dl.ProjectName, dl.ProjectFileName, dl.ValuesFileName};
  dl.FileName = fName;
  dl.ProjectName = w.Name;
  dl.ProjectFileName = w.FileName;
  dl.ValuesFileName = FieldValuesPath(fName);
  std::string error;
  if (!WriteFieldFiles(dl, fName, dl.ValuesFileName, error)) {
    dl.FileName = before[0];
    dl.ProjectName = before[1];
    dl.ProjectFileName = before[2];
    dl.ValuesFileName = before[3];
    AddNotice(FailureWithReason(kFieldSaveFailed, error));
    return false;
  }
  dl.NeedResave = false;
  return true;
}

bool TXMLReader::ReSaveDeloneToXML(TDelone& dl) {
  if (dl.FileName.empty()) {
    AddNotice(kFieldNoFileName + dl.Name + kFieldNoFileNameResaveEnd);
    return false;
  }
  const std::string before = dl.ValuesFileName;
  dl.ValuesFileName = FieldValuesPath(dl.FileName);
  std::string error;
  if (!WriteFieldFiles(dl, dl.FileName, dl.ValuesFileName, error)) {
    dl.ValuesFileName = before;
    AddNotice(FailureWithReason(kFieldSaveFailed, error));
    return false;
  }
  dl.NeedResave = false;
  return true;
}

// ---- The project's field groups --------------------------------------------------------------

bool TXMLReader::LoadDelonesGroupFromXML(XmlElement Node) {
  if (Node.Name() != "WBGroup") return false;
  try {
    const int groupID = ReadInt(Node, "GroupID");
    const int parentID = ReadInt(Node, "ParentID");
    std::vector<TDeloneGroup*>& groups = CurWorld->DeloneGroups;
    TDeloneGroup* group = nullptr;
    if (parentID == -1 && groupID == 0) {
      // The root group is of its own type.
      PassOver(Node, "GroupType");
      group = groups.front();
      group->GroupType = kRootGroupType;
    } else if (TDeloneGroup* parent = xmlpositions::ItemAt(groups, parentID)) {
      group = parent->AddChildGroup<TDeloneGroup>(CurWorld);
      groups.push_back(group);
      group->GroupID = static_cast<int>(groups.size()) - 1;
      group->GroupType = ReadInt(Node, "GroupType");
    }
    if (group == nullptr) {
      CountDropped(Node);
      return true;
    }
    group->GroupName = ReadByName(Node, "GroupName");
    group->Visible = ReadBool(Node, "visible");
    group->Sorted = ReadBool(Node, "sorted");
    group->SortType = ReadInt(Node, "sorttype");
  } catch (...) {
    CountDropped(Node);
  }
  return true;
}

// Parents first, each group's GroupID its position, and every field's GroupID its group's.
void TXMLReader::WriteDeloneGroupsSection(XmlElement root) {
  TWorld& world = *CurWorld;
  world.DeloneGroups =
      xmlpositions::ParentsFirst(world.DeloneGroups, [](const TDeloneGroup* group) { return group->ParentGroup; });
  RenumberDeloneGroups(world);
  AddSection(root, "DeloneGroups", [&](XmlElement groups) {
    for (const TDeloneGroup* group : world.DeloneGroups) SaveWorldBasisGroupToXML(groups, *group);
  });
}

// ---- The project's field list ----------------------------------------------------------------

void TXMLReader::ReadFieldsSection(XmlElement root) {
  for (XmlElement node : root.FirstChild("Fields").Children()) {
    if (node.Name() != "Field") continue;
    TDeloneHeader header;
    header.Name = ReadByName(node, "Name");
    header.FileName = ReadByName(node, "FileName");
    header.Comment = ReadByName(node, "Comment");
    header.visible = ReadBool(node, "visible");
    header.Index = ReadInt(node, "Index");
    header.GroupID = ReadInt(node, "GroupID");
    header.IndexInGroup = ReadInt(node, "IndexInGroup");
    CurWorld->Delones.push_back(std::move(header));
  }
}

// Every field that has a file, as it stands now, then every header read with the project whose
// field was not loaded (its file was not found when the project was opened): written back as
// read, so that the project does not lose the field.
void TXMLReader::WriteFieldsSection(XmlElement root) {
  const TWorld& world = *CurWorld;
  AddSection(root, "Fields", [&](XmlElement fields) {
    for (const auto& field : world.DeloneList) {
      if (field->FileName.empty()) continue;
      TDeloneHeader header = HeaderOf(*field);
      header.FileName = StoredPath(header.FileName);
      WriteFieldHeader(fields, header);
    }
    for (const TDeloneHeader& header : world.Delones)
      if (!HeaderHasField(header, world)) WriteFieldHeader(fields, header);
  });
}

namespace {

std::vector<TDelone*> ChangedFieldsWithFile(const TWorld& world) {
  std::vector<TDelone*> changed;
  for (const auto& field : world.DeloneList)
    if (field->NeedResave && !field->FileName.empty()) changed.push_back(field.get());
  return changed;
}

}  // namespace

std::string FieldResaveQuestion(const TWorld& world) {
  const std::vector<TDelone*> changed = ChangedFieldsWithFile(world);
  if (changed.empty()) return {};
  std::string question = "Следующие расчётные карты изменены и не сохранены:";
  for (const TDelone* field : changed) question += "\n\r" + field->Name;
  return question + "\n\rСохранить их?";
}

void TXMLReader::ResaveChangedFields() {
  for (TDelone* field : ChangedFieldsWithFile(*CurWorld)) ReSaveDeloneToXML(*field);
}

void TXMLReader::SaveNewFieldsBeside(const std::string& fName) {
  std::vector<TDelone*> fresh;
  for (const auto& field : CurWorld->DeloneList)
    if (field->FileName.empty()) fresh.push_back(field.get());
  for (TDelone* field : fresh)
    SaveDeloneToXML(*field, *CurWorld, NewFieldFileName(fName, field->Name, *CurWorld));
}

std::string TXMLReader::StoredPath(const std::string& path) const {
  return StoredPathFor(path, SavingDir);
}
