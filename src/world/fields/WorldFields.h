#pragma once
// A world's calculated fields once they exist: fitting a field read from a file into the world,
// the standard value series, draping a field over the relief, showing, hiding and recolouring
// fields, and numbering the field groups. The fields and their groups are owned by the world,
// which deletes them through its purge path (TWorld::DeleteDelone, TWorld::DeleteDeloneGroup).

#include <memory>

class TWorld;
class TDelone;

// Fits a field read from a file (grid, matrices, outline and values loaded) into the world: relief
// edges of a draped field and the included bodies of a flat one made again, the nodes placed, the
// field entered into DeloneList and into the group its GroupID names (else the root), made the
// active field, recoloured, its isolines rebuilt and shown in every scene window. Returns the
// field, now owned by the world.
TDelone* RestoreDeloneToWorld(TWorld& world, std::unique_ptr<TDelone> dl);
// The 23 standard value series, all values 0, series 0 current.
void InitDeloneNamesVals(TWorld& world, TDelone* dl);
// Lays every node of a draped field onto the relief (or what is linked to it) at UnderHeight above
// it; a node without a hit keeps its place. A failure moves no node. The Restore3DProc of draped
// fields.
void UpDeloneToRelief(TWorld& world, TDelone& dl);
// Whether some field of the world is not saved as it stands: made since the project was opened
// (it has no file yet) or changed since its file was written (NeedResave).
bool HasUnsavedFields(const TWorld& world);
// Every field hidden or shown and the views redrawn; false when the world has no field. The
// command refreshes the object tree after a change.
bool HideAllDelone(TWorld& world);
bool ShowAllDelone(TWorld& world);
// Every field switched to that series (a field without it keeps its own), views redrawn once.
void ShowAllDeloneValue(TWorld& world, int valueIndex);
// The active field recoloured and redrawn.
void RefreshDelone(TWorld& world);
// Every group's GroupID becomes its index in DeloneGroups; its fields take it, their places in the
// group renewed and GlobalIndex = index * 10000 + place.
void RenumberDeloneGroups(TWorld& world);
