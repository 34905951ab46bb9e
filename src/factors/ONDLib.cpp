#include "factors/ONDLib.h"

TONDManager::TONDManager() {
  Visible = true;
  IndexInGroup = -1;
}
