// The ventilation fan's rows and the duct network of the noise source dialog's general sheet.

#include "noise/model/SoundObj.h"
#include "views/inspector/SoundSheetRows.h"

namespace soundsheets {

namespace {

// Lays out the sheet of a ventilation fan: its mode switches, then either catalogue levels or fan
// data, then the duct correction and the lists of network elements. The switches decide which rows
// are built, so they carry an action that refreshes the view. Catalogue levels show the inlet for
// a supply system or the outlet for an exhaust one, and the level to the surroundings unless the
// fan stands in a chamber. The element lists share one template that makes the header, the
// numbered groups and the name rows, while a small function per type adds the rest.
void AddCatalogueLevels(TProxyProperties& engine, TInitialSoundVals& data) {
  TNVent& vent = data.Vent;
  // No operation: the captions below follow at the next rebuild.
  AddCheck(engine, nullptr, "УЗМ А-корректированы", data.isAkorr);
  const char* unit = data.isAkorr ? ", дБА" : ", дБ";
  if (vent.isPritok) AddBandGroup(engine, nullptr, std::string(" УЗМ на входе") + unit, vent.KatIn);
  if (!vent.isPritok) AddBandGroup(engine, nullptr, std::string(" УЗМ на выходе") + unit, vent.KatOut);
  if (!vent.inVentkamera) AddBandGroup(engine, nullptr, std::string(" УЗМ к окружению") + unit, vent.KatOkr);
}

// Rows for calculating the levels from the fan's own data. Two of them, the peripheral speed and
// the noise criterion around the fan, appear only while useSP is off; hiding them does not clear
// the stored values.
void AddFanData(TProxyProperties& engine, TNVent& vent) {
  AddFloat(engine, nullptr, "Полное давление (H), кгс/м2", vent.H);
  AddFloat(engine, nullptr, "Расход (Q), м3/с", vent.Q);
  AddFloat(engine, nullptr, "Диаметр входного патрубка (D), мм", vent.D);
  if (!vent.useSP) AddFloat(engine, nullptr, "Окружная скорость (u), м/с", vent.u);
  AddFloat(engine, nullptr, "Размер выхлопного патрубка (a), мм", vent.a);
  AddFloat(engine, nullptr, "Размер выхлопного патрубка (b), мм", vent.b);
  AddFloat(engine, nullptr, "Критерий шумности со стороны нагнетания/всасывания (L), дБ", vent.L);
  if (!vent.useSP) AddFloat(engine, nullptr, "Критерий шумности вокруг вентилятора (Lв.в.), дБ", vent.Lvv);
  AddFloat(engine, nullptr, "Поправка на режим работы вентилятора, дБ", vent.dL);
  AddFloat(engine, nullptr, "Частота вращения вентилятора, об/мин", vent.n);
  AddBandGroup(engine, nullptr, "Поправка dL1 для разложения в спектр", vent.dL1);
}

// One group of the duct network: its header with the count and the add actions, then for each
// element a numbered group with its delete action, its name and the rows fill adds under it.
template <class TElement, class TFill>
void AddNetworkGroup(TProxyProperties& engine, const std::string& caption, std::vector<TElement>& elements,
                     std::initializer_list<const char*> addActions, const std::string& deleteAction,
                     TFill fill) {
  // The count and the groups below reflect the vector at the time of the call, so adding or
  // deleting an element calls for the rows to be built again.
  auto header = AddArrayHeader(engine, caption, elements.size(), addActions);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // The index numbers the group and has to match the element's place in the vector, which is why
    // the loop runs by index and not over the elements.
    auto group = AddElementGroup(engine, header.get(), i, deleteAction);
    AddText(engine, group.get(), "Название", elements[i].Name);
    // The fill function runs at once, inside this call, so the callers' lambdas may capture their
    // locals by reference. Of the element types, only the ducts use the index.
    fill(group.get(), elements[i], i);
  }
}

void AddDucts(TProxyProperties& engine, std::vector<TNVozduhovod>& ducts) {
  // Looked up once and shared by the width and height rows of all ducts.
  IProxyAction* calcDiametr = DialogAction(engine, "CalcDiametr");
  AddNetworkGroup(engine, " Воздуховоды", ducts, {"AddVozduhovod"}, "DeleteVozduhovod",
                  [&](TProxyItem* group, TNVozduhovod& duct, std::size_t i) {
                    AddFloat(engine, group, "Длина, м", duct.L);
                    auto shape = engine.AddRow(group, ppkDropDownList, pptInteger, "Тип поперечного сечения");
                    // The limits 0 and 1 must agree with the numbers after the sign in the pick
                    // list, here 0 for rectangular and 1 for round.
                    shape->BindByte(duct.CircleFlag, 0, 1);
                    shape->PickList = {"прямоугольное=0", "круглое=1"};
                    // A value row that also opens: it shows and takes the stored size, not a summary.
                    auto size = engine.AddRow(group, ppkExpand, pptFloat,
                                              "Размер поперечного сечения или диаметр, мм");
                    size->Bind(duct.Sechenie);
                    // Records which duct the size row belongs to by its position in the vector:
                    // the third duct gets 2.
                    size->Tag = static_cast<int>(i);
                    // The pairs hold pointers, so the rows are bound to the duct's own width and
                    // height although the pairs themselves are temporary. Both rows sit under the
                    // size row and run the CalcDiametr action.
                    for (auto [caption, value] :
                         {std::pair{"Ширина, мм", &duct.VWidth}, std::pair{"Высота, мм", &duct.VHeight}})
                      AddFloat(engine, size.get(), caption, *value)->Action = calcDiametr;
                  });
}

void AddSilencers(TProxyProperties& engine, std::vector<TNGlushitel>& silencers) {
  // The silencers' header has two ways to add an element, one of them through a catalogue; the
  // other lists have a single add action.
  AddNetworkGroup(engine, " Глушители", silencers, {"ShowGlushitelKatalog", "AddGlushitel"},
                  "DeleteGlushitel", [&](TProxyItem* group, TNGlushitel& silencer, std::size_t) {
                    AddFloat(engine, group, "Длина, м", silencer.L);
                    // The flag changes no row: the same bands are shown either way, and it states
                    // that they are meant per metre of length.
                    AddCheck(engine, group, "Указано удельное снижение на 1 пог. метр", silencer.useL);
                    AddBandGroup(engine, group, " Затухание шума, дБ", silencer.Val);
                  });
}

void AddBends(TProxyProperties& engine, std::vector<TNPovorot>& bends) {
  AddNetworkGroup(engine, " Повороты", bends, {"AddPovorot"}, "DeletePovorot",
                  [&](TProxyItem* group, TNPovorot& bend, std::size_t) {
                    auto kind = engine.AddRow(group, ppkDropDownList, pptInteger, "Тип поворота");
                    // The limits cover the five kinds listed below, numbered 0 to 4. A new kind
                    // needs both a pick and a higher limit, and the existing numbers must stay
                    // because they are what the record stores.
                    kind->BindByte(bend.PovorotTip, 0, 4);
                    kind->PickList = {"прямоугльный без облицовки=0",
                                      "прямоугольный с облицовкой до поворота=1",
                                      "прямоугольный с облицовкой после поворота=2",
                                      "прямоугольный с облицовкой до и после поворота=3",
                                      "прямоугльный с направляющими лопатками или плавный=4"};
                    AddFloat(engine, group, "Ширина поворота, мм", bend.D);
                  });
}

void AddReflections(TProxyProperties& engine, std::vector<TNOtragenie>& reflections) {
  AddNetworkGroup(engine, " Отражение", reflections, {"AddOtragenie"}, "DeleteOtragenie",
                  [&](TProxyItem* group, TNOtragenie& reflection, std::size_t) {
                    // One size serves both shapes: a round duct gives its diameter, another one
                    // the square root of its section. A duct of 200 by 800 mm has 160000 mm2 and
                    // is entered as 400.
                    AddFloat(engine, group, "Диаметр воздуховода или √ площади сечения, мм", reflection.D);
                    AddCheck(engine, group, "воздуховод выступает из стены", reflection.isFlare);
                  });
}

// The sections here are areas in square metres, while duct sizes elsewhere on the sheet are in
// millimetres: a main duct of 500 by 400 mm is entered as 0.2. F1 is the branch being calculated,
// F2 and F3 are the other ones, and all three rows are shown however many branches there are.
void AddBranchings(TProxyProperties& engine, std::vector<TNRazvetvlenie>& branchings) {
  AddNetworkGroup(engine, " Разветвление", branchings, {"AddRazvetvlenie"}, "DeleteRazvetvlenie",
                  [&](TProxyItem* group, TNRazvetvlenie& branching, std::size_t) {
                    AddFloat(engine, group, "Площадь (S) поперечного сечения магистрального воздуховода, м2",
                             branching.Fm);
                    AddFloat(engine, group, "S поперечного сечения рассматриваемого ответвления, м2",
                             branching.F1);
                    AddFloat(engine, group, "S поперечного сечения 2-го ответвления, м2", branching.F2);
                    AddFloat(engine, group, "S поперечного сечения 3-го ответвления, м2", branching.F3);
                  });
}

// Units are mixed within one element: the two areas before and after the change are in square
// metres, the section size in millimetres.
void AddSectionChanges(TProxyProperties& engine, std::vector<TNIzmenenie>& changes) {
  AddNetworkGroup(engine, " Изменение сечения", changes, {"AddIzmenenie"}, "DeleteIzmenenie",
                  [&](TProxyItem* group, TNIzmenenie& change, std::size_t) {
                    AddFloat(engine, group, "Площадь поперечного до изменения, м2", change.Fdo);
                    AddFloat(engine, group, "Площадь поперечного сечения после изменения, м2", change.Fposle);
                    AddFloat(engine, group, "Размер поперечного сечения, мм", change.SechenieDo);
                  });
}

}  // namespace

