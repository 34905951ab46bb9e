#pragma once
// The model's own OpenGL drawing, which the plan view uses: a body's faces and feature edges, a
// vertex as a point, a facade wall's faces, and the world with its bodies and the rubber-band
// feedback of the polyline and polygon input. Every point goes through the world's mapping of
// its active view (ActiveViewPointToGL, views/kit/MirrorWnd.h); drawing goes through the painter
// of the frame.
//
// Plain C++: no Qt, no OpenGL.

#include "core/GeometryTypes.h"
#include "platform/ValueTypes.h"

class IScenePainter;
class TBody;
class TMyVertex;
class TWall;
class TWorld;
class TMirrorWnd;

// The dash pattern of the input feedback (each bit one pixel).
inline constexpr int kFeedbackStippleFactor = 1;
inline constexpr std::uint16_t kFeedbackStipplePattern = 0x0F0F;

// Faces (unless Detalized) and feature edges; the edges magenta while the body is selected, else
// in RibColor; faces in FaceColor; both with the body's Alfa. An invisible body draws nothing.
void GLDraw(const TBody& body, IScenePainter& painter);
// The same in the colours given, whatever the selection.
void GLDraw(const TBody& body, TColor fFaceColor, TColor fRibColor, IScenePainter& painter);
// A point of size 5 at the vertex, in its own Color or in the colour given, opaque.
void GLDraw(const TMyVertex& vertex, IScenePainter& painter);
void GLDraw(const TMyVertex& vertex, TColor fColor, IScenePainter& painter);
// The wall's faces, front faces only: blue while selected, else the body's FaceColor, with its
// Alfa.
void GLDraw(const TWall& wall, IScenePainter& painter);
// The wall's faces on both sides in the body's FaceColor with the alpha given.
void GLDraw(const TWall& wall, TColor fFaceColor, TColor fRibColor, double alfa, IScenePainter& painter);
// The sector cut of a body: draws nothing.
void GLDrawSector(const TBody& body, TColor Color, IScenePainter& painter);
// The world into the view: the view becomes the world's ActiveWnd, then the large underlays
// (their textures built in the view's context at the first drawing), the world's grid, every
// body in WBodyes order and the input feedback.
void GLDraw(TWorld& world, TMirrorWnd* Sender, IScenePainter& painter);
// One opaque point of the size and colour.
void GLDrawPoint(const TWorld& world, const TXYZ& pnt, int Size, TColor Color, IScenePainter& painter);
// The outline being entered with the polyline or polygon tool of the active view.
void GLDrawTempPoints(const TWorld& world, IScenePainter& painter);
