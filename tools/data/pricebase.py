"""Articles of the demonstration price base.

Formulas refer to sums by name as {name}; the generator resolves them to S<n>. Each price carries its
origin: ("repris", line of prices.tsv), ("dérivé", computation from lines of prices.tsv) or
("estimé", order of magnitude consistent with those lines, no published source).
"""

from variables import GATE_CELLS, HEIGHTS

CHAPTERS = [
    "Installation de chantier", "Terrassements", "Voirie - structures de chaussées", "Bordures et caniveaux",
    "Assainissement eaux pluviales", "Assainissement eaux usées", "Adduction d'eau potable",
    "Réseaux de télécommunication", "Électricité et éclairage public", "Réseau gaz", "Espaces verts",
    "Clôtures et portails", "Enrobés et revêtements bitumineux", "Signalisation", "Divers",
]
LOTS = ["VRD - Travaux primaires", "VRD - Travaux de finition", "Réseaux secs", "Espaces verts",
        "Clôtures et portails", "Éclairage public", "Signalisation et mobilier", "Tranche optionnelle",
        "", "", "", ""]
PRICED_LOTS = 8          # unit prices are given in the named lots
DATE_TP01 = "2024-01"
DATE_TP09 = "2023-12"

CHAPTER_TEXT = {
    1: "Prestation comprenant le matériel, la main-d'œuvre et les sujétions d'exécution.",
    2: "Terrassements mécaniques en terrain de toute nature hors rocher, compactage aux objectifs du GTR.",
    3: "Matériaux conformes aux normes en vigueur, mis en œuvre et compactés par couches.",
    4: "Éléments conformes à la NF EN 1340 ou à la NF EN 1343, posés sur fondation et contrebutage béton.",
    5: "Ouvrages d'assainissement pluvial conformes au fascicule 70, essais compris.",
    6: "Ouvrages d'assainissement des eaux usées conformes au fascicule 70, essais compris.",
    7: "Ouvrages d'eau potable conformes au fascicule 71, matériaux agréés ACS.",
    8: "Génie civil de télécommunication conforme aux prescriptions des opérateurs.",
    9: "Ouvrages conformes à la NF C 17-200 (éclairage) et aux prescriptions du distributeur.",
    10: "Génie civil gaz conforme aux prescriptions du distributeur.",
    11: "Travaux d'espaces verts conformes au fascicule 35, garantie de reprise comprise.",
    12: "Serrurerie galvanisée et thermolaquée, scellements et massifs compris sauf mention contraire.",
    13: "Enrobés conformes à la NF EN 13108, fabrication, transport et mise en œuvre au finisseur.",
    14: "Signalisation conforme à l'instruction interministérielle sur la signalisation routière.",
    15: "Ouvrages divers, fournis et posés.",
}

DERIVED_BB = "dérivé : matières d'après prices.tsv (bitume 650 €/t, granulats 40 €/t) à {} % de liant, " \
             "majorées de 50 % pour fabrication, transport et mise en œuvre"

ARTICLES = []


class Art:
    def __init__(self, id, titre, unite="", formule="", pu=0.0, origine=("estimé", ""), lot=1, desc="",
                 split=None, pc_qty=None, generic=False):
        self.id, self.titre, self.unite, self.formule, self.pu = id, titre, unite, formule, pu
        self.origine = origine
        self.split = split or {lot: 1.0}
        self.pc_qty = pc_qty          # {lot: quantity} for complementary articles
        self.generic = generic
        self.desc = desc


def A(*args, **kw):
    a = Art(*args, **kw)
    ARTICLES.append(a)
    return a


def G(id, titre, desc="", lot=1):
    """Generic article: the heading of its variants."""
    return A(id, titre, desc=desc, lot=lot, generic=True)


def R(line):
    return ("repris", line)


def D(how):
    return ("dérivé", how)


E = ("estimé", "")


def vsum(numbers):
    return "+".join(f"V{n}" for n in numbers)


def ssum(prefix, indexes):
    return "+".join("{%s_%d}" % (prefix, i) for i in indexes)


# --- 01 Installation de chantier ----------------------------------------------------------------
A("0101", "Installation générale de chantier", "f", "1", 3500, E,
  desc="Amenée et repli du matériel, installations de chantier, branchements provisoires, "
       "signalisation et maintien des accès.\nLes prix unitaires de cette base de démonstration sont "
       "indicatifs : ils viennent de sources publiques (souvent des prix du marché des particuliers) ou "
       "en sont dérivés ; ils ne remplacent pas une consultation d'entreprises.")
A("0102", "Panneau de chantier réglementaire", "u", "1", 450, E)
A("0103", "Constat d'huissier avant travaux", "f", "", 650, E, pc_qty={1: 1})
A("0104", "Implantation et piquetage des ouvrages", "m2", "V50", 0.15, E, split={1: 0.6, 2: 0.4},
  desc="Implantation par un géomètre, piquetage des voiries et réseaux, maintien des repères.")
A("0105", "Implantation des bâtiments", "u", "V4201", 120, E)
A("0106", "Location de bungalows de chantier (base vie)", "j", "V4206", 45, E)
A("0107", "Clôture provisoire de chantier", "ml", "4*Sqrt(V50)", 8, E,
  desc="Clôture en panneaux grillagés sur plots béton, périmètre estimé à celui d'un carré de même surface.")
A("0108", "Stockage des matériaux hors emprise du chantier", "f", "V756", 2500, E)
A("0109", "Pompage des eaux d'exhaure", "j", "V806", 180, E)
A("0110", "Amenée et repli du matériel de pompage", "f", "V807", 600, E)
A("0111", "Nettoyage de fin de chantier", "m2", "V50", 0.20, E, split={1: 0.5, 2: 0.5})
A("0112", "Dossier des ouvrages exécutés et plans de récolement", "f", "1", 1500, E)
A("0113", "Études d'exécution", "f", "", 2500, E, pc_qty={1: 1})
A("0114", "Essais et contrôles des branchements", "u", "V4202", 85, E)

# --- 02 Terrassements ----------------------------------------------------------------------------
A("0201", "Décapage de la terre végétale, mise en dépôt provisoire", "m3", "{vol_tv}", 4.25,
  R("Décapage de terre végétale ép. ~30 cm, stockage sur place (chargeur)"))
A("0202", "Évacuation de la terre végétale excédentaire", "m3", "{tv_evac}", 6.50,
  R("Évacuation des terres non réutilisées"))
