/*
 * Shows what went wrong on this device, failed sync changes and crash logs, and lets the user act
 * on it. build() makes the fixed frame once per language; rebuild() reads the rows into failed_,
 * waiting_ and crashes_ and gives filler_ an item count and a function, through which makeItem()
 * turns an index into a widget. Those lists are the state the rows share, so they change only
 * together with a reset of the filler. The buttons start coroutines that check after each wait
 * that the page still exists. Retry and discard end in recountSyncHealth(), which also rebuilds
 * the list.
 */
#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/about_card_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/failed_sync.h"
#include "tavrolinde_mobile/src/state/outbox_discard.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/unit_identity_conflict.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/unit_conflict_notice.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace diagnostics_detail {

// The families are tried in order, and the style hint lets Qt choose another fixed-width font
// where none of them is installed. Used for text shown raw: unknown server errors and crash
// details.
QFont monoFont() {
  QFont font(QStringLiteral("monospace"));
  font.setFamilies({QStringLiteral("monospace"), QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("Courier")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(12);
  return font;
}

// Date plus time of day with seconds, as rows of the same minute must be told apart. The locale
// decides the month names and digits.
QString rowTime(const QDateTime &instant, bool bn) {
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English);
  return formatDhakaSkeletons(instant, {QStringLiteral("yMMMd"), QStringLiteral("Hms")}, locale);
}

// The later steps that wait for the failed row `holderId`, indented under it with the reason; none: nullptr.
QWidget *waitingUnder(qint64 holderId, const QList<OutboxWaitingRow> &waiting, bool bn, QWidget *parent) {
  // Pointers into the caller's list, to avoid copying the records. They are used only within this
  // call, while that list stands still.
  QList<const OutboxRecord *> rows;
  for (const OutboxWaitingRow &entry : waiting) {
    if (entry.holderId == holderId) rows.append(&entry.record);
  }
  // Returns before any widget is made, so the caller has nothing to add or delete.
  if (rows.isEmpty()) return nullptr;
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("failed-sync-waiting-%1").arg(holderId));
  auto *column = new QVBoxLayout(box);
  // The left margin lines the box up with the texts of the failed row above: its 22 pixel icon
  // plus 12 pixels of spacing make 34.
  column->setContentsMargins(34, 2, 0, 2);
  column->setSpacing(2);
  QLabel *reason = settingsLabel(outboxWaitingReasonText(bn), kitTextTheme().bodySmall, 600, ColorToken::fgMuted, box, true);
  reason->setObjectName(QStringLiteral("failed-sync-waiting-reason-%1").arg(holderId));
  column->addWidget(reason);
  // A sale of many lines waits with all of them: a few are named, the rest counted.
  constexpr int kNamed = 3;
  for (int i = 0; i < rows.size() && i < kNamed; ++i) {
    QLabel *line = settingsElidedLabel(QStringLiteral("↳ ") + rows[i]->kind + QStringLiteral(" · ") + rowTime(rows[i]->createdAt, bn),
                                       kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box);
    line->setObjectName(QStringLiteral("waiting-sync-row-%1").arg(rows[i]->id));
    column->addWidget(line);
  }
  // With five waiting rows, three are named and the line says 2 more; with exactly three there is
  // no such line.
  if (rows.size() > kNamed) {
    const QString more = trEnBn(bn, QStringLiteral("and %1 more"), QStringLiteral("এবং আরও %1টি"))
                             .arg(toBengaliDigits(QString::number(rows.size() - kNamed), bn));
    column->addWidget(settingsLabel(more, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box, true));
  }
  return box;
}

// Coloured by the page's one style sheet (rowStyleSheet): a sheet of its own per row widget made every
// rebuild several times slower.
QFrame *divider(QWidget *parent) {
  // The property is what the selector in rowStyleSheet() matches, so its name must be the same in
  // both places.
  auto *line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setProperty("diagnosticsDivider", true);
  return line;
}

// Bound once to the content widget in build(), and so reaches rows made later beneath it. The
// diagnosticsTone values are set on the Retry and Discard buttons in failedRow().
QString rowStyleSheet(const ViraroziColors &colors) {
  return QStringLiteral("QFrame[diagnosticsDivider=\"true\"] { background: %1; border: none; }"
                        "QPushButton[diagnosticsTone=\"accent\"] { color: %2; }"
                        "QPushButton[diagnosticsTone=\"danger\"] { color: %3; }")
      .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::accent), cssTextColor(colors, ColorToken::danger));
}

// `first` and `second` stacked in one box, which takes both.
QWidget *stacked(QWidget *first, QWidget *second, QWidget *parent) {
  // The filler gets one widget per index, so a header or a divider has to be joined with its row.
  // Without margins or spacing the pair looks like two separate widgets in the list.
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  first->setParent(box);
  second->setParent(box);
  column->addWidget(first);
  column->addWidget(second);
  return box;
}

