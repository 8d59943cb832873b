// RunCli for Windows (included by cli_runner.h): the arguments are quoted into one command
// line by the rules the C runtime reads them back with, and standard input, output and error
// are files in a temporary folder, as in the POSIX version. StartCli and WaitForExit are for
// the Windows tests that give the program pipes or a console.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orlinde::testing {

inline std::wstring Utf8ToWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// One argument as CommandLineToArgvW and the C runtime split it again: quoted when it is empty
// or holds white space or a quote; backslashes are doubled only where a quote follows them.
inline std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

inline HANDLE OpenInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline std::string WideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

struct StandardHandles {
  HANDLE in = nullptr, out = nullptr, err = nullptr;
};

// Starts orlinde-cli.exe with `args`. With `handles`, those (inheritable, or null for none) are
// its standard input, output and error, and every other inheritable handle of this process is
// inherited too; without, it gets whatever `flags` give it (a console of its own, say). The
// process, or null when it could not start.
inline HANDLE StartCli(const std::vector<std::string>& args, const StandardHandles* handles,
                       DWORD flags = 0) {
  std::wstring program = Utf8ToWide(ORLINDE_CLI_PATH);
  for (wchar_t& c : program) {
    if (c == L'/') c = L'\\';
  }
  std::wstring command_line = QuoteArgument(program);
  for (const std::string& arg : args) command_line += L" " + QuoteArgument(Utf8ToWide(arg));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (handles != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles->in;
    startup.hStdOutput = handles->out;
    startup.hStdError = handles->err;
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, handles != nullptr,
                      flags, nullptr, nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Waits for a process to end and gives its exit status; -1 when it had to be killed after
// `seconds`.
inline int WaitForExit(HANDLE process, double seconds = 20) {
  int status = -1;
  if (WaitForSingleObject(process, static_cast<DWORD>(seconds * 1000)) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    status = static_cast<int>(code);
  } else {
    TerminateProcess(process, 99);
    WaitForSingleObject(process, INFINITE);
  }
  CloseHandle(process);
  return status;
}

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "") {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring base = std::wstring(temp) + L"orlinde-cli-" +
                            std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64());
  const std::wstring in_path = base + L".in", out_path = base + L".out", err_path = base + L".err";
  {
    const HANDLE in = OpenInheritable(in_path, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    WriteFile(in, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(in);
  }

  StandardHandles handles;
  handles.in = OpenInheritable(in_path, GENERIC_READ, OPEN_EXISTING);
  handles.out = OpenInheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  handles.err = OpenInheritable(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  CliResult result;
  if (const HANDLE process = StartCli(args, &handles)) result.status = WaitForExit(process, 600);
  CloseHandle(handles.in);
  CloseHandle(handles.out);
  CloseHandle(handles.err);

  auto read = [](const std::wstring& path) {
    std::string data;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return data;
    char buffer[1 << 16];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
      data.append(buffer, got);
    CloseHandle(file);
    return data;
  };
  result.out = read(out_path);
  result.err = read(err_path);
  DeleteFileW(in_path.c_str());
  DeleteFileW(out_path.c_str());
  DeleteFileW(err_path.c_str());
  return result;
}

}  // namespace orlinde::testing
