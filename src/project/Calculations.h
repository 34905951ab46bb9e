#pragma once
// The calculations' operations the model asks for: the emission models' sound power, the outdoor
// propagation, the room acoustics and the factor fields with their managers. The program installs
// them at its start before any world is made, and so do the sample projects' generator, the fuzz
// entries and the tests' mains, so that each of them calculates what the program calculates.

void InstallCalculations();
