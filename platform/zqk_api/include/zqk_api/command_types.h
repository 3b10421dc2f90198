#pragma once
// The numbers of the command protocol.

namespace zqk {

// Which generation of the conversion engine's API a command asks for.
enum ETransvoyInterface : int {
    eQuarnInterface = 0,    // the newer engine API
    eConnectInterface = 1,  // the older engine API
};

enum ECommandType : int {
    eCommandInfo = 1,
    eCommandImport = 2,
    eCommandExport = 3,
    eCommandPing = 4,
};

enum EResultCode : int {
    eResultSuccess = 1,
    eResultSuccessWithMessage = 2,  // success; the message is the converter's
    eResultError = 3,
    eResultInterrupted = 4,
};

// How the Parasolid formats are served: 0 through the engine's direct readers; any other
// value through the Parasolid kernel, and only 1 makes the Parasolid exporters available.
enum EParasolidMode : int {
    eParasolidDirect = 0,
    eParasolidKernel = 1,
    eParasolidKernelImportOnly = 2,
};

}  // namespace zqk
