#!/usr/bin/env python3
"""Checks the shipped data of Kelvo VRD (Python 3 standard library only).

    python3 tools/check_data.py [DATA_DIR]

Verifies that the calculation model, the price base, the catalogue and the indices are well formed and
consistent with each other:
  - every XML file parses; the model and the price base have the expected layout;
  - every V<n> and S<n> used by the sums, the article formulas, the procedures and the main program is in
    range and defined (a variable of variables.tsv, a sum with an expression; sums read variables only);
  - every input of the quantity tabs and of the tree forms is in variables.tsv and drives at least one
    article, directly or through sums, ascending rows and the assignments of the main program;
  - every computed variable drives an article too; saisies.xml binds exactly the same ev_/cv_ inputs;
  - every catalogue TYPE is handled by the main program for its family, in both modes, and adding then
    removing a road element is symmetric (each update is V<n> := V<n> + sg * (term), the term using only
    the element's length, width and constants);
  - procedure calls resolve, no procedure name ends another one, the expanded main program is balanced;
  - every catalogue TYPE has its picture, and the road-tab backgrounds and header sprites exist;
  - the price base has 15 chapters, 12 lots, sorted unique identifiers, variants under a generic article,
    units of the unit list, index dates present in indices.xml.
Prints one line per finding and exits 1 if there is any error.
"""

import csv
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
UNITS = {"u", "f", "ml", "m2", "m3", "kg", "T", "l", "dm/m", "2dm/m", "dm/m2", "m3/km", "h", "j", "%", "dm",
         "km", "trc"}


def rng(a, b):
    return list(range(a, b + 1))


def expand(ranges):
    out = []
    for part in ranges.split(","):
        part = part.strip()
        if ".." in part:
            a, b = part.split("..")
            out += rng(int(a), int(b))
        elif part:
            out.append(int(part))
    return out


# Bound inputs of the main window, by tab (ev_ numeric inputs, cv_ check boxes).
INPUTS_EV = {
    "Entete": "4..11",
    "Surfaces": "50..55, 60..92, 100..113, 116, 120..134, 140..153, 156, 160..174, 180..193, 196, 200..214, "
                "220..233, 236, 240..254, 260..273, 276, 280..294, 300..313, 316, 320..334, 340..353, 356, "
                "360..374, 380..393, 396, 400..414, 420..433, 436, 440..454, 460..473, 476, 480..494, 500..513, "
                "516, 520..534, 540..553, 556, 560..574, 580..593, 596, 600..614, 620..633, 636, 640..654, "
                "668..673, 676, 688..693, 696, 708..713, 716, 720..721",
    "Terrassement/Bordures": "740..741, 750..755, 761..766, 769..774, 776..781, 786..789, 791..796, 798, "
                             "802..806, 811..818",
    "Réseaux hydrauliques": "900, 910..922, 930..942, 950..962, 970..982, 990..994, 1000..1004, 1010..1019, "
                            "1028..1031, 1040..1047, 1050..1057, 1060..1067, 1080..1083, 1085..1087, 1091, "
                            "1096..1098, 1200, 1210..1213, 1220..1223, 1230..1233, 1240..1243, 1260..1262, "
                            "1265..1267, 1270..1272, 1275..1277, 1280..1289, 1295..1317, 1319..1330, 1332, "
                            "1350, 1360, 1362..1366, 1380..1383, 1388..1389, 1400..1403, 1420..1430, "
                            "1475..1478, 1490, 1500..1504, 1510..1514, 1520..1524, 1530..1535, 1540..1543, "
                            "1545..1548, 1550..1553, 1555..1558, 1560..1563, 1565..1568, 1570, 1575",
    "Réseaux Secs": "2200, 2210..2221, 2230..2241, 2245..2246, 2250..2256, 2260, 2270, 2280..2291, "
                    "2300..2311, 2315..2316, 2320..2326, 2330, 2340, 2351..2352, 2355, 2360..2363, 2365..2370, "
                    "2380..2382, 2400, 2410..2412, 2415..2416, 2420, 2422..2423, 2430..2431, 2435..2441",
    "Espaces Verts": "2510, 2515, 2517, 2519, 2521, 2525..2527, 2530..2532, 2535..2539, 2550, 2552, 2554, "
                     "2560, 2565, 2568..2570, 2575",
    "Serrurerie": "3200..3209, 3220..3229, 3240..3249, 3260..3269, 3280..3289, 3300..3339, 3350..3379, "
                  "3400..3469, 3480..3549, 3570..3639, 3650..3679, 3700..3769, 3780..3849, 3870..3939",
}
INPUTS_CV = {
    "Surfaces": "114..115, 154..155, 194..195, 234..235, 274..275, 314..315, 354..355, 394..395, 434..435, "
                "474..475, 514..515, 554..555, 594..595, 634..635, 674..675, 694..695, 714..715",
    "Terrassement/Bordures": "756, 807",
    "Réseaux hydrauliques": "1090, 1093, 1095, 1099, 1290..1291, 1331, 1440..1442, 1480..1483",
    "Réseaux Secs": "2247, 2317, 2371",
    "Espaces Verts": "2522..2523",
}
LINKED = {1: 50}            # lv_1 edits the total surface; lv_2 edits a green-spaces variable (25xx)
# Cells of the three tree forms.
TREE_INPUTS = sorted({2820 + 15 * r + c for r in range(14) for c in range(10)} - {2842} | {2848}
                     | {2600 + 15 * r + c for r in range(14) for c in range(10)}
                     | {4000 + 10 * r + c for r in range(16) for c in range(7)})
