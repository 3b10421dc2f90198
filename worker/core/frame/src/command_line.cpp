/*
 * Turns an argument list into either the parent pid and task id or a request to exit, without
 * printing or ending the process itself. TCLAP's help, version and error texts are collected in
 * CapturedOutput, and its exceptions become an exit status, that text and a log line. Values that
 * TCLAP accepts are checked again here before they are returned.
 */
#include "core/frame/command_line.h"

#include <sstream>

#include <tclap/CmdLine.h>

#include "core/frame/encoding.h"

namespace mp {
namespace {

// TCLAP's standard texts, written into a string instead of the process's streams, so that
// the caller decides where they go and whether the process ends.
class CapturedOutput : public TCLAP::StdOutput {
public:
    void usage(TCLAP::CmdLineInterface& cmd) override {
        m_text << "\nUSAGE: \n\n";
        _shortUsage(cmd, m_text);
        m_text << "\n\nWhere: \n\n";
        _longUsage(cmd, m_text);
        m_text << "\n";
    }
    void version(TCLAP::CmdLineInterface& cmd) override {
        m_text << "\n" << cmd.getProgramName() << "  version: " << cmd.getVersion() << "\n\n";
    }
    // TCLAP's own version ends by throwing an ExitException; this one returns, so parseCommandLine
    // can build the exit result itself.
    void failure(TCLAP::CmdLineInterface& cmd, TCLAP::ArgException& e) override {
        m_text << "PARSE ERROR: " << e.argId() << "\n"
               << "             " << e.error() << "\n\n"
               << "Brief USAGE: \n";
        _shortUsage(cmd, m_text);
        m_text << "\nFor complete USAGE and HELP type: \n"
               << "   " << cmd.getProgramName() << " " << TCLAP::Arg::nameStartString() << "help\n\n";
    }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};

// TCLAP marks "--" (ignore the rest) in a process-wide flag that nothing clears, so every later
// parse in the process would ignore its arguments too. What follows "--" is ignored, so it is
// cut off here, and TCLAP never sees the flag's argument.
std::vector<std::string> withoutIgnoredRest(const std::vector<std::string>& args) {
    const std::string shortForm = TCLAP::Arg::flagStartString() + TCLAP::Arg::flagStartString();
    const std::string longForm = TCLAP::Arg::nameStartString() + TCLAP::Arg::ignoreNameString();
    // Starts at 1 because entry 0 is the program name. {prog, --pid=5, --, x} becomes {prog,
    // --pid=5}.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == shortForm || args[i] == longForm)
            return std::vector<std::string>(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return args;
}

}  // namespace

// The id becomes part of the shared objects' names, which belong in one folder, so it may not hold
// anything that leads out of it. "7.1" passes; "a..b" is refused even without a separator.
bool isSafeTaskId(const std::wstring& taskId) {
    if (taskId.empty()) return false;
    if (taskId.find_first_of(L"/\\") != std::wstring::npos) return false;
    if (taskId.find(L"..") != std::wstring::npos) return false;
    if (taskId.find(L'\0') != std::wstring::npos) return false;
    return true;
}

std::variant<CommandLineArguments, CommandLineExit> parseCommandLine(const std::vector<std::string>& args,
                                                                     const ProgramDescription& program) {
    const std::string message = "\nApplication name: " + wideToAnsi(program.name) +
                                "\nDescription: " + wideToAnsi(program.description) +
                                "\nVersion: " + wideToAnsi(program.version) + "\n";
    // '=' joins a name to its value, as in --pid=12; the final true adds the help and version
    // switches.
    TCLAP::CmdLine cmd(message, '=', wideToAnsi(program.version), true);
    CapturedOutput output;
    cmd.setOutput(&output);
    // Otherwise parse would handle its exceptions itself and exit the process.
    cmd.setExceptionHandling(false);
    TCLAP::ValueArg<unsigned long> pid("p", "pid", "Parent process pid", true, 0, "unsigned long", cmd);
    TCLAP::ValueArg<std::string> task("t", "task", "Task ID", true, "", "string", cmd);
    try {
        // A named copy, since parse takes a non-const reference and removes the program name from
        // it.
        std::vector<std::string> parsed = withoutIgnoredRest(args);
        cmd.parse(parsed);
        // unsigned long can have 64 bits: 4294967296 would become 0 in the cast at the end. A
        // plain 0 is accepted.
        if (pid.getValue() > 0xFFFFFFFFul)
            throw TCLAP::CmdLineParseException("Value is not an unsigned 32-bit process id", pid.toString());
        if (!isSafeTaskId(utf8ToWide(task.getValue())))
            throw TCLAP::CmdLineParseException("Task ID must not be empty nor hold a path separator, \"..\" or NUL",
                                               task.toString());
    } catch (TCLAP::ArgException& e) {
        // The two checks above throw a kind of ArgException, so they are reported just like
        // TCLAP's own errors.
        output.failure(cmd, e);
        return CommandLineExit{1, output.text(), "error: " + e.error() + " for arg " + e.argId()};
    } catch (TCLAP::ExitException& e) {
        // Help and version arrive here with their text already captured; the empty log line keeps
        // them out of the error log.
        return CommandLineExit{e.getExitStatus(), output.text(), ""};
    }
    return CommandLineArguments{static_cast<std::uint32_t>(pid.getValue()), utf8ToWide(task.getValue())};
}

}  // namespace mp
