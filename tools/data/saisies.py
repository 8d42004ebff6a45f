"""Description of the quantity tabs: every input bound to a variable, where it sits and how it looks.

Writes data/saisies.xml (called by generate.py). The program builds the tabs from that file; the
element and attribute names are explained in the comment at the top of the file written here.
Captions come from variables.py, shortened where a row or column heading already says the rest.
"""

from variables import (VARS, LAYERS, SURFACE_TYPES, BATI_TYPES, BATI_ROWS, BATI_FIRST_ROW, KERB_CODES, KERB_NAMES,
                       KERB_VARS_BETON, KERB_VARS_GRANIT, EP_DIAMS, EU_DIAMS, EP_MANHOLES, BUILDING_DIAMS,
                       AEP_FONTE, AEP_PEHD, PRIVATE_DIAMS, METER_DIAMS, SHEATHS, CHAMBERS, HEIGHTS, FENCES,
                       WICKET_WIDTHS, GATES)

HEADER = """<!--
  The quantity tabs of the main window: every input bound to a variable, where it sits and how
  it looks. Written by tools/data/generate.py (tools/data/saisies.py); change it there.

  Names. saisie nom="ev_<n>": numeric input of variable n; "cv_<n>": check box of variable n
  (1 ticked, 0 not); "lv_<n>": numeric field of link entry n. type: numerique, case or lien
  (must agree with the prefix). Each name appears once.

  Structure. onglet (a tab, nom = its component) holds sections, or page elements (sub-tabs,
  nom = component, titre = caption). section: a framed block with its title (titre); groupe is
  the lock group of the block (informational: the group of each variable comes from the fixed
  variable ranges). verrou="<g>" on a section or grille puts the two lock images of group g in
  its title bar (one place per group). rangee lays its children side by side, pile stacks them.
  liste: rows "caption  field  unit"; colonnes="2" spreads the rows over two columns.
  grille: a table of inputs. lignes/ligne give its body rows (cle: key, libelle, unite,
  couleur); lignes/entete niveau="k" gives the caption of the k-th heading row. Columns are
  colonne elements (titre, surface, debut, largeur), possibly grouped in section or groupe
  elements (titre, court = short heading, the full title is the hint); a colonne lists its
  cells top down from the row debut (default: the first row): saisie, or vide for an empty
  cell. A saisie placed in a section or groupe of a grille, outside any colonne, spans the
  group's columns: on the body row ligne="<key>", or under the group's heading without ligne.
  colonne surface="<n>": the cells of the column turn grey and italic while variable n is 0.

  Input properties (on a saisie, or on any enclosing element, which passes them down):
    libelle  caption (lists, check boxes)      unite    unit shown after the field
    court    short caption where room is scarce (the header block in the right-hand panel)
    aide     hint (full wording of the input)   couleur  vert (key quantity) or beige (on a slab)
    max      largest value that can be typed    decimales  digits after the point (ev_11: metres)
    validation  frappe: taken at every keystroke; sortie (default): when the field is left or
             Enter is pressed
    controle  0_15: whole numbers 0 to 15 or empty; 0_10_30: empty, 0 or 10 to 30
    cachee="1"  created hidden, never shown          largeur  width of the field in pixels
  Other elements: bouton (nom, libelle) after a saisie of a liste: a push button on its row;
  texte (nom, libelle): a note, simple rich text allowed;
  copier (nom, libelle, section, decalage): a picture with its caption that copies every
  input of the named section onto the variable decalage higher.
  Readers ignore attributes and elements they do not know.
-->"""

UNITS = {"m2": "m²", "m3": "m³", "kg/m2": "kg/m²", "u/m2": "u/m²", "0/1": ""}


def unit_of(n):
    u = VARS[n].unite
    return UNITS.get(u, u)


def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("\n", "&#10;"))


class E:
    """An XML element; attributes keep the order given."""

    def __init__(self, tag, **attrs):
        self.tag = tag
        self.attrs = [(k.rstrip("_"), v) for k, v in attrs.items() if v is not None]
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def extend(self, children):
        for c in children:
            self.add(c)
        return self

    def lines(self, depth):
        pad = "\t" * depth
        attrs = "".join(f' {k}="{esc(v)}"' for k, v in self.attrs)
        if not self.children:
            return [f"{pad}<{self.tag}{attrs}/>"]
        out = [f"{pad}<{self.tag}{attrs}>"]
        for c in self.children:
            out += c.lines(depth + 1)
        out.append(f"{pad}</{self.tag}>")
        return out


