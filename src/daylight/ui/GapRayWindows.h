#pragma once
// The object tree's command that shows a window's rays: with a room and one of its windows in the
// world's selection, the ray sections table and the drawings window of that window's record.

class QWidget;
class TWorld;
class TSecResultsForm;
class TPlotsForm;

struct TGapRayWindows {
  TSecResultsForm* Sections = nullptr;
  TPlotsForm* Drawings = nullptr;
};

// Both windows owned by owner, shown; the drawings window among the world's views. Nothing (both
// null) without a selected room and window of it, or when the room has no record of the window.
TGapRayWindows ShowGapRay(TWorld* world, QWidget* owner);
