/*
 * Builds the settings page frame and the editor base that sits in it. The page stacks a header
 * over a scroll area, a role gate and an optional unavailable panel, and applyGate() picks between
 * the first two while setUnavailable() rules over both. Skeleton, error and editor bodies all go
 * through setBody(), which swaps the scroll area's content and records it in current_. A language
 * switch rebuilds the frame, then the body through remake_, carrying over what was typed. Editors
 * funnel each change through refresh(), which sets the guard, the Save button and the inputs
 * together.
 */
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Tests run from the particular to the general and the first match wins; an error that matches
// none gets the text blaming the server side.
QString settingsSaveFailureText(const AuthApiError &error, bool bn) {
  if (error.isUnauthorized()) {
    return trEnBn(bn, QStringLiteral("You don't have permission to change this, or please sign in again."),
                  QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই, অথবা আবার সাইন ইন করুন।"));
  }
  if (error.isTimeout()) {
    return trEnBn(bn, QStringLiteral("The server took too long to respond. Check your connection and try again."),
                  QStringLiteral("সার্ভার সাড়া দিতে অনেক সময় নিচ্ছে। সংযোগ দেখে আবার চেষ্টা করুন।"));
  }
  if (error.isNetwork()) {
    return trEnBn(bn, QStringLiteral("No internet connection. Check your network and try again."),
                  QStringLiteral("ইন্টারনেট সংযোগ নেই। নেটওয়ার্ক দেখে আবার চেষ্টা করুন।"));
  }
  // Must stay ahead of the plain validation test below, which would also match a "forbidden" error
  // and tell the person to check their details instead.
  if (error.isValidation() && error.code() == QStringLiteral("forbidden")) {
    return trEnBn(bn, QStringLiteral("You don't have permission to change these settings. Ask the shop owner."),
                  QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই। দোকানের মালিকের সাথে যোগাযোগ করুন।"));
  }
  if (error.isValidation()) {
    return trEnBn(bn, QStringLiteral("Couldn't save — please review the details and try again."),
                  QStringLiteral("সংরক্ষণ করা যায়নি — তথ্যগুলো দেখে আবার চেষ্টা করুন।"));
  }
  return trEnBn(bn, QStringLiteral("Something went wrong on our side. Please try again in a moment."),
                QStringLiteral("আমাদের দিকে কিছু সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।"));
}

// Pads each number to two digits, so 9 and 5 give "09:05". No range is checked: 24 and 0 would
// give "24:00".
QString settingsTimeText(int hour, int minute) {
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Lays out its own row inside the button because a QPushButton cannot show a spinner beside its
// text. The label is left empty for the caller, and `check` stays null unless `withCheck` is set,
// so callers must not use it otherwise.
SettingsSaveButton settingsSaveButton(const QString &key, QWidget *parent, int minimumHeight, bool withCheck) {
  SettingsSaveButton save;
  // A Save turns itself off while it runs; the application's focus keeper keeps the page still meanwhile.
  save.button = new QPushButton(parent);
  save.button->setObjectName(key);
  save.button->setProperty("variant", QStringLiteral("filled"));
  save.button->setMinimumHeight(minimumHeight);
  save.button->setCursor(Qt::PointingHandCursor);
  auto *inside = new QHBoxLayout(save.button);
  inside->setContentsMargins(12, 0, 12, 0);
  inside->setSpacing(8);
  inside->addStretch(1);
  save.spinner = new ButtonSpinner(16, std::nullopt, save.button);
  save.spinner->hide();
  inside->addWidget(save.spinner);
  if (withCheck) {
    // The check sits beside the label in the button's own row (the button's icon would paint under the label).
    save.check = new QLabel(save.button);
    // The labels lie on top of the button, so they let mouse events through; otherwise a click on
    // the check or the text would not reach the button.
    save.check->setAttribute(Qt::WA_TransparentForMouseEvents);
    save.check->setPixmap(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, parent).pixmap(16, 16));
    inside->addWidget(save.check);
  }
  save.label = new QLabel(save.button);
  save.label->setAttribute(Qt::WA_TransparentForMouseEvents);
  save.label->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(save.label, ColorToken::accentFg);
  inside->addWidget(save.label);
  inside->addStretch(1);
  return save;
}

// Returns null when a press would have nowhere to go, so callers must expect no button. A given
// `onBack` takes precedence over the router, even when the router could pop.
QToolButton *settingsBackButton(Router *router, const QString &key, QWidget *owner, std::function<void()> onBack) {
  if (!onBack && (!router || !router->canPop())) return nullptr;
  auto *back = new QToolButton(owner);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, owner));
  back->setAutoRaise(true);
  const auto tell = [back](bool bn) { back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে"))); };
  tell(isBengaliContext(owner));
  // Pages that keep their header across a language switch keep this button too.
  watchLocale(back, [back, tell] { tell(isBengaliContext(back)); });
  // The router is held weakly and canPop() is asked again at the press, since the router may be
  // gone or its stack changed since the button was made.
  const QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, owner, [target, onBack = std::move(onBack)] {
    if (onBack) {
      onBack();
    } else if (target && target->canPop()) {
      target->pop();
    }
  });
  return back;
}

