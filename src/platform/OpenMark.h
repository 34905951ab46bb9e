#pragma once
// The mark of a project open in a running program, so that another program opening it can ask the
// person first: a hidden file beside the project (platform/SideFiles.h) on which the program that
// opened the project holds an exclusive advisory lock for as long as the project stays open, with
// a line saying who holds it. A program that dies lets go of the lock; its mark file is taken
// over by the next program that opens the project.

#include <string>

namespace platform {

class OpenMark {
 public:
  // Tries once, without waiting, to take the mark of the project.
  explicit OpenMark(const std::string& projectPath);
  // Removes the mark file when it is held and still the one written, and lets go.
  ~OpenMark();
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;

  // Whether this program holds the mark.
  bool Held() const { return fd_ >= 0; }
  // Whether another program holds it: the project is open there.
  bool HeldElsewhere() const { return elsewhere_; }
  // The line of the program holding it elsewhere ("пользователь …, компьютер …, процесс …"), as
  // far as it could be read.
  const std::string& Holder() const { return holder_; }

 private:
  std::string path_;
  std::string written_;
  std::string holder_;
  int fd_ = -1;
  bool elsewhere_ = false;
};

}  // namespace platform
