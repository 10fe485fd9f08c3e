/*
 * Lists the sign-in providers the service supports and lets the user link each one to the account.
 * LinkAccountRows keeps two pieces of state, linked_ and busy_, and rebuild() draws all rows anew
 * from them, so a change to either shows only after a rebuild(). loadLinked() fills linked_ from
 * the server, while link() runs one provider's flow, notes a success locally and then loads again.
 * Both are coroutines that the widget may not outlive, so they check a QPointer after waiting.
 */
#include "tavrolinde_mobile/src/screens/settings/link_account_row_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/button_row_height.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace link_account_detail {

// Whatever is not Google reads as Apple, here and in the object name and icon of providerRow(). A
// third provider would need its own case in each of them.
QString providerLabel(OAuthProvider provider) {
  return provider == OAuthProvider::google ? QStringLiteral("Google") : QStringLiteral("Apple");
}

// One provider's row: a flat button over the whole row, inert once linked or while a link runs.
QPushButton *providerRow(OAuthProvider provider, bool linked, const std::optional<QString> &email, bool enabled,
                         bool bengali, QWidget *parent) {
  auto *row = new QPushButton(parent);
  row->setObjectName(provider == OAuthProvider::google ? QStringLiteral("settings-link-google")
                                                       : QStringLiteral("settings-link-apple"));
  row->setFlat(true);
  // A linked row takes no taps, yet it is not a control that is off: it keeps its colours ("Linked" in the
  // success colour) and lets the pointer pass. Only a link that runs greys the rows out.
  row->setEnabled(enabled || linked);
  if (linked) {
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse does not stop the keyboard: without this, a linked row could still be
    // reached with Tab and pressed.
    row->setFocusPolicy(Qt::NoFocus);
  }
  row->setProperty("linked", linked);
  row->setAccessibleName(providerLabel(provider));
  row->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  bindStyleSheet(row, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: transparent; border: none; text-align: left; }"
                          "QPushButton:hover:enabled { background: %1; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 8, 16, 8);
  line->setSpacing(12);
  auto *icon = new QLabel(row);
  icon->setPixmap(themedPixmap(provider == OAuthProvider::google ? QStringLiteral("globe") : QStringLiteral("person-circle"),
                               ColorToken::fg, 20, parent));
  // The labels lie on top of the button. Letting the mouse through makes a press anywhere on the
  // row reach the button itself.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(icon, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = settingsLabel(providerLabel(provider), kitTextTheme().titleSmall, 600, ColorToken::fg, row);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(title);
  // A linked account can lack an address; the row then has its title alone, without an empty
  // second line.
  if (email && !email->isEmpty()) {
    QLabel *mail = settingsElidedLabel(*email, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row);
    mail->setObjectName(row->objectName() + QStringLiteral("-email"));
    mail->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(mail);
  }
  line->addLayout(texts, 1);
  QLabel *status = settingsLabel(linked ? trEnBn(bengali, QStringLiteral("Linked"), QStringLiteral("যুক্ত হয়েছে"))
                                        : trEnBn(bengali, QStringLiteral("Not linked"), QStringLiteral("যুক্ত নয়")),
                                 kitTextTheme().labelMedium, 600, linked ? ColorToken::success : ColorToken::fgMuted, row);
  status->setObjectName(row->objectName() + QStringLiteral("-status"));
  status->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(status, 0, Qt::AlignVCenter);
  auto *arrow = new QLabel(row);
  arrow->setPixmap(themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgSubtle, 14, parent));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(arrow, 0, Qt::AlignVCenter);
  // A QPushButton takes its size hint from its own text and icon, not from a layout placed inside
  // it, so the row height has to be held separately.
  holdButtonRowHeight(row, 56);
  return row;
}

}  // namespace link_account_detail

// A key in the result means linked; its value is the email, or nullopt when none was given.
// Malformed entries and unknown providers are skipped without failing the rest: a "google" entry
// without an email beside an entry for some other provider gives one key, Google, with nullopt. If
// a provider comes twice, the later entry wins.
QMap<OAuthProvider, std::optional<QString>> linkedIdentitiesFrom(const Json &answer) {
  QMap<OAuthProvider, std::optional<QString>> linked;
  if (!answer.is_object()) return linked;
  const auto identities = answer.find("identities");
  if (identities == answer.end() || !identities->is_array()) return linked;
  for (const Json &item : *identities) {
    if (!item.is_object()) continue;
    const auto provider = item.find("provider");
    if (provider == item.end() || !provider->is_string()) continue;
    const std::string name = provider->get<std::string>();
    std::optional<OAuthProvider> which;
    if (name == "google") which = OAuthProvider::google;
    if (name == "apple") which = OAuthProvider::apple;
    if (!which) continue;
    const auto email = item.find("email");
    linked[*which] = email != item.end() && email->is_string()
                         ? std::optional<QString>(QString::fromStdString(email->get<std::string>()))
                         : std::nullopt;
  }
  return linked;
}

