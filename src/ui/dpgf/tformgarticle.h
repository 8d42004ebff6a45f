#pragma once
// The article editor "Gestion des Prix": creates an article (mode "INSERT") or shows and changes
// one (mode "UPDATE", with "Supprimer" in developer mode). Nothing is stored before "Valider";
// the caller recalculates afterwards.
//
// Controls (object names): teID "PRIX N° ", teTITRE "Libellé :", cbunite "Unité :", cb_PC
// "Article Complémentaire", meDESCRIPTION "DESCRIPTIF"; on the tab "Général" under "QUANTITES /
// LOTS" the lots 1..12 with tePU<n> "Prix Unitaire", teQTE<n> "Quantité", tePRC<n> "% / Total"
// (hidden) and cbACTIF<n> "Caché"; teQTETOTAL "Quantité Calculée : " and teQTEREP "Reste à
// répartir : "; on the tab "Formule" (developer mode) mFormule with its live syntax check
// lblErreurFormule; BVALIDER "Valider", BANNULER "Annuler", BSUPPRIMER "Supprimer".

#include "calc/pricebaseediting.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kelvo {

class Engine;
class TDecimalEdit;
class UserPort;

// The units offered: stored code, shown text.
struct UnitChoice {
    const char* code;
    const char* text;
};
extern const std::array<UnitChoice, 18> kUnits;

inline constexpr const char* kLotsDoNotAddUpQuestion =
    "Voulez-vous continuer sachant que la quantité totale des lots n'est pas égale à la quantité calculée ?";
inline constexpr const char* kLeaveWithoutChange = "Sortie sans modification";

class TFormGARTICLE : public QDialog {
    Q_OBJECT
public:
    TFormGARTICLE(Engine& engine, UserPort& port, QWidget* parent = nullptr);

    // Creation: "Article Complémentaire" ticked, the number checked as it is typed.
    void OpenForInsert();
    // Change of the article `id`; `generic`: its tree node has children (variants).
    void OpenForUpdate(const std::string& id, bool generic);

    std::string Mode;      // "INSERT" or "UPDATE"
    bool Modifie = false;  // a field was changed since the form opened
    bool Supprime = false; // the article was deleted ("Supprimer")

    double QuantiteCalculee() const { return computed_; }
    double ResteARepartir() const { return remaining_; }
    // The fields as they would be stored.
    ArticleDraft Draft() const;

    // Handlers.
    void teIDPropertiesChange();
    void teIDExit();
    void teQTEPropertiesChange(int lot);
    void tePUPropertiesChange(int lot);
    void cbACTIFClick(int lot);
    void cb_PCClick();
    void mFormulePropertiesChange();
    void BVALIDERClick();
    void BANNULERClick();
    void BSUPPRIMERClick();

    QLineEdit* teID = nullptr;
    QLineEdit* teTITRE = nullptr;
    QComboBox* cbunite = nullptr;
    QCheckBox* cb_PC = nullptr;
    QPlainTextEdit* meDESCRIPTION = nullptr;
    QTabWidget* pcArticle = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsFormule = nullptr;
    QWidget* pnLots = nullptr;
    std::array<TDecimalEdit*, 12> tePU{};
    std::array<QSpinBox*, 12> teQTE{};
    std::array<QDoubleSpinBox*, 12> tePRC{};
    std::array<QCheckBox*, 12> cbACTIF{};
    std::array<QLabel*, 12> lblLot{};
    QLabel* lblQTETOTAL = nullptr;
    QLineEdit* teQTETOTAL = nullptr;
    QLabel* lblQTEREP = nullptr;
    QLineEdit* teQTEREP = nullptr;
    QPlainTextEdit* mFormule = nullptr;
    QLabel* lblErreurFormule = nullptr;
    QPushButton* BVALIDER = nullptr;
    QPushButton* BANNULER = nullptr;
    QPushButton* BSUPPRIMER = nullptr;

private:
    void build();
    void fillLots();
    void connectChanges();
    void showComputedFields();
    void recomputeShares();
    void recomputeRemaining();
    // The article-number check with its hints; false when refused.
    bool checkNumber(bool whileTyping = false);
    // The formula check as shown under the memo; false when the formula has an error.
    bool showFormulaCheck();
    void setUnit(const std::string& code);

    Engine& engine_;
    UserPort& port_;
    ArticleDraft draft_;
    std::string originalFormula_;
    bool generic_ = false;
    bool filling_ = false;
    bool checkingNumber_ = false;
    double computed_ = 0.0;
    double remaining_ = 0.0;
};

} // namespace kelvo
