#pragma once
// An object that writes itself to a wide text stream and reads itself back.
#include <istream>
#include <ostream>

namespace mp {

class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual void writeObject(std::wostream& out) const = 0;
    virtual void readObject(std::wistream& in) = 0;
};

}  // namespace mp