A("0203", "Reprise et régalage de la terre végétale du site", "m3", "{tv_reutil}", 9.70,
  R("Mise en remblai des déblais du site"))
A("0204", "Terre végétale d'apport, fournie et régalée", "m3", "{tv_apport}", 25, E)
G("0205", "Déblais en pleine masse, évacuation non comprise",
  desc="Décaissement sous les structures, fouille du sous-sol et mise à niveau du terrain.")
A("0205A", "Déblais en pleine masse, volume total inférieur à 2000 m3", "m3",
  "begin T1:={deblais}; if T1<2000 then result:=T1 else result:=0; end;", 6.00,
  R("Fouille en pleine masse < 2000 m3, évacuation non comprise"))
A("0205B", "Déblais en pleine masse, volume total de 2000 m3 et plus", "m3",
  "begin T1:={deblais}; if T1>=2000 then result:=T1 else result:=0; end;", 3.00,
  R("Fouille en pleine masse > 2000 m3, évacuation non comprise"))
A("0206", "Remblais en pleine masse avec les matériaux du site", "m3", "{reutil}", 9.70,
  R("Mise en remblai des déblais du site"))
A("0207", "Remblais d'apport, fournis et compactés", "m3", "{apport_remblai}", 18, E)
A("0208", "Évacuation des déblais en décharge, redevance comprise", "m3", "{evac}", 8.00,
  R("Évacuation des déblais, redevance de décharge comprise"))
A("0209", "Plus-value de transport par tranche de 10 km au-delà de 10 km", "m3", "{transport_supp}", 1.50, E)
A("0210", "Purges de mauvais sol et substitution en GNT 0/60", "m3", "V754", 38, E)
A("0211", "Remblai périphérique du sous-sol en matériaux drainants", "m3", "V4205", 32, E)
A("0212", "Réglage et compactage du fond de forme", "m2", "{fond_forme}", 1.20, E)
A("0213", "Traitement des sols en place à la chaux", "m2", "{chaux}", 4.50, E,
  desc="Traitement sur 35 cm à 2 % de chaux vive, malaxage et compactage.")
A("0214", "Géotextile anticontaminant", "m2", "{geotex}", 2.20, E)
A("0215", "Essais de plaque", "u", "{fond_forme}/500", 180, E,
  desc="Un essai de plaque par 500 m2 de plateforme.")

# --- 03 Voirie ----------------------------------------------------------------------------------
G("0301", "Couche de base en GNT 0/31.5")
A("0301A", "GNT 0/31.5 sous chaussées", "m3", "{vol_VOI_8}", 45, E)
A("0301B", "GNT 0/31.5 sous trottoirs et surfaces diverses", "m3", "{vol_TRO_8}+{vol_DIV_8}", 48, E)
A("0301C", "GNT 0/31.5 des plateformes des bâtiments", "m3", "{vol_BAT_8}", 45, E)
G("0302", "Couche de fondation en GNT 0/60")
A("0302A", "GNT 0/60 sous chaussées", "m3", "{vol_VOI_9}", 40, E)
A("0302B", "GNT 0/60 sous trottoirs et surfaces diverses", "m3", "{vol_TRO_9}+{vol_DIV_9}", 42, E)
A("0302C", "GNT 0/60 des plateformes des bâtiments", "m3", "{vol_BAT_9}", 40, E)
A("0303", "Couche de forme en GNT 0/100", "m3", "{vol_VOI_10}+{vol_TRO_10}+{vol_DIV_10}+{vol_BAT_10}", 36, E)
A("0304", "Couche de forme en matériaux D3", "m3", "{vol_VOI_11}+{vol_TRO_11}+{vol_DIV_11}+{vol_BAT_11}", 30, E)
A("0305", "Remblais graveleux", "m3", "{vol_VOI_12}+{vol_TRO_12}+{vol_DIV_12}+{vol_BAT_12}", 32, E)
A("0306", "Tapis drainant en gravillons 10/14", "m3", "{vol_VOI_13}+{vol_TRO_13}+{vol_DIV_13}+{vol_BAT_13}", 55, E)
A("0307", "Stabilisé 0/8 renforcé", "T", "{t_stab}", 60.00,
  D("granulats calcaires 0/10 à 40 €/t (prices.tsv) majorés de 50 % pour la mise en œuvre"), lot=2)
G("0308", "Béton désactivé", lot=2)
A("0308A", "Béton désactivé de chaussée", "m3", "{vol_VOI_4}", 700.00,
  D("béton désactivé carrossable 105 €/m2 (prices.tsv) ramené au m3 pour 15 cm"), lot=2)
A("0308B", "Béton désactivé de trottoirs, surfaces diverses et abords", "m3",
  "{vol_TRO_4}+{vol_DIV_4}", 583.33,
  D("béton désactivé piéton 70 €/m2 (prices.tsv) ramené au m3 pour 12 cm"), lot=2)
G("0309", "Pavés béton autobloquants", lot=2)
A("0309A", "Pavés béton de chaussée, fournis et posés", "m2", "{aire_paves_VOI}", 61.50,
  D("fourniture 14,00 €/m2 + pose carrossable 47,50 €/m2 (prices.tsv)"), lot=2)
A("0309B", "Pavés béton de trottoirs et surfaces diverses, fournis et posés", "m2", "{aire_paves_autres}",
  46.50, D("fourniture 14,00 €/m2 + pose piétonne 32,50 €/m2 (prices.tsv)"), lot=2)
A("0310", "Lit de pose en sable ép. 4 cm", "m3", "{lit_pose}", 35, E, lot=2)
A("0311", "Dallage béton armé", "m3", "{vol_VOI_6}+{vol_TRO_6}+{vol_DIV_6}", 266.67,
  D("dalles béton de trottoir 40 €/m2 (prices.tsv, hypothèse pédagogique) ramenées au m3 pour 15 cm"), lot=2)
A("0312", "Béton à galets apparents", "m3", "{vol_VOI_7}+{vol_TRO_7}+{vol_DIV_7}", 650, E, lot=2)
A("0315", "Plus-value pour mise en œuvre sur dalle de sous-sol", "m2", "{surf_ss}", 6, E,
  desc="Protection de l'étanchéité, mise en œuvre à l'engin léger et évacuation des eaux.")
A("0316", "Réglage fin et compactage de la couche de base", "m2", "{surf_hors}+{surf_ss}", 0.90, E,
  split={1: 0.5, 2: 0.5})

