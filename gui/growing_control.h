// A window's client area that the user may resize: one control takes the
// room gained, the controls right of it move with the right edge.
#pragma once

class QWidget;

namespace tavrik::gui {

// `client` keeps its present size as its least; `grower` is one of its
// children. Call once the controls have their places.
void grow_with_client(QWidget* client, QWidget* grower);

} // namespace tavrik::gui