SettingsPageView::SettingsPageView(ProviderContainer &container, Router *router, SettingsPageTexts texts, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), texts_(std::move(texts)) {
  setObjectName(texts_.key + QStringLiteral("-screen"));
  // bn_ records the language the frame is drawn in; changeEvent() compares against it to decide
  // whether a rebuild is due.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(texts_.key + QStringLiteral("-body"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_, 1);
  buildFrame();
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    // No signed-in user counts as not allowed, and so does any role but these two. allowed_ starts
    // false, so the page is locked until this says otherwise.
    allowed_ = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    applyGate();
  });
}

// The header above the body and the gate below it, in the page's language; made again after a switch.
void SettingsPageView::buildFrame() {
  const bool bn = bn_;
  auto *outer = static_cast<QVBoxLayout *>(layout());
  // On the first call the scroll area is still item 0, so nothing is removed; on later calls item
  // 0 is the old header.
  if (QLayoutItem *old = outer->itemAt(0); old && old->widget() != scroll_) {
    delete outer->takeAt(0)->widget();
  }
  // A page opened in place (with its own way back) has a back arrow even with no page under it.
  QToolButton *back = (router_ && router_->canPop()) || texts_.onBack
                          ? settingsBackButton(router_, texts_.key + QStringLiteral("-back"), this, [this] { requestBack(); })
                          : nullptr;
  outer->insertWidget(0, new BusinessPageHeader(trEnBn(bn, texts_.titleEn, texts_.titleBn), QString(), {}, back, this));
  delete gate_;
  EmptyState::Setup locked;
  locked.icon = QStringLiteral("lock");
  locked.title = trEnBn(bn, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই"));
  locked.message = trEnBn(bn, texts_.notAllowedEn, texts_.notAllowedBn);
  locked.tone = EmptyTone::info;
  gate_ = new EmptyState(locked, this);
  gate_->setObjectName(texts_.key + QStringLiteral("-not-allowed"));
  // Index 2 follows the header at 0 and the scroll area at 1, keeping the gate in the same place
  // after each rebuild.
  outer->insertWidget(2, gate_, 1);
  // Only a panel set with both languages can be worded again. The pointer is cleared first because
  // setUnavailable() builds a panel only when there is none; if it was hidden, none is built until
  // it is next turned on.
  if (unavailable_ && unavailableTexts_.size() == 4) {
    const bool on = unavailableOn_;
    delete unavailable_;
    unavailable_ = nullptr;
    setUnavailable(on, trEnBn(bn, unavailableTexts_[0], unavailableTexts_[1]), trEnBn(bn, unavailableTexts_[2], unavailableTexts_[3]));
  }
  applyGate();
}

// Searches all descendants and keys them by object name. Unnamed fields are skipped, and where two
// fields share a name the last one read wins. A null root gives empty sets.
SettingsTypedFields settingsTypedFieldsOf(const QWidget *root) {
  SettingsTypedFields fields;
  if (!root) return fields;
  for (const QLineEdit *field : root->findChildren<QLineEdit *>()) {
    if (!field->objectName().isEmpty()) fields.typed.insert(field->objectName(), field->text());
  }
  for (const QPlainTextEdit *field : root->findChildren<QPlainTextEdit *>()) {
    if (!field->objectName().isEmpty()) fields.typed.insert(field->objectName(), field->toPlainText());
  }
  for (const QAbstractButton *box : root->findChildren<QAbstractButton *>()) {
    if (box->isCheckable() && !box->objectName().isEmpty()) fields.ticked.insert(box->objectName(), box->isChecked());
  }
  return fields;
}

// Matches by object name, so fields missing from the new tree are ignored and new fields without a
// stored value keep their own. Equal values are skipped so that no needless change signals fire.
void restoreSettingsTypedFields(QWidget *root, const SettingsTypedFields &fields) {
  if (!root) return;
  for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
    const auto was = fields.typed.constFind(field->objectName());
    if (was == fields.typed.constEnd() || *was == field->text()) continue;
    // Selecting everything first makes insert() replace the text, also when the stored text is
    // empty. setText() would emit only textChanged, and editors listening to textEdited would miss
    // it.
    field->selectAll();
    field->insert(*was);  // as typed: the editor hears the edit
  }
  for (QPlainTextEdit *field : root->findChildren<QPlainTextEdit *>()) {
    const auto was = fields.typed.constFind(field->objectName());
    if (was != fields.typed.constEnd() && *was != field->toPlainText()) field->setPlainText(*was);
  }
  for (QAbstractButton *box : root->findChildren<QAbstractButton *>()) {
    const auto was = fields.ticked.constFind(box->objectName());
    // Works for exclusive groups too: if A is checked in the new page but B was ticked, unchecking
    // A is refused by Qt, then checking B unchecks A.
    if (was != fields.ticked.constEnd() && box->isCheckable() && *was != box->isChecked()) box->setChecked(*was);
  }
}

