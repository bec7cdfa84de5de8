#include "ui/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace vantor {

FontWarmUp::FontWarmUp()
    : m_thread(QThread::create([] {
          // The font list, then the fallbacks of the application font for Latin text (key
          // names in every language), which are kept for every thread.
          QFontDatabase::families();
          QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Esc F1"));
      })) {
    m_thread->start();
}

FontWarmUp::~FontWarmUp() { m_thread->wait(); }

}  // namespace vantor
