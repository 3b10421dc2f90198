#pragma once

#include <functional>
#include <utility>

namespace mz_voy {

// Runs a function when the scope that holds it is left, normally or by an exception. The
// function runs from a destructor, possibly while another exception unwinds the stack, so
// anything it throws is caught and dropped here: letting it out would end the process.
class CallOnScopeLeaving {
public:
    // Stores a call of the callable with copies of the arguments.
    template <class Callable, class... Arguments>
    explicit CallOnScopeLeaving(Callable&& callable, Arguments&&... arguments) {
        if constexpr (requires { static_cast<bool>(callable); }) {
            if (!static_cast<bool>(callable)) {
                return;  // an empty std::function or a null pointer: nothing to run
            }
        }
        m_function = [callable = std::forward<Callable>(callable),
                      ... arguments = std::forward<Arguments>(arguments)]() mutable {
            std::invoke(callable, arguments...);
        };
    }

    CallOnScopeLeaving(const CallOnScopeLeaving&) = delete;
    CallOnScopeLeaving& operator=(const CallOnScopeLeaving&) = delete;

    ~CallOnScopeLeaving() {
        if (!m_function) {
            return;
        }
        try {
            m_function();
        } catch (...) {
            // Dropped on purpose; see the class comment.
        }
        m_function = nullptr;
    }

private:
    std::function<void()> m_function;
};

}  // namespace mz_voy
