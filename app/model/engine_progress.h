// Progress of the engine's drawing loops, handed to the program's progress display, and the
// user's break of a long redraw.
#pragma once

namespace velmar {

class EngineProgress {
public:
    EngineProgress() = default;
    ~EngineProgress() = default;
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;
};

} // namespace velmar
