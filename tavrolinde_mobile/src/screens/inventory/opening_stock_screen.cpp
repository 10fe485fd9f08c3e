/*
 * Builds and drives the page where opening stock is staged row by row and then imported. Typing or
 * scanning starts a search whose answers are kept in member lists; picking an answer fills a set
 * of values and opens the row sheet. Staged rows live in the shared openingStockControllerProvider
 * state, and a watch on it calls render(), which redraws results, totals, rows and import
 * progress. Actions that wait run as coroutines, and those that use the screen after a wait test a
 * QPointer first. searchGeneration_ ties an answer to the search that asked for it.
 */
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_row_sheet.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace opening_stock_screen_detail {

// Joins the parts that have something to show, so a missing or blank one leaves no stray
// separator: {"Paracetamol", nullopt, " 500 mg "} gives "Paracetamol · 500 mg". When no part is
// left the result is an empty string, which resultButton() takes as "no subtitle".
QString joinedFacts(std::initializer_list<std::optional<QString>> parts) {
  QStringList kept;
  for (const std::optional<QString> &part : parts) {
    const QString text = part.value_or(QString()).trimmed();
    if (!text.isEmpty()) kept.append(text);
  }
  return kept.join(QStringLiteral(" · "));
}

// A tappable result line: a title and a muted subtitle.
QPushButton *resultButton(const QString &key, const QString &title, const QString &subtitle, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  // The minimum height follows the number of lines: 40 for a title alone, 54 when a subtitle is
  // added below it. The text sits in child labels, not in the button's own text.
  button->setMinimumHeight(subtitle.isEmpty() ? 40 : 54);
  auto *column = new QVBoxLayout(button);
  column->setContentsMargins(12, 6, 12, 6);
  column->setSpacing(1);
  QLabel *name = peripheryLabel(title, ColorToken::fg, button, 600);
  // The labels cover the button, so they let mouse events through; otherwise a tap on the words
  // would land on the label and not on the button.
  name->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(name);
  if (!subtitle.isEmpty()) {
    QLabel *sub = peripheryLabel(subtitle, ColorToken::fgMuted, button, 400, -1);
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(sub);
  }
  return button;
}

QLabel *sectionLabel(const QString &text, QWidget *parent) { return peripheryLabel(text, ColorToken::fgMuted, parent, 600, -1); }

}  // namespace opening_stock_screen_detail

namespace ossd = opening_stock_screen_detail;

