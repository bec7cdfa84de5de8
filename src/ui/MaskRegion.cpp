#include "ui/MaskRegion.h"

#include "ui/MaskRuns.h"

#include <optional>
#include <vector>

namespace vantor {

namespace {

constexpr std::size_t kBatch = 2000;

void UniteBatch(QRegion& region, MaskBands& bands) {
    const std::vector<QRect> rects = bands.Take();
    if (rects.empty()) {
        return;
    }
    // Sorted by band, then left to right, never overlapping: the form a region is made of.
    QRegion batch;
    batch.setRects(rects.data(), static_cast<int>(rects.size()));
    region |= batch;
}

bool IsTransparent(QRgb colour) { return (colour & 0xFFFFFF) == kMaskTransparentColour; }

// The bit value of a two-colour picture's transparent pixels, when exactly one of its two
// colours is the transparent one.
std::optional<int> TransparentBit(const QImage& mask) {
    if (mask.format() != QImage::Format_Mono || mask.colorCount() != 2) return std::nullopt;
    const bool first = IsTransparent(mask.color(0)), second = IsTransparent(mask.color(1));
    if (first == second) return std::nullopt;
    return first ? 0 : 1;
}

// The region of `height` rows that `addRow` gives one by one, united a batch at a time.
template <typename AddRow>
QRegion RegionOfRows(int height, const AddRow& addRow) {
    QRegion region;
    MaskBands bands;
    for (int y = 0; y < height; ++y) {
        addRow(bands, y);
        if (bands.Size() >= kBatch) {
            UniteBatch(region, bands);
        }
    }
    UniteBatch(region, bands);
    return region;
}

}  // namespace

QRegion RegionFromMask(const QImage& mask) {
    // A one-bit mask (as a two-colour PNG or BMP decodes) is read as it is, a byte for eight
    // pixels, rather than widened to 32 bits a pixel first.
    if (const std::optional<int> transparentBit = TransparentBit(mask)) {
        const auto lineBytes = static_cast<std::size_t>((mask.width() + 7) / 8);
        return RegionOfRows(mask.height(), [&](MaskBands& bands, int y) {
            bands.AddOneBitRow({mask.constScanLine(y), lineBytes}, mask.width(), *transparentBit,
                               y);
        });
    }
    const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
    return RegionOfRows(pixels.height(), [&](MaskBands& bands, int y) {
        const auto* line = reinterpret_cast<const uint32_t*>(pixels.constScanLine(y));
        bands.AddRow({line, static_cast<std::size_t>(pixels.width())}, y);
    });
}

}  // namespace vantor
