/*
 * Converts between whole paisa and taka text, and asks for a credit amount and a note in a modal
 * sheet. The total goes into the field through supplierReturnTakaEditText() and comes back through
 * parseSupplierReturnCredit(), both in integer arithmetic, so no floating-point error can enter. A
 * refused amount keeps the sheet open with an error, while an accepted one closes it with the
 * entry that the waiting caller receives.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_credit_dialog.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The cap itself is allowed: 10000000000 taka gives exactly this many paisa and passes,
// 10000000000.01 gives one more and is refused.
constexpr qint64 kSupplierReturnCreditCapPaisa = 1'000'000'000'000LL;

}  // namespace

QString supplierReturnTakaEditText(qint64 paisa) {
  const bool negative = paisa < 0;
  // The sign is dropped in unsigned arithmetic because negating the lowest qint64 would overflow.
  // For -150050 the magnitude is 150050, which gives "1500", then ".50", then the sign:
  // "-1500.50".
  const quint64 magnitude = negative ? quint64(0) - quint64(paisa) : quint64(paisa);
  QString text = QString::number(magnitude / 100);
  // The remainder is filled to two digits: 100005 gives "1000.05". Without the zero it would be
  // "1000.5", which reads back as 100050.
  if (magnitude % 100 != 0) text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + text : text;
}

std::optional<qint64> parseSupplierReturnCredit(const QString &text) {
  // The whole text must fit, so a sign, a thousands comma or a digit outside 0-9 refuses it.
  // Either side of the point may be empty: ".5" is 50 paisa and "5." is 500. An empty text and a
  // lone point fit as well, which is why both parts are tested for emptiness below.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]*)(?:\\.([0-9]*))?")));
  const QRegularExpressionMatch match = shape.match(trimText(text));
  if (!match.hasMatch()) return std::nullopt;
  QString whole = match.captured(1);
  const QString fraction = match.captured(2);
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  // Past 13 whole digits the amount is far above the cap; stop before the arithmetic could overflow.
  if (whole.size() > 13) return std::nullopt;
  // With at most 13 digits the product is no more than 999999999999900, well inside qint64.
  qint64 paisa = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
  // The zeros make a short fraction two digits long: "5" becomes "50" and an empty one "00". For
  // "12.345" this adds 34 to 1200, and the third decimal then lifts 1234 to 1235; "12.3449" stays
  // 1234.
  const QString padded = (fraction + QStringLiteral("00")).left(2);
  paisa += padded.toLongLong();
  // Halves away from zero: the third decimal decides.
  if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5')) paisa += 1;
  // Compared after rounding, so 10000000000.005, which rounds to one paisa above the cap, is
  // refused too.
  if (paisa > kSupplierReturnCreditCapPaisa) return std::nullopt;
  return paisa;
}

QCoro::Task<std::optional<SupplierReturnCreditEntry>> promptSupplierReturnCredit(QWidget *context, bool bn, qint64 totalMinor) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  const QString prefill = supplierReturnTakaEditText(totalMinor);
  ModalContentBuilder<SupplierReturnCreditEntry> build = [bn, prefill](ModalRoute<SupplierReturnCreditEntry> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("return-credit-dialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    auto *icon = new QLabel(panel);
    icon->setPixmap(themedIcon(QStringLiteral("cash-coin"), ColorToken::accent, panel).pixmap(28, 28));
    column->addWidget(icon);
    QLabel *title = entryText(trEnBn(bn, QStringLiteral("Record credit"), QStringLiteral("ক্রেডিট রেকর্ড করুন")), kitTextTheme().titleLarge,
                              ColorToken::fg, QStringLiteral("return-credit-title"), panel);
    title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
    column->addWidget(title);
    auto *amount = new QLineEdit(prefill, panel);
    amount->setObjectName(QStringLiteral("return-credit-amount"));
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(entryCaptioned(bn ? QStringLiteral("ক্রেডিটের পরিমাণ (টাকা)") : QStringLiteral("Credit amount (Tk)"), amount, panel));
    QLabel *help = entryText(trEnBn(bn, QStringLiteral("Supplier credit may be less than the memo total"),
                                    QStringLiteral("সরবরাহকারীর ক্রেডিট মেমোর মোটের চেয়ে কম হতে পারে")),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("return-credit-help"), panel);
    column->addWidget(help);
    QLabel *error = entryText({}, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("return-credit-error"), panel);
    error->hide();
    column->addWidget(error);
    auto *note = new QLineEdit(panel);
    note->setObjectName(QStringLiteral("return-credit-note"));
    column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), note, panel));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("return-credit-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Qt can let a push button in a dialog answer the Enter key. Cancel is kept out of that, as
    // Enter in the amount field is meant to submit.
    cancel->setAutoDefault(false);
    auto *proceed = new QPushButton(trEnBn(bn, QStringLiteral("Continue"), QStringLiteral("এগিয়ে যান")), panel);
    proceed->setObjectName(QStringLiteral("return-credit-continue"));
    proceed->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(cancel);
    buttons->addWidget(proceed);
    column->addLayout(buttons);
    // The handlers hold route by reference, so it has to outlive the panel. With panel as context,
    // the connections end when it is deleted.
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    const auto submit = [&route, amount, note, error, bn] {
      const std::optional<qint64> paisa = parseSupplierReturnCredit(amount->text());
      if (!paisa) {
        // The error stays until the dialog closes.
        error->setText(trEnBn(bn, QStringLiteral("Enter a valid amount"), QStringLiteral("সঠিক পরিমাণ দিন")));
        error->show();
        // The amount is typed again where it was refused, not after a click into it.
        amount->setFocus(Qt::OtherFocusReason);
        amount->selectAll();
        return;
      }
      SupplierReturnCreditEntry entry;
      entry.creditMinor = *paisa;
      // A note of spaces only is trimmed to nothing and leaves entry.note without a value.
      const QString typed = trimText(note->text());
      if (!typed.isEmpty()) entry.note = typed;
      route.close(entry);
    };
    QObject::connect(proceed, &QPushButton::clicked, panel, submit);
    QObject::connect(amount, &QLineEdit::returnPressed, panel, submit);
    // Put off to the next turn of the event loop because the panel is not yet on screen while it
    // is being built. With the prefill selected, the first key typed replaces it.
    QTimer::singleShot(0, amount, [amount] {
      amount->setFocus(Qt::OtherFocusReason);
      amount->selectAll();
    });
    return panel;
  };
  co_return co_await showAppModalSheet<SupplierReturnCreditEntry>(context, std::move(build), options);
}

}  // namespace tavro
