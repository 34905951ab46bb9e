#pragma once
// A scene window with the program's own builders over a world whose box is 0..100 m on every
// axis (100 m onto the 20-unit cube, SK 0.2), and look-ups of the scene objects it made.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <vector>

#include "views/scene/SceneBuilders.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/Architect.h"

namespace scenetest {

// Every node of that kind below the node, in drawing order.
inline std::vector<const TSceneNode*> NodesOf(const TSceneNode& node, TSceneNodeKind kind) {
  std::vector<const TSceneNode*> found;
  ForEachDescendant(node, [&](const TSceneNode& n) {
    if (n.Kind() == kind) found.push_back(&n);
  });
  return found;
}

// The texts of the text nodes below the node, in drawing order.
inline std::vector<std::string> TextsOf(const TSceneNode& node) {
  std::vector<std::string> texts;
  ForEachDescendant(node, [&](const TSceneNode& n) {
    if (n.Kind() == TSceneNodeKind::FlatText || n.Kind() == TSceneNodeKind::AbsoluteHUDText ||
        n.Kind() == TSceneNodeKind::HUDText)
      texts.push_back(n.Text().Text);
  });
  return texts;
}

inline TSceneNode* ChildTagged(const TSceneNode& parent, const TWorldBasis* object) {
  for (const auto& child : parent.Children())
    if (child->TagObject.Is(object)) return child.get();
  return nullptr;
}

// The draw calls of what draw paints inside one overlay frame of an 800 x 600 view of the window.
inline std::vector<TPainterCall> OverlayDraws(TSceneViewForm& form, const std::function<void(TSceneViewForm&)>& draw) {
  TRecordingScenePainter painter;
  const TSceneProjection projection(*form.Tree.GLCamera1, 800, 600);
  TSceneRenderContext rci{painter, projection};
  TSceneViewForm::TOverlayFrame frame(form, rci);
  draw(form);
  return painter.CallsOf(TPainterCall::Kind::Draw);
}

inline void ExpectColor(const TVector4f& c, float r, float g, float b, float a, float tolerance = 1e-3f) {
  EXPECT_NEAR(c.x, r, tolerance);
  EXPECT_NEAR(c.y, g, tolerance);
  EXPECT_NEAR(c.z, b, tolerance);
  EXPECT_NEAR(c.w, a, tolerance);
}

class SceneObjectsWorld {
 public:
  explicit SceneObjectsWorld(TWorld& world) : world_(world) {}
  ~SceneObjectsWorld() {
    if (form_) {
      world_.RemoveMirror(form_.data());
      delete form_.data();
    }
  }
  // The window, opened at the first call over the world as it stands then.
  TSceneViewForm& Form() {
    if (!form_) {
      world_.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
      world_.BoundDelta = 100;
      form_ = OpenSceneWindow(world_, SceneBuilders());
    }
    return *form_;
  }

 private:
  TWorld& world_;
  QPointer<TSceneViewForm> form_;
};

}  // namespace scenetest