LinkAccountRows::LinkAccountRows(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-link-accounts"));
  column_->setContentsMargins(0, 0, 0, 0);
  // Draws the rows before anything is known, so they read "Not linked" until loadLinked() has its
  // answer.
  rebuild();
  onSettingsChange(this, container_, oauthServiceProvider, [this] { rebuild(); });
  // Loaded at once, not after the first frame.
  fireAndForget(loadLinked(), QStringLiteral("settings.linked_identities"));
}

void LinkAccountRows::rebuild() {
  using namespace link_account_detail;
  clearSettingsLayout(column_);
  const std::shared_ptr<OAuthService> service = container_.read(oauthServiceProvider);
  const bool google = service && service->isSupported(OAuthProvider::google);
  const bool apple = service && service->isSupported(OAuthProvider::apple);
  // Covers a null service as well as one that supports neither provider; no card is built then.
  setSettingsCardEmpty(this, !google && !apple);
  if (!google && !apple) return;
  const bool bengali = isBengaliContext(this);
  QList<QWidget *> rows;
  const auto add = [&](OAuthProvider provider) {
    // Asked with contains(), because value() gives nullopt both for a provider that is not linked
    // and for a linked one without an email.
    const bool isLinked = linked_.contains(provider);
    // busy_ turns off every row not yet linked, not just the one pressed, so a second link cannot
    // be started from here while one is running.
    QPushButton *row = providerRow(provider, isLinked, linked_.value(provider), !busy_ && !isLinked, bengali, this);
    if (!isLinked) {
      connect(row, &QPushButton::clicked, this, [this, provider] { fireAndForget(link(provider), QStringLiteral("settings.link_oauth")); });
    }
    rows.append(row);
  };
  // The card's own dividers stand between the two rows.
  if (google) add(OAuthProvider::google);
  if (apple) add(OAuthProvider::apple);
  auto *card = new SettingsSectionCard(trEnBn(bengali, QStringLiteral("Link sign-in account"), QStringLiteral("অ্যাকাউন্ট যুক্ত করুন")),
                                       rows, this);
  column_->addWidget(card);
  // Shown now, not at the next turn of the event loop: the rows that replace the old ones stand at once.
  card->show();
}

QCoro::Task<void> LinkAccountRows::loadLinked() {
  QPointer<LinkAccountRows> self(this);
  const std::optional<Json> answer = co_await fetchLinkedIdentities(container_);
  // Without an answer the rows keep what they showed. An answer replaces linked_ as a whole, so a
  // provider it does not list goes back to "Not linked".
  if (!self || !answer) co_return;
  self->linked_ = linkedIdentitiesFrom(*answer);
  self->rebuild();
}

QCoro::Task<void> LinkAccountRows::link(OAuthProvider provider) {
  QPointer<LinkAccountRows> self(this);
  // The label and the language are read before the wait, as the notice at the end needs them.
  const QString label = link_account_detail::providerLabel(provider);
  const bool bengali = isBengaliContext(this);
  // Set before rebuild(), which reads it to disable the rows.
  busy_ = true;
  rebuild();
  bool ok = false;
  // An exception that left the coroutine here would skip the reset of busy_ and leave the rows
  // disabled.
  try {
    ok = co_await container_.notifier(authNotifierProvider).linkOAuth(provider);
  } catch (const std::exception &) {
    // A failed browser flow or request reads as not linked, like any other failure.
    ok = false;
  }
  // The row takes the answer whether or not it shows now, so that it never keeps its spinner; only the notice
  // waits for a person in front of it.
  if (!self) co_return;
  self->busy_ = false;
  // Shows the row as linked at once, without waiting for the reload. An entry already there is
  // kept, as it may hold an email that nullopt would erase.
  if (ok && !self->linked_.contains(provider)) self->linked_.insert(provider, std::nullopt);
  self->rebuild();
  // linkOAuth() yields only success or failure here, so the email has to come from a fresh load.
  if (ok) fireAndForget(self->loadLinked(), QStringLiteral("settings.linked_identities"));
  if (!self->isVisible()) co_return;
  settingsSnack(self, ok ? (bengali ? QStringLiteral("%1 অ্যাকাউন্ট যুক্ত হয়েছে").arg(label) : QStringLiteral("%1 account linked").arg(label))
                         : (bengali ? QStringLiteral("%1 অ্যাকাউন্ট যুক্ত করা যায়নি").arg(label)
                                    : QStringLiteral("Could not link %1 account").arg(label)));
}

}  // namespace tavro
