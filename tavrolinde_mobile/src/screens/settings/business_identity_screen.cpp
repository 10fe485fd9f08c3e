/*
 * Lets an owner or admin edit the business name, legal entity, BIN, TIN and address that print on
 * receipts. The screen watches the site config and hands it to an IdentityEditor, which keeps the
 * loaded values as baselines and compares its fields with them to know whether there is something
 * to save. The hints, banners and errors come from checkBusinessIdentity(), a plain function of
 * the field texts. Saving checks the same rules again, sends trimmed values, then moves the
 * baselines and reloads the page. Only a missing name or address stops a save; doubts about BIN or
 * TIN are just shown.
 */
#include "tavrolinde_mobile/src/screens/settings/business_identity_screen_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/settings/store_logo_preview_p.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Counts only the characters 0 to 9. Separators and letters are passed over, and so are the digits
// of other scripts: "123-456 789" gives 9.
qsizetype identityDigitCount(const QString &text) {
  qsizetype count = 0;
  for (const QChar c : text) count += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? 1 : 0;
  return count;
}

// Usable means at least one digit from 1 to 9, so that a placeholder does not pass for a number:
// "000" and "N/A" are not usable, "0012" is. The length plays no part here.
bool identityNumberUsable(const QString &text) {
  if (trimText(text).isEmpty()) return false;
  for (const QChar c : text) {
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return true;
  }
  return false;
}

}  // namespace

// Judges the numbers in two separate ways. "Looks off" is about length and drives the help text
// under the field; "usable" is about having a real digit and drives the receipt banner. Nine zeros
// as a BIN have a fitting length but are not usable; a BIN of 12345 is usable but looks off.
BusinessIdentityCheck checkBusinessIdentity(const QString &name, const QString &bin, const QString &tin,
                                            const QString &address) {
  BusinessIdentityCheck check;
  check.nameMissing = trimText(name).isEmpty();
  check.addressMissing = trimText(address).isEmpty();
  const qsizetype binDigits = identityDigitCount(bin);
  // A blank BIN is not off, as the field is optional. Both limits are included: 8 digits look off,
  // 9 and 13 do not, 14 do.
  check.binLooksOff = !trimText(bin).isEmpty() && (binDigits < 9 || binDigits > 13);
  // Exactly 12 digits, however they are grouped: "1234-5678-9012" passes.
  check.tinLooksOff = !trimText(tin).isEmpty() && identityDigitCount(tin) != 12;
  check.binUsable = identityNumberUsable(bin);
  check.tinUsable = identityNumberUsable(tin);
  return check;
}

