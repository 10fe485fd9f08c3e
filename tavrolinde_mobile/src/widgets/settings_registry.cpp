/*
 * Builds the settings table once, on first use, and answers every later question from that one
 * shared copy: lookup by id, category visibility and text search. Who may see an entry is decided
 * by small predicates stored in the table; they read the user, a permission or the vertical
 * through the Ref they are handed, so a result belongs to the view or provider that asked.
 * Category texts sit in a second table whose rows are found by enum position, which ties the order
 * of that table and of the name lists to the enum. The providers at the end wrap these functions
 * for views to watch. Results of a lookup or search are pointers into the shared table, so nothing
 * may change or rebuild it.
 */
#include "tavrolinde_mobile/src/widgets/settings_registry.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <array>

namespace tavro {

namespace settings_registry_detail {

// Shared test behind the role predicates below. The role names are alternatives: one match is
// enough, and an empty list would admit nobody.
bool signedInRoleIs(Ref &ref, std::initializer_list<const char *> roles) {
  // Watched rather than read once, so that signing in, signing out or a change of role makes the
  // asking view work out its answer again.
  const std::optional<AuthUser> user = ref.watch(currentUserProvider);
  // Signed out means no role at all, so an entry guarded by a role predicate stays hidden. This
  // also has to come before the user is dereferenced below.
  if (!user) return false;
  // Exact: a role written "Owner" is not an owner.
  return std::any_of(roles.begin(), roles.end(), [&](const char *role) { return user->role == QLatin1String(role); });
}

// Narrower than the predicates below: an admin is refused too. The delete-account entry uses it.
bool ownerOnly(Ref &ref) { return signedInRoleIs(ref, {"owner"}); }
bool ownerAdmin(Ref &ref) { return signedInRoleIs(ref, {"owner", "admin"}); }
// The one role predicate that lets a pharmacist through. It guards SMS credit, and through that
// entry a pharmacist gets the communications category although its other entries are hidden from
// that role.
bool ownerAdminPharmacist(Ref &ref) { return signedInRoleIs(ref, {"owner", "admin", "pharmacist"}); }
// Goes by the "settings.manage" permission instead of a list of role names, so editing the role
// lists above does not change who sees access tokens.
bool settingsManagerCanSee(Ref &ref) { return ref.watch(canSeeProvider(QStringLiteral("settings.manage"))); }
// Says nothing about the user. Entries that need both the vertical and a role go through the
// combined predicate below.
bool gadgetShop(Ref &ref) { return ref.watch(isGadgetProvider); }
// The vertical is read only for owners and admins.
bool ownerAdminInGadget(Ref &ref) { return ownerAdmin(ref) && gadgetShop(ref); }

// Keeps the words in the order given and does not change their case.
QStringList keywordList(std::initializer_list<const char *> words) {
  QStringList list;
  // UTF-8 and not Latin-1, because the lists mix English with Bengali words; read as Latin-1, each
  // Bengali letter would become several wrong characters and no search would find it.
  for (const char *word : words) list.append(QString::fromUtf8(word));
  return list;
}

// Turns one row of literals into an entry. The id, icon and route are read as Latin-1 and so must
// stay plain ASCII. The two texts are kept as bare pointers and decoded only when shown, so they
// must be string literals or something else that lives as long as the table. Leaving out the
// visibility gives an entry everyone sees.
SettingsEntry makeEntry(const char *id, SettingsCategoryId category, const char *icon, SettingsText title,
                        SettingsText subtitle, const char *route, std::initializer_list<const char *> keywords,
                        SettingsVisibility visibility = {}) {
  SettingsEntry entry;
  entry.id = QString::fromLatin1(id);
  entry.category = category;
  entry.icon = QString::fromLatin1(icon);
  entry.title = title;
  entry.subtitle = subtitle;
  // Guarded so that a null route leaves the optional empty. Without the test it would hold a null
  // string, and has_value() would report a page where there is none.
  if (route) entry.route = QString::fromLatin1(route);
  entry.keywords = keywordList(keywords);
  entry.visibility = std::move(visibility);
  // Derived from the route, so the two cannot disagree: "loyalty" has a route and becomes a row of
  // its category page, "marketplace" passes null and does not.
  entry.navigable = route != nullptr;
  return entry;
}

// Meant to run once, from settingsEntries(). A second call would give separate entries, and
// pointers into one set would not belong to the other.
std::vector<SettingsEntry> buildEntries() {
  using C = SettingsCategoryId;
  // Ids must be unique: lookup stops at the first match, and the set of visible ids would merge
  // two entries that share one. The order of rows is the order of search results. Rows of one
  // category stand together for the reader only; the code finds them by their category field. An
  // initializer list hands out its elements as const, so each entry is copied into the vector, a
  // cost paid once.
  return {
      makeEntry("sign-out", C::account, "box-arrow-right", {"Sign out", "সাইন আউট"},
                {"Sign out of this workspace.", "এই ওয়ার্কস্পেস থেকে সাইন আউট করুন।"}, nullptr,
                {"logout", "log out", "exit"}),
      makeEntry("sessions", C::security, "shield-fill-check", {"Active sessions", "সক্রিয় সেশন"},
                {"Your live logins on every device.", "প্রতিটি ডিভাইসে আপনার লাইভ লগইন।"}, "/home/security/sessions",
                {"devices", "logins", "ডিভাইস"}),
      makeEntry("passkeys", C::security, "fingerprint", {"Passkeys", "পাসকি"},
                {"Sign in with your fingerprint or face.", "আঙুলের ছাপ বা মুখ দিয়ে সাইন ইন করুন।"},
                "/home/security/passkeys", {"passkey", "webauthn", "biometric", "fingerprint", "পাসকি"}),
      makeEntry("access-tokens", C::security, "key", {"Access tokens", "অ্যাক্সেস টোকেন"},
                {"Let your own tools reach your shop.", "আপনার নিজের টুল দোকানে পৌঁছাতে দিন।"},
                "/home/security/access-tokens", {"api key", "token", "automation", "assistant", "টোকেন"},
                settingsManagerCanSee),
      makeEntry("two-factor", C::security, "lock", {"Two-factor authentication", "টু-ফ্যাক্টর অথেন্টিকেশন"},
                {"Protect sign-in with a 6-digit authenticator code.",
                 "৬-সংখ্যার অথেন্টিকেটর কোড দিয়ে সাইন-ইন সুরক্ষিত করুন।"},
                "/home/settings/two-factor", {"2fa", "totp", "authenticator", "otp", "টু-ফ্যাক্টর"}),
      makeEntry("storefront-themes", C::appearance, "shop", {"Website", "ওয়েবসাইট"},
                {"Pick a preset theme for your public shop.", "আপনার পাবলিক শপের জন্য প্রিসেট থিম বেছে নিন।"},
                "/home/themes", {"storefront", "shop", "brand color", "থিম"}),
      makeEntry("printers", C::hardware, "printer", {"Printers & hardware", "প্রিন্টার ও হার্ডওয়্যার"},
                {"Receipt/label printer, scanner, cash drawer.", "রসিদ/লেবেল প্রিন্টার, স্ক্যানার, ক্যাশ ড্রয়ার।"},
                "/home/settings/printers", {"printer", "scanner", "drawer", "thermal", "প্রিন্টার"}),
      makeEntry("diagnostics", C::connection, "tools", {"Diagnostics", "ডায়াগনস্টিকস"},
                {"Crash logs and manual sync uplink.", "ক্র্যাশ লগ ও ম্যানুয়াল সিংক।"}, "/home/settings/diagnostics",
                {"sync", "crash", "logs", "সিংক"}),
      makeEntry("notifications", C::communications, "bell", {"Notifications", "নোটিফিকেশন"},
                {"Daily owner-digest SMS settings.", "দৈনিক মালিক-ডাইজেস্ট এসএমএস সেটিংস।"},
                "/home/settings/notifications", {"digest", "sms", "ডাইজেস্ট"}, ownerAdmin),
      makeEntry("alerts", C::communications, "send", {"Alerts", "অ্যালার্ট"},
                {"Telegram and SMS alert channels.", "টেলিগ্রাম ও এসএমএস অ্যালার্ট চ্যানেল।"}, "/home/settings/alerts",
                {"telegram", "channel", "টেলিগ্রাম"}, ownerAdmin),
      makeEntry("sms-templates", C::communications, "chat-dots", {"SMS templates", "এসএমএস টেমপ্লেট"},
                {"Customise the automated customer SMS.", "স্বয়ংক্রিয় কাস্টমার এসএমএস কাস্টমাইজ করুন।"},
                "/home/settings/sms-templates", {"message", "template", "টেমপ্লেট"}, ownerAdmin),
      makeEntry("sms-credit", C::communications, "wallet2", {"SMS credit", "এসএমএস ক্রেডিট"},
                {"View balance, buy credits, send a test.", "ব্যালেন্স দেখুন, ক্রেডিট কিনুন, টেস্ট পাঠান।"},
                "/home/settings/sms-credit", {"balance", "topup", "ব্যালেন্স"}, ownerAdminPharmacist),
      makeEntry("business-identity", C::business, "person-badge", {"Business identity", "ব্যবসার পরিচিতি"},
                {"Name, BIN, TIN and address on receipts.", "রসিদে নাম, BIN, TIN ও ঠিকানা।"},
                "/home/settings/business-identity", {"bin", "tin", "mushak", "ঠিকানা"}, ownerAdmin),
      makeEntry("receipt-settings", C::business, "receipt-cutoff", {"Receipt settings", "রসিদ সেটিংস"},
                {"Header, footer, width (58/80mm) and warranty terms.", "হেডার, ফুটার, প্রস্থ (৫৮/৮০মিমি) ও ওয়ারেন্টি শর্ত।"},
                "/home/settings/warranty-terms", {"receipt", "58mm", "80mm", "warranty", "রসিদ"}, ownerAdmin),
      makeEntry("sales-defaults", C::business, "percent", {"Sales defaults", "বিক্রয় ডিফল্ট"},
                {"VAT %, discount limits and working hours.", "ভ্যাট %, ছাড়ের সীমা ও কর্মঘণ্টা।"},
                "/home/settings/sales-defaults", {"vat", "discount limit", "hours", "ভ্যাট", "কর্মঘণ্টা"}, ownerAdmin),
      makeEntry("payments-qr", C::payments, "qr-code", {"Payments QR", "পেমেন্ট QR"},
                {"bKash / Nagad QR at the counter.", "কাউন্টারে বিকাশ / নগদ QR।"}, "/home/settings/payments-qr",
                {"bkash", "nagad", "qr", "বিকাশ", "নগদ"}, ownerAdmin),
      makeEntry("counter-options", C::payments, "cash-stack", {"Counter options", "কাউন্টার অপশন"},
                {"Accepted payment methods and the shift rule.", "গৃহীত পেমেন্ট পদ্ধতি ও শিফট নিয়ম।"},
                "/home/settings/counter-options", {"cash", "card", "shift", "payment methods", "শিফট"}, ownerAdmin),
      makeEntry("quick-discounts", C::payments, "tag", {"Quick discounts (POS)", "দ্রুত ছাড় (পস)"},
                {"Preset counter discounts on keys 1–6.", "১–৬ কী-তে প্রিসেট কাউন্টার ছাড়।"},
                "/home/settings/quick-discounts", {"preset", "discount", "quick", "ছাড়", "প্রিসেট"}, ownerAdmin),
      makeEntry("payment-gateways", C::payments, "key", {"Payment gateways", "পেমেন্ট গেটওয়ে"},
                {"Your own bKash / Nagad / SSLCommerz credentials.", "আপনার নিজস্ব বিকাশ / নগদ / SSLCommerz ক্রেডেনশিয়াল।"},
                "/home/settings/payment-gateways", {"sslcommerz", "merchant", "gateway", "গেটওয়ে"}, ownerAdmin),
      makeEntry("emi", C::payments, "credit-card", {"EMI (instalments)", "EMI (কিস্তি)"},
                {"Instalment plans, tenures and minimum.", "কিস্তি প্ল্যান, মেয়াদ ও ন্যূনতম।"}, "/home/settings/emi",
                {"instalment", "installment", "কিস্তি"}, ownerAdminInGadget),
      makeEntry("marketplace", C::commerce, "globe", {"Marketplace", "মার্কেটপ্লেস"},
                {"Sell on the public marketplace.", "পাবলিক মার্কেটপ্লেসে বিক্রি করুন।"}, nullptr,
                {"public", "offers", "মার্কেটপ্লেস"}, ownerAdmin),
      makeEntry("trade-in-kyc", C::commerce, "shield-exclamation",
                {"Trade-in seller verification (KYC)", "ট্রেড-ইন বিক্রেতা যাচাই (KYC)"},
                {"Require seller ID verification when buying used devices.",
                 "পুরনো ডিভাইস কেনার সময় বিক্রেতার পরিচয় যাচাই বাধ্যতামূলক করুন।"},
                nullptr, {"kyc", "trade-in", "buyback", "ট্রেড-ইন"}, ownerAdminInGadget),
      makeEntry("loyalty", C::commerce, "award", {"Loyalty program", "লয়্যালটি প্রোগ্রাম"},
                {"Points earn and redeem rates.", "পয়েন্ট অর্জন ও রিডিম হার।"}, "/home/settings/loyalty",
                {"points", "rewards", "পয়েন্ট"}, ownerAdmin),
      makeEntry("courier", C::commerce, "box-seam", {"Courier settings", "কুরিয়ার সেটিংস"},
                {"Pathao / Steadfast / RedX credentials.", "পাঠাও / স্টেডফাস্ট / RedX ক্রেডেনশিয়াল।"},
                "/home/settings/courier", {"pathao", "steadfast", "redx", "কুরিয়ার"}, ownerAdmin),
      makeEntry("delivery", C::commerce, "box", {"Delivery settings", "ডেলিভারি সেটিংস"},
                {"Fees, free-shipping threshold and zones.", "ফি, ফ্রি-শিপিং থ্রেশহোল্ড ও জোন।"}, "/home/settings/delivery",
                {"shipping", "zone", "fee", "ডেলিভারি"}, ownerAdmin),
      makeEntry("storefront-contact", C::commerce, "phone", {"Contact & location", "যোগাযোগ ও অবস্থান"},
                {"Website phone, WhatsApp and shop location.", "ওয়েবসাইট ফোন, হোয়াটসঅ্যাপ ও দোকানের অবস্থান।"},
                "/home/settings/storefront-contact",
                {"phone", "whatsapp", "location", "address", "ঠিকানা", "হোয়াটসঅ্যাপ"}, ownerAdmin),
      makeEntry("facebook", C::integrations, "link-45deg", {"Facebook & Instagram", "ফেসবুক ও ইনস্টাগ্রাম"},
                {"Product feed, Meta Pixel and CAPI.", "প্রোডাক্ট ফিড, Meta Pixel ও CAPI।"}, "/home/settings/facebook",
                {"meta", "pixel", "instagram", "ফেসবুক"}, ownerAdmin),
      makeEntry("domains", C::integrations, "globe", {"Custom domains", "কাস্টম ডোমেইন"},
                {"Connect and manage your own domain.", "আপনার নিজের ডোমেইন সংযোগ ও পরিচালনা করুন।"},
                "/home/settings/domains", {"dns", "cname", "hostname", "ডোমেইন"}, ownerAdmin),
      makeEntry("connected-apps", C::integrations, "git", {"Connected apps", "সংযুক্ত অ্যাপ"},
                {"Review and disconnect ChatGPT.", "ChatGPT সংযোগ দেখুন ও বিচ্ছিন্ন করুন।"},
                "/home/settings/connected-apps", {"chatgpt", "gpt", "disconnect", "সংযুক্ত"}, ownerAdmin),
      makeEntry("data-export", C::dataPrivacy, "download", {"Export my data", "আমার ডেটা এক্সপোর্ট"},
                {"Download each entity as a CSV.", "প্রতিটি এন্টিটি CSV হিসেবে ডাউনলোড করুন।"},
                "/home/settings/data-export", {"csv", "download", "backup", "এক্সপোর্ট"}, ownerAdmin),
      makeEntry("privacy-policy", C::dataPrivacy, "shield-exclamation", {"Privacy Policy", "গোপনীয়তা নীতি"},
                {"How we collect, store and protect your data.", "আমরা কীভাবে আপনার ডেটা সংগ্রহ, সংরক্ষণ ও সুরক্ষা করি।"},
                nullptr, {"legal", "policy", "pdp", "গোপনীয়তা"}),
      makeEntry("terms-of-service", C::dataPrivacy, "file-earmark-text", {"Terms of Service", "সেবার শর্তাবলী"},
                {"The agreement covering your use of the service.", "সেবা ব্যবহারের চুক্তির শর্তসমূহ।"}, nullptr,
                {"tos", "legal", "agreement", "শর্তাবলী"}),
      makeEntry("delete-account", C::dataPrivacy, "trash", {"Delete account", "অ্যাকাউন্ট মুছে ফেলুন"},
                {"Permanently delete your business account (30-day recovery).",
                 "আপনার ব্যবসার অ্যাকাউন্ট স্থায়ীভাবে মুছে ফেলুন (৩০ দিনের রিকভারি)।"},
                "/home/settings/delete-account", {"close account", "remove account", "erase", "ডিলিট"}, ownerOnly),
  };
}

// Row position is what counts here: categoryMeta() indexes by the enum's value and never compares
// the id stored in the row.
const std::array<SettingsCategoryMeta, kSettingsCategoryCount> &categoryTable() {
  using C = SettingsCategoryId;
  // The rows must follow the enum order exactly; two swapped rows would still compile and show
  // each category under the other's title. More rows than kSettingsCategoryCount do not compile,
  // but with fewer the rest are filled with empty values without an error, so a new category needs
  // its enum value, the count and its row together.
  static const std::array<SettingsCategoryMeta, kSettingsCategoryCount> table{{
      {C::account, QStringLiteral("person-circle"), {"Account", "অ্যাকাউন্ট"},
       {"Your profile, linked sign-ins and sign out.", "আপনার প্রোফাইল, লিঙ্ক করা সাইন-ইন ও সাইন আউট।"}},
      {C::security, QStringLiteral("shield-lock"), {"Security", "নিরাপত্তা"},
       {"Manager PIN, active sessions and access tokens.", "ম্যানেজার পিন, সক্রিয় সেশন ও অ্যাক্সেস টোকেন।"}},
      {C::appearance, QStringLiteral("circle-half"), {"Appearance", "অ্যাপিয়ারেন্স"},
       {"Control how this app looks and reads on this device.", "এই ডিভাইসে অ্যাপটি কেমন দেখায় ও পড়ে তা নিয়ন্ত্রণ করুন।"}},
      {C::workspace, QStringLiteral("shop"), {"Workspace", "ওয়ার্কস্পেস"},
       {"Your business, branch and how you switch.", "আপনার ব্যবসা, ব্রাঞ্চ ও কীভাবে পরিবর্তন করবেন।"}},
      {C::hardware, QStringLiteral("printer"), {"Printers & hardware", "প্রিন্টার ও হার্ডওয়্যার"},
       {"Receipt/label printers, scanner and drawer.", "রসিদ/লেবেল প্রিন্টার, স্ক্যানার ও ড্রয়ার।"}},
      {C::connection, QStringLiteral("cloud-check"), {"Connection", "সংযোগ"},
       {"Server reachability and sync diagnostics.", "সার্ভার সংযোগ ও সিংক ডায়াগনস্টিক্স।"}},
      {C::communications, QStringLiteral("bell"), {"Communications", "যোগাযোগ"},
       {"Owner notifications, alerts and customer messaging.", "মালিকের নোটিফিকেশন, অ্যালার্ট ও কাস্টমার মেসেজিং।"}},
      {C::business, QStringLiteral("receipt"), {"Business & receipts", "ব্যবসা ও রসিদ"},
       {"Business identity, receipts, tax and compliance.", "ব্যবসার পরিচিতি, রসিদ, কর ও কমপ্লায়েন্স।"}},
      {C::payments, QStringLiteral("cash-coin"), {"Payments", "পেমেন্ট"},
       {"Connect payment services and counter payment options.", "পেমেন্ট সার্ভিস সংযোগ ও কাউন্টার পেমেন্ট অপশন।"}},
      {C::commerce, QStringLiteral("bag"), {"Commerce", "কমার্স"},
       {"Marketplace, loyalty, courier and delivery.", "মার্কেটপ্লেস, লয়্যালটি, কুরিয়ার ও ডেলিভারি।"}},
      {C::integrations, QStringLiteral("diagram-3"), {"Integrations", "ইন্টিগ্রেশন"},
       {"Connect external platforms and domains.", "বাহ্যিক প্ল্যাটফর্ম ও ডোমেইন সংযোগ করুন।"}},
      {C::dataPrivacy, QStringLiteral("shield-check"), {"Data & privacy", "ডেটা ও গোপনীয়তা"},
       {"Export your data, legal policies and account deletion.", "ডেটা এক্সপোর্ট, আইনি নীতি ও অ্যাকাউন্ট মুছে ফেলা।"}},
      {C::about, QStringLiteral("info-circle"), {"About", "সম্পর্কে"},
       {"Version, environment and software updates.", "সংস্করণ, এনভায়রনমেন্ট ও সফটওয়্যার আপডেট।"}},
  }};
  return table;
}

// Categories offered whoever is signed in, or nobody. Workspace and about depend on this list,
// since no entry of the table belongs to them and the search for a visible entry would leave them
// out. Data and privacy is not listed here, yet everyone gets it through the policy and terms
// entries, which carry no predicate.
bool alwaysShown(SettingsCategoryId id) {
  using C = SettingsCategoryId;
  return id == C::account || id == C::appearance || id == C::workspace || id == C::hardware || id == C::connection ||
         id == C::security || id == C::about;
}

}  // namespace settings_registry_detail

QString settingsCategoryIdText(SettingsCategoryId id) {
  // Indexed by the enum's value, so the order must match the enum. The array takes its length from
  // the list, so the compiler does not notice a missing name, and reading past the end is
  // undefined.
  static const char *const names[] = {"account",  "security",       "appearance", "workspace", "hardware",
                                      "connection", "communications", "business",   "payments",  "commerce",
                                      "integrations", "dataPrivacy",  "about"};
  // For example dataPrivacy has the value 11, picks the twelfth name and gives
  // "SettingsCategoryId.dataPrivacy".
  return QStringLiteral("SettingsCategoryId.") + QString::fromLatin1(names[int(id)]);
}

QString settingsCategoryKey(SettingsCategoryId id) {
  // The same order rule as the names above. The two lists differ in one place, "data-privacy"
  // against "dataPrivacy", so they cannot be merged without changing one of the texts.
  static const char *const keys[] = {"account",  "security",       "appearance", "workspace", "hardware",
                                     "connection", "communications", "business",   "payments",  "commerce",
                                     "integrations", "data-privacy", "about"};
  return QString::fromLatin1(keys[int(id)]);
}

const std::vector<SettingsEntry> &settingsEntries() {
  // A function-local static is built on the first call, and C++ makes that safe when two threads
  // arrive together. Callers may keep pointers to entries, because the const vector never grows
  // and so never moves them.
  static const std::vector<SettingsEntry> entries = settings_registry_detail::buildEntries();
  return entries;
}

// Compares ids exactly, case included: "emi" finds the instalment entry, "EMI" finds nothing. A
// plain walk over the table is enough for 33 entries.
const SettingsEntry *settingsEntryById(const QString &id) {
  for (const SettingsEntry &entry : settingsEntries()) {
    if (entry.id == id) return &entry;
  }
  // An unknown id is an ordinary outcome, so callers have to test the pointer before using it. A
  // found entry belongs to the table and must not be deleted.
  return nullptr;
}

const SettingsCategoryMeta &categoryMeta(SettingsCategoryId id) {
  // Not bounds-checked: the id must be one of the enum's own values, not a number cast from
  // elsewhere.
  return settings_registry_detail::categoryTable()[std::size_t(id)];
}

// The same two roles as ownerAdmin, but tested on a user the caller passes in. It takes no Ref and
// registers no dependency, so a caller that wants to follow changes of the user must watch the
// user itself. No user gives false.
bool keepsComplianceSettings(const std::optional<AuthUser> &user) {
  return user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
}

// A category is shown when it is on the fixed list or at least one of its entries is visible.
// Signed out, that leaves the seven fixed ones and data and privacy; a pharmacist also gets
// communications, through SMS credit.
QList<SettingsCategoryId> visibleCategories(Ref &ref) {
  using namespace settings_registry_detail;
  // Watched before the loop and on every run, so a change of vertical recomputes the list whatever
  // the user's role is.
  const bool pharmacy = !ref.watch(isNonViraroziProvider);
  QList<SettingsCategoryId> shown;
  // Counting from 0 and casting works because the enum's values are contiguous and start at zero.
  // It also gives the result its order; a value at or beyond the count would never be offered.
  for (int i = 0; i < kSettingsCategoryCount; ++i) {
    const auto id = SettingsCategoryId(i);
    bool include = alwaysShown(id);
    if (!include) {
      for (const SettingsEntry &entry : settingsEntries()) {
        // The category is compared first, so predicates of other categories are not run and what
        // they watch is not registered for this one. Stopping at the first visible entry is
        // enough: should that entry become hidden, what its predicate watched changes and the
        // whole list is worked out again.
        if (entry.category == id && entry.isVisible(ref)) {
          include = true;
          break;
        }
      }
    }
    // The pharmacy's compliance sections live on the business page, kept by the owner and admins: a page
    // that would show another role nothing is not offered to it.
    if (!include && id == SettingsCategoryId::business && pharmacy && keepsComplianceSettings(ref.watch(currentUserProvider))) {
      include = true;
    }
    if (include) shown.append(id);
  }
  return shown;
}

// Visibility comes in as a plain predicate and not as a Ref, so the search can run outside a
// provider, for instance on each keystroke. The pointers returned stay valid for the life of the
// process.
QList<const SettingsEntry *> searchSettings(const QString &query, bool bengali,
                                            const std::function<bool(const SettingsEntry &)> &visible) {
  QList<const SettingsEntry *> found;
  // Both sides of every comparison are lower-cased, so "VAT" and "vat" find the same entries.
  // Bengali letters have no case and pass through unchanged.
  const QString needle = trimText(query).toLower();
  // Needed because every string contains the empty string: without this return a blank search box
  // would list every visible entry.
  if (needle.isEmpty()) return found;
  for (const SettingsEntry &entry : settingsEntries()) {
    // An empty function admits every entry; calling it without the first test would throw
    // std::bad_function_call. Hidden entries are dropped before any text is compared, so they
    // cannot show up through a keyword.
    if (visible && !visible(entry)) continue;
    // Only the shown language's title and subtitle are searched. Typing "courier" finds the
    // courier entry by its English title, but not in the Bengali view, where neither its texts nor
    // its keywords hold that word.
    bool match = entry.title.in(bengali).toLower().contains(needle) ||
                 entry.subtitle.in(bengali).toLower().contains(needle);
    if (!match) {
      // Keywords are searched whatever the shown language. The keyword must contain the query, not
      // the other way round: "logou" finds sign-out through "logout", while "printers" is not
      // matched by the keyword "printer".
      match = std::any_of(entry.keywords.begin(), entry.keywords.end(),
                          [&](const QString &keyword) { return keyword.toLower().contains(needle); });
    }
    // Reached once per entry, so an entry that matches by title and by keyword as well is still
    // listed once.
    if (match) found.append(&entry);
  }
  return found;
}

// A const object at namespace scope would normally be private to its source file; the extern
// declaration in the header is what lets other files link to it, so that header must stay included
// here.
const Provider<QSet<QString>> settingsVisibleEntryIdsProvider{
    QStringLiteral("settingsVisibleEntryIdsProvider"), [](Ref &ref) {
      QSet<QString> ids;
      for (const SettingsEntry &entry : settingsEntries()) {
        // Unlike the category list, this runs the predicate of every entry, so the set follows
        // everything those predicates watch. A set has no order: to list entries in registry
        // order, walk settingsEntries() and test each id against it.
        if (entry.isVisible(ref)) ids.insert(entry.id);
      }
      return ids;
    },
    Lifetime::autoDispose};

// Delegates to the function above and passes on its own Ref, so whatever that function watches
// becomes a dependency of this provider.
const Provider<QList<SettingsCategoryId>> settingsVisibleCategoriesProvider{
    QStringLiteral("settingsVisibleCategoriesProvider"), [](Ref &ref) { return visibleCategories(ref); },
    Lifetime::autoDispose};

// Starts as none, meaning no screen has asked for a category. The optional is needed because every
// enum value, account at zero included, is a real request.
const StateProvider<std::optional<SettingsCategoryId>> settingsFocusCategoryProvider{
    QStringLiteral("settingsFocusCategoryProvider"), [](Ref &) { return std::optional<SettingsCategoryId>(); }};

}  // namespace tavro
