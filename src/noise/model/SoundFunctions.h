#pragma once
// The acoustic values and records of the program in one include: octave-band values and their
// arithmetic and text forms, the acoustic properties of constructions, surfaces and rooms,
// directivity diagrams, the transport and ventilation records and the calculation parameters.

#include "noise/model/AcousticProps.h"
#include "noise/model/Directivity.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundValues.h"
#include "noise/model/TransportRecords.h"
#include "noise/model/VentilationRecords.h"
