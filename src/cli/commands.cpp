#include "command.h"

#include <array>

namespace kelvo::cli {

namespace {

const std::array kCommands{
    Command{"calc", "--base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json]",
            "calcule un DPGF sur une base de prix (lue, jamais écrite) avec les valeurs par défaut du modèle et "
            "les valeurs saisies par --set, et l'affiche chapitre par chapitre ou en JSON",
            runCalcCommand},
    Command{"script", "FICHIER [--runs N] [--set NOM=VALEUR ...] [--time]",
            "compile un script de calcul, l'exécute N fois sur une table de brouillon (V<n>, S<n>, R<n> "
            "et les noms donnés par --set) et affiche les identificateurs affectés",
            runScriptCommand},
};

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}

} // namespace kelvo::cli