KIND = {"ev": "numerique", "cv": "case", "lv": "lien"}


def inp(name, libelle=None, unite=None, aide=None, court=None, **attrs):
    """A saisie element; captions default to the dictionary of the variables."""
    kind, num = name.split("_")
    n = int(num)
    if kind != "lv":
        var = VARS[n]
        if aide is None:
            u = unit_of(n)
            aide = var.libelle + (f" ({u})" if u else "")
        if unite is None and kind == "ev":
            unite = unit_of(n)
    return E("saisie", nom=name, type=KIND[kind], libelle=libelle, court=court, unite=unite or None, aide=aide,
             **attrs)


# Captions of list rows shorter than the dictionary's wording (which stays the input's hint).
SHORTER = {
    1097: "Recouvrement moyen des canalisations", 1325: "Recouvrement moyen des canalisations",
    1430: "Recouvrement moyen des canalisations", 1083: "Armoire de commande / télésurveillance",
    1096: "Essais de compactage", 1324: "Essais de compactage", 1326: "PV tranchée commune EU/EP",
    1321: "Comblement de canalisation abandonnée", 1082: "Refoulement PEHD", 1282: "Refoulement PEHD",
    2256: "Mandrinage et aiguillage", 2326: "Mandrinage et aiguillage",
    2251: "Longueur moyenne", 2321: "Longueur moyenne", 1271: "Longueur moyenne", 1476: "Longueur moyenne",
    2431: "Longueur moyenne", 2412: "Fourreaux TPC Ø63 (branch.)", 2367: "Câblette de terre Cu 25 mm²",
    2252: "Raccordement sur chambre existante", 2322: "Raccordement sur chambre existante",
    2560: "Arrosage automatique (surface)", 2570: "Entretien (garantie de reprise)",
    798: "PV pose sur dalle de sous-sol", 816: "Bordure béton extrudée", 741: "Terre végétale réutilisée",
    740: "Décapage de la terre végétale", 752: "Déblais réutilisables en remblai",
    753: "Foisonnement des déblais", 750: "Déblais en pleine masse", 755: "Distance à la décharge",
    805: "Escaliers extérieurs (marches)",
}


def listed(numbers, caption=None, prefix=None, **attrs):
    """List rows for ev_ numbers; caption(n) gives the row caption (default: the dictionary's,
    or its shorter form), prefix is removed from the dictionary caption."""
    out = []
    for n in numbers:
        lib = SHORTER.get(n, VARS[n].libelle)
        if caption:
            lib = caption(n)
        elif prefix and lib.startswith(prefix):
            lib = lib[len(prefix):].strip()
            lib = lib[0].upper() + lib[1:]
        out.append(inp(f"ev_{n}", libelle=lib, **attrs))
    return out


def box(n, libelle=None, **attrs):
    return inp(f"cv_{n}", libelle=libelle or VARS[n].libelle, **attrs)


def liste(title=None, children=(), **attrs):
    return E("liste", titre=title, **attrs).extend(children)


def section(title, group=None, lock=None, children=(), **attrs):
    return E("section", titre=title, groupe=group, verrou=lock, **attrs).extend(children)


def row(*children):
    return E("rangee").extend(children)


def stack(*children):
    return E("pile").extend(children)


def grid(title, rows, columns, width=None, row_unit=None, heading=None, **attrs):
    """A grille: rows = [(key, caption, unit)], columns = [(title, [cell names or None])]."""
    g = E("grille", titre=title, largeur=width, **attrs)
    lignes = g.add(E("lignes"))
    if heading:
        lignes.add(E("entete", niveau="1", libelle=heading))
    for key, caption, unit in rows:
        lignes.add(E("ligne", cle=key, libelle=caption, unite=unit if unit else row_unit))
    for col in columns:
        title_, cells = col[0], col[1]
        c = g.add(E("colonne", titre=title_, **(col[2] if len(col) > 2 else {})))
        for name in cells:
            c.add(inp(name, unite="") if name else E("vide"))
    return g


# ------------------------------------------------------------------------------------------------
# Entete: terrain and dwellings (the header block puts them beside the title, phase and comments)

