#pragma once
// Helpers shared by the named-object handles (not part of the public interface).
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include <cstddef>
#include <cstring>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/permissions.hpp>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/shared_directory.h"

namespace mp::detail {

// Objects and queues this process creates are open to their owner only.
inline boost::interprocess::permissions ownerOnly() { return boost::interprocess::permissions(0600); }

// Gives a fresh (or empty) object its layout's size, all bytes zero.
inline void storeZeros(boost::interprocess::shared_memory_object& object, std::size_t size) {
    object.truncate(static_cast<boost::interprocess::offset_t>(size));
    boost::interprocess::mapped_region region(object, boost::interprocess::read_write);
    std::memset(region.get_address(), 0, size);
}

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

// Opens a fixed-layout object (signal or flag) the parent made, or makes it when it is not
// there yet; an object without a size gets its zeroed layout.
inline std::unique_ptr<boost::interprocess::shared_memory_object> openLayoutObject(const std::wstring& name,
                                                                                   std::size_t layoutSize) {
    namespace bip = boost::interprocess;
    return guarded([&] {
        auto opened = std::make_unique<bip::shared_memory_object>(bip::open_or_create, libraryName(name).c_str(),
                                                                  bip::read_write, ownerOnly());
        bip::offset_t size = 0;
        opened->get_size(size);
        if (size == 0) storeZeros(*opened, layoutSize);
        return opened;
    });
}

// Makes a new fixed-layout object with its zeroed layout; fails when the name is taken.
inline std::unique_ptr<boost::interprocess::shared_memory_object> createLayoutObject(const std::wstring& name,
                                                                                     std::size_t layoutSize) {
    namespace bip = boost::interprocess;
    return guarded([&] {
        auto created = std::make_unique<bip::shared_memory_object>(bip::create_only, libraryName(name).c_str(),
                                                                   bip::read_write, ownerOnly());
        storeZeros(*created, layoutSize);
        return created;
    });
}

}  // namespace mp::detail
