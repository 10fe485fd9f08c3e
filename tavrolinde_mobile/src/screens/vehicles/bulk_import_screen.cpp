/*
 * Imports vehicles from a spreadsheet: a file is picked and parsed into rows, previewed, sent in
 * one call, and each row is then marked with its outcome. showGate decides between the import page
 * and a notice, and page() builds the widgets. The rows, results, summary and errors live in the
 * screen and not in those widgets, so a body built anew shows them again. pickFile and submit
 * change that state and then call refresh(), which redraws the page from it. While importing_ is
 * set, neither a new file nor a second import is accepted.
 */
#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/bulk_import_rows.h"
#include "tavrolinde_mobile/src/state/vehicle_bulk_import.h"
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/rate_limit_snack.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace bulk_import_screen_detail {

// What a preview row says of its vehicle: make, model and trim (or the product id), then the VIN.
QString rowSummary(const VehicleBulkImportCells &row) {
  // A column that is absent and one that is blank both read as empty text, so the tests below need
  // no separate case for a missing column.
  const auto cell = [&row](const char *name) { return row.value(QLatin1String(name)).value_or(QString()); };
  QStringList parts;
  // The make decides the form: make "A", model "B", a blank trim and VIN "V1" give "A B · V1".
  // With a blank make, the model and trim are left out and the product id stands in their place. A
  // row with none of these gives empty text.
  if (!cell("make").isEmpty()) {
    QStringList name;
    for (const char *column : {"make", "model", "trim"}) {
      if (!cell(column).isEmpty()) name.append(cell(column));
    }
    parts.append(name.join(QLatin1Char(' ')));
  } else if (!cell("product_id").isEmpty()) {
    parts.append(cell("product_id"));
  }
  if (!cell("vin_chassis").isEmpty()) parts.append(cell("vin_chassis"));
  return parts.join(QStringLiteral(" · "));
}

// How one row's result looks: the words, the panel's fill and the colour of the text. The words
// may be a message from the import itself, so their length is not bounded here.
struct ChipLook {
  QString text;
  ColorToken fill;
  ColorToken ink;
};

ChipLook chipFor(const VehicleBulkImportRowResult &result, bool bn) {
  // A duplicate is also ok, so it has to be tested first; otherwise it would be shown as added.
  if (result.ok && result.duplicate) {
    return {trEnBn(bn, QStringLiteral("Already imported"), QStringLiteral("আগেই ছিল")), ColorToken::warningSubtle, ColorToken::warningStrong};
  }
  if (result.ok) return {trEnBn(bn, QStringLiteral("Added"), QStringLiteral("যোগ হয়েছে")), ColorToken::successSubtle, ColorToken::successStrong};
  // A failed row shows the first text that is not empty: its message, then its error, then the
  // plain "Failed". The chip therefore has words even when the result carries no reason.
  QString text = result.message.value_or(QString());
  if (text.isEmpty()) text = result.error.value_or(QString());
  if (text.isEmpty()) text = trEnBn(bn, QStringLiteral("Failed"), QStringLiteral("ব্যর্থ"));
  return {text, ColorToken::dangerSubtle, ColorToken::dangerStrong};
}

QWidget *chip(const ChipLook &look, const QString &key, QWidget *parent) {
  auto *panel = new TonePanel(look.fill, std::nullopt, 8, parent);
  panel->setObjectName(key);
  auto *line = new QHBoxLayout(panel);
  line->setContentsMargins(8, 2, 8, 2);
  QLabel *label = vehicleEntryText(look.text, kitTextTheme().labelSmall, look.ink, key + QStringLiteral("-text"), panel, QFont::DemiBold);
  label->setWordWrap(false);
  // The width limit and the elision below use the same 260 pixels, so a long failure message ends
  // in an ellipsis instead of being cut off or squeezing the row's summary.
  label->setMaximumWidth(260);
  label->setText(QFontMetrics(label->font()).elidedText(look.text, Qt::ElideRight, 260));
  line->addWidget(label);
  return panel;
}

// Used both when the check before sending fails and when the import comes back without any result.
// It is passed as a function, so the language is chosen when the text is drawn.
QString offlineImportText(bool bn) {
  return trEnBn(bn, QStringLiteral("Offline — import needs a connection"), QStringLiteral("অফলাইন — আমদানি অনলাইনে প্রয়োজন"));
}

}  // namespace bulk_import_screen_detail

