#pragma once
// The import and export commands of the main window around the relief and the calculated fields:
// a text mesh loaded into the relief, and the node values of the active field written to a text
// file or a spreadsheet.
//
// Plain C++: the window asks for the file names and calls these; messages go through the
// platform's user interaction.

#include <string>

class TWorld;

inline constexpr const char* kTINOpenFilter = "Файлы 3D моделей (.obj)|*.obj";
inline constexpr const char* kNodesTextFilter = "Текстовый файл|*.txt";
inline constexpr const char* kNodesTextExtension = ".txt";
inline constexpr const char* kEmptyProjectFirst = "Сперва надо создать пустой проект!";
inline constexpr const char* kTINNotRead = "Не удалось прочитать поверхность из файла ";
inline constexpr const char* kNoFileName = "Не задано имя файла!";
inline constexpr const char* kFileNotSaved = "Не удалось сохранить файл: ";

// "Загрузить TIN": the project's relief rebuilt from the text mesh, then the views redrawn;
// without a project it is told that one must be made first, and a file that holds no mesh (not
// readable, a malformed face line, no face) is told and changes nothing.
void FileOpenTINAccept(TWorld* world, const std::string& fileName);
// "Экспорт результатов в текстовый файл": the node values of the active field into the file; an
// empty name and a file that could not be written are told. Nothing without an active field.
void ExportDeloneNodesToTXTAccept(TWorld* world, const std::string& fileName);
// "Экспорт результатов в Excel": the node values of the active field in a new workbook shown in
// the spreadsheet program; a failure to make or show it is told. Nothing without an active field.
void ExportDeloneNodesToExcelExecute(TWorld* world);
