/*
 * Turns typing into server searches and the newest outcome into one widget. A change of text
 * restarts a pause, and its end starts search(), which sets the loading flag, the error and the
 * hits; render() then draws from these and replaces whatever the list slot held. Opening the sheet
 * with a text and pressing retry start a search directly, without the pause. A click on a row
 * closes the route with that hit, which becomes the result of the caller's task.
 */
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/pack_piece_label.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace tavro {

QString productPickTitle(const OrderProductHit &hit) {
  if (hit.variantLabel && !hit.variantLabel->isEmpty()) return hit.name + QStringLiteral(" · ") + *hit.variantLabel;
  return hit.name;
}

// Missing and empty parts are dropped before joining, so no stray separator appears: a hit with
// nothing but an SKU gives just that SKU.
QString productPickSubtitle(const OrderProductHit &hit, bool pharmacy, bool bengali) {
  QStringList parts;
  if (hit.genericName && !hit.genericName->isEmpty()) parts.append(*hit.genericName);
  if (hit.sku && !hit.sku->isEmpty()) parts.append(*hit.sku);
  if (pharmacy) {
    // The label can be none even in a pharmacy, and then the line simply ends with the parts
    // before it.
    if (const std::optional<QString> mrp =
            mrpUnitLabel(hit.baseUom, hit.dosageForm, bengali, hit.mrpMinor, hit.packSize, hit.uomHierarchyJson)) {
      parts.append(*mrp);
    }
  }
  return parts.join(QStringLiteral(" · "));
}

namespace product_pick_detail {

constexpr std::chrono::milliseconds kPause{300};
constexpr int kHitLimit = 15;

class ProductPickSheet final : public PickSheetBody {
 public:
  ProductPickSheet(ModalRoute<OrderProductHit> &route, DraggableSheetController *scroll, ProviderContainer &container,
                   const QString &startQuery, bool bengali)
      : PickSheetBody(QStringLiteral("product-pick-sheet"), scroll == nullptr),
        route_(route),
        container_(container),
        bengali_(bengali) {
    QVBoxLayout *layout = makeColumn(scroll, 12);
    QWidget *column = layout->parentWidget();
    title_ = entryText(QString(), kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("product-pick-title"), column);
    layout->addWidget(title_);
    field_ = entrySearchField(QStringLiteral("product-pick-search"), QString(), column);
    retell();
    // Set before textChanged is connected, so the start text does not start the pause as well; the
    // zero timer below searches for it.
    field_->setText(startQuery);
    layout->addWidget(field_);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString &text) { onSearchChanged(text); });
    auto *listHost = new QVBoxLayout;
    listHost->setContentsMargins(0, 0, 0, 0);
    listHost->setSpacing(0);
    layout->addLayout(listHost);
    list_ = PickSheetSlot(listHost);
    layout->addStretch(1);
    render();
    // A language switched while the sheet is open: its words and the hits found turn to it, with the search
    // text and the place scrolled to kept, and nothing is searched again.
    watchLocale(this, [this] {
      if (isBengaliContext(this) == bengali_) return;
      bengali_ = isBengaliContext(this);
      retell();
      render();
    });
    QPointer<ProductPickSheet> self(this);
    // Runs on a later turn of the event loop, when the constructor has returned and the caller has
    // had the chance to place the body in its sheet. The sheet may be gone by then, hence the
    // guarded pointer.
    QTimer::singleShot(0, this, [self, startQuery] {
      if (!self) return;
      self->field_->setFocus(Qt::OtherFocusReason);
      if (!trimText(startQuery).isEmpty()) self->startSearch(startQuery);
    });
  }

 private:
  QString say(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  void retell() {
    title_->setText(say(QStringLiteral("Pick a product"), QStringLiteral("পণ্য বাছাই করুন")));
    field_->setPlaceholderText(say(QStringLiteral("Search by name"), QStringLiteral("নাম দিয়ে খুঁজুন")));
  }

  // The timer is made at the first change and reused. Its handler reads pendingText_ when it
  // fires, not when it was set up, so "p", "pa", "par" typed with less than 300 ms between them
  // lead to one search, for "par".
  void onSearchChanged(const QString &text) {
    if (!pause_) {
      pause_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] {
        startSearch(pendingText_);
      });
    }
    pendingText_ = text;
    pause_->start(kPause);  // restarting drops the earlier pause
  }

  void startSearch(const QString &text) {
    fireAndForget(search(text), QStringLiteral("product-pick-search"));
  }

  // Has to call render() after each change of the state it sets, since nothing else redraws the
  // list. The previous hits stay in hits_ during the wait, hidden behind the spinner, and are
  // cleared when the current answer arrives.
  QCoro::Task<void> search(QString text) {
    QPointer<ProductPickSheet> self(this);
    const QString query = trimText(text);
    // Every search, even an empty one, makes the answers of earlier ones stale.
    const quint64 request = ++generation_;
    error_.reset();
    if (query.isEmpty()) {
      hits_.clear();
      loading_ = false;
      render();
      co_return;
    }
    loading_ = true;
    render();
    // The local pointer keeps the client alive for the length of the request.
    const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
    if (!client) {
      loading_ = false;
      render();
      co_return;
    }
    ApiCallOptions options;
    options.query = {{QStringLiteral("q"), query}, {QStringLiteral("limit"), QString::number(kHitLimit)}};
    const ApiResult answer = co_await client->getJson(QStringLiteral("/api/products"), std::move(options));
    // A stale answer must leave the state alone, the loading flag included, because that now
    // belongs to the newer search. For example, request 1 is waiting when request 2 raises
    // generation_ to 2: answer 1 is dropped and the spinner stays until answer 2. The sheet is
    // tested first, as generation_ is a member of it.
    if (!self || request != generation_) co_return;
    loading_ = false;
    hits_.clear();
    if (answer.isOk()) {
      // A good answer without an "items" array counts as no hits, and entries that are not objects
      // are skipped.
      if (const Json *items = asArray(answer.value(), "items")) {
        for (const Json &item : *items) {
          if (item.is_object()) hits_.append(OrderProductHit::fromJson(item));
        }
      }
    } else {
      error_ = ErrorValue(answer.error());
    }
    render();
  }

  // The order of the tests matters: loading hides the hits of the search before, and an error is
  // shown before the empty list that comes with it would read as "No matches".
  void render() {
    if (loading_) {
      list_.replace(pickSheetSpinner(QStringLiteral("product-pick-loading")));
      return;
    }
    if (error_) {
      list_.replace(pickSheetMessage(humanErrorText(*error_, bengali_), QStringLiteral("product-pick-error"), bengali_,
                                   QStringLiteral("product-pick-retry"), [this] { startSearch(field_->text()); }));
      return;
    }
    if (hits_.isEmpty()) {
      // Judged by the text in the field now, blanks trimmed, so that a field of spaces asks for a
      // name instead of reporting no matches.
      const bool typed = !trimText(field_->text()).isEmpty();
      list_.replace(pickSheetMessage(typed ? say(QStringLiteral("No matches"), QStringLiteral("কোনো মিল নেই"))
                                         : say(QStringLiteral("Type a name to search"), QStringLiteral("খুঁজতে নাম লিখুন")),
                                   QStringLiteral("product-pick-empty"), bengali_));
      return;
    }
    // Read at each drawing and not watched, so a change of business type shows the next time the
    // list is drawn.
    const bool pharmacy = !container_.read(isNonViraroziProvider);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("product-pick-list"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const OrderProductHit &hit : hits_) {
      const QString subtitle = productPickSubtitle(hit, pharmacy, bengali_);
      auto *row = new PickSheetRow(QStringLiteral("product-pick-hit-") + hit.id,
                                   {QStringLiteral("box-seam"), productPickTitle(hit),
                                    subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle), std::nullopt},
                                   rows);
      // The hit is captured by value: hits_ may be cleared by a later search while this row still
      // exists.
      connect(row, &QAbstractButton::clicked, this, [this, hit] { route_.close(hit); });
      layout->addWidget(row);
    }
    list_.replace(rows);
  }

  ModalRoute<OrderProductHit> &route_;
  ProviderContainer &container_;
  bool bengali_;
  QLabel *title_ = nullptr;
  QLineEdit *field_ = nullptr;
  PickSheetSlot list_{nullptr};
  QList<OrderProductHit> hits_;
  bool loading_ = false;
  // Kept as an error value and not as text, so render() can word it again after a change of
  // language.
  std::optional<ErrorValue> error_;
  quint64 generation_ = 0;
  QString pendingText_;
  // Destroyed with the sheet, which cancels a pending pause.
  std::unique_ptr<Timer> pause_;
};

}  // namespace product_pick_detail

// The language is read and the start text copied when this is called. The container is captured by
// reference, so it has to outlive the sheet.
QCoro::Task<std::optional<OrderProductHit>> showProductPickSheet(QWidget *context, ProviderContainer &container,
                                                                 const QString &startQuery) {
  const bool bengali = isBengaliContext(context);
  return showAdaptiveDraggableSheet<OrderProductHit>(
      context,
      [&container, bengali, startQuery](ModalRoute<OrderProductHit> &route, DraggableSheetController *scroll) -> QWidget * {
        return new product_pick_detail::ProductPickSheet(route, scroll, container, startQuery, bengali);
      });
}

}  // namespace tavro
