/*
 * Turns the codes the server uses for device kinds, statuses and refusals into what the devices
 * screen shows: words in English or Bengali, an icon name and a pair of colours. The functions
 * hold no changing state, and a kind or status they do not know still comes out as something that
 * can be displayed.
 */
#include "tavrolinde_mobile/src/screens/device/device_labels.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

QString managedDeviceKindLabel(const QString &kind, bool bengali) {
  struct Label {
    const char *kind;
    QString en;
    QString bn;
  };
  // Built on the first call and kept, so later calls only search it. A kind added here gets its
  // words, but its icon and its place among the mintable kinds are decided separately below.
  static const Label labels[] = {
      {"desktop_pos", QStringLiteral("Desktop POS"), QStringLiteral("ডেস্কটপ POS")},
      {"web_pos", QStringLiteral("Web POS"), QStringLiteral("ওয়েব POS")},
      {"mobile_pos", QStringLiteral("Mobile POS"), QStringLiteral("মোবাইল POS")},
      {"mobile_pharmacist", QStringLiteral("Mobile pharmacist"), QStringLiteral("মোবাইল ফার্মাসিস্ট")},
      {"mobile_owner", QStringLiteral("Mobile owner"), QStringLiteral("মোবাইল মালিক")},
      {"tablet_pos", QStringLiteral("Tablet POS"), QStringLiteral("ট্যাবলেট POS")},
  };
  for (const Label &label : labels) {
    if (kind == QLatin1String(label.kind)) return bengali ? label.bn : label.en;
  }
  return kind;
}

// Phones are the fallback: mobile_pos, mobile_pharmacist, mobile_owner and an unknown kind all end
// at the last return.
QString managedDeviceKindIcon(const QString &kind) {
  if (kind == QLatin1String("desktop_pos")) return QStringLiteral("pc-display");
  if (kind == QLatin1String("web_pos")) return QStringLiteral("globe");
  if (kind == QLatin1String("tablet_pos")) return QStringLiteral("tablet");
  return QStringLiteral("phone");
}

// Returns a reference to a list that lives as long as the program, so callers may keep it.
// tablet_pos has a label and an icon but is not offered here.
const QStringList &mintableDeviceKinds() {
  static const QStringList kinds{QStringLiteral("desktop_pos"), QStringLiteral("web_pos"), QStringLiteral("mobile_pos"),
                                 QStringLiteral("mobile_pharmacist"), QStringLiteral("mobile_owner")};
  return kinds;
}

DeviceStatusLook deviceStatusLook(const QString &status, bool bengali) {
  if (status == QLatin1String("active")) {
    return {trEnBn(bengali, QStringLiteral("Active"), QStringLiteral("সক্রিয়")), ColorToken::success, ColorToken::successSubtle};
  }
  if (status == QLatin1String("revoked")) {
    return {trEnBn(bengali, QStringLiteral("Revoked"), QStringLiteral("বাতিল")), ColorToken::danger, ColorToken::dangerSubtle};
  }
  if (status == QLatin1String("repair_pending")) {
    return {trEnBn(bengali, QStringLiteral("Repair pending"), QStringLiteral("পুনঃ-জোড়া অপেক্ষমাণ")), ColorToken::warning,
            ColorToken::warningSubtle};
  }
  // An unknown status is shown as its raw code in neutral colours, without translation.
  return {status, ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// Tests the error's kind before its code, since the PIN codes count only for a PIN refusal. A PIN
// error with another code falls through both checks and shows the message it came with, whatever
// the language.
QString deviceActionErrorMessage(const DevicesError &error, bool bengali) {
  if (error.kind == DevicesErrorKind::pin) {
    // The second test is a prefix match, so a code that continues after pin_invalid gets the same
    // words.
    if (error.code == QLatin1String("invalid_pin") || error.code.startsWith(QLatin1String("pin_invalid"))) {
      return trEnBn(bengali, QStringLiteral("Manager PIN is wrong"), QStringLiteral("ম্যানেজার পিন ভুল"));
    }
    if (error.code == QLatin1String("pin_not_set")) {
      return trEnBn(bengali, QStringLiteral("Operator PIN not set — enroll in settings first"),
                    QStringLiteral("অপারেটর পিন সেট করা নেই — সেটিংসে যান"));
    }
  }
  if (error.kind == DevicesErrorKind::forbidden) {
    return trEnBn(bengali, QStringLiteral("You are not allowed to do this"), QStringLiteral("এই কাজের অনুমতি নেই"));
  }
  return error.message;
}

}  // namespace tavro
