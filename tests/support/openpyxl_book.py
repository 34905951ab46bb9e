#!/usr/bin/python3
"""Reads or writes a spreadsheet workbook with openpyxl (Debian's python3-openpyxl), the reader
many programs that take spreadsheets are built on, independent of the program's own.

Usage: openpyxl_book.py read FILE
       openpyxl_book.py write SPEC FILE

read prints the workbook as JSON: per sheet its title, its merged ranges ("C4:C6"), its cells
as [row, column, type, value, number format], type "n" for a number, "s" a text, "d" a date and
time (value its ISO text; the day count of the spreadsheet program follows as a sixth element),
"b" a truth value, "f" a formula, and its printed page: the orientation ("landscape", "portrait"
or "" when not given), the rows repeated on every page ("$6:$6" or "") and the margins left,
right, top and bottom in inches.
write makes a workbook from SPEC, a JSON text {"sheets": [{"title": ..., "cells": [[row,
column, value], ...], "merged": ["C4:C6", ...]}]}.
"""

import datetime
import json
import sys

import openpyxl
from openpyxl.utils.datetime import to_excel
from openpyxl.worksheet.merge import MergedCellRange


def read(path):
    # Loading a merged range copies its top left cell's borders onto every cell it covers, which
    # is most of the time spent on a protocol of a thousand merged ranges; no border is
    # reported here, and the covered cells lose their values before that step all the same.
    MergedCellRange.format = lambda mcr: None
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = cell.value
                if isinstance(value, bool):
                    cells.append([cell.row, cell.column, "b", value, cell.number_format])
                elif isinstance(value, (int, float)):
                    cells.append([cell.row, cell.column, "n", value, cell.number_format])
                elif isinstance(value, datetime.datetime):
                    cells.append([cell.row, cell.column, "d", value.isoformat(), cell.number_format,
                                  float(to_excel(value))])
                elif cell.data_type == "f":
                    cells.append([cell.row, cell.column, "f", str(value), cell.number_format])
                else:
                    cells.append([cell.row, cell.column, "s", str(value), cell.number_format])
        margins = sheet.page_margins
        sheets.append({"title": sheet.title, "merged": [str(r) for r in sheet.merged_cells.ranges],
                       "cells": cells, "orientation": sheet.page_setup.orientation or "",
                       "print_title_rows": sheet.print_title_rows or "",
                       "margins": [margins.left, margins.right, margins.top, margins.bottom]})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


def write(spec, path):
    book = openpyxl.Workbook()
    book.remove(book.active)
    for given in json.loads(spec)["sheets"]:
        sheet = book.create_sheet(given.get("title", "Лист1"))
        for row, column, value in given.get("cells", []):
            sheet.cell(row=row, column=column, value=value)
        for cells in given.get("merged", []):
            sheet.merge_cells(cells)
    book.save(path)


def main():
    if sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        write(sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