LOCK_RANGES = [(1, 50), (51, 716), (740, 756), (760, 798), (802, 806), (1200, 1332), (900, 1098), (1350, 1575),
               (2200, 2260), (2270, 2330), (2340, 2371), (2380, 2382), (2400, 2441), (2550, 2575)]
# Road-element type codes of the water networks, in palette order.
EP_TYPES = ["V942", "V941", "V920", "V919", "V918", "V917", "V916", "V915", "V914", "V913", "V912", "V911", "V910"]
EU_TYPES = ["V1213", "V1212", "V1211", "V1210"]
AEP_TYPES = ["V1366", "V1365", "V1364", "V1363", "V1362", "V1360"]
DRY_TYPES = {"TELECOM": "V2200", "RESEAU CABLE": "V2270", "ECLAIRAGE": "V2355", "GAZ": "V2380", "EDF": "V2400"}
KERB_GROUPS = ["T", "A", "P", "I", "CS", "CC"]

VREF = re.compile(r"(?<![A-Za-z0-9_])V(\d+)(?![A-Za-z0-9_])")
SREF = re.compile(r"(?<![A-Za-z0-9_])S(\d+)(?![A-Za-z0-9_])")


class Report:
    def __init__(self):
        self.errors = 0
        self.notes = []

    def error(self, msg):
        self.errors += 1
        print(f"ERREUR : {msg}")

    def ok(self, msg):
        print(f"ok : {msg}")


def text(el, tag):
    child = el.find(tag)
    return child.text or "" if child is not None else ""


def strip_comments(code, keep_strings=False):
    code = re.sub(r"\{[^}]*\}", " ", code)
    code = re.sub(r"\(\*.*?\*\)", " ", code, flags=re.S)
    code = re.sub(r"//[^\n]*", " ", code)
    return code if keep_strings else re.sub(r"'[^']*'", "''", code)


def load_variables(path, rep):
    variables = {}
    with open(path, encoding="utf-8") as f:
        reader = csv.DictReader(f, delimiter="\t")
        if reader.fieldnames != ["n", "libelle", "unite", "onglet", "section"]:
            rep.error(f"variables.tsv : en-tête inattendu {reader.fieldnames}")
        for row in reader:
            n = int(row["n"])
            if n in variables:
                rep.error(f"variables.tsv : V{n} en double")
            if not row["libelle"].strip() or len(row["libelle"]) > 90:
                rep.error(f"variables.tsv : libellé vide ou trop long pour V{n}")
            variables[n] = row
    return variables


