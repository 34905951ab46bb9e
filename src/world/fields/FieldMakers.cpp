// Building calculated fields: flat fields inside a drawn polygon, vertical cross-sections along a
// drawn line, fields draped over the relief, the facade and roof fields of a building and the
// field over the floor of a room (with TBody::AddBodyDelone and TRoom::MakeRoomDelone, the
// commands of a building and a room).

#include "world/fields/FieldMakers.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Delone.h"
#include "core/Offsets.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/FailurePoints.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldCalc.h"
#include "world/fields/FieldInclusions.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"
#include "world/queries/WorldQueries.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kFieldPromptCaption = "Триангуляция";
constexpr const char* kStepPrompt = "Введите шаг триангуляции в метрах";
constexpr const char* kFieldsNotBuilt = "Не удалось построить поля:\n";
constexpr double kNewFieldAlfaBlend = 0.7;
constexpr double kNewFieldIsolinesStep = 5;
// A room field's outline lies this far inside the room's outline.
constexpr double kRoomFieldInset = 0.1;
const TXYZ kUp{0, 0, 1};

// The build-options items of a new field.
enum FieldBuildOption { kCalculate = 0, kSaveThenCalculate = 1, kOnlySave = 2 };

// The text of an input box captioned "Триангуляция"; none when the person cancels.
std::optional<std::string> AskFieldText(const std::string& prompt, const std::string& proposal) {
  std::string value = proposal;
  if (!platform::InputQuery(kFieldPromptCaption, prompt, value)) return std::nullopt;
  return value;
}

// The number of the text; none, after "Неправильно введено число!", when it is not one.
std::optional<double> FieldNumber(const std::string& text) {
  try {
    return CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage("Неправильно введено число!");
    return std::nullopt;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::optional<double> AskFieldNumber(const std::string& prompt, const std::string& proposal) {
  const std::optional<std::string> text = AskFieldText(prompt, proposal);
  if (!text) return std::nullopt;
  return FieldNumber(*text);
}

// The outline with every z replaced.
TAXYZ AtHeight(TAXYZ poly, double z) {
  for (TXYZ& p : poly) p.z = z;
  return poly;
}

// Ground this little above a node still counts as under it, not over it.
constexpr double kOnGround = 0.01;

// How much of a flat field lies below the relief's surface: the nodes under the ground and the
// highest ground over them.
struct TFieldUnderGround {
  int hidden = 0;
  double highestGround = 0;
};

TFieldUnderGround FieldUnderGround(const TWorld& world, const TDelone& dl) {
  TFieldUnderGround under;
  const TBody* relief = world.Relief;
  if (relief == nullptr) return under;
  const double top = relief->BoundBox[1].z + 1;
  const double bottom = relief->BoundBox[0].z - 1;
  for (int i = 0; i < dl.NodesList.Count(); ++i) {
    const TXYZ& p = dl.NodesList[i]->Coord3D;
    if (p.z + kOnGround >= relief->BoundBox[1].z) continue;
    TXYZ ground;
    if (!TWorldQueries(world).CheckReliefOnLine(MakeXYZ(p.x, p.y, top), MakeXYZ(p.x, p.y, bottom), ground))
      continue;
    if (ground.z <= p.z + kOnGround) continue;
    under.highestGround = under.hidden == 0 ? ground.z : std::max(under.highestGround, ground.z);
    ++under.hidden;
  }
  return under;
}

// A flat field's height counts from the project's zero, not from the ground: where the relief
// rises above it the field runs under the ground, calculated but hidden in the scene. The person
// is told, with the way to a field over the ground.
void TellFieldUnderGround(const TDelone& dl, double height, const TFieldUnderGround& under) {
  const std::string highest = FormatFloat("0.##", under.highestGround);
  std::string text = "Поле " + dl.Name + " на высоте " + FormatFloat("0.##", height) +
                     " м местами лежит ниже поверхности рельефа, которая поднимается до " + highest + " м: " +
                     std::to_string(under.hidden) + " из " + std::to_string(dl.NodesList.Count()) +
                     " узлов поля под землёй, и в сцене поле там не видно.\n\r"
                     "Высота поля отсчитывается от нулевой отметки проекта, а не от земли; ";
  text += dl.DataFieldType == kFieldNoise ? "поле на заданной высоте над рельефом строит «Расчёт 3D поля»."
                                          : "над землёй всё поле будет на высоте больше " + highest + " м.";
  platform::ShowMessage(text);
}

void SetNewFieldLook(const TWorld& world, TDelone& dl) {
  dl.ColorShemeIDX = world.Params.ColorShemeIDX;
  dl.AlfaBlend = kNewFieldAlfaBlend;
  dl.Visible = true;
  if (world.SoundCommander != nullptr) FieldSoundParams(dl) = world.SoundCommander->SoundParams;
}

void IncludeBodiesInNewField(TWorld& world, TDelone& dl) {
  const std::array<TXYZ, 3> plane = FieldPlanePoints(dl);
  for (const auto& body : world.WBodyes) {
    if (!body->Visible) continue;
    // The relief is always cut: its box may lie wholly outside a field over it.
    if (body->BodyTip != kBodyRelief && !BodyBoxReachesField(*body, dl)) continue;
    IncludeBodyCuts(dl, *body, plane, TSectionTest::Built);
  }
  dl.AddObjects();
}

TDelone* EnterNewField(TWorld& world, std::unique_ptr<TDelone> owned) {
  TDelone* dl = owned.get();
  const int groupID = dl->TWorldBasis::GroupID;
  world.DeloneList.push_back(std::move(owned));
  dl->CreateIndex = static_cast<int>(world.DeloneList.size()) - 1;
  TDeloneGroup* group = groupID >= 1 && groupID < static_cast<int>(world.DeloneGroups.size())
                            ? world.DeloneGroups[static_cast<size_t>(groupID)]
                            : world.DeloneGroups.front();
  group->AddItemToGroup(dl, false);
  world.ActiveDelone = dl;
  dl->IsolinesStep = kNewFieldIsolinesStep;
  dl->ShowIsolines = dl->ShowColorField = dl->ShowLegend = true;
  dl->ShowTriangs = dl->NeedRedraw = false;
  dl->Name = "#" + std::to_string(world.DeloneList.size());
  world.AddDeloneToScenes(dl);
  return dl;
}

void OfferFieldBuildOptions(TWorld& world, TDelone* dl) {
  switch (platform::ChooseFieldBuildOption()) {
    case kCalculate:
      OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false));
      RefreshDelone(world);
      break;
    case kSaveThenCalculate:
      platform::MainWindow().SaveDelone();
      OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false));
      platform::MainWindow().ResaveThisDelone(dl);
      RefreshDelone(world);
      break;
    case kOnlySave:
      InitDeloneNamesVals(world, dl);
      platform::MainWindow().SaveDelone();
      break;
    default:
      // Closed without OK: the field stays built and uncalculated.
      break;
  }
}

}  // namespace

