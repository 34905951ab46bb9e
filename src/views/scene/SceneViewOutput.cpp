// The scene leaving the screen: an image file (JPEG or BMP) of a chosen size, an image on the
// clipboard, an enlarged image file, and Motion-JPEG video of the viewer. Images are rendered at
// a resolution that grows with the enlargement, so texts and line widths keep their proportion
// to the scene.

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/AviWriter.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/VideoCaptureName.h"

namespace {

// Still images and video take separate paths from the viewer. A still is rendered afresh at a
// requested size, checked by RenderGuarded, then written by WriteImage or put on the clipboard.
// Video grabs what the viewer shows: a started capture opens the recorder and runs a timer, whose
// ticks encode and append frames until a stop, the size limit or a failure ends it.
// InitOutputHooks has to run before the other form methods, because the dialogs, the renderer, the
// timer and the recorder are reached through members it fills.
constexpr int kDefaultJpegQuality = 100;
constexpr int kVideoJpegQuality = 90;
// One timer tick every 40 ms asks for at most 1000 / 40 = 25 frames a second.
constexpr int kVideoFrameMs = 40;
// An image whose 32-bit pixels would take more than this is refused.
constexpr std::uint64_t kImageByteLimit = std::uint64_t{1} << 30;

// The image of that size, or a failure when it would be too large or cannot be made.
QImage RenderGuarded(const std::function<QImage(int, int)>& render, int width, int height) {
  // Comes before the casts below, which would turn a negative size into a huge unsigned number.
  if (width <= 0 || height <= 0) throw std::runtime_error("empty image");
  // Widened to 64 bits before multiplying: 30000 x 30000 x 4 is 3.6e9, which a 32-bit int cannot
  // hold. The limit itself still passes, so 16384 x 16384 is accepted, being exactly 2^30 bytes.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kImageByteLimit)
    throw std::runtime_error("the image is too large");
  QImage image = render(width, height);
  // An image of another size counts as a failure too, so a caller either gets the size it asked
  // for or an exception.
  if (image.isNull() || image.width() != width || image.height() != height)
    throw std::runtime_error("the image was not rendered");
  return image;
}

// The format is given to the writer explicitly and quality matters for JPEG alone. Failure is
// thrown with Qt's own text, which the callers log or show.
void WriteImage(const QImage& image, const std::string& fileName, bool jpeg, int quality) {
  QImageWriter writer(QString::fromStdString(fileName), jpeg ? "jpg" : "bmp");
  if (jpeg) writer.setQuality(quality);
  if (!writer.write(image)) throw std::runtime_error(writer.errorString().toStdString());
}

// The chosen filter decides the jpeg flag that later steers WriteImage. An empty result means the
// person cancelled, and the callers then leave without rendering.
std::optional<TPictureFile> AskPictureFileByDialog(QWidget* parent) {
  const QString jpegFilter = QStringLiteral("Рисунок JPEG (*.jpg)");
  const QString bmpFilter = QStringLiteral("Рисунок BMP (*.bmp)");
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({jpegFilter, bmpFilter});
  dialog.selectNameFilter(jpegFilter);
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return TPictureFile{dialog.selectedFiles().front().toStdString(), dialog.selectedNameFilter() == jpegFilter};
}

}  // namespace

// Works out the path without creating it. An empty XDG_DATA_HOME counts as unset; without HOME as
// well, the folder lies under the current directory.
std::string VideoCaptureFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (dataHome != nullptr && *dataHome != '\0') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return (base / "hushgrove" / "Plots").string();
}

// Creates the folder as a side effect and may throw if that fails, which ToggleVideoCapture
// catches. The stamp joins day, month, hour, minute and second by hyphens, with no year.
std::string VideoCaptureFileNameAt(const QDateTime& started) {
  const std::filesystem::path folder = VideoCaptureFolder();
  std::filesystem::create_directories(folder);
  const std::string stamp = started.toString(QStringLiteral("dd-MM-HH-mm-ss")).toStdString();
  return (folder / ("cap" + stamp + ".avi")).string();
}

std::string NewVideoCaptureFileName() {
  return VideoCaptureFileNameAt(QDateTime::currentDateTime());
}

// ---- Images ------------------------------------------------------------------------------------

void TSceneViewForm::InitOutputHooks() {
  // The methods below call these members rather than the dialogs and the viewer directly, so
  // assigning another function here changes what they all use.
  AskPictureFile = [this] { return AskPictureFileByDialog(this); };
  ShowImgParams = [](TImgParamsForm& dialog) { return dialog.exec() == QDialog::Accepted; };
  RenderImage = [this](int width, int height) { return GLSceneViewer1->RenderToImage(width, height); };
  ViewerFrame = [this] { return GLSceneViewer1->grabFramebuffer(); };
  // The timer belongs to the form as its child and is merely configured here; StartVideoCapture
  // sets it going.
  GLCadencer2 = new QTimer(this);
  GLCadencer2->setObjectName("GLCadencer2");
  GLCadencer2->setInterval(kVideoFrameMs);
  connect(GLCadencer2, &QTimer::timeout, this, [this] { GLCadencer2Progress(); });
  GLAVIRecorder1 = std::make_unique<platform::TAviWriter>();
}

