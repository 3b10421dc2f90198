#pragma once
// The library is built with hidden symbols; its interfaces, handles and launcher are exported.
#define QUISKEL_EXPORT __attribute__((visibility("default")))

#include "kx0group/VLKBaseUnknown_var.h"

// Declares the handle class of interface Itf: the default, copy and move forms do what the base
// handle does (moves act as copies); made from any other handle or pointer it casts by the
// interface identifier and stays null when the object lacks the interface.
#define Q7R_DECLARE_HANDLE(Itf)                                  \
    class QUISKEL_EXPORT Itf##_var : public VLKBaseUnknown_var { \
    public:                                                      \
        Itf##_var();                                             \
        Itf##_var(const Itf##_var& other);                       \
        Itf##_var(Itf##_var&& other);                            \
        Itf##_var(const VLKBaseUnknown_var& other);              \
        explicit Itf##_var(IUnknown* object);                    \
        ~Itf##_var();                                            \
        Itf##_var& operator=(const Itf##_var& other);            \
        Itf##_var& operator=(Itf##_var&& other);                 \
        Itf* operator->() const;                                 \
        Itf* Get() const;                                        \
                                                                 \
    private:                                                     \
        void __CastTo(IUnknown* object);                         \
    };
