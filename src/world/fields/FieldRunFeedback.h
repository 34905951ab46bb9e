#pragma once
// What a field's run hands to the command that started it while it runs, so that the run itself
// tells and asks nothing: the messages (those of a batch's nodes as the batch is written, the
// failures after the run), the question whether to resume an interrupted run, and the saving of
// the field (the automatic save during the run, the save a command offers after it). The
// commands implement it through the person's dialogs and the main window's field saving
// (views/kit/FieldCommands.h); tests record it.

#include <string>

class TDelone;

class IFieldRunFeedback {
 public:
  virtual ~IFieldRunFeedback() = default;
  // A message of the run, shown now.
  virtual void Tell(const std::string& message) = 0;
  // A yes/no question of the run: true for Yes.
  virtual bool Ask(const std::string& question) = 0;
  // Writes the field again to the file its FileName names, without asking anything.
  virtual void ResaveField(TDelone& field) = 0;
  // The save-field command ("Сохранить расчётную карту"): asks for a file name and writes the
  // world's active field there, setting its FileName.
  virtual void SaveActiveField() = 0;
};
