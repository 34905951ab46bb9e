#pragma once
// The settings sheet of the spreadsheet import window: file, sheet, kind of objects, first row and
// the column of each value.

class TProxyProperties;
class TExcelImporter;

void AddExcelImportToProxy(TProxyProperties& engine, TExcelImporter* Obj);
