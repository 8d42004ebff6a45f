#pragma once
// The estimate panel (inside `pnl_estimation`): the displayed total `teTOTAL` (read-only, white,
// 16-pixel Tahoma), the "Actualiser" box `cbACTUALISER` (actualisation by the TP01 and TP09
// indices) and the discount field `teRABAIS` ("0.00", followed by "%"). Both are offered to the
// estimator: the total follows them at once.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kelvo {

class Engine;
class TDecimalEdit;

class TEstimationPanel : public QWidget {
    Q_OBJECT
public:
    TEstimationPanel(Engine& engine, QWidget* parent = nullptr);

    // teTOTAL from the engine's displayed total; the coefficients in the box's tooltip.
    void ShowTotal();

    void cbACTUALISERClick(bool ticked);
    void teRABAISChange(double percent);

    QLabel* lblTotal = nullptr;
    QLineEdit* teTOTAL = nullptr;
    QCheckBox* cbACTUALISER = nullptr;
    TDecimalEdit* teRABAIS = nullptr;
    QLabel* lblRabais = nullptr;
    QLabel* lblPourcent = nullptr;

private:
    Engine& engine_;
};

} // namespace kelvo
