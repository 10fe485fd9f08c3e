/*
 * Encodes a text with ZXing and copies the matrix into a plain list, so callers handle no ZXing
 * types and get an empty optional where ZXing throws.
 */
#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace tavro {

std::optional<QrModules> qrModules(const QString &text) {
  if (text.isEmpty()) return std::nullopt;
  bool latin1 = true;
  // A single character above U+00FF switches the whole text to UTF-8.
  for (const QChar c : text) latin1 = latin1 && c.unicode() <= 0xFF;
  try {
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // The writer's 0..8 scale: 4 is level M.
    writer.setEccLevel(4).setMargin(0).setEncoding(latin1 ? ZXing::CharacterSet::ISO8859_1 : ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdString(), 0, 0);
    if (matrix.width() < 1 || matrix.width() != matrix.height()) return std::nullopt;
    QrModules out;
    out.size = matrix.width();
    out.dark.reserve(qsizetype(out.size) * out.size);
    for (int y = 0; y < out.size; ++y) {
      // Appended row by row, because isDark looks a module up at y * size + x.
      for (int x = 0; x < out.size; ++x) out.dark.append(matrix.get(x, y));
    }
    return out;
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

}  // namespace tavro
