#pragma once
// The product's own texts and addresses: the about box shows them, the update check asks the
// update server and names the web address in its messages.

// The product's name: also the caption of the main window and of every message box.
inline constexpr const char* kProductTitle = "Тишеград 3D";
inline constexpr const char* kProductCopyright = "© Команда Hushgrove, 2026. Все права защищены.";
inline constexpr const char* kProductWebAddress = "https://hushgrove.org";
inline constexpr const char* kProductMail = "support@hushgrove.org";
// The update server: the version list and the update description live under it.
inline constexpr const char* kUpdateServerBase = "https://update.hushgrove.org";
// Where a newer version is downloaded from.
inline constexpr const char* kUpdateDownloadPage = "https://hushgrove.org/download";
