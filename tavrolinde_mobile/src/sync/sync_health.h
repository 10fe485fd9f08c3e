// How the outbox drain tells the interface about its results, in one include for the sync and its tests: the
// rejection events and the reason text of a rejected row (outbox_rejections.h), the change counter and the
// "operator credentials refused" flag (sync_flags.h), the failed-row count and the banner (failed_changes.h).
#pragma once

#include "tavrolinde_mobile/src/state/failed_changes.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
