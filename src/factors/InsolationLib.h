#pragma once
// Insolation of windows: the insolation diagram of one window or site point (TMeanSolarDiagramm)
// and the world's list of them (TInsolationManager), which owns the diagrams.
//
// What stands here is what the project file and the world use: the diagrams' settings and the
// manager's common settings, which it passes on to every diagram it holds. The sun's path and the
// ray casting come with the insolation calculation.

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;

// A new diagram's day of the year (21 April), latitude (degrees) and length of the rays drawn in
// the scene (m).
inline constexpr int kDefaultDiagDay = 111;
inline constexpr double kDefaultLat = 60;
inline constexpr double kDefaultSceneRayLength = 30;
// The colours of a met and a failed insolation norm.
inline constexpr TColor kDefaultGoodNormativColor = 32768;
inline constexpr TColor kDefaultBadNormativColor = 255;

class TMeanSolarDiagramm : public TWorldBasis {
 public:
  // A diagram computed for the point (the origin without one).
  explicit TMeanSolarDiagramm(const TXYZ& aPoint = {});
  const char* ClassName() const override { return "TMeanSolarDiagramm"; }
  // The window the diagram belongs to.
  void WalkReferences(TReferenceWalk& walk) override;

  std::string Name;
  // The point the diagram is computed for.
  TXYZ SolarPoint;
  int DiagDay = kDefaultDiagDay;
  double Lat = kDefaultLat;
  double SceneRayLength = kDefaultSceneRayLength;
  // The clock shift, hours.
  int DecretHours = 0;
  double TextHeight = 0;
  double LineWidth = 0;
  TColor TextColor = 0;
  TColor LineColor = 0;
  // The solar point is the person's, not the window's centre.
  bool UseManualSolarPoint = false;
  bool UseAutoHeight = false;
  // The window's wall limits the sky on that side.
  bool UseLeftWallBorder = false;
  bool UseRightWallBorder = false;
  bool UseNormativColors = false;
  // The window (opening of a room wall) the diagram belongs to; null for a free diagram.
  TWorldBasis* GapObj = nullptr;
  TWorld* ParentWorldObj = nullptr;
  class TInsolationManager* Manager = nullptr;
};

class TInsolationManager : public TWorldBasis {
 public:
  TInsolationManager();
  ~TInsolationManager() override;
  TInsolationManager(const TInsolationManager&) = delete;
  TInsolationManager& operator=(const TInsolationManager&) = delete;
  const char* ClassName() const override { return "TInsolationManager"; }

  TWorld* ParentWorldObj = nullptr;
  TColor GoodNormativColor = kDefaultGoodNormativColor;
  TColor BadNormativColor = kDefaultBadNormativColor;

  // The common settings; setting one passes the value on to every diagram held.
  int DiagDay() const { return diagDay_; }
  double Lat() const { return lat_; }
  double SceneRayLength() const { return sceneRayLength_; }
  int DecretHours() const { return decretHours_; }
  double TextHeight() const { return textHeight_; }
  double LineWidth() const { return lineWidth_; }
  TColor TextColor() const { return textColor_; }
  TColor LineColor() const { return lineColor_; }
  bool UseNormativColors() const { return useNormativColors_; }
  void SetDiagDay(int value);
  void SetLat(double value);
  void SetSceneRayLength(double value);
  void SetDecretHours(int value);
  void SetTextHeight(double value);
  void SetLineWidth(double value);
  void SetTextColor(TColor value);
  void SetLineColor(TColor value);
  void SetUseNormativColors(bool value);

  // Takes the diagram over (appended); it gets the manager's world and the manager. Returns the
  // listed diagram (null for none).
  TMeanSolarDiagramm* AddDiagramm(std::unique_ptr<TMeanSolarDiagramm> dg);
  int DiagrammsCount() const { return static_cast<int>(diagramms_.size()); }
  // The diagram at the index, null when the index is out of range.
  TMeanSolarDiagramm* GetDiagramm(int Index) const;
  // Takes the diagram out of the list and frees it; a diagram the manager does not hold is not
  // its to free and is left alone. True when it was freed.
  bool DeleteDiagramm(TMeanSolarDiagramm* dg);

 private:
  template <typename T>
  void PassOn(T TMeanSolarDiagramm::*field, T& own, T value);

  int diagDay_ = kDefaultDiagDay;
  double lat_ = kDefaultLat;
  double sceneRayLength_ = kDefaultSceneRayLength;
  int decretHours_ = 0;
  double textHeight_ = 0;
  double lineWidth_ = 0;
  TColor textColor_ = 0;
  TColor lineColor_ = 0;
  bool useNormativColors_ = false;
  std::vector<std::unique_ptr<TMeanSolarDiagramm>> diagramms_;
};
