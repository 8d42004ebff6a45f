#pragma once
// "Projet" > "Propriétés": a read-only information dialog about the open project's two files
// (the project file and its price base: names, folders, dates, sizes) and the two construction
// price indices of the price base. It edits nothing.
//
// Object names: PageControl1 with the pages tsProjet "Vavur orozo" and tsBase "Base des prix";
// the values edFichierProjet, edEmplacementProjet, edDateCreationProjet, edDateModifProjet,
// edTailleProjet, edFichierBase, edEmplacementBase, edDateCreationBase, edDateModifBase,
// edTailleBase, edIndiceTP01, edDateTP01, edIndiceTP09, edDateTP09; BOK "OK"; BChangerBase
// "Changer de Base" (hidden and disabled, never shown).

#include "project/projectproperties.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelvo {

class TFormPROJETPROP : public QDialog {
    Q_OBJECT
public:
    explicit TFormPROJETPROP(const ProjectProperties& properties, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget *tsProjet = nullptr, *tsBase = nullptr;
    QLineEdit *edFichierProjet = nullptr, *edEmplacementProjet = nullptr, *edDateCreationProjet = nullptr,
              *edDateModifProjet = nullptr, *edTailleProjet = nullptr;
    QLineEdit *edFichierBase = nullptr, *edEmplacementBase = nullptr, *edDateCreationBase = nullptr,
              *edDateModifBase = nullptr, *edTailleBase = nullptr;
    QLineEdit *edIndiceTP01 = nullptr, *edDateTP01 = nullptr, *edIndiceTP09 = nullptr, *edDateTP09 = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BChangerBase = nullptr;
};

} // namespace kelvo
