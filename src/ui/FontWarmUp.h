#pragma once

#include <QThread>

#include <memory>

namespace vantor {

// Loads the system's fonts on a thread of its own while a window is being set up. Reading the
// font configuration and listing the fonts is the largest single cost of a window's first
// text; started early, the UI thread finds it done when its first label asks for a font, or
// waits only for the rest (the font database may be used from any thread). Needs the
// application object; waits for the thread when destroyed.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    // A thread of Qt's own: it runs nothing but Qt's font loading.
    std::unique_ptr<QThread> m_thread;
};

}  // namespace vantor
