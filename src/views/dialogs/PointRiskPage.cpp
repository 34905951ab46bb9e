#include "views/dialogs/PointRiskPage.h"

#include <utility>

namespace {

// Belongs to the UI thread, like the dialogs that use it.
TPointRiskPageMaker& InstalledMaker() {
  static TPointRiskPageMaker maker;
  return maker;
}

}  // namespace

const TPointRiskPageMaker& PointRiskPageMaker() {
  return InstalledMaker();
}

TPointRiskPageMaker InstallPointRiskPage(TPointRiskPageMaker maker) {
  return std::exchange(InstalledMaker(), std::move(maker));
}
