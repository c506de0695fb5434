// The viewing matrix of the three-dimensional pictures: a 4 x 4 matrix of doubles, row-major.
//
// Points are row vectors (x, y, z, w) transformed as p' = p * M. The pictures transform with
// w = 0, so the fourth row (the translation) never acts on a result; callers add their own offset
// to the picture point. Angles in degrees are turned into radians with the program's own factor
// 3.1415 / 180, so 360 degrees turn 6.2830 radians, not a full turn.
#pragma once

#include <array>

namespace velmar {

class CMatrix3D {
public:
    // Degrees to radians as the program has always turned them.
    static constexpr double kDegree = 0.01745277777777778;

    // Identity with row 3 = (tx, ty, tz, 1).
    void SetTranslation(double tx, double ty, double tz);
    // Rotation about the x axis: rows (1, 0, 0, 0), (0, cos, sin, 0), (0, -sin, cos, 0), row 3.
    void SetRotationX(double radians);
    // Rotation about the y axis: rows (cos, 0, -sin, 0), (0, 1, 0, 0), (sin, 0, cos, 0), row 3.
    void SetRotationY(double radians);
    // out = a * b.
    static void Multiply(const CMatrix3D& a, const CMatrix3D& b, CMatrix3D& out);
    // out[j] = sum over i of p[i] * M[i][j].
    void Transform(const std::array<double, 4>& p, std::array<double, 4>& out) const;
    // out = Translation(-eye) * RotationX(first) * RotationY(-second), angles in radians.
    static void BuildView(CMatrix3D& out, double eye_x, double eye_y, double eye_z, double first,
                          double second);
    // This becomes the view of the two angles (degrees) seen from (centre x, centre y, 0).
    void SetViewAngles(double first_degrees, double second_degrees, double centre_x,
                       double centre_y);

    double At(int row, int column) const { return m_[static_cast<std::size_t>(row * 4 + column)]; }

private:
    void SetIdentity();
    double& Cell(int row, int column) { return m_[static_cast<std::size_t>(row * 4 + column)]; }

    std::array<double, 16> m_{};
};

} // namespace velmar
