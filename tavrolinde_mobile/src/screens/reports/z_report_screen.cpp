/*
 * Draws the Z report page and keeps it in step with a shared report state that the page itself
 * does not own. User actions go to the report controller, and the result comes back through a
 * watcher into render(), which rebuilds the report view and switches the surrounding parts on or
 * off. build() makes the widgets and must run before the first render(), then again when the
 * language changes. Saving a count, picking a date, printing and exporting are coroutines that
 * check the page still exists after each wait. A report marked stale is fetched again only while
 * the page is visible.
 */
#include "tavrolinde_mobile/src/screens/reports/z_report_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/screens/reports/z_report_card_p.h"
#include "tavrolinde_mobile/src/state/z_report_csv.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/z_receipt.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/section_header.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace z_report_screen_detail {

// Counted in QString units, not visible letters: a Bengali syllable with vowel signs uses several
// of them.
constexpr int kNotesMax = 512;

// The literals hold UTF-8 bytes, so they are decoded with fromUtf8; reading them as Latin-1 would
// garble the Bengali.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// "YYYY-MM-DD" as a calendar date: three parts, each a whole number (year: this year, month and day: 1,
// when not); anything else is today.
QDate parseYmd(const QString &text, const QDate &today) {
  // A leading minus sign also splits, so "-2025-03-04" gives four parts and falls back to today.
  const QStringList parts = text.split(QLatin1Char('-'));
  if (parts.size() != 3) return today;
  bool ok = false;
  // toInt resets ok on each call, so each part is judged alone: "2025-xx-07" keeps its year and
  // day and becomes 7 January 2025.
  int year = parts[0].toInt(&ok);
  if (!ok) year = today.year();
  int month = parts[1].toInt(&ok);
  if (!ok) month = 1;
  int day = parts[2].toInt(&ok);
  if (!ok) day = 1;
  const QDate date(year, month, day);
  // The range check comes last: "2025-02-30" has three good numbers but is no calendar date, so it
  // gives today.
  return date.isValid() ? date : today;
}

// Text that cannot be read as a date is shown as today's, through parseYmd, so the window line
// never lacks a date.
QString windowDate(const QString &ymd, const QDate &today, bool bn) {
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  options.pattern = QStringLiteral("yMMMd");
  // Noon in Dhaka, well inside the day.
  return formatDhakaDate(QDateTime(parseYmd(ymd, today), QTime(6, 0), Qt::UTC), options);
}

// One wrapper with fixed arguments, so that every amount in the copied text is formatted alike,
// whatever language the page is in.
QString copyMoney(qint64 minor) { return reportsMoney(minor, false, false); }

// Gives the heading only; render() puts the explanation under it with humanErrorText. Server and
// network failures share one heading, so that text is what tells them apart.
QString failedTitle(const ZReportError &error, bool bn) {
  switch (error.kind()) {
    case ZReportErrorKind::unauthorized: return tr(bn, "Session expired", "প্রমাণীকরণ মেয়াদোত্তীর্ণ");
    case ZReportErrorKind::noWorkspace: return tr(bn, "No active workspace", "কোনো কর্মক্ষেত্র নেই");
    case ZReportErrorKind::server:
    case ZReportErrorKind::network: return tr(bn, "Could not load report", "রিপোর্ট লোড করা যায়নি");
  }
  // Reached only if kind() holds a value outside the listed cases. With no default label in the
  // switch, a compiler can still warn when a new kind is added.
  return tr(bn, "Could not load report", "রিপোর্ট লোড করা যায়নি");
}

}  // namespace z_report_screen_detail

namespace zsd = z_report_screen_detail;

