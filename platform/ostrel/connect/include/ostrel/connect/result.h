#pragma once
// Results of the older engine API.
#include <cstdint>
#include <string>

// An error of the older API: a narrow message.
class QOBISystemError {
public:
    QOBISystemError() = default;
    explicit QOBISystemError(std::string message) : m_message(std::move(message)) {}
    virtual ~QOBISystemError() = default;
    const char* GetMessage() const { return m_message.c_str(); }

protected:
    std::string m_message;
};

// Stands in for the result of an older-API call: success, or a failure with an error code, a
// criticity and a message. Failures the engine tolerates (a model outside the valid box)
// are failures whose code says so; the caller decides what they mean.
class QOBIResult : public QOBISystemError {
public:
    // Criticities.
    static constexpr std::uint32_t kCriticityNone = 0;
    static constexpr std::uint32_t kCriticityCritical = 0x1000000;  // QOBI_ERROR_CRITICAL
    static constexpr std::uint32_t kCriticityFatal = 0x2000000;     // QOBI_ERROR_FATAL
    // Error codes.
    static constexpr std::uint32_t kCodeOk = 0;
    static constexpr std::uint32_t kCodeFailed = 0x1000001;
    static constexpr std::uint32_t kCodeBoxTooBig = 0x1000011;    // QOBI_E_BOX_TOO_BIG
    static constexpr std::uint32_t kCodeBoxTooSmall = 0x1000012;  // QOBI_E_BOX_TOO_SMALL

    QOBIResult() = default;  // success
    // A failure is determined unless its code is kCodeOk.
    QOBIResult(std::uint32_t code, std::string message, std::uint32_t criticity = kCriticityNone)
        : QOBISystemError(std::move(message)), m_code(code), m_criticity(criticity) {}
    static QOBIResult Success() { return {}; }

    bool IsSuccess() const { return m_code == kCodeOk; }
    bool IsDeterminedFailure() const { return m_code != kCodeOk; }
    std::uint32_t GetErrorCode() const { return m_code; }
    std::uint32_t GetCriticity() const { return m_criticity; }
    // A success may still carry a criticity (the engine warns but went on).
    void SetCriticity(std::uint32_t criticity) { m_criticity = criticity; }

    // Merging keeps the first failure: a merged result fails when either failed, and takes
    // the higher criticity.
    QOBIResult& operator&=(const QOBIResult& other);

private:
    std::uint32_t m_code = kCodeOk;
    std::uint32_t m_criticity = kCriticityNone;
};
