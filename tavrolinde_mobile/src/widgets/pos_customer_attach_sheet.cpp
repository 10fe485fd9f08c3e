/*
 * Runs the counter's pick-or-create customer panel as one modal with two stacked pages: a live
 * search and a short form. Typing in the search replaces a provider watch, whose answers rebuild
 * the result rows; tapping a row closes the modal route with that customer. The form goes to the
 * server first, and only when the server is unreachable is the customer queued on the device and
 * answered from there. Nothing here touches the sale while the modal is open: the answered
 * customer reaches the cart through applyAttachedCustomer, which has to be called separately.
 */
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"

#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"
#include "tavrolinde_mobile/src/state/counter_customer_create.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// Two places are written and have to agree: the cart holds only the customer's id, while
// posAttachedCustomerProvider holds the name, contact, balance and limit copied at this moment.
// Later changes to the customer do not reach that copy by themselves. The name is resolved to one
// language here, so a language switch afterwards keeps the old spelling until the customer is
// attached again.
void applyAttachedCustomer(ProviderContainer &container, const Customer &customer, bool fresh, bool bengali) {
  container.notifier(posCartProvider).attachCustomer(customer.id);
  // The on-account amount still queued on this device is computed against the same balance that is
  // stored beside it, so the two can be added without counting a sale twice. The last value turns
  // the inactive status into a plain suspended flag.
  container.set(posAttachedCustomerProvider,
                PosAttachedCustomer{customer.id, customer.displayName(bengali), customer.phone, customer.email,
                                    customer.onAccountBalanceMinor, customer.onAccountLimitMinor, fresh,
                                    queuedOnAccountNotIn(container, customer.id, customer.onAccountBalanceMinor),
                                    customer.status == CustomerStatus::inactive});
}

QString suspendedOnAccountText(bool bengali) {
  return trEnBn(bengali,
                QStringLiteral("Suspended: no new on-account sales for this customer. Take cash, card or a mobile "
                               "payment instead."),
                QStringLiteral("স্থগিত: এই গ্রাহকের নামে নতুন বাকি বিক্রি করা যাবে না। এর বদলে নগদ, কার্ড বা মোবাইল "
                               "পেমেন্ট নিন।"));
}

namespace attach_sheet_detail {

// Cuts at a grapheme boundary rather than after one QChar, because a Bengali letter with its vowel
// sign, or an emoji, spans several code units and would show as a broken glyph if split. An empty
// name gives "?", so the avatar is not left blank.
QString firstGrapheme(const QString &text) {
  if (text.isEmpty()) return QStringLiteral("?");
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  // toNextBoundary answers -1 when it finds no boundary; one code unit is taken then.
  return text.left(end > 0 ? end : 1).toUpper();
}

// Search text that looks like a phone number: "+", digits, "-" and spaces, with at least one digit.
bool looksLikePhone(const QString &text) {
  // One character outside the allowed set decides at once, so "Karim 2" fails at "K". "+88 017"
  // passes, and "+ -" fails for want of a digit. Only ASCII digits count: a number typed in
  // Bengali digits is treated as a name.
  bool digit = false;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c != u'+' && c != u'-' && !c.isSpace()) {
      return false;
    }
  }
  return digit;
}

// Adds the caption and the field to the column in that order, so the order of calls is the order
// on the form. The caption is also set as the accessible name, since the label is not tied to the
// field as its buddy.
QLineEdit *formField(QWidget *parent, QVBoxLayout *column, const QString &key, const QString &label,
                     const QString &hint = {}) {
  column->addWidget(posLabel(parent, label, true, true));
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAccessibleName(label);
  column->addWidget(field);
  return field;
}

QPushButton *sheetButton(QWidget *parent, const QString &text, const QString &key, const char *variant) {
  // The texts are plain ("Save & attach"): a lone "&" would be taken for a shortcut mark and hidden.
  auto *button = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // In a QDialog, Enter in a line edit presses an auto-default button. Here Enter moves between
  // fields and submits from the last one, so the buttons must stay out of it.
  button->setAutoDefault(false);
  return button;
}

