// Execution contexts of remote calls and call results, in either error mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxRemoteFuncCallResultImpl.h"
#include "ombrex/VormxRemoteFuncExecCtxImpl.h"
#include "report_expect.h"

// Test classes open the protected constructors and _MarkDone (global namespace, so the
// reports name them plainly).
class VormxTestExecCtx : public VormxRemoteFuncExecCtxImpl {
 public:
  using VormxRemoteFuncExecCtxImpl::_MarkDone;
  using VormxRemoteFuncExecCtxImpl::VormxRemoteFuncExecCtxImpl;
  // The accessors return references to protected members, so a test sees exactly what the
  // constructor stored. Such a reference is valid only while the context lives.
  const Vormx::RemoteFuncResultCallback& Callback() const { return m_resultCallback; }
  const VormxRemoteFuncBasicConverters_sp& Converters() const { return m_converters; }
  const std::vector<std::string>& Strings() const { return m_strings; }
};
// The name of this class is part of the report text expected further down, where BuildSharedPtr
// names the type it failed to build. Renaming it means changing that text too.
class VormxTestAsyncCtx : public VormxRemoteFuncExecCtxAsyncImpl {
 public:
  using VormxRemoteFuncExecCtxAsyncImpl::_MarkDone;
  using VormxRemoteFuncExecCtxAsyncImpl::VormxRemoteFuncExecCtxAsyncImpl;
  const Vormx::RemoteFuncResultCallback& Callback() const { return m_resultCallback; }
  const VormxRemoteFuncBasicConverters_sp& Converters() const { return m_converters; }
  const std::vector<std::string>& Strings() const { return m_strings; }
};
// Only the constructors are opened here, because the tests look at what this context stores and do
// not complete it.
class VormxTestVLKAsyncCtx : public VormxVLKRemoteFuncExecCtxAsyncImpl {
 public:
  using VormxVLKRemoteFuncExecCtxAsyncImpl::VormxVLKRemoteFuncExecCtxAsyncImpl;
  const VormxRemoteFuncBasicConverters_sp& Converters() const { return m_converters; }
  const std::vector<std::string>& Strings() const { return m_strings; }
};
// The constructors are all that has to be opened: the tests read the result through the getters of
// a VormxRemoteFuncCallResultImpl_sp.
class VormxTestCallResult : public VormxRemoteFuncCallResultImpl {
 public:
  using VormxRemoteFuncCallResultImpl::VormxRemoteFuncCallResultImpl;
};

