// The records a custom hostname's last check asked the shop to publish by hand: the ownership TXT record and
// the SSL validation records (TXT or HTTP), each value with its own copy button. Most shops never need them:
// the CNAME of the steps above is enough.
#pragma once

#include "tavrolinde_mobile/src/state/custom_domains.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

using DomainCopyAction = std::function<void(const QString &)>;

// A value as selectable plain text and a compact copy button beside it ("domain-copy" + `keySuffix`), which
// hands the value to `copy`; no button without an action. `maxWidth` 0: as wide as the row.
QWidget *domainCopyableValue(const QString &value, const DomainCopyAction &copy, const QString &keySuffix, int maxWidth,
                             const QString &tooltip, QWidget *parent);

// Whether `validation` holds anything DomainValidationRecords shows besides the stub note.
bool domainValidationHasRecords(const std::optional<DomainValidation> &validation);

}  // namespace tavro
