#pragma once
// What the noise source dialog does to its source, without the window: the texts of the power
// grid and of the levels at Ro, the duct path elements and measures added and deleted, the
// directivity inputs, the radiation direction from its two angles, the category's attributes
// after a catalogue pick, and the copy of properties between sources of one geometry kind.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TSoundObj;
struct TInitialSoundVals;
struct TOktavDirectivity;

// The kinds of element the dialog adds and deletes.
enum class TSoundElementList { Vozduhovod, Glushitel, Povorot, Otragenie, Razvetvlenie, Izmenenie, LossActions };

// "День" and "Ночь" rows of the power grid: Lw.Day.Okt and Lw.Night.Okt, "0.##".
std::array<std::array<std::string, 9>, 2> PowerGridTexts(const TSoundObj& snd);
// The levels at Ro of a transport source (day La, Lmax; night La, Lmax), "0.##"; none for another
// kind.
std::optional<std::array<std::string, 4>> RoLevelTexts(const TSoundObj& snd);

// Appends an element named by the list's prefix and its new count, with the list's defaults (a
// silencer and a measure cite item 0 of the commander's data sources). A second reflection is not
// added. True when an element was added.
bool AddSoundElement(TSoundObj& snd, TSoundElementList list);
// The question before an element of the list is deleted.
const char* DeleteElementQuestion(TSoundElementList list);
// Removes the element at index (the rest move up); false when no element has that index.
bool DeleteSoundElement(TSoundObj& snd, TSoundElementList list, int index);
int SoundElementCount(const TSoundObj& snd, TSoundElementList list);

// The texts of "Добавить угловое значение": the angle with its value in all nine bands. The
// message to show when a text is no number ("Неправильный ввод числа!"), else none.
std::optional<std::string> AddDirAngle(TOktavDirectivity& diagram, const std::string& angle, const std::string& value);
// "Добавить серию угловых значений": a step above 0 fills 0, step, ... up to 180 with zeros.
std::optional<std::string> AddDirStep(TOktavDirectivity& diagram, const std::string& step);

// The direction of radiation as plan angle (degrees from x, 0..360) and elevation (-90..90).
struct TDirectionAngles {
  double Horizontal = 0;
  double Vertical = 0;
};
TDirectionAngles DirectionAnglesOf(const TXYZ& direction);
// The unit direction of the two angles, written into the source.
TXYZ ChangeDirAngle(TSoundObj& snd, double horizontal, double vertical);
// A source that uses directivity with a zero direction radiates along x.
void InitSoundDirection(TSoundObj& snd);

// The category of the source's catalogue entry after a pick: its identifier and one attribute per
// used value, each named by that value's own title; none found: identifier 0 and no attributes.
void SetGroupName(TInitialSoundVals& data);

// The other sources of the commander the copy page offers: same geometry kind, not composite.
std::vector<TSoundObj*> CopyCandidates(const TSoundObj& snd);
// Option 0 copies the first checked source into snd, option 1 snd into every checked source (no
// geometry either way). Raises on failure.
void DoCopyOperation(TSoundObj& snd, int option, const std::vector<TSoundObj*>& checked);
