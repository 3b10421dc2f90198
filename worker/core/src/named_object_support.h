#pragma once
// Helpers shared by the named-object handles (not part of the public interface).
#include <exception>
#include <string>
#include <utility>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/permissions.hpp>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/shared_directory.h"

namespace mp::detail {

// Objects and queues this process creates are open to their owner only.
inline boost::interprocess::permissions ownerOnly() { return boost::interprocess::permissions(0600); }

// Runs one operation on a named object; a failure of the inter-process library (or of the
// system below it) becomes an mp::SharedMemoryException with the library's text.
template <class F>
auto guarded(F&& operation) -> decltype(operation()) {
    try {
        return std::forward<F>(operation)();
    } catch (const SharedMemoryException&) {
        throw;
    } catch (const InterruptedException&) {
        throw;
    } catch (const boost::interprocess::interprocess_exception& e) {
        throw SharedMemoryException(utf8ToWide(e.what()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw SharedMemoryException(utf8ToWide(e.what()));
    }
}

// The narrow name the library sees. The shared folder is brought up to date first, as the
// library does on platforms where it keeps named objects in that folder.
inline std::string libraryName(const std::wstring& name) {
    (void)getSharedDirectory();
    return wideToAnsi(name);
}

}  // namespace mp::detail
