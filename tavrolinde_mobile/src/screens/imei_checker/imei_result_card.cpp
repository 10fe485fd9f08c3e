#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace imei_result_card_detail {

using namespace imei_checker_detail;

QLabel *plainLabel(const QString &text, const QFont &font, ColorToken tone, QWidget *parent) {
  auto *label = new WrapLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  bindTextColor(label, tone);
  return label;
}

QFont weighted(const TextStyle &style, int weight) { return kitFont(style, weight); }

// A scalar: provider markup as its lines, anything else as one plain text.
QWidget *scalarValue(const std::optional<Json> &value, const QFont &font, ColorToken tone, Qt::Alignment alignment,
                     QWidget *parent) {
  if (value && value->is_string()) {
    const QString text = QString::fromStdString(value->get<std::string>());
    if (looksLikeProviderHtml(text)) return new ProviderLinesView(providerLines(text), font, tone, parent, alignment);
  }
  QLabel *label = plainLabel(scalarText(value), font, tone, parent);
  label->setObjectName(QStringLiteral("imei-result-value"));
  label->setAlignment(alignment | Qt::AlignTop);
  return label;
}

// What a text asks for at `width`: its wrapped height, at least its least height.
int heightAt(QWidget *widget, int width) {
  const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
  return std::max(wanted, widget->minimumHeight());
}

// The least width a text is laid out at without cutting a word, about: its longest word at the font's
// average advance. Measuring every word of a few hundred texts would cost what laying them out does.
int leastWidth(QWidget *widget) {
  auto *label = qobject_cast<QLabel *>(widget);
  if (!label) return widget->minimumSizeHint().width();
  qsizetype longest = 0;
  for (const QStringView word : QStringView(label->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    longest = std::max(longest, word.size());
  }
  return int(longest) * label->fontMetrics().averageCharWidth() + 2 * label->margin();
}

}  // namespace imei_result_card_detail

namespace ircd = imei_result_card_detail;

ImeiResultTree::ImeiResultTree(const std::optional<Json> &value, int depth, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imei-result-tree"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  add(value, depth);
}

// The entries of `value` as a tree at `depth` shows them: a nested tree spans the whole width, only the rows of
// an object are indented by their depth, and each entry of an object or an array is followed by 8 of space
// (4 between a heading and what it heads).
void ImeiResultTree::add(const std::optional<Json> &value, int depth) {
  const QFont body = kitFont(kitTextTheme().bodyMedium);
  const bool container = value && (value->is_object() || value->is_array());
  if (container && value->empty()) {
    QLabel *dash = ircd::plainLabel(QStringLiteral("—"), body, ColorToken::fgMuted, this);
    dash->setObjectName(QStringLiteral("imei-result-value"));
    entries_.append({nullptr, dash, 0, 0});
    return;
  }
  if (value && value->is_object()) {
    const QFont heading = ircd::weighted(kitTextTheme().bodyMedium, QFont::DemiBold);
    const QFont valueFont = ircd::weighted(kitTextTheme().bodyMedium, QFont::Medium);
    for (const auto &[key, entry] : value->items()) {
      const QString label = imei_checker_detail::humanizeKey(QString::fromStdString(key));
      const int indent = depth * kIndentPerLevel;
      if (entry.is_object() || entry.is_array()) {
        QLabel *head = ircd::plainLabel(label, heading, ColorToken::fg, this);
        head->setObjectName(QStringLiteral("imei-result-key"));
        entries_.append({head, nullptr, indent, 4});
        add(entry, depth + 1);
      } else {
        QLabel *name = ircd::plainLabel(label, body, ColorToken::fgMuted, this);
        name->setObjectName(QStringLiteral("imei-result-key"));
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        entries_.append({name, ircd::scalarValue(entry, valueFont, ColorToken::fg, Qt::AlignRight, this), indent, 0});
      }
      entries_.last().gapAfter += 8;
    }
    return;
  }
  if (value && value->is_array()) {
    for (const Json &element : *value) {
      add(element, depth + 1);
      entries_.last().gapAfter += 8;
    }
    return;
  }
  entries_.append({nullptr, ircd::scalarValue(value, body, ColorToken::fg, Qt::AlignLeft, this), 0, 0});
}

int ImeiResultTree::place(int width, bool apply) const {
  constexpr int kGap = 8;
  int y = 0;
  for (const Entry &entry : entries_) {
    const int inner = std::max(0, width - entry.indent);
    int height = 0;
    if (entry.name && entry.value) {
      // The split a row layout makes of what is left beside the gap, by the stretches 4 and 5.
      const int shared = std::max(0, inner - kGap);
      const int nameWidth = shared * 4 / 9;
      const int valueWidth = shared - nameWidth;
      const int nameHeight = heightAt(entry.name, nameWidth, entry.nameOneLine);
      const int valueHeight = heightAt(entry.value, valueWidth, entry.valueOneLine);
      height = std::max(nameHeight, valueHeight);
      if (apply) {
        entry.name->setGeometry(entry.indent, y, nameWidth, nameHeight);
        entry.value->setGeometry(entry.indent + nameWidth + kGap, y, valueWidth, valueHeight);
      }
    } else {
      QWidget *only = entry.name ? entry.name : entry.value;
      height = heightAt(only, inner, entry.name ? entry.nameOneLine : entry.valueOneLine);
      if (apply) only->setGeometry(entry.indent, y, inner, height);
    }
    y += height + entry.gapAfter;
  }
  return y;
}

