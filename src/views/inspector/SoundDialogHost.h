#pragma once
// What the sheets of the noise source dialog ask of the dialog that hosts their engines: the
// power header, the rebuilds, the direction of radiation (its two angles are bound by
// reference) and the dialog's actions, offered by name as row actions and icons.
//
// Actions by name: "RefreshSndView", "ShowSndKatalog", "ShowKorrScaleKatalog",
// "ShowGlushitelKatalog", "ShowDiagrammKatalog", "CalcDiametr", "AddLossAction",
// "DeleteLossAction", "AddVozduhovod", "DeleteVozduhovod", "AddGlushitel", "DeleteGlushitel",
// "AddPovorot", "DeletePovorot", "AddOtragenie", "DeleteOtragenie", "AddRazvetvlenie",
// "DeleteRazvetvlenie", "AddIzmenenie", "DeleteIzmenenie", "AddDirAngle", "AddDirStep", "DelDir".
// An element's delete action (and "DelDir") removes the element whose index is the Tag of the
// engine's last activated row; "CalcDiametr" recomputes the duct whose index is the Tag of the
// parent of the last validated row.

#include <string>

class IProxyAction;

class ISoundDialogHost {
 public:
  virtual ~ISoundDialogHost() = default;
  // Recomputes the source power and shows it in the dialog's header.
  virtual void FillLwHeader() = 0;
  // Recomputes the power and rebuilds the dialog's sheets.
  virtual void RefreshSndView() = 0;
  // Shows the source again from scratch.
  virtual void ResetSound() = 0;
  // Takes the catalogue category's titles after "Категория источника" changed.
  virtual void SetGroupName() = 0;
  // The direction of radiation from the two angles, and its default when directivity is switched on.
  virtual void ChangeDirAngle() = 0;
  virtual void InitSoundDirection() = 0;
  virtual double& HorizontalAngle() = 0;
  virtual double& VerticalAngle() = 0;
  // The dialog's action of that name; null when the dialog has none.
  virtual IProxyAction* DialogAction(const std::string& name) = 0;
};