void AddVentRows(TProxyProperties& engine, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  TNVent& vent = data.Vent;
  // Shared by the four switches below, each of which changes the set of rows: the chamber and the
  // system type act on the catalogue levels, the method on the fan data, and the catalogue switch
  // chooses between the two.
  IProxyAction* refresh = DialogAction(engine, "RefreshSndView");
  AddCheck(engine, nullptr, "Вентилятор в венткамере", vent.inVentkamera)->Action = refresh;
  auto system = engine.AddRow(nullptr, ppkDropDownList, pptBoolean, "Тип вентсистемы");
  system->Bind(vent.isPritok);
  // The row edits a boolean, so the picks map to Нет and Да: an exhaust system stores false and a
  // supply system true in isPritok.
  system->PickList = {"вытяжная=Нет", "приточная=Да"};
  system->Action = refresh;
  auto method = engine.AddRow(nullptr, ppkDropDownList, pptBoolean, "Методика расчёта");
  method->Bind(vent.useSP);
  // Stores true in useSP for the second method; AddFanData then leaves out its two rows.
  method->PickList = {"Руководство проектировщика 1982=Нет", "СП 271.1325800.2016=Да"};
  method->Action = refresh;
  auto catalogue = AddCheck(engine, nullptr, "УЗМ из каталога или вводятся", vent.useKat);
  catalogue->Action = refresh;
  // The button that opens the catalogue is offered only while the levels come from there, and only
  // if the dialog supplies such an action.
  if (vent.useKat)
    if (IProxyAction* katalog = DialogAction(engine, "ShowSndKatalog"))
      catalogue->NameActions.push_back(katalog);
  AddText(engine, nullptr, "Название вентсистемы", vent.VentName);
  // Exactly one of the two sets is built; the values of the other remain in the record and show
  // again when the switch is turned back.
  if (vent.useKat)
    AddCatalogueLevels(engine, data);
  else
    AddFanData(engine, vent);
  // This correction and the network below are added in both modes, since neither depends on where
  // the levels come from.
  auto dL2 = AddGroup(engine, nullptr, "Поправка dL2 при излучении в воздуховод");
  AddCheck(engine, dL2.get(), "Использовать поправку", vent.dL2.use);
  AddFloat(engine, dL2.get(), "Диаметр воздуховода или √ площади сечения, мм", vent.dL2.D);
  AddDuctNetworkRows(engine, snd);
}

// Elements are kept in one vector per kind, so the sheet shows the order within a kind but not how
// ducts, bends and silencers follow one another along the line.
void AddDuctNetworkRows(TProxyProperties& engine, TSoundObj& snd) {
  TNVent& vent = snd.InitialData.Vent;
  AddDucts(engine, vent.Vozduhovod);
  AddSilencers(engine, vent.Glushitel);
  AddBends(engine, vent.Povorot);
  AddReflections(engine, vent.Otragenie);
  AddBranchings(engine, vent.Razvetvlenie);
  AddSectionChanges(engine, vent.Izmenenie);
}

}  // namespace soundsheets
