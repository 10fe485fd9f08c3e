/*
 * Draws one label with QPainter and builds a folding card of numbered tips. A setter stores a
 * changed value, sets the fixed size again where the size depends on it and schedules a repaint.
 * Painting then stacks texts, price, code and digits when the template has no layout, and fills
 * percentage boxes when it has one. Both ways end in the same two helpers, one for a text line and
 * one for a code, so clipping and the choice between QR and linear are the same in each.
 */
#include "tavrolinde_mobile/src/screens/labels/label_preview.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// Converts pixels to points with the widget's own vertical DPI, since the font is given a point
// size: 12 pixels at 96 DPI become 12 × 72 / 96 = 9 pt. The floor of 0.5 keeps the size above
// zero, which Qt requires, and the inner max avoids a division by zero.
QFont previewFont(const QWidget *widget, qreal pixels, bool bold) {
  QFont font = widget->font();
  font.setPointSizeF(std::max<qreal>(0.5, pixels * 72.0 / std::max(1, widget->logicalDpiY())));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return font;
}

// A text wider than its rectangle is cut at the edge, neither wrapped nor shrunk. IntersectClip
// narrows the clip already set, so a box reaching past the label stays cut at the label's edge;
// save and restore give the caller back its clip, font and pen.
void previewLine(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, Qt::Alignment align) {
  if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect, int(align) | int(Qt::AlignVCenter) | int(Qt::TextSingleLine), text);
  painter.restore();
}

}  // namespace

std::optional<LabelCodeType> previewLinearType(LabelSymbology symbology, const QString &text) {
  const LabelCodeType type = labelCodeTypeFor(symbology, text);
  if (type == LabelCodeType::qr) return std::nullopt;
  return type;
}

qreal previewQrSide(qreal w, qreal h) { return std::clamp(std::min(w, h), qreal(8), qreal(400)); }

// Points become millimetres first and pixels second: 7 pt at 4 pixels per millimetre is 7 ×
// 0.352778 × 4, about 9.88 pixels.
qreal previewFontPixels(qreal points, qreal scale) { return points * kMmPerPoint * scale; }

LabelPreview::LabelPreview(LabelTemplate label, LabelData data, qreal scale, QString mrpCaption, QWidget *parent)
    : QWidget(parent), label_(std::move(label)), data_(std::move(data)), scale_(scale), mrpCaption_(std::move(mrpCaption)) {
  setObjectName(QStringLiteral("label-preview"));
  setFixedSize(boxSize());
  repaintOnThemeChange(this);
}

// An equal label returns early, so a caller may hand over its template after every small change
// without causing a repaint. A different one may have other millimetres, so the fixed size is set
// again.
void LabelPreview::setLabel(const LabelTemplate &label) {
  if (label == label_) return;
  label_ = label;
  setFixedSize(boxSize());
  update();
}

void LabelPreview::setData(const LabelData &data) {
  if (data == data_) return;
  data_ = data;
  update();
}

void LabelPreview::setMrpCaption(const QString &caption) {
  if (caption == mrpCaption_) return;
  mrpCaption_ = caption;
  update();
}

void LabelPreview::setScale(qreal scale) {
  if (scale == scale_) return;
  scale_ = scale;
  setFixedSize(boxSize());
  update();
}

QSize LabelPreview::boxSize() const {
  return QSize(int(std::lround(label_.widthMm * scale_)), int(std::lround(label_.heightMm * scale_)));
}