using namespace bulk_import_screen_detail;

VehicleBulkImportScreen::VehicleBulkImportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-bulk-import-screen"));
  // Has to be set before the first showGate, since the body takes its language from bn_ and not
  // from the widget tree.
  bn_ = isBengaliContext(parent ? parent : this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  const QPointer<VehicleBulkImportScreen> self(this);
  QToolButton *back = settingsBackButton(router, QStringLiteral("vehicle-bulk-import-back"), this, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/vehicles"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn_, QStringLiteral("Bulk import vehicles"), QStringLiteral("বাল্ক যানবাহন ইমপোর্ট")), QString(), {},
                                        back, this);
  outer_->addWidget(header);
  // The value handed over is ignored by both watches: showGate reads the two providers itself, so
  // it does not matter which of them changes first.
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showGate();
  });
  watch(this, container_, canProvider(kInventoryManage), [self](const bool &) {
    if (self) self->showGate();
  });
  // Guarantees a body by the end of the constructor. If one has already been built for the same
  // gate, this call returns early.
  showGate();
  // A language switched while the page is open: it is made again in the new language with the file, its
  // rows and the import's results as they stand, where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Bulk import vehicles"), QStringLiteral("বাল্ক যানবাহন ইমপোর্ট")));
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    // The place must be read while the old body is still there; showGate replaces body_, and the
    // place is then put back on the new scroll area.
    const int place = scrollPlaceOf(scrollAreaOf(body_));
    // No gate has the value -1, so showGate cannot take its early return and builds the body again
    // although access has not changed.
    gate_ = -1;
    showGate();
    restoreScrollPlace(scrollAreaOf(body_), place);
  });
}

