#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Generous: a loaded machine starts an X server in seconds, not in the usual tenth of one.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kEndLimit = std::chrono::seconds(10);
// The virtual screen: the size the windows of the tests are laid out for.
constexpr const char* kScreen = "1280x1024x24";

// A file in memory the started programs write their messages to, read when they fail.
int MakeLog(const char* name) { return ::memfd_create(name, MFD_CLOEXEC); }

std::string ReadLog(int log) {
  std::string text;
  if (log < 0) return text;
  char buffer[4096];
  ssize_t got = 0;
  std::size_t offset = 0;
  while ((got = ::pread(log, buffer, sizeof buffer, static_cast<off_t>(offset))) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    offset += static_cast<std::size_t>(got);
  }
  return text;
}

// Starts the program with the arguments, its output into log, its descriptor keep (if any) passed
// on as descriptor 3; the program gets SIGTERM when this process ends. -1 when fork fails.
pid_t Spawn(const std::vector<std::string>& command, int log, int keep) {
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child != 0) return child;
  // The child: only async-signal-safe calls from here on.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);  // the parent ended before the signal was asked for
  ::setpgid(0, 0);  // a terminal's Ctrl+C reaches the test, which ends these in turn
  const int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0) ::dup2(null, 0);
  if (log >= 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
  }
  if (keep >= 0) {
    if (keep == 3)
      ::fcntl(3, F_SETFD, 0);
    else
      ::dup2(keep, 3);
  }
  ::close_range(keep >= 0 ? 4 : 3, ~0U, 0);
  std::vector<char*> args;
  for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Ends a started process: SIGTERM, then SIGKILL when it does not go within the limit.
void End(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto limit = Clock::now() + kEndLimit;
  while (Clock::now() < limit) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

bool Exited(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }

// Reads the display number the server writes once it takes connections; -1 when it ends or the
// limit passes first.
int ReadDisplayNumber(int from) {
  std::string text;
  const auto limit = Clock::now() + kStartLimit;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0) return -1;
    pollfd wait{from, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left)) <= 0) return -1;
    char buffer[32];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0) return -1;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return std::atoi(text.c_str());
}

// True once a window manager has put its check window on the root window of the display.
bool ManagerStands(const std::string& display) {
  const std::string command = "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return false;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
  ::pclose(out);
  return text.find("window id #") != std::string::npos;
}

// The window's parent; none when the window or the server is gone.
xcb_window_t ParentOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (tree == nullptr) return XCB_WINDOW_NONE;
  const xcb_window_t parent = tree->parent;
  std::free(tree);
  return parent;
}

// True once the window manager frames a window shown on the display. Its check window stands
// before it handles the requests of the programs: a window shown in between stayed unframed and
// unmapped now and then, the test's first window among them. The probe is shown again until the
// manager takes it.
bool ManagerFramesWindows(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t probe = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 16, 16, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  bool framed = false;
  const auto limit = Clock::now() + kStartLimit;
  while (!framed && Clock::now() < limit) {
    xcb_map_window(connection, probe);
    xcb_flush(connection);
    const auto askAgain = Clock::now() + std::chrono::milliseconds(500);
    while (!framed && Clock::now() < askAgain) {
      const xcb_window_t parent = ParentOf(connection, probe);
      if (parent == XCB_WINDOW_NONE) break;
      framed = parent != screen->root;
      if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!framed) xcb_unmap_window(connection, probe);
  }
  xcb_destroy_window(connection, probe);
  xcb_flush(connection);
  xcb_disconnect(connection);
  return framed;
}

}  // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(WindowManager manager, std::string& failure) {
  std::unique_ptr<PrivateDisplay> display(new PrivateDisplay);
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    failure = "no pipe for the X server's display number";
    return nullptr;
  }
  const int serverLog = MakeLog("Xvfb");
  display->server_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", kScreen, "-nolisten", "tcp", "-noreset"},
                           serverLog, ready[1]);
  ::close(ready[1]);
  const int number = display->server_ > 0 ? ReadDisplayNumber(ready[0]) : -1;
  ::close(ready[0]);
  if (number < 0) {
    failure = "the virtual X server (Xvfb) did not start: " + ReadLog(serverLog);
    if (serverLog >= 0) ::close(serverLog);
    return nullptr;  // the destructor ends what was started
  }
  if (serverLog >= 0) ::close(serverLog);
  display->name_ = ":" + std::to_string(number);
  ::setenv("DISPLAY", display->name_.c_str(), 1);

  if (manager == WindowManager::Openbox) {
    const int managerLog = MakeLog("openbox");
    display->manager_ = Spawn({"openbox", "--sm-disable"}, managerLog, -1);
    const auto limit = Clock::now() + kStartLimit;
    bool stands = false;
    while (display->manager_ > 0 && Clock::now() < limit) {
      if ((stands = ManagerStands(display->name_))) break;
      if (Exited(display->manager_)) {
        display->manager_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (stands && !ManagerFramesWindows(display->name_)) {
      failure = "the window manager (openbox) on " + display->name_ + " frames no window: " + ReadLog(managerLog);
      if (managerLog >= 0) ::close(managerLog);
      return nullptr;
    }
    if (!stands) {
      failure = "the window manager (openbox) did not start on " + display->name_ + ": " + ReadLog(managerLog);
      if (managerLog >= 0) ::close(managerLog);
      return nullptr;
    }
    if (managerLog >= 0) ::close(managerLog);
  }
  return display;
}

bool PrivateDisplay::InAFrame(unsigned long window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  bool framed = false;
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t parent = ParentOf(connection, static_cast<xcb_window_t>(window));
    framed = parent != XCB_WINDOW_NONE && parent != root;
  }
  xcb_disconnect(connection);
  return framed;
}

PrivateDisplay::~PrivateDisplay() {
  End(manager_);
  End(server_);
}

}  // namespace testsupport
