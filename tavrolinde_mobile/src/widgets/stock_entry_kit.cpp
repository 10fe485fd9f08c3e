/*
 * Makes the styled parts of a form and does its money arithmetic in whole numbers. The colours
 * come from theme tokens, bound through style sheets that select a widget by its object name, so a
 * key has to work as a style sheet id and must be set before the colours are bound. Amounts go
 * from text to paisa without floating point, and sums arrive in 128 bits to be clamped instead of
 * wrapping.
 */
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tavro {

namespace {

// In paisa, so the highest price accepted is 10,000,000,000 taka, that amount included.
constexpr qint64 kStockEntryPriceCapMinor = 1'000'000'000'000;

}  // namespace

QWidget *stockEntryLabelled(const QString &label, QWidget *field, QWidget *parent, const std::optional<QString> &note) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  column->addWidget(wrappedSheetColorLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, box));
  // The box takes the field over from whatever parent it had, so deleting the box deletes the
  // field too.
  field->setParent(box);
  column->addWidget(field);
  if (note) column->addWidget(wrappedSheetColorLabel(*note, kitTextTheme().bodySmall, ColorToken::fgSubtle, box));
  return box;
}

QLineEdit *stockEntryInput(const QString &key, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setMinimumHeight(36);
  return input;
}

QLabel *stockEntryStrip(const QString &key, ColorToken tone, ColorToken background, QWidget *parent) {
  QLabel *strip = wrappedSheetColorLabel(QString(), kitTextTheme().bodyMedium, tone, parent);
  strip->setObjectName(key);
  bindStyleSheet(strip, [key, tone, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#%1 { color: %2; background: %3; border-radius: 8px; padding: 8px 10px; }")
        .arg(key, cssColor(colors, tone), cssColor(colors, background));
  });
  // Starts empty and hidden: the caller sets a text and shows it.
  strip->hide();
  return strip;
}

QPushButton *stockEntryDateButton(const QString &key, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setMinimumHeight(36);
  return button;
}

void setStockEntryDateButton(QPushButton *button, const QString &value, const QString &placeholder,
                             ColorToken placeholderTone) {
  button->setText(value.isEmpty() ? placeholder : value);
  const QString key = button->objectName();
  const ColorToken tone = value.isEmpty() ? placeholderTone : ColorToken::fg;
  // Every binding adds a theme watcher: bind again only when the tone changes.
  const QVariant bound = button->property("stockEntryTone");
  // The first call finds no property and binds. Changing one date for another keeps the tone, so
  // just the text changes.
  if (bound.isValid() && bound.toInt() == int(tone)) return;
  button->setProperty("stockEntryTone", int(tone));
  bindStyleSheet(button, [key, tone](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton#%1 { color: %2; text-align: left; padding-left: 10px; }").arg(key, cssColor(colors, tone));
  });
}

// Expects text already trimmed. "12." and ".5" are accepted, a lone "." is not; a sign, a grouping
// comma, an inner space or a non-ASCII digit gives nullopt, as does a second point, which ends up
// in the fraction.
std::optional<qint64> stockEntryExactPaisa(const QString &trimmed) {
  if (trimmed.isEmpty()) return std::nullopt;
  const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? trimmed : trimmed.left(point);
  const QString fraction = point < 0 ? QString() : trimmed.mid(point + 1);
  const auto digitsOnly = [](const QString &part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;
  // Leading zeros do not count against the cap; more than 13 significant digits of taka is over it anyway.
  QString significant = whole;
  while (significant.size() > 1 && significant.startsWith(QLatin1Char('0'))) significant.remove(0, 1);
  if (significant.size() > 13) return std::nullopt;
  // At most 13 digits are left here, so neither the conversion nor the factor of 100 can overflow.
  // An empty whole part, as in ".5", counts as 0.
  qint64 minor = (significant.isEmpty() ? 0 : significant.toLongLong()) * 100;
  // Padding makes "5" into 50 paisa and an empty fraction into 0. For "1.995" this takes 99, and
  // the third digit then rounds 199 up to 200.
  const QString cents = (fraction + QStringLiteral("00")).left(2);
  minor += cents.toLongLong();
  // Half away from zero on the first digit past the paisa.
  if (fraction.size() > 2 && fraction.at(2) >= u'5') minor += 1;
  // Checked after rounding, so 10000000000.004 still passes while 10000000000.005 is one paisa
  // over.
  if (minor > kStockEntryPriceCapMinor) return std::nullopt;
  return minor;
}

QString stockEntryMoney(qint64 minor, bool bn, bool alwaysDecimals) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  if (alwaysDecimals) options.showDecimal = true;
  return Money(minor).format(options);
}

// Callers must widen before adding: a sum computed in 64 bits would have overflowed before it got
// here. Twice the largest qint64 comes back as the largest qint64.
qint64 stockEntryClampedSum(__int128 sum) {
  if (sum > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
  if (sum < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(sum);
}

}  // namespace tavro
