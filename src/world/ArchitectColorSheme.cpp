#include "world/ArchitectColorSheme.h"

#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

// The relief asks its views to rebuild its colours for the time of one repaint, and only then.
class TReliefRebuild {
 public:
  explicit TReliefRebuild(TBody& relief) : relief_(relief) { relief_.NeedRebuild = true; }
  ~TReliefRebuild() { relief_.NeedRebuild = false; }
  TReliefRebuild(const TReliefRebuild&) = delete;
  TReliefRebuild& operator=(const TReliefRebuild&) = delete;

 private:
  TBody& relief_;
};

}  // namespace

void SetColorSheme(TWorld& world, int shemeIDX) {
  world.Params.ColorShemeIDX = shemeIDX;
  if (world.Relief == nullptr) return;
  TReliefRebuild rebuild(*world.Relief);
  world.ReDrawMirrors();
}