def check_model(data, rep, variables):
    tree = ET.parse(os.path.join(data, "initV2.xml"))
    root = tree.getroot()
    names = [c.tag for c in root]
    for tag in ["default", "parents", "declenche_calcul", "procedures_calcul", "program_principal",
                "calculs_ascendants", "dpgf"]:
        if tag not in names:
            rep.error(f"initV2.xml : élément {tag} absent")

    def num(t, what):
        if not re.fullmatch(r"\s*\d+\s*", t or ""):
            rep.error(f"initV2.xml : nombre attendu pour {what} : {t!r}")
            return 0
        n = int(t)
        if not 1 <= n <= 5000:
            rep.error(f"initV2.xml : {what} hors de 1..5000 : {n}")
        return n

    model = {"defaults": {}, "parent": {}, "desc": set(), "asc": set(), "gen": set(), "links": [],
             "procedures": [], "ascending": [], "sums": {}}
    for item in root.find("default").iter("item"):
        model["defaults"][num(text(item, "var"), "default/var")] = int(text(item, "val"))
    for item in root.find("parents").iter("item"):
        p = num(text(item, "var"), "parents/var")
        for c in item.findall("child"):
            c = num(c.text, "parents/child")
            if c in model["parent"]:
                rep.error(f"V{c} a deux parents")
            model["parent"][c] = p
    decl = root.find("declenche_calcul")
    for tag, key in [("desc", "desc"), ("asc", "asc"), ("general", "gen")]:
        for v in decl.find(tag).findall("var"):
            model[key].add(num(v.text, f"{tag}/var"))
    for item in decl.find("link").iter("item"):
        model["links"].append((int(text(item, "lv")), num(text(item, "ev"), "link/ev")))
    for p in root.find("procedures_calcul").findall("procedure"):
        model["procedures"].append((text(p, "name"), text(p, "pas")))
    model["main"] = root.find("program_principal").text or ""
    for item in root.find("calculs_ascendants").iter("item"):
        model["ascending"].append((num(text(item, "var"), "ascendant/var"),
                                   [num(n.text, "ascendant/n") for n in item.findall("n")]))
    for item in root.find("dpgf").find("sommes").findall("item"):
        t = item.text or ""
        e = t.find("=")
        if e <= 1:
            rep.error(f"somme sans '=' : {t!r}")
            continue
        n = int(t[1:e])
        if not 1 <= n <= 400:
            rep.error(f"somme hors de 1..400 : {t[:20]}")
        if n in model["sums"]:
            rep.error(f"S{n} définie deux fois")
        model["sums"][n] = t[e + 1:]

    nsums = len(model["sums"])
    if not 100 <= nsums <= 400:
        rep.error(f"{nsums} sommes (100 à 400 attendues)")
    # references of the sums
    for n, expr in model["sums"].items():
        if SREF.search(expr):
            rep.error(f"S{n} lit une somme : le script des sommes ne lit que des variables")
        for v in map(int, VREF.findall(expr)):
            if v not in variables:
                rep.error(f"S{n} lit V{v}, absente de variables.tsv")
        if re.search(r"\b(P|M|L\d+|PROJET|T_\w+|R\d+)\b", expr):
            rep.error(f"S{n} lit un identifiant que le script des sommes ne connaît pas : {expr}")
    # links
    if len(model["links"]) != 2 or dict(model["links"]).get(1) != 50 or \
            not 2500 <= dict(model["links"]).get(2, 0) <= 2599:
        rep.error(f"liens attendus : lv_1 -> 50, lv_2 -> 25xx ; trouvés {model['links']}")
    # defaults, flags, tree, ascending rows name known variables
    for key in ["defaults", "parent"]:
        for v in model[key]:
            if v not in variables:
                rep.error(f"{key} : V{v} absente de variables.tsv")
    for p in set(model["parent"].values()):
        if p not in variables:
            rep.error(f"parents : V{p} absente de variables.tsv")
    for key in ["desc", "asc", "gen"]:
        for v in model[key]:
            if v not in variables:
                rep.error(f"déclencheur {key} : V{v} absente de variables.tsv")
    for target, src in model["ascending"]:
        for v in [target] + src:
            if v not in variables:
                rep.error(f"ligne ascendante de V{target} : V{v} absente de variables.tsv")
        if len(src) > 256:
            rep.error(f"ligne ascendante de V{target} : plus de 256 sources")
    if not {51, 52, 53, 54, 55} <= {c for c, p in model["parent"].items() if p == 50}:
        rep.error("51 à 55 doivent être enfants de 50")
    rep.ok(f"initV2.xml : {len(model['defaults'])} valeurs par défaut, {len(model['parent'])} liens de parenté, "
           f"{len(model['procedures'])} procédures, {len(model['ascending'])} lignes ascendantes, {nsums} sommes")
    return model


