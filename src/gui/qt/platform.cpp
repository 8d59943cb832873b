/*
 * Reads the process's display settings (QT_QPA_PLATFORM, a -platform argument, DISPLAY, the
 * Wayland variables and the installed platform plugins) and picks which Qt platform to run on.
 * ReadDisplayEnvironment gathers the inputs, and ChoosePlatform turns them into a choice or a
 * one-line reason for failing.
 */
#include "gui/qt/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <cstring>

namespace orlinde {

namespace {

// An unset variable comes back empty, so unset and set-but-empty are treated alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Whether a platform plugin whose file name starts with `stem` is installed where Qt looks.
bool PlatformPluginInstalled(const QString& stem) {
  // Qt's own plugin folder is searched first, then each QT_PLUGIN_PATH entry, skipping empty ones;
  // any file in platforms/ whose name starts with the stem counts, e.g. libqxcb.so.
  QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
  const QString extra = qEnvironmentVariable("QT_PLUGIN_PATH");
  if (!extra.isEmpty()) folders += extra.split(QDir::listSeparator(), Qt::SkipEmptyParts);
  for (const QString& folder : folders) {
    const QDir platforms(folder + QStringLiteral("/platforms"));
    if (!platforms.entryList({stem + QStringLiteral("*")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

PlatformChoice ChoosePlatform(const DisplayEnvironment& environment) {
  using Kind = PlatformChoice::Kind;
  // The user's choice returns kUsers with an empty platform, so it is left as given.
  if (!environment.qt_qpa_platform.empty() || environment.platform_argument) {
    return {Kind::kUsers, {}, {}};
  }
  const bool x11 = !environment.display.empty();
  const bool wayland = !environment.wayland_display.empty() || environment.wayland_socket;
  // X11 is tried first, so with both DISPLAY and WAYLAND_DISPLAY set and xcb installed, the result
  // is xcb.
  if (x11 && environment.xcb_plugin) return {Kind::kX11, "xcb", {}};
  if (wayland && environment.wayland_plugin) return {Kind::kWayland, "wayland", {}};
  // Reached only when the matching plugin is missing; Wayland's reason is given ahead of X11's.
  if (wayland) {
    return {Kind::kNone,
            {},
            "the Wayland display " + environment.wayland_display +
                " needs Qt's Wayland platform plugin (Debian package qt6-wayland)"};
  }
  if (x11) {
    return {Kind::kNone,
            {},
            "the X display " + environment.display +
                " needs Qt's X11 platform plugin (Debian package qt6-qpa-plugins)"};
  }
  return {Kind::kNone, {}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
}

DisplayEnvironment ReadDisplayEnvironment(int argc, const char* const* argv) {
  DisplayEnvironment environment;
  environment.qt_qpa_platform = Environment("QT_QPA_PLATFORM");
  // Starts at 1 to skip the program name; only the flag's presence is kept, not the name after it.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      environment.platform_argument = true;
    }
  }
  environment.display = Environment("DISPLAY");
  environment.wayland_display = Environment("WAYLAND_DISPLAY");
  environment.wayland_socket = !Environment("WAYLAND_SOCKET").empty();
  environment.xcb_plugin = PlatformPluginInstalled(QStringLiteral("libqxcb"));
  environment.wayland_plugin = PlatformPluginInstalled(QStringLiteral("libqwayland"));
  return environment;
}

// A prefix match, so "wayland-egl" also counts as Wayland.
bool PlatformKeepsOnTop(QStringView platform_name) { return !platform_name.startsWith(u"wayland"); }

}  // namespace orlinde
