/*
 * Converts a product from plain stock counting to one record per unit, each carrying an IMEI or
 * serial. The card redraws from the product and gadget providers and shows itself only for a
 * loaded product that is not yet serialized. A tap on its switch starts turnOn(), which asks for a
 * plain confirmation when there is no stock, or for exactly as many distinct codes as there are
 * pieces. The codes are sorted into IMEIs and serials, sent as one request, and the answer becomes
 * a snack bar message. The shared busy_ flag keeps a second request from starting while one is
 * running.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_serialize_toggle_card_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Decides by shape alone: exactly 15 characters, each an ASCII digit. Bengali digits fail the
// range test, so such a code counts as a serial. The checksum plays no part here; the dialog only
// warns about it.
bool serializeCodeIsImei(const QString &code) {
  if (code.size() != 15) return false;
  for (QChar c : code) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

QString serializeTr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The codes dialog: the distinct codes, or none when cancelled.
QCoro::Task<std::optional<QStringList>> promptSerializeCodes(QWidget *context, qint64 stock, bool bn) {
  ModalContentBuilder<QStringList> build = [stock, bn](ModalRoute<QStringList> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("serialize-codes-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto *title = new QLabel(serializeTr(bn, "Enter IMEI/serial per unit", "প্রতি ইউনিটের IMEI/সিরিয়াল লিখুন"), content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    bindTextColor(title, ColorToken::fg);
    auto *text = new QLabel(serializeTr(bn, "This product has %1 in stock — enter one IMEI/serial per shelf item (one per line).",
                                        "এই পণ্যের স্টকে %1টি আছে — তাকের প্রতিটির জন্য একটি করে IMEI/সিরিয়াল লিখুন (প্রতি লাইনে একটি)।")
                                .arg(localizedInt(stock, bn)),
                            content);
    text->setWordWrap(true);
    text->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(text, ColorToken::fgMuted);
    auto *field = new QPlainTextEdit(content);
    field->setObjectName(QStringLiteral("serialize-codes-field"));
    field->setPlaceholderText(serializeTr(bn, "One IMEI/serial per line", "প্রতি লাইনে একটি IMEI/সিরিয়াল"));
    // The uppercase hint steers on-screen keyboards only; a hardware keyboard or a paste can still
    // bring in lowercase, which distinctSerializeCodes() keeps as typed.
    field->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    // Tab moves on to the buttons instead of typing a tab character into a code.
    field->setTabChangesFocus(true);
    const int line = QFontMetrics(field->font()).lineSpacing();
    // Keeps the field between four and ten text lines tall, plus 16 for its frame: with a 20 pixel
    // line that is 96 to 216. Longer lists scroll inside it.
    field->setMinimumHeight(line * 4 + 16);
    field->setMaximumHeight(line * 10 + 16);
    auto *count = new QLabel(content);
    count->setObjectName(QStringLiteral("serialize-codes-count"));
    auto *warning = new QLabel(content);
    warning->setObjectName(QStringLiteral("serialize-codes-imei-warning"));
    warning->setWordWrap(true);
    bindTextColor(warning, ColorToken::warning);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(serializeTr(bn, "Cancel", "বাতিল"), content);
    cancel->setObjectName(QStringLiteral("serialize-codes-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(serializeTr(bn, "Convert", "রূপান্তর করুন"), content);
    confirm->setObjectName(QStringLiteral("serialize-codes-confirm"));
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(field);
    layout->addWidget(count);
    layout->addWidget(warning);
    layout->addLayout(actions);
    // The count turns to the success colour once it matches the stock; the theme can change meanwhile.
    auto exactNow = std::make_shared<bool>(false);
    const auto paintCount = [count, exactNow](const ViraroziColors &colors) {
      QPalette palette = count->palette();
      palette.setColor(QPalette::WindowText, colors.get(*exactNow ? ColorToken::success : ColorToken::fgMuted));
      count->setPalette(palette);
    };
    // Repaints on theme changes, while evaluate() repaints on edits. Both read the same exactNow
    // through a shared pointer, which outlives this builder function and keeps the colour right
    // whichever comes last.
    ViraroziColors::watch(count, paintCount);
    // Runs on every edit and recounts from the whole text. With 3 in stock, two distinct codes
    // give "2 / 3" and a disabled Convert; a third enables it, and a fourth gives "4 / 3" and
    // disables it again. A repeated code does not move the count.
    const auto evaluate = [field, count, warning, confirm, stock, bn, exactNow, paintCount] {
      const QStringList codes = distinctSerializeCodes(field->toPlainText());
      const bool exact = codes.size() == stock;
      count->setText(serializeTr(bn, "%1 / %2 entered", "%1 / %2 লেখা হয়েছে").arg(localizedInt(codes.size(), bn), localizedInt(stock, bn)));
      *exactNow = exact;
      paintCount(ViraroziColors::of(count));
      const qsizetype mistyped = mistypedImeiCount(codes);
      // A failed checksum only shows this line. It does not block Convert, so an unusual 15-digit
      // code can still be submitted.
      warning->setVisible(mistyped > 0);
      warning->setText(serializeTr(bn, "⚠ %1 IMEI(s) may be mistyped (failed checksum)", "⚠ %1টি IMEI ভুল লেখা হতে পারে (চেকসাম মেলেনি)")
                           .arg(localizedInt(mistyped, bn)));
      confirm->setEnabled(exact);
    };
    // Sets the first count, hides the warning and disables Convert before anything is typed, since
    // textChanged fires only on a change.
    evaluate();
    QObject::connect(field, &QPlainTextEdit::textChanged, content, evaluate);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route, field, stock] {
      // Reads the field again rather than keeping a list from evaluate(), so the sheet closes only
      // with a list whose length equals the stock it was opened with.
      const QStringList codes = distinctSerializeCodes(field->toPlainText());
      if (codes.size() == stock) route.close(codes);
    });
    // Waits for the next turn of the event loop, because the content is not yet placed in the
    // sheet while it is being built.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return content;
  };
  co_return co_await showAppModalSheet<QStringList>(context, std::move(build));
}

}  // namespace

// Keeps the first occurrence of each code in typing order and drops blank lines. The comparison is
// case-sensitive: "A1", a blank line, "A1" and "a1" give A1 and a1. The dialog's count and its
// result both come from here, so they cannot disagree.
QStringList distinctSerializeCodes(const QString &text) {
  QStringList codes;
  QSet<QString> seen;
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    const QString code = trimText(line);
    if (code.isEmpty() || seen.contains(code)) continue;
    seen.insert(code);
    codes.append(code);
  }
  return codes;
}

// Fills exactly one of the two fields per unit and keeps the order of the codes. 356938035643809
// goes to imei, while SN-20417 goes to serialNo.
QList<SerializeUnitInput> serializeUnitsFromCodes(const QStringList &codes) {
  QList<SerializeUnitInput> units;
  for (const QString &code : codes) {
    SerializeUnitInput unit;
    if (serializeCodeIsImei(code)) {
      unit.imei = code;
    } else {
      unit.serialNo = code;
    }
    units.append(unit);
  }
  return units;
}

// Narrows the error step by step: connection first, then anything that is not a validation error,
// then the validation codes.
QString serializeFailureText(const ProductsError &error, bool bn) {
  if (error.kind() == ProductsErrorKind::network) {
    return detailNeedsConnectionText(bn);
  }
  if (error.kind() != ProductsErrorKind::validation) return serializeTr(bn, "Conversion failed.", "রূপান্তর ব্যর্থ হয়েছে।");
  const QString code = error.code().value_or(QString());
  const QString &server = error.message();
  if (code == QLatin1String("already_serialized")) {
    return serializeTr(bn, "This product is already tracked per unit.", "এই পণ্য ইতিমধ্যে প্রতি ইউনিটে ট্র্যাক হয়।");
  }
  if (code == QLatin1String("unit_identity_required")) {
    return serializeTr(bn, "Each unit needs an IMEI or serial.", "প্রতিটি ইউনিটের IMEI বা সিরিয়াল দরকার।");
  }
  // English shows the server's own message for the remaining codes. The two codes above must be
  // tested before this return, as they are reworded in both languages.
  if (!bn) return server;
  if (code == QLatin1String("unit_count_mismatch")) return QStringLiteral("স্টকের সংখ্যার সমান IMEI/সিরিয়াল লিখুন।");
  if (code == QLatin1String("imei_already_exists")) return QStringLiteral("একটি IMEI ইতিমধ্যে স্টকে আছে।");
  if (code == QLatin1String("serial_already_exists")) return QStringLiteral("একটি সিরিয়াল ইতিমধ্যে স্টকে আছে।");
  if (code == QLatin1String("duplicate_identity")) return QStringLiteral("একই IMEI/সিরিয়াল একাধিকবার লেখা হয়েছে।");
  // An unlisted code still shows the server's message after a Bengali lead-in, so the reason is
  // not lost.
  return QStringLiteral("রূপান্তর ব্যর্থ: ") + server;
}

ProductSerializeToggleCard::ProductSerializeToggleCard(ProviderContainer &container, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-detail-serialize-card"));
  auto *body = new QWidget(this);
  auto *row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  icon_ = new QLabel(body);
  icon_->setPixmap(themedIcon(QStringLiteral("upc-scan"), ColorToken::accent, body).pixmap(22, 22));
  icon_->setFixedSize(24, 24);
  spinner_ = new ButtonSpinner(18, ColorToken::accent, body);
  spinner_->hide();
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  row->addWidget(spinner_, 0, Qt::AlignVCenter);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  title_ = detailText(QString(), kitTextTheme().titleSmall, ColorToken::fg, body, QFont::DemiBold);
  lines->addWidget(title_);
  subtitle_ = detailText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, body);
  subtitle_->setObjectName(QStringLiteral("product-detail-serialize-subtitle"));
  subtitle_->setWordWrap(true);
  lines->addWidget(subtitle_);
  row->addLayout(lines, 1);
  toggle_ = new QCheckBox(body);
  toggle_->setObjectName(QStringLiteral("product-detail-serialize-toggle"));
  toggle_->setChecked(false);
  row->addWidget(toggle_, 0, Qt::AlignVCenter);
  // clicked comes from the user's press and not from setChecked(), so resetting the box inside the
  // handler does not call it again. As the box is always put back to off, each press arrives as
  // on.
  connect(toggle_, &QCheckBox::clicked, this, [this](bool on) {
    // The switch always shows off: it only starts the conversion.
    toggle_->setChecked(false);
    if (on) fireAndForget(turnOn(), QStringLiteral("product-detail.serialize"));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(detailCard(body, this));
  // Stays out of the page until refresh() finds that all its conditions hold.
  hide();
  const auto update = [this](const auto &) { refresh(); };
  watch(this, container_, isGadgetProvider, update);
  watch(this, container_, productDetailProvider(productId_), update);
  watchLocale(this, [this] { refresh(); });
}

// Redraws everything from the providers and busy_, so it can be called at any time and in any
// order.
void ProductSerializeToggleCard::refresh() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  const bool loaded = value.hasValue() && value.value();
  setVisible(container_.read(isGadgetProvider) && loaded && !value.value()->product.isSerialized());
  // Keeps the last known stock while the product is reloading; turnOn() takes its figure from
  // here.
  if (loaded) totalStock_ = value.value()->stockOnHand;
  title_->setText(serializeTr(bn, "Track each unit by IMEI/serial", "প্রতিটি ইউনিট IMEI/সিরিয়ালে ট্র্যাক করুন"));
  subtitle_->setText(totalStock_ < 1 ? serializeTr(bn, "Turn on per-unit tracking (no stock yet).", "প্রতি ইউনিট ট্র্যাকিং চালু করুন (এখনো স্টক নেই)।")
                                     : serializeTr(bn, "You will enter one IMEI per phone in stock.", "স্টকের প্রতিটি ফোনের জন্য একটি IMEI লিখবেন।"));
  toggle_->setEnabled(!busy_);
  icon_->setVisible(!busy_);
  spinner_->setVisible(busy_);
}

// Each co_await may outlast the card, so self is tested after every one before a member is
// touched. The language is read once and holds for the whole run.
QCoro::Task<void> ProductSerializeToggleCard::turnOn() {
  if (busy_) co_return;
  QPointer<ProductSerializeToggleCard> self(this);
  const bool bn = isBengaliContext(this);
  // Checked before the dialogs, so that nobody types a long list of codes that cannot be sent.
  if (!canAskProducts(container_)) {
    showAppSnackBarOn(this, detailNeedsConnectionText(bn));
    co_return;
  }
  // The dialog and its count work with this snapshot, even if refresh() changes totalStock_ while
  // the sheet is open.
  const qint64 stock = totalStock_;
  QList<SerializeUnitInput> units;
  // Without stock there is nothing to identify, so units stays empty and only the tracking mode is
  // confirmed.
  if (stock < 1) {
    DetailConfirmSetup ask;
    ask.key = QStringLiteral("serialize-empty-flip-dialog");
    ask.title = serializeTr(bn, "Track per unit?", "প্রতি ইউনিটে ট্র্যাক করবেন?");
    ask.text = serializeTr(bn, "This product will be tracked per unit by IMEI/serial. You will enter an IMEI/serial for each unit when adding stock.",
                           "এই পণ্য IMEI/সিরিয়াল দিয়ে প্রতি ইউনিটে ট্র্যাক হবে। স্টক যোগের সময় প্রতিটি ইউনিটের IMEI/সিরিয়াল লিখবেন।");
    ask.cancelLabel = serializeTr(bn, "Cancel", "বাতিল");
    ask.confirmLabel = serializeTr(bn, "Turn on", "চালু করুন");
    ask.confirmKey = QStringLiteral("serialize-empty-flip-confirm");
    const std::optional<bool> yes = co_await askDetailConfirm(this, ask);
    // Both a refusal and a dialog closed without an answer end here, since an empty optional also
    // differs from true.
    if (yes != std::optional<bool>(true) || !self) co_return;
  } else {
    const std::optional<QStringList> codes = co_await promptSerializeCodes(this, stock, bn);
    if (!codes || !self) co_return;
    units = serializeUnitsFromCodes(*codes);
  }
  // busy_ is not set while a dialog is open, so another run may have started sending in the
  // meantime; this second test stops the later one.
  if (busy_) co_return;
  busy_ = true;
  refresh();
  ProviderContainer &container = container_;
  const QString productId = productId_;
  const std::optional<ProductsResult<qint64>> sent = co_await serializeProductUnits(container, productId, units);
  if (!self) co_return;
  // Released before the outcome is examined, so the switch comes back after an error as well as a
  // success.
  busy_ = false;
  refresh();
  // No result at all is reported as a missing connection; an error the request did return goes
  // through serializeFailureText().
  if (!sent) {
    showAppSnackBarOn(this, detailNeedsConnectionText(bn));
    co_return;
  }
  const ProductsResult<qint64> &result = *sent;
  if (result.isErr()) {
    showAppSnackBarOn(this, serializeFailureText(result.error(), bn));
    co_return;
  }
  showAppSnackBarOn(this, serializeTr(bn, "Per-unit tracking on — %1 unit(s) created", "প্রতি ইউনিট ট্র্যাকিং চালু — %1টি ইউনিট তৈরি হয়েছে")
                             .arg(localizedInt(result.value(), bn)));
  // Makes the product load afresh; once it reads as serialized, refresh() hides this card.
  container.invalidate(productDetailProvider(productId));
}

}  // namespace tavro
