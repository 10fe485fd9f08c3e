/*
 * Lays out the supplier form and turns its text into values and back. The constructor makes the
 * fields and records each translatable text with its setter, so that a language switch can replay
 * them without touching what was typed. Edits to the name, phone, terms and amounts run refresh()
 * and then emit changed(). fill() writes a supplier into the fields, and textInput() reads them
 * back except for the two amounts, for which supplierTakaText() writes the text and
 * supplierEditCreditLimitPaisa() parses a credit limit.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_fields_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>
#include <tuple>

namespace tavro {

namespace supplier_form_detail {

// Text of spaces only counts as nothing entered, so an optional field never yields an empty
// string.
std::optional<QString> trimmedOrNone(const QString &text) {
  QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QLineEdit *supplierLine(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  return field;
}

QPlainTextEdit *supplierArea(const QString &key, const QString &hint, int lines, QWidget *parent) {
  auto *area = new QPlainTextEdit(parent);
  area->setObjectName(key);
  area->setPlaceholderText(hint);
  area->setFont(kitFont(kitTextTheme().bodyLarge));
  // Tab moves on to the next field instead of being typed into the text.
  area->setTabChangesFocus(true);
  // The height depends on the font's metrics, so the font must be set first. Two lines at a
  // spacing of 20 give 62 pixels.
  area->setFixedHeight(lines * area->fontMetrics().lineSpacing() + 22);
  return area;
}

// Only the digits 0 to 9 pass, not Bengali ones, while any Unicode white space does. The length
// limit is set where the filter is installed.
bool supplierPhoneCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'(' || c == u')' || c.isSpace();
}

}  // namespace supplier_form_detail

namespace sformd = supplier_form_detail;

// A blank name falls back to the end of the id without its hyphens: "ab12-cd34" gives "2cd34". An
// id of five characters or fewer is used whole.
QString supplierDisplayName(const QString &id, const QString &name, bool bengali) {
  const QString trimmed = trimText(name);
  if (!trimmed.isEmpty()) return trimmed;
  QString shortId = id;
  shortId.remove(u'-');
  if (shortId.size() > 5) shortId = shortId.right(5);
  return trEnBn(bengali, QStringLiteral("Unnamed supplier #"), QStringLiteral("নামহীন সরবরাহকারী #")) + shortId;
}

// An empty text means a limit of 0, and a negative amount also becomes 0. Only text that cannot be
// read gives no value, so the caller can tell a mistake from no limit entered. Commas and spaces
// are dropped anywhere, so "12, 500" is read as "12500".
std::optional<qint64> supplierEditCreditLimitPaisa(const QString &text) {
  QString cleaned;
  for (const QChar c : trimText(text)) {
    if (c != u',' && !c.isSpace()) cleaned.append(c);
  }
  if (cleaned.isEmpty()) return 0;
  const std::optional<qint64> paisa = readTakaAmountPaisa(cleaned);
  if (!paisa) return std::nullopt;
  return *paisa > 0 ? *paisa : 0;
}

// The sign is written separately because the whole part can lose it: -5 has a whole part of 0 and
// must give "-0.05". Dividing before taking the absolute value keeps even the smallest qint64 from
// overflowing. No thousands separators are written, as the amount fields do not accept them.
QString supplierTakaText(qint64 minor) {
  const qint64 whole = std::llabs(minor / 100);
  const qint64 paisa = std::llabs(minor % 100);
  return QStringLiteral("%1%2.%3").arg(minor < 0 ? QStringLiteral("-") : QString()).arg(whole).arg(paisa, 2, 10, QLatin1Char('0'));
}

SupplierFormFields::SupplierFormFields(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("supplier-form-fields"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const TextTheme &theme = kitTextTheme();
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // Each fixed text with its words in both languages, told again when the language is switched.
  QList<std::tuple<std::function<void(const QString &)>, const char *, const char *>> words;
  // Sets the text now and stores the setter for later switches. The list keeps bare pointers to
  // the words, so they must be string literals, which live as long as the program.
  const auto word = [&](const char *en, const char *bengali, std::function<void(const QString &)> put) {
    put(trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali)));
    words.append({std::move(put), en, bengali});
  };
  // The box starts with an empty caption, which word() fills in at once, so that the first text
  // and later ones take the same path.
  const auto add = [&](const char *en, const char *bengali, QWidget *field) {
    QWidget *box = entryCaptioned(QString(), field, this);
    word(en, bengali, [box](const QString &text) { setPaperCaption(box, text); });
    column->addWidget(box);
  };
  const auto hint = [&](const char *en, const char *bengali, auto *field) {
    word(en, bengali, [field](const QString &text) { field->setPlaceholderText(text); });
  };
  const auto line = [&](QLabel *label, const char *en, const char *bengali) {
    word(en, bengali, [label](const QString &text) { label->setText(text); });
    return label;
  };

  name_ = sformd::supplierLine(QStringLiteral("supplier-form-name"), QString(), this);
  hint("Supplier company name", "সরবরাহকারীর প্রতিষ্ঠানের নাম", name_);
  add("Name", "নাম", name_);
  nameError_ = line(entryText({}, theme.bodySmall, ColorToken::danger, QStringLiteral("supplier-form-name-error"), this), "Name is required",
                    "নাম আবশ্যক");
  column->addWidget(nameError_);

  contact_ = sformd::supplierLine(QStringLiteral("supplier-form-contact"), QString(), this);
  hint("Account manager name", "অ্যাকাউন্ট ম্যানেজারের নাম", contact_);
  add("Contact person (optional)", "যোগাযোগকারী ব্যক্তি (ঐচ্ছিক)", contact_);

  phone_ = sformd::supplierLine(QStringLiteral("supplier-form-phone"), QStringLiteral("+8801XXXXXXXXX"), this);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  installTextInputFilter(phone_, TextInputFilterRule{sformd::supplierPhoneCharacter, 20});
  add("Phone (optional)", "ফোন (ঐচ্ছিক)", phone_);

  email_ = sformd::supplierLine(QStringLiteral("supplier-form-email"), QStringLiteral("orders@supplier.com.bd"), this);
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  add("Email (optional)", "ইমেইল (ঐচ্ছিক)", email_);

  address_ = sformd::supplierArea(QStringLiteral("supplier-form-address"), QString(), 2, this);
  hint("Street, area, city", "রাস্তা, এলাকা, শহর", address_);
  add("Address (optional)", "ঠিকানা (ঐচ্ছিক)", address_);

  terms_ = sformd::supplierLine(QStringLiteral("supplier-form-terms"), QString(), this);
  hint("0 for cash on delivery", "ক্যাশ অন ডেলিভারির জন্য ০", terms_);
  terms_->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(terms_, digitsInputRule(3));
  terms_->setText(QStringLiteral("0"));
  add("Net payment terms (days)", "নেট পেমেন্ট মেয়াদ (দিন)", terms_);

  // The currency prefix is not in the list of words, so a language switch leaves it as it is.
  const QString prefix = sessionCurrencySymbol() + QLatin1Char(' ');
  credit_ = sformd::supplierLine(QStringLiteral("supplier-form-credit"), QStringLiteral("0"), this);
  credit_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Digits and the point only, and no length limit: an amount too large is refused by its check, not cut.
  installTextInputFilter(credit_, TextInputFilterRule{[](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }, -1});
  setEntryPrefix(credit_, prefix);
  credit_->setText(QStringLiteral("0"));
  add("Credit limit", "ক্রেডিট সীমা", credit_);

  opening_ = sformd::supplierLine(QStringLiteral("supplier-form-opening"), QStringLiteral("0"), this);
  opening_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Unlike the credit limit, this amount may be negative. The pattern also accepts unfinished text
  // such as "", "-" or "12.", so typing is not blocked and Enter still works, but a match does not
  // prove that the text is a number.
  opening_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]*\\.?[0-9]*"))), opening_));
  setEntryPrefix(opening_, prefix);
  opening_->setText(QStringLiteral("0"));
  add("Opening balance", "প্রারম্ভিক ব্যালেন্স", opening_);
  column->addWidget(line(entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("supplier-form-opening-help"), this),
                         "Negative = the supplier owes you (an advance carried over)", "ঋণাত্মক = সরবরাহকারী আপনার কাছে দেনাদার (আগের অগ্রিম)"));

  notes_ = sformd::supplierArea(QStringLiteral("supplier-form-notes"), QString(), 3, this);
  hint("Internal notes", "অভ্যন্তরীণ নোট", notes_);
  add("Notes (optional)", "নোট (ঐচ্ছিক)", notes_);

  saveHint_ = line(entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("supplier-form-save-hint"), this),
                   "Supplier name is required", "সরবরাহকারীর নাম প্রয়োজন");
  column->addWidget(saveHint_);
  // A language switched while the form is open: its words turn to it, every field keeps what was typed.
  watchLocale(this, [this, words] {
    const bool now = isBengaliContext(this);
    for (const auto &[put, en, bengali] : words) put(trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
  });

  // Enter moves to the next field. The address and the notes are left out, since there it starts a
  // new line.
  const QList<QLineEdit *> lines{name_, contact_, phone_, email_, terms_, credit_, opening_};
  for (QLineEdit *field : lines) {
    connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  // textEdited fires only for the user's own typing, so fill() does not mark the name as touched.
  connect(name_, &QLineEdit::textEdited, this, [this] { nameTouched_ = true; });
  // Leaving the name without typing changes no text, so refresh() must be called here for the
  // error to appear.
  connect(name_, &QLineEdit::editingFinished, this, [this] {
    nameTouched_ = true;
    refresh();
  });
  // Connected after the default texts are set, so construction emits no changed(). The contact,
  // email, address and notes do not emit it at all.
  for (QLineEdit *field : {name_, phone_, terms_, credit_, opening_}) {
    connect(field, &QLineEdit::textChanged, this, [this] {
      refresh();
      emit changed();
    });
  }
  refresh();
}

SupplierFormInput SupplierFormFields::textInput() const {
  SupplierFormInput input;
  input.name = trimText(name_->text());
  input.contactName = sformd::trimmedOrNone(contact_->text());
  input.phone = sformd::trimmedOrNone(phone_->text());
  input.email = sformd::trimmedOrNone(email_->text());
  input.address = sformd::trimmedOrNone(address_->toPlainText());
  bool whole = false;
  // Text that is not a whole number, an empty field included, gives 0 days; " 30 " gives 30.
  const qint64 days = trimText(terms_->text()).toLongLong(&whole);
  input.paymentTermsDays = whole ? days : 0;
  input.notes = sformd::trimmedOrNone(notes_->toPlainText());
  return input;
}

// Each setText() that alters a connected field emits changed() at once, so a listener may see the
// new name beside the old amounts until the last field is set. An opening balance of -5000 is
// written as "-50.00".
void SupplierFormFields::fill(const SupplierDto &supplier) {
  name_->setText(supplier.name);
  contact_->setText(supplier.contactName.value_or(QString()));
  phone_->setText(supplier.phone.value_or(QString()));
  email_->setText(supplier.email.value_or(QString()));
  address_->setPlainText(supplier.address.value_or(QString()));
  terms_->setText(QString::number(supplier.paymentTermsDays));
  credit_->setText(supplierTakaText(supplier.creditLimitMinor));
  opening_->setText(supplierTakaText(supplier.openingBalanceMinor));
  notes_->setPlainText(supplier.notes.value_or(QString()));
}

// The hint shows whenever the name is blank, the error only once the user has been in the field,
// so a new form does not open with an error. Spaces alone count as blank, as they do in
// textInput().
void SupplierFormFields::refresh() {
  const bool blank = trimText(name_->text()).isEmpty();
  nameError_->setVisible(blank && nameTouched_);
  saveHint_->setVisible(blank);
}

}  // namespace tavro