// Builds plain text with fixed English labels, one fact per line. It takes no language, so a page
// shown in Bengali copies the same text. The count lines appear only with an adjustment, and the
// shift lines only when the report has closed shifts.
QString buildZReportCopyText(const ZReportSummary &r, const std::optional<ZReportCashAdjustment> &adjustment) {
  using zsd::copyMoney;
  QStringList lines;
  lines << QStringLiteral("Z-Report ") + r.date + QStringLiteral(" (") + r.timezone + QLatin1Char(')');
  lines << QStringLiteral("Sales: ") + QString::number(r.salesCount);
  lines << QStringLiteral("Gross: ") + copyMoney(r.salesTotalMinor);
  lines << QStringLiteral("Refunds: ") + QString::number(r.refundsCount) + QStringLiteral(" / ") + copyMoney(r.refundsTotalMinor);
  lines << QStringLiteral("Voids: ") + QString::number(r.voidsCount);
  // The report's own net figure wins. Without one it is gross minus refunds: 100000 and 2500 minor
  // units give 97500. Voids are listed above but are not subtracted here.
  lines << QStringLiteral("Net: ") + copyMoney(r.netRevenueMinor.value_or(r.salesTotalMinor - r.refundsTotalMinor));
  for (const ZReportPaymentRow &row : r.paymentBreakdown) {
    lines << row.provider + QStringLiteral(" x") + QString::number(row.count) + QStringLiteral(": ") + copyMoney(row.totalMinor);
  }
  if (adjustment) {
    // Against the cash payments themselves, not the drawer figure: what the counter took in cash.
    qint64 cash = 0;
    // Stops at the first "cash" row. When no such row exists cash stays 0, and the whole counted
    // amount then shows as variance.
    for (const ZReportPaymentRow &row : r.paymentBreakdown) {
      if (row.provider == QLatin1String("cash")) {
        cash = row.totalMinor;
        break;
      }
    }
    lines << QStringLiteral("Counted: ") + copyMoney(adjustment->countedCashMinor);
    // Counted minus taken, so a surplus is positive: 50000 counted against 48000 in cash payments
    // gives 2000, while 47000 counted gives -1000.
    lines << QStringLiteral("Variance: ") + copyMoney(adjustment->countedCashMinor - cash);
  }
  // These sums come from the shifts' own closing counts and do not depend on the adjustment, so
  // both blocks can appear in one text. A report without shifts leaves the lines out instead of
  // printing zeros.
  if (const ZReportShiftReconciliation &s = r.shiftReconciliation; s.shiftCount > 0) {
    lines << QStringLiteral("Shifts closed: ") + QString::number(s.shiftCount);
    lines << QStringLiteral("Expected cash: ") + copyMoney(s.totalExpectedCashMinor);
    lines << QStringLiteral("Counted cash: ") + copyMoney(s.totalCountedCashMinor);
    lines << QStringLiteral("Over/short: ") + copyMoney(s.totalVarianceMinor);
  }
  return lines.join(QLatin1Char('\n'));
}

// The business type stored in the report decides first, so a report keeps its own layout whatever
// the caller's flag says. The flag counts only when the type is missing or empty. A report typed
// "virarozi" shows the registers even if nonPharmacy is true.
bool zReportHidesDrugRegisters(const ZReportSummary &report, bool nonPharmacy) {
  if (report.businessType && !report.businessType->isEmpty()) return *report.businessType != QLatin1String("virarozi");
  return nonPharmacy;
}

// The order matters: the language is read first because build() writes captions in it, the outer
// layout is set next because build() fetches it through layout(), and the watchers come last
// because render() uses the chips and labels without null checks.
ZReportScreen::ZReportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("z-report-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  build();

  // The page keeps no copy of the report. Whatever changes the state, here or elsewhere, reaches
  // the screen through this watcher.
  watch(this, container_, zReportControllerProvider, [this](const ZReportState &state) { render(state); });
  watch(this, container_, zReportUnsentRowsProvider, [this](qint64 count) { showUnsent(count); });
  // A shift opened or closed elsewhere decides whether the day's count may still be entered.
  watch(this, container_, shiftLifecycleControllerProvider, [this](const ShiftLifecycleState &) {
    render(container_.read(zReportControllerProvider));
  });
  // A language switched while the page is open: the page is built again in it around the report it shows,
  // with the count and the note as typed, scrolled where it was and the focus on the same control.
  watchLocale(this, [this] {
    // A locale change that stays on the same side of the Bengali test alters no text here, so the
    // page is left as it is.
    if (isBengaliContext(this) == bn_) return;
    rebuildKeepingFocus(this, [this] {
      // Read before build(), which points counted_ and notes_ at new, empty fields.
      const QString counted = counted_->text();
      const QString notes = notes_->toPlainText();
      const int place = scrollPlaceOf(findChild<QScrollArea *>(QStringLiteral("z-report-area")));
      // The list of old children is needed because old and new scroll areas carry the same object
      // name until the old one is deleted; the loop below tells them apart by it.
      const QList<QWidget *> before = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
      bn_ = isBengaliContext(this);
      build();
      counted_->setText(counted);
      notes_->setPlainText(notes);
      // build() leaves the chips unselected, the generate button without text and the report slot
      // empty, so the current state has to be drawn again by hand; nothing has changed in it that
      // would notify the watcher.
      render(container_.read(zReportControllerProvider));
      // Passing the stored count back only rewrites the sentence in the new language. Old and new
      // values are equal, so it cannot look like a drop to zero and mark the report stale.
      showUnsent(unsentCount_);
      // The page made before stays a child until it is deleted: only the one just made is scrolled.
      for (QWidget *part : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!before.contains(part) && part->objectName() == QLatin1String("z-report-area")) {
          restoreScrollPlace(qobject_cast<QScrollArea *>(part), place);
        }
      }
    });
  });
  const QPointer<ZReportScreen> self(this);
  // Runs from the event loop, once the constructor has finished. The first fetch happens only if
  // nobody has started one (state still idle) and a user is signed in; a report already loaded by
  // an earlier visit is shown as it is.
  QTimer::singleShot(0, this, [self] {
    if (!self || self->firstGenerateTried_) return;
    // Set before the checks, so the automatic attempt is used up even when one of them stops it.
    // After that, the user's own tap starts the fetch.
    self->firstGenerateTried_ = true;
    if (self->container_.read(zReportControllerProvider).kind != ZReportStateKind::idle) return;
    if (!self->container_.read(currentUserProvider)) return;
    self->generate();
  });
}

