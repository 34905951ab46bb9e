#pragma once
// Small bodies for the body tests: buildings rebuilt as prisms with their facade walls, relief
// grids, cross-edge runs of roads and screens, and sources and points attached to bodies.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/CommonFunctions.h"
#include "core/GeometryTypes.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"

namespace bodytest {

// A building standing on the plan rectangle (x0, y0)-(x1, y1) from z0 to z0 + height, made as the
// prism rebuild makes it: four side walls, a base and a roof wall.
inline std::unique_ptr<TBody> MakeBuilding(double x0, double y0, double x1, double y1, double z0,
                                           double height) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->DownBound = {MakeXYZ(x0, y0, z0), MakeXYZ(x1, y0, z0), MakeXYZ(x1, y1, z0), MakeXYZ(x0, y1, z0)};
  body->Body0Height = z0;
  body->BodyHeight = height;
  body->ReAddBodyFaces();
  return body;
}

inline TBody* AddBuilding(TWorld& world, double x0, double y0, double x1, double y1, double z0,
                          double height) {
  return world.AddBody(MakeBuilding(x0, y0, x1, y1, z0, height), false);
}

// A relief over an nx by ny grid of squares of the given size from the origin, each square split
// by its diagonal from the lower left corner; heights from the function of (x, y).
// Its bounds close it with the skirt under its four corners.
inline std::unique_ptr<TBody> MakeReliefGrid(int nx, int ny, double size,
                                             const std::function<double(double, double)>& height,
                                             std::uint8_t boundsKind = kBodyRelief) {
  auto relief = std::make_unique<TBody>(boundsKind);
  const auto at = [&](int i, int j) {
    const double x = i * size, y = j * size;
    return MakeXYZ(x, y, height(x, y));
  };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      relief->AddFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), kFaceRelief);
      relief->AddFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), kFaceRelief);
    }
  }
  relief->SetBoundBox(false);
  relief->BodyTip = kBodyRelief;
  return relief;
}

// The same grid left open: its bounds are taken before it becomes a relief, so no skirt closes
// it (the mesh tests of an open surface).
inline std::unique_ptr<TBody> MakeOpenReliefGrid(int nx, int ny, double size,
                                                 const std::function<double(double, double)>& height) {
  return MakeReliefGrid(nx, ny, size, height, kBodyPorosity);
}

inline double Flat(double, double) {
  return 0;
}

// The plan area of a triangle, and the summed plan area of a body's faces other than hidden ones
// (of those whose centroid lies inside the ring, when one is given).
inline double PlanArea(const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

inline double PlanArea(const TASimpleTr& triangles) {
  double area = 0;
  for (const TSimpleTr& t : triangles) area += PlanArea(t[0], t[1], t[2]);
  return area;
}

inline double VisiblePlanArea(const TBody& body, const TAXYZ* inside = nullptr) {
  double area = 0;
  for (const auto& f : body.Faces) {
    if (f->tip == kFaceHidden) continue;
    const TXYZ a = f->Nodes[0].v->pnt, b = f->Nodes[1].v->pnt, c = f->Nodes[2].v->pnt;
    const TXYZ centroid = MakeXYZ((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0);
    if (inside != nullptr && !PointInPolygon2D(*inside, centroid)) continue;
    area += PlanArea(a, b, c);
  }
  return area;
}

// A point source at p attached to the body (KeepParentBody as given), in the world's commander.
inline TSoundObj* AttachSound(TWorld& world, TBody& body, const TXYZ& p, bool keep) {
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = world.SoundCommander->Sounds.back().get();
  sound->SetPointGeometry(p);
  sound->ParentBody = &body;
  sound->KeepParentBody = keep;
  body.LinkedSounds.push_back(sound);
  return sound;
}

inline TMicrofObj* AttachMicrof(TWorld& world, TBody& body, const TXYZ& p, bool keep) {
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = world.SoundCommander->Microfs.back().get();
  microf->Coord = p;
  microf->ParentBody = &body;
  microf->KeepParentBody = keep;
  body.LinkedMicrofs.push_back(microf);
  return microf;
}

inline void MakeChild(TBody& parent, TBody& child, bool keep) {
  child.ParentBody = &parent;
  child.KeepParentBody = keep;
  parent.ChildBodyes.push_back(&child);
}

// A service that records messages, installed for the test's lifetime.
struct RecordedMessages {
  RecordedMessages() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }
  std::vector<std::string> Messages() const { return ui->Messages(); }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

}  // namespace bodytest
