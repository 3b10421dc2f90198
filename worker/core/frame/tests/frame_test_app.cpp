// A worker program on the frame with a test handler, for the end-to-end tests. Commands:
//   echo <text>            result "echo:<text>"
//   receive                result: the next text from the in queue (2000 ms), or "nothing"
//   send <n> <units>       sends n texts of that many units on the out queue; result "sent"
//   wait-interruption      sends "started" on the out queue, then polls the interruption
//                          check; result "interrupted" once it raises
//   throw std|shared|interrupted|other   lets that exception escape the handler
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"
#include "core/frame/process_entry.h"
#include "core/frame/serializable.h"

namespace {

class TextCommand : public mp::ISerializable {
public:
    void writeObject(std::wostream& out) const override { out << text; }
    void readObject(std::wistream& in) override {
        std::wstringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    std::wstring text;
};

using TextResult = TextCommand;

std::wstring sampleText(std::size_t index, std::size_t units) {
    std::wstring text = L"#" + std::to_wstring(index) + L":";
    while (text.size() < units) text.push_back(static_cast<wchar_t>(L'a' + index % 26));
    text.resize(units);
    return text;
}

class TestHandler : public mp::IHandler<TextCommand, TextResult, 0, 0> {
public:
    void handle(const TextCommand& command, TextResult& result) override {
        const std::wstring& text = command.text;
        if (text.rfind(L"echo ", 0) == 0) {
            result.text = L"echo:" + text.substr(5);
        } else if (text == L"receive") {
            std::wstring received;
            result.text = mp::Application::inQueue().receive(received, 2000) ? received : L"nothing";
        } else if (text.rfind(L"send ", 0) == 0) {
            std::wistringstream args(text.substr(5));
            std::size_t count = 0, units = 0;
            args >> count >> units;
            for (std::size_t i = 0; i < count; ++i) mp::Application::outQueue().send(sampleText(i, units));
            result.text = L"sent";
        } else if (text == L"wait-interruption") {
            mp::Application::outQueue().send(L"started");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            try {
                while (std::chrono::steady_clock::now() < deadline) {
                    mp::checkInterruption();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                result.text = L"not interrupted";
            } catch (const mp::InterruptedException&) {
                result.text = L"interrupted";
            }
        } else if (text == L"throw std") {
            throw std::runtime_error("test handler failure");
        } else if (text == L"throw shared") {
            throw mp::SharedMemoryException(L"test shared failure");
        } else if (text == L"throw interrupted") {
            throw mp::InterruptedException();
        } else if (text == L"throw other") {
            throw 42;
        } else {
            result.text = L"unknown:" + text;
        }
    }
    void afterHandle() override {}
};

}  // namespace

int main(int argc, char** argv) {
    TestHandler handler;
    return zqk::runWorkerProcess(argc, argv, handler);
}
