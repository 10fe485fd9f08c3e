// The landing page ("/home/today"): the shop's day at a glance for the chosen branch. One scrolling column
// over the decorative background: the header, the catalogue banner, the quick actions, the key figures, the
// money of the day, the top sellers and the top cashiers. It only reads; the branch choice and a tile's
// inventory filter are all it writes. F5 and the header's refresh fetch the figures again.
#pragma once

#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace tavro {

// The failure panel of the key figures ("today-metrics-error"): the error's text, support advice where it
// helps, and "Sign in again", "Retry" or nothing as the error calls for.
QWidget *todayMetricsErrorPanel(std::exception_ptr error, bool bengali, std::function<void()> retry,
                                std::function<void()> signIn, QWidget *parent);

}  // namespace tavro
