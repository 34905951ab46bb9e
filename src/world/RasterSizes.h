#pragma once
// The size operations of raster underlays: after one size of a picture was typed, the other
// follows in the picture's proportions (Ratio, height to width). Without a known ratio (0) a
// typed height leaves the width as it is rather than making it infinite.

class TTexture;
class TGLSRaster;

void ChangeHeight(TTexture& texture);
void ChangeWidth(TTexture& texture);
void ChangeHeight(TGLSRaster& raster);
void ChangeWidth(TGLSRaster& raster);
