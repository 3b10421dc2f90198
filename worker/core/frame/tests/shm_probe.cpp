// Looks at and changes named shared-memory objects with the plain system calls, as a second
// process that knows only the byte layouts:
//   shm_probe dump NAME                 prints "<size> <hex bytes>"
//   shm_probe write NAME HEX            sets the object to exactly these bytes
//   shm_probe mode NAME                 prints the permission bits in octal
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int openObject(const std::string& name, int flags) {
    const std::string path = name[0] == '/' ? name : "/" + name;
    return ::shm_open(path.c_str(), flags, 0600);
}

int dump(const std::string& name) {
    const int fd = openObject(name, O_RDONLY);
    if (fd < 0) return 3;
    struct stat info {};
    ::fstat(fd, &info);
    std::printf("%lld ", static_cast<long long>(info.st_size));
    if (info.st_size > 0) {
        void* map = ::mmap(nullptr, info.st_size, PROT_READ, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED) return 4;
        const auto* bytes = static_cast<const unsigned char*>(map);
        for (off_t i = 0; i < info.st_size; ++i) std::printf("%02x", bytes[i]);
        ::munmap(map, info.st_size);
    }
    std::printf("\n");
    ::close(fd);
    return 0;
}

int write(const std::string& name, const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    const int fd = openObject(name, O_RDWR);
    if (fd < 0) return 3;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return 4;
    if (!bytes.empty() && ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return 5;
    ::close(fd);
    return 0;
}

int mode(const std::string& name) {
    const int fd = openObject(name, O_RDONLY);
    if (fd < 0) return 3;
    struct stat info {};
    ::fstat(fd, &info);
    std::printf("%o\n", info.st_mode & 0777);
    ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "write") == 0) return write(argv[2], argc >= 4 ? argv[3] : "");
    if (argc >= 3 && std::strcmp(argv[1], "mode") == 0) return mode(argv[2]);
    std::fprintf(stderr, "usage: shm_probe dump|write|mode NAME [HEX]\n");
    return 2;
}