def expand_program(model, rep):
    procs = [(n, t) for n, t in model["procedures"]]
    names = [n for n, _ in procs]
    for a in names:
        for b in names:
            if a != b and b.upper().endswith(a.upper()):
                rep.error(f"le nom de procédure {a} termine {b} : l'expansion les confondrait")
    texts = {}
    for i, (name, t) in enumerate(procs):
        for j, (other, _) in enumerate(procs):
            t = re.sub(re.escape(other) + ";", lambda m, o=other: texts.get(o, dict(procs)[o]), t, flags=re.I)
        texts[name] = t
    main = model["main"]
    for name, _ in procs:
        main = re.sub(re.escape(name) + ";", lambda m, n=name: texts[n], main, flags=re.I)
    code = strip_comments(main)
    for name in names:
        if re.search(re.escape(name) + r"\s*;", code, flags=re.I):
            rep.error(f"appel de {name} non développé dans le programme principal")
    opens = len(re.findall(r"\b(begin|case)\b", code, flags=re.I))
    closes = len(re.findall(r"\bend\b", code, flags=re.I))
    if opens != closes:
        rep.error(f"programme principal développé déséquilibré : {opens} begin/case pour {closes} end")
    if not code.rstrip().endswith("end."):
        rep.error("le programme principal doit finir par 'end.'")
    for v in map(int, VREF.findall(code)):
        if not 1 <= v <= 5000:
            rep.error(f"programme principal : V{v} hors de 1..5000")
    for s in map(int, SREF.findall(code)):
        if s not in model["sums"]:
            rep.error(f"programme principal : S{s} non définie")
    for needed in ["P", "M", "PROJET", "T_FAMI", "T_TYPE", "T_LARG", "T_LONG"]:
        if not re.search(r"\b%s\b" % needed, code):
            rep.error(f"le programme principal n'utilise pas {needed}")
    if not re.search(r"\bL\d+\b", code):
        rep.error("le programme principal ne lit aucun état de verrouillage L<n>")
    rep.ok(f"programme principal développé : {len(code.splitlines())} lignes, {opens} blocs équilibrés")
    return code, texts


LOCAL = re.compile(r"[A-Za-z_]\w*")


def dataflow(code):
    """(target, sources) of the assignments of the code, read in order as straight-line code: a local
    variable carries the variables and sums it was last computed from; an assignment under an 'if' also
    depends on the condition and keeps the local's earlier sources."""
    flows, local = [], {}

    def sources(expr):
        out = set()
        for ident in LOCAL.findall(expr):
            if re.fullmatch(r"[VS]\d+", ident):
                out.add(ident)
            elif ident in local:
                out |= local[ident]
        return out
    for stmt in code.split(";"):
        cond = re.search(r"\bif\b(.*?)\bthen\b", stmt, flags=re.S)
        cond_src = sources(cond.group(1)) if cond else set()
        for m in re.finditer(r"([A-Za-z_]\w*)\s*:=\s*(.*?)(?=\belse\b|$)", stmt, flags=re.S):
            target, src = m.group(1), sources(m.group(2)) | cond_src
            if re.fullmatch(r"V\d+", target):
                flows.append((target, src))
            elif target != "M":
                local[target] = (local.get(target, set()) | src) if cond else src
    return flows


def check_inputs(rep, data, variables):
    inputs = {}
    for tab, ranges in INPUTS_EV.items():
        for n in expand(ranges):
            inputs[n] = ("ev", tab)
    for tab, ranges in INPUTS_CV.items():
        for n in expand(ranges):
            inputs[n] = ("cv", tab)
    for n in TREE_INPUTS:
        inputs[n] = ("ev", "Espaces Verts")
    ev_count = sum(1 for n in inputs if inputs[n][0] == "ev" and n not in TREE_INPUTS)
    cv_count = sum(1 for n in inputs if inputs[n][0] == "cv")
    if (ev_count, cv_count) != (1507, 55):
        rep.error(f"liste des entrées : {ev_count} ev_ et {cv_count} cv_ (1507 et 55 attendues)")
    for n, (kind, tab) in inputs.items():
        if n not in variables:
            rep.error(f"entrée {kind}_{n} ({tab}) absente de variables.tsv")
        elif variables[n]["onglet"] != tab:
            rep.error(f"V{n} : onglet {variables[n]['onglet']!r}, attendu {tab!r}")
    # the description of the bound inputs used by the program must agree
    saisies = os.path.join(data, "saisies.xml")
    if os.path.exists(saisies):
        bound = {}
        for el in ET.parse(saisies).getroot().iter("saisie"):
            m = re.fullmatch(r"(ev|cv)_(\d+)", el.get("nom", ""))
            if m:
                bound[int(m.group(2))] = m.group(1)
        for n, k in bound.items():
            if inputs.get(n, (None,))[0] != k:
                rep.error(f"saisies.xml : {k}_{n} ne correspond pas aux entrées décrites ici")
        for n, (k, _tab) in inputs.items():
            if n not in TREE_INPUTS and bound.get(n) != k:
                rep.error(f"saisies.xml : {k}_{n} absente")
        rep.ok(f"saisies.xml : ses {len(bound)} entrées ev_/cv_ sont celles décrites ici")
    computed = [n for n in variables if n not in inputs]
    for n in computed:
        if variables[n]["onglet"] != "Calcul":
            rep.error(f"V{n} n'est pas une entrée mais son onglet est {variables[n]['onglet']!r}")
        if any(a <= n <= b for a, b in LOCK_RANGES):
            rep.error(f"variable calculée V{n} dans une plage de groupe de verrouillage")
    rep.ok(f"{len(inputs)} entrées (dont {len(TREE_INPUTS)} des arbres) et {len(computed)} variables calculées "
           "décrites dans variables.tsv")
    return inputs, computed