// Builds the whole widget tree once, then sets up the timer and the watches that work on it.
// Widgets whose content depends on state start out empty here and get their text and visibility
// from render().
OpeningStockScreen::OpeningStockScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("opening-stock-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Both flags are read once and kept. The search hint and the how-to line are chosen from them
  // here, and runSearch() later asks the medicine catalog only when pharmacy_ is set.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  hasExpiry_ = container_.read(hasExpiryProvider);
  const bool bn = bengali_;
  // The pointer turns null when the screen is destroyed. Closures below copy it, so one that runs
  // late sees null and does nothing.
  const QPointer<OpeningStockScreen> self(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = peripheryBackButton(router_, QStringLiteral("opening-stock-back"), this);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  // Registers the label's two wordings and hands the same label back, so a label can be created,
  // registered and added to a layout in one expression. It holds words by reference and is used
  // only while the constructor runs.
  const auto labelled = [&words](QLabel *label, const char *en, const char *bengali) {
    words.text(label, en, bengali);
    return label;
  };
  discard_ = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, this), QString(), this);
  // This setter fills both the text and the tooltip, so the two stay the same after a language
  // switch. The button pointer is copied into it because the setter outlives the constructor
  // inside the copy of words kept by the locale callback.
  words.say([discard = discard_](const QString &text) {
    discard->setText(text);
    discard->setToolTip(text);
  }, "Discard all", "সব বাদ দিন");
  discard_->setObjectName(QStringLiteral("opening-stock-discard"));
  discard_->setProperty("variant", QStringLiteral("text"));
  connect(discard_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->confirmDiscard(), QStringLiteral("opening-stock-discard"));
  });
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {discard_}, back, this);
  labelled(pageHeader->titleLabel(), "Opening stock entry", "প্রারম্ভিক স্টক এন্ট্রি");
  outer->addWidget(pageHeader);

  auto *searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(16, 12, 16, 8);
  searchRow->setSpacing(8);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("opening-stock-search"));
  search_->setMinimumHeight(40);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  if (pharmacy_) {
    words.hint(search_, "Brand · generic · barcode", "ব্র্যান্ড · জেনেরিক · বারকোড");
  } else {
    words.hint(search_, "Brand · model · barcode", "ব্র্যান্ড · মডেল · বারকোড");
  }
  searchRow->addWidget(search_, 1);
  clear_ = new QPushButton(this);
  words.text(clear_, "Clear", "মুছুন");
  clear_->setObjectName(QStringLiteral("opening-stock-search-clear"));
  clear_->setProperty("variant", QStringLiteral("text"));
  connect(clear_, &QPushButton::clicked, this, [this] { clearSearch(); });
  searchRow->addWidget(clear_);
  scan_ = new QPushButton(themedIcon(QStringLiteral("upc-scan"), ColorToken::accentFg, this), QString(), this);
  words.text(scan_, "Scan", "স্ক্যান");
  scan_->setObjectName(QStringLiteral("opening-stock-scan"));
  scan_->setProperty("variant", QStringLiteral("filled"));
  scan_->setMinimumHeight(40);
  connect(scan_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->onTapScan(), QStringLiteral("opening-stock-scan"));
  });
  searchRow->addWidget(scan_);
  outer->addLayout(searchRow);

  QVBoxLayout *column = nullptr;
  QScrollArea *scroll = peripheryScrollColumn(this, column, 860);
  column->setContentsMargins(16, 4, 16, 16);
  column->setSpacing(10);
  // Results, running header, staged rows and the empty panel are siblings in one scrolling column.
  // They are all created here and render() switches their visibility; only the contents of
  // results_ and rows_ are built later.
  results_ = new QWidget(scroll);
  resultsColumn_ = new QVBoxLayout(results_);
  resultsColumn_->setContentsMargins(0, 0, 0, 0);
  resultsColumn_->setSpacing(6);
  column->addWidget(results_);
  header_ = new QWidget(scroll);
  header_->setObjectName(QStringLiteral("opening-stock-running-header"));
  auto *headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(0, 4, 0, 4);
  headerCount_ = peripheryLabel(QString(), ColorToken::fg, header_, 600);
  headerCount_->setObjectName(QStringLiteral("opening-stock-running-count"));
  headerValue_ = peripheryLabel(QString(), ColorToken::fg, header_, 600);
  headerValue_->setObjectName(QStringLiteral("opening-stock-running-value"));
  headerValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  headerRow->addWidget(headerCount_, 1);
  headerRow->addWidget(headerValue_, 1);
  column->addWidget(header_);
  rows_ = new QWidget(scroll);
  rowsColumn_ = new QVBoxLayout(rows_);
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(8);
  column->addWidget(rows_);
  auto *empty = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, scroll);
  empty->setObjectName(QStringLiteral("opening-stock-empty"));
  auto *emptyColumn = new QVBoxLayout(empty);
  emptyColumn->setContentsMargins(16, 16, 16, 16);
  emptyColumn->setSpacing(6);
  emptyColumn->addWidget(labelled(peripheryLabel(QString(), ColorToken::fg, empty, 700, 2), "Ready for entry", "এন্ট্রির জন্য প্রস্তুত"));
  emptyColumn->addWidget(labelled(peripheryLabel(QString(), ColorToken::fgMuted, empty), "Scan or search your way down the shelves.",
                                  "স্ক্যান বা খোঁজ করে তাক ধরে এগিয়ে যান।"));
  // The label is made empty and gets one of two wordings, because expiry is mentioned only when
  // hasExpiry_ is set. Both wordings go through words, so the chosen one follows a language
  // switch.
  QLabel *howTo = peripheryLabel(QString(), ColorToken::fgMuted, empty);
  if (hasExpiry_) {
    labelled(howTo, "Pick each product, enter qty and expiry.", "প্রতিটি পণ্য বেছে পরিমাণ ও মেয়াদ লিখুন।");
  } else {
    labelled(howTo, "Pick each product and enter the quantity.", "প্রতিটি পণ্য বেছে পরিমাণ লিখুন।");
  }
  emptyColumn->addWidget(howTo);
  emptyColumn->addWidget(labelled(peripheryLabel(QString(), ColorToken::fgSubtle, empty, 400, -1), "Saving creates initial stock movements.",
                                  "সংরক্ষণ করলে প্রারম্ভিক স্টক চলাচল তৈরি হয়।"));
  empty_ = empty;
  column->addWidget(empty_);
  column->addStretch(1);
  outer->addWidget(scroll, 1);

  progress_ = new QWidget(this);
  progress_->setObjectName(QStringLiteral("opening-stock-progress"));
  auto *progressColumn = new QVBoxLayout(progress_);
  progressColumn->setContentsMargins(16, 8, 16, 0);
  progressColumn->setSpacing(4);
  progressBar_ = new QProgressBar(progress_);
  progressBar_->setTextVisible(false);
  progressBar_->setMaximumHeight(6);
  progressColumn->addWidget(progressBar_);
  progressText_ = peripheryLabel(QString(), ColorToken::fgMuted, progress_);
  progressText_->setObjectName(QStringLiteral("opening-stock-progress-text"));
  progressColumn->addWidget(progressText_);
  outer->addWidget(progress_);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  import_ = new QPushButton(this);
  import_->setObjectName(QStringLiteral("opening-stock-import"));
  import_->setProperty("variant", QStringLiteral("filled"));
  import_->setMinimumHeight(48);
  // The spinner is a child of the button but in no layout, so it is positioned by hand. It stays
  // hidden until render() sees an import running.
  importSpinner_ = new ButtonSpinner(16, std::nullopt, import_);
  importSpinner_->move(16, 16);
  importSpinner_->hide();
  connect(import_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->runImport(), QStringLiteral("opening-stock-import"));
  });
  bar->addWidget(import_);
  outer->addLayout(bar);

  // Typed text carries no scanned code, so the search gets std::nullopt. When that search
  // completes it also drops a code remembered from an earlier scan. The text is read when the
  // timer fires, not when it was started.
  debounce_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self] {
    if (self) fireAndForget(self->runSearch(self->search_->text().trimmed(), std::nullopt), QStringLiteral("opening-stock-search"));
  });
  // Connected only after debounce_ exists, because onSearchChanged() stops or starts that timer on
  // each change.
  connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
  // Set up after the widgets, since render() touches nearly all of them. The state passed in is
  // ignored: render() reads it from the container itself, as it is also called from the search
  // code, where no state is at hand.
  watch(this, container_, openingStockControllerProvider, [this](const OpeningStockState &) { render(); });
  // A language switched while the entry is open: its words, results and staged rows turn to it with the
  // search as typed, where the page was scrolled, nothing asked of the server again.
  watchLocale(this, [this, words, scroll] {
    // The flag changes first, because tellAgain() is given it and render() reads it for the texts
    // it builds.
    bengali_ = isBengaliContext(this);
    words.tellAgain(bengali_);
    // Taken before the tiles are hidden, since removing them changes the height of the page and
    // with it the scroll position.
    const int place = scrollPlaceOf(scroll);
    // renderRows() keeps the tile of an unchanged row, which would leave its words in the old
    // language. With tiles_ emptied, each row counts as new and gets a fresh tile.
    for (const StagedTile &staged : std::as_const(tiles_)) {
      staged.tile->hide();
      staged.tile->deleteLater();
    }
    tiles_.clear();
    render();
    restoreScrollPlace(scroll, place);
  });
}

