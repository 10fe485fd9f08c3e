/*
 * Replays an ESC/POS byte stream on a model of the printer and returns the drawn paper with a log
 * of its rows. Decoder's run calls step until the bytes end or an error is recorded; step buffers
 * a text character or passes a command to escape or groupSeparator. Text waits in the buffer until
 * a feed or a cut prints it, whereas raster images and QR codes draw at once and fail if text is
 * waiting. All drawing goes through Paper, which tracks the current row and grows as needed.
 */
#include "tests/support/escpos_decoder.h"

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <cstring>

#include <ZXing/ReadBarcode.h>

namespace tavro::test {

namespace escpos_decoder_detail {

constexpr int kCellWidth = 12;
constexpr int kLinePitch = 30;
constexpr int kMarginRows = 24;

QFont decoderFont() {
  // The static makes the font register once per process. If the file cannot be loaded, a monospace
  // family is asked for instead, and its glyphs may not fill the cell exactly.
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TAVRO_DECODER_FONT_FILE));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QStringLiteral("monospace") : families.first();
  }();
  QFont font(family);
  font.setPixelSize(20);  // a 0.6 em advance: 12 dots, one cell
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The paper as it comes out of the printer: grows as rows are printed.
class Paper {
 public:
  explicit Paper(int widthDots) : width_(widthDots), image_(widthDots, 2048, QImage::Format_RGB32) {
    image_.fill(Qt::white);
  }

  int width() const { return width_; }
  int y() const { return y_; }
  void advance(int dots) { y_ += dots; }

  // Room is made first because growing ends the painter. A painter begun again has the default
  // font and pen, so callers set what they need on each use.
  QPainter &painterFor(int rows) {
    ensure(y_ + rows + kMarginRows);
    if (!painter_.isActive()) painter_.begin(&image_);
    return painter_;
  }

  QImage finish() {
    if (painter_.isActive()) painter_.end();
    ensure(y_ + kMarginRows);
    return image_.copy(0, 0, width_, y_ + kMarginRows).convertToFormat(QImage::Format_Grayscale8);
  }

  // Height at least doubles, so long jobs copy rarely: asking 2049 rows of 2048 gives 4096. The
  // painter has to end before the image it draws on is replaced.
  void ensure(int rows) {
    if (rows <= image_.height()) return;
    if (painter_.isActive()) painter_.end();
    QImage bigger(width_, qMax(rows, image_.height() * 2), QImage::Format_RGB32);
    bigger.fill(Qt::white);
    QPainter copy(&bigger);
    copy.drawImage(0, 0, image_);
    copy.end();
    image_ = bigger;
  }

 private:
  int width_;
  int y_ = 0;
  QImage image_;
  // Declared after the image so that it is destroyed first, while the image it may still be
  // painting on exists.
  QPainter painter_;
};

class Decoder {
 public:
  Decoder(const QByteArray &bytes, ReceiptWidth width)
      : bytes_(bytes), paper_(ReceiptWidthChars::rasterDots(width)), cols_(ReceiptWidthChars::cols(width)) {}

  // Each step moves pos_ forward or records an error, so the loop ends. The paper is finished
  // after a failure too and shows what was printed up to that point.
  DecodedReceipt run() {
    while (pos_ < bytes_.size() && out_.error.isEmpty()) step();
    if (out_.error.isEmpty() && !buffer_.isEmpty()) fail(QStringLiteral("text left unprinted at the end"));
    out_.paper = paper_.finish();
    return out_;
  }

 private:
  // Only the first error is kept, so a caller may report a broader one after need has failed and
  // "command cut short" still stands.
  void fail(const QString &why) {
    if (out_.error.isEmpty()) out_.error = QStringLiteral("at byte %1: %2").arg(pos_).arg(why);
  }

  // Counts from pos_, which during parsing is the command's lead byte: ESC a n needs 3.
  bool need(qsizetype count) {
    if (pos_ + count <= bytes_.size()) return true;
    fail(QStringLiteral("command cut short"));
    return false;
  }

  uchar at(qsizetype i) const { return uchar(bytes_[i]); }

  // Left edge in dots; content wider than the paper starts at 0. Eleven characters take 132 dots,
  // so centred on 384 they start at (384 - 132) / 2 = 126.
  int alignedX(int contentWidth) const {
    if (align_ == 1) return qMax(0, (paper_.width() - contentWidth) / 2);
    if (align_ == 2) return qMax(0, paper_.width() - contentWidth);
    return 0;
  }

  void printTextRow(const QString &row) {
    QPainter &p = paper_.painterFor(kLinePitch);
    p.setFont(decoderFont());
    p.setPen(Qt::black);
    // The monospaced face advances exactly one 12-dot cell per character.
    p.drawText(QPointF(alignedX(int(row.size()) * kCellWidth), paper_.y() + 21), row);
    out_.rows.append(row);
    paper_.advance(kLinePitch);
  }

