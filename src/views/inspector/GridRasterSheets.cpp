// The sheets of coordinate grids and raster underlays.

#include "views/inspector/GuideHost.h"
#include "views/inspector/MainWindowActions.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/RasterSizes.h"
#include "world/Rasters.h"

namespace {

// A group row that shows the summary of its children.
std::shared_ptr<TProxyItem> AddSummaryGroup(TProxyProperties& engine, TPPKind kind, const std::string& key) {
  // Builds the property sheets of a coordinate grid and of two kinds of raster underlay. Each
  // method hands BuildSheet one callback that opens the same sheet again and another that adds the
  // rows. The rows bind to the object's own fields, and compound values such as an origin or a
  // size sit under a group row that sums them up. Repainting hangs on the change handlers, which
  // are left empty when there is no host or world to repaint.
  auto group = engine.AddRow(nullptr, kind, pptString, key);
  group->NeedExpandValue = true;
  return group;
}

// One row per coordinate, in the order X, Y, Z. An empty onChange leaves the axis rows without a
// handler of their own; the callers here pass it empty and put any repaint on the group row
// instead.
void AddPointRows(TProxyProperties& engine, TProxyItem& group, TXYZ& point, const std::function<void()>& onChange) {
  const std::pair<const char*, double*> axes[] = {{"X", &point.x}, {"Y", &point.y}, {"Z", &point.z}};
  for (const auto& [key, value] : axes) {
    auto row = engine.AddRow(&group, ppkFloat, pptFloat, key);
    row->Bind(*value);
    row->OnAfterChangeProc = onChange;
  }
}

// Height and width get separate handlers because the object must be told which of the two was
// edited: the callers pass ChangeHeight for one and ChangeWidth for the other.
void AddSizeRows(TProxyProperties& engine, TProxyItem& group, double& height, double& width,
                 std::function<void()> changeHeight, std::function<void()> changeWidth) {
  auto heightRow = engine.AddRow(&group, ppkFloat, pptFloat, "Высота, м");
  heightRow->Bind(height);
  heightRow->OnAfterChangeProc = std::move(changeHeight);
  auto widthRow = engine.AddRow(&group, ppkFloat, pptFloat, "Ширина, м");
  widthRow->Bind(width);
  widthRow->OnAfterChangeProc = std::move(changeWidth);
}

}  // namespace