namespace {

// Builds a new object on each call, so a test can pass one to a context and compare it with a
// second by their text.
VormxJSONObject Request() {
  VormxJSONObject request;
  request.Set("function", VormxJSONValue("move"));
  return request;
}

TEST(ExecCtxTest, PlainContextKeepsTheCallAndStartsNotDone) {
  const std::vector<std::string> arguments = {"1", "two"};
  const auto context = Vormx::BuildSharedPtr<VormxTestExecCtx>(std::string("move"), arguments, Request());
  ASSERT_TRUE(context);
  EXPECT_EQ(context->GetFunctionName(), "move");
  EXPECT_EQ(context->GetCalledArguments(), arguments);
  EXPECT_EQ(context->GetOriginalJSON().Stringify(), Request().Stringify());
  // This constructor takes neither converters nor a callback, so both members must be empty rather
  // than hold some default.
  EXPECT_FALSE(context->Converters());
  EXPECT_FALSE(context->Callback());
  // Only the first _MarkDone returns true, and the state never goes back. A caller that gets false
  // knows that the call has already been completed.
  EXPECT_TRUE(context->_MarkDone());
  EXPECT_FALSE(context->_MarkDone());
  EXPECT_FALSE(context->_MarkDone());

  // The default constructor must leave a context that can be queried: empty name, no arguments,
  // empty JSON.
  const auto empty = Vormx::BuildSharedPtr<VormxTestExecCtx>();
  EXPECT_TRUE(empty->GetFunctionName().empty());
  EXPECT_TRUE(empty->GetCalledArguments().empty());
  EXPECT_TRUE(empty->GetOriginalJSON().empty());
  // The context can hand out a shared pointer to itself, and it must point to the object that
  // BuildSharedPtr returned.
  EXPECT_EQ(empty->GetSharedPtr().Get(), empty.Get());
}

TEST(ExecCtxTest, AsynchronousContextsKeepConvertersCallbackAndStrings) {
  const auto converters = Vormx::BuildSharedPtr<VormxRemoteFuncBasicConverters>(std::string("basic"));
  int delivered = 0;
  // The lambda captures the counter by reference, so a copy of the callback kept in a context
  // still counts into this local variable.
  const Vormx::RemoteFuncResultCallback callback = [&](const VormxRemoteFuncCallResultImpl_sp&) { ++delivered; };
  const std::vector<std::string> strings = {"a", "b"};

  // Converters are passed to both contexts, so neither constructor has a reason to report. The
  // next test leaves them out and gets the report.
  ExpectNoReport([&] {
    const auto async = Vormx::BuildSharedPtr<VormxTestAsyncCtx>(std::string("f"), std::vector<std::string>{"x"},
                                                                Request(), converters, callback, strings);
    ASSERT_TRUE(async);
    EXPECT_EQ(async->Converters().Get(), converters.Get());
    EXPECT_EQ(async->Strings(), strings);
    EXPECT_EQ(async->GetFunctionName(), "f");
    // The braces pass an empty result pointer, which the lambda ignores; only the number of calls
    // matters here.
    async->Callback()({});
    EXPECT_EQ(delivered, 1);
    // Calling the stored callback directly does not complete the context, so this first _MarkDone
    // still returns true.
    EXPECT_TRUE(async->_MarkDone());
    EXPECT_FALSE(async->_MarkDone());

    const auto framework = Vormx::BuildSharedPtr<VormxTestVLKAsyncCtx>(std::string("g"), std::vector<std::string>{},
                                                                       Request(), converters, callback, strings);
    ASSERT_TRUE(framework);
    EXPECT_EQ(framework->Converters().Get(), converters.Get());
    EXPECT_EQ(framework->Strings(), strings);
  });
}

TEST(ExecCtxTest, AsynchronousContextWithoutConvertersIsReportedAndStillUsable) {
  // Declared outside the lambda so that the context built in logging mode outlives the reporting
  // call and can be inspected below.
  VormxRemoteFuncExecCtxImpl_sp built;
  // The expected text depends on the mode. With exceptions, the constructor throws and
  // BuildSharedPtr reports the failure with the constructor's message as the reason. Without them,
  // the constructor's own message is the whole report.
  const bool logged = ExpectReport<std::runtime_error>(
      [&] {
        built = Vormx::BuildSharedPtr<VormxTestAsyncCtx>(std::string("f"), std::vector<std::string>{"x"}, Request(),
                                                         VormxRemoteFuncBasicConverters_sp(),
                                                         Vormx::RemoteFuncResultCallback(), std::vector<std::string>{});
      },
      Vormx::UsesStdExceptions()
          ? "[Vormx - BuildSharedPtr] Construction failed for \"VormxTestAsyncCtx\"!\nReason: [Vormx - Remote Function "
            "Async Context] No converters provided!\nConsequence: Returns nullptr."
          : "[Vormx - Remote Function Async Context] No converters provided!");
  if (!logged) return;  // in the exception mode the construction fails
  // In logging mode the constructor carries on after its report, so the name and arguments must
  // have been stored although the converters are absent.
  ASSERT_TRUE(built);
  EXPECT_EQ(built->GetFunctionName(), "f");
  EXPECT_EQ(built->GetCalledArguments(), std::vector<std::string>{"x"});
}

// The argument types choose the outcome. A string with a flag gives a failure whose only error is
// that string and whose called state is the flag; a JSON value gives a success, which always
// counts as called. For example, "late" with false gives not called, no success, errors {"late"}
// and a default call result.
TEST(ExecCtxTest, CallResultConstructors) {
  const auto context =
      Vormx::BuildSharedPtr<VormxTestExecCtx>(std::string("move"), std::vector<std::string>{}, Request());
  const VormxJSONValue value(42);
  struct Case {
    const char* name;
    VormxRemoteFuncCallResultImpl_sp result;
    bool called;
    bool success;
    bool withContext;
    std::vector<std::string> errors;
    VormxJSONValue callResult;
  };
  // Read before the table is built, so the difference afterwards comes from the results alone. The
  // temporary context pointers are gone once the table's initialization ends, which leaves one
  // count for each of the two results with a context.
  const std::uint32_t contextCountBefore = context->GetRefCount();
  const std::vector<Case> cases = {
      {"failure, not called",
       Vormx::BuildSharedPtr<VormxTestCallResult>(std::string("no such function"), false),
       false,
       false,
       false,
       {"no such function"},
       VormxJSONValue()},
      {"failure, called",
       Vormx::BuildSharedPtr<VormxTestCallResult>(std::string("it failed"), true),
       true,
       false,
       false,
       {"it failed"},
       VormxJSONValue()},
      {"success", Vormx::BuildSharedPtr<VormxTestCallResult>(value), true, true, false, {}, value},
      {"failure with context",
       Vormx::BuildSharedPtr<VormxTestCallResult>(VormxRemoteFuncExecCtxImpl_sp(context), std::string("late"), false),
       false,
       false,
       true,
       {"late"},
       VormxJSONValue()},
      {"success with context",
       Vormx::BuildSharedPtr<VormxTestCallResult>(VormxRemoteFuncExecCtxImpl_sp(context), value),
       true,
       true,
       true,
       {},
       value},
  };
  EXPECT_EQ(context->GetRefCount(), contextCountBefore + 2);  // each context result holds one count
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.result);
    EXPECT_EQ(c.result->HasBeenCalled(), c.called);
    EXPECT_EQ(c.result->IsSuccess(), c.success);
    EXPECT_EQ(c.result->GetErrors(), c.errors);
    EXPECT_EQ(c.result->GetCallResult(), c.callResult);
    // A result built without a context must return null, and one built with it the same object,
    // not a copy.
    EXPECT_EQ(c.result->GetExecCtx().Get(),
              c.withContext ? static_cast<VormxRemoteFuncExecCtxImpl*>(context.Get()) : nullptr);
  }
}

}  // namespace