QSize TSceneViewForm::ViewportSize() const {
  return {GLSceneViewer1->width(), GLSceneViewer1->height()};
}

void TSceneViewForm::FillImgParams(TImgParamsForm& dialog, bool jpeg) const {
  const QSize viewport = ViewportSize();
  dialog.Wediting = dialog.Hediting = true;
  dialog.WidthEdit->setText(QString::number(viewport.width()));
  dialog.HeightEdit->setText(QString::number(viewport.height()));
  dialog.FirstWidth = viewport.width();
  dialog.FirstHeight = viewport.height();
  dialog.Wediting = dialog.Hediting = false;
  dialog.CheckBox1->setChecked(true);
  // The cast keeps the fraction: 1600 x 900 gives about 1.78 where integer division would give 1.
  // A viewport without height gets 1 instead of a division by zero.
  dialog.PropScale = viewport.height() > 0 ? static_cast<double>(viewport.width()) / viewport.height() : 1;
  dialog.JPEGPanel->setVisible(jpeg);
  if (jpeg) dialog.CompressionQEdit->setValue(kDefaultJpegQuality);
  // Signals are blocked so that resetting the scale does not set off handlers that react to a
  // changed value.
  dialog.ScaleEdit->blockSignals(true);
  dialog.ScaleEdit->setValue(1);
  dialog.ScaleEdit->blockSignals(false);
  dialog.CheckBox1->setVisible(true);
  dialog.DPIPanel->setVisible(false);
}

// One unreadable field discards both, so the result never mixes a typed width with the viewport's
// height. Zero and negative numbers are returned as typed and refused later by RenderGuarded.
QSize TSceneViewForm::ImgParamsSize(const TImgParamsForm& dialog) const {
  bool okWidth = false;
  bool okHeight = false;
  const int width = dialog.WidthEdit->text().toInt(&okWidth);
  const int height = dialog.HeightEdit->text().toInt(&okHeight);
  if (!okWidth || !okHeight) return ViewportSize();
  return {width, height};
}

void TSceneViewForm::SaveSceneToFile() {
  const std::optional<TPictureFile> file = AskPictureFile();
  if (!file) return;
  TImgParamsForm& dialog = ImgParamsForm();
  FillImgParams(dialog, file->jpeg);
  // The file is written however the dialog was closed.
  ShowImgParams(dialog);
  const QSize size = ImgParamsSize(dialog);
  const int quality = dialog.CompressionQEdit->value();
  try {
    // Lives inside the try block, so it is gone before the handler opens its message box.
    platform::ScopedBusyCursor busy;
    WriteImage(RenderGuarded(RenderImage, size.width(), size.height()), file->name, file->jpeg, quality);
  } catch (const std::exception& e) {
    qWarning("3D scene: the image file was not written: %s", e.what());
    platform::ShowMessage("Размер файла слишком велик! Операция отменена!");
  }
}

void TSceneViewForm::SaveSceneToClipBoard() {
  TImgParamsForm& dialog = ImgParamsForm();
  FillImgParams(dialog, false);
  // Unlike saving to a file, a dialog that is not accepted ends the operation here.
  if (!ShowImgParams(dialog)) return;
  const QSize size = ImgParamsSize(dialog);
  try {
    platform::ScopedBusyCursor busy;
    const QImage image = RenderGuarded(RenderImage, size.width(), size.height());
    QGuiApplication::clipboard()->setImage(image);
  } catch (const std::exception& e) {
    qWarning("3D scene: the clipboard image was not made: %s", e.what());
    platform::ShowMessage("Размер изображения слишком велик! Операция отменена!");
  }
}

// The factor is cut to a whole number of at least 1: for an 800 x 600 viewport, 2.9 gives 1600 x
// 1200 and 0.5 gives 800 x 600.
QSize EnlargedImageSize(const QSize& viewport, double factor) {
  if (factor <= 0) factor = 1;
  const int times = std::max(1, static_cast<int>(std::trunc(factor)));
  return {viewport.width() * times, viewport.height() * times};
}

