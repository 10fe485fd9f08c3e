// The temporary folder of one test process. Every QTemporaryDir and QTemporaryFile the process makes, and
// those of every program it starts (they inherit TMPDIR), lie in it, and it goes when the process ends. A
// child the tests kill as a power cut would (SIGKILL: no destructor runs) leaves its folders in there rather
// than in the machine's temporary folder, and its parent's end takes them away; so does a folder a test left
// without write permission. Only a process killed itself leaves its one folder behind.
#pragma once

#include <QString>

namespace tavro::test {

class RunTempFolder {
 public:
  // Makes the folder ("TavrolindeTestRun-XXXXXX") inside the temporary folder the process was started with,
  // points TMPDIR at it and removes it at exit, also when a test ends the process with exit(). False when it
  // cannot be made.
  static bool enter();
  // The folder; empty before enter().
  static QString path();
  // The temporary folder the process was started with.
  static QString outer();
  // Removes the folder and everything in it now and points TMPDIR back. False when something of it stays.
  static bool leave();
};

}  // namespace tavro::test
