/*
 * Shows text lines in a plain text editor and saves them to a file on request. The editor's text
 * is the only store: AppendLines() adds to it, Clear empties it, and Lines() splits it again for
 * SaveLines(). Whatever the person types into the editor is therefore saved as well.
 */
#include "app/reporter.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/AtomicFile.h"
#include "platform/UserInteraction.h"

TReporterForm::TReporterForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ReporterForm"));
  setWindowTitle(QStringLiteral("Reporter"));
  auto* layout = new QVBoxLayout(this);
  RichEdit1 = new QPlainTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  layout->addWidget(RichEdit1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Stop"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // The tracing it would stop has no step switch in this program: the button stays disabled.
  BitBtn1->setEnabled(false);
  BitBtn2 = new QPushButton(QStringLiteral("Save"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("Clear"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(640, 420);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { SaveLines(); });
  connect(BitBtn3, &QPushButton::clicked, RichEdit1, &QPlainTextEdit::clear);
}

// Each entry becomes a paragraph of its own. An entry with a line break inside comes back from
// Lines() as several lines. An empty list adds nothing but still brings the window to the front.
void TReporterForm::AppendLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) RichEdit1->appendPlainText(QString::fromStdString(line));
  show();
  raise();
}

std::vector<std::string> TReporterForm::Lines() const {
  std::vector<std::string> lines;
  const QString text = RichEdit1->toPlainText();
  // Splitting an empty string gives one empty piece, so without this test an empty log would count
  // as one line.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

void TReporterForm::SaveLines() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Save;
  question.filter = "Текстовые файлы|*.txt";
  question.defaultExt = ".txt";
  const std::optional<std::string> name = platform::AskFileName(question);
  // No name means that no file was chosen, and nothing is written.
  if (!name) return;
  std::string text;
  // Every line gets a closing line feed, the last one too: the lines a and b make four characters.
  for (const std::string& line : Lines()) text += line + "\n";
  std::string error;
  if (!platform::WriteFileAtomically(*name, text, &error)) {
    platform::ShowMessage("Не удалось сохранить файл " + *name + "\n\r" + error);
  }
}