def tab_entete():
    t = E("onglet", nom="TS1", titre="Entete", validation="frappe", couleur="vert")
    t.add(section("TERRAIN", 1, 1, [liste(None, [
        # The surface is taken when the field is left: digit by digit it would pass through
        # small values that the site-area check refuses, and its message would take the focus
        # away at the first keystroke.
        inp("lv_1", libelle="surface globale :", court="surface (m²) :", unite="m²",
            aide="Surface globale du terrain (m²)", validation="sortie"),
        inp("ev_4", libelle="pente moyenne :", court="pente (%) :"),
    ])]))
    t.add(section("LOGEMENTS", 1, None, [liste(None, [
        inp("ev_5", libelle="nombre de villas :", court="villas :"),
        inp("ev_6", libelle="nombre de blocs :", court="blocs :"),
        inp("ev_7", libelle="nombre de logements :", court="logements :"),
        inp("ev_8", libelle="nombre de cages d'esc. :", court="cages d'esc. :"),
        inp("ev_9", libelle="surface du sous-sol :", court="sous-sol (m²) :"),
        inp("ev_10", libelle="périmètre du sous-sol :", court="périmètre (ml) :"),
        inp("ev_11", libelle="profondeur du sous-sol :", court="profondeur (m) :", unite="m", decimales="2",
            aide="Profondeur du sous-sol, en mètres (2 décimales)"),
    ], colonnes="2")]))
    return t


# ------------------------------------------------------------------------------------------------
# Surfaces: one matrix, surface types as columns, layers as rows

LAYER_CAPTIONS = ["enrobé", "grave-bitume", "bi-couche", "Stabilisé 0/8", "Béton désact", "Pavés/Dalles",
                       "Dallage béton", "Galets béton", "GNT 0/31.5", "GNT 0/60", "GNT 0/100", "D3",
                       "remblais graveleux", "tapis drainant", "géotextile", "trait. chaux", "cloutage"]
LAYER_UNITS = ["cm"] * 14 + ["case / nb", "case", "kg/m²"]
SHORT = {
    "Voirie lourde bitumineuse": "lourde\nbitum.", "Voirie légère bitumineuse": "légère\nbitum.",
    "Voirie lourde pavée": "lourde\npavée", "Voirie légère pavée": "légère\npavée",
    "Voirie lourde en béton désactivé": "lourde\ndésact.", "Voirie légère en béton désactivé": "légère\ndésact.",
    "Trottoir lourd bitumineux": "lourd\nbitum.", "Trottoir léger bitumineux": "léger\nbitum.",
    "Trottoir en béton désactivé": "béton\ndésact.", "Trottoir pavé": "pavé",
    "Cheminement piétonnier": "chemin.\npiéton",
    "Parking en stabilisé": "parking\nstabilisé", "Cour en dallage béton": "cour\ndallage",
    "Aire gravillonnée (bicouche)": "aire\ngravill.",
    "Emprise des villas": "villas", "Emprise des bâtiments collectifs": "collec-\ntifs",
    "Emprise des annexes et garages": "annexes\ngarages",
}
LAYER_CHECK_LIMITS = {6: "0_10_30", 8: "0_15"}   # row -> thickness rule


def layer_cell(n, row, kind="ev"):
    attrs = {}
    if kind == "ev" and row in LAYER_CHECK_LIMITS:
        attrs["controle"] = LAYER_CHECK_LIMITS[row]
    return inp(f"{kind}_{n}", unite="", **attrs)


