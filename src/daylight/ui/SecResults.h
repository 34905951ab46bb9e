#pragma once
// The ray sections table "Сечения" of one window: a row per facade part and sky sector of its own
// copy of the window record (TRaySectionsTable). Clicking a row picks that sector for every 3D view
// of the world. The table closes when an object its record refers to is deleted.

#include <QWidget>

#include "daylight/GapRays.h"
#include "world/PurgeListener.h"

class QTableWidget;
class TWorld;

class TSecResultsForm : public QWidget, public IPurgeListener {
  Q_OBJECT

 public:
  // The table of the world's views (the active world when the tree opens it).
  explicit TSecResultsForm(TWorld* world, QWidget* parent = nullptr);
  ~TSecResultsForm() override;

  void FillGapRay(const TGapRays& gr);
  // Picks the selected row's sector and hands the record to the world's 3D views.
  void GridClick();

  QTableWidget* Grid = nullptr;
  TGapRays GapRays;
  TWorld* CurWorld = nullptr;

  void ObjectsPurged(const TFreedObjects& freed) override;
  void WorldClosing(const TWorld& world) override;

 private:
  void Forget();
};
