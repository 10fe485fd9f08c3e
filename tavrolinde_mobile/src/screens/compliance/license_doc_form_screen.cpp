/*
 * Builds the form that adds a licence document or edits a stored one, and sends it off through
 * saveLicenseDoc. Edits land in the screen's own fields (type, branch, dates, picked file) or stay
 * in the text widgets; canSubmit judges them, refresh turns that verdict into the save bar's
 * state, and input gathers them for submit. When editing, a waiting page stands in front until
 * showDocument has either filled the form once or reported a failed load. The branch list arrives
 * on its own, before or after the document, and fillBranchList reconciles the two. Coroutines and
 * stored callbacks hold a QPointer to the screen, since it can be closed while they wait.
 */
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavro {

namespace license_doc_form_detail {

// Counted in QString units (UTF-16), so a character outside the basic plane, such as an emoji,
// takes two of the 2000.
constexpr int kNoteMax = 2000;

QLabel *label(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, int weight = QFont::Normal) {
  // Word wrap makes the label's height depend on its text, which is why a language switch can
  // change how long the form is.
  QLabel *shown = plainTextLabel(text, style, tone, parent, weight);
  shown->setWordWrap(true);
  return shown;
}

QLabel *fieldTitle(const QString &text, bool required, QWidget *parent) {
  // The marker is only a visual one: "Title" becomes "Title *". What is really demanded before a
  // save is decided in canSubmit.
  return label(required ? text + QStringLiteral(" *") : text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent);
}

QLineEdit *lineField(const char *key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  // The key becomes the object name through fromLatin1, so it must stay plain ASCII.
  field->setObjectName(QString::fromLatin1(key));
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  return field;
}

// A field under its title, 4 apart, in a column of its own.
QVBoxLayout *labelled(QLabel *title, QWidget *field) {
  // The layout is returned without a parent; the caller has to add it to another layout, which
  // then takes it over along with its widgets.
  auto *box = new QVBoxLayout;
  box->setSpacing(4);
  box->addWidget(title);
  box->addWidget(field);
  return box;
}

// The friendly text of a failed save.
QString friendlyError(const LicenseDocsError &error, bool bn) {
  // Only the kinds with a wording of their own are listed. Any other kind falls through to the
  // error's own message, which is then the same text for both values of bn.
  switch (error.kind()) {
    case LicenseDocsErrorKind::branchNotFound:
      return trEnBn(bn, QStringLiteral("Selected branch not found — pick again."),
                    QStringLiteral("নির্বাচিত শাখা পাওয়া যায়নি — আবার নির্বাচন করুন।"));
    case LicenseDocsErrorKind::unauthorized: return trEnBn(bn, QStringLiteral("Not authorised"), QStringLiteral("অনুমতি নেই"));
    case LicenseDocsErrorKind::network:
      return trEnBn(bn, QStringLiteral("Connection failed — try again."), QStringLiteral("সংযোগ ব্যর্থ — পরে চেষ্টা করুন।"));
    default: break;
  }
  return error.message();
}

}  // namespace license_doc_form_detail

namespace ldfd = license_doc_form_detail;

// The form is built before the two watches are set up, because their callbacks write straight into
// its widgets. An id makes this an edit, and no id a new document.
LicenseDocFormScreen::LicenseDocFormScreen(ProviderContainer &container, Router *router, std::optional<QString> id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("license-doc-form-screen"));
  // An empty id counts as no id, so the screen opens as a new document instead of watching a
  // document with an empty key.
  if (id_ && id_->isEmpty()) id_.reset();
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // This must come before the first say, here and in buildForm: words_ keeps each pair of texts
  // with the setter that shows it, so that tellAgain can run them again in the other language.
  words_ = TwoLanguageTexts(bn);
  QToolButton *back = licenseBackButton(router, QStringLiteral("/home/compliance/licenses"), QStringLiteral("license-form-back"), this);
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  const auto titled = [header](const QString &text) { header->titleLabel()->setText(text); };
  if (id_) {
    words_.say(titled, "Edit document", "ডকুমেন্ট সম্পাদনা");
  } else {
    words_.say(titled, "New document", "নতুন ডকুমেন্ট");
  }
  column->addWidget(header);

  pages_ = new QStackedWidget(this);
  auto *waiting = new QWidget(pages_);
  waiting->setObjectName(QStringLiteral("license-form-loading"));
  auto *waitingLayout = new QVBoxLayout(waiting);
  waitingLayout->addStretch(1);
  waitingLayout->addWidget(new ButtonSpinner(28, ColorToken::accent, waiting), 0, Qt::AlignCenter);
  waitingLayout->addStretch(1);
  pages_->addWidget(waiting);
  pages_->addWidget(buildForm());
  // Page 0 is the spinner and page 1 the form, in the order they were added. A new document has
  // nothing to wait for and starts on the form; an edit waits for showDocument.
  pages_->setCurrentIndex(id_ ? 0 : 1);
  column->addWidget(pages_, 1);

  watch(this, container_, branchesListProvider(BranchesQuery{false}),
        [this](const AsyncValue<BranchesSnapshot> &value) { showBranches(value); });
  if (id_) {
    watch(this, container_, licenseDocDetailProvider(*id_), [this](const AsyncValue<LicenseDoc> &value) { showDocument(value); });
  }
  // Gives the save bar its label and state even if neither watch has reported yet.
  refresh();
  // A language switched while the form is open: its words turn to it with every field as typed or picked,
  // the form where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this] {
    const bool bengali = isBengaliContext(this);
    QScrollArea *scroll = findChild<QScrollArea *>(QStringLiteral("license-form-scroll"));
    // The place is read before any text changes and put back at the very end, since the wrapped
    // texts of the two languages can differ in height and move the content.
    const int place = scrollPlaceOf(scroll);
    words_.tellAgain(bengali);
    // Only the row texts are replaced. The type stored as item data and the current row stay, so
    // the choice survives the switch.
    for (int i = 0; i < type_->count(); ++i) type_->setItemText(i, licenseDocTypeLabel(LicenseDocType(type_->itemData(i).toInt()), bengali));
    // Only an error given in both languages can be told again; a fault shown as a single text
    // leaves errorWords_ empty and stays as it was.
    if (errorWords_) error_->setText(trEnBn(bengali, errorWords_->first, errorWords_->second));
    // These three compose their texts from the current state instead of registering them in
    // words_, so each has to be run again.
    showDates();
    showFile();
    refresh();
    restoreScrollPlace(scroll, place);
  });
}

