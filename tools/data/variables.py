"""Variable plan of the shipped calculation model.

Every input of the quantity tabs and of the tree forms, and every computed variable, with its French
caption, unit, tab and section. `VARS` maps a variable number to a `Var`.
"""

from dataclasses import dataclass


@dataclass
class Var:
    n: int
    libelle: str
    unite: str
    onglet: str
    section: str
    kind: str = "ev"      # ev (numeric input), cv (check box), calc (computed by the model)
    default: int = 0


VARS: dict[int, Var] = {}


def add(n, libelle, unite, onglet, section, kind="ev", default=0):
    if n in VARS:
        raise ValueError(f"variable {n} defined twice")
    VARS[n] = Var(n, libelle, unite, onglet, section, kind, default)


# --- Entete -------------------------------------------------------------------------------------
T = "Entete"
add(4, "Pente moyenne du terrain", "%", T, "TERRAIN")
add(5, "Nombre de villas", "u", T, "LOGEMENTS")
add(6, "Nombre de blocs", "u", T, "LOGEMENTS")
add(7, "Nombre de logements (collectifs)", "u", T, "LOGEMENTS")
add(8, "Nombre de cages d'escalier", "u", T, "LOGEMENTS")
add(9, "Surface du sous-sol", "m2", T, "SOUS-SOL")
add(10, "Périmètre du sous-sol", "ml", T, "SOUS-SOL")
add(11, "Profondeur du sous-sol (saisie en m, stockée en cm)", "cm", T, "SOUS-SOL")

# --- Surfaces -----------------------------------------------------------------------------------
T = "Surfaces"
add(50, "Surface globale du terrain", "m2", T, "SURFACE GLOBALE")
add(51, "Surface de voirie", "m2", T, "VOIRIE")
add(52, "Surface de trottoirs", "m2", T, "TROTTOIRS")
add(53, "Surfaces diverses", "m2", T, "DIVERS")
add(54, "Emprise bâtie", "m2", T, "BATI")
add(55, "Surface d'espaces verts", "m2", T, "E. VERTS")

# Layer rows of a column of the matrix, in row order.
LAYERS = [
    ("enrobé", "cm"), ("grave-bitume", "cm"), ("bi-couche", "cm"), ("stabilisé 0/8", "cm"),
    ("béton désactivé", "cm"), ("pavés / dalles", "cm"), ("dallage béton", "cm"),
    ("galets béton", "cm"), ("GNT 0/31.5", "cm"), ("GNT 0/60", "cm"), ("GNT 0/100", "cm"),
    ("D3", "cm"), ("remblais graveleux", "cm"), ("tapis drainant", "cm"),
    ("géotextile", "0/1"), ("traitement à la chaux", "0/1"), ("cloutage", "kg/m2"),
]
# Rows of a "BATI" column: the layer rows from "GNT 0/31.5" (row 8) down, in the same places as in
# the other columns; "géotextile" and "traitement à la chaux" are check boxes there too.
BATI_FIRST_ROW = 8
BATI_ROWS = LAYERS[BATI_FIRST_ROW:]

# Surface types: (section, white surface, white column start, beige surface, beige column start, name)
SURFACE_TYPES = []
_voirie = ["Voirie lourde bitumineuse", "Voirie légère bitumineuse", "Voirie lourde pavée",
           "Voirie légère pavée", "Voirie lourde en béton désactivé", "Voirie légère en béton désactivé"]
for k, nom in enumerate(_voirie):
    SURFACE_TYPES.append(("VOI", "VOIRIE", 60 + k, 100 + 40 * k, 66 + k, 120 + 40 * k, nom))
_trott = ["Trottoir lourd bitumineux", "Trottoir léger bitumineux", "Trottoir en béton désactivé",
          "Trottoir pavé", "Cheminement piétonnier"]
for k, nom in enumerate(_trott):
    SURFACE_TYPES.append(("TRO", "TROTTOIRS", 72 + k, 340 + 40 * k, 77 + k, 360 + 40 * k, nom))
_divers = ["Parking en stabilisé", "Cour en dallage béton", "Aire gravillonnée (bicouche)"]
for k, nom in enumerate(_divers):
    SURFACE_TYPES.append(("DIV", "DIVERS", 82 + k, 540 + 40 * k, 85 + k, 560 + 40 * k, nom))
_bati = ["Emprise des villas", "Emprise des bâtiments collectifs", "Emprise des annexes et garages"]
# (surface, first variable of the column (its "GNT 0/31.5" row), name)
BATI_TYPES = [(88 + k, 668 + 20 * k, nom) for k, nom in enumerate(_bati)]

