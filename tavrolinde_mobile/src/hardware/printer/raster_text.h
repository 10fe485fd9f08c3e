// Receipt lines that a printer's own fonts cannot print (Bengali, the taka sign, typographic dashes) go to
// the printer as 1-bit images. A raster text renderer draws one such line at the paper's raster width;
// the receipt writer asks the process-wide active renderer for every non-ASCII line.
#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

// A packed 1-bit image: row after row from the top, (width + 7) / 8 bytes a row, the most significant bit
// of a byte the leftmost dot, a set bit a black dot.
struct RasterBitmap {
  int width = 0;
  int height = 0;
  QByteArray bytes;

  // Width 0, height 0 and no bytes: the writer sends no image for it, only the line feed.
  static RasterBitmap empty() { return {}; }
  bool isPrintable() const { return width > 0 && height > 0 && !bytes.isEmpty(); }
  int bytesPerRow() const { return (width + 7) / 8; }
  // Whether the dot at (x, y) is black; false outside the image.
  bool dotAt(int x, int y) const;

  bool operator==(const RasterBitmap &other) const = default;
};

class RasterTextRenderer {
 public:
  virtual ~RasterTextRenderer() = default;
  // One receipt line drawn at `widthDots`. Never throws: every failure answers the empty bitmap.
  virtual QCoro::Task<RasterBitmap> render(QString text, int widthDots) const = 0;
};

// Draws a fixed pattern per code point without any font, so that texts give different, predictable
// bitmaps before the canvas renderer is installed and in headless use: a 16-dot block per code point,
// 24 rows high, as many blocks as fit before the last 8 dots.
class StubRasterTextRenderer final : public RasterTextRenderer {
 public:
  QCoro::Task<RasterBitmap> render(QString text, int widthDots) const override;
  static RasterBitmap draw(const QString &text, int widthDots);
};

// RGBA pixels (4 bytes a pixel, row after row) packed to one bit per dot: a pixel whose luminance
// (30 R + 59 G + 11 B) / 100 is below 128 is black. Alpha is not looked at; pixels beyond the data stay
// white.
RasterBitmap packToOneBpp(const uchar *rgba, qsizetype size, int width, int height);

// The renderer that renderEscPos uses: a stub until start-up installs the canvas renderer after the fonts
// are registered. Written once at start-up, only read afterwards (tests swap it with the scoped override).
std::shared_ptr<const RasterTextRenderer> activeRasterRenderer();
void setActiveRasterRenderer(std::shared_ptr<const RasterTextRenderer> renderer);

// Installs a renderer for the life of the object and puts the previous one back.
class ScopedRasterRendererOverride {
 public:
  explicit ScopedRasterRendererOverride(std::shared_ptr<const RasterTextRenderer> renderer);
  ~ScopedRasterRendererOverride();
  ScopedRasterRendererOverride(const ScopedRasterRendererOverride &) = delete;
  ScopedRasterRendererOverride &operator=(const ScopedRasterRendererOverride &) = delete;

 private:
  std::shared_ptr<const RasterTextRenderer> previous_;
};

}  // namespace tavro