int ImeiResultTree::heightAt(QWidget *text, int width, int &oneLine) const {
  auto *label = qobject_cast<QLabel *>(text);
  if (!label || !label->wordWrap() || label->margin() != 0 || !label->contentsMargins().isNull() || label->indent() > 0) {
    return ircd::heightAt(text, width);
  }
  if (oneLine == -1) {
    const QString &words = label->text();
    const bool latin = std::all_of(words.begin(), words.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x250; });
    oneLine = latin && !words.isEmpty() ? label->fontMetrics().horizontalAdvance(words) : -2;
  }
  if (oneLine < 0 || oneLine > width) return ircd::heightAt(text, width);
  const QString font = label->font().key();
  if (const auto known = lineHeights_.constFind(font); known != lineHeights_.constEnd()) return std::max(*known, label->minimumHeight());
  const int height = ircd::heightAt(text, width);
  lineHeights_.insert(font, height);
  return height;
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

QSize ImeiResultTree::minimumSizeHint() const {
  // The widest entry's longest words, as the row layouts allowed.
  if (minimumWidth_ < 0) {
    minimumWidth_ = 0;
    for (const Entry &entry : entries_) {
      int width = entry.indent;
      if (entry.name) width += ircd::leastWidth(entry.name);
      if (entry.name && entry.value) width += 8;
      if (entry.value) width += ircd::leastWidth(entry.value);
      minimumWidth_ = std::max(minimumWidth_, width);
    }
  }
  return {minimumWidth_, 0};
}

QSize ImeiResultTree::sizeHint() const {
  const int width = std::max(minimumSizeHint().width(), this->width() > 0 ? this->width() : 240);
  return {width, heightForWidth(width)};
}

bool ImeiResultTree::event(QEvent *event) {
  switch (event->type()) {
    // A text asked for another size (no layout here hears it but the tree): placed again now.
    case QEvent::LayoutRequest:
      changed();
      break;
    // The font or the style changed, and the texts' sizes with them: placed again once they all have.
    case QEvent::FontChange:
    case QEvent::StyleChange:
      forgetSizes();
      QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void ImeiResultTree::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place(width(), true);
}

void ImeiResultTree::forgetSizes() const {
  heights_.fill({0, 0});
  minimumWidth_ = -1;
  lineHeights_.clear();
  for (const Entry &entry : entries_) entry.nameOneLine = entry.valueOneLine = -1;
}

void ImeiResultTree::changed() {
  forgetSizes();
  updateGeometry();
  place(width(), true);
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
    column->addWidget(new ImeiResultTree(order.result, 0, panel));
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

ProviderLinesView::ProviderLinesView(QList<imei_checker_detail::ProviderLine> lines, QFont font, ColorToken base, QWidget *parent,
                                     Qt::Alignment alignment)
    : QWidget(parent), lines_(std::move(lines)), font_(std::move(font)), base_(base), alignment_(alignment) {
  setObjectName(QStringLiteral("imei-result-lines"));
  setFont(font_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
  setAccessibleName(plainText());
}

QString ProviderLinesView::plainText() const {
  QStringList texts;
  for (const imei_checker_detail::ProviderLine &line : lines_) {
    QString text;
    for (const imei_checker_detail::ProviderRun &run : line) text += run.text;
    texts.append(text);
  }
  return texts.join(QLatin1Char('\n'));
}

// Lays every line out at `width` (4 of space after each) and paints it when a painter is given.
int ProviderLinesView::layoutHeight(int width, QPainter *painter) const {
  const ViraroziColors *colors = painter ? &ViraroziColors::of(this) : nullptr;
  qreal y = 0;
  const qreal available = std::max(1, width);
  for (const imei_checker_detail::ProviderLine &line : lines_) {
    QString text;
    QList<QTextLayout::FormatRange> ranges;
    for (const imei_checker_detail::ProviderRun &run : line) {
      if (colors) {
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(run.text.size());
        range.format.setForeground(colors->get(run.color.value_or(base_)));
        ranges.append(range);
      }
      text += run.text;
    }
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment_);  // a value beside its name sits at the right edge as the plain ones do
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
    y = lineTop + 4;
  }
  return int(std::ceil(y));
}

int ProviderLinesView::heightForWidth(int width) const {
  if (height_.first != width || width <= 0) height_ = {width, layoutHeight(width, nullptr)};
  return height_.second;
}

QSize ProviderLinesView::sizeHint() const {
  const int width = std::max(120, this->width() > 0 ? this->width() : 240);
  return {width, heightForWidth(width)};
}

QSize ProviderLinesView::minimumSizeHint() const { return {60, heightForWidth(std::max(60, width()))}; }

void ProviderLinesView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(ViraroziColors::of(this).get(base_));
  layoutHeight(width(), &painter);
}

}  // namespace tavro