// The view lives inside the modal and answers through route_, while host_ is the widget the sheet
// was opened over. Messages that should outlast the sheet go to host_; errors the user has to
// correct stay on the form.
class AttachSheetView final : public QWidget {
 public:
  AttachSheetView(ProviderContainer &container, ModalRoute<PosCustomerAttachResult> &route, QPointer<QWidget> host,
                  QWidget *parent)
      : QWidget(parent), container_(container), route_(route), host_(std::move(host)), bn_(isBengaliContext(parent)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    modes_ = new QStackedWidget(this);
    column->addWidget(modes_);
    // The pages are added in this order and addressed by number elsewhere: 0 is the search, 1 the
    // form. Both are built up front, so switching between them keeps what was typed.
    buildSearch();
    buildCreate();
    modes_->setCurrentIndex(0);
    // query_ is already empty here, but watch_ is still null, so setQuery does not return early
    // and the first watch starts. It needs results_, hence the call after buildSearch.
    setQuery(QString());
    // Focus is asked for on the next turn of the event loop, after construction has finished and
    // the sheet can be shown. Passing the field as the context object drops the call if the field
    // is destroyed first.
    QTimer::singleShot(0, search_, [field = search_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  // Both languages are char literals in UTF-8, so they must go through fromUtf8. bn_ is read once
  // in the constructor, and an open sheet therefore keeps its language.
  QString t(const char *en, const char *bn) const { return bn_ ? QString::fromUtf8(bn) : QString::fromUtf8(en); }

  void buildSearch() {
    auto *page = new QWidget(modes_);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    auto *title = new QLabel(t("Attach customer", "গ্রাহক যুক্ত করুন"), page);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    search_ = new QLineEdit(page);
    search_->setObjectName(QStringLiteral("pos-customer-attach-search"));
    search_->setPlaceholderText(t("Search name or phone", "নাম বা ফোন খুঁজুন"));
    search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
    // Trimming happens before the comparison in setQuery, so going from "Ra" to "Ra " starts no
    // new lookup.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { setQuery(text.trimmed()); });
    column->addWidget(search_);
    results_ = posScrollArea(page);
    results_->setMinimumHeight(220);
    column->addWidget(results_, 1);
    auto *actions = new QHBoxLayout;
    auto *create = sheetButton(page, t("New customer", "নতুন গ্রাহক"), QStringLiteral("pos-customer-create-new"), "outlined");
    create->setIcon(themedIcon(QStringLiteral("person"), ColorToken::accent, this));
    connect(create, &QPushButton::clicked, this, [this] { startCreate(); });
    actions->addWidget(create);
    actions->addStretch(1);
    auto *cancel = sheetButton(page, t("Cancel", "বাতিল"), QStringLiteral("pos-customer-attach-cancel"), "text");
    // Dismissing ends the route without a customer, unlike close, which carries a result.
    connect(cancel, &QPushButton::clicked, this, [this] { route_.dismiss(); });
    actions->addWidget(cancel);
    column->addLayout(actions);
    modes_->addWidget(page);
  }

  void buildCreate() {
    auto *page = new QWidget(modes_);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(6);
    auto *title = new QLabel(t("New customer", "নতুন গ্রাহক"), page);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    name_ = formField(page, column, QStringLiteral("pos-customer-create-name"), t("Name", "নাম"));
    phone_ = formField(page, column, QStringLiteral("pos-customer-create-phone"), t("Phone", "ফোন"), QStringLiteral("01XXXXXXXXX"));
    // The pattern only limits which characters can be typed; whether they form a phone number is
    // decided by createValid after normalising. The 16 characters include separators: "+880
    // 1XXX-XXXXXX" just fits.
    phone_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\-\\s()]*")), phone_));
    phone_->setMaxLength(16);
    email_ = formField(page, column, QStringLiteral("pos-customer-create-email"), t("Email (optional)", "ইমেইল (ঐচ্ছিক)"),
                       QStringLiteral("name@example.com"));
    // The English caption is joined at run time because it contains the session's currency symbol,
    // which t() with its fixed literals cannot carry.
    limit_ = formField(page, column, QStringLiteral("pos-customer-create-limit"),
                       bn_ ? QStringLiteral("ক্রেডিট সীমা (টাকা, ঐচ্ছিক)")
                           : QStringLiteral("Credit limit (") + sessionCurrencySymbol(false) + QStringLiteral(", optional)"),
                       QStringLiteral("0"));
    // This lets digits and dots through in any arrangement, so "1.2.3" can be typed.
    // validateNonNegativePaisa has the final say and keeps Save disabled for what it rejects.
    limit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), limit_));
    limit_->setMaxLength(12);
    QLabel *limitHelp = posLabel(page, t("Max due allowed for on-account sales. 0 = no credit.",
                                         "বাকিতে বিক্রির সর্বোচ্চ সীমা। ০ = ক্রেডিট নেই।"),
                                 true, true);
    limitHelp->setWordWrap(true);
    column->addWidget(limitHelp);
    createError_ = posLabel(page, QString(), false, true);
    createError_->setObjectName(QStringLiteral("pos-customer-create-error"));
    createError_->setWordWrap(true);
    setTextTone(createError_, ColorToken::danger);
    createError_->hide();
    column->addWidget(createError_);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    createCancel_ = sheetButton(page, t("Cancel", "বাতিল"), QStringLiteral("pos-customer-create-cancel"), "text");
    // Going back only switches the page. The search text, its watch and the results are still
    // there, and the name, email and limit typed so far remain if the form is opened again.
    connect(createCancel_, &QPushButton::clicked, this, [this] { modes_->setCurrentIndex(0); });
    actions->addWidget(createCancel_);
    save_ = sheetButton(page, t("Save & attach", "সংরক্ষণ ও সংযুক্ত করুন"), QStringLiteral("pos-customer-create-save"), "filled");
    save_->setIcon(themedIcon(QStringLiteral("person"), ColorToken::accentFg, this));
    connect(save_, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(save_);
    spinner_ = new ButtonSpinner(18, std::nullopt, page);
    spinner_->hide();
    actions->addWidget(spinner_);
    column->addLayout(actions);
    column->addStretch(1);
    // Enter walks name, phone, email, limit and then submits. That last step bypasses the Save
    // button and its disabled state, which is why submit() checks validity again itself.
    connect(name_, &QLineEdit::returnPressed, phone_, [this] { phone_->setFocus(); });
    connect(phone_, &QLineEdit::returnPressed, email_, [this] { email_->setFocus(); });
    connect(email_, &QLineEdit::returnPressed, limit_, [this] { limit_->setFocus(); });
    connect(limit_, &QLineEdit::returnPressed, this, [this] { submit(); });
    for (QLineEdit *field : {name_, phone_, email_, limit_}) {
      connect(field, &QLineEdit::textChanged, this, [this] { refreshSave(); });
    }
    modes_->addWidget(page);
    // Sets the first state of Save, Cancel and the spinner. It reads the four fields and writes
    // all three widgets, so it can only run once they exist.
    refreshSave();
  }

