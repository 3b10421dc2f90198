#pragma once
// What the export fuzz targets share: a worker in this process that takes the envelopes a
// harness sends and runs one newer-API export on them, as a parent would see it.
#include <exception>
#include <filesystem>
#include <string>

#include "core/frame/message_queue.h"
#include "core/frame/testing/in_process_application.h"
#include "core/spine/engine_module.h"
#include "export/quarn/xqrm_exporter.h"

namespace zqk::ostrel::quarn::fuzzing {

class InProcessExport {
public:
    explicit InProcessExport(const std::string& fileName) : target(std::filesystem::temp_directory_path() / fileName) {
        parentSends.openInMemory(application.in());
        parentReads.openInMemory(application.out());
    }

    void send(const std::wstring& envelope) { parentSends.send(envelope); }

    // One export of what was sent; afterwards both queues are empty again.
    void run() {
        try {
            XqrmExporter exporter;
            ExportOptions options;
            options.setPath(target.wstring());
            exporter.run(options);
        } catch (const std::exception&) {
            // Refused input ends the command with its text; that is all a parent may see.
        }
        std::wstring left;
        while (parentSends.receive(left, 0)) {
        }
        // Messages for the parent: a full out queue would stall later runs.
        while (parentReads.receive(left, 0)) {
        }
    }

private:
    mp::testing::InProcessApplication application;
    QobOstQuarn module{false};
    mp::MessageQueue parentSends, parentReads;
    std::filesystem::path target;
};

}  // namespace zqk::ostrel::quarn::fuzzing
