// What the product loader looks up by name.
#include "ProductLoaderPLMHelper.h"

#define DORNWICK_EXPORT __attribute__((visibility("default")))

// One helper for the process; it holds no state, and every call gives the same object.
extern "C" DORNWICK_EXPORT sg::IPLMHelper* getProductLoaderPLMHelper() {
    static ProductLoaderPLMHelper helper;
    return &helper;
}

extern "C" DORNWICK_EXPORT int CORVANNE_VALDRIC_ZQA2_INTERNAL_Dornwick() { return 1; }
