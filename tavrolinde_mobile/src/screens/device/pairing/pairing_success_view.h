// The end of a pairing: a check mark that scales in once, what was paired where, the device's rows, and
// the ways on (to the sign-in, or pairing another device).
#pragma once

class QObject;
class QVariantAnimation;

namespace tavro {

// The pairing screen's entrance and the success view's check mark run the same 420 ms course; started
// forward by their owner once and released with it.
QVariantAnimation *makePairingAnimation(QObject *owner);

}  // namespace tavro
