/*
 * Builds the customer form, checks what is typed and turns it into the input of a save. Edits run
 * through refreshErrors, which rewrites the error labels but shows them just for fields in
 * touched_; isValid ignores touched_, so a fresh form can be invalid with no error in sight. The
 * texts are kept as setter and language pairs, so a language switch rewrites them in place. Two
 * free functions supply the scrolling page and the way back after a save.
 */
#include "tavrolinde_mobile/src/widgets/customer_form_fields.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace tavro {

namespace customer_form_detail {

// Takes ASCII digits alone, so a Bengali digit such as ৫ is refused; spaces and the signs + - ( )
// pass.
bool phoneCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'(' || c == u')' || c.isSpace();
}

// A text of spaces alone counts as none, so an optional field left blank is told apart from one
// with content.
std::optional<QString> trimmedOrNone(const QString &text) {
  QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QLabel *smallText(const QString &text, ColorToken tone, QWidget *parent) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodySmall, tone, parent);
  label->setWordWrap(true);
  return label;
}

QLineEdit *lineField(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  return field;
}

// A multi-line field of `lines` lines that keeps to `maxLength` units the way a line field does: what is
// beyond it is cut (never half a surrogate pair), not refused.
QPlainTextEdit *textArea(const QString &key, const QString &hint, int lines, int maxLength, QWidget *parent) {
  auto *area = new QPlainTextEdit(parent);
  area->setObjectName(key);
  area->setPlaceholderText(hint);
  area->setFont(kitFont(kitTextTheme().bodyLarge));
  area->setTabChangesFocus(true);
  // With a line spacing of 20, two lines give 2 * 20 + 22 = 62 pixels.
  area->setFixedHeight(lines * area->fontMetrics().lineSpacing() + 22);
  // setPlainText fires textChanged again from inside this handler; the nested run finds the text
  // within the limit and returns, which ends the recursion. Being connected at creation, it runs
  // before handlers added later, so those read the cut text. maxLength must be at least 1, as
  // back() needs a non-empty string.
  QObject::connect(area, &QPlainTextEdit::textChanged, area, [area, maxLength] {
    const QString text = area->toPlainText();
    if (text.size() <= maxLength) return;
    QString cut = text.left(maxLength);
    // With a limit of 512, a pair whose first half is unit 512 would be split, so 511 units are
    // kept.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    area->setPlainText(cut);
    // setPlainText puts the cursor back at the start; without this the next key typed would land
    // before the text.
    area->moveCursor(QTextCursor::End);
  });
  return area;
}

// Stacks title, optional help line, field and error in that order. The column must already be
// installed on a widget, since the title takes its parent from it. The error starts hidden and so
// takes no room. Returns the title so that its text can be set per language.
QLabel *addLabelled(QVBoxLayout *column, const QString &label, QWidget *field, QLabel *error, QLabel *line = nullptr) {
  QWidget *parent = column->parentWidget();
  auto *title = new QLabel(label, parent);
  title->setFont(kitFont(kitTextTheme().labelLarge));
  bindTextColor(title, ColorToken::fgMuted);
  column->addSpacing(4);
  column->addWidget(title);
  if (line) column->addWidget(line);
  column->addWidget(field);
  error->setVisible(false);
  column->addWidget(error);
  return title;
}

// A text of the form in both languages, and where it goes.
struct FormText {
  std::function<void(const QString &)> put;
  QString en;
  QString bn;
};

}  // namespace customer_form_detail

namespace cfd = customer_form_detail;

// The sheet follows the width of the view, and with the sideways bar off, content wider than that
// could not be scrolled to. The stretch keeps a short form at the top.
QWidget *customerFormScroll(QWidget *content, QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(16, 12, 16, 16);
  sheetLayout->addWidget(PageBody::form(content, sheet));
  sheetLayout->addStretch(1);
  scroll->setWidget(sheet);
  return scroll;
}

// The pops wait for the event loop, so the page is not taken down under the handler that asked for
// it. The fallback counts just when the first step has nowhere to go: with times 2 and one page to
// go back to, it pops once and stays there.
void leaveCustomerForm(Router *router, int times, const QString &fallback) {
  QPointer<Router> guarded = router;
  QTimer::singleShot(0, guarded, [guarded, times, fallback] {
    if (!guarded) return;
    if (!guarded->canPop()) {
      if (!fallback.isEmpty()) guarded->go(fallback);
      return;
    }
    for (int i = 0; i < times && guarded->canPop(); ++i) guarded->pop();
  });
}

