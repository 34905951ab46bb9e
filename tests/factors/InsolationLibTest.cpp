#include <gtest/gtest.h>

#include <memory>

#include "factors/InsolationLib.h"
#include "world/Architect.h"

namespace {

TEST(InsolationManager, TheDiagramListOwnsItsDiagrams) {
  TWorld world;
  TInsolationManager& manager = *world.SolarManager;
  TMeanSolarDiagramm* first = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  TMeanSolarDiagramm* second = manager.AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  EXPECT_EQ(manager.AddDiagramm(nullptr), nullptr);
  EXPECT_EQ(manager.DiagrammsCount(), 2);
  EXPECT_EQ(first->ParentWorldObj, &world);
  EXPECT_EQ(first->Manager, &manager);
  EXPECT_EQ(manager.GetDiagramm(1), second);
  EXPECT_EQ(manager.GetDiagramm(2), nullptr);
  EXPECT_EQ(manager.GetDiagramm(-1), nullptr);

  TMeanSolarDiagramm stranger;
  EXPECT_FALSE(manager.DeleteDiagramm(&stranger)) << "not the manager's to free";
  EXPECT_TRUE(manager.DeleteDiagramm(first));
  EXPECT_EQ(manager.DiagrammsCount(), 1);
  EXPECT_EQ(manager.GetDiagramm(0), second);
  EXPECT_FALSE(manager.DeleteDiagramm(nullptr));
}

}  // namespace
