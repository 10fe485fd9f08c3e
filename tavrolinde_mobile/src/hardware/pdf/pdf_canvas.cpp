/*
 * Draws PDF documents with cairo and sets their text with Pango. A PdfTextEngine shapes runs of
 * styled text into a PdfShapedText, whose size can be read before a PdfCanvas draws it at a point.
 * The canvas streams its output to a device as it goes, and the document is complete once finish
 * has returned; a canvas destroyed earlier drops the rest of its output. All engines share one
 * font map built from the bundled faces. While a ScopedPdfTextRecord is alive, canvases started
 * under it also note each drawn line, by document and page.
 */
#include "tavrolinde_mobile/src/hardware/pdf/pdf_canvas.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <cstring>
#include <numbers>

// GLib's headers name struct members after Qt's keywords.
#pragma push_macro("signals")
#pragma push_macro("slots")
#pragma push_macro("emit")
#undef signals
#undef slots
#undef emit
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#pragma pop_macro("emit")
#pragma pop_macro("slots")
#pragma pop_macro("signals")

namespace tavro::pdf {

namespace pdf_canvas_detail {

// The innermost living record, or null when none is. It is a plain pointer without a lock, so a
// record and the canvases that feed it belong on one thread.
ScopedPdfTextRecord *activeTextRecord = nullptr;

// The bundled faces as files of their own (fontconfig, FreeType and HarfBuzz read fonts from files), in the
// program's cache folder. Written again before each document when something removed them since (a
// cleaned cache or temporary folder), since the faces are opened lazily from those paths.
struct BundledPdfFontFiles {
  // The two lists run in step: contents[i] holds the bytes for paths[i]. The bytes stay in memory
  // so that a removed file can be written again.
  QStringList paths;
  QList<QByteArray> contents;
};

const BundledPdfFontFiles &bundledPdfFontFiles() {
  static const BundledPdfFontFiles files = [] {
    BundledPdfFontFiles found;
    // Must come before the listing below, which reads the faces from the resource tree. A face
    // that cannot be opened is skipped in both lists, which keeps their indexes paired.
    ensureBundledResources();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/tavrolinde");
    folder += QStringLiteral("/pdf-fonts");
    const QStringList names = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const QString &name : names) {
      QFile source(QStringLiteral(":/fonts/") + name);
      if (!source.open(QIODevice::ReadOnly)) continue;
      found.paths.append(folder + QLatin1Char('/') + name);
      found.contents.append(source.readAll());
    }
    return found;
  }();
  return files;
}

// The paths of the bundled faces now on disk.
QStringList writeBundledPdfFontFiles() {
  const BundledPdfFontFiles &files = bundledPdfFontFiles();
  QStringList ready;
  for (qsizetype i = 0; i < files.paths.size(); ++i) {
    const QString &path = files.paths[i];
    const QByteArray &bytes = files.contents[i];
    // Length is the test for an intact file, so a file of the right size is left alone. The
    // existence test is there because a missing file reports size 0.
    if (QFileInfo(path).size() != bytes.size() || !QFileInfo::exists(path)) {
      QDir().mkpath(QFileInfo(path).absolutePath());
      // QSaveFile puts the new file in place on commit, so another reader of the path finds the
      // old file or the whole new one, not a half-written face. A face that fails to write is left
      // out of the result.
      QSaveFile target(path);
      if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) continue;
    }
    ready.append(path);
  }
  return ready;
}

// One font map for every document: the bundled faces alone when they could be read, so a document looks
// the same on every machine; the machine's fonts otherwise.
PangoFontMap *pdfFontMap() {
  // Built on the first call and kept for the life of the program. The set of faces is settled
  // then; later calls to writeBundledPdfFontFiles bring back files at the same paths but add no
  // face to the map.
  static PangoFontMap *map = [] {
    PangoFontMap *made = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!made) made = pango_cairo_font_map_new();
    const QStringList files = writeBundledPdfFontFiles();
    if (!files.isEmpty() && PANGO_IS_FC_FONT_MAP(made)) {
      // A configuration made this way starts empty, without the system's fonts, which is what
      // limits the map to the faces added below.
      FcConfig *config = FcConfigCreate();
      bool any = false;
      for (const QString &file : files) {
        // The call stands left of the || on purpose: with any first, the short circuit would skip
        // every face after the first one added.
        any = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData())) || any;
      }
      if (any) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(made), config);
      }
      // Drops this function's own reference; the font map holds one of its own once the
      // configuration has been set.
      FcConfigDestroy(config);
    }
    return made;
  }();
  return map;
}