# --- 04 Bordures et caniveaux -------------------------------------------------------------------
KERB_ARTICLES = [
    ("0401", "Bordures de trottoir type T", "V761+V762+V763", 34.50,
     D("bordure de trottoir béton 7,00 €/ml + pose 27,50 €/ml (prices.tsv)"), "V778+V779+V780", 85),
    ("0402", "Bordures d'îlot type A", "V764+V765", 38, E, "V781+V786", 90),
    ("0403", "Bordurettes type P", "V766+V769+V770", 33.50,
     D("bordure P1 béton 6,00 € l'élément de 1 m + pose 27,50 €/ml (prices.tsv)"), "V787+V788+V789", 70),
    ("0404", "Bordures franchissables type I", "V771+V772", 36, E, "V791+V792", 88),
    ("0405", "Caniveaux simples type CS", "V773+V774", 38, E, "V793+V794", 95),
    ("0406", "Caniveaux double pente type CC", "V776+V777", 42, E, "V795+V796", 110),
]
for (aid, titre, fb, pb, ob, fg, pg) in KERB_ARTICLES:
    G(aid, titre, lot=2)
    A(aid + "A", f"{titre} en béton, fournies et posées", "ml", fb, pb, ob, lot=2)
    A(aid + "B", f"{titre} en granit, fournies et posées", "ml", fg, pg, E, lot=2)
A("0407", "Abaissés de bordure (bateaux)", "ml", "V811", 12, E, lot=2)
A("0408", "Plus-value pour bordures courbes", "ml", "V812", 9, E, lot=2)
A("0409", "Pavés de rive, fournis et posés", "ml", "V813", 9.00, R("Pavés de bordure, fournis posés"), lot=2)
A("0410", "Dépose de bordures existantes", "ml", "V814", 6, E)
A("0411", "Repose de bordures de récupération", "ml", "V815", 27.50,
  R("Pose de bordure béton (tranchée, lit de mortier, alignement)"), lot=2)
A("0412", "Bordure béton coulée en place (extrudée)", "ml", "V816", 22, E, lot=2)
A("0413", "Fil d'eau béton coulé en place", "ml", "V817", 24, E, lot=2)
A("0414", "Réfection de bordures existantes", "ml", "V818", 15, E, lot=2)
A("0415", "Plus-value pour pose de bordures sur dalle de sous-sol", "ml", "V798", 8, E, lot=2)
A("0416", "Fondation et contrebutage en béton des bordures", "ml", "{bordures}", 6, E, lot=2)


# --- 05 / 06 / 07 trenches ----------------------------------------------------------------------
def trench_articles(ch, prefix, label):
    A(f"{ch}01", f"Fouille en tranchée {label}", "m3", "{%s_fouille}" % prefix, 18, E)
    A(f"{ch}02", f"Lit de pose et enrobage en sable {label}", "m3", "{%s_sable}" % prefix, 38, E)
    A(f"{ch}03", f"Remblai de tranchée en GNT 0/31.5 compactée {label}", "m3", "{%s_remblai}" % prefix, 42, E)
    A(f"{ch}04", f"Évacuation des déblais de tranchée {label}", "m3", "{%s_evac}" % prefix, 8.00,
      R("Évacuation des déblais, redevance de décharge comprise"))


PVC = D("canalisation PVC Ø500 EP 100 €/ml (prices.tsv, hypothèse pédagogique) au prorata du diamètre")
BETON = D("prix PVC dérivé (100 €/ml pour Ø500 au prorata du diamètre) majoré de 20 %")

# --- 05 EP
trench_articles("05", "ep", "EP")
G("0505", "Canalisations PVC / PP CR8 eaux pluviales")
A("0505A", "Canalisations PVC CR8 Ø100 à Ø160", "ml", vsum([910, 911, 912]), 32.00, PVC)
A("0505B", "Canalisations PVC CR8 Ø200 à Ø250", "ml", vsum([913, 914]), 50.00, PVC)
A("0505C", "Canalisations PVC CR8 Ø315", "ml", "V915", 63.00, PVC)
A("0505D", "Canalisations PVC CR8 Ø400", "ml", "V916", 80.00, PVC)
A("0505E", "Canalisations PVC / PP CR8 Ø500 à Ø600", "ml", vsum([917, 918]), 100.00,
  R("Canalisation PVC Ø500 eaux pluviales (exercice pédagogique)"))
A("0505F", "Canalisations PP CR8 Ø700 à Ø1200", "ml", vsum([919, 920, 921, 922]), 160.00, PVC)
G("0506", "Canalisations béton armé 135A")
A("0506A", "Canalisations béton armé Ø100 à Ø400", "ml", vsum(range(930, 937)), 96.00, BETON)
A("0506B", "Canalisations béton armé Ø500 à Ø800", "ml", vsum(range(937, 941)), 144.00, BETON)
A("0506C", "Canalisations béton armé Ø1000 à Ø1200", "ml", vsum([941, 942]), 240.00, BETON)
A("0507", "Plus-value pour enrobage béton des canalisations", "ml", "{ep_pv_beton}", 25, E)
A("0508", "Plus-value pour tranchée de plus de 2,50 m, blindage compris", "ml", "{ep_pv_prof}", 45, E)
G("0509", "Bouches d'égout et grilles avaloirs")
A("0509A", "Grilles avaloirs fonte 40x40 et 50x50 sur regard", "u", "V990+V991", 500, E)
A("0509B", "Bouches d'égout à avaloir", "u", "V992", 900, E)
A("0510", "Caniveaux à grille fonte ou à fente", "ml", "V993+V994", 165, E)
A("0512", "Branchements EP Ø160 à Ø200 sur collecteur", "u", "V1000+V1001", 680, E)
A("0513", "Boîtes de branchement EP 40x40", "u", "V1002", 280, E)
A("0514", "Raccordement de descentes EP sur regard de pied", "u", "V1003+V1004", 150, E)
A("0516", "Bassin de rétention à ciel ouvert, terrassement et talutage", "m3", "V1010", 12, E)
A("0517", "Noues engazonnées", "ml", "V1011", 35, E)
A("0518", "Tranchée drainante", "ml", "V1012", 60, E)
A("0519", "Puits d'infiltration", "u", "V1013", 1800, E)
A("0520", "Structures alvéolaires ultralégères (SAUL)", "m3", "V1014", 220, E)
A("0521", "Ouvrages de régulation (régulateur de débit, clapet anti-retour)", "u", "V1015+V1016", 1000, E)
A("0523", "Têtes d'aqueduc", "u", "V1017", 600, E)
A("0524", "Raccordement ou modification d'ouvrages EP existants", "u", "V1018+V1019", 750, E)
A("0526", "Drains PVC Ø100 à Ø160 sous géotextile", "ml", "V1028+V1029", 22, E)
A("0527", "Regards de drainage", "u", "V1030", 250, E)
A("0528", "Massif drainant en gravier 20/40", "m3", "V1031", 45, E)
A("0529", "Drainage périphérique du sous-sol", "ml", "V10", 35, E)
G("0530", "Regards de visite EP")
A("0530A", "Regards de visite 40x40 à 60x60", "u", vsum([1040, 1041, 1042]), 400, E)
A("0530B", "Regards de visite 80x80, 100x100 et Ø800", "u", vsum([1043, 1044, 1045]), 1200, E)
A("0530C", "Regards de visite Ø1000", "u", "V1046", 2000.00,
  R("Remplacement d'un regard d'assainissement (particulier)"))
