#!/usr/bin/env python3
"""Writes the shipped data of Kelvo VRD from the descriptions of this folder.

    python3 tools/data/generate.py            # rewrites the files under data/

Files written: initV2.xml (calculation model), variables.tsv (dictionary of the variables),
sommes.tsv (dictionary of the sums), "Base de prix VRD.dpg" (demonstration price base),
origine-des-prix.tsv, Voirie.lst (road-element catalogue, Windows-1252), indices.xml, saisies.xml
(the quantity tabs: every bound input with its place, captions and properties; saisies.py).
The output is deterministic: running it twice gives the same bytes. The indices come from the reference
table indices.tsv (path in KELVO_INDICES_TSV, default ../../shared/data/indices.tsv from the repository).
"""

import csv
import io
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import model  # noqa: E402
import pricebase  # noqa: E402
from saisies import saisies_xml  # noqa: E402
from sums import build_sums  # noqa: E402
from variables import (VARS, LINKS, KERB_CODES, KERB_VARS_BETON, KERB_VARS_GRANIT, EP_DIAMS, EU_DIAMS,  # noqa: E402
                       AEP_FONTE)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")
SHARED_INDICES = os.environ.get("KELVO_INDICES_TSV", os.path.normpath(
    os.path.join(ROOT, "..", "..", "shared", "data", "indices.tsv")))
LAST_MODIF = "12/12/2026 12:00:00"
TP09_CHAINING = 8.3636


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Xml:
    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        self.depth = 0

    def open(self, tag):
        self.lines.append("\t" * self.depth + f"<{tag}>")
        self.depth += 1

    def close(self, tag):
        self.depth -= 1
        self.lines.append("\t" * self.depth + f"</{tag}>")

    def leaf(self, tag, text):
        self.lines.append("\t" * self.depth + f"<{tag}>{esc(str(text))}</{tag}>")

    def comment(self, text):
        self.lines.append("\t" * self.depth + f"<!-- {text} -->")

    def text(self):
        return "\n".join(self.lines) + "\n"


def write(path, text, encoding="utf-8"):
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write(text)


def resolve(formula, sums):
    def repl(m):
        return sums.ref(m.group(1))
    return re.sub(r"\{(\w+)\}", repl, formula)


# ---- calculation model ------------------------------------------------------------------------

def model_xml(sums):
    x = Xml()
    x.open("initV2")
    x.comment("Modèle de calcul Kelvo VRD : plan des variables, sommes et hypothèses dans README.md, "
              "variables.tsv et sommes.tsv. Fichier écrit par tools/data/generate.py.")
    x.open("default")
    for n, val in model.defaults():
        x.open("item"); x.leaf("var", n); x.leaf("val", val); x.close("item")
    x.close("default")
    x.open("parents")
    for parent, kids in sorted(model.parents().items()):
        x.open("item")
        x.leaf("var", parent)
        for k in kids:
            x.leaf("child", k)
        x.close("item")
    x.close("parents")
    x.open("declenche_calcul")
    for tag, lst in [("desc", model.DECL_DESC), ("asc", model.DECL_ASC), ("general", model.DECL_GEN)]:
        x.open(tag)
        for n in lst:
            x.leaf("var", n)
        x.close(tag)
    x.open("link")
    for lv, ev in LINKS:
        x.open("item"); x.leaf("ev", ev); x.leaf("lv", lv); x.close("item")
    x.close("link")
    x.close("declenche_calcul")
    x.open("procedures_calcul")
    for name, text in model.PROCEDURES:
        x.open("procedure"); x.leaf("name", name); x.leaf("pas", text); x.close("procedure")
    x.close("procedures_calcul")
    x.leaf("program_principal", model.MAIN_PROGRAM)
    x.open("calculs_ascendants")
    for target, sources in model.ASCENDING:
        x.open("item")
        x.leaf("var", target)
        for n in sources:
            x.leaf("n", n)
        x.close("item")
    x.close("calculs_ascendants")
    x.open("dpgf")
    x.open("sommes")
    for n, _name, expr, _lib, _u in sums.items:
        x.leaf("item", f"S{n}={expr}")
    x.close("sommes")
    x.close("dpgf")
    x.close("initV2")
    return x.text()


