#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"

#include "tavrolinde_mobile/src/widgets/shaped_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavro {

namespace imei_result_card_detail {

QLabel *plainLabel(const QString &text, const QFont &font, ColorToken tone, QWidget *parent) {
  auto *label = new WrapLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  bindTextColor(label, tone);
  return label;
}

QFont weighted(const TextStyle &style, int weight) { return kitFont(style, weight); }

// How a word-wrapping plain-text label measures and paints its text.
constexpr int kLabelFlags = Qt::TextExpandTabs | Qt::TextWordWrap;
constexpr int kTall = 2000;
// A label's alignment when none is set.
constexpr Qt::Alignment kLabelAlignment = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace imei_result_card_detail

namespace ircd = imei_result_card_detail;
using namespace imei_checker_detail;

ImeiResultTree::ImeiResultTree(const std::optional<Json> &value, int depth, bool bengali, QWidget *parent)
    : QWidget(parent), bengali_(bengali) {
  setObjectName(QStringLiteral("imei-result-tree"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
  fonts_ = {kitFont(kitTextTheme().bodyMedium), ircd::weighted(kitTextTheme().bodyMedium, QFont::DemiBold),
            ircd::weighted(kitTextTheme().bodyMedium, QFont::Medium)};
  add(value, depth);
  // Read out as the texts are shown: each entry on a line of its own, a name before its value.
  QStringList texts;
  for (const Row &row : std::as_const(rows_)) {
    QStringList parts;
    if (row.name) parts.append(row.name->text);
    if (row.value) parts.append(row.value->text);
    texts.append(parts.join(QStringLiteral(": ")));
  }
  setAccessibleName(texts.join(u'\n'));
}

// A scalar: provider markup as its lines, anything else as one plain text.
ImeiResultTree::Text ImeiResultTree::scalar(const std::optional<Json> &value, int face, Qt::Alignment alignment) const {
  Text text{scalarText(value), face, ColorToken::fg, alignment | Qt::AlignTop};
  if (value && value->is_string() && looksLikeProviderHtml(text.text)) {
    text.lines = providerLines(text.text);
    QStringList plain;
    for (const ProviderLine &line : std::as_const(text.lines)) {
      QString joined;
      for (const ProviderRun &run : line) joined += run.text;
      plain.append(joined);
    }
    text.text = plain.join(u'\n');
  }
  return text;
}

// The entries of `value` as a tree at `depth` shows them: a nested tree spans the whole width, only the rows of
// an object are indented by their depth, and each entry of an object or an array is followed by 8 of space
// (4 between a heading and what it heads).
void ImeiResultTree::add(const std::optional<Json> &value, int depth) {
  const bool container = value && (value->is_object() || value->is_array());
  if (container && value->empty()) {
    rows_.append({std::nullopt, Text{QStringLiteral("—"), Face::body, ColorToken::fgMuted, ircd::kLabelAlignment}, 0, 0});
    return;
  }
  if (value && value->is_object()) {
    for (const auto &[key, entry] : value->items()) {
      const QString label = reportKeyLabel(QString::fromStdString(key), bengali_);
      const int indent = depth * kIndentPerLevel;
      if (entry.is_object() || entry.is_array()) {
        rows_.append({Text{label, Face::heading, ColorToken::fg, ircd::kLabelAlignment}, std::nullopt, indent, 4});
        add(entry, depth + 1);
      } else {
        rows_.append({Text{label, Face::body, ColorToken::fgMuted, Qt::AlignLeft | Qt::AlignTop}, scalar(entry, Face::value, Qt::AlignRight), indent, 0});
      }
      rows_.last().gapAfter += 8;
    }
    return;
  }
  if (value && value->is_array()) {
    for (const Json &element : *value) {
      add(element, depth + 1);
      rows_.last().gapAfter += 8;
    }
    return;
  }
  rows_.append({std::nullopt, scalar(value, Face::body, Qt::AlignLeft), 0, 0});
}

QList<ImeiResultTree::Entry> ImeiResultTree::entries() const {
  placeNow();
  QList<Entry> entries;
  for (const Row &row : rows_) {
    Entry entry;
    if (row.name) {
      entry.name = row.name->text;
      entry.nameTone = row.name->tone;
      entry.nameRect = row.nameRect;
    }
    if (row.value) {
      entry.value = row.value->text;
      entry.lines = row.value->lines;
      entry.valueTone = row.value->tone;
      entry.valueRect = row.valueRect;
    }
    entry.indent = row.indent;
    entries.append(entry);
  }
  return entries;
}

const QFont &ImeiResultTree::fontOf(const Text &text) const {
  std::optional<QFont> &resolved = resolved_[std::size_t(text.face)];
  if (!resolved) resolved = fonts_[std::size_t(text.face)].resolve(font());
  return *resolved;
}

// The text in lines `width` wide, placed as a label's text is drawn: each line's top on a whole pixel, the
// font's leading between lines. Kept until another width is asked for.
const QTextLayout &ImeiResultTree::laidOut(const Text &text, const QFont &font, int width) const {
  if (text.laid && text.laidAt == width) return *text.laid;
  auto layout = std::make_shared<QTextLayout>(text.text, font);
  QTextOption option;
  option.setTextDirection(text.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::WordWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  const qreal leading = QFontMetricsF(font).leading();
  qreal height = -leading;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(std::max(0, width));
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
  }
  layout->endLayout();
  text.laid = std::move(layout);
  text.laidAt = width;
  text.laidHeight = std::max<qreal>(0, height);
  return *text.laid;
}

// What kind of text it is, and for a Latin one the least width it surely stays on one line at.
void ImeiResultTree::classify(const Text &text) const {
  if (text.kind != Text::Kind::unknown) return;
  const QString &words = text.text;
  if (!words.isEmpty() && std::all_of(words.begin(), words.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < kLatinEnd; })) {
    const QFont &font = fontOf(text);
    text.kind = Text::Kind::latin;
    // Its letters' advances one by one, from a table kept for the font, rather than the text shaped (which
    // most texts are not until they are painted), with a line's height to spare: kerning moves Latin letters
    // by far less, and a line breaks a little before its advance reaches the width (the last glyph's
    // overhang counts). Spacing set on the font is left to the shaping.
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0) {
      text.oneLineBelow = shapedLineWidth(words, font) + QFontMetricsF(font).height();
      return;
    }
    std::vector<qreal> &advances = advances_[std::size_t(text.face)];
    if (advances.empty()) advances.assign(kLatinEnd, -1);
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QChar c : words) {
      qreal &advance = advances[c.unicode()];
      if (advance < 0) advance = metrics.horizontalAdvance(c);
      width += advance;
    }
    text.oneLineBelow = width + metrics.height();
    return;
  }
  const bool breaks = words.isEmpty() || std::any_of(words.begin(), words.end(), [](QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
  });
  text.kind = breaks ? Text::Kind::breaks : Text::Kind::shaped;
}

