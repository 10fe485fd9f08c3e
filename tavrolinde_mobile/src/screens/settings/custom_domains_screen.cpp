/*
 * Builds a settings page that lists a store's custom domains and lets an owner or admin add,
 * verify and remove them. The provider watches set up in the constructor copy the role, business
 * type, workspace and domain list into members, and render() turns those members into one of four
 * bodies, which setBody() swaps in. Adding, verifying and removing are coroutines that call the
 * controller, tell the outcome in a snack bar and, for some outcomes, reload the list. While a
 * request runs, its mark sits in adding_, verifying_ or removing_, and applyFlags() puts those
 * marks on whatever widgets exist, so a rebuild in the middle of a request loses nothing. The add
 * form is made once and moved from body to body, while the cards are made anew each time. After an
 * await the page may be gone, so the coroutines test a QPointer before they touch members again.
 */
#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen_p.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/domain_dns_steps_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace custom_domains_screen_detail {

// 1 to 253 characters, at least two labels of 1 to 63 letters, digits and hyphens, none starting or ending
// with a hyphen. Lower case only: the text is lower-cased before it is judged.
const QRegularExpression &hostnameRegExp() {
  // The lookahead limits the whole name to 253 characters before the labels are read. A label is
  // one letter or digit, or two of them around up to 61 more characters, 1 + 61 + 1 = 63.
  // "my-shop.com" passes; "shop", "-shop.com" and "shop..com" do not. Being static, the pattern is
  // built once.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral(R"((?=.{1,253}$)([a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)(\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)+)")));
  return pattern;
}

// Both literals must be UTF-8, since the Bengali texts take several bytes a character; only the
// chosen one is decoded. Texts with a value in the middle are joined by their callers instead,
// because the word order differs between the languages.
QString tr2(bool bn, const char *en, const char *bnText) { return bn ? QString::fromUtf8(bnText) : QString::fromUtf8(en); }

QLabel *text(const QString &value, int weight, ColorToken color, QWidget *parent, const TextStyle &style = kitTextTheme().bodySmall) {
  QLabel *label = wrappedPlainTextLabel(style, weight, color, parent);
  label->setText(value);
  return label;
}

TokenPill *badge(const QString &value, ColorToken foreground, ColorToken background, QWidget *parent) {
  auto *pill = new TokenPill(parent);
  pill->setLook(TokenPill::Look{QString(), foreground, background});
  pill->setText(value);
  return pill;
}

// A danger button's ink is the danger family's strong colour: its own colour is a fill, and as text on a dark
// card it all but vanishes.
QPushButton *outlined(const QString &icon, const QString &label, const QString &key, bool danger, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, danger ? ColorToken::dangerStrong : ColorToken::accent, parent), label, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  // In a QDialog, Qt makes push buttons auto-default, and Enter could then press one that was not
  // meant. Turning it off keeps Enter out of Verify and Remove wherever the page is shown.
  button->setAutoDefault(false);
  button->setMinimumHeight(40);
  if (danger) {
    // %1 fills both the text and the border, so three colours serve four places. The disabled rule
    // has to name its own colours, or a locked button would stay in the danger ink.
    bindStyleSheet(button, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; } QPushButton:disabled { color: %2; border-color: %3; }")
          .arg(cssColor(colors, ColorToken::dangerStrong), cssColor(colors, ColorToken::fgSubtle), cssColor(colors, ColorToken::border));
    });
  }
  return button;
}

// The frame goes out twice: as a plain QWidget by return, and through panel with its real type.
// The card builders below take the second and ignore the first. The parent owns the frame.
QWidget *card(const QString &key, QWidget *parent, TonePanel **panel = nullptr) {
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  frame->setObjectName(key);
  if (panel) *panel = frame;
  return frame;
}

QString verifiedElsewhereText(const QString &host, const std::optional<QString> &blockedBy, bool bn) {
  if (blockedBy) {
    return bn ? QStringLiteral("অন্য একটি অ্যাকাউন্ট প্রমাণ করেছে যে তারা ") + *blockedBy + QStringLiteral(" নিয়ন্ত্রণ করে, যার আওতায় ") + host +
                    QStringLiteral(" পড়ে।")
              : QStringLiteral("Another account has proved they control ") + *blockedBy + QStringLiteral(", which covers ") + host +
                    QStringLiteral(".");
  }
  return bn ? QStringLiteral("অন্য একটি অ্যাকাউন্ট প্রমাণ করেছে যে তারা ") + host +
                  QStringLiteral(" নিয়ন্ত্রণ করে। ডোমেইনটি আপনার হলে এর DNS পরিবর্তন করে আবার চেষ্টা করুন।")
            : QStringLiteral("Another account has proved they control ") + host +
                  QStringLiteral(". If the domain is yours, change its DNS and try again.");
}

}  // namespace custom_domains_screen_detail

namespace cdomd = custom_domains_screen_detail;

CustomDomainExamples customDomainExamplesFor(BusinessVertical vertical) {
  QString noun;
  switch (vertical) {
    case BusinessVertical::virarozi: noun = QStringLiteral("pharmacy"); break;
    case BusinessVertical::supermarket: noun = QStringLiteral("shop"); break;
    case BusinessVertical::gadget: noun = QStringLiteral("store"); break;
    case BusinessVertical::motors: noun = QStringLiteral("dealership"); break;
  }
  return CustomDomainExamples{noun, QStringLiteral("www.my") + noun + QStringLiteral(".com"), QStringLiteral("my") + noun + QStringLiteral(".com.bd"),
                              QStringLiteral(".com.bd")};
}