void VehicleBulkImportScreen::showGate() {
  const bool motors = container_.read(isMotorsProvider);
  const bool may = motors && container_.read(canProvider(kInventoryManage));
  // 0 is a shop that is not motors, 1 a motors shop whose user may not manage inventory, 2 the
  // import page. Outside motors the result is 0 whatever the permission, so that notice wins.
  const int gate = !motors ? 0 : may ? 2 : 1;
  // An unchanged gate keeps the present body, so a provider that reports the same answer again
  // does not disturb the scroll position or the buttons.
  if (body_ && gate_ == gate) return;
  gate_ = gate;
  if (body_) {
    // deleteLater leaves the old body alive until control returns to the event loop, so it is
    // hidden at once to keep it from showing beside the new one.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
    // refresh() takes a null pickButton_ to mean that no import page is shown. An import that
    // finishes behind a notice can therefore still call refresh() without reaching widgets of the
    // removed page.
    pickButton_ = nullptr;
    importButton_ = nullptr;
  }
  if (!may) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("car-front");
    setup.tone = EmptyTone::info;
    if (!motors) {
      setup.title = trEnBn(bn_, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
      setup.message = trEnBn(bn_, QStringLiteral("Bulk import is only available for motors (Zephorn) dealers."),
                             QStringLiteral("বাল্ক ইমপোর্ট শুধুমাত্র Zephorn (motors) ডিলারদের জন্য।"));
    } else {
      setup.title = trEnBn(bn_, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই"));
      setup.message = trEnBn(bn_, QStringLiteral("You don't have permission to add inventory."),
                             QStringLiteral("ইনভেন্টরি যোগ করার অনুমতি আপনার নেই।"));
    }
    auto *holder = new QWidget(this);
    holder->setObjectName(motors ? QStringLiteral("vehicle-bulk-import-not-allowed") : QStringLiteral("vehicle-bulk-import-not-motors"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 48, 16, 16);
    column->addWidget(new EmptyState(std::move(setup), holder));
    column->addStretch(1);
    body_ = holder;
  } else {
    body_ = page();
  }
  outer_->addWidget(body_, 1);
  body_->show();
}

// Builds the fixed frame of the import page: texts, file buttons, an empty area for what was
// loaded, and the bottom bar. It stores the widgets refresh() needs and leaves everything that
// depends on state to that method.
QWidget *VehicleBulkImportScreen::page() {
  const bool bn = bn_;
  const QPointer<VehicleBulkImportScreen> self(this);
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("vehicle-bulk-import-body"));
  auto *holderColumn = new QVBoxLayout(holder);
  holderColumn->setContentsMargins(0, 0, 0, 0);
  holderColumn->setSpacing(0);
  auto *scroll = new QScrollArea(holder);
  scroll->setObjectName(QStringLiteral("vehicle-bulk-import-list"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  const TextTheme &theme = kitTextTheme();
  column->addWidget(vehicleEntryText(trEnBn(bn,
                                            QStringLiteral("Onboard a whole lot at once — upload a CSV or Excel (.xlsx), one row per vehicle (max 100). "
                                                           "The first row is the header."),
                                            QStringLiteral("একবারে পুরো লট যোগ করুন — CSV বা Excel (.xlsx) আপলোড করুন, প্রতিটি গাড়ির জন্য একটি সারি "
                                                           "(সর্বোচ্চ 100)। প্রথম সারিটি হেডার।")),
                                     theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-bulk-import-intro"), content));
  // Our own fixed texts: the bold lead-in is rich text, the column names are plain identifiers.
  QLabel *required = entryText(QString(), theme.bodyMedium, ColorToken::fg, QStringLiteral("vehicle-bulk-import-required"), content);
  required->setTextFormat(Qt::RichText);
  required->setWordWrap(true);
  required->setText(QStringLiteral("<b>%1</b>%2").arg(trEnBn(bn, QStringLiteral("Required: "), QStringLiteral("প্রয়োজনীয়: ")),
                                                      vehicleImportRequiredColumns().join(QStringLiteral(", "))));
  column->addWidget(required);
  column->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("On every row provide product_id (existing product) OR make (a quick-add) — exactly one is required."),
                                            QStringLiteral("প্রতিটি সারিতে product_id (বিদ্যমান পণ্য) অথবা make (নতুন কুইক-অ্যাড) — একটি অবশ্যই দিতে হবে।")),
                                     theme.bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-bulk-import-row-rule"), content));
  // The example is the amount times 100: 100,000 × 100 = 10000000 paisa.
  column->addWidget(vehicleEntryText(
      bn ? QStringLiteral("⚠ দামের কলাম (price_paisa) পয়সায় — ১,০০,০০০ টাকা = 10000000।")
         : QStringLiteral("⚠ Price columns (price_paisa) are in paisa — %1 100,000 = 10000000.").arg(sessionCurrencySymbol(false)),
      theme.bodySmall, ColorToken::warningStrong, QStringLiteral("vehicle-bulk-import-paisa-warning"), content, QFont::DemiBold));

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  pickButton_ = new QPushButton(content);
  pickButton_->setObjectName(QStringLiteral("vehicle-bulk-import-pick"));
  pickButton_->setProperty("variant", QStringLiteral("outlined"));
  pickButton_->setMinimumHeight(44);
  connect(pickButton_, &QPushButton::clicked, this, [self] {
    if (self) self->pickFile();
  });
  buttons->addWidget(pickButton_, 1);
  templateButton_ = new QPushButton(trEnBn(bn, QStringLiteral("Download template"), QStringLiteral("টেমপ্লেট ডাউনলোড")), content);
  templateButton_->setObjectName(QStringLiteral("vehicle-bulk-import-template"));
  templateButton_->setProperty("variant", QStringLiteral("text"));
  templateButton_->setMinimumHeight(44);
  connect(templateButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->downloadTemplate(), QStringLiteral("vehicles.bulk-import-template"));
  });
  buttons->addWidget(templateButton_);
  column->addLayout(buttons);

  // The one part whose contents refresh() throws away and makes again; the widgets around it stay
  // and only have their text, enabled state or visibility changed.
  loaded_ = new QWidget(content);
  loaded_->setObjectName(QStringLiteral("vehicle-bulk-import-loaded"));
  auto *loadedColumn = new QVBoxLayout(loaded_);
  loadedColumn->setContentsMargins(0, 0, 0, 0);
  loadedColumn->setSpacing(8);
  column->addWidget(loaded_);
  column->addStretch(1);
  scroll->setWidget(content);
  holderColumn->addWidget(scroll, 1);

  // Sits below the scroll area and not inside it, so Cancel and Import stay in reach however long
  // the preview is.
  auto *bar = new TonePanel(ColorToken::surface, ColorToken::border, 0, holder);
  bar->setObjectName(QStringLiteral("vehicle-bulk-import-bar"));
  auto *barLine = new QHBoxLayout(bar);
  barLine->setContentsMargins(16, 10, 16, 10);
  barLine->setSpacing(12);
  cancelButton_ = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), bar);
  cancelButton_->setObjectName(QStringLiteral("vehicle-bulk-import-cancel"));
  cancelButton_->setProperty("variant", QStringLiteral("outlined"));
  cancelButton_->setMinimumHeight(44);
  connect(cancelButton_, &QPushButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/vehicles"));
  });
  barLine->addWidget(cancelButton_, 1);
  const SettingsSaveButton import = settingsSaveButton(QStringLiteral("vehicle-bulk-import-submit"), bar, 44);
  importButton_ = import.button;
  importLabel_ = import.label;
  importSpinner_ = import.spinner;
  importLabel_->setText(trEnBn(bn, QStringLiteral("Import"), QStringLiteral("ইমপোর্ট")));
  connect(importButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("vehicles.bulk-import"));
  });
  barLine->addWidget(importButton_, 1);
  holderColumn->addWidget(bar);
  // Comes last because refresh() writes to all the buttons, the spinner and loaded_, which must
  // exist by then. It also brings back a file and results kept from before a rebuild.
  refresh();
  return holder;
}

