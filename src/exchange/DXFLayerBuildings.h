#pragma once
// Buildings of the world from the closed polylines of one layer of a drawing. The heights are
// asked by the commands (the questions as data here); the builders return what the person is
// told.

#include <optional>
#include <string>

#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"

class TDXFObject;
class TWorld;

inline constexpr const char* kDXFBuildingsFailed = "Ошибка при выполнении операции! Операция прервана.";
inline constexpr const char* kDXFBuildingsStopped = "Операция прервана пользователем!";
// A height of the layer's buildings that is no number.
inline constexpr const char* kLayerBuildingsHeightRefused =
    "Необходимо ввести вещественное число! Повторите операцию.";
// A height of one building that is no number.
inline constexpr const char* kSingleBuildingHeightRefused = "Надо ввести число!";

// The height of every building of a layer: a cancel takes the proposal.
platform::TextQuestion LayerBuildingsHeightQuestion();
// The height of one building: a cancel makes nothing.
platform::TextQuestion SingleBuildingHeightQuestion();
// The answer as a height (either decimal separator); none when it is no number.
std::optional<double> BuildingHeightOf(const std::string& answer);

// Whether the drawing has that layer (nothing is asked for a layer that is not there).
bool HasDXFLayer(const TDXFObject* DXFObj, int LayerIDX);
// Buildings of that height from the polylines of the layer that lie within the world, standing on
// the ground, in a new group of the layer, with the progress shown through the command's
// feedback. Gives what to tell: the stop by the person (kDXFBuildingsStopped, the buildings made
// so far stay) or a failure (kDXFBuildingsFailed); empty when it ran through or there is no such
// layer.
std::string AddDXFLayerPolygons(TWorld& world, TDXFObject* DXFObj, int LayerIDX, double height,
                                platform::IFeedback& feedback);
// The untangled points of one polyline of the layer, counter-clockwise; empty when there is no
// such polyline or nothing is left of it (then nothing is asked or made).
TAXYZ SingleDXFLayerOutline(const TDXFObject* DXFObj, int LayerIDX, int EntityIDX);
// One building of that height from the outline, standing on the ground and added to the scenes.
// Gives kDXFBuildingsFailed on a failure, else empty.
std::string AddSingleDXFLayerPolygon(TWorld& world, const TAXYZ& outline, int LayerIDX, int EntityIDX,
                                     double height);
// The points of one polyline (untangled, thinned and counter-clockwise unless isPolyline).
TAXYZ GetSingleDXFLayerPolygon(TDXFObject* DXFObj, int LayerIDX, int EntityIDX, bool isPolyline);