// Empties the page and makes it anew, so it can run more than once. It only creates widgets and
// connections; texts and visibility that depend on the report come from render() and showUnsent(),
// which must follow it.
void ZReportScreen::build() {
  // takeAt() hands over the layout item, which is deleted here. That does not delete the widget it
  // held, so the next loop takes care of the children themselves.
  auto *outer = static_cast<QVBoxLayout *>(layout());
  while (QLayoutItem *item = outer->takeAt(0)) delete item;
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    // deleteLater() waits for the event loop, so the old page is hidden at once to keep it from
    // showing beside the new one.
    child->hide();
    child->deleteLater();
  }
  // The old view belongs to the page just discarded. Left set, it would make the next render() try
  // to take it out of the new slot_.
  view_ = nullptr;
  outer->addWidget(reportsPageHeader(zsd::tr(bn_, "Z-Report", "জেড-রিপোর্ট"), router_, QStringLiteral("/home/today"), {}, this));
  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("z-report-area"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *body = new QWidget(sheet);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 14, 16, 24);
  column->setSpacing(12);

  // Window picker.
  column->addWidget(reportsLabel(zsd::tr(bn_, "Report window", "রিপোর্ট সময়সীমা"), kitTextTheme().labelMedium, ColorToken::fgMuted, body));
  auto *chipRow = new QHBoxLayout;
  chipRow->setSpacing(8);
  // The order is shared with render(), which selects chip 0, 1 or 2 by period. Move an entry here
  // and the index there must move with it.
  const struct {
    const char *key;
    const char *en;
    const char *bn;
    ZReportPeriod period;
  } chips[3] = {{"z-report-period-current-shift", "Current shift", "বর্তমান শিফট", ZReportPeriod::currentShift},
                {"z-report-period-today", "Today", "আজ", ZReportPeriod::today},
                {"z-report-period-custom", "Pick date", "তারিখ", ZReportPeriod::customDate}};
  const QPointer<ZReportScreen> self(this);
  for (int i = 0; i < 3; ++i) {
    const ZReportPeriod period = chips[i].period;
    chips_[i] = new FilterChip(zsd::tr(bn_, chips[i].en, chips[i].bn), false, [self, period] {
      if (!self) return;
      // This chip does not change the period by itself. It opens the date panel, and the period
      // changes only once a date has been chosen.
      if (period == ZReportPeriod::customDate) {
        fireAndForget(self->pickDate(), QStringLiteral("z_report.pick_date"));
      } else {
        self->setPeriod(period);
      }
    }, body);
    chips_[i]->setObjectName(QString::fromLatin1(chips[i].key));
    chips_[i]->setMinimumHeight(48);
    chipRow->addWidget(chips_[i]);
  }
  chipRow->addStretch(1);
  column->addLayout(chipRow);
  auto *windowRow = new QHBoxLayout;
  windowRow->setSpacing(6);
  auto *calendar = new QLabel(body);
  calendar->setPixmap(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, this).pixmap(14, 14));
  windowRow->addWidget(calendar);
  windowLine_ = reportsLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, body);
  windowLine_->setObjectName(QStringLiteral("z-report-window"));
  windowRow->addWidget(windowLine_, 1);
  column->addLayout(windowRow);
  unsent_ = reportsLabel(QString(), kitTextTheme().bodySmall, ColorToken::warning, body);
  unsent_->setObjectName(QStringLiteral("z-report-unsent"));
  unsent_->setWordWrap(true);
  unsent_->hide();
  column->addWidget(unsent_);

  // Made without text: render() names it Generate, Refresh or Generating… according to the state.
  generate_ = reportsButton(QStringLiteral("z-report-generate"), QString(), QStringLiteral("filled"), body, QStringLiteral("arrow-clockwise"));
  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
  column->addWidget(generate_);

  // Holds one view at a time: the idle hint, the spinner, the failure or the card. render() swaps
  // them here, which leaves the count fields below untouched.
  slot_ = new QVBoxLayout;
  slot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(slot_);

  // The count and the actions: made once, so what is typed stays while reports come and go.
  readyParts_ = new QWidget(body);
  auto *ready = new QVBoxLayout(readyParts_);
  ready->setContentsMargins(0, 0, 0, 0);
  ready->setSpacing(10);
  closedNote_ = reportsLabel(zsd::tr(bn_, "This day's shifts are closed: the drawer was counted at the close, and that count stands. "
                                          "Print or share the report as it is.",
                                     "এই দিনের শিফট বন্ধ: বন্ধের সময় ড্রয়ার গণনা হয়েছে, সেই গণনাই চূড়ান্ত। রিপোর্টটি যেমন আছে তেমন "
                                     "মুদ্রণ বা শেয়ার করুন।"),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, readyParts_);
  closedNote_->setObjectName(QStringLiteral("z-report-counted-at-close"));
  closedNote_->setWordWrap(true);
  closedNote_->hide();
  ready->addWidget(closedNote_);
  // The count fields have their own container so that render() can swap them for closedNote_ as
  // one block. Copy, print and export sit outside it and stay available after the close.
  countParts_ = new QWidget(readyParts_);
  auto *countColumn = new QVBoxLayout(countParts_);
  countColumn->setContentsMargins(0, 0, 0, 0);
  countColumn->setSpacing(10);
  ready->addWidget(countParts_);
  SectionHeader::Setup header;
  header.title = zsd::tr(bn_, "Cash drawer count", "ক্যাশ ড্রয়ার রিকনসিলিয়েশন");
  header.subtitle = zsd::tr(bn_, "Enter actual drawer balance in BDT", "প্রকৃত ড্রয়ার ব্যালেন্স লিখুন (টাকা)");
  header.insets = QMargins(0, 8, 0, 0);
  countColumn->addWidget(new SectionHeader(header, countParts_));
  QLabel *countedCaption =
      reportsLabel(zsd::tr(bn_, "Counted cash (BDT)", "গণনাকৃত নগদ (টাকা)"), kitTextTheme().labelMedium, ColorToken::fg, countParts_);
  countColumn->addWidget(countedCaption);
  counted_ = new QLineEdit(countParts_);
  countedCaption->setBuddy(counted_);
  counted_->setObjectName(QStringLiteral("z-report-counted-field"));
  counted_->setPlaceholderText(QStringLiteral("0.00"));
  counted_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  counted_->setMinimumHeight(44);
  countColumn->addWidget(counted_);
  QLabel *notesCaption = reportsLabel(zsd::tr(bn_, "Notes (optional)", "নোট (ঐচ্ছিক)"), kitTextTheme().labelMedium, ColorToken::fg, countParts_);
  countColumn->addWidget(notesCaption);
  notes_ = new QPlainTextEdit(countParts_);
  notesCaption->setBuddy(notes_);
  notes_->setObjectName(QStringLiteral("z-report-notes-field"));
  notes_->setTabChangesFocus(true);
  notes_->setFixedHeight(QFontMetrics(notes_->font()).lineSpacing() * 2 + 22);
  countColumn->addWidget(notes_);
  // Gives texts such as "12/512". It is captured by value in the handler below, because this local
  // is gone when build() returns.
  const auto counted = [this](qsizetype typed) { return localizedInt(typed, bn_) + QLatin1Char('/') + localizedInt(zsd::kNotesMax, bn_); };
  notesCounter_ = reportsLabel(counted(0), kitTextTheme().labelSmall, ColorToken::fgMuted, countParts_);
  notesCounter_->setObjectName(QStringLiteral("z-report-notes-counter"));
  notesCounter_->setAlignment(Qt::AlignRight);
  countColumn->addWidget(notesCounter_);
  // Cuts after the fact, so typing and pasting are both covered. The excess is dropped from the
  // end of the whole text, even if the paste went into the middle.
  connect(notes_, &QPlainTextEdit::textChanged, this, [this, counted] {
    const QString text = notes_->toPlainText();
    if (text.size() > zsd::kNotesMax) {
      // setPlainText() emits textChanged itself; unblocked, it would run this handler again from
      // within. The counter is still right, since it is set after the cut from the text that
      // remains.
      QSignalBlocker block(notes_);
      notes_->setPlainText(text.left(zsd::kNotesMax));
      // setPlainText() puts the cursor at the start, so without this the next typed letter would
      // land in front of the note.
      notes_->moveCursor(QTextCursor::End);
    }
    notesCounter_->setText(counted(notes_->toPlainText().size()));
  });
  auto *saveRow = new QHBoxLayout;
  saveRow->addStretch(1);
  QPushButton *save = reportsButton(QStringLiteral("z-report-save-count"), zsd::tr(bn_, "Save count", "গণনা সংরক্ষণ"),
                                    QStringLiteral("text"), countParts_, QStringLiteral("save"));
  connect(save, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->saveAdjustment(), QStringLiteral("z_report.save_count"));
  });
  saveRow->addWidget(save);
  countColumn->addLayout(saveRow);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(10);
  QPushButton *copyButton = reportsButton(QStringLiteral("z-report-copy"), zsd::tr(bn_, "Copy / share", "শেয়ার করুন"),
                                          QStringLiteral("outlined"), readyParts_, QStringLiteral("clipboard"));
  connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
  print_ = reportsButton(QStringLiteral("z-report-print"), zsd::tr(bn_, "Print", "মুদ্রণ"), QStringLiteral("filled"), readyParts_,
                         QStringLiteral("printer"));
  connect(print_, &QPushButton::clicked, this, [self] {
    // The flag is checked as well as the button being disabled: a language change during a print
    // makes a new button that print() has not disabled, and a tap on it must not start a second
    // job.
    if (self && !self->printing_) fireAndForget(self->print(), QStringLiteral("z_report.print"));
  });
  actions->addWidget(copyButton, 1);
  actions->addWidget(print_, 1);
  ready->addLayout(actions);
  QPushButton *exportButton = reportsButton(QStringLiteral("z-report-export-csv"), zsd::tr(bn_, "Export CSV", "CSV এক্সপোর্ট"),
                                            QStringLiteral("outlined"), readyParts_, QStringLiteral("table"));
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->exportCsv(), QStringLiteral("z_report.export"));
  });
  ready->addWidget(exportButton);
  // Stays hidden until render() sees a ready report, as there is nothing to copy, print or export
  // before that.
  readyParts_->hide();
  column->addWidget(readyParts_);
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::form(body, sheet));
  area->setWidget(sheet);
  outer->addWidget(area, 1);
}

