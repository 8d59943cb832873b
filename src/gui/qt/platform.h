// Which of Qt's platforms the window runs on, chosen from the environment before the application
// object exists, and what the chosen platform lets the window do.
//
// X11 lets a program centre its window, keep it above others and move it from its background;
// a native Wayland window can do none of the first two. So where both an X display (XWayland)
// and a Wayland display are present the window runs through X11, unless the user said otherwise.
#pragma once

#include <QStringView>
#include <string>

namespace orlinde {

// What the choice depends on: the user's own choice, the displays the session offers, and
// which of Qt's platform plugins are installed.
struct DisplayEnvironment {
  std::string qt_qpa_platform;     // QT_QPA_PLATFORM
  bool platform_argument = false;  // "-platform NAME" on the command line
  std::string display;             // DISPLAY
  std::string wayland_display;     // WAYLAND_DISPLAY
  bool wayland_socket = false;     // WAYLAND_SOCKET: a connection handed down by the compositor
  bool xcb_plugin = true;
  bool wayland_plugin = true;
};

struct PlatformChoice {
  enum class Kind { kUsers, kX11, kWayland, kNone };
  Kind kind = Kind::kNone;
  // The value for QT_QPA_PLATFORM, empty when the user's own choice stands or nothing can run.
  std::string platform;
  // Why the window cannot open, in one line, when kind is kNone.
  std::string reason;
};

// The user's QT_QPA_PLATFORM or -platform always wins; then X11 wherever an X display is
// present; then native Wayland; otherwise nothing, with the reason.
PlatformChoice ChoosePlatform(const DisplayEnvironment& environment);

// The environment of this process, with `argv` searched for -platform.
DisplayEnvironment ReadDisplayEnvironment(int argc, const char* const* argv);

// Whether the platform lets a program keep its window above the others: native Wayland has no
// request for it.
bool PlatformKeepsOnTop(QStringView platform_name);

}  // namespace orlinde
