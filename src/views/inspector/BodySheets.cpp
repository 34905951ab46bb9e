// The sheets of bodies: relief, buildings with their common property records, roads, screens,
// forest strips and ground areas; and of the polygon and polyline outlines of forests, roads and
// screens.

#include <optional>
#include <string>

#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/CompositeSourceCommands.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "views/inspector/GuideHost.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/ObjectDialogs.h"
#include "views/inspector/SurfaceRowGroups.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/FieldCommands.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/RoadSound.h"

// Fills the property inspector with rows for polygon outlines, polyline outlines and bodies. Each
// entry point gives BuildSheet the object, a named callback that calls the same entry point again,
// the world and objects the sheet is tied to, and a lambda that adds the rows. For a body that
// lambda makes a short-lived TBodySheet, picks a set of rows by BodyTip and then adds the closing
// rows. Rows are tied straight to fields of the object, and hooks hold raw pointers to it, so the
// object must outlive its sheet. Many hooks hand an edited common record on through one of the
// body's Apply methods.
void TProxyProperties::AddPolygonBodyToProxy(TPolygonBody* Obj) {
  BuildSheet(Obj, {"AddPolygonBodyToProxy", [this, Obj] { AddPolygonBodyToProxy(Obj); }},
             {Obj->ParentWorld, {Obj}}, [this, Obj] {
               AddRow(nullptr, ppkText, pptString, "Название")->Bind(Obj->Name);
               AddRow(nullptr, ppkFloat, pptFloat, "Высота, м")->Bind(Obj->Height);
             });
}

// Same scheme as the polygon sheet, with the owner in place of the height. The rebuild callback
// and the row lambda both capture the raw pointer, so neither may run after the outline is
// deleted.
void TProxyProperties::AddPolyLineBodyToProxy(TPolyLineBody* Obj) {
  BuildSheet(Obj, {"AddPolyLineBodyToProxy", [this, Obj] { AddPolyLineBodyToProxy(Obj); }},
             {Obj->ParentWorld, {Obj}}, [this, Obj] {
               AddRow(nullptr, ppkText, pptString, "Название")->Bind(Obj->Name);
               // Shown when the sheet is built, bound to nothing: an edit here changes no field.
               auto owner = AddRow(nullptr, ppkFloat, pptFloat, "Владелец");
               // The owner's name is copied as text while the sheet is built, so a later rename of
               // the owner shows here after the next build. An outline without a parent body shows
               // "нет".
               owner->Value = Obj->ParentBody != nullptr ? Obj->ParentBody->Name : "нет";
             });
}

// ---- The body sheet: one builder for every kind of body ------------------------------------------

namespace {

using namespace surfacerows;

// A helper that lives on the stack of the build lambda and is gone once the rows exist. Hooks made
// here must therefore capture the body, the engine or the world by pointer and leave out `this`; a
// hook that captured the sheet itself would dangle on the first edit.
struct TBodySheet {
  TProxyProperties& engine;
  TBody& body;
  // Operations of the body's world: the views' redraw.
  THook redraw;

  TRow Row(TProxyItem* parent, TPPKind kind, TPPType type, const std::string& caption) const {
    return engine.AddRow(parent, kind, type, caption);
  }
  // The value comes in by reference and is bound to the row, so pass a field that lives as long as
  // the sheet, not a local. Without a hook argument the row gets an empty one, and an edit then
  // runs no extra step from here. The row is returned so that callers can add an action to it.
  TRow Float(TProxyItem* parent, const std::string& caption, double& value, const THook& hook = {}) const {
    auto row = Row(parent, ppkFloat, pptFloat, caption);
    row->Bind(value);
    row->OnAfterChangeProc = hook;
    return row;
  }
  // The boolean twin of Float, with the same demands on the lifetime of the value and the same
  // empty hook by default.
  TRow Check(TProxyItem* parent, const std::string& caption, bool& value, const THook& hook = {}) const {
    auto row = Row(parent, ppkBoolean, pptBoolean, caption);
    row->Bind(value);
    row->OnAfterChangeProc = hook;
    return row;
  }
  // A read-only row with a button and a fixed text.
  TRow Command(const std::string& caption, const std::string& text, const THook& button,
               IProxyAction* action = nullptr) const {
    auto row = engine.AddFixedRow(nullptr, ppkDialog, pptString, caption, text);
    row->BtnProc = button;
    // May be null: callers whose button needs no follow-up action leave the argument out.
    row->Action = action;
    return row;
  }
  // Gives null when the engine has no guide host, so the colour and opacity rows that take this
  // action are then built without one.
  IProxyAction* RepaintBody() const {
    return engine.GuideHost != nullptr ? engine.GuideHost->RepaintBody() : nullptr;
  }
  // Turns a member operation of the body into a hook. The body's address and the member pointer
  // are copied into the closure, which keeps the hook independent of this sheet.
  THook Body(void (TBody::*operation)()) const {
    return [b = &body, operation] { (b->*operation)(); };
  }
  // The overload for free functions that take the body, such as the dialogs and commands. The type
  // of the argument picks between the two, so both kinds read alike where rows are made.
  THook Body(void (*operation)(TBody&)) const {
    return [b = &body, operation] { operation(*b); };
  }

