#pragma once
// A button drawn as a picture, with a second picture while the pointer is over it. The
// caption is part of the pictures; when they are missing the caption is drawn instead.

#include <QAbstractButton>
#include <QPixmap>

namespace kelvo {

class TPictureButton : public QAbstractButton {
    Q_OBJECT
public:
    TPictureButton(const QString& caption, const QString& normalPicture, const QString& hoverPicture,
                   QWidget* parent = nullptr);

    QString Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString caption_;
    QPixmap normal_;
    QPixmap hover_;
};

} // namespace kelvo