QString normalizeCustomHost(const QString &typed) {
  QString host = typed.trimmed().toLower();
  static const QRegularExpression scheme(QStringLiteral("^https?://"));
  static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
  // The dot matches line breaks as well, so a pasted text with a second line after the path is cut
  // whole.
  static const QRegularExpression fromSlash(QStringLiteral("/.*$"), QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch atStart = scheme.match(host);
  if (atStart.hasMatch()) host.remove(0, atStart.capturedLength());
  host.remove(trailingSlashes);
  const QRegularExpressionMatch rest = fromSlash.match(host);
  if (rest.hasMatch()) host.truncate(rest.capturedStart());
  return host;
}

// Gives nothing when the host may be sent, otherwise the text to show under the field. It expects
// the output of normalizeCustomHost(): upper case or outer spaces would fail the pattern. The
// tests go from the most telling message to the most general one.
std::optional<QString> validateCustomHost(const QString &host, const QString &canonicalSuffix, const CustomDomainExamples &examples,
                                          bool bn) {
  if (host.isEmpty()) return cdomd::tr2(bn, "Enter a hostname.", "একটি হোস্টনেম লিখুন।");
  // The suffix from canonicalSuffix() starts with a dot, so only names below the storefront domain
  // match. With ".example.com", "shop.example.com" is refused here, while "myexample.com" goes on
  // to the next test.
  if (host.endsWith(canonicalSuffix)) {
    return cdomd::tr2(bn, "That's your canonical URL — add a custom domain instead.", "এটি আপনার মূল URL — বরং একটি কাস্টম ডোমেইন যোগ করুন।");
  }
  // The pattern would refuse a name without a dot too, but this split gives it a better message:
  // "myshop" is told about the missing dot with an example, "-shop.com" about the allowed
  // characters.
  if (host.contains(QLatin1Char('.'))) {
    if (cdomd::hostnameRegExp().match(host).hasMatch()) return std::nullopt;
    return cdomd::tr2(bn, "Use a valid hostname (letters, numbers, dots and hyphens only).", "বৈধ হোস্টনেম দিন (শুধু অক্ষর, সংখ্যা, ডট ও হাইফেন)।");
  }
  return bn ? QStringLiteral("কাস্টম ডোমেইনে অন্তত একটি ডট থাকতে হবে (যেমন ") + examples.hostname + QStringLiteral(")।")
            : QStringLiteral("A custom domain needs at least one dot (e.g. ") + examples.hostname + QStringLiteral(").");
}

// expiresAt is in seconds since the epoch. An expiry equal to now already counts as past and gets
// the text without a date, so the notice does not promise a removal date that has gone by.
QString customDomainExpiryNotice(qint64 expiresAt, const QDateTime &now, bool bn) {
  const QDateTime expiry = QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC);
  if (expiry <= now) {
    return cdomd::tr2(bn, "Not connected yet — will be removed shortly unless you finish the DNS setup.",
                     "এখনো সংযুক্ত হয়নি — DNS সম্পূর্ণ না করলে শীঘ্রই সরিয়ে ফেলা হবে।");
  }
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali) : QLocale(QLocale::English);
  const QString date = formatDhakaDate(expiry, options);
  return bn ? QStringLiteral("এখনো সংযুক্ত হয়নি — DNS সম্পূর্ণ না করলে ") + date + QStringLiteral(" তারিখে সরিয়ে ফেলা হবে।")
            : QStringLiteral("Not connected yet — removed on ") + date + QStringLiteral(" unless you finish the DNS setup.");
}

// Sets up the fixed frame, header above and body below, and then the watches. The current_ tests
// in the watches let a first value through even when it equals the member's starting value, so the
// page gets a body; later, an unchanged value costs no rebuild.
CustomDomainsScreen::CustomDomainsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("custom-domains-screen"));
  // Has to be set before makeHeader() and render(), which pick their texts by it.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *f5 = new QShortcut(QKeySequence::Refresh, this);
  // F5 works only while the focus is in this page or one of its children. With Qt's default window
  // context it would also fire for other widgets in the same window.
  f5->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QShortcut::activated, this, [this] { fireAndForget(refresh(), QStringLiteral("custom_domains.refresh")); });
  header_ = makeHeader();
  column->addWidget(header_);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(16, 8, 16, 8);
  column->addLayout(body_, 1);

  // A language switched while the page is open: the header and the body are made again in it, from the
  // domains already listed and with what was typed kept.
  watchLocale(this, [this] {
    // The watch may report a change that leaves the choice between the two languages as it was,
    // and a rebuild would then be wasted.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    QWidget *header = makeHeader();
    // replaceWidget() hands back the layout item of the old header, which the caller must delete.
    // The old header widget is not deleted with it, so it goes separately on the next line.
    delete layout()->replaceWidget(header_, header);
    delete header_;
    header_ = header;
    // The add form outlives the rebuild below, with what was typed in it.
    if (addForm_) tellAddForm();
    // Read before render(), which replaces current_; the restore afterwards writes into the new
    // body.
    const SettingsTypedFields typed = settingsTypedFieldsOf(current_);
    render();
    restoreSettingsTypedFields(current_, typed);
  });
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    // No signed-in user counts as not allowed, and so does a role other than these two.
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    if (allowed == allowed_ && current_) return;
    allowed_ = allowed;
    render();
  });
  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) {
    if (vertical == vertical_ && current_) return;
    vertical_ = vertical;
    render();
  });
  watch(this, container_, activeWorkspaceProvider, [this](const std::optional<Workspace> &workspace) {
    // Without an active workspace the slug is empty, and no canonical address may come out of it;
    // canonicalCard() then shows a dash.
    const QString slug = workspace ? workspace->slug : QString();
    if (slug == slug_ && current_) return;
    slug_ = slug;
    render();
  });
  // Watched behind the gate as well, so the list is on hand the moment the role allows it.
  watch(this, container_, customDomainsProvider, [this](const AsyncValue<QList<CustomHostname>> &value) {
    if (value.hasError()) {
      // The error is tested first, so it wins even when an older list is still held. hosts_ is not
      // cleared, but render() looks at loadFailed_ before it looks at the list.
      loadFailed_ = true;
    } else if (value.hasValue()) {
      loadFailed_ = false;
      if (value.isLoading() && hosts_) return;  // a reload keeps the list on screen
      hosts_ = value.value();
    } else {
      // A plain load shows the spinner only when there is nothing better to show. A list stays on
      // screen, and so does the failure page while its Retry runs, until the load ends one way or
      // the other.
      if (hosts_ || loadFailed_) return;
    }
    render();
  });
  // Covers the case where none of the watches rendered during set-up, so the page does not start
  // without a body.
  if (!current_) render();
}

// An empty result means that no address can be formed. Callers have to handle it: canonicalCard()
// shows a dash, and domainCard() uses the value only where the server gave no CNAME target.
QString CustomDomainsScreen::canonicalUrl() const {
  return storefrontHost(slug_, businessVerticalWireName(vertical_)).value_or(QString());
}

// The leading dot is what limits validateCustomHost() to whole labels; without it, a name that
// merely ends in the same letters would be refused too.
QString CustomDomainsScreen::canonicalSuffix() const {
  return QLatin1Char('.') + storefrontDomainFor(businessVerticalWireName(vertical_));
}

// When the page was opened directly there is nothing to pop, so it goes to the settings page
// instead. Without a router the button does nothing.
void CustomDomainsScreen::goBack() {
  if (!router_) return;
  if (router_->canPop()) {
    router_->pop();
  } else {
    router_->go(QStringLiteral("/home/settings"));
  }
}

// Takes the new body, saves the add form from the old one and retires the old one, in that order.
// Replacing the body by other means would destroy the add form while addForm_ still points to it.
void CustomDomainsScreen::setBody(QWidget *body) {
  // The add form survives the old body's deletion.
  if (addForm_ && current_ && current_->isAncestorOf(addForm_)) {
    addForm_->hide();
    addForm_->setParent(this);
  }
  // The scroll area goes with the old body, so the pointer is dropped here. showPage() reads the
  // scroll position before calling and sets the pointer again after.
  scroll_ = nullptr;
  // The old body may hold the button whose click runs now: it goes once the click is done.
  if (current_) {
    current_->hide();
    // Losing its parent takes the old body out of the layout and out of child searches at once, so
    // its object names do not turn up beside the same names in the new body until the deferred
    // delete runs.
    current_->setParent(nullptr);
    current_->deleteLater();
  }
  current_ = body;
  body_->addWidget(body, 1);
}

