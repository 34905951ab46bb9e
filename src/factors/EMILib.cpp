#include "factors/EMILib.h"

TEmiManager::TEmiManager() {
  Visible = true;
  IndexInGroup = -1;
}
