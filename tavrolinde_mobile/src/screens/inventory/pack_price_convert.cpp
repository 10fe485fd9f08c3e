/*
 * Runs the bulk change to per-pack selling prices from confirmation to closing notice.
 * confirmAndConvertPackPrices opens a sheet whose content confirmContent builds, waits for the
 * answer, sends the conversion and words the outcome with packPriceConvertedText. It is a
 * coroutine, so the calling widget may be gone after each wait; a guarded pointer is tested before
 * the widget is used again. The inventory list and the hidden count are invalidated only after a
 * successful answer.
 */
#include "tavrolinde_mobile/src/screens/inventory/pack_price_convert.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/pack_price_conversion.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

// The part about skipped products is left out for a count below 1, so 3 and 0 give just "3
// product(s) converted".
QString packPriceConvertedText(qint64 converted, qint64 skipped, bool bengali) {
  if (bengali) {
    QString text = toBengaliDigits(QString::number(converted), true) + QStringLiteral("টি পণ্য রূপান্তরিত হয়েছে");
    if (skipped >= 1) {
      text += QStringLiteral(" — ") + toBengaliDigits(QString::number(skipped), true) +
              QStringLiteral("টিতে নিজে হাতে পর্যালোচনা দরকার");
    }
    return text;
  }
  QString text = QString::number(converted) + QStringLiteral(" product(s) converted");
  if (skipped >= 1) text += QStringLiteral(" — ") + QString::number(skipped) + QStringLiteral(" need manual review");
  return text;
}

namespace pack_price_convert_detail {

// Both buttons keep `route` by reference, so the route must live as long as this widget can be
// clicked. `count` is already in the digits of the shown language and goes into the sentence
// unchanged.
QWidget *confirmContent(const QString &count, bool bengali, ModalRoute<bool> &route) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  auto *title = new QLabel(trEnBn(bengali, QStringLiteral("Convert to pack prices?"),
                                  QStringLiteral("প্যাক-মূল্যে রূপান্তর করবেন?")), content);
  title->setFont(kitFont(kitTextTheme().titleLarge, 600));
  bindTextColor(title, ColorToken::fg);
  title->setWordWrap(true);
  column->addWidget(title);
  const QString text =
      bengali ? count + QStringLiteral("টি পণ্যের বিক্রয়মূল্য প্রতি-প্যাক হিসেবে ঠিক করা হবে (প্রতি-পিস দাম × প্যাক সাইজ, "
                                       "MRP-এর মধ্যে)। ওয়েবসাইটে এগুলো সাথে সাথে আবার দেখা যাবে।")
              : QStringLiteral("The selling price of ") + count +
                    QStringLiteral(" product(s) will be converted to the per-pack amount (per-piece price × pack size, "
                                   "capped at MRP). They become visible online again immediately.");
  auto *body = new QLabel(text, content);
  // Plain text keeps QLabel from detecting rich text in the built sentence.
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(body, ColorToken::fgMuted);
  column->addWidget(body);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto *cancel = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
  cancel->setObjectName(QStringLiteral("inventory-hidden-online-cancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  auto *confirm = new QPushButton(trEnBn(bengali, QStringLiteral("Convert"), QStringLiteral("রূপান্তর করুন")), content);
  confirm->setObjectName(QStringLiteral("inventory-hidden-online-confirm"));
  bindStyleSheet(confirm, [](const ViraroziColors &c) {
    return QStringLiteral("QPushButton { background-color: %1; color: %2; min-height: 40px; padding: 0 16px;"
                          " border-radius: 8px; }")
        .arg(cssColor(c, ColorToken::accent), cssColor(c, ColorToken::accentFg));
  });
  // Each button closes the route with an explicit answer. `content` is the context object of both
  // connections, so they end when the sheet's content is destroyed.
  QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
  QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
  buttons->addWidget(cancel);
  buttons->addWidget(confirm);
  column->addLayout(buttons);
  return content;
}

}  // namespace pack_price_convert_detail

// `hiddenCount` only fills the confirmation text. The request carries no count and the notice uses
// the server's own figures, so the two numbers may differ. `container` is held by reference across
// both waits and must outlive the coroutine.
QCoro::Task<void> confirmAndConvertPackPrices(QWidget *context, ProviderContainer &container, qint64 hiddenCount,
                                              bool bengali) {
  // Becomes null if the widget is destroyed while the coroutine is suspended; the raw `context` is
  // not used after the first wait.
  QPointer<QWidget> view(context);
  const QString count = toBengaliDigits(QString::number(hiddenCount), bengali);
  // bind_front stores copies of the count text and the language in the builder, which leaves the
  // route as the one argument to be supplied when the sheet is built.
  ModalContentBuilder<bool> builder = std::bind_front(&pack_price_convert_detail::confirmContent, count, bengali);
  const std::optional<bool> confirmed = co_await showAppModalSheet<bool>(context, std::move(builder));
  // An empty answer counts as a no. A confirmed answer is also dropped when the widget has gone in
  // the meantime, and then nothing is sent.
  if (!confirmed.value_or(false) || !view) co_return;
  const std::optional<ApiResult> sent = co_await convertAllPackPrices(container);
  // The messenger and the colours below are looked up through the widget, so it must still exist
  // at this point.
  if (!sent || !view) co_return;
  const ApiResult &answer = *sent;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(view);
  // A refused conversion ends here with the error's text behind a prefix, leaving the list and the
  // count as they were.
  if (answer.isErr()) {
    showAppSnackBarVia(messenger, ViraroziColors::of(view),
                       trEnBn(bengali, QStringLiteral("Convert failed: "), QStringLiteral("রূপান্তর ব্যর্থ হয়েছে: ")) +
                           humanErrorText(ErrorValue(answer.error()), bengali));
    co_return;
  }
  // A figure that can't be read from the answer counts as 0, so an answer with neither field reads
  // "0 product(s) converted".
  const qint64 converted = readWholeNumber(answer.value(), "converted").value_or(0);
  const qint64 skipped = readWholeNumber(answer.value(), "skipped").value_or(0);
  showAppSnackBarVia(messenger, ViraroziColors::of(view), packPriceConvertedText(converted, skipped, bengali));
  // The conversion changes selling prices as well as which products are hidden, so both the list
  // and the count are out of date now.
  container.invalidate(inventoryProvider);
  container.invalidate(hiddenOnlineCountProvider);
}

}  // namespace tavro
