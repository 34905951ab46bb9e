#include "views/scene/SceneBuilders.h"

TSceneBuilders& SceneBuilders() {
  // Filled on the UI thread at start-up, before the first scene window is made.
  static TSceneBuilders builders;
  return builders;
}