# Usual structures: row index -> thickness (cm), per white column; the beige ("sur sous-sol") column
# takes the surfacing rows of its white column and a drainage mat instead of the sub-base.
_white_defaults = {
    60: {0: 6, 1: 12, 8: 15, 9: 30, 14: 1}, 61: {0: 5, 1: 8, 8: 15, 9: 25, 14: 1},
    62: {5: 8, 8: 15, 9: 30, 14: 1}, 63: {5: 6, 8: 15, 9: 20, 14: 1},
    64: {4: 18, 8: 15, 9: 25, 14: 1}, 65: {4: 13, 8: 15, 9: 20, 14: 1},
    72: {0: 5, 8: 15, 9: 20, 14: 1}, 73: {0: 4, 8: 15}, 74: {4: 12, 8: 15}, 75: {5: 6, 8: 15},
    76: {3: 8, 8: 12},
    82: {3: 10, 8: 15, 9: 20}, 83: {6: 15, 8: 15}, 84: {2: 2, 8: 15, 9: 20},
}
_beige_defaults = {
    66: {0: 6, 1: 8, 12: 20, 13: 5, 14: 1}, 67: {0: 5, 1: 6, 12: 20, 13: 5, 14: 1},
    68: {5: 8, 12: 20, 13: 5, 14: 1}, 69: {5: 6, 12: 15, 13: 5, 14: 1},
    70: {4: 18, 12: 15, 13: 5, 14: 1}, 71: {4: 13, 12: 15, 13: 5, 14: 1},
    77: {0: 5, 12: 15, 13: 5, 14: 1}, 78: {0: 4, 12: 15, 13: 5, 14: 1}, 79: {4: 12, 13: 5, 14: 1},
    80: {5: 6, 12: 10, 13: 5, 14: 1}, 81: {3: 8, 12: 10, 13: 5, 14: 1},
    85: {3: 10, 12: 15, 13: 5, 14: 1}, 86: {6: 15, 13: 5, 14: 1}, 87: {2: 2, 12: 15, 13: 5, 14: 1},
}

for (_code, sect, ws, wc, bs, bc, nom) in SURFACE_TYPES:
    add(ws, f"{nom} (hors bâtiment)", "m2", T, sect)
    add(bs, f"{nom} (sur sous-sol)", "m2", T, sect)
for (_code, sect, ws, wc, bs, bc, nom) in SURFACE_TYPES:
    for r, (lab, unit) in enumerate(LAYERS):
        kind = "cv" if r in (14, 15) else "ev"
        add(wc + r, lab, unit, T, f"{sect} > {nom} (hors bâtiment)", kind,
            _white_defaults.get(ws, {}).get(r, 0))
    for r, (lab, unit) in enumerate(LAYERS[:15]):
        if r == 14:
            lab, unit = "géotextile (nombre de nappes)", "u"
        add(bc + r, lab, unit, T, f"{sect} > {nom} (sur sous-sol)", "ev",
            _beige_defaults.get(bs, {}).get(r, 0))
for (ws, wc, nom) in BATI_TYPES:
    add(ws, nom, "m2", T, "BATI")
    for r, (lab, unit) in enumerate(BATI_ROWS, start=BATI_FIRST_ROW):
        add(wc + r - BATI_FIRST_ROW, lab, unit, T, f"BATI > {nom}", "cv" if r in (14, 15) else "ev",
            15 if r == 8 else 0)
add(91, "Espaces verts en pleine terre", "m2", T, "E. VERTS")
add(92, "Espaces verts sur dalle", "m2", T, "E. VERTS")
add(720, "Épaisseur de terre végétale régalée (pleine terre)", "cm", T, "E. VERTS", default=30)
add(721, "Épaisseur de substrat sur dalle", "cm", T, "E. VERTS", default=40)

# --- Terrassement / Bordures --------------------------------------------------------------------
T = "Terrassement/Bordures"
S = "TERRASSEMENT"
add(740, "Épaisseur de décapage de la terre végétale", "cm", T, S, default=30)
add(741, "Part de la terre végétale réutilisée sur place", "%", T, S, default=50)
add(750, "Déblais en pleine masse (mise à niveau)", "m3", T, S)
add(751, "Remblais en pleine masse", "m3", T, S)
add(752, "Part des déblais réutilisable en remblai", "%", T, S, default=60)
add(753, "Coefficient de foisonnement des déblais", "%", T, S, default=25)
add(754, "Purges de mauvais sol", "m3", T, S)
add(755, "Distance de transport à la décharge", "km", T, S, default=15)
add(756, "Nécessité de stocker les matériaux à l'extérieur du chantier", "0/1", T, S, "cv")

