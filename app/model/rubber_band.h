// The selection window of the selection loop: a rectangle dragged between two clicks.
#pragma once

#include "include/kelvo.h"

#include <array>

class QWidget;

namespace velmar {

class FeedbackOverlay;

class CRubberBand {
public:
    // A band for the view window (the figure goes through the window's overlay).
    explicit CRubberBand(QWidget* window);
    ~CRubberBand();
    CRubberBand(const CRubberBand&) = delete;
    CRubberBand& operator=(const CRubberBand&) = delete;

    // First click: the band starts (nothing drawn yet). Second click: the band is erased, the
    // window is complete and its world rectangle ordered.
    void Click(int x, int y);
    // While shown: the free corner follows, the band is drawn anew.
    void Move(int x, int y);
    // Erases a shown band; idle again.
    void Cancel();
    void Reset();
    // The picture was drawn anew under the band: beeps, and the next move draws without erasing.
    void OnRepaint();
    // Draws the band between the two corners while it is shown (twice erases it).
    void Draw();
    int IsComplete() const { return complete; }

    QWidget* window = nullptr;
    std::array<double, 4> world{0.0, 0.0, 0.0, 0.0}; // x-min, y-min, x-max, y-max
    kelvo_device_point start{0, 0};
    kelvo_device_point current{0, 0};
    int idle = 1;
    int complete = 0;
    int erased = 0;

private:
    FeedbackOverlay* overlay_ = nullptr;
};

} // namespace velmar
