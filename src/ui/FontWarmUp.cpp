#include "ui/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace vantor {

FontWarmUp::FontWarmUp()
    : m_thread(QThread::create([] {
          // The font list, then the application font's match and its fallbacks, which are
          // kept for every thread.
          QFontDatabase::families();
          QFontMetrics(QFont()).height();
      })) {
    m_thread->start();
}

FontWarmUp::~FontWarmUp() { m_thread->wait(); }

}  // namespace vantor
