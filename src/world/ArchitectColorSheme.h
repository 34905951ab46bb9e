#pragma once
// The person chooses the colour scheme of a world's relief.

class TWorld;

// Lets the user choose the world's colour scheme; the relief is redrawn in it. A failure of the
// window reaches the caller.
void QueryColorSheme(TWorld& world);
