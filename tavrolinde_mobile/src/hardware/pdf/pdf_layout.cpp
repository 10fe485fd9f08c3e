/*
 * Turns a tree of layout blocks into an A4 PDF in two phases: the blocks are flowed into pieces of
 * known height, then paginate places the pieces on pages and runs their paint callbacks. Parents
 * hand a width down, children answer with a natural width or a height, and painting repeats those
 * measurements instead of storing positions. Both phases share one LayoutContext, whose cache of
 * shaped text keeps the repeated measuring cheap. The paint callbacks refer back to the blocks and
 * the context, so both must stay alive until pagination is done.
 */
#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"

#include "tavrolinde_mobile/src/hardware/pdf/pdf_canvas.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QBuffer>
#include <QFont>
#include <QIODevice>

#include <map>

namespace tavro::pdf {

// The measuring side of a render: the text engine of the document and the paragraphs it shaped, kept per
// block and width so that what was measured is what is drawn.
class LayoutContext {
 public:
  explicit LayoutContext(const PdfFontSet &fonts) : engine_(fonts) {}

  // The text laid out `width` points wide (unlimited when below 0), cached per block and width.
  const PdfShapedText &laidText(const void *owner, const QList<TextRun> &runs, Align align, qreal width) {
    // The width becomes an integer in thousandths of a point, so 200.25 gives 200250 and any
    // negative width gives -1. Runs and alignment are not in the key because a block never changes
    // them after construction, so its address stands for both.
    const auto key = std::make_pair(owner, qint64(width < 0 ? -1 : width * 1000));
    auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    // Callers hold the returned reference while further texts are laid out. That works because
    // std::map does not move its elements on insertion; a container that relocates them would
    // leave those references dangling.
    return texts_.emplace(key, engine_.shape(runs, align, width)).first->second;
  }

 private:
  PdfTextEngine engine_;
  // Keyed by block address, so a context must not be reused after its blocks are destroyed: a new
  // block at an old address would get the old text.
  std::map<std::pair<const void *, qint64>, PdfShapedText> texts_;
};

namespace pdf_layout_detail {

// A paragraph. It keeps the default flow, so it is one piece and is not split between pages,
// however many lines it wraps to.
class TextBlock final : public Block {
 public:
  TextBlock(QList<TextRun> runs, Align align) : runs_(std::move(runs)), align_(align) {}
  qreal naturalWidth(LayoutContext &ctx) const override {
    return ctx.laidText(this, runs_, align_, -1).naturalWidth();
  }
  qreal height(LayoutContext &ctx, qreal width) const override {
    return ctx.laidText(this, runs_, align_, width).height();
  }
  // Painting asks for the same width that height was given and so gets the very lines that were
  // measured.
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    canvas.drawText(ctx.laidText(this, runs_, align_, width), at);
  }

 private:
  QList<TextRun> runs_;
  Align align_;
};

// Empty space that works in both directions: a column uses its height, a row its natural width. In
// a row its height counts too, so a 12 point gap makes the row at least 12 points high.
class GapBlock final : public Block {
 public:
  explicit GapBlock(qreal points) : points_(points) {}
  qreal naturalWidth(LayoutContext &) const override { return points_; }
  qreal height(LayoutContext &, qreal) const override { return points_; }
  void paint(LayoutContext &, PdfCanvas &, QPointF, qreal) const override {}
  void flow(LayoutContext &, qreal, QList<FlowPiece> &out) const override {
    FlowPiece piece;
    piece.height = points_;
    // The flag lets paginate drop the space at the top of a page and carry a keep-with-next chain
    // across it.
    piece.gap = true;
    piece.paint = [](PdfCanvas &, QPointF) {};
    out.append(piece);
  }