namespace business_identity_detail {

// The form itself. The base class supplies the saving flag, the field column and refresh(); this
// class says what counts as changed, when saving is possible and how it is done. fallback_ is set
// once, so an editor made for a fallback config stays read-only for its whole life.
class IdentityEditor final : public SettingsEditorBase {
 public:
  IdentityEditor(SettingsPageView *page, const SiteConfig &config)
      : SettingsEditorBase(page, QStringLiteral("business-identity-save"), nullptr), fallback_(config.isFallback),
        baseName_(config.businessName), baseLegal_(config.legalEntity), baseBin_(config.bin), baseTin_(config.tin),
        baseAddress_(config.address) {
    // The labels and fixed help texts set in this constructor use the language found here;
    // updateInputs() asks for it again for the texts it writes.
    const bool b = isBengaliContext(page);
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("Your business name and address print on every receipt (Mushak 6.3) and are needed to ring up sales. BIN and TIN are optional — add them only if you're VAT-registered."),
               QStringLiteral("আপনার ব্যবসার নাম ও ঠিকানা প্রতিটি রসিদে ছাপা হয় (মূসক ৬.৩) এবং বিক্রির জন্য প্রয়োজন। BIN ও TIN ঐচ্ছিক — VAT-নিবন্ধিত হলে তবেই দিন।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this, true));
    // The banners start without text and get it from updateInputs(). They are added before the
    // fields and so stand above them.
    missingBanner_ = banner("business-identity-missing-banner", &missingText_, std::nullopt);
    receiptBanner_ = banner("business-identity-receipt-banner", &receiptText_,
                            trEnBn(b, QStringLiteral("Your receipts are not valid Mushak invoices yet"), QStringLiteral("আপনার রসিদ এখনো বৈধ মুশক চালান নয়")));
    name_ = field("business-identity-name-field", trEnBn(b, QStringLiteral("Business name *"), QStringLiteral("ব্যবসার নাম *")), 128,
                  config.businessName, &nameHelp_, &nameError_);
    legal_ = field("business-identity-legal-field", trEnBn(b, QStringLiteral("Legal entity"), QStringLiteral("আইনি প্রতিষ্ঠান")), 128,
                   config.legalEntity, &legalHelp_, nullptr);
    bin_ = field("business-identity-bin-field", trEnBn(b, QStringLiteral("BIN (Business ID)"), QStringLiteral("BIN (ব্যবসা আইডি)")), 32,
                 config.bin, &binHelp_, nullptr);
    tin_ = field("business-identity-tin-field", trEnBn(b, QStringLiteral("TIN (Tax ID)"), QStringLiteral("TIN (কর আইডি)")), 32,
                 config.tin, &tinHelp_, nullptr);
    address_ = addressField(trEnBn(b, QStringLiteral("Address *"), QStringLiteral("ঠিকানা *")), config.address);
    // Only a hint for the on-screen keyboard. Letters and dashes can still be typed, which is why
    // the checks count digits instead of measuring the text.
    for (QLineEdit *numbers : {bin_, tin_}) numbers->setInputMethodHints(Qt::ImhPreferNumbers);
    nameHelp_->setText(trEnBn(b, QStringLiteral("Required — printed on every receipt."), QStringLiteral("আবশ্যক — প্রতিটি রসিদে ছাপা হয়।")));
    legalHelp_->setText(trEnBn(b, QStringLiteral("Optional — leave blank to use your business name."), QStringLiteral("ঐচ্ছিক — খালি রাখলে ব্যবসার নাম ব্যবহার করা হবে।")));
    addressHelp_->setText(trEnBn(b, QStringLiteral("Required — full shop address, printed on every receipt."), QStringLiteral("আবশ্যক — দোকানের পূর্ণ ঠিকানা, প্রতিটি রসিদে ছাপা হয়।")));
    nameError_->setText(trEnBn(b, QStringLiteral("Required — enter your business name."), QStringLiteral("আবশ্যক — আপনার ব্যবসার নাম লিখুন।")));
    addressError_->setText(trEnBn(b, QStringLiteral("Required — enter your business address."), QStringLiteral("আবশ্যক — আপনার ব্যবসার ঠিকানা লিখুন।")));
    offline_ = settingsLabel(trEnBn(b, QStringLiteral("Offline — editing needs an internet connection."), QStringLiteral("অফলাইন — সংরক্ষণ করতে ইন্টারনেট সংযোগ দরকার।")),
                             kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, this, true);
    offline_->setObjectName(QStringLiteral("business-identity-offline-note"));
    offline_->setVisible(fallback_);
    fields()->addWidget(offline_);
    fields()->addWidget(new StoreLogoPreview(page->container(), 120, this));
    // Has to stay last: updateInputs() uses the fields, banners and help labels without null
    // checks, so they must exist by then.
    refresh();
  }

 protected:
  bool dirty() const override {
    // Compares the raw texts, so a space added at the end already counts as a change.
    return name_->text() != baseName_ || legal_->text() != baseLegal_ || bin_->text() != baseBin_ ||
           tin_->text() != baseTin_ || address_->toPlainText() != baseAddress_;
  }
  bool pageAllowsSave() const override { return !fallback_; }
  void updateInputs() override {
    const bool b = bn();
    // The fields are locked while a save is running as well as for a fallback config, so the user
    // cannot type over values that are on their way.
    const bool editable = !saving() && !fallback_;
    for (QLineEdit *edit : {name_, legal_, bin_, tin_}) edit->setEnabled(editable);
    address_->setEnabled(editable);
    // Worked out afresh from the field texts on each run; no result is kept that could go stale.
    const BusinessIdentityCheck check = checkBusinessIdentity(name_->text(), bin_->text(), tin_->text(), address_->toPlainText());
    const QString nameItem = trEnBn(b, QStringLiteral("Business name"), QStringLiteral("ব্যবসার নাম"));
    const QString addressItem = trEnBn(b, QStringLiteral("Address"), QStringLiteral("ঠিকানা"));
    QStringList missing;
    if (check.nameMissing) missing << nameItem;
    if (check.addressMissing) missing << addressItem;
    // The text below is set even when nothing is missing; its list is then empty, but the banner
    // is hidden.
    missingBanner_->setVisible(!missing.isEmpty());
    missingText_->setText(b ? QStringLiteral("অনুগ্রহ করে পূরণ করুন: ") + missing.join(QStringLiteral(", ")) + QStringLiteral("। এগুলো প্রতিটি রসিদে ছাপা হয় এবং বিক্রির জন্য প্রয়োজন।")
                            : QStringLiteral("Please fill in: ") + missing.join(QStringLiteral(", ")) + QStringLiteral(". They print on every receipt and are needed to ring up sales."));
    // Starts from the missing items, so the receipt banner lists at least what the first banner
    // lists. With a blank address and no numbers the first says "Address" and the second "Address,
    // BIN, TIN".
    QStringList invoice = missing;
    // Goes by usable, not by length: a BIN with too few digits changes the help text below but is
    // not listed as missing.
    if (!check.binUsable) invoice << QStringLiteral("BIN");
    if (!check.tinUsable) invoice << QStringLiteral("TIN");
    receiptBanner_->setVisible(!invoice.isEmpty());
    receiptText_->setText(b ? QStringLiteral("প্রতিটি রসিদে যা নেই: ") + invoice.join(QStringLiteral(", ")) + QStringLiteral("। NBR মুশক ৬.৩ অনুযায়ী ভ্যাট চালানে এগুলো থাকতেই হবে। দোকান ভ্যাট-নিবন্ধিত না হলে BIN ও TIN প্রযোজ্য নয়।")
                            : QStringLiteral("Missing from every receipt you print: ") + invoice.join(QStringLiteral(", ")) + QStringLiteral(". NBR Mushak 6.3 requires these on a VAT invoice. If this shop is not VAT-registered, BIN and TIN do not apply."));
    // One label serves as both help and warning. The warning takes the place of the explanation
    // and goes away once the digit count fits.
    binHelp_->setText(check.binLooksOff
                          ? trEnBn(b, QStringLiteral("BD BINs are usually 9–13 digits — double-check this number."), QStringLiteral("বাংলাদেশের BIN সাধারণত ৯–১৩ সংখ্যার হয় — নম্বরটি আবার দেখে নিন।"))
                          : trEnBn(b, QStringLiteral("Needed for compliant VAT receipts, not required to sell — your NBR VAT number (BIN), usually 9–13 digits."),
                                   QStringLiteral("সঠিক ভ্যাট রসিদের জন্য দরকার — বিক্রি করতে বাধ্যতামূলক নয়। এনবিআর থেকে পাওয়া আপনার ভ্যাট নম্বর (BIN), সাধারণত ৯–১৩ সংখ্যা।")));
    tinHelp_->setText(check.tinLooksOff
                          ? trEnBn(b, QStringLiteral("A BD TIN is 12 digits — double-check this number."), QStringLiteral("বাংলাদেশের TIN ১২ সংখ্যার হয় — নম্বরটি আবার দেখে নিন।"))
                          : trEnBn(b, QStringLiteral("Needed for compliant receipts, not required to sell — your NBR Taxpayer ID (TIN), 12 digits."),
                                   QStringLiteral("সঠিক রসিদের জন্য দরকার — বিক্রি করতে বাধ্যতামূলক নয়। এনবিআর থেকে পাওয়া আপনার করদাতা আইডি (TIN), ১২ সংখ্যা।")));
    // An untouched form shows no red errors. After the first attempt to save they follow the
    // typing: filling the field hides the error, clearing it brings the error back.
    nameError_->setVisible(submitted_ && check.nameMissing);
    addressError_->setVisible(submitted_ && check.addressMissing);
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("business-identity-save")); }

