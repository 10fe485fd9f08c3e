/*
 * Holds the process-wide line renderer, the font-free stub it starts with, and the packing of RGBA
 * pixels into 1-bit rows. Getter, setter and scoped override all go through one slot, which never
 * becomes null.
 */
#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"

#include <QStringView>

#include <utility>

namespace tavro {

namespace raster_text_detail {

// Handed out by reference so that the setter and the scoped override can replace the renderer in
// place. The stub is created on first use.
std::shared_ptr<const RasterTextRenderer> &activeSlot() {
  static std::shared_ptr<const RasterTextRenderer> slot = std::make_shared<const StubRasterTextRenderer>();
  return slot;
}

}  // namespace raster_text_detail

bool RasterBitmap::dotAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // In an image 384 dots wide (48 bytes a row), dot (10, 2) is in byte 2 * 48 + 1 = 97, at bit 7 -
  // 2 = 5.
  const qsizetype index = qsizetype(y) * bytesPerRow() + x / 8;
  if (index >= bytes.size()) return false;
  return (uchar(bytes[index]) >> (7 - x % 8)) & 1;
}

QCoro::Task<RasterBitmap> StubRasterTextRenderer::render(QString text, int widthDots) const {
  co_return draw(text, widthDots);
}

RasterBitmap StubRasterTextRenderer::draw(const QString &text, int widthDots) {
  // Rounded up to whole bytes, and the bitmap takes the rounded width: 380 dots give 48 bytes a
  // row and a width of 384.
  const int perRow = widthDots > 0 ? (widthDots + 7) / 8 : 0;
  RasterBitmap out;
  out.width = perRow * 8;
  out.height = 24;
  out.bytes = QByteArray(qsizetype(24) * perRow, '\0');
  const qsizetype count = out.bytes.size();
  int x = 0;
  for (const char32_t c : QStringView(text).toUcs4()) {
    if (x >= widthDots - 8) break;
    // The forced top bit gives both bytes at least one black dot, so even a space leaves a visible
    // block.
    const uchar low = uchar((c % 256) | 0x80);
    const uchar high = uchar(((c / 256) % 256) | 0x80);
    for (int r = 4; r <= 19; ++r) {
      const qsizetype i = qsizetype(r) * perRow + x / 8;
      if (i + 1 >= count) continue;
      const bool even = r % 2 == 0;
      out.bytes[i] = char(uchar(out.bytes[i]) | (even ? high : low));
      out.bytes[i + 1] = char(uchar(out.bytes[i + 1]) | (even ? low : high));
    }
    x += 16;
  }
  return out;
}

RasterBitmap packToOneBpp(const uchar *rgba, qsizetype size, int width, int height) {
  if (width < 1 || height < 1) return RasterBitmap::empty();
  RasterBitmap out;
  out.width = width;
  out.height = height;
  const int perRow = out.bytesPerRow();
  out.bytes = QByteArray(qsizetype(height) * perRow, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const qsizetype p = (qsizetype(y) * width + x) * 4;
      // Tests the blue byte, the last one read, so a short buffer is never read past its end.
      if (p + 2 >= size) continue;
      // The weights add up to 100, which keeps the result within 0..255. Pure red gives 76 and
      // turns black; pure green gives 150 and stays white.
      const int luminance = (30 * rgba[p] + 59 * rgba[p + 1] + 11 * rgba[p + 2]) / 100;
      if (luminance < 128) {
        const qsizetype i = qsizetype(y) * perRow + x / 8;
        out.bytes[i] = char(uchar(out.bytes[i]) | (1u << (7 - x % 8)));
      }
    }
  }
  return out;
}

std::shared_ptr<const RasterTextRenderer> activeRasterRenderer() { return raster_text_detail::activeSlot(); }

void setActiveRasterRenderer(std::shared_ptr<const RasterTextRenderer> renderer) {
  // A null renderer is ignored, which lets callers use the active one without a check.
  if (renderer) raster_text_detail::activeSlot() = std::move(renderer);
}

// The previous renderer is saved before the new one goes in. Nested overrides must end in reverse
// order, or an outer renderer is put back too early.
ScopedRasterRendererOverride::ScopedRasterRendererOverride(std::shared_ptr<const RasterTextRenderer> renderer)
    : previous_(raster_text_detail::activeSlot()) {
  setActiveRasterRenderer(std::move(renderer));
}

ScopedRasterRendererOverride::~ScopedRasterRendererOverride() { raster_text_detail::activeSlot() = previous_; }

}  // namespace tavro