OpeningStockScreen::~OpeningStockScreen() = default;

// Waits for a pause in typing: each change stops the timer and starts it again at 250 ms. Five
// letters typed 100 ms apart therefore lead to one search, 250 ms after the last letter. render()
// still runs on each change, so the clear button and the free-text line follow the typing at once.
void OpeningStockScreen::onSearchChanged() {
  debounce_->stop();
  if (search_->text().trimmed().isEmpty()) {
    // Raising the number makes a catalog answer still on its way stale, so it cannot fill the
    // lists again after the field was emptied. No timer is started for a blank field.
    ++searchGeneration_;
    localResults_.clear();
    catalogResults_.clear();
    searching_ = false;
    catalogError_ = false;
  } else {
    debounce_->start(std::chrono::milliseconds(250));
  }
  render();
}

// Looks in the local products and, for a pharmacy, in the medicine catalog, then stores both
// answers together. The parameters are taken by value so that they live in the coroutine across
// the wait. A blank text returns before the generation or the spinner flag is touched.
QCoro::Task<void> OpeningStockScreen::runSearch(QString text, std::optional<QString> scannedCode) {
  if (text.trimmed().isEmpty()) co_return;
  QPointer<OpeningStockScreen> self(this);
  // Each search takes the next number. If search 4 is waiting when search 5 starts, the answer to
  // 4 finds 4 != 5 and is dropped; searching_ stays true because search 5 is still running.
  const quint64 generation = ++searchGeneration_;
  searching_ = true;
  // Shows the running state before the wait. The lists still hold the previous answers here, so
  // those stay on screen, and the spinner appears only when there are none.
  renderResults();
  const QList<Product> local = localProductMatches(container_, text, 8);
  std::optional<QList<CatalogSearchItem>> catalog;
  bool failed = false;
  // Without the pharmacy flag there is nothing to wait for, and the coroutine goes straight on to
  // store the local matches.
  if (pharmacy_) {
    const CatalogResult<QList<CatalogSearchItem>> answer = co_await searchMedicineCatalog(container_, text);
    if (!self) co_return;
    // A newer search (or an emptied field) has taken over: its answer is the one to show.
    if (generation != searchGeneration_) co_return;
    if (answer.isOk()) {
      catalog = answer.value();
    } else {
      failed = true;
    }
  }
  localResults_ = local;
  // A failed catalog call leaves this list empty and sets catalogError_, while the local matches
  // are kept. The user can still pick a local product beside the error strip.
  catalogResults_ = catalog.value_or(QList<CatalogSearchItem>{});
  catalogError_ = failed;
  searching_ = false;
  // Remembered for a later pick: openForCatalog() and openFreeText() use it as the new row's
  // barcode.
  scannedCode_ = scannedCode;
  render();
}

