#pragma once
// Building a world's calculated fields: flat fields inside a drawn polygon, vertical
// cross-sections along a drawn line, fields draped over the relief, the facade and roof fields of
// a building and the field over the floor of a room.
//
// Numbers come from input boxes captioned "Триангуляция"; Cancel, or a text that is not a number
// ("Неправильно введено число!"), ends a builder before anything is made.

#include "core/GeometryTypes.h"

class TWorld;
class TDelone;
class TBody;
class TRoom;

// The common builder of flat fields: the outline in world coordinates, the plane's normal and
// x-axis angle, the kind, and the grid step (0 or less: asked, and the build options offered
// afterwards; else calculated at once). The field is triangulated (a noise field takes in the
// bodies its plane cuts), entered into the world's DeloneList and a group, made active and shown.
// Null when nothing was made.
TDelone* AddNewDelone(TWorld& world, const TAXYZ& Poly, const TXYZ& Normal, double XAng, int DFType,
                      double initialStep);
// A horizontal field inside the polygon at a height asked for.
void AddHorDelone(TWorld& world, const TAXYZ& Poly, int DFType);
// A vertical cross-section along the first two points between two heights asked for, its normal
// to the right of the line.
void AddVertDelone(TWorld& world, const TAXYZ& Poly, int DFType);
// A noise field draped over the relief at a height asked for; null without a relief.
TDelone* Add3dDelone(TWorld& world, const TAXYZ& Poly);
// One field per facade side of the building's offset outline and a roof field, in a new group
// "Поля здания <name>", saved beside the project when the person agrees. The fields that could not
// be built are named to the person; a failure tells how many were built.
void AddBodyDelone(TWorld& world, TBody* b);
// A noise field over the room's floor, calculated at once and selected alone.
void AddRoomDelone(TWorld& world, TRoom* Room);
