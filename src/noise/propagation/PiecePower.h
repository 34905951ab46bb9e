#pragma once
// The power terms of an equivalent point that stands for a piece of a line source or a part of
// an area source (ISO 9613-2 clause 4): the source's power per metre or per square metre is
// raised by 10 lg of the piece's length or area; a low-intensity driveway, whose power is that of
// one pass, becomes the mean power of its traffic instead. The point propagation, its image
// sources and its protocol take these terms from here, so that all three show the same numbers.

struct TInitialSoundVals;
struct TNRoad;

// A transport source of the single-source kind: a driveway of low intensity.
bool IsDriveway(const TInitialSoundVals& data);
// The speed of a driveway in a calculation, km/h: its own, or 1 km/h when it gives 0 or less
// (the source's data are never changed by a calculation).
double DrivewaySpeed(const TNRoad& road);
// 10 lg(ls / (1000 V)): one pass of a vehicle at V km/h spread over an hour on a piece ls m long.
double DrivewayPieceTerm(double length, double speed);
// 10 lg N of a traffic intensity per hour; 0 for no traffic.
double TrafficTerm(double intensity);