def tab_surfaces():
    t = E("onglet", nom="TS2", titre="Surfaces")
    chip = '<span style="background-color:{};">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;{}'
    legend = "&nbsp;&nbsp;&nbsp;".join([
        chip.format("#B3C267", "quantités clés"), chip.format("#B7AE9C", "sur sous sol (dalle)"),
        '<i style="color:#888888;">gris italique</i>&nbsp;: type de surface sans surface',
        "<b>gras</b>&nbsp;: valeur saisie"])
    t.add(row(section("SURFACE GLOBALE", children=[liste(None, [
        inp("ev_50", libelle="Surface globale du terrain", couleur="vert", largeur="70")])]),
        E("texte", nom="lblLegendeSurfaces", libelle=legend)))
    g = t.add(E("grille", titre="Surfaces et structures (épaisseurs en cm)", verrou="2", largeur="24"))
    lignes = g.add(E("lignes"))
    lignes.add(E("entete", niveau="1", libelle="surface de la section"))
    lignes.add(E("entete", niveau="2", libelle="type de surface"))
    lignes.add(E("ligne", cle="hors", libelle="hors bâtiment", unite="m²"))
    lignes.add(E("ligne", cle="sous_sol", libelle="sur sous sol", unite="m²", couleur="beige"))
    for r, cap in enumerate(LAYER_CAPTIONS):
        lignes.add(E("ligne", cle=f"c{r}", libelle=cap, unite=LAYER_UNITS[r]))
    lignes.add(E("ligne", cle="terre", libelle="terre vég. / substrat", unite="cm"))

    sections = {}
    totals = {"VOIRIE": 51, "TROTTOIRS": 52, "DIVERS": 53}
    for (_code, sect, ws, wc, bs, bc, nom) in SURFACE_TYPES:
        if sect not in sections:
            sections[sect] = g.add(section(sect, 2))
            sections[sect].add(inp(f"ev_{totals[sect]}", couleur="vert", unite=""))
        grp = sections[sect].add(E("groupe", titre=nom, court=SHORT[nom]))
        grp.add(inp(f"ev_{ws}", ligne="hors", unite=""))
        grp.add(inp(f"ev_{bs}", ligne="sous_sol", couleur="beige", unite=""))
        white = grp.add(E("colonne", surface=str(ws), debut="c0", max="999"))
        for r in range(17):
            white.add(layer_cell(wc + r, r, "cv" if r in (14, 15) else "ev"))
        beige = grp.add(E("colonne", surface=str(bs), debut="c0", max="999", couleur="beige"))
        for r in range(15):
            beige.add(layer_cell(bc + r, r))
    bati = g.add(section("BATI", 2))
    bati.add(inp("ev_54", couleur="vert", unite=""))
    for (ws, wc, nom) in BATI_TYPES:
        grp = bati.add(E("groupe", titre=nom, court=SHORT[nom]))
        grp.add(inp(f"ev_{ws}", ligne="hors", unite=""))
        col = grp.add(E("colonne", surface=str(ws), debut=f"c{BATI_FIRST_ROW}", max="999", largeur="40"))
        for r in range(BATI_FIRST_ROW, BATI_FIRST_ROW + len(BATI_ROWS)):
            col.add(layer_cell(wc + r - BATI_FIRST_ROW, r, "cv" if r in (14, 15) else "ev"))
    ev = g.add(section("E. VERTS"))
    ev.add(inp("ev_55", couleur="vert", unite=""))
    grp = ev.add(E("groupe", titre="Espaces verts : en pleine terre / sur dalle", court="pleine t.\n/ dalle"))
    grp.add(inp("ev_91", ligne="hors", unite=""))
    grp.add(inp("ev_92", ligne="sous_sol", couleur="beige", unite=""))
    grp.add(E("colonne", surface="91", debut="terre", max="999").extend([inp("ev_720", unite="")]))
    grp.add(E("colonne", surface="92", debut="terre", max="999", couleur="beige").extend([inp("ev_721", unite="")]))
    return t


# ------------------------------------------------------------------------------------------------
# Terrassement / Bordures

def tab_terrassement():
    t = E("onglet", nom="TS3", titre="Terrassement/Bordures")
    terr = section("TERRASSEMENT", 3, 3, [liste(None, listed([740, 741, 750, 751, 752, 753, 754, 755]) + [
        box(756, "nécessité de stocker les matériaux à l'extérieur du chantier")])])
    div = section("DIVERS", 5, 5, [liste(None, listed([802, 803, 804, 805, 806]) + [
        box(807, "Pompage chantier : amenée du matériel", cachee="1")])])
    kerbs = grid("Bordures et caniveaux (ml)",
                 [(c, f"{c} - {KERB_NAMES[c].replace(' ' + c, '')}", None) for c in KERB_CODES],
                 [("Béton", [f"ev_{n}" for n in KERB_VARS_BETON]),
                  ("Granit", [f"ev_{n}" for n in KERB_VARS_GRANIT])], width="56")
    bord = section("BORDURES", 4, 4, [row(kerbs, liste("Travaux complémentaires", listed([798, 811, 812, 813, 814, 815,
                                                                                         816, 817, 818])))])
    t.add(row(stack(terr, div), bord))
    return t