// A row that follows another row of its list, under a divider line.
QWidget *withDivider(QWidget *row, QWidget *parent) { return stacked(divider(parent), row, parent); }

// A section's header over its first row (or its empty line).
QWidget *underHeader(QWidget *header, QWidget *first, QWidget *parent) { return stacked(header, first, parent); }

QLabel *iconLabel(const QString &name, ColorToken tone, int side, QWidget *parent) {
  auto *icon = new QLabel(parent);
  icon->setPixmap(themedIcon(name, tone, parent).pixmap(side, side));
  icon->setFixedSize(side, side);
  return icon;
}

// Shared by the crash rows and the detail sheet. The object name differs by state, so the state
// can be told without reading the translated text.
QWidget *uploadBadge(bool uploaded, bool bn, QWidget *parent) {
  auto *badge = new QWidget(parent);
  badge->setObjectName(uploaded ? QStringLiteral("diagnostics-badge-uploaded") : QStringLiteral("diagnostics-badge-pending"));
  auto *column = new QVBoxLayout(badge);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  const ColorToken tone = uploaded ? ColorToken::success : ColorToken::fgMuted;
  column->addWidget(iconLabel(uploaded ? QStringLiteral("check-circle") : QStringLiteral("clock"), tone, 18, badge), 0, Qt::AlignHCenter);
  // A copy, so the smaller size applies to this badge only.
  TextStyle small = kitTextTheme().labelSmall;
  small.size = 11;
  column->addWidget(settingsLabel(uploaded ? trEnBn(bn, QStringLiteral("Uploaded"), QStringLiteral("আপলোডেড"))
                                           : trEnBn(bn, QStringLiteral("Pending"), QStringLiteral("বাকি")),
                                  small, std::nullopt, tone, badge),
                    0, Qt::AlignHCenter);
  return badge;
}

QLabel *sectionHeader(const QString &text, const QString &key, QWidget *parent) {
  QLabel *label = settingsLabel(text, kitTextTheme().titleSmall, 600, ColorToken::fg, parent);
  label->setObjectName(key);
  label->setContentsMargins(4, 12, 4, 4);
  return label;
}

