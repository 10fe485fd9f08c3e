/*
 * Turns a ReceiptDoc into one ESC/POS byte stream. renderEscPos strips control characters from
 * each line, sends it as text or as a raster image, then adds the QR block and the cut. Both kinds
 * of binary block announce their length in 16-bit fields, so the helpers keep the data and those
 * fields in step; a mismatch would make the printer read image or link bytes as commands.
 */
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"

#include "tavrolinde_mobile/src/hardware/printer/raster_text.h"

#include <QStringView>

namespace tavro {

namespace receipt_doc_detail {

// Low byte first: 2334 (0x091E) goes out as 1E 09.
void appendUint16(QByteArray &out, int value) {
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

// DEL counts with the characters above it: it is a control character, never a byte of text.
bool isAsciiLine(QStringView line) {
  for (const QChar c : line) {
    // Tab and line feed pass, so an ASCII entry wrapped in two still goes out as text.
    if (c.unicode() >= 127) return false;
  }
  return true;
}

}  // namespace receipt_doc_detail

QString toString(ReceiptWidth width) {
  return width == ReceiptWidth::mm80 ? QStringLiteral("ReceiptWidth.mm80") : QStringLiteral("ReceiptWidth.mm58");
}

QString sanitizeForEscPos(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Works on UTF-16 units; surrogates lie far above 32, so characters outside the basic plane
    // survive whole. DEL is kept here too, and isAsciiLine then sends its line to the raster path.
    if (u >= 32 || u == u'\t' || u == u'\n') out.append(c);
  }
  return out;
}

QByteArray escPosQrPayloadBytes(const QString &payload) {
  QByteArray out;
  out.reserve(payload.size());
  for (const char32_t c : QStringView(payload).toUcs4()) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (c <= 0xFF && !control) {
      out.append(char(c));
      continue;
    }
    // The Bengali letter U+0985 becomes the nine characters %E0%A6%85, and a line feed becomes
    // %0A.
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    out.append(utf8.toPercentEncoding());
  }
  return out;
}

bool escPosQrFits(const QString &payload) {
  // Measured after escaping, so one Bengali letter counts as nine bytes towards the limit.
  const qsizetype size = escPosQrPayloadBytes(payload).size();
  return size > 0 && size <= kEscPosQrMaxPayloadBytes;
}

QByteArray escPosQr(const QString &payload, int moduleSize) {
  const int size = qBound(1, moduleSize, 16);
  const QByteArray data = escPosQrPayloadBytes(payload);
  if (data.isEmpty() || data.size() > kEscPosQrMaxPayloadBytes) return {};
  QByteArray out;
  out.append("\x1D\x28\x6B\x04\x00\x31\x41\x32\x00", 9);
  out.append("\x1D\x28\x6B\x03\x00\x31\x43", 7);
  out.append(char(size));
  out.append("\x1D\x28\x6B\x03\x00\x31\x45\x31", 8);
  out.append("\x1D\x28\x6B", 3);
  // The announced length also covers the three bytes that precede the data: a payload of 100 bytes
  // announces 103.
  receipt_doc_detail::appendUint16(out, int(data.size()) + 3);
  out.append("\x31\x50\x30", 3);
  out.append(data);
  out.append("\x1D\x28\x6B\x03\x00\x31\x51\x30", 8);
  return out;
}

QByteArray escPosRaster(const RasterBitmap &bitmap, int maxDots) {
  const int sourcePerRow = bitmap.bytesPerRow();
  // Cut to whole bytes: an image 400 dots wide has 50 bytes a row, of which 48 go out when maxDots
  // is 384.
  const int perRow = qMin(sourcePerRow, qMax(1, maxDots) / 8);
  if (perRow < 1 || bitmap.height < 1) return {};
  QByteArray out;
  // An image of 5000 rows goes out as bands of 2048, 2048 and 904.
  for (int top = 0; top < bitmap.height; top += kEscPosRasterMaxRows) {
    const int rows = qMin(kEscPosRasterMaxRows, bitmap.height - top);
    out.append("\x1D\x76\x30\x00", 4);
    receipt_doc_detail::appendUint16(out, perRow);
    receipt_doc_detail::appendUint16(out, rows);
    if (perRow == sourcePerRow && bitmap.bytes.size() == qsizetype(sourcePerRow) * bitmap.height) {
      // The renderers' own images: exactly what the fields say, in one piece.
      out.append(bitmap.bytes.mid(qsizetype(top) * perRow, qsizetype(rows) * perRow));
      continue;
    }
    for (int y = top; y < top + rows; ++y) {
      // Steps by the source's row length even when fewer bytes are sent, otherwise every row after
      // the first would start in the wrong place.
      const qsizetype start = qsizetype(y) * sourcePerRow;
      const QByteArray row = bitmap.bytes.mid(start, qMin<qsizetype>(perRow, qMax<qsizetype>(0, bitmap.bytes.size() - start)));
      out.append(row);
      if (row.size() < perRow) out.append(QByteArray(perRow - row.size(), '\0'));
    }
  }
  return out;
}

QCoro::Task<QByteArray> renderEscPos(ReceiptDoc doc) {
  // Holding the pointer keeps one renderer alive for the whole job, even if the active one is
  // replaced while a line is being drawn.
  const std::shared_ptr<const RasterTextRenderer> renderer = activeRasterRenderer();
  const int dots = ReceiptWidthChars::rasterDots(doc.width);
  QByteArray out("\x1B\x40\x1B\x74\x10", 5);
  for (const QString &entry : doc.lines) {
    // Control characters never reach the printer from a text line, whoever built the document.
    const QString line = sanitizeForEscPos(entry);
    if (receipt_doc_detail::isAsciiLine(line)) {
      out.append(line.toLatin1());
    } else {
      const RasterBitmap bitmap = co_await renderer->render(line, dots);
      if (bitmap.isPrintable()) out.append(escPosRaster(bitmap, dots));
    }
    // Sent after an image as well, and also when nothing could be drawn, so a failed line leaves a
    // gap and the rest still prints.
    out.append('\n');
  }
  // A link longer than one code holds prints without its code.
  if (const QByteArray qr = escPosQr(doc.qrUrl, ReceiptWidthChars::qrModuleSize(doc.width)); !qr.isEmpty()) {
    // The QR code is the one part centred by a printer command; left alignment is restored right
    // after it.
    out.append("\x1B\x61\x01", 3);
    out.append(qr);
    out.append("\x1B\x61\x00", 3);
    out.append('\n');
  }
  out.append("\x1B\x64\x04\x1D\x56\x42\x00", 7);
  co_return out;
}

}  // namespace tavro
