#pragma once
// Qt's own Russian texts for what Qt draws itself: the standard buttons of message boxes and
// dialogs («Да», «Нет», «Отмена»), the file and print dialogs, the context menus of edits.

#include <string>

class QCoreApplication;
class QTranslator;

// Loads Qt's Russian translation from Qt's translations folder and installs it on the
// application, which owns it. None when it could not be loaded, with the text telling why in
// failure (the program goes on in Qt's English).
QTranslator* InstallQtTranslations(QCoreApplication& app, std::string& failure);

// The program's own catalogue: the Russian of Qt's texts that Debian's translation of Qt lacks
// (the file dialogs' type of a folder, a drive, a link). Installed on the application, which owns
// it; installed before Qt's translation, it is asked for what that one lacks.
QTranslator* InstallProgramCatalogue(QCoreApplication& app);