int ImeiResultTree::textHeight(const Text &text, int width) const {
  if (!text.lines.isEmpty()) {
    if (text.heightAt.first != width) text.heightAt = {width, providerHeight(text, width, nullptr)};
    return text.heightAt.second;
  }
  const QFont &font = fontOf(text);
  classify(text);
  switch (text.kind) {
    case Text::Kind::latin:
      // Latin letters take the font's own line height: other scripts fall back to fonts of other heights.
      if (text.oneLineBelow < width) {
        int &height = lineHeights_[std::size_t(text.face)];
        if (height == 0) height = QFontMetrics(font).boundingRect(QRect(0, 0, width, ircd::kTall), ircd::kLabelFlags, text.text).height();
        return height;
      }
      [[fallthrough]];
    case Text::Kind::shaped:
      laidOut(text, font, width);
      return int(std::ceil(text.laidHeight));
    case Text::Kind::breaks:
    case Text::Kind::unknown:
      break;
  }
  // Tabs and line breaks: measured as the label measures them.
  if (text.heightAt.first != width) {
    text.heightAt = {width, QFontMetrics(font).boundingRect(QRect(0, 0, std::max(0, width), ircd::kTall), ircd::kLabelFlags, text.text).height()};
  }
  return text.heightAt.second;
}

