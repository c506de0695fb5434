// Angles in degrees, the circle constant and the floating-point tolerance.
#pragma once

namespace velmar {

// pi, computed once as 4 atan(1).
double GetPi();
// |x| < 1e-08.
int IsZero(double x);
// |a - b| < 1e-08.
int IsEqual(double a, double b);

// An angle in degrees kept in 0..360; 360 itself stays 360.
class CAngle {
public:
    explicit CAngle(double deg = 0.0);
    CAngle(const CAngle&) = default;
    CAngle& operator=(const CAngle&) = default;
    virtual ~CAngle() = default;

    // 1 when deg equals the value (or is not finite) and nothing changes; else stores deg
    // normalised and answers 0.
    virtual int Set(double deg);
    virtual int SetFromRadians(double rad);
    // A geodetic direction in gon (0 north, clockwise, 400 a turn) as degrees counter-clockwise
    // from the x axis.
    virtual int SetFromGeodetic(double gon);

    double GetDegrees() const { return value_; }

protected:
    double value_ = 0.0;
};

// An angle in degrees that keeps its sign: -360..360.
class CSignedAngle : public CAngle {
public:
    explicit CSignedAngle(double deg = 0.0);

    int Set(double deg) override;
    int SetFromGeodetic(double gon) override { return SetGon(gon); }
    int SetGon(double gon);
    int IsFullCircle() const;
    double GetGon() const;
    // Moves the value into -360..0 (positive side: 0..360); a value within the tolerance of 0
    // becomes 0.
    void NormalizeNegative();
    void NormalizePositive();
};

} // namespace velmar
