#include "probe_converters.h"

#include "core/spine/converter_registry.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/frame/interruption.h"
#include "core/spine/thread_pool.h"
#include "probe_record.h"
#include "tesk/modeller.h"
#include "tesk/thread_work.h"
#include "zqk_api/exc/product_structure.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zqk::probe {
namespace {

bool endsWith(const std::wstring& text, const std::wstring& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::wstring fileName(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A product structure whose one root reference is placed at a NaN translation, as a
// converter with a broken transformation would send it.
std::shared_ptr<ExcProductStructure> productWithNaNTranslation() {
    ExcTransformation transformation;
    transformation.setTranslation(ExcVector3d(std::nan(""), 0.0, 0.0));
    auto reference = std::make_shared<ExcBlockReference>();
    reference->setTransformation(transformation);
    auto product = std::make_shared<ExcProductStructure>();
    product->setProductName(L"nan product");
    product->setRootBlockReferences({reference});
    return product;
}

void sendFromPool(const std::wstring& path) {
    int senders = 0;
    int count = 0;
    if (std::swscanf(fileName(path).c_str(), L"%dx%d", &senders, &count) != 2 || senders < 1 || count < 0) {
        throw std::runtime_error("a .tsend file is named <senders>x<count>.tsend");
    }
    auto pool = std::make_shared<ThreadPool>();
    std::vector<std::future<void>> sent;
    for (int sender = 0; sender < senders; ++sender) {
        sent.push_back(pool->enqueueTask(
            [](int who, int howMany) {
                for (int sequence = 0; sequence < howMany; ++sequence) {
                    auto record = std::make_shared<ProbeRecord>();
                    record->sender = who;
                    record->sequence = sequence;
                    record->text = probeText(who, sequence);
                    Handler::sendObject(record);
                }
            },
            sender, count));
    }
    for (auto& future : sent) future.get();
}

}  // namespace

FormatList ProbeImporter::formats() const {
    return {std::make_shared<Format>(L"Probe", std::vector<std::wstring>{L"tok", L"tmsg", L"tthrow", L"twait"}),
            nullptr,  // a null format is skipped by the lookup
            std::make_shared<Format>(L"Probe threads", std::vector<std::wstring>{L"tpool", L"tsend", L"tlost",
                                                                                 L"tlostmsg", L"tlostthrow", L"tnan"})};
}

void ProbeImporter::run(const ImportOptions& options) {
    const std::wstring& path = options.path();
    if (endsWith(path, L".tmsg")) {
        m_message = kSlowMessage;
    } else if (endsWith(path, L".tthrow")) {
        throw std::runtime_error(kThrowText);
    } else if (endsWith(path, L".twait")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            mp::checkInterruption();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw std::runtime_error("no interruption came");
    } else if (endsWith(path, L".tpool")) {
        auto pool = std::make_shared<ThreadPool>();
        auto onKernelThread = pool->enqueueTask(
            [] { return thread_work_base::is_worker_thread() && is_modeler_started(); });
        const bool kernelThread = onKernelThread.get();
        m_message = std::wstring(L"kernel threads: ") + (pool->usesKernelThreads() ? L"yes" : L"no") +
                    L", task on a modeller thread: " + (kernelThread ? L"yes" : L"no") + L", pool started: " +
                    (teskThreadPoolStarted.load() ? L"yes" : L"no");
    } else if (endsWith(path, L".tsend")) {
        sendFromPool(path);
    } else if (endsWith(path, L".tlost") || endsWith(path, L".tlostmsg") || endsWith(path, L".tlostthrow")) {
        for (int sequence = 0; sequence < 3; ++sequence) {
            auto record = std::make_shared<ProbeRecord>();
            record->sequence = sequence;
            record->failWriting = sequence == 1;
            Handler::sendObject(record);
        }
        if (endsWith(path, L".tlostmsg")) m_message = kSlowMessage;
        if (endsWith(path, L".tlostthrow")) throw std::runtime_error(kThrowText);
    } else if (endsWith(path, L".tnan")) {
        Handler::sendObject(productWithNaNTranslation());
        auto record = std::make_shared<ProbeRecord>();
        record->text = L"after the NaN";
        Handler::sendObject(record);
    }
}

FormatList UnlistedImporter::formats() const {
    return {std::make_shared<Format>(L"Probe unlisted", std::vector<std::wstring>{L"tunl"})};
}

FormatList LateImporter::formats() const {
    return {std::make_shared<Format>(L"Probe late", std::vector<std::wstring>{L"tlate", L"tok"})};
}

FormatList ProbeExporter::formats() const {
    return {std::make_shared<Format>(L"Probe export", std::vector<std::wstring>{L"trecv"})};
}

void ProbeExporter::run(const ExportOptions&) {
    std::size_t records = 0;
    std::size_t units = 0;
    while (std::shared_ptr<IExchangeObject> object = Handler::receiveObject(0, false)) {
        ++records;
        if (object->supportsDelayedLoading() && object->isLoaded()) throw std::runtime_error("payload read too early");
        object->load();
        if (auto record = std::dynamic_pointer_cast<ProbeRecord>(object)) units += record->text.size();
    }
    m_message = L"received " + std::to_wstring(records) + L" records, " + std::to_wstring(units) + L" units";
}

FormatList ParasolidLikeExporter::formats() const {
    return {std::make_shared<Format>(L"Probe Parasolid", std::vector<std::wstring>{L"tpsx"})};
}

bool ParasolidLikeExporter::isAvailable() const { return QobOstModule::getParasolidMode() == eParasolidKernel; }

// Registered here first, but walked last: its position decides.
const StaticImporter<LateImporter, eQuarnInterface, eLatePosition> lateImporter;
const StaticExporter<ParasolidLikeExporter, eQuarnInterface, 2> parasolidLikeExporter;
const StaticExporter<ParasolidLikeExporter, eConnectInterface, 1> parasolidLikeConnectExporter;

}  // namespace zqk::probe
