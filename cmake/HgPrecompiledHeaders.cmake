# Precompiled headers: most of the time of a unit goes into reading the same standard, Qt and
# GoogleTest headers again. Each target below reads them once. Only headers that change with the
# system's packages are precompiled, never the project's own: editing a project header rebuilds
# what includes it, not every unit.

set(HG_PCH_STANDARD
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <filesystem> <functional> <limits>
  <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <unordered_map> <utility> <vector>)
set(HG_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QHBoxLayout> <QHeaderView>
  <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPushButton> <QTableWidget>
  <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(HG_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)
set(HG_PCH_WINDOW_TESTS <QTest>)

# hg_precompile(TARGET HEADER_SET...): TARGET reads the named header sets precompiled.
function(hg_precompile TARGET)
  set(headers "")
  foreach(set_name IN LISTS ARGN)
    list(APPEND headers ${HG_PCH_${set_name}})
  endforeach()
  target_precompile_headers(${TARGET} PRIVATE ${headers})
endfunction()