// Returns the page to its state without a search. It also forgets scannedCode_, the lists and the
// field text, so a caller that needs any of these must copy it first, as openForCatalog() and
// openFreeText() do.
void OpeningStockScreen::clearSearch() {
  ++searchGeneration_;
  debounce_->stop();
  // Without the blocker, clear() would emit textChanged and run onSearchChanged(), which would
  // render once before the rest of the state is reset and again below.
  const QSignalBlocker quiet(search_);
  search_->clear();
  localResults_.clear();
  catalogResults_.clear();
  scannedCode_.reset();
  catalogError_ = false;
  searching_ = false;
  render();
}

QCoro::Task<void> OpeningStockScreen::onTapScan() {
  QPointer<OpeningStockScreen> self(this);
  const std::optional<QString> code = co_await container_.read(posHardwareProvider)->scanOnce(this);
  // The screen is tested first because it may have gone during the scan. No code, or a blank one,
  // ends the action without a message.
  if (!self || !code || code->trimmed().isEmpty()) co_return;
  co_await handleScan(code->trimmed());
}

// A code that matches a local product opens the row sheet directly. Any other code goes into the
// search field and is searched at once, so the user can choose a catalog entry or add a new
// product under it.
QCoro::Task<void> OpeningStockScreen::handleScan(QString code) {
  const std::optional<Product> found = localProductForScan(container_, code);
  if (found) {
    co_await openForLocal(*found, code);
    co_return;
  }
  {
    // Setting the text must not reach onSearchChanged(): its delayed search would run without the
    // scanned code, and the picked row would lose its barcode. The inner braces lift the block as
    // soon as the text is set.
    const QSignalBlocker quiet(search_);
    search_->setText(code);
  }
  // A timer left from earlier typing would start a second search without the scanned code, so it
  // is cancelled before this one.
  debounce_->stop();
  // The code is passed twice, once as the text to look for and once as the barcode to remember.
  co_await runSearch(code, code);
}

// The product is a by-value parameter because clearSearch() empties the list it was picked from
// and discards the button that held the other copy.
QCoro::Task<void> OpeningStockScreen::openForLocal(Product product, std::optional<QString> scannedCode) {
  clearSearch();
  OpeningStockRowSheetValues values;
  values.prefillName = product.name;
  values.sku = product.sku;
  // A code just scanned wins over the one on record. After a tap in the results there is no
  // scanned code, and the product's own barcode, if it has one, is used.
  values.barcode = scannedCode ? scannedCode : product.barcode;
  values.generic = product.genericName;
  values.manufacturer = product.manufacturer;
  values.strength = product.strength;
  values.dosageForm = product.form;
  values.pack = product.packSize;
  values.baseUom = product.uom;
  values.prefillMrpPaisa = product.mrpMinor.minor();
  values.imageUrl = product.imageUrl;
  co_await showOpeningStockRowSheet(this, container_, values);
}

QCoro::Task<void> OpeningStockScreen::openForCatalog(CatalogSearchItem item) {
  // Copied before clearSearch(), which resets scannedCode_.
  const std::optional<QString> scanned = scannedCode_;
  clearSearch();
  OpeningStockRowSheetValues values;
  values.prefillName = item.brandName;
  values.catalogBrandId = item.id;
  values.barcode = scanned;
  values.generic = item.genericName;
  // The company name is preferred when present and not empty; otherwise manufacturerName is taken,
  // even if it has no value. renderResults() picks the maker by the same rule, so the sheet gets
  // the name shown on the button.
  values.manufacturer = item.manufacturerCompany && !item.manufacturerCompany->isEmpty() ? item.manufacturerCompany : item.manufacturerName;
  values.strength = item.strength;
  values.dosageForm = item.dosageForm;
  // A missing price or one below 1 becomes 0: 1200 stays 1200, while -5 or no value gives 0.
  values.prefillMrpPaisa = item.mrpMinor && *item.mrpMinor >= 1 ? *item.mrpMinor : 0;
  values.imageUrl = item.imageUrl;
  co_await showOpeningStockRowSheet(this, container_, values);
}

QCoro::Task<void> OpeningStockScreen::openFreeText() {
  // Both the typed text and the scanned code are read before clearSearch() wipes them. The text
  // becomes the product name, and the barcode is filled only if the stored search came from a
  // scan.
  const QString query = search_->text().trimmed();
  if (query.isEmpty()) co_return;
  const std::optional<QString> scanned = scannedCode_;
  clearSearch();
  OpeningStockRowSheetValues values;
  values.prefillName = query;
  values.barcode = scanned;
  co_await showOpeningStockRowSheet(this, container_, values);
}

// Looks the row up by its id at the time of the click, so the sheet gets the row as it is now, not
// as it was when the tile was built. If the id is no longer staged, the loop ends and no sheet
// opens.
QCoro::Task<void> OpeningStockScreen::editRow(QString clientRowId) {
  for (const OpeningStockRow &row : container_.read(openingStockControllerProvider).rows) {
    if (row.clientRowId != clientRowId) continue;
    OpeningStockRowSheetValues values;
    // The row is copied into values, so the sheet does not depend on the state being iterated
    // here.
    values.existing = row;
    co_await showOpeningStockRowSheet(this, container_, values);
    co_return;
  }
}