  // The action for the name row is optional. The building sheet passes RefreshGuide, while the
  // road, screen, forest and ground sheets leave it null.
  void NameAndComment(IProxyAction* nameAction = nullptr) const {
    auto name = Row(nullptr, ppkText, pptString, "Название");
    name->Bind(body.Name);
    name->NameActions = {MainWindowAction("ZoomToSelection")};
    name->Action = nameAction;
    Row(nullptr, ppkText, pptString, "Комментарий")->Bind(body.Comment);
  }
  // The row is bound to BodyHeight, and after an edit the hook runs ChangeBodyHeight and passes
  // its outcome to TellEditOutcome, which is how the person hears of the result. RefreshBody is
  // attached as the row's action besides.
  void Height(const std::string& caption = "Высота, м") const {
    Float(nullptr, caption, body.BodyHeight, [b = &body] {
      TellEditOutcome(b->ChangeBodyHeight());
    })->Action = MainWindowAction("RefreshBody");
  }
  // The length is measured and formatted once, during the build, so it follows a change of the
  // geometry when the sheet is built again.
  void Length(const std::string& caption) const {
    engine.AddFixedRow(nullptr, ppkFloat, pptFloat, caption, FormatFloat("0.##", body.GetLineBodyLength()));
  }
  // Used by roads and screens as well, although the captions speak of a facade. The rows edit
  // GlobalWallProps, and the hook carries the edit on with ApplyGlobalWallProps.
  void FacadeDaylight() const {
    AddDaylightGroup(engine, nullptr, body.GlobalWallProps, TGroupStyle::Of(ppkExpand), "Материал фасада",
                     "Коэф.отр.фасада", Body(&TBody::ApplyGlobalWallProps));
  }

  void Relief() const;
  void Building() const;
  void Road() const;
  void Screen() const;
  void Forest() const {
    NameAndComment();
    Height();
  }
  void GroundArea() const;
  void Closing() const;