// The texts are fixed when the header is built, so a language switch makes a new one instead of
// changing the old.
QWidget *CustomDomainsScreen::makeHeader() {
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("domain-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(cdomd::tr2(bn_, "Back", "ফিরে যান"));
  // The buttons show only an icon, so the tooltip's text also serves as the name that screen
  // readers speak.
  back->setAccessibleName(back->toolTip());
  connect(back, &QToolButton::clicked, this, [this] { goBack(); });
  // What pulling the list down does on a phone, also on F5.
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("domain-refresh"));
  reload->setProperty("variant", QStringLiteral("icon"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
  reload->setToolTip(cdomd::tr2(bn_, "Refresh", "রিফ্রেশ"));
  reload->setAccessibleName(reload->toolTip());
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("custom_domains.refresh")); });
  return new BusinessPageHeader(cdomd::tr2(bn_, "Custom domains", "কাস্টম ডোমেইন"), QString(), {reload}, back, this);
}

// Rebuilds the whole body from the members. The order of the tests matters: the role comes before
// everything, a failure before an older list, and the spinner shows only when there is neither a
// list nor a failure. Callers set the members first and then call this.
void CustomDomainsScreen::render() {
  // The stretches of 1 and 2 place the content a little above the middle: of 300 spare pixels, 100
  // go above it and 200 below.
  const auto centred = [this](QWidget *inner) {
    auto *holder = new QWidget(this);
    auto *line = new QVBoxLayout(holder);
    line->addStretch(1);
    inner->setParent(holder);
    line->addWidget(inner, 0, Qt::AlignHCenter);
    line->addStretch(2);
    return holder;
  };
  // The list is loaded even for a role that may not see it, so this test is what keeps it off the
  // screen.
  if (!allowed_) {
    auto *denied = new EmptyState({QStringLiteral("shield-lock"), cdomd::tr2(bn_, "Not allowed", "অনুমতি নেই"),
                                   cdomd::tr2(bn_, "Only an owner or admin can manage custom domains.",
                                             "শুধু মালিক বা অ্যাডমিন কাস্টম ডোমেইন পরিচালনা করতে পারেন।"),
                                   std::nullopt, {}, EmptyTone::info},
                                  this);
    denied->setObjectName(QStringLiteral("domain-not-allowed"));
    setBody(centred(denied));
    return;
  }
  if (loadFailed_) {
    auto *failed = new EmptyState({QStringLiteral("cloud-slash"), cdomd::tr2(bn_, "Could not load domains", "ডোমেইন লোড করা যায়নি"),
                                   cdomd::tr2(bn_, "Check your connection and try again.", "সংযোগ চেক করে আবার চেষ্টা করুন।"),
                                   cdomd::tr2(bn_, "Retry", "আবার চেষ্টা"),
                                   [this] { fireAndForget(refresh(), QStringLiteral("custom_domains.refresh")); }, EmptyTone::danger},
                                  this);
    failed->setObjectName(QStringLiteral("domain-load-error"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("domain-retry"));
    setBody(centred(failed));
    return;
  }
  if (!hosts_) {
    auto *spinner = new ButtonSpinner(32, ColorToken::accent, this);
    spinner->setObjectName(QStringLiteral("domain-loading"));
    setBody(centred(spinner));
    return;
  }
  showPage(*hosts_);
}

// Builds the list view anew from hosts and from what earlier checks left in the maps. Only the
// scroll position and the add form carry over from the view before it.
void CustomDomainsScreen::showPage(const QList<CustomHostname> &hosts) {
  // The same scroll position after a rebuild: a verify's answer must not jump the page to its top.
  const int scrolled = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
  // The old entries point at buttons in the body about to be retired. They have to go before
  // domainCard() fills the map again, or a removed domain would keep an entry.
  cards_.clear();
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("domain-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral(
      "QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  auto *list = new QWidget(scroll->viewport());
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 10, 12);
  rows->setSpacing(12);
  rows->addWidget(canonicalCard(list));
  auto *header = new SectionHeader({cdomd::tr2(bn_, "Custom domains", "কাস্টম ডোমেইন"),
                                    cdomd::tr2(bn_, "Connect your own domain.", "আপনার নিজের ডোমেইন সংযোগ করুন।"), std::nullopt, {},
                                    QMargins(0, 8, 0, 0)},
                                   list);
  header->setObjectName(QStringLiteral("domain-section-header"));
  rows->addWidget(header);
  const CustomDomainExamples examples = customDomainExamplesFor(vertical_);
  if (hosts.isEmpty()) {
    auto *empty = new EmptyState({QStringLiteral("globe"), cdomd::tr2(bn_, "No custom domains yet", "কোনো কাস্টম ডোমেইন নেই"),
                                  bn_ ? QStringLiteral("যেমন ") + examples.hostname + QStringLiteral(" যোগ করুন।")
                                      : QStringLiteral("Add one, e.g. ") + examples.hostname + QStringLiteral("."),
                                  std::nullopt, {}, EmptyTone::neutral},
                                 list);
    empty->setObjectName(QStringLiteral("domain-empty"));
    rows->addWidget(empty);
  }
  // The number of cards and the number counted against the limit can differ: with a maximum of N,
  // N listed domains of which one does not count give N - 1, and the form still shows.
  int counted = 0;
  for (const CustomHostname &host : hosts) {
    rows->addWidget(domainCard(host, list));
    if (countsTowardDomainLimit(host)) ++counted;
  }
  if (counted < kCustomDomainsMaximum) {
    // The first call to addForm() also creates hostInput_, so it must come before the placeholder
    // is set.
    QWidget *form = addForm();
    // Set on each rebuild because the form is kept: after a change of business type it would
    // otherwise still show the old example.
    hostInput_->setPlaceholderText(examples.hostname);
    form->setParent(list);
    rows->addWidget(form);
    // Needed each time, since setBody() may have hidden the form and Qt hides a widget when its
    // parent changes.
    form->show();
  } else {
    rows->addWidget(limitNotice(list));
  }
  rows->addWidget(guideCard(list));
  rows->addStretch(1);
  scroll->setWidget(list);
  setBody(scroll);
  // Only now, because setBody() has just cleared the pointer.
  scroll_ = scroll;
  // Fresh cards start with enabled buttons and hidden spinners. This puts back the marks of
  // requests still running, so a rebuild does not unlock a domain that is being checked.
  applyFlags();
  scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *CustomDomainsScreen::canonicalCard(QWidget *parent) {
  TonePanel *frame = nullptr;
  cdomd::card(QStringLiteral("domain-canonical-card"), parent, &frame);
  auto *column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  column->addWidget(cdomd::text(cdomd::tr2(bn_, "Your canonical URL", "আপনার মূল URL"), 500, ColorToken::fgMuted, frame, kitTextTheme().labelMedium));
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  const QString url = canonicalUrl();
  // The dash stands in for an address that could not be formed, so the row keeps its shape.
  QLabel *address = cdomd::text(url.isEmpty() ? QStringLiteral("—") : url, 600, ColorToken::fg, frame, kitTextTheme().titleSmall);
  address->setObjectName(QStringLiteral("domain-canonical-url"));
  address->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(address, 1);
  row->addWidget(cdomd::badge(cdomd::tr2(bn_, "Active", "সক্রিয়"), ColorToken::success, ColorToken::successSubtle, frame), 0, Qt::AlignVCenter);
  column->addLayout(row);
  column->addWidget(cdomd::text(cdomd::tr2(bn_, "This URL always works and cannot be removed.", "এই URL সবসময় কাজ করে এবং সরানো যায় না।"), 400,
                               ColorToken::fgMuted, frame));
  return frame;
}

// Joins the listed state of one domain with the answers that verify() has stored for it. The
// hostname is part of the object names and the key in cards_, validations_, claims_ and
// claimRequired_, so it has to be the same text everywhere.
QWidget *CustomDomainsScreen::domainCard(const CustomHostname &host, QWidget *parent) {
  const QString &name = host.hostname;
  TonePanel *frame = nullptr;
  cdomd::card(QStringLiteral("domain-card-") + name, parent, &frame);
  auto *column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);

  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  QLabel *title = cdomd::text(name, 600, ColorToken::fg, frame, kitTextTheme().titleSmall);
  title->setObjectName(QStringLiteral("domain-host-") + name);
  title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(title, 1);
  TokenPill *status = nullptr;
  // Each state must set status, which is used right after the switch without a null test. A state
  // added to the enum needs a case here first.
  switch (host.sslStatus) {
    case DomainSslStatus::active:
      status = cdomd::badge(cdomd::tr2(bn_, "SSL active", "SSL সক্রিয়"), ColorToken::success, ColorToken::successSubtle, frame);
      break;
    case DomainSslStatus::pendingValidation:
      status = cdomd::badge(cdomd::tr2(bn_, "Pending validation", "যাচাই চলছে"), ColorToken::warning, ColorToken::warningSubtle, frame);
      break;
    case DomainSslStatus::failed:
      status = cdomd::badge(cdomd::tr2(bn_, "Failed", "ব্যর্থ"), ColorToken::dangerStrong, ColorToken::dangerSubtle, frame);
      break;
    case DomainSslStatus::displaced:
      status = cdomd::badge(cdomd::tr2(bn_, "Claim released", "দাবি বাতিল"), ColorToken::fgMuted, ColorToken::surfaceSunken, frame);
      break;
  }
  status->setObjectName(QStringLiteral("domain-status-") + name);
  top->addWidget(status, 0, Qt::AlignVCenter);
  column->addLayout(top);

  const bool live = host.sslStatus == DomainSslStatus::active;
  const bool displaced = host.sslStatus == DomainSslStatus::displaced;
  // Pending and failed domains can run out. An active one is connected and a released one has its
  // own text below, so neither shows a removal date.
  if (!live && !displaced && host.expiresAt) {
    // The time comes from clockProvider, so a replaced clock also governs this text. It is worked
    // out when the card is built and changes only with the next rebuild.
    QLabel *expiry = cdomd::text(customDomainExpiryNotice(*host.expiresAt, container_.read(clockProvider)->nowUtc(), bn_), 500,
                                ColorToken::warning, frame);
    expiry->setObjectName(QStringLiteral("domain-expiry-") + name);
    column->addWidget(expiry);
  }
  if (displaced) {
    QLabel *released = cdomd::text(
        bn_ ? QStringLiteral("অন্য একটি অ্যাকাউন্ট ") + name +
                  QStringLiteral("-এর DNS নিয়ন্ত্রণ প্রমাণ করেছে, তাই এই দাবিটি বাতিল হয়েছে। ডোমেইনটি যদি আপনার হয়, নিচের ownership রেকর্ডটি যোগ করে আবার Verify চাপুন — কে আগে যোগ করেছে তা নয়, প্রমাণই সিদ্ধান্ত নেয়।")
            : QStringLiteral("Another account proved DNS control of ") + name +
                  QStringLiteral(", so this claim was released. If the domain is yours, add the ownership record below and press Verify — proof wins over an unverified claim, whoever added it first."),
        400, ColorToken::fg, frame);
    released->setObjectName(QStringLiteral("domain-displaced-") + name);
    column->addWidget(released);
  }
  // Shown in every state, active included, because the record is needed after the domain works and
  // not just until then.
  QLabel *keep = cdomd::text(cdomd::tr2(bn_, "Keep this record in your DNS. We re-check it periodically, and a domain whose record disappears eventually stops being reserved for you.",
                                      "রেকর্ডটি আপনার DNS-এ রেখে দিন। আমরা নিয়মিত এটি পুনরায় পরীক্ষা করি, এবং রেকর্ড মুছে গেলে ডোমেইনটি এক সময় আর আপনার জন্য সংরক্ষিত থাকবে না।"),
                            400, ColorToken::fgMuted, frame);
  keep->setObjectName(QStringLiteral("domain-keep-txt-") + name);
  column->addWidget(keep);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // The three labels lead to the same verify() call; only the wording follows the state. Pending
  // and released domains both get "Verify ownership".
  const QString verifyLabel = host.sslStatus == DomainSslStatus::failed ? cdomd::tr2(bn_, "Retry", "আবার চেষ্টা")
                              : live                                    ? cdomd::tr2(bn_, "Check status", "স্ট্যাটাস চেক")
                                                                        : cdomd::tr2(bn_, "Verify ownership", "মালিকানা যাচাই করুন");
  CardControls controls;
  controls.verify = cdomd::outlined(QStringLiteral("arrow-repeat"), verifyLabel, QStringLiteral("domain-verify-") + name, false, frame);
  // name is a reference into host, but the capture copies the string. The click can come long
  // after the list that host belongs to has been replaced.
  connect(controls.verify, &QPushButton::clicked, this, [this, name] { fireAndForget(verify(name), QStringLiteral("custom_domains.verify")); });
  controls.verifySpinner = new ButtonSpinner(16, ColorToken::accent, frame);
  controls.verifySpinner->setObjectName(QStringLiteral("domain-verifying-") + name);
  controls.verifySpinner->hide();
  controls.remove = cdomd::outlined(QStringLiteral("trash"), cdomd::tr2(bn_, "Remove", "সরান"), QStringLiteral("domain-remove-") + name, true, frame);
  connect(controls.remove, &QPushButton::clicked, this, [this, name] { fireAndForget(remove(name), QStringLiteral("custom_domains.remove")); });
  controls.removeSpinner = new ButtonSpinner(16, ColorToken::danger, frame);
  controls.removeSpinner->setObjectName(QStringLiteral("domain-removing-") + name);
  controls.removeSpinner->hide();
  buttons->addWidget(controls.verify, 1);
  buttons->addWidget(controls.verifySpinner, 0, Qt::AlignVCenter);
  buttons->addWidget(controls.remove, 1);
  buttons->addWidget(controls.removeSpinner, 0, Qt::AlignVCenter);
  column->addLayout(buttons);
  // The map takes a copy of the struct, so this has to come after the four pointers are set. From
  // here on applyFlags() can reach the card.
  cards_.insert(name, controls);

  // A failed domain without a Cloudflare id never got as far as being registered there, so its
  // owner learns that it takes no slot and what to do with it.
  if (host.sslStatus == DomainSslStatus::failed && !host.cfHostnameId) {
    QLabel *never = cdomd::text(cdomd::tr2(bn_, "This domain was never registered at Cloudflare, so it isn't using one of your custom-domain slots. Use Retry, or remove it and add it again.",
                                         "এই ডোমেইনটি Cloudflare-এ কখনও নিবন্ধিত হয়নি, তাই এটি আপনার কাস্টম ডোমেইন সীমার একটি জায়গাও নিচ্ছে না। আবার চেষ্টা করুন, অথবা সরিয়ে আবার যোগ করুন।"),
                               400, ColorToken::fgMuted, frame);
    never->setObjectName(QStringLiteral("domain-unprovisioned-note"));
    column->addWidget(never);
  }
  // An active domain has nothing left to set up, so its card shows no DNS steps, not even when a
  // claim record is stored for it.
  if (!live) {
    DomainDnsStepsInput steps;
    steps.hostname = name;
    // A missing target and an empty one are treated alike: the CNAME then points at the store's
    // own address.
    steps.target = host.cnameTarget && !host.cnameTarget->isEmpty() ? *host.cnameTarget : canonicalUrl();
    steps.failed = host.sslStatus == DomainSslStatus::failed;
    steps.copy = [this](const QString &value) { copy(value); };
    // The answer of a check made on this page wins over the record in the list. The listed record
    // is used only when it has both a name and a value, as half a record cannot be entered at a
    // DNS provider; otherwise the steps get no validation.
    if (const auto found = validations_.constFind(name); found != validations_.constEnd()) {
      steps.validation = *found;
    } else if (host.ownershipTxt && host.ownershipTxt->name && host.ownershipTxt->value) {
      steps.validation = DomainValidation{DomainOwnershipVerification{*host.ownershipTxt->name, *host.ownershipTxt->value}, {}, false};
    }
    // The same order for the claim: first the record that came with a refused check, then the
    // listed one if it is complete.
    if (const auto found = claims_.constFind(name); found != claims_.constEnd()) {
      steps.claim = *found;
    } else if (host.claimTxt && host.claimTxt->name && host.claimTxt->value) {
      steps.claim = DomainClaimRecord{*host.claimTxt->name, *host.claimTxt->value};
    }
    // The claim record is asked for only when a check was refused for want of proof, or when the
    // claim was released to another account. For other domains it would be one more record than
    // they need.
    steps.showClaim = claimRequired_.contains(name) || displaced;
    column->addWidget(new DomainDnsSteps(steps, frame));
  }
  return frame;
}

// Makes the form on the first call and returns the same one afterwards, so typed text, error and
// focus target outlive a rebuild. Until that first call hostInput_, addButton_ and addSpinner_ are
// not set, which is why applyFlags() tests them.
QWidget *CustomDomainsScreen::addForm() {
  if (addForm_) return addForm_;
  auto *form = new QWidget(this);
  form->setObjectName(QStringLiteral("domain-add-form"));
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  addTitle_ = cdomd::text(QString(), 500, ColorToken::fg, form, kitTextTheme().labelLarge);
  column->addWidget(addTitle_);
  hostInput_ = new QLineEdit(form);
  hostInput_->setObjectName(QStringLiteral("domain-add-field"));
  hostInput_->setPlaceholderText(customDomainExamplesFor(vertical_).hostname);
  // Hints for on-screen keyboards only. They do not stop upper case or a pasted address, so add()
  // still normalises the text.
  hostInput_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
  hostInput_->setMinimumHeight(44);
  // textEdited reports the user's own edits and not setText(), so the error goes away when the
  // user starts to correct the name, not when add() writes the cleaned host back.
  connect(hostInput_, &QLineEdit::textEdited, this, [this] {
    if (addError_ && !addError_->isHidden()) addError_->hide();
  });
  connect(hostInput_, &QLineEdit::returnPressed, this, [this] { fireAndForget(add(), QStringLiteral("custom_domains.add")); });
  column->addWidget(hostInput_);
  addError_ = cdomd::text(QString(), 500, ColorToken::danger, form);
  addError_->setObjectName(QStringLiteral("domain-add-error"));
  addError_->hide();
  column->addWidget(addError_);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  addButton_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, form), QString(), form);
  addButton_->setObjectName(QStringLiteral("domain-add-submit"));
  addButton_->setAutoDefault(false);
  addButton_->setMinimumHeight(44);
  connect(addButton_, &QPushButton::clicked, this, [this] { fireAndForget(add(), QStringLiteral("custom_domains.add")); });
  row->addWidget(addButton_);
  addSpinner_ = new ButtonSpinner(18, ColorToken::accent, form);
  addSpinner_->setObjectName(QStringLiteral("domain-adding"));
  addSpinner_->hide();
  row->addWidget(addSpinner_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  column->addLayout(row);
  addForm_ = form;
  // The title and the button were made without text; this fills them in, by the same path a
  // language switch takes.
  tellAddForm();
  return form;
}

