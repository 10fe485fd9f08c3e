/*
 * Turns typing, catalogue picks and reuse picks into one state, and draws that state in refresh().
 * Typing goes through onNameEdited() to a delayed runSearch(), whose accepted matches land in
 * results_; a click on a match goes to pick(), which links it and loads its axis options. A
 * catalogue link and a reused product exclude each other: setting one clears the other, and typing
 * clears both. The handlers change the fields first and then call hooks_.onChanged(), so the form
 * reads a finished state. Coroutines and callbacks hold a QPointer to the section, because an
 * answer or a click can arrive after it is destroyed.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_section_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_views_p.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace tavro {

using trade_in::FederatedCatalogDevice;

namespace {

// A failed answer counts as an empty one, so one catalogue failing does not hide what the others
// found. The items do not say which catalogue they came from, so the caller names it in `source`.
QList<FederatedCatalogDevice> matchesOf(const CatalogResult<QList<GadgetCatalogSearchItem>> &answer, const QString &source) {
  QList<FederatedCatalogDevice> matches;
  if (!answer.isOk()) return matches;
  for (const GadgetCatalogSearchItem &item : answer.value()) {
    // The values go in by position, so their order has to follow the fields of
    // FederatedCatalogDevice; two swapped strings would still compile.
    const FederatedCatalogDevice match{item.id, item.name, source, item.brandName, item.modelNo, item.imageUrl, item.categoryNameEn,
                                       item.isAccessory};
    matches.append(match);
  }
  return matches;
}

// The same mapping for the laptop catalogue, whose answer has an item type of its own. The source
// is fixed here, since a single catalogue gives this type.
QList<FederatedCatalogDevice> laptopMatchesOf(const CatalogResult<QList<LaptopCatalogSearchItem>> &answer) {
  QList<FederatedCatalogDevice> matches;
  if (!answer.isOk()) return matches;
  for (const LaptopCatalogSearchItem &item : answer.value()) {
    const FederatedCatalogDevice match{item.id,       item.name,     QStringLiteral("laptop"), item.brandName,
                                       item.modelNo,  item.imageUrl, item.categoryNameEn,      item.isAccessory};
    matches.append(match);
  }
  return matches;
}

}  // namespace

// Builds the widgets from top to bottom and wires them, but leaves visibility and the card to
// refresh(). The model field belongs to the form and is only laid out here, so its text can also
// change from outside this class.
IntakeModelSection::IntakeModelSection(ProviderContainer &container, IntakeFormTexts &texts, TimerFactory &timers, QLineEdit *model,
                                       Hooks hooks, QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), timers_(timers), model_(model), hooks_(std::move(hooks)) {
  const QPointer<IntakeModelSection> self(this);
  const auto words = &IntakeFormTexts::words;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  QLabel *heading = tradeInHeading(QString(), this);
  texts_.told([heading](bool bn) { heading->setText(trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল"))); });
  column->addWidget(heading);
  texts_.told([model](bool bn) { model->setPlaceholderText(trEnBn(bn, QStringLiteral("Model name"), QStringLiteral("মডেলের নাম"))); });
  auto *modelColumn = new QWidget(this);
  auto *modelLines = new QVBoxLayout(modelColumn);
  modelLines->setContentsMargins(0, 0, 0, 0);
  modelLines->setSpacing(2);
  modelLines->addWidget(texts_.captioned(words("Model name", "মডেলের নাম"), model, modelColumn));
  support_ = texts_.text(words("Auto-fills photo & specs", "ছবি ও স্পেক স্বয়ংক্রিয়"), kitTextTheme().bodySmall, ColorToken::fgMuted,
                         QStringLiteral("tradein-model-support"), modelColumn);
  modelLines->addWidget(support_);
  auto *pickModel = new QPushButton(this);
  texts_.told([pickModel](bool bn) { pickModel->setText(trEnBn(bn, QStringLiteral("Pick from catalog"), QStringLiteral("ক্যাটালগ বাছুন"))); });
  pickModel->setObjectName(QStringLiteral("tradein-pick-model-button"));
  pickModel->setProperty("variant", QStringLiteral("outlined"));
  // pickExisting() is a coroutine that waits for the sheet, so the click starts it and returns at
  // once.
  connect(pickModel, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExisting(), QStringLiteral("trade-in.pick-model"));
  });
  auto *modelRow = new QWidget(this);
  auto *modelRowLayout = new QHBoxLayout(modelRow);
  modelRowLayout->setContentsMargins(0, 0, 0, 0);
  modelRowLayout->setSpacing(12);
  modelRowLayout->addWidget(modelColumn, 1);
  modelRowLayout->addWidget(pickModel, 0, Qt::AlignVCenter);
  column->addWidget(modelRow);
  catalogList_ = new CatalogResultsList(
      container_, [self](const FederatedCatalogDevice &device) {
        if (self) self->pick(device);
      },
      this);
  column->addWidget(catalogList_);
  // An empty layout that keeps the linked card's place between the matches and the reuse line,
  // since the card is made and removed while the form is open.
  linkedHolder_ = new QVBoxLayout;
  linkedHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(linkedHolder_);
  reuseLine_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-reuse-line"), this);
  column->addWidget(reuseLine_);
  // textEdited fires for the operator's typing and not for setText(). pick() and pickExisting()
  // rely on this: with textChanged, writing the chosen name into the field would run
  // onNameEdited() and drop the link or reuse just made.
  connect(model_, &QLineEdit::textEdited, this, [self](const QString &text) {
    if (self) self->onNameEdited(text);
  });
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the full type
// to delete it.
IntakeModelSection::~IntakeModelSection() { searchTimer_.reset(); }

// Brings the widgets in line with the fields and changes none of the choices, so it can be called
// as often as wanted: the match list skips a refill when nothing changed, and the card is remade
// only for another device.
void IntakeModelSection::refresh() {
  const bool bn = texts_.bengali();
  support_->setVisible(!linked_);
  // The length is checked on the trimmed text, as in onNameEdited(): "a " counts as one character
  // and keeps the list hidden.
  catalogList_->setVisible(resultsShown_ && !linked_ && trimText(model_->text()).size() >= 2);
  catalogList_->showMatches(searching_, results_);
  const bool cardWanted = linked_.has_value();
  // The card has no means to change its device, so a card whose stored key differs from the linked
  // device's is replaced.
  const bool cardStale = linked_ && linkedCard_ && linkedCard_->property("device-key").toString() != linked_->key();
  if (linkedCard_ && (!cardWanted || cardStale)) {
    linkedCard_->hide();  // gone from the form now, not when the event loop gets to the deletion
    linkedCard_->deleteLater();
    linkedCard_ = nullptr;
  }
  if (cardWanted && !linkedCard_) {
    const QPointer<IntakeModelSection> self(this);
    linkedCard_ = makeLinkedDeviceCard(container_, *linked_, [self] {
      if (self) self->unlink();
    }, this);
    // Read back by the stale check above. Without it the card would look stale at each refresh and
    // be rebuilt each time.
    linkedCard_->setProperty("device-key", linked_->key());
    linkedHolder_->addWidget(linkedCard_);
  }
  reuseLine_->setVisible(reused_.has_value());
  if (reused_) reuseLine_->setText(trEnBn(bn, QStringLiteral("Reusing model: "), QStringLiteral("বিদ্যমান মডেল পুনঃব্যবহার: ")) + reused_->name);
}

// The card's texts are fixed when it is made, so a new language needs a new card. linked_ stays as
// it is, and that is what makes refresh() build the card again.
void IntakeModelSection::forgetLinkedCard() {
  if (!linkedCard_) return;
  linkedCard_->hide();
  linkedCard_->deleteLater();
  linkedCard_ = nullptr;
}

// Resets state only: no hook is called, the model field keeps its text, and the widgets change at
// the next refresh().
void IntakeModelSection::clear() {
  reused_.reset();
  linked_.reset();
  results_.clear();
  resultsShown_ = false;
  searching_ = false;
  searchTimer_.reset();
}

void IntakeModelSection::onNameEdited(const QString &text) {
  // A typed name no longer stands for the device or product chosen before, even if a single letter
  // changed.
  reused_.reset();
  linked_.reset();
  resultsShown_ = true;
  // Dropping the old timer restarts the pause with each edit. With keys at 0, 100 and 200 ms, one
  // search starts at 500 ms, for the last text.
  searchTimer_.reset();
  const QString query = trimText(text);
  if (query.size() >= 2) {
    // Set before the timer starts, so the list says it is searching during the pause as well as
    // during the requests.
    searching_ = true;
    const QPointer<IntakeModelSection> self(this);
    searchTimer_ = timers_.createTimer(TimerKind::SingleShot, [self, query] {
      if (self) fireAndForget(self->runSearch(query), QStringLiteral("trade-in.model-search"));
    });
    searchTimer_->start(std::chrono::milliseconds(kSearchDelayMs));
  } else {
    results_.clear();
    searching_ = false;
  }
  hooks_.onChanged();
}

// The query is taken by value because the coroutine outlives the timer callback that started it.
QCoro::Task<void> IntakeModelSection::runSearch(QString query) {
  const QPointer<IntakeModelSection> self(this);
  const std::optional<QString> kind = QStringLiteral("devices");
  // All three are sent before any is awaited.
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> gadget = searchGadgetCatalog(container_, query, kind);
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> mobile = searchMobileCatalog(container_, query, kind);
  QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> laptop = searchLaptopCatalog(container_, query, kind);
  const CatalogResult<QList<GadgetCatalogSearchItem>> gadgetAnswer = co_await std::move(gadget);
  const CatalogResult<QList<GadgetCatalogSearchItem>> mobileAnswer = co_await std::move(mobile);
  const CatalogResult<QList<LaptopCatalogSearchItem>> laptopAnswer = co_await std::move(laptop);
  // A device picked while the requests ran wins over their matches. The section's own pointer is
  // tested first, since no member may be touched once it is gone.
  if (!self || self->linked_) co_return;
  // Only the answer to what the field says now is shown: an earlier query's late answer is dropped.
  if (trimText(self->model_->text()) != query) co_return;
  QList<FederatedCatalogDevice> all = matchesOf(gadgetAnswer, QStringLiteral("gadget"));
  all.append(matchesOf(mobileAnswer, QStringLiteral("mobile")));
  all.append(laptopMatchesOf(laptopAnswer));
  QList<FederatedCatalogDevice> accepted;
  QSet<QString> seen;
  // Matches are taken in the order gadget, mobile, laptop, and the first of two with the same key
  // stays. Rejected and repeated matches do not use up the limit, but eight accepted gadget
  // matches leave no room for the other two catalogues.
  for (const FederatedCatalogDevice &match : all) {
    if (!trade_in::isTradeInDevice(match) || seen.contains(match.key())) continue;
    seen.insert(match.key());
    accepted.append(match);
    if (accepted.size() == kMaxMatches) break;
  }
  self->results_ = std::move(accepted);
  self->searching_ = false;
  self->hooks_.onChanged();
}

void IntakeModelSection::pick(const FederatedCatalogDevice &device) {
  const std::optional<trade_in::FormFactor> inferred = trade_in::inferFormFactor(device);
  // A search still waiting out its pause must not start after the pick.
  searchTimer_.reset();
  model_->setText(device.name);
  linked_ = device;
  reused_.reset();
  results_.clear();
  resultsShown_ = false;
  searching_ = false;
  // Emptied before the new options are asked for, so the form does not suggest the previous
  // device's colours or sizes meanwhile.
  axisOptions_ = DeviceAxisOptions{};
  // When no type can be inferred the hook is not called, and the form's type is left alone.
  if (inferred) hooks_.onFormFactor(*inferred);
  hooks_.onChanged();
  fireAndForget(loadAxisOptions(device), QStringLiteral("trade-in.axis-options"));
  hooks_.onLinked();
}

// The device is copied into the coroutine, because the row that handed it over may be deleted
// before the answer comes.
QCoro::Task<void> IntakeModelSection::loadAxisOptions(FederatedCatalogDevice device) {
  const QPointer<IntakeModelSection> self(this);
  DeviceAxisOptions options = co_await fetchDeviceAxisOptions(container_, device.catalogProductId, device.catalogSource);
  // The operator may have unlinked or picked another device during the fetch; the answer is then
  // dropped instead of being shown for the wrong one.
  if (!self || !self->linked_ || self->linked_->catalogProductId != device.catalogProductId) co_return;
  self->axisOptions_ = std::move(options);
  self->hooks_.onChanged();
}

// The typed name stays in the field, now as plain text, and the match list stays hidden until the
// next edit.
void IntakeModelSection::unlink() {
  linked_.reset();
  results_.clear();
  resultsShown_ = false;
  axisOptions_ = DeviceAxisOptions{};
  hooks_.onChanged();
}

QCoro::Task<void> IntakeModelSection::pickExisting() {
  const QPointer<IntakeModelSection> self(this);
  // Without an open database there is nothing to pick from; any other failure is a fault.
  std::optional<SerializedModelSearch> search = serializedModelSearch(container_);
  if (!search) co_return;
  const std::optional<Product> product = co_await showModelPickerSheet(this, std::move(*search));
  // Closing the sheet without a choice leaves the name, link and matches as they were.
  if (!self || !product) co_return;
  self->reused_ = product;
  self->model_->setText(product->name);
  self->linked_.reset();
  self->results_.clear();
  self->resultsShown_ = false;
  self->hooks_.onChanged();
}

}  // namespace tavro
