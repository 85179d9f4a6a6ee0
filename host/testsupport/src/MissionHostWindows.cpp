// Running mission-host on Windows: the program started directly (no
// command interpreter between), its output and errors read from one pipe.
#ifdef _WIN32

#include "vhost/testing/MissionTest.h"

#include <windows.h>

namespace vtest {

// Runs the host program with `args`, with its standard output and errors both feeding one pipe,
// and waits for it to exit. When the pipe or the process cannot be created, `r` is returned as
// constructed.
HostRun MissionHost(const std::string& args)
{
    HostRun r;
    std::string program = VELQUOR_MISSION_HOST;
    for (char& c : program)
        if (c == '/')
            c = '\\';
    std::string command = "\"" + program + "\" " + args;

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return r;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                          &startup, &process) != 0;
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        return r;
    }
    std::string raw;
    char buf[4096];
    DWORD n = 0;
    while (::ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0)
        raw.append(buf, n);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code))
        r.status = static_cast<int>(code);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    // The program writes its lines in text mode: CR LF becomes LF.
    r.output.reserve(raw.size());
    // Drops a CR only when an LF follows it, so "a\r\nb\r" becomes "a\nb\r".
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            r.output += raw[i];
    return r;
}

} // namespace vtest

#endif // _WIN32
