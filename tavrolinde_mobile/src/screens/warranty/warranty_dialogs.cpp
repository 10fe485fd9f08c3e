/*
 * Builds the modal sheets that collect input for a warranty claim's moves, along with the texts
 * and settings of the refund, correction and manager PIN steps. The functions at the end give
 * showAppModalSheet a builder that creates one dialog for a typed ModalRoute. The dialog reads and
 * checks its own fields, then either closes the route with a filled result or dismisses it.
 * Nothing here sends a claim change: the results go back to the caller through the returned task.
 * Refund and correction input is collected before the PIN prompt, whose wording and keys come from
 * warrantyPinPrompt.
 */
#include "tavrolinde_mobile/src/screens/warranty/warranty_dialogs.h"

#include "tavrolinde_mobile/src/screens/warranty/warranty_texts.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tavro {

namespace warranty_dialogs_detail {

// The frame every dialog of the claim shares: a title, the fields, "Cancel" and the confirming button.
class DialogFrame : public QWidget {
 public:
  // The key names the dialog widget and, with "-cancel" added, its cancel button, as in
  // "warranty-refund-dialog-cancel". The confirming button gets a full key of its own. Neither
  // button is connected here: a subclass has to connect both, because only it knows the route and
  // the type of the result.
  DialogFrame(const QString &key, const QString &title, const QString &confirmText, const QString &confirmKey, QWidget *parent)
      : QWidget(parent), bn_(isBengaliContext(parent)) {
    setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    QLabel *heading = warrantyLabel(title, 18, ColorToken::fg, this, QFont::DemiBold);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // This layout goes into the column before the button row, so whatever a subclass constructor
    // adds to it later still appears above the buttons.
    body_ = new QVBoxLayout;
    body_->setSpacing(10);
    column->addLayout(body_);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
    cancel_->setObjectName(key + QStringLiteral("-cancel"));
    cancel_->setProperty("variant", QStringLiteral("text"));
    confirm_ = new QPushButton(confirmText, this);
    confirm_->setObjectName(confirmKey);
    confirm_->setProperty("variant", QStringLiteral("filled"));
    actions->addWidget(cancel_);
    actions->addWidget(confirm_);
    column->addLayout(actions);
  }

 protected:
  // Adds a caption and its edit to the end of the body, so the order of calls in a subclass
  // constructor is the order on screen. The caption doubles as the accessible name, since the
  // label is a separate widget.
  QLineEdit *field(const QString &label, const QString &key, const QString &text = QString()) {
    body_->addWidget(warrantyLabel(label, 12, ColorToken::fgMuted, this));
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(key);
    edit->setAccessibleName(label);
    body_->addWidget(edit);
    return edit;
  }
  // The multi-line counterpart of field(). It returns plain text that may hold line breaks, so
  // callers read it with toPlainText().
  QPlainTextEdit *area(const QString &label, const QString &key, int lines, const QString &text = QString()) {
    body_->addWidget(warrantyLabel(label, 12, ColorToken::fgMuted, this));
    auto *edit = new QPlainTextEdit(text, this);
    edit->setObjectName(key);
    edit->setAccessibleName(label);
    // Tab moves on to the next control instead of typing a tab character, which keeps the dialog
    // usable from the keyboard.
    edit->setTabChangesFocus(true);
    // The height follows the font: two lines at a line spacing of 16 give 2 * 16 + 18 = 50 pixels.
    // Longer text scrolls inside the field.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 18);
    body_->addWidget(edit);
    return edit;
  }
  // The rule judges one character at a time: it drops letters, signs and grouping commas, but
  // "1.2.3" meets it. Whether the whole text is an amount is decided by warrantyAmountMinor, so
  // callers need that check as well.
  void amountFilter(QLineEdit *edit) {
    TextInputFilterRule rule;
    rule.keep = [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); };
    installTextInputFilter(edit, rule);
  }

  // Read once from the parent when the dialog is built. Texts made from it keep that language for
  // as long as the dialog is open.
  bool bn_;
  QVBoxLayout *body_;
  QPushButton *cancel_;
  QPushButton *confirm_;
};

