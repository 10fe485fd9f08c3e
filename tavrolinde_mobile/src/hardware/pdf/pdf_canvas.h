// Where every PDF of the program is drawn: a cairo PDF surface, with text shaped and broken into lines by
// Pango. Each shaped cluster is written with the characters it stands for, so a Bengali word with vowel
// signs and conjuncts reads back, copies and searches as it was typed. What is measured here (line breaks,
// widths, heights) is exactly what is drawn. Sizes are PDF points, the origin the page's top left.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace tavro::pdf {

// A paragraph shaped and broken into lines, ready to be drawn (cheap to copy: the lines are shared).
class PdfShapedText {
 public:
  PdfShapedText() = default;
  qreal height() const { return height_; }
  // The widest line's width.
  qreal naturalWidth() const { return naturalWidth_; }
  // The text of each line as it was broken.
  QStringList lines() const;
  bool isNull() const { return !layout_; }

 private:
  friend class PdfTextEngine;
  friend class PdfCanvas;
  std::shared_ptr<void> layout_;
  qreal height_ = 0;
  qreal naturalWidth_ = 0;
  // Where the lines start in the width they were laid out for, when none of them wrapped.
  qreal offset_ = 0;
};

// Shapes text with the document's faces: the primary family, the Bengali one for what the first lacks. The
// bundled faces come from the program's resources; a family that is not there falls back to what is.
class PdfTextEngine {
 public:
  explicit PdfTextEngine(const PdfFontSet &fonts);
  ~PdfTextEngine();
  PdfTextEngine(const PdfTextEngine &) = delete;
  PdfTextEngine &operator=(const PdfTextEngine &) = delete;

  // The runs laid out `width` points wide (no wrapping when below 0). Line feeds start new lines; with
  // `singleLine` they become spaces and nothing wraps.
  PdfShapedText shape(const QList<TextRun> &runs, Align align, qreal width, bool singleLine = false) const;
  // The height of one line of the primary face in that style.
  qreal lineHeight(const TextStyle &style) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// One PDF document being drawn into `out`. Every failure of the surface or the device throws PdfWriteError.
class PdfCanvas {
 public:
  PdfCanvas(QIODevice *out, QSizeF pageSize, const QString &title);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas &) = delete;
  PdfCanvas &operator=(const PdfCanvas &) = delete;

  // Ends the page and starts the next one, of `pageSize` when given.
  void newPage(QSizeF pageSize = QSizeF());
  // Ends the last page and writes the document out.
  void finish();

  void save();
  void restore();
  void clip(const QRectF &rect);

  void fillRect(const QRectF &rect, const QColor &color);
  // All rectangles as one shape, so that neighbours leave no seam between them.
  void fillRects(const QList<QRectF> &rects, const QColor &color);
  // A rectangle stroked along its edges, the line centred on them.
  void strokeRect(const QRectF &rect, qreal lineWidth, const QColor &color);
  void fillRoundedRect(const QRectF &rect, qreal radius, const QColor &color);
  void strokeRoundedRect(const QRectF &rect, qreal radius, qreal lineWidth, const QColor &color);
  // The `source` part of the image scaled into `frame`.
  void drawImage(const QRectF &frame, const QImage &image, const QRectF &source);
  // The text with its first line's top left at `topLeft`.
  void drawText(const PdfShapedText &text, QPointF topLeft);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// While one is alive, every document written records the lines of text it draws, page by page: what a
// reader of the file must find there.
class ScopedPdfTextRecord {
 public:
  ScopedPdfTextRecord();
  ~ScopedPdfTextRecord();
  ScopedPdfTextRecord(const ScopedPdfTextRecord &) = delete;
  ScopedPdfTextRecord &operator=(const ScopedPdfTextRecord &) = delete;

  // One entry per document started, each a list of its pages' lines.
  const QList<QList<QStringList>> &documents() const { return documents_; }

 private:
  friend class PdfCanvas;
  QList<QList<QStringList>> documents_;
  ScopedPdfTextRecord *outer_ = nullptr;
};

}  // namespace tavro::pdf
