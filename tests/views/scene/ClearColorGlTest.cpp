// The scene draws with OpenGL through QOpenGLWidget: this checks that a context can be made
// on the test display and that what it draws can be read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include "support/Patience.h"

namespace {

class ClearingWidget : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  explicit ClearingWidget(QColor colour) : colour_(colour) {}

 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override {
    glClearColor(colour_.redF(), colour_.greenF(), colour_.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

 private:
  QColor colour_;
};

}  // namespace

TEST(OpenGlContext, ClearsToTheColourReadBackFromTheFramebuffer) {
  ClearingWidget widget(QColor(51, 102, 204));
  widget.resize(64, 48);
  widget.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&widget));
  QImage image = widget.grabFramebuffer();
  ASSERT_FALSE(image.isNull());
  QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  EXPECT_NEAR(centre.red(), 51, 1);
  EXPECT_NEAR(centre.green(), 102, 1);
  EXPECT_NEAR(centre.blue(), 204, 1);
}
