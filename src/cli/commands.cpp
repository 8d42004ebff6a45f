/*
 * Holds the fixed table of commands. main searches it by exact name, and printHelp lists it in
 * order: name and usage, then the summary. Each entry pairs a run function declared in command.h
 * with its help texts. The report and update entries exist only when KELVO_HAS_REPORT or
 * KELVO_CLI_UPDATE is defined, so otherwise those names are reported as unknown commands.
 */
#include "command.h"

#include <array>

namespace kelvo::cli {

namespace {

// std::array deduces its element count from the entries left after the preprocessor, so adding an
// entry or compiling one out needs no size change. The order here is the order shown by --help. A
// repeated name would never run, because main stops at the first match.
const std::array kCommands{
    Command{"calc", "--base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json] | PROJET.am [--json]",
            "calcule un DPGF sur une base de prix (lue, jamais écrite) avec les valeurs par défaut du modèle et "
            "les valeurs saisies par --set, ou celui d'un projet (ouvert, jamais écrit), et l'affiche chapitre par "
            "chapitre ou en JSON",
            runCalcCommand},
    Command{"explain", "PROJET.am ARTICLE [--lot N] [--json] [--depth D]",
            "« Pourquoi cette quantité ? » : ouvre un projet (jamais écrit), le recalcule et explique une ligne du "
            "DPGF, du montant jusqu'aux valeurs saisies, aux valeurs par défaut et aux éléments de voirie, en arbre "
            "indenté ou en JSON",
            runExplainCommand},
    Command{"new", "--kind B|V --base BASE.dpg --out PROJET.am [--name TEXTE] [--phase TEXTE] [--set Vn=VALEUR ...] "
                   "[--tick n=0|1 ...] [--answer yes|abort]",
            "crée un projet (bâtiment ou voirie) sur une base de prix comme « Nouveau », lui donne son titre et sa "
            "phase, saisit les valeurs et les "
            "cases dans l'ordre, recalcule et l'enregistre sous PROJET.am avec sa base PROJET.dpg",
            runNewCommand},
    Command{"set", "PROJET.am Vn=VALEUR ... [--tick n=0|1 ...] [--tree n=VALEUR ...] [--answer yes|abort]",
            "ouvre un projet comme « Ouvrir », saisit les valeurs et les cases dans l'ordre, recalcule et "
            "l'enregistre (projet et base de prix)",
            runSetCommand},
    Command{"road", "PROJET.am list [--json] | add PROFIL TYPE [--length L] | width ID VALEUR | diameter ID VALEUR | "
                    "length PROFIL VALEUR | delete-profile PROFIL [--answer yes|no]",
            "ouvre un projet de voirie comme « Ouvrir » et liste ses éléments, ou dépose un élément du catalogue "
            "sur un profil, change une largeur, un diamètre, une longueur d'application ou supprime un profil "
            "comme l'onglet « Voirie », recalcule et l'enregistre",
            runRoadCommand},
    Command{"export", "PROJET.am --out FICHIER.xls|FICHIER.xlsx [--lot N] [--vierge]",
            "ouvre un projet (jamais écrit), recalcule et écrit le DPGF du lot N (1 par défaut) dans un classeur "
            "comme « Export Excel » : chiffré, ou vierge avec --vierge ; .xlsx si le nom finit ainsi, sinon .xls",
            runExportCommand},
#ifdef KELVO_HAS_REPORT
    Command{"report",
            "PROJET.am [--lot N] [--template DPGF.FR3|DPGF_VIERGE.FR3|DESCRIPTIF.FR3] (--pdf FICHIER | --rtf FICHIER)",
            "ouvre un projet (jamais écrit), recalcule et imprime le lot N (1 par défaut) avec le modèle "
            "d'impression (DPGF.FR3 par défaut) dans un fichier PDF ou RTF",
            runReportCommand},
#endif
    Command{"script", "FICHIER [--runs N] [--set NOM=VALEUR ...] [--time]",
            "compile un script de calcul, l'exécute N fois sur une table de brouillon (V<n>, S<n>, R<n> "
            "et les noms donnés par --set) et affiche les identificateurs affectés",
            runScriptCommand},
#ifdef KELVO_CLI_UPDATE
    Command{"update", "[--address URL] [--key CLE.pem]",
            "recherche une mise à jour comme « Mise à jour » (description signée comprise) et affiche la version "
            "actuelle et la dernière version disponible ; code de sortie 0 à jour, 10 mise à jour annoncée, 1 échec ; "
            "n'installe rien",
            runUpdateCommand},
#endif
};

} // namespace

// Returns a view over the namespace-scope table, which lives for the whole program, so callers may
// keep the span. It is never empty, since calc, explain, new, set, road, export and script are
// always compiled in.
std::span<const Command> commands()
{
    return kCommands;
}

} // namespace kelvo::cli