// Asks before the staged rows are removed. The dialog is described by a builder that receives its
// route, and the buttons answer through that route.
QCoro::Task<void> OpeningStockScreen::confirmDiscard() {
  QPointer<OpeningStockScreen> self(this);
  const bool bn = bengali_;
  // The language flag is copied into the builder, so building the content does not reach back into
  // the screen.
  ModalContentBuilder<bool> build = [bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("opening-stock-discard-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(10);
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("Discard all?"), QStringLiteral("সব বাদ দেবেন?")), ColorToken::fg, content, 700, 3));
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("All staged rows will be removed. This cannot be undone."),
                                            QStringLiteral("সব সারি মুছে যাবে। এটি ফেরানো যাবে না।")),
                                     ColorToken::fgMuted, content));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    cancel->setObjectName(QStringLiteral("opening-stock-discard-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // content is the context object of both connections, so they end when the dialog's content is
    // destroyed.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    auto *confirm = new QPushButton(trEnBn(bn, QStringLiteral("Discard"), QStringLiteral("বাদ দিন")), content);
    confirm->setObjectName(QStringLiteral("opening-stock-discard-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  const std::optional<bool> confirmed = co_await showAppModalSheet<bool>(this, std::move(build), options);
  // Only an explicit true clears the rows. A dialog closed without a value counts as "no", and if
  // the screen has gone nothing is cleared either.
  if (!self || !confirmed.value_or(false)) co_return;
  container_.notifier(openingStockControllerProvider).clear();
}

// Runs the import through the notifier and sums up the outcome in one message. Progress is not
// handled here: it arrives as state changes, which the watch turns into calls of render().
QCoro::Task<void> OpeningStockScreen::runImport() {
  QPointer<OpeningStockScreen> self(this);
  const bool bn = bengali_;
  // Without an API client the import is not started, and the staged rows stay as they are.
  if (!container_.read(apiClientProvider)) {
    showAppSnackBarOn(this,
                      trEnBn(bn, QStringLiteral("Offline — import needs a connection (your draft is saved)."),
                             QStringLiteral("অফলাইন — আমদানির জন্য সংযোগ দরকার (আপনার খসড়া সংরক্ষিত আছে)।")));
    co_return;
  }
  const OpeningStockImportSummary summary = co_await container_.notifier(openingStockControllerProvider).import();
  if (!self) co_return;
  QString message;
  // The connection can also be missing once the import is under way, which the summary reports
  // through abortReason. The counts are then left out of the message.
  if (summary.abortReason == QStringLiteral("offline")) {
    message = trEnBn(bn, QStringLiteral("Offline — import needs a connection."), QStringLiteral("অফলাইন — আমদানির জন্য সংযোগ দরকার।"));
  } else {
    // Only counts other than zero are named: 12 imported, 0 deduped and 2 failed gives "12
    // imported · 2 failed — kept for retry". If all three are zero, the message says that nothing
    // was imported.
    QStringList parts;
    if (summary.imported) parts.append(trEnBn(bn, QStringLiteral("%1 imported"), QStringLiteral("%1টি আমদানি হয়েছে")).arg(localizedInt(summary.imported, bn)));
    if (summary.deduped) {
      parts.append(trEnBn(bn, QStringLiteral("%1 already imported"), QStringLiteral("%1টি আগেই আমদানি হয়েছে")).arg(localizedInt(summary.deduped, bn)));
    }
    if (summary.failed) {
      parts.append(trEnBn(bn, QStringLiteral("%1 failed — kept for retry"), QStringLiteral("%1টি ব্যর্থ — আবার চেষ্টার জন্য রাখা হলো"))
                       .arg(localizedInt(summary.failed, bn)));
    }
    message = parts.isEmpty() ? trEnBn(bn, QStringLiteral("Nothing imported"), QStringLiteral("কিছুই আমদানি হয়নি")) : parts.join(QStringLiteral(" · "));
  }
  showAppSnackBarOn(this, message);
}

// Sets visibility, texts and enabled states from the current state and search text, so it can be
// called after any change. With an empty field the page shows the staged rows, or the empty panel
// when there are none. With text in the field both give way to the results.
void OpeningStockScreen::render() {
  const bool bn = bengali_;
  const OpeningStockState state = container_.read(openingStockControllerProvider);
  const bool importing = state.importing;
  const bool searchEmpty = search_->text().trimmed().isEmpty();
  const qsizetype n = state.rows.size();
  discard_->setVisible(n > 0);
  discard_->setEnabled(!importing);
  clear_->setVisible(!searchEmpty);
  scan_->setEnabled(!importing);
  renderResults();
  const bool nothingFound = localResults_.isEmpty() && catalogResults_.isEmpty();
  // The running totals hide only while there are matches to choose from. A search that has found
  // nothing keeps them in view.
  header_->setVisible(searchEmpty || nothingFound);
  headerCount_->setText(n == 1 ? trEnBn(bn, QStringLiteral("%1 item"), QStringLiteral("%1টি পণ্য")).arg(localizedInt(n, bn))
                               : trEnBn(bn, QStringLiteral("%1 items"), QStringLiteral("%1টি পণ্য")).arg(localizedInt(n, bn)));
  headerValue_->setText(trEnBn(bn, QStringLiteral("Stock value %1"), QStringLiteral("স্টকের মূল্য %1")).arg(stockEntryMoney(state.totalValuePaisa(), bn)));
  rows_->setVisible(searchEmpty && n > 0);
  empty_->setVisible(searchEmpty && n == 0);
  renderRows(state);
  progress_->setVisible(importing && state.chunksTotal > 0);
  // The guard matters because a QProgressBar with the range 0 to 0 turns into a busy indicator.
  // With 3 of 8 chunks done the bar stands at 3 in a range of 8 and the text reads "Saving 3/8…".
  if (state.chunksTotal > 0) {
    progressBar_->setRange(0, int(state.chunksTotal));
    progressBar_->setValue(int(state.chunksDone));
    progressText_->setText(trEnBn(bn, QStringLiteral("Saving %1/%2…"), QStringLiteral("সংরক্ষণ হচ্ছে %1/%2…"))
                               .arg(localizedInt(state.chunksDone, bn), localizedInt(state.chunksTotal, bn)));
  }
  importSpinner_->setVisible(importing);
  import_->setText(importing ? trEnBn(bn, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                             : trEnBn(bn, QStringLiteral("Save opening stock (%1)"), QStringLiteral("প্রারম্ভিক স্টক সংরক্ষণ করুন (%1)")).arg(localizedInt(n, bn)));
  // Disabled with no rows and also while importing, so a second click cannot start another import
  // on top of the first.
  import_->setEnabled(n > 0 && !importing);
}

// Rebuilds the result list from scratch on each call, in a fixed order: spinner, local matches,
// catalog error or catalog matches, the free-text button, and the no-match line.
void OpeningStockScreen::renderResults() {
  const bool bn = bengali_;
  while (QLayoutItem *item = resultsColumn_->takeAt(0)) {
    // Hidden at once: a result may be the button whose click is running.
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    // takeAt() hands the layout item to the caller, and deleting the item does not delete its
    // widget. That is why the two are released separately.
    delete item;
  }
  const QString query = search_->text().trimmed();
  results_->setVisible(!query.isEmpty());
  if (query.isEmpty()) return;
  const QPointer<OpeningStockScreen> self(this);
  const bool none = localResults_.isEmpty() && catalogResults_.isEmpty();
  // The spinner stands in only for an empty list. While a new search runs over earlier answers,
  // those stay visible and can still be picked.
  if (searching_ && none) {
    auto *spinnerRow = new QWidget(results_);
    auto *line = new QHBoxLayout(spinnerRow);
    line->addStretch(1);
    line->addWidget(new ButtonSpinner(22, ColorToken::accent, spinnerRow));
    line->addStretch(1);
    resultsColumn_->addWidget(spinnerRow);
  }
  if (!localResults_.isEmpty()) {
    resultsColumn_->addWidget(ossd::sectionLabel(trEnBn(bn, QStringLiteral("Already in inventory"), QStringLiteral("আগে থেকেই মজুদে")), results_));
    for (const Product &product : localResults_) {
      const QString name = bn && product.nameBn && !product.nameBn->isEmpty() ? *product.nameBn : product.name;
      QPushButton *button = ossd::resultButton(QStringLiteral("opening-stock-local-result-") + product.id, name,
                                               ossd::joinedFacts({product.genericName, product.strength}), results_);
      // The product is copied into the closure, because localResults_ may be replaced or emptied
      // while the button exists.
      connect(button, &QPushButton::clicked, this, [self, product] {
        if (self) fireAndForget(self->openForLocal(product, std::nullopt), QStringLiteral("opening-stock-local"));
      });
      resultsColumn_->addWidget(button);
    }
  }
  // An error and catalog matches cannot show together: a failed search stores an empty catalog
  // list. The strip also goes away while a retry is running.
  if (catalogError_ && !searching_) {
    resultsColumn_->addWidget(ossd::sectionLabel(trEnBn(bn, QStringLiteral("Catalog"), QStringLiteral("ক্যাটালগ")), results_));
    auto *strip = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 8, results_);
    strip->setObjectName(QStringLiteral("opening-stock-catalog-error"));
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(12, 6, 6, 6);
    line->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("Catalog search failed — check your connection and retry."),
                                          QStringLiteral("ক্যাটালগ খোঁজা যায়নি — সংযোগ দেখে আবার চেষ্টা করুন।")),
                                   ColorToken::dangerStrong, strip),
                    1);
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), strip);
    retry->setObjectName(QStringLiteral("opening-stock-catalog-retry"));
    retry->setProperty("variant", QStringLiteral("text"));
    connect(retry, &QPushButton::clicked, this, [self] {
      // The text is read at the click, so the retry looks for what the field holds now. Passing
      // scannedCode_ along keeps the barcode, which a search started by the timer would drop.
      if (!self || self->search_->text().trimmed().isEmpty()) return;
      self->debounce_->stop();
      fireAndForget(self->runSearch(self->search_->text().trimmed(), self->scannedCode_), QStringLiteral("opening-stock-retry"));
    });
    line->addWidget(retry);
    resultsColumn_->addWidget(strip);
  }
  if (!catalogResults_.isEmpty()) {
    resultsColumn_->addWidget(ossd::sectionLabel(trEnBn(bn, QStringLiteral("Catalog"), QStringLiteral("ক্যাটালগ")), results_));
    for (const CatalogSearchItem &item : catalogResults_) {
      const std::optional<QString> maker =
          item.manufacturerCompany && !item.manufacturerCompany->isEmpty() ? item.manufacturerCompany : item.manufacturerName;
      QPushButton *button = ossd::resultButton(QStringLiteral("opening-stock-catalog-result-") + item.id, item.brandName,
                                               ossd::joinedFacts({item.genericName, item.strength, maker}), results_);
      connect(button, &QPushButton::clicked, this, [self, item] {
        if (self) fireAndForget(self->openForCatalog(item), QStringLiteral("opening-stock-catalog"));
      });
      resultsColumn_->addWidget(button);
    }
  }
  auto *freeText = new QPushButton(results_);
  freeText->setObjectName(QStringLiteral("opening-stock-free-text"));
  freeText->setProperty("variant", QStringLiteral("outlined"));
  freeText->setMinimumHeight(40);
  const QString label = trEnBn(bn, QStringLiteral("Add \"%1\" as a new product"), QStringLiteral("\"%1\" নতুন পণ্য হিসেবে যোগ করুন")).arg(query);
  // The width given to the text follows the screen but does not fall below 200: a screen 400 wide
  // gives 328, while one 250 wide would give 178 and gets 200. The tooltip keeps the full label.
  freeText->setText(fitText(freeText->fontMetrics(), label, std::max(200, width() - 72)));
  freeText->setToolTip(label);
  connect(freeText, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openFreeText(), QStringLiteral("opening-stock-free-text"));
  });
  resultsColumn_->addWidget(freeText);
  // Said only when a search is not running and the catalog did not fail, since in either case a
  // match may still exist.
  if (!searching_ && !catalogError_ && none) {
    QLabel *noMatch = peripheryLabel(trEnBn(bn, QStringLiteral("No matching products."), QStringLiteral("মেলে এমন কোনো পণ্য নেই।")), ColorToken::fgMuted,
                                     results_);
    noMatch->setObjectName(QStringLiteral("opening-stock-no-match"));
    resultsColumn_->addWidget(noMatch);
  }
}

