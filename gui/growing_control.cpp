#include "gui/growing_control.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QEvent>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace tavrik::gui {

namespace {

class GrowingControl : public QObject {
public:
    GrowingControl(QWidget* client, QWidget* grower)
        : QObject(client), client_(client), grower_(grower), base_(client->size()),
          grower_place_(grower->geometry())
    {
        for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != grower && w->geometry().left() >= grower_place_.right())
                right_of_.emplace_back(w, w->geometry());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == client_ && event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int dx = std::max(0, client_->width() - base_.width());
        const int dy = std::max(0, client_->height() - base_.height());
        grower_->setGeometry(grower_place_.adjusted(0, 0, dx, dy));
        for (auto& [w, place] : right_of_)
            w->setGeometry(place.translated(dx, 0));
    }

    QWidget* client_;
    QWidget* grower_;
    QSize base_;
    QRect grower_place_;
    std::vector<std::pair<QWidget*, QRect>> right_of_;
};

} // namespace

void grow_with_client(QWidget* client, QWidget* grower)
{
    client->setMinimumSize(client->size());
    client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    client->installEventFilter(new GrowingControl(client, grower));
}

} // namespace tavrik::gui
