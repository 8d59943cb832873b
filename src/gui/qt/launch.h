// The program's start-up around the window: the answers that need no window, the platform and
// the application object, and the toolkit's own translations.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orlinde {

// The text for standard output when the command line asks only for help (--help, -h) or the
// version (--version); nothing when the window is to open.
std::optional<std::string> AnswerWithoutWindow(int argc, const char* const* argv,
                                               std::string_view version);

// Chooses the platform (see platform.h) and creates the application on it. Where no window can
// open, it writes one line "orlinde: ..." to standard error instead of the toolkit's report and
// returns nothing; the program then ends with status 1.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Loads the toolkit's own translations for `locale`, so that the boxes' context menus and the
// toolkit's other standard texts follow the user's language. False when none is installed for
// it (English needs none).
bool InstallToolkitTranslations(const QLocale& locale);

// Turns SIGTERM and SIGHUP (a logout or a shutdown without a session manager, a closed
// terminal) into `close` called from the event loop, so that the window closes as from its
// close button, keeping its text, instead of ending at once. A second signal ends the program.
void CloseOnTerminationSignals(QObject* context, std::function<void()> close);

}  // namespace orlinde
