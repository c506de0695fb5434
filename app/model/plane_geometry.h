// Plane geometry of the drawing workspace: angles, directions, polar points, intersections,
// sides of a line, nearest points, grid snapping and the fill pattern numbers. Pure arithmetic
// on world points, without the engine; the workspace's members forward to these functions.
//
// Angles are in degrees unless a name says otherwise. The degree conversions take pi as
// 3.1415926, the value stored drawings and their angles were made with.
#pragma once

#include <span>

#include "include/kelvo.h"

namespace velmar::geometry {

// angle * 0.017453292222222222 (pi taken as 3.1415926).
double DegToRad(double angle);
// angle * 57.295780490442965 (pi taken as 3.1415926).
double RadToDeg(double angle);

// Direction from (x1, y1) to (x2, y2), 0 <= a < 360, counter-clockwise from the x axis. A
// vertical direction is 90 upwards and 270 downwards; two equal points give 90.
double DirectionAngle(double x1, double y1, double x2, double y2);
// The same as DirectionAngle.
double DirectionAngle2(double x1, double y1, double x2, double y2);

// The point at the distance from (x, y) in the direction angle. An angle above 360 is reduced
// by one turn, an angle below 0 raised by one turn (only once each).
kelvo_point PolarPoint(double x, double y, double distance, double angle);

// The segment (x1, y1)-(x2, y2) moved sideways by the distance: to the left of its direction
// when the distance is positive.
void OffsetSegment(double x1, double y1, double x2, double y2, kelvo_point& start, kelvo_point& end,
                   double distance);

// Intersection of the lines a1-a2 and b1-b2. Parallel lines give a2. A line whose y values
// differ by less than 0.01 (world units) is taken as horizontal at its first point's y.
kelvo_point LineIntersection(const kelvo_point& a1, const kelvo_point& a2, const kelvo_point& b1,
                             const kelvo_point& b2);
// False when LineIntersection has no crossing to give: both lines horizontal in its sense, or
// both not and of the same slope.
bool LinesCross(const kelvo_point& a1, const kelvo_point& a2, const kelvo_point& b1,
                const kelvo_point& b2);

// Centre of the circle through the three points. The callers refuse collinear points first
// (SideOfLine answering 0); for them the centre is not finite.
kelvo_point CircleFrom3Points(const kelvo_point (&points)[3]);

// The distance between two points (two names, one result).
double SegmentLength(double x1, double y1, double x2, double y2);
double Distance(double x1, double y1, double x2, double y2);

// Fill pattern number of an engine fill style and fill type: style 4 with type 13 is 0; style 1
// is 1; style 2 with a type up to 8 and style 4 with a type of 9 or more are type + 1;
// everything else is 1.
int FillPatternIndex(int style, int type);

// The last fill pattern number: the engine takes fill types up to 25.
constexpr int kLastFillPattern = 26;

// Engine fill style and fill type of a fill pattern number.
struct FillStyle {
    int style = 0; // 0: the number has none and sets nothing
    int type = -1; // -1: the type stays as it is
};

// The inverse of FillPatternIndex: 0 is style 4 with type 13; 1 is style 1 (solid) and keeps
// the type; 2..9 are style 2 and 10..kLastFillPattern style 4, both with type number - 1. Other
// numbers give style 0.
FillStyle FillPatternStyle(int number);

// Foot of the perpendicular from q onto the line p1-p2.
kelvo_point FootOfPerpendicular(const kelvo_point& p1, const kelvo_point& p2, const kelvo_point& q);

// 2 when c lies left of the line a->b (counter-clockwise side), 1 right, 0 on the line
// (also when a and b are one point).
int SideOfLine(const kelvo_point& a, const kelvo_point& b, const kelvo_point& c);

// Index of the point nearest to (x, y), the first of equal distances; -1 without points.
int FindNearestPoint(double x, double y, std::span<const kelvo_point> points);

// 1 when the two points are exactly equal, else 0.
int IsSamePoint(double x1, double y1, double x2, double y2);
// Exchanges the two values.
void SwapValues(double& a, double& b);
// Exchanges the two points.
void SwapPoints(kelvo_point& a, kelvo_point& b);

// The point turned about the centre by the angle (radians, counter-clockwise), computed as the
// engine turns a selection.
kelvo_point RotatePoint(const kelvo_point& point, const kelvo_point& centre, double angle);

// The grid point nearest to a world point, on a grid with origin (0, 0) and the two steps;
// a quotient halfway between two whole numbers goes to the even one. When a step is not
// finite and above 0, nothing is snapped: the point comes back as it is.
kelvo_point GridPointAt(const kelvo_point& world, double step_x, double step_y);

} // namespace velmar::geometry