KERB_CODES = ["T1", "T2", "T3", "A1", "A2", "P1", "P2", "P3", "I1", "I2", "CS1", "CS2", "CC1", "CC2"]
KERB_NAMES = {
    "T1": "bordure de trottoir T1", "T2": "bordure de trottoir T2", "T3": "bordure de trottoir T3",
    "A1": "bordure d'îlot A1", "A2": "bordure d'îlot A2",
    "P1": "bordurette P1", "P2": "bordurette P2", "P3": "bordurette P3",
    "I1": "bordure d'îlot franchissable I1", "I2": "bordure d'îlot franchissable I2",
    "CS1": "caniveau simple CS1", "CS2": "caniveau simple CS2",
    "CC1": "caniveau double pente CC1", "CC2": "caniveau double pente CC2",
}
KERB_VARS_BETON = [761, 762, 763, 764, 765, 766, 769, 770, 771, 772, 773, 774, 776, 777]
KERB_VARS_GRANIT = [778, 779, 780, 781, 786, 787, 788, 789, 791, 792, 793, 794, 795, 796]
for code, n in zip(KERB_CODES, KERB_VARS_BETON):
    add(n, f"{code} béton ({KERB_NAMES[code]})", "ml", T, "BORDURES > Béton")
for code, n in zip(KERB_CODES, KERB_VARS_GRANIT):
    add(n, f"{code} granit ({KERB_NAMES[code]})", "ml", T, "BORDURES > Granit")
S = "BORDURES > Travaux complémentaires"
add(798, "Plus-value pose de bordures sur dalle de sous-sol", "ml", T, S)
add(811, "Abaissés de bordure (bateaux)", "ml", T, S)
add(812, "Plus-value bordures courbes", "ml", T, S)
add(813, "Pavés de rive", "ml", T, S)
add(814, "Dépose de bordures existantes", "ml", T, S)
add(815, "Repose de bordures de récupération", "ml", T, S)
add(816, "Bordure béton coulée en place (extrudée)", "ml", T, S)
add(817, "Fil d'eau béton coulé en place", "ml", T, S)
add(818, "Réfection de bordures existantes", "ml", T, S)
S = "DIVERS"
add(802, "Murs de soutènement en L", "ml", T, S)
add(803, "Enrochements", "m3", T, S)
add(804, "Gabions", "m3", T, S)
add(805, "Escaliers extérieurs (nombre de marches)", "u", T, S)
add(806, "Pompage chantier", "j", T, S)
add(807, "Pompage chantier : amenée du matériel", "0/1", T, S, "cv")

# --- Réseaux hydrauliques -----------------------------------------------------------------------
T = "Réseaux hydrauliques"
S = "EAUX PLUVIALES"
EP_DIAMS = [100, 125, 160, 200, 250, 315, 400, 500, 600, 700, 800, 1000, 1200]
add(900, "Longueur totale du réseau EP", "ml", T, S)
for r, d in enumerate(EP_DIAMS):
    add(910 + r, f"Canalisation PVC / PP CR8 Ø{d}", "ml", T, f"{S} > Canalisations PVC / PP")
    add(930 + r, f"Canalisation béton armé 135A Ø{d}", "ml", T, f"{S} > Canalisations béton")
    add(950 + r, f"Plus-value enrobage béton Ø{d}", "ml", T, f"{S} > Plus-values")
    add(970 + r, f"Plus-value profondeur > 2,50 m Ø{d}", "ml", T, f"{S} > Plus-values")
add(990, "Grilles avaloirs fonte 40x40", "u", T, f"{S} > Collecte")
add(991, "Grilles avaloirs fonte 50x50", "u", T, f"{S} > Collecte")
add(992, "Bouches d'égout à avaloir", "u", T, f"{S} > Collecte")
add(993, "Caniveau à grille fonte", "ml", T, f"{S} > Collecte")
add(994, "Caniveau à fente", "ml", T, f"{S} > Collecte")
add(1000, "Branchements EP Ø160", "u", T, f"{S} > Branchements")
add(1001, "Branchements EP Ø200", "u", T, f"{S} > Branchements")
add(1002, "Boîtes de branchement EP 40x40", "u", T, f"{S} > Branchements")
add(1003, "Raccordements de descentes EP", "u", T, f"{S} > Branchements")
add(1004, "Regards de pied de descente", "u", T, f"{S} > Branchements")
_s = f"{S} > Gestion des eaux pluviales"
add(1010, "Bassin de rétention à ciel ouvert", "m3", T, _s)
add(1011, "Noues", "ml", T, _s)
add(1012, "Tranchée drainante", "ml", T, _s)
add(1013, "Puits d'infiltration", "u", T, _s)
add(1014, "Structures alvéolaires (SAUL)", "m3", T, _s)
add(1015, "Régulateur de débit", "u", T, _s)
add(1016, "Clapet anti-retour", "u", T, _s)
add(1017, "Têtes d'aqueduc", "u", T, _s)
add(1018, "Raccordement sur réseau existant", "u", T, _s)
add(1019, "Regard existant à modifier", "u", T, _s)
_s = f"{S} > Drainage"
add(1028, "Drain PVC Ø100", "ml", T, _s)
add(1029, "Drain PVC Ø160", "ml", T, _s)
add(1030, "Regards de drainage", "u", T, _s)
add(1031, "Massif drainant en gravier 20/40", "m3", T, _s)
EP_MANHOLES = ["40x40", "50x50", "60x60", "80x80", "100x100", "Ø800", "Ø1000", "Ø1200"]
for r, t in enumerate(EP_MANHOLES):
    add(1040 + r, f"Regards de visite {t}", "u", T, f"{S} > Regards")
    add(1050 + r, f"Rehausses de regards {t}", "ml", T, f"{S} > Regards")
    add(1060 + r, f"Tampons D400 sous chaussée, regards {t}", "u", T, f"{S} > Regards")
