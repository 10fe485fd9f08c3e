// Documents nested to a chosen depth, for the readers of outside input that refuse one nested past their cap.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro::test {

// A hundred thousand levels: a live-channel frame of them stays under the channel's size cap, and copying or
// walking a value that deep overflows the stack.
inline constexpr int kFarTooDeep = 100000;

// `depth` JSON arrays, one inside the other, with `inner` in the innermost.
inline QByteArray nestedJsonArrays(int depth, const QByteArray &inner = {}) {
  return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

inline QString nestedJsonArraysText(int depth, const QByteArray &inner = {}) {
  return QString::fromLatin1(nestedJsonArrays(depth, inner));
}

}  // namespace tavro::test
