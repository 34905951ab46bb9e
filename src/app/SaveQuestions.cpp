/*
 * Turns hazards into a question and the person's answer into a choice. AskBeforeReplacing builds
 * its text from ReplaceReasons; the three-button questions give Yes and No a meaning of their own,
 * spelled out in the question text, and end as Cancel otherwise.
 */
#include "app/SaveQuestions.h"

#include "platform/UserInteraction.h"
#include "project/ReplaceHazards.h"
#include "world/Architect.h"

std::string ReplaceReasons(const TReplaceHazards& hazards) {
  std::string reasons;
  const auto add = [&](bool applies, const char* reason) {
    if (!applies) return;
    // The separator goes before each reason but the first, so one reason stands alone and the
    // caller can close the list with a full stop.
    if (!reasons.empty()) reasons += ";\n\r";
    reasons += std::string("— ") + reason;
  };
  add(hazards.readOnly, kReadOnlyReason);
  add(hazards.changedOnDisk, kChangedOnDiskReason);
  add(hazards.readWithLosses, kReadWithLossesReason);
  return reasons;
}

TReplaceChoice AskBeforeReplacing(const TWorld& world, const TReplaceHazards& hazards) {
  if (!hazards.Any()) return TReplaceChoice::Replace;
  const std::string question =
      kReplaceQuestionStart + world.FileName + "\n\r" + ReplaceReasons(hazards) + ".\n\r\n\r";
  // Checked before the other hazards, so a read-only project is not offered replacement whatever
  // else applies; a refusal here means Cancel.
  if (hazards.readOnly)
    return platform::AskYes(question + kSaveAsOnly) ? TReplaceChoice::SaveAs : TReplaceChoice::Cancel;
  switch (platform::UI().AskYesNoCancel(question + kReplaceChoices)) {
    case platform::Answer::Yes:
      return TReplaceChoice::SaveAs;
    // No is the button that replaces the file, as kReplaceChoices tells the person; the text and
    // these cases must change together.
    case platform::Answer::No:
      return TReplaceChoice::Replace;
    case platform::Answer::Cancel:
      break;
  }
  return TReplaceChoice::Cancel;
}

TOpenChoice AskOpeningProjectOpenElsewhere(const std::string& fileName, const std::string& holder) {
  std::string question = kOpenElsewhereStart + fileName + "\n\r";
  if (!holder.empty()) question += "(" + holder + ")\n\r";
  switch (platform::UI().AskYesNoCancel(question + "\n\r" + kOpenChoices)) {
    case platform::Answer::Yes:
      return TOpenChoice::ReadOnly;
    case platform::Answer::No:
      return TOpenChoice::Anyway;
    case platform::Answer::Cancel:
      break;
  }
  return TOpenChoice::Cancel;
}
