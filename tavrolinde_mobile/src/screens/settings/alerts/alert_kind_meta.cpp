/*
 * Describes alert kinds for the settings page: a constant table gives a known kind its icon, group
 * and texts in both languages, and small helpers name groups and channels and filter kinds by type
 * of business. kKinds is the source for both catalogue(), which hashes it for metaForKind(), and
 * catalogedAlertKinds(), which needs its order, as a QHash has none. Kinds and channels are
 * compared as exact, case-sensitive strings, and an unknown one passes through instead of failing.
 */
#include "tavrolinde_mobile/src/screens/settings/alerts/alert_kind_meta.h"

#include <QHash>

namespace tavro {

namespace alert_kind_meta_detail {

// Plain C strings allow the table to be constexpr. The rows are filled by position, so English and
// Bengali swapped by mistake would still compile.
struct KindRow {
  const char *kind;
  const char *icon;
  AlertGroup group;
  const char *labelEn;
  const char *labelBn;
  const char *descriptionEn;
  const char *descriptionBn;
};

// The order of the rows is the order catalogedAlertKinds() returns. A kind must appear once: with
// a duplicate the later row would win in the hash while the list would hold both. A new vehicle
// row also belongs in isVehicleKind().
constexpr KindRow kKinds[] = {
    {"stock_digest", "box-seam", AlertGroup::inventoryOps, "Nightly stock digest", "রাতের স্টক রিপোর্ট",
     "Low-stock and stockout summary every night", "প্রতি রাতে কম স্টক ও স্টক-আউটের সারসংক্ষেপ"},
    {"expiry_warning", "hourglass-split", AlertGroup::inventoryOps, "Expiry early warning", "মেয়াদ সতর্কতা",
     "Batches nearing their expiry date", "মেয়াদ শেষ হওয়ার কাছাকাছি ব্যাচ"},
    {"device_offline", "wifi-off", AlertGroup::inventoryOps, "Device offline", "ডিভাইস অফলাইন", "A POS device stopped syncing",
     "কোনো POS ডিভাইস সিংক বন্ধ করেছে"},
    {"shift_closed", "cash-stack", AlertGroup::inventoryOps, "Shift closed summary", "শিফট বন্ধ সারসংক্ষেপ",
     "Cash summary when a shift closes", "শিফট বন্ধ হলে ক্যাশ সারসংক্ষেপ"},
    {"domain_expiring", "globe", AlertGroup::inventoryOps, "Custom domain not connected", "কাস্টম ডোমেইন সংযুক্ত হয়নি",
     "A domain will be released unless DNS is finished", "DNS সম্পূর্ণ না করলে ডোমেইনটি সরিয়ে ফেলা হবে"},
    {"daily_digest", "graph-up", AlertGroup::salesStorefront, "Daily sales summary", "দৈনিক বিক্রয় সারসংক্ষেপ",
     "Yesterday's sales at a glance", "গতকালের বিক্রয় এক নজরে"},
    {"order_placed", "bag-check", AlertGroup::salesStorefront, "New online order", "নতুন অনলাইন অর্ডার",
     "A customer placed an online order", "গ্রাহক অনলাইনে অর্ডার করেছেন"},
    {"payment_received", "credit-card", AlertGroup::salesStorefront, "Online payment received", "অনলাইন পেমেন্ট গৃহীত",
     "An online payment was confirmed", "অনলাইন পেমেন্ট নিশ্চিত হয়েছে"},
    {"rx_uploaded", "file-medical", AlertGroup::salesStorefront, "New prescription uploaded", "নতুন প্রেসক্রিপশন আপলোড",
     "A customer uploaded a prescription", "গ্রাহক প্রেসক্রিপশন আপলোড করেছেন"},
    {"void_refund", "arrow-counterclockwise", AlertGroup::moneyRisk, "Large void/refund", "বড় ভয়েড/রিফান্ড",
     "A void or refund above the threshold", "সীমার বেশি ভয়েড বা রিফান্ড"},
    {"sms_credits_low", "chat-dots", AlertGroup::moneyRisk, "SMS credits low", "SMS ক্রেডিট কম", "SMS balance is running out",
     "SMS ব্যালেন্স শেষ হয়ে আসছে"},
    {"access_token_alert", "key", AlertGroup::moneyRisk, "Access token changes", "অ্যাক্সেস টোকেনের পরিবর্তন",
     "A token was created, or stopped working", "নতুন টোকেন তৈরি হলে বা কাজ বন্ধ করলে"},
    {"weekly_summary", "calendar-week", AlertGroup::summaries, "Weekly alert summary", "সাপ্তাহিক অ্যালার্ট সারসংক্ষেপ",
     "A weekly roll-up of all alerts", "সব অ্যালার্টের সাপ্তাহিক সারসংক্ষেপ"},
    {"access_token_digest", "shield-lock", AlertGroup::summaries, "Nightly access token report", "অ্যাক্সেস টোকেনের রাতের রিপোর্ট",
     "What your connected tools did today", "আপনার যুক্ত করা টুল আজ কী কী করেছে"},
    {"vehicle_lead_new", "person-plus", AlertGroup::vehicles, "New vehicle lead", "নতুন গাড়ির লিড",
     "A marketplace buyer lead with an offer", "মার্কেটপ্লেস থেকে ক্রেতার অফার"},
    {"vehicle_booking_new", "calendar-check", AlertGroup::vehicles, "New vehicle booking", "নতুন গাড়ির বুকিং",
     "A deposit-backed booking", "জমাসহ বুকিং"},
    {"test_drive_new", "car-front", AlertGroup::vehicles, "Test-drive request", "টেস্ট ড্রাইভের অনুরোধ",
     "A buyer requested a test drive", "ক্রেতা টেস্ট ড্রাইভ চেয়েছেন"},
    {"vehicle_doc_expiring", "file-earmark-text", AlertGroup::vehicles, "Vehicle documents expiring", "গাড়ির কাগজের মেয়াদ",
     "Tax tokens / fitness lapsing on the floor", "ট্যাক্স টোকেন / ফিটনেসের মেয়াদ শেষ হচ্ছে"},
};

constexpr const char *kGenericIcon = "bell";

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// C++ runs the initialiser of a local static once, even when several threads call.
const QHash<QString, AlertKindMeta> &catalogue() {
  static const QHash<QString, AlertKindMeta> table = [] {
    QHash<QString, AlertKindMeta> built;
    for (const KindRow &row : kKinds) {
      // Kinds and icon names are ASCII, for which Latin-1 is enough; the texts hold Bengali and
      // have to be read as UTF-8.
      built.insert(QString::fromLatin1(row.kind),
                   AlertKindMeta{QString::fromLatin1(row.icon), row.group, QString::fromUtf8(row.labelEn), QString::fromUtf8(row.labelBn),
                                 QString::fromUtf8(row.descriptionEn), QString::fromUtf8(row.descriptionBn)});
    }
    return built;
  }();
  return table;
}

// A list of its own, not derived from AlertGroup::vehicles; its four names match the rows in that
// group. A vehicle kind missing here would stay visible to businesses that are not motors.
bool isVehicleKind(const QString &kind) {
  return kind == QLatin1String("vehicle_lead_new") || kind == QLatin1String("vehicle_booking_new") ||
         kind == QLatin1String("test_drive_new") || kind == QLatin1String("vehicle_doc_expiring");
}

}  // namespace alert_kind_meta_detail

// Indexed by the enum's value, so the names have to follow its declaration order, from
// inventoryOps as 0 to other as 5. There is no range check: a new group needs an entry here and in
// alertGroupMeta(), and one in alertGroupsInOrder() to be listed.
QString alertGroupText(AlertGroup group) {
  static const char *const names[] = {"inventoryOps", "salesStorefront", "moneyRisk", "summaries", "vehicles", "other"};
  return QStringLiteral("AlertGroup.") + QString::fromLatin1(names[static_cast<int>(group)]);
}

const QList<AlertGroup> &alertGroupsInOrder() {
  static const QList<AlertGroup> order = {AlertGroup::inventoryOps, AlertGroup::salesStorefront, AlertGroup::moneyRisk,
                                          AlertGroup::summaries,    AlertGroup::vehicles,        AlertGroup::other};
  return order;
}

// Uses the same index as alertGroupText(), so entry 2 is the one for moneyRisk. The table is
// static, and callers may keep the reference.
const AlertGroupMeta &alertGroupMeta(AlertGroup group) {
  static const AlertGroupMeta table[] = {
      {QStringLiteral("box"), QStringLiteral("Inventory & operations"), QStringLiteral("ইনভেন্টরি ও পরিচালনা")},
      {QStringLiteral("shop"), QStringLiteral("Sales & website"), QStringLiteral("বিক্রয় ও ওয়েবসাইট")},
      {QStringLiteral("shield-exclamation"), QStringLiteral("Money & risk"), QStringLiteral("টাকা ও ঝুঁকি")},
      {QStringLiteral("list-check"), QStringLiteral("Summaries"), QStringLiteral("সারসংক্ষেপ")},
      {QStringLiteral("car-front-fill"), QStringLiteral("Vehicles"), QStringLiteral("যানবাহন")},
      {QStringLiteral("grid"), QStringLiteral("Other alerts"), QStringLiteral("অন্যান্য অ্যালার্ট")},
  };
  return table[static_cast<int>(group)];
}

// An unknown kind such as "new_kind" comes back with the bell icon, in the group other, with
// "new_kind" as its label in both languages and empty descriptions. The caller gets a copy either
// way.
AlertKindMeta metaForKind(const QString &kind) {
  const auto &table = alert_kind_meta_detail::catalogue();
  const auto found = table.constFind(kind);
  if (found != table.constEnd()) return *found;
  return AlertKindMeta{QString::fromLatin1(alert_kind_meta_detail::kGenericIcon), AlertGroup::other, kind, kind, QString(), QString()};
}

QStringList catalogedAlertKinds() {
  QStringList kinds;
  for (const auto &row : alert_kind_meta_detail::kKinds) kinds.append(QString::fromLatin1(row.kind));
  return kinds;
}

// Only "auto" is resolved: "telegram" when linked, "sms" when not. A named channel is returned as
// it is, so "telegram" stays "telegram" even without a link.
QString resolveDefaultChannel(const QString &defaultChannel, bool telegramLinked) {
  if (defaultChannel == QLatin1String("auto")) return telegramLinked ? QStringLiteral("telegram") : QStringLiteral("sms");
  return defaultChannel;
}

const QStringList &alertChannels() {
  static const QStringList channels = {QStringLiteral("off"), QStringLiteral("telegram"), QStringLiteral("sms"), QStringLiteral("both")};
  return channels;
}

QString alertChannelLabel(bool bn, const QString &channel) {
  if (channel == QLatin1String("off")) return bn ? QStringLiteral("বন্ধ") : QStringLiteral("Off");
  if (channel == QLatin1String("telegram")) return bn ? QStringLiteral("টেলিগ্রাম") : QStringLiteral("Telegram");
  if (channel == QLatin1String("sms")) return QStringLiteral("SMS");
  if (channel == QLatin1String("both")) return bn ? QStringLiteral("উভয়") : QStringLiteral("Both");
  // A channel without a label, such as "auto", is shown by its raw name.
  return channel;
}

// The three tests are independent and the order of the input is kept. With nonPharmacy true and
// hasExpiry and motors false, the list stock_digest, rx_uploaded, expiry_warning, test_drive_new
// becomes just stock_digest. Kinds outside the catalogue pass.
QList<AlertPref> alertKindsForVertical(const QList<AlertPref> &kinds, bool nonPharmacy, bool hasExpiry, bool motors) {
  QList<AlertPref> kept;
  for (const AlertPref &pref : kinds) {
    if (nonPharmacy && pref.kind == QLatin1String("rx_uploaded")) continue;
    if (!hasExpiry && pref.kind == QLatin1String("expiry_warning")) continue;
    if (!motors && alert_kind_meta_detail::isVehicleKind(pref.kind)) continue;
    kept.append(pref);
  }
  return kept;
}

}  // namespace tavro
