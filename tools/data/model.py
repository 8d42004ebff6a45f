"""Tree, trigger flags, ascending rows, procedures and main program of the calculation model."""

from variables import (VARS, EP_DIAMS, EU_DIAMS, AEP_FONTE, AEP_PEHD, KERB_VARS_BETON, KERB_VARS_GRANIT,
                       ALIGN_CELLS, ORN_CELLS, SHRUB_CELLS)

EP_PIPES = [910 + r for r in range(13)] + [930 + r for r in range(13)]
EU_PIPES = [1210 + r for r in range(4)] + [1220 + r for r in range(4)]
AEP_PIPES = sorted(AEP_FONTE) + sorted(AEP_PEHD)
ALIGN = sorted(n for cells in ALIGN_CELLS.values() for n in cells)
ORN = sorted(n for cells in ORN_CELLS.values() for n in cells)
SHRUB = sorted(n for cells in SHRUB_CELLS.values() for n in cells)

# Ascending rows, in order: a row sees the targets of the rows above it.
ASCENDING = [
    (51, list(range(60, 72))), (52, list(range(72, 82))), (53, list(range(82, 88))),
    (54, [88, 89, 90]), (55, [91, 92]), (50, [51, 52, 53, 54, 55]),
    (2510, [2515, 2517, 2519, 2521]),
    (900, EP_PIPES), (1200, EU_PIPES), (1350, AEP_PIPES), (2340, [2351, 2352]),
    (2535, ALIGN), (2536, ORN), (2537, SHRUB),
]

# Road-element types handled by the main program: TYPE number -> (family, description)
ROAD_SURFACES = list(range(60, 66)) + list(range(72, 77))
EP_TYPES = [942, 941] + list(range(920, 909, -1))
EU_TYPES = [1213, 1212, 1211, 1210]
AEP_TYPES = [1366, 1365, 1364, 1363, 1362, 1360]
DRY_TYPES = [2200, 2270, 2355, 2380, 2400]

# Variables a descending pass proposes from a typed total (they are the total's children, with the
# sources of its ascending row).
PROPOSED = {
    50: [51, 52, 53, 54, 55],
    51: [61], 52: [73], 53: [82], 54: [88, 89], 55: [91, 2510],
    2510: [2515, 2517],
    900: [915, 916, 1046, 991, 1000, 1002, 1096],
    1200: [1211, 1261, 1265, 1270, 1272, 1275, 1324],
    1350: [1363, 1381, 1388, 1401, 1428, 1429, 1475, 1477, 1478],
    2200: [2212, 2231, 2233, 2245, 2246, 2250, 2256],
    2270: [2282, 2301, 2303, 2315, 2316, 2320, 2326],
    2340: [2351, 2352, 2355, 2360, 2365, 2366, 2367, 2368, 2369],
    2380: [2381, 2382],
    2400: [2410, 2415, 2422, 2430, 2435, 2439],
    2535: [2975], 2536: [2708], 2537: [4071],
}


def parents():
    tree = {}
    for target, sources in ASCENDING:
        tree.setdefault(target, [])
        for n in sources:
            if n not in tree[target]:
                tree[target].append(n)
    for total, kids in PROPOSED.items():
        tree.setdefault(total, [])
        for n in kids:
            # a variable has one parent: 2510 hangs under 55, the section surfaces under 50 ...
            if n not in tree[total] and not any(n in v for k, v in tree.items() if k != total):
                tree[total].append(n)
    return tree


DECL_DESC = sorted(PROPOSED)
DECL_ASC = sorted({n for _t, src in ASCENDING for n in src} | {51, 52, 53, 54, 55})
# General pass: the terrain and dwellings, the surfaces (kerb and earthworks proposals)
DECL_GEN = sorted(set(range(4, 12)) | set(range(50, 56)) | set(range(60, 93)))


def defaults():
    return sorted((v.n, v.default) for v in VARS.values() if v.default)


# ---- scripts ------------------------------------------------------------------------------------

def set_var(n, expr):
    """Assigns an integer expression to V<n> and lists n in M when the value changes."""
    return (f"x := {expr};\n"
            f"if V{n} <> x then begin V{n} := x; M := M + '{n},'; end;\n")