// A crash row: the whole row opens the detail.
class DiagnosticsCrashRow final : public QFrame {
 public:
  // Strong focus lets the row be reached with Tab as well as by click, which the key handling
  // below relies on.
  DiagnosticsCrashRow(std::function<void()> onTap, QWidget *parent) : QFrame(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // Acts on release and only inside the row, so pressing and then dragging off the row cancels the
  // tap.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  // Return, Enter and Space act like a tap and end here. Other keys go on to the base class, so F5
  // can still reach the page.
  void keyPressEvent(QKeyEvent *event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
      onTap_();
      return;
    }
    QFrame::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace diagnostics_detail

using namespace diagnostics_detail;

// Without a line break the whole message is the first line. "Bad state\n#0 main" gives "Bad
// state"; a message that begins with a line break gives an empty text, for which crashRow() shows
// a placeholder.
QString diagnosticsCrashFirstLine(const QString &message) {
  const qsizetype end = message.indexOf(QLatin1Char('\n'));
  return (end < 0 ? message : message.left(end)).trimmed();
}

// The text of the detail sheet and of the clipboard. Message "Boom", library "ui" and trace "#0 a"
// give "Boom", "library: ui", a blank line and "#0 a", each on its own line.
QString diagnosticsCrashBody(const CrashLogEntry &entry) {
  QString body = entry.message + QLatin1Char('\n');
  if (entry.library && !entry.library->isEmpty()) body += QStringLiteral("library: ") + *entry.library + QLatin1Char('\n');
  if (!entry.stacktrace.isEmpty()) body += QLatin1Char('\n') + entry.stacktrace;
  // Cuts blanks and line breaks at the end only, so the indentation of a trace stays. With a
  // message alone this removes the line break added above, and a body of nothing but blanks
  // becomes empty.
  qsizetype end = body.size();
  while (end > 0 && body.at(end - 1).isSpace()) --end;
  return body.left(end);
}

// The frame is built before the watchers are set, so that their rebuild() finds list_ and filler_
// in place.
DiagnosticsScreen::DiagnosticsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("diagnostics-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  build(isBengaliContext(parent ? parent : this));
  // The rows on screen are copies from the last rebuild(). When the database or the API client is
  // replaced they may no longer match, so they are read again.
  onSettingsChange(this, container_, appDatabaseProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, apiClientProvider, [this] { rebuild(); });
  // A language switched while the page is open: it is made again in it, its rows read again from this device.
  watchLocale(this, [this] {
    // A notification that leaves the language as it was must not tear down the page, which would
    // also lose the scroll position.
    if (isBengaliContext(this) == bn_) return;
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Deleting the widgets leaves list_, filler_, upload_ and spinner_ pointing at nothing until
    // build() sets them again, so nothing that uses them may come between.
    while (QLayoutItem *item = outer->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    build(isBengaliContext(this));
  });
}

// Expects the outer layout to be empty. Sets every widget pointer the other methods use and keeps
// the language for the comparison in the locale watcher.
void DiagnosticsScreen::build(bool bn) {
  bn_ = bn;
  auto *outer = static_cast<QVBoxLayout *>(layout());
  QToolButton *back = settingsBackButton(router_, QStringLiteral("diagnostics-back"), this);
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("diagnostics-refresh"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  refresh->setAutoRaise(true);
  refresh->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(refresh, &QToolButton::clicked, this, [this] { rebuild(); });
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Diagnostics"), QStringLiteral("ডায়াগনস্টিকস")), QString(),
                                          {refresh}, back, this));

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("diagnostics-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page's own background shows through: the viewport's default is light in either theme.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("diagnostics-content"));
  bindStyleSheet(content, rowStyleSheet);
  auto *contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(16, 12, 16, 16);
  contentColumn->setSpacing(0);
  // Stands outside list_, so rebuild() leaves it in place.
  contentColumn->addWidget(new AppInfoCard(container_, bn, content));
  // A child of the scroll area, so it goes away with it when the page is made again in another
  // language.
  filler_ = new LazyRowFiller(scroll);
  // A layout without a widget of its own. Once nested below, its parentWidget() is the content
  // widget, which rebuild() uses as the parent of the rows.
  list_ = new QVBoxLayout;
  list_->setSpacing(0);
  contentColumn->addLayout(list_);
  // Takes the spare height, so a short list stays at the top instead of being spread out.
  contentColumn->addStretch(1);
  scroll->setWidget(content);
  // Only the scroll area stretches, so the upload bar keeps its height and stays in view below the
  // list.
  outer->addWidget(scroll, 1);

  auto *bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("diagnostics-upload-bar"));
  bar->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(bar, [](const ViraroziColors &colors) {
    return QStringLiteral("#diagnostics-upload-bar { background: %1; border-top: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *barColumn = new QVBoxLayout(bar);
  barColumn->setContentsMargins(16, 12, 16, 12);
  barColumn->setSpacing(4);
  barColumn->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Send diagnostic logs to support"), QStringLiteral("সাপোর্টে ডায়াগনস্টিক লগ পাঠান")),
                                     kitTextTheme().titleSmall, 600, ColorToken::fg, bar, true));
  barColumn->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Includes recent error logs from this device only — no sales or customer data."),
                                            QStringLiteral("শুধু এই ডিভাইসের সাম্প্রতিক এরর লগ পাঠানো হয় — কোনো বিক্রয় বা গ্রাহকের তথ্য নয়।")),
                                     kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, bar, true));
  upload_ = new QPushButton(trEnBn(bn, QStringLiteral("Upload now"), QStringLiteral("এখন আপলোড করুন")), bar);
  upload_->setObjectName(QStringLiteral("diagnostics-upload-now"));
  upload_->setProperty("variant", QStringLiteral("filled"));
  upload_->setAutoDefault(false);
  upload_->setMinimumHeight(48);
  // A layout on the button itself, which puts the spinner at its left edge, where the icon is
  // otherwise.
  auto *uploadRow = new QHBoxLayout(upload_);
  uploadRow->setContentsMargins(14, 0, 0, 0);
  spinner_ = new ButtonSpinner(16, std::nullopt, upload_);
  spinner_->setObjectName(QStringLiteral("diagnostics-upload-spinner"));
  uploadRow->addWidget(spinner_, 0, Qt::AlignVCenter);
  uploadRow->addStretch(1);
  connect(upload_, &QPushButton::clicked, this, [this] { fireAndForget(uploadNow(), QStringLiteral("diagnostics.upload_now")); });
  barColumn->addWidget(upload_);
  outer->addWidget(bar);
  // Not just for the first look: after a language switch during an upload, uploading_ is still
  // true and the new button must start out disabled with its spinner on.
  renderUploadButton();
  // Last, because it needs both list_ and filler_.
  rebuild();
}

// F5 does the same as the refresh button and is not passed on.
void DiagnosticsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    rebuild();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Derives the button's look from uploading_ alone, so it has to be called after each change of
// that flag. The icon is taken away while the spinner is shown in its place.
void DiagnosticsScreen::renderUploadButton() {
  upload_->setEnabled(!uploading_);
  spinner_->setVisible(uploading_);
  upload_->setIcon(uploading_ ? QIcon() : themedIcon(QStringLiteral("upload"), ColorToken::accentFg, upload_));
}

