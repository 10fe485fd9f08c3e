// Every thermal document (sale receipt, due statement, Z report, test page, slips) is laid out as a
// ReceiptDoc: a paper width, text lines already set in fixed-width columns, and an optional QR payload.
// renderEscPos turns any document into the byte stream every printer transport sends. Layout code never
// writes printer commands: centring and alignment are spaces, so a document also shows on screen.
//
// A line of 7-bit ASCII goes out as text; a line holding any other character (Bengali, the taka sign, an
// em dash, an accented letter) goes out whole as a raster image drawn by the active raster renderer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tavro {

struct RasterBitmap;

enum class ReceiptWidth { mm58 = 0, mm80 = 1 };

// "ReceiptWidth.mm58", "ReceiptWidth.mm80".
QString toString(ReceiptWidth width);

// What depends on the paper width.
struct ReceiptWidthChars {
  // Characters per line: 32 or 48. Every layout takes its column count from here.
  static int cols(ReceiptWidth width) { return width == ReceiptWidth::mm80 ? 48 : 32; }
  // Raster dots per line: 384 or 576.
  static int rasterDots(ReceiptWidth width) { return width == ReceiptWidth::mm80 ? 576 : 384; }
  // QR module size: 4 or 6 dots.
  static int qrModuleSize(ReceiptWidth width) { return width == ReceiptWidth::mm80 ? 6 : 4; }
};

struct ReceiptDoc {
  ReceiptWidth width = ReceiptWidth::mm80;
  // Printed top to bottom. An entry may hold a line feed (a row wrapped in two); it stays one unit.
  QStringList lines;
  // Empty means no QR code.
  QString qrUrl;

  // The lines joined with "\n": the on-screen preview and plain-text copy.
  QString asText() const { return lines.join(QLatin1Char('\n')); }

  bool operator==(const ReceiptDoc &other) const = default;
};

// Keeps every code point of 32 and above, and tab and line feed; drops carriage return, escape and every
// other control character, so no user, setting or server text can cut paper or kick the drawer. Every
// layout passes outside texts through it.
QString sanitizeForEscPos(const QString &text);

// The QR payload as the printer stores it: one byte per character. A character outside ISO-8859-1 is
// written percent-encoded as UTF-8, so a link with such a character still prints (and still opens); so is
// every control character (C0, DEL and C1), so no byte of a link is ever a printer command.
QByteArray escPosQrPayloadBytes(const QString &payload);

// The most a QR code holds in byte mode at error correction M (version 40): 2,331 bytes. The store
// command's 2-byte length stays far below its limit.
inline constexpr qsizetype kEscPosQrMaxPayloadBytes = 2331;
// Whether the payload's bytes fit one QR code (and so one store command).
bool escPosQrFits(const QString &payload);

// GS ( k: model 2, module size (clamped to 1..16), error correction M, store the payload, print. Empty
// for a payload that does not fit one QR code: the code is left out, never sent with a wrapped length.
QByteArray escPosQr(const QString &payload, int moduleSize);

// Rows of one raster command at most: taller images go as several commands, one under the other.
inline constexpr int kEscPosRasterMaxRows = 2048;

// GS v 0: normal density, bytes per row and rows as 16-bit little-endian values, then the image. Rows are
// cut to `maxDots` (the paper's raster width) and images taller than kEscPosRasterMaxRows go in bands;
// each command carries exactly the bytes its fields announce (missing bytes are white), so no byte of an
// image is ever read as a command. Empty for an image without dots.
QByteArray escPosRaster(const RasterBitmap &bitmap, int maxDots = 576);

// The whole job, built in memory: initialise, code table 16, each line (text or raster) with its line
// feed, the QR block when there is a payload that fits one code, feed four lines, partial cut. Lines render one after the
// other; an error of the renderer propagates. Completes at once with the stub and canvas renderers.
QCoro::Task<QByteArray> renderEscPos(ReceiptDoc doc);

}  // namespace tavro
