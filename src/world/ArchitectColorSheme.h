#pragma once
// The colour scheme of a world's relief, chosen by the command in the colour-scheme window.

class TWorld;

// The world takes the scheme at that position of the list and its relief is redrawn in it.
void SetColorSheme(TWorld& world, int shemeIDX);