 private:
  qreal points_;
};

class RuleBlock final : public Block {
 public:
  RuleBlock(qreal thickness, QColor color, qreal band) : thickness_(thickness), color_(color), band_(band) {}
  // A rule has no width of its own and fills what it is given. In a column that does not stretch
  // its children it would therefore get width 0.
  qreal naturalWidth(LayoutContext &) const override { return 0; }
  qreal height(LayoutContext &, qreal) const override { return qMax(band_, thickness_); }
  void paint(LayoutContext &, PdfCanvas &canvas, QPointF at, qreal width) const override {
    // The line sits in the middle of its band: a thickness of 1 in a band of 9 is drawn 4 points
    // below the top. A band thinner than the line is ignored.
    const qreal h = qMax(band_, thickness_);
    canvas.fillRect(QRectF(at.x(), at.y() + (h - thickness_) / 2, width, thickness_), color_);
  }

 private:
  qreal thickness_;
  QColor color_;
  qreal band_;
};

// Stacks its children from top to bottom. Only a stretching column can be broken between pages,
// because only then do its children flow one by one.
class ColumnBlock final : public Block {
 public:
  ColumnBlock(QList<BlockPtr> children, Cross cross) : children_(std::move(children)), cross_(cross) {}
  qreal naturalWidth(LayoutContext &ctx) const override {
    qreal w = 0;
    for (const BlockPtr &child : children_) w = qMax(w, child->naturalWidth(ctx));
    return w;
  }
  qreal height(LayoutContext &ctx, qreal width) const override {
    qreal h = 0;
    for (const BlockPtr &child : children_) h += child->height(ctx, childWidth(ctx, child, width));
    return h;
  }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    qreal y = at.y();
    for (const BlockPtr &child : children_) {
      const qreal w = childWidth(ctx, child, width);
      qreal x = at.x();
      // With 200 points available, a centred child 80 wide starts 60 points in, and an end-aligned
      // one 120 points in.
      if (cross_ == Cross::center) x += (width - w) / 2;
      if (cross_ == Cross::end) x += width - w;
      child->paint(ctx, canvas, QPointF(x, y), w);
      y += child->height(ctx, w);
    }
  }
  void flow(LayoutContext &ctx, qreal width, QList<FlowPiece> &out) const override {
    // Flowed pieces are painted at the page's left margin, where the sideways shift of a centred
    // or end-aligned child would be lost. Such a column stays one piece and places its children in
    // paint.
    if (cross_ != Cross::stretch) return Block::flow(ctx, width, out);
    for (const BlockPtr &child : children_) child->flow(ctx, width, out);
  }

 private:
  qreal childWidth(LayoutContext &ctx, const BlockPtr &child, qreal width) const {
    // A child that is not stretched gets its natural width, capped at the column's so that long
    // text wraps instead of running out. Height and paint both go through here and so agree.
    return cross_ == Cross::stretch ? width : qMin(width, child->naturalWidth(ctx));
  }

  QList<BlockPtr> children_;
  Cross cross_;
};

// Passes measuring and painting straight to its child and acts only in flow, so the mark has an
// effect only where the parent flows its children.
class KeepWithNextBlock final : public Block {
 public:
  explicit KeepWithNextBlock(BlockPtr child) : child_(std::move(child)) {}
  qreal naturalWidth(LayoutContext &ctx) const override { return child_->naturalWidth(ctx); }
  qreal height(LayoutContext &ctx, qreal width) const override { return child_->height(ctx, width); }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    child_->paint(ctx, canvas, at, width);
  }
  void flow(LayoutContext &ctx, qreal width, QList<FlowPiece> &out) const override {
    // The output list already holds the pieces of earlier blocks; remembering its size limits the
    // marking to what this child appends.
    const qsizetype first = out.size();
    child_->flow(ctx, width, out);
    for (qsizetype i = first; i < out.size(); ++i) {
      // Gaps stay unmarked because paginate already continues a chain through them. A child that
      // flows into several pieces has them all chained together and to whatever follows.
      if (!out[i].gap) out[i].keepWithNext = true;
    }
  }

 private:
  BlockPtr child_;
};

