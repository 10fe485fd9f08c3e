/*
 * Shows a short explanation above one button that opens the scanning route. The client provider
 * decides whether the button is enabled, and the text is then chosen from that enabled state, so
 * the two cannot disagree. A change of client or of language runs the same `tell` function, the
 * only place where the words are set. A press never navigates directly but queues the push on the
 * event loop.
 */
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

ScanInvoiceCta::ScanInvoiceCta(ProviderContainer &container, Router *router, QString route, QWidget *parent)
    : QWidget(parent), router_(router), route_(std::move(route)) {
  setObjectName(QStringLiteral("scan-invoice-cta"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("scan-invoice-cta-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(text_, ColorToken::fgMuted);
  column->addWidget(text_);
  button_ = new QPushButton(themedIcon(QStringLiteral("qr-code-scan"), ColorToken::accent, this), QString(), this);
  button_->setObjectName(QStringLiteral("scan-invoice-cta-action"));
  button_->setProperty("variant", QStringLiteral("outlined"));
  button_->setMinimumHeight(48);
  column->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] {
    // Router and route are copied out of the widget, since the queued call may run after the
    // widget has gone. The delay lets the click finish first: a push can change the page that
    // holds this very button. The QPointer reads null if the router is destroyed in the meantime,
    // and nothing is pushed then.
    QPointer<Router> target = router_;
    const QString location = route_;
    QTimer::singleShot(0, target, [target, location] {
      if (target) target->push(location);
    });
  });
  // The words follow whether scanning is possible now and the language in force, also one switched later.
  const auto tell = [this] {
    // The language is asked for at each call, so the function holds no stale choice.
    const bool bn = isBengaliContext(this);
    button_->setText(trEnBn(bn, QStringLiteral("Scan invoice with AI"), QStringLiteral("AI দিয়ে চালান স্ক্যান")));
    text_->setText(button_->isEnabled()
                       ? trEnBn(bn,
                                QStringLiteral("Holding a paper challan? Photograph it — scanning needs a connection; without one, "
                                               "receive by hand and attach the invoice later."),
                                QStringLiteral("হাতে কাগজের চালান? ছবি তুলে নিন — স্ক্যানের জন্য সংযোগ দরকার; সংযোগ না থাকলে হাতে "
                                               "এন্ট্রি করুন, চালানের ছবি পরে যুক্ত করা যাবে।"))
                       : trEnBn(bn, QStringLiteral("Scanning needs a connection — receive by hand and attach the invoice later."),
                                QStringLiteral("চালান স্ক্যানের জন্য সংযোগ দরকার — হাতে এন্ট্রি করুন, চালানের ছবি পরে যুক্ত করা যাবে।")));
  };
  watch(this, container, invoiceScansClientProvider, [this, tell](const auto &client) {
    // The enabled state must be set before tell(), which reads it to choose between the two
    // explanations.
    button_->setEnabled(client != nullptr);
    tell();
  });
  watchLocale(this, tell);
}

}  // namespace tavro