void SettingsPageView::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Qt can send LocaleChange without a change between the two languages; rebuilding then would be
  // wasted work.
  if (event->type() != QEvent::LocaleChange || isBengaliContext(this) == bn_) return;
  bn_ = isBengaliContext(this);
  buildFrame();
  // Only a body with a remake_ can be made again here. The skeleton holds no text, so it needs no
  // branch.
  if (current_ && current_ == editor_ && remake_) {
    // What was typed and ticked is carried into the editor made again, by the names of its fields.
    const SettingsTypedFields typed = settingsTypedFieldsOf(editor_);
    const QString key = editorKey_;
    const QPointer<QWidget> before = editor_;
    // The old editor outlives this call because setBody() only schedules its deletion, which lets
    // takeOver() read from it below.
    showEditor(key, remake_());
    const auto *was = qobject_cast<const SettingsEditorBase *>(before.data());
    // Comes before the fields are restored, so that rows takeOver() adds exist by the time their
    // typed values are looked up by name.
    if (auto *now = qobject_cast<SettingsEditorBase *>(editor_.data()); was && now && was != now) now->takeOver(*was);
    restoreSettingsTypedFields(editor_, typed);
  } else if (current_ && current_->objectName() == texts_.key + QStringLiteral("-error")) {
    showError();
  }
}

// The page's own onBack wins over the router. Both paths leave at once when nothing is unsaved,
// and otherwise only after the person agrees to discard.
void SettingsPageView::requestBack() {
  if (texts_.onBack) {
    if (!UnsavedChangesGuard::pageHasUnsavedChanges(this)) {
      texts_.onBack();
      return;
    }
    // The answer may come after the page is gone, so the page is held weakly and checked before
    // its callback is used.
    confirmDiscard(this, [self = QPointer<SettingsPageView>(this)](bool discard) {
      if (discard && self && self->texts_.onBack) self->texts_.onBack();
    });
    return;
  }
  if (!router_) return;
  if (!UnsavedChangesGuard::pageHasUnsavedChanges(this)) {
    if (router_->canPop()) router_->pop();
    return;
  }
  QPointer<Router> target(router_);
  confirmDiscard(this, [target](bool discard) {
    if (discard && target && target->canPop()) target->pop();
  });
}

// Unavailable hides both the body and the gate, whatever the role. Otherwise exactly one of the
// two shows: the body for an allowed user, the gate for the rest.
void SettingsPageView::applyGate() {
  const bool unavailable = unavailableOn_;
  scroll_->setVisible(allowed_ && !unavailable);
  gate_->setVisible(!allowed_ && !unavailable);
}

void SettingsPageView::setUnavailable(bool on, const QString &titleEn, const QString &titleBn, const QString &messageEn,
                                      const QString &messageBn) {
  // Kept in the order buildFrame() reads them by index: title pair first, then message pair,
  // English before Bengali.
  unavailableTexts_ = {titleEn, titleBn, messageEn, messageBn};
  setUnavailable(on, trEnBn(bn_, titleEn, titleBn), trEnBn(bn_, messageEn, messageBn));
}

void SettingsPageView::setUnavailable(bool on, const QString &title, const QString &message) {
  // The panel is built on first need, at the end of the column; later calls show or hide it.
  if (on && !unavailable_) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("info-circle");
    setup.title = title;
    setup.message = message;
    setup.tone = EmptyTone::info;
    unavailable_ = new EmptyState(setup, this);
    unavailable_->setObjectName(texts_.key + QStringLiteral("-not-available"));
    static_cast<QVBoxLayout *>(layout())->addWidget(unavailable_, 1);
  }
  unavailableOn_ = on;
  if (unavailable_) unavailable_->setVisible(on);
  applyGate();
}

// Takes ownership of `body` by placing it in a new padded sheet, where the stretch below keeps
// short content at the top.
void SettingsPageView::setBody(QWidget *body) {
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(sheet);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(12);
  body->setParent(sheet);
  column->addWidget(body);
  column->addStretch(1);
  // Taken out before setWidget(), which would delete the old sheet at once. Late deletion matters
  // when the call comes from a button inside that sheet, such as Retry, or when a language switch
  // still reads the old editor.
  if (QWidget *old = scroll_->takeWidget()) old->deleteLater();
  scroll_->setWidget(sheet);
  current_ = body;
}

