#pragma once
// The process-wide record: folders, the identity of the current project and price base,
// modified flags, modes, index references, actualisation coefficients and the flags by
// which long operations tell handlers that they are under way.
// One instance, owned by the engine object; never a global variable.

#include <string>

namespace kelvo {

struct TGlobal {
    std::string RepAppli;       // application folder (data files), with trailing separator
    std::string FichierIndices; // RepAppli + "indices.xml"
    std::string FichierInit;    // RepAppli + "initV2.xml"
    std::string RepProjets;     // projects folder: where the first save and "Ouvrir" start
    std::string DernierRepertoire; // folder of the last project opened or saved (kept in the settings)
    std::string NomProjet;      // project file name with extension; empty if never saved
    std::string DateCreation;
    std::string DateModif;
    std::string CheminProjet;   // full path of the project file; empty if never saved
    std::string RepProjet;      // folder of the project file
    bool ProjetModifie = false;
    std::string NomBase;
    std::string VersionBase;
    std::string CheminBase;
    std::string RepBase;
    bool BaseModifiee = false;
    bool ProjetOuvert = false;
    std::string DateTP01;
    double IndiceTP01 = 0.0;
    std::string DateTP09;
    double IndiceTP09 = 0.0;
    double CoefTP01 = 1.0;
    double CoefTP09 = 1.0;
    int NbRafraich = 0;
    bool Occupe = false;
    bool ModeDebug = false;
    bool ModePrintVar = false;
    bool SansRepositionnement = false;
    bool SynchroSuspendue = false;
    bool CalculEnCours = false;
    std::string FichierArgument;
    bool SommesPretes = false;
    bool ModeDev = false;
    bool Reselection = false;
    std::string DernierArticle;
    int ChoixDemarrage = 0; // 0 quit, 1 building project, 2 open, 3 update, 4 road project
    std::string TypeProjet;
    std::string EtatProfils;
    double AncienneLongueur = 0.0;
    double AncienneLargeur = 0.0;
    std::string AncienType;
    bool SauvegardeEnCours = false;
};

} // namespace kelvo