// A missing repository and a failed read both give an empty list, so the rest of the page, with
// its failed sync rows, still opens.
std::vector<CrashLogEntry> DiagnosticsScreen::loadCrashes() const {
  try {
    const std::shared_ptr<CrashLogRepository> repository = container_.read(crashLogRepositoryProvider);
    if (!repository) return {};
    return repository->recent();
  } catch (const std::exception &) {
    return {};
  }
}

// Reads everything again and starts the list over. No row is updated in place, so an action on a
// row ends with a call to this.
void DiagnosticsScreen::rebuild() {
  const bool bn = isBengaliContext(this);
  QWidget *host = list_->parentWidget();
  // Stops the filler before its widgets are cleared, so it holds no function or count that belongs
  // to the old rows.
  filler_->reset(0, {});
  clearSettingsLayout(list_);
  // Read together and kept as members, since makeItem() uses them later, whenever a row scrolls
  // into view.
  failed_ = failedSyncRows(container_);
  waiting_ = waitingSyncRows(container_);
  crashes_ = loadCrashes();
  // The page as one run of items, made as they come into view: the failed rows (the first under its header,
  // or the header over the line saying there are none), the crash rows (the first under its header, or the
  // header over the empty state) and the Clear button. A header travels with the row below it, so that no
  // item is much shorter than a row and the rows made fill about one view.
  const int failedItems = std::max<int>(1, int(failed_.size()));
  // Three failed rows and two crashes make 3 + 3 = 6 items: 0 to 2 failed, 3 and 4 crashes, 5 the
  // Clear button. With nothing to show there are 1 + 1 = 2, the two empty notes, and no Clear
  // button.
  const int crashItems = crashes_.empty() ? 1 : int(crashes_.size()) + 1;
  QPointer<DiagnosticsScreen> self(this);
  filler_->reset(failedItems + crashItems, [self, host, bn, failedItems](int index) -> QWidget * {
    // The filler is to be given a widget in any case, so an empty one stands in when the page is
    // gone.
    if (!self) return new QWidget(host);
    QWidget *made = self->makeItem(index, failedItems, bn, host);
    // Added at the end, so the items appear in the order in which the filler asks for them.
    self->list_->addWidget(made);
    return made;
  });
}

// Maps an index from rebuild() to its widget. failedItems must be the count rebuild() worked out,
// as it marks where the crash section begins.
QWidget *DiagnosticsScreen::makeItem(int index, int failedItems, bool bn, QWidget *host) {
  if (index < failedItems) {
    // An index above 0 occurs in this section only when there are at least two failed rows, so the
    // access is in range.
    if (index > 0) return withDivider(failedRow(failed_.at(index), bn, host), host);
    QLabel *header = sectionHeader(trEnBn(bn, QStringLiteral("Failed sync (%1)"), QStringLiteral("ব্যর্থ সিঙ্ক (%1)")).arg(failed_.size()),
                                   QStringLiteral("diagnostics-failed-sync-header"), host);
    if (!failed_.isEmpty()) return underHeader(header, failedRow(failed_.at(0), bn, host), host);
    QLabel *none = settingsLabel(trEnBn(bn, QStringLiteral("No changes have failed to sync."), QStringLiteral("কোনো পরিবর্তন সিঙ্ক-ব্যর্থ হয়নি।")),
                                 kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, host, true);
    none->setObjectName(QStringLiteral("diagnostics-no-failed-sync"));
    none->setContentsMargins(4, 4, 4, 8);
    return underHeader(header, none, host);
  }
  // Position within the crash section: with three failed items, index 3 is crash 0. A position
  // equal to the number of crashes is the Clear button.
  const int crash = index - failedItems;
  if (crash > 0 && crash < int(crashes_.size())) return withDivider(crashRow(crashes_[std::size_t(crash)], bn, host), host);
  if (crash == 0) {
    QLabel *header = sectionHeader(trEnBn(bn, QStringLiteral("Recent crash logs"), QStringLiteral("সাম্প্রতিক ক্র্যাশ লগ")),
                                   QStringLiteral("diagnostics-crash-header"), host);
    // With no crashes this section has just this one item, so the Clear button below is never
    // reached.
    if (!crashes_.empty()) return underHeader(header, crashRow(crashes_.front(), bn, host), host);
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("check-circle");
    setup.title = trEnBn(bn, QStringLiteral("No crashes recorded"), QStringLiteral("কোনো ক্র্যাশ নেই"));
    setup.message = trEnBn(bn, QStringLiteral("No recent crashes have been logged on this device."),
                           QStringLiteral("এই ডিভাইসে সাম্প্রতিক কোনো ক্র্যাশ লগ হয়নি।"));
    setup.tone = EmptyTone::neutral;
    auto *empty = new EmptyState(setup, host);
    empty->setObjectName(QStringLiteral("diagnostics-no-crashes"));
    return underHeader(header, empty, host);
  }
  // Reached only one place past the last crash row, so there is at least one record to clear.
  auto *footer = new QWidget(host);
  auto *column = new QVBoxLayout(footer);
  column->setContentsMargins(0, 12, 0, 0);
  auto *clear = new QPushButton(trEnBn(bn, QStringLiteral("Clear log"), QStringLiteral("লগ মুছুন")), footer);
  clear->setObjectName(QStringLiteral("diagnostics-clear-log"));
  clear->setProperty("variant", QStringLiteral("outlined"));
  clear->setAutoDefault(false);
  clear->setMinimumHeight(44);
  connect(clear, &QPushButton::clicked, this, [this] { fireAndForget(confirmClearCrashLog(), QStringLiteral("diagnostics.clear_log")); });
  column->addWidget(clear);
  return footer;
}

