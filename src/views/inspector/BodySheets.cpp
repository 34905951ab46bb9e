// The sheets of polygon and polyline bodies: the outlines of forests, roads and screens.

#include "views/inspector/ProxyProperties.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

void TProxyProperties::AddPolygonBodyToProxy(TPolygonBody* Obj) {
  BuildSheet(Obj, {"AddPolygonBodyToProxy", [this, Obj] { AddPolygonBodyToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] {
               AddRow(nullptr, ppkText, pptString, "Название")->Bind(Obj->Name);
               AddRow(nullptr, ppkFloat, pptFloat, "Высота, м")->Bind(Obj->Height);
             });
}

void TProxyProperties::AddPolyLineBodyToProxy(TPolyLineBody* Obj) {
  BuildSheet(Obj, {"AddPolyLineBodyToProxy", [this, Obj] { AddPolyLineBodyToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] {
               AddRow(nullptr, ppkText, pptString, "Название")->Bind(Obj->Name);
               // Shown when the sheet is built, bound to nothing: an edit here changes no field.
               auto owner = AddRow(nullptr, ppkFloat, pptFloat, "Владелец");
               owner->Value = Obj->ParentBody != nullptr ? Obj->ParentBody->Name : "нет";
             });
}
