#pragma once
// Default names of a world's bodies by kind, finding and counting its bodies, renaming them, and
// placing them into the initial groups of a project.

#include <string>

class TBody;
class TWorld;

// A default name for the body, or for a body of kind BodyTip about to be made when Body is null:
// "relief", or the kind's prefix with the body's number, made unique with "(k)".
std::string GenerateBodyName(const TWorld& world, int BodyTip, const TBody* Body);
// The first body whose name is exactly fName, or null.
TBody* FindBodyByName(const TWorld& world, const std::string& fName);
int TypedBodyesCount(const TWorld& world, int btip);
// The 1-based number of the body among the bodies of its kind; for a body not in the list, the
// count of its kind.
int TypedBodyNumber(const TWorld& world, const TBody* Body);
// Default names for every body, or only for those named "" or "new".
void RenameBodyes(TWorld& world, bool RenameOnlyNoname);
// With exactly the four initial groups, every body goes into the group of its kind; the first body
// of a kind without a group (a relief, a ground-porosity area) ends the pass.
void AddBodiesToInitialGroups(TWorld& world);