void LabelPreview::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRectF box(0, 0, label_.widthMm * scale_, label_.heightMm * scale_);
  painter.fillRect(box, Qt::white);
  painter.save();
  painter.setClipRect(box);
  // Without antialiasing the edges of filled shapes stay hard instead of fading into grey; text
  // has its own hint and remains smooth.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (label_.fields.layout.isEmpty()) {
    paintFlow(painter, box);
  } else {
    paintPositioned(painter, box);
  }
  // Lifts the label clip and the hints before the frame is drawn.
  painter.restore();
  painter.setPen(QPen(ViraroziColors::of(this).get(ColorToken::border), 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the centre of the one-pixel pen in the middle of the outermost
  // pixels, which keeps the whole line inside the box.
  painter.drawRect(QRectF(0.5, 0.5, box.width() - 1, box.height() - 1));
}

void LabelPreview::paintCode(QPainter &painter, const QRectF &box, const QString &code) const {
  if (code.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
  const std::optional<LabelCodeType> linear = previewLinearType(label_.symbology, code);
  if (!linear) {
    // A QR symbol is square, so it takes the shorter side and sits in the middle: a box of 152 ×
    // 60 gives a square of 60 with 46 pixels free on the left and right.
    const qreal side = previewQrSide(box.width(), box.height());
    drawLabelCode(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), code, LabelCodeType::qr);
    return;
  }
  // A text the generator refuses leaves the box blank: the preview never reports an error.
  drawLabelCode(painter, box, code, *linear, false);
}

// Adds up the text heights first, then gives the code its share and centres the stack. For 40 × 30
// mm at 4 pixels per millimetre the inner area is 152 × 114. Two lines of 11.36, a small price of
// 14.98 and the digits at 9.74 make 47.44; the code gets min(60, 66.56) = 60, and the stack starts
// at 3 + (114 − 107.44) / 2 = 6.28.
void LabelPreview::paintFlow(QPainter &painter, const QRectF &box) const {
  const qreal s = scale_;
  const QRectF inner = box.adjusted(s, 0.75 * s, -s, -0.75 * s);
  const QStringList &fields = label_.fields.fields;
  const QStringList lines = labelTextLines(label_, data_);
  const QFont textFont = previewFont(this, previewFontPixels(7, s), false);
  const qreal lineHeight = previewFontPixels(7, s) * 1.15;
  const QString price = labelPriceLine(label_, data_, mrpCaption_);
  const qreal pricePixels = previewFontPixels(label_.fields.showPriceLarge ? 13 : 8, s);
  const qreal priceHeight = price.isEmpty() ? 0 : pricePixels * 1.15 + 0.5 * s;
  const QString code = labelCodeText(label_, data_);
  const bool number = fields.contains(QStringLiteral("barcode")) && !data_.barcode.isEmpty();
  const qreal numberPixels = previewFontPixels(6, s);
  const qreal numberHeight = number ? numberPixels * 1.15 : 0;
  const qreal textHeight = lines.size() * lineHeight + priceHeight + numberHeight;
  // The code takes at most half the label and never more than the texts leave: on a small label with
  // several lines a half-height QR would run past the bottom edge and be cut, as print never cuts it.
  const qreal codeHeight = std::min(box.height() * 0.5, std::max<qreal>(0, inner.height() - textHeight));
  const QSizeF codeBox = code.isEmpty() ? QSizeF() : QSizeF(box.width() - 2 * s, codeHeight);
  const qreal total = textHeight + codeBox.height();
  // When the texts alone are taller than the inner area, the max stops the offset from going
  // negative: the stack begins at the top margin and what runs over is cut at the bottom by the
  // label clip.
  qreal y = inner.top() + std::max<qreal>(0, (inner.height() - total) / 2);
  for (const QString &line : lines) {
    previewLine(painter, QRectF(inner.left(), y, inner.width(), lineHeight), line, textFont, Qt::AlignHCenter);
    y += lineHeight;
  }
  if (!price.isEmpty()) {
    // priceHeight includes half a millimetre of air; a quarter goes above the text and the rest
    // below it.
    previewLine(painter, QRectF(inner.left(), y + 0.25 * s, inner.width(), pricePixels * 1.15), price,
                previewFont(this, pricePixels, true), Qt::AlignHCenter);
    y += priceHeight;
  }
  if (!code.isEmpty()) {
    paintCode(painter, QRectF(box.center().x() - codeBox.width() / 2, y, codeBox.width(), codeBox.height()), code);
    y += codeBox.height();
  }
  if (number) {
    QFont numberFont = previewFont(this, numberPixels, false);
    numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    previewLine(painter, QRectF(inner.left(), y, inner.width(), numberHeight), data_.barcode, numberFont, Qt::AlignHCenter);
  }
}

// Positions and sizes are percentages of the label, so a layout scales with it: x 6, y 6, w 88, h
// 16 on 160 × 120 pixels becomes a box at 9.6, 7.2 of 140.8 × 19.2. Elements are drawn in list
// order, so where two overlap the later one is painted over the earlier.
void LabelPreview::paintPositioned(QPainter &painter, const QRectF &box) const {
  for (const LabelElement &element : label_.fields.layout) {
    const QRectF rect(box.left() + element.x / 100.0 * box.width(), box.top() + element.y / 100.0 * box.height(),
                      element.w / 100.0 * box.width(), element.h / 100.0 * box.height());
    if (element.el == QLatin1String("code")) {
      paintCode(painter, rect, labelCodeText(label_, data_));
      continue;
    }
    // An alignment other than left or right is drawn centred, and an element without a font size
    // is drawn at 8 pt.
    const Qt::Alignment align = element.align == QStringLiteral("left")    ? Qt::AlignLeft
                                : element.align == QStringLiteral("right") ? Qt::AlignRight
                                                                           : Qt::AlignHCenter;
    previewLine(painter, rect, elementText(element.el, data_), previewFont(this, previewFontPixels(element.fontPt.value_or(8), scale_), element.bold),
                align);
  }
}

// Each pair holds one tip in English and Bengali, so count and order are the same in both
// languages; the help card relies on this when it reuses its labels after a language switch.
QStringList labelPrinterTips(bool bn) {
  const std::pair<const char *, const char *> tips[] = {
      {"Install your label printer as a normal system printer (USB / LAN / Bluetooth), then pick it when printing. No setup is needed here.",
       "লেবেল প্রিন্টারটি সাধারণ সিস্টেম প্রিন্টার হিসেবে ইনস্টল করুন (USB / LAN / ব্লুটুথ), তারপর প্রিন্টের সময় সেটি বেছে নিন। এখানে কোনো সেটআপ লাগবে না।"},
      {"Set the paper / label size to match the template (shown above the preview, e.g. 40×30mm).",
       "কাগজ / লেবেলের মাপ টেমপ্লেটের সাথে মিলিয়ে দিন (প্রিভিউয়ের উপরে দেখানো, যেমন ৪০×৩০mm)।"},
      {"Set scale to 100% (Actual size) and margins to None — do NOT use \"Fit to page\", or the barcode shrinks and may not scan.",
       "স্কেল ১০০% (প্রকৃত আকার) ও মার্জিন None রাখুন — \"Fit to page\" ব্যবহার করবেন না, নইলে বারকোড ছোট হয়ে স্ক্যান না-ও হতে পারে।"},
      {"Thermal printers: raise the darkness / density so the bars print solid black.",
       "থার্মাল প্রিন্টার: ডার্কনেস / ডেনসিটি বাড়ান যাতে বারগুলো গাঢ় কালো ছাপা হয়।"},
      {"Print one label and scan it before a big run.", "বেশি প্রিন্টের আগে একটি লেবেল প্রিন্ট করে স্ক্যান করে দেখুন।"},
  };
  QStringList lines;
  int number = 1;
  for (const auto &[en, bnText] : tips) {
    lines.append(localizedInt(number++, bn) + QStringLiteral(".  ") + trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)));
  }
  return lines;
}

