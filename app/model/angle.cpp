/*
 * Brings angles into fixed ranges of degrees, the plain class without a sign and the signed one
 * with it. The conversions from radians and gon only compute degrees and then call the virtual
 * Set, so an inherited conversion such as SetFromRadians ends in the signed range for a
 * CSignedAngle. Callers can use the answer of Set to learn whether the value changed.
 */
#include "app/model/angle.h"

#include <cmath>

namespace velmar {

namespace {

constexpr double kTolerance = 1e-08;

// deg reduced by whole turns until it is at most 360: 720 gives 360, as repeated subtraction
// does, but in one step, so huge values cost nothing.
double reduce_above(double deg) {
    const double r = std::fmod(deg, 360.0);
    return r == 0.0 ? 360.0 : r;
}

} // namespace

double GetPi() {
    static const double pi = 4.0 * std::atan(1.0);
    return pi;
}

int IsZero(double x) {
    return std::fabs(x) < kTolerance ? 1 : 0;
}

int IsEqual(double a, double b) {
    return std::fabs(a - b) < kTolerance ? 1 : 0;
}

CAngle::CAngle(double deg) {
    CAngle::Set(deg);
}

int CAngle::Set(double deg) {
    // The repeat test is exact, without the tolerance. Infinities and NaN must stop here, since
    // fmod would make NaN of an infinity.
    if (deg == value_ || !std::isfinite(deg))
        return 1;
    if (deg < 0.0) {
        // Adding turns until not negative: -360 gives 0.
        const double r = std::fmod(deg, 360.0);
        // -450 leaves a remainder of -90 and is stored as 270.
        deg = r < 0.0 ? r + 360.0 : 0.0;
    } else if (deg > 360.0) {
        deg = reduce_above(deg);
    }
    value_ = deg;
    return 0;
}

int CAngle::SetFromRadians(double rad) {
    return Set(rad / GetPi() * 180.0);
}

int CAngle::SetFromGeodetic(double gon) {
    // 0 gon gives 90 degrees and 100 gon gives 0; 200 gon gives -90, which Set stores as 270.
    return Set((1.0 - gon / 100.0) * 90.0);
}

CSignedAngle::CSignedAngle(double deg) : CAngle(0.0) {
    CSignedAngle::Set(deg);
}

int CSignedAngle::Set(double deg) {
    if (deg == value_ || !std::isfinite(deg))
        return 1;
    if (deg < -360.0)
        deg = -reduce_above(-deg);
    else if (deg > 360.0)
        deg = reduce_above(deg);
    value_ = deg;
    return 0;
}

int CSignedAngle::SetGon(double gon) {
    return Set(gon * 0.9);
}

int CSignedAngle::IsFullCircle() const {
    return IsEqual(std::fabs(value_), 360.0);
}

double CSignedAngle::GetGon() const {
    return value_ * 400.0 / 360.0;
}

void CSignedAngle::NormalizeNegative() {
    // Set keeps the value at 360 or below, so one turn is enough: 90 becomes -270 and 360 becomes
    // 0.
    while (value_ > 0.0)
        Set(value_ - 360.0);
    if (IsZero(value_))
        value_ = 0.0;
}

void CSignedAngle::NormalizePositive() {
    while (value_ < 0.0)
        Set(value_ + 360.0);
    if (IsZero(value_))
        value_ = 0.0;
}

} // namespace velmar
