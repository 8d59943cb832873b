#include "gui/qt/launch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/qt/platform.h"

namespace orlinde {

namespace {

constexpr const char* kUsage =
    "Usage: orlinde [--help] [--version] [toolkit options such as -platform NAME]\n"
    "\n"
    "Orlinde calculates the arithmetic in each line of a text. Type or paste text into the\n"
    "upper box, one calculation per line; each line's expression and value appear in the\n"
    "lower box.\n"
    "\n"
    "  -h, --help  show this text and end\n"
    "  --version   show the version and end\n"
    "\n"
    "The window runs through X11 where an X display is present (XWayland included) and on\n"
    "Wayland otherwise; QT_QPA_PLATFORM or -platform chooses another platform.\n"
    "orlinde-cli does the same calculation without a window.\n";

// What the toolkit says while the application is being made, held back until it is known
// whether the platform opened: then it is passed on as usual, or summed up in one line.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage>* held_messages = nullptr;
QtMessageHandler passed_on = nullptr;

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held_messages->push_back({type, QByteArray(context.category), text});
    return;
  }
  // The toolkit ends the program after a fatal message by aborting, with a core dump and a
  // paragraph about reinstalling; one line with the first thing that went wrong says more.
  QString detail = text;
  for (const HeldMessage& held : *held_messages) {
    if (held.type != QtDebugMsg && held.type != QtInfoMsg) {
      detail = held.text;
      break;
    }
  }
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  std::fprintf(stderr, "orlinde: cannot open the window%s%s: %s\n",
               platform.isEmpty() ? "" : " on platform ", platform.constData(),
               detail.simplified().toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::optional<std::string> AnswerWithoutWindow(int argc, const char* const* argv,
                                               std::string_view version) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return kUsage;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      return "orlinde " + std::string(version) + "\n";
    }
  }
  return std::nullopt;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  const PlatformChoice choice = ChoosePlatform(ReadDisplayEnvironment(argc, argv));
  if (choice.kind == PlatformChoice::Kind::kNone) {
    std::fprintf(stderr, "orlinde: cannot open the window: %s\n", choice.reason.c_str());
    return nullptr;
  }
  if (!choice.platform.empty()) qputenv("QT_QPA_PLATFORM", choice.platform.c_str());

  std::vector<HeldMessage> held;
  held_messages = &held;
  passed_on = qInstallMessageHandler(HoldStartUpMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(passed_on);
  held_messages = nullptr;
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(
        nullptr, 0, nullptr, message.category.isEmpty() ? nullptr : message.category.data());
    passed_on(message.type, context, message.text);
  }
  return application;
}

bool InstallToolkitTranslations(const QLocale& locale) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qtbase" holds the widgets' texts; "qt" is the catalogue of every module, for a Qt
  // installed without the split catalogues.
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
      translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
    return QCoreApplication::installTranslator(translator);
  }
  delete translator;
  return false;
}

namespace {

int termination_pipe[2] = {-1, -1};

void OnTerminationSignal(int signal_number) {
  const char byte = static_cast<char>(signal_number);
  // Only what is safe in a signal handler: the event loop reads the byte.
  [[maybe_unused]] const ssize_t written = write(termination_pipe[1], &byte, 1);
  std::signal(signal_number, SIG_DFL);
}

}  // namespace

void CloseOnTerminationSignals(QObject* context, std::function<void()> close) {
  if (termination_pipe[0] < 0 && pipe2(termination_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(termination_pipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [close = std::move(close)] {
    char byte = 0;
    while (read(termination_pipe[0], &byte, 1) > 0) {
    }
    close();
  });
  std::signal(SIGTERM, OnTerminationSignal);
  std::signal(SIGHUP, OnTerminationSignal);
}

}  // namespace orlinde
