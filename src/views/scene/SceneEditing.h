#pragma once
// What the editing handlers of a scene window take from a mouse or key event (the button, the
// modifier keys and the held buttons), and the modal dialogs its tools open. The window shows
// each dialog through a hook: the program's hooks run the dialog modally, tests put their own
// that fill the dialog's edits and answer.
//
// Plain C++: no Qt.

#include <cstdint>
#include <functional>

class TZeroPointDlgForm;
class TNewPlanCoordDlgForm;
class TAddBalconDlgForm;
class TWindowDlgForm;
class TMicrofsLine;
class TDXFObjectTipDlgForm;

enum class TViewerButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The modifier keys and the mouse buttons held during an event.
struct TViewerShift {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

// Key codes of the viewer's key handlers.
inline constexpr int kVkSpace = 32;
inline constexpr int kVkEscape = 27;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkZ = 90;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkShift = 16;
inline constexpr int kVkCtrl = 17;
inline constexpr int kVkAlt = 18;

struct TSceneEditDialogs {
  // Each shows its dialog modally and answers true when it was closed with OK.
  std::function<bool(TZeroPointDlgForm&)> ZeroPoint;
  // The plan bounds dialog reports its own DlgOk.
  std::function<void(TNewPlanCoordDlgForm&)> PlanBounds;
  std::function<bool(TAddBalconDlgForm&)> Balcony;
  std::function<bool(TWindowDlgForm&)> Window;
  // The family a DXF primitive becomes (the dialog's item index).
  std::function<bool(TDXFObjectTipDlgForm&)> DXFFamily;
  // The properties dialog of a new line of calculation points on a facade.
  std::function<void(TMicrofsLine&)> MicrofsLine;
};
