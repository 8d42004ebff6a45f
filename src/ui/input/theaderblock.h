#pragma once
// The header block of a building project: title ("Titre :", te_PROJECT), phase ("Phase :",
// te_PHASE), the terrain and dwelling inputs of the "Entete" description and the comments
// memo (me_COMMENTAIRES), each section with its picture "sprites/spr<k>_<1|2>.png".
// It lives in the "Entete" tab while that tab is shown (background #CECBC4, title and phase
// side by side, comments shown, 48-pixel pictures) and in the right-hand panel otherwise
// (background #C9C6BF, fields stacked under their labels, comments hidden, 72-pixel pictures).

#include <QFrame>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvo {

struct LayoutNode;
class TabBuilder;

class THeaderBlock : public QFrame {
    Q_OBJECT
public:
    enum class Mode { InTab, InPanel };

    // `entete`: the "Entete" tab of the description (its sections' lists give the inputs);
    // `appFolder` holds "sprites/" (with a trailing separator).
    THeaderBlock(const LayoutNode& entete, TabBuilder& builder, const QString& appFolder, QWidget* parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    QLineEdit* te_PROJECT = nullptr;
    QLineEdit* te_PHASE = nullptr;
    QPlainTextEdit* me_COMMENTAIRES = nullptr;

    // Texts set by the program: no textEdited().
    void setTexts(const QString& title, const QString& phase, const QString& comments);

signals:
    // The user changed the title, the phase or the comments.
    void textEdited();

private:
    struct Row {
        QLabel* caption = nullptr;
        QWidget* field = nullptr;
        QLabel* unit = nullptr;
    };
    struct Section {
        QFrame* frame = nullptr;
        QLabel* picture = nullptr;
        QLabel* title = nullptr;
        QWidget* locks = nullptr;
        std::vector<Row> rows;
        QString pictureStem; // "spr3"
    };

    Section makeSection(const char* name, const char* stem, const QString& title);
    void arrange();
    void arrangeSection(Section& section, int height, int columns, bool stacked);

    QString appFolder_;
    Mode mode_ = Mode::InTab;
    Section titleSection_, phaseSection_, terrainSection_, dwellingsSection_, commentsSection_;
    bool settingTexts_ = false;
};

} // namespace kelvo
