#pragma once
// The builders of the scene objects of each model kind: what the scene build, the rebuild, the
// refresh and the window's Add operations call to make and redraw the scene objects of bodies,
// polygon bodies, sources, calculation points, rasters, sun-path diagrams, DXF drawings and
// calculated fields, and the two render events drawn from the model every frame.
//
// A scene window takes a copy of the process-wide table when it is created (SceneBuilders(),
// which holds the window's own operations for every kind that has them) and may be given another one
// (tests record the calls). An entry left empty builds nothing: the window shows only what has
// a builder.

#include <functional>

class TSceneViewForm;
class TSceneNode;
class TBody;
class TPolygonBody;
class TSoundObj;
class TMicrofObj;
class TGLSRaster;
class TMeanSolarDiagramm;
class TDXFObject;
class TDelone;
struct TSceneRenderContext;

struct TSceneBuilders {
  template <typename T>
  using Add = std::function<void(TSceneViewForm&, T*)>;
  // Redraws the model object; the node is its scene object when the caller knows it, else null
  // (the builder looks it up).
  template <typename T>
  using Redraw = std::function<void(TSceneViewForm&, T*, TSceneNode*)>;
  using Render = std::function<void(TSceneViewForm&, TSceneRenderContext&)>;

  Add<TBody> AddBody;
  Add<TPolygonBody> AddPolygonBody;
  Add<TSoundObj> AddSound;
  Add<TMicrofObj> AddMicrof;
  Add<TGLSRaster> AddRaster;
  Add<TMeanSolarDiagramm> AddSolarDiagramm;
  Add<TDXFObject> AddDXF;
  Add<TDelone> AddDelone;
  // Makes the distance lines of the world again.
  std::function<void(TSceneViewForm&)> DrawDistances;

  Redraw<TBody> RedrawBody;
  Redraw<TPolygonBody> RedrawPolygonBody;
  Redraw<TSoundObj> RedrawSound;
  Redraw<TMicrofObj> RedrawMicrof;
  Redraw<TDelone> RedrawDelone;
  Redraw<TMeanSolarDiagramm> RedrawSolarDiagramm;
  Redraw<TDXFObject> RedrawDXF;

  // Set, these draw instead of the window's own overlay of GLDirect and its legend and border
  // of the active field (GLDirectOpenGL2).
  Render DirectRender;
  Render LegendAndBorderRender;
};

// The table new scene windows start from.
TSceneBuilders& SceneBuilders();
