#pragma once
// The window tests' processes end with their main thread alone. LeakSanitizer stops every thread
// of the process for its check after the program's statics are gone, and a thread still ending
// then (one of Qt's: a QThread's wait returns before the system has ended the thread; a task
// worker; a thread of the OpenGL driver) can make the check itself fail ("Tracer caught signal
// 11"), though every test passed.

namespace testsupport {

// Called first in main. At the process's exit, after the statics the run made are gone (the
// display's connection and its D-Bus thread with them) and before the leak check, the process
// waits for the threads still ending; one that runs on fails the process, named.
void EndThreadsBeforeTheLeakCheck();
// Ends the task workers: after the tests, before main returns. Qt's pooled threads are ended by
// the main (DisplayTestMain.h), which knows Qt.
void EndTaskWorkers();

}  // namespace testsupport
