#pragma once
// The exchange commands registered with the catalogue: the spreadsheet import window, a new one
// at every run («Импорт из Excel» in the menu «Редактор»), and the export to another open project
// («Экспорт» in the menu «Файл») in its window kept for the run, and the GIS import («Импорт слоя
// ГИС» in the menu «Вид») in its window kept for the run.

class TCommandCatalogue;

// The kept export window's name.
inline constexpr const char* kExportWindow = "ExportForm";
inline constexpr const char* kGISReaderWindow = "GISReaderForm";

void RegisterExchangeCommands(TCommandCatalogue& catalogue);
