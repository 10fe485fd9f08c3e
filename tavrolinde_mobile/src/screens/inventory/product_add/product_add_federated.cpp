/*
 * Runs the federated catalogue search and keeps its view in step with the query, the kind, the
 * loading flag and the answer. Typing goes through a timer to `run`, while a new kind or a retry
 * calls `run` directly. Each change of state ends in `changed`, except in `reset`, whose caller
 * has to refresh. `buildView` must come before `refresh` and `retell`, which use the view
 * unchecked.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_federated_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace {

struct FederatedKindWords {
  const char *kind;
  const char *en;
  const char *bn;
};
constexpr FederatedKindWords kFederatedKindWords[] = {
    {"all", "All", "সব"}, {"devices", "Devices", "ডিভাইস"}, {"accessories", "Accessories", "অ্যাক্সেসরিজ"}};

}  // namespace

ProductAddFederatedSearch::ProductAddFederatedSearch(ProductAddPartContext context,
                                                     std::function<void(const FederatedCatalogItem &)> onPick)
    : context_(std::move(context)), onPick_(std::move(onPick)) {}

ProductAddFederatedSearch::~ProductAddFederatedSearch() { pending_.reset(); }

void ProductAddFederatedSearch::buildView(QVBoxLayout *column, QWidget *content, bool bn) {
  FederatedSearchProps props;
  props.bengali = bn;
  // Only the language and the typing callback are set here; the kind, the answer and the other
  // callbacks come with the first `refresh`.
  props.onChanged = [this](const QString &text) { onSearchChanged(text); };
  view_ = new FederatedCatalogSearchView(std::move(props), context_.fields.federatedQuery, content);
  column->addWidget(view_);
}

void ProductAddFederatedSearch::refresh(bool bn, bool shown) {
  view_->setVisible(shown);
  // The signature holds whether the query has three letters, not its text: going from "ab" to
  // "abc" changes it, going from "abc" to "abcd" does not.
  QStringList parts{bn ? QStringLiteral("bn") : QStringLiteral("en"), kind_, loading_ ? QStringLiteral("s") : QStringLiteral("-"),
                    QString::number(trimText(context_.fields.federatedQuery->text()).size() >= 3)};
  if (error_) parts << error_->typeName() << error_->code().value_or(QString()) << error_->message();
  for (const CatalogError &closed : outcome_.closedCatalogs) parts << closed.scope.value_or(QStringLiteral("?"));
  for (const FederatedCatalogItem &item : outcome_.items) parts << federatedSourceName(item.source) + item.id;
  // The separator keeps neighbouring parts apart, so that "a", "bc" and "ab", "c" give different
  // signatures.
  const QString signature = parts.join(QLatin1Char('\x1f'));
  if (signature == signature_) return;
  signature_ = signature;
  // Starting from the view's current props keeps the `onChanged` that `buildView` set.
  FederatedSearchProps props = view_->props();
  props.bengali = bn;
  props.kind = kind_;
  props.loading = loading_;
  props.error = error_;
  props.outcome = outcome_;
  props.onKind = [this](const QString &kind) { onKindChanged(kind); };
  props.onPick = onPick_;
  props.onRetry = [this] {
    // The text is read when the retry is pressed, not when the props are made.
    fireAndForget(run(trimText(context_.fields.federatedQuery->text())), QStringLiteral("product-add.federated-search"));
  };
  view_->setProps(std::move(props));
}

void ProductAddFederatedSearch::retell(bool bn) {
  for (FilterChip *chip : view_->findChildren<FilterChip *>()) {
    const QString kind = chip->property("federatedKind").toString();
    for (const FederatedKindWords &words : kFederatedKindWords) {
      // A chip whose kind is not in the table keeps its words.
      if (kind == QLatin1String(words.kind)) chip->setText(trEnBn(bn, QString::fromUtf8(words.en), QString::fromUtf8(words.bn)));
    }
  }
}

void ProductAddFederatedSearch::onSearchChanged(const QString &text) {
  pending_.reset();
  if (trimText(text).size() >= 3) {
    // Loading shows from the third letter on, through the pause as well as the search itself.
    loading_ = true;
    context_.changed();
    pending_ = context_.container.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, text] {
      fireAndForget(run(text), QStringLiteral("product-add.federated-search"));
    });
    pending_->start(std::chrono::milliseconds(kFederatedDebounceMs));
    return;
  }
  // Too short a query drops the old answer at once. A search still under way finds other text in
  // the field and is ignored.
  outcome_ = FederatedCatalogOutcome::empty();
  error_.reset();
  loading_ = false;
  context_.changed();
}

void ProductAddFederatedSearch::onKindChanged(const QString &kind) {
  if (kind == kind_) return;
  kind_ = kind;
  const QString query = trimText(context_.fields.federatedQuery->text());
  if (query.size() < 3) {
    context_.changed();
    return;
  }
  // The search started below covers the current text, so a waiting timer would only run the same
  // query a second time.
  pending_.reset();
  loading_ = true;
  error_.reset();
  context_.changed();
  fireAndForget(run(query), QStringLiteral("product-add.federated-search"));
}

QCoro::Task<void> ProductAddFederatedSearch::run(QString query) {
  const QPointer<ProductAddFederatedSearch> self(this);
  const QString searched = trimText(query);
  // The kind is copied before the wait, because a chip may change `kind_` meanwhile; the copy is
  // what the answer is checked against.
  const QString kind = kind_;
  // "all" is sent as no kind.
  const std::optional<QString> sentKind = kind == QLatin1String("all") ? std::nullopt : std::optional<QString>(kind);
  const CatalogResult<FederatedCatalogOutcome> answer = co_await runFederatedCatalogSearch(context_.container, query, sentKind);
  // An answer for the previous kind must not stand under the new chip.
  if (!self || trimText(context_.fields.federatedQuery->text()) != searched || kind_ != kind) co_return;
  loading_ = false;
  if (answer.isOk()) {
    outcome_ = answer.value();
    error_.reset();
  } else {
    // A failure also drops the earlier hits, so they do not stand beside its error.
    outcome_ = FederatedCatalogOutcome::empty();
    error_ = answer.error();
  }
  context_.changed();
}

void ProductAddFederatedSearch::reset() {
  pending_.reset();
  context_.fields.federatedQuery->clear();
  // With the field now empty, an answer still on its way for the old query no longer matches and
  // is dropped by `run`.
  outcome_ = FederatedCatalogOutcome::empty();
  error_.reset();
  loading_ = false;
}

}  // namespace tavro
