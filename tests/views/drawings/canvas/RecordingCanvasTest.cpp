/*
 * Checks the canvas that keeps its calls instead of painting them. It measures text by fixed
 * metrics unless another canvas is set as the source, and notes the current transform with each
 * call. Replay is judged twice: call by call against the recording it came from, and pixel by
 * pixel against the same drawing made directly on an image.
 */
#include "views/drawings/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include "views/drawings/canvas/QtCanvas.h"

namespace {

using drawing::MakeArgb;
using drawing::RecordingCanvas;
using drawing::TCanvasBrush;
using drawing::TCanvasCall;

TEST(RecordingCanvas, MeasuresWithFixedMetrics) {
  RecordingCanvas canvas;
  const drawing::TCanvasFont font{"Arial", 10, drawing::fsRegular};
  const TGPSizeF one = canvas.MeasureString("Рамка", font);
  // Each character is half the font size wide: 5 * 5 = 25. The letters are Cyrillic, two bytes
  // each in UTF-8, so counting bytes would give 50.
  EXPECT_EQ(one.Width, 25);
  EXPECT_EQ(one.Height, 12.5f);
  const TGPSizeF two = canvas.MeasureString("ab\r\nabcd", font);
  // The widest line counts, 4 * 5 = 20, and the two lines are 12.5 high each.
  EXPECT_EQ(two.Width, 20);
  EXPECT_EQ(two.Height, 25);
}

TEST(RecordingCanvas, FollowsTheTransformAndThePageScale) {
  RecordingCanvas canvas;
  canvas.SetPageScale(2);
  canvas.TranslateTransform(10, 5);
  canvas.RotateTransform(90);
  canvas.DrawLine(drawing::TCanvasPen{}, TGPPoint{1, 0}, TGPPoint{0, 0});
  // The latest step applies first: (1, 0) turns to (0, 1), moves to (10, 6) and scales to (20,
  // 12).
  const TGPPointF p = canvas.Calls().back().Transform.Map(TGPPointF{1, 0});
  EXPECT_NEAR(p.X, 20, 1e-5) << "a quarter turn clockwise on the page takes x to y";
  EXPECT_NEAR(p.Y, 12, 1e-5);
  canvas.RotateTransform(-90);
  canvas.TranslateTransform(-10, -5);
  EXPECT_NEAR(canvas.CurrentTransform().Dx, 0, 1e-9);
  // Undoing the turn and the move leaves the page scale of 2 in place.
  EXPECT_NEAR(canvas.CurrentTransform().M11, 2, 1e-9);
}

TEST(RecordingCanvas, ReplaysOntoAnotherCanvasAsDrawnThere) {
  RecordingCanvas picture;
  picture.SetClip(TGPRect{0, 0, 20, 20});
  picture.FillRectangle(TCanvasBrush::SolidBrush(MakeArgb(255, 255, 0, 0)), TGPRect{0, 0, 30, 30});
  picture.DrawLine(drawing::TCanvasPen{}, TGPPoint{0, 25}, TGPPoint{30, 25});
  // Two cells of one band, filled as one shape and outlined.
  const std::vector<std::vector<TGPPoint>> cells = {{{2, 2}, {10, 2}, {10, 10}}, {{2, 2}, {10, 10}, {2, 10}}};
  drawing::TCanvasPen outline;
  outline.Color = MakeArgb(255, 0, 0, 255);
  outline.Width = 2;
  picture.FillPolygons(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 255)), cells, &outline);
  picture.FillPolygons(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 255, 0)), {{{12, 12}, {18, 12}, {18, 18}}},
                       nullptr);
  RecordingCanvas copy;
  picture.Replay(copy);
  // The sizes must match before the loop, which indexes both lists.
  ASSERT_EQ(copy.Calls().size(), picture.Calls().size());
  for (std::size_t k = 0; k < copy.Calls().size(); ++k) EXPECT_EQ(copy.Calls()[k].Describe(), picture.Calls()[k].Describe());

  QImage direct(30, 30, QImage::Format_ARGB32_Premultiplied);
  QImage replayed(30, 30, QImage::Format_ARGB32_Premultiplied);
  direct.fill(Qt::transparent);
  replayed.fill(Qt::transparent);
  {
    // Repeats the calls recorded above in the same order; a change to one list has to be made in
    // the other, or the images differ.
    drawing::QtCanvas canvas(&direct);
    canvas.SetClip(TGPRect{0, 0, 20, 20});
    canvas.FillRectangle(TCanvasBrush::SolidBrush(MakeArgb(255, 255, 0, 0)), TGPRect{0, 0, 30, 30});
    canvas.DrawLine(drawing::TCanvasPen{}, TGPPoint{0, 25}, TGPPoint{30, 25});
    canvas.FillPolygons(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 255)), cells, &outline);
    canvas.FillPolygons(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 255, 0)), {{{12, 12}, {18, 12}, {18, 18}}},
                        nullptr);
  }
  {
    drawing::QtCanvas canvas(&replayed);
    picture.Replay(canvas);
  }
  EXPECT_EQ(replayed, direct);
  EXPECT_EQ(replayed.pixelColor(25, 25).alpha(), 0) << "the line lies outside the clip";
  EXPECT_EQ(replayed.pixelColor(6, 6), QColor(0, 0, 255)) << "the cells' shared edge is filled";
  // The 2-pixel outline is centred on the edge at x 10 and covers columns 9 and 10, so this pixel
  // lies outside the fill and gets its colour from the outline alone.
  EXPECT_EQ(replayed.pixelColor(10, 6), QColor(0, 0, 255)) << "the outline";
  EXPECT_EQ(replayed.pixelColor(16, 14), QColor(0, 255, 0));
}

TEST(RecordingCanvas, MeasuresWithTheCanvasItIsMadeFor) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  drawing::QtCanvas screen(&image);
  RecordingCanvas picture;
  // The canvas that measures is passed by address; it is declared before the recording and so
  // outlives it. The fixed metrics would give 7 * 10 = 70 here.
  picture.SetMetricsSource(&screen);
  const drawing::TCanvasFont font{"Arial", 20, drawing::fsRegular};
  EXPECT_EQ(picture.MeasureString("Подпись", font).Width, screen.MeasureString("Подпись", font).Width);
}

}  // namespace
