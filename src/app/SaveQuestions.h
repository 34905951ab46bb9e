#pragma once
// The questions asked before a project file is replaced or a project open elsewhere is opened:
// the model tells what stands against it (project/ReplaceHazards.h, platform/OpenMark.h), these
// ask the person and give the choice back.
//
// Plain C++: the questions go through the program's user interaction service.

#include <string>

struct TReplaceHazards;
class TWorld;

inline constexpr const char* kReadOnlyReason =
    "проект открыт только для чтения: когда его открывали, он был открыт в другой копии программы";
inline constexpr const char* kChangedOnDiskReason =
    "файл проекта изменён на диске после того, как проект был открыт или сохранён здесь "
    "(возможно, другой копией программы): сохранение заменит эти изменения";
inline constexpr const char* kReadWithLossesReason =
    "проект был прочитан из этого файла не полностью: непрочитанные данные будут потеряны";
// Followed by the reasons, then by kReplaceChoices (or, read-only, by kSaveAsOnly).
inline constexpr const char* kReplaceQuestionStart = "Сохранение проекта в файл:\n\r";
inline constexpr const char* kReplaceChoices =
    "Да — сохранить проект под другим именем;\n\rНет — всё равно заменить этот файл;\n\rОтмена — не "
    "сохранять.";
inline constexpr const char* kSaveAsOnly = "Сохранить проект под другим именем?";
// Followed by the file, the holder and kOpenChoices.
inline constexpr const char* kOpenElsewhereStart = "Проект уже открыт в другой копии программы:\n\r";
inline constexpr const char* kOpenChoices =
    "Да — открыть только для чтения;\n\rНет — открыть всё равно (сохранения двух копий будут заменять "
    "друг друга);\n\rОтмена — не открывать.";
// Added to the main window's caption of a project opened read-only.
inline constexpr const char* kReadOnlyCaption = " — только для чтения";
// Auto-save's message when it wrote its own copy instead of the project file: followed by the
// copy's path and, on the next line, the reasons.
inline constexpr const char* kAutoSaveCopyWritten =
    "Автосохранение записано в отдельный файл, файл проекта не заменён:\n\r";

// The reasons against replacing the file, one a line.
std::string ReplaceReasons(const TReplaceHazards& hazards);

enum class TReplaceChoice { Replace, SaveAs, Cancel };
// Asks before a save replaces the world's file when anything stands against it, Replace at once
// when nothing does. A project opened read-only is offered another name only.
TReplaceChoice AskBeforeReplacing(const TWorld& world, const TReplaceHazards& hazards);

enum class TOpenChoice { ReadOnly, Anyway, Cancel };
// Asks how to open a project that another program holds open.
TOpenChoice AskOpeningProjectOpenElsewhere(const std::string& fileName, const std::string& holder);