A("0530D", "Regards de visite Ø1200", "u", "V1047", 2600, E)
A("0531", "Rehausses de regards", "ml", vsum(range(1050, 1058)), 220, E)
A("0532", "Plus-value pour tampons fonte D400", "u", vsum(range(1060, 1068)), 180, E)
A("0533", "Poste de relèvement EP", "u", "V1080", 9000, E)
A("0534", "Pompes supplémentaires", "u", "V1081", 2000.00, R("Pompe de relevage fournie posée"))
A("0535", "Conduite de refoulement PEHD", "ml", "V1095*V1082", 30, E)
A("0536", "Armoire de commande et télésurveillance", "u", "V1083", 3500, E)
A("0537", "Séparateur à hydrocarbures jusqu'à 10 l/s", "u", "V1093", 4500, E)
A("0538", "Plus-value séparateur par tranche de 5 l/s au-delà de 10 l/s", "u",
  "begin T1:=V1085-10; if T1<0 then T1:=0; result:=V1093*Trunc((T1+4)/5); end;", 900, E)
A("0539", "Débourbeur et regard de prélèvement", "u", "V1086+V1087", 1200, E)
A("0541", "Bassin de rétention enterré en béton", "m3", "V1091", 180.00,
  R("Bassin de stockage des eaux pluviales, coût de référence hors canalisations (unité lue au m3)"))
A("0542", "Essai de mise en eau du bassin de rétention", "f", "V1090", 800, E)
A("0543", "Essais de compactage des tranchées EP", "u", "V1096", 150, E)
A("0544", "Curage du réseau EP existant", "ml", "V1098", 6, E)
A("0545", "Inspection télévisée du réseau EP", "ml", "V1099*V900", 3.50, E)

# --- 06 EU
trench_articles("06", "eu", "EU")
G("0605", "Canalisations PVC CR8 eaux usées")
for i, (n, d, p) in enumerate([(1210, 160, 32.00), (1211, 200, 40.00), (1212, 250, 50.00), (1213, 315, 63.00)]):
    A("0605" + "ABCD"[i], f"Canalisations PVC CR8 Ø{d}", "ml", f"V{n}", p, PVC)
G("0606", "Canalisations fonte assainissement")
A("0606A", "Canalisations fonte Ø160 à Ø200", "ml", "V1220+V1221", 95, E)
A("0606B", "Canalisations fonte Ø250 à Ø315", "ml", "V1222+V1223", 140, E)
A("0607", "Plus-value pour tranchée de plus de 2,50 m, blindage compris", "ml", vsum(range(1230, 1234)), 45, E)
A("0608", "Plus-value pour enrobage béton des canalisations", "ml", vsum(range(1240, 1244)), 25, E)
G("0609", "Regards de visite EU Ø1000")
A("0609A", "Regards Ø1000, profondeur jusqu'à 1,50 m", "u", "V1260", 1600, E)
A("0609B", "Regards Ø1000, profondeur de 1,50 à 2,50 m", "u", "V1261", 2000.00,
  R("Remplacement d'un regard d'assainissement (particulier)"))
A("0609C", "Regards Ø1000, profondeur au-delà de 2,50 m", "u", "V1262", 2600, E)
A("0610", "Regards de branchement Ø315, Ø400 ou 40x40", "u", "V1265+V1266+V1267", 350, E)
A("0611", "Branchements particuliers EU Ø160", "u", "V1270", 450, E)
A("0612", "Canalisation de branchement PVC Ø160", "ml", "begin result:=V1270*V1271; end;", 32.00, PVC,
  desc="Longueur : nombre de branchements × longueur moyenne d'un branchement.")
A("0613", "Piquages sur collecteur", "u", "V1272", 180, E)
A("0614", "Raccordement sur le réseau public", "u", "V1275", 1500, E)
A("0615", "Modification de regard EU existant", "u", "V1276", 600, E)
A("0616", "Chutes accompagnées", "u", "V1277", 450, E)
A("0617", "Poste de relèvement EU", "u", "V1280", 12000, E)
A("0618", "Pompes de relevage", "u", "V1281", 2000.00, R("Pompe de relevage fournie posée"))
A("0619", "Conduite de refoulement PEHD", "ml", "V1331*V1282", 30, E)
A("0620", "Armoire de commande et télésurveillance du poste", "u", "V1283+V1284", 2750, E)
A("0622", "Équipements du poste (panier dégrilleur, ventilation)", "u", "V1285+V1286", 650, E)
A("0624", "Séparateur à graisses", "u", "V1287", 2200, E)
A("0625", "Fosse toutes eaux", "u", "V1288", 3500, E)
A("0626", "Filtre à sable", "m2", "V1289", 90, E)
A("0627", "Canalisations PVC sous dallage Ø100 à Ø250", "ml", vsum(range(1295, 1300)), 35, E)
A("0628", "Raccords et pièces spéciales sous dallage", "u", vsum(range(1300, 1305)), 35, E)
A("0629", "Regards étanches sous dallage", "u", vsum(range(1305, 1310)), 550, E)
A("0630", "Attentes en pied de chute", "u", vsum(range(1310, 1315)), 60, E)
A("0631", "Clapets anti-retour, siphons disconnecteurs et ventilations", "u", "V1315+V1316+V1317", 360, E)
A("0634", "Curage du réseau EU existant", "ml", "V1319", 6, E)
A("0635", "Dépose ou comblement de canalisations existantes", "ml", "V1320+V1321", 20, E)
A("0637", "Démolition de regards et obturation de branchements existants", "u", "V1322+V1323", 300, E)
A("0639", "Essais de compactage des tranchées EU", "u", "V1324", 150, E)
A("0640", "Plus-value pour tranchée commune EU/EP", "ml", "V1326", 12, E)
A("0641", "Blindage de fouille", "m2", "V1327", 18, E)
A("0642", "Rabattement de nappe", "j", "V1328", 450, E)
A("0643", "Traversées de chaussée existante", "u", "V1329", 1200, E)
A("0644", "Essais d'étanchéité du réseau EU", "ml", "V1290*V1200", 2.50, E)
A("0645", "Inspection télévisée du réseau EU", "ml", "V1291*V1200", 3.50, E)
A("0646", "Contrôle de conformité des branchements", "u", "V1332", 120, E)