// One failed change: the reason, what it concerns, its kind and time, the later steps waiting for
// it, and the actions. The optional parts are added only when they have something to show.
QWidget *DiagnosticsScreen::failedRow(const OutboxRecord &record, bool bn, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("failed-sync-row-%1").arg(record.id));
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(4, 8, 4, 4);
  column->setSpacing(4);
  auto *tile = new QHBoxLayout;
  tile->setSpacing(12);
  tile->addWidget(iconLabel(QStringLiteral("exclamation-triangle"), ColorToken::danger, 22, row), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  const QString lastError = record.lastError.value_or(QString()).trimmed();
  const QString key = outboxRejectKey(lastError);
  // Two ways lead to the raw text: the error has no known key, or the key has no translation.
  // Either way the user sees what was recorded instead of nothing.
  const std::optional<QString> known = key.isEmpty() ? std::nullopt : textForKey(key, bn);
  QLabel *title = nullptr;
  if (known) {
    title = settingsLabel(*known, kitTextTheme().bodyMedium, 600, ColorToken::fg, row, true);
    title->setProperty("reasonStyle", QStringLiteral("known"));
  } else {
    title = settingsLabel(lastError.isEmpty() ? trEnBn(bn, QStringLiteral("(no reason recorded)"), QStringLiteral("(কারণ নেই)")) : lastError,
                          kitTextTheme().bodyMedium, std::nullopt, ColorToken::fg, row, true);
    // Set before the height limit below, which is worked out from the title's actual font.
    title->setFont(monoFont());
    title->setProperty("reasonStyle", QStringLiteral("raw"));
  }
  title->setObjectName(QStringLiteral("failed-sync-title-%1").arg(record.id));
  // Two lines at most: a long server text is cut, the whole of it stays in the tooltip.
  title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 2);
  title->setToolTip(title->text());
  texts->addWidget(title);
  // Empty when the error names no subject, and then no line is added.
  const QStringList subjects = outboxRejectSubjectLines(lastError, bn);
  for (int i = 0; i < subjects.size(); ++i) {
    QLabel *subject = settingsLabel(subjects[i], kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, row, true);
    subject->setObjectName(QStringLiteral("failed-sync-subject-%1-%2").arg(record.id).arg(i));
    texts->addWidget(subject);
  }
  QLabel *meta = settingsElidedLabel(record.kind + QStringLiteral(" · ") + rowTime(record.createdAt, bn), kitTextTheme().bodySmall,
                                     std::nullopt, ColorToken::fgMuted, row);
  meta->setObjectName(QStringLiteral("failed-sync-meta-%1").arg(record.id));
  texts->addWidget(meta);
  tile->addLayout(texts, 1);
  column->addLayout(tile);
  if (QWidget *waiting = waitingUnder(record.id, waiting_, bn, row)) column->addWidget(waiting);
  // The notice takes the router by reference, so it is made only while there is one.
  if (router_) {
    if (const std::optional<UnitIdentityConflict> conflict = UnitIdentityConflict::fromDetails(outboxRejectDetails(lastError))) {
      auto *notice = new UnitConflictNotice(container_, *router_, *conflict, bn, row);
      notice->setObjectName(QStringLiteral("failed-sync-conflict-%1").arg(record.id));
      column->addWidget(notice);
    }
  }
  auto *actions = new QHBoxLayout;
  actions->addStretch(1);
  // Copied, because the record refers into failed_, which a rebuild replaces, while the handlers
  // run later. asksForPin is copied for the same reason.
  const qint64 id = record.id;
  auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), row);
  retry->setObjectName(QStringLiteral("failed-sync-retry-%1").arg(id));
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setAutoDefault(false);
  retry->setMinimumHeight(48);
  retry->setProperty("diagnosticsTone", QStringLiteral("accent"));
  const bool asksForPin = record.asksForPin;
  connect(retry, &QPushButton::clicked, this,
          [this, id, asksForPin] { fireAndForget(retryFailed(id, asksForPin), QStringLiteral("diagnostics.retry")); });
  actions->addWidget(retry);
  // A row the drain still retries, or one a push carries, may yet reach the server: it is not offered for
  // discarding until it stops. Discarding is for owners and admins.
  if (record.discardable && mayDiscardQueuedChanges(container_)) {
    // The role is looked up when the row is drawn and may change before the click. discardFailed()
    // therefore also handles a notAllowed outcome.
    auto *discard = new QPushButton(trEnBn(bn, QStringLiteral("Discard"), QStringLiteral("বাদ দিন")), row);
    discard->setObjectName(QStringLiteral("failed-sync-discard-%1").arg(id));
    discard->setProperty("variant", QStringLiteral("text"));
    discard->setAutoDefault(false);
    discard->setMinimumHeight(48);
    discard->setProperty("diagnosticsTone", QStringLiteral("danger"));
    connect(discard, &QPushButton::clicked, this, [this, id] { fireAndForget(discardFailed(id), QStringLiteral("diagnostics.discard")); });
    actions->addWidget(discard);
  }
  column->addLayout(actions);
  return row;
}

