#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_view_p.h"

namespace tavro {

namespace gadget_define_view {

QLabel *defineText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindLabelColor(label, tone);
  return label;
}

// A tinted box of one text, hidden until it has one.
QLabel *defineToneBox(const QString &key, ColorToken tone, ColorToken background, ColorToken border, QWidget *parent) {
  QLabel *box = defineText(QString(), kitTextTheme().bodyMedium, tone, parent);
  box->setObjectName(key);
  bindStyleSheet(box, [key, tone, background, border](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#%1 { color: %2; background: %3; border: 1px solid %4; border-radius: 8px; padding: 10px 12px; }")
        .arg(key, cssColor(colors, tone), cssColor(colors, background), cssColor(colors, border));
  });
  box->hide();
  return box;
}

void setShownText(QLabel *label, const std::optional<QString> &text) {
  if (text && label->text() != *text) label->setText(*text);
  label->setVisible(text.has_value());
}

// What decides a row's height: which of its parts show, and whether their texts need more than Latin
// letters (a Bengali line may stand taller). Rows of one shape are equally tall at one width.
quint32 rowShape(const ComboRowView &view) {
  const auto wide = [](const QString &text) {
    for (const QChar c : text) {
      if (c.unicode() > 0xff) return true;
    }
    return false;
  };
  quint32 shape = 0;
  if (view.editable) shape |= 1u << 0;
  if (view.editable && view.showListPrice) shape |= 1u << 1;
  if (view.status) shape |= 1u << 2;
  if (view.error) shape |= 1u << 3;
  if (view.current) shape |= 1u << 4;
  if (view.label.isEmpty()) shape |= 1u << 5;
  if (wide(view.label)) shape |= 1u << 6;
  if (view.status && wide(*view.status)) shape |= 1u << 7;
  if (view.error && wide(*view.error)) shape |= 1u << 8;
  return shape;
}

QString currencyCode() {
  switch (Money::displayCurrency()) {
    case Currency::usd: return QStringLiteral("USD");
    case Currency::eur: return QStringLiteral("EUR");
    case Currency::inr: return QStringLiteral("INR");
    case Currency::bdt: break;
  }
  return QStringLiteral("BDT");
}

// The amount with two decimals, as typed into a price field: 125000 paisa is "1250.00".
QString takaText(qint64 minor) {
  const qint64 whole = minor / 100;
  const qint64 cents = minor % 100;
  return QString::number(whole) + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

}  // namespace gadget_define_view

}  // namespace tavro
