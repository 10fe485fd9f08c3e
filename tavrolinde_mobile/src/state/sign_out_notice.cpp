/*
 * Works out how many of the active workspace's outbox records are still unsent and words that
 * number for the person signing out. The two functions share no state: the caller takes the count
 * from the first and hands it to the second, whose empty text means there is nothing to tell.
 */
#include "tavrolinde_mobile/src/state/sign_out_notice.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"

#include <exception>

namespace tavro {

qint64 unsentRecordsAtSignOut(ProviderContainer &container) {
  const std::optional<QString> slug = currentWorkspaceSlug(container);
  if (!slug) return 0;
  try {
    // Counts for the slug read above alone, so records queued under another workspace on this
    // device are not in the number.
    return container.read(outboxWriterProvider)->unsentRecordCount(*slug);
  } catch (const std::exception &) {
    // No database open: nothing can be queued either.
    return 0;
  }
}

QString unsentWorkAtSignOutText(qint64 records, bool bengali) {
  if (records <= 0) return {};
  if (bengali) {
    // The number becomes text before toBnDigits sees it, so %1 receives finished digits and not a
    // number for Qt to format.
    const QString count = toBnDigits(QString::number(records));
    return records == 1
               ? QStringLiteral("%1টি রেকর্ড এখনো সার্ভারে পৌঁছায়নি। এটি এই ডিভাইসে থাকবে, আর কেউ এখানে অনলাইনে সাইন ইন "
                                "করলে যিনি করেছেন তাঁর নামেই পাঠানো হবে।")
                     .arg(count)
               : QStringLiteral("%1টি রেকর্ড এখনো সার্ভারে পৌঁছায়নি। এগুলো এই ডিভাইসে থাকবে, আর কেউ এখানে অনলাইনে সাইন ইন "
                                "করলে যাঁরা করেছেন তাঁদের নামেই পাঠানো হবে।")
                     .arg(count);
  }
  // The singular sentence has its 1 written out and takes no argument; arg belongs to the plural
  // branch alone. With 3 records the plural gives "3 records have not reached the server yet."
  return records == 1 ? QStringLiteral("1 record has not reached the server yet. It stays on this device and is sent as "
                                       "the work of whoever made it when someone signs in here online.")
                      : QStringLiteral("%1 records have not reached the server yet. They stay on this device and are sent "
                                       "as the work of whoever made them when someone signs in here online.")
                            .arg(records);
}

}  // namespace tavro