def tsv(rows):
    out = io.StringIO()
    w = csv.writer(out, delimiter="\t", lineterminator="\n", quoting=csv.QUOTE_MINIMAL)
    for r in rows:
        w.writerow(r)
    return out.getvalue()


def variables_tsv():
    rows = [["n", "libelle", "unite", "onglet", "section"]]
    for n in sorted(VARS):
        v = VARS[n]
        rows.append([n, v.libelle, v.unite, v.onglet, v.section])
    return tsv(rows)


def sums_tsv(sums):
    rows = [["n", "libelle", "unite", "expression"]]
    for n, _name, expr, lib, unit in sums.items:
        rows.append([f"S{n}", lib, unit, expr])
    return tsv(rows)


# ---- price base ----------------------------------------------------------------------------------

def price_base(sums):
    arts = sorted(pricebase.ARTICLES, key=lambda a: a.id.encode("cp1252"))
    ids = [a.id for a in arts]
    assert len(ids) == len(set(ids)), "duplicate article id"
    x = Xml()
    x.open("dpgf")
    x.open("projet")
    x.leaf("indice_tp01_date", pricebase.DATE_TP01)
    x.leaf("indice_tp09_date", pricebase.DATE_TP09)
    x.leaf("last_modif", LAST_MODIF)
    x.leaf("version", "0.2")
    x.close("projet")
    x.open("chapitres")
    for i, name in enumerate(pricebase.CHAPTERS, 1):
        x.leaf(f"chapitre_{i}", name)
    x.close("chapitres")
    x.open("lots")
    for i, name in enumerate(pricebase.LOTS, 1):
        x.leaf(f"lot_{i}", name)
    x.close("lots")
    x.open("articles")
    for a in arts:
        x.open("item")
        x.leaf("id", a.id)
        x.leaf("titre", a.titre)
        x.leaf("unite", a.unite)
        desc = a.desc or f"{a.titre}."
        ch = int(a.id[:2])
        if not a.generic:
            desc += "\n" + pricebase.CHAPTER_TEXT[ch]
        x.leaf("description", desc)
        x.leaf("formule_origine", resolve(a.formule, sums))
        x.leaf("prix_complementaire", "1" if a.pc_qty else "0")
        x.close("item")
    x.close("articles")
    x.open("details_lots")
    for lot in range(1, 13):
        x.open(f"lot_{lot}")
        for a in arts:
            pu = a.pu if (lot <= pricebase.PRICED_LOTS and not a.generic) else 0.0
            coef = a.split.get(lot, 0.0) if not a.generic else (1.0 if lot == 1 else 0.0)
            if a.pc_qty and lot == 1:
                coef = 1.0          # reset share of lot 1; complementary lines keep it
            if pu == 0 and coef == 0:
                continue
            x.open("item")
            x.leaf("id", a.id)
            x.leaf("pu", f"{pu:.2f}")
            if a.pc_qty:
                x.leaf("quantite", f"{a.pc_qty.get(lot, 0):.2f}")
            else:
                x.leaf("formule_coef", f"{coef:.4f}")
            x.leaf("actif", "1")
            x.close("item")
        x.close(f"lot_{lot}")
    x.close("details_lots")
    x.close("dpgf")
    return x.text(), arts


def origins_tsv(arts):
    rows = [["id", "titre", "unite", "pu", "origine", "detail"]]
    for a in arts:
        if a.generic:
            continue
        rows.append([a.id, a.titre, a.unite, f"{a.pu:.2f}", a.origine[0], a.origine[1]])
    return tsv(rows)


# ---- catalogue ---------------------------------------------------------------------------------