// Places its items side by side. It keeps the default flow, so a row moves to the next page as a
// whole.
class RowBlock final : public Block {
 public:
  RowBlock(QList<RowItem> items, VAlign valign) : items_(std::move(items)), valign_(valign) {}
  qreal naturalWidth(LayoutContext &ctx) const override {
    qreal w = 0;
    for (const RowItem &item : items_) {
      // A flexible item counts with its content's natural width here, since its weight means
      // nothing until the row's real width is known.
      if (item.sizing == RowItem::fixed) {
        w += item.value;
      } else if (item.block) {
        w += item.block->naturalWidth(ctx);
      }
    }
    return w;
  }
  qreal height(LayoutContext &ctx, qreal width) const override {
    const QList<qreal> widths = itemWidths(ctx, width);
    qreal h = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
      if (items_[i].block) h = qMax(h, items_[i].block->height(ctx, widths[i]));
    }
    return h;
  }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    const QList<qreal> widths = itemWidths(ctx, width);
    // The height of the tallest item is the reference for vertical alignment: in a row 30 high, an
    // item 10 high is lowered by 10 when centred and by 20 at the bottom.
    const qreal h = height(ctx, width);
    qreal x = at.x();
    for (qsizetype i = 0; i < items_.size(); ++i) {
      if (items_[i].block) {
        const qreal itemHeight = items_[i].block->height(ctx, widths[i]);
        qreal y = at.y();
        if (valign_ == VAlign::center) y += (h - itemHeight) / 2;
        if (valign_ == VAlign::bottom) y += h - itemHeight;
        items_[i].block->paint(ctx, canvas, QPointF(x, y), widths[i]);
      }
      // The position advances for an item without a block as well, so a fixed or flexible item can
      // serve as an empty spacer.
      x += widths[i];
    }
  }

 private:
  QList<qreal> itemWidths(LayoutContext &ctx, qreal width) const {
    // Widths are settled in three passes: fixed, content, flexible. In a row of 300 with a fixed
    // 50, a content item of 120 and weights 1 and 3, 130 points remain and are shared as 32.5 and
    // 97.5.
    QList<qreal> widths(items_.size(), 0);
    qreal used = 0;
    qreal flexTotal = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
      const RowItem &item = items_[i];
      if (item.sizing == RowItem::fixed) {
        widths[i] = item.value;
        used += item.value;
      } else if (item.sizing == RowItem::flex) {
        flexTotal += item.value;
      }
    }
    for (qsizetype i = 0; i < items_.size(); ++i) {
      const RowItem &item = items_[i];
      if (item.sizing != RowItem::content || !item.block) continue;
      // Fixed widths are already taken off wherever they stand in the row. Content items are then
      // served from left to right, so an earlier one can leave less, or nothing, for a later one.
      widths[i] = qMin(item.block->naturalWidth(ctx), qMax<qreal>(0, width - used));
      used += widths[i];
    }
    // Fixed widths are not shrunk, so their sum can exceed the row; the flexible items then get 0
    // instead of a negative width.
    const qreal free = qMax<qreal>(0, width - used);
    for (qsizetype i = 0; i < items_.size(); ++i) {
      if (items_[i].sizing == RowItem::flex && flexTotal > 0) widths[i] = free * items_[i].value / flexTotal;
    }
    return widths;
  }

  QList<RowItem> items_;
  VAlign valign_;
};

