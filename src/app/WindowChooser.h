#pragma once
// The window chooser of the main window: one item per view of every open world, in the order of
// the worlds and of their views, with the active world's active view selected.
//
// Plain C++: how a view is told apart (a scene of the whole world or of one building, a drawing
// sheet, another view) is asked of the window layer through the describer.

#include <functional>
#include <string>
#include <vector>

class TWorld;
class TMirrorWnd;

enum class TViewKind { Scene, BuildingScene, Sheet, Other };

struct TViewDescription {
  TViewKind kind = TViewKind::Other;
  // The building a building scene shows.
  std::string buildingName;
};

using TViewDescriber = std::function<TViewDescription(const TMirrorWnd& view)>;

struct TChooserItem {
  std::string text;
  // 0 for a scene, 1 for a drawing sheet.
  int image = 0;
  TWorld* world = nullptr;
  TMirrorWnd* view = nullptr;
};

struct TChooserList {
  std::vector<TChooserItem> items;
  // The item of the active world's active view; -1 for none.
  int selected = -1;
};

// "Сцена:<world>; здание:<building>" for a building scene, "Сцена:<world>; окно #<j>" for any
// other scene or a sheet (j the view's number in its world from 1); other views get no item.
TChooserList ChooserItems(const std::vector<TWorld*>& worlds, const TWorld* activeWorld,
                          const TViewDescriber& describe);