# --- 07 AEP
trench_articles("07", "aep", "AEP")
G("0705", "Canalisations fonte ductile")
A("0705A", "Canalisations fonte ductile Ø60 à Ø80", "ml", "V1360+V1362", 65, E)
A("0705B", "Canalisations fonte ductile Ø100", "ml", "V1363", 80, E)
A("0705C", "Canalisations fonte ductile Ø125 à Ø150", "ml", "V1364+V1365", 105, E)
A("0705D", "Canalisations fonte ductile Ø200", "ml", "V1366", 140, E)
G("0706", "Canalisations PEHD PN16")
A("0706A", "Canalisations PEHD Ø63 à Ø75", "ml", "V1380+V1381", 28, E)
A("0706B", "Canalisations PEHD Ø90 à Ø110", "ml", "V1382+V1383", 38, E)
A("0707", "Poteaux d'incendie Ø100", "u", "V1388", 2800, E)
A("0708", "Bouches d'incendie", "u", "V1389", 1900, E)
G("0709", "Robinets-vannes sous bouche à clé")
A("0709A", "Robinets-vannes Ø60 à Ø125", "u", "V1400+V1401", 550, E)
A("0709B", "Robinets-vannes Ø150 à Ø200", "u", "V1402", 950, E)
A("0710", "Ventouses et vidanges", "u", "V1403+V1420", 780, E)
A("0712", "Réducteurs de pression", "u", "V1421", 1200, E)
A("0713", "Compteur général et regard de comptage", "u", "V1422+V1423", 3300, E)
A("0715", "Disconnecteur", "u", "V1424", 2500, E)
A("0716", "Raccordement sur réseau AEP existant", "u", "V1425", 1500, E)
A("0717", "Pièces spéciales fonte", "kg", "V1426", 8, E)
A("0718", "Butées béton", "u", "V1427", 120, E)
A("0719", "Essais de pression", "u", "V1428", 350, E)
A("0720", "Désinfection du réseau", "ml", "V1429", 1.20, E)
G("0721", "Branchements particuliers AEP")
A("0721A", "Branchements PEHD Ø25", "u", "V1440*V1475", 550, E)
A("0721B", "Branchements PEHD Ø32", "u", "V1441*V1475", 600, E)
A("0721C", "Branchements PEHD Ø40", "u", "V1442*V1475", 680, E)
A("0722", "Canalisation de branchement PEHD", "ml", "V1475*V1476", 22, E)
A("0723", "Regards compteurs", "u", "V1477", 380, E)
A("0724", "Colliers de prise en charge", "u", "V1478", 95, E)
G("0725", "Réseau d'arrosage en PEHD", lot=4)
for i, (n, d, p) in enumerate([(1480, 25, 9), (1481, 32, 11), (1482, 40, 13), (1483, 50, 16)]):
    A("0725" + "ABCD"[i], f"Réseau d'arrosage PEHD Ø{d}", "ml", f"V{n}*V1490", p, E, lot=4)
A("0726", "Canalisations PEHD du réseau privé Ø25 à Ø63", "ml", vsum(range(1500, 1505)), 15, E)
A("0727", "Robinets d'arrêt, raccords et tés du réseau privé", "u", vsum(range(1510, 1515)) + "+"
  + vsum(range(1520, 1525)), 55, E)
A("0729", "Réserves d'eau incendie (souple ou citerne enterrée)", "m3", "V1530+V1531", 280, E)
A("0731", "Aire d'aspiration pompiers", "u", "V1532", 3500, E)
A("0732", "Bouches de lavage et d'arrosage", "u", "V1533+V1534", 500, E)
A("0734", "Points d'eau et fontaines", "u", "V1535", 1500, E)
A("0735", "Nourrices et compteurs divisionnaires", "u", vsum(range(1540, 1544)) + "+"
  + vsum(range(1545, 1549)), 320, E)
A("0737", "Clapets anti-retour et réducteurs de pression individuels", "u", vsum(range(1550, 1554)) + "+"
  + vsum(range(1555, 1559)), 125, E)
A("0739", "Vannes quart de tour et fourreaux de traversée de voile", "u", vsum(range(1560, 1564)) + "+"
  + vsum(range(1565, 1569)), 50, E)
A("0741", "Analyses bactériologiques", "u", "V1570", 250, E)
A("0742", "Dépose de canalisation existante", "ml", "V1575", 15, E)

# --- 08 Télécom (téléphone et réseau câblé) ------------------------------------------------------
L3 = 3
GRILLAGE = D("grillage avertisseur, rouleau de 25 m à 10 € (prices.tsv), soit 0,40 €/ml")
TPC63 = D("gaine TPC Ø63, rouleau de 25 m à 45 € (prices.tsv), soit 1,80 €/ml, pose estimée 1,20 €/ml")
A("0801", "Fouille en tranchée pour réseaux de télécommunication", "m3", "{telcab_fouille}", 18, E, lot=L3)
A("0802", "Sable d'enrobage des fourreaux", "m3", "{telcab_sable}", 38, E, lot=L3)
A("0803", "Remblai compacté en matériaux du site", "m3", "{telcab_remblai}", 9.70,
  R("Mise en remblai des déblais du site"), lot=L3)
A("0804", "Évacuation des déblais excédentaires", "m3", "{telcab_evac}", 8.00,
  R("Évacuation des déblais, redevance de décharge comprise"), lot=L3)
