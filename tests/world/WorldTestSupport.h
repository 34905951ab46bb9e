#pragma once
// Shared pieces of the world tests: a recording view, a view that fails, and small bodies.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Delone.h"
#include "core/GeometryTypes.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace worldtest {

// A view that records the notifications it gets and the model objects it shows, and forgets an
// object when told to delete it from its scene.
class RecordingMirror : public TMirrorWnd {
 public:
  RecordingMirror(TWorld& world, bool sceneWindow) : world_(&world), scene_(sceneWindow) {
    world.AddMirror(this);
  }
  ~RecordingMirror() override {
    if (world_ != nullptr) world_->RemoveMirror(this);
  }

  bool IsSceneWindow() const override { return scene_; }
  void RepaintMirror() override { ++repaints; }
  void RebuildMirror() override { ++rebuilds; }
  void RenderMirror() override { ++renders; }
  void DeleteObjectFromScene(const TWorldBasis* obj) override {
    ++deletes;
    std::erase(shown, obj);
    if (SelectedSound == obj) SelectedSound = nullptr;
  }
  void AddBodyToScene(TBody* body) override { shown.push_back(body); }
  void AddSoundToScene(TSoundObj* sound) override { shown.push_back(sound); }
  void AddMicrofToScene(TMicrofObj* microf) override { shown.push_back(microf); }
  void AddDeloneToScene(TDelone* field) override { shown.push_back(field); }
  void ForgetSelectedObjects() override {
    ++forgets;
    SelectedSound = nullptr;
  }
  void ShowTracePath(const TAXYZ& path) override { tracePath = path; }
  // A closed view leaves its world and no longer refers to it.
  void CloseMirror() override {
    ++closes;
    if (world_ != nullptr) world_->RemoveMirror(this);
    world_ = nullptr;
  }
  // Shows any model object (a face, a vertex...) as the scene window's pick marks do.
  void Show(const TWorldBasis* obj) { shown.push_back(obj); }

  int repaints = 0;
  int rebuilds = 0;
  int renders = 0;
  int deletes = 0;
  int forgets = 0;
  int closes = 0;
  std::vector<const TWorldBasis*> shown;
  const TWorldBasis* SelectedSound = nullptr;
  // The path of a trace's step as the view was last told it.
  TAXYZ tracePath;

 private:
  TWorld* world_;
  bool scene_;
};

// A scene window whose every notification fails.
class ThrowingMirror : public RecordingMirror {
 public:
  explicit ThrowingMirror(TWorld& world) : RecordingMirror(world, true) {}
  void RepaintMirror() override { throw std::runtime_error("repaint failed"); }
  void RebuildMirror() override { throw std::runtime_error("rebuild failed"); }
  void RenderMirror() override { throw std::runtime_error("render failed"); }
  void DeleteObjectFromScene(const TWorldBasis*) override { throw std::runtime_error("delete failed"); }
  void ForgetSelectedObjects() override { throw std::runtime_error("forget failed"); }
};

// A closed box from min to max as twelve outward-facing triangles (sides kind 0, bottom 1, top 2).
inline void AddBoxFaces(TBody& body, const TXYZ& min, const TXYZ& max) {
  const TXYZ p[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                     {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                     {max.x, max.y, max.z}, {min.x, max.y, max.z}};
  const int faces[12][4] = {{0, 2, 1, kFaceBottom}, {0, 3, 2, kFaceBottom}, {4, 5, 6, kFaceTop},
                            {4, 6, 7, kFaceTop},    {0, 1, 5, kFaceSide},   {0, 5, 4, kFaceSide},
                            {1, 2, 6, kFaceSide},   {1, 6, 5, kFaceSide},   {2, 3, 7, kFaceSide},
                            {2, 7, 6, kFaceSide},   {3, 0, 4, kFaceSide},   {3, 4, 7, kFaceSide}};
  for (const auto& f : faces) body.AddFace(p[f[0]], p[f[1]], p[f[2]], static_cast<std::uint8_t>(f[3]));
}

inline std::unique_ptr<TBody> MakeBox(std::uint8_t tip, const TXYZ& min, const TXYZ& max) {
  auto body = std::make_unique<TBody>(tip);
  AddBoxFaces(*body, min, max);
  body->SetBoundBox(false);
  return body;
}

}  // namespace worldtest
