#pragma once
// What copying a body asks the person before the copy starts; the command asks it and hands the
// answers to TWorld::CopyBody, CopyBodyToPos or ExportBody (ArchitectCopies.cpp).

#include <optional>
#include <string>

class TBody;

// Each question stands only when the body has what it asks about: whether the sources bound to
// the body (and, within one world, its calculation points) are copied with it, and whether its
// child bodies are.
struct TLinkedCopyQuestions {
  std::optional<std::string> Sounds;
  std::optional<std::string> Bodies;
};
TLinkedCopyQuestions LinkedCopyQuestions(const TBody& body, bool exporting);