void SettingsPageView::showLoading() {
  auto *body = new QWidget;
  body->setObjectName(texts_.key + QStringLiteral("-loading"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (int height : texts_.skeleton) {
    // Heights {0, 56} give a 160 by 24 title bar named with suffix 24, then a full-width block of
    // 56 named with suffix 56.
    auto *block = height == 0 ? new Skeleton(160, 24, 4, body) : new Skeleton(std::nullopt, height, 12, body);
    block->setObjectName(texts_.key + QStringLiteral("-skeleton-") + QString::number(height == 0 ? 24 : height));
    column->addWidget(block);
  }
  // Forgetting the editor makes the next loaded value build a new one even under the same key, and
  // stops a language switch from remaking it over the skeleton.
  editor_.clear();
  remake_ = nullptr;
  setBody(body);
}

void SettingsPageView::showError() {
  const bool bn = isBengaliContext(this);
  EmptyState::Setup failed;
  failed.icon = QStringLiteral("exclamation-octagon");
  failed.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
  failed.message = trEnBn(bn, texts_.errorEn, texts_.errorBn);
  failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
  failed.action = [self = QPointer<SettingsPageView>(this)] {
    // retry_ is read at the press, not when the body is built, so a retry set later still takes
    // effect.
    if (self && self->retry_) self->retry_();
  };
  failed.tone = EmptyTone::danger;
  auto *body = new EmptyState(failed);
  // changeEvent() recognises the error body by this name, so the suffix must match there.
  body->setObjectName(texts_.key + QStringLiteral("-error"));
  if (body->actionButton()) body->actionButton()->setObjectName(texts_.key + QStringLiteral("-retry"));
  editor_.clear();
  remake_ = nullptr;
  setBody(body);
}

// Leaves remake_ untouched: callers set or clear it afterwards, and a language switch relies on it
// surviving for the next switch.
void SettingsPageView::showEditor(const QString &key, QWidget *editor) {
  editor->setObjectName(key);
  editor_ = editor;
  editorKey_ = key;
  setBody(editor);
}

// Does not call refresh(), since dirty() is pure virtual and the derived part is not built yet.
// The derived editor's first refresh() sets the state of Save and the guard.
SettingsEditorBase::SettingsEditorBase(SettingsPageView *page, QString saveKey, QWidget *parent)
    : QWidget(parent), page_(page), saveKey_(std::move(saveKey)), bn_(isBengaliContext(page)) {
  const bool inBn = bn_;
  // Built before it joins the page: the page's language is given to it now, so its sections read it too.
  if (page) setLocale(page->locale());
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  fields_ = new QVBoxLayout;
  fields_->setSpacing(12);
  column->addLayout(fields_);
  // The check must be asked for, because setSaving() uses check_ without testing it for null.
  const SettingsSaveButton saveButton = settingsSaveButton(saveKey_, this, 48, true);
  save_ = saveButton.button;
  spinner_ = saveButton.spinner;
  check_ = saveButton.check;
  saveLabel_ = saveButton.label;
  saveLabel_->setText(trEnBn(inBn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  column->addWidget(save_);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  guard_ = new UnsavedChangesGuard(this);
}

void SettingsEditorBase::setSaving(bool saving) {
  // Set before refresh(), which reads it to turn Save off and whose updateInputs() may ask
  // saving().
  saving_ = saving;
  spinner_->setVisible(saving);
  check_->setVisible(!saving);
  saveLabel_->setText(saving ? trEnBn(bn(), QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                             : trEnBn(bn(), QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  refresh();
}

void SettingsEditorBase::refresh() {
  const bool isDirty = dirty();
  // The guard follows dirty() alone, so leaving during a save still asks while the edits differ.
  guard_->setDirty(isDirty);
  // All three must hold: an edited page that is saving, or whose own conditions fail, keeps Save
  // off, which also prevents a second save from starting.
  save_->setEnabled(!saving_ && isDirty && pageAllowsSave());
  updateInputs();
}

// Uses the window rather than the editor, which may be replaced while a save runs. An editor not
// yet placed in a page would get itself.
QPointer<QWidget> SettingsEditorBase::snackHost() const { return QPointer<QWidget>(window()); }

// Static, so a finished save can report its outcome even when the editor that started it no longer
// exists.
void SettingsEditorBase::tell(const QPointer<QWidget> &host, const QString &message) {
  showAppSnackBarOn(host, message);
}

}  // namespace tavro
