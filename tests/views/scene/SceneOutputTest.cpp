// Image and video output of the scene window, without drawing: the viewer's images come from a
// stand-in that paints the size asked for, the file dialog and the image-size dialog are
// answered by the test, the input boxes by the scripted person.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/AviWriter.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneWindowFixtures.h"
#include "views/scene/SceneViewer.h"

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object, as the string
  // literals passed here do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because setenv may invalidate the text getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left behind as empty text.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class RecordingVideoShell : public scenetest::RecordingShell {
 public:
  void VideoCaptureEnded() override { ++videoEnded; }
  int videoEnded = 0;
};

class SceneOutputTest : public scenetest::RecordedSceneWindowTest {
 protected:
  SceneOutputTest() {
    scenetest::SetHundredMetreBox(world);
    ScriptPerson();
    OpenWindow();
    form->GLSceneViewer1->resize(747, 558);
    // The hooks read the fixture's fields when they are called, so a test may change picture,
    // dialogOk and editDialog after the window is open. Each size asked for is recorded; an empty
    // list proves that no image was made.
    form->RenderImage = [this](int w, int h) {
      rendered.emplace_back(w, h);
      QImage image(w, h, QImage::Format_RGB32);
      image.fill(Qt::red);
      return image;
    };
    form->AskPictureFile = [this] { return picture; };
    form->ShowImgParams = [this](TImgParamsForm& dialog) {
      // The hook does not show the dialog, so isVisible would be false in any case; isVisibleTo
      // tells whether the panel would appear along with the dialog.
      jpegPanelShown = dialog.JPEGPanel->isVisibleTo(&dialog);
      if (editDialog) editDialog(dialog);
      return dialogOk;
    };
  }
  // The window's hooks hold this fixture's address, so the window is closed while the fields they
  // use still exist.
  ~SceneOutputTest() override { CloseWindow(); }
  // A missing or unreadable file loads as a null image of size 0 by 0, so a matching size also
  // proves that the file was written.
  QSize WrittenSize(const std::string& name) const { return QImage(QString::fromStdString(name)).size(); }

  testsupport::TempDir dir;
  // The flag says whether a JPEG is written; the ending of the name does not decide it. An empty
  // optional is a cancelled file dialog.
  std::optional<TPictureFile> picture = TPictureFile{(dir / "scene.jpg").string(), true};
  std::vector<QSize> rendered;
  bool jpegPanelShown = false;
  bool dialogOk = true;
  std::function<void(TImgParamsForm&)> editDialog;
};

TEST_F(SceneOutputTest, TheEnlargedImageIsTheViewportTimesTheWholeFactor) {
  struct Case {
    const char* factor;
    QSize size;
  };
  // The factor is cut to a whole number and is at least 1: 2.7 gives 2, so 747 by 558 becomes 1494
  // by 1116, while 0.5 and -3 leave the size as it is.
  for (const Case& c : {Case{"2.7", {1494, 1116}}, Case{"0.5", {747, 558}}, Case{"-3", {747, 558}}, Case{"3", {2241, 1674}}}) {
    // Without this, a round that wrote nothing could pass on the image of an earlier round.
    std::filesystem::remove(picture->name);
    // The answers are taken in order: the factor first, then the JPEG quality.
    person->QueueInput(std::string(c.factor));
    person->QueueInput(std::string("80"));
    form->Print();
    EXPECT_EQ(WrittenSize(picture->name), c.size) << c.factor;
  }
  EXPECT_EQ(EnlargedImageSize({747, 558}, 2.7), QSize(1494, 1116));
  EXPECT_TRUE(person->Messages().empty());
}

TEST_F(SceneOutputTest, ABadFactorWritesNothingAndABadQualityFallsBackToTheBest) {
  // Only one answer is queued, since a bad factor ends the command before the quality is asked and
  // before anything is rendered.
  person->QueueInput(std::string("abc"));
  form->Print();
  EXPECT_FALSE(std::filesystem::exists(picture->name));
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Число введено неправильно!");
  EXPECT_TRUE(rendered.empty());

  person->QueueInput(std::string("1"));
  person->QueueInput(std::string("высокое"));
  form->Print();
  EXPECT_TRUE(std::filesystem::exists(picture->name));
  ASSERT_EQ(person->Messages().size(), 2u);
  EXPECT_EQ(person->Messages()[1], "Ошибка ввода! Установлено качество по умолчанию!");
  // A BMP asks no quality.
  picture = TPictureFile{(dir / "scene.bmp").string(), false};
  person->QueueInput(std::string("2"));
  form->Print();
  EXPECT_EQ(WrittenSize(picture->name), QSize(1494, 1116));
  // An empty queue shows that the last command took its factor; with no quality queued for it, the
  // single answer was enough.
  EXPECT_EQ(person->PendingInputs(), 0);
}

