#pragma once
// Pieces of the scene-window tests: builders that record what the window asks of them and make
// the scene objects the window's refresh walks (a cube per object, its Tag telling the look it
// was drawn in), and a shell and an object tree that record what the window asks of them.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolygonBody.h"

namespace scenetest {

// Every builder call, as "AddBody", "RedrawBody", ... in order, with the model objects.
struct TBuilderLog {
  std::vector<std::string> calls;
  std::vector<const void*> objects;
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

inline TSceneNode* AddCube(TSceneNode* parent, TTagObject tag, bool visible) {
  TSceneNode* cube = parent->AddNewChild(TSceneNodeKind::DummyCube);
  cube->TagObject = tag;
  cube->Visible = visible;
  return cube;
}

// Builders that log each call and make a cube per model object under the cube the window
// walks; a body's cube takes Tag 1 when drawn selected and 0 otherwise.
inline TSceneBuilders RecordingBuilders(TBuilderLog& log) {
  TSceneBuilders b;
  const auto note = [&log](const char* call, const void* object) {
    log.calls.emplace_back(call);
    log.objects.push_back(object);
  };
  b.RedrawBody = [note](TSceneViewForm&, TBody* body, TSceneNode* cube) {
    note("RedrawBody", body);
    cube->DeleteChildren();
    cube->Tag = body->Selected ? 1 : 0;
    cube->AddNewChild(TSceneNodeKind::Mesh)->TagObject = body;
  };
  b.AddBody = [note, redraw = b.RedrawBody](TSceneViewForm& form, TBody* body) {
    note("AddBody", body);
    body->NeedRebuild = false;
    redraw(form, body, AddCube(form.Tree.WorldCube, body, body->Visible));
  };
  b.AddPolygonBody = [note](TSceneViewForm& form, TPolygonBody* object) {
    note("AddPolygonBody", object);
    AddCube(form.Tree.WorldCube, object, object->Visible);
  };
  b.RedrawPolygonBody = [note](TSceneViewForm&, TPolygonBody* object, TSceneNode* cube) {
    note("RedrawPolygonBody", object);
    cube->Tag = object->Selected ? 1 : 0;
  };
  b.AddSound = [note](TSceneViewForm& form, TSoundObj* sound) {
    note("AddSound", sound);
    AddCube(form.Tree.SoundCube, sound, sound->Visible);
  };
  b.RedrawSound = [note](TSceneViewForm&, TSoundObj* sound, TSceneNode*) { note("RedrawSound", sound); };
  b.AddMicrof = [note](TSceneViewForm& form, TMicrofObj* microf) {
    note("AddMicrof", microf);
    AddCube(form.Tree.SoundCube, microf, microf->Visible);
  };
  b.RedrawMicrof = [note](TSceneViewForm&, TMicrofObj* microf, TSceneNode*) { note("RedrawMicrof", microf); };
  b.AddRaster = [note](TSceneViewForm& form, TGLSRaster* raster) {
    note(raster->Visible ? "AddRaster(shown)" : "AddRaster(hidden)", raster);
    TSceneNode* plane = form.Tree.WorldCube->AddNewChild(TSceneNodeKind::Plane);
    plane->TagObject = raster;
    plane->Visible = false;
  };
  b.AddSolarDiagramm = [note](TSceneViewForm& form, TMeanSolarDiagramm* diagram) {
    note("AddSolarDiagramm", diagram);
    AddCube(form.Tree.SolarCube, diagram, diagram->Visible);
  };
  b.RedrawSolarDiagramm = [note](TSceneViewForm&, TMeanSolarDiagramm* d, TSceneNode*) {
    note("RedrawSolarDiagramm", d);
  };
  b.AddDXF = [note](TSceneViewForm&, TDXFObject* drawing) { note("AddDXF", drawing); };
  b.RedrawDXF = [note](TSceneViewForm&, TDXFObject* drawing, TSceneNode*) { note("RedrawDXF", drawing); };
  b.AddDelone = [note](TSceneViewForm& form, TDelone* field) {
    note("AddDelone", field);
    AddCube(form.Tree.SoundCube, field, field->Visible);
  };
  b.RedrawDelone = [note](TSceneViewForm&, TDelone* field, TSceneNode*) { note("RedrawDelone", field); };
  b.DrawDistances = [note](TSceneViewForm&) { note("DrawDistances", nullptr); };
  return b;
}

// The main window as the scene windows see it. Closing a world asks as the shell does and,
// when the world is one of its own, frees it.
class RecordingShell : public ISceneShell {
 public:
  void SetActiveWorld(TWorld* world) override {
    calls.push_back("SetActiveWorld");
    activeWorld = world;
  }
  void FillWndComboBox() override { calls.push_back("FillWndComboBox"); }
  bool QueryCloseWorld(TWorld* world) override {
    calls.push_back("QueryCloseWorld");
    if (world->Saved) return true;
    const platform::Answer answer =
        platform::UI().AskYesNoCancel("Сохранить изменения в проекте \"" + world->Name + "\"?");
    if (answer == platform::Answer::Cancel) return false;
    if (answer == platform::Answer::Yes) {
      calls.push_back("Save");
      world->Saved = true;
    }
    return true;
  }
  void CloseWorld(TWorld* world) override {
    calls.push_back("CloseWorld");
    closedWorld = world;
    for (auto it = worlds.begin(); it != worlds.end(); ++it) {
      if (it->get() == world) {
        worlds.erase(it);
        break;
      }
    }
  }
  void SetCameraButtons(bool is2D) override {
    calls.push_back(is2D ? "Buttons2D" : "Buttons3D");
    button2DDown = is2D;
  }
  TScreenRect WindowArea() const override { return {0, 120, 1200, 700}; }

  TWorld* NewWorld(const std::string& name) {
    worlds.push_back(std::make_unique<TWorld>());
    worlds.back()->Name = name;
    return worlds.back().get();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::unique_ptr<TWorld>> worlds;
  TWorld* activeWorld = nullptr;
  TWorld* closedWorld = nullptr;
  bool button2DDown = false;
};

class RecordingGuide : public ISceneGuide {
 public:
  void FillGuide(TMirrorWnd*) override { ++fills; }
  void ExpandGuide(TMirrorWnd*) override { ++expands; }
  void FillVerts() override {}
  void FillEdges() override {}
  void ReAddValuseList() override {}
  void DrawWorlds() override {}
  bool DXFPageActive() const override { return false; }
  TMirrorWnd* SenderWnd() const override { return sender; }
  void SetSenderWnd(TMirrorWnd* s) override { sender = s; }
  int Top() const override { return 120; }
  int Width() const override { return 300; }

  int fills = 0;
  int expands = 0;
  TMirrorWnd* sender = nullptr;
};

// Frees windows closed meanwhile (their deletion is posted).
inline void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A scene window of the world as the shell opens one: made, registered, active, bound, built.
inline TSceneViewForm* OpenSceneWindow(TWorld& world, const TSceneBuilders& builders, TBody* body = nullptr) {
  auto* form = new TSceneViewForm;
  form->Builders = builders;
  world.AddMirror(form);
  world.ActiveWnd = form;
  form->SetCurWorld(&world, body, nullptr);
  form->PrepareWorld();
  return form;
}

}  // namespace scenetest
