/*
 * Holds the building blocks of the stock take and transfer screens: labels and status pills, modal
 * questions, the text form of quantities and money, and the card and list tab widgets. Each
 * question builds its panel for showAppModalSheet and waits; the buttons close or dismiss the
 * route, which ends the wait with an answer or with none. Quantities go out through
 * stockOpQtyFieldText and come back through stockOpQtyFromText, both steered by an optional
 * weighed unit whose absence means whole pieces. The tab swaps its entire content through
 * startPage for each state it shows.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/record_detail_page.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QFrame>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Starts from stockOpText and then takes back its word wrap, so that a status stays on one line.
// The text colour is worked out from both tokens, since the pill has a background of its own. The
// object name is a default that a caller may replace, as the stock take screen does.
QLabel *stockOpPill(const QString &text, ColorToken fg, ColorToken bg, QWidget *parent) {
  QLabel *pill = stockOpText(text, kitTextTheme().labelSmall, fg, parent, QFont::DemiBold);
  pill->setWordWrap(false);
  pill->setObjectName(QStringLiteral("stock-op-status-pill"));
  bindStyleSheet(pill, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  return pill;
}

QVBoxLayout *promptColumn(QWidget *panel) {
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  return column;
}

QPushButton *promptButton(const QString &text, const QString &key, bool filled, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
  // Inside a QDialog Qt lets Enter press an auto-default button; the PIN prompt connects Enter
  // itself instead.
  button->setAutoDefault(false);
  button->setMinimumHeight(40);
  return button;
}

}  // namespace

// The prompt comes by value, so the coroutine keeps its texts while it waits, and the builder
// holds a copy of its own. Confirm closes the route with a PIN of 4 to 6 digits; Cancel dismisses
// it without a value.
QCoro::Task<std::optional<QString>> promptStockOpPin(QWidget *context, StockOpPinPrompt prompt) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  ModalContentBuilder<QString> build = [prompt](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    QVBoxLayout *column = promptColumn(panel);
    auto *icon = new QLabel(panel);
    icon->setPixmap(themedIcon(QStringLiteral("shield-exclamation"), ColorToken::warning, panel).pixmap(28, 28));
    column->addWidget(icon);
    column->addWidget(stockOpText(prompt.title, kitTextTheme().titleLarge, ColorToken::fg, panel, QFont::DemiBold));
    column->addWidget(stockOpText(prompt.text, kitTextTheme().bodyMedium, ColorToken::fgMuted, panel));
    column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), kitTextTheme().labelMedium, ColorToken::fgMuted, panel));
    auto *pin = new QLineEdit(panel);
    pin->setObjectName(prompt.keyPrefix + QStringLiteral("-pin-field"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setMaxLength(6);
    // An empty text matches too, so the field can be cleared; the minimum of 4 is kept by the
    // confirm button and its handler, not here.
    pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pin));
    pin->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(pin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = promptButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), prompt.keyPrefix + QStringLiteral("-pin-cancel"), false, panel);
    QPushButton *confirm = promptButton(prompt.confirmLabel, prompt.keyPrefix + QStringLiteral("-pin-confirm"), true, panel);
    confirm->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(pin, &QLineEdit::textChanged, confirm, [confirm](const QString &text) { confirm->setEnabled(text.trimmed().size() >= 4); });
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [&route, pin] {
      if (pin->text().trimmed().size() >= 4) route.close(pin->text().trimmed());
    });
    // Enter goes through the button's click, which does nothing while the button is disabled: with
    // 3 digits typed it has no effect, with 4 it confirms.
    QObject::connect(pin, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    // Focus is asked for on a later turn of the event loop, when the panel has been returned to
    // the sheet. With pin as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, pin, [pin] { pin->setFocus(); });
    return panel;
  };
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

// The answer has three forms: none for Keep, an empty string for a cancellation without a reason,
// and the typed text. Callers must test whether there is an answer, not whether it is empty. With
// the prefix stock-take-cancel the confirm button is named stock-take-cancel-confirm, apart from
// the footer's stock-take-cancel-button.
QCoro::Task<std::optional<QString>> promptStockOpCancelReason(QWidget *context, StockOpReasonPrompt prompt) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  ModalContentBuilder<QString> build = [prompt](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    QVBoxLayout *column = promptColumn(panel);
    column->addWidget(stockOpText(prompt.title, kitTextTheme().titleLarge, ColorToken::fg, panel, QFont::DemiBold));
    column->addWidget(stockOpText(prompt.text, kitTextTheme().bodyMedium, ColorToken::fgMuted, panel));
    column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Reason (optional)"), QStringLiteral("কারণ (ঐচ্ছিক)")), kitTextTheme().labelMedium, ColorToken::fgMuted, panel));
    auto *reason = new QLineEdit(panel);
    reason->setObjectName(prompt.keyPrefix + QStringLiteral("-reason-field"));
    reason->setMaxLength(200);
    column->addWidget(reason);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *keep = promptButton(trEnBn(bn, QStringLiteral("Keep"), QStringLiteral("রাখুন")), prompt.keyPrefix + QStringLiteral("-keep"), false, panel);
    QPushButton *confirm = promptButton(trEnBn(bn, QStringLiteral("Cancel anyway"), QStringLiteral("যাইহোক বাতিল")), prompt.keyPrefix + QStringLiteral("-confirm"), true, panel);
    bindStyleSheet(confirm, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; color: %2; }").arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
    buttons->addWidget(keep);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(keep, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [&route, reason] { route.close(reason->text().trimmed()); });
    return panel;
  };
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

QCoro::Task<bool> confirmStockOp(QWidget *context, QString title, QString text, QString confirmLabel, QString confirmKey,
                                 QString cancelKey) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  ModalContentBuilder<bool> build = [=](ModalRoute<bool> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    QVBoxLayout *column = promptColumn(panel);
    column->addWidget(stockOpText(title, kitTextTheme().titleLarge, ColorToken::fg, panel, QFont::DemiBold));
    column->addWidget(stockOpText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, panel));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = promptButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), cancelKey, false, panel);
    QPushButton *confirm = promptButton(confirmLabel, confirmKey, true, panel);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [&route] { route.close(true); });
    return panel;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, std::move(build), options);
  // A sheet that ends without either button gives no answer, which counts as a no.
  co_return answer.value_or(false);
}

QLabel *stockOpText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  // QLabel's default guesses the format from the text, so a name from the records could be taken
  // for rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindLabelColor(label, tone);
  return label;
}

QString stockTransferTitle(const std::optional<QString> &number, StockTransferStatus status, bool bn) {
  // A number that is present but empty is treated like a missing one, so the title is not left
  // blank.
  if (number && !number->isEmpty()) return *number;
  // Only a draft is "not sent": one dispatched beside its "Sent" chip waits for the server's number.
  if (status == StockTransferStatus::draft) {
    return trEnBn(bn, QStringLiteral("Stock transfer (not sent yet)"), QStringLiteral("স্টক স্থানান্তর (এখনও পাঠানো হয়নি)"));
  }
  return trEnBn(bn, QStringLiteral("Stock transfer (number to come)"), QStringLiteral("স্টক স্থানান্তর (নম্বর এখনও আসেনি)"));
}

QString stockTakeTitle(const std::optional<QString> &number, bool bn) {
  if (number && !number->isEmpty()) return *number;
  return trEnBn(bn, QStringLiteral("Stock take (not sent yet)"), QStringLiteral("স্টক গণনা (এখনও পাঠানো হয়নি)"));
}

// The language is read from parent when the pill is made and the text is not told again, so a
// language switch needs a new pill. The switch has no default, so compilers that warn about
// unhandled enumerators can point here when a status is added; a value without a case ends in the
// cancelled look.
QLabel *stockTakeStatusPill(StockTakeStatus status, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  switch (status) {
    case StockTakeStatus::draft:
      return stockOpPill(trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া")), ColorToken::warning, ColorToken::warningSubtle, parent);
    case StockTakeStatus::finalized:
      return stockOpPill(trEnBn(bn, QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত")), ColorToken::success, ColorToken::successSubtle, parent);
    case StockTakeStatus::cancelled: break;
  }
  return stockOpPill(trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল")), ColorToken::fgMuted, ColorToken::surfaceSunken, parent);
}

QLabel *stockTransferStatusPill(StockTransferStatus status, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  switch (status) {
    case StockTransferStatus::draft:
      return stockOpPill(trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া")), ColorToken::warning, ColorToken::warningSubtle, parent);
    case StockTransferStatus::sent:
      return stockOpPill(trEnBn(bn, QStringLiteral("Sent"), QStringLiteral("পাঠানো")), ColorToken::info, ColorToken::infoSubtle, parent);
    case StockTransferStatus::received:
      return stockOpPill(trEnBn(bn, QStringLiteral("Received"), QStringLiteral("গৃহীত")), ColorToken::success, ColorToken::successSubtle, parent);
    case StockTransferStatus::cancelled: break;
  }
  return stockOpPill(trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল")), ColorToken::fgMuted, ColorToken::surfaceSunken, parent);
}

// Encoding covers the slash too, so an id cannot add a path level: a/b becomes a%2Fb. The encoded
// bytes are ASCII, which is why Latin-1 is enough to read them.
QString stockTakeLocation(const QString &localId) {
  return QStringLiteral("/home/inventory/stock-takes/") + QString::fromLatin1(QUrl::toPercentEncoding(localId));
}

QString stockTransferLocation(const QString &localId) {
  return QStringLiteral("/home/inventory/transfers/") + QString::fromLatin1(QUrl::toPercentEncoding(localId));
}

// The sign is written here and Money gets the magnitude: -1250 gives a minus followed by the text
// for 1250 paisa. Zero would get the minus as well, so callers have to word a zero themselves, as
// the footer of the stock take screen does.
QString signedMoneyText(qint64 paisa, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  const qint64 magnitude = paisa < 0 ? -paisa : paisa;
  return (paisa > 0 ? QStringLiteral("+") : QStringLiteral("-")) + Money(magnitude).format(options);
}

QString loadErrorText(std::exception_ptr error, bool bn) { return recordFailureWords(error, bn); }

// A present unit means qty is in thousandths, an absent one means pieces. The number alone does
// not tell them apart, so the unit must travel with it: 2500 with kg is 2.5 kg, without a unit it
// is 2500 pieces.
QString stockOpQtyText(qint64 qty, const std::optional<QString> &weighedUnit) {
  return weighedUnit ? weightWithUnitText(qty, *weighedUnit, false) : QString::number(qty);
}

QString stockOpQtyFieldText(qint64 qty, const std::optional<QString> &weighedUnit) {
  return weighedUnit ? formatWeightMilli(qty, *weighedUnit, false) : QString::number(qty);
}

// Parses the text 1 in the unit, the way typed input is read, so a new line agrees with what its
// field would yield: 1000 for kg. If that gives nothing, the quantity is 1.
qint64 stockOpFirstQty(const std::optional<QString> &weighedUnit) {
  return weighedUnit ? weightMilliFromText(QStringLiteral("1"), *weighedUnit).value_or(1) : 1;
}

// Zero and none differ: a field with nothing but blanks is a quantity of 0, while text that does
// not parse gives none and leaves the caller to explain. Without a unit, 2.5 or a number too large
// for 64 bits gives none. A minus sign would parse here; the patterns of setStockOpQtyInput keep
// it from being typed.
std::optional<qint64> stockOpQtyFromText(const QString &text, const std::optional<QString> &weighedUnit) {
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return 0;
  if (weighedUnit) return weightMilliFromText(typed, *weighedUnit);
  bool ok = false;
  const qint64 value = typed.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The pattern for a weighed product takes one point or comma and does not limit the decimals; that
// is left to the reading of the text.
void setStockOpQtyInput(QLineEdit *field, const std::optional<QString> &weighedUnit, int digits) {
  const QString pattern = weighedUnit ? QStringLiteral("[0-9]*([.,][0-9]*)?") : QStringLiteral("[0-9]*");
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
  // The extra character is for the point: with digits at 6, 123.456 takes 7. Qt cuts text already
  // in the field to this length.
  field->setMaxLength(weighedUnit ? digits + 1 : digits);
  field->setInputMethodHints(weighedUnit ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
}

// Only g and ml count as whole units; any other unit gets the decimal wording. The unit is filled
// in after the text is chosen, so each of the four texts needs its %1.
QString stockOpWeightRule(const QString &unit, bool bn) {
  const bool whole = unit == u"g" || unit == u"ml";
  return (whole ? trEnBn(bn, QStringLiteral("Type the count in whole %1, without a point."),
                         QStringLiteral("পুরো %1-এ লিখুন, দশমিক বিন্দু ছাড়া।"))
                : trEnBn(bn, QStringLiteral("Type the weight in %1 with at most three decimals, e.g. 47.870."),
                         QStringLiteral("ওজন %1-এ লিখুন, দশমিকের পরে সর্বোচ্চ তিন অঙ্ক, যেমন 47.870।")))
      .arg(unit);
}

// A missing reason is read as expired, the wording that also closes the switch, so the caller gets
// a sentence in every case.
QString transferComplianceText(std::optional<StockTransferComplianceReason> reason, bool bn) {
  switch (reason.value_or(StockTransferComplianceReason::expired)) {
    case StockTransferComplianceReason::recalled:
      return trEnBn(bn, QStringLiteral("Recalled batches cannot be transferred (compliance hard-block)."), QStringLiteral("প্রত্যাহারকৃত ব্যাচ স্থানান্তর করা যায় না (নিয়ম মেনে চলার কঠোর-ব্লক)।"));
    case StockTransferComplianceReason::sample:
      return trEnBn(bn, QStringLiteral("Sample batches cannot be transferred (compliance hard-block)."), QStringLiteral("নমুনা ব্যাচ স্থানান্তর করা যায় না (নিয়ম মেনে চলার কঠোর-ব্লক)।"));
    case StockTransferComplianceReason::expired: break;
  }
  return trEnBn(bn, QStringLiteral("Expired batches cannot be transferred (compliance hard-block)."), QStringLiteral("মেয়াদোত্তীর্ণ ব্যাচ স্থানান্তর করা যায় না (নিয়ম মেনে চলার কঠোর-ব্লক)।"));
}

StockOpCard::StockOpCard(std::function<void()> onTap, QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onTap_(std::move(onTap)) {
  // To a screen reader a button named by the card's texts, that opens the record as a click does.
  announceAsButton(this, [this] {
    if (onTap_) onTap_();
  });
  setCursor(Qt::PointingHandCursor);
}

// The release position is checked against the card, so pressing on it and sliding off before
// letting go does nothing. The callback comes last, after the base class has had the event, and
// nothing here reads the card once it returns.
void StockOpCard::mouseReleaseEvent(QMouseEvent *event) {
  TonePanel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// The tab starts without a page; its owner calls one of the show methods to fill it. The page
// follows the tab's width, so only vertical scrolling is offered.
StockOpStatusTab::StockOpStatusTab(QString prefix, QString errorTitle, std::function<void()> onRetry, QWidget *parent)
    : QScrollArea(parent), prefix_(std::move(prefix)), errorTitle_(std::move(errorTitle)), onRetry_(std::move(onRetry)) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The show methods begin here and then use widget() as the parent of their parts, which is the new
// holder once setWidget has run. The column is installed before that, as QScrollArea expects a
// widget with its layout in place.
QVBoxLayout *StockOpStatusTab::startPage() {
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 88);
  column->setSpacing(8);
  // setWidget would delete the previous page at once, possibly under the Retry button whose click
  // led here. Taking it out first hands it back, and deleteLater lets such a handler finish.
  QWidget *old = takeWidget();
  if (old) old->deleteLater();
  setWidget(holder);
  return column;
}

void StockOpStatusTab::showLoading() {
  QVBoxLayout *column = startPage();
  column->addStretch(1);
  column->addWidget(new ButtonSpinner(28, ColorToken::accent, widget()), 0, Qt::AlignCenter);
  column->addStretch(1);
}

// The title is the one held at this moment, so setErrorTitle affects the next failure and not a
// panel already shown.
void StockOpStatusTab::showError(std::exception_ptr error) {
  const bool bn = isBengaliContext(this);
  QVBoxLayout *column = startPage();
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = errorTitle_;
  setup.message = loadErrorText(error, bn);
  setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
  setup.action = onRetry_;
  setup.tone = EmptyTone::danger;
  auto *panel = new EmptyState(setup, widget());
  panel->setObjectName(prefix_ + QStringLiteral("-error"));
  if (panel->actionButton()) panel->actionButton()->setObjectName(prefix_ + QStringLiteral("-retry"));
  column->addWidget(panel, 1);
}

void StockOpStatusTab::showEmpty(const StockOpEmpty &empty) {
  QVBoxLayout *column = startPage();
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("inbox");
  setup.title = empty.title;
  setup.message = empty.message;
  setup.actionLabel = empty.actionLabel;
  setup.action = empty.action;
  auto *panel = new EmptyState(setup, widget());
  panel->setObjectName(prefix_ + QStringLiteral("-empty"));
  // An empty list may offer no action, so the button is named only when there is one.
  if (panel->actionButton()) panel->actionButton()->setObjectName(prefix_ + QStringLiteral("-empty-action"));
  panel->setMinimumHeight(320);
  column->addWidget(panel);
  column->addStretch(1);
}

// addCards runs before this returns and gets the new holder to use as parent; the stretch after it
// keeps a short list at the top.
void StockOpStatusTab::showCards(const std::function<void(QVBoxLayout *, QWidget *)> &addCards) {
  QVBoxLayout *column = startPage();
  addCards(column, widget());
  column->addStretch(1);
}

}  // namespace tavro