// One crash record as a tappable row; the full text is left to openDetail().
QWidget *DiagnosticsScreen::crashRow(const CrashLogEntry &entry, bool bn, QWidget *parent) {
  QPointer<DiagnosticsScreen> self(this);
  // The handler keeps its own copy of the entry, so it does not depend on crashes_, which the next
  // rebuild overwrites.
  auto *row = new DiagnosticsCrashRow([self, entry] {
    if (self) fireAndForget(self->openDetail(entry), QStringLiteral("diagnostics.open_detail"));
  }, parent);
  row->setObjectName(QStringLiteral("crash-row-%1").arg(entry.id));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(4, 10, 4, 10);
  line->setSpacing(12);
  // Only the exact severity "fatal" gets the red octagon; any other value is shown as a warning.
  const bool fatal = entry.severity == QLatin1String("fatal");
  QLabel *icon = iconLabel(fatal ? QStringLiteral("exclamation-octagon") : QStringLiteral("exclamation-triangle"),
                           fatal ? ColorToken::danger : ColorToken::fgMuted, 22, row);
  icon->setObjectName(fatal ? QStringLiteral("crash-icon-fatal") : QStringLiteral("crash-icon-warning"));
  line->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  const QString first = diagnosticsCrashFirstLine(entry.message);
  QLabel *title = settingsLabel(first.isEmpty() ? trEnBn(bn, QStringLiteral("(no message)"), QStringLiteral("(বার্তা নেই)")) : first,
                                kitTextTheme().bodyMedium, 600, ColorToken::fg, row, true);
  title->setObjectName(QStringLiteral("crash-title-%1").arg(entry.id));
  // At most two lines of text; the complete message is in the detail sheet.
  title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 2);
  texts->addWidget(title);
  texts->addWidget(settingsElidedLabel(entry.source + QStringLiteral(" · ") + rowTime(entry.ts, bn), kitTextTheme().bodySmall,
                                       std::nullopt, ColorToken::fgMuted, row));
  line->addLayout(texts, 1);
  line->addWidget(uploadBadge(entry.isUploaded(), bn, row), 0, Qt::AlignVCenter);
  return row;
}