// Puts the texts that depend on the language on the existing form, leaving the typed host alone.
// The widgets are used without a test, so addForm() must have run.
void CustomDomainsScreen::tellAddForm() {
  const QString title = cdomd::tr2(bn_, "Add a custom domain", "কাস্টম ডোমেইন যোগ করুন");
  addTitle_->setText(title);
  hostInput_->setAccessibleName(title);
  addButton_->setText(cdomd::tr2(bn_, "Add", "যোগ করুন"));
}

QWidget *CustomDomainsScreen::limitNotice(QWidget *parent) {
  auto *box = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, parent);
  box->setObjectName(QStringLiteral("domain-limit-notice"));
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *icon = new QLabel(box);
  icon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::info, box).pixmap(18, 18));
  row->addWidget(icon, 0, Qt::AlignTop);
  // The same constant decides in showPage() whether this notice replaces the form, so the number
  // shown and the limit applied cannot drift apart.
  const QString m = QString::number(kCustomDomainsMaximum);
  row->addWidget(cdomd::text(bn_ ? QStringLiteral("আপনি সর্বোচ্চ ") + m + QStringLiteral(" টি কাস্টম ডোমেইন যোগ করেছেন। আরেকটি যোগ করতে একটি সরিয়ে ফেলুন।")
                                : QStringLiteral("You've added the maximum of ") + m + QStringLiteral(" custom domains. Remove one to add another."),
                            500, ColorToken::fg, box),
                 1);
  return box;
}