// Lays every provider line out at `width` (4 of space after each) and paints it when a painter is given, its
// runs in their colours.
int ImeiResultTree::providerHeight(const Text &text, int width, QPainter *painter) const {
  const ViraroziColors *colors = painter ? &ViraroziColors::of(this) : nullptr;
  qreal y = 0;
  const qreal available = std::max(1, width);
  const QFont &font = fonts_[std::size_t(text.face)];
  if (text.lineFits.size() != text.lines.size()) text.lineFits = QList<std::pair<qreal, qreal>>(text.lines.size(), {qInf(), 0});
  for (qsizetype index = 0; index < text.lines.size(); ++index) {
    const ProviderLine &line = text.lines.at(index);
    // A line found on one line at another width keeps to it at any width it fits in with room to spare.
    if (!painter && text.lineFits[index].first < available) {
      y += text.lineFits[index].second + 4;
      continue;
    }
    QString joined;
    QList<QTextLayout::FormatRange> ranges;
    for (const ProviderRun &run : line) {
      if (colors) {
        QTextLayout::FormatRange range;
        range.start = int(joined.size());
        range.length = int(run.text.size());
        range.format.setForeground(colors->get(run.color.value_or(text.tone)));
        ranges.append(range);
      }
      joined += run.text;
    }
    QTextLayout layout(joined, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(text.alignment & Qt::AlignHorizontal_Mask);  // beside its name, at the right edge as the plain ones
    layout.setTextOption(option);
    if (colors) layout.setFormats(ranges);
    layout.beginLayout();
    qreal lineTop = y;
    for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
      textLine.setLineWidth(available);
      textLine.setPosition(QPointF(0, lineTop - y));
      lineTop += textLine.height();
    }
    layout.endLayout();
    if (painter) layout.draw(painter, QPointF(0, y));
    if (layout.lineCount() == 1) text.lineFits[index] = {layout.lineAt(0).naturalTextWidth() + QFontMetricsF(font).height(), lineTop - y};
    y = lineTop + 4;
  }
  return int(std::ceil(y));
}

void ImeiResultTree::paintText(QPainter &painter, const Text &text, const QRect &box) const {
  const ViraroziColors &colors = ViraroziColors::of(this);
  if (!text.lines.isEmpty()) {
    painter.save();
    painter.translate(box.topLeft());
    painter.setPen(colors.get(text.tone));
    providerHeight(text, box.width(), &painter);
    painter.restore();
    return;
  }
  const QFont &font = fontOf(text);
  painter.setPen(colors.get(text.tone));
  // The one line shaped for measuring it paints it too.
  if (text.kind == Text::Kind::latin && text.oneLineBelow < box.width()) {
    drawShapedLine(painter, box, text.alignment, text.text, font);
    return;
  }
  if (text.kind != Text::Kind::latin && text.kind != Text::Kind::shaped) {
    painter.setFont(font);
    painter.drawText(box, int(text.alignment) | ircd::kLabelFlags, text.text);
    return;
  }
  // The lines placed in the box as a label places them.
  const QTextLayout &layout = laidOut(text, font, box.width());
  qreal top = box.y();
  if (text.alignment & Qt::AlignVCenter) top += (box.height() - text.laidHeight) / 2;
  const bool clip = layout.boundingRect().width() > box.width() || text.laidHeight > box.height();
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal left = text.alignment & Qt::AlignRight ? box.x() + box.width() - line.horizontalAdvance() : box.x();
    line.draw(&painter, QPointF(left, top));
  }
  if (clip) painter.restore();
}

int ImeiResultTree::place(int width, bool apply) const {
  constexpr int kGap = 8;
  int y = 0;
  for (const Row &row : rows_) {
    const int inner = std::max(0, width - row.indent);
    int height = 0;
    if (row.name && row.value) {
      // The split a row layout makes of what is left beside the gap, by the stretches 4 and 5.
      const int shared = std::max(0, inner - kGap);
      const int nameWidth = shared * 4 / 9;
      const int valueWidth = shared - nameWidth;
      const int nameHeight = textHeight(*row.name, nameWidth);
      const int valueHeight = textHeight(*row.value, valueWidth);
      height = std::max(nameHeight, valueHeight);
      if (apply) {
        row.nameRect = QRect(row.indent, y, nameWidth, nameHeight);
        row.valueRect = QRect(row.indent + nameWidth + kGap, y, valueWidth, valueHeight);
      }
    } else {
      const Text &only = row.name ? *row.name : *row.value;
      height = textHeight(only, inner);
      if (apply) (row.name ? row.nameRect : row.valueRect) = QRect(row.indent, y, inner, height);
    }
    if (apply) row.bottom = y + height;
    y += height + row.gapAfter;
  }
  if (apply) placedAt_ = width;
  return y;
}

void ImeiResultTree::placeNow() const {
  if (placedAt_ != width()) place(width(), true);
}

int ImeiResultTree::heightForWidth(int width) const {
  for (const auto &[known, height] : heights_) {
    if (known == width && width > 0) return height;
  }
  const int height = place(width, false);
  heights_[std::size_t(next_)] = {width, height};
  next_ = (next_ + 1) % kWidths;
  return height;
}

