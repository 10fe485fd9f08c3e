// The SMS credit page's reads and requests: the balance to watch, the top-up packs, a top-up's payment page
// and a test message. Each answers none without the active workspace, and then nothing is sent.
#pragma once

#include "tavrolinde_mobile/src/net/sms_credit_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The balance and the month's figures, as the server holds them.
const FutureProvider<SmsSummary> &smsCreditSummaryProvider();

QCoro::Task<std::optional<SmsCreditResult<QList<SmsTopupPack>>>> readSmsTopupPacks(ProviderContainer &container);
// The address of the payment page for the pack.
QCoro::Task<std::optional<SmsCreditResult<QString>>> startSmsTopup(ProviderContainer &container, QString packId);
QCoro::Task<std::optional<SmsCreditResult<SmsSendResult>>> sendTestSms(ProviderContainer &container, QString to, QString body);

}  // namespace tavro