TEST_F(SceneOutputTest, AnImageFileTakesTheDialogsSizeAndItsFormatFromTheFilter) {
  // BMP chosen under a name ending in .jpg: the panel of the quality is hidden and a BMP written.
  picture = TPictureFile{(dir / "plan.jpg").string(), false};
  editDialog = [](TImgParamsForm& dialog) {
    EXPECT_EQ(dialog.WidthEdit->text(), "747");
    EXPECT_EQ(dialog.HeightEdit->text(), "558");
    // The proportions box goes off first; with it on, typing the height would recompute the width.
    dialog.CheckBox1->setChecked(false);
    dialog.WidthEdit->setText("400");
    dialog.HeightEdit->setText("300");
  };
  dialogOk = false;  // written all the same
  form->SaveSceneToFile();
  EXPECT_FALSE(jpegPanelShown);
  std::ifstream in(picture->name, std::ios::binary);
  char magic[2] = {};
  // A BMP file starts with the letters BM, so these two bytes show the format written, whatever
  // the name says.
  in.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "BM");
  EXPECT_EQ(WrittenSize(picture->name), QSize(400, 300));
  // Sizes that are no numbers give the viewport's.
  picture = TPictureFile{(dir / "scene.jpg").string(), true};
  // One unreadable side is enough to fall back to the viewport for both.
  editDialog = [](TImgParamsForm& dialog) { dialog.HeightEdit->setText("abc"); };
  form->SaveSceneToFile();
  EXPECT_TRUE(jpegPanelShown);
  EXPECT_EQ(WrittenSize(picture->name), QSize(747, 558));
  // Cancelling the file dialog does nothing.
  picture.reset();
  rendered.clear();
  form->SaveSceneToFile();
  EXPECT_TRUE(rendered.empty());
}

TEST_F(SceneOutputTest, AnImageTooLargeForMemoryIsRefusedWithTheMessage) {
  editDialog = [](TImgParamsForm& dialog) {
    dialog.Wediting = dialog.Hediting = true;
    // 20000 by 20000 is 400 million pixels, about 1.6 GB at four bytes a pixel.
    dialog.WidthEdit->setText("20000");
    dialog.HeightEdit->setText("20000");
  };
  form->SaveSceneToFile();
  // The refusal comes before rendering, so no image is ever asked for.
  EXPECT_TRUE(rendered.empty());
  EXPECT_FALSE(std::filesystem::exists(picture->name));
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Размер файла слишком велик! Операция отменена!");
  form->SaveSceneToClipBoard();
  EXPECT_EQ(person->Messages().back(), "Размер изображения слишком велик! Операция отменена!");
}

TEST_F(SceneOutputTest, TheClipboardImageIsMadeOnlyOnOk) {
  QGuiApplication::clipboard()->clear();
  // Here the dialog's answer counts, unlike in SaveSceneToFile, which writes even when the dialog
  // is not accepted.
  dialogOk = false;
  form->SaveSceneToClipBoard();
  EXPECT_TRUE(rendered.empty());
  dialogOk = true;
  form->SaveSceneToClipBoard();
  ASSERT_EQ(rendered.size(), 1u);
  EXPECT_EQ(rendered[0], QSize(747, 558));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(747, 558));
}

TEST_F(SceneOutputTest, TheSizeDialogKeepsProportionsAndScalesFromItsFirstSize) {
  TImgParamsForm dialog;
  // PropScale is width over height: a width of 500 gives a height of 250, and a height of 100
  // gives a width of 200.
  dialog.PropScale = 2;
  dialog.FirstWidth = 300;
  dialog.FirstHeight = 150;
  dialog.WidthEdit->setText("500");
  EXPECT_EQ(dialog.HeightEdit->text(), "250");
  dialog.HeightEdit->setText("100");
  EXPECT_EQ(dialog.WidthEdit->text(), "200");
  // The scale starts from the first size, not from the 200 by 100 now in the fields: 300 by 150
  // times 3 is 900 by 450.
  dialog.ScaleEdit->setValue(3);
  EXPECT_EQ(dialog.WidthEdit->text(), "900");
  EXPECT_EQ(dialog.HeightEdit->text(), "450");
  dialog.CheckBox1->setChecked(false);
  dialog.WidthEdit->setText("10");
  EXPECT_EQ(dialog.HeightEdit->text(), "450");
}

