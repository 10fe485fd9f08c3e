/*
 * Edits a shop's website contact numbers and its location in two cards that save separately. Two
 * watched sources, the tenant settings and the location, feed a shared record; once both have
 * answered, an editor is built from them, and later answers leave it alone. In the editor a change
 * of text runs one refresh, which works out errors, buttons and the unsaved-changes flag by
 * comparing the fields with the last saved values. The contact save asks for a manager PIN first,
 * the location save does not. Both lock their card's fields while they wait and move the saved
 * values forward only on success.
 */
#include "tavrolinde_mobile/src/screens/settings/storefront_contact_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/lines_text_edit.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace tavro {

// An empty text passes, since a blank number is how a website button is hidden. Only ASCII digits
// count as digits, so "+880 17-1" passes while "(02)" or Bengali digits fail. Length is not
// checked here.
bool storefrontPhoneValid(const QString &text) {
  for (const QChar c : text) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digit && c != QLatin1Char('+') && c != QLatin1Char('-') && !c.isSpace()) return false;
  }
  return true;
}

// Gives nothing for a blank text as well as for a bad one, so a caller that must tell them apart
// tests for blank itself, as coordError does. The C locale keeps "." as the decimal point in
// either language. The bounds count as inside: with a limit of 90, "90" passes and "90.01" does
// not.
std::optional<double> parseStorefrontCoord(const QString &text, double limit) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(trimmed, &ok);
  // The isfinite test is needed because NaN compares false with both bounds and would slip through
  // the range test.
  if (!ok || !std::isfinite(value) || value < -limit || value > limit) return std::nullopt;
  return value;
}

// Writes the fewest digits that read back as the same number, without an exponent, and adds ".0"
// to a whole number: 23.78 gives "23.78", 90 gives "90.0". showLocation fills the fields with this
// text and locationDirty compares against it, so both must keep using the same format.
QString storefrontCoordText(double value) {
  QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
  if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
  return text;
}

namespace storefront_contact_detail {

QString optionalCoordText(const std::optional<double> &value) { return value ? storefrontCoordText(*value) : QString(); }

QString locationFailureText(const AuthApiError &error, bool bn) {
  if (error.isValidation() && error.code() != QStringLiteral("forbidden")) {
    return trEnBn(bn, QStringLiteral("Couldn't save — please review the address and coordinates and try again."),
                  QStringLiteral("সংরক্ষণ করা যায়নি — ঠিকানা ও স্থানাঙ্কগুলো দেখে আবার চেষ্টা করুন।"));
  }
  return settingsSaveFailureText(error, bn);
}

// A save button of a card: its label, or "Saving…" with a spinner.
struct CardSave {
  QPushButton *button = nullptr;
  QLabel *label = nullptr;
  ButtonSpinner *spinner = nullptr;
  QString idle, busy;