// Asks for an optional note before a status move. Confirming with an empty field closes the route
// with an empty string, which is a different outcome from dismissing it.
class NoteDialog final : public DialogFrame {
 public:
  // The button text calls isBengaliContext(parent) itself because bn_ belongs to the base class
  // and has no value until the base constructor has run. The other dialogs do the same in their
  // initialiser lists.
  NoteDialog(const QString &title, ModalRoute<QString> &route, QWidget *parent)
      : DialogFrame(QStringLiteral("warranty-advance-dialog"), title, trEnBn(isBengaliContext(parent), QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত")),
                    QStringLiteral("warranty-advance-confirm"), parent) {
    note_ = area(trEnBn(bn_, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), QStringLiteral("warranty-advance-note"), 2);
    note_->setFocus();
    // The click handlers hold the route by reference, so the route has to stay alive for as long
    // as this widget can receive clicks.
    connect(cancel_, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm_, &QPushButton::clicked, this, [this, &route] { route.close(trimText(note_->toPlainText())); });
  }

 private:
  QPlainTextEdit *note_;
};

// Collects an estimate: a required amount, and an optional note and ready dates. The days are kept
// as QDate while the dialog is open and turned into milliseconds only on confirming.
class EstimateDialog final : public DialogFrame {
 public:
  EstimateDialog(QDate today, WarrantyDatePicker picker, ModalRoute<WarrantyEstimateInput> &route, QWidget *parent)
      : DialogFrame(QStringLiteral("warranty-estimate-dialog"),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Send estimate"), QStringLiteral("এস্টিমেট পাঠান")),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Send"), QStringLiteral("পাঠান")), QStringLiteral("warranty-estimate-confirm"),
                    parent),
        today_(today), picker_(std::move(picker)) {
    amount_ = field(trEnBn(bn_, QStringLiteral("Estimate ("), QStringLiteral("এস্টিমেট (")) + sessionCurrencySymbol() + QStringLiteral(")"),
                    QStringLiteral("warranty-estimate-amount"));
    amountFilter(amount_);
    auto *dates = new QHBoxLayout;
    dates->setSpacing(8);
    from_ = new QPushButton(this);
    from_->setObjectName(QStringLiteral("warranty-estimate-from"));
    to_ = new QPushButton(this);
    to_->setObjectName(QStringLiteral("warranty-estimate-to"));
    for (QPushButton *button : {from_, to_}) {
      button->setProperty("variant", QStringLiteral("outlined"));
      dates->addWidget(button, 1);
    }
    body_->addLayout(dates);
    note_ = field(trEnBn(bn_, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), QStringLiteral("warranty-estimate-note"));
    amount_->setFocus();
    // refresh() depends on the amount alone for enabling the button, so the note needs no
    // connection.
    connect(amount_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // pick() is a coroutine and a click handler can't await it, so it is started detached under a
    // name. Both buttons share it, and the flag tells which day to set.
    connect(from_, &QPushButton::clicked, this, [this] { fireAndForget(pick(true), QStringLiteral("warranty.estimate.pick")); });
    connect(to_, &QPushButton::clicked, this, [this] { fireAndForget(pick(false), QStringLiteral("warranty.estimate.pick")); });
    connect(cancel_, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm_, &QPushButton::clicked, this, [this, &route] {
      // The text is parsed again for its value. If it yields no amount, the dialog stays open and
      // the route isn't closed.
      const std::optional<qint64> amount = warrantyAmountMinor(amount_->text());
      if (!amount) return;
      WarrantyEstimateInput input;
      input.amountMinor = *amount;
      const QString note = trimText(note_->text());
      // A note of spaces alone is left unset instead of being passed on as an empty string. The
      // two dates likewise stay unset unless a day was picked.
      if (!note.isEmpty()) input.note = note;
      if (fromDay_) input.readyFromMs = warrantyReadyDateMs(*fromDay_);
      if (toDay_) input.readyToMs = warrantyReadyDateMs(*toDay_);
      route.close(input);
    });
    // The date buttons are created without a text, and this first call gives them one. It also
    // sets the confirming button's state for the empty amount field.
    refresh();
  }

 private:
  // Brings the controls in line with the fields. It has to run after each change to fromDay_ or
  // toDay_, since no signal announces those.
  void refresh() {
    confirm_->setEnabled(warrantyAmountMinor(amount_->text()).has_value());
    from_->setText(fromDay_ ? dayText(*fromDay_) : trEnBn(bn_, QStringLiteral("Ready from"), QStringLiteral("প্রস্তুত হবে (থেকে)")));
    to_->setText(toDay_ ? dayText(*toDay_) : trEnBn(bn_, QStringLiteral("Ready to"), QStringLiteral("প্রস্তুত হবে (পর্যন্ত)")));
  }
  // Formats the same instant that would be sent, not the picked QDate, so the button's text is
  // derived from the outgoing value.
  QString dayText(QDate day) const { return warrantyDate(QDateTime::fromMSecsSinceEpoch(warrantyReadyDateMs(day), QTimeZone::utc()), bn_); }

  // Lets the user choose one of the two days. The chooser opens on the day picked earlier, or on
  // today when there is none.
  QCoro::Task<void> pick(bool from) {
    std::optional<QDate> &slot = from ? fromDay_ : toDay_;
    const QDate initial = slot.value_or(today_);
    // The dialog may be destroyed while the chooser is open. The guarded pointer is taken before
    // the wait so that this can be detected afterwards.
    QPointer<EstimateDialog> self(this);
    // The range runs from yesterday to 365 days ahead: with today at 10 March 2025 it is 9 March
    // 2025 to 10 March 2026.
    const std::optional<QDate> picked = co_await picker_(this, initial, today_.addDays(-1), today_.addDays(365));
    // This check has to come before any member is touched, since the dialog may be gone. A chooser
    // closed without a day leaves the earlier choice as it was.
    if (!self || !picked) co_return;
    (from ? fromDay_ : toDay_) = *picked;
    refresh();
  }

  QDate today_;
  WarrantyDatePicker picker_;
  QLineEdit *amount_;
  QLineEdit *note_;
  QPushButton *from_;
  QPushButton *to_;
  std::optional<QDate> fromDay_;
  std::optional<QDate> toDay_;
};