CustomerFormFields::CustomerFormFields(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("customer-form-fields"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const auto error = [this](const char *key) {
    QLabel *label = cfd::smallText(QString(), ColorToken::danger, this);
    label->setObjectName(QString::fromLatin1(key));
    return label;
  };

  // Each text is set now and again when the language is switched, with what was typed kept.
  QList<cfd::FormText> texts;
  // Both helpers just record a setter with its two texts; nothing appears until tell runs. They
  // hold the list by reference, which is fine because they are used within the constructor alone.
  const auto label = [&texts](QLabel *shown, const char *en, const char *bengali) {
    texts.append({[shown](const QString &text) { shown->setText(text); }, QString::fromUtf8(en), QString::fromUtf8(bengali)});
  };
  const auto hint = [&texts](auto *field, const char *en, const char *bengali) {
    texts.append({[field](const QString &text) { field->setPlaceholderText(text); }, QString::fromUtf8(en), QString::fromUtf8(bengali)});
  };

  name_ = cfd::lineField(QStringLiteral("customer-form-name"), QString(), this);
  hint(name_, "Customer full name", "গ্রাহকের পূর্ণ নাম");
  nameError_ = error("customer-form-name-error");
  label(cfd::addLabelled(column, QString(), name_, nameError_), "Name", "নাম");

  phone_ = cfd::lineField(QStringLiteral("customer-form-phone"), QStringLiteral("+8801XXXXXXXXX or 01XXXXXXXXX"), this);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // The long form in the hint, +8801XXXXXXXXX, has 14 characters, so a limit of 16 leaves two for
  // separators.
  installTextInputFilter(phone_, TextInputFilterRule{cfd::phoneCharacter, kPhoneMax});
  phoneError_ = error("customer-form-phone-error");
  label(cfd::addLabelled(column, QString(), phone_, phoneError_), "Phone", "ফোন");

  email_ = cfd::lineField(QStringLiteral("customer-form-email"), QStringLiteral("name@example.com"), this);
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  emailError_ = error("customer-form-email-error");
  label(cfd::addLabelled(column, QString(), email_, emailError_), "Email (optional)", "ইমেইল (ঐচ্ছিক)");

  address_ = cfd::textArea(QStringLiteral("customer-form-address"), QString(), 2, kAddressMax, this);
  hint(address_, "House / Road / Area", "বাসা / রাস্তা / এলাকা");
  addressError_ = error("customer-form-address-error");
  label(cfd::addLabelled(column, QString(), address_, addressError_), "Address (optional)", "ঠিকানা (ঐচ্ছিক)");

  limit_ = cfd::lineField(QStringLiteral("customer-form-limit"), QStringLiteral("0"), this);
  limit_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(limit_, priceInputRule());
  // Set before the signals are connected below, so the starting zero neither marks the field as
  // touched nor emits changed.
  limit_->setText(QStringLiteral("0"));
  limitError_ = error("customer-form-limit-error");
  QLabel *limitLine = cfd::smallText(QString(), ColorToken::fgMuted, this);
  label(cfd::addLabelled(column, QString(), limit_, limitError_, limitLine), "On-account limit (BDT)", "অন-অ্যাকাউন্ট সীমা (টাকা)");
  label(limitLine, "Maximum unpaid amount allowed on credit.", "বাকিতে সর্বাধিক অপরিশোধিত অর্থ।");

  notes_ = cfd::textArea(QStringLiteral("customer-form-notes"), QString(), 3, kNotesMax, this);
  hint(notes_, "Internal notes for staff", "কর্মীদের জন্য অভ্যন্তরীণ নোট");
  notesError_ = error("customer-form-notes-error");
  label(cfd::addLabelled(column, QString(), notes_, notesError_), "Notes (optional)", "নোট (ঐচ্ছিক)");

  // Copies the list, because this lambda outlives the constructor's local one. The widgets it
  // writes to are children of the form.
  const auto tell = [this, texts] {
    const bool now = isBengaliContext(this);
    for (const cfd::FormText &text : texts) text.put(trEnBn(now, text.en, text.bn));
  };
  tell();
  // The error texts come from the validators in the current language, so they have to be built
  // again after the labels.
  watchLocale(this, [this, tell] {
    tell();
    refreshErrors();
  });

  // textEdited fires for typing but not for setText, so fill leaves a field untouched; textChanged
  // fires for both and keeps the errors and the save button current. editingFinished also marks a
  // field on Return, so an empty name shows its error even when nothing was typed.
  for (QLineEdit *field : {name_, phone_, email_, limit_}) {
    connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(field, &QLineEdit::textEdited, this, [this, field] {
      touched_.insert(field);
      refreshErrors();
    });
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
      touched_.insert(field);
      refreshErrors();
    });
    connect(field, &QLineEdit::textChanged, this, [this] {
      refreshErrors();
      emit changed();
    });
  }
  for (QPlainTextEdit *area : {address_, notes_}) {
    connect(area, &QPlainTextEdit::textChanged, this, [this, area] {
      // A plain text edit has no textEdited signal, so focus stands in for it: a text set from
      // code while the cursor is elsewhere does not mark the area. These two do not emit changed,
      // as isValid does not read them.
      if (area->hasFocus()) touched_.insert(area);
      refreshErrors();
    });
  }
  refreshErrors();
}