QWidget *CustomDomainsScreen::guideCard(QWidget *parent) {
  TonePanel *frame = nullptr;
  cdomd::card(QStringLiteral("domain-guide"), parent, &frame);
  auto *column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  column->addWidget(cdomd::text(cdomd::tr2(bn_, "Before you add a domain", "ডোমেইন যোগ করার আগে"), 600, ColorToken::fg, frame, kitTextTheme().titleSmall));
  const CustomDomainExamples examples = customDomainExamplesFor(vertical_);
  const QString example = QStringLiteral("example.com");
  const QString www = QStringLiteral("www.example.com");
  const QStringList bullets = {
      bn_ ? QStringLiteral("যেকোনো প্রোভাইডারের ডোমেইন চলবে (BTCL ") + examples.zone + QStringLiteral(" সহ) — আপনি শুধু একটি DNS রেকর্ড যোগ করেন।")
          : QStringLiteral("Domains from any provider work — including BTCL ") + examples.zone + QStringLiteral(". You only add one DNS record."),
      bn_ ? QStringLiteral("বেয়ার ডোমেইন (") + examples.bareDomain +
                QStringLiteral(") বেশিরভাগ প্রোভাইডারে CNAME নেয় না — বদলে www. যোগ করুন, তারপর বেয়ার ডোমেইন সেটিতে ফরওয়ার্ড করুন।")
          : QStringLiteral("Bare domains (") + examples.bareDomain +
                QStringLiteral(") can't take a CNAME at most providers — add www. instead, then forward the bare domain to it."),
      bn_ ? example + QStringLiteral(" এবং ") + www + QStringLiteral(" দুটোই চান? প্রতিটি এখানে আলাদা কাস্টম ডোমেইন হিসেবে যোগ করুন — প্রতিটি হোস্টনেমের নিজস্ব DNS রেকর্ড লাগে।")
          : QStringLiteral("Want both ") + example + QStringLiteral(" and ") + www +
                QStringLiteral("? Add each as its own custom domain here — every hostname needs its own DNS record."),
      cdomd::tr2(bn_, "The SSL certificate (https) is issued and renewed automatically — nothing to configure.",
                "SSL সার্টিফিকেট (https) স্বয়ংক্রিয়ভাবে ইস্যু ও নবায়ন হয় — কিছু করতে হয় না।"),
      cdomd::tr2(bn_, "Once active, customers browse your whole store on the custom domain. Your canonical URL keeps working too.",
                "সক্রিয় হলে গ্রাহকরা আপনার কাস্টম ডোমেইনে পুরো দোকান ব্রাউজ করেন। মূল URL ও কাজ করতে থাকে।"),
  };
  for (const QString &bullet : bullets) column->addWidget(cdomd::text(QStringLiteral("•  ") + bullet, 400, ColorToken::fgMuted, frame));
  return frame;
}

