/*
 * Shows a sheet in which the user picks a server prescription, or types its id, and has its image
 * read into suggested medicine lines. loadList fills the picker, and a tap on a row, the run
 * button, Return in the id field and the retry button all lead to runId. Both coroutines change
 * the shared state first and then call the show and refresh methods, which rebuild their part of
 * the sheet from that state alone. While a reading runs, reading_ blocks a second one and disables
 * the rows and the button. What was read leaves the sheet only through the clipboard.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_ocr_sheet_p.h"

#include "tavrolinde_mobile/src/widgets/rx_common_p.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace rx_ocr_sheet_detail {

// The pixmap is drawn once, at creation, in a fixed square of the given side. A changed tone needs
// a new label, which the rebuilding show methods make anyway.
QLabel *iconLabel(const QString &icon, ColorToken tone, int side, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(side, side));
  label->setFixedSize(side, side);
  return label;
}

// Maps the server's status to a text and a pair of colours. The comparison is exact and
// case-sensitive, and any other value, the empty one included, is shown as pending.
TokenPill *statusChip(const QString &status, bool bn, QWidget *parent) {
  auto *chip = new TokenPill(parent);
  chip->setObjectName(QStringLiteral("rx-ocr-status-chip"));
  if (status == QLatin1String("validated")) {
    chip->setText(trEnBn(bn, QStringLiteral("Validated"), QStringLiteral("যাচাইকৃত")));
    chip->setLook({QString(), ColorToken::infoStrong, ColorToken::infoSubtle});
  } else if (status == QLatin1String("dispensed")) {
    chip->setText(trEnBn(bn, QStringLiteral("Dispensed"), QStringLiteral("বিতরণ হয়েছে")));
    chip->setLook({QString(), ColorToken::successStrong, ColorToken::successSubtle});
  } else if (status == QLatin1String("voided")) {
    chip->setText(trEnBn(bn, QStringLiteral("Voided"), QStringLiteral("বাতিল")));
    chip->setLook({QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  } else if (status == QLatin1String("expired")) {
    chip->setText(trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")));
    chip->setLook({QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle});
  } else {
    chip->setText(trEnBn(bn, QStringLiteral("Pending"), QStringLiteral("অপেক্ষমাণ")));
    chip->setLook({QString(), ColorToken::accentStrong, ColorToken::accentSubtle});
  }
  return chip;
}

// Pills laid out in rows that wrap at the width given.
class RxChipFlow final : public QWidget {
 public:
  // Creates one pill per text as a child of this widget. They get no position here; that comes
  // with the first resizeEvent.
  RxChipFlow(const QStringList &texts, QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (const QString &text : texts) {
      auto *chip = new TokenPill(this);
      chip->setObjectName(QStringLiteral("rx-ocr-candidate"));
      chip->setText(text);
      chip->setLook({QString(), ColorToken::fg, ColorToken::surfaceSunken});
      chips_.append(chip);
    }
  }
  bool hasHeightForWidth() const override { return true; }
  // Measures without moving anything, so the layout can ask for the height at several widths
  // before it settles on one.
  int heightForWidth(int width) const override { return place(width, false); }
  // Assumes a width of 300 for the preferred size, since the height depends on a width not known
  // yet. The minimum does the same with 80, where more rows make it taller.
  QSize sizeHint() const override { return {300, place(300, false)}; }
  QSize minimumSizeHint() const override { return {80, place(80, false)}; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    place(width(), true);
  }

 private:
  // Walks the pills from left to right with gaps of 6 and returns the height used; apply decides
  // whether they are moved as well. Measuring and placing share this one walk, so the height
  // promised to the layout fits the rows drawn. At width 200, pills 90, 80 and 60 wide and 24 high
  // put the first two at x 0 and 96; the third would end at 242, so it starts a new row at y 30,
  // and the height is 54.
  int place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (TokenPill *chip : chips_) {
      const QSize hint = chip->sizeHint();
      // A pill wider than the space is cut to the full width, so one of 300 in a width of 200
      // becomes 200. The lower bound of 1 keeps the width positive when the space is zero.
      const int w = std::min(hint.width(), std::max(1, width));
      // The first pill of a row stays where it is even when it does not fit; wrapping it would
      // only leave an empty row above.
      if (x > 0 && x + w > width) {
        x = 0;
        y += rowHeight + 6;
        rowHeight = 0;
      }
      if (apply) chip->setGeometry(x, y, w, hint.height());
      x += w + 6;
      rowHeight = std::max(rowHeight, hint.height());
    }
    // The last row adds no gap below itself, and a flow without pills takes no height.
    return chips_.isEmpty() ? 0 : y + rowHeight;
  }

  QList<TokenPill *> chips_;
};

}  // namespace rx_ocr_sheet_detail

namespace rosd = rx_ocr_sheet_detail;

// Finishes when the sheet closes, and drops the modal's bool answer. The container is captured by
// reference and used by later loads and readings, so it must outlive the sheet.
QCoro::Task<void> showRxOcrSheet(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new RxOcrSheet(container, &route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 620;
  options.scrollableContent = true;
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

// Builds the fixed parts from top to bottom: title, notice, picker panel, id field, run button and
// an empty outcome area. The picker and the outcome are only shells that showPicker and
// showOutcome fill again and again. The language is taken from the parent once, so later rebuilds
// keep the language the sheet opened with.
RxOcrSheet::RxOcrSheet(ProviderContainer &container, ModalRoute<bool> *route, QWidget *parent)
    : QWidget(parent), container_(container), route_(route), bn_(isBengaliContext(parent)) {
  setObjectName(QStringLiteral("rx-ocr-sheet"));
  // The panel is measured when it opens, before the list and any reading arrive: it takes its full height.
  if (parent && parent->window()) setMinimumHeight(int(parent->window()->height() * 0.85));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 20);
  column->setSpacing(10);

  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(rosd::iconLabel(QStringLiteral("stars"), ColorToken::accent, 20, this));
  QLabel *title = rxLabel(trEnBn(bn_, QStringLiteral("Read prescription with AI"), QStringLiteral("এআই দিয়ে প্রেসক্রিপশন পড়ুন")),
                          kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold);
  title->setWordWrap(true);
  head->addWidget(title, 1);
  column->addLayout(head);

  auto *notice = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, this);
  notice->setObjectName(QStringLiteral("rx-ocr-disclaimer"));
  auto *noticeRow = new QHBoxLayout(notice);
  noticeRow->setContentsMargins(12, 10, 12, 10);
  noticeRow->setSpacing(8);
  noticeRow->addWidget(rosd::iconLabel(QStringLiteral("info-circle"), ColorToken::infoStrong, 16, notice), 0, Qt::AlignTop);
  QLabel *noticeText = rxLabel(
      trEnBn(bn_, QString::fromUtf8("Assistive only. The AI suggests what it reads — it never auto-adds to cart, validates, or "
                                    "dispenses. The pharmacist confirms every line against the real product."),
             QString::fromUtf8("শুধু সহায়ক। এআই যা পড়ে তা প্রস্তাব করে — এটি নিজে কখনো কার্টে যোগ, যাচাই বা বিতরণ করে না। "
                               "ফার্মাসিস্ট প্রতিটি লাইন আসল পণ্যের সঙ্গে মিলিয়ে নেন।")),
      kitTextTheme().bodySmall, ColorToken::infoStrong, notice);
  noticeText->setWordWrap(true);
  noticeRow->addWidget(noticeText, 1);
  column->addWidget(notice);

  picker_ = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
  picker_->setObjectName(QStringLiteral("rx-ocr-picker"));
  // Caps the panel so that a long list scrolls inside it and the id field and run button below
  // stay within reach.
  picker_->setMaximumHeight(320);
  pickerLayout_ = new QVBoxLayout(picker_);
  pickerLayout_->setContentsMargins(0, 0, 0, 0);
  pickerLayout_->setSpacing(0);
  column->addWidget(picker_);

  column->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Or enter an ID (advanced)"), QStringLiteral("অথবা আইডি লিখুন (উন্নত)")),
                            kitTextTheme().labelMedium, ColorToken::fgMuted, this));
  const QString fieldLabel = trEnBn(bn_, QStringLiteral("Server prescription ID"), QStringLiteral("সার্ভারের প্রেসক্রিপশন আইডি"));
  column->addWidget(rxLabel(fieldLabel, kitTextTheme().labelSmall, ColorToken::fgMuted, this));
  idField_ = new QLineEdit(this);
  idField_->setObjectName(QStringLiteral("rx-ocr-id-field"));
  idField_->setPlaceholderText(QString::fromUtf8("rx_…"));
  idField_->setAccessibleName(fieldLabel);
  idField_->setMinimumHeight(40);
  column->addWidget(idField_);
  // The field stays enabled during a reading, so Return can still arrive then and is ignored here.
  connect(idField_, &QLineEdit::returnPressed, this, [this] {
    if (!reading_) fireAndForget(runId(idField_->text()), QStringLiteral("rx-ocr-run"));
  });

  // Starts without text or icon; refreshRunButton sets both for the current state.
  runButton_ = rxButton(QStringLiteral("rx-ocr-run-button"), QString(), RxButtonLook::filled, this);
  runButton_->setMinimumHeight(44);
  // A layout on the button itself keeps the spinner at its left edge, with the stretch taking up
  // the rest of the width.
  auto *runRow = new QHBoxLayout(runButton_);
  runRow->setContentsMargins(0, 0, 0, 0);
  auto *spinner = new ButtonSpinner(16, std::nullopt, runButton_);
  spinner->setObjectName(QStringLiteral("rx-ocr-run-spinner"));
  // Lets clicks on the spinner fall through to the button beneath it.
  spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  runRow->addSpacing(14);
  runRow->addWidget(spinner, 0, Qt::AlignVCenter);
  runRow->addStretch(1);
  column->addWidget(runButton_);
  connect(runButton_, &QPushButton::clicked, this, [this] { fireAndForget(runId(idField_->text()), QStringLiteral("rx-ocr-run")); });

  outcome_ = new QWidget(this);
  outcome_->setObjectName(QStringLiteral("rx-ocr-outcome"));
  outcomeLayout_ = new QVBoxLayout(outcome_);
  outcomeLayout_->setContentsMargins(0, 4, 0, 0);
  outcomeLayout_->setSpacing(8);
  column->addWidget(outcome_);
  column->addStretch(1);

  // These three read the state and fill widgets made above, so they come after the whole layout is
  // built.
  refreshRunButton();
  showPicker();
  showOutcome();
  // The list loads right after the sheet's first frame.
  const QPointer<RxOcrSheet> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->loadList(), QStringLiteral("rx-ocr-list"));
  });
}

// The hint computed from the layout does not take the minimum height into account, so it is raised
// to it here. In a window 1000 high the sheet asks for at least 850, however little it holds so
// far.
QSize RxOcrSheet::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  hint.setHeight(std::max(hint.height(), minimumHeight()));
  return hint;
}

// Applies the same floor for a layout that asks by width. It also replaces the -1 that QWidget
// returns when it has no height for a width.
int RxOcrSheet::heightForWidth(int width) const { return std::max(QWidget::heightForWidth(width), minimumHeight()); }

// Loads the prescriptions for the picker and shows the spinner while it waits. It runs once after
// opening and again from the retry button, which exists only in the error content, so a retry
// follows a failed load.
QCoro::Task<void> RxOcrSheet::loadList() {
  const QPointer<RxOcrSheet> self(this);
  listLoading_ = true;
  // showPicker looks at the error before the list, so an old error left here would hide a list
  // that loads on the retry.
  listError_.reset();
  showPicker();
  const Result<QList<ServerPrescriptionSummary>, RxOcrError> answer = co_await readOcrPrescriptions(container_);
  // The sheet may have been closed and destroyed during the wait. The guarded pointer is then
  // null, and no member may be touched after this point.
  if (!self) co_return;
  listLoading_ = false;
  if (answer.isOk()) {
    list_ = answer.value();
  } else {
    listError_ = answer.error();
  }
  showPicker();
}

// Starts a reading for an id from the field, a picker row or the retry button. The id is trimmed,
// and a blank id or a reading already under way ends the call with nothing changed. The flag is
// set before the first wait, so a second tap finds it set.
QCoro::Task<void> RxOcrSheet::runId(QString id) {
  const QString trimmed = trimText(id);
  if (trimmed.isEmpty() || reading_) co_return;
  const QPointer<RxOcrSheet> self(this);
  // Remembered for the retry button, which must repeat this id even when it came from a picker row
  // or the field has been edited since.
  lastRunId_ = trimmed;
  reading_ = true;
  // Both earlier outcomes are cleared, so after the wait exactly one of them is set. A leftover
  // error would otherwise hide a new result, as showOutcome tests the error first.
  readError_.reset();
  result_.reset();
  refreshRunButton();
  // The picker's content does not depend on the reading, but its rows do: they take their enabled
  // state and icon colour from reading_ when they are built, so they are built again here and
  // after the answer.
  showPicker();
  showOutcome();
  const Result<OcrResult, RxOcrError> answer = co_await readPrescriptionByOcr(container_, trimmed);
  if (!self) co_return;
  // Cleared before the three refreshes below, since each of them reads the flag and would
  // otherwise draw the busy state again.
  reading_ = false;
  if (answer.isOk()) {
    result_ = answer.value();
  } else {
    readError_ = answer.error();
  }
  refreshRunButton();
  showPicker();
  showOutcome();
}

// Brings the run button in line with reading_. During a reading it is disabled and the spinner
// takes the place of the icon.
void RxOcrSheet::refreshRunButton() {
  runButton_->setEnabled(!reading_);
  runButton_->setText(reading_ ? trEnBn(bn_, QString::fromUtf8("Reading…"), QString::fromUtf8("পড়া হচ্ছে…"))
                               : trEnBn(bn_, QStringLiteral("Read with AI"), QStringLiteral("এআই দিয়ে পড়ুন")));
  runButton_->setIcon(reading_ ? QIcon() : themedIcon(QStringLiteral("stars"), ColorToken::accentFg, this));
  if (auto *spinner = runButton_->findChild<ButtonSpinner *>()) spinner->setVisible(reading_);
}

// Empties the panel and builds the one content that fits the state, tested in this order: loading,
// error, empty list, list. The order matters because a failed load leaves list_ as it was, and the
// error has to win over it. When no state applies, the panel is hidden.
void RxOcrSheet::showPicker() {
  clearRxLayout(pickerLayout_);
  QWidget *content = nullptr;
  if (listLoading_) {
    content = new QWidget(picker_);
    content->setObjectName(QStringLiteral("rx-ocr-picker-loading"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 24, 16, 24);
    row->addWidget(new ButtonSpinner(24, ColorToken::accent, content), 0, Qt::AlignCenter);
  } else if (listError_) {
    content = new QWidget(picker_);
    content->setObjectName(QStringLiteral("rx-ocr-picker-error"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(6);
    col->addWidget(rosd::iconLabel(QStringLiteral("exclamation-triangle"), ColorToken::danger, 28, content), 0, Qt::AlignHCenter);
    // Only the title tells a missing sign-in from other failures; the message below is the one
    // carried by the error in both cases.
    QLabel *title = rxLabel(listError_->kind == RxOcrErrorKind::unauthorized
                                ? trEnBn(bn_, QStringLiteral("Please sign in"), QStringLiteral("অনুগ্রহ করে সাইন ইন করুন"))
                                : trEnBn(bn_, QStringLiteral("Could not load prescriptions"), QStringLiteral("প্রেসক্রিপশন লোড করা যায়নি")),
                            kitTextTheme().titleSmall, ColorToken::fg, content, QFont::DemiBold);
    title->setObjectName(QStringLiteral("rx-ocr-picker-error-title"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    QLabel *message = rxLabel(listError_->message, kitTextTheme().bodySmall, ColorToken::fgMuted, content);
    message->setObjectName(QStringLiteral("rx-ocr-picker-error-message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    col->addWidget(message);
    QPushButton *retry = rxButton(QStringLiteral("rx-ocr-picker-retry-button"),
                                  trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), RxButtonLook::text,
                                  content, QStringLiteral("arrow-clockwise"));
    col->addWidget(retry, 0, Qt::AlignHCenter);
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(loadList(), QStringLiteral("rx-ocr-list")); });
  } else if (list_ && list_->isEmpty()) {
    content = new QWidget(picker_);
    content->setObjectName(QStringLiteral("rx-ocr-picker-empty"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(16, 18, 16, 18);
    col->setSpacing(6);
    col->addWidget(rosd::iconLabel(QStringLiteral("inbox"), ColorToken::fgSubtle, 28, content), 0, Qt::AlignHCenter);
    QLabel *text = rxLabel(trEnBn(bn_, QStringLiteral("No prescriptions on the server yet. Enter an ID below."),
                                  QStringLiteral("সার্ভারে এখনও কোনো প্রেসক্রিপশন নেই। নিচে আইডি লিখুন।")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, content);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
  } else if (list_) {
    content = new QWidget(picker_);
    content->setObjectName(QStringLiteral("rx-ocr-picker-list"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QLabel *label = rxLabel(trEnBn(bn_, QStringLiteral("Pick a prescription"), QStringLiteral("একটি প্রেসক্রিপশন বেছে নিন")),
                            kitTextTheme().labelMedium, ColorToken::fgMuted, content);
    label->setContentsMargins(14, 10, 14, 6);
    col->addWidget(label);
    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new TonePanel(ColorToken::surface, std::nullopt, 0, scroll);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    // A one-pixel divider goes before each row but the first, so three rows get two dividers and
    // none stands at either end.
    bool first = true;
    for (const ServerPrescriptionSummary &summary : *list_) {
      if (!first) {
        auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, rows);
        line->setFixedHeight(1);
        rowsLayout->addWidget(line);
      }
      first = false;
      rowsLayout->addWidget(pickerRow(summary, rows));
    }
    // Takes up spare height, so a short list stays packed at the top of the scroll area and its
    // rows are not stretched.
    rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    col->addWidget(scroll, 1);
  }
  if (content) pickerLayout_->addWidget(content);
  picker_->setVisible(content != nullptr);
}

// Builds one pressable row from a summary: the short id with the status chip, then the names if
// there are any, then an icon and the creation time. Missing names or a missing time leave out
// their label rather than showing a blank one.
QWidget *RxOcrSheet::pickerRow(const ServerPrescriptionSummary &summary, QWidget *parent) {
  auto *row = new RxPressRow(parent);
  row->setObjectName(QStringLiteral("rx-ocr-picker-row-") + summary.id);
  // Fixed when the row is built, which is why runId calls showPicker each time reading_ changes.
  row->setEnabled(!reading_);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(14, 10, 14, 10);
  layout->setSpacing(10);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  QLabel *title = rxLabel(QStringLiteral("#") + summary.shortId(), kitTextTheme().titleSmall, ColorToken::fg, row, QFont::DemiBold);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(14);
  mono.setWeight(QFont::DemiBold);
  title->setFont(mono);
  title->setObjectName(QStringLiteral("rx-ocr-picker-row-title"));
  top->addWidget(title);
  top->addWidget(rosd::statusChip(summary.status, bn_, row));
  top->addStretch(1);
  lines->addLayout(top);
  // Joins the names that are present, so a customer Rina and a doctor Karim give "Rina · Dr
  // Karim", and a doctor alone gives "Dr Karim".
  QStringList who;
  if (summary.customerName) who.append(*summary.customerName);
  if (summary.doctorName) who.append(trEnBn(bn_, QStringLiteral("Dr "), QStringLiteral("ডা. ")) + *summary.doctorName);
  if (!who.isEmpty()) {
    QLabel *subtitle = rxLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, row);
    subtitle->setObjectName(QStringLiteral("rx-ocr-picker-row-subtitle"));
    subtitle->setText(who.join(QStringLiteral(" · ")));
    // A label that does not wrap asks for the width of its whole text as its minimum. An explicit
    // minimum of 40 replaces that, so long names cannot force the row wider than the panel.
    subtitle->setMinimumWidth(40);
    lines->addWidget(subtitle);
  }
  auto *meta = new QHBoxLayout;
  meta->setSpacing(6);
  // Only the exact value "succeeded" gets the image icon; every other reading status gets the
  // magnifier. The row can be pressed in both cases.
  const bool read = summary.ocrStatus == QLatin1String("succeeded");
  meta->addWidget(rosd::iconLabel(read ? QStringLiteral("image") : QStringLiteral("zoom-in"), ColorToken::fgSubtle, 14, row));
  if (summary.createdAt) {
    const QLocale locale = bn_ ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
    QLabel *time = rxLabel(formatDhakaDateTime(*summary.createdAt, locale), kitTextTheme().labelSmall, ColorToken::fgSubtle, row);
    time->setObjectName(QStringLiteral("rx-ocr-picker-row-time"));
    meta->addWidget(time);
  }
  meta->addStretch(1);
  lines->addLayout(meta);
  layout->addLayout(lines, 1);
  layout->addWidget(rosd::iconLabel(QStringLiteral("stars"), reading_ ? ColorToken::fgSubtle : ColorToken::accent, 18, row));
  const QPointer<RxOcrSheet> self(this);
  // The id is captured by copy, because the summary is a reference into list_, which a later load
  // replaces. The reading_ test also covers a click that arrives after a reading has begun.
  connect(row, &QAbstractButton::clicked, this, [self, id = summary.id] {
    if (self && !self->reading_) fireAndForget(self->runId(id), QStringLiteral("rx-ocr-run"));
  });
  return row;
}

// Rebuilds the area under the run button: a note during a reading, then either the error or the
// result. Before the first reading none of these applies and the area stays empty.
void RxOcrSheet::showOutcome() {
  clearRxLayout(outcomeLayout_);
  if (reading_) {
    QLabel *note = rxLabel(trEnBn(bn_, QString::fromUtf8("The AI is reading the image — this can take a few seconds…"),
                                  QString::fromUtf8("এআই ছবিটি পড়ছে — কয়েক সেকেন্ড লাগতে পারে…")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, outcome_);
    note->setObjectName(QStringLiteral("rx-ocr-reading-note"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    outcomeLayout_->addWidget(note);
  } else if (readError_) {
    outcomeLayout_->addWidget(errorView(*readError_, outcome_));
  } else if (result_) {
    outcomeLayout_->addWidget(resultView(*result_, outcome_));
  }
}

// Turns a failed reading into a panel with an icon, a title and a text. An AI that is not enabled
// is shown in muted colours, as a state of the server, and the other kinds in danger colours.
QWidget *RxOcrSheet::errorView(const RxOcrError &error, QWidget *parent) {
  QString title;
  QString text;
  bool retry = false;
  const bool unavailable = error.kind == RxOcrErrorKind::aiUnavailable;
  switch (error.kind) {
    case RxOcrErrorKind::aiUnavailable:
      title = trEnBn(bn_, QStringLiteral("AI not available"), QStringLiteral("এআই চালু নেই"));
      text = trEnBn(bn_, QStringLiteral("AI reading is not enabled on this deployment. Review the prescription manually."),
                    QStringLiteral("এই সার্ভারে এআই পড়া চালু নেই। প্রেসক্রিপশনটি নিজে দেখে নিন।"));
      break;
    case RxOcrErrorKind::noImage:
      title = trEnBn(bn_, QStringLiteral("No readable image"), QStringLiteral("পড়ার মতো ছবি নেই"));
      text = trEnBn(bn_, QString::fromUtf8("This prescription has no readable image — or the ID is wrong."),
                    QString::fromUtf8("এই প্রেসক্রিপশনে পড়ার মতো ছবি নেই — অথবা আইডি ভুল।"));
      break;
    case RxOcrErrorKind::imageTooLarge:
      title = trEnBn(bn_, QStringLiteral("Image too large"), QStringLiteral("ছবি খুব বড়"));
      text = trEnBn(bn_, QStringLiteral("The image exceeds the AI read size limit."),
                    QStringLiteral("ছবিটি এআই পড়ার আকারের সীমা ছাড়িয়ে গেছে।"));
      break;
    // Takes the kinds without a case of their own, a missing sign-in among them. They show the
    // error's own message and are the only ones with a retry button; the cases above offer none.
    default:
      title = trEnBn(bn_, QStringLiteral("Could not read"), QStringLiteral("পড়া যায়নি"));
      text = error.message;
      retry = true;
      break;
  }
  auto *panel = new TonePanel(unavailable ? ColorToken::surfaceSunken : ColorToken::dangerSubtle, std::nullopt, 12, parent);
  panel->setObjectName(unavailable ? QStringLiteral("rx-ocr-ai-unavailable") : QStringLiteral("rx-ocr-error"));
  // Puts the error's type name on the panel as a dynamic property, so the kind can be read from
  // the widget without parsing translated text.
  panel->setProperty("errorType", error.typeName());
  auto *col = new QVBoxLayout(panel);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(6);
  const ColorToken tone = unavailable ? ColorToken::fgMuted : ColorToken::dangerStrong;
  col->addWidget(rosd::iconLabel(unavailable ? QStringLiteral("slash-circle") : QStringLiteral("exclamation-octagon"), tone, 36, panel),
                 0, Qt::AlignHCenter);
  QLabel *titleLabel = rxLabel(title, kitTextTheme().titleSmall, tone, panel, QFont::DemiBold);
  titleLabel->setObjectName(QStringLiteral("rx-ocr-error-title"));
  titleLabel->setAlignment(Qt::AlignCenter);
  col->addWidget(titleLabel);
  QLabel *textLabel = rxLabel(text, kitTextTheme().bodySmall, unavailable ? ColorToken::fgMuted : ColorToken::dangerStrong, panel);
  textLabel->setObjectName(QStringLiteral("rx-ocr-error-text"));
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setWordWrap(true);
  col->addWidget(textLabel);
  if (retry) {
    QPushButton *again = rxButton(QStringLiteral("rx-ocr-retry-button"), trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                  RxButtonLook::outlined, panel, QStringLiteral("arrow-clockwise"));
    col->addWidget(again, 0, Qt::AlignHCenter);
    const QPointer<RxOcrSheet> self(this);
    connect(again, &QPushButton::clicked, this, [self] {
      // Repeats the remembered id, not the text now in the field. It is not blank here, since an
      // error is shown only after a run that passed the check in runId.
      if (self) fireAndForget(self->runId(self->lastRunId_), QStringLiteral("rx-ocr-run"));
    });
  }
  return panel;
}

// Lays out what was read: the doctor, a heading with the line count and the copy button, then one
// card per line. Each optional value is tested before use, so a part that was not read leaves no
// empty label.
QWidget *RxOcrSheet::resultView(const OcrResult &result, QWidget *parent) {
  auto *view = new QWidget(parent);
  view->setObjectName(QStringLiteral("rx-ocr-result"));
  auto *col = new QVBoxLayout(view);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  // Either value is enough for this line. With a phone number but no name, a dash stands in for
  // the name and the number follows it.
  if (result.doctorName || result.doctorPhone) {
    QString line = trEnBn(bn_, QStringLiteral("Doctor (detected)"), QStringLiteral("ডাক্তার (শনাক্ত)")) + QStringLiteral(": ") +
                   result.doctorName.value_or(QString::fromUtf8("—"));
    if (result.doctorPhone) line += QStringLiteral(" · ") + *result.doctorPhone;
    QLabel *doctor = rxLabel(line, kitTextTheme().bodyMedium, ColorToken::fg, view, QFont::DemiBold);
    doctor->setObjectName(QStringLiteral("rx-ocr-doctor"));
    doctor->setWordWrap(true);
    col->addWidget(doctor);
  }
  auto *heading = new QHBoxLayout;
  // The count is put in after translation, with Bengali digits in the Bengali text, so three lines
  // read "Detected lines (3)" in English.
  QLabel *count = rxLabel(trEnBn(bn_, QStringLiteral("Detected lines (%1)"), QStringLiteral("শনাক্ত লাইন (%1)"))
                              .arg(bn_ ? toBnDigits(QString::number(result.lines.size())) : QString::number(result.lines.size())),
                          kitTextTheme().titleSmall, ColorToken::fg, view, QFont::DemiBold);
  count->setObjectName(QStringLiteral("rx-ocr-lines-heading"));
  heading->addWidget(count, 1);
  QPushButton *copyAll = rxButton(QStringLiteral("rx-ocr-copy-all-button"), trEnBn(bn_, QStringLiteral("Copy all"), QStringLiteral("সব কপি")),
                                  RxButtonLook::text, view, QStringLiteral("clipboard"));
  copyAll->setEnabled(!result.lines.isEmpty());
  // Collects the text as it was read, not the guessed names, and skips lines without any, so the
  // copy holds no blank rows.
  QStringList raw;
  for (const OcrLine &line : result.lines) {
    if (!line.rawText.isEmpty()) raw.append(line.rawText);
  }
  // The joined text is captured by copy, because the result it comes from is cleared when the next
  // reading starts.
  connect(copyAll, &QPushButton::clicked, this, [this, text = raw.join(QLatin1Char('\n'))] {
    QGuiApplication::clipboard()->setText(text);
    rxSnack(this, trEnBn(bn_, QStringLiteral("Copied lines to clipboard"), QStringLiteral("লাইনগুলো ক্লিপবোর্ডে কপি হয়েছে")));
  });
  heading->addWidget(copyAll);
  col->addLayout(heading);
  if (result.lines.isEmpty()) {
    QLabel *none = rxLabel(trEnBn(bn_, QStringLiteral("The AI did not read any medicine lines. Review manually."),
                                  QStringLiteral("এআই কোনো ওষুধের লাইন পড়তে পারেনি। নিজে দেখে নিন।")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, view);
    none->setObjectName(QStringLiteral("rx-ocr-no-lines"));
    none->setWordWrap(true);
    col->addWidget(none);
  }
  const QString mrpLocale = bn_ ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  for (int i = 0; i < result.lines.size(); ++i) {
    const OcrLine &line = result.lines[i];
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, view);
    // Numbered from 0 in the order of the reading, like the copy button below, so the first card
    // is "rx-ocr-line-0".
    card->setObjectName(QStringLiteral("rx-ocr-line-%1").arg(i));
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(12, 10, 8, 10);
    cardCol->setSpacing(4);
    auto *top = new QHBoxLayout;
    // Shows the guessed name, or the raw text when there is no guess. The copy button always takes
    // the raw text, so what it copies can differ from this title.
    QLabel *name = rxLabel(line.nameGuess.value_or(line.rawText), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold);
    name->setObjectName(QStringLiteral("rx-ocr-line-title"));
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto *copy = new QToolButton(card);
    copy->setObjectName(QStringLiteral("rx-ocr-copy-line-%1").arg(i));
    copy->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, card));
    copy->setToolTip(trEnBn(bn_, QStringLiteral("Copy line"), QStringLiteral("লাইন কপি")));
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    connect(copy, &QToolButton::clicked, this, [this, text = line.rawText] {
      QGuiApplication::clipboard()->setText(text);
      rxSnack(this, trEnBn(bn_, QStringLiteral("Copied line"), QStringLiteral("লাইন কপি হয়েছে")));
    });
    top->addWidget(copy, 0, Qt::AlignTop);
    cardCol->addLayout(top);
    // Only the values present are joined, so a strength of 500 mg, the form tablet and a quantity
    // of 10 give "500 mg · tablet · ×10". With none of them the label is left out.
    QStringList details;
    if (line.strength) details.append(*line.strength);
    if (line.form) details.append(*line.form);
    if (line.qtyGuess) details.append(QString::fromUtf8("×") + QString::number(*line.qtyGuess));
    if (!details.isEmpty()) {
      QLabel *detail = rxLabel(details.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, card);
      detail->setObjectName(QStringLiteral("rx-ocr-line-details"));
      cardCol->addWidget(detail);
    }
    if (line.dosageInstruction) {
      QLabel *dosage = rxLabel(*line.dosageInstruction, kitTextTheme().bodySmall, ColorToken::fg, card);
      dosage->setObjectName(QStringLiteral("rx-ocr-line-dosage"));
      dosage->setWordWrap(true);
      cardCol->addWidget(dosage);
    }
    if (!line.candidates.isEmpty()) {
      cardCol->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Possible products (you pick)"), QStringLiteral("সম্ভাব্য পণ্য (আপনি বাছুন)")),
                                 kitTextTheme().labelSmall, ColorToken::fgMuted, card));
      QStringList chips;
      for (const OcrProductCandidate &candidate : line.candidates) {
        QString text = candidate.name;
        // A candidate without a price shows just its name; with one, the formatted amount follows
        // after a dot.
        if (candidate.mrpMinor) {
          MoneyFormatOptions options;
          options.locale = mrpLocale;
          options.showDecimal = true;
          text += QStringLiteral(" · ") + Money(*candidate.mrpMinor).format(options);
        }
        chips.append(text);
      }
      // The pills only display the candidates: no click is connected to them, in keeping with the
      // notice at the top that nothing is added automatically.
      cardCol->addWidget(new rosd::RxChipFlow(chips, card));
    }
    col->addWidget(card);
  }
  return view;
}

}  // namespace tavro
