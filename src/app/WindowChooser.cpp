/*
 * Builds the chooser's list in one pass over the worlds and their views, composing each item's
 * text from the kind the describer reports.
 */
#include "app/WindowChooser.h"

#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"

TChooserList ChooserItems(const std::vector<TWorld*>& worlds, const TWorld* activeWorld,
                          const TViewDescriber& describe) {
  TChooserList list;
  for (TWorld* world : worlds) {
    int number = 0;
    for (TMirrorWnd* view : Mirrors(*world)) {
      // Counted before the kind is known, so a skipped view still uses up a number: a scene,
      // another view and a sheet give #1 and #3.
      ++number;
      const TViewDescription description = describe(*view);
      TChooserItem item;
      item.world = world;
      item.view = view;
      switch (description.kind) {
        case TViewKind::BuildingScene:
          item.text = "Сцена:" + world->Name + "; здание:" + description.buildingName;
          break;
        case TViewKind::Scene:
          item.text = "Сцена:" + world->Name + "; окно #" + std::to_string(number);
          break;
        case TViewKind::Sheet:
          item.text = "Сцена:" + world->Name + "; окно #" + std::to_string(number);
          item.image = 1;
          break;
        case TViewKind::Other:
          continue;
      }
      list.items.push_back(item);
      // The index of the item just added; selected stays -1 when the active view got no item.
      if (world == activeWorld && view == world->ActiveWnd) list.selected = static_cast<int>(list.items.size()) - 1;
    }
  }
  return list;
}
