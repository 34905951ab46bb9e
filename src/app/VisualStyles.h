#pragma once
// The visual styles of the program: six built-in styles (the Fusion style with a palette each)
// under the names the settings file uses, and style sheet files (".qss") loaded at run time and
// registered under their file's base name. One style is active for the whole application.

#include <QPalette>
#include <QString>
#include <map>
#include <string>
#include <vector>

inline constexpr const char* kStyleFileFilter = "Стили оформления|*.qss";

// The settings name of each style action's style.
struct TStyleAction {
  const char* action;
  const char* style;
};
const std::vector<TStyleAction>& StyleActions();
// The style action of that style name, or none ("" for a style no action selects).
std::string StyleActionOf(const std::string& styleName);

class TVisualStyles {
 public:
  // The built-in styles, registered; none active until one is applied.
  TVisualStyles();

  bool Registered(const std::string& name) const { return styles_.count(name) > 0; }
  std::vector<std::string> Names() const;
  // Makes the style the application's; false (nothing changed) when no style has that name.
  bool Apply(const std::string& name);
  const std::string& Active() const { return active_; }
  // The palette of a registered style.
  QPalette PaletteOf(const std::string& name) const;

  // Loads a style sheet file: a style of its base name already registered is applied, else the
  // file's sheet is registered under that name over the default palette and applied. False,
  // with nothing changed, when the file is missing, unreadable, empty or not UTF-8 text.
  bool LoadStyleFile(const std::string& path);

 private:
  struct TStyle {
    QPalette palette;
    QString sheet;
  };
  std::map<std::string, TStyle> styles_;
  std::string active_;
};
