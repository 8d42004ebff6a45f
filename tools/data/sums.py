"""The intermediate sums S<n> of the calculation model.

Each sum has a symbolic name; expressions refer to earlier sums as {name}, which the generator replaces by
the earlier sum's expression in parentheses: the sums script reads variables only. Article formulas
refer to sums as {name} too and read them as S<n>.
Quantities in m2, m3, ml, T or u as stated; thicknesses are typed in cm, hence the /100.
"""

import re

from variables import (SURFACE_TYPES, BATI_TYPES, BATI_FIRST_ROW, EP_DIAMS, EU_DIAMS, AEP_FONTE, AEP_PEHD,
                       KERB_VARS_BETON, KERB_VARS_GRANIT, ALIGN_CELLS, ORN_CELLS, SHRUB_CELLS)

# Densities and coefficients used below (also listed in data/README.md).
DENSITY_BB = 2.4        # t/m3, béton bitumineux compacté
DENSITY_GB = 2.45       # t/m3, grave-bitume compactée
DENSITY_STAB = 2.1      # t/m3, stabilisé 0/8 compacté


class Sums:
    def __init__(self):
        self.items = []          # (n, name, expression, libelle, unite)
        self.index = {}

    def add(self, name, expr, libelle, unite):
        if name in self.index:
            raise ValueError(f"sum {name} defined twice")
        n = len(self.items) + 1

        # The sums script cannot read sums: a reference to an earlier sum is replaced by its expression.
        def repl(m):
            ref = m.group(1)
            if ref not in self.index:
                raise ValueError(f"sum {name}: unknown or later sum {ref}")
            return "(" + self.items[self.index[ref] - 1][2] + ")"
        resolved = re.sub(r"\{(\w+)\}", repl, expr)
        self.items.append((n, name, resolved, libelle, unite))
        self.index[name] = n
        return n

    def ref(self, name):
        return f"S{self.index[name]}"


def _join(terms):
    return "+".join(terms) if terms else "0"


def _num(x):
    s = f"{x:.4f}".rstrip("0").rstrip(".")
    return s if s else "0"


SECTIONS = {"VOI": "voirie", "TRO": "trottoirs", "DIV": "surfaces diverses"}
SURFACE_LABELS = {"VOI": "Surface de voirie", "TRO": "Surface de trottoirs", "DIV": "Surfaces diverses"}


def de(word):
    """French 'de' with elision."""
    return "d'" + word if word[0] in "aeéèêiouyhAEÉIOUYH" else "de " + word
THICK_ROWS = [0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13]   # rows measured as a volume
EXCAVATED_ROWS = [0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]
ROW_NAMES = {0: "enrobé", 1: "grave-bitume", 2: "bi-couche", 3: "stabilisé 0/8", 4: "béton désactivé",
             5: "pavés / dalles", 6: "dallage béton", 7: "galets béton", 8: "GNT 0/31.5", 9: "GNT 0/60",
             10: "GNT 0/100", 11: "D3", 12: "remblais graveleux", 13: "tapis drainant"}


def columns(section, beige=True, white=True):
    """(surface variable, column start, is_white) of the section's columns."""
    out = []
    for (code, _s, ws, wc, bs, bc, _nom) in SURFACE_TYPES:
        if code != section:
            continue
        if white:
            out.append((ws, wc, True))
        if beige:
            out.append((bs, bc, False))
    return out


def pipe_width(d):
    """Trench width (m) for a pipe of outside diameter d (m)."""
    return max(0.60, d + 0.50)


