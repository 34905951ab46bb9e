#pragma once
// The feedback a test hands a calculation or a report: ThePerson, the person's desk as the
// program's commands hand it (without a long work of its own), showing its progress, telling and
// asking through the platform's services the test installed (a scripted person, or the headless
// default); TellingInto, which writes each message it is told into the test's list.

#include <string>
#include <vector>

#include "platform/Feedback.h"

namespace testsupport {

inline platform::DeskFeedback& ThePerson() {
  static platform::DeskFeedback person;
  return person;
}

// A feedback of the kind Base (with nobody at the desk unless told otherwise) that writes each
// message it is told into the test's list instead of telling it.
template <class Base = platform::HeadlessFeedback>
class TellingInto final : public Base {
 public:
  explicit TellingInto(std::vector<std::string>& told) : told_(told) {}
  void Tell(const std::string& message) override { told_.push_back(message); }

 private:
  std::vector<std::string>& told_;
};

}  // namespace testsupport
