#pragma once
// The five source groups by kind: sources on the territory, ordinary sources inside rooms and the
// three kinds of composite sources (out of rooms into the open air, from the open air into rooms,
// from room to room).

class TSoundCommander;

// Creates under the commander's root group each missing group of the kinds 6, 2, 3, 4, 5 (in
// that order), named by its kind.
void MakeComplexSoundsGroups(TSoundCommander& commander);
// Moves every source into the last group of its kind in SoundsGroups; a source whose kind has
// no group stays where it is, one already in its group keeps its position.
void SendSoundsToComplexSoundsGroups(TSoundCommander& commander);
