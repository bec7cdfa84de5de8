#include "ui/FontWarmUp.h"

#include "ui/SkinLook.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

namespace vantor {

FontWarmUp::FontWarmUp() : m_configuration(QThread::create([] { FcInit(); })) {
    m_configuration->start();
}

FontWarmUp::~FontWarmUp() {
    if (m_fonts) m_fonts->wait();
    m_configuration->wait();
}

void FontWarmUp::ListFonts() {
    if (m_fonts) return;
    m_fonts.reset(QThread::create([this] {
        // Qt reads the configuration itself when it finds none; here it takes the one read.
        m_configuration->wait();
        // The font list, then the fallbacks for Latin text (key names in every language), which
        // are kept for every thread: of the application font, the skins' labels and their
        // buttons' texts.
        QFontDatabase::families();
        const QFont fonts[] = {QFont(), QFont(look::kFont, 9),
                               ButtonTextFont(look::kFont, 12, false)};
        for (const QFont& font : fonts) {
            QFontMetrics(font).horizontalAdvance(QStringLiteral("Esc F1"));
        }
    }));
    m_fonts->start();
}

}  // namespace vantor
