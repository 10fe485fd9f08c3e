/*
 * Shows two rows that open the privacy policy and the terms on the public website belonging to the
 * current business type. Each row carries its finished address, so a change of
 * businessTypeProvider makes rebuild() replace the whole card instead of updating the rows.
 */
#include "tavrolinde_mobile/src/screens/settings/legal_links_card_p.h"

#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

LegalLinksCard::LegalLinksCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-legal-links"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, businessTypeProvider, [this] { rebuild(); });
}

// Runs once from the constructor and again on each change of the business type. The old card has
// to go first, or a second one would be added below it.
void LegalLinksCard::rebuild() {
  clearSettingsLayout(column_);
  const bool bengali = isBengaliContext(this);
  const QString origin = container_.read(publicWebsiteOriginsProvider).forVertical(container_.read(businessTypeProvider));
  QPointer<LegalLinksCard> self(this);
  // The builder captures by reference, as it is used only within this call. The click handler
  // inside it outlives the call and therefore holds its own copies of `self` and `url`.
  const auto row = [&](const char *key, const char *icon, const QString &title, const QString &subtitle, const char *path) {
    // The path brings its own leading slash, so it is appended to the origin as it is.
    const QString url = origin + QString::fromLatin1(path);
    auto *made = new SettingsNavRow(QString::fromLatin1(icon), title, subtitle, [self, url] {
      if (self) openSettingsLink(self, self->container_, url);
    });
    made->setObjectName(QString::fromLatin1(key));
    return made;
  };
  QWidget *privacy = row("legal-privacy-policy", "shield-exclamation",
                         trEnBn(bengali, QStringLiteral("Privacy Policy"), QStringLiteral("গোপনীয়তা নীতি")),
                         trEnBn(bengali, QStringLiteral("How we collect, store and protect your data."),
                                QStringLiteral("আমরা কীভাবে আপনার ডেটা সংগ্রহ, সংরক্ষণ ও সুরক্ষা করি।")),
                         "/privacy");
  QWidget *terms = row("legal-terms", "file-earmark-text",
                       trEnBn(bengali, QStringLiteral("Terms of Service"), QStringLiteral("সেবার শর্তাবলী")),
                       trEnBn(bengali, QStringLiteral("The agreement covering your use of the service."),
                              QStringLiteral("সেবা ব্যবহারের চুক্তির শর্তসমূহ।")),
                       "/terms");
  column_->addWidget(new SettingsSectionCard(std::nullopt, {privacy, terms}, this));
}

}  // namespace tavro
