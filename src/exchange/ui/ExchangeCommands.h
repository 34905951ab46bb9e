#pragma once
// The exchange commands registered with the catalogue: the spreadsheet import window, a new one
// at every run («Импорт из Excel» in the menu «Редактор»).

class TCommandCatalogue;

void RegisterExchangeCommands(TCommandCatalogue& catalogue);
