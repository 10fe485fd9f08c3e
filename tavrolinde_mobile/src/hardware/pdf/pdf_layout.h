// The small block layout every A4 document is drawn with: texts (several styles in one paragraph,
// wrapped, aligned or justified), columns, rows with fixed, flexible and content-sized items, boxes with
// padding, border, corner radius and fill, rules, tables, flowing rows of items, cover-fitted images and
// QR codes. Sizes are PDF points. A document is one column of blocks flowing over A4 portrait pages:
// columns and tables break between their children and rows, everything else moves whole to the next page.
//
// Text is shaped, measured and broken into lines by the same engine that draws it (pdf_canvas.h), with Noto
// Sans, Noto Sans Bengali standing in for the characters the first face lacks; both are embedded, and every
// shaped cluster carries the text it stands for.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QIODevice;

namespace tavro::pdf {

// A4 portrait in points.
inline constexpr qreal kA4Width = 595.28;
inline constexpr qreal kA4Height = 841.89;

// The faces a document is drawn with: the primary family and the fallback for Bengali, when present.
struct PdfFontSet {
  QString primary;
  std::optional<QString> bengali;
};

// The bundled Noto Sans and Noto Sans Bengali. A face that cannot be loaded is left out (the system's
// default family stands in for the primary one), and the document is still made.
PdfFontSet loadPdfFonts();

struct TextStyle {
  qreal size = 12;
  bool bold = false;
  QColor color = QColor(0, 0, 0);
  // Not applied to a run holding Bengali: spaced letters would break the headline that joins them.
  qreal letterSpacing = 0;
  // Extra points between the lines of a paragraph.
  qreal lineSpacing = 0;
};

struct TextRun {
  QString text;
  TextStyle style;
};

enum class Align { start, center, end, justify };
enum class VAlign { top, center, bottom };

class LayoutContext;
class PdfCanvas;
struct FlowPiece;

class Block {
 public:
  virtual ~Block() = default;
  // The width the block takes when nothing limits it.
  virtual qreal naturalWidth(LayoutContext &ctx) const = 0;
  virtual qreal height(LayoutContext &ctx, qreal width) const = 0;
  virtual void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF topLeft, qreal width) const = 0;
  // The pieces the page flow places one under the other; by default the whole block is one piece.
  virtual void flow(LayoutContext &ctx, qreal width, QList<FlowPiece> &out) const;
};
using BlockPtr = std::shared_ptr<const Block>;

// One piece of the page flow.
struct FlowPiece {
  qreal height = 0;
  std::function<void(PdfCanvas &, QPointF)> paint;
  // Vertical space: dropped at the top of a page.
  bool gap = false;
  // Placed only together with the next piece (a table heading with its first row).
  bool keepWithNext = false;
  // Drawn again at the top of every further page this piece continues onto (a repeated table heading).
  std::shared_ptr<FlowPiece> repeatedHeader;
};

BlockPtr text(const QString &text, const TextStyle &style, Align align = Align::start);
BlockPtr richText(const QList<TextRun> &runs, Align align = Align::start);
// Vertical space in a column, horizontal space in a row.
BlockPtr gap(qreal points);
// A line across the width, `thickness` thick, centred in a band `band` high (the thickness when 0).
BlockPtr rule(qreal thickness, const QColor &color, qreal band = 0);

enum class Cross { stretch, start, center, end };
BlockPtr column(const QList<BlockPtr> &children, Cross cross = Cross::stretch);
// The block starts a page rather than stand alone at the foot of one: it goes with what follows it.
BlockPtr keepWithNext(BlockPtr block);

struct RowItem {
  enum Sizing { content, flex, fixed };
  // None for empty space.
  BlockPtr block;
  Sizing sizing = content;
  qreal value = 0;
};
inline RowItem contentItem(BlockPtr block) { return {std::move(block), RowItem::content, 0}; }
inline RowItem flexItem(BlockPtr block, qreal flex = 1) { return {std::move(block), RowItem::flex, flex}; }
inline RowItem fixedItem(BlockPtr block, qreal width) { return {std::move(block), RowItem::fixed, width}; }
inline RowItem spaceItem(qreal width) { return {nullptr, RowItem::fixed, width}; }
inline RowItem flexSpace() { return {nullptr, RowItem::flex, 1}; }
BlockPtr row(const QList<RowItem> &items, VAlign valign = VAlign::top);

struct BoxStyle {
  qreal padLeft = 0;
  qreal padTop = 0;
  qreal padRight = 0;
  qreal padBottom = 0;
  qreal borderWidth = 0;
  QColor borderColor = QColor(0, 0, 0);
  qreal radius = 0;
  std::optional<QColor> fill;
  std::optional<qreal> width;
  std::optional<qreal> height;
};
BlockPtr box(BlockPtr child, const BoxStyle &style);
BlockPtr padded(BlockPtr child, qreal left, qreal top, qreal right, qreal bottom);

// Items side by side at their natural widths, `hGap` apart, wrapping onto further lines `vGap` apart.
BlockPtr wrapRow(const QList<BlockPtr> &items, qreal hGap, qreal vGap);

struct TableRow {
  QList<BlockPtr> cells;
  std::optional<QColor> fill;
  // The first cell takes the whole width (a sentence standing in for the rows).
  bool span = false;
};
struct TableStyle {
  // Every outer and inner line.
  qreal gridWidth = 0;
  QColor gridColor;
  // Under the heading row.
  qreal headerRuleWidth = 0;
  QColor headerRuleColor;
  // Under every body row.
  qreal rowRuleWidth = 0;
  QColor rowRuleColor;
  bool repeatHeader = false;
};
// Columns share the width in proportion to `flex`. Cells bring their own padding and alignment.
BlockPtr table(const QList<qreal> &flex, const std::optional<TableRow> &header, const QList<TableRow> &rows,
               const TableStyle &style);

// The image scaled to cover a `width` × `height` frame, centred and cut to it, with an optional border.
BlockPtr coverImage(const QImage &image, qreal width, qreal height, qreal borderWidth = 0,
                    const QColor &borderColor = QColor());

// A QR code `size` points square, `padding` of it white around the modules.
BlockPtr qrCode(const QrModules &modules, qreal size, qreal padding, const QColor &ink);

struct PageMargins {
  qreal left = 0;
  qreal top = 0;
  qreal right = 0;
  qreal bottom = 0;
};

struct PdfDocumentSpec {
  BlockPtr content;
  PageMargins margins;
  QString title;
};

// The PDF writer could not write the document.
class PdfWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lays the document out over A4 pages and writes it to `out`; throws PdfWriteError when the writer fails.
void writePdf(QIODevice *out, const PdfDocumentSpec &spec, const PdfFontSet &fonts);
QByteArray renderPdf(const PdfDocumentSpec &spec, const PdfFontSet &fonts);

// The document with the bundled fonts, as every A4 document is rendered.
QByteArray renderPdf(const PdfDocumentSpec &spec);

}  // namespace tavro::pdf
