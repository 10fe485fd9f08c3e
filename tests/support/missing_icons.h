// The tests' message handler fails a test whose page asks for an icon the bundled set does not hold. A test
// that asks for a missing name on purpose (the lookup's own test) holds this for as long as it does.
#pragma once

namespace tavro::test {

class AllowMissingIcons {
 public:
  AllowMissingIcons() { ++allowed(); }
  ~AllowMissingIcons() { --allowed(); }
  AllowMissingIcons(const AllowMissingIcons &) = delete;
  AllowMissingIcons &operator=(const AllowMissingIcons &) = delete;

  static bool active() { return allowed() > 0; }

 private:
  static int &allowed() {
    static int count = 0;
    return count;
  }
};

}  // namespace tavro::test
