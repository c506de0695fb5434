// The start-up picture: picture 227 in a frameless window centred over the main window. It
// hides itself 2750 ms after it was made, or at the first key or mouse press anywhere in the
// program (the press still reaches its target).
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

class QEvent;

namespace velmar {

class CSplashWindow : public QWidget {
public:
    // How long the picture stays at most.
    static constexpr int kShowMs = 2750;

    // Whether ShowSplash shows anything (the command line's switches clear it).
    static void EnableSplash(bool enable);
    static bool IsEnabled();
    // Shows the picture over parent when enabled and none shows yet; false when nothing shows
    // (disabled, or picture 227 missing).
    static bool ShowSplash(QWidget* parent);
    // The one picture shown, or null.
    static CSplashWindow* Instance();
    // Hides the picture on a key or mouse press; the event goes on in any case (answers false).
    static bool CheckAppMessage(const QEvent* event);

    // Closes the window (it deletes itself) and repaints the main window.
    void HideSplash();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWindow(QWidget* parent, QImage picture);
    ~CSplashWindow() override;

    QImage picture_;
    QBasicTimer timer_;
    QWidget* main_window_;
};

} // namespace velmar
