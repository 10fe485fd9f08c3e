// The six device kinds as the pairing views show them, platform names, and the kind a new device of a
// platform starts with.
#pragma once

#include <QList>
#include <QString>

namespace tavro {

struct DeviceKindInfo {
  QString kind;
  QString labelEn;
  QString labelBn;
  QString descriptionEn;
  QString descriptionBn;
  QString icon;  // a bundled icon name
};

// The six kinds in their display order.
const QList<DeviceKindInfo> &deviceKindInfos();
// An unknown kind gets a record whose labels are the kind itself and whose descriptions are empty.
DeviceKindInfo deviceKindInfo(const QString &kind);
QString deviceKindLabel(const QString &kind, bool bengali);

QString platformLabel(const QString &osFamily, bool tablet);
QString defaultDeviceKindFor(const QString &osFamily, bool tablet);

enum class TokenFormatStatus { empty, incomplete, valid };
// From the token text trimmed of white space.
TokenFormatStatus tokenFormatStatusOf(const QString &token);

}  // namespace tavro
