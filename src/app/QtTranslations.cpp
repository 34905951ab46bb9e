#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace {

// Qt's base module holds the texts of the widgets; its translation is shipped as qtbase_ru.qm.
constexpr const char* kQtBaseTranslation = "qtbase";

struct TCatalogueText {
  const char* context;
  const char* source;
  const char* russian;
};

// The type column of the file dialogs names folders, drives and links through Qt's file icon
// provider, whose texts Debian's qtbase_ru.qm does not hold.
constexpr TCatalogueText kProgramTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "File Folder", "Папка с файлами"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Alias", "Псевдоним"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
};

class TProgramCatalogue : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (context == nullptr || sourceText == nullptr) return {};
    for (const TCatalogueText& text : kProgramTexts)
      if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
        return QString::fromUtf8(text.russian);
    return {};
  }
};

}  // namespace

QTranslator* InstallProgramCatalogue(QCoreApplication& app) {
  auto* catalogue = new TProgramCatalogue(&app);
  QCoreApplication::installTranslator(catalogue);
  return catalogue;
}

QTranslator* InstallQtTranslations(QCoreApplication& app, std::string& failure) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QString::fromLatin1(kQtBaseTranslation),
                        QStringLiteral("_"), folder)) {
    delete translator;
    failure = "Не найден перевод Qt на русский язык (" + std::string(kQtBaseTranslation) + "_ru.qm) в каталоге " +
              folder.toStdString() + ": стандартные кнопки диалогов будут подписаны по-английски.";
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}