  void show(bool saving, bool enabled) const {
    button->setEnabled(enabled);
    spinner->setVisible(saving);
    label->setText(saving ? busy : idle);
  }
};

// The button goes to the end of the card's column as it stands at the time of the call, so call
// this after the card's fields and notes have been added.
CardSave cardSave(QWidget *card, const QString &key, const QString &idle, const QString &busy) {
  CardSave save;
  save.idle = idle;
  save.busy = busy;
  const SettingsSaveButton button = settingsSaveButton(key, card, 44);
  save.button = button.button;
  save.spinner = button.spinner;
  save.label = button.label;
  save.label->setText(idle);
  commerceCardColumn(card)->addWidget(save.button);
  return save;
}

// Each card has its own base values and its own saving flag, so one can be edited while the other
// is being saved. Both report to one unsaved-changes guard. The language is fixed when the editor
// is made.
class ContactEditor final : public QWidget {
 public:
  ContactEditor(SettingsPageView *page, const TenantSettings &tenant, const StorefrontLocation &location)
      : QWidget(nullptr), page_(page), bn_(isBengaliContext(page)), basePhone_(tenant.contactPhone.value_or(QString())),
        baseWhatsapp_(tenant.contactWhatsapp.value_or(QString())), baseLocation_(location) {
    setLocale(page->locale());
    const bool b = bn_;
    guard_ = new UnsavedChangesGuard(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QWidget *contact = commerceCard(column, trEnBn(b, QStringLiteral("Customer contact"), QStringLiteral("কাস্টমার যোগাযোগ")), this);
    commerceCardColumn(contact)->addWidget(commerceNote(
        contact, trEnBn(b, QStringLiteral("These numbers power the website Call and WhatsApp buttons. Leave blank to hide a button."),
                        QStringLiteral("এই নম্বরগুলো ওয়েবসাইটের কল ও হোয়াটসঅ্যাপ বোতামে ব্যবহার হয়। কোনো বোতাম লুকাতে ঘরটি খালি রাখুন।"))));
    phone_ = phoneField(contact, "contact-phone", trEnBn(b, QStringLiteral("Customer phone"), QStringLiteral("কাস্টমার ফোন")), basePhone_);
    whatsapp_ = phoneField(contact, "contact-whatsapp", trEnBn(b, QStringLiteral("WhatsApp number"), QStringLiteral("হোয়াটসঅ্যাপ নম্বর")), baseWhatsapp_);
    commerceCardColumn(contact)->addWidget(commerceNote(
        contact, trEnBn(b, QStringLiteral("Saving requires a manager PIN. This setting saves online — it is not queued offline."),
                        QStringLiteral("সংরক্ষণে ম্যানেজার পিন লাগবে — এই সেটিং অনলাইনে সংরক্ষিত হয়, অফলাইনে সারিতে রাখা হয় না।"))));
    saveContact_ = cardSave(contact, QStringLiteral("contact-save"), trEnBn(b, QStringLiteral("Save contact"), QStringLiteral("যোগাযোগ সংরক্ষণ করুন")),
                            trEnBn(b, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…")));
    connect(saveContact_.button, &QPushButton::clicked, this, [this] { fireAndForget(runSaveContact(), QStringLiteral("contact-save")); });

    QWidget *place = commerceCard(column, trEnBn(b, QStringLiteral("Shop location"), QStringLiteral("দোকানের অবস্থান")), this);
    commerceCardColumn(place)->addWidget(commerceNote(
        place, trEnBn(b, QStringLiteral("The shop address shown on the website. Both the address and the coordinates are required."),
                      QStringLiteral("ওয়েবসাইটে দেখানো দোকানের ঠিকানা। ঠিকানা এবং অক্ষাংশ-দ্রাঘিমাংশ দুটোই লাগবে।"))));
    addressField(place, trEnBn(b, QStringLiteral("Address *"), QStringLiteral("ঠিকানা *")));
    area_ = textField(place, "location-area", trEnBn(b, QStringLiteral("Area (optional)"), QStringLiteral("এলাকা (ঐচ্ছিক)")), 128);
    city_ = textField(place, "location-city", trEnBn(b, QStringLiteral("City (optional)"), QStringLiteral("শহর (ঐচ্ছিক)")), 128);
    auto *coords = new QWidget(place);
    auto *side = new QHBoxLayout(coords);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(12);
    lat_ = coordField(coords, side, "location-lat", trEnBn(b, QStringLiteral("Latitude"), QStringLiteral("অক্ষাংশ (lat)")), QStringLiteral("23.78"));
    lng_ = coordField(coords, side, "location-lng", trEnBn(b, QStringLiteral("Longitude"), QStringLiteral("দ্রাঘিমাংশ (lng)")), QStringLiteral("90.40"));
    commerceCardColumn(place)->addWidget(coords);
    commerceCardColumn(place)->addWidget(commerceNote(place, trEnBn(b, QStringLiteral("Set the exact pin on the web admin map."),
                                                                    QStringLiteral("মানচিত্রে সঠিক পিন বসাতে ওয়েব অ্যাডমিন ব্যবহার করুন।"))));
    saveLocation_ = cardSave(place, QStringLiteral("location-save"), trEnBn(b, QStringLiteral("Save location"), QStringLiteral("অবস্থান সংরক্ষণ করুন")),
                             trEnBn(b, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…")));
    connect(saveLocation_.button, &QPushButton::clicked, this, [this] { fireAndForget(runSaveLocation(), QStringLiteral("location-save")); });
    // Must follow the making of all fields and both save buttons: setting a text fires
    // textChanged, and refresh then reads every one of them.
    showLocation(baseLocation_);
    refresh();
  }

 private:
  CommerceField phoneField(QWidget *card, const char *key, const QString &label, const QString &value) {
    CommerceField field = commerceField(card, QString::fromLatin1(key), label, QString());
    field.edit->setMaxLength(32);
    field.edit->setPlaceholderText(QStringLiteral("+8801XXXXXXXXX"));
    field.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The text is set before the signal is connected. The later fields do not exist yet while the
    // phone fields are built, and a refresh at this point would reach null pointers.
    field.edit->setText(value);
    connect(field.edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    return field;
  }
  // The address takes one to two lines: the labelled field of the kit, its one-line input swapped for one
  // that grows to a second line.
  void addressField(QWidget *card, const QString &label) {
    CommerceField field = commerceField(card, QStringLiteral("location-address"), label, QString());
    address_ = new LinesTextEdit(1, 2, field.edit->parentWidget(), 40);
    address_->setObjectName(field.edit->objectName());
    address_->setAccessibleName(label);
    address_->setTabChangesFocus(true);
    address_->setMaxLength(512);
    // replaceWidget hands back the old layout item, which the caller owns, and leaves the old
    // input alive, so both are deleted. The copy kept in addressError_ then has a null edit; read
    // the address through addressText().
    delete field.edit->parentWidget()->layout()->replaceWidget(field.edit, address_);
    delete field.edit;
    field.edit = nullptr;
    addressError_ = field;
    connect(address_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
  }
  QString addressText() const { return address_->toPlainText().trimmed(); }
  CommerceField textField(QWidget *card, const char *key, const QString &label, int maxLength) {
    CommerceField field = commerceField(card, QString::fromLatin1(key), label, QString());
    field.edit->setMaxLength(maxLength);
    connect(field.edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    return field;
  }
  CommerceField coordField(QWidget *box, QHBoxLayout *side, const char *key, const QString &label, const QString &hint) {
    auto *holder = new QWidget(box);
    auto *inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    CommerceField field = commerceField(holder, QString::fromLatin1(key), label, QString());
    field.edit->setPlaceholderText(hint);
    field.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The filter judges one character at a time, so "1.2.3" or "5-" still gets in;
    // parseStorefrontCoord turns those down as a whole.
    installTextInputFilter(field.edit, TextInputFilterRule{[](QChar c) {
                             return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-');
                           }});
    connect(field.edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    side->addWidget(holder, 1, Qt::AlignTop);
    return field;
  }
  void showLocation(const StorefrontLocation &location) {
    address_->setPlainText(location.address);
    area_.edit->setText(location.area);
    city_.edit->setText(location.city);
    lat_.edit->setText(optionalCoordText(location.lat));
    lng_.edit->setText(optionalCoordText(location.lng));
  }

  bool contactDirty() const { return phone_.edit->text().trimmed() != basePhone_ || whatsapp_.edit->text().trimmed() != baseWhatsapp_; }
  // Both numbers go out in one save, so an error in either blocks it, even when only the other was
  // changed.
  bool canSaveContact() const {
    return !savingContact_ && storefrontPhoneValid(phone_.edit->text()) && storefrontPhoneValid(whatsapp_.edit->text()) && contactDirty();
  }
  // Looks at the typed text, not the parsed values: a latitude of "-" already counts as a started
  // location, which turns on the "Required" messages of the empty address and coordinates.
  bool locationAllBlank() const {
    if (!addressText().isEmpty()) return false;
    for (const CommerceField *field : {&area_, &city_, &lat_, &lng_}) {
      if (!field->edit->text().trimmed().isEmpty()) return false;
    }
    return true;
  }
  std::optional<double> lat() const { return parseStorefrontCoord(lat_.edit->text(), 90); }
  std::optional<double> lng() const { return parseStorefrontCoord(lng_.edit->text(), 180); }
  // lat() and lng() are tested for holding a value, not for being non-zero, so 0.0 is accepted.
  // With all fields cleared a saved location is changed but not complete, so the button stays
  // disabled and the saved one remains.
  bool locationComplete() const { return !addressText().isEmpty() && lat() && lng(); }
  // Coordinates are compared as text: "23.780" typed over a saved "23.78" counts as a change
  // though the number is the same.
  bool locationDirty() const {
    return addressText() != baseLocation_.address || area_.edit->text().trimmed() != baseLocation_.area ||
           city_.edit->text().trimmed() != baseLocation_.city || lat_.edit->text().trimmed() != optionalCoordText(baseLocation_.lat) ||
           lng_.edit->text().trimmed() != optionalCoordText(baseLocation_.lng);
  }
  bool canSaveLocation() const { return !savingLocation_ && locationDirty() && locationComplete(); }

  // Works out errors, locks and buttons anew from the texts, the base values and the saving flags.
  // Only text changes call it by themselves, so code that changes a base value or a saving flag
  // must call it afterwards. It sets no input's text, so it does not set itself off again.
  void refresh() {
    const bool b = bn_;
    guard_->setDirty(contactDirty() || locationDirty());
    const QString badPhone = trEnBn(b, QStringLiteral("Only digits, spaces, + and - are allowed."), QStringLiteral("শুধু সংখ্যা, স্পেস, + এবং - ব্যবহার করা যাবে।"));
    for (const CommerceField *field : {&phone_, &whatsapp_}) {
      setCommerceFieldError(*field, storefrontPhoneValid(field->edit->text()) ? QString() : badPhone);
      field->edit->setEnabled(!savingContact_);
    }
    saveContact_.show(savingContact_, canSaveContact());
    const bool blank = locationAllBlank();
    setCommerceFieldError(addressError_, !blank && addressText().isEmpty()
                                        ? trEnBn(b, QStringLiteral("Required to save the location."), QStringLiteral("অবস্থান সংরক্ষণে ঠিকানা আবশ্যক।"))
                                        : QString());
    // A text that does not parse is told first; "Required" shows only once some location field has
    // text. A latitude of "95" gives "Enter -90 … 90.", an empty one beside a filled address gives
    // "Required", and an all-empty card shows no error.
    const auto coordError = [&](const CommerceField &field, double limit, const QString &range) {
      const QString text = field.edit->text().trimmed();
      if (!text.isEmpty() && !parseStorefrontCoord(text, limit)) {
        return b ? range + QStringLiteral(" এর মধ্যে দিন।") : QStringLiteral("Enter ") + range + QLatin1Char('.');
      }
      if (text.isEmpty() && !blank) return trEnBn(b, QStringLiteral("Required"), QStringLiteral("আবশ্যক"));
      return QString();
    };
    setCommerceFieldError(lat_, coordError(lat_, 90, QStringLiteral("-90 … 90")));
    setCommerceFieldError(lng_, coordError(lng_, 180, QStringLiteral("-180 … 180")));
    address_->setEnabled(!savingLocation_);
    for (const CommerceField *field : {&area_, &city_, &lat_, &lng_}) field->edit->setEnabled(!savingLocation_);
    saveLocation_.show(savingLocation_, canSaveLocation());
  }

  // Goes through the sign-in check, the PIN dialog, the lock, the request and the unlock in that
  // order. After a failure the base values stay, so the change still counts as unsaved and can be
  // sent again.
  QCoro::Task<void> runSaveContact() {
    if (!canSaveContact()) co_return;
    const bool b = bn_;
    // Held as a QPointer because the window may be closed while the dialog or the request is open;
    // each message tests it first.
    const QPointer<QWidget> host(window());
    ProviderContainer &container = page_->container();
    const std::optional<AuthUser> user = container.read(currentUserProvider);
    if (!user || user->id.isEmpty()) {
      if (host) settingsSnack(host, trEnBn(b, QStringLiteral("Sign in required to change settings"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
      co_return;
    }
    ManagerPinOptions options;
    options.actionLabel = trEnBn(b, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন"));
    options.pinFieldKey = QStringLiteral("contact-pin");
    options.reasonFieldKey = QStringLiteral("contact-reason");
    options.submitKey = QStringLiteral("contact-pin-submit");
    QPointer<ContactEditor> self(this);
    const std::optional<ManagerPinResult> pin =
        co_await showManagerPinDialog(this, &container, trEnBn(b, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
    // Cancelling the dialog gives no PIN and leaves the card as it was. The editor may also have
    // been deleted meanwhile, so self is tested before a member is used.
    if (!pin || !self) co_return;
    savingContact_ = true;
    refresh();
    // Read once, after the dialog, so that what is sent is also what becomes the base below. The
    // base takes it trimmed because contactDirty compares trimmed text.
    const QString phone = phone_.edit->text();
    const QString whatsapp = whatsapp_.edit->text();
    // The attestation carries the value pinAttestationHash makes from the user id and the PIN, not
    // the PIN itself. An empty reason is sent as no reason.
    ManagerAttestation attestation{pinAttestationHash(user->id, pin->pin), user->id,
                                   pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason)};
    // Holding the shared pointer keeps the controller alive through the wait even if the container
    // lets go of it.
    const std::shared_ptr<TenantSettingsController> controller = container.read(tenantSettingsControllerProvider);
    const TenantSettingsResult result = co_await controller->setContact(phone, whatsapp, std::move(attestation));
    if (!self) co_return;
    savingContact_ = false;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("contact-save"), result.error().typeName());
      refresh();
      const QString text = result.error().kind == SettingsWriteErrorKind::offline
                               ? trEnBn(b, QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued."),
                                        QStringLiteral("আপনি অফলাইন — সেটিংস পরিবর্তন করতে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"))
                               : result.error().message;
      if (host) settingsSnack(host, text);
      co_return;
    }
    basePhone_ = phone.trimmed();
    baseWhatsapp_ = whatsapp.trimmed();
    refresh();
    if (host) settingsSnack(host, trEnBn(b, QStringLiteral("Contact details saved"), QStringLiteral("যোগাযোগের তথ্য সংরক্ষিত হয়েছে")));
  }

  QCoro::Task<void> runSaveLocation() {
    if (!canSaveLocation()) co_return;
    const bool b = bn_;
    const QPointer<QWidget> host(window());
    ProviderContainer &container = page_->container();
    if (!canSaveSiteConfig(container)) {
      if (host) settingsSnack(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    savingLocation_ = true;
    refresh();
    // Nothing has waited since canSaveLocation, so the address is not empty and lat() and lng()
    // both hold values.
    StorefrontLocation sent{addressText(), area_.edit->text().trimmed(), city_.edit->text().trimmed(), lat(), lng()};
    QPointer<ContactEditor> self(this);
    const SiteConfigResult<StorefrontLocation> result = co_await saveStorefrontLocation(container, std::move(sent));
    if (!self) co_return;
    savingLocation_ = false;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("location-save"), result.error().typeName());
      refresh();
      if (host) settingsSnack(host, locationFailureText(result.error(), b));
      co_return;
    }
    // The base comes from the returned location, not from what was sent, so a value that came back
    // different shows in the fields. It is set before showLocation because the texts set there run
    // refresh against it.
    baseLocation_ = result.value();
    showLocation(baseLocation_);
    refresh();
    if (host) settingsSnack(host, trEnBn(b, QStringLiteral("Shop location saved."), QStringLiteral("দোকানের অবস্থান সংরক্ষিত হয়েছে।")));
  }

  QPointer<SettingsPageView> page_;
  bool bn_;
  QString basePhone_, baseWhatsapp_;
  StorefrontLocation baseLocation_;
  UnsavedChangesGuard *guard_ = nullptr;
  CommerceField phone_, whatsapp_, area_, city_, lat_, lng_;
  LinesTextEdit *address_ = nullptr;
  CommerceField addressError_;  // the address's error line (its input is `address_`)
  CardSave saveContact_, saveLocation_;
  bool savingContact_ = false;
  bool savingLocation_ = false;
};

// Both sources as last seen. The skeleton shows while either loads, a Retry's reload included; once the
// editor stands it stays through every reload (a save reloads its source), so neither card's typing is lost
// to the other's save.
struct ContactSources {
  // The outer optional is empty until the source first reports; the inner one is part of the
  // answer, which may hold no tenant settings.
  std::optional<AsyncValue<std::optional<TenantSettings>>> tenant;
  std::optional<AsyncValue<StorefrontLocation>> location;
};

// Runs on each report of either source. The caller stores the report first, so although a standing
// editor is left alone here, a later rebuild of it finds the newest values in shared.
void showContactBody(SettingsPageView *view, const std::shared_ptr<ContactSources> &shared) {
  if (view->currentEditor()) return;
  ContactSources &sources = *shared;
  const bool loading = !sources.tenant || !sources.location || sources.tenant->isLoading() || sources.location->isLoading();
  if (loading) {
    view->showLoadingBody();
    return;
  }
  // Reached only with both sources set and not loading, so they can be dereferenced. An answer
  // without tenant settings is shown as an error, since the editor cannot be filled from it.
  if (sources.tenant->hasError() || sources.location->hasError() || !sources.tenant->value()) {
    view->showErrorBody();
    return;
  }
  // Made again, from the sources as they stand then, in a language switched while it shows; the page puts back
  // what was typed, and the fields' errors are told again from it.
  view->showBody(QStringLiteral("storefront-contact-editor"),
                 std::function<QWidget *()>([view, shared, tenant = *sources.tenant->value(), location = sources.location->value()]() -> QWidget * {
                   const ContactSources &now = *shared;
                   // A reload may have left a source without a value by the time the editor is
                   // made again; then the pair copied when this body was set up is used instead.
                   const bool latest = now.tenant && now.tenant->hasValue() && now.tenant->value() && now.location && now.location->hasValue();
                   return latest ? new ContactEditor(view, *now.tenant->value(), now.location->value()) : new ContactEditor(view, tenant, location);
                 }));
}

}  // namespace storefront_contact_detail

StorefrontContactScreen::StorefrontContactScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  using namespace storefront_contact_detail;
  setObjectName(QStringLiteral("storefront-contact-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("storefront-contact"), QStringLiteral("Contact & location"), QStringLiteral("যোগাযোগ ও অবস্থান"),
       QStringLiteral("Only an owner or admin can change the website contact and location."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন ওয়েবসাইট যোগাযোগ ও অবস্থান পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the contact and location settings needs an internet connection."),
       QStringLiteral("যোগাযোগ ও অবস্থানের তথ্য আনতে ইন্টারনেট প্রয়োজন।"), {220, 320}},
      this);
  column->addWidget(view);
  auto sources = std::make_shared<ContactSources>();
  // Both sources are asked again, even if only one of them failed.
  view->setRetry([view] {
    view->container().invalidate(tenantSettingsProvider);
    view->container().invalidate(storefrontLocationProvider);
  });
  // If this watcher reports before the next one is set up, location is still empty, which counts
  // as loading, so no editor is made from half the data.
  watch(view, container, tenantSettingsProvider, [view, sources](const AsyncValue<std::optional<TenantSettings>> &value) {
    sources->tenant = value;
    showContactBody(view, sources);
  });
  watch(view, container, storefrontLocationProvider, [view, sources](const AsyncValue<StorefrontLocation> &value) {
    sources->location = value;
    showContactBody(view, sources);
  });
}

}  // namespace tavro
