// The text rules of the SMS template editor: how long a message is and into how many parts the network
// splits it, which wording is actually sent, and the live preview with sample details. All pure functions.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct SmsSegmentInfo {
  int characters = 0;
  int segments = 0;

  bool operator==(const SmsSegmentInfo &) const = default;
};

// The length and the number of parts of `body`. A body made only of the GSM 7-bit default alphabet counts
// each basic character once and each of the nine extension characters "^{}\[~]|€" twice: one part up to
// 160, else ceil(count / 153). Any other character makes the whole body UCS-2: its UTF-16 length, one part
// up to 70, else ceil(length / 67). An empty body is 0 characters in 0 parts.
SmsSegmentInfo smsSegmentInfo(const QString &body);

// The custom body when it is switched on and not blank (sent untrimmed); otherwise the default body.
QString effectiveBody(const QString &defaultBody, const std::optional<QString> &customBody, bool enabled);

// Every "{{name}}" (ASCII letters, digits and underscores, no spaces) whose name is one of the template's
// placeholders becomes its sample value, or nothing when the samples have none; other text, and names the
// template does not list, stay as written.
QString interpolatePreview(const QString &body, const QHash<QString, QString> &samples, const QStringList &placeholders);

// Sample details for the preview in "en" or "bn"; empty for any other language. Outside pharmacies the
// shop's name ends in "Store" / "স্টোর".
QHash<QString, QString> smsPreviewSampleValuesFor(const QString &languageCode, bool isNonVirarozi);

}  // namespace tavro
