// The OpenGL side of the underlay textures: Qt reads the picture, OpenGL keeps it as a texture
// with mipmaps in the current context, and a context's end is heard from Qt.

#include <QImage>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/UserInteraction.h"
#include "views/scene/UnderlayDrawing.h"

namespace {

QOpenGLFunctions_2_1* CurrentFunctions() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) throw std::logic_error("an underlay texture outside a rendering context");
  auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
  if (gl == nullptr) throw std::runtime_error("OpenGL 2.1 недоступен: подложка не показана");
  return gl;
}

// The picture decoder by the extension, as the program has always read underlays: JPEG for
// ".jpg" and ".jpeg" in any letter case, the bitmap reader for any other name.
QByteArray DecoderFor(const QString& fileName) {
  const QString upper = fileName.toUpper();
  return upper.endsWith(QStringLiteral(".JPG")) || upper.endsWith(QStringLiteral(".JPEG")) ? QByteArray("jpeg")
                                                                                            : QByteArray("bmp");
}

QImage ReadPicture(const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  QImageReader reader(name, DecoderFor(name));
  QImage image = reader.read();
  if (image.isNull())
    throw std::runtime_error("Не удалось прочитать рисунок подложки \"" + fileName +
                             "\": " + reader.errorString().toStdString());
  return image;
}

// Rows from the top, three bytes (red, green, blue) a pixel, without padding.
std::vector<unsigned char> PackedRgb(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
  std::vector<unsigned char> packed(rowBytes * static_cast<std::size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), rowBytes, packed.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
  return packed;
}

class TGlUnderlayTextureMaker : public IUnderlayTextureMaker {
 public:
  const void* CurrentContext() override { return QOpenGLContext::currentContext(); }

  void WatchContext(const void* context, std::function<void()> gone) override {
    auto* glContext = static_cast<QOpenGLContext*>(const_cast<void*>(context));
    QObject::connect(glContext, &QOpenGLContext::aboutToBeDestroyed, glContext, std::move(gone),
                     Qt::DirectConnection);
  }

  TBuiltTexture Build(const std::string& fileName) override {
    platform::ScopedBusyCursor busy;
    QOpenGLFunctions_2_1* gl = CurrentFunctions();
    const QImage picture = ReadPicture(fileName);
    TBuiltTexture built{0, picture.width(), picture.height()};
    // The texture only is scaled down to what the context takes; the sizes stay the picture's.
    GLint maxSize = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    QImage fitted = picture;
    if (maxSize > 0 && (picture.width() > maxSize || picture.height() > maxSize))
      fitted = picture.scaled(maxSize, maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const std::vector<unsigned char> pixels = PackedRgb(fitted);
    GLuint id = 0;
    gl->glGenTextures(1, &id);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, fitted.width(), fitted.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                     pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    built.Id = id;
    return built;
  }

  void Delete(const std::vector<unsigned>& ids) override {
    if (ids.empty() || QOpenGLContext::currentContext() == nullptr) return;
    std::vector<GLuint> names(ids.begin(), ids.end());
    CurrentFunctions()->glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
  }
};

}  // namespace

TUnderlayTextureCache& UnderlayTextures() {
  static TGlUnderlayTextureMaker maker;
  static TUnderlayTextureCache cache(maker);
  return cache;
}