_s = f"{S} > Ouvrages"
add(1080, "Poste de relèvement EP", "u", T, _s)
add(1081, "Pompes supplémentaires", "u", T, _s)
add(1082, "Longueur de refoulement PEHD", "ml", T, _s)
add(1083, "Armoire de commande et télésurveillance", "u", T, _s)
add(1085, "Séparateur : débit nominal", "l/s", T, _s, default=10)
add(1086, "Débourbeur", "u", T, _s)
add(1087, "Regard de prélèvement", "u", T, _s)
add(1090, "Rétention", "0/1", T, _s, "cv")
add(1091, "Bassin de rétention enterré", "m3", T, _s)
add(1093, "Séparateur hydrocarbure", "0/1", T, _s, "cv")
add(1095, "Refoulement", "0/1", T, _s, "cv")
add(1096, "Essais de compactage des tranchées", "u", T, S)
add(1097, "Hauteur moyenne de recouvrement des canalisations", "cm", T, S, default=100)
add(1098, "Curage du réseau existant", "ml", T, S)
add(1099, "Inspection caméra", "0/1", T, S, "cv")

S = "EAUX USEES"
EU_DIAMS = [160, 200, 250, 315]
add(1200, "Longueur totale du réseau EU", "ml", T, S)
for r, d in enumerate(EU_DIAMS):
    add(1210 + r, f"Canalisation PVC CR8 Ø{d}", "ml", T, f"{S} > Canalisations")
    add(1220 + r, f"Canalisation fonte Ø{d}", "ml", T, f"{S} > Canalisations")
    add(1230 + r, f"Plus-value profondeur > 2,50 m Ø{d}", "ml", T, f"{S} > Plus-values")
    add(1240 + r, f"Plus-value enrobage béton Ø{d}", "ml", T, f"{S} > Plus-values")
_s = f"{S} > Regards"
add(1260, "Regards de visite Ø1000, profondeur ≤ 1,50 m", "u", T, _s)
add(1261, "Regards de visite Ø1000, profondeur 1,50 à 2,50 m", "u", T, _s)
add(1262, "Regards de visite Ø1000, profondeur > 2,50 m", "u", T, _s)
add(1265, "Regards de branchement Ø315", "u", T, _s)
add(1266, "Regards de branchement Ø400", "u", T, _s)
add(1267, "Regards de branchement 40x40", "u", T, _s)
_s = f"{S} > Branchements"
add(1270, "Branchements particuliers EU Ø160", "u", T, _s)
add(1271, "Longueur moyenne d'un branchement", "ml", T, _s, default=8)
add(1272, "Piquages sur collecteur", "u", T, _s)
add(1275, "Raccordement sur réseau public", "u", T, _s)
add(1276, "Regard existant à modifier", "u", T, _s)
add(1277, "Chutes accompagnées", "u", T, _s)
_s = f"{S} > Ouvrages"
add(1280, "Poste de relèvement EU", "u", T, _s)
add(1281, "Pompes", "u", T, _s)
add(1282, "Longueur de refoulement PEHD", "ml", T, _s)
add(1283, "Armoire de commande", "u", T, _s)
add(1284, "Télésurveillance", "u", T, _s)
add(1285, "Panier dégrilleur", "u", T, _s)
add(1286, "Ventilation de poste", "u", T, _s)
add(1287, "Séparateur à graisses", "u", T, _s)
add(1288, "Fosse toutes eaux", "u", T, _s)
add(1289, "Filtre à sable", "m2", T, _s)
add(1290, "Essai d'étanchéité", "0/1", T, S, "cv")
add(1291, "Inspection caméra", "0/1", T, S, "cv")
_s = f"{S} > Sous dallage"
BUILDING_DIAMS = [100, 125, 160, 200, 250]
for r, d in enumerate(BUILDING_DIAMS):
    add(1295 + r, f"Canalisation PVC sous dallage Ø{d}", "ml", T, _s)
    add(1300 + r, f"Raccords et pièces spéciales Ø{d}", "u", T, _s)
    add(1310 + r, f"Attentes en pied de chute Ø{d}", "u", T, _s)
