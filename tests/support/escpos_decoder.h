// Reads an ESC/POS job back as a printer would and draws the paper: text in 12 × 24-dot cells on a
// 30-dot line pitch (48 columns on 576 dots, 32 on 384), raster images dot for dot, the QR code drawn
// from its stored data, feeds and the cut. A command the program never sends, or a control byte inside
// text, makes the decode fail, so a stray byte in a layout shows up as a failing test.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tavro::test {

struct DecodedReceipt {
  // Empty when the whole job was understood.
  QString error;
  // The printed paper, white with black dots (grey-scale).
  QImage paper;
  // One entry per printed row in order: the text of a text row, "" for a fed blank row, "[raster WxH]" for
  // an image and "[qr]" for a QR code.
  QStringList rows;
  // The data stored for each printed QR code, read as ISO-8859-1.
  QStringList qrPayloads;
  int rasterImages = 0;
  bool initialised = false;
  int codeTable = -1;
  bool cut = false;

  bool ok() const { return error.isEmpty(); }
};

DecodedReceipt decodeEscPos(const QByteArray &bytes, ReceiptWidth width);

// `<build>/gallery/<name>.png`, its folder made.
QString galleryPngPath(const QString &name);

// The QR code found in an image (the decoded paper), or an empty text.
QString readQrFromImage(const QImage &image);

}  // namespace tavro::test