// Collects the amount and method of a refund. Its button says "Next" because the manager PIN is
// asked for separately, after this dialog has closed.
class RefundDialog final : public DialogFrame {
 public:
  RefundDialog(ModalRoute<WarrantyRefundInput> &route, QWidget *parent)
      : DialogFrame(QStringLiteral("warranty-refund-dialog"),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Refund amount"), QStringLiteral("রিফান্ডের পরিমাণ")),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Next"), QStringLiteral("পরবর্তী")),
                    QStringLiteral("warranty-refund-amount-confirm"), parent) {
    amount_ = field(trEnBn(bn_, QStringLiteral("Refund ("), QStringLiteral("রিফান্ড (")) + sessionCurrencySymbol() + QStringLiteral(")"),
                    QStringLiteral("warranty-refund-amount"));
    amountFilter(amount_);
    body_->addWidget(warrantyLabel(trEnBn(bn_, QStringLiteral("Refund method"), QStringLiteral("রিফান্ড মাধ্যম")), 12, ColorToken::fgMuted, this));
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("warranty-refund-method"));
    // Each entry carries the method's value as item data beside the translated label. The result
    // is read from that data, so it is "bkash" in either language.
    for (const QString &method : warrantyRefundMethods()) method_->addItem(warrantyRefundMethodLabel(method, bn_), method);
    body_->addWidget(method_);
    amount_->setFocus();
    connect(amount_, &QLineEdit::textChanged, this, [this] { confirm_->setEnabled(warrantyAmountMinor(amount_->text()).has_value()); });
    connect(cancel_, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm_, &QPushButton::clicked, this, [this, &route] {
      const std::optional<qint64> amount = warrantyAmountMinor(amount_->text());
      if (!amount) return;
      const QString method = method_->currentData().toString();
      // If the box has no current entry, its data is empty and the refund falls back to cash.
      route.close(WarrantyRefundInput{*amount, method.isEmpty() ? QStringLiteral("cash") : method});
    });
    // The field starts empty and textChanged hasn't fired yet, so the button has to be disabled by
    // hand.
    confirm_->setEnabled(false);
  }

 private:
  QLineEdit *amount_;
  QComboBox *method_;
};