// The branch's business name is preferred. The brand name steps in when no branch is known or its
// name is empty.
std::optional<QString> ZReportScreen::businessName() const {
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  if (branch && !branch->businessName.isEmpty()) return branch->businessName;
  return container_.read(brandNameProvider);
}

// True when the report has at least one closed shift and no shift is open now. With two closed
// shifts and a third one open it is false, so the drawer can still be counted; once that one
// closes too, it turns true.
bool ZReportScreen::countedAtClose(const ZReportState &state) const {
  if (!state.summary || state.summary->shiftReconciliation.shiftCount <= 0) return false;
  // While the branch's shift is unknown (loading, unreachable) the count stays offered: nothing is lost by it.
  const ShiftLifecycleState &shift = container_.read(shiftLifecycleControllerProvider);
  // Two states mean "none open": the lifecycle says closed, or it is ready and holds no shift.
  return shift.kind == ShiftLifecycleKind::closed || (shift.kind == ShiftLifecycleKind::ready && !shift.shift);
}

// The card, the copied text and the CSV all take the count from here, so they agree on whether it
// appears. The state keeps its adjustment; it is only left out of what is shown, and returns if a
// shift is opened again.
std::optional<ZReportCashAdjustment> ZReportScreen::shownAdjustment(const ZReportState &state) const {
  return countedAtClose(state) ? std::nullopt : state.adjustment;
}