# ------------------------------------------------------------------------------------------------
# Réseaux hydrauliques

def diam_rows(diams, unit=None):
    return [(f"d{d}", f"Ø{d}", unit) for d in diams]


def tab_hydrauliques():
    t = E("onglet", nom="TS4", titre="Réseaux hydrauliques")
    ep_pipes = grid("Canalisations (ml)", diam_rows(EP_DIAMS), [
        ("PVC / PP\nCR8", [f"ev_{910 + r}" for r in range(13)]),
        ("Béton\n135A", [f"ev_{930 + r}" for r in range(13)]),
        ("PV enrob.\nbéton", [f"ev_{950 + r}" for r in range(13)]),
        ("PV prof.\n> 2,50 m", [f"ev_{970 + r}" for r in range(13)])], width="52")
    ep_manholes = grid("Regards", [(f"r{i}", t_, None) for i, t_ in enumerate(EP_MANHOLES)], [
        ("Regards\n(u)", [f"ev_{1040 + r}" for r in range(8)]),
        ("Rehausses\n(ml)", [f"ev_{1050 + r}" for r in range(8)]),
        ("Tampons\nD400 (u)", [f"ev_{1060 + r}" for r in range(8)])], width="52")
    ep = section("EAUX PLUVIALES", 7, 7, [row(
        stack(liste(None, [inp("ev_900", libelle="Longueur totale du réseau", couleur="vert")] +
                    listed([1097, 1096, 1098]) + [box(1099, "inspection caméra")]), ep_pipes),
        stack(liste("Collecte", listed(range(990, 995))), liste("Branchements", listed(range(1000, 1005))),
              ep_manholes),
        stack(liste("Gestion des eaux pluviales", listed(range(1010, 1020))),
              liste("Drainage", listed(range(1028, 1032))),
              liste("Ouvrages", listed([1080, 1081, 1082, 1083, 1085, 1086, 1087]) + [
                  box(1090, "rétention", cachee="1")] + listed([1091]) + [
                  box(1093, "séparateur hydrocarbure"), box(1095, "refoulement")])))])

    eu_pipes = grid("Canalisations (ml)", diam_rows(EU_DIAMS), [
        ("PVC\nCR8", [f"ev_{1210 + r}" for r in range(4)]),
        ("Fonte\n", [f"ev_{1220 + r}" for r in range(4)]),
        ("PV prof.\n> 2,50 m", [f"ev_{1230 + r}" for r in range(4)]),
        ("PV enrob.\nbéton", [f"ev_{1240 + r}" for r in range(4)])], width="52")
    slab = grid("Sous dallage", diam_rows(BUILDING_DIAMS), [
        ("Canalis.\nPVC (ml)", [f"ev_{1295 + r}" for r in range(5)]),
        ("Raccords\n(u)", [f"ev_{1300 + r}" for r in range(5)]),
        ("Attentes\nchute (u)", [f"ev_{1310 + r}" for r in range(5)])], width="52")
    eu = section("EAUX USEES", 6, 6, [row(
        stack(liste(None, [inp("ev_1200", libelle="Longueur totale du réseau", couleur="vert")] + listed([1325]) + [
            box(1290, "essai d'étanchéïté"), box(1291, "inspection caméra")]),
              eu_pipes, liste("Regards", listed([1260, 1261, 1262, 1265, 1266, 1267]))),
        stack(liste("Branchements", listed([1270, 1271, 1272, 1275, 1276, 1277])),
              liste("Ouvrages", listed(range(1280, 1290)) + [box(1331, "refoulement")])),
        stack(slab, liste("Équipements sous dallage", listed([1305, 1306, 1307, 1308, 1309, 1315, 1316, 1317])),
              liste("Travaux divers", listed([1319, 1320, 1321, 1322, 1323, 1324, 1326, 1327, 1328, 1329, 1330,
                                              1332]))))])

    aep_pipes = liste("Canalisations (ml)",
                      listed(AEP_FONTE.keys(), caption=lambda n: f"Fonte ductile Ø{AEP_FONTE[n]}") +
                      listed(AEP_PEHD.keys(), caption=lambda n: f"PEHD PN16 Ø{AEP_PEHD[n]}"))
    connections = grid("Branchements : diamètres", [("diam", "PEHD", None)], [
        (f"Ø{d}", [f"cv_{1440 + i}"]) for i, d in enumerate([25, 32, 40])], width="34")
    watering = grid("Réseau d'arrosage : diamètres", [("diam", "PEHD", None)], [
        (f"Ø{d}", [f"cv_{1480 + i}"]) for i, d in enumerate([25, 32, 40, 50])], width="34")
    private = grid("Réseau privé", diam_rows(PRIVATE_DIAMS), [
        ("Canalis.\nPEHD (ml)", [f"ev_{1500 + r}" for r in range(5)]),
        ("Robinets\nd'arrêt (u)", [f"ev_{1510 + r}" for r in range(5)]),
        ("Raccords\net tés (u)", [f"ev_{1520 + r}" for r in range(5)])], width="52")
    metering = grid("Comptage (u)", diam_rows(METER_DIAMS), [
        (title, [f"ev_{base + r}" for r in range(4)]) for base, title in [
            (1540, "Nour-\nrices"), (1545, "Comp-\nteurs"), (1550, "Clapets\nAR"), (1555, "Rédu-\ncteurs"),
            (1560, "Vannes\n1/4 t."), (1565, "Four. de\nvoile")]], width="42")
    aep = section("EAU POTABLE", 8, 8, [row(
        stack(liste(None, [inp("ev_1350", libelle="Longueur totale du réseau", couleur="vert")] +
                    listed([1430, 1570, 1575])), aep_pipes,
              liste("Défense incendie", listed([1388, 1389]))),
        stack(liste("Robinetterie", listed([1400, 1401, 1402, 1403] + list(range(1420, 1430)))),
              connections, liste(None, listed([1475, 1476, 1477, 1478]))),
        stack(watering, liste(None, listed([1490])), private, metering,
              liste("Équipements", listed(range(1530, 1536)))))])
    t.extend([ep, eu, aep])
    return t


