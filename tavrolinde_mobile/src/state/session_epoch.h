// Counts the sessions begun in this process. A refusal the API client could not heal is told to the session
// state on a later turn of the event loop; when a session began in between (the cashier signed in while a
// request sent without a token was being refused), the refusal concerned the session before and is dropped.
#pragma once

#include <QtGlobal>

namespace tavro {

inline quint64 &sessionEpochCounter() {
  static quint64 epoch = 0;
  return epoch;
}

// The number of sessions begun so far.
inline quint64 sessionEpoch() { return sessionEpochCounter(); }

// A session began: refusals raised before now no longer concern the session state.
inline void beginSessionEpoch() { ++sessionEpochCounter(); }

}  // namespace tavro