std::optional<QString> ZReportScreen::cashierName() const {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user) return std::nullopt;
  return user->name;
}

// Redraws everything that depends on the state, and may run at any time with any state. It also
// runs when only the shift changes, which is why the closed or open choice is worked out afresh
// here and not stored.
void ZReportScreen::render(const ZReportState &state) {
  // Shifting the UTC time before taking the date gives the shop's day: 20:00 UTC on 3 May is
  // already 4 May in Dhaka.
  const QDate today = container_.read(clockProvider)->nowUtc().addSecs(kDhakaOffsetSeconds).date();
  const int selected = state.period == ZReportPeriod::currentShift ? 0 : state.period == ZReportPeriod::today ? 1 : 2;
  for (int i = 0; i < 3; ++i) chips_[i]->setSelectedChip(i == selected);
  const QString windowName = state.period == ZReportPeriod::currentShift ? zsd::tr(bn_, "Current shift", "বর্তমান শিফট")
                             : state.period == ZReportPeriod::today    ? zsd::tr(bn_, "Today", "আজ")
                                                                       : zsd::tr(bn_, "Picked date", "নির্বাচিত তারিখ");
  const QString line = zsd::tr(bn_, "Window", "সময়সীমা") + QStringLiteral(": ") + windowName + QStringLiteral(" · ") +
                       zsd::windowDate(state.businessDate, today, bn_);
  windowLine_->setText(line);
  windowLine_->setToolTip(line);
  const bool loading = state.kind == ZReportStateKind::loading;
  // Off during a fetch, so that repeated taps do not start further ones.
  generate_->setEnabled(!loading);
  generate_->setText(loading ? zsd::tr(bn_, "Generating…", "লোড হচ্ছে…")
                     : state.isReady() ? zsd::tr(bn_, "Refresh", "রিফ্রেশ")
                                       : zsd::tr(bn_, "Generate", "তৈরি করুন"));

  QWidget *next = nullptr;
  if (state.kind == ZReportStateKind::idle) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("receipt");
    setup.title = zsd::tr(bn_, "Generate a report", "একটি রিপোর্ট তৈরি করুন");
    setup.message = zsd::tr(bn_, "Tap Generate to load the close-of-shift summary.",
                            "আপনার শিফট বন্ধের সারাংশ দেখতে \"তৈরি করুন\" ট্যাপ করুন।");
    next = new EmptyState(setup, this);
    next->setObjectName(QStringLiteral("z-report-idle"));
  } else if (loading) {
    next = new QWidget(this);
    auto *box = new QVBoxLayout(next);
    box->setContentsMargins(0, 40, 0, 40);
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, next);
    spinner->setObjectName(QStringLiteral("z-report-loading"));
    // From here on the state is neither idle nor loading. A state without a summary is treated as
    // a failure whatever its kind, which lets the last branch use the summary without a check.
    box->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (state.kind == ZReportStateKind::failed || !state.summary) {
    // A failure that carries no error becomes a server error with an empty message, so the title
    // is still "Could not load report".
    const ZReportError error = state.error.value_or(ZReportError::server(QString()));
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = zsd::failedTitle(error, bn_);
    setup.message = humanErrorText(ErrorValue(error), bn_);
    setup.actionLabel = zsd::tr(bn_, "Retry", "পুনরায় চেষ্টা");
    setup.action = [this] { generate(); };
    setup.tone = EmptyTone::danger;
    next = new EmptyState(setup, this);
    next->setObjectName(QStringLiteral("z-report-failed"));
  } else {
    // The card is made from scratch on each render, with the same name, cashier and register
    // choices as the CSV export.
    next = new ZReportCard(*state.summary, shownAdjustment(state), businessName(), cashierName(),
                           zReportHidesDrugRegisters(*state.summary, container_.read(isNonViraroziProvider)), this);
  }
  if (view_) {
    slot_->removeWidget(view_);
    view_->hide();
    // Deleted later, not now: the Retry button lives inside the failed view, and its click can
    // lead here through generate() while that view is still handling it.
    view_->deleteLater();
  }
  view_ = next;
  slot_->addWidget(view_);
  readyParts_->setVisible(state.isReady());
  const bool closed = countedAtClose(state);
  countParts_->setVisible(!closed);
  closedNote_->setVisible(closed);
  // Not from inside the notification: the fetch sets the state this watcher is being told about.
  if (state.stale) {
    const QPointer<ZReportScreen> self(this);
    // By the time this runs the page may be hidden or the report already refreshed, so
    // refreshIfStale() checks both again.
    QTimer::singleShot(0, this, [self] {
      if (self) self->refreshIfStale();
    });
  }
}