# ------------------------------------------------------------------------------------------------
# Réseaux secs

def telecom(base, title, group):
    head = liste(None, [inp(f"ev_{base}", libelle="Longueur de tranchée", couleur="vert")] + listed([base + 60]))
    sheaths = liste("Fourreaux (ml)", listed(range(base + 10, base + 22), prefix="Fourreaux"))
    chambers = liste("Chambres de tirage (u)", listed(range(base + 30, base + 42), prefix="Chambres de tirage"))
    other = liste(None, listed([base + 45, base + 46]) + [box(base + 47, "câblage")])
    conn = liste("Branchements", listed(range(base + 50, base + 57)))
    return section(title, group, group, [head, row(sheaths, chambers), other, conn], largeur="48")


def tab_secs():
    t = E("onglet", nom="TS5", titre="Réseaux Secs")
    elec = section("ELECTRICITE", 13, 13, [liste(None, [
        inp("ev_2400", libelle="Longueur de tranchée", couleur="vert")] + listed(
        [2440, 2410, 2411, 2412, 2415, 2416, 2420, 2422, 2423, 2430, 2431, 2435, 2436, 2437, 2438, 2439, 2441]))],
        largeur="48")
    t.add(row(telecom(2200, "TELEPHONE", 9),
              E("copier", nom="imgCopier", libelle="Copier", section="TELEPHONE", decalage="70",
                aide="Recopier les quantités du réseau téléphone sur le réseau câblé"),
              telecom(2270, "RESEAU CABLE", 10), elec))
    light = section("ECLAIRAGE", 11, 11, [row(
        liste(None, [inp("ev_2340", libelle="Nombre de points lumineux", couleur="vert")] +
              listed([2355, 2370, 2351, 2352, 2360, 2361, 2362])),
        liste(None, listed([2363, 2365, 2366, 2367, 2368, 2369]) + [box(2371, "horloge astronomique")]))])
    gas = section("GAZ", 12, 12, [liste(None, listed([2380, 2381, 2382]))])
    t.add(row(light, gas))
    return t


# ------------------------------------------------------------------------------------------------
# Espaces verts

