#pragma once
// The feedback a field's run takes from the command that started it (platform/Feedback.h: its
// progress and stop, the events let run between batches, its messages and questions, so that the
// run itself reaches no window), with the saving of the field it makes: the automatic save during
// the run and the save a command offers after it. The commands implement it through the person's
// dialogs and the main window's field saving (views/kit/FieldCommands.h); tests record it.

#include "platform/Feedback.h"

class TDelone;

class IFieldRunFeedback : public platform::IFeedback {
 public:
  // Writes the field again to the file its FileName names, without asking anything.
  virtual void ResaveField(TDelone& field) = 0;
  // The save-field command ("Сохранить расчётную карту"): asks for a file name and writes the
  // world's active field there, setting its FileName.
  virtual void SaveActiveField() = 0;
};
