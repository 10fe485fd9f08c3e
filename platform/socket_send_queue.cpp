/*
 * Asks the Linux kernel for a socket's send queue through SIOCOUTQ; a negative descriptor or
 * failed call gives none, not 0.
 */
#include "platform/socket_send_queue.h"

#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace tavro {

std::optional<qint64> unsentSocketBytes(qintptr descriptor) {
#if defined(__linux__)
  if (descriptor < 0) return std::nullopt;
  int queued = 0;
  if (::ioctl(static_cast<int>(descriptor), SIOCOUTQ, &queued) != 0) return std::nullopt;
  return queued;
#else
  (void)descriptor;
  return std::nullopt;
#endif
}

}  // namespace tavro