def check_drivers(rep, model, code, articles, inputs, computed):
    # influence graph: source -> targets
    feeds = {}

    def edge(src, dst):
        feeds.setdefault(src, set()).add(dst)
    for n, expr in model["sums"].items():
        for v in VREF.findall(expr):
            edge(f"V{v}", f"S{n}")
        for s in SREF.findall(expr):
            edge(f"S{s}", f"S{n}")
    for target, src in model["ascending"]:
        for v in src:
            edge(f"V{v}", f"V{target}")
    for target, src in dataflow(code):
        for ident in src:
            edge(ident, target)
    # what reaches an article
    used = set()
    for a in articles:
        for v in VREF.findall(a["formule"]):
            used.add(f"V{v}")
        for s in SREF.findall(a["formule"]):
            used.add(f"S{s}")
    reaches = set(used)
    changed = True
    while changed:
        changed = False
        for src, dsts in feeds.items():
            if src not in reaches and dsts & reaches:
                reaches.add(src)
                changed = True
    missing = [n for n in sorted(inputs) if f"V{n}" not in reaches]
    for n in missing:
        rep.error(f"l'entrée V{n} ne mène à aucun article")
    for n in computed:
        if f"V{n}" not in reaches:
            rep.error(f"la variable calculée V{n} ne mène à aucun article")
    # A sum no article reads must be a building block repeated (in parentheses) in another sum.
    blocks = 0
    for n, expr in model["sums"].items():
        if f"S{n}" not in reaches:
            if any(f"({expr})" in other for m, other in model["sums"].items() if m != n):
                blocks += 1
            else:
                rep.error(f"la somme S{n} ne mène à aucun article")
    rep.ok(f"{len(model['sums']) - blocks} sommes lues par les articles, {blocks} reprises dans d'autres sommes")
    if not missing:
        rep.ok(f"chacune des {len(inputs)} entrées mène à au moins un article")