for r, t in enumerate(["30x30", "40x40", "50x50", "60x60", "Ø1000"]):
    add(1305 + r, f"Regards étanches sous dallage {t}", "u", T, _s)
add(1315, "Clapet anti-retour EU", "u", T, _s)
add(1316, "Siphon disconnecteur", "u", T, _s)
add(1317, "Ventilation de réseau", "u", T, _s)
_s = f"{S} > Travaux divers"
add(1319, "Curage du réseau existant", "ml", T, _s)
add(1320, "Dépose de canalisation existante", "ml", T, _s)
add(1321, "Comblement de canalisation abandonnée", "ml", T, _s)
add(1322, "Démolition de regard existant", "u", T, _s)
add(1323, "Obturation de branchement existant", "u", T, _s)
add(1324, "Essais de compactage des tranchées", "u", T, _s)
add(1325, "Hauteur moyenne de recouvrement des canalisations", "cm", T, _s, default=120)
add(1326, "Plus-value tranchée commune EU/EP", "ml", T, _s)
add(1327, "Blindage de fouille", "m2", T, _s)
add(1328, "Rabattement de nappe", "j", T, _s)
add(1329, "Traversées de chaussée existante", "u", T, _s)
add(1330, "Réfection de chaussée sur tranchée", "m2", T, _s)
add(1331, "Refoulement", "0/1", T, f"{S} > Ouvrages", "cv")
add(1332, "Contrôle de conformité des branchements", "u", T, _s)

S = "EAU POTABLE"
AEP_FONTE = {1360: 60, 1362: 80, 1363: 100, 1364: 125, 1365: 150, 1366: 200}
AEP_PEHD = {1380: 63, 1381: 75, 1382: 90, 1383: 110}
add(1350, "Longueur totale du réseau AEP", "ml", T, S)
for n, d in AEP_FONTE.items():
    add(n, f"Canalisation fonte ductile Ø{d}", "ml", T, f"{S} > Canalisations")
for n, d in AEP_PEHD.items():
    add(n, f"Canalisation PEHD PN16 Ø{d}", "ml", T, f"{S} > Canalisations")
_s = f"{S} > Défense incendie"
add(1388, "Poteaux d'incendie Ø100", "u", T, _s)
add(1389, "Bouches d'incendie", "u", T, _s)
_s = f"{S} > Robinetterie"
add(1400, "Robinets-vannes Ø60 à Ø80", "u", T, _s)
add(1401, "Robinets-vannes Ø100 à Ø125", "u", T, _s)
add(1402, "Robinets-vannes Ø150 à Ø200", "u", T, _s)
add(1403, "Ventouses", "u", T, _s)
add(1420, "Vidanges", "u", T, _s)
add(1421, "Réducteurs de pression", "u", T, _s)
add(1422, "Compteur général", "u", T, _s)
add(1423, "Regard de comptage", "u", T, _s)
add(1424, "Disconnecteur", "u", T, _s)
add(1425, "Raccordement sur réseau existant", "u", T, _s)
add(1426, "Pièces spéciales fonte", "kg", T, _s)
add(1427, "Butées béton", "u", T, _s)
add(1428, "Essais de pression", "u", T, _s)
add(1429, "Désinfection du réseau", "ml", T, _s)
add(1430, "Hauteur moyenne de recouvrement des canalisations", "cm", T, S, default=100)
_s = f"{S} > Branchements"
add(1440, "Branchements en PEHD Ø25", "0/1", T, _s, "cv")
add(1441, "Branchements en PEHD Ø32", "0/1", T, _s, "cv", default=1)
add(1442, "Branchements en PEHD Ø40", "0/1", T, _s, "cv")
add(1475, "Branchements particuliers AEP", "u", T, _s)
add(1476, "Longueur moyenne d'un branchement", "ml", T, _s, default=8)
add(1477, "Regards compteurs", "u", T, _s)
add(1478, "Colliers de prise en charge", "u", T, _s)
_s = f"{S} > Arrosage"
add(1480, "Réseau d'arrosage en PEHD Ø25", "0/1", T, _s, "cv")
add(1481, "Réseau d'arrosage en PEHD Ø32", "0/1", T, _s, "cv", default=1)
add(1482, "Réseau d'arrosage en PEHD Ø40", "0/1", T, _s, "cv")
add(1483, "Réseau d'arrosage en PEHD Ø50", "0/1", T, _s, "cv")
add(1490, "Longueur du réseau d'arrosage", "ml", T, _s)
_s = f"{S} > Réseau privé"
PRIVATE_DIAMS = [25, 32, 40, 50, 63]
for r, d in enumerate(PRIVATE_DIAMS):
    add(1500 + r, f"Canalisation PEHD Ø{d}", "ml", T, _s)
    add(1510 + r, f"Robinets d'arrêt Ø{d}", "u", T, _s)
    add(1520 + r, f"Raccords et tés Ø{d}", "u", T, _s)