def add_var(n, expr):
    """Adds sg * (expr) to V<n> (sg is +1 when an element is added, -1 when it is removed)."""
    return f"V{n} := V{n} + sg * ({expr}); M := M + '{n},';\n"


def ceil_div(var, step):
    return f"({var} + {step - 1}) div {step}"


PROCEDURES = []


def proc(name, text):
    PROCEDURES.append((name, text))


# Common computed variables (terrain and dwellings only, so that road elements never make them stale).
proc("CALC_COMMUNS",
     "{ Variables calculées à partir de l'en-tête du projet }\n"
     + set_var(4201, "V5 + V6")
     + "if V8 > V6 then x := V5 + V8 else x := V5 + V6;\n"
       "if V4202 <> x then begin V4202 := x; M := M + '4202,'; end;\n"
     + set_var(4203, "V5 + V7")
     + set_var(4204, "Round(V9 * V11 / 100 * 1.10)")
     + set_var(4205, "Round(V10 * V11 / 100)")
     + set_var(4206, "40 + 2 * V4203")
     + set_var(4207, "2 * V5 + Round(V7 * 1.5)"))

proc("PROP_TERRASSEMENT",
     "{ Bloc terrassement non saisi : mise à niveau d'après la pente (0,01 m3/m2 par % de pente) }\n"
     + set_var(750, "Round((V51 + V52 + V53 + V54) * V4 * 0.01)")
     + set_var(751, "Round(V750 * 0.8)"))

proc("PROP_BORDURES",
     "{ Bloc bordures non saisi : T2 et CS1 le long des voies (0,35 ml/m2), P1 en rive de trottoir }\n"
     + set_var(762, "Round(V51 * 0.35)")
     + set_var(773, "Round(V51 * 0.35)")
     + set_var(766, "Round(V52 / 1.5)"))

proc("PROP_VOIRIE", "{ Voirie : voirie légère bitumineuse }\n" + set_var(61, "V51"))
proc("PROP_TROTTOIRS", "{ Trottoirs : trottoir léger bitumineux }\n" + set_var(73, "V52"))
proc("PROP_DIVERS", "{ Divers : parking en stabilisé }\n" + set_var(82, "V53"))
proc("PROP_BATI",
     "{ Bâti : partage villas / collectifs au prorata des emprises types (120 et 400 m2) }\n"
     "x := V5 * 120 + V6 * 400;\n"
     "if x > 0 then y := Round(V54 * V5 * 120 / x) else y := V54;\n"
     + set_var(88, "y") + set_var(89, "V54 - y"))
proc("PROP_PELOUSES",
     "{ 70 % de gazon semé, 30 % de massifs }\n"
     + set_var(2515, "Round(V2510 * 0.7)") + set_var(2517, "V2510 - V2515"))

proc("PROP_EV",
     "{ Espaces verts : pleine terre, reportée sur l'onglet Espaces Verts }\n"
     + set_var(91, "V55") + set_var(2510, "V55") + "PROP_PELOUSES;\n")
proc("PROP_SURFACES",
     "{ Surface globale saisie : répartition proposée entre les sections }\n"
     "b := V5 * 120 + V6 * 400;\n"
     "if b > Round(V50 * 0.35) then b := Round(V50 * 0.35);\n"
     "vo := Round(V50 * 0.18); tr := Round(V50 * 0.07); dv := Round(V50 * 0.05);\n"
     + set_var(51, "vo") + set_var(52, "tr") + set_var(53, "dv") + set_var(54, "b")
     + set_var(55, "V50 - b - vo - tr - dv")
     + "PROP_VOIRIE;\nPROP_TROTTOIRS;\nPROP_DIVERS;\nPROP_BATI;\nPROP_EV;\n")

proc("PROP_EP",
     "{ Eaux pluviales : 60 % en Ø315, 40 % en Ø400, un regard tous les 40 m, une grille tous les 30 m }\n"
     "lg := V900;\n"
     + set_var(915, "Round(lg * 0.6)") + set_var(916, "lg - V915")
     + set_var(1046, ceil_div("lg", 40)) + set_var(991, ceil_div("lg", 30))
     + set_var(1000, "V4202") + set_var(1002, "V4202") + set_var(1096, ceil_div("lg", 50)))