def check_road(rep, data, texts, model):
    path = os.path.join(data, "Voirie.lst")
    raw = open(path, "rb").read()
    try:
        raw.decode("utf-8")
        if any(b > 127 for b in raw):
            rep.error("Voirie.lst semble codé en UTF-8 (Windows-1252 attendu)")
    except UnicodeDecodeError:
        pass
    lines = raw.decode("cp1252").replace("\r\n", "\n").rstrip("\n").split("\n")
    header = lines[0].split("\t")
    if header != ["FAMI", "TYPE", "DESI", "LABEL", "DIAM"]:
        rep.error(f"Voirie.lst : en-tête {header}")
    rows = [dict(zip(header, l.split("\t"))) for l in lines[1:]]
    types = [r["TYPE"] for r in rows]
    if len(types) != len(set(types)):
        rep.error("Voirie.lst : TYPE en double")
    voirie = [r["TYPE"] for r in rows if r["FAMI"] == "Voirie"]
    if voirie != [f"V{n}" for n in list(range(60, 66)) + list(range(72, 77))]:
        rep.error(f"Voirie.lst : revêtements {voirie}")
    for r in rows:
        if r["FAMI"] == "Voirie" and not r["LABEL"]:
            rep.error(f"Voirie.lst : {r['TYPE']} sans LABEL")
        if len(r["DESI"]) > 50 or len(r["LABEL"]) > 20 or len(r["TYPE"]) > 5:
            rep.error(f"Voirie.lst : champ trop long dans {r}")
    kerbs = [r for r in rows if r["FAMI"] == "Bordure"]
    seen = set()
    for r in kerbs:
        parts = r["DESI"].split(" ")
        if len(parts) != 2 or parts[1] not in ("Beton", "Granit"):
            rep.error(f"Voirie.lst : bordure mal désignée {r['DESI']!r}")
            continue
        group = parts[0][:2] if parts[0].startswith("C") else parts[0][0]
        if group not in KERB_GROUPS:
            rep.error(f"Voirie.lst : groupe de bordure inconnu {r['DESI']!r}")
        seen.add((group, parts[1]))
    for g in KERB_GROUPS:
        for mat in ("Beton", "Granit"):
            if (g, mat) not in seen:
                rep.error(f"Voirie.lst : aucune bordure {g} {mat}")
    nets = [r for r in rows if r["FAMI"] == "Reseau"]
    for code, expected in [("EP", EP_TYPES), ("EU", EU_TYPES), ("AEP", AEP_TYPES)]:
        got = [r["TYPE"] for r in nets if r["DESI"].split(" ")[0] == code]
        if got != expected:
            rep.error(f"Voirie.lst : types {code} {got}, attendus {expected}")
        for r in nets:
            if r["DESI"].split(" ")[0] == code and not r["DIAM"].isdigit():
                rep.error(f"Voirie.lst : {r['TYPE']} sans diamètre")
    for desi, t in DRY_TYPES.items():
        if not any(r["DESI"] == desi and r["TYPE"] == t for r in nets):
            rep.error(f"Voirie.lst : réseau {desi} ({t}) absent")
    # network kinds must be consecutive (two first characters of DESI)
    kinds = [r["DESI"][:2] for r in nets]
    for i in range(1, len(kinds)):
        if kinds[i] != kinds[i - 1] and kinds[i] in kinds[:i]:
            rep.error(f"Voirie.lst : les lignes du réseau {kinds[i]} ne se suivent pas")

    # every TYPE handled by its family's procedure, symmetric updates
    family_proc = {"Voirie": "ROUTE_VOIRIE", "Bordure": "ROUTE_BORDURE", "Reseau": "ROUTE_RESEAU"}
    element = strip_comments(texts.get("ELEMENT_ROUTE", ""), keep_strings=True)
    if not re.search(r"if\s+P\s*=\s*1\s+then\s+sg\s*:=\s*1\s+else\s+sg\s*:=\s*-1", element):
        rep.error("ELEMENT_ROUTE doit fixer sg à 1 pour P = 1 et à -1 sinon")
    for fam, proc in family_proc.items():
        if not re.search(r"T_FAMI\s*=\s*'%s'\s*then\s*begin" % fam, element):
            rep.error(f"ELEMENT_ROUTE ne traite pas la famille {fam}")
    main = strip_comments(model["main"], keep_strings=True)
    if not re.search(r"if\s*\(P\s*=\s*1\)\s*or\s*\(P\s*=\s*2\)\s*then\s*begin\s*if\s+PROJET\s*=\s*'V'\s*then\s*"
                     r"begin\s*ELEMENT_ROUTE;\s*end;\s*end", main):
        rep.error("en mode 1 ou 2, le programme principal ne doit faire que ELEMENT_ROUTE")
    for r in rows:
        proc = family_proc.get(r["FAMI"])
        if proc is None:
            rep.error(f"Voirie.lst : famille inconnue {r['FAMI']!r}")
            continue
        body = strip_comments(texts.get(proc, ""))
        n = r["TYPE"][1:]
        m = re.search(r"\b%s\s*:\s*begin(.*?)\bend;" % n, body, flags=re.S)
        if not m:
            rep.error(f"{r['TYPE']} ({r['FAMI']}) n'est pas traité par {proc}")
            continue
        stmts = [s.strip() for s in m.group(1).split(";") if s.strip()]
        changed = []
        for st in stmts:
            mm = re.fullmatch(r"V(\d+)\s*:=\s*V(\d+)\s*\+\s*sg\s*\*\s*\((.*)\)", st, flags=re.S)
            if mm:
                if mm.group(1) != mm.group(2) or VREF.search(mm.group(3)) or "sg" in mm.group(3):
                    rep.error(f"{r['TYPE']} : mise à jour non symétrique {st!r}")
                changed.append(mm.group(1))
                continue
            mm = re.fullmatch(r"M\s*:=\s*M\s*\+\s*''", st)
            if mm:
                continue
            mm = re.fullmatch(r"k\s*:=\s*(.*)", st, flags=re.S)
            if mm and not VREF.search(mm.group(1)):
                continue
            rep.error(f"{r['TYPE']} : instruction inattendue {st!r}")
        if not changed:
            rep.error(f"{r['TYPE']} ne modifie aucune variable")
        # M lists every variable it changes (strings were blanked by strip_comments: read the raw body)
        raw_body = re.search(r"\b%s\s*:\s*begin(.*?)\bend;" % n, texts.get(proc, ""), flags=re.S).group(1)
        for v in changed:
            if f"M := M + '{v},'" not in raw_body:
                rep.error(f"{r['TYPE']} ne liste pas V{v} dans M")
    for r in rows:
        if not os.path.exists(os.path.join(data, "images", "lst_voirie", r["TYPE"] + ".png")):
            rep.error(f"image de {r['TYPE']} absente de images/lst_voirie")
    rep.ok(f"Voirie.lst : {len(rows)} éléments, tous traités en ajout et en retrait symétriques, "
           "chacun avec son image")
    return rows