_s = f"{S} > Équipements"
add(1530, "Réserve incendie souple", "m3", T, _s)
add(1531, "Citerne enterrée", "m3", T, _s)
add(1532, "Aire d'aspiration pompiers", "u", T, _s)
add(1533, "Bouches de lavage", "u", T, _s)
add(1534, "Bouches d'arrosage", "u", T, _s)
add(1535, "Points d'eau / fontaines", "u", T, _s)
_s = f"{S} > Comptage"
METER_DIAMS = [32, 40, 50, 63]
for base, lab in [(1540, "Nourrices"), (1545, "Compteurs divisionnaires"), (1550, "Clapets anti-retour"),
                  (1555, "Réducteurs de pression"), (1560, "Vannes quart de tour"),
                  (1565, "Fourreaux de traversée de voile")]:
    for r, d in enumerate(METER_DIAMS):
        add(base + r, f"{lab} Ø{d}", "u", T, _s)
add(1570, "Analyses bactériologiques", "u", T, S)
add(1575, "Dépose de canalisation existante", "ml", T, S)

# --- Réseaux secs -------------------------------------------------------------------------------
T = "Réseaux Secs"
SHEATHS = ["PVC Ø28", "PVC Ø32", "PVC Ø42/45", "PVC Ø60", "PVC Ø80", "PVC Ø100",
           "TPC Ø40", "TPC Ø63", "TPC Ø75", "TPC Ø90", "TPC Ø110", "TPC Ø160"]
CHAMBERS = ["L0T", "L1T", "L1C", "L2T", "L2C", "L3T", "L3C", "L4T", "L4C", "L5T", "L5C", "L6T"]
for base, S in [(2200, "TELEPHONE"), (2270, "RESEAU CABLE")]:
    add(base, "Longueur de tranchée", "ml", T, S)
    for r, t in enumerate(SHEATHS):
        add(base + 10 + r, f"Fourreaux {t}", "ml", T, f"{S} > Fourreaux")
    for r, t in enumerate(CHAMBERS):
        add(base + 30 + r, f"Chambres de tirage {t}", "u", T, f"{S} > Chambres")
    add(base + 45, "Grillage avertisseur vert", "ml", T, S)
    add(base + 46, "Boîtiers de branchement en limite", "u", T, S)
    add(base + 47, "Câblage", "0/1", T, S, "cv")
    add(base + 50, "Branchements", "u", T, f"{S} > Branchements")
    add(base + 51, "Longueur moyenne d'un branchement", "ml", T, f"{S} > Branchements", default=10)
    add(base + 52, "Raccordement sur chambre existante", "u", T, f"{S} > Branchements")
    add(base + 53, "Traversées de chaussée", "u", T, f"{S} > Branchements")
    add(base + 54, "Armoires de rue", "u", T, f"{S} > Branchements")
    add(base + 55, "Massifs d'armoire", "u", T, f"{S} > Branchements")
    add(base + 56, "Mandrinage et aiguillage des fourreaux", "ml", T, f"{S} > Branchements")
    add(base + 60, "Profondeur de tranchée", "cm", T, S, default=80)
