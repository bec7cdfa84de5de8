#pragma once

#include <QThread>

#include <memory>

namespace vantor {

// Loads the system's fonts on threads of their own while a window is being set up. Reading the
// font configuration and listing the fonts is the largest single cost of a window's first
// text; started early, the UI thread finds it done when its first label asks for a font, or
// waits only for the rest (fontconfig and Qt's font database may be used from any thread).
// Waits for its threads when destroyed.
class FontWarmUp {
public:
    // Starts reading the system's font configuration; needs no application object.
    FontWarmUp();
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Once the configuration is read, lists the fonts and matches the application font; call
    // it once the application object exists.
    void ListFonts();

private:
    // Threads of Qt's own: they run nothing but fontconfig's and Qt's font loading.
    std::unique_ptr<QThread> m_configuration;
    std::unique_ptr<QThread> m_fonts;
};

}  // namespace vantor