// Catches up on a mark set while the page was hidden, when refreshIfStale() had declined to fetch.
void ZReportScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  refreshIfStale();
}

// A hidden page leaves the mark in place and fetches nothing; the next showEvent() finds it.
void ZReportScreen::refreshIfStale() {
  if (!isVisible() || !container_.read(zReportControllerProvider).stale) return;
  generate();
}

// Shows how many entries are still waiting and notices when the last one has gone. Going from 3 to
// 1 only changes the sentence; going from 1 to 0 hides it and marks the report stale.
void ZReportScreen::showUnsent(qint64 count) {
  // Must be worked out before the next line overwrites the old count.
  const bool sentSince = unsentCount_ > 0 && count == 0;
  unsentCount_ = count;
  if (unsent_) {
    const QString n = toBengaliDigits(QString::number(count), bn_);
    unsent_->setText(count == 1 ? zsd::tr(bn_, "1 sale, refund or void of this day is still waiting on this device to be sent: the "
                                               "figures below leave it out until it arrives.",
                                          "এই দিনের ১টি বিক্রি, ফেরত বা বাতিল এখনো এই ডিভাইস থেকে পাঠানো বাকি: সেটি পৌঁছানো পর্যন্ত "
                                          "নিচের হিসাবে নেই।")
                                : (bn_ ? QStringLiteral("এই দিনের %1টি বিক্রি, ফেরত বা বাতিল এখনো এই ডিভাইস থেকে পাঠানো বাকি: "
                                                        "সেগুলো পৌঁছানো পর্যন্ত নিচের হিসাবে নেই।")
                                       : QStringLiteral("%1 sales, refunds or voids of this day are still waiting on this device to be "
                                                        "sent: the figures below leave them out until they arrive."))
                                      .arg(n));
    unsent_->setVisible(count > 0);
  }
  // The server has everything of the day now: the report shown is asked for again.
  if (sentSince) container_.notifier(zReportControllerProvider).markStale();
}