// Creates the widgets the other methods write to and returns the page for the stack. The member
// values (dates, file, branch) are not set here; showDates and showFile at the end draw whatever
// they hold.
QWidget *LicenseDocFormScreen::buildForm() {
  auto *page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("license-form"));
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *scroll = new QScrollArea(page);
  scroll->setObjectName(QStringLiteral("license-form-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *fields = new QWidget(scroll);
  auto *column = new QVBoxLayout(fields);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(14);
  // A field's title, told again when the language is switched.
  const auto titled = [this, fields](const char *en, const char *bn, bool required) {
    // The title starts empty and gets its text through words_, whose setter adds the marker again
    // on each telling; otherwise a language switch would drop the " *".
    QLabel *title = ldfd::fieldTitle(QString(), required, fields);
    words_.say([title, required](const QString &text) { title->setText(required ? text + QStringLiteral(" *") : text); }, en, bn);
    return title;
  };

  type_ = new QComboBox(fields);
  type_->setObjectName(QStringLiteral("license-field-doc-type"));
  type_->setMinimumHeight(40);
  for (const LicenseDocType type : licenseDocTypes()) type_->addItem(licenseDocTypeLabel(type, isBengaliContext(this)), int(type));
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
  // prefill has to set docType_ itself as well as the row.
  connect(type_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;  // an empty choice changes nothing
    docType_ = LicenseDocType(type_->itemData(index).toInt());
  });
  column->addLayout(ldfd::labelled(titled("Document type", "ডকুমেন্টের ধরন", true), type_));

  auto *branchBox = ldfd::labelled(titled("Branch", "শাখা", true), branch_ = new QComboBox(fields));
  branch_->setObjectName(QStringLiteral("license-field-branch"));
  branch_->setMinimumHeight(40);
  words_.say([branch = branch_](const QString &text) { branch->setPlaceholderText(text); }, "Select a branch", "শাখা নির্বাচন করুন");
  connect(branch_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    branchId_ = branch_->itemData(index).toString();
    // The branch is part of canSubmit, so choosing one may turn Save on. The type is not, which is
    // why its handler makes no such call.
    refresh();
  });
  // Shares the branch field's place with the combo box: fillBranchList shows one or the other,
  // depending on whether the list is still loading.
  branchLoading_ = new QWidget(fields);
  branchLoading_->setObjectName(QStringLiteral("license-field-branch-loading"));
  auto *spinnerRow = new QHBoxLayout(branchLoading_);
  spinnerRow->setContentsMargins(0, 10, 0, 10);
  spinnerRow->addWidget(new ButtonSpinner(18, ColorToken::accent, branchLoading_));
  spinnerRow->addStretch(1);
  branchBox->addWidget(branchLoading_);
  QLabel *perShop = ldfd::label(QString(), kitTextTheme().bodySmall, ColorToken::fgSubtle, fields);
  words_.say([perShop](const QString &text) { perShop->setText(text); }, "A license is issued per physical shop",
             "লাইসেন্স প্রতিটি শাখার জন্য আলাদা");
  branchBox->addWidget(perShop);
  column->addLayout(branchBox);

  title_ = ldfd::lineField("license-field-title", QString(), fields);
  words_.hint(title_, "e.g. Main branch drug license", "যেমন: মূল শাখা ড্রাগ লাইসেন্স");
  column->addLayout(ldfd::labelled(titled("Title", "শিরোনাম", true), title_));
  number_ = ldfd::lineField("license-field-doc-number", QString(), fields);
  words_.hint(number_, "e.g. DL-12345", "যেমন: DL-12345");
  column->addLayout(ldfd::labelled(titled("Document number", "ডকুমেন্ট নম্বর", true), number_));
  for (QLineEdit *field : {title_, number_}) {
    // Fires for setText too, so prefill also passes through refresh while it fills these two
    // fields.
    connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter moves on to the next field and does not submit the form.
    connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }

  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  // Both fields start with empty props; showDates gives them their labels, values and actions once
  // the form is built.
  issuedField_ = new PickField({}, fields);
  issuedField_->setObjectName(QStringLiteral("license-field-issued"));
  expiresField_ = new PickField({}, fields);
  expiresField_->setObjectName(QStringLiteral("license-field-expires"));
  dates->addWidget(issuedField_, 1);
  dates->addWidget(expiresField_, 1);
  column->addLayout(dates);

  note_ = new QPlainTextEdit(fields);
  note_->setObjectName(QStringLiteral("license-field-note"));
  note_->setFont(kitFont(kitTextTheme().bodyLarge));
  // Without this, Tab would type a tab character into the note and keep the keyboard focus there.
  note_->setTabChangesFocus(true);
  const int line = note_->fontMetrics().lineSpacing();
  // Room for two to four lines of the current font plus 22: with a line spacing of 20 the field is
  // between 62 and 102 high, and a longer note scrolls inside it.
  note_->setMinimumHeight(2 * line + 22);
  note_->setMaximumHeight(4 * line + 22);
  noteCounter_ = ldfd::label(QString(), kitTextTheme().bodySmall, ColorToken::fgSubtle, fields);
  noteCounter_->setObjectName(QStringLiteral("license-field-note-counter"));
  noteCounter_->setAlignment(Qt::AlignRight);
  auto *noteBox = ldfd::labelled(titled("Note (optional)", "নোট (ঐচ্ছিক)", false), note_);
  noteBox->addWidget(noteCounter_);
  column->addLayout(noteBox);
  // The note keeps to its length the way a line field does: what is beyond it is cut, not refused.
  connect(note_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = note_->toPlainText();
    if (text.size() > ldfd::kNoteMax) {
      QString cut = text.left(ldfd::kNoteMax);
      // A cut can fall inside a surrogate pair. If an emoji takes units 1999 and 2000 (counted
      // from 0), the first 2000 units end in its high half, so that half goes too and 1999 remain.
      if (cut.back().isHighSurrogate()) cut.chop(1);
      // Setting the text emits textChanged again. That inner call finds the note within its limit
      // and updates the counter, so this one returns without doing so. The cursor has to be moved
      // because setPlainText puts it back at the start.
      note_->setPlainText(cut);
      note_->moveCursor(QTextCursor::End);
      return;
    }
    noteCounter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(ldfd::kNoteMax));
  });
  // The handler runs only on a change, so an untouched note needs its counter written here.
  noteCounter_->setText(QStringLiteral("0/%1").arg(ldfd::kNoteMax));

  auto *attach = new TonePanel(ColorToken::surface, ColorToken::border, 10, fields);
  attach->setObjectName(QStringLiteral("license-attach-row"));
  auto *attachRow = new QHBoxLayout(attach);
  attachRow->setContentsMargins(14, 10, 10, 10);
  attachRow->setSpacing(10);
  auto *clip = new QLabel(attach);
  clip->setPixmap(themedIcon(QStringLiteral("paperclip"), ColorToken::fgMuted, attach).pixmap(20, 20));
  attachRow->addWidget(clip, 0, Qt::AlignVCenter);
  auto *attachLines = new QVBoxLayout;
  attachLines->setSpacing(2);
  fileName_ = ldfd::label(QString(), kitTextTheme().bodyMedium, ColorToken::fg, attach, QFont::Medium);
  fileName_->setObjectName(QStringLiteral("license-attach-name"));
  fileHint_ = ldfd::label(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, attach);
  fileHint_->setObjectName(QStringLiteral("license-attach-hint"));
  attachLines->addWidget(fileName_);
  attachLines->addWidget(fileHint_);
  attachRow->addLayout(attachLines, 1);
  fileClear_ = new QToolButton(attach);
  fileClear_->setObjectName(QStringLiteral("license-attach-clear"));
  fileClear_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, attach));
  words_.say([clear = fileClear_](const QString &text) { clear->setToolTip(text); }, "Remove", "সরান");
  fileClear_->setAutoRaise(true);
  fileClear_->setCursor(Qt::PointingHandCursor);
  connect(fileClear_, &QToolButton::clicked, this, [this] {
    // Drops only the file picked in this form; submit then passes no upload.
    file_.reset();
    showFile();
  });
  attachRow->addWidget(fileClear_, 0, Qt::AlignVCenter);
  filePick_ = new QPushButton(attach);
  filePick_->setObjectName(QStringLiteral("license-attach-pick"));
  filePick_->setProperty("variant", QStringLiteral("outlined"));
  filePick_->setMinimumHeight(36);
  filePick_->setCursor(Qt::PointingHandCursor);
  connect(filePick_, &QPushButton::clicked, this, [this] { pickFile(); });
  attachRow->addWidget(filePick_, 0, Qt::AlignVCenter);
  column->addWidget(attach);

  auto *errorBox = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 10, fields);
  errorBox_ = errorBox;
  auto *errorRow = new QHBoxLayout(errorBox);
  errorRow->setContentsMargins(14, 10, 14, 10);
  error_ = ldfd::label(QString(), kitTextTheme().bodyMedium, ColorToken::danger, errorBox, QFont::Medium);
  error_->setObjectName(QStringLiteral("license-form-error"));
  bindLabelColor(error_, ColorToken::danger);
  errorRow->addWidget(error_);
  // The box is hidden itself, not just its label, so no empty coloured panel is left behind.
  // errorText relies on this flag too.
  errorBox_->setVisible(false);
  column->addWidget(errorBox_);
  column->addStretch(1);

  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(PageBody::form(fields, sheet));
  scroll->setWidget(sheet);
  outer->addWidget(scroll, 1);
  // The bar sits beside the scroll area, not inside it, so it stays in view however far the fields
  // are scrolled.
  saveBar_ = new AppSaveBar({}, page);
  outer->addWidget(PageBody::form(saveBar_, page));

  showDates();
  showFile();
  return page;
}

