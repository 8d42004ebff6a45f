#!/usr/bin/python3
# Reads a workbook with independent readers and prints what a test checks, as JSON:
# xlrd (Debian's python3-xlrd) for sheets, cells, styles, merges and widths; for .xls the
# formulas through xlrd's own compound-document reader and formula decompiler, for .xlsx
# from the sheet's XML.
import json
import re
import sys
import zipfile

import xlrd
from xlrd import compdoc, formula


def name(row, col):
    return xlrd.formula.cellname(row, col)


def xls_formulas(path, book):
    data = open(path, "rb").read()
    stream = compdoc.CompDoc(data, logfile=open("/dev/null", "w")).get_named_stream("Workbook")
    out = {}
    pos = 0
    while pos + 4 <= len(stream):
        rtype = int.from_bytes(stream[pos:pos + 2], "little")
        length = int.from_bytes(stream[pos + 2:pos + 4], "little")
        body = stream[pos + 4:pos + 4 + length]
        if rtype == 0x0006:
            row = int.from_bytes(body[0:2], "little")
            col = int.from_bytes(body[2:4], "little")
            size = int.from_bytes(body[20:22], "little")
            text = formula.decompile_formula(book, body[22:22 + size], size, formula.FMLA_TYPE_CELL,
                                             browx=row, bcolx=col)
            out[name(row, col)] = text
        pos += 4 + length
    return out


def xlsx_formulas(path):
    xml = zipfile.ZipFile(path).read("xl/worksheets/sheet1.xml").decode("utf-8")
    return {m.group(1): m.group(2) for m in re.finditer(r'<c r="([A-Z]+[0-9]+)"[^>]*><f>([^<]*)</f>', xml)}


def main(path):
    xlsx = path.lower().endswith(".xlsx")
    book = xlrd.open_workbook(path, formatting_info=not xlsx)
    sheet = book.sheet_by_index(0)
    cells = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            kind = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
                    xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_EMPTY: None}.get(cell.ctype, "other")
            if kind is None:
                continue
            entry = {"type": kind, "value": cell.value}
            if not xlsx:
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                entry["bold"] = bool(font.bold)
                entry["size"] = font.height / 20
                entry["font"] = font.name
                entry["align"] = xf.alignment.hor_align
                if xf.background.fill_pattern == 1:
                    entry["fill"] = xf.background.pattern_colour_index
                    entry["fillRgb"] = list(book.colour_map[xf.background.pattern_colour_index])
            cells[name(r, c)] = entry
    result = {
        "sheets": book.sheet_names(),
        "cells": cells,
        "merges": [list(m) for m in sheet.merged_cells],
        "formulas": xlsx_formulas(path) if xlsx else xls_formulas(path, book),
    }
    if not xlsx:
        result["widths"] = {str(c): info.width for c, info in sheet.colinfo_map.items()}
    print(json.dumps(result, ensure_ascii=False, sort_keys=True))


main(sys.argv[1])
