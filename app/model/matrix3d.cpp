/*
 * Builds 4 x 4 transforms for points taken as row vectors, so a point is multiplied from the left
 * and translation sits in row 3. SetViewAngles converts degrees and passes them to BuildView,
 * which chains the basic matrices through Multiply.
 */
#include "app/model/matrix3d.h"

#include <cmath>

namespace velmar {

void CMatrix3D::SetIdentity() {
    m_.fill(0.0);
    for (int i = 0; i < 4; ++i)
        Cell(i, i) = 1.0;
}

void CMatrix3D::SetTranslation(double tx, double ty, double tz) {
    SetIdentity();
    Cell(3, 0) = tx;
    Cell(3, 1) = ty;
    Cell(3, 2) = tz;
}

// A quarter turn takes the y axis to z: (0, 1, 0, 1) becomes (0, 0, 1, 1).
void CMatrix3D::SetRotationX(double radians) {
    SetIdentity();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Cell(1, 1) = c;
    Cell(1, 2) = s;
    Cell(2, 1) = -s;
    Cell(2, 2) = c;
}

void CMatrix3D::SetRotationY(double radians) {
    SetIdentity();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    Cell(0, 0) = c;
    Cell(0, 2) = -s;
    Cell(2, 0) = s;
    Cell(2, 2) = c;
}

void CMatrix3D::Multiply(const CMatrix3D& a, const CMatrix3D& b, CMatrix3D& out) {
    // Summed in a local matrix, so out may be the same object as a or b. With row vectors the
    // product applies a first, then b.
    CMatrix3D product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            product.Cell(r, c) = sum;
        }
    out = product;
}

void CMatrix3D::Transform(const std::array<double, 4>& p, std::array<double, 4>& out) const {
    // A separate result lets p and out be the same array.
    std::array<double, 4> result{};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            result[static_cast<std::size_t>(j)] += p[static_cast<std::size_t>(i)] * At(i, j);
    out = result;
}

void CMatrix3D::BuildView(CMatrix3D& out, double eye_x, double eye_y, double eye_z, double first,
                          double second) {
    CMatrix3D translation;
    // The eye moves to the origin first, so both rotations turn about it: an eye at (10, 20, 0)
    // ends at (0, 0, 0) whatever the angles.
    translation.SetTranslation(-eye_x, -eye_y, -eye_z);
    CMatrix3D about_x;
    about_x.SetRotationX(first);
    CMatrix3D about_y;
    about_y.SetRotationY(-second);
    CMatrix3D partial;
    Multiply(translation, about_x, partial);
    Multiply(partial, about_y, out);
}

void CMatrix3D::SetViewAngles(double first_degrees, double second_degrees, double centre_x,
                              double centre_y) {
    BuildView(*this, centre_x, centre_y, 0.0, first_degrees * kDegree, second_degrees * kDegree);
}

} // namespace velmar
