/*
 * Subtracts one point from another in place, coordinate by coordinate.
 */
#include "app/model/point2d.h"

namespace velmar {

CPoint2D& CPoint2D::operator-=(const CPoint2D& other) {
    x -= other.x;
    y -= other.y;
    return *this;
}

} // namespace velmar
