#pragma once
// The equipment catalogue's command registered with the catalogue of commands: «Каталог» in the
// menu «Редактор» shows the catalogue window, kept for the run over the reference database.

class TCommandCatalogue;

// The kept window's name; there is none without a reference database.
inline constexpr const char* kAgregatsWindow = "AgregatsForm";

void RegisterCatalogueCommands(TCommandCatalogue& catalogue);
