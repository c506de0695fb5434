// Turning the selection about a centre while the mouse moves (the view's dynamic rotation).
#pragma once

namespace velmar {

class CVelmarView;

class CRotateTracker {
public:
    CRotateTracker() = default;

    // Called in the view's first update; until then the tracker has no owner. The selection it
    // turns is the view's workspace's.
    void Attach(CVelmarView* view);
    // Keeps the centre; the current and the start angle become the picked element's angle.
    void Begin(double x, double y);
    // Turns the selection towards the window point and draws it (over the restored background).
    void Track(int x, int y);
    // Turns the selection back to its orientation at Begin and draws it.
    void End();

    double CenterX() const { return center_x_; }
    double CenterY() const { return center_y_; }
    double Angle() const { return angle_; }
    double StartAngle() const { return start_angle_; }

private:
    CVelmarView* view_ = nullptr;
    double center_x_ = 0.0, center_y_ = 0.0;
    double angle_ = 0.0, start_angle_ = 0.0; // degrees
};

} // namespace velmar
