#pragma once
// Pieces shared by the calculated-field tests of the world: fields entered into a world's lists
// and groups directly, a view that records which fields were marked for redrawing at each
// repaint, and an input recorder.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/fields/DeloneGroup.h"

namespace fieldtest {

// The closed counter-clockwise rectangle at height z.
inline TAXYZ Outline(double x0, double y0, double x1, double y1, double z) {
  return {MakeXYZ(x0, y0, z), MakeXYZ(x1, y0, z), MakeXYZ(x1, y1, z), MakeXYZ(x0, y1, z), MakeXYZ(x0, y0, z)};
}

// A horizontal field over the rectangle at height z with the step, not yet in any world.
inline std::unique_ptr<TDelone> FlatField(double x0, double y0, double x1, double y1, double z, double step) {
  auto f = std::make_unique<TDelone>();
  f->SetLimits(Outline(x0, y0, x1, y1, z), step, MakeXYZ(x0, y0, z), MakeXYZ(0, 0, 1), 0);
  f->Visible = true;
  return f;
}

// A small field named name entered into the world's field list and into the group.
inline TDelone* AddField(TWorld& world, TDeloneGroup& group, const std::string& name, int seriesCount = 23) {
  auto f = FlatField(0, 0, 10, 10, 0, 5);
  f->Name = name;
  std::vector<std::string> names;
  for (int i = 0; i < seriesCount; ++i) names.push_back("s" + std::to_string(i));
  f->InitValuesArray(names, std::vector<double>(names.size(), 0.0), 0);
  TDelone* field = f.get();
  world.DeloneList.push_back(std::move(f));
  group.AddItemToGroup(field, false);
  return field;
}

// A subgroup of the group, entered into the world's group list as the program does.
inline TDeloneGroup* AddGroup(TWorld& world, TDeloneGroup& parent, const std::string& name) {
  auto* group = parent.AddChildGroup<TDeloneGroup>(&world);
  group->GroupName = name;
  world.DeloneGroups.push_back(group);
  group->GroupID = static_cast<int>(world.DeloneGroups.size()) - 1;
  return group;
}

// A scene window that notes, at every repaint, the names of the world's fields marked NeedRedraw.
class RedrawRecorder : public worldtest::RecordingMirror {
 public:
  explicit RedrawRecorder(TWorld& world) : RecordingMirror(world, true), world_(world) {}
  void RepaintMirror() override {
    RecordingMirror::RepaintMirror();
    std::vector<std::string> marked;
    for (const auto& field : world_.DeloneList)
      if (field->NeedRedraw) marked.push_back(field->Name);
    repaintsMarked.push_back(marked);
  }
  std::vector<std::vector<std::string>> repaintsMarked;

 private:
  TWorld& world_;
};

// Records every input box as "caption|prompt|proposal" before the scripted answer.
class InputRecorder : public platform::ScriptedUserInteraction {
 public:
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    inputs.push_back(caption + "|" + prompt + "|" + value);
    return ScriptedUserInteraction::InputQuery(caption, prompt, value);
  }
  std::vector<std::string> inputs;
};

// The plan box of the points of a field's polygon taken back into the world by its Matrix3D.
inline std::array<TXYZ, 2> WorldBox(const TDelone& f, const TAXYZ& poly) {
  std::array<TXYZ, 2> box{MakeXYZ(1e9, 1e9, 1e9), MakeXYZ(-1e9, -1e9, -1e9)};
  for (const TXYZ& q : poly) {
    const TXYZ p = TransformPoint(q, f.Matrix3D);
    box[0] = MakeXYZ(std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z));
    box[1] = MakeXYZ(std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z));
  }
  return box;
}

}  // namespace fieldtest