// A child with padding and an optional background, border and fixed size. The border takes no room
// in the layout, so the padding has to be large enough to keep the child off it.
class BoxBlock final : public Block {
 public:
  BoxBlock(BlockPtr child, BoxStyle style) : child_(std::move(child)), style_(style) {}
  qreal naturalWidth(LayoutContext &ctx) const override {
    // A fixed width or height is the outer size and already includes the padding.
    if (style_.width) return *style_.width;
    return (child_ ? child_->naturalWidth(ctx) : 0) + style_.padLeft + style_.padRight;
  }
  qreal height(LayoutContext &ctx, qreal width) const override {
    if (style_.height) return *style_.height;
    const qreal inner = boxWidth(width) - style_.padLeft - style_.padRight;
    return (child_ ? child_->height(ctx, inner) : 0) + style_.padTop + style_.padBottom;
  }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    const qreal w = boxWidth(width);
    const QRectF rect(at, QSizeF(w, height(ctx, width)));
    if (style_.fill || style_.borderWidth > 0) {
      // A stroke is centred on its path, so the path is moved in by half the line width: a 2 point
      // border runs 1 point inside and its outer edge meets the box's. The fill uses the same path
      // and is painted first, leaving the border whole on top.
      const qreal inset = style_.borderWidth / 2;
      const QRectF edge = rect.adjusted(inset, inset, -inset, -inset);
      if (style_.fill) canvas.fillRoundedRect(edge, style_.radius, *style_.fill);
      if (style_.borderWidth > 0) canvas.strokeRoundedRect(edge, style_.radius, style_.borderWidth, style_.borderColor);
    }
    if (child_) {
      child_->paint(ctx, canvas, QPointF(at.x() + style_.padLeft, at.y() + style_.padTop),
                    w - style_.padLeft - style_.padRight);
    }
  }

 private:
  qreal boxWidth(qreal width) const { return style_.width ? qMin(*style_.width, width) : width; }

  BlockPtr child_;
  BoxStyle style_;
};

// Sets items from left to right and starts a new line when the next does not fit. Measuring and
// painting share place, so the wrapping they arrive at is the same.
class WrapRowBlock final : public Block {
 public:
  WrapRowBlock(QList<BlockPtr> items, qreal hGap, qreal vGap) : items_(std::move(items)), hGap_(hGap), vGap_(vGap) {}
  qreal naturalWidth(LayoutContext &ctx) const override {
    qreal w = 0;
    for (const BlockPtr &item : items_) w += item->naturalWidth(ctx) + (w > 0 ? hGap_ : 0);
    return w;
  }
  qreal height(LayoutContext &ctx, qreal width) const override {
    qreal h = 0;
    // The result is the lowest bottom edge of the visited items, which leaves out any gap below
    // the last line and gives 0 for no items.
    place(ctx, width, [&h](const BlockPtr &, QPointF at, qreal, qreal itemHeight) { h = qMax(h, at.y() + itemHeight); });
    return h;
  }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    place(ctx, width, [&](const BlockPtr &item, QPointF offset, qreal w, qreal) {
      item->paint(ctx, canvas, at + offset, w);
    });
  }

 private:
  void place(LayoutContext &ctx, qreal width,
             const std::function<void(const BlockPtr &, QPointF, qreal, qreal)> &visit) const {
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    for (const BlockPtr &item : items_) {
      const qreal w = qMin(item->naturalWidth(ctx), width);
      // With width 100, a gap of 10 and three items of 40, the second ends at 90 and the third
      // would end at 140, so it wraps. The test on x keeps the first item of a line from wrapping
      // again, and 0.01 absorbs rounding when items fit exactly.
      if (x > 0 && x + w > width + 0.01) {
        x = 0;
        y += lineHeight + vGap_;
        lineHeight = 0;
      }
      const qreal h = item->height(ctx, w);
      visit(item, QPointF(x, y), w, h);
      lineHeight = qMax(lineHeight, h);
      // The gap is added in advance but does not count against the line's last item, as the test
      // above looks only at where an item itself ends.
      x += w + hGap_;
    }
  }

  QList<BlockPtr> items_;
  qreal hGap_;
  qreal vGap_;
};

// A table with weighted columns that flows row by row, so that a page can end between rows but not
// inside one.
class TableBlock final : public Block {
 public:
  TableBlock(QList<qreal> flex, std::optional<TableRow> header, QList<TableRow> rows, TableStyle style)
      : flex_(std::move(flex)), header_(std::move(header)), rows_(std::move(rows)), style_(style) {}