  // Replaces the lookup when the trimmed text changes. The empty text is a query like the others
  // and is passed on to the provider.
  void setQuery(const QString &q) {
    if (q == query_ && watch_) return;
    query_ = q;
    // The previous watch goes before the new one is made, so the view holds one watch at a time
    // and an answer for older text cannot overwrite the newer list.
    delete watch_;
    watch_ = watch(this, container_, customersProvider(CustomersQuery{q, 50}),
                   [this](const AsyncValue<CustomersSnapshot> &value) { showResults(value); });
  }

  // Builds the whole result page anew for each provider value instead of patching rows. Nothing
  // may keep a pointer to a row or its labels across calls.
  void showResults(const AsyncValue<CustomersSnapshot> &value) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The spinner is for the first load only: while a refresh runs over an existing value, the
    // code goes on and keeps showing the list. An error is tested before the value is read, so it
    // replaces the list even if older customers are known.
    if (value.isLoading() && !value.hasValue()) {
      column->addWidget(new ButtonSpinner(24, ColorToken::accent, body), 0, Qt::AlignHCenter);
    } else if (value.hasError()) {
      QLabel *error = posLabel(body, t("Could not load customers.", "গ্রাহক লোড করা যায়নি।"));
      setTextTone(error, ColorToken::danger);
      column->addWidget(error);
    } else {
      const CustomersSnapshot &snapshot = value.value();
      // A sample list is no one the shop knows: nothing is offered to attach.
      const QList<Customer> customers = snapshot.isMock ? QList<Customer>{} : snapshot.customers;
      // Sample data was emptied just above, so it lands in these branches too: with no search text
      // it shows the prompt, and with "Ka" typed it shows "No matching customers".
      if (customers.isEmpty() && query_.isEmpty()) {
        // Nothing was searched yet: "no matching customers" would answer a question nobody asked.
        QLabel *prompt = posLabel(body, t("Type a name or phone number to find a customer.", "গ্রাহক খুঁজতে নাম বা ফোন নম্বর লিখুন।"), true);
        prompt->setObjectName(QStringLiteral("pos-customer-attach-prompt"));
        prompt->setWordWrap(true);
        column->addWidget(prompt);
      } else if (customers.isEmpty()) {
        QLabel *empty = posLabel(body, t("No matching customers.", "কোনো গ্রাহক পাওয়া যায়নি।"), true);
        empty->setObjectName(QStringLiteral("pos-customer-attach-empty"));
        column->addWidget(empty);
      }
      // A row counts as fresh exactly when the snapshot did not come from the cache, and that flag
      // travels with the customer into the sheet's answer.
      for (const Customer &customer : customers) column->addWidget(customerRow(body, customer, !snapshot.isCached));
    }
    column->addStretch(1);
    // QScrollArea takes ownership of the new body and deletes the one it held, so the old rows
    // need no cleanup. That is also why body is created without a parent.
    results_->setWidget(body);
  }

  // Builds one tappable row: initial, name, phone with the due and, for a suspended customer, the
  // reason on-account sales are closed. The customer's id is part of the object names, which keeps
  // rows distinguishable.
  QWidget *customerRow(QWidget *parent, const Customer &customer, bool fresh) {
    auto *card = new PosTapCard(parent);
    card->setObjectName(QStringLiteral("pos-customer-attach-row-") + customer.id);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 10, 8);
    const QString name = customer.displayName(bn_);
    auto *avatar = new QLabel(firstGrapheme(name), card);
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setTextFormat(Qt::PlainText);
    // The radius of 18 is half the fixed side of 36, which makes the avatar a circle; the two
    // sizes have to change together.
    bindStyleSheet(avatar, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 18px; }")
          .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
    });
    row->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new PosElidedLabel(name, card));
    // The due as the counter's checks count it: the balance told, and what this device's unsent sales put on
    // the account since (offline, the cached balance holds none of them).
    const qint64 queued = queuedOnAccountNotIn(container_, customer.id, customer.onAccountBalanceMinor);
    // A negative balance means the customer owes. With a balance of -50000 and 12000 queued the
    // due is 12000 + 50000 = 62000 minor units. With a balance of 3000 in the customer's favour
    // and nothing queued it would be -3000, which the max turns into 0.
    const qint64 due = std::max<qint64>(0, queued - customer.onAccountBalanceMinor);
    auto *second = new PosElidedLabel(customer.phone + QStringLiteral(" · ") + t("Due", "বাকি") + QLatin1Char(' ') +
                                          posMoney(due, bn_, false),
                                      card);
    setTextTone(second, ColorToken::fgMuted);
    texts->addWidget(second);
    // The warning does not block the row: a suspended customer can still be attached and pay by
    // other means. The status goes along in the answer.
    if (customer.status == CustomerStatus::inactive) {
      QLabel *suspended = posLabel(card, suspendedOnAccountText(bn_), false, true);
      suspended->setObjectName(QStringLiteral("pos-customer-attach-suspended-") + customer.id);
      suspended->setWordWrap(true);
      setTextTone(suspended, ColorToken::danger);
      texts->addWidget(suspended);
    }
    row->addLayout(texts, 1);
    // The customer is captured by value because the reference points into a snapshot that a later
    // provider value can replace while the row is still on screen.
    card->setOnTap([this, customer, fresh] { route_.close(PosCustomerAttachResult{customer, fresh}); });
    return card;
  }

  // Opens the form with the search text carried over when it can serve as a phone number: "0171"
  // fills the phone field, while "Karim" leaves it empty. The phone field is overwritten on each
  // entry, the other fields are not.
  void startCreate() {
    const QString text = search_->text().trimmed();
    phone_->setText(looksLikePhone(text) ? text : QString());
    // An error from an earlier attempt would otherwise still stand above a newly opened form.
    setCreateError(std::nullopt);
    modes_->setCurrentIndex(1);
    QTimer::singleShot(0, name_, [field = name_] { field->setFocus(Qt::OtherFocusReason); });
  }

  // The phone is normalised here exactly as submitCreate normalises it, so the value that was
  // checked is the value that is sent. Keep the two in step.
  bool createValid() const {
    return validateRequiredName(name_->text(), bn_).isValid() &&
           validateBdPhone(customer_form::normalizeBdPhone(phone_->text()), bn_).isValid() &&
           validateOptionalEmail(email_->text(), bn_).isValid() && validateNonNegativePaisa(limit_->text(), bn_).isValid();
  }

  // Derives the buttons from submitting_ and the fields, so it must be called after either
  // changes. During a save the spinner takes the place of Save, and Cancel is disabled.
  void refreshSave() {
    save_->setEnabled(!submitting_ && createValid());
    createCancel_->setEnabled(!submitting_);
    save_->setVisible(!submitting_);
    spinner_->setVisible(submitting_);
  }

  void setCreateError(const std::optional<QString> &error) {
    createError_->setText(error.value_or(QString()));
    createError_->setVisible(error.has_value());
  }

  // submitting_ is set before the coroutine starts, so a second Enter while the save is running
  // returns at the guard and cannot create the customer twice.
  void submit() {
    if (!createValid() || submitting_) return;
    submitting_ = true;
    setCreateError(std::nullopt);
    refreshSave();
    fireAndForget(submitCreate(), QStringLiteral("customer create"));
  }

  // What failed and what to do next, with the server's own words in brackets.
  QString refusedSaveText(const AuthApiError &error) const {
    // Prefers the server's message, then its code; with neither, the brackets stay empty. A
    // message of blanks counts as no message.
    const QString said = trimText(error.message()).isEmpty() ? error.code().value_or(QString()) : trimText(error.message());
    const QString code = error.code().value_or(QString());
    // Three signs count as not found: a server error with status 404, the code "not_found", or a
    // code ending in "_not_found" such as "branch_not_found".
    const bool notFound = (error.isServer() && error.status() == 404) || code == QLatin1String("not_found") || code.endsWith(QLatin1String("_not_found"));
    QString text;
    // The order matters where an error fits several cases: an ended session wins first, and a
    // not-found code is tested before validation, since telling the user to correct the name or
    // phone would not help there.
    if (error.isUnauthorized()) {
      text = t("The customer was not saved: your session has ended (%1). Sign in again, then press Save.",
               "গ্রাহক সংরক্ষণ হয়নি: আপনার সেশন শেষ হয়েছে (%1)। আবার লগইন করে সংরক্ষণ চাপুন।");
    } else if (notFound) {
      text = t("The customer was not saved: the server could not find where to save it (%1). Try Save again; if it fails again, "
               "search for the customer or attach nobody and go on with the sale.",
               "গ্রাহক সংরক্ষণ হয়নি: সার্ভার সংরক্ষণের জায়গা খুঁজে পায়নি (%1)। আবার সংরক্ষণ চাপুন; আবারও না হলে গ্রাহককে খুঁজুন "
               "অথবা কাউকে সংযুক্ত না করে বিক্রি চালিয়ে যান।");
    } else if (error.isValidation()) {
      text = t("The customer was not saved: the server refused the details (%1). Correct the name, phone or email and press Save "
               "again.",
               "গ্রাহক সংরক্ষণ হয়নি: সার্ভার তথ্যগুলো গ্রহণ করেনি (%1)। নাম, ফোন বা ইমেইল ঠিক করে আবার সংরক্ষণ চাপুন।");
    } else {
      text = t("The customer was not saved: the server failed (%1). Try Save again; if it fails again, search for the customer "
               "or attach nobody and go on with the sale.",
               "গ্রাহক সংরক্ষণ হয়নি: সার্ভারে সমস্যা হয়েছে (%1)। আবার সংরক্ষণ চাপুন; আবারও না হলে গ্রাহককে খুঁজুন অথবা কাউকে "
               "সংযুক্ত না করে বিক্রি চালিয়ে যান।");
    }
    return text.arg(said);
  }

  // Brings the form back for another attempt. The flag is cleared before refreshSave, which
  // otherwise would keep the spinner up; the typed fields are left alone.
  void failCreate(const QString &message) {
    submitting_ = false;
    setCreateError(message);
    refreshSave();
  }

  QCoro::Task<void> submitCreate() {
    // The sheet can be destroyed while the server is being asked. The coroutine's locals survive
    // that but the view does not, so self must be tested after the await before any member is
    // used.
    QPointer<AttachSheetView> self(this);
    // Everything is copied out of the fields before the await. The fields stay editable during a
    // save, and the offline branch below must queue the same values that were sent.
    CustomerInput input;
    input.name = name_->text().trimmed();
    input.phone = customer_form::normalizeBdPhone(phone_->text());
    const QString email = email_->text().trimmed();
    if (!email.isEmpty()) input.email = email;
    // createValid has already accepted the text; a limit for which the validator gives no amount
    // becomes 0, which the form explains as no credit.
    input.onAccountLimitPaisa = validateNonNegativePaisa(limit_->text(), bn_).paisa.value_or(0);
    const CounterCustomerSave save = co_await createCounterCustomer(container_, input);
    if (!self) co_return;
    // Only unreachable leaves the switch. The other outcomes are answers from the server and end
    // here, so a refused or duplicate customer is not queued for a later sync.
    switch (save.kind) {
      case CounterCustomerSaveKind::saved:
        route_.close(PosCustomerAttachResult{save.customer, true});
        co_return;
      case CounterCustomerSaveKind::phoneTaken:
        failCreate(t("A customer with this phone already exists.", "এই ফোন নম্বরের একজন গ্রাহক ইতিমধ্যে আছেন।"));
        co_return;
      case CounterCustomerSaveKind::emailTaken:
        failCreate(t("A customer with this email already exists.", "এই ইমেইলে ইতিমধ্যে একজন গ্রাহক আছেন।"));
        co_return;
      case CounterCustomerSaveKind::refused:
        // This outcome has to carry its refusal, as the pointer-like value is read directly.
        failCreate(refusedSaveText(*save.refusal));
        co_return;
      case CounterCustomerSaveKind::unreachable:
        break;
    }
    // Queues the create on this device and yields the id the sale can use until the sync. An error
    // here means the local save failed as well, so there is no id to attach.
    const Result<QString, CustomerActionError> queued = container_.read(customerActionsControllerProvider)->create(input);
    if (queued.isErr()) {
      failCreate(t("The customer was not saved on this device (%1). Try Save again; if it fails again, attach nobody and go on "
                   "with the sale.",
                   "গ্রাহক এই ডিভাইসে সংরক্ষণ হয়নি (%1)। আবার সংরক্ষণ চাপুন; আবারও না হলে কাউকে সংযুক্ত না করে বিক্রি চালিয়ে যান।")
                     .arg(queued.error().message));
      co_return;
    }
    // "Save & attach" attaches offline too: the sale names the customer made on this device, and its rows wait
    // behind the customer's own create and go with the server's id.
    Customer made;
    // Only what the form knows is filled in; the remaining fields, such as balance and status,
    // keep the defaults of Customer. The limit is the same paisa amount that was queued.
    made.id = queued.value();
    made.name = input.name;
    made.phone = input.phone;
    made.email = input.email;
    made.onAccountLimitMinor = input.onAccountLimitPaisa;
    // Shown on the host because closing the route takes this view away, and a message on it would
    // vanish at once.
    showAppSnackBarOn(host_, t("Offline — customer saved on this device and attached. They reach the server with the next sync.",
                           "অফলাইন — গ্রাহক এই ডিভাইসে সংরক্ষিত ও সংযুক্ত হয়েছেন। পরের সিঙ্কে সার্ভারে পৌঁছাবেন।"),
                  QStringLiteral("pos-customer-queued-offline"));
    // The queued customer is answered with fresh set to true, just like one saved on the server,
    // so callers cannot tell the two apart by that flag.
    route_.close(PosCustomerAttachResult{made, true});
  }

  // The container and the route are held by reference and have to outlive the view.
  ProviderContainer &container_;
  ModalRoute<PosCustomerAttachResult> &route_;
  QPointer<QWidget> host_;
  bool bn_;
  QStackedWidget *modes_;
  QLineEdit *search_ = nullptr;
  QScrollArea *results_ = nullptr;
  // The trimmed text that the current watch was started for; compared in setQuery to skip repeats.
  QString query_;
  // A QPointer, so it reads as null once the watch is deleted; setQuery relies on that to tell
  // whether a lookup exists.
  QPointer<ProviderWatch> watch_;
  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *email_ = nullptr;
  QLineEdit *limit_ = nullptr;
  QLabel *createError_ = nullptr;
  QPushButton *createCancel_ = nullptr;
  QPushButton *save_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  bool submitting_ = false;
};

}  // namespace attach_sheet_detail

// Not a coroutine itself: it hands back the modal's task. The container is captured by reference
// in the builder and must live until the sheet has closed, while the host is held weakly because
// it may go away sooner.
QCoro::Task<std::optional<PosCustomerAttachResult>> showPosCustomerAttachSheet(QWidget *context,
                                                                               ProviderContainer &container) {
  QPointer<QWidget> host(context);
  ModalContentBuilder<PosCustomerAttachResult> build = [&container, host](ModalRoute<PosCustomerAttachResult> &route) -> QWidget * {
    return new attach_sheet_detail::AttachSheetView(container, route, host, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 520;
  return showAppModalSheet<PosCustomerAttachResult>(context, std::move(build), options);
}

}  // namespace tavro