// Runs on each state of the watched document and picks the page to show. A failed load leaves
// prefilled_ false, so a later successful load can still fill the form.
void LicenseDocFormScreen::showDocument(const AsyncValue<LicenseDoc> &value) {
  // Filled once: a later reload of the document never overwrites what is being typed.
  if (prefilled_) return;
  // A value that comes together with an error is not used to fill the form.
  if (value.hasValue() && !value.hasError()) {
    prefill(value.value());
    // Takes away the message of an earlier failed load, now that the document is here.
    setError(std::nullopt);
    pages_->setCurrentIndex(1);
    return;
  }
  // An error that is still loading counts as a retry under way and goes back to the spinner below.
  if (value.hasError() && !value.isLoading()) {
    // The form shows, but nothing of the stored document is in it: Save stays off (canSubmit).
    setError(QStringLiteral("Couldn't load document"), QStringLiteral("লোড করা যায়নি"));
    pages_->setCurrentIndex(1);
    refresh();
    return;
  }
  pages_->setCurrentIndex(0);
}

// Keeps only the active branches. If the list fails, nothing is offered, but a branch already held
// in branchId_ is left alone.
void LicenseDocFormScreen::showBranches(const AsyncValue<BranchesSnapshot> &value) {
  branchesLoading_ = !value.hasValue() && !value.hasError();
  offered_.clear();
  if (value.hasValue() && !value.hasError()) {
    for (const Branch &branch : value.value().branches) {
      if (branch.isActive) offered_.append(branch);
    }
  }
  fillBranchList();
}

