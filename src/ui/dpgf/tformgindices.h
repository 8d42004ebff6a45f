#pragma once
// "Indices TP01 & TP09": the monthly values of the two indices, one grid per index (tabs
// "Indice TP01" and "Indice TP09"), one row per year 2008 .. the current year, the read-only
// column "Année" then the twelve months. "Valider" stores them in the index tables, writes
// "indices.xml" and reads it back; "Annuler" asks first when a cell was changed.

#include "calc/pricebaseediting.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTabWidget;

namespace kelvo {

class Engine;
class UserPort;

inline constexpr const char* kLeaveIndicesQuestion = "Voulez-vous sortir sans enregistrer vos modifications d'indices ?";

class TFormGINDICES : public QDialog {
    Q_OBJECT
public:
    // currentYear 0: this year.
    TFormGINDICES(Engine& engine, UserPort& port, int currentYear = 0, QWidget* parent = nullptr);

    void BVALIDERClick();
    void BANNULERClick();

    bool Modifie = false;

    QTabWidget* pcIndices = nullptr;
    QTableWidget* gridTP01 = nullptr;
    QTableWidget* gridTP09 = nullptr;
    QPushButton* BVALIDER = nullptr;
    QPushButton* BANNULER = nullptr;

private:
    QTableWidget* makeGrid(const char* name, const std::vector<IndexYearRow>& rows);
    // The grid's rows; nullopt (and the user told) when a cell is not a number.
    std::optional<std::vector<IndexYearRow>> rowsOf(QTableWidget* grid, const char* index);

    Engine& engine_;
    UserPort& port_;
};

} // namespace kelvo