// The index counts from 0, as in rows_ and results_, while the shown number and the object names
// count from 1: index 0 is drawn as "1." and named with row-1.
QWidget *VehicleBulkImportScreen::previewRow(int index, QWidget *parent) const {
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("vehicle-bulk-import-row-%1").arg(index + 1));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  QLabel *text = vehicleEntryText(QStringLiteral("%1. %2").arg(index + 1).arg(rowSummary(rows_.at(index))), kitTextTheme().bodyMedium, ColorToken::fg,
                                  QStringLiteral("vehicle-bulk-import-row-%1-text").arg(index + 1), row);
  // Room for two lines of text and 2 pixels more: a line spacing of 20 gives 42. A longer summary
  // does not make the row taller.
  text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * 2 + 2);
  line->addWidget(text, 1);
  const auto result = results_.constFind(index);
  // Before an import, and for a row the answer did not mention, there is no result and so no chip.
  if (result != results_.constEnd()) {
    line->addWidget(chip(chipFor(*result, bn_), QStringLiteral("vehicle-bulk-import-row-%1-chip").arg(index + 1), row), 0, Qt::AlignTop);
  }
  return row;
}

// Redraws the page from the screen's state. It can be called at any time and any number of times,
// and each method that changes the file, the rows or the outcome ends by calling it.
void VehicleBulkImportScreen::refresh() {
  if (!pickButton_) return;
  const bool bn = bn_;
  pickButton_->setText(fileName_ ? *fileName_ : trEnBn(bn, QStringLiteral("Choose file"), QStringLiteral("ফাইল বেছে নিন")));
  pickButton_->setEnabled(!importing_);
  templateButton_->setEnabled(!importing_);
  cancelButton_->setEnabled(!importing_);
  // Needs rows as well as no running import, so the button stays off after a parse error, which
  // leaves rows_ empty.
  importButton_->setEnabled(!rows_.isEmpty() && !importing_);
  importSpinner_->setVisible(importing_);
  importLabel_->setVisible(!importing_);

  QLayout *column = loaded_->layout();
  // takeAt hands the layout item to the caller, hence the delete. Deleting the item does not
  // delete its widget, which goes separately and is hidden first because it remains a child of
  // loaded_ until the event loop removes it.
  while (QLayoutItem *item = column->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const TextTheme &theme = kitTextTheme();
  // The error is a function of the language rather than finished text, so a redraw after a
  // language switch can word it anew.
  if (parseError_) {
    column->addWidget(vehicleEntryText(parseError_(bn), theme.bodyMedium, ColorToken::danger, QStringLiteral("vehicle-bulk-import-parse-error"), loaded_));
  }
  if (!rows_.isEmpty()) {
    column->addWidget(vehicleEntryText(bn ? QStringLiteral("%1টি সারি প্রস্তুত").arg(rows_.size()) : QStringLiteral("%1 rows ready").arg(rows_.size()),
                                       theme.titleSmall, ColorToken::fg, QStringLiteral("vehicle-bulk-import-count"), loaded_, QFont::DemiBold));
    // With three rows more than kPreviewRows, the list ends in "+ 3 more rows". Rows beyond the
    // preview get no chip after an import; they are covered by the summary's counts alone.
    const int shown = std::min<int>(kPreviewRows, rows_.size());
    for (int i = 0; i < shown; ++i) column->addWidget(previewRow(i, loaded_));
    if (rows_.size() > kPreviewRows) {
      const qsizetype rest = rows_.size() - kPreviewRows;
      column->addWidget(vehicleEntryText(bn ? QStringLiteral("+ আরও %1 সারি").arg(rest) : QStringLiteral("+ %1 more rows").arg(rest), theme.bodySmall,
                                         ColorToken::fgMuted, QStringLiteral("vehicle-bulk-import-more"), loaded_));
    }
  }
  if (summary_) {
    // Only failures change the tone: 5 added, 2 already imported and 0 failed is still shown as a
    // success, while a single failed row turns the box to a warning.
    const bool clean = summary_->failed == 0;
    auto *box = new TonePanel(clean ? ColorToken::successSubtle : ColorToken::warningSubtle, clean ? ColorToken::success : ColorToken::warning, 10,
                              loaded_);
    box->setObjectName(QStringLiteral("vehicle-bulk-import-summary"));
    box->setProperty("tone", clean ? QStringLiteral("success") : QStringLiteral("warning"));
    auto *boxLine = new QHBoxLayout(box);
    boxLine->setContentsMargins(12, 10, 12, 10);
    const QString text = bn ? QStringLiteral("%1 টি যোগ হয়েছে, %2 টি আগেই ছিল, %3 টি ব্যর্থ").arg(summary_->created).arg(summary_->duplicates).arg(summary_->failed)
                            : QStringLiteral("%1 added, %2 already imported, %3 failed").arg(summary_->created).arg(summary_->duplicates).arg(summary_->failed);
    boxLine->addWidget(vehicleEntryText(text, theme.bodyMedium, clean ? ColorToken::successStrong : ColorToken::warningStrong,
                                        QStringLiteral("vehicle-bulk-import-summary-text"), box, QFont::DemiBold));
    column->addWidget(box);
  }
  if (importError_) {
    column->addWidget(vehicleEntryText((bn ? QStringLiteral("আমদানি ব্যর্থ: ") : QStringLiteral("Import failed: ")) + importError_(bn), theme.bodyMedium,
                                       ColorToken::danger, QStringLiteral("vehicle-bulk-import-error"), loaded_));
  }
}

// Drops the earlier file with its rows, errors and results before asking for a new one, so
// outcomes of one file are never drawn against the rows of another. Closing the dialog without a
// choice leaves the page with no file.
void VehicleBulkImportScreen::pickFile() {
  if (importing_) return;
  rows_.clear();
  parseError_ = nullptr;
  importError_ = nullptr;
  fileName_.reset();
  results_.clear();
  summary_.reset();
  std::optional<PickedFile> picked;
  try {
    if (const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider)) picked = pickSpreadsheetFile(*dialogs);
  } catch (const std::exception &) {
    // A file that cannot be read (or is too large) is a file that cannot be parsed.
    parseError_ = couldNotParseText;
    refresh();
    return;
  }
  if (!picked) {
    refresh();
    return;
  }
  // Set before the file is parsed, so the button names the chosen file even when a parse error is
  // shown below it.
  fileName_ = picked->fileName;
  VehicleImportParsed parsed = readVehicleImportFile(picked->fileName, picked->bytes, bn_);
  // Exactly one of the two is taken over: with an error, rows_ stays empty from the clearing above
  // and there is nothing to import.
  if (parsed.error) parseError_ = std::move(parsed.errorIn);
  else rows_ = std::move(parsed.rows);
  refresh();
}

