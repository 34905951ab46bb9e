#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's base module holds the texts of the widgets; its translation is shipped as qtbase_ru.qm.
constexpr const char* kQtBaseTranslation = "qtbase";

}  // namespace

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
