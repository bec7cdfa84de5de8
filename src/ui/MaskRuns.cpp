/*
 * Turns mask rows into one-pixel-high rectangles, one for each run of pixels that are not the
 * transparent colour, from 32-bit or one-bit rows. MaskBands gathers these runs row by row. When a
 * row's runs match the band above it exactly, it stretches that band downward instead of adding
 * new rectangles. Rows must be added top to bottom, one after another, and Take() hands over the
 * rectangles and resets the band so that a later batch starts its own.
 */
#include "ui/MaskRuns.h"

#include <utility>

namespace vantor {

void AppendMaskRowRuns(std::span<const uint32_t> row, int y, std::vector<QRect>& runs) {
    const int width = static_cast<int>(row.size());
    int x = 0;
    while (x < width) {
        // Alpha is masked off, so only the RGB part is compared: in a row white, red, red, white,
        // the run is (1, y, 2 wide, 1 high).
        while (x < width && (row[x] & 0xFFFFFF) == kMaskTransparentColour) {
            ++x;
        }
        const int start = x;
        while (x < width && (row[x] & 0xFFFFFF) != kMaskTransparentColour) {
            ++x;
        }
        if (x > start) {
            runs.emplace_back(start, y, x - start, 1);
        }
    }
}

void AppendOneBitRowRuns(std::span<const uint8_t> bits, int width, int transparentBit, int y,
                         std::vector<QRect>& runs) {
    // A byte that is all transparent has every bit equal to transparentBit; the solid byte is its
    // complement.
    const uint8_t clearByte = transparentBit ? 0xFF : 0x00;
    const uint8_t solidByte = static_cast<uint8_t>(~clearByte);
    const auto opaque = [&](int x) {
        // Bits are read most significant first: x = 10 reads byte 1, shifted right by 7 − 2 = 5.
        return ((bits[static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1) != transparentBit;
    };
    // Whether the eight pixels from x on are all `byte`'s: x starts a byte that lies in the row.
    const auto wholeByte = [&](int x, uint8_t byte) {
        // Jumps of eight happen only on byte boundaries inside the row, so the padding bits of a
        // last partial byte are tested one by one and never counted.
        return (x & 7) == 0 && x + 8 <= width && bits[static_cast<std::size_t>(x >> 3)] == byte;
    };
    int x = 0;
    while (x < width) {
        while (x < width && !opaque(x)) x += wholeByte(x, clearByte) ? 8 : 1;
        const int start = x;
        while (x < width && opaque(x)) x += wholeByte(x, solidByte) ? 8 : 1;
        if (x > start) {
            runs.emplace_back(start, y, x - start, 1);
        }
    }
}

void MaskBands::AddRow(std::span<const uint32_t> row, int y) {
    const std::size_t start = m_rects.size();
    AppendMaskRowRuns(row, y, m_rects);
    MergeRow(start, y);
}

void MaskBands::AddOneBitRow(std::span<const uint8_t> bits, int width, int transparentBit, int y) {
    const std::size_t start = m_rects.size();
    AppendOneBitRowRuns(bits, width, transparentBit, y, m_rects);
    MergeRow(start, y);
}

void MaskBands::MergeRow(std::size_t start, int y) {
    const std::size_t count = m_rects.size() - start;
    // A merge needs an existing band, the same number of runs, and a band ending on the row just
    // above. For example, a band with bottom 4 followed by row 5 with equal runs grows to bottom
    // 5. An empty row leaves the band's bottom behind, so the next row starts a new band.
    if (m_haveBand && count == start - m_bandStart && m_rects[m_bandStart].bottom() == y - 1) {
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i) {
            const QRect& above = m_rects[m_bandStart + i];
            const QRect& here = m_rects[start + i];
            same = above.left() == here.left() && above.width() == here.width();
        }
        if (same) {
            for (std::size_t i = m_bandStart; i < start; ++i) {
                m_rects[i].setBottom(y);
            }
            // The row's own runs are dropped once the band has taken them in.
            m_rects.resize(start);
            return;
        }
    }
    // An empty row does not replace the band, so m_bandStart always points at rectangles.
    if (count > 0) {
        m_bandStart = start;
        m_haveBand = true;
    }
}

std::vector<QRect> MaskBands::Take() {
    // Without this reset, the next row would try to grow rectangles that were already handed over.
    m_haveBand = false;
    m_bandStart = 0;
    return std::exchange(m_rects, {});
}

}  // namespace vantor
