#include "tavrolinde_mobile/src/state/sms_template_text.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <array>
#include <cstdint>

namespace tavro {

namespace sms_template_text_detail {

// The 128 positions of the GSM 03.38 default alphabet in order; position 0x1B is the escape to the extension
// table, which is not a character of its own and is left out.
constexpr char16_t kGsmBasic[] =
    u"@£$¥èéùìòÇ\nØø\rÅå"
    u"Δ_ΦΓΛΩΠΨΣΘΞ\x1b\u00c6\u00e6\u00df\u00c9"
    u" !\"#¤%&'()*+,-./"
    u"0123456789:;<=>?"
    u"¡ABCDEFGHIJKLMNO"
    u"PQRSTUVWXYZÄÖÑÜ§"
    u"¿abcdefghijklmno"
    u"pqrstuvwxyzäöñüà";
static_assert(sizeof(kGsmBasic) / sizeof(char16_t) == 129, "128 positions and the terminator");

constexpr char16_t kGsmExtension[] = u"^{}\\[~]|€";
constexpr char16_t kEuro = u'€';
// Every basic and extension character but the euro sign lies below this.
constexpr std::size_t kTableSize = 0x3B0;

// 0: outside the alphabet, 1: a basic character, 2: an extension character (escape + code).
struct GsmWeights {
  std::array<std::uint8_t, kTableSize> weight{};
  GsmWeights() {
    for (std::size_t i = 0; i < 128; ++i) {
      if (i != 0x1B) weight[kGsmBasic[i]] = 1;
    }
    for (const char16_t c : kGsmExtension) {
      if (c != 0 && c != kEuro) weight[c] = 2;
    }
  }
};

const GsmWeights &gsmWeights() {
  static const GsmWeights weights;
  return weights;
}

// Surrogate halves are never in the alphabet, so the first one switches the body to UCS-2 just as the
// whole code point would; walking code units gives the same answer as walking code points.
int gsmWeight(char16_t unit) {
  if (unit < kTableSize) return gsmWeights().weight[unit];
  return unit == kEuro ? 2 : 0;
}

int partsOf(int length, int single, int perPart) { return length <= single ? 1 : (length + perPart - 1) / perPart; }

}  // namespace sms_template_text_detail

SmsSegmentInfo smsSegmentInfo(const QString &body) {
  namespace d = sms_template_text_detail;
  if (body.isEmpty()) return {0, 0};
  int count = 0;
  for (const QChar c : body) {
    const int weight = d::gsmWeight(c.unicode());
    if (weight == 0) {
      const int length = int(body.size());
      return {length, d::partsOf(length, 70, 67)};
    }
    count += weight;
  }
  return {count, d::partsOf(count, 160, 153)};
}

QString effectiveBody(const QString &defaultBody, const std::optional<QString> &customBody, bool enabled) {
  if (enabled && customBody && !trimText(*customBody).isEmpty()) return *customBody;
  return defaultBody;
}

QString interpolatePreview(const QString &body, const QHash<QString, QString> &samples, const QStringList &placeholders) {
  // Explicit ASCII classes: a Unicode-aware \w would also take Bengali letters as a name.
  static const QRegularExpression pattern(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));
  if (!body.contains(QLatin1String("{{"))) return body;
  QString out;
  out.reserve(body.size());
  qsizetype copied = 0;
  QRegularExpressionMatchIterator matches = pattern.globalMatch(body);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    const QString name = match.captured(1);
    if (!placeholders.contains(name)) continue;
    out += QStringView(body).mid(copied, match.capturedStart() - copied);
    out += samples.value(name);
    copied = match.capturedEnd();
  }
  out += QStringView(body).mid(copied);
  return out;
}

QHash<QString, QString> smsPreviewSampleValuesFor(const QString &languageCode, bool isNonVirarozi) {
  if (languageCode == QLatin1String("en")) {
    return {{QStringLiteral("customer_name"), QStringLiteral("Rahima")},
            {QStringLiteral("virarozi_name"), isNonVirarozi ? QStringLiteral("Shapla Store") : QStringLiteral("Shapla Pharmacy")},
            {QStringLiteral("due_amount"), QStringLiteral("450")},
            {QStringLiteral("order_no"), QStringLiteral("1024")}};
  }
  if (languageCode == QLatin1String("bn")) {
    return {{QStringLiteral("customer_name"), QStringLiteral("রহিমা")},
            {QStringLiteral("virarozi_name"), isNonVirarozi ? QStringLiteral("শাপলা স্টোর") : QStringLiteral("শাপলা ফার্মেসি")},
            {QStringLiteral("due_amount"), QStringLiteral("৪৫০")},
            {QStringLiteral("order_no"), QStringLiteral("১০২৪")}};
  }
  return {};
}

}  // namespace tavro