// The phone is brought to its normal form before the check, the same way input does it, so what is
// checked is what gets sent.
bool CustomerFormFields::isValid() const {
  return validateRequiredName(name_->text()).isValid() &&
         validateBdPhone(customer_form::normalizeBdPhone(phone_->text())).isValid() &&
         validateOptionalEmail(email_->text()).isValid() && validateNonNegativePaisa(limit_->text()).isValid();
}

// Does not check anything itself: a limit without a valid amount would go out as 0, so call
// isValid first.
CustomerInput CustomerFormFields::input() const {
  CustomerInput input;
  input.name = trimText(name_->text());
  input.phone = customer_form::normalizeBdPhone(phone_->text());
  input.email = cfd::trimmedOrNone(email_->text());
  input.address = cfd::trimmedOrNone(address_->toPlainText());
  input.onAccountLimitPaisa = validateNonNegativePaisa(limit_->text()).paisa.value_or(0);
  input.notes = cfd::trimmedOrNone(notes_->toPlainText());
  return input;
}

// Setting the texts can emit changed and refreshes the errors, but does not touch touched_: a form
// nobody has typed in stays free of errors, while fields marked earlier stay marked.
void CustomerFormFields::fill(const Customer &customer) {
  name_->setText(customer.name.value_or(QString()));
  phone_->setText(customer.phone);
  address_->setPlainText(customer.address.value_or(QString()));
  const qint64 limit = customer.onAccountLimitMinor;
  // The remainder is padded to two digits: 150050 paisa becomes 1500.50, and 5 becomes 0.05.
  limit_->setText(QStringLiteral("%1.%2").arg(limit / 100).arg(std::abs(limit % 100), 2, 10, QLatin1Char('0')));
  email_->clear();
  notes_->clear();
}

// Runs on edits, on language switches and once at the end of the constructor. An error's text is
// set even while its label is hidden, so it is ready once the field is touched.
void CustomerFormFields::refreshErrors() {
  const bool bn = isBengaliContext(this);
  const auto show = [this](QLabel *label, QObject *field, const ValidationResult &result) {
    const bool visible = touched_.contains(field) && result.error.has_value();
    label->setText(result.error.value_or(QString()));
    label->setVisible(visible);
  };
  show(nameError_, name_, validateRequiredName(name_->text(), bn));
  show(phoneError_, phone_, validateBdPhone(customer_form::normalizeBdPhone(phone_->text()), bn));
  show(emailError_, email_, validateOptionalEmail(email_->text(), bn));
  show(addressError_, address_, validateOptionalText(address_->toPlainText(), bn, kAddressMax));
  show(limitError_, limit_, validateNonNegativePaisa(limit_->text(), bn));
  show(notesError_, notes_, validateOptionalText(notes_->toPlainText(), bn, kNotesMax));
}

}  // namespace tavro
