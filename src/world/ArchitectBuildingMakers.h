#pragma once
// What the world's building maker (TWorld::AddSimpleHouse, ArchitectBuildingMakers.cpp) refuses,
// for the command that makes a building to tell before it asks for one.

#include <string>

#include "core/GeometryTypes.h"

// Why a building over the plan outline, standing at height H, UpH high, with facade walls at the
// slope Uklon (degrees) cannot be made: its roof outline would cross itself. Empty when it can.
std::string HouseSlopeRefusal(const TAXYZ& outline, double H, double UpH, double Uklon);
