#!/usr/bin/python3
# Prints every sheet of a workbook as JSON: {"sheets": [{"name": ...,
# "cells": {"A1": [type, value, number format], ...}}]}, read with openpyxl
# (.xlsx) or xlrd (.xls; with "fills": {"A1": [fill RGB, letters RGB]} of
# the cells with a solid fill), so that a test checks what the program wrote with
# a reader it did not write. A UTF-16 text file (.csv) is printed as
# {"bom": ..., "rows": [[field, ...], ...]}, read by Python's csv module.
import json
import sys


def column_letters(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        formulas = {}
        shown = values[ws.title]
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                if isinstance(c.value, str) and c.value.startswith("="):
                    formulas[c.coordinate] = c.value[1:]
                    cached = shown[c.coordinate].value
                    cells[c.coordinate] = ["number", float(cached or 0), c.number_format]
                    continue
                kind = "text" if isinstance(c.value, str) else "number"
                cells[c.coordinate] = [kind, c.value if kind == "text" else float(c.value), c.number_format]
        sheets.append({"name": ws.title, "cells": cells, "formulas": formulas})
    return sheets


# The formulas of an Excel 97 file as text, decoded from the FORMULA records
# of its workbook stream (BIFF8 tokens: references, ranges, numbers, texts,
# operators and functions).
FUNCTIONS = {1: "IF", 4: "SUM", 6: "MIN", 7: "MAX", 24: "ABS", 27: "ROUND", 345: "SUMIF"}
OPERATORS = {0x03: "+", 0x04: "-", 0x05: "*", 0x06: "/"}


def ref_text(row, col):
    text = "" if col & 0x4000 else "$"
    text += column_letters(col & 0x3FFF)
    text += "" if col & 0x8000 else "$"
    return text + str(row + 1)


def decode_tokens(data):
    import struct
    stack = []
    i = 0
    while i < len(data):
        t = data[i]
        i += 1
        if t in OPERATORS:
            b = stack.pop()
            a = stack.pop()
            stack.append(a + OPERATORS[t] + b)
        elif t == 0x13:
            stack.append("-" + stack.pop())
        elif t == 0x15:
            stack.append("(" + stack.pop() + ")")
        elif t == 0x17:
            n, flags = data[i], data[i + 1]
            i += 2
            size = n * 2 if flags & 1 else n
            raw = data[i:i + size]
            i += size
            stack.append('"' + (raw.decode("utf-16-le") if flags & 1 else raw.decode("latin-1")).replace('"', '""') + '"')
        elif t == 0x1E:
            stack.append(str(struct.unpack_from("<H", data, i)[0]))
            i += 2
        elif t == 0x1F:
            stack.append(repr(struct.unpack_from("<d", data, i)[0]))
            i += 8
        elif t in (0x24, 0x44, 0x64):
            row, col = struct.unpack_from("<HH", data, i)
            i += 4
            stack.append(ref_text(row, col))
        elif t in (0x25, 0x45, 0x65):
            r1, r2, c1, c2 = struct.unpack_from("<HHHH", data, i)
            i += 8
            stack.append(ref_text(r1, c1) + ":" + ref_text(r2, c2))
        elif t in (0x21, 0x41, 0x61):
            index = struct.unpack_from("<H", data, i)[0]
            i += 2
            argc = {24: 1, 27: 2}[index]
            args = stack[len(stack) - argc:]
            del stack[len(stack) - argc:]
            stack.append(FUNCTIONS[index] + "(" + ",".join(args) + ")")
        elif t in (0x22, 0x42, 0x62):
            argc = data[i]
            index = struct.unpack_from("<H", data, i + 1)[0]
            i += 3
            args = stack[len(stack) - argc:] if argc else []
            del stack[len(stack) - argc:]
            stack.append(FUNCTIONS[index] + "(" + ",".join(args) + ")")
        else:
            raise ValueError("token %#x" % t)
    return stack[0]


def xls_formulas(book):
    import struct
    mem = book.mem
    sheets = []
    # Each sheet's records run from its BOF (where its BOUNDSHEET points) to its EOF.
    for start in book._sh_abs_posn:
        formulas = {}
        pos = start
        while pos + 4 <= len(mem):
            rtype, size = struct.unpack_from("<HH", mem, pos)
            body = mem[pos + 4:pos + 4 + size]
            pos += 4 + size
            if rtype == 0x000A:
                break
            if rtype == 0x0006:
                row, col = struct.unpack_from("<HH", body, 0)
                cce = struct.unpack_from("<H", body, 20)[0]
                formulas[column_letters(col) + str(row + 1)] = decode_tokens(body[22:22 + cce])
        sheets.append(formulas)
    return sheets


# A palette colour as "RRGGBB" ("" for the system's colours).
def rgb_text(rgb):
    return "%02X%02X%02X" % tuple(rgb) if rgb else ""


def read_xls(path):
    import xlrd
    formulas = xls_formulas(xlrd.open_workbook(path, on_demand=True))
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for ws in book.sheets():
        cells = {}
        fills = {}
        for r in range(ws.nrows):
            for c in range(ws.ncols):
                cell = ws.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                kind = "text" if cell.ctype == xlrd.XL_CELL_TEXT else "number"
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                cells[column_letters(c) + str(r + 1)] = [kind, cell.value, fmt]
                if xf.background.fill_pattern:
                    fills[column_letters(c) + str(r + 1)] = [
                        rgb_text(book.colour_map.get(xf.background.pattern_colour_index)),
                        rgb_text(book.colour_map.get(book.font_list[xf.font_index].colour_index))]
        widths = {column_letters(c): info.width / 256.0 for c, info in ws.colinfo_map.items()}
        sheets.append({"name": ws.name, "cells": cells, "formulas": formulas[len(sheets)], "widths": widths,
                       "fills": fills})
    return sheets


def read_unicode_csv(path):
    import csv
    raw = open(path, "rb").read()
    text = raw.decode("utf-16-le")
    bom = text.startswith("\ufeff")
    rows = list(csv.reader(text.lstrip("\ufeff").splitlines(True)))
    return {"bom": bom, "crlf": "\r\n" in text, "rows": rows}


path = sys.argv[1]
if path.lower().endswith(".csv"):
    print(json.dumps(read_unicode_csv(path)))
    sys.exit(0)
sheets = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
print(json.dumps({"sheets": sheets}))
