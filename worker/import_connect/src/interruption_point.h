#pragma once
// What the older-API importer's steps share: the source name of its trace lines and the
// interruption point.
namespace zqk::ostrel::connect {

inline constexpr const char* kImporterTraceSource = "zqk_ost_import_connect_base";

// Once the running application's stop flag is set: "Application interrupted" at level 2,
// then mp::InterruptedException. Without a running application: mp::SharedMemoryException.
void interruptionPoint();

}  // namespace zqk::ostrel::connect