QCoro::Task<void> VehicleBulkImportScreen::downloadTemplate() {
  // The coroutine's own shared pointer keeps the dialogs alive until sharing has finished.
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  if (!dialogs) co_return;
  co_await shareDataFile(*dialogs, vehicleImportTemplate(), QString::fromLatin1(kVehicleImportTemplateName));
}

// Sends all the rows in one call and turns the answer into a summary with a result for each row,
// or into an error. rows_ is left as it is on every path, so Import is available again afterwards.
QCoro::Task<void> VehicleBulkImportScreen::submit() {
  if (rows_.isEmpty() || importing_) co_return;
  // Checked before anything is cleared, so the results of an earlier import stay on the page
  // beside the offline notice.
  if (!canImportVehicleUnits(container_)) {
    importError_ = offlineImportText;
    refresh();
    co_return;
  }
  // Set before the wait, so another click returns at the top and pickFile refuses a new file.
  // rows_ thus stays the list that was sent, and the indexes in the answer still point at the
  // right rows.
  importing_ = true;
  importError_ = nullptr;
  results_.clear();
  summary_.reset();
  refresh();
  const QPointer<VehicleBulkImportScreen> self(this);
  const std::optional<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> sent = co_await importVehicleUnits(container_, rows_);
  // The screen may have been closed during the wait; from here on its members are used, so this
  // test must come first.
  if (!self) co_return;
  importing_ = false;
  if (!sent) {
    // No client by the time the rows were to go (the workspace was signed out meanwhile).
    importError_ = offlineImportText;
  } else if (sent->isOk()) {
    summary_ = sent->value();
    // Keyed by the row's index because previewRow looks results up by position in rows_: a result
    // with index 0 marks the row shown as "1.".
    for (const VehicleBulkImportRowResult &row : summary_->results) results_.insert(row.index, row);
  } else {
    const VehicleBulkImportError &error = sent->error();
    // Sent too often: the rate-limit notice says how long to wait, and the page shows no error of its own.
    if (error.kind() == VehicleBulkImportErrorKind::validation &&
        maybeShowRateLimitSnack(this, AuthApiError::validation(error.error().value_or(QString()), error.message()))) {
      refresh();
      co_return;
    }
    // The message is copied into the function because the answer it came from ends with this
    // coroutine, while importError_ is called at later redraws. The language is ignored, so the
    // text stays the same after a switch.
    importError_ = [message = error.message()](bool) { return message; };
  }
  refresh();
}

}  // namespace tavro
