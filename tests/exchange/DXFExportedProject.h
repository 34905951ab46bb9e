#pragma once
// A small exported project for the tests of the files the program writes: a building, two
// calculation points with Cyrillic names, a field with one isoline and an insolation diagram with
// one sunlit run, exported as the project export does.

#include <memory>

#include "DXFTestSupport.h"
#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"

namespace dxftest {

// A world with a building, two calculation points with Cyrillic names and an insolation diagram,
// and a field with one isoline, exported as the project export does.
struct ExportedProject {
  ExportedProject() {
    world.WBodyes.push_back(bodytest::MakeBuilding(0, 0, 10, 5, 2, 9));
    world.WBodyes.back()->Visible = true;
    world.WBodyes.back()->FaceColor = 255;
    TSoundCommander& commander = *world.SoundCommander;
    commander.ShowMicNames = true;
    commander.ValueIndexForShow = 0;
    for (const char* name : {"Точка №1", "Школа"}) {
      commander.Microfs.push_back(std::make_unique<TMicrofObj>(&world));
      commander.Microfs.back()->Visible = true;
      commander.Microfs.back()->Name = name;
      commander.Microfs.back()->Coord = MakeXYZ(20, 30, 1.5);
      commander.Microfs.back()->Lp.Day.La = 54.26;
    }
    field.IsolinesStep = 0;
    field.Normal = MakeXYZ(0, 0, 1);
    field.Matrix3D = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    TIsoline& level = field.Isolines.emplace_back();
    level.val = 55;
    TSingleIsoline& piece = level.Lines.emplace_back();
    for (int k = 0; k < 12; ++k) piece.XY.push_back(MakeXYZ(k, 2 * k, 0));
    auto diagram = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(10, 2.5, 4));
    manager.AssignPropsToDiagramm(*diagram);
    manager.AddDiagramm(std::move(diagram))->Name = "Окно 1";
    THiddenSector sunlit;
    sunlit.begIdx = 480;
    sunlit.endIdx = 960;
    manager.GetDiagramm(0)->HiddenSectors = {sunlit};

    drawing.DXFColors = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0)};
    drawing.BoundBox = {MakeXYZ(-100, -100, 0), MakeXYZ(100, 100, 20)};
    drawing.MakeBuildingsLayer(world.WBodyes);
    drawing.MakeMicrofsLayer(commander.Microfs, 32768, 0.1);
    drawing.MakeDeloneLayer(&field, false);
    drawing.MakeInsolationLayer(&manager);
  }
  TWorld world;
  TDelone field;
  TInsolationManager manager;
  TDXFObject drawing;
};

}  // namespace dxftest
