#!/usr/bin/env bash
# Recalculates an exported DPGF workbook (.xls or .xlsx) with LibreOffice's spreadsheet,
# headless, and prints the chapter totals and the lot total it finds:
#   bash scripts/check-xls.sh FILE [--pdf OUT.pdf]
# Each "Montant Chapitre HT" row is printed with the code of its chapter, then the
# "Montant Total lot HT" row, to the cent. --pdf also keeps LibreOffice's rendering as PDF.
# LibreOffice comes with `bash scripts/setup.sh --dev`; without it the script says so and
# exits 77 (nothing checked).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: bash scripts/check-xls.sh FILE [--pdf OUT.pdf]" >&2
  exit 2
fi
file=$1
shift
pdf=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pdf) pdf=${2:?--pdf needs a file}; shift 2 ;;
    *) echo "check-xls: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ ! -f "$file" ]; then
  echo "check-xls: no file $file" >&2
  exit 2
fi
office=$(command -v soffice || command -v libreoffice || true)
if [ -z "$office" ]; then
  echo "check-xls: LibreOffice is not installed (bash scripts/setup.sh --dev); nothing checked" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own that recalculates every formula on load, whatever wrote the file.
mkdir -p "$work/profile/user"
cat >"$work/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
ext=${file##*.}
cp "$file" "$work/book.$ext"
run_office() {
  "$office" -env:UserInstallation="file://$work/profile" --headless --norestore "$@" >"$work/office.log" 2>&1 ||
    { cat "$work/office.log" >&2; exit 1; }
}
# Comma-separated, UTF-8, values (not as shown), no formulas.
run_office --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false' --outdir "$work" "$work/book.$ext"
if [ -n "$pdf" ]; then
  run_office --convert-to pdf --outdir "$work" "$work/book.$ext"
  cp "$work/book.pdf" "$pdf"
fi
if [ ! -f "$work/book.csv" ]; then
  echo "check-xls: LibreOffice did not read $file" >&2
  cat "$work/office.log" >&2
  exit 1
fi

python3 - "$work/book.csv" <<'PY'
import csv
import sys

chapter = None
previous = [""] * 6
found = False
for row in csv.reader(open(sys.argv[1], encoding="utf-8")):
    row += [""] * (6 - len(row))
    if row[0] == "N°Prix":      # the caption row follows its chapter's heading
        chapter = previous[0]
    previous = row
    label, value = row[4], row[5]
    if label == "Montant Chapitre HT":
        print("Chapitre %s : %.2f" % (chapter, float(value)))
        chapter = None
        found = True
    elif label == "Montant Total lot HT":
        print("Total lot : %.2f" % float(value))
        found = True
if not found:
    sys.exit("check-xls: no total found")
PY