def build_sums():
    s = Sums()
    # --- surfaces
    for code, lab in SECTIONS.items():
        s.add(f"surf_{code}_h", _join([f"V{ws}" for (ws, wc, w) in columns(code, beige=False)]),
              f"{SURFACE_LABELS[code]} hors bâtiment", "m2")
        s.add(f"surf_{code}_ss", _join([f"V{ws}" for (ws, wc, w) in columns(code, white=False)]),
              f"{SURFACE_LABELS[code]} sur sous-sol", "m2")
    s.add("surf_BAT", "V88+V89+V90", "Emprise bâtie", "m2")
    s.add("surf_EV", "V91", "Espaces verts en pleine terre", "m2")
    s.add("surf_EV_dalle", "V92", "Espaces verts sur dalle", "m2")
    s.add("surf_hors", "{surf_VOI_h}+{surf_TRO_h}+{surf_DIV_h}", "Surfaces aménagées hors bâtiment", "m2")
    s.add("surf_ss", "{surf_VOI_ss}+{surf_TRO_ss}+{surf_DIV_ss}", "Surfaces aménagées sur sous-sol", "m2")
    s.add("surf_voie", "{surf_VOI_h}+{surf_VOI_ss}", "Surface totale de voirie", "m2")
    s.add("long_voie", "{surf_voie}/5.5", "Longueur de voirie estimée (largeur moyenne 5,50 m)", "ml")

    # --- layers of the surfaces matrix
    for code, lab in SECTIONS.items():
        cols = columns(code)
        for r in THICK_ROWS:
            s.add(f"vol_{code}_{r}", "(" + _join([f"V{sv}*V{c + r}" for (sv, c, w) in cols]) + ")/100",
                  f"Volume {de(ROW_NAMES[r])} ({lab})", "m3")
        for r in (0, 2, 5):
            s.add(f"aire_{code}_{r}", _join([f"V{sv}*Min(V{c + r},1)" for (sv, c, w) in cols]),
                  f"Surface revêtue en {ROW_NAMES[r]} ({lab})", "m2")
        s.add(f"geotex_{code}", _join([f"V{sv}*V{c + 14}" for (sv, c, w) in cols]),
              f"Surface de géotextile ({lab}, nappes sur sous-sol comprises)", "m2")
        s.add(f"chaux_{code}", _join([f"V{sv}*V{c + 15}" for (sv, c, w) in cols if w]),
              f"Surface traitée à la chaux ({lab})", "m2")
        s.add(f"clout_{code}", "(" + _join([f"V{sv}*V{c + 16}" for (sv, c, w) in cols if w]) + ")/1000",
              f"Gravillons de cloutage ({lab})", "T")
        s.add(f"enr_ss_{code}", "(" + _join([f"V{sv}*V{c}" for (sv, c, w) in cols if not w]) + ")/100",
              f"Volume d'enrobé sur sous-sol ({lab})", "m3")
        s.add(f"dec_{code}",
              "(" + _join([f"V{sv}*(" + "+".join(f"V{c + r}" for r in EXCAVATED_ROWS) + ")"
                           for (sv, c, w) in cols if w]) + ")/100",
              f"Décaissement sous les structures ({lab}, hors bâtiment)", "m3")
    # building platforms: their columns hold the layer rows from "GNT 0/31.5" down
    bati = [(sv, first - BATI_FIRST_ROW) for (sv, first, _n) in BATI_TYPES]   # c + row = variable
    bati_thick = [r for r in THICK_ROWS if r >= BATI_FIRST_ROW]
    for r in bati_thick:
        s.add(f"vol_BAT_{r}", "(" + _join([f"V{sv}*V{c + r}" for (sv, c) in bati]) + ")/100",
              f"Volume {de(ROW_NAMES[r])} (plateformes des bâtiments)", "m3")
    s.add("geotex_BAT", _join([f"V{sv}*V{c + 14}" for (sv, c) in bati]),
          "Surface de géotextile (plateformes des bâtiments)", "m2")
    s.add("chaux_BAT", _join([f"V{sv}*V{c + 15}" for (sv, c) in bati]),
          "Surface traitée à la chaux (plateformes des bâtiments)", "m2")
    s.add("clout_BAT", "(" + _join([f"V{sv}*V{c + 16}" for (sv, c) in bati]) + ")/1000",
          "Gravillons de cloutage (plateformes des bâtiments)", "T")
    s.add("dec_BAT",
          "(" + _join([f"V{sv}*(" + "+".join(f"V{c + r}" for r in EXCAVATED_ROWS if r >= BATI_FIRST_ROW) + ")"
                       for (sv, c) in bati]) + ")/100",
          "Décaissement sous les plateformes des bâtiments", "m3")

    # tonnages and totals per material
    s.add("vol_enr_VOI", "{vol_VOI_0}", "Volume d'enrobé de chaussée", "m3")
    s.add("vol_enr_autres", "{vol_TRO_0}+{vol_DIV_0}", "Volume d'enrobé hors chaussée", "m3")
    s.add("t_enr_VOI", f"{{vol_enr_VOI}}*{DENSITY_BB}", "Tonnage de BBSG de chaussée (2,4 t/m3)", "T")
    s.add("t_enr_autres", f"{{vol_enr_autres}}*{DENSITY_BB}", "Tonnage de BB hors chaussée (2,4 t/m3)", "T")
    s.add("t_gb", f"({{vol_VOI_1}}+{{vol_TRO_1}}+{{vol_DIV_1}})*{DENSITY_GB}",
          "Tonnage de grave-bitume (2,45 t/m3)", "T")
    s.add("t_enr_ss", f"({{enr_ss_VOI}}+{{enr_ss_TRO}}+{{enr_ss_DIV}})*{DENSITY_BB}",
          "Tonnage d'enrobé mis en œuvre sur dalle (2,4 t/m3)", "T")
    s.add("aire_enr", "{aire_VOI_0}+{aire_TRO_0}+{aire_DIV_0}",
          "Surface revêtue en enrobé (couche d'accrochage)", "m2")
    s.add("aire_bicouche", "{aire_VOI_2}+{aire_TRO_2}+{aire_DIV_2}",
          "Surface en enduit bicouche", "m2")
    s.add("t_clout", "{clout_VOI}+{clout_TRO}+{clout_DIV}+{clout_BAT}", "Gravillons de cloutage", "T")
    s.add("vol_stab", "{vol_VOI_3}+{vol_TRO_3}+{vol_DIV_3}", "Volume de stabilisé 0/8", "m3")
    s.add("t_stab", f"{{vol_stab}}*{DENSITY_STAB}", "Tonnage de stabilisé 0/8 (2,1 t/m3)", "T")
    s.add("aire_paves_VOI", "{aire_VOI_5}", "Surface de pavés en chaussée", "m2")
    s.add("aire_paves_autres", "{aire_TRO_5}+{aire_DIV_5}", "Surface de pavés hors chaussée", "m2")
    s.add("lit_pose", "({aire_paves_VOI}+{aire_paves_autres})*0.04", "Sable de lit de pose ép. 4 cm", "m3")
    s.add("geotex", "{geotex_VOI}+{geotex_TRO}+{geotex_DIV}+{geotex_BAT}", "Surface de géotextile", "m2")
    s.add("chaux", "{chaux_VOI}+{chaux_TRO}+{chaux_DIV}+{chaux_BAT}", "Surface traitée à la chaux", "m2")

    # --- earthworks
    s.add("surf_decap", "{surf_hors}+{surf_BAT}", "Surface à décaper", "m2")
    s.add("vol_tv", "{surf_decap}*V740/100", "Volume de terre végétale décapée", "m3")
    s.add("besoin_tv", "{surf_EV}*V720/100", "Besoin en terre végétale des espaces verts", "m3")
    s.add("tv_reutil", "Min({vol_tv}*V741/100,{besoin_tv})", "Terre végétale réutilisée sur place", "m3")
    s.add("tv_excedent", "{vol_tv}-{tv_reutil}", "Terre végétale excédentaire", "m3")
    s.add("tv_evac", "{tv_excedent}*(1+V753/100)", "Terre végétale évacuée (foisonnée)", "m3")
    s.add("tv_apport", "{besoin_tv}-{tv_reutil}", "Terre végétale d'apport", "m3")
    s.add("dec_total", "{dec_VOI}+{dec_TRO}+{dec_DIV}+{dec_BAT}", "Décaissement total sous structures", "m3")
    s.add("deblais", "{dec_total}+V4204+V750", "Déblais en pleine masse (en place)", "m3")
    s.add("remblais", "V751", "Remblais en pleine masse", "m3")
    s.add("reutil", "Min({remblais},{deblais}*V752/100)", "Déblais réutilisés en remblai", "m3")
    s.add("apport_remblai", "{remblais}-{reutil}", "Remblai d'apport", "m3")
    s.add("excedent", "{deblais}-{reutil}", "Déblais excédentaires (en place)", "m3")
    s.add("evac", "{excedent}*(1+V753/100)", "Déblais évacués (foisonnés)", "m3")
    s.add("transport_supp", "{evac}*Max(0,V755-10)/10",
          "Transport au-delà de 10 km (m3 × tranches de 10 km)", "m3")
    s.add("fond_forme", "{surf_hors}+{surf_BAT}", "Fond de forme à régler", "m2")

    # --- trenches of the hydraulic networks
    def trench(prefix, label, pipes, cover_var):
        """pipes: list of (length expression, outside diameter in m)."""
        f, sand, pipe = [], [], []
        for expr, d in pipes:
            w = pipe_width(d)
            f.append(f"({expr})*{_num(w)}*(V{cover_var}/100+{_num(d + 0.10)})")
            sand.append(f"({expr})*{_num(w * (d + 0.30) - 0.785 * d * d)}")
            pipe.append(f"({expr})*{_num(0.785 * d * d)}")
        s.add(f"{prefix}_fouille", _join(f), f"Fouille en tranchée {label}", "m3")
        s.add(f"{prefix}_sable", _join(sand), f"Lit de pose et enrobage en sable {label}", "m3")
        s.add(f"{prefix}_conduite", _join(pipe), f"Volume occupé par les canalisations {label}", "m3")
        s.add(f"{prefix}_remblai", f"{{{prefix}_fouille}}-{{{prefix}_sable}}-{{{prefix}_conduite}}",
              f"Remblai de tranchée {label}", "m3")
        s.add(f"{prefix}_evac", f"({{{prefix}_sable}}+{{{prefix}_conduite}}+{{{prefix}_remblai}})*(1+V753/100)",
              f"Déblais de tranchée évacués (foisonnés) {label}", "m3")

    trench("ep", "EP", [(f"V{910 + r}+V{930 + r}", d / 1000) for r, d in enumerate(EP_DIAMS)], 1097)
    trench("eu", "EU", [(f"V{1210 + r}+V{1220 + r}", d / 1000) for r, d in enumerate(EU_DIAMS)], 1325)
    trench("aep", "AEP", [(f"V{n}", d / 1000) for n, d in list(AEP_FONTE.items()) + list(AEP_PEHD.items())],
           1430)
    s.add("ep_pv_beton", _join([f"V{950 + r}" for r in range(13)]), "Plus-value enrobage béton EP", "ml")
    s.add("ep_pv_prof", _join([f"V{970 + r}" for r in range(13)]), "Plus-value profondeur EP", "ml")

    # --- trenches of the dry networks: (prefix, length, width m, depth expression)
    dry = [("tel", "V2200", 0.40, "V2260/100"), ("cab", "V2270", 0.40, "V2330/100"),
           ("ecl", "V2355", 0.40, "V2370/100"), ("edf", "V2400", 0.50, "V2440/100"),
           ("gaz", "V2380", 0.40, "0.90")]
    for p, length, w, depth in dry:
        s.add(f"{p}_fouille", f"{length}*{_num(w)}*{depth}", f"Fouille en tranchée ({p.upper()})", "m3")
        s.add(f"{p}_sable", f"{length}*{_num(w)}*0.30", f"Sable d'enrobage ({p.upper()})", "m3")
    s.add("telcab_fouille", "{tel_fouille}+{cab_fouille}", "Fouille des tranchées télécom", "m3")
    s.add("telcab_sable", "{tel_sable}+{cab_sable}", "Sable des tranchées télécom", "m3")
    s.add("elec_fouille", "{ecl_fouille}+{edf_fouille}", "Fouille des tranchées électricité", "m3")
    s.add("elec_sable", "{ecl_sable}+{edf_sable}", "Sable des tranchées électricité", "m3")
    for p, lab in [("telcab", "télécom"), ("elec", "électricité"), ("gaz", "gaz")]:
        s.add(f"{p}_remblai", f"{{{p}_fouille}}-{{{p}_sable}}", f"Remblai des tranchées {lab}", "m3")
        s.add(f"{p}_evac", f"{{{p}_sable}}*(1+V753/100)", f"Déblais évacués des tranchées {lab}", "m3")

    # --- kerbs, trees, signage
    s.add("bordures_beton", _join([f"V{n}" for n in KERB_VARS_BETON]), "Bordures et caniveaux béton", "ml")
    s.add("bordures_granit", _join([f"V{n}" for n in KERB_VARS_GRANIT]), "Bordures et caniveaux granit", "ml")
    s.add("bordures", "{bordures_beton}+{bordures_granit}+V816+V817", "Linéaire total de bordures", "ml")
    for c, cells in ALIGN_CELLS.items():
        s.add(f"arb_align_{c}", _join([f"V{n}" for n in cells]), f"Arbres d'alignement, classe {c + 1}", "u")
    for c, cells in ORN_CELLS.items():
        s.add(f"arb_orn_{c}", _join([f"V{n}" for n in cells]), f"Arbres d'ornement, classe {c + 1}", "u")
    for c, cells in SHRUB_CELLS.items():
        s.add(f"arbuste_{c}", _join([f"V{n}" for n in cells]), f"Arbustes isolés, classe {c + 1}", "u")
    s.add("pelouses", "V2515+V2519+V2521", "Surfaces à tondre", "m2")
    s.add("fosses_arbres", "V2535+V2536", "Fosses de plantation d'arbres", "u")
    return s
