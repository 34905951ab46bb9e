/*
 * Keeps a table of styles by name, each a palette and a style sheet, and makes one of them the
 * look of the whole application. The constructor registers the built-in ones with empty sheets;
 * LoadStyleFile adds one from a file and activates it through Apply, as for a built-in one. Apply
 * sets a new Fusion style, the palette and the sheet together, then records the name. A separate
 * fixed list pairs action names with style names.
 */
#include "app/VisualStyles.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QStringDecoder>

namespace {

// The colours of a palette: window, its text, edit fields, buttons, selection.
struct TStyleColours {
  const char* window;
  const char* windowText;
  const char* base;
  const char* alternateBase;
  const char* button;
  const char* highlight;
  const char* highlightedText;
};

QPalette PaletteFrom(const TStyleColours& c) {
  QPalette p;
  const QColor text(c.windowText);
  p.setColor(QPalette::Window, QColor(c.window));
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(c.base));
  p.setColor(QPalette::AlternateBase, QColor(c.alternateBase));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(c.button));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::ToolTipBase, QColor(c.base));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Highlight, QColor(c.highlight));
  p.setColor(QPalette::HighlightedText, QColor(c.highlightedText));
  // The text colour at alpha 128 of 255, about half transparent.
  p.setColor(QPalette::PlaceholderText, QColor(text.red(), text.green(), text.blue(), 128));
  // Disabled text is derived from the window colour: darker(170) divides its brightness by 1.7, so
  // #fbfbfb (251) gives a grey near 148.
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(c.window).darker(170));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(c.window).darker(170));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(c.window).darker(170));
  return p;
}

// Each call makes a new style object, which the caller must delete or hand over.
QStyle* FusionStyle() {
  return QStyleFactory::create(QStringLiteral("Fusion"));
}

}  // namespace

const std::vector<TStyleAction>& StyleActions() {
  static const std::vector<TStyleAction> actions{{"SetDefaultStyle", "Windows"},
                                                 {"SetBlackStyle", "Smokey Quartz Kamri"},
                                                 {"SetSilverStyle", "Silver"},
                                                 {"SetLightStyle", "Light"},
                                                 {"SetBlueStyle", "Luna"}};
  return actions;
}

// "Luna" gives "SetBlueStyle"; "Iceberg Classico" is registered but has no action, so it gives an
// empty string.
std::string StyleActionOf(const std::string& styleName) {
  for (const TStyleAction& a : StyleActions())
    if (styleName == a.style) return a.action;
  return {};
}

TVisualStyles::TVisualStyles() {
  // The default light look: the palette the Fusion style is made for.
  QStyle* fusion = FusionStyle();
  styles_["Windows"] = {fusion->standardPalette(), {}};
  // standardPalette returned a copy, so the style can go.
  delete fusion;
  styles_["Light"] = {PaletteFrom({"#fbfbfb", "#202020", "#ffffff", "#f3f6f9", "#f0f0f0", "#4a90d9", "#ffffff"}), {}};
  styles_["Luna"] = {PaletteFrom({"#dde7f5", "#10203a", "#ffffff", "#eef3fb", "#c8d9f1", "#316ac5", "#ffffff"}), {}};
  styles_["Silver"] = {PaletteFrom({"#d6d6da", "#1c1c20", "#f4f4f6", "#e6e6ea", "#c3c3c9", "#6b6b80", "#ffffff"}), {}};
  styles_["Smokey Quartz Kamri"] = {
      PaletteFrom({"#37363b", "#e6e4ea", "#29282d", "#323136", "#46444b", "#8b6fa3", "#ffffff"}), {}};
  styles_["Iceberg Classico"] = {
      PaletteFrom({"#e4f1f4", "#15323a", "#fbfeff", "#edf6f8", "#cbe3ea", "#3a8fa8", "#ffffff"}), {}};
}

// The order is the map's: sorted by name, not by registration.
std::vector<std::string> TVisualStyles::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, style] : styles_) names.push_back(name);
  return names;
}

QPalette TVisualStyles::PaletteOf(const std::string& name) const {
  const auto it = styles_.find(name);
  return it == styles_.end() ? QPalette() : it->second.palette;
}

bool TVisualStyles::Apply(const std::string& name) {
  const auto it = styles_.find(name);
  if (it == styles_.end()) return false;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) return false;
  // QApplication takes ownership of the style. It is set before the palette because a change of
  // style can reset the palette.
  QApplication::setStyle(FusionStyle());
  QApplication::setPalette(it->second.palette);
  // An empty sheet clears the one a file style left behind.
  app->setStyleSheet(it->second.sheet);
  active_ = name;
  return true;
}

bool TVisualStyles::LoadStyleFile(const std::string& path) {
  const QString file = QString::fromStdString(path);
  // "dark.blue.qss" gives "dark.blue", while ".qss" gives an empty name and is refused.
  const std::string name = QFileInfo(file).completeBaseName().toStdString();
  QFile in(file);
  if (name.empty() || !in.open(QIODevice::ReadOnly)) return false;
  // A registered name wins over the file's contents: a file changed since its first load is not
  // read again.
  if (Registered(name)) return Apply(name);
  const QByteArray bytes = in.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString sheet = utf8.decode(bytes);
  if (utf8.hasError() || sheet.trimmed().isEmpty()) return false;
  styles_[name] = {styles_["Windows"].palette, sheet};
  return Apply(name);
}