// Touches only the controller; the chips and the window line follow when the new state reaches
// render().
void ZReportScreen::setPeriod(ZReportPeriod period) { container_.notifier(zReportControllerProvider).setPeriod(period); }

QCoro::Task<void> ZReportScreen::pickDate() {
  const QPointer<ZReportScreen> self(this);
  // The shop's calendar, whatever zone the machine is set to: the last day offered is tomorrow in Dhaka.
  const QDate today = container_.read(clockProvider)->nowUtc().addSecs(kDhakaOffsetSeconds).date();
  const QDate last = today.addDays(1);
  const QDate first(2025, 1, 1);
  // The panel must open inside its own range: a business date of 2024-12-31 starts it at
  // 2025-01-01, and an unreadable one at today.
  const QDate initial = std::clamp(zsd::parseYmd(container_.read(zReportControllerProvider).businessDate, today), first, last);
  const QString help = zsd::tr(bn_, "Pick a date", "তারিখ নির্বাচন করুন");
  const std::optional<QDate> picked = co_await showDatePickerPanelWithHelp(this, help, initial, first, last);
  // A dismissed panel leaves the period and date as they were. The page is checked first because
  // container_ is one of its members.
  if (!self || !picked) co_return;
  // Written in the same year-month-day form that parseYmd() reads back for the window line and for
  // the next opening of the panel.
  container_.notifier(zReportControllerProvider).setPeriod(ZReportPeriod::customDate, picked->toString(QStringLiteral("yyyy-MM-dd")));
}

// Returns at once. Progress, the report and a failure known to the controller all come back as
// states through the watcher, so callers have nothing to wait for.
void ZReportScreen::generate() {
  fireAndForget(container_.notifier(zReportControllerProvider).generate(), QStringLiteral("z_report.generate"));
}

QCoro::Task<void> ZReportScreen::saveAdjustment() {
  const QPointer<ZReportScreen> self(this);
  // Grouping commas are removed wherever they stand, so "1,250.50" and "1,25,000" become "1250.50"
  // and "125000" before parsing.
  const QString amount = trimText(counted_->text()).remove(QLatin1Char(','));
  // An empty field is not read as zero: nothing is saved and no message appears. To record an
  // empty drawer the user types 0.
  if (amount.isEmpty()) co_return;
  const std::optional<qint64> paisa = reportsExactPaisa(amount);
  if (!paisa) {
    reportsSnack(this, zsd::tr(bn_, "Invalid cash amount", "অবৈধ ক্যাশ পরিমাণ"));
    co_return;
  }
  ZReportCashAdjustment adjustment{*paisa, trimText(notes_->toPlainText())};
  co_await container_.notifier(zReportControllerProvider).setAdjustment(adjustment);
  if (!self) co_return;
  // Reached only if the wait ended without an exception, so the message is not shown for a save
  // that threw.
  reportsSnack(this, zsd::tr(bn_, "Drawer count saved", "ড্রয়ার গণনা সংরক্ষিত"));
}