// Brings the tiles in line with the staged rows and rebuilds only what changed. A row that is
// equal to the one its tile was built from keeps that tile; changed and new rows get a fresh one,
// and tiles without a row are removed.
void OpeningStockScreen::renderRows(const OpeningStockState &state) {
  QSet<QString> present;
  // A tile's edit and remove buttons get their enabled state when it is built. When an import
  // starts or ends, all tiles are therefore rebuilt, even for equal rows.
  const bool importingChanged = tilesImporting_ != state.importing;
  tilesImporting_ = state.importing;
  for (int i = 0; i < state.rows.size(); ++i) {
    const OpeningStockRow &row = state.rows[i];
    present.insert(row.clientRowId);
    auto found = tiles_.find(row.clientRowId);
    if (found != tiles_.end() && found->row == row && !importingChanged) {
      // An unchanged tile is moved only if its place differs. With rows A, B, C and B rebuilt, the
      // new B goes in at 1 and the old one slides to 2 until it is deleted, so C stands at 3 and
      // is put back at 2.
      if (rowsColumn_->indexOf(found->tile) != i) rowsColumn_->insertWidget(i, found->tile);
      continue;
    }
    QWidget *tile = rowTile(row, state.importing);
    if (found != tiles_.end()) {
      found->tile->hide();
      found->tile->deleteLater();
      *found = StagedTile{row, tile};
    } else {
      tiles_.insert(row.clientRowId, StagedTile{row, tile});
    }
    rowsColumn_->insertWidget(i, tile);
  }
  // The loop takes the next iterator from erase(), because the erased one is no longer valid.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    it->tile->hide();
    it->tile->deleteLater();
    it = tiles_.erase(it);
  }
}