void TSceneViewForm::Print() {
  const std::optional<TPictureFile> file = AskPictureFile();
  if (!file) return;
  std::string factorText = "1";
  if (!platform::UI().InputQuery("Масштабирование", "Введите коэфициент масштабирования изображения", factorText))
    return;
  double factor = 0;
  try {
    factor = CheckedStrToFloat(factorText);
  } catch (const EConvertError&) {
    platform::ShowMessage("Число введено неправильно!");
    return;
  }
  const QSize size = EnlargedImageSize(ViewportSize(), factor);
  // Rendered before the JPEG question, so an image that is too large is reported without asking
  // for a quality first.
  QImage image;
  try {
    platform::ScopedBusyCursor busy;
    image = RenderGuarded(RenderImage, size.width(), size.height());
  } catch (const std::exception& e) {
    platform::ShowMessage(std::string("Не удалось построить изображение: ") + e.what());
    return;
  }
  int quality = kDefaultJpegQuality;
  if (file->jpeg) {
    std::string qualityText = std::to_string(kDefaultJpegQuality);
    // The text is taken whichever button closed the box.
    platform::UI().InputQuery("Параметры JPEG",
                              "Введите степень сжатия файла от 1 до 100:\n1 - наилучшее сжатие, наихудшее качество\n"
                              "100 - наихудшее сжатие, наилучшее качество",
                              qualityText);
    // Unreadable text falls back to 100 with a message; a readable number out of range is silently
    // clamped below, so 250 becomes 100 and 0 becomes 1.
    if (!TryStrToInt(qualityText, quality)) {
      quality = kDefaultJpegQuality;
      platform::ShowMessage("Ошибка ввода! Установлено качество по умолчанию!");
    }
    quality = std::clamp(quality, 1, 100);
  }
  try {
    WriteImage(image, file->name, file->jpeg, quality);
  } catch (const std::exception& e) {
    platform::ShowMessage(std::string("Не удалось записать файл изображения: ") + e.what());
  }
}

void TSceneViewForm::ScreenShootToBuffer() {}

void TSceneViewForm::ScreenShootToFile(const std::string&) {}

// ---- Video -------------------------------------------------------------------------------------

bool TSceneViewForm::StartVideoCapture(const std::string& fFileName) {
  if (GLAVIRecorder1->Recording()) return false;
  try {
    const QSize size = ViewportSize();
    // Remembered because the file is created with this one size; VideoFrame fits later frames to
    // it if the window is resized.
    videoSize_ = size;
    GLAVIRecorder1->Create(fFileName, size.width(), size.height());
    GLCadencer2->start();
    return true;
  } catch (const std::exception& e) {
    GLCadencer2->stop();
    qWarning("3D scene: the video was not started: %s", e.what());
    return false;
  }
}

void TSceneViewForm::StopVideoCapture() {
  if (!GLAVIRecorder1->Recording()) return;
  try {
    // Closing may throw. The timer is stopped on that path too, and the exception goes on to the
    // caller.
    GLAVIRecorder1->Close();
  } catch (...) {
    GLCadencer2->stop();
    throw;
  }
  GLCadencer2->stop();
}

bool TSceneViewForm::VideoRecording() const {
  return GLAVIRecorder1->Recording();
}

std::vector<std::uint8_t> TSceneViewForm::VideoFrame() {
  QImage frame = ViewerFrame();
  if (frame.isNull()) throw std::runtime_error("the viewer gave no frame");
  // The proportion is not kept: a viewer widened from 800 x 600 to 1000 x 600 is squeezed back to
  // 800 x 600.
  if (frame.size() != videoSize_)
    frame = frame.scaled(videoSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!frame.save(&buffer, "JPG", kVideoJpegQuality)) throw std::runtime_error("the frame cannot be encoded");
  return {bytes.begin(), bytes.end()};
}

void TSceneViewForm::GLCadencer2Progress() {
  if (!GLAVIRecorder1->Recording()) return;
  try {
    // True means the recording goes on, so the tick ends here. Everything after this line deals
    // with a recording that has ended.
    if (GLAVIRecorder1->AddFrame(VideoFrame())) return;
    // The file reached its size limit: the recording ends as by a stop.
    StopVideoCapture();
  } catch (const std::exception& e) {
    qWarning("3D scene: a video frame failed, the recording is deleted: %s", e.what());
    GLAVIRecorder1->Abort();
    GLCadencer2->stop();
  }
  // Reached after the size limit or a failure, when no one pressed stop, so the shell must be
  // told. A stop through ToggleVideoCapture does not pass here.
  if (ISceneShell* shell = SceneShell()) shell->VideoCaptureEnded();
}

// Returns whether a recording runs after the call.
bool TSceneViewForm::ToggleVideoCapture() {
  if (GLAVIRecorder1->Recording()) {
    StopVideoCapture();
    return false;
  }
  // Stays empty when the folder cannot be made, so that this failure and a failed start share the
  // message below.
  std::string fileName;
  try {
    fileName = NewVideoCaptureFileName();
  } catch (const std::exception& e) {
    qWarning("3D scene: the video folder cannot be made: %s", e.what());
  }
  if (!fileName.empty() && StartVideoCapture(fileName)) return true;
  platform::ShowMessage("Не удалось начать запись видео!");
  return false;
}