// The one place that turns the request marks into widget state. It has to run after a mark changes
// and after the cards are rebuilt. It makes no new widgets, so the scroll position stays as it is.
void CustomDomainsScreen::applyFlags() {
  if (hostInput_) hostInput_->setEnabled(!adding_);
  if (addButton_) {
    addButton_->setEnabled(!adding_);
    // The plus icon leaves while the request runs, because the spinner beside the button takes
    // over its message.
    addButton_->setIcon(adding_ ? QIcon() : themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, addButton_));
  }
  if (addSpinner_) addSpinner_->setVisible(adding_);
  for (auto it = cards_.begin(); it != cards_.end(); ++it) {
    // Either request locks both buttons of its card, as checking and removing the same domain at
    // once would conflict, but only its own spinner shows. Other cards are untouched: one domain
    // can be checked while another is being removed.
    const bool verifying = verifying_.contains(it.key());
    const bool removing = removing_.contains(it.key());
    CardControls &controls = it.value();
    if (controls.verify) controls.verify->setEnabled(!verifying && !removing);
    if (controls.remove) controls.remove->setEnabled(!verifying && !removing);
    if (controls.verifySpinner) controls.verifySpinner->setVisible(verifying);
    if (controls.removeSpinner) controls.removeSpinner->setVisible(removing);
  }
}

// Handed to DomainDnsSteps as its copy callback, so the DNS values on the cards reach the
// clipboard and the user gets the same short notice for each.
void CustomDomainsScreen::copy(const QString &value) {
  QGuiApplication::clipboard()->setText(value);
  notice(cdomd::tr2(bn_, "Copied", "কপি হয়েছে"));
}

void CustomDomainsScreen::notice(const QString &message) { showAppSnackBarOn(this, message, QStringLiteral("domain-notice")); }

// Finishes when the reload has ended, well or badly; it does not tell its caller which. It touches
// no member after the await, so it needs no QPointer of its own.
QCoro::Task<void> CustomDomainsScreen::refresh() {
  // Dropping the held value comes first, so that the read below waits for a new load and not for
  // the list already in hand.
  container_.invalidate(customDomainsProvider);
  try {
    (void)co_await readFuture(container_, customDomainsProvider);
  } catch (...) {
    // The page shows a failed reload through the provider.
  }
}

// Cleans and checks the typed host here, then asks the controller. A refusal found here shows
// under the field and sends nothing; a refusal by the controller shows as a notice.
QCoro::Task<void> CustomDomainsScreen::add() {
  QPointer<CustomDomainsScreen> self(this);
  // Enter and the button both lead here, so a second press during a request must end at once, or
  // the same host would be sent twice.
  if (adding_ || !hostInput_) co_return;
  // A copy, so the messages stay in the language the request was started in, even if the user
  // switches while it runs.
  const bool bn = bn_;
  const QString host = normalizeCustomHost(hostInput_->text());
  if (host != hostInput_->text()) hostInput_->setText(host);
  if (const std::optional<QString> refused = validateCustomHost(host, canonicalSuffix(), customDomainExamplesFor(vertical_), bn)) {
    addError_->setText(*refused);
    addError_->show();
    co_return;
  }
  addError_->hide();
  adding_ = true;
  applyFlags();
  const std::shared_ptr<CustomDomainsController> controller = container_.read(customDomainsControllerProvider);
  const CustomDomainsResult<void> result = co_await controller->add(host);
  // The page can be closed during the request. Nothing of it may be used before this test, not
  // even to reset adding_.
  if (!self) co_return;
  // Reset before the outcome is looked at, so that no kind of failure can leave the form locked.
  adding_ = false;
  applyFlags();
  if (result.isOk()) {
    // The field is emptied only when the host has been saved. After most failures the text stays,
    // so the user can correct it or send it again.
    hostInput_->clear();
    notice(bn ? host + QStringLiteral(" যোগ হয়েছে। নিচের DNS নির্দেশনা অনুসরণ করুন।") : QStringLiteral("Added ") + host + QStringLiteral(". Configure DNS as shown below."));
    co_await refresh();
    co_return;
  }
  const CustomDomainsError &error = result.error();
  // Set for the outcomes after which the list on screen may be out of date. The others change
  // nothing, and a reload would be wasted.
  bool reload = false;
  QString message;
  switch (error.kind) {
    case CustomDomainsErrorKind::rateLimited: {
      // The wait comes from the answer when it has one: 45 gives "45s". Without it the text says
      // 20 seconds.
      const QString n = QString::number(error.retryAfterSeconds.value_or(20));
      message = bn ? QStringLiteral("আবার চেষ্টা করার আগে ") + n + QStringLiteral(" সেকেন্ড অপেক্ষা করুন।")
                   : QStringLiteral("Please wait ") + n + QStringLiteral("s before trying again.");
      break;
    }
    case CustomDomainsErrorKind::verifiedElsewhere:
      message = cdomd::verifiedElsewhereText(host, error.blockedBy, bn);
      break;
    case CustomDomainsErrorKind::registeredElsewhere:
      message = bn ? host + QStringLiteral(" আমাদের প্ল্যাটফর্মে অন্য একটি দোকানের জন্য চালু আছে। যোগ করার আগে সহায়তা দলকে এটি সরাতে হবে।")
                   : QStringLiteral("We already serve ") + host + QStringLiteral(" for another store on our platform. Support has to move it before you can add it here.");
      break;
    case CustomDomainsErrorKind::cfTransient:
      message = cdomd::tr2(bn, "Cloudflare is slow. Retry from the row in a moment.", "Cloudflare ধীরে সাড়া দিচ্ছে। একটু পরে সারি থেকে আবার চেষ্টা করুন।");
      reload = true;
      break;
    // The host was stored although it cannot be activated yet, so this failure is treated much
    // like a success: the field is emptied and the reload brings up its card, from which the user
    // retries.
    case CustomDomainsErrorKind::saasNotEnabled:
      hostInput_->clear();
      message = cdomd::tr2(bn, "Domain saved. Custom domains aren't activated on the platform yet — retry from the row once they're enabled.",
                          "ডোমেইন সংরক্ষিত। কাস্টম ডোমেইন এখনো প্ল্যাটফর্মে চালু হয়নি — চালু হলে সারি থেকে আবার চেষ্টা করুন।");
      reload = true;
      break;
    case CustomDomainsErrorKind::invalid:
      message = cdomd::tr2(bn, "Invalid hostname.", "অবৈধ হোস্টনেম।");
      break;
    case CustomDomainsErrorKind::taken:
      message = cdomd::tr2(bn, "That hostname is already registered.", "এই হোস্টনেমটি ইতিমধ্যে নিবন্ধিত।");
      break;
    case CustomDomainsErrorKind::limitReached: {
      // The number comes from the answer and not from kCustomDomainsMaximum, so the text is right
      // even if the two differ.
      const QString m = QString::number(error.maximum);
      message = bn ? QStringLiteral("আপনি সর্বোচ্চ ") + m + QStringLiteral(" টি কাস্টম ডোমেইনের সীমায় পৌঁছেছেন।")
                   : QStringLiteral("You've reached the maximum of ") + m + QStringLiteral(" custom domains.");
      // The form was open, so the page had counted fewer domains than the answer did. The reload
      // lets showPage() count again and put the limit notice in its place.
      reload = true;
      break;
    }
    case CustomDomainsErrorKind::offline:
      message = cdomd::tr2(bn, "You're offline — try again later.", "ইন্টারনেট নেই — পরে আবার চেষ্টা করুন।");
      break;
    default:
      message = cdomd::tr2(bn, "Could not add hostname.", "হোস্টনেম যোগ করা যায়নি।");
      break;
  }
  // Told before the reload, so the user does not wait for the list to learn the outcome.
  notice(message);
  if (reload) co_await refresh();
}