G("0805", "Fourreaux PVC aiguillés", lot=L3)
A("0805A", "Fourreaux PVC Ø28 à Ø32", "ml", vsum([2210, 2211, 2280, 2281]), 2.50, E, lot=L3)
A("0805B", "Fourreaux PVC Ø42/45", "ml", vsum([2212, 2282]), 3.20, E, lot=L3)
A("0805C", "Fourreaux PVC Ø60 à Ø100", "ml", vsum([2213, 2214, 2215, 2283, 2284, 2285]), 5.50, E, lot=L3)
G("0806", "Fourreaux TPC annelés", lot=L3)
A("0806A", "Fourreaux TPC Ø40 à Ø63", "ml", vsum([2216, 2217, 2286, 2287]), 3.00, TPC63, lot=L3)
A("0806B", "Fourreaux TPC Ø75 à Ø110", "ml", vsum([2218, 2219, 2220, 2288, 2289, 2290]), 4.50, E, lot=L3)
A("0806C", "Fourreaux TPC Ø160", "ml", vsum([2221, 2291]), 7.50, E, lot=L3)
G("0807", "Chambres de tirage", lot=L3)
for i, (first, last, lab, p) in enumerate([(0, 3, "L0T à L1C", 420), (3, 5, "L2T et L2C", 820),
                                           (5, 9, "L3T à L4C", 1450), (9, 12, "L5T à L6T", 2700)]):
    A("0807" + "ABCD"[i], f"Chambres de tirage {lab}", "u",
      vsum([2230 + r for r in range(first, last)] + [2300 + r for r in range(first, last)]), p, E, lot=L3)
A("0808", "Grillage avertisseur vert", "ml", "V2245+V2315", 0.40, GRILLAGE, lot=L3)
A("0809", "Boîtiers de branchement en limite de lot", "u", "V2246+V2316", 120, E, lot=L3)
A("0810", "Câblage des réseaux", "ml", "V2247*V2200+V2317*V2270", 4.50, E, lot=L3)
A("0811", "Branchements de télécommunication", "u", "V2250+V2320", 250, E, lot=L3)
A("0812", "Canalisation de branchement", "ml", "begin result:=V2250*V2251+V2320*V2321; end;", 12, E, lot=L3,
  desc="Longueur : nombre de branchements × longueur moyenne, téléphone et réseau câblé.")
A("0813", "Raccordement sur chambre existante", "u", "V2252+V2322", 450, E, lot=L3)
A("0814", "Traversées de chaussée", "u", "V2253+V2323", 900, E, lot=L3)
A("0815", "Armoires de rue", "u", "V2254+V2324", 3500, E, lot=L3)
A("0816", "Massifs d'armoire", "u", "V2255+V2325", 450, E, lot=L3)
A("0817", "Mandrinage et aiguillage des fourreaux", "ml", "V2256+V2326", 0.60, E, lot=L3)

# --- 09 Électricité et éclairage ----------------------------------------------------------------
L6 = 6
A("0901", "Fouille en tranchée, réseau de distribution électrique", "m3", "{edf_fouille}", 18, E, lot=L3)
A("0902", "Fouille en tranchée, réseau d'éclairage", "m3", "{ecl_fouille}", 18, E, lot=L6)
A("0903", "Sable d'enrobage des fourreaux électriques", "m3", "{elec_sable}", 38, E, split={L3: 0.6, L6: 0.4})
A("0904", "Remblai compacté des tranchées électriques", "m3", "{elec_remblai}", 9.70,
  R("Mise en remblai des déblais du site"), split={L3: 0.6, L6: 0.4})
A("0905", "Évacuation des déblais des tranchées électriques", "m3", "{elec_evac}", 8.00,
  R("Évacuation des déblais, redevance de décharge comprise"), split={L3: 0.6, L6: 0.4})
G("0906", "Fourreaux TPC des réseaux électriques", lot=L3)
A("0906A", "Fourreaux TPC Ø63 (branchements et éclairage)", "ml", "V2412+V2366", 3.00, TPC63, lot=L3)
A("0906B", "Fourreaux TPC Ø90 (basse tension)", "ml", "V2410", 4.20, E, lot=L3)
A("0906C", "Fourreaux TPC Ø160 (HTA)", "ml", "V2411", 7.50, E, lot=L3)
A("0907", "Grillage avertisseur rouge", "ml", "V2415", 0.40, GRILLAGE, lot=L3)
A("0908", "Câblette de terre en cuivre nu", "ml", "V2416+V2367", 6.50, E, split={L3: 0.5, L6: 0.5})
A("0909", "Poste de transformation", "u", "V2420", 35000, E, lot=L3)
A("0910", "Coffrets de coupure REMBT", "u", "V2422", 650, E, lot=L3)
A("0911", "Chambres de tirage", "u", "V2423", 750, E, lot=L3)
A("0912", "Branchements électriques", "u", "V2430", 350, E, lot=L3)
A("0913", "Canalisation de branchement électrique", "ml", "V2430*V2431", 14, E, lot=L3)
A("0914", "Coffrets de comptage en limite de lot", "u", "V2435", 480, E, lot=L3)
A("0915", "Bornes de recharge de véhicules électriques", "u", "V2436", 1800, E, lot=L3)
A("0916", "Socles et massifs d'armoire", "u", "V2437", 450, E, lot=L3)
A("0917", "Traversées de chaussée", "u", "V2438", 900, E, lot=L3)
A("0918", "Raccordement sur le réseau existant", "u", "V2439", 2500, E, lot=L3)
A("0919", "Remontées aérosouterraines", "u", "V2441", 1200, E, lot=L3)
G("0920", "Candélabres", lot=L6)
A("0920A", "Mâts de hauteur 4 m au plus", "u", "V2351", 950, E, lot=L6)
A("0920B", "Mâts de hauteur 6 à 8 m", "u", "V2352", 1600, E, lot=L6)
G("0921", "Luminaires", lot=L6)
A("0921A", "Lanternes LED résidentielles et luminaires routiers", "u", "V2360+V2361", 750, E, lot=L6)
A("0921B", "Bornes lumineuses, projecteurs et encastrés de sol", "u", "V2362+V2363", 420, E, lot=L6)
A("0922", "Câble U1000 R2V d'éclairage", "ml", "V2365", 6.50, E, lot=L6)
A("0923", "Massifs de candélabres", "u", "V2368", 280, E, lot=L6)
A("0924", "Armoire de commande d'éclairage", "u", "V2369", 3500, E, lot=L6)
A("0925", "Horloge astronomique et abaissement de puissance", "u", "V2371", 650, E, lot=L6)
A("0926", "Essais, réglages et mise en service de l'éclairage", "f", "Min(V2340,1)", 900, E, lot=L6)

