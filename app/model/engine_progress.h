// Progress of the engine's drawing loops, handed to the program's progress display, and the
// user's break of a long redraw.
//
// The engine calls its progress function every kInterval elements while it paints a list, with
// no counts, and stops painting when the function answers 0. This object is that function's
// client: it counts the calls of the phase that runs, tells the sink, and asks the break test.
// The calls come from inside an engine draw, so a sink repaints its own widget and never runs the
// event loop.
#pragma once

#include <cstdint>
#include <functional>

namespace velmar {

enum class ProgressPhase {
    converting, // a foreign file is converted into a drawing file: total percent (100)
    reading,    // a drawing file is read (no amounts)
    drawing,    // the drawing is painted: total elements
};

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A phase begins; total is 0 when the amount is unknown. One operation may run several
    // phases in turn (a load reads, then draws): each begins without the previous one ending.
    virtual void Begin(ProgressPhase phase, int total) = 0;
    // Elements done so far in the phase.
    virtual void Advance(int done) = 0;
    // The operation is over.
    virtual void End() = 0;
};

class EngineProgress {
public:
    // Elements between two calls of the progress function.
    static constexpr int kInterval = 50;

    EngineProgress() = default;
    // Empties the engine's progress slot if this object was registered in it.
    ~EngineProgress();
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;

    // Null: no display.
    void SetSink(ProgressSink* sink);
    // Answers true when the user wants the drawing stopped; empty: never.
    void SetBreakTest(std::function<bool()> test);
    // Hands the engine's progress slot to this object (after each engine start).
    int Register(int32_t* status);
    // A phase of the workspace's own operations begins or ends. Only within a phase is the sink
    // told of the engine's calls; the break test is asked at every call.
    void Begin(ProgressPhase phase, int total);
    // Amount done in the running phase, for phases whose work is counted outside the engine
    // (a conversion's percent); outside a phase nothing is told.
    void Advance(int done);
    void End();

    // The engine's progress function; client is the EngineProgress.
    static int Call(int, int, uintptr_t client);

private:
    ProgressSink* sink_ = nullptr;
    std::function<bool()> break_test_;
    ProgressPhase phase_ = ProgressPhase::reading;
    int total_ = 0;
    int done_ = 0;
    bool active_ = false;
    bool registered_ = false;
};

} // namespace velmar