  // LF: the buffer prints (wrapped at the column count), or an empty buffer feeds one blank row.
  void lineFeed() {
    if (buffer_.isEmpty()) {
      out_.rows.append(QString());
      paper_.advance(kLinePitch);
      return;
    }
    // With 32 columns, exactly 32 characters give one row and no blank row after it; 33 give two.
    for (qsizetype i = 0; i < buffer_.size(); i += cols_) printTextRow(buffer_.mid(i, cols_));
    buffer_.clear();
  }

  void raster() {
    if (!need(8)) return;
    const uchar mode = at(pos_ + 3);
    // Both sizes come low byte first: 30 00 18 00 means 48 bytes, or 384 dots, per row and 24
    // rows.
    const int perRow = at(pos_ + 4) | (at(pos_ + 5) << 8);
    const int rows = at(pos_ + 6) | (at(pos_ + 7) << 8);
    if (mode != 0) return fail(QStringLiteral("raster mode %1").arg(mode));
    if (!buffer_.isEmpty()) return fail(QStringLiteral("raster image inside a text line"));
    if (perRow * 8 > paper_.width()) return fail(QStringLiteral("raster image wider than the paper"));
    pos_ += 8;
    if (!need(qsizetype(perRow) * rows)) return;
    // The job's own bits as a 1-bit image: most significant bit leftmost, a set bit black.
    QImage image(perRow * 8, rows, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < rows; ++y) {
      // Copied row by row because QImage pads scan lines to a multiple of four bytes, while the
      // job's rows are packed.
      memcpy(image.scanLine(y), bytes_.constData() + pos_ + qsizetype(y) * perRow, size_t(perRow));
    }
    paper_.painterFor(rows).drawImage(alignedX(perRow * 8), paper_.y(), image);
    pos_ += qsizetype(perRow) * rows;
    paper_.advance(rows);
    out_.rows.append(QStringLiteral("[raster %1x%2]").arg(perRow * 8).arg(rows));
    ++out_.rasterImages;
  }

  void qrFunction() {
    if (!need(5)) return;
    // The length counts all that follows it, symbol type and function included: 03 00 31 43 06
    // holds three bytes and sets the module size to 6.
    const int length = at(pos_ + 3) | (at(pos_ + 4) << 8);
    if (!need(5 + qsizetype(length)) || length < 2) return fail(QStringLiteral("GS ( k without a function"));
    const QByteArray data = bytes_.mid(pos_ + 5, length);
    pos_ += 5 + length;
    if (uchar(data[0]) != 0x31) return fail(QStringLiteral("GS ( k symbol type %1").arg(uchar(data[0])));
    switch (uchar(data[1])) {
      case 0x41: return;  // model
      case 0x43: moduleSize_ = data.size() > 2 ? uchar(data[2]) : 3; return;
      case 0x45: return;  // error correction
      case 0x50:
        if (data.size() < 3 || uchar(data[2]) != 0x30) return fail(QStringLiteral("QR store without 0x30"));
        qrData_ = data.mid(3);
        return;
      case 0x51: return printQr();
      default: return fail(QStringLiteral("GS ( k function %1").arg(uchar(data[1])));
    }
  }

  // Uses the data and module size stored by earlier commands; both stay set, so a second print
  // command repeats the code. For 25 modules of 4 dots, the side is 100 and the blank bands above
  // and below are 16 each, 132 rows in all.
  void printQr() {
    if (!buffer_.isEmpty()) return fail(QStringLiteral("QR code inside a text line"));
    const QString payload = QString::fromLatin1(qrData_);
    const std::optional<QrModules> modules = qrModules(payload);
    if (!modules) return fail(QStringLiteral("QR data cannot be encoded"));
    const int m = qMax(1, moduleSize_);
    const int side = modules->size * m;
    const int quiet = 4 * m;
    QPainter &p = paper_.painterFor(side + 2 * quiet);
    paper_.advance(quiet);
    const int x0 = alignedX(side);
    for (int y = 0; y < modules->size; ++y) {
      for (int x = 0; x < modules->size; ++x) {
        if (modules->isDark(x, y)) p.fillRect(x0 + x * m, paper_.y() + y * m, m, m, Qt::black);
      }
    }
    paper_.advance(side + quiet);
    out_.rows.append(QStringLiteral("[qr]"));
    out_.qrPayloads.append(payload);
  }