  // Columns are shares of the given width, so a table has no natural width and needs a parent that
  // stretches it.
  qreal naturalWidth(LayoutContext &) const override { return 0; }
  qreal height(LayoutContext &ctx, qreal width) const override {
    qreal h = header_ ? rowHeight(ctx, *header_, width, true) : 0;
    for (const TableRow &r : rows_) h += rowHeight(ctx, r, width, false);
    // Row heights include the grid line above the cells; this adds the one that closes the table.
    return h + style_.gridWidth;
  }
  void paint(LayoutContext &ctx, PdfCanvas &canvas, QPointF at, qreal width) const override {
    qreal y = at.y();
    if (header_) {
      paintRow(ctx, canvas, *header_, QPointF(at.x(), y), width, true);
      y += rowHeight(ctx, *header_, width, true);
    }
    for (const TableRow &r : rows_) {
      paintRow(ctx, canvas, r, QPointF(at.x(), y), width, false);
      y += rowHeight(ctx, r, width, false);
    }
  }
  void flow(LayoutContext &ctx, qreal width, QList<FlowPiece> &out) const override {
    std::shared_ptr<FlowPiece> headerPiece;
    if (header_) {
      headerPiece = std::make_shared<FlowPiece>(pieceOf(ctx, *header_, width, true));
      // The header must not end a page without its first row. With no rows the flag stays off, or
      // the header would be tied to whatever comes after the table. It is set before the append,
      // which copies the piece.
      headerPiece->keepWithNext = !rows_.isEmpty();
      out.append(*headerPiece);
    }
    for (const TableRow &r : rows_) {
      FlowPiece piece = pieceOf(ctx, r, width, false);
      // The rows share one header piece, which paginate paints again when a row opens a new page.
      // Without a header the pointer is null and nothing is repeated.
      if (style_.repeatHeader) piece.repeatedHeader = headerPiece;
      out.append(piece);
    }
  }

 private:
  FlowPiece pieceOf(LayoutContext &ctx, const TableRow &r, qreal width, bool isHeader) const {
    FlowPiece piece;
    piece.height = rowHeight(ctx, r, width, isHeader);
    // The callback refers to the row inside this block and to the context instead of copying them,
    // so it may only run while both exist.
    piece.paint = [this, &ctx, &r, width, isHeader](PdfCanvas &canvas, QPointF at) {
      paintRow(ctx, canvas, r, at, width, isHeader);
    };
    return piece;
  }

  QList<qreal> columnWidths(qreal width) const {
    qreal total = 0;
    for (qreal f : flex_) total += f;
    QList<qreal> widths;
    // Weights are relative: 1, 1 and 2 over 400 points give 100, 100 and 200. Weights that add up
    // to 0 give columns without width.
    for (qreal f : flex_) widths.append(total > 0 ? width * f / total : 0);
    return widths;
  }

  qreal ruleUnder(bool isHeader) const { return isHeader ? style_.headerRuleWidth : style_.rowRuleWidth; }

  QList<qreal> cellWidths(const TableRow &r, qreal width) const {
    // A spanning row has a single column as wide as the table, so only its first cell is measured
    // and painted.
    return r.span ? QList<qreal>{width} : columnWidths(width);
  }

  qreal rowHeight(LayoutContext &ctx, const TableRow &r, qreal width, bool isHeader) const {
    const QList<qreal> widths = cellWidths(r, width);
    qreal h = 0;
    // Cells beyond the last column are ignored, and a missing or null cell leaves its column
    // blank.
    for (qsizetype i = 0; i < r.cells.size() && i < widths.size(); ++i) {
      if (r.cells[i]) h = qMax(h, r.cells[i]->height(ctx, widths[i]));
    }
    // For cells 12 and 18 high, a rule of 1 and a grid line of 0.5, the row is 19.5 high.
    return h + ruleUnder(isHeader) + style_.gridWidth;
  }

