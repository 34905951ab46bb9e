#pragma once
// The preparation of a world that its file has just been read into. The reader only reads; the
// command that opens the file runs this after the reader has returned. For a project file the
// insolation diagrams cast their rays against the bodies read, the missing composite sources are
// created and every composite source measures its height above the ground (the file does not
// keep it: a composite source made in the world measured it when it was made, and the world read
// back must calculate as that one did). For a world read from a stream the rooms are prepared
// and take the outdoor sound.
//
// The steps run as a calculation's tasks do: each under a guard of its own, a step that fails
// recorded with its reason, the steps after it run all the same; the opening command tells the
// person once. The world keeps everything that was read; the rooms and composite sources are
// prepared again before every calculation. The preparation lives with the files, above the room
// acoustics, so that it calls them directly: the model never calls up for it.

#include <string>
#include <vector>

class TWorld;

// Where the world was read from.
enum class TReadSource { ProjectFile, Stream };

// The first line of the message; each failed step follows on a line of its own.
inline constexpr const char* kReadPreparationFailedMessage = "Проект прочитан, но его подготовка выполнена не полностью:";

class TReadWorldPreparation {
 public:
  // Runs every step of the source's preparation on the world; nothing is shown yet.
  void Run(TWorld& world, TReadSource source);
  // The failed steps, each "<step>: <reason>", in the order they ran.
  const std::vector<std::string>& Failures() const { return failures_; }
  // The message the command shows, with one line per failed step; empty when every step
  // succeeded.
  std::string Text() const;

 private:
  template <typename Step>
  void RunStep(const char* name, Step step);

  std::vector<std::string> failures_;
};

// Runs the preparation and returns it, with what failed for the command to tell.
TReadWorldPreparation PrepareReadWorld(TWorld& world, TReadSource source);