def check_price_base(rep, data, model, variables, indices):
    path = os.path.join(data, "Base de prix VRD.dpg")
    root = ET.parse(path).getroot()
    if root.tag != "dpgf" or [c.tag for c in root] != ["projet", "chapitres", "lots", "articles", "details_lots"]:
        rep.error("Base de prix : structure inattendue")
    projet = root.find("projet")
    if text(projet, "version") != "0.2":
        rep.error("Base de prix : version différente de 0.2")
    for tag, table in [("indice_tp01_date", "tp01"), ("indice_tp09_date", "tp09")]:
        if text(projet, tag) not in indices[table]:
            rep.error(f"Base de prix : {tag} {text(projet, tag)!r} absente de indices.xml")
    chapters = [text(root.find("chapitres"), f"chapitre_{i}") for i in range(1, 16)]
    if not all(chapters) or "nrobé" not in chapters[12]:
        rep.error(f"Base de prix : chapitres {chapters}")
    lots = [text(root.find("lots"), f"lot_{i}") for i in range(1, 13)]
    if not 1 <= lots.count("") < 12:
        rep.error("Base de prix : quelques lots doivent rester sans nom")
    articles = []
    for item in root.find("articles").findall("item"):
        articles.append({k: text(item, k) for k in ["id", "titre", "unite", "description", "formule_origine",
                                                   "prix_complementaire"]})
    for a in articles:
        a["formule"] = a["formule_origine"]
    ids = [a["id"] for a in articles]
    if not 150 <= len(ids) <= 400:
        rep.error(f"Base de prix : {len(ids)} articles (150 à 400 attendus)")
    if ids != sorted(ids, key=lambda s: s.encode("cp1252")) or len(set(ids)) != len(ids):
        rep.error("Base de prix : identifiants non triés ou en double")
    byid = {a["id"]: a for a in articles}
    kinds = {"variantes": 0, "blocs": 0, "complémentaires": 0}
    for a in articles:
        i = a["id"]
        if len(i) > 10 or not i[:2].isdigit() or not 1 <= int(i[:2]) <= 15:
            rep.error(f"article {i} : numéro non conforme")
        if i[-1].isupper() and i[-1].isalpha():
            kinds["variantes"] += 1
            base = byid.get(i[:-1])
            if base is None or base["formule"] or base["prix_complementaire"] == "1":
                rep.error(f"variante {i} sans article générique {i[:-1]}")
        generic = any(o != i and o[:-1] == i and o[-1].isalpha() for o in ids)
        f = a["formule"]
        if a["prix_complementaire"] == "1":
            kinds["complémentaires"] += 1
        if generic:
            continue
        if a["unite"] not in UNITS:
            rep.error(f"article {i} : unité {a['unite']!r} hors de la liste")
        if not a["titre"] or not a["description"]:
            rep.error(f"article {i} : titre ou descriptif vide")
        if a["prix_complementaire"] != "1" and not f:
            rep.error(f"article {i} : pas de formule")
        if "begin" in f:
            kinds["blocs"] += 1
            if not f.endswith("end;") or "result:=" not in f:
                rep.error(f"article {i} : formule bloc sans 'result:=' ou ne finissant pas par 'end;'")
            body = f[f.index("begin"):]
            if re.search(r"\b(var|const)\b", body):
                rep.error(f"article {i} : déclaration dans une formule bloc")
        elif ";" in f:
            rep.error(f"article {i} : formule simple avec ';'")
        for ident in re.findall(r"[A-Za-z_]\w*", strip_comments(f)):
            if VREF.fullmatch(ident):
                if int(ident[1:]) not in variables:
                    rep.error(f"article {i} lit {ident}, absente de variables.tsv")
            elif SREF.fullmatch(ident):
                if int(ident[1:]) not in model["sums"]:
                    rep.error(f"article {i} lit {ident}, somme non définie")
            elif re.fullmatch(r"T(10|[1-9])", ident) or ident.lower() in (
                    "begin", "end", "if", "then", "else", "result", "min", "max", "trunc", "round", "sqrt", "abs",
                    "and", "or", "not", "div", "mod"):
                continue
            else:
                rep.error(f"article {i} : identifiant {ident!r} inconnu du script des liens")
    if not any("indicatif" in a["description"] for a in articles):
        rep.error("Base de prix : aucun descriptif ne dit que les prix sont indicatifs")
    # lot lines
    shares = {}
    for lot in range(1, 13):
        el = root.find("details_lots").find(f"lot_{lot}")
        for item in el.findall("item"):
            i = text(item, "id")
            if i not in byid:
                rep.error(f"lot {lot} : ligne d'un article inconnu {i!r}")
                continue
            if item.find("formule_coef") is not None:
                shares.setdefault(i, {})[lot] = float(text(item, "formule_coef"))
    for a in articles:
        if a["prix_complementaire"] != "1" and a["formule"]:
            s = shares.get(a["id"], {})
            total = sum(s.values()) + (0 if 1 in s else 1.0)
            if abs(total - 1.0) > 1e-9:
                rep.error(f"article {a['id']} : parts des lots de somme {total}")
    split = sum(1 for a in articles if len([v for v in shares.get(a["id"], {}).values() if v]) > 1)
    if split == 0:
        rep.error("Base de prix : aucun article partagé entre lots")
    rep.ok(f"Base de prix : {len(articles)} articles dont {kinds['variantes']} variantes, {kinds['blocs']} "
           f"formules blocs, {kinds['complémentaires']} complémentaires, {split} partagés entre lots")
    return articles