// Takes the entry by value: a coroutine is suspended while the sheet is open, and a reference to
// the caller's entry might not last that long.
QCoro::Task<void> DiagnosticsScreen::openDetail(CrashLogEntry entry) {
  const QString body = diagnosticsCrashBody(entry);
  // The text box may take up to half of the usable screen height, or 400 pixels where no screen is
  // known.
  const int maxBox = screen() ? screen()->availableGeometry().height() / 2 : 400;
  // Captures copies only and not the page, so building the content does not depend on the page's
  // lists.
  ModalContentBuilder<bool> build = [entry, body, maxBox](ModalRoute<bool> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("diagnostics-crash-detail"));
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    TextStyle heading = kitTextTheme().titleMedium;
    heading.size = 16;
    header->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Crash detail"), QStringLiteral("ক্র্যাশ বিবরণ")), heading, 700, ColorToken::fg, panel), 1);
    header->addWidget(uploadBadge(entry.isUploaded(), bn, panel));
    column->addLayout(header);
    QLabel *where = settingsLabel(entry.source + QStringLiteral(" · ") + entry.platform + QStringLiteral(" · ") + entry.appVersion,
                                  kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, panel, true);
    where->setObjectName(QStringLiteral("diagnostics-crash-origin"));
    column->addWidget(where);
    auto *text = new QPlainTextEdit(body, panel);
    text->setObjectName(QStringLiteral("diagnostics-crash-body"));
    text->setReadOnly(true);
    text->setFont(monoFont());
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // For a plain text edit, the document height is counted in lines, not pixels, hence the
    // multiplication. Ten lines at 15 pixels give (10 + 1) * 15 + 16 = 181; the extra line and the
    // 16 pixels leave room for padding and border.
    const int wanted = static_cast<int>(text->document()->size().height() + 1) * QFontMetrics(text->font()).lineSpacing() + 16;
    // The upper bound is raised to at least 80 because std::clamp needs it to be no less than the
    // lower one: a usable height of 100 would give 50. Longer text scrolls inside the box.
    text->setFixedHeight(std::clamp(wanted, 80, std::max(80, maxBox)));
    bindStyleSheet(text, [](const ViraroziColors &colors) {
      return QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 6px; }")
          .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
    });
    column->addWidget(text);
    auto *copy = new QPushButton(trEnBn(bn, QStringLiteral("Copy"), QStringLiteral("কপি করুন")), panel);
    copy->setObjectName(QStringLiteral("diagnostics-copy"));
    copy->setProperty("variant", QStringLiteral("outlined"));
    copy->setAutoDefault(false);
    copy->setMinimumHeight(48);
    // Bound to the panel, so the connection ends with the sheet.
    QObject::connect(copy, &QPushButton::clicked, panel, [panel, body, bn] {
      QGuiApplication::clipboard()->setText(body);
      settingsSnack(panel, trEnBn(bn, QStringLiteral("Copied to clipboard"), QStringLiteral("ক্লিপবোর্ডে কপি হয়েছে")));
    });
    column->addWidget(copy);
    return panel;
  };
  // Waits until the sheet closes; its result has no meaning here and is dropped.
  co_await showAppModalSheet<bool>(this, std::move(build));
}

// Sends the waiting crash reports and says how it went. The outcome is dropped if the page is
// closed meanwhile.
QCoro::Task<void> DiagnosticsScreen::uploadNow() {
  if (uploading_) co_return;
  QPointer<DiagnosticsScreen> self(this);
  // Set before the first wait, so that a second start during the upload ends at the check above.
  uploading_ = true;
  renderUploadButton();
  const CrashUploadOutcome outcome = co_await uploadCrashReportsNow(container_);
  if (!self) co_return;
  const int uploaded = outcome.uploaded;
  const bool waiting = outcome.stillWaiting;
  uploading_ = false;
  renderUploadButton();
  // The badges of the rows may have changed from pending to uploaded.
  rebuild();
  const bool bn = isBengaliContext(this);
  QString message;
  // Any success is reported first: two sent with others still waiting says 2 uploaded. The failure
  // text appears only when none went through and some still wait; none sent and none waiting means
  // there was nothing new.
  if (uploaded >= 1) {
    message = trEnBn(bn, QStringLiteral("Uploaded %1 crash report(s)"), QStringLiteral("%1 টি ক্র্যাশ আপলোড হয়েছে")).arg(uploaded);
  } else if (waiting) {
    message = trEnBn(bn, QStringLiteral("Upload failed — check connection and try again"),
                     QStringLiteral("আপলোড ব্যর্থ — সংযোগ পরীক্ষা করে আবার চেষ্টা করুন"));
  } else {
    message = trEnBn(bn, QStringLiteral("Nothing new to upload"), QStringLiteral("আপলোড করার মতো নতুন কিছু নেই"));
  }
  settingsSnack(this, message);
}

// Deletes all crash records after a confirmation that warns about those not yet uploaded.
QCoro::Task<void> DiagnosticsScreen::confirmClearCrashLog() {
  QPointer<DiagnosticsScreen> self(this);
  const bool bn = isBengaliContext(this);
  SettingsConfirm setup;
  setup.title = trEnBn(bn, QStringLiteral("Clear the crash log?"), QStringLiteral("ক্র্যাশ লগ মুছবেন?"));
  setup.message = trEnBn(bn, QStringLiteral("Records not yet uploaded will be deleted too."), QStringLiteral("আপলোড না-হওয়া রেকর্ডও মুছে যাবে।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন"));
  setup.confirmKey = QStringLiteral("diagnostics-clear-confirm");
  const bool yes = co_await askSettingsConfirm(this, setup);
  // Cancelling leaves the log as it is. The page is checked as well, since it may have been closed
  // while the question was open.
  if (!yes || !self) co_return;
  try {
    if (const std::shared_ptr<CrashLogRepository> repository = container_.read(crashLogRepositoryProvider)) repository->clear();
  } catch (const std::exception &failure) {
    // The records stay, and so does the list that shows them.
    settingsSnack(this, trEnBn(bn, QStringLiteral("Could not clear the crash log (%1). The records are kept."),
                               QStringLiteral("ক্র্যাশ লগ মোছা যায়নি (%1)। রেকর্ডগুলো রয়ে গেছে।"))
                            .arg(QString::fromUtf8(failure.what())));
  }
  // Runs after a failure too, so the list shows what is really stored.
  rebuild();
}

