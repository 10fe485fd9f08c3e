#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"

#include "tavrolinde_mobile/src/state/device_pairing.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Entries are filled by position: id, English and Bengali label, English and Bengali
// description, icon name.
const QList<DeviceKindInfo> &deviceKindInfos() {
  static const QList<DeviceKindInfo> infos{
      {QStringLiteral("desktop_pos"), QStringLiteral("Desktop POS"), QStringLiteral("ডেস্কটপ POS"),
       QStringLiteral("Counter Mac or Windows PC for sales and inventory."),
       QStringLiteral("বিক্রয় ও ইনভেন্টরির জন্য কাউন্টার ম্যাক বা উইন্ডোজ পিসি।"), QStringLiteral("shop-window")},
      {QStringLiteral("mobile_owner"), QStringLiteral("Mobile owner"), QStringLiteral("মোবাইল ওনার"),
       QStringLiteral("Full owner access on a phone, per workspace permissions."),
       QStringLiteral("ফোনে সম্পূর্ণ ওনার অ্যাক্সেস, ওয়ার্কস্পেস অনুমতি অনুযায়ী।"), QStringLiteral("person-badge")},
      {QStringLiteral("mobile_pos"), QStringLiteral("Mobile POS"), QStringLiteral("মোবাইল POS"),
       QStringLiteral("Ring up sales and take payments on a phone."), QStringLiteral("ফোনে বিক্রয় ও পেমেন্ট গ্রহণ করুন।"),
       QStringLiteral("phone")},
      {QStringLiteral("mobile_pharmacist"), QStringLiteral("Mobile pharmacist"), QStringLiteral("মোবাইল ফার্মাসিস্ট"),
       QStringLiteral("Dispensing and prescription checks on a phone."), QStringLiteral("ফোনে ওষুধ বিতরণ ও প্রেসক্রিপশন যাচাই।"),
       QStringLiteral("capsule")},
      {QStringLiteral("web_pos"), QStringLiteral("Web POS"), QStringLiteral("ওয়েব POS"),
       QStringLiteral("Browser-based POS terminal, no install."), QStringLiteral("ব্রাউজার-ভিত্তিক POS টার্মিনাল, ইনস্টল ছাড়াই।"),
       QStringLiteral("globe")},
      {QStringLiteral("tablet_pos"), QStringLiteral("Tablet POS"), QStringLiteral("ট্যাবলেট POS"),
       QStringLiteral("POS and inventory on an iPad or Android tablet."),
       QStringLiteral("আইপ্যাড বা অ্যান্ড্রয়েড ট্যাবলেটে POS ও ইনভেন্টরি।"), QStringLiteral("phone-fill")},
  };
  return infos;
}

// Matches the id exactly, including case. An unknown id such as "kiosk" comes back as its own
// label in both languages, with empty descriptions and a question mark icon. Returning by value
// lets that entry be made on the spot.
DeviceKindInfo deviceKindInfo(const QString &kind) {
  for (const DeviceKindInfo &info : deviceKindInfos()) {
    if (info.kind == kind) return info;
  }
  return DeviceKindInfo{kind, kind, kind, QString(), QString(), QStringLiteral("question-circle")};
}

QString deviceKindLabel(const QString &kind, bool bengali) {
  const DeviceKindInfo info = deviceKindInfo(kind);
  return bengali ? info.labelBn : info.labelEn;
}

// The tablet flag counts only for ios and android: "macos" gives macOS either way, while "ios"
// gives iPad or iPhone. Names must be lower case; other text, including an empty one, falls
// through to the last line.
QString platformLabel(const QString &osFamily, bool tablet) {
  if (osFamily == QLatin1String("macos")) return QStringLiteral("macOS");
  if (osFamily == QLatin1String("windows")) return QStringLiteral("Windows");
  if (osFamily == QLatin1String("linux")) return QStringLiteral("Linux");
  if (osFamily == QLatin1String("web")) return QStringLiteral("Web");
  if (osFamily == QLatin1String("ios")) return tablet ? QStringLiteral("iPad") : QStringLiteral("iPhone");
  if (osFamily == QLatin1String("android")) return tablet ? QStringLiteral("Android tablet") : QStringLiteral("Android");
  return QStringLiteral("This device");
}

// For example, "android" with the tablet flag gives tablet_pos and without it mobile_owner. An
// unknown system also gives mobile_owner, even with the flag set.
QString defaultDeviceKindFor(const QString &osFamily, bool tablet) {
  if (osFamily == QLatin1String("macos") || osFamily == QLatin1String("windows") || osFamily == QLatin1String("linux")) {
    return QStringLiteral("desktop_pos");
  }
  if (osFamily == QLatin1String("web")) return QStringLiteral("web_pos");
  if ((osFamily == QLatin1String("ios") || osFamily == QLatin1String("android")) && tablet) {
    return QStringLiteral("tablet_pos");
  }
  return QStringLiteral("mobile_owner");
}

// Judges the trimmed text, so a token pasted with spaces around it can still be valid and blanks
// alone count as empty. Any other text that fails the check is incomplete, whatever the reason.
// The caller's string keeps its spaces.
TokenFormatStatus tokenFormatStatusOf(const QString &token) {
  const QString trimmed = trimText(token);
  if (trimmed.isEmpty()) return TokenFormatStatus::empty;
  return isValidPairToken(trimmed) ? TokenFormatStatus::valid : TokenFormatStatus::incomplete;
}

}  // namespace tavro
