// A hypervisor with a fake call handler for clients written elsewhere. It prints
// "port <n>" once it listens, serves until its standard input closes, then stops and exits
// with 0 only when no socket of the process is left on the port.
//   ns "demo", object "A1": "add" {a, b} answers {"sum": a + b}; "publish" {..} emits the
//   remote event "VormxRemoteEvent" to "A1$VORMX$changed" with eventData {"data": args}.
//   Any other function or object answers a failed result.
#include <iostream>
#include <string>

#include <rapidjson/document.h>

#include "nimbrel/Hypervisor.h"
#include "port_check.h"
#include "rqm/Commands.h"

int main(int argc, char** argv) {
    NB::Context context;
    Rqm::Commands commands(context, "");
    Rqm::Node* node = commands.GetPool("VormwerkServerPool", Rqm::PoolOptions{})->CreateNode(nullptr);
    context.SetCallHandler([node](const NB::CallRequest& request, const NB::CallReply& reply) {
        if (request.kind != NB::CallKind::ObjectFunction || request.scope != "demo" || request.objectID != "A1") {
            reply(NB::CallOutcome::Failure("No remote object '" + request.objectID + "' in namespace '" +
                                           request.scope + "'"));
            return;
        }
        rapidjson::Document args;
        args.Parse(request.arguments.c_str());
        if (request.function == "add" && args.HasMember("a") && args["a"].IsInt() && args.HasMember("b") &&
            args["b"].IsInt()) {
            reply(
                NB::CallOutcome::Success("{\"sum\":" + std::to_string(args["a"].GetInt() + args["b"].GetInt()) + "}"));
        } else if (request.function == "publish") {
            Rqm::Parameters p = node->CreateParameters();
            p.WriteString("eventData", "{\"data\":" + request.arguments + "}");
            reply(NB::CallOutcome::Success(
                node->Emit("VormxRemoteEvent", "A1$VORMX$changed", p) == Rqm::kOk ? "true" : "false"));
        } else {
            reply(NB::CallOutcome::Failure("[Vormx - RemoteObjectImpl::Call] Remote Function " + request.function +
                                           " not found!"));
        }
    });

    NB::HypervisorSettings settings;
    settings.SetWebSocketRange(argc > 1 ? argv[1] : "50000-51000");
    settings.SetOnlyLocalConnection();
    NB::Hypervisor hypervisor(context, settings);
    int port = -1;
    auto status = hypervisor.ListenOnWebSocket(port);
    if (status == NB::Status::Ok) {
        status = hypervisor.Start();
    }
    if (status != NB::Status::Ok) {
        std::cerr << "cannot serve: " << NB::ToString(status) << "\n";
        return 1;
    }
    std::cout << "port " << port << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    if (hypervisor.Stop() != NB::Status::Ok) {
        std::cerr << "stop failed\n";
        return 1;
    }
    if (nbtest::ProcessHoldsPort(port)) {
        std::cerr << "port " << port << " is still held after stop\n";
        return 2;
    }
    return 0;
}