  void paintRow(LayoutContext &ctx, PdfCanvas &canvas, const TableRow &r, QPointF at, qreal width,
                bool isHeader) const {
    const QList<qreal> widths = cellWidths(r, width);
    const qreal h = rowHeight(ctx, r, width, isHeader);
    const qreal g = style_.gridWidth;
    // The grid's top line belongs to the row (g above its cells); the last row gets the closing line.
    if (r.fill) canvas.fillRect(QRectF(at.x(), at.y(), width, h + g), *r.fill);
    qreal x = at.x();
    for (qsizetype i = 0; i < r.cells.size() && i < widths.size(); ++i) {
      if (r.cells[i]) r.cells[i]->paint(ctx, canvas, QPointF(x + (i == 0 ? g : g / 2), at.y() + g), widths[i] - g);
      x += widths[i];
    }
    const qreal rule = ruleUnder(isHeader);
    if (rule > 0) {
      // The rule takes the last points of the row's height, directly below the tallest cell.
      canvas.fillRect(QRectF(at.x(), at.y() + h - rule, width, rule),
                       isHeader ? style_.headerRuleColor : style_.rowRuleColor);
    }
    if (g > 0) {
      canvas.fillRect(QRectF(at.x(), at.y(), width, g), style_.gridColor);
      // This line lies just past the row's height, where the next row draws its own top line. The
      // two coincide inside a table, and a row that ends a page is still closed.
      canvas.fillRect(QRectF(at.x(), at.y() + h, width, g), style_.gridColor);
      qreal lineX = at.x();
      for (qsizetype i = 0; i <= widths.size(); ++i) {
        // The outer lines are kept inside the table and the inner ones centred on the column
        // boundary: two equal columns over 100 points with a grid of 1 give lines at 0, 49.5 and
        // 99.
        const qreal left = i == 0 ? lineX : (i == widths.size() ? lineX - g : lineX - g / 2);
        canvas.fillRect(QRectF(left, at.y(), g, h + g), style_.gridColor);
        if (i < widths.size()) lineX += widths[i];
      }
    }
  }

  QList<qreal> flex_;
  std::optional<TableRow> header_;
  QList<TableRow> rows_;
  TableStyle style_;
};

// An image in a frame of fixed size. A null image still takes up the frame's space and gets the
// border, so the layout does not depend on whether the picture is there.
class ImageBlock final : public Block {
 public:
  ImageBlock(QImage image, qreal width, qreal height, qreal borderWidth, QColor borderColor)
      : image_(std::move(image)), width_(width), height_(height), borderWidth_(borderWidth), borderColor_(borderColor) {}
  qreal naturalWidth(LayoutContext &) const override { return width_; }
  qreal height(LayoutContext &, qreal) const override { return height_; }
  void paint(LayoutContext &, PdfCanvas &canvas, QPointF at, qreal) const override {
    const QRectF frame(at, QSizeF(width_, height_));
    if (!image_.isNull() && image_.width() > 0 && image_.height() > 0) {
      // Cover: the smaller crop of the image that has the frame's proportions, centred.
      const qreal frameRatio = width_ / height_;
      QRectF source(0, 0, image_.width(), image_.height());
      // A wider image loses its sides, a taller one its top and bottom. An image of 400 by 200 in
      // a square frame keeps the 200 by 200 part that starts at x 100.
      if (source.width() / source.height() > frameRatio) {
        const qreal w = source.height() * frameRatio;
        source = QRectF((image_.width() - w) / 2, 0, w, image_.height());
      } else {
        const qreal h = source.width() / frameRatio;
        source = QRectF(0, (image_.height() - h) / 2, image_.width(), h);
      }
      canvas.drawImage(frame, image_, source);
    }
    if (borderWidth_ > 0) {
      // Moved in by half its width, the border stays within the frame and covers the picture's
      // edge.
      canvas.strokeRect(frame.adjusted(borderWidth_ / 2, borderWidth_ / 2, -borderWidth_ / 2, -borderWidth_ / 2),
                        borderWidth_, borderColor_);
    }
  }

 private:
  QImage image_;
  qreal width_;
  qreal height_;
  qreal borderWidth_;
  QColor borderColor_;
};

