// A point of two doubles.
#pragma once

namespace velmar {

// Both coordinates are public and start at 0.0, so a default-constructed point is the origin; no
// rule ties x to y.
class CPoint2D {
public:
    CPoint2D() = default;
    CPoint2D(double x_, double y_) : x(x_), y(y_) {}

    void Set(double x_, double y_) {
        x = x_;
        y = y_;
    }
    void SetX(double x_) { x = x_; }
    void SetY(double y_) { y = y_; }
    CPoint2D& operator-=(const CPoint2D& other);

    double x = 0.0;
    double y = 0.0;
};

} // namespace velmar
