#pragma once
// The small padlock pictures beside a block of inputs: "bulock_<n>" (closed padlock, group n
// locked) and "buunlock_<n>" (open padlock, group n unlocked), hint "Lock N°<n>". A click
// asks for the lock menu of the group. Shown in developer mode only.

#include <QLabel>

namespace kelvo {

class TLockImage : public QLabel {
    Q_OBJECT
public:
    TLockImage(int group, bool locked, QWidget* parent = nullptr);

    int group() const { return group_; }
    bool locked() const { return locked_; }

    // The two pictures, drawn once: a closed or an open padlock, 16 x 16.
    static const QPixmap& picture(bool locked);

signals:
    void clicked(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int group_;
    bool locked_;
};

} // namespace kelvo