// Puts one failed change back in the queue. It takes the row's id and not the record, since the
// list may be read again while the PIN dialog is open.
QCoro::Task<void> DiagnosticsScreen::retryFailed(qint64 rowId, bool asksForPin) {
  QPointer<DiagnosticsScreen> self(this);
  // A row whose manager's PIN was not kept is sent again only with a PIN typed now.
  std::optional<ManagerPinResult> pin;
  if (asksForPin) {
    const bool bn = isBengaliContext(this);
    ManagerPinOptions options;
    options.hint = trEnBn(bn, QStringLiteral("The manager's PIN is not kept on this device. Type it again to send this change."),
                          QStringLiteral("ম্যানেজারের পিন এই ডিভাইসে রাখা হয় না। পরিবর্তনটি পাঠাতে আবার পিন দিন।"));
    options.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    // A dismissed dialog gives no PIN, and the row then stays as it was.
    pin = co_await showManagerPinDialog(this, &container_, trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")),
                                        options);
    if (!self || !pin) co_return;
  }
  // The PIN is passed on only for rows that asked for one; the others send nothing in its place.
  const std::optional<bool> requeued =
      co_await retryFailedSyncRow(container_, rowId, pin ? std::optional<QString>(pin->pin) : std::nullopt);
  // An empty result ends without a message or a recount. It differs from false, which is reported
  // below as not requeued.
  if (!requeued || !self) co_return;
  const bool changed = *requeued;
  recountSyncHealth();
  const bool bn = isBengaliContext(this);
  settingsSnack(this, changed ? trEnBn(bn, QStringLiteral("Queued for retry"), QStringLiteral("পুনরায় চেষ্টার জন্য সারিবদ্ধ"))
                              : trEnBn(bn, QStringLiteral("Could not requeue"), QStringLiteral("সারিবদ্ধ করা যায়নি")));
}

// Deletes one queued change for good, after asking. Nothing is touched before the user has agreed.
QCoro::Task<void> DiagnosticsScreen::discardFailed(qint64 rowId) {
  QPointer<DiagnosticsScreen> self(this);
  const bool bn = isBengaliContext(this);
  SettingsConfirm setup;
  setup.title = trEnBn(bn, QStringLiteral("Discard this change?"), QStringLiteral("পরিবর্তনটি বাদ দেবেন?"));
  setup.message = trEnBn(bn, QStringLiteral("This change is deleted permanently and will never sync. Only do this if the server will never accept it."),
                         QStringLiteral("এই পরিবর্তনটি স্থায়ীভাবে মুছে যাবে এবং আর সিঙ্ক করা হবে না। এটি শুধু তখনই করুন যখন সার্ভার এটি কখনো গ্রহণ করবে না।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Discard"), QStringLiteral("বাদ দিন"));
  setup.confirmKey = QStringLiteral("diagnostics-discard-confirm");
  setup.danger = true;
  const bool yes = co_await askSettingsConfirm(this, setup);
  if (!yes || !self) co_return;
  // The cautious starting value: unless the call reports otherwise, and also when it throws, the
  // user is told that the change was not discarded.
  OutboxDiscardOutcome outcome = OutboxDiscardOutcome::kept;
  try {
    outcome = discardQueuedChange(container_, rowId);
  } catch (const std::exception &) {
    outcome = OutboxDiscardOutcome::kept;
  }
  // Done for every outcome: even when nothing was discarded, the row on screen may be out of date.
  recountSyncHealth();
  switch (outcome) {
    case OutboxDiscardOutcome::discarded:
      settingsSnack(this, trEnBn(bn, QStringLiteral("Change discarded"), QStringLiteral("পরিবর্তনটি বাদ দেওয়া হয়েছে")));
      break;
    case OutboxDiscardOutcome::notAllowed:
      settingsSnack(this, trEnBn(bn, QStringLiteral("Only an owner or admin can discard a change."),
                                 QStringLiteral("শুধু মালিক বা অ্যাডমিন কোনো পরিবর্তন বাদ দিতে পারেন।")));
      break;
    case OutboxDiscardOutcome::kept:
      settingsSnack(this, trEnBn(bn, QStringLiteral("Could not discard"), QStringLiteral("বাদ দেওয়া যায়নি")));
      break;
  }
}

// Raising the number makes it a new value, which tells those watching the provider to count again.
// The rebuild is tied to the page, so it is dropped if the page is destroyed first.
void DiagnosticsScreen::recountSyncHealth() {
  container_.update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  // On the next turn: the row being rebuilt may hold the button whose click is still being delivered.
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

}  // namespace tavro