  // The common property groups of a building.
  void FacadeCommons() const;
  // The apply step is passed as a member pointer, so one builder can serve walls, floors and
  // ceilings. Record and apply step must belong together: a mismatched pair would edit one record
  // and push another.
  void RoomSurfaceCommons(const std::string& caption, TRoomWallProps& record, void (TBody::*apply)(),
                          bool width) const;
  void OpeningCommons() const;
};

// The body's "Цветовая схема": chosen in the colour-scheme window; the body takes the position
// the window shows when it closes, whatever button closed it.
void ChooseBodyColourScheme(TBody& body) {
  body.ColorShemeIDX = platform::MainWindow().ChooseColorSheme(&body, body.ColorShemeIDX).ShemeIDX;
}

// The road's "Добавить ИШ": the width is asked, then the source made with it.
void AddRoadSoundCommand(TBody& road) {
  // No question means that no width can be asked for, and the command ends before anything is
  // shown or changed.
  const std::optional<platform::TextQuestion> question = RoadSoundWidthQuestion(road);
  if (!question) return;
  // InputQuery starts from the proposed width and writes the typed text into this local, so a
  // cancelled dialog leaves the road as it was.
  std::string width = question->proposal;
  if (!platform::InputQuery(question->caption, question->prompt, width)) return;
  const TEditOutcome made = road.MakeRoadSound(width);
  if (made.done) {
    // The new source in the object tree, with its properties open.
    platform::MainWindow().RefreshObjectTree();
    platform::MainWindow().ShowSelectedObjectProperties();
  }
  // Told on success and failure alike, whereas the tree and the properties are refreshed just when
  // a source was made.
  TellEditOutcome(made);
}

// Looks up a scheme's name for display. The size is cast to int so that a negative index is
// compared as a signed number: with three schemes, 0 to 2 give names, while -1 and 3 give an empty
// text.
std::string ColourSchemeName(int index) {
  const auto& schemes = platform::Shell().ColorShemas();
  // A scheme index outside the list names no scheme.
  if (index < 0 || index >= static_cast<int>(schemes.size())) return {};
  return schemes[static_cast<std::size_t>(index)].ColorShemeName;
}

// Unlike the other kinds, relief gets no name or comment rows. Its sheet depends on the state at
// build time: the acoustics commander and its UseReliefG switch choose between a reflection group
// and the G rows, and the undo row needs a history.
void TBodySheet::Relief() const {
  auto verts = Row(nullptr, ppkInteger, pptInteger, "Вершин");
  // The count is given as a function that asks the body, not as a number taken now, so it can be
  // read again after the vertices change.
  verts->BindCount([b = &body] { return static_cast<int>(b->Verts.size()); });
  verts->NameActions = {MainWindowAction("SimplifyVerts")};
  Row(nullptr, ppkInteger, pptInteger, "Треугольников")->BindCount([b = &body] {
    return static_cast<int>(b->Faces.size());
  });
  auto scheme =
      Command("Цветовая схема", ColourSchemeName(body.ColorShemeIDX), Body(&ChooseBodyColourScheme));
  // Command sets the button but no change hook, so the redraw is added here for the time after a
  // new scheme has been chosen.
  scheme->OnAfterChangeProc = redraw;
  Check(nullptr, "Показывать структуру", body.ShowNonRegularRibs, redraw);
  TWorld* world = body.ParentWorld;
  // Both the world and its commander may be absent. The null pointer stands for either case, and
  // the two tests below rely on that.
  TSoundCommander* commander = world != nullptr ? world->SoundCommander.get() : nullptr;
  // Flipping this switch has to rebuild the sheet, because the condition below reads the same flag
  // to decide which rows exist.
  if (commander != nullptr)
    Check(nullptr, "Задавать G для поверхностей", commander->SoundParams.UseReliefG,
          [e = &engine] { e->ReAddValuseList(); });
  // With no commander there is no flag to read, so the plain reflection group is shown. For
  // example, a commander with UseReliefG on leads to the G rows; with it off, or without a
  // commander, the reflection group comes instead.
  if (commander == nullptr || !commander->SoundParams.UseReliefG) {
    AddReflectionGroup(engine, nullptr, "Коэф. звукоотражения",
                       body.GlobalWallProps.SoundProps.Reflection.Koef,
                       TGroupStyle::Of(ppkExpandDialog).Locked().Runs(Body(&TBody::ApplyGlobalWallProps)),
                       TReflectionHooks::Push);
  } else {
    auto g = Row(nullptr, ppkExpand, pptString, "Редактирование G (коэф.звукоотражения)");
    g->ReadOnly = true;
    g->ValueActions = {MainWindowAction("SetFaceEdit")};
    // The pairs hold pointers to the body's colours. The loop copies each pair, yet Bind still
    // receives the body's own field through the pointer; pairs of values would bind the rows to
    // temporaries.
    for (auto [caption, colour] : {std::pair{"Цвет при G, равном 0", &body.MinColor},
                                   std::pair{"Цвет при G, равном 1", &body.MaxColor}}) {
      auto row = Row(g.get(), ppkColor, pptInteger, caption);
      row->Bind(*colour);
      row->Action = RepaintBody();
    }
    auto alpha = Row(g.get(), ppkDropDownList, pptFloat, "Прозрачность для G");
    alpha->PickList = OpacityPickList();
    alpha->Bind(body.GAlpha);
    alpha->Action = RepaintBody();
  }
  // An empty history gives no row at all, so there is no undo to press when there is nothing to
  // undo. The number shown is the history's size at build time.
  if (!body.BodyGeometryHistory.empty()) {
    auto undo = engine.AddFixedRow(nullptr, ppkText, pptString, "Отмена изменений",
                                   std::to_string(body.BodyGeometryHistory.size()));
    undo->ValueActions = {MainWindowAction("UndoBodyAddPolygon")};
  }
  Command("Флип", {}, Body(&TBody::FlipRibs));
  AddDaylightGroup(engine, nullptr, body.GlobalWallProps, TGroupStyle::Of(ppkExpand), "Материал поверхности",
                   "Коэф.отр.поверхности", Body(&TBody::ApplyGlobalWallProps));
}

// A road has no height row; it offers commands to add a source and to lift the road above the
// relief instead.
void TBodySheet::Road() const {
  NameAndComment();
  Command("Добавить ИШ", "->", Body(&AddRoadSoundCommand));
  Command("Поднять над рельефом", "->", Body(&TBody::DoUp_DownPlEdges), MainWindowAction("RefreshBody"));
  // This group is given no apply hook, in contrast to the daylight group after it, which runs
  // ApplyGlobalWallProps on an edit.
  AddReflectionGroup(engine, nullptr, "Коэф. звукоотражения", body.GlobalWallProps.SoundProps.Reflection.Koef,
                     TGroupStyle::Of(ppkExpandDialog).Open(), TReflectionHooks::None);
  FacadeDaylight();
  AddParentObjectGroup(engine, body);
  Length("Длина дороги, м");
}

// The two faces of a screen live in separate records: the left side in GlobalWallProps, the right
// side in ShieldBackSideProps. Keep captions and records paired when adding rows.
void TBodySheet::Screen() const {
  NameAndComment();
  Height();
  // Absorption matters to this sheet just for a screen that stands in a room; outdoors each side
  // shows reflection alone.
  const bool inRoom = body.ParentRoom != nullptr;
  AddReflectionGroup(engine, nullptr, "Коэф. звукоотражения (левая сторона)",
                     body.GlobalWallProps.SoundProps.Reflection.Koef, TGroupStyle::Of(ppkExpandDialog).Open(),
                     TReflectionHooks::None);
  if (inRoom)
    AddAbsorptionGroup(engine, nullptr, "Коэф. звукопоглощения (левая сторона)",
                       body.GlobalWallProps.SoundProps.Absorption, TGroupStyle::Of(ppkExpandDialog), true);
  AddReflectionGroup(engine, nullptr, "Коэф. звукоотражения (правая сторона)",
                     body.ShieldBackSideProps.SoundProps.Reflection.Koef,
                     TGroupStyle::Of(ppkExpandDialog).Open(), TReflectionHooks::None);
  if (inRoom)
    AddAbsorptionGroup(engine, nullptr, "Коэф. звукопоглощения (правая сторона)",
                       body.ShieldBackSideProps.SoundProps.Absorption,
                       TGroupStyle::Of(ppkExpandDialog).Locked(), true);
  Length("Длина экрана, м");
  FacadeDaylight();
  AddParentObjectGroup(engine, body);
}

void TBodySheet::GroundArea() const {
  NameAndComment();
  // Not bound to Gval on purpose of the checks: the row carries text, and the typed text goes to
  // ChangeGVal, which can refuse it. Binding the number directly would bypass that step.
  auto g = Row(nullptr, ppkText, pptString, "Значение G (от 0 до 1)");
  g->Value = FormatFloat("0.##", body.Gval);
  g->OnAfterChangeValProc = [b = &body](const std::string& text) {
    // A conversion error is caught here so that it does not escape into the inspector's edit
    // handling. Other exceptions still pass through.
    try {
      TellEditOutcome(b->ChangeGVal(text));
    } catch (const EConvertError&) {
      // A text that is no number is refused as a number out of range is.
      platform::ShowMessage("Нужно ввести число в диапазоне от 0 до 1");
    }
  };
  g->Action = MainWindowAction("RefreshBody");
}

// Runs after the rows of every kind, including kinds the switch does not know, which thus still
// get colour and opacity. Relief is left out of those two because it has its own colour rows.
void TBodySheet::Closing() const {
  if (body.BodyTip != kBodyRelief) {
    auto colour = Row(nullptr, ppkColor, pptInteger, "Цвет");
    colour->Bind(body.FaceColor);
    colour->Action = RepaintBody();
    auto alpha = Row(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
    alpha->PickList = OpacityPickList();
    alpha->Bind(body.Alfa);
    alpha->Action = RepaintBody();
  }
  TWorld* world = body.ParentWorld;
  // The order of the tests matters: the world and then the commander must be known to exist before
  // the parameters are read.
  if (world != nullptr && world->SoundCommander != nullptr &&
      world->SoundCommander->SoundParams.ManualCreateComplexSounds)
    Command("Создать комплексные источники для всех помещений", "-->", Body(&MakeComplexSounds),
            MainWindowAction("RefreshGuide"));
}

// Own rows of the building come first, then the common records for facade, inner walls, floors,
// ceilings and openings, each with its own apply method.
void TBodySheet::Building() const {
  NameAndComment(MainWindowAction("RefreshGuide"));
  Float(nullptr, "Высота основания здания, м", body.Body0Height, Body(&TBody::ChangeBody0Height))->Action =
      MainWindowAction("RefreshBody");
  Height("Высота здания, м");
  auto fields = Row(nullptr, ppkDialog, pptString, "Карта шума на фасадах");
  fields->BtnProc = Body(&AddBodyDeloneCommand);
  fields->Action = MainWindowAction("RefreshGuide");
  auto floors = Row(nullptr, ppkDialog, pptInteger, "Этажи");
  // The number of storeys cannot be typed; it changes through the ManageFloors button of the same
  // row.
  floors->ReadOnly = true;
  // Without storeys the row shows nothing rather than a count of none.
  if (!body.Floors.empty()) floors->BindCount([b = &body] { return static_cast<int>(b->Floors.size()); });
  floors->BtnProc = Body(&ManageFloors);
  // Offered just when there are storeys at build time, as there are no outlines to remake
  // otherwise.
  if (!body.Floors.empty()) {
    auto remake = Row(nullptr, ppkDialog, pptString, "Обновить контуры этажей");
    remake->BtnProc = Body(&TBody::RemakeFloors);
    remake->Action = MainWindowAction("RefreshBody");
  }
  FacadeCommons();
  RoomSurfaceCommons("Общие свойства для внутренних стен", body.GlobalRoomWallProps,
                     &TBody::ApplyGlobalRoomWallProps, true);
  RoomSurfaceCommons("Общие свойства для пола помещений", body.GlobalRoomFloorProps,
                     &TBody::ApplyGlobalRoomFloorProps, false);
  RoomSurfaceCommons("Общие свойства для потолка помещений", body.GlobalRoomUpFloorProps,
                     &TBody::ApplyGlobalRoomUpFloorProps, false);
  OpeningCommons();
  AddParentObjectGroup(engine, body);
  engine.AddFixedRow(nullptr, ppkFloat, pptFloat, "Периметр нижнего основания, м",
                     FormatFloat("0.##", body.BodyPerimeter));
}

// Thickness, daylight and reflection share one hook, so an edit of any of them hands the whole
// facade record on through ApplyGlobalWallProps.
void TBodySheet::FacadeCommons() const {
  const THook apply = Body(&TBody::ApplyGlobalWallProps);
  TWallProps& record = body.GlobalWallProps;
  auto group = AddStyledGroup(engine, nullptr, "Общие свойства для внешних стен", TGroupStyle::Of(ppkExpand));
  Float(group.get(), "Толщина, м", record.Width, apply);
  // Bound without a hook: ticking the box changes the record's flag and does not start the apply
  // step.
  Check(group.get(), "Особые свойства", record.NoDefault);
  AddDaylightGroup(engine, group.get(), record, TGroupStyle::Of(ppkExpand), "Материал фасада",
                   "Коэф.отр.фасада", apply);
  AddReflectionGroup(engine, group.get(), "Коэф. звукоотражения", record.SoundProps.Reflection.Koef,
                     TGroupStyle::Of(ppkExpandDialog).Runs(apply), TReflectionHooks::Push);
  // Facade walls absorb only inside a room of another building.
  if (body.ParentRoom != nullptr)
    AddAbsorptionGroup(engine, group.get(), "Коэф. звукопоглощения", record.SoundProps.Absorption,
                       TGroupStyle::Of(ppkExpandDialog).Locked(), true);
}

// Builds one group for a record of room surfaces. The thickness row appears for inner walls, whose
// call passes true, and is left out for floors and ceilings.
void TBodySheet::RoomSurfaceCommons(const std::string& caption, TRoomWallProps& record,
                                    void (TBody::*apply)(), bool width) const {
  const THook push = Body(apply);
  auto group = AddStyledGroup(engine, nullptr, caption, TGroupStyle::Of(ppkExpand));
  if (width) Float(group.get(), "Толщина, м", record.Width, push);
  Check(group.get(), "Особые свойства", record.NoDefault);
  AddDaylightGroup(engine, group.get(), record, TGroupStyle::Of(ppkExpandDialog).Open(), "Материал отделки",
                   push);
  // One style serves reflection, insulation and absorption, so an edit in any of these band groups
  // runs the same push.
  const TGroupStyle bands = TGroupStyle::Of(ppkExpandDialog).Runs(push);
  AddAcousticGroup(engine, group.get(), record.SoundProps,
                   {.Group = TGroupStyle::Of(ppkExpandDialog).Open(),
                    .Reflection = bands,
                    .Insulation = bands,
                    .Absorption = bands});
}

void TBodySheet::OpeningCommons() const {
  const THook push = Body(&TBody::ApplyGlobalGapProps);
  TGapProps& record = body.GlobalGapProps;
  auto group = AddStyledGroup(engine, nullptr, "Общие свойства для проёмов", TGroupStyle::Of(ppkExpand));
  Check(group.get(), "Особые свойства", record.NoDefault);
  auto daylight = AddStyledGroup(engine, group.get(), "КЕО", TGroupStyle::Of(ppkExpandDialog));
  // The daylight method is read once from the world's parameters, with 0 standing in when the body
  // has no world. It is handed to the row builder by value, so a later change of method needs a
  // new build.
  const int method = body.ParentWorld != nullptr ? body.ParentWorld->Params.KEOParams.CalcMethod : 0;
  AddGapDaylightRows(engine, daylight.get(), record, TGapDaylightRows::Pushing(push, method));
  const TGroupStyle bands = TGroupStyle::Of(ppkExpandDialog).Runs(push);
  AddAcousticGroup(engine, group.get(), record.SoundProps,
                   {.Group = TGroupStyle::Of(ppkExpandDialog).Open().Locked(),
                    .Reflection = TGroupStyle::Of(ppkExpandDialog).Locked().Runs(push),
                    .Insulation = bands,
                    .Absorption = bands});
}

}  // namespace

void TProxyProperties::AddBodyToProxy(TBody* Obj) {
  TSheetBinding binding{Obj->ParentWorld, {Obj}};
  // A body that belongs to another one ties the sheet to both objects; a body without a parent is
  // tied to itself alone.
  if (Obj->ParentBody != nullptr) binding.Objects.push_back(Obj->ParentBody);
  BuildSheet(Obj, {"AddBodyToProxy", [this, Obj] { AddBodyToProxy(Obj); }}, std::move(binding), [this, Obj] {
    TBodySheet sheet{*this, *Obj, {}};
    // Without a world the redraw stays an empty hook. Rows copy it, so it may go away together
    // with the sheet.
    if (TWorld* world = Obj->ParentWorld) sheet.redraw = [world] { world->ReDrawMirrors(); };
    switch (Obj->BodyTip) {
      case kBodyRelief:
        sheet.Relief();
        break;
      case kBodyBuilding:
        sheet.Building();
        break;
      case kBodyRoad:
        sheet.Road();
        break;
      case kBodyScreen:
        sheet.Screen();
        break;
      case kBodyForest:
        sheet.Forest();
        break;
      case kBodyPorosity:
        sheet.GroundArea();
        break;
      default:
        break;
    }
    sheet.Closing();
  });
}
