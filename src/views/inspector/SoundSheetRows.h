#pragma once
// Row helpers of the noise source sheets and the sections the dialog's general sheet adds for a
// ventilation fan, its duct network and a transport flow (VentSheets.cpp, RoadSheets.cpp).

#include <functional>
#include <memory>
#include <string>

#include "noise/model/SoundValues.h"
#include "views/kit/ProxyProperties.h"

class TSoundObj;

namespace soundsheets {

using TRow = std::shared_ptr<TProxyItem>;

// A group bound to nothing whose value shows the summary of its children; collapsed.
TRow AddGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption);
// The nine band rows "31.5 Гц" ... "8000 Гц" (with a caption prefix) bound to the bands.
void AddBandRows(TProxyProperties& engine, TProxyItem* parent, TOktavArray& bands, bool readOnly,
                 const std::string& prefix = {});
// A group with the nine band rows under it.
TRow AddBandGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, TOktavArray& bands,
                  bool readOnly = false);
// Each row under the group bound to a real shows "—" while known(value) says the value stands for
// nothing (a band without a level or without data).
void ShowUnknownAsDash(TProxyProperties& engine, const TProxyItem& group, std::function<bool(double)> known);
// A read-only group of levels bound to the bands: a band without a level (0) shows "—".
TRow AddLevelBandGroup(TProxyProperties& engine, const std::string& caption, TOktavArray& bands);
// The correction scale group: its nine band rows, a band without data shown as "—" (the
// catalogue's scales hold such bands); a band typed in takes the number.
TRow AddScaleGroup(TProxyProperties& engine, const std::string& caption, TOktavArray& scale);
// A background level group: the nine bands, then its A-level "Эквивалентный, дБА", which follows
// from them and is never typed.
TRow AddBackgroundGroup(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, TSoundVals& vals,
                        bool readOnly = false);
// A read-only text row bound to nothing, showing text.
TRow AddFixedText(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, const std::string& text);
TRow AddFloat(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, double& value);
TRow AddText(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, std::string& value);
TRow AddCheck(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, bool& value);
// A drop-down list over an integer, entries "caption=value".
TRow AddIntList(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, std::int32_t& value,
                std::vector<std::string> picks);

// The name of the program's colour scheme at index; empty outside the list (a stored index may
// outlive the scheme it named).
std::string ColorShemeName(int index);

// The dialog's action of that name; null without a dialog or when it offers none.
IProxyAction* DialogAction(const TProxyProperties& engine, const std::string& name);
// The element group "   №<i+1>" with Tag i and the delete action as its icon.
TRow AddElementGroup(TProxyProperties& engine, TProxyItem* header, std::size_t index, const std::string& deleteAction);
// The header of an element array: its count as value, no summary, the add actions as icons.
TRow AddArrayHeader(TProxyProperties& engine, const std::string& caption, std::size_t count,
                    std::initializer_list<const char*> actions);

// The ventilation fan's rows followed by the duct network (input kind 4).
void AddVentRows(TProxyProperties& engine, TSoundObj& snd);
// The six groups of the duct network.
void AddDuctNetworkRows(TProxyProperties& engine, TSoundObj& snd);
// The rows of a transport flow (input kind 5).
void AddRoadRows(TProxyProperties& engine, TSoundObj& snd);

}  // namespace soundsheets