proc("PROP_EU",
     "{ Eaux usées : collecteur Ø200, un regard tous les 40 m, un branchement par villa ou cage }\n"
     "lg := V1200;\n"
     + set_var(1211, "lg") + set_var(1261, ceil_div("lg", 40))
     + set_var(1265, "V4202") + set_var(1270, "V4202") + set_var(1272, "V4202")
     + "if lg > 0 then y := 1 else y := 0;\n" + set_var(1275, "y")
     + set_var(1324, ceil_div("lg", 50)))
proc("PROP_AEP",
     "{ Eau potable : moitié fonte Ø100, moitié PEHD Ø75 ; poteau d'incendie tous les 200 m }\n"
     "lg := V1350;\n"
     + set_var(1363, "Round(lg * 0.5)") + set_var(1381, "lg - V1363")
     + set_var(1388, ceil_div("lg", 200)) + set_var(1401, ceil_div("lg", 150))
     + set_var(1428, ceil_div("lg", 300)) + set_var(1429, "lg")
     + set_var(1475, "V4202") + set_var(1477, "V4202") + set_var(1478, "V4202"))


def prop_telecom(base):
    return ("lg := V%d;\n" % base
            + set_var(base + 12, "4 * lg") + set_var(base + 31, ceil_div("lg", 50))
            + "if lg > 0 then y := 1 else y := 0;\n" + set_var(base + 33, "y")
            + set_var(base + 45, "lg") + set_var(base + 46, "V4202") + set_var(base + 50, "V4202")
            + set_var(base + 56, "4 * lg"))


proc("PROP_TELEPHONE", "{ Télécom : 4 fourreaux Ø42/45, une chambre L1T tous les 50 m, une L2T }\n"
     + prop_telecom(2200))
proc("PROP_CABLE", "{ Réseau câblé : même principe que le téléphone }\n" + prop_telecom(2270))
proc("PROP_ECLAIRAGE",
     "{ Éclairage : un point lumineux tous les 25 m }\n"
     + set_var(2351, "V2340") + set_var(2352, "0") + set_var(2360, "V2340") + set_var(2368, "V2340")
     + set_var(2355, "25 * V2340") + set_var(2365, "V2355 + 2 * V2340") + set_var(2366, "V2355")
     + set_var(2367, "V2355")
     + "if V2340 > 0 then y := 1 else y := 0;\n" + set_var(2369, "y"))
proc("PROP_GAZ", "{ Gaz : un branchement et un coffret par bâtiment }\n"
     + set_var(2381, "V4201") + set_var(2382, "V4201"))
proc("PROP_ELECTRICITE",
     "{ Électricité : 2 fourreaux Ø90, un coffret REMBT tous les 100 m }\n"
     "lg := V2400;\n"
     + set_var(2410, "2 * lg") + set_var(2415, "lg") + set_var(2422, ceil_div("lg", 100))
     + set_var(2430, "V4202") + set_var(2435, "V4202")
     + "if lg > 0 then y := 1 else y := 0;\n" + set_var(2439, "y"))
proc("PROP_ARBRES",
     "{ Total d'arbres saisi sans détail : tilleuls 16/18, prunus 200/225, forsythias 60/80 }\n"
     "if P = 2535 then begin\n" + set_var(2975, "V2535") + "end;\n"
     "if P = 2536 then begin\n" + set_var(2708, "V2536") + "end;\n"
     "if P = 2537 then begin\n" + set_var(4071, "V2537") + "end;\n")


def road_case(types, body):
    lines = []
    for n in types:
        lines.append(f"  {n}: begin\n" + "".join("    " + l + "\n" for l in body(n).splitlines()) + "  end;\n")
    return "case n of\n" + "".join(lines) + "end;\n"


def ep_body(n):
    big = n in (919, 920, 941, 942)
    return (add_var(n, "lg") + add_var(1047 if big else 1046, ceil_div("lg", 40))
            + add_var(991, ceil_div("lg", 30)))


def eu_body(n):
    return add_var(n, "lg") + add_var(1261, ceil_div("lg", 40))