void ZReportScreen::copy() {
  const ZReportState state = container_.read(zReportControllerProvider);
  // The button is hidden without a ready report, but the state is read afresh here and its summary
  // is dereferenced below.
  if (!state.isReady()) return;
  QGuiApplication::clipboard()->setText(buildZReportCopyText(*state.summary, shownAdjustment(state)));
  reportsSnack(this, zsd::tr(bn_, "Copied to clipboard", "কপি করা হয়েছে"));
}

QCoro::Task<void> ZReportScreen::print() {
  const QPointer<ZReportScreen> self(this);
  printing_ = true;
  print_->setEnabled(false);
  print_->setText(zsd::tr(bn_, "Printing…", "মুদ্রণ…"));
  // Starts as a failure, so an exception only has to fill in the message and then takes the same
  // path as a failed print.
  ZReportPrintOutcome outcome{ZReportPrintOutcomeKind::failed, QString()};
  try {
    // The shared pointer is held in the coroutine, which keeps the controller alive during the
    // wait even if the page goes away.
    const std::shared_ptr<ZReportPrintController> printer = container_.read(zReportPrintControllerProvider);
    const ReceiptWidth width = container_.read(paperWidthProvider);
    // Only the language and paper width are passed. The report and count shown on this page are
    // not handed over.
    outcome = co_await printer->printNow(bn_ ? QStringLiteral("bn") : QStringLiteral("en"), width);
  } catch (const std::exception &error) {
    outcome.message = QString::fromUtf8(error.what());
  }
  if (!self) co_return;
  printing_ = false;
  print_->setEnabled(true);
  // print_ and bn_ are read again after the wait, so if the page was rebuilt meanwhile, the new
  // button is the one set, in the new language.
  print_->setText(zsd::tr(bn_, "Print", "মুদ্রণ"));
  switch (outcome.kind) {
    case ZReportPrintOutcomeKind::ok: reportsSnack(this, zsd::tr(bn_, "Printed", "মুদ্রণ সফল")); break;
    case ZReportPrintOutcomeKind::noSummary:
      reportsSnack(this, zsd::tr(bn_, "Generate a report first", "প্রথমে একটি রিপোর্ট তৈরি করুন"));
      break;
    case ZReportPrintOutcomeKind::noPrinter: reportsSnack(this, zsd::tr(bn_, "No printer connected", "কোনো প্রিন্টার সংযুক্ত নেই")); break;
    case ZReportPrintOutcomeKind::failed:
      reportsSnack(this, zsd::tr(bn_, "Print failed", "মুদ্রণ ব্যর্থ") + QStringLiteral(": ") + outcome.message);
      break;
  }
}

QCoro::Task<void> ZReportScreen::exportCsv() {
  const QPointer<ZReportScreen> self(this);
  // A copy, because report refers into it for the rest of the coroutine; a newer report arriving
  // meanwhile cannot change what is being exported.
  const ZReportState state = container_.read(zReportControllerProvider);
  if (!state.isReady()) co_return;
  const ZReportSummary &report = *state.summary;
  bool shared = false;
  try {
    const QByteArray bytes = csvBytes(buildZReportCsv(report, shownAdjustment(state), businessName(), cashierName(),
                                                      zReportHidesDrugRegisters(report, container_.read(isNonViraroziProvider))));
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    // Thrown so that a missing dialog service ends in the same message as any other export
    // failure, through the catch below.
    if (!dialogs) throw std::runtime_error("no share bridge");
    shared = co_await shareDataFileChecked(*dialogs, bytes, zReportCsvFilename(report), QStringLiteral("Z-Report ") + report.date);
  } catch (const std::exception &) {
    // The failure is swallowed either way; the check only decides whether there is still a page to
    // show it on.
    if (self) reportsSnack(this, zsd::tr(bn_, "Could not export CSV", "CSV তৈরি করা যায়নি"));
    co_return;
  }
  if (!self) co_return;
  // A completed share gives no message here. False without an exception is taken as the user
  // having backed out, which is kept apart from a failed export.
  if (!shared) reportsSnack(this, zsd::tr(bn_, "Share cancelled", "শেয়ার বাতিল হয়েছে"));
}

}  // namespace tavro