// Checks one domain and keeps what the answer says about its DNS records for domainCard(). host is
// taken by value because the coroutine goes on after the click handler that passed it has
// returned.
QCoro::Task<void> CustomDomainsScreen::verify(QString host) {
  QPointer<CustomDomainsScreen> self(this);
  // One request per domain, whichever of the two it is. Checks of different domains may overlap,
  // which is why the marks are sets and not a single flag.
  if (verifying_.contains(host) || removing_.contains(host)) co_return;
  const bool bn = bn_;
  verifying_.insert(host);
  applyFlags();
  const std::shared_ptr<CustomDomainsController> controller = container_.read(customDomainsControllerProvider);
  const CustomDomainsResult<CustomDomainVerifyResult> result = co_await controller->verify(host);
  if (!self) co_return;
  // The buttons are not unlocked here yet: a good answer goes through render(), which ends in
  // applyFlags() when the list is shown, and a failure calls applyFlags() further down.
  verifying_.remove(host);
  if (result.isOk()) {
    const CustomDomainVerifyResult &verified = result.value();
    // Replaces the answer of an earlier check of the same host. It goes in before render(),
    // because the card reads it while it is being built.
    validations_.insert(host, verified.validation);
    // A check that went through no longer asks for the claim record, so the card drops it unless
    // the claim was released.
    claimRequired_.remove(host);
    QString message;
    switch (verified.sslStatus) {
      case DomainSslStatus::active:
        // With a count of 2 the text ends in "2 other pending claim(s) on it were released."; with
        // 0 it leaves that sentence out.
        if (verified.displacedClaims > 0) {
          const QString n = QString::number(verified.displacedClaims);
          message = bn ? host + QStringLiteral(" যাচাই হয়েছে এবং চালু আছে। এটির উপর অন্য ") + n + QStringLiteral(" টি অপেক্ষমাণ দাবি বাতিল হয়েছে।")
                       : host + QStringLiteral(" is verified and live. ") + n + QStringLiteral(" other pending claim(s) on it were released.");
        } else {
          message = bn ? host + QStringLiteral(" যাচাই হয়েছে এবং চালু আছে।") : host + QStringLiteral(" is verified and live.");
        }
        break;
      case DomainSslStatus::pendingValidation:
        // Two kinds of pending: the ownership record has not been seen yet, where waiting helps,
        // and the validation has simply not finished, where the user is sent to check the records.
        message = verified.proofPending
                      ? cdomd::tr2(bn, "The ownership record isn't visible yet. DNS usually spreads within a few minutes — press Verify again in a moment.",
                                  "ownership রেকর্ডটি এখনো দেখা যাচ্ছে না। DNS ছড়াতে কয়েক মিনিট লাগে — একটু পরে আবার Verify চাপুন।")
                  : bn ? host + QStringLiteral(" এখনো যাচাইয়ের অপেক্ষায়। DNS রেকর্ড চেক করুন।")
                       : host + QStringLiteral(" is still pending validation. Check your DNS records.");
        break;
      case DomainSslStatus::failed:
        message = bn ? host + QStringLiteral(" যাচাই ব্যর্থ। আপনার DNS রেকর্ড দেখুন।") : host + QStringLiteral(" validation failed. Review your DNS records.");
        break;
      case DomainSslStatus::displaced:
        message = bn ? QStringLiteral("অন্য একটি অ্যাকাউন্ট ") + host + QStringLiteral("-এর DNS নিয়ন্ত্রণ প্রমাণ করেছে, তাই এই দাবিটি বাতিল হয়েছে।")
                     : QStringLiteral("Another account proved DNS control of ") + host + QStringLiteral(", so this claim was released.");
        break;
    }
    // The controller reloads the list; until it arrives the cards show what this check answered.
    render();
    notice(message);
    co_return;
  }
  const CustomDomainsError &error = result.error();
  bool reload = false;
  QString message;
  switch (error.kind) {
    case CustomDomainsErrorKind::notFound:
      message = cdomd::tr2(bn, "That hostname is no longer registered.", "এই হোস্টনেমটি আর নিবন্ধিত নেই।");
      break;
    case CustomDomainsErrorKind::rateLimited: {
      const QString n = QString::number(error.retryAfterSeconds.value_or(20));
      message = bn ? QStringLiteral("আবার পরীক্ষা করার আগে ") + n + QStringLiteral(" সেকেন্ড অপেক্ষা করুন — DNS এর চেয়ে দ্রুত পরিবর্তন হয় না।")
                   : QStringLiteral("Please wait ") + n + QStringLiteral("s before checking again — DNS doesn't change faster than that.");
      break;
    }
    case CustomDomainsErrorKind::dnsUnreachable:
      message = cdomd::tr2(bn, "We couldn't reach DNS just now. Nothing has changed — please try again in a moment.",
                          "এই মুহূর্তে DNS-এ পৌঁছানো যায়নি। কিছুই পরিবর্তন হয়নি — একটু পরে আবার চেষ্টা করুন।");
      break;
    case CustomDomainsErrorKind::wildcardDns:
      message = bn ? QStringLiteral("একটি wildcard DNS রেকর্ড (*.") + host + QStringLiteral(") এই ডোমেইনের হয়ে উত্তর দিচ্ছে, তাই ownership রেকর্ড কিছু প্রমাণ করতে পারছে না।")
                   : QStringLiteral("A wildcard DNS record (*.") + host + QStringLiteral(") is answering for this domain, so the ownership record cannot prove control.");
      break;
    // The host is marked so that its card shows the claim record. The record itself is stored only
    // when it is complete; otherwise the card falls back to the one in the list.
    case CustomDomainsErrorKind::dnsProofRequired:
      claimRequired_.insert(host);
      if (error.claimTxt && error.claimTxt->name && error.claimTxt->value) {
        claims_.insert(host, DomainClaimRecord{*error.claimTxt->name, *error.claimTxt->value});
      }
      // For a domain that is still live the text calms the user and names no record, since
      // domainCard() shows no DNS steps for an active one. Otherwise it points at the TXT record
      // that the rebuild puts on the card.
      message = error.sslActive
                    ? (bn ? QStringLiteral("এই মুহূর্তে ") + host + QStringLiteral("-এর নিয়ন্ত্রণ নিশ্চিত করা যায়নি। আপনার ডোমেইন এখনও চালু আছে এবং কাজ করছে — কিছুই বদলায়নি।")
                          : QStringLiteral("We couldn't confirm control of ") + host + QStringLiteral(" just now. Your domain is still live and serving — nothing has changed."))
                    : (bn ? QStringLiteral("অন্য একটি অ্যাকাউন্টও ") + host +
                                QStringLiteral(" দাবি করছে, তাই এই দোকানকে নিজের যাচাই রেকর্ড প্রকাশ করতে হবে — শুধু সার্টিফিকেট চালু থাকা, বা অন্য কারও প্রকাশ করা রেকর্ড, প্রমাণ নয়। নিচে দেখানো TXT রেকর্ডটি যোগ করুন।")
                          : QStringLiteral("Another account is also claiming ") + host +
                                QStringLiteral(", so this store must publish its own verification record — a live certificate, or a record someone else published, doesn't prove control. Add the TXT record shown below."));
      // applyFlags() alone is not enough here: the claim record has to be built into the card, and
      // the text of the notice refers to it.
      render();
      break;
    // Another account's proof can have changed the state of this claim, so the list is loaded
    // again to show it.
    case CustomDomainsErrorKind::verifiedElsewhere:
      message = cdomd::verifiedElsewhereText(host, error.blockedBy, bn);
      reload = true;
      break;
    case CustomDomainsErrorKind::registeredElsewhere:
      message = bn ? host + QStringLiteral(" আমাদের প্ল্যাটফর্মে অন্য একটি দোকানের জন্য চালু আছে। সহায়তা দলকে এটি সরাতে হবে।")
                   : QStringLiteral("We already serve ") + host + QStringLiteral(" for another store on our platform. Support has to move it.");
      reload = true;
      break;
    default:
      message = cdomd::tr2(bn, "Could not check status.", "যাচাই করা যায়নি।");
      break;
  }
  // Unlocks the card for the failures that did not rebuild the body; after a rebuild it only
  // repeats what is already set.
  applyFlags();
  notice(message);
  if (reload) co_await refresh();
}

