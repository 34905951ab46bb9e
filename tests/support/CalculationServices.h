#pragma once
// The calculations' own operations installed as the program installs them at its start, for the
// tests' mains and environments: a commander made after starts with them.

void InstallCalculationServices();
