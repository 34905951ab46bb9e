#pragma once
// The group "Параметры расчёта" of the noise calculation parameters, built once for the two
// sheets that show it: the world's acoustics sheet, where a person edits the parameters the next
// calculation takes, and a noise field's sheet, which shows read-only the copy the field keeps of
// the parameters it was calculated with. The two show different rows and captions of the same
// parameters; which sheet a row belongs to is told beside the row.

#include "views/kit/ProxyProperties.h"

class TWorld;
struct TSoundCalcParams;

namespace calcparamssheets {

// The world's parameters, editable, with the commander's label switch and default backgrounds
// that reach the calculation points; the group opens with the sheet.
void AddWorldCalcParams(TProxyProperties& engine, TWorld& world);
// A noise field's own copy of the parameters, every row read-only; the group starts closed.
void AddFieldCalcParams(TProxyProperties& engine, TSoundCalcParams& params);

}  // namespace calcparamssheets
