#pragma once
// The report designer (DEBUG mode): a template drawn to scale on its page, bands stacked as they
// print with their captions, objects drawn with their placeholders shown as expressions. An
// object is selected by a click, moved with the mouse or the arrow keys on a 0.5 mm grid and
// edited in the property panel; every edit can be undone. "Enregistrer" writes the template
// (previous version kept as ".bak"), "Aperçu" runs the edited template in the preview.

#include "output/report/reporttemplate.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QUndoStack;

namespace kelvo {

class UserPort;

namespace designer {
class ObjectItem;
}

class TFormDesigner : public QDialog {
    Q_OBJECT

public:
    // Where an object lives: index in the bands taken in print order (each band followed by its
    // child), and index in that band's objects.
    struct ObjectRef {
        int band = -1;
        int object = -1;
        bool valid() const { return band >= 0 && object >= 0; }
        bool operator==(const ObjectRef&) const = default;
    };

    static constexpr double kGrid = 0.5;   // mm
    static constexpr double kPxPerMm = 4.0; // scene scale

    TFormDesigner(report::ReportTemplate layout, std::string path, UserPort& port, QWidget* parent = nullptr);
    ~TFormDesigner() override;

    const report::ReportTemplate& layout() const { return layout_; }
    QUndoStack* undoStack() const { return undo_; }
    QGraphicsView* view() const { return view_; }
    bool modified() const;

    // Selects an object (by name; false when there is none) and shows its properties.
    bool selectObject(const std::string& name);
    ObjectRef selected() const { return selected_; }
    const report::ReportObject* selectedObject() const;

    // Saves to the template's file; false (message shown) when it could not be written.
    bool save();
    // Runs the edited template in the preview.
    void showPreview();

    // Shows the edited template in the preview window; set by the report form.
    std::function<void(const report::ReportTemplate&)> preview;

    // Replaces one object, undoably (moves and property edits go through here).
    void setObject(ObjectRef ref, const report::ReportObject& after, const QString& what);
    // Moves the selected object by (dx, dy) mm, undoably.
    void moveSelected(double dx, double dy);

    // Closing: unsaved edits ask whether to save them (Oui / Non / Annuler).
    void reject() override;

    // Used by the undo commands.
    void applyObject(ObjectRef ref, const report::ReportObject& object);

    QDoubleSpinBox *edLeft = nullptr, *edTop = nullptr, *edWidth = nullptr, *edHeight = nullptr;
    QDoubleSpinBox* edFontSize = nullptr;
    QLineEdit* edText = nullptr;
    QCheckBox *cbBold = nullptr, *cbVisible = nullptr;
    QComboBox* cbAlign = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<report::Band*> flatBands();
    report::ReportObject* object(ObjectRef ref);
    void rebuildScene();
    void loadPanel();
    void panelEdited();
    void sceneSelectionChanged();
    void titleChanged();
    friend class designer::ObjectItem;
    void itemMoved(ObjectRef ref, double left, double top);

    report::ReportTemplate layout_;
    std::string path_;
    UserPort& port_;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QUndoStack* undo_ = nullptr;
    ObjectRef selected_;
    std::vector<double> bandTop_; // mm, scene top of each flat band's area
    bool loading_ = false;
    bool rebuilding_ = false;
};

} // namespace kelvo