TDelone* AddNewDelone(TWorld& world, const TAXYZ& Poly, const TXYZ& Normal, double XAng, int DFType, double initialStep) {
  const bool stepAsked = initialStep <= 0;
  double step = initialStep;
  if (stepAsked) {
    const std::optional<double> asked = AskFieldNumber(kStepPrompt, "5");
    if (!asked) return nullptr;
    step = *asked;
  }
  if (Poly.empty()) return nullptr;
  auto owned = std::make_unique<TDelone>();
  owned->DataFieldType = DFType;
  {
    platform::ScopedWaitNotice notice;
    if (!owned->SetLimits(Poly, step, Poly.front(), Normal, XAng)) return nullptr;
    SetNewFieldLook(world, *owned);
    // Only noise fields take the bodies in.
    if (DFType == kFieldNoise) IncludeBodiesInNewField(world, *owned);
    owned->PrepareNodesToWorld();
    owned->OptimizeByFlips();
  }
  TDelone* dl = EnterNewField(world, std::move(owned));
  if (stepAsked) {
    OfferFieldBuildOptions(world, dl);
  } else {
    OfferToSaveFieldRun(CalcFieldByKind(world, dl, dl->DataFieldType, false));
    dl->NeedResave = true;
    RefreshDelone(world);
  }
  world.Saved = false;
  return dl;
}

void AddHorDelone(TWorld& world, const TAXYZ& Poly, int DFType) {
  const std::optional<double> height = AskFieldNumber("Введите высоту поля в метрах", "1.5");
  if (!height) return;
  const TDelone* dl = AddNewDelone(world, AtHeight(Poly, *height), kUp, 0, DFType, 0);
  if (dl != nullptr) {
    const TFieldUnderGround under = FieldUnderGround(world, *dl);
    if (under.hidden > 0) TellFieldUnderGround(*dl, *height, under);
  }
  world.Saved = false;
}

void AddVertDelone(TWorld& world, const TAXYZ& Poly, int DFType) {
  const std::optional<std::string> lowText = AskFieldText("Введите высоту нижней границы разреза, м", "0");
  if (!lowText) return;
  const std::optional<std::string> topText = AskFieldText("Введите высоту верхней границы разреза, м", "30");
  if (!topText) return;
  const std::optional<double> low = FieldNumber(*lowText);
  if (!low) return;
  const std::optional<double> top = FieldNumber(*topText);
  if (!top || Poly.size() < 2) return;
  const TXYZ& A = Poly[0];
  const TXYZ& B = Poly[1];
  const TAXYZ outline = {MakeXYZ(A.x, A.y, *low), MakeXYZ(B.x, B.y, *low), MakeXYZ(B.x, B.y, *top),
                         MakeXYZ(A.x, A.y, *top)};
  AddNewDelone(world, outline, RightNormal2D(A, B), 0, DFType, 0);
}