void setSourceColor(cairo_t *cr, const QColor &color) {
  const QColor rgb = color.toRgb();
  cairo_set_source_rgba(cr, rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

void roundedRectPath(cairo_t *cr, const QRectF &rect, qreal radius) {
  // The radius is held to half the shorter side, so the corner arcs cannot overlap: a 100 by 20
  // box asked for radius 30 gets 10.
  const qreal r = qMax<qreal>(0, qMin(radius, qMin(rect.width(), rect.height()) / 2));
  if (r <= 0) {
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    return;
  }
  const qreal l = rect.left();
  const qreal t = rect.top();
  const qreal ri = rect.right();
  const qreal b = rect.bottom();
  // Without a new sub-path cairo would join the current point to the first arc with a line. The
  // arcs then run clockwise from the top right corner, as angles grow clockwise when y points
  // down, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, ri - r, t + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, ri - r, b - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, l + r, b - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, l + r, t + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

PangoAlignment pangoAlignment(Align align) {
  switch (align) {
    case Align::center: return PANGO_ALIGN_CENTER;
    case Align::end: return PANGO_ALIGN_RIGHT;
    case Align::start:
    // Justifying is a separate switch in Pango, set in shape; the alignment given here still
    // places lines that are not stretched, such as a paragraph's last.
    case Align::justify: return PANGO_ALIGN_LEFT;
  }
  return PANGO_ALIGN_LEFT;
}

// Letter spacing is not applied to a run holding Bengali: spaced letters would break the headline that
// joins them.
bool holdsBengali(const QString &text) {
  // The whole Bengali block lies in the basic plane, so looking at single UTF-16 units is enough.
  for (const QChar c : text) {
    if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF) return true;
  }
  return false;
}

// The range is in bytes of the layout's UTF-8 text, not in characters. The list takes ownership of
// the attribute, so callers must not free it.
void addAttribute(PangoAttrList *list, PangoAttribute *attribute, guint start, guint end) {
  attribute->start_index = start;
  attribute->end_index = end;
  pango_attr_list_insert(list, attribute);
}

guint16 colorChannel(qreal value) { return guint16(qBound(0, qRound(value * 65535), 65535)); }

}  // namespace pdf_canvas_detail

using namespace pdf_canvas_detail;

// The lines as Pango broke them, wrapped ones included. Start and length are byte offsets into the
// UTF-8 text, hence the cut is made before converting to QString.
QStringList PdfShapedText::lines() const {
  QStringList out;
  if (!layout_) return out;
  auto *layout = static_cast<PangoLayout *>(layout_.get());
  const char *all = pango_layout_get_text(layout);
  for (GSList *it = pango_layout_get_lines_readonly(layout); it; it = it->next) {
    const auto *line = static_cast<PangoLayoutLine *>(it->data);
    out.append(QString::fromUtf8(all + line->start_index, line->length));
  }
  return out;
}

struct PdfTextEngine::Impl {
  PangoContext *context = nullptr;
  QString families;
};

PdfTextEngine::PdfTextEngine(const PdfFontSet &fonts) : d_(std::make_unique<Impl>()) {
  // Runs for each engine, ahead of any shaping, because Pango opens a face from its path when it
  // first needs it.
  writeBundledPdfFontFiles();
  d_->context = pango_font_map_create_context(pdfFontMap());
  // At 72 dots per inch one point equals one unit of the PDF page, so Pango's measures can be used
  // as page coordinates.
  pango_cairo_context_set_resolution(d_->context, 72);
  cairo_font_options_t *options = cairo_font_options_create();
  // Outlines as designed: no hinting, and advances that are not rounded to whole pixels.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(d_->context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(d_->context, FALSE);
  // Pango goes through the family list in order for each character, so the Bengali face serves the
  // letters that the primary one does not have.
  QStringList families{fonts.primary};
  if (fonts.bengali) families.append(*fonts.bengali);
  d_->families = families.join(QLatin1Char(','));
}

// Shaped texts stay usable after this: each layout holds its own reference to the context.
PdfTextEngine::~PdfTextEngine() {
  if (d_->context) g_object_unref(d_->context);
}

namespace pdf_canvas_detail {

// The widest line's logical width, in points.
qreal widestLine(PangoLayout *layout) {
  int widest = 0;
  for (GSList *it = pango_layout_get_lines_readonly(layout); it; it = it->next) {
    PangoRectangle lineLogical;
    pango_layout_line_get_extents(static_cast<PangoLayoutLine *>(it->data), nullptr, &lineLogical);
    widest = qMax(widest, lineLogical.width);
  }
  return qreal(widest) / PANGO_SCALE;
}

// True when the run carries a letter spacing other than zero, which Pango keeps among the item's
// extra attributes.
bool spacedRun(const PangoGlyphItem *run) {
  for (GSList *a = run->item->analysis.extra_attrs; a; a = a->next) {
    const auto *attribute = static_cast<const PangoAttribute *>(a->data);
    if (attribute->klass->type == PANGO_ATTR_LETTER_SPACING && reinterpret_cast<const PangoAttrInt *>(attribute)->value != 0) {
      return true;
    }
  }
  return false;
}

// Each word of a Bengali or a letter-spaced run is written as one cluster, so the file carries the word's
// text once, as a whole: a reader that meets a reph drawn over the letter before it, or the gaps between
// spaced letters, would otherwise take them for the end of a word.
void joinWordClusters(PangoLayout *layout) {
  const char *all = pango_layout_get_text(layout);
  for (GSList *line = pango_layout_get_lines(layout); line; line = line->next) {
    for (GSList *r = static_cast<PangoLayoutLine *>(line->data)->runs; r; r = r->next) {
      auto *run = static_cast<PangoGlyphItem *>(r->data);
      // Runs from right to left have odd levels and cluster numbers that fall from glyph to glyph,
      // which the forward walk below does not handle. A single glyph has nothing to be joined to.
      if (!run || !run->glyphs || run->glyphs->num_glyphs < 2 || (run->item->analysis.level % 2) != 0) continue;
      if (run->item->analysis.script != PANGO_SCRIPT_BENGALI && !spacedRun(run)) continue;
      PangoGlyphString *glyphs = run->glyphs;
      const int itemOffset = run->item->offset;
      int word = glyphs->log_clusters[0];
      for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const int cluster = glyphs->log_clusters[i];
        // Cluster numbers count bytes from the start of the item, so the item's offset is added to
        // find the byte in the whole text.
        const int at = itemOffset + cluster;
        const bool space = all[at] == ' ' || all[at] == '\t';
        const bool afterSpace = at > itemOffset && (all[at - 1] == ' ' || all[at - 1] == '\t');
        if (space || afterSpace) word = cluster;
        // The glyph before already carries its rewritten cluster, so a difference here means that
        // a new word or a space begins.
        glyphs->glyphs[i].attr.is_cluster_start = i == 0 || word != glyphs->log_clusters[i - 1];
        glyphs->log_clusters[i] = word;
      }
    }
  }
}

PangoFontDescription *describe(const QString &families, const TextStyle &style) {
  PangoFontDescription *description = pango_font_description_new();
  pango_font_description_set_family(description, families.toUtf8().constData());
  // An absolute size is in page units and is not scaled by the context's resolution. The floor of
  // 0.1 keeps a zero or negative size away from Pango. The caller frees the description.
  pango_font_description_set_absolute_size(description, qMax<qreal>(0.1, style.size) * PANGO_SCALE);
  pango_font_description_set_weight(description, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

}  // namespace pdf_canvas_detail

// Joins the runs into one UTF-8 text with attributes over byte ranges, then measures it unwrapped
// and wraps it only if it is too wide. A negative width or singleLine skips the fitting, and the
// text keeps its natural width with no offset.
PdfShapedText PdfTextEngine::shape(const QList<TextRun> &runs, Align align, qreal width, bool singleLine) const {
  PangoLayout *layout = pango_layout_new(d_->context);
  QByteArray all;
  PangoAttrList *attributes = pango_attr_list_new();
  for (const TextRun &run : runs) {
    QString piece = run.text;
    // Done before the conversion to UTF-8, since a Unicode separator takes three bytes and a space
    // one, and the ranges must fit the final bytes.
    if (singleLine) {
      piece.replace(QLatin1Char('\n'), QLatin1Char(' '));
      piece.replace(QChar::LineSeparator, QLatin1Char(' '));
      piece.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    }
    const QByteArray utf8 = piece.toUtf8();
    const guint start = guint(all.size());
    const guint end = start + guint(utf8.size());
    all += utf8;
    if (start == end) continue;
    PangoFontDescription *description = describe(d_->families, run.style);
    addAttribute(attributes, pango_attr_font_desc_new(description), start, end);
    pango_font_description_free(description);
    const QColor color = run.style.color.toRgb();
    addAttribute(attributes,
                 pango_attr_foreground_new(colorChannel(color.redF()), colorChannel(color.greenF()),
                                           colorChannel(color.blueF())),
                 start, end);
    if (color.alpha() < 255) addAttribute(attributes, pango_attr_foreground_alpha_new(colorChannel(color.alphaF())), start, end);
    if (run.style.letterSpacing != 0 && !holdsBengali(run.text)) {
      addAttribute(attributes, pango_attr_letter_spacing_new(int(std::lround(run.style.letterSpacing * PANGO_SCALE))), start, end);
    }
  }
  // A word cut at the end of a line is cut as it is: no hyphen appears that the text does not hold.
  addAttribute(attributes, pango_attr_insert_hyphens_new(FALSE), 0, G_MAXUINT);
  // The first run speaks for the layout as a whole: its line spacing applies to every line, and
  // its font gives an empty text its height.
  const TextStyle first = runs.isEmpty() ? TextStyle{} : runs.first().style;
  PangoFontDescription *base = describe(d_->families, first);
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  pango_layout_set_text(layout, all.constData(), int(all.size()));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_alignment(layout, pangoAlignment(align));
  pango_layout_set_justify(layout, align == Align::justify);
  pango_layout_set_spacing(layout, int(std::lround(first.lineSpacing * PANGO_SCALE)));
  pango_layout_set_width(layout, -1);
  qreal natural = widestLine(layout);
  qreal offset = 0;
  if (width >= 0 && !singleLine) {
    // The small tolerance lets a text fit a width that came from its own measurement, where
    // rounding could otherwise force a wrap.
    if (natural > width + 0.01) {
      // Rounded up, so the conversion to Pango units does not take away a fraction of the width.
      // WORD_CHAR breaks inside a word when the word alone is wider than the line. Pango aligns
      // wrapped lines itself, so the offset stays 0.
      pango_layout_set_width(layout, int(std::ceil(width * PANGO_SCALE)));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      natural = widestLine(layout);
    } else {
      // Nothing wraps: the lines stay as they are, placed in the width as aligned.
      if (align == Align::center) offset = (width - natural) / 2;
      if (align == Align::end) offset = width - natural;
    }
  }
  joinWordClusters(layout);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  PdfShapedText shaped;
  // Copies of the shaped text share this one layout, which is released with the last of them.
  shaped.layout_ = std::shared_ptr<void>(layout, [](void *p) { g_object_unref(p); });
  shaped.height_ = qreal(logical.height) / PANGO_SCALE;
  shaped.naturalWidth_ = natural;
  shaped.offset_ = offset;
  return shaped;
}

// Measured on a single x, because a line's logical height comes from the font and not from the
// letters in it.
qreal PdfTextEngine::lineHeight(const TextStyle &style) const {
  TextStyle plain = style;
  plain.lineSpacing = 0;
  return shape({TextRun{QStringLiteral("x"), plain}}, Align::start, -1, true).height();
}

struct PdfCanvas::Impl {
  QIODevice *out = nullptr;
  cairo_surface_t *surface = nullptr;
  cairo_t *cr = nullptr;
  // writeFailed notes that the device refused bytes, discard makes the write callback swallow what
  // still comes, and finished tells the destructor that finish has closed the surface.
  bool writeFailed = false;
  bool discard = false;
  bool finished = false;
  // The record this document's lines go to, and its entry there.
  ScopedPdfTextRecord *record = nullptr;
  qsizetype recordIndex = -1;

  QList<QStringList> *recordedPages() const {
    // The pointer is compared with the active record before it is followed, so a record that has
    // ended is not touched. While a nested record is active, a document of the outer one is not
    // recorded.
    if (!record || record != activeTextRecord || recordIndex >= record->documents_.size()) return nullptr;
    return &record->documents_[recordIndex];
  }

  // Called by cairo, so a failure is returned as a status and noted in writeFailed; the exception
  // is thrown later, from check or finish, and does not pass through C code. A short write counts
  // as a failure.
  static cairo_status_t write(void *closure, const unsigned char *data, unsigned int length) {
    auto *self = static_cast<Impl *>(closure);
    if (self->discard) return CAIRO_STATUS_SUCCESS;
    if (self->out->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
      self->writeFailed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // Needs a live context and surface, so it cannot be called once finish has released them. The
  // write failure comes first because it names the cause more closely than cairo's status.
  void check(const char *what) const {
    if (writeFailed) throw PdfWriteError("The PDF writer could not write the document out");
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      throw PdfWriteError(what);
    }
  }
};

// The device is borrowed and must outlive the canvas, as bytes may reach it until the surface is
// finished. The callback is given the Impl's address, which stays the same on the heap.
PdfCanvas::PdfCanvas(QIODevice *out, QSizeF pageSize, const QString &title) : d_(std::make_unique<Impl>()) {
  if (!out || !out->isWritable()) throw PdfWriteError("The PDF writer has nowhere to write the document");
  d_->out = out;
  d_->surface = cairo_pdf_surface_create_for_stream(&Impl::write, d_.get(), pageSize.width(), pageSize.height());
  d_->cr = cairo_create(d_->surface);
  if (cairo_surface_status(d_->surface) != CAIRO_STATUS_SUCCESS || cairo_status(d_->cr) != CAIRO_STATUS_SUCCESS) {
    d_->discard = true;
    throw PdfWriteError("The PDF writer could not start the document");
  }
  cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_CREATOR, "Tavrolinde");
  if (!title.isEmpty()) cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
  cairo_set_line_join(d_->cr, CAIRO_LINE_JOIN_BEVEL);
  if (activeTextRecord) {
    // A document enters the record with one empty page, so drawText has a last page to add to.
    activeTextRecord->documents_.append(QList<QStringList>{QStringList()});
    d_->record = activeTextRecord;
    d_->recordIndex = activeTextRecord->documents_.size() - 1;
  }
}

PdfCanvas::~PdfCanvas() {
  // A document abandoned half way is not written out.
  if (!d_->finished) d_->discard = true;
  if (d_->cr) cairo_destroy(d_->cr);
  if (d_->surface) {
    cairo_surface_finish(d_->surface);
    cairo_surface_destroy(d_->surface);
  }
}

void PdfCanvas::newPage(QSizeF pageSize) {
  // The page is closed before the size changes, so the new size applies to the page that follows.
  // An invalid size keeps the present one.
  cairo_show_page(d_->cr);
  if (pageSize.isValid()) cairo_pdf_surface_set_size(d_->surface, pageSize.width(), pageSize.height());
  d_->check("The PDF writer could not start a new page");
  if (QList<QStringList> *pages = d_->recordedPages()) pages->append(QStringList());
}

void PdfCanvas::finish() {
  d_->check("The PDF writer could not finish the document");
  cairo_destroy(d_->cr);
  d_->cr = nullptr;
  cairo_surface_finish(d_->surface);
  // Read between finishing and destroying the surface: finishing writes the end of the file and
  // can fail itself. The pointers are cleared and finished is set before anything is thrown, so
  // the destructor releases nothing twice.
  const cairo_status_t status = cairo_surface_status(d_->surface);
  cairo_surface_destroy(d_->surface);
  d_->surface = nullptr;
  d_->finished = true;
  if (d_->writeFailed) throw PdfWriteError("The PDF writer could not write the document out");
  if (status != CAIRO_STATUS_SUCCESS) throw PdfWriteError("The PDF writer could not finish the document");
}

void PdfCanvas::save() { cairo_save(d_->cr); }
void PdfCanvas::restore() { cairo_restore(d_->cr); }

// A clip can only narrow the area already in force; put the call between save and restore to get
// the full area back.
void PdfCanvas::clip(const QRectF &rect) {
  cairo_rectangle(d_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(d_->cr);
}

void PdfCanvas::fillRect(const QRectF &rect, const QColor &color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  setSourceColor(d_->cr, color);
  cairo_rectangle(d_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_fill(d_->cr);
}

void PdfCanvas::fillRects(const QList<QRectF> &rects, const QColor &color) {
  if (rects.isEmpty()) return;
  setSourceColor(d_->cr, color);
  // With the winding rule, overlapping rectangles stay filled where even-odd would leave holes.
  // Filling them as one path also paints a translucent colour once where they overlap.
  cairo_set_fill_rule(d_->cr, CAIRO_FILL_RULE_WINDING);
  for (const QRectF &rect : rects) cairo_rectangle(d_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_fill(d_->cr);
}

void PdfCanvas::strokeRect(const QRectF &rect, qreal lineWidth, const QColor &color) {
  if (lineWidth <= 0) return;
  setSourceColor(d_->cr, color);
  cairo_set_line_width(d_->cr, lineWidth);
  cairo_rectangle(d_->cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_stroke(d_->cr);
}

void PdfCanvas::fillRoundedRect(const QRectF &rect, qreal radius, const QColor &color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  setSourceColor(d_->cr, color);
  roundedRectPath(d_->cr, rect, radius);
  cairo_fill(d_->cr);
}

void PdfCanvas::strokeRoundedRect(const QRectF &rect, qreal radius, qreal lineWidth, const QColor &color) {
  if (lineWidth <= 0) return;
  setSourceColor(d_->cr, color);
  cairo_set_line_width(d_->cr, lineWidth);
  roundedRectPath(d_->cr, rect, radius);
  cairo_stroke(d_->cr);
}

// Fits the source part of the image, in pixels, to the frame, in points; a source of 200 by 100 in
// a frame of 100 by 50 is scaled by 0.5 each way.
void PdfCanvas::drawImage(const QRectF &frame, const QImage &image, const QRectF &source) {
  if (image.isNull() || source.width() <= 0 || source.height() <= 0 || frame.width() <= 0 || frame.height() <= 0) return;
  const bool opaque = !image.hasAlphaChannel();
  // These formats have the same 32-bit pixel layout as cairo's two, which lets the rows be copied
  // as they are. Cairo expects colours already multiplied by alpha.
  const QImage pixels = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  cairo_surface_t *surface =
      cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw PdfWriteError("The PDF writer could not take the image");
  }
  cairo_surface_flush(surface);
  unsigned char *data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int rowBytes = pixels.width() * 4;
  // Copied row by row because the two images may pad their rows differently. Cairo requires the
  // flush before its pixels are touched directly and the dirty mark afterwards.
  for (int y = 0; y < pixels.height(); ++y) std::memcpy(data + y * stride, pixels.constScanLine(y), size_t(rowBytes));
  cairo_surface_mark_dirty(surface);
  // Images with alpha, which JPEG cannot hold, and those of at most 4096 pixels keep their exact
  // pixels: 64 by 64 is left alone, 65 by 64 is encoded.
  if (opaque && pixels.width() * pixels.height() > 64 * 64) {
    // A photo goes into the file as a JPEG, as small as the printed picture needs.
    auto *jpeg = new QByteArray();
    QBuffer buffer(jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (pixels.save(&buffer, "JPEG", 94)) {
      // The PDF surface may need the bytes after this method has returned, so they live on the
      // heap and the callback deletes them when cairo lets go.
      cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char *>(jpeg->constData()),
                                  (unsigned long)jpeg->size(), [](void *p) { delete static_cast<QByteArray *>(p); }, jpeg);
    } else {
      delete jpeg;
    }
  }
  cairo_t *cr = d_->cr;
  cairo_save(cr);
  cairo_rectangle(cr, frame.x(), frame.y(), frame.width(), frame.height());
  cairo_clip(cr);
  cairo_translate(cr, frame.x(), frame.y());
  cairo_scale(cr, frame.width() / source.width(), frame.height() / source.height());
  // The shift brings the source's corner to the frame's corner, and the clip above hides the
  // pixels outside the source.
  cairo_set_source_surface(cr, surface, -source.x(), -source.y());
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void PdfCanvas::drawText(const PdfShapedText &text, QPointF topLeft) {
  if (text.isNull()) return;
  auto *layout = static_cast<PangoLayout *>(text.layout_.get());
  cairo_save(d_->cr);
  // Black is the fallback; the colour attributes set in shape override it for their own runs.
  cairo_set_source_rgb(d_->cr, 0, 0, 0);
  cairo_move_to(d_->cr, topLeft.x() + text.offset_, topLeft.y());
  pango_cairo_show_layout(d_->cr, layout);
  cairo_restore(d_->cr);
  // Noted in the order of drawing, one entry per line, even where a clip hides the text.
  if (QList<QStringList> *pages = d_->recordedPages()) pages->last().append(text.lines());
}

// Records nest like a stack: each remembers the one it replaced and puts it back, so they must end
// in the reverse order of their start.
ScopedPdfTextRecord::ScopedPdfTextRecord() : outer_(activeTextRecord) { activeTextRecord = this; }
ScopedPdfTextRecord::~ScopedPdfTextRecord() { activeTextRecord = outer_; }

}  // namespace tavro::pdf