 private:
  // Makes a warning panel and hands its text label back through `text`, while the panel itself is
  // returned for showing and hiding. The title is optional; the missing banner has none.
  QWidget *banner(const char *key, QLabel **text, const std::optional<QString> &title) {
    auto *panel = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, this);
    panel->setObjectName(QString::fromLatin1(key));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    if (title) column->addWidget(settingsLabel(*title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::warningStrong, panel, true));
    *text = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::warningStrong, panel, true);
    (*text)->setObjectName(QString::fromLatin1(key) + QStringLiteral("-text"));
    column->addWidget(*text);
    fields()->addWidget(panel);
    return panel;
  }
  // Adds a label, the input, a help line and, if asked for, an error line, in that order. `key`
  // must end in "-field": the last 6 characters are cut to name the other labels, so
  // "business-identity-bin-field" gives "business-identity-bin-help".
  QLineEdit *field(const char *key, const QString &label, int maxLength, const QString &value, QLabel **help, QLabel **error) {
    const QString name = QString::fromLatin1(key);
    fields()->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this));
    auto *edit = new QLineEdit(value, this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setMinimumHeight(40);
    fields()->addWidget(edit);
    *help = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
    (*help)->setObjectName(name.chopped(6) + QStringLiteral("-help"));
    fields()->addWidget(*help);
    // A null `error` means that the field cannot block a save. The legal entity, BIN and TIN are
    // made this way.
    if (error) {
      *error = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, this, true);
      (*error)->setObjectName(name.chopped(6) + QStringLiteral("-error"));
      fields()->addWidget(*error);
    }
    // Connected after the initial value is set, so that building the form does not call refresh()
    // while later fields are still null.
    connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    return edit;
  }
  // The address prints on two or three lines: a field that shows three and keeps the line breaks typed.
  QPlainTextEdit *addressField(const QString &label, const QString &value) {
    const QString name = QStringLiteral("business-identity-address-field");
    fields()->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this));
    auto *edit = new QPlainTextEdit(value, this);
    edit->setObjectName(name);
    // Tab moves on to the next control, as in the single-line fields, instead of typing a tab into
    // the address.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QMargins margins = edit->contentsMargins();
    // Room for exactly three lines plus the margins. With a line spacing of 20, a document margin
    // of 4 and contents margins of 1 this is 60 + 8 + 2 + 8 = 78.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + int(edit->document()->documentMargin() * 2) + margins.top() +
                         margins.bottom() + 8);
    fields()->addWidget(edit);
    addressHelp_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
    addressHelp_->setObjectName(QStringLiteral("business-identity-address-help"));
    fields()->addWidget(addressHelp_);
    addressError_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, this, true);
    addressError_->setObjectName(QStringLiteral("business-identity-address-error"));
    fields()->addWidget(addressError_);
    // QPlainTextEdit has no maximum length of its own, so the text is cut after the change.
    // setPlainText() emits textChanged again; the nested call finds 512 characters, skips the cut
    // and only refreshes, so there is no endless loop. The cursor is moved because setPlainText()
    // leaves it at the start.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
      // The same bound as before: 512 characters.
      if (edit->toPlainText().size() > 512) {
        edit->setPlainText(edit->toPlainText().left(512));
        edit->moveCursor(QTextCursor::End);
      }
      refresh();
    });
    return edit;
  }
  QCoro::Task<void> runSave() {
    // Stops a second save while one is running, and stops a save from a fallback config, whose
    // values did not come from the server's current settings.
    if (saving() || fallback_) co_return;
    const bool b = bn();
    // A guarded pointer, since the host may be destroyed while the request is out; it then reads
    // as null.
    const QPointer<QWidget> host = snackHost();
    // Set before refresh(), so that the errors for a missing name or address appear with this very
    // attempt.
    submitted_ = true;
    refresh();
    const BusinessIdentityCheck check = checkBusinessIdentity(name_->text(), bin_->text(), tin_->text(), address_->toPlainText());
    if (check.nameMissing || check.addressMissing) {
      tell(host, trEnBn(b, QStringLiteral("Please complete the required business details before saving."), QStringLiteral("সংরক্ষণের আগে আবশ্যক ব্যবসার তথ্যগুলো পূরণ করুন।")));
      co_return;
    }
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    // These trimmed copies are both what is sent and what become the baselines, so the two cannot
    // differ.
    const QString name = trimText(name_->text());
    const QString legal = trimText(legal_->text());
    const QString bin = trimText(bin_->text());
    const QString tin = trimText(tin_->text());
    const QString address = trimText(address_->toPlainText());
    Json body = Json::object();
    body["business_name"] = name.toStdString();
    // A blank legal entity is sent as the business name, in line with the help text under the
    // field.
    body["legal_entity"] = (legal.isEmpty() ? name : legal).toStdString();
    // A blank BIN or TIN is sent as an empty string rather than left out of the body.
    body["bin"] = bin.toStdString();
    body["tin"] = tin.toStdString();
    body["address"] = address.toStdString();
    setSaving(true);
    // The editor can be deleted while the coroutine waits. Members may be used after the co_await
    // only once this pointer has been tested.
    QPointer<IdentityEditor> self(this);
    const std::optional<ApiResult> sent = co_await saveSiteConfig(page()->container(), std::move(body));
    if (!self || !sent) co_return;
    const ApiResult &answer = *sent;
    if (answer.isErr()) {
      // Records just the type of the error, not the details the user typed.
      recordSettingsFailure(QStringLiteral("business-identity-save"), answer.error().typeName());
      // The baselines are left alone on failure, so the edits still count as unsaved and can be
      // sent again.
      setSaving(false);
      tell(host, settingsSaveFailureText(answer.error(), b));
      co_return;
    }
    // From here the saved values are the ones to compare with. The legal entity keeps its own
    // text, not the name sent in its place, so a field left empty does not count as changed.
    baseName_ = name;
    baseLegal_ = legal;
    baseBin_ = bin;
    baseTin_ = tin;
    baseAddress_ = address;
    // Errors stay quiet again until the next attempt to save.
    submitted_ = false;
    setSaving(false);
    // Comes after the baselines are moved and the saving flag is cleared, so the reload meets an
    // editor with its save completed.
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Business details saved."), QStringLiteral("ব্যবসার তথ্য সংরক্ষণ করা হয়েছে।")));
  }

  bool fallback_;
  bool submitted_ = false;
  // The values last loaded or saved, which dirty() compares with the fields.
  QString baseName_, baseLegal_, baseBin_, baseTin_, baseAddress_;
  QLineEdit *name_ = nullptr, *legal_ = nullptr, *bin_ = nullptr, *tin_ = nullptr;
  QPlainTextEdit *address_ = nullptr;
  QLabel *nameHelp_ = nullptr, *legalHelp_ = nullptr, *binHelp_ = nullptr, *tinHelp_ = nullptr, *addressHelp_ = nullptr;
  QLabel *nameError_ = nullptr, *addressError_ = nullptr;
  QWidget *missingBanner_ = nullptr, *receiptBanner_ = nullptr;
  QLabel *missingText_ = nullptr, *receiptText_ = nullptr;
  QLabel *offline_ = nullptr;
};

}  // namespace business_identity_detail

BusinessIdentityScreen::BusinessIdentityScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("business-identity-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The view takes the texts for its title, for users without the right role and for loading
  // offline, each in English and Bengali.
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("business-identity"), QStringLiteral("Business identity"), QStringLiteral("ব্যবসার পরিচিতি"),
       QStringLiteral("Only an owner or admin can change the business identity."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন ব্যবসার পরিচিতি পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the business identity needs an internet connection."),
       QStringLiteral("ব্যবসার পরিচিতি আনতে ইন্টারনেট প্রয়োজন।"), {0, 64, 64, 64}},
      this);
  column->addWidget(view);
  view->watchSettings<SiteConfig>(
      siteConfigProvider,
      [](const SiteConfig &config) {
        // The key tells a fallback config from a loaded one, because fallback_ cannot change in an
        // existing editor: going from one to the other needs a new editor.
        return QStringLiteral("business-identity-editor-") + (config.isFallback ? QStringLiteral("true") : QStringLiteral("false"));
      },
      [view](const SiteConfig &config) -> QWidget * { return new business_identity_detail::IdentityEditor(view, config); });
}

}  // namespace tavro