def tab_espaces_verts():
    t = E("onglet", nom="TS6", titre="Espaces Verts")
    trees = [inp("ev_2535", libelle=VARS[2535].libelle).extend([E("bouton", nom="cxButton21", libelle="Détails")]),
             inp("ev_2536", libelle=VARS[2536].libelle).extend([E("bouton", nom="cxButton20", libelle="Détails")]),
             inp("ev_2537", libelle=VARS[2537].libelle).extend([E("bouton", nom="cxButton22", libelle="Détails")])]
    t.add(section("ESPACES VERTS", 14, 14, [
        liste(None, [inp("lv_2", libelle="Surface totale des espaces verts", unite="m²", couleur="vert",
                         aide="Surface totale des espaces verts (m²)")]),
        row(stack(liste("Pelouses", [inp("ev_2510", libelle="Total pelouses et massifs")] +
                        listed([2515, 2519, 2521]) + [box(2522, "1ère tonte"), box(2523, "2ème tonte")]),
                  liste("Haies", listed([2550, 2552, 2554]))),
            stack(liste("Massifs", listed([2517, 2525, 2526, 2527, 2530, 2531, 2532, 2565])),
                  liste("Arrosage", listed([2560, 2568, 2569]))),
            stack(liste("Arbres", trees + listed([2538, 2539])),
                  liste("Entretien et aires de jeux", listed([2570, 2575]))))]))
    return t


# ------------------------------------------------------------------------------------------------
# Serrurerie: counts by type, width and height

HEIGHT_TITLES = [f"h {h}" for h in HEIGHTS]


def tab_serrurerie():
    t = E("onglet", nom="TS7", titre="Serrurerie")
    fences = E("page", nom="tsGrillage", titre="Grillage clôture")
    caps = {3200: "Grillage Simple torsion", 3220: "Grillage Treillis Soude", 3240: "Panneaux Rigides",
            3260: "Panneaux Rigides occultés", 3280: "Poteaux de tension et jambes de force"}
    fences.add(section("Clôtures : longueurs par hauteur (m)", children=[grid(
        None, [(str(base), caps[base], "u" if base == 3280 else "ml") for base, _ in FENCES],
        [(HEIGHT_TITLES[h], [f"ev_{base + h}" for base, _ in FENCES]) for h in range(10)],
        width="48", heading="hauteur")]))
    wickets = E("page", nom="tsPortillons", titre="Portillons")
    wickets.add(section("Portillons : nombre par largeur et hauteur (m)", children=[grid(
        None, [(f"l{w}", f"largeur {wt} m", None) for w, wt in enumerate(WICKET_WIDTHS)],
        [(HEIGHT_TITLES[h], [f"ev_{3300 + 10 * w + h}" for w in range(4)]) for h in range(10)],
        width="48", heading="hauteur")]))
    t.add(fences)
    t.add(wickets)
    for offset, nom, titre, commit in [(0, "tsPortailNonMotorise", "Portail Non Motorisé", "frappe"),
                                       (300, "tsPortailMotorise", "Portail Motorisé", None)]:
        page = E("page", nom=nom, titre=titre, validation=commit)
        grids = []
        for base, kind, widths in GATES:
            grids.append(grid(kind, [(f"l{w}", f"largeur {wt} m", None) for w, wt in enumerate(widths)],
                              [(HEIGHT_TITLES[h], [f"ev_{base + offset + 10 * w + h}" for w in range(len(widths))])
                               for h in range(10)], width="40", heading="hauteur"))
        page.add(section(f"{titre} : nombre par largeur et hauteur (m)",
                         children=[row(stack(grids[0], grids[1]), stack(grids[2], grids[3]))]))
        t.add(page)
    return t


# ------------------------------------------------------------------------------------------------

def names(element):
    out = []
    if element.tag == "saisie":
        out.append(dict(element.attrs)["nom"])
    for c in element.children:
        out += names(c)
    return out


def saisies_xml():
    root = E("saisies")
    root.extend([tab_entete(), tab_surfaces(), tab_terrassement(), tab_hydrauliques(), tab_secs(),
                 tab_espaces_verts(), tab_serrurerie()])
    all_names = names(root)
    if len(all_names) != len(set(all_names)):
        dup = sorted({n for n in all_names if all_names.count(n) > 1})
        raise ValueError(f"saisies.xml: names given twice: {dup}")
    counts = {k: sum(1 for n in all_names if n.startswith(k)) for k in ("ev_", "cv_", "lv_")}
    if counts != {"ev_": 1507, "cv_": 55, "lv_": 2}:
        raise ValueError(f"saisies.xml: {counts}")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + HEADER + "\n" + "\n".join(root.lines(0)) + "\n"
