#pragma once
// The application's command handler interface: a command type and a result type, both
// mp::ISerializable and default-constructible. The two integers carry no meaning here.
#include <sstream>
#include <string>

namespace mp {

template <class TCommand, class TResult, int A, int B>
class IHandler {
public:
    using Command = TCommand;
    using Result = TResult;

    virtual ~IHandler() = default;
    // Answers one command into the result.
    virtual void handle(const TCommand& command, TResult& result) = 0;
    // Called once the result text has been produced.
    virtual void afterHandle() = 0;

    // Reads the command from its text, handles it and replaces resultText by the serialised
    // result. Exceptions of reading and writing reach the caller.
    void process(const std::wstring& commandText, std::wstring& resultText) {
        std::wistringstream in(commandText);
        TCommand command;
        command.readObject(in);
        TResult result;
        this->handle(command, result);
        std::wostringstream out;
        result.writeObject(out);
        resultText = out.str();
        this->afterHandle();
    }
};

}  // namespace mp