// Called when the list changes and when prefill sets the document's branch, so the outcome does
// not depend on which comes first.
void LicenseDocFormScreen::fillBranchList() {
  branchLoading_->setVisible(branchesLoading_);
  branch_->setVisible(!branchesLoading_);
  // Only a missing branch is filled in, never one already chosen. With A and B offered and B the
  // default, B is taken; with no default it is A, the first. With nothing offered the branch stays
  // unset and Save stays off.
  if (!branchId_ || branchId_->isEmpty()) {
    if (!offered_.isEmpty()) {
      const auto chosen = std::find_if(offered_.cbegin(), offered_.cend(), [](const Branch &branch) { return branch.isDefault; });
      branchId_ = chosen != offered_.cend() ? chosen->id : offered_.front().id;
    }
  }
  const QSignalBlocker quiet(branch_);
  branch_->clear();
  // The row about to be added has the index that count gives before the addItem. If no row
  // matches, -1 remains and the combo box shows its placeholder.
  int selected = -1;
  for (const Branch &branch : offered_) {
    if (branchId_ && branch.id == *branchId_) selected = branch_->count();
    branch_->addItem(branch.name.isEmpty() ? branch.id : branch.name, branch.id);
  }
  // A branch that is no longer offered (closed since the document was filed) stays the form's, under the
  // hint: the document is sent with it unchanged.
  branch_->setCurrentIndex(selected);
  // branchId_ may just have received its first value, which can make the form ready to send.
  refresh();
}

