#pragma once
// A scripted person who also sees the program's dialogs: each message and question is shown in
// the box the running program shows (QtUserInteraction), kept as a PNG (KeepGrab, with
// HG_GRAB_DIR) and answered as the script says. A test then checks what the boxes showed, not
// only the texts the model handed over, and a person can look at the pictures.

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/QtTranslations.h"
#include "app/QtUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/WindowGrab.h"

namespace testsupport {

// What one box showed the person.
struct TShownBox {
  std::string title;
  // The message box's text, or the input box's prompt.
  std::string text;
  // The input box's text as shown before the person typed.
  std::string proposal;
};

// Answers as the person under it does (a scripted one: it keeps the texts and gives the answers)
// and shows each message and question in the program's box meanwhile.
class SeeingPerson : public platform::IUserInteraction {
 public:
  // The pictures are kept as <grabName>-1.png, <grabName>-2.png... in the order shown.
  SeeingPerson(platform::IUserInteraction& answers, std::string grabName)
      : answers_(answers), grabName_(std::move(grabName)) {}

  void ShowMessage(const std::string& text) override {
    answers_.ShowMessage(text);
    See([&](QtUserInteraction& program) { program.ShowMessage(text); }, QMessageBox::Ok, {});
  }
  platform::Answer AskYesNo(const std::string& text) override {
    const platform::Answer answer = answers_.AskYesNo(text);
    See([&](QtUserInteraction& program) { program.AskYesNo(text); }, Button(answer), {});
    return answer;
  }
  platform::Answer AskYesNoCancel(const std::string& text) override {
    const platform::Answer answer = answers_.AskYesNoCancel(text);
    See([&](QtUserInteraction& program) { program.AskYesNoCancel(text); }, Button(answer), {});
    return answer;
  }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    std::string typed = value;
    const bool accepted = answers_.InputQuery(caption, prompt, typed);
    std::string shown = value;
    See([&](QtUserInteraction& program) { program.InputQuery(caption, prompt, shown); },
        accepted ? QMessageBox::Ok : QMessageBox::Cancel, typed);
    if (accepted) value = typed;
    return accepted;
  }
  platform::IProgress& Progress() override { return answers_.Progress(); }
  void ProcessMessages() override { answers_.ProcessMessages(); }
  void ProcessPaintMessages() override { answers_.ProcessPaintMessages(); }
  void Sleep(int milliseconds) override { answers_.Sleep(milliseconds); }
  int ChooseFieldBuildOption() override { return answers_.ChooseFieldBuildOption(); }
  void BeginWaitNotice() override { answers_.BeginWaitNotice(); }
  void EndWaitNotice() override { answers_.EndWaitNotice(); }
  void SetBusyCursor(bool busy) override { answers_.SetBusyCursor(busy); }
  std::optional<std::string> AskFileName(const platform::FileNameQuestion& question) override {
    return answers_.AskFileName(question);
  }

  const std::vector<TShownBox>& Boxes() const { return shown_; }

 private:
  static QMessageBox::StandardButton Button(platform::Answer answer) {
    switch (answer) {
      case platform::Answer::Yes:
        return QMessageBox::Yes;
      case platform::Answer::No:
        return QMessageBox::No;
      default:
        return QMessageBox::Cancel;
    }
  }

  // Shows the program's box and answers it as soon as it stands.
  void See(const std::function<void(QtUserInteraction&)>& show, QMessageBox::StandardButton button,
           const std::string& typed) {
    QTimer::singleShot(0, [this, button, typed] { Answer(button, typed); });
    QtUserInteraction program(nullptr);
    show(program);
  }

  void Answer(QMessageBox::StandardButton button, const std::string& typed) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      QTimer::singleShot(10, [this, button, typed] { Answer(button, typed); });
      return;
    }
    KeepGrab(*modal, (grabName_ + "-" + std::to_string(shown_.size() + 1)).c_str());
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown_.push_back({box->windowTitle().toStdString(), box->text().toStdString(), {}});
      QAbstractButton* pressed = box->button(button);
      if (pressed != nullptr)
        pressed->click();
      else
        box->reject();
    } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
      shown_.push_back({input->windowTitle().toStdString(), input->labelText().toStdString(),
                        input->textValue().toStdString()});
      input->setTextValue(QString::fromStdString(typed));
      if (button == QMessageBox::Ok)
        input->accept();
      else
        input->reject();
    } else {
      modal->close();
    }
  }

  platform::IUserInteraction& answers_;
  std::string grabName_;
  std::vector<TShownBox> shown_;
};

}  // namespace testsupport

namespace testsupport {

// Puts a seeing person over the person in force for as long as this lives.
// The boxes speak Russian as in the program (its Qt translations), and the other tests of the run
// keep Qt's own texts.
class ScopedSeeingPerson {
 public:
  ScopedSeeingPerson(platform::IUserInteraction& answers, std::string grabName)
      : seeing_(new SeeingPerson(answers, std::move(grabName))),
        scope_(std::unique_ptr<platform::IUserInteraction>(seeing_)) {
    std::string failure;
    translator_.reset(InstallQtTranslations(*qApp, failure));
  }
  ~ScopedSeeingPerson() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
  }
  ScopedSeeingPerson(const ScopedSeeingPerson&) = delete;
  ScopedSeeingPerson& operator=(const ScopedSeeingPerson&) = delete;
  const std::vector<TShownBox>& Boxes() const { return seeing_->Boxes(); }

 private:
  SeeingPerson* seeing_;
  platform::ScopedUserInteraction scope_;
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace testsupport
