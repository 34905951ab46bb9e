#pragma once
// What a model edit did, for the command that asked for it to tell: whether it was done, and the
// messages the person reads, in the order they arose. Model code returns them instead of showing
// them; the command shows them (TellEditOutcome, views/kit/EditOutcomeMessages.h).

#include <string>
#include <utility>
#include <vector>

struct TEditOutcome {
  bool done = true;
  std::vector<std::string> messages;

  static TEditOutcome Refused(std::string message) {
    TEditOutcome outcome;
    outcome.Refuse(std::move(message));
    return outcome;
  }
  // A message to tell; the edit stays done.
  void Note(std::string message) { messages.push_back(std::move(message)); }
  // The edit was not done (the model is as it was), with the message that says why.
  void Refuse(std::string message) {
    done = false;
    messages.push_back(std::move(message));
  }
};
