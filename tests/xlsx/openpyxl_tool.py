"""Reads and writes workbooks with openpyxl, the independent reader and writer the .xlsx tests
compare the stand-in with.

  read PATH          prints the cell values of every sheet as JSON
  write PATH         writes the sample workbook (two sheets of text, numbers, truth values, a
                     date, formulas, styles, a defined name, merged cells, column widths)
  put PATH SHEET JSON  puts cells into a sheet: JSON is a list of [row, column, value]; the
                     workbook and the sheet are made when missing, a value of null empties the
                     cell, a text beginning with "=" is a formula
"""
import os
import datetime
import json
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName


def value_json(value):
    if isinstance(value, bool):
        return {"bool": value}
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, datetime.datetime):
        return {"date": value.isoformat()}
    return value


def read(path):
    book = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells.append([cell.row, cell.column, value_json(cell.value)])
        sheets.append({"name": sheet.title, "cells": cells})
    print(json.dumps(sheets))


def write(path):
    book = openpyxl.Workbook()
    rooms = book.active
    rooms.title = "Rooms"
    rooms.append(["nbr", "name", "hdim", "vdim", "done"])
    rooms.append(["101", "Kitchen & dining", 4.25, 3.5, True])
    rooms.append([102, "Hall <north>", 12, -0.125, False])
    rooms.append([None, "  spaced  ", 1e-7, 123456789.5, None])
    rooms["A1"].font = Font(bold=True)
    rooms["B2"].fill = PatternFill("solid", fgColor="FFCC00")
    rooms.column_dimensions["B"].width = 30
    rooms.merge_cells("F1:G1")
    rooms["F1"] = "merged"
    notes = book.create_sheet("Notes")
    notes["A1"] = "Größe"
    notes["B3"] = datetime.datetime(2024, 3, 1, 12, 0)
    notes["C5"] = "=Rooms!C2*2"
    book.defined_names.append(DefinedName("RoomArea", attr_text="Rooms!$C$2:$D$4"))
    book.save(path)


def put(path, sheet_name, cells_json):
    if os.path.exists(path):
        book = openpyxl.load_workbook(path)
    else:
        book = openpyxl.Workbook()
        book.active.title = sheet_name
    sheet = book[sheet_name] if sheet_name in book.sheetnames else book.create_sheet(sheet_name)
    for row, column, value in json.loads(cells_json):
        sheet.cell(row=row, column=column).value = value
    book.save(path)


if __name__ == "__main__":
    if sys.argv[1] == "put":
        put(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        {"read": read, "write": write}[sys.argv[1]](sys.argv[2])
