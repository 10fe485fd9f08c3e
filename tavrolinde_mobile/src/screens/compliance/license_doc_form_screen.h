// A licence document added ("/home/compliance/licenses/new") or edited ("/home/compliance/licenses/<id>/edit"):
// its type, branch, title, number, issue and expiry days, note and an optional scan (a photo or a PDF of at
// most 8 MB). Saving asks no PIN; on success the vault's state is bumped so that the list, the feed and the
// document's page reload.
//
// An edit fills the form once from the document and never again, so a reload cannot overwrite what is being
// typed. Until that fill Save stays disabled: every save sends all fields, and a form left blank by a failed
// load would overwrite the stored type, dates and note with blanks.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"

namespace tavro {

// The largest scan the form takes: 8 MiB.
inline constexpr qint64 kLicenseScanMaxBytes = 8LL * 1024 * 1024;

}  // namespace tavro
