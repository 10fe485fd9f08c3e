/*
 * Supplies the input parts of the refund and void forms, along with the small styling helpers they
 * share. Typed text passes through a character filter first, and each widget's own handlers then
 * read the field and call the callback it was given. A refund line also links its two fields: a
 * changed quantity fills in the amount, unless the user has put in an amount of their own. The
 * reason and PIN widgets take over a line edit made by the caller, so the caller can keep reading
 * it for as long as the widget lives.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets_p.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace {

// Keeps only the characters `keep` accepts, at most `max` of them, and the cursor where the user left it: a
// paste of "1a2" becomes "12" instead of being refused.
void keepOnlyAccepted(QLineEdit *field, std::function<bool(QChar)> keep, int max) {
  // Listens to textEdited, which setText does not emit, so the correction below cannot call this
  // handler again. It does emit textChanged, which is how the other listeners learn of the
  // filtered text.
  QObject::connect(field, &QLineEdit::textEdited, field, [field, keep = std::move(keep), max](const QString &text) {
    QString kept;
    int cursor = field->cursorPosition();
    // Each dropped character that stood before the cursor moves the cursor back by one. With "12"
    // and an "a" typed in the middle, the text is "1a2" and the cursor 2; the "a" at index 1 is
    // dropped, leaving "12" with the cursor at 1. Characters beyond the maximum count as dropped
    // too.
    for (int i = 0; i < text.size(); ++i) {
      if (keep(text[i]) && kept.size() < max) {
        kept += text[i];
      } else if (i < field->cursorPosition()) {
        --cursor;
      }
    }
    // Leaving early matters for ordinary typing: setText would clear the undo history and the
    // selection.
    if (kept == text) return;
    field->setText(kept);
    // setText puts the cursor at the end, so it is set back afterwards, held within the shortened
    // text.
    field->setCursorPosition(qBound(0, cursor, int(kept.size())));
  });
}

// Only ASCII digits pass, so Bengali digits are dropped. The number of dots is not checked here:
// "1..2" gets through and counts as 0 in refundQuantityOf.
bool isRefundNumberChar(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); }
bool isPinDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }


void styleOutlinedField(QLineEdit *field) {
  field->setMinimumHeight(44);
  bindStyleSheet(field, [](const ViraroziColors &colors) {
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 10px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::borderStrong),
             cssColor(colors, ColorToken::accent));
  });
}

// The quantity text as a number; 0 when it is not one ("." and "1..2" included).
double refundQuantityOf(const QString &text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

QString soldQuantityText(double quantity) { return QString::number(quantity, 'g', 12); }

// A row box with a rounded border on the surface.
class SaleRoundedBox final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours are looked up at each paint instead of being stored, so a repaint is enough to pick
    // up a changed theme.
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.setBrush(colors.get(ColorToken::surface));
    // The half-pixel inset centres the 1-pixel pen inside the edge pixels; on the bare rectangle,
    // half of the stroke would fall outside the widget and be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

}  // namespace

// The sign is handled apart from the digits because whole division loses it for small amounts: -50
// / 100 is 0, yet the result must be "-0.50". The remainder is padded to two places, so 15005
// gives "150.05" and not "150.5".
QString refundAmountEditText(qint64 minor) {
  if (minor % 100 == 0) return QString::number(minor / 100);
  const qint64 magnitude = minor < 0 ? -minor : minor;
  return QStringLiteral("%1%2.%3")
      .arg(minor < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QWidget *saleRoundedBox(QWidget *parent) { return new SaleRoundedBox(parent); }

void styleSaleChoiceChip(QPushButton *chip, bool on) {
  chip->setProperty("selected", on);
  // The state is captured by value, so the colours belong to the state given in this call; a chip
  // whose state changes has to be styled again, as ReasonPicker::restyle does.
  bindStyleSheet(chip, [on](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 14px;"
                          " padding: 4px 12px; min-height: 18px; min-width: 0; }")
        .arg(cssColor(colors, on ? ColorToken::accent : ColorToken::fgMuted),
             cssColor(colors, on ? ColorToken::accentSubtle : ColorToken::surface),
             cssColor(colors, on ? ColorToken::accent : ColorToken::border));
  });
}

QLabel *saleActionCaption(const QString &text, QWidget *parent) {
  auto *label = saleActionText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent, QFont::DemiBold);
  label->setContentsMargins(0, 0, 0, 4);
  return label;
}

// The setup is moved into the member first, so the body reads setup_ throughout; the parameter is
// left moved-from.
LineRefundRow::LineRefundRow(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("refund-line-") + setup_.lineId);
  // The language follows from the number locale and is fixed here, so this row does not follow a
  // later language switch.
  const bool bn = setup_.numberLocale == QLatin1String("bn_BD");
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget *box = saleRoundedBox(this);
  outer->addWidget(box);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(4);

  auto *name = saleActionText(setup_.name, kitTextTheme().titleSmall, ColorToken::fg, box, QFont::DemiBold);
  name->setObjectName(QStringLiteral("refund-line-name-") + setup_.lineId);
  name->setToolTip(setup_.name);
  // Without word wrap a label asks for the full width of its text. A minimum of 1 lets a long name
  // be cut off instead of widening the page, and the tooltip still gives it whole.
  name->setMinimumWidth(1);
  layout->addWidget(name);
  if (!setup_.identityText.isEmpty()) {
    auto *identity = saleActionText(setup_.identityText, kitTextTheme().bodySmall, ColorToken::fg, box, QFont::DemiBold);
    identity->setObjectName(QStringLiteral("refund-line-identity-") + setup_.lineId);
    identity->setWordWrap(true);
    layout->addWidget(identity);
  }
  const QString total = salesMoneyText(setup_.lineTotalMinor, setup_.numberLocale);
  // Joined from optional parts: with no ordinal label, a quantity of 1.5 and the unit "kg", the
  // English text is "Sold: 1.5 kg · " followed by the line total. An empty unit leaves out its
  // leading blank as well.
  QString sold = setup_.ordinalLabel ? *setup_.ordinalLabel + QStringLiteral(" · ") : QString();
  sold += trEnBn(bn, QStringLiteral("Sold: "), QStringLiteral("বিক্রিত: ")) + toBengaliDigits(soldQuantityText(setup_.soldQuantity), bn) +
          (setup_.soldUnit.isEmpty() ? QString() : QLatin1Char(' ') + setup_.soldUnit) + QStringLiteral(" · ") + total;
  auto *soldLabel = saleActionText(sold, kitTextTheme().bodySmall, ColorToken::fgMuted, box);
  soldLabel->setObjectName(QStringLiteral("refund-line-sold-") + setup_.lineId);
  layout->addWidget(soldLabel);
  if (setup_.discountMinor > 0) {
    const QString discount = salesMoneyText(setup_.discountMinor, setup_.numberLocale);
    const QString list = salesMoneyText(setup_.listMinor, setup_.numberLocale);
    auto *note = saleActionText(
        trEnBn(bn,
               QStringLiteral("Discounted ") + discount + QStringLiteral(" off the list price ") + list +
                   QStringLiteral(" — the refund is what was billed, not the list price."),
               QStringLiteral("তালিকা মূল্য ") + list + QStringLiteral(" থেকে ") + discount +
                   QStringLiteral(" ছাড় দেওয়া হয়েছিল — ছাড়ের পরের টাকাই ফেরত যায়।")),
        kitTextTheme().bodySmall, ColorToken::fgMuted, box);
    note->setObjectName(QStringLiteral("refund-line-discount-") + setup_.lineId);
    note->setWordWrap(true);
    layout->addWidget(note);
  }

  auto *fields = new QHBoxLayout;
  fields->setSpacing(10);
  // Captures by reference and must therefore stay inside the constructor. It appends the finished
  // column to the shared row, so the order of the calls below is the order on screen.
  const auto field = [&](const QString &label, const QString &key) {
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(saleActionText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, box));
    auto *edit = new QLineEdit(box);
    edit->setObjectName(key + setup_.lineId);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setFont(kitFont(kitTextTheme().bodyLarge));
    styleOutlinedField(edit);
    keepOnlyAccepted(edit, isRefundNumberChar, 32);
    column->addWidget(edit);
    fields->addLayout(column, 1);
    return edit;
  };
  quantity_ = field(trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")), QStringLiteral("refund-line-qty-"));
  const QString symbol = sessionCurrencySymbol();
  amount_ = field(trEnBn(bn, QStringLiteral("Amount (") + symbol + QStringLiteral(")"), QStringLiteral("পরিমাণ (") + symbol + QStringLiteral(")")),
                  QStringLiteral("refund-line-amount-"));
  layout->addSpacing(4);
  layout->addLayout(fields);
  // Connected only once both fields exist, since either handler reads quantity_ and amount_, and
  // neither pointer has a value before its assignment above.
  connect(quantity_, &QLineEdit::textChanged, this, [this] { quantityChanged(); });
  connect(amount_, &QLineEdit::textChanged, this, [this] { report(); });
}

// An amount counts as the user's own when it is neither blank nor equal to the last one filled in.
// Say a quantity of 2 is worth 15050: the field gets "150.50", and a new quantity replaces it.
// Once the user types "140", later quantities leave it alone; clearing the amount hands it back to
// the automatic fill at the next quantity change.
void LineRefundRow::quantityChanged() {
  const QString amountText = amount_->text().trimmed();
  const bool ownAmount = !amountText.isEmpty() && amountText != lastFilled_;
  if (!ownAmount) {
    const double quantity = refundQuantityOf(quantity_->text().trimmed());
    // Stays empty for a quantity of 0 or unreadable text, so an earlier automatic amount is
    // cleared and not left beside a quantity it does not belong to.
    QString filled;
    if (quantity > 0 && setup_.money) filled = refundAmountEditText(setup_.money(quantity));
    {
      // Blocked so that filling the amount does not trigger report() by itself; the call at the
      // end then reports quantity and amount together, once.
      const QSignalBlocker quiet(amount_);
      amount_->setText(filled);
    }
    lastFilled_ = filled;
  }
  report();
}

// Sends the row's present state to the callback. Two blank fields give nullopt, meaning the line
// takes no part in the refund; one blank field still gives an entry, with an error.
void LineRefundRow::report() {
  if (!setup_.onChanged) return;
  const QString quantityText = quantity_->text().trimmed();
  const QString amountText = amount_->text().trimmed();
  if (quantityText.isEmpty() && amountText.isEmpty()) {
    setup_.onChanged(std::nullopt);
    return;
  }
  LineRefundEntry entry;
  entry.lineId = setup_.lineId;
  entry.quantity = refundQuantityOf(quantityText);
  // Text that cannot be read as money becomes 0, which the last check below reports as an amount
  // that must be above zero.
  entry.amountMinor = takaInputToPaisa(amountText).value_or(0);
  // The first broken rule wins, quantity before amount. The upper limit on the amount applies to
  // positive amounts only: with a line total of -500, an amount of 0 would otherwise exceed it and
  // be told the maximum instead of that it must be above zero.
  if (entry.quantity <= 0) {
    entry.error = QStringLiteral("Qty must be > 0");
  } else if (entry.quantity > setup_.soldQuantity) {
    entry.error = QStringLiteral("Max qty is ") + soldQuantityText(setup_.soldQuantity);
  } else if (entry.amountMinor > 0 && entry.amountMinor > setup_.lineTotalMinor) {
    entry.error = QStringLiteral("Max amount is ") + salesMoneyText(setup_.lineTotalMinor, setup_.numberLocale);
  } else if (entry.amountMinor <= 0) {
    entry.error = QStringLiteral("Amount must be > 0");
  }
  // Entries that break a rule are sent too, so the receiver must look at error before using the
  // numbers.
  setup_.onChanged(entry);
}

// These texts serve as chip label, field content and reported reason alike, and they stay English
// in either language. Rewording one changes what is reported and also the chip's object name.
QStringList ReasonPicker::presets(bool pharmacy) {
  if (!pharmacy) return {QStringLiteral("customer returned"), QStringLiteral("faulty item"), QStringLiteral("cashier mistake")};
  return {QStringLiteral("customer returned"), QStringLiteral("wrong batch"), QStringLiteral("cashier mistake"),
          QStringLiteral("compliance hold")};
}

ReasonPicker::ReasonPicker(QLineEdit *field, std::function<void(const QString &)> onChanged, bool pharmacy, QWidget *parent)
    : QWidget(parent), field_(field) {
  setObjectName(QStringLiteral("sale-reason-picker"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  caption_ = saleActionCaption(QString(), this);
  layout->addWidget(caption_);
  auto *chips = new QHBoxLayout;
  chips->setSpacing(6);
  for (const QString &preset : presets(pharmacy)) {
    auto *chip = new QPushButton(preset, this);
    chip->setObjectName(QStringLiteral("sale-reason-chip-") + QString(preset).replace(QLatin1Char(' '), QLatin1Char('-')));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFont(kitFont(kitTextTheme().labelMedium));
    // Never squeezed below its own height when the page around it runs short.
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // setText does not emit textEdited, so the click has to report the preset itself. The
    // highlight needs no call here, because restyle() listens to textChanged.
    connect(chip, &QPushButton::clicked, this, [this, preset, onChanged] {
      field_->setText(preset);
      field_->setCursorPosition(int(preset.size()));
      if (onChanged) onChanged(preset);
    });
    chips->addWidget(chip);
    chips_.append(chip);
  }
  chips->addStretch(1);
  layout->addLayout(chips);
  // The picker becomes the field's parent and deletes it along with itself, so a caller must not
  // use its pointer after the picker is gone.
  field_->setParent(this);
  field_->setObjectName(QStringLiteral("sale-reason-field"));
  field_->setMaxLength(500);
  field_->setFont(kitFont(kitTextTheme().bodyLarge));
  styleOutlinedField(field_);
  layout->addWidget(field_);
  connect(field_, &QLineEdit::textChanged, this, [this] { restyle(); });
  // Only the user's typing is reported here. With textChanged instead, a tap on a chip would be
  // reported twice.
  connect(field_, &QLineEdit::textEdited, this, [onChanged](const QString &text) {
    if (onChanged) onChanged(text);
  });
  // Needed at the start because the field may arrive with text in it, and because the chips get
  // their look nowhere else.
  restyle();
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

void ReasonPicker::retranslate() {
  caption_->setText(trEnBn(this, QStringLiteral("Reason"), QStringLiteral("কারণ")));
  field_->setPlaceholderText(trEnBn(this, QStringLiteral("Tap a chip or type a reason..."), QStringLiteral("একটি চিপ ট্যাপ করুন বা কারণ লিখুন...")));
}

// Compares without regard to case or outer blanks, so a typed " Faulty Item " lights the "faulty
// item" chip. An empty field matches no preset and leaves the chips unlit.
void ReasonPicker::restyle() {
  const QString chosen = field_->text().trimmed().toLower();
  for (QPushButton *chip : chips_) {
    const bool on = chip->text().toLower() == chosen;
    styleSaleChoiceChip(chip, on);
  }
}

PinEntryField::PinEntryField(QLineEdit *field, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), field_(field) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  caption_ = saleActionCaption(QString(), this);
  layout->addWidget(caption_);
  field->setParent(this);
  field->setObjectName(QStringLiteral("sale-pin-field"));
  field->setEchoMode(QLineEdit::Password);
  field->setMaxLength(kMaxDigits);
  // Hints only steer an on-screen keyboard; the filter installed below is what keeps pasted text
  // and a hardware keyboard to digits.
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  field->addAction(themedIcon(QStringLiteral("key"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  // The digits are spaced widely; the hint is not, since spacing would break its Bengali letters apart.
  const auto spaceDigits = [field] {
    QFont font = kitFont(kitTextTheme().bodyLarge, field->text().isEmpty() ? QFont::Normal : QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, field->text().isEmpty() ? 0 : 6);
    field->setFont(font);
  };
  // Run once by hand, since textChanged has not fired yet and the field may be empty or already
  // filled.
  spaceDigits();
  styleOutlinedField(field);
  keepOnlyAccepted(field, isPinDigit, kMaxDigits);
  layout->addWidget(field);
  // Uses textChanged, so text set or cleared by the program is reported as well as typing, unlike
  // in the reason picker. The field itself is read, so the callback gets what it holds at that
  // moment.
  connect(field, &QLineEdit::textChanged, this, [field, onChanged, spaceDigits] {
    spaceDigits();
    if (onChanged) onChanged(field->text());
  });
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

void PinEntryField::retranslate() {
  caption_->setText(trEnBn(this, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")));
  field_->setPlaceholderText(trEnBn(this, QStringLiteral("4-6 digits"), QStringLiteral("৪-৬ অঙ্ক")));
}

}  // namespace tavro
