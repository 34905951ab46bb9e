// The node index of a field: whatever way its cells were laid out (as items came one by one, or
// once for a batch about to come), a box finds every item standing in it, once.

#include "core/DeloneGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/CommonFunctions.h"

namespace {

struct TItem {
  TXYZ p;
  TDeloneGridLink<TItem> link;
};

const TXYZ& ItemPlace(const TItem& i) {
  return i.p;
}

using TGrid = TDeloneGrid<TItem, &TItem::link, &ItemPlace>;

// Uniform over 1 km, or gathered round a few places (with a few standing on one spot).
std::vector<TXYZ> Places(bool clustered, int count, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1000);
  std::normal_distribution<double> spread(0, 3);
  std::vector<TXYZ> centres;
  for (int c = 0; c < 5; ++c) centres.push_back(MakeXYZ(u(rng), u(rng), 0));
  std::vector<TXYZ> out;
  for (int k = 0; k < count; ++k) {
    if (!clustered) {
      out.push_back(MakeXYZ(u(rng), u(rng), 0));
    } else if (k % 50 == 0) {
      out.push_back(centres[0]);
    } else {
      const TXYZ& c = centres[static_cast<size_t>(k) % centres.size()];
      out.push_back(MakeXYZ(c.x + spread(rng), c.y + spread(rng), 0));
    }
  }
  return out;
}

// How many times the box visits each item, against the items that stand in it.
void ExpectBoxFindsItsItems(const TGrid& grid, const std::vector<std::unique_ptr<TItem>>& filed, double x0,
                            double y0, double x1, double y1) {
  std::map<const TItem*, int> visits;
  grid.Visit(x0, y0, x1, y1, [&](TItem* t) { ++visits[t]; });
  for (const auto& [item, times] : visits) ASSERT_EQ(times, 1) << "an item visited twice";
  for (const auto& item : filed) {
    const bool in = item->p.x >= x0 && item->p.x <= x1 && item->p.y >= y0 && item->p.y <= y1;
    if (!in) continue;
    ASSERT_EQ(visits.count(item.get()), 1u) << "an item at " << item->p.x << ", " << item->p.y << " not found";
  }
}

}  // namespace

TEST(DeloneGrid, ABoxFindsEveryItemInItWhenTheCellsWereLaidOutForABatchAhead) {
  for (const bool clustered : {false, true}) {
    for (const bool ahead : {false, true}) {
      SCOPED_TRACE(std::string(clustered ? "clustered" : "uniform") + (ahead ? ", laid out ahead" : ""));
      std::mt19937 rng(clustered ? 5 : 6);
      TGrid grid;
      std::vector<std::unique_ptr<TItem>> filed;
      auto file = [&](const TXYZ& p) {
        filed.push_back(std::make_unique<TItem>());
        filed.back()->p = p;
        grid.Insert(filed.back().get());
      };
      for (const TXYZ& p : Places(clustered, 300, rng)) file(p);
      const std::vector<TXYZ> batch = Places(clustered, 3000, rng);
      if (ahead) grid.LayOutFor(batch);
      // The items filed before the layout are still found.
      for (const auto& item : filed)
        ExpectBoxFindsItsItems(grid, filed, item->p.x - 0.001, item->p.y - 0.001, item->p.x + 0.001,
                               item->p.y + 0.001);
      for (const TXYZ& p : batch) file(p);
      // Some items move, some go.
      std::uniform_real_distribution<double> shift(-0.02, 0.02);
      for (size_t k = 0; k < filed.size(); k += 7) {
        filed[k]->p.x += shift(rng);
        filed[k]->p.y += shift(rng);
        grid.Update(filed[k].get());
      }
      for (size_t k = 3; k < filed.size(); k += 11) grid.Erase(filed[k].get());
      std::erase_if(filed, [](const auto& item) { return item->link.slot < 0; });
      std::uniform_real_distribution<double> u(-10, 1010), size(0, 40);
      for (int q = 0; q < 300; ++q) {
        const double x = u(rng), y = u(rng);
        ExpectBoxFindsItsItems(grid, filed, x, y, x + size(rng), y + size(rng));
      }
      for (const auto& item : filed)
        ExpectBoxFindsItsItems(grid, filed, item->p.x - 0.001, item->p.y - 0.001, item->p.x + 0.001,
                               item->p.y + 0.001);
    }
  }
}
