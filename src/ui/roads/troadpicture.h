#pragma once
// A picture of the road tab (palette item or schema slot): the element's picture stretched to
// the widget or centred in it; a framed placeholder with the TYPE when the picture is missing;
// nothing while it shows no element.

#include <QPixmap>
#include <QWidget>

namespace kelvo {

class TRoadPicture : public QWidget {
    Q_OBJECT
public:
    explicit TRoadPicture(QWidget* parent = nullptr);

    // `type` empty: no picture.
    void setPicture(const QString& type, const QPixmap& picture);
    void setStretched(bool stretched);
    const QString& pictureType() const { return type_; }
    bool stretched() const { return stretched_; }
    bool placeholderShown() const { return !type_.isEmpty() && picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString type_;
    QPixmap picture_;
    bool stretched_ = true;
};

} // namespace kelvo
