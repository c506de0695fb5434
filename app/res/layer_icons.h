// The two icons of a layer tree's items, painted for the program: the item's image index 0
// (icon 150, the layer is shown) and 1 (icon 151, hidden).
#pragma once

#include <QIcon>

namespace velmar::res {

// The icon of image index image: 0 on, anything else off.
const QIcon& layer_state_icon(int image);

} // namespace velmar::res
