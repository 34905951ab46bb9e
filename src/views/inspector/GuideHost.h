#pragma once
// What the object tree window offers the sheets its inspector shows: the refill of the tree, the
// repaint of its world's scene windows, the repaint of a body, and the reference catalogue's
// construction picks for the insulation and absorption groups.

class IProxyAction;

class IGuideHost {
 public:
  virtual ~IGuideHost() = default;
  // Repaints every 3D scene window of the tree's current world.
  virtual void DrawWorlds() = 0;
  // The actions the sheets attach to rows; null while the window cannot offer one.
  virtual IProxyAction* ReFillGuide() = 0;
  virtual IProxyAction* RepaintBody() = 0;
  virtual IProxyAction* SelectIsolation() = 0;
  virtual IProxyAction* SelectAbsorption() = 0;
};