// Edits the intake identifiers and the problem text of a claim, and returns only the fields that
// differ from the values it was opened with. A reason is required too.
class CorrectDialog final : public DialogFrame {
 public:
  // The fields show the identifiers as given, while the copies kept for comparison are trimmed.
  // The linked flag lifts the rule that a claim keeps at least a serial or an IMEI.
  CorrectDialog(std::optional<QString> imei, std::optional<QString> serial, std::optional<QString> problem, bool linked,
                ModalRoute<WarrantyCorrectionInput> &route, QWidget *parent)
      : DialogFrame(QStringLiteral("warranty-correct-dialog"),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Correct intake details"), QStringLiteral("গ্রহণের তথ্য সংশোধন")),
                    trEnBn(isBengaliContext(parent), QStringLiteral("Continue"), QStringLiteral("পরবর্তী")),
                    QStringLiteral("warranty-correct-confirm"), parent),
        imeiWas_(trimText(imei.value_or(QString()))), serialWas_(trimText(serial.value_or(QString()))),
        problemWas_(trimText(problem.value_or(QString()))), linked_(linked) {
    QLabel *intro = warrantyLabel(trEnBn(bn_, QStringLiteral("Fixes a mistyped identifier. The old value stays readable in this claim’s timeline."),
                                         QStringLiteral("ভুল টাইপ করা শনাক্তকারী ঠিক করে। পুরোনো মানটি এই ক্লেইমের টাইমলাইনে থেকে যাবে।")),
                                  12, ColorToken::fgMuted, this);
    intro->setWordWrap(true);
    body_->addWidget(intro);
    imei_ = field(trEnBn(bn_, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")), QStringLiteral("warranty-correct-imei"), imei.value_or(QString()));
    serial_ = field(trEnBn(bn_, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")), QStringLiteral("warranty-correct-serial"),
                    serial.value_or(QString()));
    problem_ = area(trEnBn(bn_, QStringLiteral("Problem"), QStringLiteral("সমস্যা")), QStringLiteral("warranty-correct-problem"), 2,
                    problem.value_or(QString()).left(2000));
    reason_ = field(trEnBn(bn_, QStringLiteral("Reason for the correction"), QStringLiteral("সংশোধনের কারণ")), QStringLiteral("warranty-correct-reason"));
    // The upper bound is enforced while typing; the lower bound of three characters is checked in
    // valid().
    reason_->setMaxLength(200);
    QLabel *reasonHelp = warrantyLabel(trEnBn(bn_, QStringLiteral("Recorded in the claim timeline and the audit log."),
                                              QStringLiteral("ক্লেইম টাইমলাইন ও অডিট লগে সংরক্ষিত হয়।")),
                                       12, ColorToken::fgMuted, this);
    reasonHelp->setWordWrap(true);
    body_->addWidget(reasonHelp);
    orphan_ = warrantyLabel(trEnBn(bn_, QStringLiteral("A claim needs at least a serial or IMEI."),
                                   QStringLiteral("একটি ক্লেইমে অন্তত একটি সিরিয়াল বা আইএমইআই থাকতে হবে।")),
                            13, ColorToken::danger, this);
    orphan_->setObjectName(QStringLiteral("warranty-correct-orphan"));
    orphan_->setWordWrap(true);
    body_->addWidget(orphan_);
    QLabel *pinNote = warrantyLabel(trEnBn(bn_, QStringLiteral("A manager PIN is required on the next step."),
                                           QStringLiteral("পরের ধাপে ম্যানেজার পিন লাগবে।")),
                                    12, ColorToken::fgMuted, this);
    body_->addWidget(pinNote);
    // The connections are made after the fields have received their starting texts, so filling
    // them triggers nothing. The refresh() at the end of the constructor sets the first state.
    for (QLineEdit *edit : {imei_, serial_, reason_}) connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(problem_, &QPlainTextEdit::textChanged, this, [this] {
      // At most 2000 characters: a longer paste keeps its start.
      if (problem_->toPlainText().size() > 2000) {
        // Without the blocker, setPlainText would emit textChanged again and enter this handler a
        // second time. The refresh() below still runs once for the shortened text.
        const QSignalBlocker block(problem_);
        problem_->setPlainText(problem_->toPlainText().left(2000));
        // setPlainText puts the cursor back at the start, so it is moved to the end, where typing
        // would go on.
        problem_->moveCursor(QTextCursor::End);
      }
      refresh();
    });
    connect(cancel_, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm_, &QPushButton::clicked, this, [this, &route] {
      // The rule behind the button's enabled state is tested once more here, so the route closes
      // only with input that passes it at the moment of the click.
      if (valid()) route.close(input());
    });
    refresh();
  }

 private:
  // Tells an unchanged field from a cleared one. With "3569" before, " 3569 " gives no value,
  // "3568" gives "3568", and an emptied field gives an empty string that counts as a change. The
  // earlier value must already be trimmed, or spaces around it would look like an edit.
  static std::optional<QString> delta(const QString &now, const QString &was) {
    const QString trimmed = trimText(now);
    if (trimmed == was) return std::nullopt;
    return trimmed;
  }
  WarrantyCorrectionInput input() const {
    WarrantyCorrectionInput input;
    input.reason = trimText(reason_->text());
    input.imei = delta(imei_->text(), imeiWas_);
    input.serialNo = delta(serial_->text(), serialWas_);
    input.problemDescription = delta(problem_->toPlainText(), problemWas_);
    return input;
  }
  // True when an unlinked claim would be left with neither identifier. Fields holding only spaces
  // count as empty. A linked claim may have both cleared.
  bool wouldOrphan() const { return !linked_ && trimText(imei_->text()).isEmpty() && trimText(serial_->text()).isEmpty(); }
  bool valid() const {
    // Built by the same function that makes the result, so the check and the value passed on can't
    // drift apart.
    const WarrantyCorrectionInput now = input();
    // This tests whether each optional holds a value, not whether its text is empty, so clearing
    // the serial is a change by itself.
    const bool changed = now.imei || now.serialNo || now.problemDescription;
    // The reason was trimmed in input(), so "ab " has a size of 2 and isn't enough.
    return changed && now.reason.size() >= 3 && !wouldOrphan();
  }
  void refresh() {
    orphan_->setVisible(wouldOrphan());
    confirm_->setEnabled(valid());
  }

  // Trimmed copies of the values at opening. They aren't updated while the user types, so retyping
  // the earlier value turns a change back into none.
  QString imeiWas_;
  QString serialWas_;
  QString problemWas_;
  bool linked_;
  QLineEdit *imei_;
  QLineEdit *serial_;
  QPlainTextEdit *problem_;
  QLineEdit *reason_;
  QLabel *orphan_;
};

// One set of options for all the sheets opened below, so they share the same width limit and
// scrolling.
AppModalSheetOptions dialogOptions() {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  options.scrollableContent = true;
  return options;
}

}  // namespace warranty_dialogs_detail

namespace wdd = warranty_dialogs_detail;

// Gives the start of the day at a fixed offset of UTC+6, whatever the device's own time zone.
// Midnight UTC is six hours too late for that, so 21,600,000 ms are taken off: 2 January 1970
// gives 86,400,000 - 21,600,000 = 64,800,000, which is 18:00 UTC on 1 January.
qint64 warrantyReadyDateMs(QDate day) {
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() - 6LL * 3600 * 1000;
}

// The order here is the order in the refund dialog's list, and the first entry is the one selected
// at the start. The list is built on first use and the reference stays valid afterwards. A new
// method also needs a row in warrantyRefundMethodLabel.
const QStringList &warrantyRefundMethods() {
  static const QStringList methods{QStringLiteral("cash"), QStringLiteral("bkash"), QStringLiteral("nagad"),
                                   QStringLiteral("card"), QStringLiteral("bank"),  QStringLiteral("on_account")};
  return methods;
}

QString warrantyRefundMethodLabel(const QString &method, bool bn) {
  static const struct {
    const char *value, *en, *bn;
  } labels[] = {{"cash", "Cash", "নগদ"},          {"bkash", "bKash", "বিকাশ"},
                {"nagad", "Nagad", "নগদ (Nagad)"}, {"card", "Card", "কার্ড"},
                {"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"}, {"on_account", "Store credit", "স্টোর ক্রেডিট"}};
  for (const auto &label : labels) {
    if (method == QLatin1String(label.value)) return QString::fromUtf8(bn ? label.bn : label.en);
  }
  // A method without a row is shown by its raw value, so an unknown one stays readable instead of
  // turning blank.
  return method;
}

// The unnamed flag is ignored: the dialog takes its language from the route's context. This isn't
// a coroutine but passes on the sheet's task, so the builder captures the title by value; the
// parameter itself is gone once this function returns. The functions below work the same way.
QCoro::Task<std::optional<QString>> promptWarrantyNote(QWidget *context, bool, QString title) {
  ModalContentBuilder<QString> build = [title](ModalRoute<QString> &route) -> QWidget * {
    return new wdd::NoteDialog(title, route, route.context());
  };
  return showAppModalSheet<QString>(context, std::move(build), wdd::dialogOptions());
}

QCoro::Task<std::optional<WarrantyEstimateInput>> showWarrantyEstimateDialog(QWidget *context, bool, QDate today, WarrantyDatePicker picker) {
  // Both the day and the chooser are copied into the builder, and the dialog then keeps copies of
  // its own. "Today" therefore stays fixed while the sheet is open, even past midnight.
  ModalContentBuilder<WarrantyEstimateInput> build = [today, picker](ModalRoute<WarrantyEstimateInput> &route) -> QWidget * {
    return new wdd::EstimateDialog(today, picker, route, route.context());
  };
  return showAppModalSheet<WarrantyEstimateInput>(context, std::move(build), wdd::dialogOptions());
}

QCoro::Task<std::optional<WarrantyRefundInput>> showWarrantyRefundDialog(QWidget *context, bool) {
  ModalContentBuilder<WarrantyRefundInput> build = [](ModalRoute<WarrantyRefundInput> &route) -> QWidget * {
    return new wdd::RefundDialog(route, route.context());
  };
  return showAppModalSheet<WarrantyRefundInput>(context, std::move(build), wdd::dialogOptions());
}

// The identifiers and the problem text are the claim's values at the time of the call. The dialog
// measures changes against them, so they should come from the claim as last loaded.
QCoro::Task<std::optional<WarrantyCorrectionInput>> showWarrantyCorrectDialog(QWidget *context, std::optional<QString> imei,
                                                                              std::optional<QString> serial,
                                                                              std::optional<QString> problem, bool, bool linked) {
  ModalContentBuilder<WarrantyCorrectionInput> build = [imei, serial, problem, linked](ModalRoute<WarrantyCorrectionInput> &route) -> QWidget * {
    return new wdd::CorrectDialog(imei, serial, problem, linked, route, route.context());
  };
  return showAppModalSheet<WarrantyCorrectionInput>(context, std::move(build), wdd::dialogOptions());
}

// Turns known refusal codes into a sentence in the user's language. Codes are looked at only for
// validation errors: another kind of error, or a code not listed, falls through to the error's own
// message.
QString warrantyCorrectionErrorMessage(const WarrantyError &error, bool bn) {
  if (error.kind() == WarrantyErrorKind::validation) {
    const QString &code = error.code();
    if (code == QLatin1String("claim_already_open")) {
      return trEnBn(bn, QStringLiteral("Another open claim already exists for that device."),
                    QStringLiteral("ওই ডিভাইসের জন্য আরেকটি খোলা ক্লেইম রয়েছে।"));
    }
    if (code == QLatin1String("claim_closed")) {
      return trEnBn(bn, QStringLiteral("This claim is closed and can no longer be corrected."),
                    QStringLiteral("এই ক্লেইমটি বন্ধ, আর সংশোধন করা যাবে না।"));
    }
    if (code == QLatin1String("no_op")) return trEnBn(bn, QStringLiteral("No field would change."), QStringLiteral("কোনো ফিল্ড পরিবর্তন হবে না।"));
    if (code == QLatin1String("manager_pin_invalid")) {
      return trEnBn(bn, QStringLiteral("Manager PIN was not accepted."), QStringLiteral("ম্যানেজার পিন গ্রহণ করা হয়নি।"));
    }
  }
  return error.message();
}

// Supplies the wording, icon and keys of the PIN step for one use. It only describes the prompt;
// showing it is left to the caller.
WarrantyPinPrompt warrantyPinPrompt(WarrantyPinUse use, bool bn) {
  WarrantyPinPrompt prompt;
  prompt.options.autofocusPin = true;
  // Each case has to set titleWords, because the title after the switch is read through it. A new
  // use therefore needs a case of its own.
  switch (use) {
    case WarrantyPinUse::correction:
      prompt.options.titleWords = ManagerPinWords{QStringLiteral("Authorise correction"), QStringLiteral("সংশোধন অনুমোদন")};
      prompt.options.hintWords = ManagerPinWords{QStringLiteral("Correcting an identifier is a manager action. Enter a manager PIN."),
                                                 QStringLiteral("শনাক্তকারী সংশোধন একটি ম্যানেজার অ্যাকশন। পিন দিন।")};
      prompt.options.actionWords = ManagerPinWords{QStringLiteral("Correct"), QStringLiteral("সংশোধন")};
      prompt.options.icon = QStringLiteral("pencil");
      prompt.options.pinFieldKey = QStringLiteral("warranty-correct-pin");
      prompt.options.submitKey = QStringLiteral("warranty-correct-pin-confirm");
      break;
    case WarrantyPinUse::refund:
      prompt.options.titleWords = ManagerPinWords{QStringLiteral("Approve refund"), QStringLiteral("রিফান্ড অনুমোদন")};
      prompt.options.hintWords = ManagerPinWords{QStringLiteral("A refund is a manager action. Enter a manager PIN."),
                                                 QStringLiteral("রিফান্ড একটি ম্যানেজার অ্যাকশন। পিন দিন।")};
      prompt.options.actionWords = ManagerPinWords{QStringLiteral("Refund"), QStringLiteral("রিফান্ড")};
      prompt.options.icon = QStringLiteral("cash-coin");
      prompt.options.destructive = true;
      prompt.options.pinFieldKey = QStringLiteral("warranty-refund-pin");
      // This differs from the amount dialog's "warranty-refund-amount-confirm", which keeps the
      // two confirming buttons of a refund apart.
      prompt.options.submitKey = QStringLiteral("warranty-refund-confirm");
      break;
    case WarrantyPinUse::rejection:
      prompt.options.titleWords = ManagerPinWords{QStringLiteral("Reject claim"), QStringLiteral("দাবি প্রত্যাখ্যান")};
      prompt.options.hintWords = ManagerPinWords{QStringLiteral("A reason is required to reject. Enter a manager PIN."),
                                                 QStringLiteral("প্রত্যাখ্যানের কারণ লিখুন। ম্যানেজার পিন প্রয়োজন।")};
      prompt.options.actionWords = ManagerPinWords{QStringLiteral("Reject"), QStringLiteral("প্রত্যাখ্যান")};
      prompt.options.icon = QStringLiteral("slash-circle");
      prompt.options.destructive = true;
      // Only a rejection asks for its reason in the PIN step, since no dialog comes before it
      // here. A correction has already collected one in CorrectDialog.
      prompt.options.reasonRequired = true;
      prompt.options.pinFieldKey = QStringLiteral("warranty-reject-pin");
      prompt.options.reasonFieldKey = QStringLiteral("warranty-reject-reason");
      prompt.options.submitKey = QStringLiteral("warranty-reject-confirm");
      break;
  }
  // In both languages, so that the dialog follows a language switched while it is open.
  prompt.title = trEnBn(bn, prompt.options.titleWords->en, prompt.options.titleWords->bn);
  return prompt;
}

}  // namespace tavro
