#include "exchange/DXFObject.h"

TLayer* TDXFObject::Layer(int LayerIDX) {
  if (LayerIDX < 0 || LayerIDX >= static_cast<int>(Layers.size())) return nullptr;
  return &Layers[static_cast<std::size_t>(LayerIDX)];
}

const TLayer* TDXFObject::Layer(int LayerIDX) const {
  return const_cast<TDXFObject*>(this)->Layer(LayerIDX);
}
