/*
 * Turns PDF bytes into a ReadPdf that tests can query for text, positions, fonts and drawn pages.
 * readPdf fills it once, going through a temporary file because the document is loaded by file
 * name. The result shares ownership of that file and the open document, so find can still ask the
 * document for positions later. On failure it returns early with error set and the page lists
 * empty, and the lookups then find nothing.
 */
#include "tests/support/pdf_reader.h"

#include "tests/support/escpos_decoder.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace tavro::test {

ReadPdf readPdf(const QByteArray &bytes, int dpi) {
  ReadPdf out;
  out.file = std::make_shared<QTemporaryFile>();
  if (!out.file->open() || out.file->write(bytes) != bytes.size()) {
    out.error = QStringLiteral("could not write the document to a temporary file");
    return out;
  }
  // Closing flushes the bytes before the load reads them by name; the file itself stays until its
  // QTemporaryFile is destroyed.
  out.file->close();
  out.document = std::make_shared<QPdfDocument>();
  if (out.document->load(out.file->fileName()) != QPdfDocument::Error::None) {
    out.error = QStringLiteral("Qt PDF could not open the document");
    return out;
  }
  for (int page = 0; page < out.document->pageCount(); ++page) {
    const QSizeF size = out.document->pagePointSize(page);
    out.pageSizes.append(size);
    out.pageTexts.append(out.document->getAllText(page).text());
    // Qt PDF leaves the paper transparent: put it on white, as it prints.
    const QImage drawn = out.document->render(page, (size * dpi / 72.0).toSize());
    QImage paper(drawn.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, drawn);
    out.pages.append(paper);
  }
  // "/FontName /ABCDEF+NotoSans-Bold" yields "NotoSans-Bold".
  static const QRegularExpression fontName(QStringLiteral("/FontName\\s*/(?:[A-Z]{6}\\+)?([A-Za-z0-9_-]+)"));
  for (auto it = fontName.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
    const QString name = it.next().captured(1);
    if (!out.fonts.contains(name)) out.fonts.append(name);
  }
  return out;
}

std::optional<QRectF> ReadPdf::find(int page, const QString &needle) const {
  if (!document || page < 0 || page >= pageTexts.size()) return std::nullopt;
  const qsizetype at = pageTexts[page].indexOf(needle);
  if (at < 0) return std::nullopt;
  // The offset found in the stored page text serves as the document's own character index, so
  // pageTexts must stay as extracted.
  const QPdfSelection selection = document->getSelectionAtIndex(page, int(at), int(needle.size()));
  if (!selection.isValid()) return std::nullopt;
  return selection.boundingRectangle();
}

int ReadPdf::pageHolding(const QString &needle) const {
  for (qsizetype i = 0; i < pageTexts.size(); ++i) {
    if (pageTexts[i].contains(needle)) return int(i);
  }
  return -1;
}

ReadPdf readPdfIntoGallery(const QByteArray &bytes, const QString &name) {
  ReadPdf out = readPdf(bytes);
  for (qsizetype i = 0; i < out.pages.size(); ++i) {
    out.pages[i].save(galleryPngPath(name + QStringLiteral("-p") + QString::number(i + 1)));
  }
  return out;
}

int inkWidth(const QImage &image, const QRect &rect) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  // Clipping keeps the scan lines below in range; a rect wholly outside the image gives 0.
  const QRect area = rect.intersected(grey.rect());
  int left = -1;
  int right = -1;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (grey.constScanLine(y)[x] < 128) {
        if (left < 0) left = x;
        right = x;
        break;
      }
    }
  }
  // Gaps count too: ink only in columns 10 and 14 gives 5.
  return left < 0 ? 0 : right - left + 1;
}

}  // namespace tavro::test
