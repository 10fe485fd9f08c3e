// Reads a PDF document back with Qt PDF: its pages, their sizes and text, each page drawn as an image, and
// the names of the fonts it embeds. Every A4 document test reads what it produced this way.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPdfDocument;
class QTemporaryFile;

namespace tavro::test {

struct ReadPdf {
  // Empty when Qt PDF opened the document.
  QString error;
  QList<QSizeF> pageSizes;
  // The text of each page as Qt PDF extracts it.
  QStringList pageTexts;
  // Each page drawn at `dpi`.
  QList<QImage> pages;
  // The base names of the embedded fonts, subset tags removed ("NotoSans-Bold").
  QStringList fonts;

  std::shared_ptr<QTemporaryFile> file;
  std::shared_ptr<QPdfDocument> document;

  bool ok() const { return error.isEmpty(); }
  // Where the first occurrence of `needle` on the page stands, in points from the page's top left.
  std::optional<QRectF> find(int page, const QString &needle) const;
  // The index of the page whose text holds `needle`, or -1.
  int pageHolding(const QString &needle) const;
  int pageCount() const { return int(pageSizes.size()); }
  QString allText() const { return pageTexts.join(QLatin1Char('\n')); }
};

ReadPdf readPdf(const QByteArray &bytes, int dpi = 96);

// Reads the document and saves each page as build/gallery/<name>-p<n>.png (n from 1).
ReadPdf readPdfIntoGallery(const QByteArray &bytes, const QString &name);

// The width in pixels of the dark ink inside `rect` of an image: from the leftmost to the rightmost column
// holding a pixel darker than mid grey; 0 when there is none.
int inkWidth(const QImage &image, const QRect &rect);

}  // namespace tavro::test
