#pragma once

#include <QScrollBar>

namespace platform {

// A window's scroll bar painted in flat fills of its palette: a track, two arrow boxes and a
// thumb where the style places them (so clicks land where the parts are drawn). The style's own
// drawing of a bar, with gradients and rounded frames, costs more than the few lines a scroll
// shows anew.
class FlatScrollBar : public QScrollBar {
public:
    FlatScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