LabelPrinterHelp::LabelPrinterHelp(bool bn, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("lblprint_setuphelp_card"));
  // A QWidget subclass paints a style sheet background only with this attribute. The property in
  // the selector keeps the background and border to the card, since its child widgets do not carry
  // it.
  setAttribute(Qt::WA_StyledBackground);
  setProperty("labelHelpCard", true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget[labelHelpCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 6, 12, 8);
  column->setSpacing(6);
  header_ = new QToolButton(this);
  header_->setObjectName(QStringLiteral("lblprint_setuphelp"));
  header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header_->setAutoRaise(true);
  header_->setFont(kitFont(kitTextTheme().titleSmall));
  // A tool button's text is otherwise the toolkit's black, unreadable on the dark card.
  bindTextColor(header_, ColorToken::fg);
  header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column->addWidget(header_);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("lblprint_setuphelp_body"));
  auto *tips = new QVBoxLayout(body_);
  tips->setContentsMargins(4, 0, 4, 4);
  tips->setSpacing(4);
  int index = 0;
  // Only the number of tips matters here; the texts come from retranslate(), which needs these
  // labels and the note to exist.
  for (qsizetype i = 0; i < labelPrinterTips(bn).size(); ++i) {
    auto *line = new QLabel(body_);
    line->setObjectName(QStringLiteral("lblprint_setuphelp_tip_") + QString::number(++index));
    line->setWordWrap(true);
    line->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(line, ColorToken::fg);
    tips->addWidget(line);
    tips_.append(line);
  }
  auto *note = new QLabel(body_);
  note_ = note;
  note->setObjectName(QStringLiteral("lblprint_setuphelp_note"));
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(note, ColorToken::fgSubtle);
  tips->addWidget(note);
  column->addWidget(body_);
  connect(header_, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
  setExpanded(false);
  retranslate(bn);
  // A language switched while the card shows keeps it folded or unfolded as it was.
  watchLocale(this, [this] { retranslate(isBengaliContext(this)); });
}

void LabelPrinterHelp::retranslate(bool bn) {
  // "&&": a lone "&" would be taken for a keyboard mnemonic and hidden.
  header_->setText(trEnBn(bn, QStringLiteral("Printer setup && tips"), QStringLiteral("প্রিন্টার সেটআপ ও টিপস")));
  const QStringList tips = labelPrinterTips(bn);
  for (qsizetype i = 0; i < tips_.size() && i < tips.size(); ++i) tips_.at(i)->setText(tips.at(i));
  note_->setText(trEnBn(bn,
                        QStringLiteral("On Windows / macOS the desktop app can print directly to a USB thermal printer; on "
                                       "phone/tablet it uses the system print dialog."),
                        QStringLiteral("Windows / macOS-এ ডেস্কটপ অ্যাপ সরাসরি USB থার্মাল প্রিন্টারে প্রিন্ট করতে পারে; ফোন/ট্যাবলেটে "
                                       "সিস্টেমের প্রিন্ট ডায়ালগ ব্যবহার হয়।")));
}

// The body's own hidden flag is the folded state, so there is no second flag to keep in step.
// isVisible() would also be false for an unfolded body whose card is not on screen yet.
bool LabelPrinterHelp::isExpanded() const { return !body_->isHidden(); }

void LabelPrinterHelp::setExpanded(bool expanded) {
  body_->setVisible(expanded);
  header_->setIcon(themedIcon(expanded ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), ColorToken::fgMuted, header_));
}

}  // namespace tavro