// Asks before removing; true only for the Remove button. host is a reference that has to last
// until the coroutine ends, which holds for remove(): it awaits the answer with the string in its
// own frame.
QCoro::Task<bool> CustomDomainsScreen::confirmRemove(const QString &host) {
  const bool bn = bn_;
  // The builder copies the language and the host and does not hold the page, so the dialog's
  // content depends on neither the page's members nor the caller's string.
  ModalContentBuilder<bool> build = [bn, host](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("domain-remove-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *heading = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    heading->setText(cdomd::tr2(bn, "Remove domain?", "ডোমেইন সরাবেন?"));
    QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    text->setObjectName(QStringLiteral("domain-remove-text"));
    text->setText(bn ? host + QStringLiteral(" সরানো হলে আপনার দোকান এই ডোমেইনে আর খোলা যাবে না।")
                     : QStringLiteral("Removing ") + host + QStringLiteral(" will make your store unreachable at that domain."));
    column->addWidget(heading);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(cdomd::tr2(bn, "Cancel", "বাতিল"), content);
    cancel->setObjectName(QStringLiteral("domain-remove-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *yes = new QPushButton(cdomd::tr2(bn, "Remove", "সরান"), content);
    yes->setObjectName(QStringLiteral("domain-remove-confirm"));
    yes->setAutoDefault(false);
    yes->setMinimumHeight(40);
    bindStyleSheet(yes, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 0 16px; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
    // route is held by reference and used when the user clicks, after the builder has returned, so
    // it must last as long as the content. With content as the context, the connections end when
    // it is deleted.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(yes, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, build);
  // Closing the sheet without either button gives no answer, which counts as a no.
  co_return answer.value_or(false);
}

// Asks first and marks the domain as being removed only after a yes, so the card stays usable
// while the dialog is open and a cancelled dialog leaves nothing to undo.
QCoro::Task<void> CustomDomainsScreen::remove(QString host) {
  QPointer<CustomDomainsScreen> self(this);
  if (removing_.contains(host) || verifying_.contains(host)) co_return;
  const bool bn = bn_;
  const bool yes = co_await confirmRemove(host);
  // Everything is tested again because time has passed: while the dialog was open the page may
  // have been closed, or another request for the same host may have started.
  if (!self || !yes || removing_.contains(host) || verifying_.contains(host)) co_return;
  removing_.insert(host);
  applyFlags();
  const std::shared_ptr<CustomDomainsController> controller = container_.read(customDomainsControllerProvider);
  const CustomDomainsResult<void> result = co_await controller->remove(host);
  if (!self) co_return;
  // Cleared for every outcome, before the result is read, so a refused removal can be tried again
  // from the same card.
  removing_.remove(host);
  applyFlags();
  if (result.isOk()) {
    notice(bn ? host + QStringLiteral(" সরানো হয়েছে।") : QStringLiteral("Removed ") + host + QStringLiteral("."));
    co_return;
  }
  const CustomDomainsError &error = result.error();
  switch (error.kind) {
    case CustomDomainsErrorKind::notFound:
      notice(cdomd::tr2(bn, "That hostname is no longer registered.", "এই হোস্টনেমটি আর নিবন্ধিত নেই।"));
      break;
    // Both kinds mean that Cloudflare did not confirm the removal, so the domain still stands. The
    // text says so, and the reload makes the list agree with it.
    case CustomDomainsErrorKind::removeUnconfirmed:
    case CustomDomainsErrorKind::cfTransient:
      notice(bn ? host + QStringLiteral(" সরানো যায়নি — Cloudflare পরিবর্তনটি নিশ্চিত করেনি, তাই ডোমেইনটি অপরিবর্তিত আছে। একটু পরে আবার চেষ্টা করুন।")
                : QStringLiteral("Couldn't remove ") + host +
                      QStringLiteral(" — Cloudflare didn't confirm the change, so the domain is unchanged. Please try again in a moment."));
      co_await refresh();
      break;
    default:
      notice(cdomd::tr2(bn, "Could not remove hostname.", "সরানো যায়নি।"));
      break;
  }
}

}  // namespace tavro