# --- 10 Gaz ------------------------------------------------------------------------------------
A("1001", "Fouille en tranchée pour le réseau gaz", "m3", "{gaz_fouille}", 18, E, lot=L3)
A("1002", "Sable d'enrobage de la conduite gaz", "m3", "{gaz_sable}", 38, E, lot=L3)
A("1003", "Remblai compacté de la tranchée gaz", "m3", "{gaz_remblai}", 9.70,
  R("Mise en remblai des déblais du site"), lot=L3)
A("1004", "Évacuation des déblais de la tranchée gaz", "m3", "{gaz_evac}", 8.00,
  R("Évacuation des déblais, redevance de décharge comprise"), lot=L3)
A("1005", "Grillage avertisseur jaune", "ml", "V2380", 0.40, GRILLAGE, lot=L3)
A("1006", "Branchements gaz", "u", "V2381", 380, E, lot=L3)
A("1007", "Coffrets gaz en limite de lot", "u", "V2382", 280, E, lot=L3)
A("1008", "Coordination avec le distributeur de gaz", "f", "", 500, E, pc_qty={L3: 1})

# --- 11 Espaces verts ---------------------------------------------------------------------------
L4 = 4
A("1101", "Préparation du sol, désherbage et nivellement", "m2", "V2510", 8.00,
  R("Préparation du terrain pour gazon (désherbage, travail du sol, nivellement)"), lot=L4)
A("1102", "Engazonnement par semis", "m2", "V2515", 2.25,
  R("Engazonnement par semis, jardinier, fournitures comprises"), lot=L4)
A("1103", "Gazon en plaques, fourni et posé", "m2", "V2521", 13.00, R("Gazon en rouleau fourni posé"), lot=L4)
A("1104", "Prairie fleurie", "m2", "V2519", 3.00, E, lot=L4)
A("1105", "Première tonte", "m2", "V2522*{pelouses}", 0.12, E, lot=L4)
A("1106", "Deuxième tonte", "m2", "V2523*{pelouses}", 0.12, E, lot=L4)
A("1107", "Plants de massifs en godets", "u", "V2517*V2525", 4.50, E, lot=L4,
  desc="Nombre de plants : surface des massifs × densité de plantation.")
A("1108", "Paillage des massifs en écorces de pin", "m3", "V2517*V2526/100", 55, E, lot=L4)
A("1109", "Toile de paillage biodégradable", "m2", "V2527", 2.50, E, lot=L4)
A("1110", "Arbustes en conteneur C10", "u", "V2530", 18, E, lot=L4)
A("1111", "Plantes vivaces, graminées et couvre-sols", "u", "V2531+V2532", 5, E, lot=L4)
G("1113", "Arbres d'alignement, fournis et plantés", lot=L4)
A("1113A", "Arbres d'alignement force 6/8 à 10/12", "u", ssum("arb_align", range(0, 3)), 180, E, lot=L4)
A("1113B", "Arbres d'alignement force 12/14 à 16/18", "u", ssum("arb_align", range(3, 6)), 260, E, lot=L4)
A("1113C", "Arbres d'alignement force 18/20 à 30/35", "u", ssum("arb_align", range(6, 10)), 450, E, lot=L4)
G("1114", "Arbres d'ornement, fournis et plantés", lot=L4)
A("1114A", "Arbres d'ornement baliveaux à 175/200", "u", ssum("arb_orn", range(0, 3)), 60, E, lot=L4)
A("1114B", "Arbres d'ornement 200/225 à 300/350", "u", ssum("arb_orn", range(3, 7)), 150, E, lot=L4)
A("1114C", "Arbres d'ornement 350/400 à 450/500", "u", ssum("arb_orn", range(7, 10)), 320, E, lot=L4)
G("1115", "Arbustes isolés, fournis et plantés", lot=L4)
A("1115A", "Arbustes isolés 40/60 à 80/100", "u", ssum("arbuste", range(0, 3)), 12, E, lot=L4)
A("1115B", "Arbustes isolés 100/125 à 175/200", "u", ssum("arbuste", range(3, 7)), 35, E, lot=L4)
A("1116", "Fosses de plantation d'arbres", "u", "{fosses_arbres}", 120, E, lot=L4)
A("1117", "Tuteurages tripodes", "u", "V2538", 65, E, lot=L4)
A("1118", "Grilles d'arbres en fonte", "u", "V2539", 650, E, lot=L4)
A("1119", "Plants de haie vive", "u", "V2550*V2552", 3.50, E, lot=L4)
A("1120", "Préparation de la bande de plantation de haie", "ml", "V2550", 4, E, lot=L4)
A("1121", "Protection de haie par ganivelle", "ml", "V2554", 12, E, lot=L4)
A("1122", "Arrosage automatique", "m2", "V2560", 6, E, lot=L4)
A("1123", "Bordures de massif en acier", "ml", "V2565", 18, E, lot=L4)
A("1124", "Bouches d'arrosage automatique", "u", "V2568", 320, E, lot=L4)
A("1125", "Programmateur et électrovannes", "u", "V2569", 950, E, lot=L4)
A("1126", "Entretien pendant la garantie de reprise (nombre de mois)", "u",
  "begin if V2510>0 then result:=V2570 else result:=0; end;", 350, E, lot=L4)
A("1127", "Sol souple coulé d'aire de jeux", "m2", "V2575", 85, E, lot=L4)
A("1128", "Substrat de plantation sur dalle", "m3", "{surf_EV_dalle}*V721/100", 55, E, lot=L4)

# --- 12 Clôtures et portails --------------------------------------------------------------------
L5 = 5
LOW, HIGH = range(0, 5), range(5, 10)
for aid, base, titre, plow, phigh, olow in [
        ("1201", 3200, "Clôture en grillage simple torsion", 18, 24, E),
        ("1202", 3220, "Clôture en treillis soudé", 28, 36, E),
        ("1203", 3240, "Clôture en panneaux rigides", 35.00, 48,
         R("Clôture en panneaux rigides (fourniture, h ≈ 1 m)")),
        ("1204", 3260, "Clôture en panneaux rigides occultés", 55, 70, E)]:
    G(aid, titre, lot=L5)
    A(aid + "A", f"{titre}, hauteur jusqu'à 1,50 m", "ml", vsum(base + h for h in LOW), plow, olow, lot=L5)
    A(aid + "B", f"{titre}, hauteur de 1,60 à 3,00 m", "ml", vsum(base + h for h in HIGH), phigh, E, lot=L5)
