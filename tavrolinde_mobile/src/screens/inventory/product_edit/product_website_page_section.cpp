/*
 * Loads one product's website texts, shows them as a checklist of rows that open for editing, and
 * saves them to the server. Edits pass through markDirty() to refresh(), which works out from the
 * fields and flags what is shown and whether saving is allowed. The text editors, question pairs
 * and specification editor live longer than the card that places them, so a language change
 * rebuilds only the views. After a save, a chain of timed reads watches the storefront's version
 * for a change. Code that fills fields itself must hold filling_ while it does so, or the fill
 * counts as typing.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_website_page_section_p.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/product_specs_editor_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/catalog_specs.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/product_online_detail.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The position here ties a blocker to its notice: buildBodies() creates blockerNotices_[i] for
// entry i and refresh() shows it by the same index. The order is also the order of the notices on
// the card.
constexpr std::array<SaveBlocker, 4> kPageBlockerOrder{SaveBlocker::descriptionTooLong, SaveBlocker::keyPointTooLong,
                                                       SaveBlocker::faqHalf, SaveBlocker::specSectionEmpty};

SectionCardOptions pageCardOptions(bool bn) {
  SectionCardOptions options;
  options.title = trEnBn(bn, QStringLiteral("Your website page"), QStringLiteral("আপনার ওয়েবসাইট পেজ"));
  return options;
}

// A JSON text of the body, or null: a null value clears that field on the server.
Json pageBodyValue(const std::optional<QString> &text) { return text ? Json(utf8FromQString(*text)) : Json(nullptr); }

}  // namespace

ProductWebsitePageSection::ProductWebsitePageSection(ProviderContainer &container, QString productId, bool bengali,
                                                     QWidget *parent)
    : QWidget(parent),
      container_(container),
      productId_(std::move(productId)),
      bn_(bengali),
      timers_(*container.read(timerFactoryProvider)) {
  setObjectName(QStringLiteral("product-website-page-section"));
  guard_ = new UnsavedChangesGuard(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  buildStateCards();

  // Both editors are made without a parent and stay so until buildBodies() places them. When it
  // never runs, for example because load() gets no answer, the destructor deletes them.
  description_ = new PageTextEdit(kWebsiteDescriptionLength, 5, 8);
  keyPointsField_ = new PageTextEdit(-1, 4, 8);
  connect(description_, &QPlainTextEdit::textChanged, this, [this] { markDirty(); });
  connect(keyPointsField_, &QPlainTextEdit::textChanged, this, [this] { markDirty(); });
  watchLocale(this, [this] { relabel(); });
  // Shows the state cards correctly before the request starts. The load comes last because a
  // coroutine runs at once up to its first real wait, so everything it touches must already exist.
  refresh();
  fireAndForget(load(), QStringLiteral("website-page-load"));
}

// Runs from the constructor and again from relabel(), which drops the old pair first. The fixed
// positions 0 and 1 keep these cards ahead of the page card, which is appended to the same layout.
void ProductWebsitePageSection::buildStateCards() {
  auto *column = static_cast<QVBoxLayout *>(layout());
  auto *spinner = new ButtonSpinner(20, ColorToken::accent);
  loadingCard_ = new SectionCard(spinner, pageCardOptions(bn_), this);
  loadingCard_->setObjectName(QStringLiteral("product-website-page-loading"));
  column->insertWidget(0, loadingCard_);

  auto *offlineText = new QLabel(trEnBn(bn_, QStringLiteral("You're offline — writing your website page needs a connection. Nothing was queued."),
                                        QStringLiteral("আপনি অফলাইনে আছেন — ওয়েবসাইট পেজ লিখতে সংযোগ লাগবে। কিছুই সারিতে রাখা হয়নি।")));
  offlineText->setWordWrap(true);
  offlineText->setFont(kitFont(kitTextTheme().bodyMedium));
  bindLabelColor(offlineText, ColorToken::fgMuted);
  offlineCard_ = new SectionCard(offlineText, pageCardOptions(bn_), this);
  offlineCard_->setObjectName(QStringLiteral("product-website-page-offline"));
  offlineCard_->hide();
  column->insertWidget(1, offlineCard_);
}

// A language switched while the page is open: its cards are made again in it around the same fields, so what
// was typed, the open row and the save's progress stay, and nothing is asked of the server again.
void ProductWebsitePageSection::relabel() {
  const bool now = isBengaliContext(this);
  // Without a real change of language nothing is rebuilt, so focus and the cursor stay where they
  // are.
  if (now == bn_) return;
  bn_ = now;
  dropWebsitePageWidget(loadingCard_);
  dropWebsitePageWidget(offlineCard_);
  buildStateCards();
  if (card_) {
    // The fields outlive the views that place them.
    description_->setParent(nullptr);
    keyPointsField_->setParent(nullptr);
    // The fields must leave the old card before it is dropped, because a parent widget deletes its
    // children and the typed text would go with them.
    for (const auto &pair : faq_) {
      pair->question()->setParent(nullptr);
      pair->answer()->setParent(nullptr);
    }
    // So does the specification editor, with the sentences it has flagged.
    if (specsEditor_) specsEditor_->setParent(this);
    dropWebsitePageWidget(card_);
    card_ = nullptr;
    // The offer sat inside the dropped card, so its pointer is no longer valid. Clearing
    // shownCandidate_ as well makes refresh() see a difference and build the offer again in the
    // new language.
    rescueOffer_ = nullptr;
    shownCandidate_.reset();
    buildBodies();
  }
  refresh();
}

// The timer goes first so that no probe fires during teardown, and filling_ makes markDirty()
// return at once if a field reports a change while it is being removed. Fields that have a parent
// are left to Qt.
ProductWebsitePageSection::~ProductWebsitePageSection() {
  probeTimer_.reset();
  filling_ = true;
  faq_.clear();
  // Fields not yet placed in a view have no parent to delete them.
  if (!description_->parent()) delete description_;
  if (!keyPointsField_->parent()) delete keyPointsField_;
}

// --- Load -----------------------------------------------------------------------------------------------------

QCoro::Task<void> ProductWebsitePageSection::load() {
  // The widget can be closed while the request waits, so self is checked before any member is
  // touched again.
  QPointer<ProductWebsitePageSection> self(this);
  const std::optional<Json> answer = co_await fetchProductOnlineDetail(container_, productId_);
  if (!self) co_return;
  loading_ = false;
  if (!answer) {
    offline_ = true;
    refresh();
    co_return;
  }
  applyDetail(*answer);
}

// Turns the server's answer into the section's state. The offers come first, since they decide
// whether a card is built and which parts are later checked and sent; the texts, question pairs
// and sheet must be in place before buildBodies() reads them.
void ProductWebsitePageSection::applyDetail(const Json &detail) {
  const BusinessVertical vertical = container_.read(businessTypeProvider);
  catalogProductId_ = readString(detail, "catalog_product_id");
  const InventoryDetailCapabilities capabilities = resolveInventoryCapabilities(vertical, catalogProductId_);
  offers_ = WebsitePageOffers{capabilities.websiteDescription, capabilities.websiteKeyPoints, capabilities.websiteFaq,
                              capabilities.ownSpecSheet, vertical == BusinessVertical::gadget};
  block_ = parseStorefrontBlock(findField(detail, "storefront_block"));
  catalogSource_ = readString(detail, "catalog_source");
  const Json *images = asArray(detail, "images");
  // A picture address alone counts as a photo but not as a gallery: an empty images list with a
  // non-blank image_url gives hasPhoto_ true and hasGallery_ false.
  hasGallery_ = images && !images->empty();
  hasPhoto_ = hasGallery_ || trimmedNonBlank(readString(detail, "image_url")).has_value();

  // Loading text makes the editors report a change. With filling_ set, markDirty() ignores it, so
  // a freshly loaded page does not count as edited.
  filling_ = true;
  description_->loadText(readString(detail, "description").value_or(QString()));
  keyPointsField_->loadText(keyPointsToText(parseKeyPoints(readString(detail, "key_features_json"))));
  specSheet_ = parseSpecSheet(readString(detail, "specs_json"));
  filling_ = false;
  // Called after filling_ is cleared, because seedFaq() sets the flag itself and clears it at its
  // end; inside a longer fill it would end the protection early.
  seedFaq(parseFaq(readString(detail, "faq_json")));
  loaded_ = true;
  offline_ = false;
  dirty_ = false;
  phase_ = WebsitePagePhase::idle;

  // The catalogue's answer arrives separately and is kept in catalogFetch_. Its refresh may run
  // before the card exists, which is fine because refresh() stops early without card_.
  if (catalogProductId_ && !catalogProductId_->isEmpty()) {
    watch(this, container_, catalogSpecsForPointerProvider(CatalogPointer{*catalogProductId_, catalogSource_}),
          [this](const AsyncValue<std::optional<CatalogSpecs>> &fetch) {
            catalogFetch_ = fetch;
            refresh();
          });
  }
  // When nothing is offered no card is built, and refresh() then hides the whole section.
  if (offers_.any()) buildBodies();
  refresh();
}

// --- Views ----------------------------------------------------------------------------------------------------

void ProductWebsitePageSection::buildBodies() {
  // Builds the views around the existing editors, at first load and after each language change. It
  // leaves texts and visibility that depend on state to refresh(), so a refresh has to follow.
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  rescueSlot_ = new QVBoxLayout;
  rescueSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(rescueSlot_);
  undo_ = new WebsitePageRescueUndo(bn_, [this] { undoRescue(); }, body);
  undo_->setObjectName(QStringLiteral("product-website-page-rescue-done"));
  column->addWidget(undo_);
  progress_ = new WebsitePageProgress(body);
  column->addWidget(progress_);

  auto *rowsColumn = new QVBoxLayout;
  rowsColumn->setSpacing(0);
  neededHeading_ = websitePageTierHeading(trEnBn(bn_, QStringLiteral("Needed"), QStringLiteral("দরকারি")), body);
  betterHeading_ = websitePageTierHeading(trEnBn(bn_, QStringLiteral("Make it better"), QStringLiteral("আরও ভালো করুন")), body);
  betterHeading_->setContentsMargins(0, 12, 0, 0);
  const std::array<ChecklistRowId, 5> ids{ChecklistRowId::photo, ChecklistRowId::description, ChecklistRowId::keyPoints,
                                          ChecklistRowId::specs, ChecklistRowId::faq};
  rowsColumn->addWidget(neededHeading_);
  for (ChecklistRowId id : ids) {
    // The second heading goes in just before key points, which puts photo and description under
    // the first heading and key points, specifications and questions under the second.
    if (id == ChecklistRowId::keyPoints) rowsColumn->addWidget(betterHeading_);
    auto *row = new WebsitePageChecklistRow(id, [this, id] { toggleRow(id); }, [this, id] { openRowNow(id); }, body);
    // Hidden explicitly, so showing the card does not bring up a row that the checklist leaves
    // out; refresh() shows the listed ones.
    row->hide();
    rows_[std::size_t(id)] = row;
    rowsColumn->addWidget(row);
  }
  column->addLayout(rowsColumn);

  auto *photoNote = new QLabel(trEnBn(bn_, QStringLiteral("Photos are managed in the Media card on this screen."),
                                      QStringLiteral("ছবিগুলো এই স্ক্রিনের মিডিয়া কার্ডে সামলানো হয়।")));
  photoNote->setWordWrap(true);
  photoNote->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(photoNote, ColorToken::fgMuted);
  rows_[std::size_t(ChecklistRowId::photo)]->setBody(photoNote);
  descriptionView_ = new WebsitePageDescriptionField(description_, bn_, std::nullopt);
  rows_[std::size_t(ChecklistRowId::description)]->setBody(descriptionView_);
  rows_[std::size_t(ChecklistRowId::keyPoints)]->setBody(new WebsitePageKeyPointsField(keyPointsField_, bn_));
  if (offers_.ownSpecSheet) {
    // The editor is created once. After a language change relabel() has kept it alive under this
    // widget, so it is only given its new wording and placed in the new row.
    if (!specsEditor_) {
      specsEditor_ = new ProductSpecsEditor(
          specSheet_,
          [this](const QList<SpecSection> &sections) {
            specSheet_ = sections;
            markDirty();
          },
          [this] { goToDescription(); }, this);
    }
    specsEditor_->relabel();
    rows_[std::size_t(ChecklistRowId::specs)]->setBody(specsEditor_);
  } else {
    rows_[std::size_t(ChecklistRowId::specs)]->setBody(websitePageSpecsReadOnly(bn_, nullptr));
  }
  faqView_ = new WebsitePageFaqField(bn_, [this] { addFaq(); }, [this](int index) { removeFaq(index); });
  rows_[std::size_t(ChecklistRowId::faq)]->setBody(faqView_);
  // At first load the pairs were made before this view existed, so they are handed over here.
  faqView_->setPairs(faq_);

  for (std::size_t i = 0; i < kPageBlockerOrder.size(); ++i) {
    blockerNotices_[i] = WebsitePageNotice::warning(saveBlockerMessage(kPageBlockerOrder[i], bn_), body);
    blockerNotices_[i]->setObjectName(QStringLiteral("product-website-page-blocked-") + saveBlockerName(kPageBlockerOrder[i]));
    blockerNotices_[i]->hide();
    column->addWidget(blockerNotices_[i]);
  }
  errorNotice_ = WebsitePageNotice::danger(QString(), body);
  errorNotice_->setObjectName(QStringLiteral("product-website-page-error"));
  column->addWidget(errorNotice_);

  auto *saveLine = new QHBoxLayout;
  saveLine->addStretch(1);
  saveButton_ = new QPushButton(trEnBn(bn_, QStringLiteral("Save website page"), QStringLiteral("ওয়েবসাইট পেজ সংরক্ষণ করুন")), body);
  saveButton_->setObjectName(QStringLiteral("product-website-page-save"));
  saveButton_->setProperty("variant", QStringLiteral("filled"));
  saveButton_->setMinimumHeight(40);
  saveButton_->setAutoDefault(false);
  // The spinner lies inside the button. While a save runs, refresh() empties the button's text so
  // that the spinner takes its place.
  auto *spinnerLine = new QHBoxLayout(saveButton_);
  spinnerLine->setContentsMargins(0, 0, 0, 0);
  saveSpinner_ = new ButtonSpinner(18, std::nullopt, saveButton_);
  saveSpinner_->hide();
  spinnerLine->addWidget(saveSpinner_, 0, Qt::AlignCenter);
  connect(saveButton_, &QPushButton::clicked, this, [this] {
    // Asked again at the click, so a second save cannot start while one is running.
    if (saveEnabled()) fireAndForget(save(), QStringLiteral("website-page-save"));
  });
  saveLine->addWidget(saveButton_);
  column->addLayout(saveLine);

  status_ = new WebsitePageStatusStrip(bn_, [this] { openStorefront(); }, body);
  status_->setObjectName(QStringLiteral("product-website-page-status"));
  column->addWidget(status_);

  card_ = new SectionCard(body, pageCardOptions(bn_), this);
  card_->setObjectName(QStringLiteral("product-website-page"));
  layout()->addWidget(card_);
}

// Brings the widgets in line with the current state and changes none of the texts being edited, so
// it can run after any keystroke. Everything below the early return relies on buildBodies() having
// run.
void ProductWebsitePageSection::refresh() {
  const bool showCard = !loading_ && !offline_ && loaded_ && offers_.any() && card_;
  loadingCard_->setVisible(loading_);
  offlineCard_->setVisible(!loading_ && offline_);
  if (card_) card_->setVisible(showCard);
  // Taking no space while there is nothing to show; never shown as a window of its own before it is placed.
  if (!(loading_ || offline_ || showCard)) {
    hide();
  } else if (isHidden() && parentWidget()) {
    show();
  }
  guard_->setDirty(dirty_ && loaded_ && !offline_);
  if (!showCard) return;

  // The rescue offer, rebuilt only when what it offers changes.
  std::optional<SpecRescueCandidate> candidate;
  // No offer is made once it was dismissed or while a snapshot can still be undone, so the offer
  // and the undo line are never shown together.
  if (!rescueDismissed_ && !snapshot_) candidate = detectSpecRescue(specSheet_, description_->toPlainText());
  // Two empty values compare equal, so with nothing to offer before and after, no widget is
  // touched. The same holds while typing leaves the candidate unchanged.
  if (!(candidate == shownCandidate_)) {
    dropWebsitePageWidget(rescueOffer_);
    rescueOffer_ = nullptr;
    if (candidate) {
      rescueOffer_ = new WebsitePageRescueOffer(*candidate, bn_, [this] { applyRescue(); }, [this] {
        rescueDismissed_ = true;
        refresh();
      });
      rescueOffer_->setObjectName(QStringLiteral("product-website-page-rescue"));
      rescueSlot_->addWidget(rescueOffer_);
    }
    shownCandidate_ = candidate;
  }
  undo_->setVisible(snapshot_.has_value());

  const QList<ChecklistRowState> rows = checklist();
  progress_->setProgress(checklistProgress(rows), bn_);
  bool anyBetter = false;
  // Row ids serve directly as indexes here and in rows_, so their values must stay from 0 to 4.
  std::array<bool, 5> listed{};
  for (const ChecklistRowState &state : rows) {
    rows_[std::size_t(state.id)]->setState(state, openRow_ == state.id, bn_);
    listed[std::size_t(state.id)] = true;
    anyBetter = anyBetter || state.tier == ChecklistTier::better;
  }
  // Only rows whose presence changed are shown or hidden: hiding the row being typed in would take its focus.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // The two flags are equal exactly when a change is due: hidden and listed means show, visible
    // and unlisted means hide. isHidden() reads the row's own flag, so the test also works while
    // the card around it is not visible.
    if (rows_[i]->isHidden() == listed[i]) rows_[i]->setVisible(listed[i]);
  }
  betterHeading_->setVisible(anyBetter);
  const WebsitePageCatalogState catalogue = catalogState();
  // The catalogue's text is passed only when it is ready; in other states the empty value takes
  // back one shown earlier.
  descriptionView_->setCatalogueDescription(catalogue.kind == WebsitePageCatalogState::Kind::ready
                                                ? catalogue.catalog.description
                                                : std::nullopt);

  const QList<SaveBlocker> blocked = blockers();
  for (std::size_t i = 0; i < kPageBlockerOrder.size(); ++i) blockerNotices_[i]->setVisible(blocked.contains(kPageBlockerOrder[i]));
  errorNotice_->setVisible(error_.has_value());
  if (error_) errorNotice_->setText(*error_);
  saveButton_->setEnabled(saveEnabled());
  saveSpinner_->setVisible(saving_);
  saveButton_->setText(saving_ ? QString() : trEnBn(bn_, QStringLiteral("Save website page"), QStringLiteral("ওয়েবসাইট পেজ সংরক্ষণ করুন")));
  status_->setState(phase_, block_);
}

// --- State ----------------------------------------------------------------------------------------------------

bool ProductWebsitePageSection::saveEnabled() const { return loaded_ && dirty_ && !saving_ && blockers().isEmpty(); }

QList<FaqEntry> ProductWebsitePageSection::faqEntries() const {
  QList<FaqEntry> entries;
  for (const auto &pair : faq_) entries.append(pair->entry());
  return entries;
}

QStringList ProductWebsitePageSection::keyPoints() const { return textToKeyPoints(keyPointsField_->toPlainText()); }

// Parts that are not offered go in as empty values, so text the user has no row for cannot block a
// save. The sheet is always passed, together with the flag that says whether it is editable.
QList<SaveBlocker> ProductWebsitePageSection::blockers() const {
  return saveBlockers(offers_.description ? description_->toPlainText() : QString(),
                      offers_.faq ? faqEntries() : QList<FaqEntry>(), offers_.keyPoints ? keyPoints() : QStringList(),
                      specSheet_, offers_.ownSpecSheet);
}

WebsitePageCatalogState ProductWebsitePageSection::catalogState() const {
  if (!catalogProductId_ || catalogProductId_->isEmpty()) return WebsitePageCatalogState::absent();
  return websitePageCatalogState(container_.read(businessTypeProvider), *catalogProductId_, catalogSource_, catalogFetch_);
}

QList<ChecklistRowState> ProductWebsitePageSection::checklist() const {
  return checklistRows(description_->toPlainText(), faqEntries(), hasPhoto_, hasGallery_, keyPoints(), offers_,
                       specSheet_, catalogState());
}

// The entry point for edits. It also clears the last save's error, which no longer describes what
// is in the fields. Code that fills fields on purpose and wants a save must call this after
// clearing filling_.
void ProductWebsitePageSection::markDirty() {
  if (filling_) return;
  dirty_ = true;
  error_.reset();
  refresh();
}

// Replaces all pairs at once, as the pairs of the old list are destroyed. It leaves filling_ false
// whatever it was before, so it must not be called in the middle of another fill.
void ProductWebsitePageSection::seedFaq(const QList<FaqEntry> &entries) {
  filling_ = true;
  faq_.clear();
  for (const FaqEntry &entry : entries) {
    auto pair = std::make_unique<FaqCtl>(entry.q, entry.a);
    pair->onChanged = [this] { markDirty(); };
    faq_.push_back(std::move(pair));
  }
  filling_ = false;
  if (faqView_) faqView_->setPairs(faq_);
}

void ProductWebsitePageSection::addFaq() {
  if (faq_.size() >= std::size_t(kWebsiteFaqPairsKept)) return;
  auto pair = std::make_unique<FaqCtl>();
  pair->onChanged = [this] { markDirty(); };
  // Taken before the move, after which pair is empty. The focus is set only once setPairs() has
  // placed the new field.
  QLineEdit *question = pair->question();
  faq_.push_back(std::move(pair));
  faqView_->setPairs(faq_);
  question->setFocus();
  markDirty();
}

void ProductWebsitePageSection::removeFaq(int index) {
  if (index < 0 || index >= int(faq_.size())) return;
  faq_.erase(faq_.begin() + index);
  faqView_->setPairs(faq_);
  markDirty();
}

void ProductWebsitePageSection::toggleRow(ChecklistRowId id) {
  // One row at most is open. With the description open, a tap on the questions row opens that and
  // closes the description; a second tap leaves none open.
  openRow_ = openRow_ == id ? std::nullopt : std::optional<ChecklistRowId>(id);
  refresh();
}

void ProductWebsitePageSection::openRowNow(ChecklistRowId id) {
  openRow_ = id;
  refresh();
}

void ProductWebsitePageSection::goToDescription() {
  openRowNow(ChecklistRowId::description);
  // Once the opened row is laid out.
  QTimer::singleShot(0, description_, [field = QPointer<PageTextEdit>(description_)] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

// Keeps the sheet and its editor in step. Callers hold filling_, so a change the editor might
// report back is not taken for typing.
void ProductWebsitePageSection::setSpecSheetFromHost(QList<SpecSection> sections) {
  specSheet_ = std::move(sections);
  if (specsEditor_) specsEditor_->setSections(specSheet_);
}

void ProductWebsitePageSection::applyRescue() {
  // Detected anew instead of taken from the shown offer, so what is applied matches the text and
  // sheet of this moment.
  const std::optional<SpecRescueCandidate> candidate = detectSpecRescue(specSheet_, description_->toPlainText());
  if (!candidate || rescueDismissed_ || snapshot_) return;
  // The snapshot must be taken before either part is replaced, since undoRescue() restores both
  // from it.
  snapshot_ = snapshotFor(specSheet_, description_->toPlainText());
  filling_ = true;
  setSpecSheetFromHost(candidate->sections);
  description_->loadText(candidate->text);
  filling_ = false;
  openRow_ = ChecklistRowId::description;
  markDirty();
}

void ProductWebsitePageSection::undoRescue() {
  if (!snapshot_) return;
  // Copied out first, because resetting snapshot_ destroys the value. With the snapshot gone, the
  // refresh at the end may make the same offer again.
  const RescueSnapshot snapshot = *snapshot_;
  snapshot_.reset();
  filling_ = true;
  setSpecSheetFromHost(snapshot.sections);
  description_->loadText(snapshot.text);
  filling_ = false;
  markDirty();
}

// --- Save -----------------------------------------------------------------------------------------------------

QCoro::Task<void> ProductWebsitePageSection::save() {
  QPointer<ProductWebsitePageSection> self(this);
  if (!canReachProductServer(container_)) {
    offline_ = true;
    refresh();
    co_return;
  }
  saving_ = true;
  error_.reset();
  phase_ = WebsitePagePhase::saving;
  // Probes of an earlier save are stopped before the counter restarts, so they cannot report on
  // this one.
  cancelProbe();
  probeAttempt_ = 0;
  refresh();

  // The version is read before sending, because one read afterwards might already include the
  // change and leave nothing to compare with. The texts are gathered after this wait, so typing
  // during it is still sent.
  const std::optional<QString> host = storefrontHostNow();
  if (host) {
    const std::optional<QString> version = co_await readStorefrontVersion(container_, *host);
    if (!self) co_return;
    versionBefore_ = version;
    probeEnabled_ = true;
    probeHost_ = *host;
  } else {
    probeEnabled_ = false;
  }

  // What was sent, part by part: on success a part is rebuilt from it only while its text has not changed
  // since, so typing during the save is neither replaced nor marked saved.
  const QString sentDescription = description_->toPlainText();
  const QString sentKeyPoints = keyPointsField_->toPlainText();
  const QList<FaqEntry> sentFaq = faqEntries();
  const QList<SpecSection> sentSheet = specSheet_;
  Json body = Json::object();
  if (offers_.description) {
    const QString trimmed = trimText(sentDescription);
    // Surrounding blanks are cut and a text of blanks only is sent as null.
    body["description"] = trimmed.isEmpty() ? Json(nullptr) : Json(utf8FromQString(trimmed));
  }
  const std::optional<QString> keyPointsJson = serializeKeyPoints(textToKeyPoints(sentKeyPoints));
  const std::optional<QString> faqJson = serializeFaq(sentFaq);
  const std::optional<QString> specsJson = specSheetToJson(sentSheet);
  // A part that is not offered is left out of the body altogether, which differs from sending
  // null.
  if (offers_.keyPoints) body["key_features_json"] = pageBodyValue(keyPointsJson);
  if (offers_.faq) body["faq_json"] = pageBodyValue(faqJson);
  if (offers_.ownSpecSheet) body["specs_json"] = pageBodyValue(specsJson);

  const std::optional<AuthApiError> failure = co_await saveProductWebsitePage(container_, productId_, std::move(body));
  if (!self) co_return;
  saving_ = false;
  // dirty_ is left as it was, so the edits still count as unsaved and the user can try again.
  if (failure) {
    phase_ = WebsitePagePhase::idle;
    error_ = humanErrorText(*failure, bn_);
    refresh();
    co_return;
  }

  // Once saved, the rescue can no longer be undone.
  snapshot_.reset();
  bool keptTyping = description_->toPlainText() != sentDescription;
  if (offers_.faq) {
    if (faqEntries() == sentFaq) {
      // Rebuilt from the JSON that was sent, so the fields show the pairs as they were serialised.
      // This stands before filling_ is set because seedFaq() clears that flag.
      seedFaq(parseFaq(faqJson));
    } else {
      keptTyping = true;
    }
  }
  filling_ = true;
  if (offers_.ownSpecSheet) {
    if (specSheet_ == sentSheet) {
      setSpecSheetFromHost(parseSpecSheet(specsJson));
    } else {
      keptTyping = true;
    }
  }
  if (offers_.keyPoints) {
    if (keyPointsField_->toPlainText() == sentKeyPoints) {
      keyPointsField_->loadText(keyPointsToText(textToKeyPoints(sentKeyPoints)));
    } else {
      keptTyping = true;
    }
  }
  filling_ = false;
  // If any part changed during the save, the page stays unsaved and the button remains usable for
  // the rest.
  dirty_ = keptTyping;
  phase_ = probeEnabled_ ? WebsitePagePhase::publishing : WebsitePagePhase::unconfirmed;
  container_.invalidate(productDetailProvider(productId_));
  if (probeEnabled_) scheduleProbe();
  refresh();
}

// --- Storefront -----------------------------------------------------------------------------------------------

std::optional<QString> ProductWebsitePageSection::storefrontHostNow() const {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return std::nullopt;
  return storefrontHost(workspace->slug, workspace->businessType);
}

void ProductWebsitePageSection::openStorefront() {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace) return;
  const std::optional<QUrl> address = storefrontProductAddress(workspace->slug, workspace->businessType, productId_);
  if (!address) return;
  if (const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider)) launcher->launch(*address);
}

// Dropping the timer stops a probe that has not started. One already waiting for its answer cannot
// be stopped that way, so the raised generation makes it give up when it resumes.
void ProductWebsitePageSection::cancelProbe() {
  probeTimer_.reset();
  ++probeGeneration_;
}

void ProductWebsitePageSection::scheduleProbe() {
  const int attempt = probeAttempt_;
  // The schedule holds times counted from the start, and the wait is the gap to the previous
  // entry: entries of 2000 and 5000 would give waits of 2000 and then 3000 milliseconds. The time
  // a read takes comes on top, since the next timer starts only after it.
  const int wait = attempt == 0 ? kProbeSchedule[0] : kProbeSchedule[std::size_t(attempt)] - kProbeSchedule[std::size_t(attempt - 1)];
  const QString host = probeHost_;
  const int generation = probeGeneration_;
  probeTimer_ = timers_.createTimer(TimerKind::SingleShot, [this, host, generation] {
    fireAndForget(probeStep(host, generation), QStringLiteral("website-page-probe"));
  });
  probeTimer_->start(std::chrono::milliseconds(wait));
}

// The host is taken by value because the coroutine goes on after the timer callback that started
// it has returned.
QCoro::Task<void> ProductWebsitePageSection::probeStep(QString host, int generation) {
  QPointer<ProductWebsitePageSection> self(this);
  const std::optional<QString> version = co_await readStorefrontVersion(container_, host);
  // Gone, or a new save started while this read waited.
  if (!self || generation != probeGeneration_) co_return;
  // A failed read gives no version and counts as one more attempt without a change.
  if (version && version != versionBefore_) {
    phase_ = WebsitePagePhase::published;
    // Uses the same timer slot as the probes, so a new save's cancelProbe() also stops this switch
    // from overwriting its phase.
    probeTimer_ = timers_.createTimer(TimerKind::SingleShot, [this] {
      phase_ = WebsitePagePhase::settled;
      refresh();
    });
    probeTimer_->start(std::chrono::milliseconds(kPublishedMs));
    refresh();
    co_return;
  }
  ++probeAttempt_;
  // The counter is raised before the test: with three entries, attempts 0, 1 and 2 run, and at 3
  // the phase becomes unconfirmed.
  if (probeAttempt_ < int(kProbeSchedule.size())) {
    scheduleProbe();
  } else {
    phase_ = WebsitePagePhase::unconfirmed;
    refresh();
  }
}

}  // namespace tavro