// The least width a text is laid out at without cutting a word, about: its longest word at the font's
// average advance (a provider's lines break anywhere). Measuring every word of a few hundred texts would cost
// what laying them out does.
int ImeiResultTree::leastWidth(const Text &text) const {
  if (!text.lines.isEmpty()) return 60;
  qsizetype longest = 0;
  for (const QStringView word : QStringView(text.text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) longest = std::max(longest, word.size());
  return int(longest) * QFontMetrics(fontOf(text)).averageCharWidth();
}

QSize ImeiResultTree::minimumSizeHint() const {
  // The widest entry's longest words.
  if (minimumWidth_ < 0) {
    minimumWidth_ = 0;
    for (const Row &row : rows_) {
      int width = row.indent;
      if (row.name) width += leastWidth(*row.name);
      if (row.name && row.value) width += 8;
      if (row.value) width += leastWidth(*row.value);
      minimumWidth_ = std::max(minimumWidth_, width);
    }
  }
  return {minimumWidth_, 0};
}

// As wide as the widest entry asks for its texts to stay on one line, each up to some eighty letters (as a
// wrapped label asks), in the share of the width each takes; a provider's lines, as wide as a few words.
int ImeiResultTree::preferredWidth() const {
  if (preferredWidth_ >= 0) return preferredWidth_;
  const qreal most = 80 * QFontMetricsF(fonts_[Face::body]).averageCharWidth();
  const auto wanted = [&](const Text &text) -> qreal {
    if (!text.lines.isEmpty()) return 240;
    if (text.kind == Text::Kind::latin) return std::min(most, text.oneLineBelow);
    return std::min(most, shapedLineWidth(text.text, fontOf(text)) + QFontMetricsF(fontOf(text)).height());
  };
  qreal widest = 0;
  for (const Row &row : rows_) {
    if (row.name) classify(*row.name);
    if (row.value) classify(*row.value);
    qreal width = 0;
    if (row.name && row.value) {
      width = std::max(wanted(*row.name) * 9 / 4, wanted(*row.value) * 9 / 5) + 8;
    } else {
      width = wanted(row.name ? *row.name : *row.value);
    }
    widest = std::max(widest, row.indent + width);
  }
  preferredWidth_ = std::max(minimumSizeHint().width(), int(std::ceil(widest)) + 1);
  return preferredWidth_;
}

QSize ImeiResultTree::sizeHint() const {
  const int width = preferredWidth();
  return {width, heightForWidth(width)};
}

void ImeiResultTree::changeEvent(QEvent *event) {
  // The texts' sizes change with the font or the style.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
      forgetSizes();
      updateGeometry();
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

void ImeiResultTree::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  placeNow();
}

void ImeiResultTree::paintEvent(QPaintEvent *event) {
  placeNow();
  QPainter painter(this);
  const QRect area = event->rect();
  // The rows are placed top to bottom: those above the area are passed over unmeasured.
  auto row = std::partition_point(rows_.cbegin(), rows_.cend(), [&](const Row &each) { return each.bottom <= area.top(); });
  for (; row != rows_.cend(); ++row) {
    const QRect &first = row->name ? row->nameRect : row->valueRect;
    if (first.top() > area.bottom()) break;
    if (row->name && row->nameRect.intersects(area)) paintText(painter, *row->name, row->nameRect);
    if (row->value && row->valueRect.intersects(area)) paintText(painter, *row->value, row->valueRect);
  }
}

void ImeiResultTree::forgetSizes() const {
  heights_.fill({0, 0});
  minimumWidth_ = -1;
  preferredWidth_ = -1;
  placedAt_ = -1;
  resolved_ = {};
  lineHeights_ = {};
  advances_ = {};
  for (const Row &row : rows_) {
    for (const std::optional<Text> *text : {&row.name, &row.value}) {
      if (!*text) continue;
      (*text)->kind = Text::Kind::unknown;
      (*text)->laid.reset();
      (*text)->laidAt = -1;
      (*text)->heightAt = {-1, 0};
      (*text)->lineFits.clear();
    }
  }
}

ImeiCheckResultCard::ImeiCheckResultCard(const ImeiCheckOrderDetail &order, bool bn, QWidget *parent) : QWidget(parent) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  const TextTheme &theme = kitTextTheme();
  auto box = [&](const char *key, ColorToken fill, std::optional<ColorToken> outline) {
    auto *panel = new TonePanel(fill, outline, 12, this);
    panel->setObjectName(QString::fromLatin1(key));
    outer->addWidget(panel);
    return panel;
  };
  auto iconLabel = [](const QString &icon, ColorToken tone, int size, QWidget *owner) {
    auto *label = new QLabel(owner);
    label->setPixmap(themedPixmap(icon, tone, size, owner));
    label->setAlignment(Qt::AlignTop);
    return label;
  };
  auto messageRow = [&](TonePanel *panel, QWidget *lead, const QString &text, ColorToken tone) {
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(lead, 0, Qt::AlignTop);
    QLabel *label = ircd::plainLabel(text, kitFont(theme.bodyMedium), tone, panel);
    label->setObjectName(QStringLiteral("imei-result-text"));
    row->addWidget(label, 1);
  };

  if (order.checkStatus == ImeiCheckStatus::success && order.result) {
    TonePanel *panel = box("imei-result-success", ColorToken::surface, ColorToken::successSubtle);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(iconLabel(QStringLiteral("patch-check-fill"), ColorToken::success, 28, panel));
    QLabel *title = ircd::plainLabel(trEnBn(bn, QStringLiteral("Check complete"), QStringLiteral("চেক সম্পন্ন হয়েছে")),
                                     ircd::weighted(theme.titleLarge, QFont::Bold), ColorToken::fg, panel);
    title->setObjectName(QStringLiteral("imei-result-title"));
    head->addWidget(title, 1);
    column->addLayout(head);
    auto *divider = new TonePanel(ColorToken::border, std::nullopt, 0, panel);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addWidget(new ImeiResultTree(order.result, 0, bn, panel));
    return;
  }
  if (order.checkStatus == ImeiCheckStatus::failed) {
    TonePanel *panel = box("imei-result-failed", ColorToken::dangerSubtle, std::nullopt);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("x-octagon-fill"), ColorToken::danger, 24, panel), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel *title = ircd::plainLabel(trEnBn(bn, QStringLiteral("Check failed"), QStringLiteral("চেক ব্যর্থ হয়েছে")),
                                     ircd::weighted(theme.titleMedium, QFont::Bold), ColorToken::danger, panel);
    title->setObjectName(QStringLiteral("imei-result-title"));
    column->addWidget(title);
    if (order.errorMessage && !order.errorMessage->isEmpty()) {
      QLabel *reason = ircd::plainLabel(*order.errorMessage, kitFont(theme.bodyMedium), ColorToken::fg, panel);
      reason->setObjectName(QStringLiteral("imei-result-text"));
      column->addWidget(reason);
    }
    row->addLayout(column, 1);
    return;
  }
  switch (order.paymentStatus) {
    case ImeiPaymentStatus::paid:
      messageRow(box("imei-result-processing", ColorToken::infoSubtle, std::nullopt), new ButtonSpinner(20, ColorToken::info, this),
                 trEnBn(bn, QStringLiteral("We are checking — refresh in a moment."), QStringLiteral("চেক করা হচ্ছে — একটু পর রিফ্রেশ করুন।")),
                 ColorToken::fg);
      return;
    case ImeiPaymentStatus::failed:
    case ImeiPaymentStatus::expired: {
      const bool expired = order.paymentStatus == ImeiPaymentStatus::expired;
      TonePanel *panel = box("imei-result-payment-failed", ColorToken::warningSubtle, std::nullopt);
      messageRow(panel, iconLabel(QStringLiteral("credit-card"), ColorToken::warning, 24, panel),
                 expired ? trEnBn(bn, QStringLiteral("The payment session expired — please try again."),
                                  QStringLiteral("পেমেন্ট সময়সীমা শেষ হয়ে গেছে — আবার চেষ্টা করুন।"))
                         : trEnBn(bn, QStringLiteral("Payment failed — no charge was made."),
                                  QStringLiteral("পেমেন্ট ব্যর্থ হয়েছে — কোনো টাকা কাটা হয়নি।")),
                 ColorToken::fg);
      return;
    }
    case ImeiPaymentStatus::pending:
    case ImeiPaymentStatus::unknown:
      break;
  }
  messageRow(box("imei-result-pending", ColorToken::surfaceSunken, std::nullopt), new ButtonSpinner(20, ColorToken::fgMuted, this),
             trEnBn(bn, QStringLiteral("Waiting for payment confirmation…"), QStringLiteral("পেমেন্টের অপেক্ষায়…")), ColorToken::fgMuted);
}

}  // namespace tavro
