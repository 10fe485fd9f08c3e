// What a lower floor needs and only an upper floor knows (the active workspace's client for the HTTP clients,
// the drain's wake-up for the outbox writer, the route table for the router, ...): the lower floor owns a
// hook of that value and a setter, and the composition root (wireFloors()) sets it once at start. One hook per
// type of value, made on first use, so that neither setting nor reading it depends on the order in which the
// program's statics are made.
#pragma once

#include <stdexcept>
#include <utility>

namespace tavro {

template <class Value>
class FloorHook {
 public:
  static void set(Value value) { slot() = std::move(value); }

  // The value set; reading it before it is set is a programming fault, thrown with `fault` as its message.
  static const Value &wired(const char *fault) {
    const Value &value = slot();
    if (!value) throw std::logic_error(fault);
    return value;
  }
  // The value set, or an empty one where setting it is optional.
  static const Value &held() { return slot(); }

 private:
  static Value &slot() {
    static Value value;
    return value;
  }
};

}  // namespace tavro