def check_indices(rep, data):
    root = ET.parse(os.path.join(data, "indices.xml")).getroot()
    out = {}
    for tag in ("tp01", "tp09"):
        dates = []
        for item in root.find(tag).findall("item"):
            d, v = text(item, "date"), text(item, "valeur")
            if not re.fullmatch(r"20\d\d-(0[1-9]|1[0-2])", d):
                rep.error(f"indices.xml : date {d!r}")
            if not re.fullmatch(r"\d+\.\d\d", v) or not 50 < float(v) < 200:
                rep.error(f"indices.xml : valeur {v!r} ({tag} {d}) hors base 2010")
            dates.append(d)
        if dates != sorted(dates) or len(set(dates)) != len(dates):
            rep.error(f"indices.xml : dates {tag} non triées ou en double")
        out[tag] = set(dates)
    shared = os.path.normpath(os.path.join(ROOT, "..", "..", "shared", "data", "indices.tsv"))
    if os.path.exists(shared):
        expected = {"tp01": {}, "tp09": {}}
        with open(shared, encoding="utf-8") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                v = float(row["value"])
                if "2010" not in row["base"]:
                    if row["index"] != "TP09":
                        continue
                    v = round(v / 8.3636, 1)
                expected[row["index"].lower()][row["yyyy-mm"]] = v
        for tag in ("tp01", "tp09"):
            got = {text(i, "date"): float(text(i, "valeur")) for i in root.find(tag).findall("item")}
            if got != expected[tag]:
                rep.error(f"indices.xml : {tag} diffère des valeurs sources")
    rep.ok(f"indices.xml : {len(out['tp01'])} valeurs TP01, {len(out['tp09'])} valeurs TP09")
    return out


BACKGROUNDS = ["cadre-projet.png", "background_principal.png", "EnteteOperation.png", "profifActif.png",
               "BgSbSchema.png", "FondMenuElementTypeVoirieReseau.png", "FondVoirie.png", "fondBordureBeton.png",
               "fondBordureGranite.png", "fondPanTAPICSCCGauche.png", "fondPanTAPICSCCDroit.png", "fondReseau.png"]


def check_pictures(rep, data):
    wanted = [os.path.join("images", "FondModifiable", b) for b in BACKGROUNDS]
    wanted += [os.path.join("sprites", "background.jpg")]
    wanted += [os.path.join("sprites", f"spr{i}_{j}.png") for i in range(1, 6) for j in (1, 2)]
    missing = [w for w in wanted if not os.path.exists(os.path.join(data, w))]
    for w in missing:
        rep.error(f"image absente : {w}")
    if not missing:
        rep.ok(f"{len(wanted)} fonds et images d'en-tête présents")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
    rep = Report()
    for name in ["initV2.xml", "indices.xml", "Base de prix VRD.dpg"]:
        try:
            ET.parse(os.path.join(data, name))
        except (ET.ParseError, OSError) as e:
            rep.error(f"{name} : {e}")
            return 1
    variables = load_variables(os.path.join(data, "variables.tsv"), rep)
    model = check_model(data, rep, variables)
    code, texts = expand_program(model, rep)
    inputs, computed = check_inputs(rep, data, variables)
    indices = check_indices(rep, data)
    articles = check_price_base(rep, data, model, variables, indices)
    check_drivers(rep, model, code, articles, inputs, computed)
    check_road(rep, data, texts, model)
    check_pictures(rep, data)
    print(f"{rep.errors} erreur(s)")
    return 1 if rep.errors else 0


if __name__ == "__main__":
    sys.exit(main())
