/*
 * Shows the product import page and carries a picked file from reading to sending. pickFile turns
 * the file into rows_, with the rows that cannot be sent in rowIssues_ and the names already in
 * stock in duplicates_; submit sends the good rows and keeps either the number created or the
 * errors. The members are the only state: after changing them a method calls render, which throws
 * the scrolled body away and builds it again from them. Parse and import errors are held as
 * functions of the language, so a language switch can word them again without reading the file
 * twice. While busy_ is set, picking, template download and a second submit return at once.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_import_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/state/product_import_readers.h"
#include "tavrolinde_mobile/src/state/product_import_template.h"
#include "tavrolinde_mobile/src/state/product_import.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/rate_limit_snack.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace product_import_screen_detail {

constexpr int kPreviewRows = 5;

// Builds one wrapped label whose lead is bold. The label is rich text, so both parts are escaped
// first: a "<" or "&" in them shows as typed instead of being taken for markup. The two values go
// into a single arg call, which fills both places in one pass, so a "%2" inside the lead would not
// be replaced by the rest.
QLabel *boldLead(const QString &lead, const QString &rest, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setText(QStringLiteral("<b>%1</b>%2").arg(lead.toHtmlEscaped(), rest.toHtmlEscaped()));
  bindStyleSheet(label, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssColor(colors, ColorToken::fg));
  });
  return label;
}

// Joins at most `shown` names and marks a cut with an ellipsis: four names with shown = 3 give "A,
// B, C…", three names give "A, B, C". An empty list gives an empty text.
QString joinedNames(const QStringList &names, int shown) {
  QString text = names.mid(0, shown).join(QStringLiteral(", "));
  if (names.size() > shown) text += QStringLiteral("…");
  return text;
}

}  // namespace product_import_screen_detail

// Builds the parts that outlive a repaint: the header, the scroll area and the bottom bar. bn_ and
// nonPharmacy_ are set first because the words below and render depend on them. nonPharmacy_ is
// read once here, so the page keeps the same column set for as long as it is open.
ProductImportScreen::ProductImportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("product-import-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  nonPharmacy_ = container_.read(isNonViraroziProvider);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn_);

  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("product-import-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  words.say([back](const QString &text) { back->setToolTip(text); }, "Back", "ফিরে যান");
  connect(back, &QToolButton::clicked, this, [this] { close(); });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Import products", "পণ্য আমদানি");
  outer->addWidget(header);

  scroll_ = peripheryScrollColumn(this, column_);
  scroll_->setObjectName(QStringLiteral("product-import-body"));
  outer->addWidget(scroll_, 1);

  auto *bar = new QWidget(this);
  auto *barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(16, 8, 16, 16);
  barRow->setSpacing(12);
  cancel_ = new QPushButton(bar);
  words.text(cancel_, "Cancel", "বাতিল");
  cancel_->setObjectName(QStringLiteral("product-import-cancel"));
  cancel_->setProperty("variant", QStringLiteral("outlined"));
  cancel_->setMinimumHeight(48);
  connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
  import_ = new QPushButton(bar);
  words.text(import_, "Import", "আমদানি");
  import_->setObjectName(QStringLiteral("product-import-submit"));
  import_->setMinimumHeight(48);
  // A click handler cannot await, so the coroutine is started and left to run; submit guards
  // itself against a second press.
  connect(import_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("product_import.submit")); });
  spinner_ = new ButtonSpinner(20, ColorToken::accent, bar);
  spinner_->setObjectName(QStringLiteral("product-import-busy"));
  barRow->addWidget(cancel_, 1);
  barRow->addWidget(import_, 1);
  barRow->addWidget(spinner_, 0, Qt::AlignCenter);
  outer->addWidget(bar);
  // Has to come after all the widgets above: render adds the body to column_ and sets the state of
  // cancel_, import_ and spinner_.
  render();
  // A language switched while the page is open: the rows read and their errors are told again in it, where
  // the page was scrolled; the file is not read again and nothing is sent.
  watchLocale(this, [this, words] {
    // A notice that leaves the language as it was stops here, so the body is not rebuilt for
    // nothing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    words.tellAgain(bn_);
    // The scroll place is read before render, because render replaces the whole body, and is put
    // back once the new one stands.
    const int place = scrollPlaceOf(scroll_);
    render();
    restoreScrollPlace(scroll_, place);
  });
}

// Goes back where there is a page to go back to. When this page is the first on the stack, popping
// would lead nowhere, so it goes to the inventory page instead. Without a router it does nothing.
void ProductImportScreen::close() {
  if (!router_) return;
  if (router_->canPop()) router_->pop();
  else router_->go(QStringLiteral("/home/inventory"));
}

// Chooses the errors to show, keyed by the row's index in rows_. With no local issues these are
// the server's. With issues not yet left out, only the issues are shown, since nothing has been
// sent. Once they are left out, both are merged; the keys do not clash, because submit maps server
// errors only onto rows without an issue.
QMap<int, QString> ProductImportScreen::shownRowErrors() const {
  if (rowIssues_.isEmpty()) return serverRowErrors_;
  // Rows left out are told with their issue, beside what the server said of the rows that went.
  QMap<int, QString> shown = leaveRefusedOut_ ? serverRowErrors_ : QMap<int, QString>();
  for (auto it = rowIssues_.cbegin(); it != rowIssues_.cend(); ++it) shown.insert(it.key(), importRowIssueText(it.value(), bn_));
  return shown;
}

// The current step counted from 0: 0 upload, 1 review, 2 import. importedCount_ is tested for
// being set, not for its value, so an import that created 0 products still stands on the last
// step.
int ProductImportScreen::step() const {
  if (busy_ || importedCount_) return 2;
  return rows_.isEmpty() ? 0 : 1;
}

// A validation error that names existing products gets up to five of them after its message, for
// example "message: A, B, C, D, E…" for six names. Other errors keep their message alone.
QString ProductImportScreen::formatImportError(const ProductImportError &error) {
  if (error.kind() == ProductImportErrorKind::validation && !error.existing.isEmpty()) {
    return error.message() + QStringLiteral(": ") + product_import_screen_detail::joinedNames(error.existing, 5);
  }
  return error.message();
}

// Everything known of the former file is cleared and painted before the dialog opens, so
// cancelling it leaves an empty page on the first step and does not bring the old rows back.
// Afterwards either parseError_ is set or rows_ is filled, never both.
QCoro::Task<void> ProductImportScreen::pickFile() {
  if (busy_) co_return;
  fileName_.reset();
  rows_.clear();
  parseError_ = nullptr;
  importError_ = nullptr;
  importedCount_.reset();
  duplicates_.clear();
  serverRowErrors_.clear();
  rowIssues_.clear();
  // Leaving rows out is agreed to for one file only; the next file has to ask again.
  leaveRefusedOut_ = false;
  render();
  std::optional<PickedFile> picked;
  try {
    std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    if (dialogs) picked = pickSpreadsheetFile(*dialogs);
  } catch (const PickedFileTooLarge &tooLarge) {
    // The limit is copied into the function, because the exception is gone once this handler ends
    // while the text may be asked for again after a language switch.
    parseError_ = [limit = tooLarge.limitBytes()](bool bn) { return product_import::fileTooLargeText(limit, bn); };
    render();
    co_return;
  } catch (const std::exception &) {
    parseError_ = product_import::couldNotParseText;
    render();
    co_return;
  }
  if (!picked) co_return;
  // Set before the reading, so the pick button carries the file's name even when the file turns
  // out to be unreadable.
  fileName_ = picked->fileName;
  try {
    product_import::ParsedImport parsed = product_import::readImportFile(picked->fileName, picked->bytes, bn_);
    if (parsed.error) {
      parseError_ = parsed.errorWords;
      // The fallback text is fixed: it stays in the language that was current when the file was
      // read.
      if (!parseError_) parseError_ = [text = *parsed.error](bool) { return text; };
    } else {
      // Without the local database open yet: no duplicate warning, nothing else changes.
      duplicates_ = product_import::findLocalDuplicates(ownProductNameKeysReader(container_), parsed.rows);
      // The issues are keyed by position in parsed.rows, so rows_ must take over that list in the
      // same order. The rows are moved last, after the calls that still need them.
      rowIssues_ = coerceImportRows(parsed.rows).issues;
      rows_ = std::move(parsed.rows);
    }
  } catch (const std::exception &) {
    // An exception may come after some of the results were stored, so all three are emptied
    // together; otherwise warnings could remain beside a parse error.
    rows_.clear();
    duplicates_.clear();
    rowIssues_.clear();
    parseError_ = product_import::couldNotParseText;
  }
  render();
}

// Shares a CSV template suited to the kind of shop. The local shared pointer keeps the dialogs
// alive until the sharing ends, and no member is touched after the await, so no check that the
// screen still exists is needed here.
QCoro::Task<void> ProductImportScreen::downloadTemplate() {
  if (busy_) co_return;
  std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  if (!dialogs) co_return;
  co_await shareDataFile(*dialogs, productImportTemplateCsvBytes(nonPharmacy_), QStringLiteral("product-import-template.csv"));
}

QCoro::Task<void> ProductImportScreen::submit() {
  // The same conditions that disable the import button, tested again because the button is not the
  // only guard. A set importedCount_ blocks a second sending of the same rows until pickFile
  // clears it.
  if (rows_.isEmpty() || busy_ || blocked() || importedCount_) co_return;
  const auto offline = [](bool bn) {
    return trEnBn(bn, QStringLiteral("Offline — import needs a connection"), QStringLiteral("অফলাইন — আমদানি অনলাইনে প্রয়োজন"));
  };
  // Tested before busy_ is set, so being offline shows the error straight away and the spinner
  // does not appear.
  if (!canSendProductImport(container_)) {
    importError_ = offline;
    render();
    co_return;
  }
  busy_ = true;
  importError_ = nullptr;
  importedCount_.reset();
  // Errors from an earlier attempt are dropped so that a retry does not show them beside the new
  // answer.
  serverRowErrors_.clear();
  render();
  QList<Json> wireRows = coerceImportRows(rows_).rows;
  // The server numbers the rows it was sent; each is told on its row of the file.
  QList<int> fileIndexes;
  // Position in this list is the row's number in the request, and the value is its number in the
  // file. With five rows and issues on 1 and 3 the list is 0, 2, 4, so a server error for index 1
  // lands on file index 2, shown as "Row 3". This holds only while coerceImportRows leaves out
  // exactly the rows in rowIssues_ and keeps the order of the others.
  for (int i = 0; i < rows_.size(); ++i) {
    if (!rowIssues_.contains(i)) fileIndexes.append(i);
  }
  QPointer<ProductImportScreen> alive(this);
  const std::optional<Result<ProductImportSuccess, ProductImportError>> sent = co_await sendProductImport(container_, std::move(wireRows));
  // The page can be closed while the request runs, and then no member may be touched. This check
  // must stay directly after the await, before busy_ is written.
  if (!alive) co_return;
  busy_ = false;
  // No result at all, as opposed to a result holding an error, is told in the same words as being
  // offline.
  if (!sent) {
    importError_ = offline;
    render();
    co_return;
  }
  const Result<ProductImportSuccess, ProductImportError> &result = *sent;
  if (result.isOk()) {
    importedCount_ = result.value().created;
  } else {
    const ProductImportError &error = result.error();
    // Sent too often: the rate-limit notice says how long to wait, and the screen shows no error of its own.
    if (error.kind() == ProductImportErrorKind::validation &&
        maybeShowRateLimitSnack(this, AuthApiError::validation(error.error, error.message()))) {
      // busy_ was painted as true before the sending; without this repaint the spinner would stay
      // and the import button would remain hidden.
      render();
      co_return;
    }
    // The server's own words, the same in either language.
    importError_ = [text = formatImportError(error)](bool) { return text; };
    if (error.kind() == ProductImportErrorKind::validation) {
      for (const ImportRowError &rowError : error.rowErrors) {
        // An index outside the rows sent belongs to no row and is passed over; the general message
        // in importError_ is still shown. The range is tested before the index is narrowed to int.
        // Two errors for one row leave only the later one, since insert replaces the value.
        if (rowError.index >= 0 && rowError.index < fileIndexes.size()) {
          serverRowErrors_.insert(fileIndexes.at(static_cast<int>(rowError.index)), rowError.message);
        }
      }
    }
  }
  render();
}

// Draws three numbered badges with a line before each but the first. It is built anew by each
// render, so it takes its state from step() and importedCount_ and keeps none of its own.
QWidget *ProductImportScreen::buildStepHeader(QWidget *parent) const {
  auto *header = new QWidget(parent);
  header->setObjectName(QStringLiteral("product-import-steps"));
  auto *row = new QHBoxLayout(header);
  row->setContentsMargins(0, 4, 0, 8);
  row->setSpacing(8);
  const QStringList labels = bn_ ? QStringList{QStringLiteral("আপলোড"), QStringLiteral("যাচাই"), QStringLiteral("আমদানি")}
                                 : QStringList{QStringLiteral("Upload"), QStringLiteral("Review"), QStringLiteral("Import")};
  const int current = step();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      auto *line = new QFrame(header);
      line->setFixedHeight(1);
      line->setMinimumWidth(24);
      bindStyleSheet(line, [](const ViraroziColors &colors) {
        return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
      });
      row->addWidget(line, 1, Qt::AlignVCenter);
    }
    // While a file is being sent the current step is 2, so steps 1 and 2 show checks and step 3
    // its number in bold. After the import all three are complete, yet step 3 keeps its number
    // because it is still the current one. With no rows, step 1 is current and the others are
    // pending.
    const bool complete = importedCount_.has_value() || i < current;
    const bool isCurrent = i == current;
    // The current step shows its number even when done; a finished step behind it shows a check.
    const bool check = complete && !isCurrent;
    auto *badge = new QLabel(check ? QStringLiteral("✓") : QString::number(i + 1), header);
    badge->setObjectName(QStringLiteral("product-import-step-%1").arg(i + 1));
    badge->setProperty("stepState", check ? QStringLiteral("complete") : isCurrent ? QStringLiteral("current") : QStringLiteral("pending"));
    badge->setAlignment(Qt::AlignCenter);
    // The radius of 13 below is half of this side, which makes the badge a circle; the two have to
    // change together.
    badge->setFixedSize(26, 26);
    const ColorToken badgeColor = check || isCurrent ? ColorToken::accent : ColorToken::fgMuted;
    bindStyleSheet(badge, [badgeColor, isCurrent](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { color: %1; border: 2px solid %2; border-radius: 13px; font-weight: %3; }")
          .arg(cssColor(colors, badgeColor), cssColor(colors, badgeColor))
          .arg(isCurrent ? 700 : 500);
    });
    QLabel *text = peripheryLabel(labels[i], isCurrent || check ? ColorToken::fg : ColorToken::fgMuted, header, isCurrent ? 600 : 400);
    text->setWordWrap(false);
    row->addWidget(badge);
    row->addWidget(text);
  }
  return header;
}

// Builds the box for one row: a title of up to three values, the pack size as understood, and the
// row's error if it has one. `index` is a position in rows_ and must be within it.
QWidget *ProductImportScreen::buildPreviewRow(int index, QWidget *parent) const {
  const ImportRow &row = rows_.at(index);
  auto *entry = new QWidget(parent);
  entry->setObjectName(QStringLiteral("product-import-row-%1").arg(index));
  entry->setAttribute(Qt::WA_StyledBackground);
  const QString name = entry->objectName();
  // The style names the box by its object name, so the border and background do not spread to the
  // labels inside it. The name is captured by value because the function may be called after this
  // method has returned.
  bindStyleSheet(entry, [name](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
        .arg(name, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(entry);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(2);
  QStringList parts;
  // The third column depends on which key the row carries: brand before manufacturer, and
  // dosage_form before form. Empty values are skipped below, so the title has no separator without
  // a value beside it: a name and a form with no strength give "name · form".
  const QStringList columns = nonPharmacy_
                                  ? QStringList{QStringLiteral("name"), QStringLiteral("sku"),
                                                row.contains(QStringLiteral("brand")) ? QStringLiteral("brand") : QStringLiteral("manufacturer")}
                                  : QStringList{QStringLiteral("name"), QStringLiteral("strength"),
                                                row.contains(QStringLiteral("dosage_form")) ? QStringLiteral("dosage_form") : QStringLiteral("form")};
  for (const QString &column : columns) {
    const QString value = row.value(column);
    if (!value.isEmpty()) parts.append(value);
  }
  QLabel *title = peripheryLabel(parts.join(QStringLiteral(" · ")), ColorToken::fg, entry, 600);
  title->setObjectName(QStringLiteral("product-import-row-title-%1").arg(index));
  column->addWidget(title);
  const QString pack = row.value(QStringLiteral("pack_size"));
  const QString echo = importPackEcho(pack);
  if (!echo.isEmpty()) {
    QLabel *line = peripheryLabel(QStringLiteral("pack_size: ") + pack + QStringLiteral(" → ") + echo, ColorToken::fgMuted, entry);
    line->setObjectName(QStringLiteral("product-import-pack-echo-%1").arg(index));
    column->addWidget(line);
  }
  const QMap<int, QString> errors = shownRowErrors();
  if (errors.contains(index)) {
    // Row numbers start at 1 with the first data row: the header is not counted, and index 0 reads
    // "Row 1".
    QLabel *line = peripheryLabel(trEnBn(bn_, QStringLiteral("Row "), QStringLiteral("সারি ")) + localizedInt(index + 1, bn_) +
                                      QStringLiteral(": ") + errors.value(index),
                                  ColorToken::danger, entry, 500);
    line->setObjectName(QStringLiteral("product-import-row-error-%1").arg(index));
    column->addWidget(line);
  }
  return entry;
}

// Rebuilds the scrolled body from the members and then updates the fixed bar. It can be called at
// any time after construction and as often as needed, as it reads the state and does not change
// what was picked or sent.
void ProductImportScreen::render() {
  using namespace product_import_screen_detail;
  // The old body goes after the current event: the button whose press led here may belong to it.
  if (content_) {
    // Deletion waits for the event loop, so the old body is hidden now; otherwise both bodies
    // would show until then.
    content_->hide();
    content_->deleteLater();
  }
  // Made without a parent; adding it to the column gives it one. All labels and buttons below
  // belong to it and vanish with it at the next render, so no member should keep a pointer to one
  // of them.
  content_ = new QWidget;
  column_->addWidget(content_);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(buildStepHeader(content_));
  column->addWidget(peripheryLabel(trEnBn(bn_, QStringLiteral("Upload a CSV or Excel (.xlsx) file (max 500 rows). The first row is the header."),
                                          QStringLiteral("CSV বা Excel (.xlsx) ফাইল আপলোড করুন (সর্বোচ্চ 500 সারি)। প্রথম সারিটি হেডার।")),
                                   ColorToken::fg, content_));
  column->addWidget(boldLead(
      trEnBn(bn_, QStringLiteral("Required: "), QStringLiteral("প্রয়োজনীয়: ")),
      trEnBn(bn_,
             QStringLiteral("name, MRP (mrp_minor), and ONE price column — the price of one piece (selling_price_per_piece_minor), the way "
                            "the Add-product form asks and we multiply by the pack for you, OR the price of the whole pack "
                            "(selling_price_minor). Never both in one row."),
             QStringLiteral("name, এমআরপি (mrp_minor), আর দামের একটি কলাম — একটি পিসের দাম (selling_price_per_piece_minor), পণ্য যোগ "
                            "ফর্ম যেভাবে চায়; প্যাক দিয়ে গুণ আমরা করে নেব — অথবা পুরো প্যাকের দাম (selling_price_minor)। এক সারিতে দুটো "
                            "একসাথে নয়।")),
      content_));
  QLabel *packHint = peripheryLabel(trEnBn(bn_, QStringLiteral("Pack: write pack_size the way your invoice does — 3x10, 30's, 1 Bot, 100ML."),
                                           QStringLiteral("প্যাক: pack_size-এ ইনভয়েসে যা লেখা তাই লিখুন — 3x10, 30's, 1 Bot, 100ML।")),
                                    ColorToken::fg, content_);
  packHint->setObjectName(QStringLiteral("product-import-pack-hint"));
  column->addWidget(packHint);
  const QString optionalEn =
      nonPharmacy_ ? QStringLiteral("Bengali name (name_bn), SKU (sku), manufacturer/brand (manufacturer), pack size (pack_size), reorder level "
                                    "(reorder_level)")
                   : QStringLiteral("Bengali name (name_bn), SKU (sku), generic name (generic_name), strength, dosage form (dosage_form), "
                                    "manufacturer, pack size (pack_size), reorder level (reorder_level)");
  const QString optionalBn =
      nonPharmacy_ ? QStringLiteral("বাংলা নাম (name_bn), SKU (sku), প্রস্তুতকারক/ব্র্যান্ড (manufacturer), প্যাক সাইজ (pack_size), রিঅর্ডার "
                                    "লেভেল (reorder_level)")
                   : QStringLiteral("বাংলা নাম (name_bn), SKU (sku), জেনেরিক নাম (generic_name), স্ট্রেংথ (strength), ডোজ ফর্ম "
                                    "(dosage_form), প্রস্তুতকারক (manufacturer), প্যাক সাইজ (pack_size), রিঅর্ডার লেভেল (reorder_level)");
  column->addWidget(boldLead(trEnBn(bn_, QStringLiteral("Optional: "), QStringLiteral("ঐচ্ছিক: ")), trEnBn(bn_, optionalEn, optionalBn), content_));
  column->addWidget(peripheryLabel(bn_ ? QStringLiteral("⚠ টাকার কলামগুলো পয়সায় — ১০০ টাকা = 10000।")
                                       : QStringLiteral("⚠ Money columns are in paisa — ") + sessionCurrencySymbol(false) +
                                             QStringLiteral(" 100 = 10000."),
                                   ColorToken::warning, content_, 600));

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  auto *pick = new QPushButton(themedIcon(QStringLiteral("upload"), ColorToken::accentFg, content_),
                               fileName_.value_or(trEnBn(bn_, QStringLiteral("Choose file"), QStringLiteral("ফাইল বেছে নিন"))), content_);
  pick->setObjectName(QStringLiteral("product-import-pick"));
  pick->setMinimumHeight(44);
  pick->setEnabled(!busy_);
  connect(pick, &QPushButton::clicked, this, [this] { fireAndForget(pickFile(), QStringLiteral("product_import.pick")); });
  auto *templateButton = new QPushButton(themedIcon(QStringLiteral("download"), ColorToken::accent, content_),
                                         trEnBn(bn_, QStringLiteral("Download template"), QStringLiteral("টেমপ্লেট ডাউনলোড")), content_);
  templateButton->setObjectName(QStringLiteral("product-import-template"));
  templateButton->setProperty("variant", QStringLiteral("outlined"));
  templateButton->setMinimumHeight(44);
  templateButton->setEnabled(!busy_);
  connect(templateButton, &QPushButton::clicked, this,
          [this] { fireAndForget(downloadTemplate(), QStringLiteral("product_import.template")); });
  buttons->addWidget(pick);
  buttons->addWidget(templateButton);
  buttons->addStretch(1);
  column->addLayout(buttons);

  if (parseError_) {
    QLabel *error = peripheryLabel(parseError_(bn_), ColorToken::danger, content_, 600);
    error->setObjectName(QStringLiteral("product-import-parse-error"));
    column->addWidget(error);
  }
  if (!rows_.isEmpty()) {
    QLabel *count = peripheryLabel(bn_ ? localizedInt(rows_.size(), true) + QStringLiteral("টি সারি প্রস্তুত")
                                       : QString::number(rows_.size()) + QStringLiteral(" rows ready"),
                                   ColorToken::fg, content_, 600);
    count->setObjectName(QStringLiteral("product-import-row-count"));
    column->addWidget(count);
    // With 8 rows, 5 are shown in full and the line below says "+ 3 more rows"; with 5 or fewer
    // that line is absent.
    const int preview = std::min<int>(kPreviewRows, rows_.size());
    for (int i = 0; i < preview; ++i) column->addWidget(buildPreviewRow(i, content_));
    if (rows_.size() > kPreviewRows) {
      const qsizetype more = rows_.size() - kPreviewRows;
      QLabel *moreRows = peripheryLabel(bn_ ? QStringLiteral("+ আরও ") + localizedInt(more, true) + QStringLiteral(" সারি")
                                            : QStringLiteral("+ ") + QString::number(more) + QStringLiteral(" more rows"),
                                        ColorToken::fgMuted, content_);
      moreRows->setObjectName(QStringLiteral("product-import-more-rows"));
      column->addWidget(moreRows);
    }
    const qint64 issues = rowIssues_.size();
    // Each row has at most one entry in rowIssues_, so the difference is the number of rows that
    // can go: 12 rows with 2 issues leave 10.
    const qint64 good = rows_.size() - issues;
    if (blocked()) {
      column->addWidget(peripheryTintedBox(
          QStringLiteral("product-import-blocked"),
          bn_ ? QStringLiteral("ইমপোর্টের আগে ") + localizedInt(issues, true) +
                    QStringLiteral("টি সারি ঠিক করতে হবে। ইমপোর্ট পুরোটা একসাথে হয়, তাই কিছুই পাঠানো হয়নি।")
              : QString::number(issues) +
                    QStringLiteral(" row(s) need fixing before you can import. The import is all-or-nothing, so nothing has been sent."),
          ColorToken::danger, ColorToken::dangerSubtle, content_));
      // When no row is good there would be nothing left to import, so the offer is not made.
      if (good > 0) {
        auto *leaveOut = new QPushButton(
            bn_ ? QStringLiteral("এগুলো বাদ দিয়ে বাকি ") + localizedInt(good, true) + QStringLiteral("টি সারি আমদানি করুন")
                : QStringLiteral("Leave them out and import the other ") + QString::number(good) + QStringLiteral(" row(s)"),
            content_);
        leaveOut->setObjectName(QStringLiteral("product-import-leave-out"));
        leaveOut->setProperty("variant", QStringLiteral("outlined"));
        leaveOut->setMinimumHeight(40);
        leaveOut->setEnabled(!busy_);
        connect(leaveOut, &QPushButton::clicked, this, [this] {
          // Pressing this sends nothing. It records the choice and repaints; the rows go only when
          // the import button is pressed.
          leaveRefusedOut_ = true;
          render();
        });
        column->addWidget(leaveOut, 0, Qt::AlignLeft);
      }
    } else if (!rowIssues_.isEmpty()) {
      column->addWidget(peripheryTintedBox(
          QStringLiteral("product-import-left-out"),
          importedCount_ ? (bn_ ? localizedInt(issues, true) + QStringLiteral("টি সারি বাদ পড়েছে, আমদানি হয়নি।")
                                : QString::number(issues) + QStringLiteral(" row(s) were left out and not imported."))
          : bn_ ? localizedInt(issues, true) + QStringLiteral("টি সারি বাদ যাবে; বাকি ") + localizedInt(good, true) +
                      QStringLiteral("টি সারি আমদানি হবে।")
                : QString::number(issues) + QStringLiteral(" row(s) will be left out; the other ") + QString::number(good) +
                      QStringLiteral(" will be imported."),
          ColorToken::warningStrong, ColorToken::warningSubtle, content_));
    }
    if (!duplicates_.isEmpty()) {
      const QString names = joinedNames(duplicates_, 3);
      column->addWidget(peripheryTintedBox(
          QStringLiteral("product-import-dup-warning"),
          bn_ ? localizedInt(duplicates_.size(), true) +
                    QStringLiteral("টি সারি ইতিমধ্যে ইনভেন্টরিতে থাকা পণ্যের সাথে মিলে যায় — আমদানি করলে ডুপ্লিকেট হবে: ") + names
              : QString::number(duplicates_.size()) +
                    QStringLiteral(" row(s) match products already in your inventory — importing will create duplicates: ") + names,
          ColorToken::warningStrong, ColorToken::warningSubtle, content_, QStringLiteral("exclamation-triangle")));
    }
    QStringList beyond;
    const QMap<int, QString> errors = shownRowErrors();
    // Gathers errors of rows that have no preview box, since the previewed ones show theirs in
    // place. The map is sorted by index, so the list starts with the earliest rows, and it stops
    // at ten: with five previews and errors on indexes 3 to 20 it tells rows 6 to 15.
    for (auto it = errors.cbegin(); it != errors.cend() && beyond.size() < 10; ++it) {
      if (it.key() < preview) continue;
      beyond.append((bn_ ? QStringLiteral("সারি ") : QStringLiteral("Row ")) + localizedInt(it.key() + 1, bn_) + QStringLiteral(": ") + it.value());
    }
    if (!beyond.isEmpty()) {
      column->addWidget(peripheryTintedBox(QStringLiteral("product-import-row-errors"), beyond.join(QLatin1Char('\n')), ColorToken::danger,
                                           ColorToken::dangerSubtle, content_));
    }
  }
  if (importError_) {
    QLabel *error = peripheryLabel(trEnBn(bn_, QStringLiteral("Import failed: "), QStringLiteral("আমদানি ব্যর্থ: ")) + importError_(bn_),
                                   ColorToken::danger, content_, 600);
    error->setObjectName(QStringLiteral("product-import-error"));
    column->addWidget(error);
  }
  if (importedCount_) {
    QLabel *done = peripheryLabel(bn_ ? localizedInt(*importedCount_, true) + QStringLiteral(" টি পণ্য আমদানি হয়েছে")
                                      : QStringLiteral("Imported ") + QString::number(*importedCount_) + QStringLiteral(" products"),
                                  ColorToken::success, content_, 600);
    done->setObjectName(QStringLiteral("product-import-imported"));
    column->addWidget(done);
  }
  column->addStretch(1);

  // The bar is not rebuilt with the body, so its widgets are brought up to date here. The spinner
  // takes the import button's place while sending, and cancel is disabled for that time.
  cancel_->setEnabled(!busy_);
  import_->setVisible(!busy_);
  spinner_->setVisible(busy_);
  import_->setEnabled(!rows_.isEmpty() && !busy_ && !blocked() && !importedCount_);
}

}  // namespace tavro
