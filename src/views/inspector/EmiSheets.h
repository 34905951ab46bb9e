#pragma once
// The sheets of the electromagnetic-field objects in the object tree: an antenna, an EMI
// calculation point with what every antenna it sees contributes, and the manager. Antenna edits
// rebuild the sheet, so that the gain in times and in dB always agree; edits that change what
// the scene draws repaint the world's scene windows.

class TProxyProperties;
class IProxyAction;
class TPointAntenna;
class TEmiCalcPoint;
class TEmiManager;

namespace emisheets {

// The antenna's name cell offers antennaFileOpen (the main window's "Загрузить диаграмму
// направленности") when given.
void AddAntennaToProxy(TProxyProperties& engine, TPointAntenna* Obj, IProxyAction* antennaFileOpen);
void AddEmiCalcPointToProxy(TProxyProperties& engine, TEmiCalcPoint* Obj);
void AddEmiManagerToProxy(TProxyProperties& engine, TEmiManager* Obj);

}  // namespace emisheets
