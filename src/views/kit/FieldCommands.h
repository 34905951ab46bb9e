#pragma once
// The commands that build and calculate fields, with what they ask and tell: the numbers of a new
// field in input boxes captioned "Триангуляция" (Cancel, or a text that is not a number
// ("Неправильно введено число!"), ends a command before anything is made), the build options of a
// field whose step the person chose, whether to save the facade fields beside the project,
// whether to save a group's fields again after its recalculation; and the person's side of a
// field's run (TPersonFieldRunFeedback): its progress window, its messages and questions in
// dialogs, its saving through the main window's field saving. The fields themselves are built and calculated by the
// model (world/fields/FieldMakers.h, FieldCalc.h).
//
// Plain C++: no Qt.

#include <optional>
#include <string>
#include <utility>

#include "core/GeometryTypes.h"
#include "world/fields/FieldRunFeedback.h"

class TWorld;
class TBody;
class TRoom;
class TDelone;
class TDeloneGroup;

// The long work of a field's run and of a new field's laying out, as the person sees it named.
inline constexpr const char* kFieldRunWork = "Расчёт поля";
inline constexpr const char* kFieldBuildWork = "Построение поля";

// A field's run at the person's desk, the long work of that name («Расчёт поля»).
class TPersonFieldRunFeedback final : public platform::PersonFeedbackOf<IFieldRunFeedback> {
 public:
  explicit TPersonFieldRunFeedback(std::string work = kFieldRunWork)
      : platform::PersonFeedbackOf<IFieldRunFeedback>(std::move(work)) {}
  void ResaveField(TDelone& field) override;
  void SaveActiveField() override;
};

// A horizontal field inside the polygon: asks its height ("1.5") and step ("5"), builds it, offers
// the build options and tells when it lies partly under the relief.
void AddHorDeloneCommand(TWorld& world, const TAXYZ& Poly, int DFType);
// A vertical cross-section along the first two points: asks its lower ("0") and upper ("30")
// heights, then its step, builds it and offers the build options.
void AddVertDeloneCommand(TWorld& world, const TAXYZ& Poly, int DFType);
// A noise field draped over the relief: asks its height over the relief ("1.5") and step, builds
// it and offers the build options; null when nothing was made.
TDelone* Add3dDeloneCommand(TWorld& world, const TAXYZ& Poly);
// The facade and roof fields of the building: asks their offset from it ("0.5") and step, with a
// project file whether to save them beside it, builds and calculates them and names those that
// could not be built.
void AddBodyDeloneCommand(TBody& body);
// The noise field over the room's floor: asks its height over the floor ("1.5") and step ("2"),
// builds and calculates it.
void AddRoomDeloneCommand(TRoom& room);
// Recalculates every field of the group after asking whether to save them again after it.
void RecalcDeloneGroupCommand(TDeloneGroup& group);

// The name a new series of the field takes, asked until the field can take it: a refused name is
// told and another asked, a name there already is asked whether its data are written over, else
// another asked. None when the person cancelled.
std::optional<std::string> AskSeriesName(const TDelone& field, std::string name);
// Deletes the series after the person said yes; a series that cannot be deleted is told why.
// True when it was deleted.
bool AskSeriesDeletion(TDelone& field, const std::string& name);
