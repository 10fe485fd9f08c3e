/*
 * Builds the form for the shop's receipt settings and sends them as one JSON body. The page widget
 * hosts a SettingsPageView, which watches the site config and is given a factory for
 * ReceiptSettingsEditor. Edits land in the text fields or in width_ and salePrint_ and then call
 * refresh(); updateInputs() pushes that state out to the chips, notes and counter. dirty()
 * compares it with the base copies, which runSave() moves forward after a successful answer. The
 * device's own print choice takes another path: it goes straight to its provider and is not part
 * of the body.
 */
#include "tavrolinde_mobile/src/screens/settings/receipt_warranty_terms_screen_p.h"

#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/screens/settings/sale_print_default_section_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

namespace receipt_settings_detail {

class ReceiptSettingsEditor final : public SettingsEditorBase {
 public:
  // Any stored width other than 80mm, an empty one included, is taken as 58mm. baseWidth_ copies
  // the corrected width_, not the stored text, so a shop with no width set opens with both at 58mm
  // and the width does not count as an edit. baseSalePrint_ copies salePrint_ the same way, after
  // readSalePrintDefault().
  ReceiptSettingsEditor(SettingsPageView *page, const SiteConfig &config)
      : SettingsEditorBase(page, QStringLiteral("receipt-settings-save"), nullptr), fallback_(config.isFallback),
        width_(config.receiptWidth == QLatin1String("80mm") ? QStringLiteral("80mm") : QStringLiteral("58mm")),
        salePrint_(readSalePrintDefault(Json(config.salePrintDefault.toStdString()))), baseHeader_(config.receiptHeader),
        baseFooter_(config.receiptFooter), baseWidth_(width_), baseTerms_(config.receiptWarrantyTerms), baseSalePrint_(salePrint_) {
    const bool b = isBengaliContext(page);
    ProviderContainer &container = page->container();
    section_ = new SalePrintDefaultSection(
        [this](const QString &mode) {
          salePrint_ = mode;
          refresh();
        },
        [&container](const QString &choice) {
          fireAndForget(container.notifier(salePrintDeviceChoiceProvider).setChoice(choice), QStringLiteral("sale-print-device"));
        },
        this);
    fields()->addWidget(section_);
    fields()->addWidget(settingsLabel(trEnBn(b, QStringLiteral("Receipt"), QStringLiteral("রসিদ")), kitTextTheme().titleSmall,
                                      QFont::DemiBold, ColorToken::fg, this));
    header_ = line("receipt-header-field", trEnBn(b, QStringLiteral("Receipt header"), QStringLiteral("রসিদ হেডার")),
                   trEnBn(b, QStringLiteral("Printed above the business name (e.g. \"INVOICE\"). Leave empty for no banner."),
                          QStringLiteral("ব্যবসার নামের উপরে ছাপা হবে (যেমন \"INVOICE\")। খালি রাখলে কোনো ব্যানার ছাপা হবে না।")),
                   config.receiptHeader);
    footer_ = line("receipt-footer-field", trEnBn(b, QStringLiteral("Receipt footer"), QStringLiteral("রসিদ ফুটার")),
                   trEnBn(b, QStringLiteral("Printed at the foot of the receipt (e.g. \"Thank you. Keep this receipt.\")."),
                          QStringLiteral("রসিদের নিচে ছাপা হবে (যেমন \"ধন্যবাদ। এই রসিদটি সংরক্ষণ করুন।\")।")),
                   config.receiptFooter);
    fields()->addWidget(settingsLabel(trEnBn(b, QStringLiteral("Thermal receipt (till slip)"), QStringLiteral("থার্মাল রসিদ (কাউন্টার স্লিপ)")),
                                      kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this));
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("This width applies to the small 58mm / 80mm slip only — the A4 invoice is a full page and ignores it. This device's own printer width is set separately under Settings → Printers."),
               QStringLiteral("এই প্রস্থ শুধু ছোট ৫৮মিমি / ৮০মিমি স্লিপের জন্য — A4 ইনভয়েস সম্পূর্ণ পৃষ্ঠা, এটি এই সেটিং ব্যবহার করে না। এই ডিভাইসের নিজস্ব প্রিন্টার প্রস্থ আলাদাভাবে সেটিংস → প্রিন্টার-এ নির্ধারণ করা হয়।")),
        kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
    auto *widths = new QWidget(this);
    widths->setObjectName(QStringLiteral("receipt-width-selector"));
    auto *widthRow = new QHBoxLayout(widths);
    widthRow->setContentsMargins(0, 0, 0, 0);
    widthRow->setSpacing(6);
    for (const QString &width : {QStringLiteral("58mm"), QStringLiteral("80mm")}) {
      auto *segment = new FilterChip(width, false, [this, width] {
        width_ = width;
        refresh();
      }, widths);
      segment->setObjectName(QStringLiteral("receipt-width-") + width);
      widthRow->addWidget(segment);
      segments_.insert(width, segment);
    }
    widthRow->addStretch(1);
    fields()->addWidget(widths);
    // Shown by updateInputs() while the plan's mode on this device is not thermal. The plan uses
    // the edited salePrint_, so the note can appear before anything is saved.
    widthNote_ = settingsLabel(
        trEnBn(b, QStringLiteral("Your shop no longer prints this slip automatically — the width still applies when a cashier prints one by hand."),
               QStringLiteral("আপনার দোকান এখন আর এই স্লিপ স্বয়ংক্রিয়ভাবে প্রিন্ট করে না — ক্যাশিয়ার হাতে প্রিন্ট করলে এই প্রস্থই ব্যবহৃত হবে।")),
        kitTextTheme().bodySmall, std::nullopt, ColorToken::warningStrong, this, true);
    widthNote_->setObjectName(QStringLiteral("receipt-width-not-default-note"));
    fields()->addWidget(widthNote_);
    fields()->addWidget(settingsLabel(trEnBn(b, QStringLiteral("Warranty terms"), QStringLiteral("ওয়ারেন্টি শর্তাবলী")), kitTextTheme().titleSmall,
                                      QFont::DemiBold, ColorToken::fg, this));
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("Warranty / service terms printed at the foot of the A4 tax invoice."), QStringLiteral("A4 ট্যাক্স ইনভয়েসের নিচে ছাপা হবে এমন ওয়ারেন্টি / সার্ভিস শর্তাবলী।")) +
            QLatin1Char(' ') +
            trEnBn(b, QStringLiteral("Leave empty to print no terms block on the invoice."), QStringLiteral("খালি রাখলে ইনভয়েসে কোনো শর্তাবলী ছাপা হবে না।")),
        kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
    // The text is in place before textChanged is connected, so filling the field does not run the
    // handler while counter_ is still null.
    terms_ = new QPlainTextEdit(config.receiptWarrantyTerms.left(kWarrantyTermsMaxLength), this);
    terms_->setObjectName(QStringLiteral("warranty-terms-field"));
    terms_->setPlaceholderText(trEnBn(b, QStringLiteral("e.g. Manufacturer warranty; dated invoice + intact serial sticker required…"),
                                      QStringLiteral("যেমন: ম্যানুফ্যাকচারার ওয়ারেন্টি; ক্রয়ের রসিদ ও অক্ষত সিরিয়াল স্টিকার আবশ্যক…")));
    const int lineHeight = terms_->fontMetrics().lineSpacing();
    terms_->setMinimumHeight(lineHeight * 5 + 16);
    terms_->setMaximumHeight(lineHeight * 12 + 16);
    fields()->addWidget(terms_);
    counter_ = settingsLabel(QString(), kitTextTheme().labelSmall, std::nullopt, ColorToken::fgMuted, this);
    counter_->setObjectName(QStringLiteral("warranty-terms-counter"));
    counter_->setAlignment(Qt::AlignRight);
    fields()->addWidget(counter_);
    // QPlainTextEdit has no maximum length of its own, so the cap is applied after the text has
    // changed. setPlainText() emits textChanged again, and that nested call, now within the cap,
    // does the refresh(); this is why the outer call returns without one.
    connect(terms_, &QPlainTextEdit::textChanged, this, [this] {
      const QString text = terms_->toPlainText();
      if (text.size() > kWarrantyTermsMaxLength) {
        // A paste or a key past the cap is cut back to it, the cursor kept at the end of what fits.
        QTextCursor cursor = terms_->textCursor();
        // Worked out before setPlainText(), which puts the cursor back at the start. With 4005
        // characters, a cursor at 4005 becomes 4000 and one at 10 stays at 10. Without the
        // minimum, setPosition() would get a place past the end of the text.
        const int at = std::min<int>(cursor.position(), kWarrantyTermsMaxLength);
        terms_->setPlainText(text.left(kWarrantyTermsMaxLength));
        cursor = terms_->textCursor();
        cursor.setPosition(at);
        terms_->setTextCursor(cursor);
        return;
      }
      refresh();
    });
    offline_ = settingsLabel(trEnBn(b, QStringLiteral("Offline — editing needs an internet connection."), QStringLiteral("অফলাইন — সংরক্ষণ করতে ইন্টারনেট সংযোগ দরকার।")),
                             kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, this, true);
    offline_->setObjectName(QStringLiteral("receipt-settings-offline-note"));
    offline_->setVisible(fallback_);
    fields()->addWidget(offline_);
    // The device's own choice changes at once, outside the editor's state; the section follows it.
    watch(this, container, salePrintDeviceChoiceProvider, [this](const QString &) { refresh(); });
  }

 protected:
  // Compares the present contents with the base copies instead of keeping a changed flag, so
  // typing a letter and deleting it again is no edit. A setting added to the form needs a base
  // copy, a term here and a key in the body that runSave() builds.
  bool dirty() const override {
    return header_->text() != baseHeader_ || footer_->text() != baseFooter_ || terms_->toPlainText() != baseTerms_ ||
           width_ != baseWidth_ || salePrint_ != baseSalePrint_;
  }
  bool pageAllowsSave() const override { return !fallback_; }
  void updateInputs() override {
    // A fallback config locks the inputs for the life of this editor, a running save just until it
    // ends. The chips are still reselected while locked, so the chosen width stays visible.
    const bool editable = !saving() && !fallback_;
    header_->setEnabled(editable);
    footer_->setEnabled(editable);
    terms_->setReadOnly(!editable);
    terms_->setEnabled(editable);
    for (auto it = segments_.begin(); it != segments_.end(); ++it) {
      it.value()->setSelectedChip(it.key() == width_);
      it.value()->setEnabled(editable);
    }
    // The device choice is read afresh on each call and combined with the shop mode as edited, not
    // as saved. The section and the width note therefore show what this device would do once the
    // edit is saved.
    const QString device = page()->container().read(salePrintDeviceChoiceProvider);
    const SalePrintPlan plan = resolveSalePrint(Json(device.toStdString()), Json(salePrint_.toStdString()));
    section_->setState(salePrint_, device, plan, editable);
    widthNote_->setVisible(plan.mode != QLatin1String("thermal"));
    // size() counts UTF-16 units, the same measure the cap uses, so a Bengali letter with a vowel
    // sign counts as 2.
    counter_->setText(QStringLiteral("%1/%2").arg(terms_->toPlainText().size()).arg(kWarrantyTermsMaxLength));
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("receipt-warranty-terms-save")); }

 private:
  // Adds label, field and help to the form in that order and returns the field for the caller to
  // keep. The field is filled before textChanged is connected, so no refresh() runs while later
  // widgets are still missing. Here setMaxLength() does the limiting, and no handler like the one
  // for the terms is needed.
  QLineEdit *line(const char *key, const QString &label, const QString &help, const QString &value) {
    fields()->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this));
    auto *edit = new QLineEdit(value, this);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setMaxLength(256);
    edit->setMinimumHeight(40);
    fields()->addWidget(edit);
    fields()->addWidget(settingsLabel(help, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
    connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    return edit;
  }
  QCoro::Task<void> runSave() {
    // These checks and the sign-in check come before setSaving(true), so an early return leaves
    // the form usable. saving() stops a second tap from sending another request while the first is
    // under way.
    if (saving() || !dirty() || fallback_) co_return;
    const bool b = bn();
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    // Copied before the wait, because the base copies must later take what was sent, not whatever
    // the widgets hold by then. All five values go out together, even when just one changed.
    const QString header = header_->text();
    const QString footer = footer_->text();
    const QString terms = terms_->toPlainText();
    const QString width = width_;
    const QString salePrint = salePrint_;
    Json body = Json::object();
    body["receipt_header"] = header.toStdString();
    body["receipt_footer"] = footer.toStdString();
    body["receipt_width"] = width.toStdString();
    body["receipt_warranty_terms"] = terms.toStdString();
    body["sale_print_default"] = salePrint.toStdString();
    setSaving(true);
    // This editor can be destroyed while the request runs. self turns null then, so it has to be
    // checked after the wait before any member is touched.
    QPointer<ReceiptSettingsEditor> self(this);
    const std::optional<ApiResult> sent = co_await saveSiteConfig(page()->container(), std::move(body));
    if (!self || !sent) co_return;
    const ApiResult &answer = *sent;
    if (answer.isErr()) {
      // The base copies are left alone on failure, so the edits stay in the form, dirty() stays
      // true and the user can try again.
      recordSettingsFailure(QStringLiteral("receipt-warranty-terms-save"), answer.error().typeName());
      setSaving(false);
      const QString message = answer.error().message();
      tell(host, message.isEmpty() ? trEnBn(b, QStringLiteral("Could not save."), QStringLiteral("সংরক্ষণ করা যায়নি।")) : message);
      co_return;
    }
    // With the header changed from empty to INVOICE, baseHeader_ becomes INVOICE here and that
    // field no longer counts as edited. The copies move before setSaving(false) and the reload, so
    // neither of them meets a saved form that still looks dirty.
    baseHeader_ = header;
    baseFooter_ = footer;
    baseTerms_ = terms;
    baseWidth_ = width;
    baseSalePrint_ = salePrint;
    setSaving(false);
    page()->reloadAfterSave();
    // Uses the locals host and b, so the message does not depend on this editor still being there
    // after the reload.
    tell(host, trEnBn(b, QStringLiteral("Receipt settings saved."), QStringLiteral("রসিদ সেটিংস সংরক্ষিত হয়েছে।")));
  }

  bool fallback_;
  // Members are initialised in the order they are declared, not in the order of the constructor's
  // list. baseWidth_ and baseSalePrint_ copy these two, so these must stay declared first.
  QString width_, salePrint_;
  QString baseHeader_, baseFooter_, baseWidth_, baseTerms_, baseSalePrint_;
  SalePrintDefaultSection *section_ = nullptr;
  QLineEdit *header_ = nullptr;
  QLineEdit *footer_ = nullptr;
  QPlainTextEdit *terms_ = nullptr;
  QLabel *counter_ = nullptr;
  QLabel *widthNote_ = nullptr;
  QLabel *offline_ = nullptr;
  QHash<QString, FilterChip *> segments_;
};

}  // namespace receipt_settings_detail

ReceiptWarrantyTermsScreen::ReceiptWarrantyTermsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("receipt-settings-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("receipt-settings"), QStringLiteral("Receipt settings"), QStringLiteral("রসিদ সেটিংস"),
       QStringLiteral("Only an owner or admin can change the receipt settings."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন রসিদ সেটিংস পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the receipt settings needs an internet connection."), QStringLiteral("রসিদ সেটিংস আনতে ইন্টারনেট প্রয়োজন।"),
       {0, 220}},
      this);
  column->addWidget(view);
  view->watchSettings<SiteConfig>(
      siteConfigProvider,
      [](const SiteConfig &config) {
        // The key ends in true for a fallback config and false for a loaded one, so going from one
        // to the other changes it. Two loaded configs share a key, however much their texts
        // differ.
        return QStringLiteral("receipt-settings-editor-") + (config.isFallback ? QStringLiteral("true") : QStringLiteral("false"));
      },
      [view](const SiteConfig &config) -> QWidget * { return new receipt_settings_detail::ReceiptSettingsEditor(view, config); });
}

}  // namespace tavro
