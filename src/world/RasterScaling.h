#pragma once
// Scaling a raster underlay or a texture to a measured length: the real size is multiplied by
// NewDist / CurDist (the true length over the length measured on the picture); nothing happens
// when either is 0.

class TGLSRaster;
class TTexture;

void Rescale(TGLSRaster& raster, double CurDist, double NewDist);
void Rescale(TTexture& texture, double CurDist, double NewDist);
