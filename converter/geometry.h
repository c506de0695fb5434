// Geometry of the converter: object coordinate systems (arbitrary axis), 4 by 4 insert matrices,
// the grid shift of insert arrays, angles, points on arcs, bulge arcs and the numeric tolerance.
#pragma once

namespace mtl {

struct DxfPoint3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Row by row with the homogeneous coordinate first: a point is the column (1, x, y, z), row 0 is
// (1, 0, 0, 0) and rows 1 to 3 hold (t, m1, m2, m3), so x' = t1 + m11 x + m12 y + m13 z.
struct dxfMatrix {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// Object coordinate system: the x axis, the y axis and the extrusion direction as read.
struct DxfOcs {
    DxfPoint3 ax{1, 0, 0};
    DxfPoint3 ay{0, 1, 0};
    DxfPoint3 n{0, 0, 1};
};

// An arc as the converters pass it around: centre (world), radius, angles in degrees.
struct DxfArc {
    DxfPoint3 centre;
    double radius = 0.0;
    double start_angle = 0.0;
    double end_angle = 0.0;
};

inline constexpr double kGeoTolerance = 1e-8;
inline constexpr double kPi = 3.14159265358979323846;

bool geoIsZero(double x);
bool geoIsEqual(double a, double b);

DxfPoint3 geoCross(const DxfPoint3& a, const DxfPoint3& b);
DxfPoint3 geoNormalize(const DxfPoint3& v);
double geoDistance2d(double x1, double y1, double x2, double y2);
double geoDistance3d(const DxfPoint3& a, const DxfPoint3& b);
void geoPolarPoint(double cx, double cy, double r, double a, double& x, double& y);

DxfOcs geoArbitraryAxis(const DxfPoint3& extrusion);
// Cramer's rule for a 3 by 3 system m (row by row) and right-hand side b; false when singular.
bool geoCramerSolve(const double m[9], const double b[3], double out[3]);
// Object to world: (u, v, w) becomes u Ax + v Ay + w N, in place.
void geoSolveCramer(const DxfOcs& ocs, DxfPoint3& p);

dxfMatrix geoIdentity();
DxfPoint3 geoTransformPoint(const dxfMatrix& m, const DxfPoint3& p);
dxfMatrix geoMultiply(const dxfMatrix& a, const dxfMatrix& b);
// m becomes m x E(ocs of extrusion) x T(p) x R(rotation) x S(scales) x T(-base).
void geoInsertMatrix(dxfMatrix& m, const DxfPoint3& extrusion, const DxfPoint3& insertion,
                     double rotation_deg, double sx, double sy, double sz, const DxfPoint3& base);
// Moves m by offset along its x direction (column) or y direction (row), without the scales.
void geoGridShift(dxfMatrix& m, double offset, bool along_y, double sx, double sy, double sz);

double geoDegToRad(double deg);
double geoRadToDeg(double rad);
void geoNormalizeSweep(double& start, double& end);
// Subtracts the angle of the transformed x axis v from each of the n angles (degrees).
void geoRotationAngle(const DxfPoint3& v, double* angles, int n);
double geoVectorAtan2(double x, double y);
double geoAngleOfVector(double x, double y);

DxfPoint3 geoPointOnArc(double t, const DxfArc& arc, const DxfOcs& ocs, const dxfMatrix& m,
                        bool transform);
// Radius and angles (radians) from centre, start and end point; the end point is moved onto the
// circle.
void geoArcFromPoints(const DxfPoint3& centre, const DxfPoint3& start, DxfPoint3& end,
                      double& radius, double& start_angle, double& end_angle);
DxfArc geoBulgeToArc(const DxfPoint3& p1, const DxfPoint3& p2, double bulge);

// Angle between two 2-D vectors; false when one is shorter than the tolerance.
bool geoVectorAngle(double ux, double uy, double vx, double vy, double& angle);
bool geoIsRectangle(const double x[4], const double y[4]);

} // namespace mtl