  // Marks the cut as a dashed line halfway down one 30-dot row. It sets a flag but adds no entry
  // to rows.
  void cut() {
    QPainter &p = paper_.painterFor(kLinePitch);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(0, paper_.y() + kLinePitch / 2, paper_.width(), paper_.y() + kLinePitch / 2);
    paper_.advance(kLinePitch);
    out_.cut = true;
  }

  void step() {
    const uchar b = at(pos_);
    if (b == 0x0A) {
      ++pos_;
      return lineFeed();
    }
    if (b == 0x09) {  // HT: to the next multiple of eight columns
      ++pos_;
      // At least one space is added: after one character a tab adds 7, and at column 8 it goes on
      // to 16.
      do buffer_.append(QLatin1Char(' '));
      while (buffer_.size() % 8 != 0);
      return;
    }
    if (b == 0x1B) return escape();
    if (b == 0x1D) return groupSeparator();
    // LF, HT, ESC and GS are taken above, so whatever else lies outside 0x20 to 0x7E is an error.
    if (b < 0x20 || b >= 0x7F) return fail(QStringLiteral("control or non-ASCII byte 0x%1 in text").arg(b, 2, 16, QLatin1Char('0')));
    buffer_.append(QLatin1Char(char(b)));
    ++pos_;
  }

  void escape() {
    if (!need(2)) return;
    const uchar c = at(pos_ + 1);
    switch (c) {
      case 0x40:  // ESC @
        pos_ += 2;
        out_.initialised = true;
        align_ = 0;
        buffer_.clear();
        return;
      case 0x74:  // ESC t n
        if (!need(3)) return;
        // Recorded only: text is limited to printable ASCII, so no code table is applied to it.
        out_.codeTable = at(pos_ + 2);
        pos_ += 3;
        return;
      case 0x61: {  // ESC a n
        if (!need(3)) return;
        const uchar n = at(pos_ + 2);
        if (n > 2 && (n < 0x30 || n > 0x32)) return fail(QStringLiteral("ESC a %1").arg(n));
        // Numbers and ASCII digits both work: 1 and 0x31 each leave 1, centred.
        align_ = n % 0x30;
        pos_ += 3;
        return;
      }
      case 0x64: {  // ESC d n: print the buffer, feed n rows
        if (!need(3)) return;
        const int n = at(pos_ + 2);
        pos_ += 3;
        // Waiting text uses a feed of its own, which empties the buffer, so the loop then adds n
        // blank rows.
        if (!buffer_.isEmpty()) lineFeed();
        for (int i = 0; i < n; ++i) lineFeed();
        return;
      }
      case 0x70:  // ESC p m t1 t2: drawer pulse
        if (!need(5)) return;
        pos_ += 5;
        out_.rows.append(QStringLiteral("[drawer]"));
        return;
      default: return fail(QStringLiteral("unknown command ESC 0x%1").arg(c, 2, 16, QLatin1Char('0')));
    }
  }

  void groupSeparator() {
    if (!need(2)) return;
    const uchar c = at(pos_ + 1);
    if (c == 0x76) {
      if (!need(3) || at(pos_ + 2) != 0x30) return fail(QStringLiteral("GS v without 0"));
      return raster();
    }
    if (c == 0x28) {
      if (!need(3) || at(pos_ + 2) != 0x6B) return fail(QStringLiteral("GS ( other than k"));
      return qrFunction();
    }
    if (c == 0x56) {  // GS V m [n]
      if (!need(3)) return;
      const uchar m = at(pos_ + 2);
      if (m == 0x41 || m == 0x42) {
        if (!need(4)) return;
        pos_ += 4;
      } else if (m == 0x00 || m == 0x01 || m == 0x30 || m == 0x31) {
        pos_ += 3;
      } else {
        return fail(QStringLiteral("GS V %1").arg(m));
      }
      // Waiting text has to come out above the cut line.
      if (!buffer_.isEmpty()) lineFeed();
      return cut();
    }
    fail(QStringLiteral("unknown command GS 0x%1").arg(c, 2, 16, QLatin1Char('0')));
  }

  const QByteArray bytes_;
  Paper paper_;
  const int cols_;
  qsizetype pos_ = 0;
  QString buffer_;
  int align_ = 0;
  int moduleSize_ = 3;
  QByteArray qrData_;
  DecodedReceipt out_;
};

}  // namespace escpos_decoder_detail

DecodedReceipt decodeEscPos(const QByteArray &bytes, ReceiptWidth width) {
  return escpos_decoder_detail::Decoder(bytes, width).run();
}

QString galleryPngPath(const QString &name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString readQrFromImage(const QImage &image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  // The view only points at the pixels of grey, which must outlive the read. The line stride is
  // passed because QImage may pad its rows.
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                              int(grey.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryRotate(false);  // paper comes out upright
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

}  // namespace tavro::test
