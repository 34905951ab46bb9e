#pragma once
// The export of chosen objects of one open project into another: the kinds offered, the objects
// of the source project listed for each kind, and the export of the checked ones (sources with
// or without the structures they stand on, structures with or without what is linked to them,
// calculation points, raster underlays or the relief). The copies themselves are the world's and
// the commander's operations, reached through TExportCopier so that a test can make one fail.
//
// Plain C++: the export returns its message; the window (exchange/ui) lists, checks and tells.

#include <string>
#include <vector>

#include "core/EditOutcome.h"

class TWorld;
class TWorldBasis;
namespace platform {
class IFeedback;
}
class TBody;
class TSoundObj;
class TMicrofObj;
class TTexture;

inline constexpr const char* kNothingToExport = "Не выбрано объектов для экспорта!";
inline constexpr const char* kNoExportTarget = "Не выбран проект для экспорта!";
inline constexpr const char* kExportDone = "Экспорт произведён.";
inline constexpr const char* kOneProjectOpen =
    "Для экспорта в программе должен быть открыт ещё хотя бы один проект!";

// The kinds in list order (positions 0 to 7).
const std::vector<std::string>& ExportChoiceCaptions();

// The objects of the world that the kind lists, in list order.
std::vector<TWorldBasis*> ExportCandidates(TWorld& world, int choice);
// How an object is shown in the list: its name, a raster by its file name without folder.
std::string ExportCandidateName(const TWorldBasis* object);

// The copying operations of an export.
class TExportCopier {
 public:
  virtual ~TExportCopier() = default;
  virtual TBody* ExportBody(TWorld& from, TBody* body, TWorld& to, bool withLinkedBodies, bool withLinkedSounds);
  virtual TSoundObj* ExportSound(TSoundObj* sound, TWorld& to);
  virtual TMicrofObj* ExportMicrof(TMicrofObj* point, TWorld& to);
  // A new underlay of the target from the same picture file, placed, sized and turned alike.
  virtual void ExportTexture(TTexture* raster, TWorld& to);
  // The target takes the source's bounds and its relief's geometry; the outcome notes bounds the
  // target had to widen for its own objects.
  virtual TEditOutcome ExportRelief(TWorld& from, TWorld& to);
};

// What an export did, and the message that tells it: kExportDone when it ran through; otherwise
// kNoExportTarget, kNothingToExport or "Ошибка при экспорте! " with the reason.
struct TExportOutcome {
  bool done = false;
  std::string message;
  // What the copies noted while they were made (the target's bounds widened), told in order
  // before the message.
  std::vector<std::string> notes;
};

// Exports the checked objects (in list order) of the kind from the world into the target, with the
// busy cursor of the command's feedback. The target's topology switch is off while the copies are
// made and gets its value back in every case; when it is on, the topology is built once
// afterwards, also after an error, its progress shown through the feedback.
TExportOutcome ExportChoice(TWorld& from, TWorld* target, int choice,
                            const std::vector<TWorldBasis*>& checked, platform::IFeedback& feedback,
                            TExportCopier& copier);
TExportOutcome ExportChoice(TWorld& from, TWorld* target, int choice,
                            const std::vector<TWorldBasis*>& checked, platform::IFeedback& feedback);