S = "ECLAIRAGE"
add(2340, "Nombre de points lumineux", "u", T, S)
add(2351, "Mâts h ≤ 4 m", "u", T, S)
add(2352, "Mâts h 6 à 8 m", "u", T, S)
add(2355, "Longueur de réseau d'éclairage", "ml", T, S)
add(2360, "Lanternes LED résidentielles", "u", T, S)
add(2361, "Luminaires LED routiers", "u", T, S)
add(2362, "Bornes lumineuses", "u", T, S)
add(2363, "Projecteurs et encastrés de sol", "u", T, S)
add(2365, "Câble U1000 R2V", "ml", T, S)
add(2366, "Fourreaux TPC Ø63", "ml", T, S)
add(2367, "Câblette de terre cuivre nu 25 mm²", "ml", T, S)
add(2368, "Massifs de candélabres", "u", T, S)
add(2369, "Armoire de commande d'éclairage", "u", T, S)
add(2370, "Profondeur de tranchée", "cm", T, S, default=80)
add(2371, "Horloge astronomique et abaissement de puissance", "0/1", T, S, "cv")
S = "GAZ"
add(2380, "Longueur de réseau gaz", "ml", T, S)
add(2381, "Branchements gaz", "u", T, S)
add(2382, "Coffrets gaz en limite", "u", T, S)
S = "ELECTRICITE"
add(2400, "Longueur de tranchée", "ml", T, S)
add(2410, "Fourreaux TPC Ø90 (BT)", "ml", T, S)
add(2411, "Fourreaux TPC Ø160 (HTA)", "ml", T, S)
add(2412, "Fourreaux TPC Ø63 (branchements)", "ml", T, S)
add(2415, "Grillage avertisseur rouge", "ml", T, S)
add(2416, "Câblette de terre", "ml", T, S)
add(2420, "Poste de transformation", "u", T, S)
add(2422, "Coffrets de coupure REMBT", "u", T, S)
add(2423, "Chambres de tirage", "u", T, S)
add(2430, "Branchements", "u", T, S)
add(2431, "Longueur moyenne d'un branchement", "ml", T, S, default=10)
add(2435, "Coffrets de comptage en limite", "u", T, S)
add(2436, "Bornes de recharge de véhicules", "u", T, S)
add(2437, "Socles et massifs d'armoire", "u", T, S)
add(2438, "Traversées de chaussée", "u", T, S)
add(2439, "Raccordement sur réseau existant", "u", T, S)
add(2440, "Profondeur de tranchée", "cm", T, S, default=80)
add(2441, "Remontées aérosouterraines", "u", T, S)

# --- Espaces verts ------------------------------------------------------------------------------
T = "Espaces Verts"
S = "ESPACES VERTS"
add(2510, "Surface totale des espaces verts", "m2", T, S)
add(2515, "Gazon semé", "m2", T, f"{S} > Pelouses")
add(2517, "Massifs arbustifs", "m2", T, f"{S} > Massifs")
add(2519, "Prairie fleurie", "m2", T, f"{S} > Pelouses")
add(2521, "Gazon en plaques", "m2", T, f"{S} > Pelouses")
add(2522, "1ère tonte", "0/1", T, f"{S} > Pelouses", "cv")
add(2523, "2ème tonte", "0/1", T, f"{S} > Pelouses", "cv")
add(2525, "Densité de plantation des massifs", "u/m2", T, f"{S} > Massifs", default=4)
add(2526, "Épaisseur de paillage des massifs", "cm", T, f"{S} > Massifs", default=7)
add(2527, "Toile de paillage", "m2", T, f"{S} > Massifs")
add(2530, "Arbustes en conteneur C10", "u", T, f"{S} > Massifs")
add(2531, "Plantes vivaces et graminées", "u", T, f"{S} > Massifs")
add(2532, "Couvre-sols en godets", "u", T, f"{S} > Massifs")
add(2535, "Arbres d'alignement", "u", T, f"{S} > Arbres")
add(2536, "Arbres d'ornement", "u", T, f"{S} > Arbres")
add(2537, "Arbustes isolés", "u", T, f"{S} > Arbres")
add(2538, "Tuteurages tripodes", "u", T, f"{S} > Arbres")
add(2539, "Grilles d'arbres fonte", "u", T, f"{S} > Arbres")
add(2550, "Haie vive", "ml", T, f"{S} > Haies")
add(2552, "Densité de plantation de la haie", "u/ml", T, f"{S} > Haies", default=3)
add(2554, "Protection de haie (ganivelle)", "ml", T, f"{S} > Haies")
add(2560, "Arrosage automatique : surface arrosée", "m2", T, f"{S} > Arrosage")
add(2565, "Bordures de massif en acier", "ml", T, f"{S} > Massifs")
add(2568, "Bouches d'arrosage", "u", T, f"{S} > Arrosage")
add(2569, "Programmateur et électrovannes", "u", T, f"{S} > Arrosage")
add(2570, "Entretien pendant la garantie de reprise", "mois", T, S, default=12)
add(2575, "Sol souple d'aire de jeux", "m2", T, S)

# Tree forms: species x size classes.
ALIGN_COLS = ["6/8", "8/10", "10/12", "12/14", "14/16", "16/18", "18/20", "20/25", "25/30", "30/35"]
ALIGN_ROWS = ["Erable plane", "Erable pourpre", "Erable champêtre", "Chêne", "Peuplier", "Cerisier à fleur",
              "Pommier à fleur", "Mûrier plateau", "Platane", "Poirier", "Tilleul", "Accacia boule",
              "Catalpa", "Pin sylvestre"]
ORN_COLS = ["baliveau", "150/175", "175/200", "200/225", "225/250", "250/300", "300/350", "350/400",
            "400/450", "450/500"]
