/*
 * Converts between typed whole-taka amounts and paisa, and builds the rows of the settings pages
 * that use them. A page makes a card first, then hands that card to the field and switch builders,
 * which append to the card's own column. The builders return the inner widgets, so the page can
 * fill them, read them and set error texts. Nothing is stored here: widgets belong to their Qt
 * parents, and amounts pass through as plain values.
 */
#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

#include <limits>

namespace tavro {

// Reads an optional plus, the whole part, then an optional fraction. "12.5" gives whole 12 and a
// round-up, so 13 taka and 1300 paisa.
qint64 takaTextToPaisa(const QString &text, qint64 cap) {
  const QString trimmed = text.trimmed();
  qsizetype at = 0;
  if (at < trimmed.size() && trimmed.at(at) == QLatin1Char('+')) ++at;
  qint64 whole = 0;
  bool digits = false;
  bool past = false;  // the whole part alone already passes the cap
  // Once the whole part passes this limit the answer can only be the cap, so adding up stops there
  // and a very long number cannot overflow. A cap of 100000 paisa gives 1001, and "1002" is
  // already past it.
  const qint64 wholeCap = cap / 100 + 1;
  // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
  // value. Such a digit ends the scan, and the end check then returns 0.
  for (; at < trimmed.size() && trimmed.at(at).isDigit() && trimmed.at(at).unicode() < 128; ++at) {
    digits = true;
    if (!past) {
      whole = whole * 10 + (trimmed.at(at).unicode() - '0');
      past = whole > wholeCap;
    }
  }
  bool roundUp = false;
  if (at < trimmed.size() && trimmed.at(at) == QLatin1Char('.')) {
    ++at;
    bool first = true;
    for (; at < trimmed.size() && trimmed.at(at).isDigit() && trimmed.at(at).unicode() < 128; ++at) {
      digits = true;
      // The first decimal alone decides the rounding: 7.49 stays 7 and 7.5 becomes 8. Later
      // decimals are still read, so that the scan reaches the end of the text.
      if (first) roundUp = trimmed.at(at) >= QLatin1Char('5');
      first = false;
    }
  }
  // Empty text, "+" or "." has no digit, and "12a" or "-5" leaves characters unread; all of them
  // give 0.
  if (!digits || at != trimmed.size()) return 0;
  if (past) return cap;
  if (roundUp) ++whole;
  const qint64 paisa = whole * 100;
  return paisa > cap ? cap : paisa;
}

QString paisaToTakaText(qint64 paisa) {
  if (paisa <= 0) return QStringLiteral("0");
  return QString::number(paisa / 100 + (paisa % 100 >= 50 ? 1 : 0));
}

QWidget *commerceCard(QVBoxLayout *into, const QString &title, QWidget *parent) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(10);
  if (!title.isEmpty()) column->addWidget(settingsLabel(title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, panel, true));
  into->addWidget(panel);
  return panel;
}

// The cast is unchecked, so `card` must come from commerceCard(), which installs a QVBoxLayout.
QVBoxLayout *commerceCardColumn(QWidget *card) { return static_cast<QVBoxLayout *>(card->layout()); }

CommerceField commerceField(QWidget *card, const QString &key, const QString &label, const QString &help, int helpLines) {
  CommerceField field;
  QVBoxLayout *column = commerceCardColumn(card);
  auto *box = new QWidget(card);
  auto *inner = new QVBoxLayout(box);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(4);
  inner->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, box, true));
  field.edit = new QLineEdit(box);
  field.edit->setObjectName(key);
  field.edit->setMinimumHeight(40);
  field.edit->setAccessibleName(label);
  inner->addWidget(field.edit);
  field.error = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, box, true);
  field.error->setObjectName(key + QStringLiteral("-error"));
  field.error->hide();
  inner->addWidget(field.error);
  if (!help.isEmpty()) {
    QLabel *line = settingsLabel(help, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box, true);
    line->setMaximumHeight(line->fontMetrics().lineSpacing() * helpLines + 2);
    inner->addWidget(line);
  }
  column->addWidget(box);
  return field;
}

void setCommerceFieldError(const CommerceField &field, const QString &text) {
  field.error->setText(text);
  field.error->setVisible(!text.isEmpty());
}

namespace {

// Digits only; with a largest value, a text that would pass it is refused as typed.
class CommerceDigitsValidator final : public QValidator {
 public:
  CommerceDigitsValidator(qint64 maxWhole, QObject *parent) : QValidator(parent), maxWhole_(maxWhole) {}
  // Invalid makes the line edit refuse the keystroke. Empty text is Acceptable, so the field can
  // be cleared. With a largest value of 100, "100" passes and "101" is refused at its last digit.
  State validate(QString &input, int &) const override {
    qint64 value = 0;
    for (const QChar c : input) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
      if (maxWhole_ > 0) {
        // Checked before multiplying, so that value * 10 + 9 still fits in 64 bits.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return Invalid;
        value = value * 10 + (c.unicode() - '0');
        if (value > maxWhole_) return Invalid;
      }
    }
    return Acceptable;
  }

 private:
  qint64 maxWhole_;
};

}  // namespace

void keepDigitsOnly(QLineEdit *edit, qint64 maxWhole) {
  // setValidator() does not take ownership; the edit as parent is what deletes the validator.
  edit->setValidator(new CommerceDigitsValidator(maxWhole, edit));
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
}

QCheckBox *commerceSwitchRow(QWidget *card, const QString &key, const QString &label, const QString &help) {
  auto *row = new QWidget(card);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(16);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(settingsLabel(label, kitTextTheme().bodyMedium, 700, ColorToken::fg, row, true));
  if (!help.isEmpty()) texts->addWidget(settingsLabel(help, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true));
  line->addLayout(texts, 1);
  auto *control = new QCheckBox(row);
  control->setObjectName(key);
  control->setAccessibleName(label);
  line->addWidget(control, 0, Qt::AlignVCenter);
  commerceCardColumn(card)->addWidget(row);
  return control;
}

QLabel *commerceNote(QWidget *parent, const QString &text, ColorToken color) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, color, parent, true);
}

}  // namespace tavro
