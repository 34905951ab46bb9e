#pragma once
// The page "Риски" of the calculation point dialog: the point's health risks, a window of the
// risk subsystem. That subsystem installs its maker when the program starts, so the dialog does
// not build on it; with no maker installed the page stays empty.

#include <functional>

class QWidget;
class TMicrofObj;

class IPointRiskPage {
 public:
  virtual ~IPointRiskPage() = default;
  // The widget the dialog lays out on its page.
  virtual QWidget* PageWidget() = 0;
  // Binds the point and reads its levels; nothing without a point.
  virtual void SetRiskMic(TMicrofObj* point) = 0;
  // Lets go of the point, which may go once the dialog lets go of it.
  virtual void ReleaseRiskMic() = 0;
  // Recalculate the risks from the point's levels, after they changed.
  virtual void CalcRecurseRisks() = 0;
  virtual void CalcOtherRisks() = 0;
};

// Makes the page as a child of parent, which owns it.
using TPointRiskPageMaker = std::function<IPointRiskPage*(QWidget* parent)>;

// The maker in force; empty until one is installed.
const TPointRiskPageMaker& PointRiskPageMaker();
// Installs a maker (an empty one uninstalls) and returns the one it replaces.
TPointRiskPageMaker InstallPointRiskPage(TPointRiskPageMaker maker);
