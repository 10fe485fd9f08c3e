// Proving a buyback seller's (or nominee's) mobile number: the dialog asks for a code as soon as it opens,
// takes the six digits the seller reads out, checks them and closes with the moment of verification. It
// follows the server's resend rules with a live countdown and words every failure in English or Bengali.
#pragma once

#include "tavrolinde_mobile/src/state/trade_in_phone_otp.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class Clock;
class TimerFactory;

// Opens the dialog for `phone` when it reads as a Bangladesh mobile number (nothing happens otherwise) and
// waits for it: the verification time in epoch seconds, or none when it was cancelled or dismissed.
QCoro::Task<std::optional<qint64>> showPhoneOtpDialog(QWidget *context, TradeInPhoneProof proof, QString phone,
                                                      const Clock &clock, TimerFactory &timers);

}  // namespace tavro