void TProxyProperties::AddNetToProxy(TCoordNet* Obj) {
  BuildSheet(Obj, {"AddNetToProxy", [this, Obj] { AddNetToProxy(Obj); }}, {Obj->ParentWorld, {Obj}}, [this, Obj] {
    // The world's first grid is the main one, and its name and angle are locked below. The null
    // and empty tests must come before front(), which is undefined on an empty list.
    const bool mainGrid = Obj->ParentWorld != nullptr && !Obj->ParentWorld->Nets.empty() &&
                          Obj->ParentWorld->Nets.front().get() == Obj;
    IGuideHost* host = GuideHost;
    std::function<void()> drawWorlds;
    // The handler copies the host pointer because it runs long after this builder has returned.
    // Without a host drawWorlds stays an empty function, and the rows that take it have nothing to
    // call.
    if (host != nullptr) drawWorlds = [host] { host->DrawWorlds(); };

    auto name = AddRow(nullptr, ppkText, pptString, "Название");
    name->Bind(Obj->Name);
    name->ReadOnly = mainGrid;
    if (host != nullptr) name->Action = host->ReFillGuide();
    auto angle = AddRow(nullptr, ppkFloat, pptFloat, "Угол поворота,°");
    angle->Bind(Obj->NetAngle);
    angle->ReadOnly = mainGrid;
    angle->OnAfterChangeProc = drawWorlds;

    TNetOptions& options = Obj->NetOptions;
    auto origin = AddSummaryGroup(*this, ppkExpand, "Начало отсчёта");
    origin->Expanded = true;
    origin->OnAfterChangeProc = drawWorlds;
    AddPointRows(*this, *origin, options.NetMin, {});

    // Shows only x and y of a three-coordinate value; z gets no row. The helper is called just
    // within this build, so it may capture locals by reference, whereas the handlers it sets
    // receive their own copy of drawWorlds.
    const auto addPlaneGroup = [&](const std::string& key, TXYZ& value, const char* xKey, const char* yKey) {
      auto group = AddSummaryGroup(*this, ppkExpand, key);
      group->Expanded = true;
      group->OnAfterChangeProc = drawWorlds;
      AddRow(group.get(), ppkFloat, pptFloat, xKey)->Bind(value.x);
      AddRow(group.get(), ppkFloat, pptFloat, yKey)->Bind(value.y);
    };
    addPlaneGroup("Длина осей", options.NetLen, "по X", "по Y");
    addPlaneGroup("Шаг по осям", options.Step, "X", "Y");

    auto colour = AddRow(nullptr, ppkColor, pptInteger, "Цвет");
    colour->Bind(options.Color);
    colour->OnAfterChangeProc = drawWorlds;
    auto opacity = AddRow(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
    opacity->PickList = OpacityPickList();
    opacity->Bind(Obj->WBAlfaBlend);
    opacity->OnAfterChangeProc = drawWorlds;
  });
}

void TProxyProperties::AddTextureToProxy(TGLSRaster* Obj) {
  BuildSheet(Obj, {"AddTextureToProxy", [this, Obj] { AddTextureToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] {
               auto file = AddRow(nullptr, ppkText, pptString, "Файл");
               file->Bind(Obj->FileName);
               file->ReadOnly = true;
               // The scene draws the raster at its centre as it stands: moving it needs no
               // operation of its own.
               auto anchor = AddSummaryGroup(*this, ppkExpand, "Привязка");
               anchor->ReadOnly = true;
               AddPointRows(*this, *anchor, Obj->Centroid, {});
               auto turn = AddSummaryGroup(*this, ppkExpand, "Поворот");
               AddPointRows(*this, *turn, Obj->Ang, {});
               auto scale = AddSummaryGroup(*this, ppkExpandDialog, "Масштабирование");
               scale->ReadOnly = true;
               // The group's button scales the raster in the scene by mouse.
               scale->Action = MainWindowAction("SetRasterScale");
               AddSizeRows(*this, *scale, Obj->RealHeight, Obj->RealWidth, [Obj] { ChangeHeight(*Obj); },
                           [Obj] { ChangeWidth(*Obj); });
               // A plain number typed by hand, without the pick list the grid's opacity offers.
               AddRow(nullptr, ppkFloat, pptFloat, "Прозрачность")->Bind(Obj->Alfa);
             });
}

// Differs from AddTextureToProxy in its anchor, which is DownLeft rather than Centroid, and in
// repainting the world after edits.
void TProxyProperties::AddBigTextureToProxy(TTexture* Obj) {
  BuildSheet(Obj, {"AddBigTextureToProxy", [this, Obj] { AddBigTextureToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] {
               std::function<void()> redraw;
               // Captures the world rather than the object; a texture without a world leaves
               // redraw empty, so its edits repaint nothing.
               if (TWorld* world = Obj->ParentWorld) redraw = [world] { world->ReDrawMirrors(); };
               auto file = AddRow(nullptr, ppkText, pptString, "Файл");
               file->Bind(Obj->FileName);
               file->ReadOnly = true;
               auto anchor = AddSummaryGroup(*this, ppkExpand, "Привязка");
               anchor->ReadOnly = true;
               anchor->OnAfterChangeProc = redraw;
               AddPointRows(*this, *anchor, Obj->DownLeft, {});
               auto turn = AddRow(nullptr, ppkFloat, pptFloat, "Поворот, °");
               // One angle is offered here, the one about z, where the raster sheet gives all
               // three.
               turn->Bind(Obj->Ang.z);
               turn->OnAfterChangeProc = redraw;
               auto scale = AddSummaryGroup(*this, ppkExpandDialog, "Масштабирование");
               scale->ReadOnly = true;
               // The size rows below already use their handlers for ChangeHeight and ChangeWidth,
               // so the repaint sits on the group row.
               scale->OnAfterChangeProc = redraw;
               AddSizeRows(*this, *scale, Obj->RealHeight, Obj->RealWidth, [Obj] { ChangeHeight(*Obj); },
                           [Obj] { ChangeWidth(*Obj); });
               auto opacity = AddRow(nullptr, ppkFloat, pptFloat, "Прозрачность");
               opacity->Bind(Obj->Alfa);
               opacity->OnAfterChangeProc = redraw;
             });
}