// Copies the stored document into the fields. Values that have a widget and a member of their own,
// such as type and branch, are set in both.
void LicenseDocFormScreen::prefill(const LicenseDoc &doc) {
  // Set first, because the setText calls below run refresh, and canSubmit refuses an edit that is
  // not yet prefilled.
  prefilled_ = true;
  docType_ = doc.docType;
  // The rows were added in the order of licenseDocTypes, so the index in that list is also the
  // row. A type not in the list gives -1: no row is selected, while docType_ still holds the
  // document's type.
  type_->setCurrentIndex(int(licenseDocTypes().indexOf(doc.docType)));
  // This replaces any default that fillBranchList chose before the document came. An empty branch
  // id becomes unset, so the call at the end can choose a default.
  branchId_ = doc.branchId.isEmpty() ? std::nullopt : std::optional<QString>(doc.branchId);
  // A document without a title opens with this field empty, and Save stays off until one is typed.
  title_->setText(doc.title.value_or(QString()));
  number_->setText(doc.docNumber);
  // Passes through the same length handler as typing, so a stored note beyond the limit is
  // shortened here as well.
  note_->setPlainText(doc.note.value_or(QString()));
  issued_ = doc.issuedAt ? std::optional<QDate>(licenseDayOf(*doc.issuedAt)) : std::nullopt;
  expires_ = doc.expiresAt ? std::optional<QDate>(licenseDayOf(*doc.expiresAt)) : std::nullopt;
  showDates();
  fillBranchList();
}