ROAD_LABELS = {60: ("Voirie lourde bitumineuse", "lourde_bitum."),
               61: ("Voirie légère bitumineuse", "légère_bitum."),
               62: ("Voirie lourde pavée", "lourde_pavée"),
               63: ("Voirie légère pavée", "légère_pavée"),
               64: ("Voirie lourde béton désactivé", "lourde_désact."),
               65: ("Voirie légère béton désactivé", "légère_désact."),
               72: ("Trottoir lourd bitumineux", "lourd_bitum."),
               73: ("Trottoir léger bitumineux", "léger_bitum."),
               74: ("Trottoir béton désactivé", "désact."),
               75: ("Trottoir pavé", "pavé"),
               76: ("Cheminement piétonnier", "piéton.")}


def catalogue_rows():
    rows = [["FAMI", "TYPE", "DESI", "LABEL", "DIAM"]]
    for n, (desi, label) in ROAD_LABELS.items():
        rows.append(["Voirie", f"V{n}", desi, label, ""])
    for material, nums in [("Beton", KERB_VARS_BETON), ("Granit", KERB_VARS_GRANIT)]:
        for code, n in zip(KERB_CODES, nums):
            rows.append(["Bordure", f"V{n}", f"{code} {material}", "", ""])
    ep_diam = {910 + r: d for r, d in enumerate(EP_DIAMS)}
    ep_diam.update({941: 1000, 942: 1200})
    for n in model.EP_TYPES:
        kind = "béton" if n > 930 else "PVC"
        rows.append(["Reseau", f"V{n}", f"EP {kind} Ø{ep_diam[n]}", "", str(ep_diam[n])])
    for n in model.EU_TYPES:
        d = EU_DIAMS[n - 1210]
        rows.append(["Reseau", f"V{n}", f"EU PVC Ø{d}", "", str(d)])
    for n in model.AEP_TYPES:
        d = AEP_FONTE[n]
        rows.append(["Reseau", f"V{n}", f"AEP fonte Ø{d}", "", str(d)])
    for n, desi in [(2200, "TELECOM"), (2270, "RESEAU CABLE"), (2355, "ECLAIRAGE"), (2380, "GAZ"), (2400, "EDF")]:
        rows.append(["Reseau", f"V{n}", desi, "", ""])
    return rows


def catalogue_text():
    return "".join("\t".join(r) + "\r\n" for r in catalogue_rows())


# ---- indices -----------------------------------------------------------------------------------

def indices():
    tables = {"TP01": [], "TP09": []}
    with open(SHARED_INDICES, encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            value = float(row["value"])
            if "2010" not in row["base"]:
                if row["index"] != "TP09":
                    continue            # no official chaining coefficient for the other index
                value = round(value / TP09_CHAINING, 1)
            tables[row["index"]].append((row["yyyy-mm"], value))
    x = Xml()
    x.open("indices")
    for key, tag in [("TP01", "tp01"), ("TP09", "tp09")]:
        x.open(tag)
        for date, value in sorted(tables[key]):
            x.open("item"); x.leaf("date", date); x.leaf("valeur", f"{value:8.2f}".lstrip()); x.close("item")
        x.close(tag)
    x.close("indices")
    return x.text()


def main():
    sums = build_sums()
    write(os.path.join(DATA, "initV2.xml"), model_xml(sums))
    write(os.path.join(DATA, "variables.tsv"), variables_tsv())
    write(os.path.join(DATA, "sommes.tsv"), sums_tsv(sums))
    dpg, arts = price_base(sums)
    write(os.path.join(DATA, "Base de prix VRD.dpg"), dpg)
    write(os.path.join(DATA, "origine-des-prix.tsv"), origins_tsv(arts))
    write(os.path.join(DATA, "Voirie.lst"), catalogue_text(), encoding="cp1252")
    write(os.path.join(DATA, "saisies.xml"), saisies_xml())
    if os.path.exists(SHARED_INDICES):
        write(os.path.join(DATA, "indices.xml"), indices())
    else:
        print(f"{SHARED_INDICES} introuvable : indices.xml n'est pas réécrit")
    print(f"{len(sums.items)} sommes, {len(arts)} articles, {len(VARS)} variables")


if __name__ == "__main__":
    main()
