#pragma once
// The sheets of the older print layout window: its page settings and its legend, scale bar,
// frame and free texts.

#include <string>
#include <vector>

class IProxyAction;
class TProxyProperties;

namespace print2d {

class TPlotObject;
class TPrint2DPlot;

// What the print layout window offers its sheets.
class IPrint2DHost {
 public:
  virtual ~IPrint2DHost() = default;
  // The page whose settings, lists and items the sheets edit.
  virtual TPrint2DPlot& Page() = 0;
  // Redraws the page.
  virtual void DrawAll() = 0;
  // The window's "Обновить сцену".
  virtual IProxyAction* RefillObjects() = 0;
};

// Makes the page's redraw the engine's operation after every accepted edit.
void AttachPrint2DHost(TProxyProperties& engine, IPrint2DHost& host);

// The page's settings (no object: label heights and the shown value of points, isoline labels,
// isolines and fill, each block only while the page shows points, sources or fields), or the rows
// of a legend, the scale bar, the frame or a free text of the page. Every bound row redraws the
// page. Only a legend's sheet becomes the engine's object and builder.
void AddPrint2DObjToProxy(TProxyProperties& engine, IPrint2DHost& host, TPlotObject* Obj);

// The 22 values a calculation point's label may add: the nine bands, the equivalent and the
// maximum level, by day (0 to 10) and by night (11 to 21).
const std::vector<std::string>& MicValueList();

}  // namespace print2d