TEST_F(SceneOutputTest, VideoRecordsFramesAndAFailedFrameDeletesTheFile) {
  form->ViewerFrame = [] {
    QImage frame(320, 200, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    return frame;
  };
  RecordingVideoShell shell;
  scenetest::RecordingGuide guide;
  ScopedSceneShell scoped(&shell, &guide);
  const std::string file = (dir / "cap.avi").string();
  ASSERT_TRUE(form->StartVideoCapture(file));
  EXPECT_TRUE(form->GLCadencer2->isActive());
  // An interval of 40 ms makes 25 frames a second.
  EXPECT_EQ(form->GLCadencer2->interval(), 40);
  // A second start while recording does nothing.
  EXPECT_FALSE(form->StartVideoCapture((dir / "other.avi").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "other.avi"));
  // The timer's handler is called directly, so the frame count does not depend on how fast the
  // test runs.
  form->GLCadencer2Progress();
  form->GLCadencer2Progress();
  EXPECT_EQ(form->GLAVIRecorder1->FrameCount(), 2);
  // A null image is a failed frame: it stops the timer, ends the recording, deletes the file with
  // its two good frames and tells the shell once.
  form->ViewerFrame = [] { return QImage(); };
  form->GLCadencer2Progress();
  EXPECT_FALSE(form->VideoRecording());
  EXPECT_FALSE(form->GLCadencer2->isActive());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(shell.videoEnded, 1);
}

TEST_F(SceneOutputTest, TheVideoCommandRecordsIntoThePlotsFolderOfThePersonsDataOrSaysItCannot) {
  form->ViewerFrame = [] {
    QImage frame(747, 558, QImage::Format_RGB32);
    frame.fill(Qt::green);
    return frame;
  };
  {
    // The variable must stay set for the whole block, because the folder is worked out from it
    // both when recording starts and when VideoCaptureFolder is called.
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "data").string());
    ASSERT_TRUE(form->ToggleVideoCapture());
    const std::filesystem::path folder = dir / "data" / "hushgrove" / "Plots";
    EXPECT_EQ(VideoCaptureFolder(), folder.string());
    form->GLCadencer2Progress();
    // The command returns whether a recording is running afterwards, so false here means that it
    // was stopped.
    EXPECT_FALSE(form->ToggleVideoCapture());
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.rfind("cap", 0), 0u);
      // The name is checked by its length alone, 21 characters: cap, five two-digit groups joined
      // by hyphens, and the ending.
      EXPECT_EQ(name.size(), std::string("cap01-02-03-04-05.avi").size()) << name;
      ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(person->Messages().empty());
  }
  {
    // The data folder is a file: nothing can be recorded, and the command says so.
    std::ofstream(dir / "blocked") << "x";
    // No folder can be made below a regular file, so creating the plots folder fails even for a
    // user with full rights.
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "blocked").string());
    EXPECT_FALSE(form->ToggleVideoCapture());
    EXPECT_FALSE(form->VideoRecording());
    ASSERT_EQ(person->Messages().size(), 1u);
    EXPECT_EQ(person->Messages()[0], "Не удалось начать запись видео!");
  }
}

TEST_F(SceneOutputTest, TheMainWindowsOutputCommandsReachTheWindowThroughItsView) {
  form->ViewerFrame = [] {
    QImage frame(747, 558, QImage::Format_RGB32);
    frame.fill(Qt::green);
    return frame;
  };
  IViewCommands& view = ViewCommandsOf(static_cast<TMirrorWnd&>(*form));
  view.SaveViewToFile();
  EXPECT_EQ(WrittenSize(picture->name), QSize(747, 558));

  // A new name keeps the image saved above from passing for the printed one.
  picture = TPictureFile{(dir / "print.jpg").string(), true};
  person->QueueInput(std::string("2"));
  person->QueueInput(std::string("80"));
  view.PrintView();
  EXPECT_EQ(WrittenSize(picture->name), QSize(1494, 1116));

  QGuiApplication::clipboard()->clear();
  view.SaveViewToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(747, 558));

  // Set before the first toggle, so that the recording lands in the test's own folder.
  const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "data").string());
  EXPECT_TRUE(view.ToggleViewVideoCapture());
  EXPECT_TRUE(form->VideoRecording());
  EXPECT_FALSE(view.ToggleViewVideoCapture());
  EXPECT_FALSE(form->VideoRecording());
  EXPECT_TRUE(person->Messages().empty());
}

}  // namespace