A("1205", "Poteaux de tension et jambes de force", "u", vsum(range(3280, 3290)), 45, E, lot=L5)
G("1206", "Portillons", lot=L5)
A("1206A", "Portillons, hauteur jusqu'à 1,50 m", "u", vsum(3300 + 10 * w + h for w in range(4) for h in LOW),
  450, E, lot=L5)
A("1206B", "Portillons, hauteur de 1,60 à 3,00 m", "u",
  vsum(3300 + 10 * w + h for w in range(4) for h in HIGH), 650, E, lot=L5)
MOTOR = D("portail battant 1200 € ou estimation + kit de motorisation 1350 € (prices.tsv)")
for aid, key, titre, p, o in [
        ("1207", (False, 0), "Portail manuel 1 vantail", 800, E),
        ("1208", (False, 1), "Portail manuel 2 vantaux", 1200.00,
         R("Portail battant aluminium standard 2,5 × 1,5 m")),
        ("1209", (False, 2), "Portail manuel coulissant", 2500, E),
        ("1210", (False, 3), "Portail manuel autoporté", 3500, E),
        ("1211", (True, 0), "Portail motorisé 1 vantail", 2150.00, MOTOR),
        ("1212", (True, 1), "Portail motorisé 2 vantaux", 2550.00, MOTOR),
        ("1213", (True, 2), "Portail motorisé coulissant", 6000.00,
         R("Portail coulissant motorisé fer forgé 4 × 1,8 m")),
        ("1214", (True, 3), "Portail motorisé autoporté", 7200, E)]:
    A(aid, titre, "u", vsum(GATE_CELLS[key]), p, o, lot=L5,
      desc=f"{titre}, toutes largeurs et hauteurs de l'onglet Serrurerie, fourni et posé.")
ALL_GATES = [n for k in GATE_CELLS for n in GATE_CELLS[k]]
MOTOR_GATES = [n for k in GATE_CELLS if k[0] for n in GATE_CELLS[k]]
A("1215", "Massifs et platines de fixation des portails", "u", vsum(sorted(ALL_GATES)), 250, E, lot=L5)
A("1216", "Alimentation électrique des portails motorisés", "u", vsum(sorted(MOTOR_GATES)), 650, E, lot=L5)
A("1217", "Digicode et interphone", "u", "", 450, E, pc_qty={L5: 2})

# --- 13 Enrobés ---------------------------------------------------------------------------------
G("1301", "Béton bitumineux")
A("1301A", "BBSG 0/10 de chaussée", "T", "{t_enr_VOI}", 110.33, D(DERIVED_BB.format("5,5")),
  split={1: 0.4, 2: 0.6},
  desc="Couche de roulement en béton bitumineux semi-grenu, densité 2,4 t/m3. Une part est mise en œuvre "
       "en travaux primaires (voirie provisoire), le reste en finition.")
A("1301B", "BB 0/6 de trottoirs, surfaces diverses et abords", "T", "{t_enr_autres}", 114.90,
  D(DERIVED_BB.format("6")), lot=2)
A("1302", "Grave-bitume GB3 0/14", "T", "{t_gb}", 98.43, D(DERIVED_BB.format("4,2")),
  desc="Couche de base en grave-bitume, densité 2,45 t/m3.")
A("1303", "Couche d'accrochage à l'émulsion de bitume", "m2", "{aire_enr}", 0.80, E, split={1: 0.4, 2: 0.6})
A("1304", "Enduit superficiel bicouche", "m2", "{aire_bicouche}", 4.50, E, lot=2)
A("1305", "Cloutage en gravillons 6/10 prélaqués", "T", "{t_clout}", 97.50,
  D("granulats basalte 0/10 à 65 €/t (prices.tsv) majorés de 50 % pour la mise en œuvre"), lot=2)
A("1306", "Plus-value pour mise en œuvre d'enrobés sur dalle", "T", "{t_enr_ss}", 15, E, lot=2)
A("1307", "Réfection de chaussée sur tranchée", "m2", "V1330", 34.50, R("Enrobé bitumeux (routes)"))

# --- 14 Signalisation ---------------------------------------------------------------------------
L7 = 7
A("1401", "Marquage axial en peinture routière", "ml", "{long_voie}", 1.20, E, lot=L7)
A("1402", "Marquage des places de stationnement", "u", "V4207", 25, E, lot=L7)
A("1403", "Passages piétons en résine", "m2", "{long_voie}/100*12", 15, E, lot=L7,
  desc="Un passage piéton de 12 m2 par 100 m de voie.")
A("1404", "Panneaux de police", "u", "{long_voie}/50", 220, E, lot=L7)
A("1405", "Plaques de rue", "u", "", 180, E, pc_qty={L7: 2})
A("1406", "Places de stationnement PMR (marquage, logo, panneau)", "u",
  "begin if V4207>0 then result:=Trunc(V4207/50)+1 else result:=0; end;", 450, E, lot=L7,
  desc="Une place adaptée par tranche de 50 places.")
A("1407", "Signalisation temporaire de chantier", "f", "1", 1200, E)

# --- 15 Divers ----------------------------------------------------------------------------------
A("1501", "Murs de soutènement en L préfabriqués", "ml", "V802", 280, E)
A("1502", "Enrochements", "m3", "V803", 200.00, R("Enrochement"))
A("1503", "Gabions", "m3", "V804", 160, E)
A("1504", "Escaliers extérieurs en béton (par marche)", "u", "V805", 180, E)
A("1505", "Boîtes aux lettres normalisées", "u", "V4203", 85, E, lot=L7)
A("1506", "Abris à conteneurs d'ordures ménagères", "u", "V6", 3500, E, lot=8)
A("1507", "Bancs", "u", "", 650, E, pc_qty={L7: 4})
A("1508", "Corbeilles de propreté", "u", "", 280, E, pc_qty={L7: 3})
A("1509", "Plus-value pour travaux en terrain de plus de 5 % de pente", "m2",
  "begin if V4>5 then result:={surf_hors} else result:=0; end;", 1.50, E)

assert HEIGHTS  # the fence classes above follow the height list of the metalwork tab