// Redraws both date fields from issued_ and expires_; it has to follow each change to them, as the
// fields keep no date of their own.
void LicenseDocFormScreen::showDates() {
  const bool bn = isBengaliContext(this);
  const QPointer<LicenseDocFormScreen> self(this);
  const auto props = [&](bool issued) {
    const std::optional<QDate> &day = issued ? issued_ : expires_;
    PickFieldProps field;
    field.label = issued ? trEnBn(bn, QStringLiteral("Issued"), QStringLiteral("ইস্যু তারিখ"))
                         : trEnBn(bn, QStringLiteral("Expires"), QStringLiteral("মেয়াদ শেষ"));
    field.value = day ? licenseDayLabel(*day, this) : QString();
    field.placeholder = trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই"));
    field.icon = QStringLiteral("calendar3");
    // The field keeps these callbacks, so they hold a guarded pointer instead of a bare this.
    field.onTap = [self, issued] {
      if (self) fireAndForget(self->pickDate(issued), QStringLiteral("license-form-date"));
    };
    field.onClear = [self, issued] {
      if (self) self->clearDate(issued);
    };
    return field;
  };
  for (PickField *field : {issuedField_, expiresField_}) {
    field->setProps(props(field == issuedField_));
    // Looked up after setProps, so the tooltip goes on the button as it stands with the new props.
    // A field without such a button is passed over.
    if (auto *clear = field->findChild<QToolButton *>(QStringLiteral("pick-field-clear"))) {
      clear->setToolTip(trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
    }
  }
}

// Redraws the attachment row from file_, which holds only a file picked in this form. A scan
// already stored with the document is not shown here, so the name line invites attaching one even
// when editing.
void LicenseDocFormScreen::showFile() {
  const bool bn = isBengaliContext(this);
  if (file_) {
    fileName_->setText(file_->fileName.isEmpty() ? trEnBn(bn, QStringLiteral("File attached"), QStringLiteral("ফাইল সংযুক্ত"))
                                                 : file_->fileName);
  } else {
    fileName_->setText(trEnBn(bn, QStringLiteral("Attach a scan (optional)"), QStringLiteral("স্ক্যান সংযুক্ত করুন (ঐচ্ছিক)")));
  }
  // The warning needs both an edit and a newly picked file; in the other cases the size hint is
  // shown.
  fileHint_->setText(isEditing() && file_
                         ? trEnBn(bn, QStringLiteral("Saving replaces the existing file"), QStringLiteral("সংরক্ষণে আগের ফাইল প্রতিস্থাপন হবে"))
                         : trEnBn(bn, QStringLiteral("Photo or PDF · max 8 MB"), QStringLiteral("ছবি বা পিডিএফ · সর্বোচ্চ ৮ এমবি")));
  fileClear_->setVisible(file_.has_value());
  filePick_->setText(file_ ? trEnBn(bn, QStringLiteral("Change"), QStringLiteral("পরিবর্তন"))
                           : trEnBn(bn, QStringLiteral("Choose"), QStringLiteral("নির্বাচন")));
}

void LicenseDocFormScreen::setError(const std::optional<QString> &text) {
  // Forgets the two-language pair, so that a later language switch cannot bring an older message
  // back over this one.
  errorWords_.reset();
  error_->setText(text.value_or(QString()));
  errorBox_->setVisible(text.has_value());
}

void LicenseDocFormScreen::setError(const QString &en, const QString &bn) {
  // This must run before the pair is stored, because the one-text overload resets errorWords_.
  setError(trEnBn(this, en, bn));
  errorWords_.emplace(en, bn);
}

// isHidden is true only when the box itself was hidden, so the text is still reported while the
// page or window around it is not on screen.
QString LicenseDocFormScreen::errorText() const { return errorBox_->isHidden() ? QString() : error_->text(); }

// The one rule for saving: title and number not blank, a branch set, no save running, and an edit
// only once its document has been filled in. Dates, note and file never hold it back. A title of
// three spaces counts as empty.
bool LicenseDocFormScreen::canSubmit() const {
  return !trimText(title_->text()).isEmpty() && !trimText(number_->text()).isEmpty() && branchId_ && !branchId_->isEmpty() &&
         !submitting_ && (!isEditing() || prefilled_);
}

// Takes a snapshot of the fields for sending. It checks nothing itself: submit calls it only after
// canSubmit has passed, so the branch fallback to an empty string is not reached from there.
LicenseDocInput LicenseDocFormScreen::input() const {
  LicenseDocInput input;
  input.docType = docType_;
  input.branchId = branchId_.value_or(QString());
  input.title = trimText(title_->text());
  input.docNumber = trimText(number_->text());
  if (issued_) input.issuedAt = licenseSecondsOf(*issued_);
  if (expires_) input.expiresAt = licenseSecondsOf(*expires_);
  const QString note = trimText(note_->toPlainText());
  // A note of nothing but spaces is left unset instead of being sent as an empty text.
  if (!note.isEmpty()) input.note = note;
  return input;
}

void LicenseDocFormScreen::refresh() {
  // The bar is made near the end of buildForm, after the signals that lead here are connected.
  if (!saveBar_) return;
  const bool bn = isBengaliContext(this);
  AppSaveBarProps props;
  props.label = isEditing() ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                            : trEnBn(bn, QStringLiteral("Save document"), QStringLiteral("ডকুমেন্ট সংরক্ষণ"));
  props.buttonKey = QStringLiteral("license-form-save");
  props.busy = submitting_;
  props.icon = themedIcon(QStringLiteral("check2"), ColorToken::accentFg, this);
  const QPointer<LicenseDocFormScreen> self(this);
  // The bar gets an action only while the form may be sent. Since the verdict is taken now,
  // whatever changes an input of canSubmit has to call refresh afterwards.
  if (canSubmit()) {
    props.onPressed = [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("license-form-save"));
    };
  }
  saveBar_->setProps(props);
}

