#pragma once

class QWidget;

namespace years {

// Puts a child window at the top left corner of the main window's client area, sized to fit
// it (the opening-balance forms open there).
void placeAtTopLeft(QWidget& form);

} // namespace years