// Draws a QR code as vector squares on a white square of fixed size.
class QrBlock final : public Block {
 public:
  QrBlock(QrModules modules, qreal size, qreal padding, QColor ink)
      : modules_(std::move(modules)), size_(size), padding_(padding), ink_(ink) {}
  qreal naturalWidth(LayoutContext &) const override { return size_; }
  qreal height(LayoutContext &, qreal) const override { return size_; }
  void paint(LayoutContext &, PdfCanvas &canvas, QPointF at, qreal) const override {
    // The white ground is painted even when there are no modules; it also gives the code the light
    // margin a reader needs on a coloured background.
    canvas.fillRect(QRectF(at, QSizeF(size_, size_)), Qt::white);
    if (modules_.size < 1) return;
    // The padding is taken off both sides first: a size of 100 with padding 8 and 21 modules gives
    // 4 points per module, and column 2 starts 16 points in.
    const qreal module = (size_ - 2 * padding_) / modules_.size;
    // One path of all dark modules, so that neighbours leave no hairline seams between them.
    QList<QRectF> dark;
    for (int y = 0; y < modules_.size; ++y) {
      for (int x = 0; x < modules_.size; ++x) {
        if (modules_.isDark(x, y)) {
          dark.append(QRectF(at.x() + padding_ + x * module, at.y() + padding_ + y * module, module, module));
        }
      }
    }
    canvas.fillRects(dark, ink_);
  }

 private:
  QrModules modules_;
  qreal size_;
  qreal padding_;
  QColor ink_;
};

// Places the pieces on pages: a piece that does not fit on the rest of a page starts the next one.
void paginate(PdfCanvas &canvas, const QList<FlowPiece> &pieces, const PageMargins &margins) {
  const qreal bottom = kA4Height - margins.bottom;
  qreal y = margins.top;
  bool pageEmpty = true;
  std::shared_ptr<FlowPiece> lastHeader;
  // Starts a page for the piece about to be painted, repeating the table header above it if the
  // piece has one. The first page does not pass through here: the canvas has to begin with a page
  // ready.
  const auto newPage = [&](const FlowPiece &next) {
    canvas.newPage();
    y = margins.top;
    pageEmpty = true;
    if (next.repeatedHeader) {
      next.repeatedHeader->paint(canvas, QPointF(margins.left, y));
      y += next.repeatedHeader->height;
    }
  };
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const FlowPiece &piece = pieces[i];
    if (piece.gap) {
      // Space at the top of a page is dropped. Elsewhere a gap only moves y and never starts a
      // page, so gaps at the end of a document add no blank page.
      if (pageEmpty) continue;
      y += piece.height;
      continue;
    }
    // A piece kept with the next one needs the room of the whole chain, gaps between included.
    qreal needed = piece.height;
    // A heading of 20 kept with the next, a gap of 6 and a paragraph of 40 need 66 points
    // together. The chain ends at the first piece that is neither marked nor a gap; a gap counts
    // only after the chain has begun.
    for (qsizetype j = i; j + 1 < pieces.size() && (pieces[j].keepWithNext || (j > i && pieces[j].gap)); ++j) {
      needed += pieces[j + 1].height;
    }
    // On an empty page the piece is painted whatever its height, since another page would offer no
    // more room; this also prevents a run of blank pages. The 0.01 lets a piece that fits exactly
    // stay despite rounding.
    if (!pageEmpty && y + needed > bottom + 0.01) newPage(piece);
    piece.paint(canvas, QPointF(margins.left, y));
    y += piece.height;
    pageEmpty = false;
  }
}

}  // namespace pdf_layout_detail

using namespace pdf_layout_detail;

// The default for blocks that cannot be divided: the whole block becomes one piece. Blocks that
// can break between pages override it.
void Block::flow(LayoutContext &ctx, qreal width, QList<FlowPiece> &out) const {
  FlowPiece piece;
  piece.height = height(ctx, width);
  piece.paint = [this, &ctx, width](PdfCanvas &canvas, QPointF at) { paint(ctx, canvas, at, width); };
  out.append(piece);
}

