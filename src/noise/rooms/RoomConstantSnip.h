#pragma once
// The acoustic characteristics of a room by SNiP 23-03-2003: equivalent absorption area A
// (formula (3)), mean absorption coefficient α (formula (4)), acoustic constant B (formula (2))
// and the coefficient k of disturbance of the diffuse field (table 4), per band, stored in the
// room's SoundProps. CalcBpom chooses between this method and SP 254 (RoomConstantSP254.h) by the
// room's CalcMethod.

#include "noise/model/SoundValues.h"

class TSoundCommander;
class TRoom;
struct TReportOutcome;

// The coefficient k for a mean absorption coefficient α: linear between (0, 1.0), (0.2, 1.25),
// (0.4, 1.6), (0.5, 2.0) and (0.6, 2.5); 1.0 below 0, 2.5 from 0.6 on and for a value that is not a
// number (SNiP 23-03-2003 table 4, SP 254.1325800.2016 table 5).
double GetKdifByAlfaMean(double AlfaMean);

// The acoustic constant B = A/(1 - α) of formula (2), or α·S/(1 - α) with A = α·S: infinite
// when α reaches 1 (all sound absorbed, no reverberant field), never negative.
double RoomConstantOf(double A, double alfa);

// Computes and stores the room's absorption, mean absorption coefficient, acoustic constant B
// and diffuseness k per band by its method (SoundProps.CalcMethod 1: SP 254.1325800.2016, any
// other value SNiP 23-03-2003) and returns B. While both protocol switches are set the rows go
// to the report of the commander's world. Writes the room: call it before the room's points are
// calculated, never from a task.
TOktavArray CalcBpom(TSoundCommander& commander, TRoom& r);
TOktavArray CalcBpomSNIP(TSoundCommander& commander, TRoom& r);

// The report of the room's acoustic constant: a new workbook with the sheet "Bpom", the
// constant's rows, shown in the spreadsheet program. The protocol switches are as before. Gives
// what the report met, for the command to tell.
TReportOutcome DoCalcBpom(TRoom& room);