def aep_body(n):
    return add_var(n, "lg") + add_var(1401, ceil_div("lg", 150)) + add_var(1388, ceil_div("lg", 200))


def dry_body(n):
    if n in (2200, 2270):
        return (add_var(n, "lg") + add_var(n + 12, "4 * lg") + add_var(n + 31, ceil_div("lg", 50))
                + add_var(n + 45, "lg") + add_var(n + 56, "4 * lg"))
    if n == 2355:
        return ("k := " + ceil_div("lg", 25) + ";\n" + add_var(2355, "lg") + add_var(2340, "k")
                + add_var(2352, "k") + add_var(2361, "k") + add_var(2368, "k")
                + add_var(2365, "lg + 2 * k") + add_var(2366, "lg") + add_var(2367, "lg"))
    if n == 2380:
        return add_var(2380, "lg")
    if n == 2400:
        return add_var(2400, "lg") + add_var(2410, "2 * lg") + add_var(2415, "lg")
    raise ValueError(n)


proc("ROUTE_VOIRIE",
     "{ Revêtement de chaussée ou de trottoir : LARG x LONG sur son type de surface }\n"
     "a := Round(StrToFloat(T_LARG) * StrToFloat(T_LONG));\n"
     + road_case(ROAD_SURFACES, lambda n: add_var(n, "a")))
proc("ROUTE_BORDURE",
     "{ Bordure ou caniveau : LONG sur le linéaire de son type }\n"
     + road_case(KERB_VARS_BETON + KERB_VARS_GRANIT, lambda n: add_var(n, "lg")))
proc("ROUTE_RESEAU",
     "{ Réseau : LONG sur la canalisation de son diamètre, avec regards, grilles, chambres... }\n"
     + road_case(EP_TYPES, ep_body) + road_case(EU_TYPES, eu_body) + road_case(AEP_TYPES, aep_body)
     + road_case(DRY_TYPES, dry_body))
proc("ELEMENT_ROUTE",
     "{ Élément de profil : P = 1 ajoute sa contribution, P = 2 la retire exactement }\n"
     "if P = 1 then sg := 1 else sg := -1;\n"
     "lg := Round(StrToFloat(T_LONG));\n"
     "n := StrToInt(Copy(T_TYPE, 2, 4));\n"
     "if T_FAMI = 'Voirie' then begin ROUTE_VOIRIE; end\n"
     "else if T_FAMI = 'Bordure' then begin ROUTE_BORDURE; end\n"
     "else if T_FAMI = 'Reseau' then begin ROUTE_RESEAU; end;\n")

MAIN_PROGRAM = """{ Programme principal du modèle de calcul Kelvo VRD.
  P = 0 : calcul général après une saisie ; P = 1 ou 2 : ajout ou retrait d'un élément de profil
  (projets de voirie) ; autre valeur : calcul descendant de la variable P. Voir data/README.md. }
var
  x, y, b, vo, tr, dv, lg, a, k, n, sg: integer;
begin
  if (P = 1) or (P = 2) then
  begin
    if PROJET = 'V' then begin ELEMENT_ROUTE; end;
  end
  else
  begin
    CALC_COMMUNS;
    if P = 0 then
    begin
      if PROJET = 'B' then
      begin
        if L3 = 0 then begin PROP_TERRASSEMENT; end;
        if L4 = 0 then begin PROP_BORDURES; end;
      end;
    end
    else
      case P of
        50: begin PROP_SURFACES; end;
        51: begin PROP_VOIRIE; end;
        52: begin PROP_TROTTOIRS; end;
        53: begin PROP_DIVERS; end;
        54: begin PROP_BATI; end;
        55: begin PROP_EV; end;
        2510: begin PROP_PELOUSES; end;
        900: begin PROP_EP; end;
        1200: begin PROP_EU; end;
        1350: begin PROP_AEP; end;
        2200: begin PROP_TELEPHONE; end;
        2270: begin PROP_CABLE; end;
        2340: begin PROP_ECLAIRAGE; end;
        2380: begin PROP_GAZ; end;
        2400: begin PROP_ELECTRICITE; end;
        2535, 2536, 2537: begin PROP_ARBRES; end;
      end;
  end;
end.
"""