ORN_ROWS = ["Erable plane", "Erable pourpre", "Epicea", "Pin d'autriche", "Pin Sylvestre", "Tilleul", "Chêne",
            "Prunus", "Charmille pyramide", "Bouleau", "Liquidambar", "Accacia boule", "Cerisier à fleur",
            "Catalpa"]
SHRUB_COLS = ["40/60", "60/80", "80/100", "100/125", "125/150", "150/175", "175/200"]
SHRUB_ROWS = ["Abelia", "Altea", "Berberis", "Buddleya", "Cornouiller", "Deutzia", "Eleagnus", "Forsythia",
              "Kerria", "Wegelia", "Ribes", "Hydrangea", "Magnolia", "Seringat", "Prunus", "Charmille"]


def align_var(r, c):
    n = 2820 + 15 * r + c
    return 2848 if n == 2842 else n


ALIGN_CELLS = {}   # column -> variables
ORN_CELLS = {}
SHRUB_CELLS = {}
for r, sp in enumerate(ALIGN_ROWS):
    for c, size in enumerate(ALIGN_COLS):
        n = align_var(r, c)
        add(n, f"{sp} {size}", "u", T, "Arbre d'alignement")
        ALIGN_CELLS.setdefault(c, []).append(n)
for r, sp in enumerate(ORN_ROWS):
    for c, size in enumerate(ORN_COLS):
        n = 2600 + 15 * r + c
        add(n, f"{sp} {size}", "u", T, "Arbres d'Ornement")
        ORN_CELLS.setdefault(c, []).append(n)
for r, sp in enumerate(SHRUB_ROWS):
    for c, size in enumerate(SHRUB_COLS):
        n = 4000 + 10 * r + c
        add(n, f"{sp} {size}", "u", T, "Arbustes Isolés")
        SHRUB_CELLS.setdefault(c, []).append(n)

# --- Serrurerie ---------------------------------------------------------------------------------
T = "Serrurerie"
HEIGHTS = ["0,80", "1,00", "1,20", "1,40", "1,50", "1,60", "1,80", "2,00", "2,50", "3,00"]
FENCES = [(3200, "Grillage simple torsion"), (3220, "Grillage treillis soudé"), (3240, "Panneaux rigides"),
          (3260, "Panneaux rigides occultés"), (3280, "Poteaux de tension et jambes de force")]
for base, lab in FENCES:
    unit = "u" if base == 3280 else "ml"
    for h, ht in enumerate(HEIGHTS):
        add(base + h, f"{lab} h {ht} m", unit, T, f"Grillage clôture > {lab}")
WICKET_WIDTHS = ["0,90", "1,00", "1,20", "1,50"]
for w, wt in enumerate(WICKET_WIDTHS):
    for h, ht in enumerate(HEIGHTS):
        add(3300 + 10 * w + h, f"Portillon l {wt} m h {ht} m", "u", T, "Portillons")
GATES = [  # (base, kind caption, widths)
    (3350, "1 Vantail", ["1,00", "1,20", "1,50"]),
    (3400, "2 Vantaux", ["2,00", "2,50", "3,00", "3,50", "4,00", "5,00", "6,00"]),
    (3480, "Coulissant", ["3,00", "3,50", "4,00", "4,50", "5,00", "6,00", "8,00"]),
    (3570, "autoporte", ["3,00", "3,50", "4,00", "4,50", "5,00", "6,00", "8,00"]),
]
GATE_CELLS = {}   # (motorised, kind index) -> variables
for motor, tab, offset in [(False, "Portail Non Motorisé", 0), (True, "Portail Motorisé", 300)]:
    for g, (base, lab, widths) in enumerate(GATES):
        for w, wt in enumerate(widths):
            for h, ht in enumerate(HEIGHTS):
                n = base + offset + 10 * w + h
                add(n, f"Portail {lab.lower()} l {wt} m h {ht} m", "u", T, f"{tab} > {lab}")
                GATE_CELLS.setdefault((motor, g), []).append(n)

# --- Computed variables -------------------------------------------------------------------------
T = "Calcul"
add(4201, "Nombre de bâtiments (villas et blocs)", "u", T, "Logements", "calc")
add(4202, "Nombre de branchements particuliers (villas et cages d'escalier)", "u", T, "Logements", "calc")
add(4203, "Nombre total de logements", "u", T, "Logements", "calc")
add(4204, "Volume de fouille du sous-sol (surlargeur de 10 % comprise)", "m3", T, "Sous-sol", "calc")
add(4205, "Volume de remblai périphérique du sous-sol (bande de 1 m)", "m3", T, "Sous-sol", "calc")
add(4206, "Durée prévisionnelle du chantier", "j", T, "Chantier", "calc", default=40)
add(4207, "Nombre de places de stationnement", "u", T, "Logements", "calc")

LINKS = [(1, 50), (2, 2510)]   # (lv, ev)