PdfFontSet loadPdfFonts() {
  const QStringList loaded = registerBundledFonts();
  PdfFontSet fonts;
  // A family is named only if its bundled font was registered. Otherwise the primary falls back to
  // Qt's default family and the Bengali one is left as PdfFontSet initialises it.
  fonts.primary = loaded.contains(QLatin1String(kPrimaryFontFamily)) ? QString::fromLatin1(kPrimaryFontFamily)
                                                                    : QFont().defaultFamily();
  if (loaded.contains(QLatin1String(kBengaliFontFamily))) fonts.bengali = QString::fromLatin1(kBengaliFontFamily);
  return fonts;
}

BlockPtr text(const QString &content, const TextStyle &style, Align align) {
  return std::make_shared<TextBlock>(QList<TextRun>{TextRun{content, style}}, align);
}
BlockPtr richText(const QList<TextRun> &runs, Align align) { return std::make_shared<TextBlock>(runs, align); }
BlockPtr gap(qreal points) { return std::make_shared<GapBlock>(points); }
BlockPtr rule(qreal thickness, const QColor &color, qreal band) {
  return std::make_shared<RuleBlock>(thickness, color, band);
}
BlockPtr column(const QList<BlockPtr> &children, Cross cross) {
  return std::make_shared<ColumnBlock>(children, cross);
}
BlockPtr keepWithNext(BlockPtr block) { return std::make_shared<KeepWithNextBlock>(std::move(block)); }
BlockPtr row(const QList<RowItem> &items, VAlign valign) { return std::make_shared<RowBlock>(items, valign); }
BlockPtr box(BlockPtr child, const BoxStyle &style) { return std::make_shared<BoxBlock>(std::move(child), style); }
BlockPtr padded(BlockPtr child, qreal left, qreal top, qreal right, qreal bottom) {
  // Only the four paddings are set; the other fields keep the defaults of BoxStyle.
  BoxStyle style;
  style.padLeft = left;
  style.padTop = top;
  style.padRight = right;
  style.padBottom = bottom;
  return box(std::move(child), style);
}
BlockPtr wrapRow(const QList<BlockPtr> &items, qreal hGap, qreal vGap) {
  return std::make_shared<WrapRowBlock>(items, hGap, vGap);
}
BlockPtr table(const QList<qreal> &flex, const std::optional<TableRow> &header, const QList<TableRow> &rows,
               const TableStyle &style) {
  return std::make_shared<TableBlock>(flex, header, rows, style);
}
BlockPtr coverImage(const QImage &image, qreal width, qreal height, qreal borderWidth, const QColor &borderColor) {
  return std::make_shared<ImageBlock>(image, width, height, borderWidth, borderColor);
}
BlockPtr qrCode(const QrModules &modules, qreal size, qreal padding, const QColor &ink) {
  return std::make_shared<QrBlock>(modules, size, padding, ink);
}

void writePdf(QIODevice *out, const PdfDocumentSpec &spec, const PdfFontSet &fonts) {
  PdfCanvas canvas(out, QSizeF(kA4Width, kA4Height), spec.title);
  // The context is declared before the pieces because their callbacks refer to it, and it has to
  // last until paginate has painted them.
  LayoutContext ctx(fonts);
  QList<FlowPiece> pieces;
  // Flowing only measures; nothing is drawn before paginate. Without content the list stays empty
  // and the document is still finished.
  if (spec.content) spec.content->flow(ctx, kA4Width - spec.margins.left - spec.margins.right, pieces);
  paginate(canvas, pieces, spec.margins);
  // Reached only if painting succeeded: an exception from the canvas leaves the function before
  // the document is finished.
  canvas.finish();
}

QByteArray renderPdf(const PdfDocumentSpec &spec, const PdfFontSet &fonts) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The canvas writes to the device as it is given, so the buffer is opened here first. If writing
  // throws, the caller gets the exception and no partial bytes.
  buffer.open(QIODevice::WriteOnly);
  writePdf(&buffer, spec, fonts);
  buffer.close();
  return bytes;
}

// Registers and looks up the fonts on each call; a caller with several documents can load the set
// once and use the overload above.
QByteArray renderPdf(const PdfDocumentSpec &spec) { return renderPdf(spec, loadPdfFonts()); }

}  // namespace tavro::pdf