// Builds the card for one row from the values given. Nothing on it updates itself; renderRows()
// replaces the card when the row or the importing flag changes.
QWidget *OpeningStockScreen::rowTile(const OpeningStockRow &row, bool importing) {
  const bool bn = bengali_;
  const QString id = row.clientRowId;
  const bool failed = row.lastError.has_value();
  auto *tile = new TonePanel(ColorToken::surface, failed ? ColorToken::danger : ColorToken::border, 12, rows_);
  tile->setObjectName(QStringLiteral("opening-stock-row-") + id);
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(12, 10, 8, 10);
  column->setSpacing(4);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *name = new LineCappedLabel(1, ColorToken::fg, tile);
  name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  name->setText(row.name);
  texts->addWidget(name);
  // Quantity is always listed, while batch and expiry join only when the row has them, as in "Qty
  // 3 · Batch B12".
  QStringList facts{trEnBn(bn, QStringLiteral("Qty %1"), QStringLiteral("পরিমাণ %1")).arg(localizedInt(row.qty, bn))};
  if (row.batchNo) facts.append(trEnBn(bn, QStringLiteral("Batch %1"), QStringLiteral("ব্যাচ %1")).arg(*row.batchNo));
  if (const std::optional<QDateTime> expiry = row.expiryDate()) {
    DhakaDateOptions options;
    options.locale = locale();
    options.pattern = QStringLiteral("yMMMd");
    facts.append(formatDhakaDate(*expiry, options));
  }
  texts->addWidget(peripheryLabel(facts.join(QStringLiteral(" · ")), ColorToken::fgMuted, tile, 400, -1));
  top->addLayout(texts, 1);
  // The sell price counts when set, otherwise the MRP: with no sell price, an MRP of 1250 paisa
  // and a quantity of 3 give 3750 paisa. Widening to 128 bits before the multiplication keeps the
  // product of two 64-bit values from overflowing.
  const qint64 value = stockEntryClampedSum(static_cast<__int128>(row.sellPricePaisa.value_or(row.mrpPaisa)) * row.qty);
  QLabel *valueLabel = peripheryLabel(stockEntryMoney(value, bn), ColorToken::fg, tile, 600);
  valueLabel->setObjectName(QStringLiteral("opening-stock-row-value-") + id);
  valueLabel->setWordWrap(false);
  top->addWidget(valueLabel, 0, Qt::AlignTop);
  const QPointer<OpeningStockScreen> self(this);
  auto *edit = new QToolButton(tile);
  edit->setObjectName(QStringLiteral("opening-stock-row-edit-") + id);
  edit->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::accent, tile));
  edit->setAutoRaise(true);
  edit->setToolTip(trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
  edit->setEnabled(!importing);
  // Only the id is captured, and editRow() finds the current row from it.
  connect(edit, &QToolButton::clicked, this, [self, id] {
    if (self) fireAndForget(self->editRow(id), QStringLiteral("opening-stock-edit"));
  });
  top->addWidget(edit, 0, Qt::AlignTop);
  auto *remove = new QToolButton(tile);
  remove->setObjectName(QStringLiteral("opening-stock-row-remove-") + id);
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, tile));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  remove->setEnabled(!importing);
  connect(remove, &QToolButton::clicked, this, [self, id] {
    // The removal waits for the next turn of the event loop, after the click handler has returned,
    // because it leads to this tile and the clicked button being discarded. With the screen as
    // context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, self, [self, id] {
      if (!self) return;
      // Qt does not support exceptions leaving a handler into its event loop, so a failed removal
      // is caught here, reported and told to the user.
      try {
        self->container_.notifier(openingStockControllerProvider).removeRow(id);
      } catch (const std::exception &failure) {
        reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("opening_stock.draft_write_failed"));
        tellOpeningStockDraftNotSaved(self, QString::fromUtf8(failure.what()));
      }
    });
  });
  top->addWidget(remove, 0, Qt::AlignTop);
  column->addLayout(top);
  // The clock counts microseconds and Qt takes milliseconds, hence the division by 1000: 5,000,000
  // becomes 5,000. Taking the time from clockProvider lets the expiry check run against a
  // substituted clock.
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMicros() / 1000, Qt::UTC);
  if (row.isExpired(now)) {
    QLabel *expired = peripheryLabel(trEnBn(bn, QStringLiteral("This batch is expired — sales will be blocked"),
                                            QStringLiteral("এই ব্যাচের মেয়াদ শেষ — বিক্রি বন্ধ থাকবে")),
                                     ColorToken::warningStrong, tile, 600, -1);
    expired->setObjectName(QStringLiteral("opening-stock-row-expired-") + id);
    column->addWidget(expired);
  }
  // The error kept on the row is shown on its own card, so after a partly failed import the user
  // can see which rows need attention; the red border is set by the same flag.
  if (failed) {
    QLabel *error = peripheryLabel(trEnBn(bn, QStringLiteral("Import failed: %1"), QStringLiteral("আমদানি ব্যর্থ: %1")).arg(*row.lastError),
                                   ColorToken::danger, tile, 600, -1);
    error->setObjectName(QStringLiteral("opening-stock-row-error-") + id);
    column->addWidget(error);
  }
  return tile;
}

}  // namespace tavro