// Replaces file_ only once a new file has been accepted. Cancelling or failing leaves the earlier
// choice in place.
void LicenseDocFormScreen::pickFile() {
  setError(std::nullopt);
  std::optional<PickedFile> picked;
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    if (!dialogs) return;
    picked = pickAttachmentFile(*dialogs);
  } catch (const PickedFileTooLarge &) {
    // Refused before it is read; the file chosen before stays chosen.
    setError(QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না"));
    return;
  } catch (const std::exception &) {
    setError(QStringLiteral("Couldn't read the file — pick it again."), QStringLiteral("ফাইলটি পড়া যায়নি — আবার নির্বাচন করুন।"));
    return;
  }
  if (!picked) return;
  // Checks the bytes actually read against the scan limit, whatever the picker let through. A file
  // of exactly the limit passes.
  if (picked->bytes.size() > kLicenseScanMaxBytes) {
    setError(QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না"));
    return;
  }
  file_ = std::move(picked);
  showFile();
}

QCoro::Task<void> LicenseDocFormScreen::pickDate(bool issued) {
  const QPointer<LicenseDocFormScreen> self(this);
  const QDate today = dhakaCalendarDay(container_.read(clockProvider)->nowUtc());
  const QDate first(today.year() - 30, 1, 1);
  const QDate last(today.year() + 30, 1, 1);
  // The panel opens on the current date, or today if none is set, held within the range. If today
  // is in 2025, the range runs from 1 January 1995 to 1 January 2055, and a stored date in 1990
  // opens on its first day. The stored date itself changes only if a day is picked.
  const QDate initial = std::clamp((issued ? issued_ : expires_).value_or(today), first, last);
  QCoro::Task<std::optional<QDate>> asking = showDatePickerPanel(this, initial, first, last);
  const std::optional<QDate> picked = co_await std::move(asking);
  // The screen may be gone by the time the panel answers, so self is tested before any member is
  // touched. A cancelled panel leaves the date as it was.
  if (!self || !picked) co_return;
  (issued ? issued_ : expires_) = *picked;
  showDates();
}

void LicenseDocFormScreen::clearDate(bool issued) {
  (issued ? issued_ : expires_).reset();
  showDates();
}

// Sends the form once and leaves the screen only on success. On each failure path the fields and
// the picked file stay as they are and Save is offered again, so the user can retry.
QCoro::Task<void> LicenseDocFormScreen::submit() {
  // Tested again at the moment of running, so a second press during a save ends here.
  if (!canSubmit()) co_return;
  const QPointer<LicenseDocFormScreen> self(this);
  const bool bn = isBengaliContext(this);
  ProviderContainer &container = container_;
  const auto noWorkspace = [&] {
    setError(QStringLiteral("No active workspace — sign in first."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই — সাইন ইন করুন।"));
  };
  // Asked before submitting_ is set, so this early return has no busy state to undo.
  if (!canAskLicenseDocs(container)) {
    noWorkspace();
    co_return;
  }
  // Set before refresh, so the bar turns busy and loses its action before the first wait.
  submitting_ = true;
  setError(std::nullopt);
  refresh();
  // The values are copied before the wait, so typing while the save runs does not alter what is
  // sent.
  const LicenseDocInput sent = input();
  std::optional<LicenseDocUpload> upload;
  if (file_) upload = LicenseDocUpload{file_->bytes, file_->fileName, file_->mimeType};
  const std::optional<QString> editing = id_;
  std::optional<LicenseDocsResult<LicenseDoc>> answer;
  // Together with answer this tells the outcomes apart: reached false means saveLicenseDoc gave no
  // result, reported as no workspace; reached true without an answer means an exception, whose
  // text is in fault; otherwise answer holds the document or an error.
  bool reached = false;
  QString fault;
  try {
    std::optional<LicenseDocsResult<LicenseDoc>> saved = co_await saveLicenseDoc(container, editing, sent, std::move(upload));
    // Read before the move on the next line, while saved is still intact.
    reached = saved.has_value();
    answer = std::move(saved);
  } catch (const std::exception &error) {
    // A scan whose type is no media type stops the save before anything is sent.
    fault = QString::fromUtf8(error.what());
    reached = true;
  }
  // Nothing of the screen may be used past the wait until this test: if it was closed meanwhile,
  // the save has still run, but there is nobody to tell.
  if (!self) co_return;
  submitting_ = false;
  if (!reached) {
    noWorkspace();
    refresh();
    co_return;
  }
  if (!answer) {
    // The exception's text exists in one language only, so it goes through the one-text overload.
    setError(fault);
    refresh();
    co_return;
  }
  if (answer->isErr()) {
    // Both wordings are made now, so the message can follow a language switch while it is on show.
    setError(ldfd::friendlyError(answer->error(), false), ldfd::friendlyError(answer->error(), true));
    refresh();
    co_return;
  }
  refresh();
  showLicenseNotice(this, editing ? trEnBn(bn, QStringLiteral("Document updated"), QStringLiteral("ডকুমেন্ট আপডেট হয়েছে"))
                                  : trEnBn(bn, QStringLiteral("Document added"), QStringLiteral("ডকুমেন্ট যোগ হয়েছে")));
  popOrGoLater(router_, QStringLiteral("/home/compliance/licenses"));
}

}  // namespace tavro
