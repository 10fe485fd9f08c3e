// The top of the landing page: who is signed in, the shop's name and today's date, where the figures come
// from (live, cached on the device or sample), help and refresh; then the greeting, the branch switcher and
// whether a shift is open. Below it, the quick actions.
#pragma once

#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include <QString>

namespace tavro {

// "Welcome back, " and the name; without a name (or with a base role's code, "owner", for one) "Good morning"
// before 12, "Good afternoon" to 16, "Good evening" from 17 (the device's local hour).
QString todayGreeting(int localHour, const QString &name, bool bengali);
// The first letter as the user sees it (one grapheme) of the name, else of the e-mail, else of the brand;
// upper-cased.
QString todayAvatarLetter(const QString &name, const QString &email, const QString &brand);
// Sample figures: mock (the configuration is passed for the callers, not read); figures from the device: cached; else online. Values
// still loading or failed count as neither.
ConnectionStatus todayConnectionStatus(const AsyncValue<SiteConfig> &config, const AsyncValue<TodayMetrics> &metrics);
// The loaded configuration's business name (the brand when it is blank); the brand while it loads or when
// it failed.
QString todayTitle(const AsyncValue<SiteConfig> &config, const QString &brand);

}  // namespace tavro