TDelone* Add3dDelone(TWorld& world, const TAXYZ& Poly) {
  const std::optional<double> height = AskFieldNumber("Введите высоту поля над рельефом в метрах", "1.5");
  if (!height) return nullptr;
  const TAXYZ outline = AtHeight(Poly, 0);
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step || outline.empty()) return nullptr;
  world.Saved = false;
  auto owned = std::make_unique<TDelone>();
  owned->is3D = true;
  owned->UnderHeight = *height;
  owned->Restore3DProc = [&world](TDelone& field) { UpDeloneToRelief(world, field); };
  {
    platform::ScopedWaitNotice notice;
    if (world.Relief == nullptr) return nullptr;
    if (!owned->SetLimits(outline, *step, outline.front(), kUp, 0)) return nullptr;
    SetNewFieldLook(world, *owned);
    owned->ReliefRibs = ReliefRibsInField(*owned, *world.Relief);
    owned->AddObjects();
    owned->OptimizeByFlips();
    owned->ResetBoundPoly();
    owned->PrepareNodesToWorld();
  }
  TDelone* dl = EnterNewField(world, std::move(owned));
  // A draped field is always a noise field.
  OfferFieldBuildOptions(world, dl);
  return dl;
}

void AddBodyDelone(TWorld& world, TBody* b) {
  if (b == nullptr) return;
  const std::optional<double> offset = AskFieldNumber("Введите отступ поля от здания в метрах", "0.5");
  if (!offset) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step) return;
  const TAXYZ outline = OffsetPolylineSimple(b->DownBound, *offset, false);

  auto* group = world.DeloneGroups.front()->AddChildGroup<TDeloneGroup>(&world);
  group->GroupName = "Поля здания " + b->Name;
  world.DeloneGroups.push_back(group);
  group->GroupID = static_cast<int>(world.DeloneGroups.size()) - 1;

  std::optional<std::filesystem::path> folder;
  if (!world.FileName.empty() && platform::AskYes("Сохранить поля фасадов в каталог проекта?"))
    folder = std::filesystem::path(world.FileName).parent_path();

  // Each field goes into the building's group and, with a saving folder, into its own file.
  const auto file = [&](TDelone* dl, const std::string& name) {
    dl->Name = name;
    group->AddItemToGroup(dl, false);
    if (!folder) return;
    dl->FileName = (*folder / ("calc_" + name + ".HGD")).string();
    platform::MainWindow().ResaveThisDelone(dl);
  };

  const double zlow = b->BoundBox[0].z;
  const double ztop = b->BoundBox[1].z + *offset;
  // The facades and the roof, each with the field's name; a field that cannot be built is named
  // to the person after the others are built.
  std::vector<std::pair<TAXYZ, TXYZ>> planes;
  std::vector<std::string> names;
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    const TXYZ& P = outline[i];
    const TXYZ& Q = outline[i + 1];
    planes.push_back({{MakeXYZ(P.x, P.y, zlow), MakeXYZ(Q.x, Q.y, zlow), MakeXYZ(Q.x, Q.y, ztop), MakeXYZ(P.x, P.y, ztop)},
                      RightNormal2D(P, Q)});
    names.push_back(b->Name + "_фасад #" + std::to_string(i + 1));
  }
  planes.push_back({AtHeight(outline, ztop), kUp});
  names.push_back(b->Name + "_крыша");

  std::vector<std::string> notBuilt;
  std::size_t built = 0;
  try {
    for (std::size_t i = 0; i < planes.size(); ++i) {
      platform::FailurePoint(platform::TFailurePoint::FacadeField);
      TDelone* dl = AddNewDelone(world, planes[i].first, planes[i].second, 0, 0, *step);
      if (dl == nullptr) {
        notBuilt.push_back(names[i]);
        continue;
      }
      file(dl, names[i]);
      ++built;
    }
  } catch (const std::exception& error) {
    throw std::runtime_error("Поля здания " + b->Name + " построены не все (" + std::to_string(built) + " из " +
                             std::to_string(planes.size()) + "): " + error.what());
  }
  if (!notBuilt.empty()) platform::ShowMessage(std::string(kFieldsNotBuilt) + JoinLines(notBuilt));
}

void AddRoomDelone(TWorld& world, TRoom* Room) {
  if (Room == nullptr) return;
  const std::optional<double> height = AskFieldNumber("Введите высоту поля над полом помещения в метрах", "1.5");
  if (!height) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "2");
  if (!step) return;
  TAXYZ outline = OffsetPolyline(Room->Perimeter.empty() ? Room->GetPerimeter() : Room->Perimeter,
                                 kRoomFieldInset, true);
  for (TXYZ& p : outline) p.z += *height;
  TDelone* dl = AddNewDelone(world, outline, kUp, 0, kFieldNoiseInRoom, *step);
  if (dl == nullptr) return;
  const TFloor* floor = Room->ParentFloor;
  const TBody* body = floor != nullptr ? floor->ParentBody : nullptr;
  dl->Name = "Поле в помещении " + Room->Name + "(" + (body != nullptr ? body->Name : std::string()) + "_" +
             (floor != nullptr ? floor->Name : std::string()) + ")";
  AddToSelection(world, dl, false, true);
  platform::MainWindow().RefreshObjectTree();
}

void TBody::AddBodyDelone() {
  if (ParentWorld != nullptr) ::AddBodyDelone(*ParentWorld, this);
}

void TRoom::MakeRoomDelone() {
  if (TWorld* world = ParentWorld()) AddRoomDelone(*world, this);
}
