#pragma once
// The marks of a project open in running programs, so that another program opening it can ask the
// person first: each program that has the project open (and may save it) keeps a hidden file of
// its own beside the project (platform/SideFiles.h), made new for it, with a line saying who holds
// it, and holds an exclusive advisory lock on it for as long as the project stays open there. A
// program that dies lets go of the lock; its mark file is removed by the next program that looks
// at the project's marks. A program that opens the project while another has it open knows of
// every one of them, the first holder gone or not.

#include <string>
#include <vector>

namespace platform {

class OpenMark {
 public:
  // Makes this program's mark of the project and reads the marks of the other programs that have
  // it open, removing those no running program holds.
  explicit OpenMark(const std::string& projectPath);
  // Removes this program's mark file when it still stands as made, and lets go.
  ~OpenMark();
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;

  // Whether this program holds a mark of the project (none in a folder that cannot be written
  // into, where the project cannot be saved either).
  bool Held() const { return fd_ >= 0; }
  // Whether another running program has the project open.
  bool HeldElsewhere() const { return !holders_.empty(); }
  // The lines of the programs holding it elsewhere ("пользователь …, компьютер …, процесс …"), as
  // far as they could be read, joined by "; ".
  std::string Holder() const;

 private:
  void ReadOtherMarks(const std::string& projectPath);
  void Make(const std::string& projectPath);
  std::string path_;
  std::string written_;
  std::vector<std::string> holders_;
  int fd_ = -1;
};

}  // namespace platform
