#pragma once
// Ground attenuation Agr of one sound path by the general method of ISO 9613-2, clause 7.3.1
// (table 3 and formula (9)): a source region of 30·hs, a receiver region of 30·hr and the middle
// region between them, each with its ground factor G (0 hard, 1 porous ground).
//
// CalcGroundAgr serves a straight path (the direct path, and the remainder of a screened one);
// CalcMirrorGroundAgr the path of an image source, measured unfolded along the polyline from the
// source over the reflection points to the receiver. With the world's UseReliefG the factors come
// from the relief's faces under the path; with UseGOST56234 too, one for each region, else for
// the middle region alone. A factor the relief cannot give (an end of the segment off the relief)
// is never used: the factor passed in stands instead.
//
// Each is done in three steps: the regions of the way are found (the record, TGroundRegions), the
// terms are computed from the regions alone (GroundTermsOf), and the four protocol rows are
// written from the regions and the terms while the calculation writes detail rows. The result's
// nine bands hold Agr in dB (positive values attenuate); isempty is false after a computation.

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/SoundPath.h"
#include "world/queries/ReflectionResult.h"

class TWorld;
class TCalcContext;
class TExcelReport;

// Width of the source and the receiver region per metre of height above the ground (ISO 9613-2
// clause 7.3.1).
inline constexpr double kGroundRegionPerHeight = 30;

// The terms of table 3 per band: As of the source region, Ar of the receiver region, Am of the
// middle region, and Agr = As + Ar + Am (formula (9)); dB.
struct TGroundTerms {
  TOktavArray As{};
  TOktavArray Ar{};
  TOktavArray Am{};
  TOktavArray Agr{};
};

// Table 3 and formula (9) for the regions; reads nothing else.
TGroundTerms GroundTermsOf(const TGroundRegions& ground);

// The four rows of the regions and their terms. A failure of the report reaches the caller.
void WriteGroundRows(TExcelReport& report, const TGroundRegions& ground, const TGroundTerms& terms);

// Agr of the regions into the bands of Agr (isempty false; the rest of Agr stays), and the rows
// while the calculation writes detail rows.
void GroundAgrOfRegions(TSoundVals& Agr, const TGroundRegions& ground, const TCalcContext& Context);

// The regions of the straight way Src-Rcv and of an image source's way, with the factors the
// world's parameters ask for (the arguments as for CalcGroundAgr and CalcMirrorGroundAgr).
TGroundRegions StraightGroundRegions(const TXYZ& Src, const TXYZ& Rcv, double Gs, double Gr, double Gm,
                                     double hs, double hr, const TWorld& World);
TGroundRegions MirrorGroundRegions(const TReflectionResultArray& Path, double Gs, double Gr, double Gm,
                                   double hs, double hr, const TWorld& World);

// The straight path Src-Rcv (plan distance only); Gs, Gr, Gm: the ground factors of the source,
// receiver and middle regions unless the relief replaces them; hs, hr: heights above the ground,
// m. World gives UseReliefG, UseGOST56234 and the relief; Context the protocol. An error of the
// report reaches the caller.
void CalcGroundAgr(TSoundVals& Agr, const TXYZ& Src, const TXYZ& Rcv, double Gs, double Gr, double Gm,
                   double hs, double hr, const TWorld& World, const TCalcContext& Context);

// The image-source path: the source is Path[0].Src, the receiver Path[0].Target, the reflection
// points the RefPnt of the entries in order. An error (an empty path, the report) reaches the
// calculation's boundary, which records the source's contribution as failed.
void CalcMirrorGroundAgr(TSoundVals& Agr, const TReflectionResultArray& Path, double Gs, double Gr,
                         double Gm, double hs, double hr, const TWorld& World, const TCalcContext& Context);
