#pragma once
// Reading what a rendered sheet shows: where its dark pixels lie and the colour at a pixel.

#include <QColor>
#include <QImage>
#include <algorithm>

namespace sheet_tests {

// The bounding box of the pixels darker than the threshold; right < 0 when there are none.
struct TPixelBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool Empty() const { return right < 0; }
};

inline TPixelBox DarkPixelBox(const QImage& image, int lightnessBelow = 128) {
  TPixelBox box{image.width(), image.height(), -1, -1};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 200 || c.lightness() >= lightnessBelow) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

}  // namespace sheet_tests
