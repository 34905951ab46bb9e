#pragma once
// What the colour-scheme window does to the program's scheme list, without the window: the
// checks of a new scheme, the protection and deletion of schemes with the positions every
// stored reference is moved to, and what "Выбрать" gives to the object that asked.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ShellServices.h"

class TBody;
class TDelone;
class TDeloneGroup;
class TGDIPPlot;
class TGPDrawingLegend;
class TWorld;

namespace palette {

inline constexpr const char* kMinValueNotNumber = "Минимальное значение должно быть числом!";
inline constexpr const char* kStepNotPositive = "Шаг схемы не может быть меньше или равен нулю!";
inline constexpr const char* kMinValueNotMultiple = "Минимальное значение должно быть кратно шагу схемы!";
inline constexpr const char* kCannotDeleteDefault = "Нельзя удалить цветовую схему Default!";
inline constexpr const char* kCannotDeleteRelief = "Нельзя удалить цветовую схему Relief!";
inline constexpr const char* kDeleteQuestion = "Вы действительно хотите удалить эту цветовую схему?";
inline constexpr const char* kDefaultShemeName = "Default";
inline constexpr const char* kReliefShemeName = "Relief";
// Where the two protected schemes stand in a list that names neither of them.
inline constexpr int kDefaultShemePosition = 0;
inline constexpr int kReliefShemePosition = 7;
inline constexpr TColor kWhite = 0xFFFFFF;

// The name offered for a new scheme in a list of count schemes: its position to be.
std::string NewShemeName(std::size_t count);

// The scheme the new-scheme dialog describes, or the message that refuses it.
struct TNewShemeCheck {
  std::optional<platform::TColorSheme> sheme;
  std::string message;
};
// Reads the minimum and the step (tolerant conversion), checks the step is positive and the
// minimum a whole number of steps (within 1e-9 of a step, so 0.3 with 0.1 passes). The scheme
// has one white colour.
TNewShemeCheck CheckNewSheme(const std::string& name, const std::string& stepText, const std::string& minText);

// The value of colour i of the scheme.
double ShemeRowValue(const platform::TColorSheme& sheme, std::size_t i);

// The message refusing to delete the scheme at position, none when it may go. "Default" and
// "Relief" are protected by name; by their usual positions only when no scheme bears the name.
std::optional<std::string> DeletionRefusal(const std::vector<platform::TColorSheme>& schemes, int position);

// Where a stored position p stands after the scheme at deleted went: later ones move up, one
// that named the deleted scheme falls back to the first.
int PositionAfterDeletion(int p, int deleted);

using TPositionMap = std::function<int(int)>;

// Moves every scheme position the world stores: its own, its bodies', fields' and field groups'.
void RemapWorldShemes(TWorld& world, const TPositionMap& map);
// Moves the scheme positions of the sheet's legends, nested ones included.
void RemapSheetShemes(TGDIPPlot& sheet, const TPositionMap& map);

// A window that shows scheme positions of its own (a sheet or print layout editor) follows a
// deletion through this; the program finds it among the views of its worlds.
class IColorShemeUser {
 public:
  virtual ~IColorShemeUser() = default;
  virtual void RemapColorShemes(const TPositionMap& map) = 0;
};

// What the window needs of the program.
class IColorShemeHost {
 public:
  virtual ~IColorShemeHost() = default;
  // The program's schemes, edited in place.
  virtual std::vector<platform::TColorSheme>& Schemes() = 0;
  virtual int CurrentSheme() const = 0;
  virtual void SetCurrentSheme(int position) = 0;
  // Writes the schemes not marked Deleted; false (the reason shown) when nothing was written.
  virtual bool SaveSchemes() = 0;
  // Reads the schemes back as stored.
  virtual void LoadSchemes() = 0;
  // Moves every stored position in the open worlds and their windows.
  virtual void RemapStoredShemes(const TPositionMap& map) = 0;
  // The world whose fields and bodies are redrawn after a choice.
  virtual TWorld* ActiveWorld() const = 0;
};

// Deletes the scheme at position after the checks and the question: marks it, saves, reads the
// list back and moves every stored position and the current scheme. A save that fails leaves
// the scheme in place, unmarked, and nothing moved. The position to show afterwards (the scheme
// that followed, or the new last), none when nothing was deleted.
std::optional<int> DeleteSheme(IColorShemeHost& host, int position);

// The main window's current scheme, asked for by "Палитра".
struct TCurrentShemeTarget {};
// The object that asked for a scheme.
using TShemeTarget = std::variant<std::monostate, TCurrentShemeTarget, TWorld*, TDeloneGroup*, TDelone*, TBody*,
                                  TGPDrawingLegend*>;

// Gives the scheme at position to the target ("Выбрать"): the current scheme, a world, a field
// group and all its fields, a field (refreshed, object tree refilled) or a body (redrawn, tree
// refilled) only when its scheme changes, a sheet legend.
void ApplyChosenSheme(IColorShemeHost& host, const TShemeTarget& target, int position);

}  // namespace palette
